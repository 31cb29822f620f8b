// A seat's turn timer keyed on its turn's deadline and the hero's alert five seconds before it (not restarted by
// the records the table sends on every change, hidden only when the turn ends), an opponent's time-bank countdown
// from a steady deadline, the disconnected icon and the row of status icons.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/displayobject/bars/CKtvPokerPlayerTurnTimer.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatTimers.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

using namespace ktvpokerlib;
using Timers = CKtvPokerTableSeatTimers;
using Clock = std::chrono::steady_clock;

// A table state whose current message the test sets.
class CTimersTableState : public ktvpokertest::CSeatsTableState {
public:
    // Null until Turn stores a message. It then stays from one case to the next, because the
    // fixture owns the table and its state.
    TagPtr GetTagData() const override { return m_spTag; }
    bool IsNewHand() const override { return m_bNewHand; }
    TagPtr m_spTag;
    bool m_bNewHand = false;
};

// Gives the seats a table state and a spectating flag that a test can change between records
// without making a new table.
class CTimersTable : public ktvpokertest::CSeatsTable {
public:
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return &m_timersState; }
    bool IsSpectatingTable() override { return m_bSpectating; }
    CTimersTableState m_timersState;
    bool m_bSpectating = false;
};

// Runs a seat's timers on a clock the test controls. The seat takes its time from m_base +
// m_llNowMs: Pturn sets m_base so that a turn begins at zero, and Run moves the clock, the juggler
// and the message delivery on together. Turn puts a message both into the seat's record and into
// the table's state, and the test then hands that record to the seat.
class SeatTimersTest : public ktvpokertest::CSeatsStageFixture {
protected:
    // Paths of child indexes from the seat's root, which must match the tree MakeTimersSeat
    // builds. The time-bank text is the exception: its "0" counts from the time-bank group. The
    // spread of 50 is the distance between icons that the row tests expect.
    static constexpr const char* TIMERS_CONFIG = R"([{}, {"childrenPatterns": {
        "fadeableGroup": "0", "playerPlateImage": "0/0", "avatar": "0/1", "aliasText": "0/2/0",
        "sitoutIndicatorImage": "0/5", "statusIndicatorsContainer": "0/6", "turnTimer": "0/7",
        "timebankIndicatorGroup": "0/6/0", "timebankIndicatorText": "0", "disconnectedIndicatorAnimation": "0/6/1"},
        "turn_mode_icons": {"spread": 50}}])";

    void SetUp() override
    {
        CSeatsStageFixture::SetUp();
        // A starting time for tests that never call Pturn, which sets its own.
        m_base = Clock::now();
    }
    // A seat whose tree has a turn timer, a time-bank group with its text and a disconnected icon.
    std::unique_ptr<Seat> MakeTimersSeat(int n = 0, const char* entry = "{}")
    {
        auto root = AddSeatTree(n);
        auto group = root->GetChildAt(0);
        // The container the config names as "0/6". The time-bank group has to be added to it first
        // and the disconnected icon second, to become "0/6/0" and "0/6/1".
        auto status = group->GetChildAt(6);
        auto timeBank = libzarn::CFrameLayout::Create();
        // The added objects start hidden, so one that is visible later was shown by the seat.
        timeBank->SetVisible(false);
        timeBank->AddChild(libzarn::CTextField::Create(), false);
        status->AddChild(timeBank, false);
        auto disconnected = libzarn::CImage::Create();
        disconnected->SetVisible(false);
        status->AddChild(disconnected, false);
        auto timer = CKtvPokerPlayerTurnTimer::Create();
        timer->SetVisible(false);
        // Appended after the status container, which makes it child 7, the config's "0/7".
        group->AddChild(timer, false);
        auto seat = std::make_unique<Seat>(&m_timersTable);
        seat->SetCommonConfig(Json(TIMERS_CONFIG));
        EXPECT_TRUE(seat->Create(root, &m_definitions));
        seat->SetLocalIndex(n);
        seat->Configure(6, Json(entry));
        // The lambda reads both members at every call, so a later Pturn or Run also moves the
        // clock of a seat made before it. It holds the fixture's pointer, so the seat must not
        // outlive the test.
        seat->GetTimers()->SetNowForTesting([this] { return m_base + std::chrono::milliseconds(m_llNowMs); });
        return seat;
    }
    static std::shared_ptr<CKtvPokerTableTagData> Tag(const char* kind, const std::string& data)
    {
        // The data has to be a JSON array, since it is passed on as a vector.
        return std::make_shared<CKtvPokerTableTagData>(kind, Json(data.c_str()).AsVector(), 0);
    }
    // A turn of this many seconds whose deadline the test clock reaches after exactly that time.
    std::shared_ptr<CKtvPokerTableTagData> Pturn(int seat, int seconds, int mode)
    {
        auto tag = Tag("pturn", "[" + std::to_string(seat) + ", " + std::to_string(seconds) + ", " +
                                    std::to_string(mode) + "]");
        // Works back from the deadline the tag holds, so real time spent making the tag does not
        // matter. For 20 seconds the clock starts at the deadline minus 20 s and stands five
        // seconds before it after Run has moved 15000 ms.
        m_base = tag->GetPlayerTurnData()->GetChronoTimeToAct() - std::chrono::seconds(seconds);
        // Time that passed in an earlier turn is dropped: each Pturn starts again from zero.
        m_llNowMs = 0;
        return tag;
    }
    // Seat n's record for the table's current message.
    std::shared_ptr<Player> Turn(int n, const std::shared_ptr<CKtvPokerTableTagData>& tag, bool hero = true)
    {
        auto player = Record(n, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "ann", 5000, 0, hero);
        player->UpdateMessageSpecificData(tag);
        // The table's current message and the record's must be the same one, as the seat is given
        // both.
        m_timersTable.m_timersState.m_spTag = tag;
        return player;
    }
    // Moves the test clock and the juggler on and hands what was posted to the seat.
    void Run(Seat& seat, long long ms)
    {
        // Moves in whole steps of 250 ms, so a time that is not a multiple is rounded up: 300
        // would move 500.
        for (long long done = 0; done < ms; done += 250) {
            // The clock goes first, so a call that falls due in the step already sees the new
            // time. Delivery comes last, so what the step posted is handled in the same round.
            m_llNowMs += 250;
            Step(250, 250);
            m_window.Deliver(seat);
        }
    }
    // Counts since the start of the test. The window is not cleared between cases, which is why
    // tests compare with a count taken beforehand.
    size_t Alerts() { return m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_TIME_TO_ACT_ALERT).size(); }

    // Belongs to the fixture because seats keep using it: it must live longer than the seats made
    // in a test.
    CTimersTable m_timersTable;
    Clock::time_point m_base;
    long long m_llNowMs = 0;
};

TEST_F(SeatTimersTest, TheHeroIsAlertedFiveSecondsBeforeTheDeadlineOnlyInANormalTurn)
{
    struct Case {
        const char* name;
        int seconds;
        int mode;
        bool hero;
        bool spectating;
        long long alertAt;  // -1: never
    };
    // The alert is due at the turn's length minus five seconds: 20 s gives 15000 and 6 s gives
    // 1000. For 5 s that is zero, so it is due at once and seen after the first 250 ms step.
    const Case cases[] = {
        {"hero 20 s", 20, 0, true, false, 15000},   {"hero 6 s", 6, 0, true, false, 1000},
        {"hero 5 s", 5, 0, true, false, 250},       {"time bank", 20, 1, true, false, -1},
        {"spectating", 20, 0, true, true, -1},      {"opponent", 20, 0, false, false, -1},
    };
    for (const Case& c : cases) {
        // Set before the seat gets its record, since it decides whether an alert is planned at
        // all.
        m_timersTable.m_bSpectating = c.spectating;
        auto seat = MakeTimersSeat();
        const size_t before = Alerts();
        seat->OnPlayerDataChangedNotify(Turn(0, Pturn(0, c.seconds, c.mode), c.hero));
        const auto& timer = seat->GetTimers()->GetTurnTimer();
        EXPECT_TRUE(timer->GetVisible()) << c.name;
        EXPECT_TRUE(timer->IsRunning()) << c.name;
        EXPECT_EQ(timer->GetTimeout(), c.seconds * 1000LL) << c.name;
        EXPECT_EQ(seat->GetTimers()->IsAlertPending(), c.alertAt >= 0) << c.name;
        // Stops one step short of the alert, at 14750 ms for the 20 s turn. The 5 s turn has no
        // earlier step to check.
        if (c.alertAt > 250) {
            Run(*seat, c.alertAt - 250);
            EXPECT_EQ(Alerts(), before) << c.name << ": not before its time";
        }
        // One more step reaches the alert. Cases without one run for 25 s, well past their 20 s
        // deadline, to show that none comes late.
        Run(*seat, c.alertAt >= 0 ? 250 : 25000);
        EXPECT_EQ(Alerts(), before + (c.alertAt >= 0 ? 1 : 0)) << c.name;
        if (c.alertAt >= 0) {
            // The last payload is this case's, as earlier cases have left theirs in the window.
            EXPECT_EQ(m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_TIME_TO_ACT_ALERT).back().AsString(), "seats-instance");
        }
        m_spStage->RemoveChildren(0, -1, false);
    }
}

TEST_F(SeatTimersTest, RecordsOfTheSameTurnNeitherRestartTheTimerNorMoveTheAlert)
{
    auto seat = MakeTimersSeat();
    const size_t before = Alerts();
    auto turn = Pturn(0, 20, 0);
    seat->OnPlayerDataChangedNotify(Turn(0, turn));
    Run(*seat, 10000);
    // The table sends every seat a record on every change: here one for the same turn, one for a chat line.
    seat->OnPlayerDataChangedNotify(Turn(0, turn));
    // This message replaces the turn as the table's current one but says nothing about the turn's
    // end, so the timer has to stay.
    seat->OnPlayerDataChangedNotify(Turn(0, Tag("tupdate", "[[], [], [], [], []]")));
    EXPECT_TRUE(seat->GetTimers()->GetTurnTimer()->GetVisible()) << "a message without this seat's turn";
    // 15 s since the turn began. Had a record at 10 s restarted the 20 s turn, the alert would be
    // due only at 25 s and this check would fail.
    Run(*seat, 5000);
    EXPECT_EQ(Alerts(), before + 1) << "still at 15 s";
    // Runs to 25 s, past the deadline and past the time a restarted alert would have come.
    Run(*seat, 10000);
    EXPECT_EQ(Alerts(), before + 1) << "once";
}

TEST_F(SeatTimersTest, TheTurnEndsWithAnotherSeatsTurnThisSeatsActOrTheHand)
{
    // The message that follows this seat's 20 s turn, and whether it ends the turn. The first
    // number in the turn and act data is the seat it concerns.
    struct Case {
        const char* name;
        const char* kind;
        const char* data;
        bool newHand;
        bool folded;
        bool hides;
    };
    const Case cases[] = {
        {"another seat's turn", "pturn", "[1, 20, 0]", false, false, true},
        {"this seat's act", "act", "[0, 1, 0]", false, false, true},
        {"another seat's act", "act", "[1, 1, 0]", false, false, false},
        {"the result", "finished", "[[], [], [], [], []]", false, false, true},
        {"a new hand", "tupdate", "[[], [], [], [], []]", true, false, true},
        {"a fold", "tupdate", "[[], [], [], [], []]", false, true, true},
        {"a table update", "tupdate", "[[], [], [], [], []]", false, false, false},
    };
    for (const Case& c : cases) {
        auto seat = MakeTimersSeat();
        const size_t before = Alerts();
        seat->OnPlayerDataChangedNotify(Turn(0, Pturn(0, 20, 0)));
        // Raised only after the turn's own record, so that the new hand comes with the second
        // message.
        m_timersTable.m_timersState.m_bNewHand = c.newHand;
        auto player = Turn(0, Tag(c.kind, c.data));
        if (c.folded)
            Update(*player, POKER_TABLE_PLAYER_STATUS_FOLDED, "ann", 5000, 0, true);
        seat->OnPlayerDataChangedNotify(player);
        // The state is shared by all cases, so a flag left on would make the next case's first
        // record a new hand too.
        m_timersTable.m_timersState.m_bNewHand = false;
        EXPECT_EQ(!seat->GetTimers()->GetTurnTimer()->GetVisible(), c.hides) << c.name;
        EXPECT_EQ(!seat->GetTimers()->IsAlertPending(), c.hides) << c.name;
        // Past the alert's time at 15 s. A turn that ended must stay silent, and one that goes on
        // must really alert, not merely be marked as pending.
        Run(*seat, 20000);
        EXPECT_EQ(Alerts(), before + (c.hides ? 0 : 1)) << c.name;
        m_spStage->RemoveChildren(0, -1, false);
    }
}

TEST_F(SeatTimersTest, AnOpponentsTimeBankCountsDownOncePerSecondWhateverTheRecordsDo)
{
    auto seat = MakeTimersSeat();
    Timers& timers = *seat->GetTimers();
    // Mode 1 is the time bank. The record below is not the hero's, which is what makes it an
    // opponent's countdown.
    auto turn = Pturn(0, 30, 1);
    seat->OnPlayerDataChangedNotify(Turn(0, turn, false));
    ASSERT_NE(timers.GetTimeBankText(), nullptr);
    EXPECT_TRUE(timers.GetTimeBankGroup()->GetVisible());
    // The expected text comes from the same formatter, so the test checks the seconds and not the
    // way they are written.
    EXPECT_EQ(timers.GetTimeBankText()->GetText(), CDateTimeUtil::FormatTimeLeft(30, false, true));
    // Hands the seat the timer message by hand, with the text field as its sender. The juggler
    // does not run here, so the count changes only by the clock and these ticks.
    auto tick = [&] { seat->OnMessage(timers.GetTimeBankText().get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()); };
    // Two records a second for the same turn do not hold the count back.
    for (int second = 1; second <= 3; ++second) {
        // Records arrive at 0.5 s and 1 s of each second, the tick after them. At second 2 the
        // clock stands at 2000 ms and the text must show 28.
        m_llNowMs += 500;
        seat->OnPlayerDataChangedNotify(Turn(0, turn, false));
        m_llNowMs += 500;
        seat->OnPlayerDataChangedNotify(Turn(0, turn, false));
        tick();
        EXPECT_EQ(timers.GetTimeBankText()->GetText(), CDateTimeUtil::FormatTimeLeft(30 - second, false, true))
            << second;
    }
    // 3000 + 27000 ms is exactly the 30 s deadline, so this tick finds nothing left and hides the
    // group and its text.
    m_llNowMs += 27000;
    tick();
    EXPECT_FALSE(timers.GetTimeBankGroup()->GetVisible());
    EXPECT_FALSE(timers.GetTimeBankText()->GetVisible());
    EXPECT_EQ(timers.GetTimeBankSecondsLeft(), 0);
}

TEST_F(SeatTimersTest, TheRecordsTurnModeShowsTheDisconnectedIconOrTheTimeBank)
{
    // The modes are separate values, not flags to combine: 3 shows neither icon although 1 and 2
    // each show one, and 7 shows both.
    struct Case {
        int mode;
        bool timeBank, disconnected;
    };
    // Each case starts from an opponent in time bank with the disconnected icon shown.
    const Case cases[] = {
        {0, false, false}, {1, true, false}, {2, false, true}, {3, false, false}, {7, true, true},
    };
    for (const Case& c : cases) {
        auto seat = MakeTimersSeat();
        Timers& timers = *seat->GetTimers();
        seat->OnPlayerDataChangedNotify(Turn(0, Pturn(0, 30, 1), false));
        seat->OnMasterConnectionStateChangeNotify(0);
        // Without this starting point, the cases that expect a hidden icon would prove nothing.
        ASSERT_TRUE(timers.GetTimeBankGroup()->GetVisible());
        m_llNowMs += 1000;
        seat->OnPlayerDataChangedNotify(Turn(0, Pturn(0, 29, c.mode), false));
        EXPECT_EQ(timers.GetTimeBankGroup()->GetVisible(), c.timeBank) << c.mode;
        EXPECT_EQ(timers.GetDisconnectedIcon()->GetVisible(), c.disconnected) << c.mode;
        // The row takes only the icons left shown.
        if (c.disconnected) {
            // With the time bank shown the icon takes the second place, one spread of 50 to the
            // left. Alone it moves up to 0.
            EXPECT_EQ(timers.GetDisconnectedIcon()->GetPosX(), c.timeBank ? -50 : 0) << c.mode;
        }
        m_spStage->RemoveChildren(0, -1, false);
    }
    // A record without a turn of its own is a normal turn mode: the icon goes.
    auto seat = MakeTimersSeat();
    seat->OnMasterConnectionStateChangeNotify(0);
    seat->OnPlayerDataChangedNotify(Record(0, POKER_TABLE_PLAYER_STATUS_IN_PLAY));
    EXPECT_FALSE(seat->GetTimers()->GetDisconnectedIcon()->GetVisible());
}

TEST_F(SeatTimersTest, VisibleStatusIconsSitInARowAwayFromTheAvatar)
{
    struct Case {
        const char* entry;
        bool sitOut, timeBank, disconnected;
        int timeBankX, disconnectedX;
    };
    // Visible icons take places in the order sit-out, time bank, disconnected, 50 apart. The row
    // runs to negative x unless the avatar is aligned right. With all three shown they stand at 0,
    // -50 and -100; a hidden one takes no place, so the disconnected icon alone is at 0.
    const Case cases[] = {
        {"{}", false, true, true, 0, -50},
        {R"({"avatar_align": "right"})", false, true, true, 0, 50},
        {"{}", true, true, true, -50, -100},
        {"{}", false, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        auto seat = MakeTimersSeat(0, c.entry);
        Timers& timers = *seat->GetTimers();
        seat->GetCurrentObjectsSet()->m_spSitOutIcon->SetVisible(c.sitOut);
        timers.GetTimeBankGroup()->SetVisible(c.timeBank);
        // A position no layout would give, so the check passes only if the row was really laid
        // out.
        timers.GetTimeBankGroup()->SetPosX(999);
        seat->OnMasterConnectionStateChangeNotify(c.disconnected ? 0 : 2);
        // Called after all icons are shown or hidden, because the places depend on which are
        // visible.
        timers.LayoutStatusIcons(seat->IsAvatarAlignedLeft());
        EXPECT_EQ(timers.GetDisconnectedIcon()->GetVisible(), c.disconnected) << c.entry;
        // A hidden group gets no place in the row, so its position is not checked.
        if (c.timeBank) {
            EXPECT_EQ(timers.GetTimeBankGroup()->GetPosX(), c.timeBankX) << c.entry;
        }
        EXPECT_EQ(timers.GetDisconnectedIcon()->GetPosX(), c.disconnectedX) << c.entry;
        m_spStage->RemoveChildren(0, -1, false);
    }
    // Only the disconnected and reconnecting states show the icon.
    auto seat = MakeTimersSeat();
    // One seat goes through the states in order, so the steps from 0 to 1 and from 4 to 5 also
    // check that the icon is hidden again. The state is printed as an int because a uint8_t would
    // come out as a character.
    for (uint8_t state = 0; state < 6; ++state) {
        seat->OnMasterConnectionStateChangeNotify(state);
        EXPECT_EQ(seat->GetTimers()->GetDisconnectedIcon()->GetVisible(), state == 0 || state == 4) << int(state);
    }
}

} // namespace
