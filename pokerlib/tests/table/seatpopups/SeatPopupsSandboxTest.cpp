// A real table module at a scripted table of the sandbox's table engine: the player's click on a seat's plate (a
// pointer press and release on the drawn window) opens that seat's hand-history popup, which reads the hand the
// engine played for that player, street by street.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/support/CTableSandboxSuite.h"

namespace seatpopupssandboxtest {

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvpokertest::CTestPokerTable;

constexpr int SEATS = 9;
constexpr int HERO_SEAT = 4;
// The hero sits at the table's first position; the touched player (engine seat 5) one position after him.
constexpr int TOUCHED_POSITION = 1;
constexpr int TABLE = 11311;
const std::map<int, std::string> PLAYERS = {{0, "Alva"}, {1, "Brisk"}, {2, "Corvin"}, {3, "Dagny"},
                                            {4, ""},     {5, "Elke"},  {6, "Fenna"}};

// Seat n: a backdrop (drawn only under the touched seat's plate, so that the pointer finds the plate in a frame),
// then the fadeable group holding the plate, the alias, the balance and the sit-out icon.
std::string Seat(int n)
{
    const bool bTouched = n == TOUCHED_POSITION;
    const std::string strBackdrop =
        bTouched ? R"({"type": "quad", "width": 300, "height": 120, "color": [40, 200, 120]})" : R"({"type": "group"})";
    const std::string strPlate = bTouched ? R"({"type": "image", "width": 300, "height": 120, "touchable": true})"
                                          : R"({"type": "image"})";
    return R"({"type": "group", "id": "tablePlayerPos)" + std::to_string(n) + R"(", "x": )" +
           (bTouched ? "600" : "0") + R"(, "y": )" + (bTouched ? "300" : "0") + R"(, "children": [)" + strBackdrop +
           R"(, {"type": "group", "children": [)" + strPlate + R"(, {"type": "text"}, {"type": "text"},
                {"type": "image", "visible": false}]}]},)";
}

std::string SeatPopupsTable()
{
    std::string strSeats;
    for (int n = 0; n < SEATS; ++n)
        strSeats += Seat(n);
    return R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
        "variables": {"playerCommonConfig": {"avatar": true, "childrenPatterns": {"fadeableGroup": "1",
                          "playerPlateImage": "1/0", "aliasText": "1/1", "balanceText": "1/2",
                          "sitoutIndicatorImage": "1/3"}},
                      "playerSeatConfig": {"9": []}},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [)" +
           strSeats + R"({"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}],
        "stageUILayoutLandscape": [{"type": "framelayout", "id": "layoutRoot",
            "layout_size": ["match_parent", "match_parent"], "children": [
                {"type": "framelayout", "id": "playerHandHistoryPopup", "layout_size": [300, 200], "children": [
                    {"type": "button", "id": "playerHandHistoryPopupToggleButton"},
                    {"type": "text", "id": "playerHandHistoryPopupTextHistory", "layout_size": [280, 140]}]}]}]})";
}

class SeatPopupsSandboxTest : public ktvpokertest::CTableSandboxSuite {
protected:
    SeatPopupsSandboxTest() : CTableSandboxSuite(SeatPopupsTable()) {}
    void SetUp() override
    {
        // The window shown and drawn once before the table comes, so that later frames come at the usual pace.
        ASSERT_TRUE(ktvpokertest::PresentRootWindow(30000).has_value());
        StartSession("seat-popups");
    }
    // Dealer at seat 0, the blinds at 1 and 2; the hero's turn runs out (the engine folds him), the touched seat
    // calls and checks down with the big blind.
    std::string Script() const
    {
        SCashScript script;
        script.nTable = TABLE;
        script.nHeroSeat = HERO_SEAT;
        script.strPlayers = PlainPlayers(PLAYERS, HERO_SEAT);
        script.llHeroTimeoutMs = 300;
        script.strHands = R"({"dealer":0,"pre":["3:fold","4:hero","5:call","6:fold","0:fold","1:fold","2:check"],)"
                          R"("flop":["2:check","5:check"],"turn":["2:check","5:check"],)"
                          R"("river":["2:check","5:check"],"pause":["end"]})";
        return CashScript(script);
    }
    // The centre of the touched seat's plate as the window draws it (its backdrop's colour in a presented frame);
    // (-1, -1) when no frame shows it.
    static libzarn::TPoint<int> DrawnPlateCentre()
    {
        const auto frame = ktvpokertest::PresentRootWindow();
        int nLeft = -1, nTop = -1, nRight = -1, nBottom = -1;
        for (int y = 0; frame && y < frame->height; ++y)
            for (int x = 0; x < frame->width; ++x) {
                const auto rgb = frame->Rgb(x, y);
                if (std::abs(rgb[0] - 40) > 8 || std::abs(rgb[1] - 200) > 8 || std::abs(rgb[2] - 120) > 8)
                    continue;
                nLeft = nLeft < 0 ? x : std::min(nLeft, x);
                nTop = nTop < 0 ? y : nTop;
                nRight = std::max(nRight, x);
                nBottom = y;
            }
        return nLeft < 0 ? libzarn::TPoint<int>(-1, -1) : libzarn::TPoint<int>((nLeft + nRight) / 2, (nTop + nBottom) / 2);
    }
    // The popup's text while it shows; empty while it is hidden.
    std::string ShownHistory()
    {
        const bool bShown = OnStageObject(true, "playerHandHistoryPopup", [](const auto& sp) {
            return sp && sp->GetVisible();
        });
        if (!bShown)
            return std::string();
        return OnStageObject(true, "playerHandHistoryPopupTextHistory", [](const auto& sp) {
            auto* pText = sp ? static_cast<libzarn::ITextField*>(
                                   sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                             : nullptr;
            return pText ? std::string(pText->GetText().c_str()) : std::string();
        });
    }
};

TEST_F(SeatPopupsSandboxTest, AClickOnASeatsPlateOpensTheHandTheEnginePlayedForThatPlayer)
{
    const std::string strId = m_session.m_control.StartTable(Script());
    ASSERT_FALSE(strId.empty());
    ASSERT_EQ(m_harness.Open(CashTable(TABLE)), 0);
    m_spBridge->Attach(m_harness.Table(), Instance(TABLE));
    ASSERT_TRUE(m_harness.WaitLoaded());
    const ktvsandbox::SSandboxTableState atEnd = m_session.m_control.TableState(strId, "pause:end", 40s);
    ASSERT_EQ(atEnd.waiting, "pause:end") << atEnd.json;
    // The touched seat's container shows its player, through the river.
    std::string strWhy;
    ASSERT_TRUE(WaitForTable(
        [](CTestPokerTable& table, libzarn::CStage&, std::string& why) {
            std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat;
            if (!table.GetPlayerContainer(TOUCHED_POSITION, spSeat) || !spSeat || spSeat->GetPlayerAlias() != "Elke") {
                why = "the touched seat does not show Elke";
                return false;
            }
            return true;
        },
        strWhy))
        << strWhy;
    EXPECT_EQ(ShownHistory(), "") << "hidden until a seat is touched";
    const libzarn::TPoint<int> ptPlate = DrawnPlateCentre();
    ASSERT_GE(ptPlate.x, 0) << "the plate is not drawn";
    ktvpokertest::CHeadlessWindows::UserClick(ktvpokertest::CHeadlessFramework::RootWindow(), ptPlate);
    std::string strText;
    const auto tpEnd = std::chrono::steady_clock::now() + 30s;
    while ((strText = ShownHistory()).empty() && std::chrono::steady_clock::now() < tpEnd) {
        ktvpokertest::PresentRootWindow();
        std::this_thread::sleep_for(10ms);
    }
    // The texts are the language keys (no language is loaded); the call's amount is the table's money format, which
    // a table without a currency formatter leaves empty. Elke's call before the flop and her checks after it.
    EXPECT_EQ(strText, "{d}table.player.actions.streets.preflop: {c2}table.player.actions.call \n"
                       "{d}table.player.actions.streets.flop: {c2}table.player.actions.check\n"
                       "{d}table.player.actions.streets.turn: {c2}table.player.actions.check\n"
                       "{d}table.player.actions.streets.river: {c2}table.player.actions.check");
}

} // namespace seatpopupssandboxtest
