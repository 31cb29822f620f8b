// The leave and sit-out panel of a cash table in the view harness: creation, the exit request when there is
// nothing to show, the slide, item choice (each choice one request, even clicked twice), the targets it submits,
// the all-tables broadcasts at every seated table, the sit-out states it follows and the one-touch close.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pokerlib/table/sitout/CKtvPokerTableStateInPlay.h"
#include "pokerlib/table/sitout/CKtvPokerTableStateSittingIn.h"
#include "pokerlib/table/sitout/CKtvPokerTableStateSittingOut.h"
#include "pokerlib/table/sitout/CKtvPokerTableStateWaitingForBigBlind.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/table/sitout/support/CSitOutPanelFixture.h"

using ktvpokertest::CSitOutPanel;
using ktvpokertest::SSitRequest;
using Target = ktvpokerlib::IKtvPokerTableSitOutUIHandler;

namespace {

// Drives the panel through a headless stage: clicks, table messages and slide time go in, and the
// sit-in and sit-out requests, posted stage messages and visible state come out. What is posted on
// a stage is handled when its harness is pumped, and a slide moves on only as frames and juggler
// time are supplied, so tests post or advance first, pump next and check last. Requests from every
// panel of a test land in the shared m_requests, where Take returns and empties them. A panel that
// has been given no target reports 99.
constexpr int kExitRequest = 109204;
// These two are posted once at the end of a slide, kShown after opening and kClosed after closing,
// so their counts show how many slides ran to completion.
constexpr int kShown = 110202;
constexpr int kClosed = 110203;

class LeaveSitOutUITest : public ktvpokertest::CSitOutPanelFixture {
protected:
    // Every panel hands out what reached its stage, until none has anything left.
    static void PumpAll(const std::vector<CSitOutPanel*>& vecPanels)
    {
        // A message handled by a later panel may post to one already pumped in the same round, so
        // a single pass would not be enough for broadcasts.
        for (int nRound = 0; nRound < 4; ++nRound) {
            for (CSitOutPanel* pPanel : vecPanels)
                pPanel->Harness().Pump();
        }
    }
    // Writes each request as action, table and mode with a trailing space, as in "sitout:77:1 ". A
    // sit-in carries no mode and shows as -1. The order of sending is kept, so comparisons also
    // check which table sent first.
    static std::string Describe(const std::vector<SSitRequest>& vecRequests)
    {
        std::string str;
        for (const SSitRequest& request : vecRequests)
            str += request.strAction + ":" + std::to_string(request.uTableId) + ":" + std::to_string(request.nMode) + " ";
        return str;
    }
};

TEST_F(LeaveSitOutUITest, CreateNeedsContainerDefinitionsAndList)
{
    CSitOutPanel panel(77, 101);
    ASSERT_TRUE(panel.Created());
    // The three failed Create calls below are made on this same object, which stays uncreated for
    // the Show and OnMessage checks at the end.
    ktvpokerlib::CKtvPokerTableLeaveSitOutUI bare(&panel.Table());
    CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::SitOutDefinitions());
    CKtvObject empty;
    EXPECT_FALSE(bare.Create(nullptr, &definitions));
    EXPECT_FALSE(bare.Create(panel.Find("tableLeaveSitOutPopup"), nullptr));
    EXPECT_FALSE(bare.Create(panel.Find("tableLeaveSitOutPopup"), &empty));
    auto spNoList = panel.Harness().Build(R"({"type": "group", "id": "noListPanel"})");
    ktvpokerlib::CKtvPokerTableLeaveSitOutUI other(&panel.Table());
    EXPECT_TRUE(other.Create(spNoList, &definitions)) << "the list of the stage is found by its id";
    EXPECT_FALSE(bare.Show(true)) << "not created";
    // On a created panel at a seated table 109243 sends a sit-out. Here it has to be answered with
    // -1 and send nothing.
    EXPECT_EQ(bare.OnMessage(nullptr, 109243, CKtvVariant()), -1);
    EXPECT_TRUE(m_requests.Take().empty());
}

TEST_F(LeaveSitOutUITest, NothingToShowPostsTheExitRequestInstead)
{
    {
        // With table id 0 the panel starts with its sit-out options disabled, so Show has nothing
        // to offer and asks to leave the table instead.
        CSitOutPanel panel(0, 101);
        ASSERT_TRUE(panel.Created());
        EXPECT_TRUE(panel.Provider().IsSitoutOptionsDisabled()) << "no table id yet";
        EXPECT_FALSE(panel.Panel().Show(true));
        ASSERT_TRUE(panel.Harness().Pump());
        EXPECT_EQ(panel.Harness().Posted(kExitRequest).size(), 1u);
        EXPECT_FALSE(panel.Panel().IsAnimating());
        panel.FromTable(109196, CKtvVariant());
        EXPECT_FALSE(panel.Provider().IsSitoutOptionsDisabled()) << "the table id arrived";
        EXPECT_TRUE(panel.Open());
        // The count is still 1, so opening normally posted no further exit request.
        EXPECT_EQ(panel.Harness().Posted(kExitRequest).size(), 1u);
    }
    // Put together by hand because this case needs its own definitions. The layout has to be built
    // before Bind, which looks up the panel's container by id.
    ktvpokertest::CViewHarnessModule harness;
    harness.Build(ktvpokertest::SitOutLayout());
    ktvpokertest::CSitOutTable table(harness.Stage(), 77, 101);
    auto spPanel = std::make_shared<ktvpokerlib::CKtvPokerTableLeaveSitOutUI>(&table);
    // An empty item list is valid for Create, so it is Show that has to notice there is nothing to
    // slide in.
    CKtvObject noItems = ktvpokertest::CViewHarnessModule::Definitions(
        R"({"defLeaveSitOutPopupItemObjLandscape": {"type": "group"}, "defLeaveSitOutPopupItems": []})");
    ASSERT_TRUE(harness.Bind(spPanel, "tableLeaveSitOutPopup", &noItems));
    EXPECT_FALSE(spPanel->Show(true));
    ASSERT_TRUE(harness.Pump());
    EXPECT_EQ(harness.Posted(kExitRequest).size(), 1u) << "no item: no slide of 0 ms, the exit request";
}

TEST_F(LeaveSitOutUITest, OpensAtTheNextFrameAndClosesBackAboveTheTable)
{
    CSitOutPanel panel(77, 101);
    ASSERT_TRUE(panel.Created());
    ASSERT_TRUE(panel.Panel().Show(true));
    EXPECT_FALSE(panel.Panel().Show(true)) << "already opening";
    EXPECT_FALSE(panel.Visible("tableLeaveSitOutPopup")) << "visible from the next frame on";
    panel.Frame(true);
    EXPECT_TRUE(panel.Visible("tableLeaveSitOutPopup"));
    panel.Frame(false);
    // The slide lasts 40 ms per row, for example 320 ms for eight rows. Stopping 1 ms short and
    // then adding that millisecond pins down the exact length.
    panel.Juggler().AdvanceTime(40 * ktvpokertest::ROW_COUNT - 1);
    ASSERT_TRUE(panel.Harness().Pump());
    EXPECT_FALSE(panel.Panel().GetVisible()) << "40 ms a row";
    panel.Juggler().AdvanceTime(1);
    ASSERT_TRUE(panel.Harness().Pump());
    // The panel's own GetVisible turns true only when the slide has ended, whereas the stage
    // object checked above is visible from the first frame on.
    EXPECT_TRUE(panel.Panel().GetVisible());
    EXPECT_FALSE(panel.Panel().IsAnimating());
    EXPECT_FLOAT_EQ(panel.MarginTop("tableLeaveSitOutPopup"), 0.0f);
    EXPECT_EQ(panel.Harness().Posted(kShown).size(), 1u);

    ASSERT_TRUE(panel.Panel().Show(false));
    EXPECT_FALSE(panel.Panel().Show(false)) << "already closing";
    ASSERT_TRUE(panel.Settle());
    EXPECT_FALSE(panel.Panel().GetVisible());
    EXPECT_FALSE(panel.Visible("tableLeaveSitOutPopup"));
    // A normal close ends a quarter of the reference height above the edge (-80 / 320 = -0.25).
    // ResetGame goes back to a different, saved margin of -0.5.
    EXPECT_FLOAT_EQ(panel.MarginTop("tableLeaveSitOutPopup"), -80.0f / 320.0f);
    EXPECT_EQ(panel.Harness().Posted(kClosed).size(), 1u);
    EXPECT_FALSE(panel.Panel().Show(false)) << "closed";
}

TEST_F(LeaveSitOutUITest, ItemChoiceSendsItsRequestOnceAndCloses)
{
    CSitOutPanel panel(77, 101);
    panel.Table().Seat();
    ASSERT_TRUE(panel.Open());
    panel.Choose(ktvpokertest::ROW_NEXT_HAND);
    panel.Choose(ktvpokertest::ROW_NEXT_HAND);
    EXPECT_EQ(Describe(m_requests.Take()), "sitout:77:1 ") << "the second click reaches a closing panel";
    // The target changes as soon as the request is sent, without waiting for the table's answer.
    EXPECT_EQ(panel.Panel().GetSitoutTargetMode(), 1);
    ASSERT_TRUE(panel.Settle());
    EXPECT_FALSE(panel.Panel().GetVisible());
    ASSERT_TRUE(panel.Open());
    // Choosing the same row again while its request is unanswered sends nothing, but it still
    // closes the panel.
    panel.Choose(ktvpokertest::ROW_NEXT_HAND);
    EXPECT_TRUE(m_requests.Take().empty()) << "the first request is not answered yet";
    ASSERT_TRUE(panel.Settle());
    // The table's message 109194 serves as the answer: it ends the wait and marks the row. Without
    // it the next choice would be held back like the one before.
    panel.FromTable(109194, CKtvVariant(1));
    EXPECT_TRUE(panel.Provider().IsItemSelected(ktvpokertest::ROW_NEXT_HAND));
    ASSERT_TRUE(panel.Open());
    panel.Choose(ktvpokertest::ROW_NEXT_HAND);
    EXPECT_EQ(Describe(m_requests.Take()), "sitin:77:-1 ") << "the selected sit-out item sits in again";
    EXPECT_EQ(panel.Panel().GetSitoutTargetMode(), 0);
    ASSERT_TRUE(panel.Settle());

    ASSERT_TRUE(panel.Open());
    panel.Choose(ktvpokertest::ROW_LEAVE);
    ASSERT_TRUE(panel.Settle());
    EXPECT_EQ(panel.Harness().Posted(kExitRequest).size(), 1u) << "an action is posted on the stage";
    ASSERT_TRUE(panel.Open());
    // The exit request of the previous choice has been checked, so the record is cleared before
    // the lobby row posts its own message.
    panel.Harness().ClearPosted();
    panel.Choose(ktvpokertest::ROW_LOBBY);
    ASSERT_TRUE(panel.Settle());
    const auto vecLobby = panel.Harness().Posted(119001);
    ASSERT_EQ(vecLobby.size(), 1u);
    EXPECT_EQ(vecLobby[0].strTarget, "") << "broadcast, without a sender";
    EXPECT_TRUE(m_requests.Take().empty());
}

TEST_F(LeaveSitOutUITest, SubmittedTargetsSendRequestsOrBroadcast)
{
    // Targets 4, 5 and 6 act on this table and also broadcast to the others. Target 4 sends mode 3
    // and 5 sends mode 1, yet the panel keeps 4 or 5 as its own target. Target 99 sends nothing,
    // and the out-of-range values -5 and 200 leave the target at 99.
    struct SCase {
        int nTarget;
        const char* pszRequests;
        int nBroadcastId;
        int nTargetAfter;
    } const cases[] = {
        {0, "sitin:77:-1 ", 0, 0},         {1, "sitout:77:1 ", 0, 1},          {2, "sitout:77:2 ", 0, 2},
        {3, "sitout:77:3 ", 0, 3},         {4, "sitout:77:3 ", 109205, 4},     {5, "sitout:77:1 ", 109243, 5},
        {6, "sitin:77:-1 ", 109246, 6},    {99, "", 0, 99},                    {-5, "", 0, 99},
        {200, "", 0, 99},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nTarget);
        CSitOutPanel panel(77, 101);
        panel.Table().Seat();
        panel.Panel().SubmitSitoutmode(c.nTarget);
        // Pumping before Take means that a second request triggered by the panel's own broadcast
        // would show up in the comparison.
        ASSERT_TRUE(panel.Harness().Pump());
        EXPECT_EQ(Describe(m_requests.Take()), c.pszRequests);
        EXPECT_EQ(panel.Panel().GetSitoutTargetMode(), c.nTargetAfter);
        if (c.nBroadcastId) {
            EXPECT_EQ(panel.Harness().Posted(c.nBroadcastId).size(), 1u);
        }
    }
}

TEST_F(LeaveSitOutUITest, AFailedSendKeepsTheTarget)
{
    CSitOutPanel panel(77, 101);
    panel.Table().Seat();
    m_requests.Refuse(true);
    // All four targets go to the same panel, so each pass also relies on the one before having
    // restored 99.
    for (int nTarget : {1, 2, 3, 0}) {
        panel.Panel().SubmitSitoutmode(nTarget);
        EXPECT_EQ(panel.Panel().GetSitoutTargetMode(), 99) << nTarget;
    }
    // The refusal is checked after the pump here because this target involves a broadcast as well
    // as a request.
    panel.Panel().SubmitSitoutmode(4);
    ASSERT_TRUE(panel.Harness().Pump());
    EXPECT_EQ(panel.Panel().GetSitoutTargetMode(), 99) << "leaving all tables restores the previous target";
    m_requests.Refuse(false);
    // Target 2 was refused in the loop above. That it is accepted now shows that a failed send
    // does not stay behind as a request awaiting its answer.
    panel.Panel().SubmitSitoutmode(2);
    EXPECT_EQ(panel.Panel().GetSitoutTargetMode(), 2);
}

// Leave all, then play: the cancellation reaches every table; only seated cash tables act on it.
TEST_F(LeaveSitOutUITest, LeaveAllThenPlaySitsInAtEveryCashTable)
{
    // The prefixes keep the object ids of the panels apart. The tournament has cash game id 0 and
    // is seated, while the railed table is a cash game without a seat, so each fails exactly one
    // of the two conditions.
    CSitOutPanel first(71, 101, "a_"), second(72, 102, "b_"), tournament(73, 0, "c_"), railed(74, 103, "d_");
    first.Table().Seat();
    second.Table().Seat();
    tournament.Table().Seat();
    const std::vector<CSitOutPanel*> vecPanels = {&first, &second, &tournament, &railed};
    first.Panel().SubmitSitoutmode(Target::SITOUT_TARGET_LEAVE_ALL_TABLES);
    PumpAll(vecPanels);
    EXPECT_EQ(Describe(m_requests.Take()), "sitout:71:3 sitout:72:3 ");
    EXPECT_EQ(first.Panel().GetSitoutTargetMode(), 4);
    EXPECT_EQ(second.Panel().GetSitoutTargetMode(), 4);
    EXPECT_EQ(tournament.Panel().GetSitoutTargetMode(), 99);
    EXPECT_EQ(railed.Panel().GetSitoutTargetMode(), 99);
    EXPECT_TRUE(first.Provider().IsItemSelected(ktvpokertest::ROW_LEAVE_ALL));
    // Mode 3 alone would mean leaving this table. The panel is already at 4, which also sends mode
    // 3, so the answer must not narrow the target to one table.
    first.FromTable(109194, CKtvVariant(3));
    EXPECT_EQ(first.Panel().GetSitoutTargetMode(), 4) << "the server's leave mode while leaving all tables";
    // The second table never received a server answer to its leave request, yet the cancellation
    // still makes it sit in.
    first.Panel().SubmitSitoutmode(Target::SITOUT_TARGET_PLAY);
    PumpAll(vecPanels);
    const std::vector<SSitRequest> vecSitIn = m_requests.Take();
    EXPECT_EQ(Describe(vecSitIn), "sitin:71:-1 sitin:72:-1 ");
    EXPECT_EQ(first.Panel().GetSitoutTargetMode(), 0);
    EXPECT_EQ(second.Panel().GetSitoutTargetMode(), 0);
}

TEST_F(LeaveSitOutUITest, SitOutAllTablesSendsOneRequestAtEachSeatedTable)
{
    // The second table has cash game id 0 and takes part all the same: unlike leaving all tables,
    // sitting out everywhere depends on the seat and not on a cash game.
    CSitOutPanel first(71, 101, "a_"), second(72, 0, "b_"), railed(74, 103, "d_");
    first.Table().Seat();
    second.Table().Seat();
    const std::vector<CSitOutPanel*> vecPanels = {&first, &second, &railed};
    ASSERT_TRUE(first.Open());
    first.Choose(ktvpokertest::ROW_SITOUT_ALL);
    first.Choose(ktvpokertest::ROW_SITOUT_ALL);
    PumpAll(vecPanels);
    const std::vector<SSitRequest> vecRequests = m_requests.Take();
    EXPECT_EQ(Describe(vecRequests), "sitout:71:1 sitout:72:1 ");
    std::set<uint64_t> setTables;
    for (const SSitRequest& request : vecRequests)
        setTables.insert(request.uTableId);
    // Equal sizes mean that no table was asked twice, even though the row was clicked twice and
    // the broadcast was handed round.
    EXPECT_EQ(setTables.size(), vecRequests.size());
    EXPECT_EQ(first.Panel().GetSitoutTargetMode(), 5);
    EXPECT_EQ(second.Panel().GetSitoutTargetMode(), 5);
    EXPECT_EQ(railed.Panel().GetSitoutTargetMode(), 99);
    // Neither sit-out has been answered at this point, so a pending sit-out does not hold back a
    // sit-in.
    first.Panel().SubmitSitoutmode(Target::SITOUT_TARGET_SITIN_ALL_TABLES);
    PumpAll(vecPanels);
    EXPECT_EQ(Describe(m_requests.Take()), "sitin:71:-1 sitin:72:-1 ");
}

TEST_F(LeaveSitOutUITest, SeatStatusSelectsTheSitOutState)
{
    enum eState { NONE, IN_PLAY, SITTING_OUT, SITTING_IN, WAITING };
    // Both a null state and a class other than these four give NONE, so the reset check at the end
    // of the test compares the pointer itself.
    auto stateOf = [](ktvpokerlib::CKtvPokerTableStateBaseSitOutUI* pState) {
        if (!pState)
            return NONE;
        if (dynamic_cast<ktvpokerlib::CKtvPokerTableStateInPlay*>(pState))
            return IN_PLAY;
        if (dynamic_cast<ktvpokerlib::CKtvPokerTableStateSittingOut*>(pState))
            return SITTING_OUT;
        if (dynamic_cast<ktvpokerlib::CKtvPokerTableStateSittingIn*>(pState))
            return SITTING_IN;
        return dynamic_cast<ktvpokerlib::CKtvPokerTableStateWaitingForBigBlind*>(pState) ? WAITING : NONE;
    };
    // Leaving SITTING_IN or SITTING_OUT depends on the target as well as the status. Status 5 sets
    // target 0, so a following 1 leads to IN_PLAY. If target 1 arrives in between, the same status
    // 1 leaves the state at SITTING_IN, since a sit-out is still wanted.
    struct SCase {
        const char* pszWhat;
        int nFirst;     // status before, -1 none
        int nTarget;    // target submitted before the status, -1 none
        int nStatus;
        eState eAfter;
        bool bPlayButton;
    } const cases[] = {
        {"no player", -1, -1, 0, IN_PLAY, false},
        {"in play without a target", -1, -1, 1, IN_PLAY, false},
        {"sitting out", -1, -1, 4, SITTING_OUT, true},
        {"sitting in sets play", -1, -1, 5, SITTING_IN, false},
        {"waiting for big blind", -1, -1, 6, WAITING, false},
        {"deal out is ignored", 4, -1, 7, SITTING_OUT, true},
        {"negative is ignored", 4, -1, -1, SITTING_OUT, true},
        {"folded keeps sitting out", 4, -1, 3, SITTING_OUT, true},
        {"folded after sitting in", 5, -1, 3, IN_PLAY, false},
        {"in play after sitting in", 5, -1, 1, IN_PLAY, false},
        {"all-in after sitting in", 5, -1, 2, IN_PLAY, false},
        {"playing while a sit-out is pending", 5, 1, 1, SITTING_IN, false},
        {"back from sitting out with play", 4, 0, 1, IN_PLAY, false},
        {"pending sit-out keeps sitting out", 4, 2, 1, SITTING_OUT, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CSitOutPanel panel(77, 101);
        panel.Table().Seat();
        // The first status has to come before the target, because status 5 sets the target to 0
        // and would overwrite one given earlier.
        if (c.nFirst >= 0)
            panel.FromTable(109197, CKtvVariant(c.nFirst));
        if (c.nTarget >= 0)
            panel.FromTable(109194, CKtvVariant(c.nTarget));
        // A -1 is really sent here as a status, unlike the -1 in nFirst and nTarget, which skips
        // that step.
        panel.FromTable(109197, CKtvVariant(c.nStatus));
        EXPECT_EQ(stateOf(panel.Panel().GetCurrentSitOutState()), c.eAfter);
        EXPECT_EQ(panel.Visible("sit_in_button"), c.bPlayButton);
        if (c.nStatus == 5) {
            EXPECT_EQ(panel.Panel().GetSitoutTargetMode(), 0);
        }
    }
    CSitOutPanel panel(77, 101);
    panel.FromTable(109197, CKtvVariant(4));
    panel.Panel().ResetGame();
    EXPECT_EQ(panel.Panel().GetCurrentSitOutState(), nullptr);
    EXPECT_EQ(panel.Panel().GetSitoutTargetMode(), 99);
    EXPECT_FALSE(panel.Visible("sit_in_button")) << "leaving sitting out hides the play button";
}

TEST_F(LeaveSitOutUITest, PlayButtonSitsIn)
{
    CSitOutPanel panel(77, 101);
    panel.Table().Seat();
    panel.FromTable(109197, CKtvVariant(4));
    ASSERT_TRUE(panel.Visible("sit_in_button"));
    // The press is a message on the stage, so the request goes out during the pump and not at this
    // call.
    panel.Harness().Post("sit_in_button", 514);
    ASSERT_TRUE(panel.Harness().Pump());
    EXPECT_EQ(Describe(m_requests.Take()), "sitin:77:-1 ");
}

TEST_F(LeaveSitOutUITest, OneTouchLayerClosesTheOpenPanel)
{
    CSitOutPanel panel(77, 101);
    auto spList = panel.Find("tableLeaveSitOutPopupList");
    auto spRoot = panel.Find("tableLeaveSitOutPopup");
    // The same list object is tested closed, open and closing, and it counts as inside only while
    // the panel is fully open.
    EXPECT_FALSE(panel.Panel().IsTouchIsInsideOneTouchCloseLayerItem(spList.get())) << "closed";
    ASSERT_TRUE(panel.Open());
    EXPECT_TRUE(panel.Panel().IsTouchIsInsideOneTouchCloseLayerItem(spList.get()));
    EXPECT_TRUE(panel.Panel().IsTouchIsInsideOneTouchCloseLayerItem(spRoot.get()));
    EXPECT_FALSE(panel.Panel().IsTouchIsInsideOneTouchCloseLayerItem(panel.Find("sit_in_button").get()));
    EXPECT_FALSE(panel.Panel().IsTouchIsInsideOneTouchCloseLayerItem(nullptr));
    // Closing this way starts the normal slide, so the panel is animating afterwards and has to
    // settle before it is hidden.
    panel.Panel().CloseItemByOneTouchLayer();
    EXPECT_TRUE(panel.Panel().IsAnimating());
    EXPECT_FALSE(panel.Panel().IsTouchIsInsideOneTouchCloseLayerItem(spList.get())) << "closing";
    ASSERT_TRUE(panel.Settle());
    EXPECT_FALSE(panel.Panel().GetVisible());
}

TEST_F(LeaveSitOutUITest, ResetAndDisableHideThePanelAtOnce)
{
    CSitOutPanel panel(77, 101);
    ASSERT_TRUE(panel.Panel().Show(true));
    // One frame makes the container visible while the slide is still running, so the reset below
    // interrupts it halfway.
    panel.Frame(true);
    panel.Panel().ResetGame();
    EXPECT_FALSE(panel.Panel().IsAnimating());
    EXPECT_FALSE(panel.Visible("tableLeaveSitOutPopup"));
    EXPECT_FLOAT_EQ(panel.MarginTop("tableLeaveSitOutPopup"), -0.5f) << "the saved margin";
    // Lets time run on after the reset: a completion left over from the stopped slide must not
    // turn the panel visible again.
    EXPECT_TRUE(panel.Settle());
    EXPECT_FALSE(panel.Panel().GetVisible()) << "completions of the stopped slide are ignored";
    ASSERT_TRUE(panel.Open());
    // Disabling hides an open panel without a slide and also switches off the sit-out options,
    // which is why the Show that follows is refused.
    panel.Panel().DisableSitOutUI();
    EXPECT_FALSE(panel.Panel().GetVisible());
    EXPECT_TRUE(panel.Provider().IsSitoutOptionsDisabled());
    EXPECT_FALSE(panel.Panel().Show(true));
}

// The window's render thread dispatches the frames and runs the tweens while the panel's flags change here.
TEST_F(LeaveSitOutUITest, OpensAndClosesOnTheWindowsRenderThread)
{
    // The last argument hands frames and tweens to the window's render thread. This test therefore
    // waits with PumpUntil instead of advancing time itself.
    CSitOutPanel panel(77, 101, "", true);
    panel.Table().Seat();
    // A shown window draws frames.
    ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    for (int nRound = 0; nRound < 2; ++nRound) {
        ASSERT_TRUE(panel.Panel().Show(true));
        ASSERT_TRUE(panel.PumpUntil([&] { return panel.Panel().GetVisible(); }));
        // Once the panel reports itself visible it must no longer be animating; otherwise the
        // Show(false) that follows could meet a slide still in progress.
        EXPECT_FALSE(panel.Panel().IsAnimating());
        ASSERT_TRUE(panel.Panel().Show(false));
        ASSERT_TRUE(panel.PumpUntil([&] { return !panel.Panel().IsAnimating(); }));
        EXPECT_FALSE(panel.Panel().GetVisible());
    }
    // Two rounds give two messages of each kind, so no completion was lost or doubled between the
    // threads.
    EXPECT_EQ(panel.Harness().Posted(kShown).size(), 2u);
    EXPECT_EQ(panel.Harness().Posted(kClosed).size(), 2u);
}

} // namespace

namespace {

// The ways a request's answer is lost: the stream reconnects or is down, the request was queued while it was down
// (dropped at the next login), or no answer comes in time.
struct SLostAnswerCase {
    const char* pszName;
    int nState; // the master connection's state told to the panel; -1: the wait runs out instead
};
// States 4, 0 and 3 each count as losing the answer. State 2, which the play test sends, does not.
constexpr SLostAnswerCase kLostAnswerCases[] = {
    {"reconnecting", 4}, {"disconnected", 0}, {"queued while down, dropped at the login", 3}, {"no answer in time", -1}};

void LoseSitOutAnswer(CSitOutPanel& panel, const SLostAnswerCase& c)
{
    if (c.nState < 0) {
        // Advancing by the whole wait is enough whenever the request was sent, since time that has
        // already run only brings the end nearer.
        panel.Juggler().AdvanceTime(ktvpokerlib::CKtvPokerTableLeaveSitOutUI::REQUEST_ANSWER_WAIT_MS);
    } else {
        CKtvVariant state;
        state.AddToMap("state", c.nState);
        panel.Panel().OnMessage(nullptr, 108994, state);
    }
    panel.Harness().Pump();
}

TEST_F(LeaveSitOutUITest, APlayWhoseAnswerWasLostSitsInAgainOncePerClick)
{
    for (const SLostAnswerCase& c : kLostAnswerCases) {
        SCOPED_TRACE(c.pszName);
        CSitOutPanel panel(77, 101);
        panel.Table().Seat();
        panel.FromTable(109197, CKtvVariant(4));
        ASSERT_TRUE(panel.Visible("sit_in_button"));
        // Both presses are queued before the pump, so the second is handled while the first
        // request is already waiting for its answer.
        panel.Harness().Post("sit_in_button", 514);
        panel.Harness().Post("sit_in_button", 514);
        ASSERT_TRUE(panel.Harness().Pump());
        EXPECT_EQ(Describe(m_requests.Take()), "sitin:77:-1 ");
        // A stream that opens is no loss: the request still waits for its answer.
        CKtvVariant opened;
        opened.AddToMap("state", 2);
        panel.Panel().OnMessage(nullptr, 108994, opened);
        panel.Harness().Post("sit_in_button", 514);
        ASSERT_TRUE(panel.Harness().Pump());
        EXPECT_TRUE(m_requests.Take().empty());
        LoseSitOutAnswer(panel, c);
        // After the loss the first press sends again and starts a new wait, which holds back the
        // second press just as before.
        panel.Harness().Post("sit_in_button", 514);
        panel.Harness().Post("sit_in_button", 514);
        ASSERT_TRUE(panel.Harness().Pump());
        EXPECT_EQ(Describe(m_requests.Take()), "sitin:77:-1 ");
    }
}

TEST_F(LeaveSitOutUITest, ASitOutModeWhoseAnswerWasLostIsForgottenAndChosenAgain)
{
    for (const SLostAnswerCase& c : kLostAnswerCases) {
        SCOPED_TRACE(c.pszName);
        CSitOutPanel panel(77, 101);
        panel.Table().Seat();
        ASSERT_TRUE(panel.Open());
        panel.Choose(ktvpokertest::ROW_NEXT_HAND);
        ASSERT_TRUE(panel.Settle());
        EXPECT_EQ(Describe(m_requests.Take()), "sitout:77:1 ");
        LoseSitOutAnswer(panel, c);
        // The mode was never confirmed, so the target falls back to what it was before the choice
        // and the row loses its mark.
        EXPECT_EQ(panel.Panel().GetSitoutTargetMode(), Target::SITOUT_TARGET_NONE);
        EXPECT_FALSE(panel.Provider().IsItemSelected(ktvpokertest::ROW_NEXT_HAND));
        ASSERT_TRUE(panel.Open());
        panel.Choose(ktvpokertest::ROW_NEXT_HAND);
        ASSERT_TRUE(panel.Settle());
        EXPECT_EQ(Describe(m_requests.Take()), "sitout:77:1 ") << "sent again, and only once";
        // "Leave after this hand" from the all-tables broadcast, lost the same way, is sent again too.
        panel.FromTable(109194, CKtvVariant(1));
        panel.Panel().OnMessage(nullptr, 109205, CKtvVariant(false));
        EXPECT_EQ(Describe(m_requests.Take()), "sitout:77:3 ");
        LoseSitOutAnswer(panel, c);
        EXPECT_EQ(panel.Panel().GetSitoutTargetMode(), 1) << "the mode the server confirmed";
        panel.Panel().OnMessage(nullptr, 109205, CKtvVariant(false));
        EXPECT_EQ(Describe(m_requests.Take()), "sitout:77:3 ");
    }
}

// A request sent while the wait of an earlier, answered one still runs is given its own full wait: the earlier
// wait running out neither releases it nor lets the same request go twice.
TEST_F(LeaveSitOutUITest, ARequestSentWhileAnEarlierWaitRunsWaitsItsOwnFullTime)
{
    // With W for the wait, the first request goes out at 0 and the second at W/2. At W the first
    // wait ends without effect, at 1.5 W - 1 the second is still pending, and at 1.5 W it is
    // released. The halves add up exactly only while the constant is even.
    constexpr long long WAIT = ktvpokerlib::CKtvPokerTableLeaveSitOutUI::REQUEST_ANSWER_WAIT_MS;
    CSitOutPanel panel(77, 101);
    panel.Table().Seat();
    // Hands the all-tables message straight to the panel and returns what it sent. An empty string
    // means that an equal request is still waiting.
    auto sitOutAll = [&] {
        panel.Panel().OnMessage(nullptr, 109243, CKtvVariant());
        return Describe(m_requests.Take());
    };
    auto advance = [&](long long llMs) {
        panel.Juggler().AdvanceTime(llMs);
        panel.Harness().Pump();
    };
    EXPECT_EQ(sitOutAll(), "sitout:77:1 ");
    // This answer ends the first request's wait and sets the target to 1, the value the panel
    // returns to when the second request goes unanswered.
    panel.FromTable(109194, CKtvVariant(1));
    advance(WAIT / 2);
    EXPECT_EQ(sitOutAll(), "sitout:77:1 ") << "the first was answered";
    advance(WAIT / 2);
    EXPECT_EQ(sitOutAll(), "") << "the first request's wait ran out, not the second's";
    advance(WAIT / 2 - 1);
    EXPECT_EQ(sitOutAll(), "");
    // The target is still the all-tables one 1 ms before the end, so the repeated calls in between
    // neither changed it nor restarted the wait.
    EXPECT_EQ(panel.Panel().GetSitoutTargetMode(), Target::SITOUT_TARGET_SITOUT_ALL_TABLES);
    advance(1);
    EXPECT_EQ(panel.Panel().GetSitoutTargetMode(), 1) << "the target before the unanswered request";
    EXPECT_EQ(sitOutAll(), "sitout:77:1 ");
}

} // namespace
