// The tournament monitor without HTTP: pull subscriptions, the list's parse and apply steps, the parse thread's
// order and its end, the lobby subscriptions with their bookkeeping and renewal, the cash lobby, settings and a
// stopped service.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/services/tournaments/support/CRecordingTournamentMonitor.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {
namespace {

using Monitor = ktvpokertest::CRecordingTournamentMonitor;
using Strings = std::vector<std::string>;
// The fixed clock of these tests. A confirmed lobby subscription is recorded with this time, which
// tells it from an unconfirmed one at 0.
constexpr int64_t kNow = 1'700'000'000;

CKtvVariant MonitorJson(const char* pszText)
{
    CKtvVariant value;
    dbread::ParseJsonText(pszText, value);
    return value;
}

// A server message record as the connection posts it (108996).
CKtvVariant ServerMessage(const char* pszTag, const char* pszFrom, const char* pszPayLoad)
{
    // A payload of {"level": 2} is wrapped as {"payLoad":{"level": 2}}, while null gives a message
    // without a payLoad member. The temporary string lives until the whole statement ends, so its
    // c_str() stays valid during the parse.
    CKtvVariant data = MonitorJson(pszPayLoad ? (std::string("{\"payLoad\":") + pszPayLoad + "}").c_str() : "{}");
    data.AddToMap("fromjid", TKtvString<char>(pszFrom));
    // The record is passed on as a shared pointer inside a variant, the form in which a 108996
    // carries its payload.
    auto spRecord = std::make_shared<CKtvVariant>();
    spRecord->AddToMap("data", std::move(data));
    spRecord->AddToMap("tag", TKtvString<char>(pszTag));
    return CKtvVariant(spRecord);
}

// A list at that time whose updates carry those names, each of sub-kind "s".
std::string List(int nTime, const Strings& vecNames)
{
    // List(20, {"b1", "b2"}) gives updatetime 20 and two updates whose payload n is b1 and b2.
    // Names are inserted without escaping, so they must hold no quotes or backslashes.
    std::string strList = "{\"updatetime\": " + std::to_string(nTime) + ", \"updates\": [";
    for (size_t i = 0; i < vecNames.size(); ++i)
        strList += (i ? "," : "") + std::string("{\"tags\": [\"trn\", \"s\"], \"payLoad\": {\"n\": \"") +
                   vecNames[i] + "\"}}";
    return strList + "]}";
}

// A monitor each of whose parses, once it has read its list, notes the list time it left and then waits for a
// permit before it returns: the parse thread's job stays in flight until the test lets it go.
class CGatedParseMonitor : public Monitor {
public:
    ~CGatedParseMonitor() override
    {
        // A parse may still be waiting at the gate; the large number of permits lets it and any
        // queued ones return. The callbacks have to end here because a running parse uses the
        // mutex and condition variable of this class, which are destroyed before the base class
        // is.
        Permit(1000);
        EndCallbacks();
    }
    void ParseReceivedCachedJson() override
    {
        // The real parse runs before the gate and outside its mutex, so when WaitFor() reports a
        // list as read, its text has been used and its outcome is already recorded.
        Monitor::ParseReceivedCachedJson();
        std::unique_lock<std::mutex> lock(m_mtxGate);
        // Counts the parses that have read their list and not yet returned. A second one arriving
        // while the first waits would raise the maximum to 2.
        m_nMostInside = std::max(m_nMostInside, ++m_nInside);
        m_vecTimes.push_back(GetUpdateTime());
        m_cvGate.notify_all();
        // Waiting releases the mutex, so Permit(), WaitFor() and Times() can go on meanwhile.
        // Permits are counted, so one given before the parse gets here is not lost.
        m_cvGate.wait(lock, [this] { return m_nPermits > 0; });
        --m_nPermits;
        --m_nInside;
        ++m_nFinished;
        m_cvGate.notify_all();
    }
    void Permit(int nPermits)
    {
        std::lock_guard<std::mutex> lock(m_mtxGate);
        m_nPermits += nPermits;
        m_cvGate.notify_all();
    }
    // Waits until that many parses have read their lists and that many have returned (generous deadline).
    bool WaitFor(size_t nRead, size_t nFinished)
    {
        std::unique_lock<std::mutex> lock(m_mtxGate);
        // Both numbers count from the monitor's creation and not from the last call: after a
        // restart, the third list is awaited with 3 and 3.
        return m_cvGate.wait_for(lock, std::chrono::seconds(20),
                                 [&] { return m_vecTimes.size() >= nRead && m_nFinished >= nFinished; });
    }
    // The list time each parse left, in the order they ran.
    std::vector<double> Times()
    {
        std::lock_guard<std::mutex> lock(m_mtxGate);
        return m_vecTimes;
    }
    int MostAtOnce()
    {
        std::lock_guard<std::mutex> lock(m_mtxGate);
        return m_nMostInside;
    }

private:
    // Guards the fields below, which the parse thread and the test's threads share.
    std::mutex m_mtxGate;
    std::condition_variable m_cvGate;
    int m_nPermits = 0;
    int m_nInside = 0;
    int m_nMostInside = 0;
    size_t m_nFinished = 0;
    std::vector<double> m_vecTimes;
};

// Runs the monitor without a listener pool, so no request leaves the process. Lists are put in as
// text, messages are given to OnMessage() by hand, and what the monitor sends or posts is read
// back from its records.
class TournamentMonitorServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDateTimeUtil::SetFixedTime(kNow);
        database->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
    }
    void TearDown() override
    {
        // The monitor ends while the clock is still fixed and before the database and request log
        // members go.
        spMonitor.reset();
        CDateTimeUtil::SetFixedTime(0);
    }
    void SetSetting(const char* pszKey, const char* pszValue)
    {
        database->m_config.m_values.AsMap()[pszKey] = std::make_shared<CKtvVariant>(TKtvString<char>(pszValue));
    }
    // Returns the monitor by its own type, while the fixture owns it through the base type. A
    // second call replaces and destroys the first monitor, so references from an earlier call must
    // not be used after it.
    template <typename TMonitor = Monitor>
    TMonitor& Started(bool bMonitorLoggedIn = true)
    {
        auto spMade = std::make_unique<TMonitor>();
        TMonitor& made = *spMade;
        spMonitor = std::move(spMade);
        // Set before the login message, because the start already tries to subscribe a lobby. With
        // false the SNGQueue lobby is recorded at time 0 without being sent.
        spMonitor->m_bMonitorLoggedIn = bMonitorLoggedIn;
        EXPECT_TRUE(spMonitor->InitializeService(CKtvVariant()));
        spMonitor->OnMessage(nullptr, 108993, CKtvVariant());
        EXPECT_EQ(Monitor::STATE_RUNNING, spMonitor->GetState());
        // Drops what the start itself sent, so that a test's first Take() shows the requests of
        // its own steps.
        requests.Take();
        return made;
    }
    // Parses the list text and delivers every 109015 it leads to.
    void ApplyList(const char* pszList)
    {
        // Calls the parse directly on the test's thread, so neither the parse thread nor a 109014
        // is involved.
        spMonitor->SetReceivedListText(pszList);
        spMonitor->ParseReceivedCachedJson();
        spMonitor->DeliverParseDone();
    }
    Strings AppliedNames()
    {
        Strings vec;
        // Joins name and sub-kind, such as b/b1. An update with a single tag has an empty sub-kind
        // and gives c/ with nothing after the slash.
        for (const auto& update : database->m_recording.Updates())
            vec.push_back(dbread::String(dbread::Find(update.payload, "n")) + "/" + update.strSubKind.c_str());
        return vec;
    }

    ktvpokertest::CScopedMonitorDatabase database;
    ktvpokertest::CMonitorRequestLog requests;
    std::unique_ptr<Monitor> spMonitor;
};

TEST_F(TournamentMonitorServiceTest, PullSubscriptionsAreCountedAndSubscribeTheDetailsOnce)
{
    Monitor& monitor = Started();
    // False does not mean refused here: both calls return it, and the count below is 2.
    EXPECT_FALSE(monitor.SubscribeMTTForPulling(7));
    EXPECT_FALSE(monitor.SubscribeMTTForPulling(7));
    EXPECT_EQ(2, monitor.GetPullSubscriptionCount(7));
    EXPECT_EQ((Strings{"details_subscribe {\"id\":7,\"limitplayerupdates\":true,\"type\":\"MTT\"} monitorjid"}),
              requests.Take());
    const auto records = monitor.GetPullRecords(7);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(1u, records.count("players"));
    EXPECT_EQ(1u, records.count("status"));
    // The interval a record starts with, before an answer has brought a max-age.
    EXPECT_EQ(10, records.at("players").nInterval);

    struct SCase {
        bool bResult;
        Strings vecSent;
    };
    // Starting from a count of 2: the first call leaves 1 and sends nothing, the second reaches 0
    // and unsubscribes the details, and the third finds no subscription and returns false.
    const SCase cases[] = {
        {true, {}},
        {true, {"details_unsubscribe {\"ids\":[7]} monitorjid"}},
        {false, {}},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(c.bResult, monitor.UnsubscribeMTTFromPulling(7));
        EXPECT_EQ(c.vecSent, requests.Take());
    }
    EXPECT_EQ(0, monitor.GetPullSubscriptionCount(7));
}

TEST_F(TournamentMonitorServiceTest, AListIsAppliedFromItsLastUpdateOnePerMessageThenSubscribesTheLobby)
{
    Monitor& monitor = Started();
    monitor.ClearRecords();
    ApplyList("{\"updatetime\": 100.5, \"updates\": [{\"tags\": [\"trn\", \"a1\"], \"payLoad\": {\"n\": \"a\"}},"
              "{\"tags\": [\"trn\", \"b1\"], \"payLoad\": {\"n\": \"b\"}}, {\"tags\": [\"trn\"], \"payLoad\": {\"n\": "
              "\"c\"}}, {\"payLoad\": {\"n\": \"untagged\"}}]}");
    EXPECT_EQ((Strings{"c/", "b/b1", "a/a1"}), AppliedNames()) << "the element without tags is not applied";
    // One 109015 per pending element, with the untagged one using up a message too: four elements
    // give four, and the apply that empties the list posts 109034.
    EXPECT_EQ((std::vector<int>{109015, 109015, 109015, 109015, 109034}), monitor.PostIds());
    for (const auto& update : database->m_recording.Updates())
        EXPECT_EQ(100.5, update.dTime);
    EXPECT_EQ(101u, monitor.GetLastListTime());
    EXPECT_EQ((Strings{"lobby_subscribe {\"lastupdatetime\":100,\"level\":2,\"type\":\"MTT\"} monitorjid"}),
              requests.Take());
    // The recorded time keeps its fraction, while the request carries 100 and the last list time
    // is 101.
    EXPECT_EQ(100.5, monitor.GetLobbySubscriptions().at("MTT"));

    // The same list again: nothing applied, the list counts as applied.
    monitor.ClearRecords();
    // The time alone makes it the same list. Its update x differs from what was applied before and
    // is still ignored.
    ApplyList("{\"updatetime\": 100.5, \"updates\": [{\"tags\": [\"trn\", \"x\"], \"payLoad\": {\"n\": \"x\"}}]}");
    EXPECT_EQ(3u, database->m_recording.Updates().size());
    EXPECT_EQ((std::vector<int>{109034}), monitor.PostIds());
    EXPECT_EQ(0u, monitor.GetPendingUpdatesCount());

    // A new list without updates subscribes the lobby from its time.
    monitor.ClearRecords();
    // With nothing to apply no message is posted, so the subscription is sent without the 109015
    // steps.
    ApplyList("{\"updatetime\": 200.25, \"updates\": []}");
    EXPECT_TRUE(monitor.PostIds().empty());
    EXPECT_EQ((Strings{"lobby_subscribe {\"lastupdatetime\":200,\"level\":2,\"type\":\"MTT\"} monitorjid"}),
              requests.Take());
}

TEST_F(TournamentMonitorServiceTest, ChangedListsAreParsedOneAtATimeInTheOrderTheyCame)
{
    CGatedParseMonitor& monitor = Started<CGatedParseMonitor>();
    monitor.ClearRecords();
    monitor.SetReceivedListText(List(10, {"a1"}));
    EXPECT_EQ(-1, monitor.OnMessage(nullptr, 109014, CKtvVariant())) << "handed to the parse thread";
    // The parse must have read the first text before SetReceivedListText() replaces it, or list 10
    // would be lost. This wait makes sure of that.
    ASSERT_TRUE(monitor.WaitFor(1, 0));
    // The next list comes while the first parse is still in flight: it waits for it.
    monitor.SetReceivedListText(List(20, {"b1", "b2"}));
    monitor.OnMessage(nullptr, 109014, CKtvVariant());
    // Gives a wrongly started second parse time to show up. If none does, the short sleep cannot
    // make the test fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ((std::vector<double>{10}), monitor.Times()) << "no second parse beside the first";
    monitor.Permit(1);
    ASSERT_TRUE(monitor.WaitFor(2, 1));
    monitor.SetReceivedListText(List(30, {"c1", "c2", "c3"}));
    monitor.OnMessage(nullptr, 109014, CKtvVariant());
    // One permit for list 20, which is waiting at the gate, and one for list 30 behind it.
    monitor.Permit(2);
    ASSERT_TRUE(monitor.WaitFor(3, 3));
    EXPECT_EQ((std::vector<double>{10, 20, 30}), monitor.Times());
    EXPECT_EQ(1, monitor.MostAtOnce());
    // The three messages have been recorded but not delivered, so nothing has been applied so far.
    EXPECT_EQ((std::vector<int>{109015, 109015, 109015}), monitor.PostIds());
    // The last list's updates are the ones pending when the root window comes to them.
    monitor.DeliverParseDone();
    // Lists 10 and 20 were replaced before their messages were delivered, so a1, b1 and b2 never
    // appear. Messages beyond the three updates find nothing pending.
    EXPECT_EQ((Strings{"c3/s", "c2/s", "c1/s"}), AppliedNames());
    EXPECT_EQ(30.0, monitor.GetUpdateTime());
}

TEST_F(TournamentMonitorServiceTest, DestroyWaitsForTheParseInFlightAndTheListsBeforeTheStopAndNoneAfterIt)
{
    CGatedParseMonitor& monitor = Started<CGatedParseMonitor>();
    monitor.ClearRecords();
    monitor.SetReceivedListText(List(10, {"a1", "a2"}));
    monitor.OnMessage(nullptr, 109014, CKtvVariant());
    ASSERT_TRUE(monitor.WaitFor(1, 0));
    // Asked for before the stop: parsed before the destroy returns.
    monitor.SetReceivedListText(List(20, {"b1", "b2"}));
    monitor.OnMessage(nullptr, 109014, CKtvVariant());
    std::atomic<bool> bDestroyed{false};
    // On a thread of its own, because the destroy blocks until the gated parses return and the
    // permits for them come from this thread.
    std::thread destroy([&] {
        monitor.DestroyService();
        bDestroyed = true;
    });
    // The state turns to stopped before the destroy begins to wait, so it can be seen here while a
    // parse is still held.
    for (int i = 0; i < 2000 && monitor.GetState() != Monitor::STATE_STOPPED; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(Monitor::STATE_STOPPED, monitor.GetState());
    // A changed list's message the root window comes to after the stop is not parsed.
    EXPECT_EQ(-1, monitor.OnMessage(nullptr, 109014, CKtvVariant()));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(bDestroyed.load()) << "the destroy waits for the parse in flight";
    // One permit for list 10, held at the gate, and one for list 20, queued before the stop. With
    // fewer, the join below would not return.
    monitor.Permit(2);
    destroy.join();
    EXPECT_EQ((std::vector<double>{10, 20}), monitor.Times()) << "each list parsed once, in order, none after";
    // List 10 was parsed before it reached the gate, while the service still ran, so its message
    // had been posted. List 20 was parsed after the stop and posts none.
    EXPECT_EQ((std::vector<int>{109015}), monitor.PostIds()) << "only the list parsed while running is announced";
    EXPECT_EQ(2u, monitor.GetPendingUpdatesCount()) << "the second list's updates, kept for the next start";

    // The next start's first list starts the parse thread again.
    monitor.ClearRecords();
    monitor.OnMessage(nullptr, 108993, CKtvVariant());
    ASSERT_EQ(Monitor::STATE_RUNNING, monitor.GetState());
    monitor.SetReceivedListText(List(30, {"c1"}));
    monitor.OnMessage(nullptr, 109014, CKtvVariant());
    monitor.Permit(1);
    ASSERT_TRUE(monitor.WaitFor(3, 3));
    EXPECT_EQ((std::vector<double>{10, 20, 30}), monitor.Times());
    monitor.DeliverParseDone();
    // List 30 has replaced b1 and b2, the updates kept over the stop, so they are not applied.
    EXPECT_EQ((Strings{"c1/s"}), AppliedNames());
    EXPECT_EQ((std::vector<int>{109015, 109034}), monitor.PostIds());
}

// A double outside the range of uint64_t cannot be converted by a plain cast, which is undefined
// behaviour, so such times are held at the range's ends. Inside it, 41.2 is rounded up to 42 as
// the last list time and down to 41 in the request.
TEST_F(TournamentMonitorServiceTest, ListTimesOutsideTheSecondsRangeAreHeldAtItsEnds)
{
    struct SCase {
        const char* pszTime;
        uint64_t ullLastListTime;
        const char* pszLastUpdateTime;
    };
    const SCase cases[] = {
        {"1e308", UINT64_MAX, "18446744073709551615"},
        {"-7.5", 0, "0"},
        {"41.2", 42, "41"},
    };
    for (const SCase& c : cases) {
        // A new monitor for each case, so that no list time is left over from the case before.
        Monitor& monitor = Started();
        ApplyList((std::string("{\"updatetime\": ") + c.pszTime + ", \"updates\": [{\"tags\": [\"t\", \"s\"]}]}").c_str());
        EXPECT_EQ(c.ullLastListTime, monitor.GetLastListTime()) << c.pszTime;
        const Strings vecSent = requests.Take();
        ASSERT_FALSE(vecSent.empty()) << c.pszTime;
        EXPECT_EQ(std::string("lobby_subscribe {\"lastupdatetime\":") + c.pszLastUpdateTime +
                      ",\"level\":2,\"type\":\"MTT\"} monitorjid",
                  vecSent.back());
    }
}

TEST_F(TournamentMonitorServiceTest, UnusableListsApplyNothingAndBadTextIsLogged)
{
    struct SCase {
        const char* pszList;
        Strings vecLog;
    };
    std::string strHuge = "{\"updates\": [";
    // MAX_LIST_UPDATES elements with a comma and one more without give the smallest list that is
    // refused for its size.
    for (size_t i = 0; i < Monitor::MAX_LIST_UPDATES; ++i)
        strHuge += "{},";
    strHuge += "{}]}";
    // Updates that are a map or a string are passed over without a log line. The number logged for
    // bad text is its length: [1, 2] has 6 characters and not json has 8.
    const SCase cases[] = {
        {"{\"updatetime\": 5, \"updates\": {\"tags\": [\"a\", \"b\"]}}", {}},
        {"{\"updatetime\": 6, \"updates\": \"none\"}", {}},
        {"[1, 2]", {"[Tournaments Cache] Received cache file is in incorrect format (6)"}},
        {"not json", {"[Tournaments Cache] Received cache file is in incorrect format (8)"}},
        {strHuge.c_str(),
         {"[Tournaments Cache] Received cache file holds too many updates (" +
          std::to_string(Monitor::MAX_LIST_UPDATES + 1) + ")"}},
    };
    // One monitor takes all the cases in turn, so the records are cleared before each.
    Monitor& monitor = Started();
    for (const SCase& c : cases) {
        monitor.ClearRecords();
        ApplyList(c.pszList);
        EXPECT_TRUE(monitor.PostIds().empty()) << c.pszList;
        EXPECT_EQ(c.vecLog, monitor.LogLines()) << c.pszList;
        EXPECT_EQ(0u, monitor.GetPendingUpdatesCount());
    }
    EXPECT_TRUE(database->m_recording.Updates().empty());
}

// Seeded runs of new lists, the same list again and single applies, each step checked against a model of the
// pending list: a new list replaces what is left of the last one, the same list again leaves nothing pending, and
// each apply takes the last update not yet applied.
TEST_F(TournamentMonitorServiceTest, ListsAndAppliesInAnyOrderApplyWhatAModelOfThePendingListApplies)
{
    Monitor& monitor = Started();
    // The fixed seed gives the same steps in every run, so a failure reported for some step can be
    // repeated.
    std::mt19937 random(20270104);
    Strings vecPending;
    Strings vecApplied;
    int nTime = 0;
    for (int nStep = 0; nStep < 400; ++nStep) {
        // Of six kinds, 0 is a new list, 1 the same list again and the other four an apply. Kind 1
        // before the first list has nothing to repeat and makes a new list instead.
        const unsigned nKind = random() % 6;
        if (nKind == 0 || (nKind == 1 && nTime == 0)) {
            Strings vecNames;
            // Draws the length once, from 0 to 4, so lists without updates occur as well.
            for (unsigned i = random() % 5; i > 0; --i)
                vecNames.push_back("n" + std::to_string(nStep) + "_" + std::to_string(i));
            // Has to change with each new list: with an unchanged time the monitor would take it
            // for the same list and leave nothing pending.
            nTime += 10;
            monitor.SetReceivedListText(List(nTime, vecNames));
            monitor.ParseReceivedCachedJson();
            vecPending = vecNames;
        } else if (nKind == 1) {
            // The name is new but the time is not, so a same... entry among the applied names
            // would mean that the list had been taken as a new one.
            monitor.SetReceivedListText(List(nTime, {"same" + std::to_string(nStep)}));
            monitor.ParseReceivedCachedJson();
            vecPending.clear();
        } else {
            // One message applies at most one update. The follow-up message it posts is recorded
            // and not delivered, so the step stays a single apply.
            monitor.OnMessage(nullptr, Monitor::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_PARSE_DONE, CKtvVariant());
            if (!vecPending.empty()) {
                vecApplied.push_back(vecPending.back() + "/s");
                vecPending.pop_back();
            }
        }
        // Both comparisons are fatal, so the run stops at the first step where monitor and model
        // part.
        ASSERT_EQ(vecPending.size(), monitor.GetPendingUpdatesCount()) << "step " << nStep;
        ASSERT_EQ(vecApplied, AppliedNames()) << "step " << nStep;
    }
}

TEST_F(TournamentMonitorServiceTest, LobbyConfirmationsCountOnlyFromTheMonitorAtLevelTwo)
{
    struct SCase {
        const char* pszTag;
        const char* pszFrom;
        const char* pszPayLoad;
        const char* pszType; // recorded at now, or null for nothing recorded
    };
    // The part of the sender after the slash does not matter, the part before it must be
    // monitorjid. A lobby_subscribe needs its type and level 2, while a sngupdate counts for
    // SNGQueue without a payload.
    const SCase cases[] = {
        {"lobby_subscribe", "monitorjid/res1", "{\"type\": \"SNGQueue\", \"level\": 2}", "SNGQueue"},
        {"lobby_subscribe", "monitorjid", "{\"type\": \"MTT\", \"level\": 2}", "MTT"},
        {"lobby_subscribe", "statusjid/res1", "{\"type\": \"MTT\", \"level\": 2}", nullptr},
        {"lobby_subscribe", "monitorjid/res1", "{\"type\": \"MTT\", \"level\": 1}", nullptr},
        {"lobby_subscribe", "monitorjid/res1", "{\"level\": 2}", nullptr},
        {"sngupdate", "monitorjid/res1", nullptr, "SNGQueue"},
        {"sngupdate", "other/res1", nullptr, nullptr},
    };
    for (const SCase& c : cases) {
        Monitor& monitor = Started(false);
        EXPECT_EQ(0.0, monitor.GetLobbySubscriptions().at("SNGQueue")) << "recorded when it could not be sent";
        EXPECT_EQ(-1, monitor.OnMessage(nullptr, 108996, ServerMessage(c.pszTag, c.pszFrom, c.pszPayLoad)));
        const auto lobbies = monitor.GetLobbySubscriptions();
        // The count is looked at before at(), which throws for a lobby that is not there.
        const bool bRecorded = c.pszType && lobbies.count(c.pszType) && lobbies.at(c.pszType) == double(kNow);
        EXPECT_EQ(c.pszType != nullptr, bRecorded) << c.pszTag << " " << c.pszFrom;
        // A message for another lobby, or a refused one, must leave the SNGQueue entry at 0.
        if (!c.pszType || std::string(c.pszType) != "SNGQueue") {
            EXPECT_EQ(0.0, lobbies.at("SNGQueue"));
        }
    }
    // The cash games list, from any sender, renews the cash lobby.
    spMonitor->OnMessage(nullptr, 108996, ServerMessage("getcashgames", "statusjid/x", "{}"));
    EXPECT_EQ((Strings{"lobby_subscribe {} cashmonjid"}), requests.Take());
}

TEST_F(TournamentMonitorServiceTest, AMonitorReconnectionRenewsEverySubscription)
{
    // A known cash game is the condition for the cash lobby's renewal at the end of the test.
    database->m_cashGames.Add(1, "holdem", "cash", "nl", 0);
    Monitor& monitor = Started(false);
    // Subscribed as 9 and then 4, while the renewal below asks for 4 first: it goes by id and not
    // by the order of the calls.
    monitor.SubscribeMTTForPulling(9);
    monitor.SubscribeMTTForPulling(4);
    // Confirms the MTT lobby at kNow and leaves SNGQueue unconfirmed, so the renewal asks for the
    // first from kNow and for the second from 0.
    monitor.OnMessage(nullptr, 108996,
                      ServerMessage("lobby_subscribe", "monitorjid/r", "{\"type\": \"MTT\", \"level\": 2}"));
    requests.Take();
    monitor.m_bMonitorLoggedIn = true;
    monitor.OnMessage(nullptr, 108995, MonitorJson("{\"state\": 2, \"disconnectionReason\": 0}"));
    EXPECT_TRUE(requests.Take().empty()) << "not logged in yet";
    monitor.OnMessage(nullptr, 108995, MonitorJson("{\"state\": 3, \"disconnectionReason\": 0}"));
    EXPECT_EQ((Strings{"getregistrations {\"include_details\":true} monitorjid",
                       "lobby_subscribe {\"lastupdatetime\":" + std::to_string(kNow) +
                           ",\"level\":2,\"type\":\"MTT\"} monitorjid",
                       "lobby_subscribe {\"lastupdatetime\":0,\"level\":2,\"type\":\"SNGQueue\"} monitorjid",
                       "details_subscribe {\"id\":4,\"limitplayerupdates\":true,\"type\":\"MTT\"} monitorjid",
                       "details_subscribe {\"id\":9,\"limitplayerupdates\":true,\"type\":\"MTT\"} monitorjid"}),
              requests.Take());
    // The master connection back renews the cash lobby while cash games are known.
    monitor.OnMessage(nullptr, 108994, MonitorJson("{\"state\": 3}"));
    EXPECT_TRUE(requests.Take().empty()) << "no reason given";
    // A reason of 0 counts as given; what the message before lacked was the member itself.
    monitor.OnMessage(nullptr, 108994, MonitorJson("{\"state\": 3, \"disconnectionReason\": 0}"));
    EXPECT_EQ((Strings{"lobby_subscribe {} cashmonjid"}), requests.Take());
}

TEST_F(TournamentMonitorServiceTest, AStartSubscribesTheLobbiesItCanAndRefusesASecondStart)
{
    database->m_cashGames.Add(1, "holdem", "cash", "nl", 0);
    // Made by hand, because Started() throws away the very requests this test compares.
    spMonitor = std::make_unique<Monitor>();
    ASSERT_TRUE(spMonitor->InitializeService(CKtvVariant()));
    EXPECT_TRUE(spMonitor->StartService()) << "without a listener pool it runs without HTTP";
    // The MTT lobby is not among them: it is subscribed after a list has been taken, from that
    // list's time.
    EXPECT_EQ((Strings{"lobby_subscribe {} cashmonjid", "getregistrations {\"include_details\":true} monitorjid",
                       "lobby_subscribe {\"lastupdatetime\":0,\"level\":2,\"type\":\"SNGQueue\"} monitorjid"}),
              requests.Take());
    EXPECT_FALSE(spMonitor->StartService());
    // Any pointer that is not null will do, and it must not be used as a display object. Without
    // one, 108992 would stop the service, as in the next test.
    EXPECT_EQ(-1, spMonitor->OnMessage(reinterpret_cast<libzarn::IDisplayObject*>(this), 108992, CKtvVariant()));
    EXPECT_EQ(Monitor::STATE_RUNNING, spMonitor->GetState()) << "messages of display objects are not the service's";
}

TEST_F(TournamentMonitorServiceTest, AStoppedServiceAppliesNothing)
{
    Monitor& monitor = Started();
    monitor.SubscribeMTTForPulling(3);
    monitor.SetReceivedListText("{\"updatetime\": 10, \"updates\": [{\"tags\": [\"t\", \"s\"], \"payLoad\": {}}]}");
    // Leaves one update pending, with its 109015 recorded but not yet delivered when the logout
    // comes.
    monitor.ParseReceivedCachedJson();
    monitor.OnMessage(nullptr, 108992, CKtvVariant());
    EXPECT_EQ(Monitor::STATE_STOPPED, monitor.GetState());
    EXPECT_EQ(0, monitor.GetPullSubscriptionCount(3));
    EXPECT_TRUE(monitor.GetLobbySubscriptions().empty());
    // Removes the parse's own 109015 from the records, so the check below sees just what the
    // stopped service posts.
    monitor.ClearRecords();
    EXPECT_EQ(0, monitor.OnMessage(nullptr, 109015, CKtvVariant()));
    EXPECT_TRUE(database->m_recording.Updates().empty());
    EXPECT_TRUE(monitor.PostIds().empty());
    EXPECT_EQ(1u, monitor.GetPendingUpdatesCount()) << "kept for the next start";
}

TEST_F(TournamentMonitorServiceTest, OnlyLongEnoughAddressesAreUsedAndThePulledOneSelectsItsMode)
{
    struct SCase {
        const char* pszPulled;
        int nMode;
    };
    // The middle address has 9 characters and is passed over, the last has 11 and is used. Both
    // begin alike, so it is the length that decides.
    const SCase cases[] = {
        {"", Monitor::MODE_CACHED_LIST},
        {"https://a", Monitor::MODE_CACHED_LIST},
        {"https://a/b", Monitor::MODE_PULLED},
    };
    for (const SCase& c : cases) {
        SetSetting("httptourmon", c.pszPulled);
        // A local monitor that is never started is enough, because the mode is settled in
        // InitializeService().
        Monitor monitor;
        EXPECT_TRUE(monitor.InitializeService(CKtvVariant()));
        EXPECT_EQ(c.nMode, monitor.GetMode()) << c.pszPulled;
    }
}

} // namespace
} // namespace ktvpokerlib
