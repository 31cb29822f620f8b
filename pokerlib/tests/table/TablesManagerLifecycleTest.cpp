// The tables manager following its table modules and the connection: readiness and destruction notices, the
// tournament pull subscription, reopening waiting tables, the check after a reconnection, pausing and resuming,
// the top-score requests and the temporary cash-game buy-ins.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "pokerlib/services/tournaments/IKtvPokerTournamentMonitorService.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/table/TablesManagerNoticeIds.h"
#include "framework/app/CBoss.h"
#include "framework/events/CEvent.h"
#include "pokerlib/tests/table/support/TablesMessagesSuite.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

using ktvpokertest::Json;
using Tables = ktvpokerlib::IKtvPokerTablesManager;
namespace ids = ktvpokerlib;

// Counts subscriptions per tournament.
class CFakeTournamentMonitor : public ktvpokerlib::IKtvPokerTournamentMonitorService {
public:
    bool SubscribeMTTForPulling(uint64_t nTournamentId) override
    {
        // The counts are changed and read under one mutex, so the manager may call from a thread
        // other than the one that runs the test.
        std::lock_guard<std::mutex> lock(m_mutex);
        // A tournament seen for the first time starts at 0 through operator[], so its first
        // subscription makes it 1.
        ++m_mapCount[nTournamentId];
        return true;
    }
    bool UnsubscribeMTTFromPulling(uint64_t nTournamentId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The count is a plain balance with no floor: one unsubscription too many gives -1, so
        // unbalanced calls show in both directions.
        --m_mapCount[nTournamentId];
        return true;
    }
    int Count(uint64_t nTournamentId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Asking for a tournament nobody subscribed to inserts it and returns 0, the value the
        // replayer case compares with.
        return m_mapCount[nTournamentId];
    }

private:
    std::mutex m_mutex;
    std::map<uint64_t, int> m_mapCount;
};

// Adds to the shared suite a tournament monitor that the manager finds through the service query,
// and a juggler whose time the tests move by hand. The helpers feed the server messages that
// create records, so a test can tell apart an open table (GetTable) and a record of a table the
// server has reported (HasRecord).
class TablesManagerLifecycleTest : public ktvpokertest::TablesMessagesSuite {
protected:
    void SetUp() override
    {
        TablesMessagesSuite::SetUp();
        // The query answers for the monitor's IID alone, compared by text and not by pointer, and
        // returns false for any other service. The cast to the interface comes before the store
        // into void* because whoever reads the pointer back can only treat it as that interface.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::string(pszIID) != ktvpokerlib::IKtvPokerTournamentMonitorService::IID)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTournamentMonitorService*>(&m_monitor);
            return true;
        });
    }
    void TearDown() override
    {
        // The fixed time is static state that would carry over into the next test of the process,
        // so it is reset here for the tests that set it.
        ktvpokerlib::CDateTimeUtil::Reset();
        TablesMessagesSuite::TearDown();
    }
    // Feeds the hello answer that makes a record, with nKind as its table type (0 for the cash
    // tables here) and table id 5 for each instance. The name is pasted into the JSON unescaped,
    // so it must hold no quotes or backslashes.
    void Hello(const char* pszInstance, int nKind)
    {
        Feed(R"({"tags": ["hello", "init"], "payLoad": {"instance": ")" + std::string(pszInstance) +
             R"(", "tid": 5, "tabletype": )" + std::to_string(nKind) + "}}");
    }
    // Feeds one notice of each queue kind: a cash one that names game 7 for the given instance,
    // and a sit-and-go one with an empty list. The check of unopened tables waits for the cash
    // notice, so tests that want it to run on time need this call.
    void QueueNotices(const char* pszCashInstance)
    {
        Feed(R"({"tags": ["notify", "queue"], "payLoad": {"instance": ")" + std::string(pszCashInstance) +
             R"(", "games": [[7]]}})");
        Feed(R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "sgq", "queues": []}})");
    }
    // Tells whether the manager has a record for the instance, whatever the record holds; a table
    // can be open without one, and a record can exist without a table.
    bool HasRecord(const char* pszInstance)
    {
        bool bFound = false;
        GetRecord(pszInstance, bFound);
        return bFound;
    }

    CFakeTournamentMonitor m_monitor;
    // Advance() takes milliseconds and drives the delayed and repeated work. The time read through
    // CDateTimeUtil is a separate clock in seconds, so a test that depends on both has to move
    // both.
    ktvpokertest::CTestJuggler m_juggler;
};

TEST_F(TablesManagerLifecycleTest, ReadyAndDestroyedTablesAreAnnouncedAndTournamentsFollowed)
{
    // No instance is passed: the manager derives "tt77" from the tournament id, and the notices
    // below must carry that name.
    ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_MTT, R"({"mttTournamentId": 77})"), 0);
    // Collected once and filtered twice, because collecting drains the witness and a second
    // collection would miss the other notice.
    const auto vecMessages = m_witness.Collect();
    const std::vector<CKtvVariant> vecReady = Of(vecMessages, ids::ZRM_KTVPOKERLIB_TABLE_MODULE_READY);
    ASSERT_EQ(vecReady.size(), 1u);
    // The two ready notices differ in shape: this one carries a map with the instance, the details
    // one the bare instance string.
    EXPECT_EQ(vecReady[0], Json(R"({"instance": "tt77"})"));
    const std::vector<CKtvVariant> vecDetails = Of(vecMessages, ids::ZRM_KTVPOKERLIB_TABLE_MODULE_READY_DETAILS);
    ASSERT_EQ(vecDetails.size(), 1u);
    EXPECT_EQ(vecDetails[0].AsString(), "tt77");
    EXPECT_EQ(m_monitor.Count(77), 1);

    // A railing table of the same tournament counts once more; each close takes one back.
    ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_RAILING,
                        R"({"tableId": 12, "instance": "rl12m77", "mttTournamentId": 77})"),
              0);
    // The count is read here instead of being written as a number, so the check after the close is
    // about the one subscription given back.
    const int nWithRail = m_monitor.Count(77);
    // A confirmed exit request is how these tests close a table, as the player would.
    m_spModules->Find("tt77")->OnConfirmedGameExitRequest(true);
    EXPECT_EQ(m_monitor.Count(77), nWithRail - 1);
    const std::vector<CKtvVariant> vecGone = Broadcasts(ids::ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED);
    ASSERT_EQ(vecGone.size(), 1u);
    EXPECT_EQ(vecGone[0].AsString(), "tt77");

    // The replayer is given a tournament id as well, so a count of 0 shows that the table type
    // decides and not a missing id.
    ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_REPLAYER, R"({"handId": 555, "mttTournamentId": 78})"), 0);
    EXPECT_EQ(m_monitor.Count(78), 0) << "a replayer follows no tournament";
}

// Each case opens a table, drains what the opening sent, makes the table ready and compares the
// three notices with their payloads in order. The visibility is sent on readiness even when it has
// not changed: for "c0" it was hidden before and false is still announced.
TEST_F(TablesManagerLifecycleTest, AReadyTableAnnouncesItselfThenTheButtonVisibilityInOrder)
{
    struct Case {
        const char* pszRecord; // an instance the server reports, or none
        const char* pszInstance;
        bool bVisible;
    };
    const Case cases[] = {
        {"", "c0", false},   // no record: the button stays hidden
        {"w1", "c1", true},  // another table waits: visible
        {"c2", "c2", false}, // the table's own record: hidden once it is ready
    };
    const std::vector<int> vecIds = {ids::ZRM_KTVPOKERLIB_TABLE_MODULE_READY,
                                     ids::ZRM_KTVPOKERLIB_TABLE_MODULE_READY_DETAILS,
                                     ids::ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszInstance);
        const std::string strInstance = c.pszInstance;
        // An empty record name means that the server reported nothing, so the case starts without
        // a record.
        if (*c.pszRecord != 0) {
            CKtvObject record;
            // The record is wrapped in "payLoad", the same place where a server message carries
            // its instance.
            record.SetParameter("payLoad", Json((R"({"instance": ")" + std::string(c.pszRecord) + "\"}").c_str()));
            ASSERT_TRUE(m_spManager->AddActivatedTableRecordByInstanceFromPayload(record, false));
        }
        const std::string strOpen = R"({"cashGameId": 7, "instance": ")" + strInstance + "\"}";
        ASSERT_EQ(m_spManager->OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, Json(strOpen.c_str())),
                  Tables::OPEN_TABLE_LOADING);
        // Adding the record and opening the table may already have sent a visibility; draining
        // here leaves only what readiness sends.
        m_witness.Collect();
        ASSERT_TRUE(m_spModules->Find(c.pszInstance)->MakeReady());
        // Other messages sent in between are filtered out, so the comparison fixes the relative
        // order of these three and nothing more.
        std::vector<std::pair<int, CKtvVariant>> vecSeen;
        for (const auto& message : m_witness.Collect())
            if (std::find(vecIds.begin(), vecIds.end(), message.id) != vecIds.end())
                vecSeen.emplace_back(message.id, message.payload);
        CKtvVariant ready;
        ready.AddToMap("instance", CKtvVariant(c.pszInstance));
        // For "c2" the only record belongs to the table that has just become ready, so no unopened
        // table is left and the visibility is false; for "c1" the record "w1" has no table, so it
        // is true.
        const std::vector<std::pair<int, CKtvVariant>> vecExpected = {
            {vecIds[0], ready}, {vecIds[1], CKtvVariant(c.pszInstance)}, {vecIds[2], CKtvVariant(c.bVisible)}};
        EXPECT_EQ(vecSeen, vecExpected);
        // Without this the record "w1" would still be waiting in the last case and keep the button
        // visible where hidden is expected.
        if (*c.pszRecord != 0)
            m_spManager->RemoveActivatedTableRecordByInstance(c.pszRecord);
    }
}

// A flood of answers that only add or take records tells the windows of the button when its visibility changes,
// not once per answer.
TEST_F(TablesManagerLifecycleTest, AFloodOfAnswersBroadcastsTheButtonVisibilityOnlyWhenItChanges)
{
    m_witness.Collect();
    // Fifty different instances: the first takes the number of unopened tables from 0 to 1 and
    // shows the button, the other 49 change the number but not the visibility.
    for (int i = 0; i < 50; ++i)
        Hello(("w" + std::to_string(i)).c_str(), 1);
    EXPECT_EQ(Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY),
              std::vector<CKtvVariant>{CKtvVariant(true)});
    // Takes away w0 to w48, so exactly one record, w49, is left and the next leave is the one that
    // hides the button.
    for (int i = 0; i < 49; ++i)
        Feed(R"({"tags": ["leave"], "payLoad": {"instance": "w)" + std::to_string(i) + R"("}})");
    m_witness.Collect();
    Feed(R"({"tags": ["leave"], "payLoad": {"instance": "w49"}})");
    EXPECT_EQ(Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY),
              std::vector<CKtvVariant>{CKtvVariant(false)});
    // The windows reset the button with the connection: the next answer that shows it tells them again.
    Hello("w0", 1);
    // The last visibility told was true. If the manager kept that value over the disconnection, it
    // would see no change when "w1" arrives and the windows, hidden by their own reset, would stay
    // hidden.
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, CKtvVariant());
    m_witness.Collect();
    Hello("w1", 1);
    EXPECT_EQ(Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY),
              std::vector<CKtvVariant>{CKtvVariant(true)});
}

// Whatever answers, tables and connection changes come, the last visibility a window was told (reset to hidden
// with the connection, as the windows do) is the manager's own: seeded random worlds against that plain reading.
TEST_F(TablesManagerLifecycleTest, TheButtonVisibilityAWindowWasToldLastIsAlwaysTheManagers)
{
    // What a window shows, built from the broadcasts alone. It is declared outside the seed loop
    // because the manager is not recreated between seeds: each world starts from the state the one
    // before left, so repeating a failing seed may need the earlier ones too.
    bool bSeen = false;
    for (unsigned nSeed = 1; nSeed <= 40; ++nSeed) {
        SCOPED_TRACE(nSeed);
        // The standard fixes the output of mt19937 for a seed, and the plain remainders below keep
        // the steps the same on each platform, which a standard distribution would not promise.
        std::mt19937 random(nSeed);
        for (int nStep = 0; nStep < 40; ++nStep) {
            // Only four names, so that hellos, leaves, opens and closes often meet on the same
            // instance.
            const std::string strInstance = "c" + std::to_string(random() % 4);
            const auto spTable = m_spManager->GetTable(TKtvString<char>(strInstance.c_str()));
            // Six kinds: 0 and 1 are a hello, 2 a leave, 3 opens the table or closes it if it is
            // open, 4 disconnects and 5 logs in. Hello has two of the six so that records build up
            // between the disconnections.
            const unsigned nKind = random() % 6;
            if (nKind <= 1) {
                Hello(strInstance.c_str(), 0);
            } else if (nKind == 2) {
                Feed(R"({"tags": ["leave"], "payLoad": {"instance": ")" + strInstance + R"("}})");
            } else if (nKind == 3 && !spTable) {
                OpenReady(Tables::TABLE_TYPE_CASH_GAME,
                          (R"({"cashGameId": 7, "instance": ")" + strInstance + "\"}").c_str());
            } else if (nKind == 3) {
                m_spModules->Find(strInstance.c_str())->OnConfirmedGameExitRequest(true);
            } else if (nKind == 4) {
                m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
                // Set before this step's broadcasts are read, so a visibility sent during the
                // disconnection itself still counts as the later one.
                bSeen = false;
            } else {
                m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, CKtvVariant());
            }
            // Reading drains the witness, so this holds the broadcasts of the current step; when
            // there are several, the last is what a window ends up showing.
            const std::vector<CKtvVariant> vecTold = Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY);
            if (!vecTold.empty())
                bSeen = vecTold.back().AsBool();
            // Compared after each step, also when nothing was broadcast: a missing notice is as
            // wrong as a false one.
            ASSERT_EQ(bSeen, m_spManager->GetUnopenedTablesCount() != 0) << "step " << nStep << " kind " << nKind;
        }
    }
}

TEST_F(TablesManagerLifecycleTest, ATableDestroyedWhileLoadingCanBeOpenedAgain)
{
    OpenLoading("cg0a0b0c");
    // Holding the pointer keeps the module alive while its own exit request makes the manager let
    // go of it.
    std::shared_ptr<ktvpokertest::CFakeTableModule> spModule = m_spModules->Find("cg0a0b0c");
    ASSERT_TRUE(spModule);
    spModule->OnConfirmedGameExitRequest(true);
    // The instance must be free again at this point, although the table never became ready;
    // otherwise the second opening would meet a leftover.
    EXPECT_FALSE(m_spManager->IsTableExistsByInstance("cg0a0b0c"));
    OpenLoading("cg0a0b0c");
}

TEST_F(TablesManagerLifecycleTest, ClosingATableReopensOneWaitingRecordButNotOneOpenedBefore)
{
    OpenReadyCashTables(0, 2);
    Hello("c0", 0);
    Hello("c1", 0);
    // Two records without a table: one never opened, one opened and closed by the player.
    ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_CASH_GAME, R"({"cashGameId": 7, "instance": "wasopen"})"), 0);
    // The hello comes while the table is open, which marks the record as opened before. That mark
    // is what keeps "wasopen" from being reopened once its table is closed.
    Hello("wasopen", 0);
    m_spModules->Find("wasopen")->OnConfirmedGameExitRequest(true);
    Feed(R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": [
             ["waiting", 0, 0, 0, 901, 7, 0, "t901@game", "h901@game"]]}})");
    // The answer itself can ask to open "waiting", so those requests are drained and the next ones
    // come from closing "c0".
    Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_CASH_TABLE);
    m_spModules->Find("c0")->OnConfirmedGameExitRequest(true);
    const std::vector<CKtvVariant> vecOpen = Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_CASH_TABLE);
    // Two records have no table now, yet one request is expected, for the record that was never
    // opened.
    ASSERT_EQ(vecOpen.size(), 1u);
    EXPECT_EQ(ktvpokerlib::dbread::Find(vecOpen[0], "instance")->AsString(), "waiting");
}

TEST_F(TablesManagerLifecycleTest, AfterAReconnectionTheTablesNoLongerReportedCloseTwoSecondsAfterTheAnswer)
{
    OpenReadyCashTables(0, 2);
    Hello("c0", 0);
    Hello("c1", 0);
    // This connection state followed by the login is what arms the closing of unreported tables.
    // The second half of the test sends the login alone, and there an answer that names no table
    // closes nothing.
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, Json(R"({"state": 4})"));
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, CKtvVariant());
    QueueNotices("other"); // held until the answer
    // Names "c1" only. The held notices speak of "other", so nothing reports "c0".
    Feed(R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": [
             ["c1", 0, 0, 0, 901, 7, 0, "t901@game", "h901@game"]]}})");
    // 1999 ms and then 1 ms more pin the delay to exactly two seconds after the answer.
    m_juggler.Advance(1999);
    EXPECT_TRUE(HasRecord("c0"));
    m_juggler.Advance(1);
    EXPECT_FALSE(HasRecord("c0")) << "not reported: asked to close";
    EXPECT_TRUE(HasRecord("c1"));

    // Without a restore or a reconnection nothing is closed.
    Hello("c0", 0);
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, CKtvVariant());
    QueueNotices("other");
    Feed(R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": []}})");
    m_juggler.Advance(2000);
    EXPECT_TRUE(HasRecord("c0"));
}

TEST_F(TablesManagerLifecycleTest, TheCheckWaitsForTheCashQueueNoticeSoAWaitingTableStays)
{
    OpenReadyCashTables(0, 1);
    Hello("c0", 0);
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, Json(R"({"state": 4})"));
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, CKtvVariant());
    // The answer reports no table, so if it were enough by itself, "c0" would be gone after the
    // two seconds below.
    Feed(R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": []}})");
    // The sit-and-go queues answer first: the cash waiting lists have not, so the check does not run yet.
    Feed(R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "sgq", "queues": []}})");
    EXPECT_TRUE(HasRecord("c0"));
    m_juggler.Advance(2000);
    EXPECT_TRUE(HasRecord("c0")) << "still waiting for the cash queue notice";
    // The notice names "c0" itself, which counts as reporting it, so the check that can now run
    // leaves it alone.
    Feed(R"({"tags": ["notify", "queue"], "payLoad": {"instance": "c0", "games": [[7]]}})");
    m_juggler.Advance(10000);
    EXPECT_TRUE(HasRecord("c0")) << "the waiting-list table is reported";
    Broadcasts(ids::ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY);

    // A queue answer that never comes: the check runs once the longest wait is over.
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, Json(R"({"state": 4})"));
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, CKtvVariant());
    Feed(R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": []}})");
    // Four steps make 8 seconds and the record must still be there; the fifth reaches 10 seconds,
    // the point by which the check has stopped waiting.
    m_juggler.Advance(2000);
    m_juggler.Advance(2000);
    m_juggler.Advance(2000);
    m_juggler.Advance(2000);
    EXPECT_TRUE(HasRecord("c0"));
    m_juggler.Advance(2000);
    EXPECT_FALSE(HasRecord("c0"));
}

TEST_F(TablesManagerLifecycleTest, TheDisconnectionForgetsRecordsAndDisarmsThePendingCheck)
{
    OpenReadyCashTables(0, 1);
    Hello("c0", 0);
    // A message for an instance without a table is kept as missed, which gives the disconnection
    // something to forget.
    Deal("cg0a0b0c", 1);
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, Json(R"({"state": 4})"));
    Feed(R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": []}})");
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    EXPECT_FALSE(HasRecord("c0"));
    EXPECT_EQ(m_spManager->GetMissedTableMessagesCount("cg0a0b0c"), 0u);
    EXPECT_TRUE(m_spManager->GetTable(TKtvString<char>("c0"))) << "open tables stay";
    // The disconnection removed the record, so a new one is made: a check still armed would have
    // something to close.
    Hello("c0", 0);
    // Ten seconds cover both the two-second delay and the longest wait for a cash notice.
    m_juggler.Advance(10000);
    EXPECT_TRUE(HasRecord("c0")) << "no check runs after the connection is lost";
}

TEST_F(TablesManagerLifecycleTest, PausingClosesQueuedTablesAndResumingTellsThePlayerOnce)
{
    // The configuration has to be in place before the table is opened, since it is applied to
    // modules as they are made.
    m_spModules->SetConfigure([](ktvpokertest::CFakeTableModule& module) { module.m_bQueued = true; });
    OpenReadyCashTables(0, 1);
    Broadcasts(ids::ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW);
    // The boss's pause and resume events (the windows' own pausing is not what is tested here).
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    pBoss->DispatchEventWith(libzarn::CEvent::EVENT_APP_PAUSE, false, nullptr);
    EXPECT_FALSE(m_spManager->GetTable(TKtvString<char>("c0")));
    pBoss->DispatchEventWith(libzarn::CEvent::EVENT_APP_RESUME, false, nullptr);
    // A second resume without a pause in between has nothing new to tell, so the count below stays
    // at one.
    pBoss->DispatchEventWith(libzarn::CEvent::EVENT_APP_RESUME, false, nullptr);
    const std::vector<CKtvVariant> vecShown = Broadcasts(ids::ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW);
    ASSERT_EQ(vecShown.size(), 1u);
    EXPECT_EQ(ktvpokerlib::dbread::Find(vecShown[0], "idBody")->AsInt(), 6);
    EXPECT_EQ(ktvpokerlib::dbread::Find(vecShown[0], "idSubject")->AsInt(), 55);
    // One placeholder for the one table that was closed.
    EXPECT_EQ(ktvpokerlib::dbread::VectorSize(ktvpokerlib::dbread::Find(vecShown[0], "placeHolders")), 1u);
}

TEST_F(TablesManagerLifecycleTest, TopScoresAreAskedOncePerPeriodWhileSubscribed)
{
    // Requests are spaced by this clock, in seconds; it stands still until the test sets it again.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1000);
    ASSERT_TRUE(m_spManager->SubscribeCashGamesTopScoresUpdate("a"));
    // The same id twice is one subscriber: it brings no second request, and further down a single
    // unsubscription is enough to remove it while the next returns false.
    ASSERT_TRUE(m_spManager->SubscribeCashGamesTopScoresUpdate("a"));
    EXPECT_EQ(m_spCounting->m_nTopScoresRequests, 1);
    // Set before Advance so that the work run by the juggler already sees 60 seconds since the
    // request at 1000.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1060);
    m_juggler.Advance(60000);
    EXPECT_EQ(m_spCounting->m_nTopScoresRequests, 2);
    EXPECT_TRUE(m_spManager->UnsubscribeCashGamesTopScoresUpdate("a"));
    EXPECT_FALSE(m_spManager->UnsubscribeCashGamesTopScoresUpdate("a"));
    m_juggler.Advance(60000);
    EXPECT_EQ(m_spCounting->m_nTopScoresRequests, 2) << "stopped with the last subscriber";

    // Twenty seconds after the last request: the first waits forty seconds, then every sixty.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1080);
    ASSERT_TRUE(m_spManager->SubscribeCashGamesTopScoresUpdate("b"));
    EXPECT_EQ(m_spCounting->m_nTopScoresRequests, 2);
    // The last request was at 1060 and the clock says 1080, so 60 - 20 = 40 seconds remain; 39999
    // ms must not ask yet and the next one must.
    m_juggler.Advance(39999);
    EXPECT_EQ(m_spCounting->m_nTopScoresRequests, 2);
    m_juggler.Advance(1);
    EXPECT_EQ(m_spCounting->m_nTopScoresRequests, 3);
    // The fixed time still says 1080, so the repeated requests follow the juggler alone.
    m_juggler.Advance(60000);
    EXPECT_EQ(m_spCounting->m_nTopScoresRequests, 4);

    // A lost connection forgets the subscribers: the next subscription asks at once.
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    m_juggler.Advance(60000);
    EXPECT_EQ(m_spCounting->m_nTopScoresRequests, 4);
    // The last request was also made at 1080, so a wait computed from it would be the full 60
    // seconds. Asking at once shows that the disconnection forgets the request time together with
    // the subscribers.
    ASSERT_TRUE(m_spManager->SubscribeCashGamesTopScoresUpdate("b"));
    EXPECT_EQ(m_spCounting->m_nTopScoresRequests, 5);
}

TEST_F(TablesManagerLifecycleTest, TheTopScoresPeriodIsBounded)
{
    // Zero and a value that is not a number fall back to 60 seconds, and anything above a day is
    // cut to 86400; 1 and 86400 are the ends of the accepted range.
    const std::pair<const char*, uint64_t> cases[] = {
        {"0", 60}, {"1", 1}, {"86400", 86400}, {"1000000000000", 86400}, {"\"5\"", 60}};
    for (const auto& [pszValue, nExpected] : cases) {
        // The suite has already initialized the manager, and the period is taken from the
        // configuration at initialization, so each case destroys and initializes it again.
        m_spManager->DestroyService();
        const std::string strConfig =
            std::string(R"({"pokerTablesManager": {"timeCashGamesTopScoresUpdateRequestRepeatTime": )") + pszValue +
            "}}";
        ASSERT_TRUE(m_spManager->InitializeService(Json(strConfig.c_str())));
        EXPECT_EQ(m_spManager->GetTopScoresRequestRepeatTime(), nExpected) << pszValue;
    }
}

TEST_F(TablesManagerLifecycleTest, SubscriptionsFromSeveralThreadsAlwaysKeepTheRequestsRunning)
{
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1000);
    std::vector<std::thread> vecThreads;
    // Each thread ends on a subscription, so four subscribers remain whatever the interleaving.
    // The danger is a last unsubscription that stops the repeated request just after another
    // thread's subscription has started it, which would leave subscribers with nothing running.
    for (int t = 0; t < 4; ++t)
        vecThreads.emplace_back([this, t] {
            const TKtvString<char> strId(("view" + std::to_string(t)).c_str());
            for (int i = 0; i < 200; ++i) {
                m_spManager->SubscribeCashGamesTopScoresUpdate(strId);
                m_spManager->UnsubscribeCashGamesTopScoresUpdate(strId);
            }
            m_spManager->SubscribeCashGamesTopScoresUpdate(strId);
        });
    // The juggler runs while the threads subscribe, so the request work itself takes part in the
    // race.
    for (int i = 0; i < 50; ++i)
        m_juggler.Advance(60000);
    for (std::thread& thread : vecThreads)
        thread.join();
    // Read after the joins, when no thread can add a request of its own any more.
    const int nBefore = m_spCounting->m_nTopScoresRequests;
    // Far past any period counted from 1000, so a request is due if the repetition is still alive.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(100000);
    m_juggler.Advance(60000);
    EXPECT_GT(m_spCounting->m_nTopScoresRequests, nBefore) << "the subscribers still get requests";
}

TEST_F(TablesManagerLifecycleTest, TheUnopenedTablesCheckRacesWithRoutingSafely)
{
    OpenReadyCashTables(0, 2);
    // Arms the check with an answer that reports neither table, so that it has work to do while
    // the other thread routes messages.
    m_spManager->OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE, Json(R"({"state": 4})"));
    Feed(R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": []}})");
    std::thread router([this] {
        for (int n = 0; n < 300; ++n) {
            Deal("c0", n);
            Feed(R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "sgq", "queues": []}})");
        }
    });
    // Twenty seconds in one-second steps spread the check's possible moments over the router's 600
    // messages.
    for (int i = 0; i < 20; ++i)
        m_juggler.Advance(1000);
    router.join();
    // One message for each Deal; the bound is a lower one, so other messages that reach the table
    // do not matter.
    EXPECT_GE(m_spModules->Find("c0")->ServerMessages().size(), 300u);
}

TEST_F(TablesManagerLifecycleTest, TemporaryBuyInsAreStoredTrimmedAndForgottenWithTheirCashTable)
{
    // A reference, so that Set() changes the very settings the manager reads.
    auto& settings = m_spSettingsDatabase->m_settings;
    // A stored value of the wrong type reads as no buy-ins at all, and the first store below has
    // to replace it with a usable map.
    settings.Set("tempStoredCashGamesInitialBuyIns", CKtvVariant("not a map"));
    EXPECT_EQ(m_spManager->GetStoredTempCashGameInitialBuyInValueByInstance("c0"), 0);
    m_spManager->StoreTempCashGameInitialBuyInValue("c0", 2500);
    m_spManager->StoreTempCashGameInitialBuyInValue("cgwait", 400);
    // "gone" is the one that is neither opened nor named in a queue later on, so it is the only
    // value the check may drop.
    m_spManager->StoreTempCashGameInitialBuyInValue("gone", 100);
    m_spManager->StoreTempCashGameInitialBuyInValue("tt77", 300);
    EXPECT_EQ(m_spManager->GetStoredTempCashGameInitialBuyInValueByInstance("c0"), 2500);

    // The check keeps open tables and instances waiting in a list, and forgets the rest.
    OpenReadyCashTables(0, 1);
    ASSERT_EQ(OpenReady(Tables::TABLE_TYPE_MTT, R"({"mttTournamentId": 77})"), 0);
    // Trimming needs no reconnection, unlike closing: the answer and the queue notices are enough,
    // and it happens two seconds later.
    Feed(R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": []}})");
    Feed(R"({"tags": ["notify", "queue"], "payLoad": {"instance": "cgwait", "games": [[7]]}})");
    Feed(R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "sgq", "queues": []}})");
    m_juggler.Advance(2000);
    EXPECT_EQ(m_spManager->GetStoredTempCashGameInitialBuyInValueByInstance("c0"), 2500);
    EXPECT_EQ(m_spManager->GetStoredTempCashGameInitialBuyInValueByInstance("cgwait"), 400);
    EXPECT_EQ(m_spManager->GetStoredTempCashGameInitialBuyInValueByInstance("gone"), 0);
    EXPECT_EQ(m_spManager->GetStoredTempCashGameInitialBuyInValueByInstance("tt77"), 300) << "open";

    // Closing the cash table forgets its value; closing a tournament table does not touch the setting.
    m_spModules->Find("c0")->OnConfirmedGameExitRequest(true);
    EXPECT_EQ(m_spManager->GetStoredTempCashGameInitialBuyInValueByInstance("c0"), 0);
    // The number of updates is compared and not just the value, so that even writing the same map
    // again would be noticed.
    const size_t nUpdates = settings.Updates().size();
    m_spModules->Find("tt77")->OnConfirmedGameExitRequest(true);
    EXPECT_EQ(settings.Updates().size(), nUpdates);
    EXPECT_EQ(m_spManager->GetStoredTempCashGameInitialBuyInValueByInstance("tt77"), 300);
}

} // namespace
