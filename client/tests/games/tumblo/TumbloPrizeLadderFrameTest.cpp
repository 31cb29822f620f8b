// The flip prize ladder drawn on the headless root window after two wins and read back: the unwon tickets closed
// up, a gap, then the won pile with the higher win on top, each ticket in its tint.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "client/games/tumblo/CKtvTumbloPrizeLadderCtrl.h"
#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {
namespace {

CKtvVariant LadderJson(const char* pszText)
{
    ktvdefparser::CKtvDefinitionParser2 parser(pszText, static_cast<int>(std::strlen(pszText)), {}, {});
    CKtvVariant value;
    EXPECT_TRUE(parser.ParseJson(value)) << pszText;
    return value;
}

// Tickets of 100 x 20 px on a stage designed 320 wide: full steps of 20 (top) and 10 px, a gap of 4 px and a
// compressed step of (50 - 4 - 20 - 20) / 2 = 3 px. Tweens take a millisecond.
constexpr const char* FRAME_TICKET = R"({"type": "framelayout", "width": 100, "height": 20, "layout_size": [100, 20],
    "layout_gravity": "top|left", "layout_marginTop": "0vw", "children": [{"type": "quad", "width": 100,
    "height": 20, "layout_size": [100, 20], "layout_gravity": "top|left"}]})";
constexpr const char* FRAME_CONFIG = R"({"itemDefPrefix": "ticket", "itemChildrenPatterns": {"landscape": {
    "itemContainerTouchArea": "", "itemTicketImageBackground": "0"}}, "colorTicketItemTopPrize": 4294967040,
    "colorTicketItemNormal": 4286611584, "colorTicketItemWon": 4278255360, "timeTweenChangeColorWinTicket": 1,
    "timeTweenFallDownWinTicket": 1, "timeTweenMoveUpTicketsStack": 1})";
constexpr const char* FRAME_LOGIN = R"({"tags": ["login", "ok"], "payLoad": {"tokensAvailable": [3], "prizeTable": [
    {"maxPosition": 5, "prizes": [[1, "P1"], [2, "P2"], [3, "P3"], [4, "P4"], [5, "P5"]]}]}})";

std::string LadderRgb(const std::array<uint8_t, 3>& rgb)
{
    return std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
}

class TumbloPrizeLadderFrameTest : public CFrameworkSuite {
protected:
    void TearDown() override
    {
        m_upLadder.reset();
        m_upStage.reset();
    }
    // Frames until the ladder's tweens (a millisecond each) have run; bounded, never timed.
    void Settle()
    {
        for (int i = 0; i < 8; ++i)
            PresentRootWindow();
    }

    std::unique_ptr<CViewStage> m_upStage;
    ketra_tumblo::CKtvTumbloPromoGameDataStorage m_storage;
    CKtvObject m_definitions;
    std::unique_ptr<ketra_tumblo::CKtvTumbloPrizeLadderCtrl> m_upLadder;
};

TEST_F(TumbloPrizeLadderFrameTest, TwoWinsLeaveTheUnwonTicketsClosedUpAboveTheWonPile)
{
    m_upStage = std::make_unique<CViewStage>();
    ASSERT_NE(m_upStage->Stage(), nullptr);
    m_upStage->Stage()->SetLayoutDesignedAspectRatio(static_cast<float>(CViewStage::WIDTH) / CViewStage::HEIGHT);
    ASSERT_NE(m_upStage->Add(R"({"type": "framelayout", "layout_size": [320, 240], "children": [
        {"type": "quad", "layout_size": [320, 240], "layout_gravity": "top|left", "color": 4278190080},
        {"type": "framelayout", "id": "tumbloPrizeLadderCtrl", "visible": false, "layout_size": [320, 240],
         "layout_gravity": "top|left", "tag": {"configurationId": "ladderConfig"}}]})"),
              nullptr);
    m_definitions.SetParameter("ticketLandscape", LadderJson(FRAME_TICKET));
    m_definitions.SetParameter("ladderConfig", LadderJson(FRAME_CONFIG));
    ASSERT_EQ(m_storage.Parse(LadderJson(FRAME_LOGIN)), 0);
    m_storage.SetManualGameRoundTier(0);
    m_upLadder = ketra_tumblo::CKtvTumbloPrizeLadderCtrl::CreateLadder();
    m_upLadder->AttachDataStorage(&m_storage);
    ASSERT_TRUE(m_upLadder->Create(m_upStage->Find("tumbloPrizeLadderCtrl"), &m_definitions));
    ASSERT_TRUE(m_upLadder->Show(true));
    Settle();
    m_upLadder->ShowPrizeWin(1);
    Settle();
    m_upLadder->ShowPrizeWin(2);
    Settle();
    std::optional<SPresentedFrame> frame = PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // Tickets start at y = 0, 20, 23 (closed up), 47 (fallen onto the pile) and 50 (the first win, below it).
    const struct {
        int y;
        const char* pszRgb;
    } rows[] = {{10, "255,255,0"}, {21, "128,128,128"}, {33, "128,128,128"}, {45, "0,0,0"},
                {57, "0,255,0"},   {68, "0,255,0"},     {75, "0,0,0"}};
    for (const auto& row : rows)
        EXPECT_EQ(LadderRgb(frame->Rgb(50, row.y)), row.pszRgb) << "y " << row.y;
    EXPECT_EQ(LadderRgb(frame->Rgb(150, 30)), "0,0,0");
}

} // namespace
} // namespace ktvpokertest
