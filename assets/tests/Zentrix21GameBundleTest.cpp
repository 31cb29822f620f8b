// The wheel game's definition and language file as the bundle carries them: the objects the module finds by id
// (six sectors with every part, the centre cover, the ticket texts, the spin button, the spiral's slices), the tween
// lists of the spin with timed keys in order, settings within the module's ranges, and the texts of its boxes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromotionGame.h"

namespace zentrix21bundletest {

namespace {

using ktvbundletest::CBundleDefinitions;
using ketra_zentrix21::CZentrix21PromotionGame;
namespace dbread = ktvpokerlib::dbread;

constexpr const char* WHEEL_DEFINITION = "app:/assets/games/zentrix21/zentrix21-Desktop.rdf.bin";
// The last test builds this same path from the definition's own "gameLanguageFilesPath" and
// compares the two as text, so a moved language folder has to be changed both here and in the
// definition.
constexpr const char* WHEEL_LANGUAGE = "app:/assets/games/zentrix21/language/en_US.txt";

TEST(Zentrix21GameBundle, TheWheelHasEveryObjectTheModuleFinds)
{
    const CKtvObject definition = CBundleDefinitions::Load(WHEEL_DEFINITION);
    const CKtvVariant game = CBundleDefinitions::Value(definition, "stageGameTypeLandscape");
    const CKtvVariant layout = CBundleDefinitions::Value(definition, "stageTypeLayoutLandscape");
    // A stage that is not a vector ends the test here with one failure, instead of one for each id
    // looked up below.
    ASSERT_TRUE(dbread::IsVector(&game));
    for (const char* pszId : {"zx21WheelGroup", "zx21WheelCenterCoverChangeAni", "zx21WinTicketTextAppearingAni",
                              "zx21TextTicketBig", "zx21TextTicketSmall"})
        EXPECT_NE(CBundleDefinitions::FindObject(game, pszId), nullptr) << pszId;
    // The sectors are numbered from 0, so the ids run from "zx21WheelSector0" to
    // "zx21WheelSector5".
    for (int n = 0; n < 6; ++n) {
        const std::string strN = std::to_string(n);
        const CKtvVariant* pSector = CBundleDefinitions::FindObject(game, "zx21WheelSector" + strN);
        ASSERT_NE(pSector, nullptr) << n;
        // These ids carry no number and are the same in all six sectors, so the search starts at
        // the sector. A search of the whole stage could find another sector's part and hide a gap
        // in this one.
        for (const char* pszPart : {"zx21WheelSectorWinAniContainer", "zx21WheelSectorShadowTextImage",
                                    "zx21WheelSectorHighlightAni", "zx21WheelSectorAniTextBigLine",
                                    "zx21WheelSectorAniTextSmallLine"})
            EXPECT_NE(CBundleDefinitions::FindObject(*pSector, pszPart), nullptr) << n << " " << pszPart;
        // These parts have the sector's number at the end of their own id, such as
        // "zx21TicketAppearing3", so they are looked up on the whole stage and need not lie inside
        // the sector object.
        for (const char* pszPart : {"zx21SectorBottomEdgeHighlightAni", "zx21SectorLeftEdgeHighlightAni",
                                    "zx21SectorRightEdgeHighlightAni", "zx21SectorBottomEdgeRunningLightAni",
                                    "zx21SectorBottomEdgeRunningLight2Ani", "zx21TicketAppearing"})
            EXPECT_NE(CBundleDefinitions::FindObject(game, pszPart + strN), nullptr) << pszPart << n;
    }
    EXPECT_NE(CBundleDefinitions::FindObject(layout, "zentrix21ButtonSpin"), nullptr);
    const CKtvVariant spiral = CBundleDefinitions::Value(definition, "defSectorWinSpiralAnimation");
    const CKtvVariant slices = CBundleDefinitions::Value(definition, "defSectorWinSpiralAppearAnimations");
    const CKtvVariant* pChildren = dbread::IsMap(&spiral) ? spiral.GetFromMap("children") : nullptr;
    ASSERT_TRUE(dbread::IsVector(pChildren));
    // One appearance per slice, so that the highlight gives each slice its own.
    EXPECT_EQ(dbread::VectorSize(pChildren), dbread::VectorSize(&slices));
}

TEST(Zentrix21GameBundle, EveryTweenListHasTimedKeysInOrder)
{
    const CKtvObject definition = CBundleDefinitions::Load(WHEEL_DEFINITION);
    // The assertions in this lambda leave only the lambda when they fail, so the test still goes
    // on to the remaining lists. Such assertions need a function that returns void, so it must not
    // be given a return value.
    const auto checkKeys = [](const CKtvVariant& keys) {
        ASSERT_TRUE(dbread::IsVector(&keys));
        // Starting below zero lets a first key at time 0 pass.
        double dLast = -1;
        for (const auto& spKey : keys.AsVector()) {
            const CKtvVariant* pTime = spKey->GetFromMap("time");
            ASSERT_TRUE(dbread::IsNumber(pTime));
            // Equal times are allowed, only a step back fails: 0, 200, 200, 500 passes, while 0,
            // 300, 200 fails at the third key.
            EXPECT_GE(dbread::Double(pTime), dLast);
            dLast = dbread::Double(pTime);
        }
    };
    // The names come from the module itself, so a list added there is checked here without a
    // change to this test.
    for (const char* pszName : CZentrix21PromotionGame::TWEEN_PARAMETER_NAMES) {
        SCOPED_TRACE(pszName);
        const CKtvVariant list = CBundleDefinitions::Value(definition, pszName);
        ASSERT_TRUE(dbread::IsVector(&list));
        // This one parameter is nested a level deeper, a vector with a key list for each slice,
        // and is handled below. The name is wrapped in a string so that the text is compared and
        // not the pointers.
        if (std::string(pszName) != "defSectorWinSpiralAppearAnimations") {
            checkKeys(list);
            continue;
        }
        // Each slice gets its own call and so starts again from -1; the times of one slice are not
        // compared with those of the slice before.
        for (const auto& spSlice : list.AsVector())
            checkKeys(*spSlice);
    }
}

TEST(Zentrix21GameBundle, SettingsAreWithinTheModulesRangesAndTheBoxesHaveTexts)
{
    const CKtvObject definition = CBundleDefinitions::Load(WHEEL_DEFINITION);
    const CKtvVariant variables = CBundleDefinitions::Value(definition, "variables");
    ASSERT_TRUE(dbread::IsMap(&variables));
    const int nMin = dbread::Int(variables.GetFromMap("timeMinSpinLimit"));
    const int nMax = dbread::Int(variables.GetFromMap("timeMaxSpinLimit"));
    // Both ends are allowed: 1000 and 5000 pass, 999 and 5001 fail.
    EXPECT_TRUE(nMin >= 1000 && nMin <= 5000);
    // The gap has to be more than 1000, not equal to it. With a minimum of 3000, a maximum of 4000
    // fails and 4001 passes; with the highest minimum, 5000, the maximum can lie from 6001 to
    // 10000.
    EXPECT_TRUE(nMax <= 10000 && nMax > nMin + 1000);
    for (const char* pszList : {"tierPrizeTextRegularColors", "tierPrizeTextWinColors", "tierSectorHighlightTextures",
                                "tierSectorEdgesHighlightTextures", "tierSectorCenterCoverTextures",
                                "tierSectorWinSpiralTextureSlicesPrefix"})
        EXPECT_EQ(dbread::VectorSize(variables.GetFromMap(pszList)), 3u) << pszList;
    // The file name is joined on with no separator, so the path in the definition has to end with
    // its own slash.
    const std::string strPath = CBundleDefinitions::Text(variables, "gameLanguageFilesPath");
    EXPECT_EQ(strPath + "en_US.txt", WHEEL_LANGUAGE);
    // Every texture and sound the wheel names is drawn or synthesised into the bundle.
    for (const char* pszAssets : {"textures", "sounds"}) {
        const CKtvVariant assets = CBundleDefinitions::Value(definition, pszAssets);
        ASSERT_TRUE(dbread::IsVector(&assets)) << pszAssets;
        for (const auto& spAsset : assets.AsVector()) {
            const std::string strFile = CBundleDefinitions::Text(*spAsset, "file");
            // The definition gives a bundle path, which PathOf turns into one that can be looked
            // up on disk.
            EXPECT_TRUE(std::filesystem::exists(CBundleDefinitions::PathOf(strFile))) << strFile;
        }
    }
    for (const char* pszLabel : {"message.unfinishedRound", "message.noAvailableTokens", "message.error.technical",
                                 "message.loggingin"})
        EXPECT_FALSE(CBundleDefinitions::LanguageText(WHEEL_LANGUAGE, pszLabel).empty()) << pszLabel;
}

} // namespace

} // namespace zentrix21bundletest
