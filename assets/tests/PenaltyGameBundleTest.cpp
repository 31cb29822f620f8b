// The penalty game's definition and language file as the bundle carries them: the objects the module finds by id
// (the goal group, goalie, 3D scene, net, ball, six kick zones with their marks, the start button, the prize
// ladder, the info popup, the win show), the ball's tween lists for every zone, the texts the module shows, the
// sounds it plays and the pictures its objects name as files of the bundle, the stadium's pictures per level, and the
// goalie's skeleton with every animation the settings name.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "assets/tests/support/CBundleDefinitions.h"
#include "client/games/penalty/CKtvPenaltyPromotionGame.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/db/DBValueReaders.h"

namespace penaltybundletest {

namespace {

using ktvbundletest::CBundleDefinitions;
using ketra_penalty::CKtvPenaltyPromotionGame;
namespace dbread = ktvpokerlib::dbread;

constexpr const char* PENALTY_DEFINITION = "app:/assets/games/penalty/penalty-Desktop.rdf.bin";
constexpr const char* PENALTY_LANGUAGE = "app:/assets/games/penalty/language/en_US.txt";

TEST(PenaltyGameBundle, TheGoalHasEveryObjectTheModuleFinds)
{
    const CKtvObject definition = CBundleDefinitions::Load(PENALTY_DEFINITION);
    const CKtvVariant game = CBundleDefinitions::Value(definition, "stageGameTypeLandscape");
    const CKtvVariant layout = CBundleDefinitions::Value(definition, "stageTypeLayoutLandscape");
    const CKtvVariant aux = CBundleDefinitions::Value(definition, "stageTypeAuxLandscape");
    for (const char* pszId : {"penaltyGameGroup", "goalie", "3dscene", "image_net", "ball_animation",
                              "promoGameBackground"})
        EXPECT_NE(CBundleDefinitions::FindObject(game, pszId), nullptr) << pszId;
    for (int n = 0; n < CKtvPenaltyPromotionGame::KICK_ZONES; ++n)
        for (const char* pszFormat : {"button_kick_zone", "selected_kick_zone"})
            EXPECT_NE(CBundleDefinitions::FindObject(game, pszFormat + std::to_string(n)), nullptr) << pszFormat << n;
    for (const char* pszId : {"penaltyButtonStart", "penaltyPrizeLadderView", "penaltyPrizeLadderViewItem0",
                              "penaltyGameInfoPopup", "penaltyGameInfoPopupButtonClose", "penaltyGameInfoPopupCheckBox",
                              "promogameTierSelector", "promogameInfobarCtrl", "appFullScreenMsgBox"})
        EXPECT_NE(CBundleDefinitions::FindObject(layout, pszId), nullptr) << pszId;
    for (const char* pszId : {"winshowContainer", "ani_winshow_fade", "ani_winshow_rays", "ani_winshow_goal",
                              "winshowRays", "winshowGoalPlate"})
        EXPECT_NE(CBundleDefinitions::FindObject(aux, pszId), nullptr) << pszId;
}

TEST(PenaltyGameBundle, SettingsGiveEveryZoneItsGoalieActionAndBallTweens)
{
    const CKtvObject definition = CBundleDefinitions::Load(PENALTY_DEFINITION);
    const CKtvVariant variables = CBundleDefinitions::Value(definition, "variables");
    ASSERT_TRUE(dbread::IsMap(&variables));
    const size_t nZones = CKtvPenaltyPromotionGame::KICK_ZONES;
    EXPECT_EQ(dbread::VectorSize(variables.GetFromMap("goalie_action_animations")), nZones);
    for (const char* pszPair : {"designed_stage_min_fov", "designed_stage_max_fov",
                                "desgned_stage_resize_background_yoffset"})
        EXPECT_EQ(dbread::VectorSize(variables.GetFromMap(pszPair)), 2u) << pszPair;
    for (const char* pszList : {"ball_animation_win_tweens", "ball_animation_loose_tweens"}) {
        const CKtvVariant* pList = variables.GetFromMap(pszList);
        ASSERT_EQ(dbread::VectorSize(pList), nZones) << pszList;
        for (size_t n = 0; n < nZones; ++n) {
            const CKtvVariant* pZone = dbread::At(*pList, n);
            ASSERT_EQ(dbread::VectorSize(pZone), 2u) << pszList << n;
            EXPECT_GT(dbread::VectorSize(dbread::At(*pZone, 1)), 1u) << pszList << n;
        }
    }
    // Each zone's exclusions leave the goalie an action other than the zone's own.
    const CKtvVariant* pExclusions = variables.GetFromMap("goalie_animations_exclusion");
    ASSERT_EQ(dbread::VectorSize(pExclusions), nZones);
    for (size_t n = 0; n < nZones; ++n)
        EXPECT_LT(dbread::VectorSize(dbread::At(*pExclusions, n)), nZones - 1) << n;
    EXPECT_EQ(CBundleDefinitions::Text(variables, "gameLanguageFilesPath") + "en_US.txt", PENALTY_LANGUAGE);
    for (const char* pszLabel : {"message.unfinishedRound", "message.noAvailableTokens", "message.error.technical",
                                 "message.loggingin", "penalty.message.kickinfo", "penalty.message.status_startgameround",
                                 "penalty.message.waitingPlayResponse", "penalty.message.youWin",
                                 "penalty.message.consolidationPrize"})
        EXPECT_FALSE(CBundleDefinitions::LanguageText(PENALTY_LANGUAGE, pszLabel).empty()) << pszLabel;
}

// Every sound the game plays and every picture its objects name is a record of the definition with a bundle file.
TEST(PenaltyGameBundle, TheSoundsTheGamePlaysAndThePicturesItShowsAreBundleFiles)
{
    const CKtvObject definition = CBundleDefinitions::Load(PENALTY_DEFINITION);
    const auto mapSounds = CBundleDefinitions::FilesById(definition, "sounds");
    for (const char* pszSound : {"ketra_penalty_whistle", "ketra_penalty_goal", "ketra_penalty_miss",
                                 "ketra_penalty_miss_delayed", "ketra_penalty_ambient"}) {
        const auto it = mapSounds.find(pszSound);
        ASSERT_NE(it, mapSounds.end()) << pszSound;
        EXPECT_TRUE(std::filesystem::is_regular_file(CBundleDefinitions::PathOf(it->second))) << it->second;
    }
    for (const char* pszLayout : {"stageGameTypeLandscape", "stageTypeLayoutLandscape"})
        CBundleDefinitions::ExpectNamedTexturesAreFiles(definition, pszLayout);
    EXPECT_EQ(CBundleDefinitions::FilesById(definition, "textures").count("penalty/ball"), 1u);
    // The ball's tweens move its picture in stage units: the animation lies at the stage's origin.
    const CKtvVariant* pBall =
        CBundleDefinitions::FindObject(CBundleDefinitions::Value(definition, "stageGameTypeLandscape"), "ball_animation");
    ASSERT_NE(pBall, nullptr);
    for (const char* pszKey : {"x", "y"})
        EXPECT_EQ(pBall->GetFromMap(pszKey) ? pBall->GetFromMap(pszKey)->AsDouble() : 0.0, 0.0) << pszKey;
}

// The stadium behind the goal: the background's container names its configuration, every level of both orientations
// names a texture record of it whose file the bundle carries, and the levels differ, so a goal changes the picture.
TEST(PenaltyGameBundle, EveryStadiumLevelIsAPictureOfTheBundle)
{
    const CKtvObject definition = CBundleDefinitions::Load(PENALTY_DEFINITION);
    const CKtvVariant game = CBundleDefinitions::Value(definition, "stageGameTypeLandscape");
    const CKtvVariant* pContainer = CBundleDefinitions::FindObject(game, "promoGameBackground");
    ASSERT_NE(pContainer, nullptr);
    const CKtvVariant* pTag = pContainer->GetFromMap("tag");
    ASSERT_TRUE(dbread::IsMap(pTag));
    const std::string strConfiguration = CBundleDefinitions::Text(*pTag, "configurationDefId");
    const CKtvVariant configuration = CBundleDefinitions::Value(definition, strConfiguration.c_str());
    ASSERT_TRUE(dbread::IsMap(&configuration));
    const CKtvVariant* pTextures = configuration.GetFromMap("textures");
    const CKtvVariant* pTiers = configuration.GetFromMap("tiers");
    ASSERT_TRUE(dbread::IsMap(pTextures));
    ASSERT_TRUE(dbread::IsMap(pTiers)) << "one stadium for every tier";
    const CKtvVariant* pLevels = pTiers->GetFromMap("levels");
    ASSERT_EQ(dbread::VectorSize(pLevels), 2u) << "portrait and landscape";
    for (size_t nOrientation = 0; nOrientation < 2; ++nOrientation) {
        const CKtvVariant* pList = dbread::At(*pLevels, nOrientation);
        ASSERT_GE(dbread::VectorSize(pList), 2u) << nOrientation;
        std::set<std::string> setIds;
        for (size_t n = 0; n < dbread::VectorSize(pList); ++n) {
            const std::string strId = dbread::String(dbread::At(*pList, n)).c_str();
            setIds.insert(strId);
            const CKtvVariant* pRecord = pTextures->GetFromMap(strId.c_str());
            ASSERT_TRUE(dbread::IsMap(pRecord)) << strId;
            const std::string strFile = CBundleDefinitions::Text(*pRecord, "file");
            EXPECT_TRUE(std::filesystem::is_regular_file(CBundleDefinitions::PathOf(strFile))) << strId << strFile;
        }
        EXPECT_EQ(setIds.size(), dbread::VectorSize(pList)) << "each level its own picture";
    }
    // The change fades the old picture laid over the new one.
    for (const char* pszId : {"promoGameBackgroundMainImage", "promoGameBackgroundAnimationChange",
                              "promoGameBackgroundImageChange"})
        EXPECT_NE(CBundleDefinitions::FindObject(*pContainer, pszId), nullptr) << pszId;
}

// The goalie's skeleton loads from the files its object names, every idle and action animation the settings list is
// one of its animations, and its atlas page is mapped onto a texture of the definition with a bundle file.
TEST(PenaltyGameBundle, TheGoaliesSkeletonHasEveryAnimationTheSettingsName)
{
    const CKtvObject definition = CBundleDefinitions::Load(PENALTY_DEFINITION);
    const CKtvVariant* pGoalie =
        CBundleDefinitions::FindObject(CBundleDefinitions::Value(definition, "stageGameTypeLandscape"), "goalie");
    ASSERT_NE(pGoalie, nullptr);
    EXPECT_EQ(CBundleDefinitions::Text(*pGoalie, "type"), "spineanimation");
    const auto spGoalie = ktvpokerlib::CSpineAnimation::Create();
    ASSERT_TRUE(spGoalie);
    spGoalie->SetSpineAtlasFile(CBundleDefinitions::PathOf(CBundleDefinitions::Text(*pGoalie, "atlas")).c_str());
    spGoalie->SetSpineDataFile(CBundleDefinitions::PathOf(CBundleDefinitions::Text(*pGoalie, "dataFile")).c_str());
    const CKtvVariant variables = CBundleDefinitions::Value(definition, "variables");
    for (const char* pszList : {"goalie_idle_animations", "goalie_action_animations"}) {
        const CKtvVariant* pList = variables.GetFromMap(pszList);
        ASSERT_GT(dbread::VectorSize(pList), 0u) << pszList;
        for (size_t n = 0; n < dbread::VectorSize(pList); ++n) {
            const std::string strId = dbread::At(*pList, n)->AsString().c_str();
            EXPECT_TRUE(spGoalie->IsAnimationExist(strId.c_str())) << pszList << ": " << strId;
        }
    }
    const CKtvVariant* pMap = pGoalie->GetFromMap("texturesMap");
    ASSERT_EQ(dbread::VectorSize(pMap), 1u);
    const std::string strTexture = dbread::At(*dbread::At(*pMap, 0), 1)->AsString().c_str();
    const auto mapTextures = CBundleDefinitions::FilesById(definition, "textures");
    const auto it = mapTextures.find(strTexture);
    ASSERT_NE(it, mapTextures.end()) << strTexture;
    EXPECT_TRUE(std::filesystem::is_regular_file(CBundleDefinitions::PathOf(it->second))) << it->second;
}

} // namespace

} // namespace penaltybundletest
