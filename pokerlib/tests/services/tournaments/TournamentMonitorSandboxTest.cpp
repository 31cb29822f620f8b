// The tournament monitor against the sandbox's HTTPS service: the cached list applied and revalidated, its
// failures retried and given up, a logout during a retry, the pulled list with the tournament records, and
// subscriptions from several threads while the pull thread runs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/services/tournaments/support/CRecordingTournamentMonitor.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {
namespace {

using namespace std::chrono_literals;
using Monitor = ktvpokertest::CRecordingTournamentMonitor;
using Posts = std::vector<Monitor::SPost>;
using Strings = std::vector<std::string>;
using ktvsandbox::CSandboxControl;
// The fixed clock at the start of a test. Tests make a pull due by setting this time plus some
// seconds, so intervals of 30 s or 600 s need no real waiting.
constexpr int64_t kSandboxNow = 1'700'000'000;

// Three updates named a, b and c in that order, so an apply from the last one shows as c, b, a.
// The fractional time tells the two roundings apart: 100.5 becomes 101 as the last list time and
// 100 in the lobby subscription.
const char* const kExampleList =
    "{\"updatetime\": 100.5, \"updates\": [{\"tags\": [\"trn\", \"a1\"], \"payLoad\": {\"n\": \"a\"}},"
    "{\"tags\": [\"trn\", \"b1\"], \"payLoad\": {\"n\": \"b\"}}, {\"tags\": [\"trn\", \"c1\"], \"payLoad\": {\"n\": "
    "\"c\"}}]}";

size_t CountOf(const Posts& vecPosts, int nId)
{
    return static_cast<size_t>(std::count_if(vecPosts.begin(), vecPosts.end(), [&](const auto& p) { return p.nId == nId; }));
}

// Routes, request records and scratch files are kept apart by an owner string that is part of the
// paths. A test sets its settings and routes first, then calls Make() and starts the service, and
// plays the root window itself by passing recorded messages to OnMessage().
class TournamentMonitorSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKtvHttpListener2::SetGlobalCABundleFile(state.caFile);
        const std::string strTest = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id separates test processes running side by side, and the counter separates
        // repeated runs of one test inside a process, so neither sees the other's routes or
        // requests.
        static std::atomic<int> s_nRun{0};
        owner = "tmon-" + std::to_string(getpid()) + "-" + std::to_string(++s_nRun) + "-" + strTest;
        scratch = std::string(KTV_SANDBOX_SCRATCH_DIR) + "/" + owner;
        // A process id can come round again, so files left under the same name are removed before
        // the directory is made.
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch + "/mon");
        // SetSetting() writes through AsMap(), so the configuration has to hold a map, and a fresh
        // one drops the settings of an earlier test.
        database->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
        ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
        // The listener pool is the one service the monitor can find here; other ids get false. The
        // lambda captures the fixture, which is why TearDown() has to take it back.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IHttpListenerPoolService::IID) != 0)
                return false;
            *ppService = static_cast<IHttpListenerPoolService*>(&pool);
            return true;
        });
        // Retries are timed by this juggler, so they move on when a test calls AdvanceTime() and
        // not with real time.
        CKtvPokerDBScheduler::SetJuggler(spJuggler);
        CDateTimeUtil::SetFixedTime(kSandboxNow);
    }
    void TearDown() override
    {
        // The monitor goes first, while the juggler, the fixed clock, the service query and the
        // pool it works with are still in place. The pool is destroyed after the query that hands
        // it out has been withdrawn.
        spMonitor.reset();
        CKtvPokerDBScheduler::SetJuggler(nullptr);
        CDateTimeUtil::SetFixedTime(0);
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        pool.DestroyService();
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    }
    std::string Path(const std::string& strName) const { return "/t/" + owner + "/" + strName; }
    std::string Url(const std::string& strName) const { return state.httpsBase + Path(strName); }
    // InitializeService() picks the mode from the configured address, so settings have to be made
    // before Make().
    void SetSetting(const char* pszKey, const std::string& strValue)
    {
        database->m_config.m_values.AsMap()[pszKey] = std::make_shared<CKtvVariant>(TKtvString<char>(strValue));
    }
    // Adds routes given as JSON objects without owner.
    void Route(const std::vector<std::string>& vecRoutes)
    {
        // Cuts the opening brace off each route and puts the owner in front: {"path":"/x"} becomes
        // {"owner":"o","path":"/x"}. A route must therefore start with its brace and have at least
        // one member, or the added comma would break the JSON.
        std::string strJson = "{\"routes\":[";
        for (size_t i = 0; i < vecRoutes.size(); ++i)
            strJson += (i ? ",{\"owner\":" : "{\"owner\":") + CSandboxControl::Quote(owner) + "," +
                       vecRoutes[i].substr(1);
        control.Call("POST", "/_sandbox/http/routes", strJson + "]}");
    }
    void ServeList(const std::string& strName, int nStatus, const std::string& strBody, const std::string& strHeaders)
    {
        // Path and body are quoted here, but strHeaders goes in as it is and must already be the
        // text of a JSON object, "{}" for no headers.
        Route({"{\"path\":" + CSandboxControl::Quote(Path(strName)) + ",\"status\":" + std::to_string(nStatus) +
               ",\"body\":" + CSandboxControl::Quote(strBody) + ",\"headers\":" + strHeaders + "}"});
    }
    std::vector<ktvsandbox::SSandboxHttpRecord> Gets(const std::string& strName, size_t nAtLeast)
    {
        // Gives up after 20 s, so callers check the size they get. They pass 0 to count the
        // requests recorded so far.
        return control.HttpRequests({{"method", "GET"}, {"path", Path(strName)}}, nAtLeast, 20s);
    }
    Monitor& Make()
    {
        spMonitor = std::make_unique<Monitor>();
        // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and
        // cannot stand in a function that returns one.
        EXPECT_TRUE(spMonitor->InitializeService(CKtvVariant()));
        return *spMonitor;
    }
    // Waits for the changed list, parses it on the parse thread and applies it.
    void ReceiveAndApplyList()
    {
        // The monitor's posts are recorded, not delivered, so the test waits for 109014 and hands
        // it over itself. A failed ASSERT leaves just this helper; the test body then goes on to
        // its own checks.
        ASSERT_TRUE(spMonitor->WaitForPosts([](const Posts& v) { return CountOf(v, 109014) >= 1; }));
        spMonitor->OnMessage(nullptr, 109014, CKtvVariant());
        ASSERT_TRUE(spMonitor->WaitForPosts([](const Posts& v) { return CountOf(v, 109015) >= 1; }));
        // The parse thread is ended before the done messages are delivered, so the updates are
        // applied here, on the test's thread, with no parse beside them.
        spMonitor->DestroyParseThread();
        spMonitor->DeliverParseDone();
    }
    Strings AppliedNames()
    {
        Strings vec;
        for (const auto& update : database->m_recording.Updates())
            vec.push_back(dbread::String(dbread::Find(update.payload, "n")));
        return vec;
    }
    // Waits for the log to hold that many lines.
    Strings LogAfter(size_t nLines)
    {
        // Polls for about 20 s (2000 times 10 ms) and then returns whatever is there, so callers
        // compare the size before they look at the last line.
        for (int i = 0; i < 2000 && spMonitor->LogLines().size() < nLines; ++i)
            std::this_thread::sleep_for(10ms);
        return spMonitor->LogLines();
    }

    // Has to stay above control: members are initialised in the order of their declaration, and
    // control is built from state.
    ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl control{state};
    ktvpokertest::CScopedMonitorDatabase database;
    ktvpokertest::CMonitorRequestLog requests;
    CHttpListenerPoolService pool;
    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<Monitor> spMonitor;
    std::string owner;
    std::string scratch;
};

TEST_F(TournamentMonitorSandboxTest, TheCachedListIsAppliedLastFirstAndRevalidatedAfterARestart)
{
    SetSetting("tourupdates", Url("list.json"));
    // The escapes give the header value "l1" with its quotes, which belong to an entity tag. The
    // later check on If-None-Match expects the quotes too.
    ServeList("list.json", 200, kExampleList, "{\"ETag\":\"\\\"l1\\\"\"}");
    Monitor& monitor = Make();
    ASSERT_TRUE(monitor.StartService());
    ReceiveAndApplyList();
    EXPECT_EQ((Strings{"c", "b", "a"}), AppliedNames());
    EXPECT_EQ(1u, CountOf(monitor.Posts(), 109034));
    EXPECT_EQ(101u, monitor.GetLastListTime());
    const Strings vecRequests = requests.Take();
    // The last request is the one compared, because starting the service has already sent requests
    // of its own.
    EXPECT_EQ("lobby_subscribe {\"lastupdatetime\":100,\"level\":2,\"type\":\"MTT\"} monitorjid", vecRequests.back());
    EXPECT_EQ((Strings{"[Tournaments Cache] Requesting cached Tournaments",
                       "[Tournaments Cache] Cache file received (" + std::to_string(std::strlen(kExampleList)) + ")"}),
              monitor.LogLines());

    // After a logout the kept tag is sent; the 304 subscribes the lobby from the kept time.
    monitor.OnMessage(nullptr, 108992, CKtvVariant());
    // The old route is removed before the same path gets its new answer. That answer is a 304
    // whatever the request says, so it is the header check below that proves the request was
    // conditional.
    control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    ServeList("list.json", 304, "", "{}");
    monitor.ClearRecords();
    ASSERT_TRUE(monitor.StartService());
    const auto vecGets = Gets("list.json", 2);
    ASSERT_EQ(2u, vecGets.size());
    // The sandbox still holds the request of the first start: index 0 is that one, sent without a
    // tag, and index 1 is the one after the logout.
    EXPECT_EQ(0u, vecGets[0].headers.count("If-None-Match"));
    EXPECT_EQ("\"l1\"", vecGets[1].headers.at("If-None-Match"));
    const std::string strSubscribe = "lobby_subscribe {\"lastupdatetime\":100,\"level\":2,\"type\":\"MTT\"} monitorjid";
    Strings vecAfter;
    // Take() hands out requests once, so the batches are collected in vecAfter; looking at the
    // newest batch alone could miss the subscription among them.
    for (int i = 0; i < 2000 && std::find(vecAfter.begin(), vecAfter.end(), strSubscribe) == vecAfter.end(); ++i) {
        std::this_thread::sleep_for(10ms);
        for (const std::string& s : requests.Take())
            vecAfter.push_back(s);
    }
    EXPECT_NE(vecAfter.end(), std::find(vecAfter.begin(), vecAfter.end(), strSubscribe));
    EXPECT_TRUE(monitor.PostIds().empty()) << "an unchanged list is not parsed";
}

// Covers the four tries for a list that answers 500 each time. A retry waits 3000 ms of juggler
// time, and after the fourth failure the monitor gives up the file and subscribes with
// lastupdatetime 0.
TEST_F(TournamentMonitorSandboxTest, ThreeFailuresAreRetriedAndTheFourthAsksTheServerForTheFullList)
{
    SetSetting("tourupdates", Url("down.json"));
    ServeList("down.json", 500, "down", "{}");
    Monitor& monitor = Make();
    ASSERT_TRUE(monitor.StartService());
    for (size_t nTry = 1; nTry <= 3; ++nTry) {
        // A try logs two lines, its request and its failure, so try 2 is over at 4 lines and try 4
        // at 8. Waiting for them comes before AdvanceTime(): time advanced before the failure is
        // handled would not count towards the retry.
        ASSERT_EQ(nTry * 2, LogAfter(nTry * 2).size());
        EXPECT_EQ("[Tournaments Cache] Download failed with 22/500, retrying", monitor.LogLines().back());
        // 2999 ms must not bring the retry and one more millisecond must, which pins the wait to
        // exactly 3000 ms.
        spJuggler->AdvanceTime(2999);
        EXPECT_EQ(nTry, Gets("down.json", 0).size()) << "the retry waits its 3000 ms";
        spJuggler->AdvanceTime(1);
        ASSERT_EQ(nTry + 1, Gets("down.json", nTry + 1).size());
    }
    ASSERT_EQ(8u, LogAfter(8).size());
    EXPECT_EQ("[Tournaments Cache] Download failed with 22/500, requesting full list from the server",
              monitor.LogLines().back());
    const Strings vecRequests = requests.Take();
    ASSERT_FALSE(vecRequests.empty());
    EXPECT_EQ("lobby_subscribe {\"lastupdatetime\":0,\"level\":2,\"type\":\"MTT\"} monitorjid", vecRequests.back());
    EXPECT_EQ(300, monitor.GetListInterval());
    // More than three times the retry wait, so a fifth try would have been due by now.
    spJuggler->AdvanceTime(10000);
    EXPECT_EQ(4u, Gets("down.json", 0).size()) << "no fifth try";
}

TEST_F(TournamentMonitorSandboxTest, ALogoutDuringARetryLeavesTheNextLoginItsList)
{
    SetSetting("tourupdates", Url("late.json"));
    ServeList("late.json", 503, "", "{}");
    Monitor& monitor = Make();
    ASSERT_TRUE(monitor.StartService());
    ASSERT_EQ(2u, LogAfter(2).size());
    // The failure has been logged, so a retry is waiting when the logout arrives.
    monitor.OnMessage(nullptr, 108992, CKtvVariant());
    control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    ServeList("late.json", 200, kExampleList, "{}");
    // Past the 3000 ms a retry waits. The route answers 200 by now, so a retry that had survived
    // the logout would show as a second request.
    spJuggler->AdvanceTime(5000);
    EXPECT_EQ(1u, Gets("late.json", 0).size()) << "the retry went with the logout";
    EXPECT_EQ(Monitor::STATE_STOPPED, monitor.GetState());
    ASSERT_TRUE(monitor.StartService());
    ReceiveAndApplyList();
    EXPECT_EQ((Strings{"c", "b", "a"}), AppliedNames());
}

TEST_F(TournamentMonitorSandboxTest, ThePulledModePullsEachSubscribedTournamentsRecordsConditionally)
{
    SetSetting("httptourmon", Url("mon"));
    // The file names are the record types: with 7 subscribed, the monitor asks for mon/7/players
    // and mon/7/status, and the prefix route below answers from this directory.
    std::filesystem::create_directories(scratch + "/mon/7");
    std::ofstream(scratch + "/mon/7/players") << "{\"players\": [1, 2]}";
    std::ofstream(scratch + "/mon/7/status") << "{\"status\": \"running\"}";
    Route({"{\"prefix\":" + CSandboxControl::Quote(Path("mon/")) + ",\"dir\":" +
           CSandboxControl::Quote(scratch + "/mon") + ",\"headers\":{\"Cache-Control\":\"max-age=30\"}}"});
    // The list address gets a route of its own with a max-age of 600, against 30 for the records,
    // so the test can tell whose answer set which interval.
    ServeList("mon/", 200, "{\"updatetime\": 7, \"updates\": []}", "{\"Cache-Control\":\"max-age=600\"}");
    Monitor& monitor = Make();
    // Subscribed before the start, so the records are there to be pulled as soon as the pull
    // thread runs.
    monitor.SubscribeMTTForPulling(7);
    ASSERT_TRUE(monitor.StartService());
    ASSERT_EQ(1u, Gets("mon/", 1).size()) << "the list at the base address with its slash";
    const auto vecPlayers = Gets("mon/7/players", 1);
    const auto vecStatus = Gets("mon/7/status", 1);
    ASSERT_EQ(1u, vecPlayers.size());
    ASSERT_EQ(1u, vecStatus.size());
    EXPECT_EQ("level=3", vecPlayers[0].query);
    EXPECT_EQ("level=3", vecStatus[0].query);
    // One 108996 for the players and one for the status. They answer two separate requests and can
    // come in either order, so the types are sorted before they are compared.
    ASSERT_TRUE(monitor.WaitForPosts([](const Posts& v) { return CountOf(v, 108996) >= 2; }));
    Strings vecTypes;
    for (const auto& post : monitor.Posts()) {
        if (post.nId != 108996)
            continue;
        const CKtvVariant& record = *post.payload.AsVariantPtr();
        const CKtvVariant* pData = dbread::Find(record, "data");
        EXPECT_EQ("trnupdate", dbread::String(dbread::Find(record, "tag")));
        EXPECT_EQ("monitorjid", dbread::String(dbread::Find(*pData, "fromjid")));
        const CKtvVariant* pTags = dbread::Find(*pData, "tags");
        vecTypes.push_back(dbread::String(dbread::At(*pTags, 0)) + "/" + dbread::String(dbread::At(*pTags, 1)));
        EXPECT_TRUE(dbread::IsMap(dbread::Find(*pData, "payLoad")));
    }
    std::sort(vecTypes.begin(), vecTypes.end());
    EXPECT_EQ((Strings{"trnupdate/players", "trnupdate/status"}), vecTypes);
    // The max-age of the answer has replaced the interval of 10 a record starts with.
    EXPECT_EQ(30, monitor.GetPullRecords(7).at("players").nInterval);
    // The list's answer may be taken after the records' (its own request): its max-age is the list's interval then.
    for (int i = 0; i < 2000 && monitor.GetListInterval() != 600; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(600, monitor.GetListInterval()) << "the list was never answered";

    // 31 s later both are asked again with their tags; the unchanged answers post nothing.
    monitor.ClearRecords();
    // 31 s is past the records' 30 and far below the list's 600, so the records are due again and
    // the list is not.
    CDateTimeUtil::SetFixedTime(kSandboxNow + 31);
    const auto vecAgain = Gets("mon/7/players", 2);
    ASSERT_EQ(2u, vecAgain.size());
    EXPECT_EQ(1u, vecAgain[1].headers.count("If-None-Match"));
    ASSERT_EQ(2u, Gets("mon/7/status", 2).size());
    // A request id of 0 means that no request is under way. Without the wait the check for posts
    // could pass simply because the answer had not been handled yet.
    for (int i = 0; i < 2000 && monitor.GetPullRecords(7).at("status").llRequestId != 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(0u, CountOf(monitor.Posts(), 108996));
    EXPECT_EQ(1u, Gets("mon/", 0).size()) << "the list waits its 600 s";
    monitor.OnMessage(nullptr, 108992, CKtvVariant());
}

TEST_F(TournamentMonitorSandboxTest, SubscriptionsFromTwoThreadsWhileThePullThreadRuns)
{
    SetSetting("httptourmon", Url("busy"));
    // One answer for whatever is asked below the prefix, the list as well as the records, because
    // the ids subscribed change while the pull thread runs.
    Route({"{\"prefix\":" + CSandboxControl::Quote(Path("busy/")) + ",\"json\":{\"updatetime\": 3, \"updates\": []}}"});
    Monitor& monitor = Make();
    ASSERT_TRUE(monitor.StartService());
    // Goes round five ids, so the first thread uses 100 to 104 and the second 102 to 106. An
    // unsubscribe follows the same thread's subscribe for that id, so it takes back a subscription
    // that is there, whatever the other thread does.
    auto subscriber = [&](uint64_t nFirst) {
        for (int nRound = 0; nRound < 200; ++nRound) {
            const uint64_t nId = nFirst + static_cast<uint64_t>(nRound % 5);
            monitor.SubscribeMTTForPulling(nId);
            if (nRound % 3 == 0)
                monitor.UnsubscribeMTTFromPulling(nId);
            // Sleeps in rounds 0, 50, 100 and 150, which spreads the changes over some 80 ms and
            // lets the pull thread work between them.
            if (nRound % 50 == 0)
                std::this_thread::sleep_for(20ms);
        }
    };
    std::thread first(subscriber, 100);
    std::thread second(subscriber, 102);
    first.join();
    second.join();
    ASSERT_GE(Gets("busy/", 1).size(), 1u);
    // Every tournament keeps what its two callers left: 100 and 101 one caller, 102 to 104 two.
    int32_t nTotal = 0;
    for (uint64_t nId = 100; nId <= 106; ++nId)
        nTotal += monitor.GetPullSubscriptionCount(nId);
    // Of the rounds 0 to 199, 67 are divisible by 3 (0, 3, up to 198) and take their subscription
    // back. That leaves 200 - 67 = 133 per thread and 266 in the sum over the ids.
    EXPECT_EQ(2 * (200 - 67), nTotal);
    monitor.OnMessage(nullptr, 108992, CKtvVariant());
    EXPECT_EQ(0, monitor.GetPullSubscriptionCount(102));
}

TEST_F(TournamentMonitorSandboxTest, PauseEndsThePullingAndResumeStartsItAgain)
{
    ktvpokertest::CHeadlessFramework framework;
    ASSERT_TRUE(framework.IsUp());
    // The address already ends in a slash, unlike in the other tests. The records are still
    // expected at paused/5/status, with no second slash.
    SetSetting("httptourmon", Url("paused/"));
    Route({"{\"prefix\":" + CSandboxControl::Quote(Path("paused/")) + ",\"json\":{\"updatetime\": 4, \"updates\": []}}"});
    Monitor& monitor = Make();
    monitor.SubscribeMTTForPulling(5);
    ASSERT_TRUE(monitor.StartService());
    ASSERT_EQ(1u, Gets("paused/5/status", 1).size());
    // The answer is taken first: its time is the one the next pull is due from.
    const auto answered = [&] {
        // True when neither record of tournament 5 has a request under way.
        for (const auto& [strType, record] : monitor.GetPullRecords(5))
            if (record.llRequestId != 0)
                return false;
        return true;
    };
    for (int i = 0; i < 2000 && !answered(); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(answered()) << "the first pull was never answered";
    libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CBoss::EVENT_APP_PAUSE, false, nullptr);
    // Due again, yet nothing pulls until the resume; the resumed thread pulls at once.
    CDateTimeUtil::SetFixedTime(kSandboxNow + 11);
    const size_t nBefore = Gets("paused/5/status", 0).size();
    EXPECT_EQ(1u, nBefore);
    libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CBoss::EVENT_APP_RESUME, false, nullptr);
    EXPECT_EQ(2u, Gets("paused/5/status", 2).size());
    // A stopped service does not resume.
    monitor.OnMessage(nullptr, 108992, CKtvVariant());
    // Subscribed after the logout: the resume below must not start the pulling for it.
    monitor.SubscribeMTTForPulling(6);
    CDateTimeUtil::SetFixedTime(kSandboxNow + 30);
    libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CBoss::EVENT_APP_RESUME, false, nullptr);
    // Called directly on the stopped service, where no pulling is left to end.
    monitor.OnAppPauseEventHandler(nullptr);
    EXPECT_EQ(0u, Gets("paused/6/status", 0).size());
    // The framework is a local of this test and is gone before TearDown() runs, so the monitor is
    // destroyed here, while the framework is still up.
    spMonitor.reset();
}

TEST_F(TournamentMonitorSandboxTest, EmptyAndUnexpectedAnswersLeaveNothingPending)
{
    SetSetting("httptourmon", Url("odd"));
    // Three kinds of answer side by side: a 200 without a body for the list, a 204 for the players
    // and an ordinary record for the status.
    ServeList("odd/", 200, "", "{\"Cache-Control\":\"max-age=5\"}");
    ServeList("odd/8/players", 204, "", "{}");
    ServeList("odd/8/status", 200, "{\"s\": 1}", "{}");
    Monitor& monitor = Make();
    monitor.SubscribeMTTForPulling(8);
    ASSERT_TRUE(monitor.StartService());
    ASSERT_EQ(1u, Gets("odd/", 1).size());
    ASSERT_EQ(1u, Gets("odd/8/players", 1).size());
    for (int i = 0; i < 2000 && monitor.GetPullRecords(8).at("players").llRequestId != 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(0, monitor.GetPullRecords(8).at("players").llRequestId) << "a 204 ends its request";
    // The list's answer is taken first (its max-age is the list's interval from then on): its time is the one the
    // next list is due from.
    for (int i = 0; i < 2000 && monitor.GetListInterval() != 5; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(5, monitor.GetListInterval()) << "the list was never answered";
    // The empty list ended its request too: asked again once its max-age has run out, as is the 204's record.
    CDateTimeUtil::SetFixedTime(kSandboxNow + 11);
    EXPECT_EQ(2u, Gets("odd/", 2).size());
    EXPECT_EQ(2u, Gets("odd/8/players", 2).size());
    monitor.OnMessage(nullptr, 108992, CKtvVariant());
}

TEST_F(TournamentMonitorSandboxTest, AFailedPulledListFallsBackToTheCachedList)
{
    // With both addresses set the monitor pulls, and the cached list's address serves as the
    // fallback once the pulled list has failed.
    SetSetting("httptourmon", Url("flaky"));
    SetSetting("tourupdates", Url("fallback.json"));
    ServeList("flaky/", 500, "", "{}");
    ServeList("fallback.json", 200, kExampleList, "{}");
    Monitor& monitor = Make();
    ASSERT_TRUE(monitor.StartService());
    ASSERT_EQ(1u, Gets("flaky/", 1).size());
    ASSERT_EQ(1u, Gets("fallback.json", 1).size()) << "asked from inside the failed answer";
    ReceiveAndApplyList();
    EXPECT_EQ((Strings{"c", "b", "a"}), AppliedNames());
    // Its first applied list subscribes the lobby from the list's time.
    bool bSubscribed = false;
    // Looks through all requests taken and not just the last, since the subscription's place among
    // them is not what is tested.
    for (const std::string& strRequest : requests.Take())
        bSubscribed |= strRequest == "lobby_subscribe {\"lastupdatetime\":100,\"level\":2,\"type\":\"MTT\"} monitorjid";
    EXPECT_TRUE(bSubscribed);
    // The pulled list is asked again after the list interval.
    CDateTimeUtil::SetFixedTime(kSandboxNow + 61);
    EXPECT_EQ(2u, Gets("flaky/", 2).size());
    monitor.OnMessage(nullptr, 108992, CKtvVariant());
}

} // namespace
} // namespace ktvpokerlib
