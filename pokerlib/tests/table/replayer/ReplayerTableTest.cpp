// The hand replayer's step machine and controls: a hand opens at its end, the controls step, jump and play, the
// skipped kinds are passed over in the direction of travel (also when a hand ends in them or two follow each
// other), the navigation, the other hands of the instance, the background rule, the bounty data, the
// hand-overs from other threads and a stored table update replayed.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/replayer/CReplayerTableLibBase.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/replayer/ReplayerMessageIds.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/tests/table/module/support/TableHandMessages.h"
#include "pokerlib/tests/table/replayer/support/CReplayerTestTable.h"

namespace {

using namespace ktvpokerlib;
using ktvpokertest::CDirectTableStage;
using ktvpokertest::CMapHandHistoryTable;
using ktvpokertest::CReplayerTestTable;
using ktvpokertest::HandPtr;
using Kinds = std::vector<std::string>;

// The names follow what the tests see each control do. Controls 8 and 9 have no short name and are
// sent by their message id.
constexpr int kNext = ZRM_KTVPOKERLIB_REPLAY_CONTROL_1;
constexpr int kBack = ZRM_KTVPOKERLIB_REPLAY_CONTROL_2;
constexpr int kPlay = ZRM_KTVPOKERLIB_REPLAY_CONTROL_3;
constexpr int kStop = ZRM_KTVPOKERLIB_REPLAY_CONTROL_4;
constexpr int kStart = ZRM_KTVPOKERLIB_REPLAY_CONTROL_5;
constexpr int kEnd = ZRM_KTVPOKERLIB_REPLAY_CONTROL_6;
constexpr int kFlop = ZRM_KTVPOKERLIB_REPLAY_CONTROL_7;
constexpr int kPrevHand = ZRM_KTVPOKERLIB_REPLAY_CONTROL_10;
constexpr int kNextHand = ZRM_KTVPOKERLIB_REPLAY_CONTROL_11;

// Shared by the replayer tests below. The table keeps plain pointers to m_hands and to the stage,
// so both are declared before m_upTable and outlive it.
class ReplayerTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spSender = m_stage.Add(R"({"type": "group", "id": "sender"})");
    }
    void TearDown() override
    {
        // The table goes first: its destructor takes down its UI components and needs the stage
        // and the framework for that.
        m_upTable.reset();
        CKtvPokerLibApplicationFactory::Reset();
        CFrameworkSuite::TearDown();
    }
    // The replayer on the hand, its layout made and the game shown (which opens the hand at its end).
    CReplayerTestTable& Open(uint64_t uHandId, bool bControls = false)
    {
        // The new table is built before the assignment destroys the one from an earlier call, so a
        // reference returned by that call is dangling afterwards. Tests that loop over cases take
        // a new reference each time.
        m_upTable = std::make_unique<CReplayerTestTable>(m_stage.Stage(), &m_hands, uHandId);
        // Set before the layout and the opening, so that these already see whether there are
        // controls.
        m_upTable->bControls = bControls;
        m_upTable->OnCreateTableLayout();
        m_upTable->OnGameLoadedAndReady();
        return *m_upTable;
    }
    // Calls the message handler directly, with no queue between, so the messages a control plays
    // at once are in vecPlayed when this returns.
    void Control(int nId) { m_upTable->OnMessage(m_spSender.get(), nId, CKtvVariant()); }
    // Returns just the ids, in the order posted. Tests also call it and drop the result, so that
    // the next call shows only what was posted after that point.
    std::vector<int> Posted()
    {
        std::vector<int> vec;
        for (const auto& message : m_stage.m_window.TakeMessages())
            vec.push_back(message.first);
        return vec;
    }

    CMapHandHistoryTable m_hands;
    CDirectTableStage m_stage{false};
    std::shared_ptr<libzarn::IDisplayObject> m_spSender;
    std::unique_ptr<CReplayerTestTable> m_upTable;
};

// Each row lists the kinds of the hand's messages, the controls sent after opening and the indexes
// then played. For init, act, pturn, act, finished the hand opens at 4, start plays 0, next plays
// 1, the second next passes over the pturn at 2 and plays 3, and back passes over it again and
// plays 1.
TEST_F(ReplayerTableTest, StepsControlsAndSkippedKinds)
{
    struct SCase {
        const char* pszName;
        Kinds vecKinds;
        std::vector<int> vecControls;
        std::vector<int> vecPlayed; // from the opening on
    };
    // None of these is of a skipped kind, so index and step run together from 0 to 9.
    const Kinds ten(10, "act");
    // In the row ending in pturn and manualtb, messages 2 and 3 are skipped and the hand opens at
    // 1. Next finds nothing playable ahead, turns round once and plays 1 again; turning round more
    // than once would loop for ever. In the row with two turns in succession, back from 5 must go
    // on past 4 and 3 to reach 2. Back at the start plays message 0 again rather than nothing.
    const SCase aCases[] = {
        {"ten messages open at the last; back plays the one before", ten, {kBack}, {9, 8}},
        {"next after the end plays nothing", ten, {kNext}, {9}},
        {"start, then next", ten, {kStart, kNext}, {9, 0, 1}},
        {"end plays the last", ten, {kStart, kEnd}, {9, 0, 9}},
        {"a turn skipped forward", {"init", "act", "pturn", "act", "finished"}, {kStart, kNext, kNext}, {4, 0, 1, 3}},
        {"a turn skipped backward", {"init", "act", "pturn", "act", "finished"}, {kStart, kNext, kNext, kBack},
         {4, 0, 1, 3, 1}},
        {"a last turn is skipped backward", {"init", "act", "act", "pturn"}, {}, {2}},
        // Forward from the last playable message meets only skipped ones: the search goes back once and finds it.
        {"a hand ending turn, time bank opens without looping", {"init", "act", "pturn", "manualtb"}, {kNext}, {1, 1}},
        {"back over two skipped messages keeps going back", {"init", "act", "act", "pturn", "pturn", "act"}, {kBack},
         {5, 2}},
        {"a time bank skipped forward", {"init", "manualtb", "act"}, {kStart}, {2, 0}},
        {"only skipped messages play nothing", {"pturn", "manualtb", "pturn"}, {kStart, kNext, kBack, kEnd}, {}},
        {"an empty message ends the replay", {"init", "", "act"}, {kStart, kNext}, {2, 0}},
        {"play at the end of a stored hand restarts", {"init", "act", "act"}, {kPlay}, {2, 0}},
        {"stop at the end restarts too", {"init", "act", "act"}, {kStop}, {2, 0}},
        {"back from the start stays at the start", ten, {kStart, kBack, kBack}, {9, 0, 0, 0}},
    };
    for (const SCase& c : aCases) {
        // The map object stays the same and only its content is exchanged, so the pointer held by
        // the table of the previous row remains valid until Open replaces that table.
        m_hands.Reset();
        m_hands.Add(7, "t1", c.vecKinds);
        CReplayerTestTable& table = Open(7);
        // Opening builds the layout exactly once, even when the hand has nothing to play.
        EXPECT_EQ(table.nLayouts, 1) << c.pszName;
        for (int nControl : c.vecControls)
            Control(nControl);
        EXPECT_EQ(table.vecPlayed, c.vecPlayed) << c.pszName;
        // The step may stand just before the first message, at -1, or just past the last, at the
        // number of messages, but no further out on either side.
        EXPECT_GE(table.GetReplayStep(), -1) << c.pszName;
        EXPECT_LE(table.GetReplayStep(), static_cast<int32_t>(c.vecKinds.size())) << c.pszName;
    }
}

// The hand has a turn but neither flop nor river, so the navigation must judge each street by its
// own index.
TEST_F(ReplayerTableTest, StreetControlsAndNavigation)
{
    HandPtr spHand = m_hands.Add(7, "t1", Kinds(8, "act"));
    // Set on the record that the map also holds. The replayer takes the street from this record:
    // the map's GetHandTurnIndex answers -1, yet control 8 below plays message 5.
    spHand->m_iTurnIndex = 5;
    CReplayerTestTable& table = Open(7, true);
    ASSERT_FALSE(table.vecNavigation.empty());
    // A copy, not a reference: the controls sent below append to vecNavigation, which may move its
    // elements.
    const CReplayerTableLibBase::SReplayNavigation last = table.vecNavigation.back();
    EXPECT_FALSE(last.bFlop) << "no flop: the flop button is off";
    EXPECT_TRUE(last.bTurn);
    EXPECT_FALSE(last.bRiver);
    EXPECT_TRUE(last.bAtEnd);
    // The hand is the only one of its instance, so there is no other hand to go to in either
    // direction, although next wraps round.
    EXPECT_FALSE(last.bPreviousHand);
    EXPECT_FALSE(last.bNextHand);
    Control(ZRM_KTVPOKERLIB_REPLAY_CONTROL_8);
    EXPECT_EQ(table.vecPlayed, (std::vector<int>{7, 5}));
    // The flop index -1 is clamped: the replay plays from the start.
    Control(kFlop);
    EXPECT_EQ(table.vecPlayed, (std::vector<int>{7, 5, 0}));
    EXPECT_TRUE(table.vecNavigation.back().bAtStart);
}

TEST_F(ReplayerTableTest, StreetControlsWithoutAHandChangeNothing)
{
    // No hand has been added, so 99 is not in the map and there are no street indexes to jump to.
    CReplayerTestTable& table = Open(99);
    // The step is read after the opening and compared later, since the rule is that it does not
    // change, whatever its value.
    const int32_t nStep = table.GetReplayStep();
    for (int nId : {kFlop, ZRM_KTVPOKERLIB_REPLAY_CONTROL_8, ZRM_KTVPOKERLIB_REPLAY_CONTROL_9})
        Control(nId);
    EXPECT_EQ(table.GetReplayStep(), nStep);
    EXPECT_TRUE(table.vecPlayed.empty());
    EXPECT_EQ(table.nLayouts, 0);
}

// From 9 the map has no next hand in "t1" and answers 0, so the replayer asks for the first hand
// of the instance and gets 7. Going back does not wrap: before 7 there is none and 7 stays. Hand
// 20 is alone in "t2", so the wrap leads back to itself.
TEST_F(ReplayerTableTest, OtherHandsOfTheInstance)
{
    struct SCase {
        const char* pszName;
        uint64_t uOpen;
        int nControl;
        uint64_t uShown;
    };
    const SCase aCases[] = {
        {"next hand", 7, kNextHand, 8},
        {"the next hand after the last wraps to the first", 9, kNextHand, 7},
        {"previous hand", 8, kPrevHand, 7},
        {"the previous hand of the first is the first: nothing happens", 7, kPrevHand, 7},
        {"another instance's hand is never reached", 20, kNextHand, 20},
    };
    for (const SCase& c : aCases) {
        m_hands.Reset();
        // The hands differ in length, so the index played tells them apart: 7 opens at 1, 8 at 2
        // and 9 at 3.
        m_hands.Add(7, "t1", {"init", "act"});
        m_hands.Add(8, "t1", {"init", "act", "act"});
        m_hands.Add(9, "t1", {"init", "act", "act", "act"});
        m_hands.Add(20, "t2", {"init"});
        CReplayerTestTable& table = Open(c.uOpen);
        // The flag is lowered by hand and the opening's record dropped, so that what is checked
        // below can come only from the control.
        table.m_bBountyDataPending = false;
        table.vecPlayed.clear();
        Control(c.nControl);
        EXPECT_EQ(table.GetHandId(), c.uShown) << c.pszName;
        if (c.uShown != c.uOpen) {
            // The other hand opens at its end, and its bounty data is due again.
            const int nLast = static_cast<int>(table.GetHand()->m_vecMessages.size()) - 1;
            EXPECT_EQ(table.vecPlayed, std::vector<int>{nLast}) << c.pszName;
            EXPECT_TRUE(table.m_bBountyDataPending) << c.pszName;
        } else {
            // Arriving at the hand already shown must not open it a second time, so no message is
            // played again.
            EXPECT_TRUE(table.vecPlayed.empty()) << c.pszName;
        }
    }
}

// The background comes from the hand's record; 10000 is the fallback when there is no hand id, no
// record, or a record whose background is 0.
TEST_F(ReplayerTableTest, BackgroundRule)
{
    struct SCase {
        const char* pszName;
        uint64_t uHand;
        int32_t nBackground;
        int32_t nExpected;
    };
    const SCase aCases[] = {
        {"no hand id", 0, 5, 10000},
        {"the hand's background", 7, 12, 12},
        {"a hand without a background", 7, 0, 10000},
        {"a hand not held", 99, 12, 10000},
    };
    for (const SCase& c : aCases) {
        m_hands.Reset();
        // Add returns the record the map holds, so setting the background here also changes what
        // the replayer reads.
        m_hands.Add(7, "t1", {"init"})->m_iBackgroundId = c.nBackground;
        CReplayerTestTable& table = Open(c.uHand);
        EXPECT_EQ(table.GetTableBackgroundId(CKtvVariant()), c.nExpected) << c.pszName;
    }
}

TEST_F(ReplayerTableTest, BountyDataIsSentOncePerHand)
{
    HandPtr spHand = m_hands.Add(7, "t1", {"init", "act"});
    // Set before the table opens the hand, so the data is there when the update is asked for.
    spHand->m_varBounties = ktvpokertest::CScriptedTableState::Parse(R"({"d": [[1, 500]], "mpko": [1]})");
    CReplayerTestTable& table = Open(7);
    // Drops what the opening posted, leaving only the effect of the two calls below.
    Posted();
    // Both calls together post one message. Only opening another hand makes the data due again, as
    // the test of the instance's other hands checks.
    table.UpdateReplayerBountyData();
    table.UpdateReplayerBountyData();
    EXPECT_EQ(Posted(), std::vector<int>{ZRM_KTVPOKERLIB_TABLE_BOUNTIES_UPDATE});
}

// GoToHand may be called from any thread, but off the message thread it only accepts the request
// and posts it. The switch itself waits until the message is delivered, so the replay state is
// changed on one thread.
TEST_F(ReplayerTableTest, HandsAskedForFromAnotherThreadArePlayedOnTheMessageThread)
{
    m_hands.Add(7, "t1", {"init", "act"});
    m_hands.Add(8, "t1", {"init", "act", "act"});
    // Neither the layout nor the game-ready call has been made on this table, so it still counts
    // as loading.
    auto upLoading = std::make_unique<CReplayerTestTable>(m_stage.Stage(), &m_hands, 7);
    EXPECT_FALSE(upLoading->GoToHand(8)) << "refused while loading";
    upLoading.reset();
    CReplayerTestTable& table = Open(7);
    table.vecPlayed.clear();
    Posted();
    bool bAccepted = false;
    std::thread manager([&] { bAccepted = table.GoToHand(8); });
    // The join comes before bAccepted and the table are read, so the two threads never touch them
    // at the same time.
    manager.join();
    EXPECT_TRUE(bAccepted);
    EXPECT_EQ(table.GetHandId(), 7u) << "nothing changes off the message thread";
    EXPECT_TRUE(table.vecPlayed.empty());
    // Hands the posted request to the table on this thread; only now is hand 8 opened, at its last
    // message, index 2.
    m_stage.Deliver(table);
    EXPECT_EQ(table.GetHandId(), 8u);
    EXPECT_EQ(table.vecPlayed, std::vector<int>{2});
}

// Play does not step at once: the first message comes after one interval. From the start of this
// hand the steps play 1 and then 3, as the pturn at 2 is passed over without costing an interval
// of its own.
TEST_F(ReplayerTableTest, PlayStepsEveryInterval)
{
    m_hands.Add(7, "t1", {"init", "act", "pturn", "act"});
    CReplayerTestTable& table = Open(7, true);
    Control(kStart);
    // The test table has no real buttons, so the test sets the paused state itself before it sends
    // the matching control.
    table.bPaused = false;
    Control(kPlay);
    std::vector<int> vecDue;
    // Two intervals reach the end of the hand; the further rounds check that nothing more is
    // played after it.
    for (int i = 0; i < 4; ++i) {
        m_stage.Advance(CReplayerTableLibBase::kReplayStepMs);
        m_stage.Deliver(table);
    }
    EXPECT_EQ(table.vecPlayed, (std::vector<int>{3, 0, 1, 3}));
    EXPECT_TRUE(table.bPaused) << "the end of the hand pauses the controls";
    // A stop cancels the pending step.
    Control(kStart);
    table.bPaused = false;
    Control(kPlay);
    table.bPaused = true;
    // The replay stands at message 0 here, so stop really stops. At the end of a hand the same
    // control would restart it, as the table of cases above shows.
    Control(kStop);
    // Two intervals are more than a step left pending would need to come due.
    m_stage.Advance(CReplayerTableLibBase::kReplayStepMs * 2);
    m_stage.Deliver(table);
    EXPECT_EQ(table.vecPlayed, (std::vector<int>{3, 0, 1, 3, 0}));
}

TEST_F(ReplayerTableTest, AnswersItsInterfaceAndKind)
{
    CReplayerTestTable& table = Open(0);
    void* pOut = nullptr;
    ASSERT_TRUE(table.QueryInterface("2eecbd48-a843-4cd6-8a97-c352bc55dc0d", &pOut));
    // The table has several base classes, and the part for an interface may lie at another address
    // than the object itself. A void pointer cannot be adjusted later, so it must hold exactly the
    // address the cast yields.
    EXPECT_EQ(pOut, static_cast<IKtvPokerReplayerTable*>(&table));
    EXPECT_TRUE(table.QueryInterface(IKtvPokerTable::IID, &pOut));
    EXPECT_TRUE(table.IsReplayerTable());
    EXPECT_STREQ(CReplayerTableLibBase::GetGameModuleName(), "replayerTable");
}

TEST_F(ReplayerTableTest, HandNeitherStoredNorDownloadableClosesTheTable)
{
    // Clears earlier messages, so the close request found below must come from this opening.
    Posted();
    CReplayerTestTable& table = Open(99);
    EXPECT_EQ(table.nLayouts, 0);
    const std::vector<int> vecPosted = Posted();
    // Other messages may be posted as well, so the request is searched for rather than compared
    // with the whole list.
    EXPECT_NE(std::find(vecPosted.begin(), vecPosted.end(), ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST), vecPosted.end());
}

} // namespace

namespace {

// A replayer on the hand with the ids and downloaded name given; amounts formatted "B<n>", labels in English.
class CTitleTable : public CReplayerTestTable {
public:
    CTitleTable(libzarn::CStage* pStage, CMapHandHistoryTable* pHands) : CReplayerTestTable(pStage, pHands, 7)
    {
        // The "{0}" takes the number of seats: 6 gives "6 seats". A key not listed here comes back
        // as the key itself or as an empty text, as LocalizedText of the test table decides.
        mapLabels = {{"common.tableTitle.replay", "Replay"},
                     {"common.tableType.sng", "SNG"},
                     {"common.tableType.sngSeat", "{0} seats"},
                     {"common.tableType.jpsng", "Jackpot"},
                     {"tournamentDetails.prizePool", "Prize pool"}};
        m_spCurrencyFormatter = std::make_shared<CEuroFormatter>();
    }
    // The ids and the name are set before the layout is made, so that the layout already sees
    // them.
    void SetUp(uint64_t uSng, uint64_t uMtt, const char* pszReplayTitle)
    {
        // Each update changes one field and leaves the rest, above all the replayed hand id 7
        // given by the constructor.
        m_spParameters.Update([&](Parameters& params) { params.m_uSngTournamentId = uSng; });
        m_spParameters.Update([&](Parameters& params) { params.m_uTournamentId = uMtt; });
        m_strReplayTitle = pszReplayTitle;
        OnCreateTableLayout();
    }

private:
    class CEuroFormatter : public CKtvPokerCurrencyFormatter {
    public:
        CEuroFormatter() : CKtvPokerCurrencyFormatter(CKtvVariant()) {}
        // A plain prefix keeps the expected titles independent of currency and locale: 1000
        // becomes "B1000".
        TKtvString<char> FormatEuro(int64_t nAmount, libzarn::ELIBZARNELOFORMATAMOUNT) override
        {
            return ("B" + std::to_string(nAmount)).c_str();
        }
    };
};

class ReplayerTitleTest : public ktvpokertest::CFrameworkSuite {};

TEST_F(ReplayerTitleTest, TitlesByTournamentKind)
{
    struct SCase {
        const char* pszName;
        uint64_t uSng;
        uint64_t uMtt;
        const char* pszTournament; // the tournaments table's record of that id, null: none
        const char* pszReplayTitle;
        const char* pszTitle;       // null: left unchanged
    };
    // A sit-and-go takes its title from its record, or else from the downloaded name; with
    // neither, the window title is not touched. A tournament prefers its record's name "Sunday" to
    // the downloaded "Other", and with no name at all still sets a title. The blanks are compared
    // exactly, including the double one in " -  Replay" and the one at the end of the multiplier
    // title.
    const SCase aCases[] = {
        {"a sit-and-go", 5, 0, R"({"buyIn": 1000, "seats": 6, "tournamentType": "SNG"})", "", "B1000 SNG - 6 seats - Replay"},
        {"a multiplier sit-and-go", 5, 0, R"({"buyIn": 200, "tournamentType": "JPSNG"})", "",
         "B200 Jackpot - Prize pool B5000 - Replay "},
        {"an unknown sit-and-go with the downloaded name", 5, 0, nullptr, "Turbo", "Turbo - Replay"},
        {"an unknown sit-and-go without a name", 5, 0, nullptr, "", nullptr},
        {"a tournament by its name", 0, 9, R"({"tname": "Sunday"})", "Other", "Sunday -  Replay"},
        {"a tournament by the downloaded name", 0, 9, nullptr, "Other", "Other -  Replay"},
        {"a tournament without a name", 0, 9, nullptr, "", "  Replay"},
    };
    for (const SCase& c : aCases) {
        // One database per row, so that a record stored for one row is not found by the next,
        // which may expect none.
        ktvpokertest::CScopedHelpersDatabase database;
        // One of the two ids is 0 in each row, so their sum is the id of the tournament the record
        // belongs to.
        if (c.pszTournament)
            database->m_tournaments.m_data[c.uSng + c.uMtt] = ktvpokertest::CScriptedTableState::Parse(c.pszTournament);
        CMapHandHistoryTable hands;
        // The multiplier title shows this prize pool, as "B5000"; the other titles do not use it.
        hands.Add(7, "t1", {"init"})->m_llPrizePool = 5000;
        ktvpokertest::CDirectTableStage stage{false};
        CTitleTable table(stage.Stage(), &hands);
        table.SetUp(c.uSng, c.uMtt, c.pszReplayTitle);
        // Written after SetUp, so a title set while the layout was made cannot be mistaken for one
        // set by the call under test.
        stage.m_window.m_strTitle = "unchanged";
        table.UpdateWindowTitle();
        EXPECT_EQ(stage.m_window.m_strTitle, c.pszTitle ? c.pszTitle : "unchanged") << c.pszName;
    }
}

} // namespace

namespace {

// A seat that records the cards shown again on it, as "Kh,Qh".
class CCardsSeat : public ktvpokerlib::CKtvPokerTablePlayerContainer {
public:
    // Each call adds one entry, so cards shown twice would appear as two entries and fail the
    // comparison.
    void ShowFoldedCardCurrentFaces(const std::vector<TKtvString<char>>& vecFaces) override
    {
        std::string strShown;
        for (const auto& strFace : vecFaces)
            strShown += (strShown.empty() ? "" : ",") + std::string(strFace.c_str());
        vecShown.push_back(strShown);
    }
    std::vector<std::string> vecShown;
};

// A replayer on its own table state, applying each message it plays at once, with the hero's seat recorded.
class CFeedReplayer : public ktvpokerlib::CReplayerTableLibBase {
public:
    CFeedReplayer(libzarn::CStage* pStage, ktvpokerlib::IKtvPokerDBHandHistoryTable* pHands, uint64_t uHandId)
    {
        m_pMainStage = pStage;
        m_pHandHistoryTable = pHands;
        Parameters params;
        params.m_uReplayedHandId = uHandId;
        m_spParameters.Reset(std::move(params));
        // The replayer's own state is used here, unlike in CReplayerTestTable, and must exist
        // before the first message is applied to it.
        CreateCurrentTableState();
    }
    ~CFeedReplayer() override
    {
        // The components are taken down while the stage pointer is still set; clearing it
        // afterwards leaves the base destructor without a stage, which this class does not own.
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    void ReconfigurePlayers(int32_t) override {}
    void PushServerMessage(const CKtvObject& message) override
    {
        CReplayerTableLibBase::PushServerMessage(message);
        // The base call takes the message in and this one works it off, so the state and the seats
        // are up to date as soon as the replay step returns.
        HandleServerMessages();
    }
    // Seats have to be added before the game is reported ready, because the opening already plays
    // a message on them.
    void AddSeat(const std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerContainer>& spSeat)
    {
        m_vecPlayerContainers.push_back(spSeat);
    }

protected:
    void BuildReplayLayout() override {}
};

using ReplayerHeroCardsTest = ReplayerTableTest;

// A stored message of hand uHand whose hero block is pszHero.
CKtvObject StoredMessage(const char* pszKind, uint64_t uHand, const char* pszHero)
{
    // Builds the usual payload and exchanges the hero block in its text. If the default block were
    // not in it, find would give npos and replace would throw, so a changed default shows up as a
    // failed test and not as a wrong message.
    std::string strPayload = ktvpokertest::HandPayload({.strKind = pszKind, .uHand = uHand});
    const std::string strDefault = R"("p":["mt1",1,0,"AsAd"])";
    strPayload.replace(strPayload.find(strDefault), strDefault.size(), std::string("\"p\":") + pszHero);
    return ktvpokertest::TableMessage(pszKind, strPayload);
}

// A seat at a fixed server seat that records the bounty text it is given.
class CReplayedBountySeat : public ktvpokerlib::CKtvPokerTablePlayerContainer {
public:
    explicit CReplayedBountySeat(int32_t nServerSeat) : m_nSeat(nServerSeat) {}
    int32_t GetServerSeatIndex() const override { return m_nSeat; }
    // The text is the first element of the seat's entry: ["$5",0,"real",0,0,0] records "$5". An
    // entry of another shape records an empty text.
    void SetBounty(const CKtvVariant& bounty) override
    {
        const CKtvVariant* pText = bounty.GetType() == CKtvVariant::Type::VECTOR && bounty.GetSize() > 0
                                       ? bounty.AsVector()[0].get()
                                       : nullptr;
        strBounty = pText && pText->GetType() == CKtvVariant::Type::STRING ? pText->AsString().c_str() : "";
    }
    // Differs from the empty text, so a seat that was never given a bounty can be told from one
    // given an empty one.
    std::string strBounty = "(none)";

private:
    int32_t m_nSeat;
};

using ReplayerBountiesTest = ReplayerTableTest;

TEST_F(ReplayerBountiesTest, AReplayedKnockoutHandShowsItsBountiesOnItsSeats)
{
    // The two empty kinds only make room for two messages, which are then replaced by complete
    // stored ones.
    HandPtr spHand = m_hands.Add(7, "t1", {"", ""});
    spHand->m_vecMessages[0] = StoredMessage("init", 7, R"(["mt1",1,0,"AsAd"])");
    spHand->m_vecMessages[1] = StoredMessage("act", 7, R"(["mt1",1,0,"AsAd"])");
    // The entries of "d" follow the server seats 0, 1 and 2.
    spHand->m_varBounties = ktvpokertest::CScriptedTableState::Parse(
        R"({"d": [["$5",0,"real",0,0,0],["$3",0,"real",0,0,0],["",0,"real",0,0,0]]})");
    CFeedReplayer table(m_stage.Stage(), &m_hands, 7);
    std::vector<std::shared_ptr<CReplayedBountySeat>> vecSeats;
    for (int32_t nSeat = 0; nSeat < 3; ++nSeat) {
        vecSeats.push_back(std::make_shared<CReplayedBountySeat>(nSeat));
        // Local and server index are the same here, so the expected texts can be read straight
        // from the order of the entries.
        vecSeats.back()->SetLocalIndex(nSeat);
        table.AddSeat(vecSeats.back());
    }
    table.OnCreateTableLayout();
    table.OnGameLoadedAndReady();
    // What the table posts to itself is handed back until it posts nothing more.
    std::vector<int> vecDelivered;
    // Handling one message may post another, so one delivery is not enough. The limit of ten
    // rounds keeps a table that goes on posting to itself from hanging the test.
    for (int nRound = 0; nRound < 10; ++nRound) {
        const std::vector<int> vecRound = m_stage.Deliver(table);
        if (vecRound.empty())
            break;
        vecDelivered.insert(vecDelivered.end(), vecRound.begin(), vecRound.end());
    }
    EXPECT_EQ(std::count(vecDelivered.begin(), vecDelivered.end(), ZRM_KTVPOKERLIB_TABLE_BOUNTIES_UPDATE), 1);
    EXPECT_EQ(vecSeats[0]->strBounty, "$5");
    EXPECT_EQ(vecSeats[1]->strBounty, "$3");
    EXPECT_EQ(vecSeats[2]->strBounty, "(none)") << "an unnamed entry for an occupied seat changes nothing";
}

// Opening plays just the last message, so cards dealt earlier would be missing if its hero block
// has 0 in their place. They are then looked up in an earlier message of the same hand and shown
// on the hero's seat.
TEST_F(ReplayerHeroCardsTest, TheHerosCardsOfAnEarlierMessageAreShownAgainOnlyWhenTheBlockHasNone)
{
    struct SCase {
        const char* pszName;
        const char* pszEarlierHero; // the hero block of the hand's first message
        const char* pszLastHero;    // and of its last, the one the replay opens at
        uint64_t uLastHand;
        std::vector<std::string> vecShown;
    };
    // The cards are the fourth entry of the block. A block of four entries counts as too short on
    // either side, one of six is long enough. In the last row the final message carries hand id 8,
    // so cards from hand 7 must not be shown for it.
    const SCase aCases[] = {
        {"restored from the first message", R"(["mt1",1,0,"KhQh",0,0])", R"(["mt1",1,0,0,0,0])", 7, {"Kh,Qh"}},
        {"the last block is too short", R"(["mt1",1,0,"KhQh",0,0])", R"(["mt1",1,0,0])", 7, {}},
        {"the earlier block is too short", R"(["mt1",1,0,"KhQh"])", R"(["mt1",1,0,0,0,0])", 7, {}},
        {"no earlier cards", R"(["mt1",1,0,"",0,0])", R"(["mt1",1,0,0,0,0])", 7, {}},
        {"the last message shows cards itself", R"(["mt1",1,0,"KhQh",0,0])", R"(["mt1",1,0,"AsAd",0,0])", 7, {}},
        {"the last message is of another hand", R"(["mt1",1,0,"KhQh",0,0])", R"(["mt1",1,0,0,0,0])", 8, {}},
    };
    for (const SCase& c : aCases) {
        m_hands.Reset();
        HandPtr spHand = m_hands.Add(7, "t1", {"", ""});
        spHand->m_vecMessages[0] = StoredMessage("deal", 7, c.pszEarlierHero);
        spHand->m_vecMessages[1] = StoredMessage("act", c.uLastHand, c.pszLastHero);
        CFeedReplayer table(m_stage.Stage(), &m_hands, 7);
        auto spSeat = std::make_shared<CCardsSeat>();
        table.AddSeat(spSeat);
        table.OnCreateTableLayout();
        table.OnGameLoadedAndReady();
        // Two messages, so the end is step 2, one past the last index. Checking it shows that an
        // empty vecShown does not come from a hand that failed to open.
        EXPECT_EQ(table.GetReplayStep(), 2) << c.pszName << ": the replay opens at the hand's end";
        EXPECT_EQ(spSeat->vecShown, c.vecShown) << c.pszName;
    }
}

// A stored hand's table updates name the table it was played at, never the replayer: they are replayed.
TEST_F(ReplayerHeroCardsTest, AStoredTableUpdateOfTheTableItWasPlayedAtIsReplayed)
{
    HandPtr spHand = m_hands.Add(7, "t1", {"", ""});
    spHand->m_vecMessages[0] = ktvpokertest::HandMessage({.strKind = "init", .uHand = 7, .nSeats = 3});
    // The seat counts differ, 3 in the first message and 5 in this one, so a state with 5 seats
    // proves that the update was applied.
    spHand->m_vecMessages[1] = ktvpokertest::HandMessage({.strKind = "tupdate", .nAid = 2, .uHand = 7, .nSeats = 5});
    CFeedReplayer table(m_stage.Stage(), &m_hands, 7);
    table.OnCreateTableLayout();
    table.OnGameLoadedAndReady();
    ASSERT_EQ(table.GetReplayStep(), 2);
    EXPECT_EQ(table.GetCurrentTableState()->GetSeatsCount(), 5);
}

} // namespace
