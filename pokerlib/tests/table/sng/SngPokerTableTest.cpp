// The sit-and-go table on its own: the queue join by the open options (popup skipped, a ticket or money), by the
// popup's confirmation and by a bare ticket number; a resumed table that joins nothing; the queue notifications
// on the waiting screen, the queue errors that close the table, and an exit before the first notification.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/sng/CSngPokerTableLibBase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CFakeOneWindowModeManager.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/module/support/TTableRequestsSuite.h"
#include "pokerlib/ui/buyin/CKtvPokerSngBuyInPopup.h"
#include "framework/events/CEventListener.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;
using ktvpokertest::CDirectTableStage;
using ktvpokertest::CScriptedTableState;

// Records the tickets marked as queued; nothing else is asked of it here.
class CQueuedTicketsTable : public IKtvPokerDBTournamentTicketsTable {
public:
    // The answers up to AddTicketToQueue are fixed: the data counts as received, yet no ticket is
    // ever found. A test therefore sees which ticket the table was told to use, not one it looked
    // up here.
    bool IsTicketsDataReceived() override { return true; }
    bool GetTicketData(uint64_t, CTournamentTicketDBTableRecord&) override { return false; }
    RecordList GetTickets(uint64_t, int64_t, const TagList&, bool, bool) override { return {}; }
    int GetTicketsCount(uint64_t, int64_t, const TagList&, bool, bool, bool) override { return 0; }
    // One log takes both directions in call order: queuing ticket 7 adds "7 sg000001", a release
    // adds "removed sg000001". Comparing the whole vector thus also catches a second or an
    // unwanted call.
    void AddTicketToQueue(uint64_t uTicketId, const TKtvString<char>& strInstance) override
    {
        vecQueued.push_back(std::to_string(uTicketId) + " " + strInstance.c_str());
    }
    void RemoveTicketFromQueue(const TKtvString<char>& strInstance) override
    {
        vecQueued.push_back(std::string("removed ") + strInstance.c_str());
    }
    bool HasTickets() override { return true; }
    bool GetValidTicketsOverallData(int32_t&, int64_t&) override { return true; }
    void GetTicketsByTags(RecordList&, const TagList&, const TagList&, bool) override {}
    int GetTicketsCountByTags(const TagList&, const TagList&, bool) override { return 0; }
    void Reset() override {}
    void Update(const CKtvVariant&, bool) override {}
    void SetBroadcastUpdateMessageId(int) override {}

    std::vector<std::string> vecQueued;
};

// The real sit-and-go table with its outward ends replaced: the state is scripted, and the waiting
// display and the message boxes only record what they were given.
class CSngTestTable : public CSngPokerTableLibBase {
public:
    // Fills the base's members directly. The stage and the tickets table are held as plain
    // pointers, so both must outlive this object.
    CSngTestTable(libzarn::CStage* pStage, Parameters params, IKtvPokerDBTournamentTicketsTable* pTickets)
    {
        m_pMainStage = pStage;
        m_spParameters.Reset(std::move(params));
        m_pTournamentTicketsTable = pTickets;
    }
    ~CSngTestTable() override
    {
        // The components go while the stage pointer is still set and m_state is still alive. In
        // the base destructor the overrides of this class would no longer be reached.
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    // Each call adds an entry, so a test expecting {6} checks both the number and that it was
    // shown once.
    void ShowSngQueueInfo(int32_t nStillMissing) override { vecMissing.push_back(nStillMissing); }
    using CSngPokerTableLibBase::ShowModalMessageBox;
    // Overrides the overload with separate arguments; the using line above keeps the base's other
    // overloads visible. A box is logged as text, buttons and number of tags, so two placeholders
    // end the entry in "|2".
    void ShowModalMessageBox(const Str&, const Str& strText, int32_t nButtons,
                             const SMessageBoxParameters::ResultFunction& fnResult,
                             const CKtvVariant::VariantVector& vecTags, const Str&, uint32_t) override
    {
        vecBoxes.push_back(std::string(strText.c_str()) + " |" + std::to_string(nButtons) + "|" +
                           std::to_string(vecTags.size()));
        // The callback is kept, not called: the box counts as open until the test calls
        // fnLastResult itself. A later box replaces it.
        fnLastResult = fnResult;
    }
    const Parameters& Params() const { return *m_spParameters; }
    using CSngPokerTableLibBase::m_spOneWindowModeManager;

    std::vector<int32_t> vecMissing;
    std::vector<std::string> vecBoxes;
    SMessageBoxParameters::ResultFunction fnLastResult;
    CScriptedTableState m_state;
};

// Holds one table at a time on a direct stage. The ticket log, the posted messages and the
// recorded requests outlive a single table, so tests that open several, or check one step, first
// empty what came before.
class SngPokerTableTest : public ktvpokertest::TTableRequestsSuite<ktvpokertest::CFakeTablesManager> {
protected:
    void SetUp() override
    {
        TTableRequestsSuite::SetUp();
        // Stands in as the sender of the messages that tests hand straight to OnMessage.
        m_spSender = m_stage.Add(R"({"type": "group", "id": "sender"})");
    }
    void TearDown() override
    {
        TTableRequestsSuite::TearDown();
        // What the table broadcast (a queue join) is handed out before the next test's witness listens.
        EXPECT_TRUE(ktvpokertest::DrainWindowMessages(ktvpokertest::CHeadlessFramework::RootWindow()));
    }
    void ReleaseTable() override { m_upTable.reset(); }
    // Describes sit-and-go 501 at instance sg000001. A null argument leaves m_varSpecific as
    // constructed, which is how a table without open options looks.
    static Parameters Queue(const char* pszSpecific = nullptr)
    {
        Parameters params;
        params.m_nSngId = 501;
        params.m_strInstance = "sg000001";
        if (pszSpecific)
            params.m_varSpecific = CScriptedTableState::Parse(pszSpecific);
        return params;
    }
    // The new table is built before the assignment destroys the previous one, so both exist on the
    // stage for a moment. The returned reference is valid only until the next Open or
    // ReleaseTable.
    CSngTestTable& Open(const Parameters& params)
    {
        m_upTable = std::make_unique<CSngTestTable>(m_stage.Stage(), params, &m_tickets);
        return *m_upTable;
    }
    // Returns only the ids and drops the payloads. Called without using the result, it discards
    // what was posted so far, so that a following exact comparison covers one step alone.
    std::vector<int> Posted()
    {
        std::vector<int> vec;
        for (const auto& message : m_stage.m_window.TakeMessages())
            vec.push_back(message.first);
        return vec;
    }
    static int Count(const std::vector<ktvpokertest::CMessageRecorder::SMessage>& vec, int nId)
    {
        int n = 0;
        for (const auto& message : vec)
            n += message.id == nId;
        return n;
    }
    // Sends the payload down the table's own event path as a "sngqueue" notification. The result
    // tells whether the table took the event, not whether it changed anything.
    bool Notify(const char* pszPayload)
    {
        return m_upTable->HandleTableEvent(CScriptedTableState::Parse(pszPayload), "notify", "sngqueue", "");
    }

    // Declared ahead of m_upTable because members are destroyed in reverse order: the table goes
    // first, while the tickets and the stage it points to still exist.
    CQueuedTicketsTable m_tickets;
    CDirectTableStage m_stage{false};
    std::shared_ptr<libzarn::IDisplayObject> m_spSender;
    std::unique_ptr<CSngTestTable> m_upTable;
};

// An explicit true for skipbuyinpopup is what makes a table join at load. The ticket only decides
// how the entry is paid: with false, ticket 7 is neither sent nor queued.
TEST_F(SngPokerTableTest, OpenOptionsSkipThePopupAndJoinAtOnce)
{
    struct SCase {
        const char* pszName;
        const char* pszSpecific;
        const char* pszJoin; // null: no join, the popup stays due
        // Null where no ticket may be set aside. That includes the money case, which does join.
        const char* pszQueued;
    };
    const SCase aCases[] = {
        {"ticket 7", R"({"skipbuyinpopup": true, "ticket": 7})",
         R"({"sngids":[501],"instance":"sg000001","buyInType":"ticket","ticketId":7})", "7 sg000001"},
        {"money", R"({"skipbuyinpopup": true})",
         R"({"sngids":[501],"instance":"sg000001","buyInType":"real"})", nullptr},
        {"popup asked for", R"({"skipbuyinpopup": false, "ticket": 7})", nullptr, nullptr},
        {"no options", nullptr, nullptr, nullptr},
    };
    for (const SCase& c : aCases) {
        m_tickets.vecQueued.clear();
        Posted();
        // Created anew for each case and before the table opens, so it hears this case's join and
        // does not count an earlier one.
        ktvpokertest::CBroadcastWitness witness;
        Open(Queue(c.pszSpecific)).OnGameLoadedAndReady();
        const std::vector<std::string> vecJoins = Requests("joinSNGQueues");
        EXPECT_EQ(vecJoins.size(), c.pszJoin ? 1u : 0u) << c.pszName;
        // The size check above does not stop the test, so an absent request must not be indexed
        // here.
        if (c.pszJoin && !vecJoins.empty()) {
            // Both texts go through the same parser and writer, so spacing in the expected literal
            // does not matter.
            EXPECT_EQ(KtvJsonStringify(CScriptedTableState::Parse(vecJoins[0].c_str()), false),
                      KtvJsonStringify(CScriptedTableState::Parse(c.pszJoin), false))
                << c.pszName;
        }
        EXPECT_EQ(m_tickets.vecQueued, c.pszQueued ? std::vector<std::string>{c.pszQueued} : std::vector<std::string>{})
            << c.pszName;
        // The broadcast goes with a queued ticket, not with every join: the money case sends its
        // request and still expects 0.
        EXPECT_EQ(Count(witness.Collect(), CSngPokerTableLibBase::ZRM_KTVPOKERLIB_SNG_QUEUE_JOINED),
                  c.pszQueued ? 1 : 0)
            << c.pszName;
        // Without a join the loaded table asks for its popup, which this stage lacks: the table closes.
        const std::vector<int> vecPosted = Posted();
        EXPECT_EQ(std::count(vecPosted.begin(), vecPosted.end(), ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST),
                  c.pszJoin ? 0 : 1)
            << c.pszName;
        // The options are used up by the load in every case, whether or not they led to a join.
        EXPECT_EQ(m_upTable->Params().m_varSpecific.GetType(), CKtvVariant::Type::NONE) << c.pszName;
    }
}

TEST_F(SngPokerTableTest, ResumedTableNeitherJoinsNorShowsThePopup)
{
    // The very options that join at once in the test above, so the resume instance set next is the
    // only reason for the table to stay quiet.
    Parameters params = Queue(R"({"skipbuyinpopup": true, "ticket": 7})");
    params.m_strResumeInstance = "sg000001";
    Open(params).OnGameLoadedAndReady();
    EXPECT_TRUE(Requests("joinSNGQueues").empty());
    EXPECT_FALSE(m_upTable->IsBuyInPopupPending());
    EXPECT_TRUE(m_tickets.vecQueued.empty());
}

// A request may be a bare number, which is the ticket, or an object. An object without an id falls
// back to the 501 the table was opened with, and one without a ticket pays with money. The ticket
// 9000000000123 does not fit in 32 bits: cut down, it would become 2043515003.
TEST_F(SngPokerTableTest, JoinRequestsReadTheirTicketInSixtyFourBits)
{
    struct SCase {
        const char* pszRequest;
        int32_t nSngId;
        const char* pszTicket; // null: money
    };
    const SCase aCases[] = {
        {"12", 501, "12"},
        {R"({"id": 777, "ticket": 9000000000123})", 777, "9000000000123"},
        {R"({"id": 778})", 778, nullptr},
        {R"({})", 501, nullptr},
    };
    for (const SCase& c : aCases) {
        m_tickets.vecQueued.clear();
        Open(Queue()).JoinServerQueue(CScriptedTableState::Parse(c.pszRequest));
        // The ticket sent is the ticket set aside, whatever its size.
        EXPECT_EQ(m_tickets.vecQueued,
                  c.pszTicket ? std::vector<std::string>{std::string(c.pszTicket) + " sg000001"} : std::vector<std::string>{})
            << c.pszRequest;
        const std::vector<std::string> vecJoins = Requests("joinSNGQueues");
        // Must stop the test on a mismatch, since the first request is read right below.
        ASSERT_EQ(vecJoins.size(), 1u) << c.pszRequest;
        const CKtvVariant join = CScriptedTableState::Parse(vecJoins[0].c_str());
        EXPECT_EQ(dbread::Int(dbread::At(*dbread::Find(join, "sngids"), 0)), c.nSngId) << c.pszRequest;
        EXPECT_EQ(dbread::String(dbread::Find(join, "buyInType")), c.pszTicket ? "ticket" : "real") << c.pszRequest;
        if (c.pszTicket) {
            // Read as an unsigned 64-bit value and compared as text, so a ticket narrowed on its
            // way into the request shows up.
            EXPECT_EQ(std::to_string(dbread::UInt64(dbread::Find(join, "ticketId"))), c.pszTicket) << c.pszRequest;
        }
    }
}

TEST_F(SngPokerTableTest, BuyInPopupAnswersJoinOrClose)
{
    Open(Queue());
    // Drops whatever opening posted; the comparisons below are exact and would otherwise include
    // it.
    Posted();
    // The confirmation carries the ticket in the shape JoinServerQueue reads. It sends one join,
    // and the only message left behind is the one clearing the table's call for attention.
    m_upTable->OnMessage(m_spSender.get(), CKtvPokerSngBuyInPopup::ZRM_KTVPOKERLIB_SNG_BUYIN_CONFIRMED,
                         CScriptedTableState::Parse(R"({"ticket": 5})"));
    EXPECT_EQ(Requests("joinSNGQueues").size(), 1u);
    EXPECT_EQ(Posted(), std::vector<int>{ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED});
    // This answer needs no payload: it asks for the close and nothing else.
    m_upTable->OnMessage(m_spSender.get(), CKtvPokerSngBuyInPopup::ZRM_KTVPOKERLIB_SNG_BUYIN_RESULT_AT_TABLE,
                         CKtvVariant());
    EXPECT_EQ(Posted(), std::vector<int>{ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST});
    // Without a popup on the modal stage the table closes instead of waiting for it.
    Open(Queue());
    m_upTable->ShowSNGBuyInPopup(false);
    EXPECT_EQ(Posted(), std::vector<int>{ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST});
    EXPECT_FALSE(m_upTable->IsBuyInPopupPending());
}

// The missing players are the entry's third figure less its second: 9 - 3 = 6, while 6 - 9 = -3 is
// shown as 0. The widest pair would overflow a 64-bit subtraction and must end at INT32_MAX.
// Figures that are not numbers, or an entry that is not a list, show 0.
TEST_F(SngPokerTableTest, QueueNotificationsShowTheMissingPlayersClampedAtZero)
{
    struct SCase {
        const char* pszPayload;
        // Empty means that nothing may be shown at all, which differs from showing 0: the
        // notification belongs to another instance.
        std::vector<int32_t> vecShown;
    };
    const SCase aCases[] = {
        {R"({"instance": "sg000001", "queues": [[501, 3, 9]]})", {6}},
        {R"({"instance": "sg000001", "queues": [[501, 9, 6]]})", {0}},
        {R"({"instance": "sg000001", "queues": [[501, -9223372036854775807, 9223372036854775807]]})", {INT32_MAX}},
        {R"({"instance": "sg000001", "queues": [[501, "a", {}], 5]})", {0}},
        {R"({"instance": "sg000001", "queues": ["x"]})", {0}},
        {R"({"instance": "sg000002", "queues": [[501, 3, 9]]})", {}},
    };
    for (const SCase& c : aCases) {
        Open(Queue());
        // The event counts as handled even when it names another instance.
        EXPECT_TRUE(Notify(c.pszPayload)) << c.pszPayload;
        EXPECT_EQ(m_upTable->vecMissing, c.vecShown) << c.pszPayload;
        // The entry "x" carries no id, yet 501 is expected, so the queued id does not depend on a
        // readable entry. A foreign instance leaves it at 0.
        EXPECT_EQ(m_upTable->Params().m_nQueuedSngId, c.vecShown.empty() ? 0 : 501) << c.pszPayload;
        EXPECT_FALSE(m_upTable->IsActionRequired());
    }
}

TEST_F(SngPokerTableTest, QueueErrorShowsItsTextAndClosesWhenDismissed)
{
    Open(Queue());
    Posted();
    // The code becomes the text key "message.QUEUE_FULL", and the two values in "phs" arrive as
    // the box's two tags.
    EXPECT_TRUE(Notify(R"({"instance": "sg000001", "queues": [], "errorcode": "QUEUE_FULL", "phs": ["1", "2"]})"));
    EXPECT_EQ(m_upTable->vecBoxes, std::vector<std::string>{"message.QUEUE_FULL |1|2"});
    ASSERT_TRUE(m_upTable->fnLastResult);
    // Dismisses the box. The comparison below covers everything posted since the table opened, so
    // error and dismissal together may ask for the close only once.
    m_upTable->fnLastResult(0, CKtvVariant());
    EXPECT_EQ(Posted(), std::vector<int>{ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST});
    // An empty list without a code changes nothing unless the table is leaving its queue.
    EXPECT_TRUE(Notify(R"({"instance": "sg000001", "queues": []})"));
    EXPECT_TRUE(Posted().empty());
}

TEST_F(SngPokerTableTest, ExitBeforeTheFirstQueueNotificationCancelsTheJoin)
{
    Open(Queue()).JoinServerQueue(CScriptedTableState::Parse("7"));
    // Takes the join itself out of the record, leaving only the cancellation for the comparison
    // below.
    Requests("joinSNGQueues");
    m_tickets.vecQueued.clear();
    // No notification has come yet, so the table knows of its entry only from its own join. With
    // true the ticket is released during this call, without an answer from the server. The
    // cancellation is the same joinSNGQueues request with an empty list of ids.
    m_upTable->OnConfirmedGameExitRequest(true);
    EXPECT_EQ(Requests("joinSNGQueues"), std::vector<std::string>{R"({"instance":"sg000001","sngids":[]})"});
    EXPECT_EQ(m_tickets.vecQueued, std::vector<std::string>{"removed sg000001"});
}

// The window title is built from the tournament's data once the tournament is known, and follows its changes: the
// tournaments table tells on its own thread, and the table only posts to itself, so the title changes when the
// table handles that message. Each part shows only when its figures are known; the end of the sit-and-go drops the
// subscription.
TEST_F(SngPokerTableTest, WindowTitleFollowsTheTournamentsDataOnTheTablesThread)
{
    ktvpokertest::CScopedDefaultLocalizer localizer;
    localizer.Labels({{"common.tableType.sng", "SNG"}, {"common.tableType.sngSeat", "{0} seats"},
                      {"schedule.ante", "ante {0}"}});
    auto spDatabase = std::make_shared<ktvpokertest::CFakeHelpersDatabase>();
    // The tickets table is handed to the constructor, but the tournaments are reached through the
    // application's database, so the fake is installed before the table opens.
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    auto& tournaments = spDatabase->m_tournaments;
    tournaments.m_data[4295000001ULL] =
        CScriptedTableState::Parse(R"({"buyIn": 500, "sb": 1000, "bb": 2000, "ante": 500, "seats": 9})");
    Parameters params = Queue();
    // Chosen above 4294967295 so that the two uses of the id differ: the title shows the low 32
    // bits, 4295000001 - 4294967296 = 32705, while the listener must be registered under the full
    // value.
    params.m_uSngTournamentId = 4295000001ULL;
    CSngTestTable& table = Open(params);
    // Expected amounts come from the table's own formatter, so the test pins the title's layout
    // and not the format of money.
    auto money = [&](int64_t ll, eMoneyFormat eFormat) {
        return std::string(table.FormatMoney(ll, eFormat, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE).c_str());
    };
    const std::string strBuyIn = money(500, MONEY_FORMAT_MONEY) + " SNG - ";
    const std::string strBlinds = money(1000, MONEY_FORMAT_LONG) + "/" + money(2000, MONEY_FORMAT_LONG);
    // The id's low 32 bits.
    const std::string strId = " (" + std::to_string(static_cast<int32_t>(4295000001ULL & 0xffffffffULL)) + ")";

    // The table subscribes once the server has greeted it (109407), and only once per tournament.
    EXPECT_EQ(table.OnMessage(m_spSender.get(), ZRM_KTVPOKERLIB_TABLE_TOURNAMENT_SUBSCRIBE,
                              CKtvVariant(table.GetTableInstance())),
              -1);
    // The ante part ends in a blank and strId begins with one, hence two blanks before the
    // bracket.
    EXPECT_EQ(m_stage.m_window.m_strTitle,
              strBuyIn + "9 seats - " + strBlinds + " ante " + money(500, MONEY_FORMAT_LONG) + " " + strId);
    // A second call for the same tournament must add neither a request nor a listener; both counts
    // below cover the two calls together.
    table.SubscribeForTournamentDataUpdate();
    EXPECT_EQ(Requests("details_subscribe").size(), 1u) << "once per tournament";
    ASSERT_EQ(tournaments.m_listeners.size(), 1u);
    EXPECT_EQ(tournaments.m_listeners[0].first, 4295000001ULL);

    // Only the buy-in is known now: part 1, two blanks, the id.
    tournaments.m_data[4295000001ULL] = CScriptedTableState::Parse(R"({"buyIn": 500})");
    {
        // The tournaments table holds the listener weakly. This strong reference ends with the
        // block; kept longer, it would make the expired() check at the end fail.
        const auto spListener = tournaments.m_listeners[0].second.lock();
        ASSERT_TRUE(spListener);
        // Joined at once, so the callback has finished before the title is read: the check below
        // is free of a race, and any change would have been made on the wrong thread.
        std::thread([&] { spListener->GetListenerFunction()(nullptr); }).join();
    }
    EXPECT_NE(m_stage.m_window.m_strTitle, strBuyIn + "  " + strId) << "changed off the table's thread";
    // Only here does the table handle what it posted to itself, on the test's thread. Exactly one
    // message is expected for one change.
    EXPECT_EQ(m_stage.Deliver(table), std::vector<int>{CSngPokerTableLibBase::ZRM_KTVPOKERLIB_SNG_INTERNAL_TOURNAMENT_DATA});
    EXPECT_EQ(m_stage.m_window.m_strTitle, strBuyIn + "  " + strId);

    // The sit-and-go ended: the next one subscribes again.
    table.PreStartNewSNGUIShow();
    // Both ends have to let go: the table's own flag, and the listener that the tournaments table
    // could still call.
    EXPECT_FALSE(table.IsSubscribed());
    EXPECT_TRUE(tournaments.m_listeners[0].second.expired()) << "the tournaments table still reaches the table";
}

TEST_F(SngPokerTableTest, WindowTitleIsLeftAloneWhileTheTablesShareOneWindow)
{
    ktvpokertest::CScopedDefaultLocalizer localizer;
    localizer.Labels({{"common.tableType.sng", "SNG"}, {"common.tableType.sngSeat", "{0} seats"}});
    auto spDatabase = std::make_shared<ktvpokertest::CFakeHelpersDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    spDatabase->m_tournaments.m_data[42] = CScriptedTableState::Parse(R"({"buyIn": 500, "seats": 9})");
    Parameters params = Queue();
    params.m_uSngTournamentId = 42;
    CSngTestTable& table = Open(params);
    // The presence of a manager is what puts the table in shared-window mode; resetting the
    // pointer further down ends it.
    table.m_spOneWindowModeManager = std::make_shared<ktvpokertest::CFakeOneWindowModeManager>();
    // A marker no title of this table could equal, so any write by UpdateWindowTitle would show.
    m_stage.m_window.m_strTitle = "the shared window";
    table.UpdateWindowTitle();
    EXPECT_EQ(m_stage.m_window.m_strTitle, "the shared window");
    // Back in a window of its own, the table names it.
    table.m_spOneWindowModeManager.reset();
    table.UpdateWindowTitle();
    // Looking for the seats part is enough here, as the full layout is compared in the test above.
    EXPECT_NE(m_stage.m_window.m_strTitle.find("9 seats"), std::string::npos) << m_stage.m_window.m_strTitle;
}

} // namespace

namespace {

// The counterpart of the exit with true: here the request goes out at once, but the ticket and the
// close wait for the queue's empty list.
TEST_F(SngPokerTableTest, TheQueuesTicketIsFreedOnlyOnceTheServerConfirmsTheCancellation)
{
    Open(Queue()).JoinServerQueue(CScriptedTableState::Parse("7"));
    Requests("joinSNGQueues");
    m_tickets.vecQueued.clear();
    Posted();
    // With false the table only asks. It stays open and keeps the ticket set aside, because until
    // the answer comes the entry may still turn into a game.
    m_upTable->OnConfirmedGameExitRequest(false);
    EXPECT_EQ(Requests("joinSNGQueues"), std::vector<std::string>{R"({"instance":"sg000001","sngids":[]})"});
    EXPECT_TRUE(m_tickets.vecQueued.empty()) << "the server still holds the entry";
    EXPECT_FALSE(m_upTable->IsClosing());
    // Another instance's empty list is no confirmation.
    EXPECT_TRUE(Notify(R"({"instance": "sg000009", "queues": []})"));
    EXPECT_TRUE(m_tickets.vecQueued.empty());
    // The same payload changes nothing at a table that is not leaving. During an exit it is the
    // confirmation, which releases the ticket and then lets the table close.
    EXPECT_TRUE(Notify(R"({"instance": "sg000001", "queues": []})"));
    EXPECT_EQ(m_tickets.vecQueued, std::vector<std::string>{"removed sg000001"});
    const std::vector<int> vecPosted = Posted();
    // Searches for the close request instead of comparing the whole list, so other messages posted
    // along with it do not matter.
    EXPECT_NE(std::find(vecPosted.begin(), vecPosted.end(), ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST), vecPosted.end());
}

} // namespace
