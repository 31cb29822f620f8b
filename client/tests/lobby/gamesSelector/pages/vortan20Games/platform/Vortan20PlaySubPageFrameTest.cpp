// The levelled cash play sub-page drawn in the headless root window and read back against a reviewed reference
// frame: the second of three stakes selected (its page indicator dot lit), both step buttons enabled and the
// stake's three high scores shown.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/pages/vortan20Games/CLobbyGameSelectorVortan20PlaySubPage.h"
#include "client/tests/lobby/gamesSelector/support/CGamesSelectorTestDatabase.h"
#include "client/tests/lobby/support/CAppFrameworkSuite.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CReferenceFrame.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

// The size has to match the host and the root in DEFINITIONS, both 320 by 240, and the reference
// frame, since CheckFrame reads exactly this many pixels.
constexpr int FRAME_WIDTH = 320;
constexpr int FRAME_HEIGHT = 240;

// The host has a colour of its own over the whole frame, so the 10-pixel border that the 300 by
// 220 panel leaves on each side has defined pixels to compare.
constexpr const char* HOST_TREE = R"({"type": "framelayout", "id": "v20Host", "layout_size": [320, 240],
    "layout_gravity": "top|left", "color": 4279242768})";

// The headless window draws no glyphs: every text and button is a filled box, so the frame shows the two step
// buttons, the buy-in, the three score rows (hidden rows leave the panel's colour) and the dots, the selected one
// gold.
constexpr const char* DEFINITIONS = R"({
  "defV20FrameLandscape": {"type": "framelayout", "id": "v20f", "layout_size": [320, 240],
    "layout_gravity": "top|left", "children": [
      {"type": "quad", "id": "v20fPanel", "layout_size": [300, 220], "layout_gravity": "top|left",
       "layout_marginLeft": 10, "layout_marginTop": 10, "color": 4280101420},
      {"type": "button", "id": "v20fButtonStakePrev", "layout_size": [30, 60], "layout_gravity": "top|left",
       "layout_marginLeft": 16, "layout_marginTop": 60, "objectFill": true, "objectFillColor": [46, 163, 107],
       "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15, "color_disabled": 4286611584},
      {"type": "button", "id": "v20fButtonStakeNext", "layout_size": [30, 60], "layout_gravity": "top|left",
       "layout_marginLeft": 274, "layout_marginTop": 60, "objectFill": true, "objectFillColor": [46, 163, 107],
       "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15, "color_disabled": 4286611584},
      {"type": "text", "id": "v20fTextBuyInValue", "layout_size": [200, 30], "layout_gravity": "top|left",
       "layout_marginLeft": 60, "layout_marginTop": 20, "text": "", "font_size": 20, "objectFill": true,
       "objectFillColor": [242, 193, 78], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},
      {"type": "framelayout", "id": "v20fContainerHighScores", "layout_size": [200, 90], "layout_gravity": "top|left",
       "layout_marginLeft": 60, "layout_marginTop": 70, "children": [
        {"type": "text", "id": "v20fTextHighScoreValue0", "layout_size": [200, 28], "layout_gravity": "top|left",
         "text": "", "font_size": 16, "align": "left|vcenter", "objectFill": true,
         "objectFillColor": [232, 237, 234], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},
        {"type": "text", "id": "v20fTextHighScoreValue1", "layout_size": [200, 28], "layout_gravity": "top|left",
         "layout_marginTop": 30, "text": "", "font_size": 16, "align": "left|vcenter", "objectFill": true,
         "objectFillColor": [232, 237, 234], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},
        {"type": "text", "id": "v20fTextHighScoreValue2", "layout_size": [200, 28], "layout_gravity": "top|left",
         "layout_marginTop": 60, "text": "", "font_size": 16, "align": "left|vcenter", "objectFill": true,
         "objectFillColor": [232, 237, 234], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15}]},
      {"type": "pageindicator", "id": "v20fPageIndicator", "layout_size": [60, 16], "layout_gravity": "top|left",
       "layout_marginLeft": 130, "layout_marginTop": 190,
       "item_normal": {"type": "quad", "layout_size": [12, 12], "color": 4288716964},
       "item_selected": {"type": "quad", "layout_size": [12, 12], "color": 4294099278}}]}})";

// Answers with scores for game 302 alone. The page starts on 301, which has none, so score rows in
// the frame can come from the step to the second stake and not from the start.
class CScoresTables : public ktvpokertest::CFakeTablesManager {
public:
    bool GetCashGameTopScores(uint32_t uKey, std::vector<int64_t>& vecScores) override
    {
        if (uKey != 302)
            return false;
        // Three scores fill the three rows of the tree, so none of them is hidden in the frame.
        vecScores = {125000, 64000, 9950};
        return true;
    }
};

std::string Game(int nId, int nSmall, int nBuyIn)
{
    // The big blind is twice the small one and both ends of the buy-in are equal. Game(302, 25,
    // 500) gives [302,"T","vortan","HoldEm","NL",25,50,500,500,0,"",4]. The last number is the
    // flag that makes the page list the game.
    return "[" + std::to_string(nId) + R"(,"T","vortan","HoldEm","NL",)" + std::to_string(nSmall) + "," +
           std::to_string(nSmall * 2) + "," + std::to_string(nBuyIn) + "," + std::to_string(nBuyIn) + R"(,0,"",4])";
}

// SetUp brings the page up to its first shown state, the test makes the step, and CheckFrame reads
// the window back and compares it.
class Vortan20PlaySubPageFrameTest : public ktvclienttest::CAppFrameworkSuite {
protected:
    void SetUp() override
    {
        CAppFrameworkSuite::SetUp();
        m_tables.m_nSpecificFits = 1;
        // Just the tables manager is handed out. For any other service the query returns false, so
        // the page is drawn without promotions or sounds. The lambda keeps a pointer to this
        // fixture, so TearDown has to remove it before the fixture goes.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_tables);
            return true;
        });
        // The games are in the table before the page is shown, since the page builds its stakes
        // from it when shown. They are fed by rising buy-in, so 302 becomes the second stake.
        m_db.Tables().m_cashGames.Update(
            Json(("{\"cashgames\":[" + Game(301, 5, 100) + "," + Game(302, 25, 500) + "," + Game(303, 100, 2000) + "]}")
                     .c_str()));
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(HOST_TREE));
        m_definitions = CViewHarnessModule::Definitions(DEFINITIONS);
        m_spPage = std::make_shared<CLobbyGameSelectorVortan20PlaySubPage>();
        // The prefix is the definition's name without its orientation: "defV20Frame" leads to
        // "defV20FrameLandscape", the one orientation this test defines.
        m_spPage->SetCreationParams(Json(R"({"pageContainerDefPrefix": "defV20Frame"})"));
        ASSERT_TRUE(m_upHarness->Bind(m_spPage, "v20Host", &m_definitions));
        // There is no settings key and no filter here, so the page starts on the first of the
        // levelled games.
        m_spPage->SetShowParams(Json(R"({"playButtonMessage": 210256})"));
        ASSERT_TRUE(m_spPage->Show(true));
        ASSERT_TRUE(m_upHarness->Pump());
    }
    void TearDown() override
    {
        // The page is bound to the harness's stage, so it is released first, then the harness, and
        // last the query that points into this fixture.
        m_spPage.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    std::string CheckFrame(const std::string& strName)
    {
        // Returns an empty string if the frame matches and otherwise a reason, so a caller
        // compares with "" and gtest prints the reason. Without a frame there are no pixels to
        // read, hence the early return.
        const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        if (!frame)
            return "no frame";
        std::vector<uint8_t> vecRgba;
        for (int y = 0; y < FRAME_HEIGHT; ++y)
            for (int x = 0; x < FRAME_WIDTH; ++x) {
                // Pixels go in row by row from the top left with four bytes each, so pixel (x, y)
                // starts at (y * 320 + x) * 4 and the whole buffer has 307,200 bytes. The frame
                // gives just three channels, so the alpha is set to 255 throughout.
                const std::array<uint8_t, 3> rgb = frame->Rgb(x, y);
                vecRgba.insert(vecRgba.end(), {rgb[0], rgb[1], rgb[2], 255});
            }
        // This overload reports a failure through the error code and does not throw, and a
        // directory that already exists is not a failure.
        std::error_code error;
        std::filesystem::create_directories(KTV_CLIENT_FRAMES_OUT_DIR, error);
        return ktvpokertest::CReferenceFrame::Check(strName, FRAME_WIDTH, FRAME_HEIGHT, vecRgba,
                                                    KTV_CLIENT_REFERENCE_DIR, KTV_CLIENT_FRAMES_OUT_DIR, 2);
    }

    ktvclienttest::CGamesSelectorTestDatabase m_db;
    CScoresTables m_tables;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Bind gets the address of this object, so it is a member and not a local of SetUp: it has to
    // live as long as the page.
    CKtvObject m_definitions;
    std::shared_ptr<CLobbyGameSelectorVortan20PlaySubPage> m_spPage;
};

TEST_F(Vortan20PlaySubPageFrameTest, TheSecondOfThreeStakesWithBothStepsAndThreeHighScores)
{
    // The message goes to the page as a click on the next button would send it. One step from the
    // first stake gives index 1, the one position of three where both step buttons are on.
    m_spPage->OnMessage(m_spPage->GetCurrentDisplaySet()->spButtonStakeNext.get(),
                        CLobbyGameSelectorVortan20PlaySubPage::ZRM_LCLICK_END, CKtvVariant());
    ASSERT_TRUE(m_upHarness->Pump());
    auto* pSet = m_spPage->GetCurrentDisplaySet();
    ASSERT_EQ(m_spPage->GetSelectedIndex(), 1);
    EXPECT_TRUE(pSet->spButtonStakePrev->GetEnabled());
    EXPECT_TRUE(pSet->spButtonStakeNext->GetEnabled());
    // The state is checked before the pixels, so a hidden row is reported as such and not just as
    // a frame that differs.
    for (const auto& spText : pSet->vecHighScoreTexts)
        EXPECT_TRUE(spText->GetVisible());
    // Stops the test with a clear failure if the window cannot be read back. CheckFrame then
    // presents the window again for the pixels it compares.
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    EXPECT_EQ(CheckFrame("vortan20-play-second-stake-high-scores"), "");
}

} // namespace
