// The penalty, rags-to-riches and flip games' texts as the bundle carries them: every text object sets its size
// under the key text fields read ("font_size"), so that their lines are drawn at their designed sizes.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace promogametextsizesbundletest {

namespace {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;

struct SGameTexts {
    const char* pszDefinition;
    const char* pszTextId;
    int nSize;
};

// Per game, one text whose designed size is read back.
constexpr SGameTexts GAME_TEXTS[] = {
    {"app:/assets/games/penalty/penalty-Desktop.rdf.bin", "penaltyPrizeLadderViewItem0Value", 26},
    {"app:/assets/games/ragstoriches/ragstoriches-Desktop.rdf.bin", "levelProgressLadderTextPrizeLevel0", 24},
    {"app:/assets/games/tumblo/tumblo-Desktop.rdf.bin", "tumbloMainPrizeWinCtrlTextMessage", 64},
    {"app:/assets/games/tumblo/vortanflips-Desktop.rdf.bin", "tumbloPrizeWinPopupTextTicketPrizeSecondRow", 28},
};

TEST(PromoGameTextSizesBundle, EveryTextOfTheGamesSetsItsSizeUnderTheKeyTextFieldsRead)
{
    for (const SGameTexts& game : GAME_TEXTS) {
        SCOPED_TRACE(game.pszDefinition);
        const CKtvObject definition = CBundleDefinitions::Load(game.pszDefinition);
        std::map<std::string, int> mapSizes;
        for (const char* pszStage : {"stagePromoGamePreloaderLandscape", "stageGameTypeLandscape",
                                     "stageTypeLayoutLandscape", "stageTypeAuxLandscape"}) {
            const CKtvVariant stage = CBundleDefinitions::Value(definition, pszStage);
            // Only the flip games have an auxiliary stage.
            if (std::string(pszStage) == "stageTypeAuxLandscape" && !dbread::IsVector(&stage))
                continue;
            ASSERT_TRUE(dbread::IsVector(&stage)) << pszStage;
            CBundleDefinitions::ForEachObject(stage, [&](const CKtvVariant& object, const std::string& strPath) {
                if (CBundleDefinitions::Text(object, "type") != "text")
                    return;
                EXPECT_EQ(object.GetFromMap("fontSize"), nullptr) << strPath << ": a key text fields do not read";
                EXPECT_EQ(object.GetFromMap("textLangId"), nullptr) << strPath << ": a key text fields do not read";
                if (const CKtvVariant* pSize = object.GetFromMap("font_size"))
                    mapSizes[CBundleDefinitions::Text(object, "id")] = dbread::Int(pSize);
            });
        }
        EXPECT_EQ(mapSizes[game.pszTextId], game.nSize) << game.pszTextId;
    }
}

} // namespace

} // namespace promogametextsizesbundletest
