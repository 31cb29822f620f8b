// The team collector's page and its full view drawn on the headless root window, against their reference frames
// within 2 per channel: the open phase's teams (a collected team at full opacity with its checkmark, the others
// faded), then the full view over it with a group per phase. Plain colour textures stand in for the team emblems,
// which only the bundle has.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/teamCollector/support/TeamCollectorDefinitions.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/teamCollector/CTeamCollectorPromoViewPage.h"

namespace {

using namespace ktvpokertest::teamcollector;
using ktvpokerlib::CTeamCollectorPromoViewPage;
constexpr int kFrameTolerance = 2;
constexpr const char* kTextureGroup = "teamCollectorFrames";

// Builds the JSON of one layout node at a fixed place in its parent. strExtra is pasted unescaped
// just before the closing brace, so it has to begin with a comma and hold complete members:
// Block("quad", 40, 0, 10, 10) alone gives a 10 by 10 quad with left margin 40 and top margin 0.
std::string Block(const char* pszType, int nLeft, int nTop, int nWidth, int nHeight, const std::string& strExtra = "")
{
    return std::string(R"({"type": ")") + pszType + R"(", "layout_gravity": "left|top", "layout_size": [)" +
           std::to_string(nWidth) + ", " + std::to_string(nHeight) + R"(], "layout_marginLeft": )" +
           std::to_string(nLeft) + R"(, "layout_marginTop": )" + std::to_string(nTop) + strExtra + "}";
}

// A step slot: the emblem (0), progress (1) and description (2) texts too small to draw, the checkmark (3).
std::string FrameSlot(int n)
{
    // Slots are 50 wide on a 60 step, so slot 0 starts at 10 and slot 4 covers 250 to 300, ending
    // where the full view button begins. Each starts invisible, so a slot in the frame was
    // switched on by the page. The children keep this order because the patterns find them by
    // index.
    return Block("framelayout", 10 + 60 * n, 20, 50, 50,
                 R"(, "id": "teamCollectorPromoViewItem)" + std::to_string(n) + R"(", "visible": false, "children": [)" +
                     Block("image", 0, 10, 40, 40) + "," + Block("text", 0, 0, 1, 1) + "," + Block("text", 0, 0, 1, 1) +
                     "," + Block("quad", 40, 0, 10, 10, R"(, "color": [240, 200, 40])") + "]");
}

// A team of the full view: the emblem is child 0 and the abbreviation child 1, as the patterns of
// tcFullConfig expect.
std::string FrameTeam(int nLeft)
{
    return Block("framelayout", nLeft, 0, 30, 30, R"(, "children": [)" + Block("image", 0, 0, 30, 30) + "," +
                                                      Block("text", 0, 0, 1, 1) + "]");
}

// The title is child 0, which the tag's indexOfGroupText points at. The three teams after it match
// the three steps that SetUp gives each phase.
std::string FrameGroup(int g, int nTop)
{
    return Block("framelayout", 20, nTop, 280, 30,
                 R"(, "id": "teamCollectorFullViewPopupGroup)" + std::to_string(g) +
                     R"(", "tag": {"indexOfGroupText": 0}, "children": [)" + Block("text", 0, 0, 1, 1) + "," +
                     FrameTeam(40) + "," + FrameTeam(80) + "," + FrameTeam(120) + "]");
}

std::string FrameDefinitions()
{
    std::string strSlots;
    // Each slot ends with a comma because the reward text always follows the last one in the
    // children array.
    for (int n = 0; n < 5; ++n)
        strSlots += FrameSlot(n) + ",";
    // Only landscape patterns and a landscape layout are given, so the page can only be drawn in
    // that orientation. The key tcFullConfig has to equal the configurationDefId in the popup's
    // tag in FrameWindow.
    return R"({"defTeamCollectorPromoViewConfiguration": {"childrenPatterns": {"landscape": {"imageItemIcon": "0",
        "textItemProgress": "1", "textItemDescription": "2", "imageItemCheckmark": "3"}}},
      "defTeamCollectorPromoViewLandscape": )" +
           Block("framelayout", 0, 0, 320, 100,
                 R"(, "id": "tc", "children": [)" + Block("quad", 0, 0, 320, 100, R"(, "color": [20, 30, 40])") + "," +
                     strSlots + Block("text", 0, 0, 1, 1, R"(, "id": "tcRewardText")") + "," +
                     Block("quad", 300, 80, 10, 10, R"(, "id": "tcOpenFullViewButton", "color": [90, 90, 90])") + "]") +
           R"(, "tcFullConfig": {"childrenPatterns": {"landscape": {"imageItemIcon": "0", "textItemCountryAbbreviation": "1"}}}})";
}

// The page takes the rows from 0 to 100 and the popup those from 110 to 240, so the second frame
// shows both without overlap. The ids are the ones the fixture and the views look up; the popup
// starts hidden.
std::string FrameWindow()
{
    return Block("framelayout", 0, 0, 320, 240,
                 R"(, "id": "window", "children": [)" + Block("framelayout", 0, 0, 320, 100, R"(, "id": "pages")") + "," +
                     Block("framelayout", 0, 110, 320, 130,
                           R"(, "id": "teamCollectorFullViewPopup", "visible": false, "tag": {"configurationDefId": "tcFullConfig"},
                             "children": [)" +
                               Block("quad", 0, 0, 320, 130, R"(, "id": "teamCollectorFullViewPopupOuterQuad", "color": [50, 20, 60])") +
                               "," + Block("quad", 300, 5, 10, 10, R"(, "id": "teamCollectorFullViewPopupButtonClose", "color": [200, 200, 200])") +
                               "," + FrameGroup(0, 20) + "," + FrameGroup(1, 70) + "]") +
                     "]");
}

// Fixture that registers the emblems, loads a mission, then builds the window and creates the page
// inside it. The order matters: the page needs the container from the harness, and the frames need
// the textures under the names the views ask for.
class TeamCollectorPromoFramesTest : public ktvpokertest::CMissionsPromotionsSuite {
protected:
    void SetUp() override
    {
        CMissionsPromotionsSuite::SetUp();
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        ASSERT_NE(pDriver, nullptr);
        ASSERT_NE(pAssets, nullptr);
        // Teams 3, 4 and 5: an emblem of a plain colour each.
        const uint32_t auColours[] = {0xFFE04030, 0xFF30C060, 0xFF4070E0};
        for (int n = 0; n < 3; ++n) {
            // The pixels are 32-bit ARGB values with alpha 0xFF, matching ECF_A8R8G8B8, so the
            // fading in the frame comes from the view and not from the emblem.
            std::vector<uint32_t> vecPixels(16 * 16, auColours[n]);
            auto spTexture = pDriver->AddTexture(reinterpret_cast<unsigned char*>(vecPixels.data()), 16, 16,
                                                 libzarn::ECF_A8R8G8B8, false, false, false, false);
            ASSERT_TRUE(spTexture);
            const std::string strName = "teamCollector/" + std::to_string(3 + n);
            ASSERT_TRUE(pAssets->AddTexture(strName.c_str(), spTexture, kTextureGroup));
            // A name is noted only once its texture is registered, so TearDown removes just what
            // was added even if SetUp stops halfway.
            m_vecTextures.push_back(strName);
        }
        // Phase 1 is done and phase 2 open, so the page opens on phase 2, with team 3 collected
        // and teams 4 and 5 faded.
        m_spDatabase->missions.Update(ktvpokertest::PromotionsJson(
            Mission(42, Phase(1, 1, "[[3, 1], [4, 1], [5, 1]]") + "," + Phase(2, 0, "[[3, 1], [4, 0], [5, 0]]"))));
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(FrameWindow()));
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(FrameDefinitions());
        m_upPage = std::make_unique<CTeamCollectorPromoViewPage>();
        ASSERT_TRUE(m_upPage->Create(&m_item, m_upHarness->Find("pages"), &m_definitions));
        m_upPage->SetPromotionProviderItem(&m_item);
    }
    // Runs even after a fatal failure in SetUp. Empty pointers reset harmlessly, and with no asset
    // manager the name list is still empty, so the loop never touches it. The page goes before the
    // harness that holds its container.
    void TearDown() override
    {
        m_upPage.reset();
        m_upHarness.reset();
        libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        for (const std::string& strName : m_vecTextures)
            pAssets->RemoveTexture(strName.c_str(), true);
        CMissionsPromotionsSuite::TearDown();
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    CTeamCollectorItem m_item;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    // Create receives the address of this object, so it is declared ahead of the page and outlives
    // it.
    CKtvObject m_definitions;
    std::unique_ptr<CTeamCollectorPromoViewPage> m_upPage;
    std::vector<std::string> m_vecTextures;
};

TEST_F(TeamCollectorPromoFramesTest, TheOpenPhaseAndTheFullViewMatchTheirFrames)
{
    ASSERT_TRUE(m_upPage->Show(true));
    // The index counts from zero, so 1 means phase 2.
    ASSERT_EQ(m_upPage->GetCurrentDetailsPage(), 1) << "the second phase is the first open one";
    ASSERT_TRUE(m_upHarness->Pump());
    // Check answers with an empty string on a match; any other text ends up in the failure
    // message.
    EXPECT_EQ(ktvpokertest::CViewStageFrame::Check("team-collector-page", "teamcollector", kFrameTolerance), "");

    {
        // OnMessage is called directly here, so the stage is locked by hand. The block releases
        // the lock before the next Pump.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        m_upPage->OnMessage(m_upHarness->Stage(), CTeamCollectorPromoViewPage::ZRM_KTVPOKERLIB_TEAM_COLLECTOR_POPUP_SHOW,
                            CKtvVariant());
    }
    ASSERT_NE(m_upPage->GetFullViewPopup(), nullptr);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(ktvpokertest::CViewStageFrame::Check("team-collector-full-view", "teamcollector", kFrameTolerance), "");
}

} // namespace
