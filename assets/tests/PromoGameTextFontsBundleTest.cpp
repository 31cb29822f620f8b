// The promo games' texts as the bundle carries them: every text object on the games' stages
// names one of the start-up's fonts, since a text field without a font draws nothing (its prize names, titles and
// boxes would stay empty in the game's window).

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace promogametextfontsbundletest {

namespace {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;

constexpr const char* GAMES[] = {
    "app:/assets/games/zentrix21/zentrix21-Desktop.rdf.bin",
    "app:/assets/games/mysteryspin/mysterySpin-Desktop.rdf.bin",
    "app:/assets/games/bonustime/bonustime-Desktop.rdf.bin",
    "app:/assets/games/penalty/penalty-Desktop.rdf.bin",
    "app:/assets/games/ragstoriches/ragstoriches-Desktop.rdf.bin",
    "app:/assets/games/tumblo/tumblo-Desktop.rdf.bin",
    "app:/assets/games/tumblo/vortanflips-Desktop.rdf.bin",
};

std::set<std::string> StartupFonts()
{
    const CKtvVariant fonts =
        CBundleDefinitions::Value(CBundleDefinitions::Load(ktvbundletest::definitions::STARTUP), "fonts");
    std::set<std::string> setIds;
    for (size_t i = 0; dbread::IsVector(&fonts) && i < fonts.GetSize(); ++i)
        setIds.insert(CBundleDefinitions::Text(*fonts.VectorAt(static_cast<int>(i)), "id"));
    return setIds;
}

TEST(PromoGameTextFontsBundle, EveryTextOfTheGamesNamesAFontOfTheStartup)
{
    const std::set<std::string> setFonts = StartupFonts();
    ASSERT_FALSE(setFonts.empty());
    for (const char* pszGame : GAMES) {
        SCOPED_TRACE(pszGame);
        const CKtvObject definition = CBundleDefinitions::Load(pszGame);
        size_t nTexts = 0;
        for (const char* pszStage : {"stagePromoGamePreloaderLandscape", "stageGameTypeLandscape",
                                     "stageTypeLayoutLandscape", "stageTypeAuxLandscape"}) {
            const CKtvVariant stage = CBundleDefinitions::Value(definition, pszStage);
            // Only some games have an auxiliary stage.
            if (std::string(pszStage) == "stageTypeAuxLandscape" && !dbread::IsVector(&stage))
                continue;
            ASSERT_TRUE(dbread::IsVector(&stage)) << pszStage;
            CBundleDefinitions::ForEachObject(stage, [&](const CKtvVariant& object, const std::string& strPath) {
                if (CBundleDefinitions::Text(object, "type") != "text")
                    return;
                ++nTexts;
                EXPECT_EQ(setFonts.count(CBundleDefinitions::Text(object, "font")), 1u)
                    << strPath << ": font \"" << CBundleDefinitions::Text(object, "font") << "\"";
            });
        }
        EXPECT_GT(nTexts, 0u) << "the game has texts";
    }
}

} // namespace

} // namespace promogametextfontsbundletest
