// The progressive-knockout definitions the built tournament and replayer tables carry, as their classes read them:
// the seats' paths and masks, the knockout badge's configuration, the bounty info popup's level mask, and the
// elimination scene's configuration with the number of key frames it makes for a reveal of three amounts.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/tests/support/CBundleDefinitions.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationAnimationScene.h"
#include "pokerlib/table/mtt/player/CMttJpPkoLevelFormat.h"
#include "pokerlib/table/mtt/player/CMttTablePlayerContainer.h"
#include "pokerlib/table/mtt/player/CPlayerJPPKOBountyBadge.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

// This file's helpers in a namespace of their own: the unity build puts other bundle tests' helpers beside them.
namespace jppkobundletest {

namespace {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;
using Scene = ktvpokerlib::CMttJpPkoEliminationAnimationScene;

const char* const KNOCKOUT_TABLES[] = {"app:/assets/table/mttPokerTable-Desktop.rdf.bin",
                                       "app:/assets/table/replayerTable-Desktop.rdf.bin"};

CKtvVariant Json(const char* pszText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(pszText, static_cast<int>(std::char_traits<char>::length(pszText)), {}, {});
    parser.ParseJson(value);
    return value;
}

TEST(JpPkoBundle, TheSeatsNameTheirKnockoutObjectsAndMasks)
{
    for (const char* pszFile : KNOCKOUT_TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject table = CBundleDefinitions::Load(pszFile);
        CKtvVariant variables;
        ASSERT_TRUE(table.GetParameter("variables", variables));
        const CKtvVariant* pCommon = dbread::Find(variables, "playerCommonConfig");
        ASSERT_NE(pCommon, nullptr);
        const auto spPatterns = ktvpokerlib::CMttTablePlayerContainer::ReadMttPatterns(*pCommon);
        ASSERT_NE(spPatterns, nullptr);
        for (const auto& paths : spPatterns->m_arrPaths)
            for (const auto& path : paths)
                EXPECT_FALSE(path.empty());
        EXPECT_EQ(spPatterns->m_strLevelUpIdMask, "avatar_level_up_%d");
        EXPECT_EQ(spPatterns->m_strLevelDownIdMask, "avatar_level_down_%d");
        CKtvVariant popup;
        ASSERT_TRUE(table.GetParameter("defMttJpPkoBountyInfoPopupConfig", popup));
        EXPECT_TRUE(ktvpokerlib::CMttJpPkoLevelFormat::IsLevelMask(
            dbread::String(dbread::Find(*dbread::Find(popup, "prefixFormatLevelTextureId"), "default"))));
        CKtvVariant badge;
        ASSERT_TRUE(table.GetParameter(ktvpokerlib::CPlayerJPPKOBountyBadge::CONFIG_ID, badge));
        EXPECT_EQ(dbread::VectorSize(ktvpokerlib::CMttJpPkoLevelFormat::DefaultList(dbread::Find(badge, "colorBackgroundLevels"))), 4u);
    }
}

TEST(JpPkoBundle, TheScenesConfigurationMakesItsKeyFrames)
{
    const CKtvObject table = CBundleDefinitions::Load(KNOCKOUT_TABLES[0]);
    CKtvVariant config;
    ASSERT_TRUE(table.GetParameter(Scene::CONFIG_ID, config));
    CKtvVariant layout;
    ASSERT_TRUE(table.GetParameter("defMttJpPkoEliminationAnimationSceneLandscape", layout));
    ASSERT_TRUE(dbread::IsMap(&layout));
    // The bundle's configuration over a layout of the scene's amount and its texts' animation (120 frames).
    CKtvObject definitions;
    definitions.SetParameter(Scene::CONFIG_ID, config);
    definitions.SetParameter("defMttJpPkoEliminationAnimationSceneLandscape", Json(R"({"type": "framelayout", "id": "elim",
        "children": [{"type": "tweenanimation_ltd", "id": "elimAnimationEliminatedText", "play": false,
                      "tweens": [{"time": 0, "alpha": 1}, {"time": 120, "alpha": 1}]},
                     {"type": "tweenanimation_ltd", "id": "elimAnimationWinAmount", "play": false,
                      "tweens": [{"time": 0, "alpha": 0}]}]})"));
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    {
        ktvpokertest::CPayloadRecordingWindow window;
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        auto spContainer = libzarn::CFrameLayout::Create();
        spStage->AddChild(spContainer, false);
        ktvpokertest::CFakeTableModule table("bundle-jppko");
        Scene scene(&table);
        ASSERT_TRUE(scene.Create(spContainer, &definitions));
        scene.SetRandomSeed(987654321);
        ASSERT_TRUE(scene.ShowEliminationData(Json(R"({"value": 500, "draw": [100, 200, 300]})")));
        // From 200 to 700 ms: passes of 60, 80 and 100 ms per amount, 7 amounts in all; with the fade-in's two
        // keys, the won amount, the fade-out and the texts' animation's end.
        EXPECT_EQ(scene.GetLastKeyFrames().AsVector().size(), 12u);
        scene.Show(false);
    }
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
}

} // namespace
} // namespace jppkobundletest
