// The mini-games' shared controls as the bundle carries them: the exit, info and mute buttons, the tier selector's
// touch areas, the info popup's close button and check box and the message box's button take the player's clicks
// ("touchable"), as groups take none unless their definition says so.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace promogamesharedcontrolsbundletest {

namespace {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;

struct SGameControls {
    const char* pszDefinition;
    std::vector<std::string> vecIds;
};

// The controls of a game with tiers, followed by its own message box button.
std::vector<std::string> TieredControls(const char* pszBoxButton)
{
    return {"promoGameButtonExit",           "promoGameButtonInfo",       "promoGameButtonMuteSounds",
            "tierTouch0",                    "tierTouch1",                "tierTouch2",
            "promogameInfoPopupButtonClose", "promogameInfoPopupCheckBox", pszBoxButton};
}

const SGameControls GAME_CONTROLS[] = {
    {"app:/assets/games/zentrix21/zentrix21-Desktop.rdf.bin", TieredControls("zx21BoxButton")},
    {"app:/assets/games/mysteryspin/mysterySpin-Desktop.rdf.bin", TieredControls("mysteryspinBoxButton")},
    {"app:/assets/games/penalty/penalty-Desktop.rdf.bin", TieredControls("penaltyBoxButton")},
    {"app:/assets/games/ragstoriches/ragstoriches-Desktop.rdf.bin", TieredControls("ragstorichesBoxButton")},
    {"app:/assets/games/tumblo/tumblo-Desktop.rdf.bin", TieredControls("tumbloBoxButton")},
    {"app:/assets/games/tumblo/vortanflips-Desktop.rdf.bin", TieredControls("tumbloBoxButton")},
    {"app:/assets/games/bonustime/bonustime-Desktop.rdf.bin", {"promoGameButtonExit"}},
};

} // namespace

TEST(PromoGameSharedControlsBundle, EveryGamesSharedControlsTakeClicks)
{
    for (const SGameControls& game : GAME_CONTROLS) {
        SCOPED_TRACE(game.pszDefinition);
        const CKtvObject definition = CBundleDefinitions::Load(game.pszDefinition);
        const CKtvVariant layout = CBundleDefinitions::Value(definition, "stageTypeLayoutLandscape");
        ASSERT_TRUE(dbread::IsVector(&layout));
        for (const std::string& strId : game.vecIds) {
            const CKtvVariant* pObject = CBundleDefinitions::FindObject(layout, strId);
            ASSERT_NE(pObject, nullptr) << strId;
            EXPECT_TRUE(dbread::Bool(pObject->GetFromMap("touchable"))) << strId;
        }
    }
}

} // namespace promogamesharedcontrolsbundletest
