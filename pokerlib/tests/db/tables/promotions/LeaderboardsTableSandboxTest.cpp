// The leaderboards polled from the sandbox over HTTPS on a test juggler and a frozen server clock: the first
// subscription posts at once, "nextupdate" times the next poll (also far ahead), a failed answer waits the minimum
// interval, details are stored once per "updated", and a late answer after a reset is dropped.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "framework/animation/CJuggler.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CLeaderboardsTestDatabase.h"
#include "pokerlib/tests/support/PoolServiceQuery.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {
namespace {

using namespace std::chrono_literals;
using ktvsandbox::CSandboxControl;
using LeaderboardsTable = CKtvPokerDBLeaderboardsTable;
// Unix seconds the server clock is frozen at. The JSON times are chosen against it: LIST's
// "nextupdate" 1800001000 is NOW + 1000, so a change here also changes the expected juggler steps.
constexpr int64_t NOW = 1'800'000'000;

// Positions start at 1 in the answer and at 0 in the table, so lb1's 3 is stored as 2. The element
// with the empty id makes no board but still uses up index 1, which puts lb3 at index 2.
const std::string LIST = R"({"status":"ok","nextupdate":1800001000,"leaderboards":[{"id":"lb1","name":"Daily",
    "start":1735689600,"end":4102444800,"startVisibility":1735689600,"endVisibility":4102444800,"points":10,
    "position":3,"size":100,"optInCategory":""},{"id":"","name":"skipped"},{"id":"lb3","name":"Weekly","start":1,
    "end":4102444800,"startVisibility":1,"endVisibility":4102444800}]})";
// No "size" is given, so the two players become lb1's size in place of the 100 from LIST. A later
// answer repeats this "updated" value to show that it is then ignored.
const std::string DETAILS = R"({"status":"ok","points":10,"position":1,"leaderboard":{"id":"lb1","updated":1735690000,
    "unit":"points","players":[{"alias":"ann","initials":"AN","amount":500},{"alias":"bob","initials":"BO","amount":300}]}})";

// Two clocks are at work: the juggler decides when a poll timer fires, the frozen server clock
// whether the poll is due by then. Tests that wait for a poll move both, while the HTTPS answers
// themselves arrive in real time.
class LeaderboardsTableSandboxTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The CA file, address, token, pool service and juggler are all in place before the table is
    // made, so a request can go out from the first subscription on.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvHttpListener2::SetGlobalCABundleFile(state.caFile);
        // Process id plus test name keep the routes and recorded requests of parallel runs apart
        // on a shared sandbox.
        owner = "leaderboards-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_db.m_mapValues["pokercapi"] = CKtvVariant(state.httpsBase + "/" + owner);
        m_db.SetToken(R"({"jurisdiction":"SE","xmpp":{"username":"p17","password":"tok\"en"}})");
        ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
        ktvpokertest::OfferPoolService(pool);
        // Scheduled polls now run on the test's own juggler, so none comes due until a test calls
        // AdvanceTime.
        CKtvPokerDBScheduler::SetJuggler(spJuggler);
        spTable = std::make_unique<LeaderboardsTable>(&m_db);
        // Empties the witness, so that broadcasts from the setup are not counted by the first
        // Updates().
        witness.Collect();
    }
    // The table goes first, while the juggler and the pool it works with still exist. The
    // scheduler's juggler is global and has to be cleared, or it would carry over into the next
    // test.
    void TearDown() override
    {
        spTable.reset();
        CKtvPokerDBScheduler::SetJuggler(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    }
    // Has to match the address set up in "pokercapi": the sandbox base, the owner, then the
    // table's own request path.
    std::string Path(const char* pszName) const { return "/" + owner + "/poker/leaderboard/" + pszName; }
    // strMembers is pasted in as raw JSON members without braces, such as
    // "status":500,"body":"garbage". Tests call this again for the same path to change the answer
    // halfway through.
    void Route(const char* pszName, const std::string& strMembers)
    {
        control.Call("POST", "/_sandbox/http/routes",
                     "{\"routes\":[{\"owner\":" + CSandboxControl::Quote(owner) + ",\"method\":\"POST\",\"path\":" +
                         CSandboxControl::Quote(Path(pszName)) + "," + strMembers + "}]}");
    }
    void Answer(const char* pszName, const std::string& strJson) { Route(pszName, "\"json\":" + strJson); }
    // Asks the sandbox to wait until nAtLeast requests are recorded or the time is up, and returns
    // what there is then. To show that no further request came, a test asks for one more than it
    // expects with a short timeout.
    std::string Records(const char* pszName, size_t nAtLeast, int nTimeoutMs = 5000)
    {
        return control.Call("GET", "/_sandbox/http/requests?method=POST&path=" + Path(pszName) +
                                       "&min=" + std::to_string(nAtLeast) + "&timeoutMs=" + std::to_string(nTimeoutMs));
    }
    // Counts the "path" keys in the returned text instead of parsing it. The result may lie below
    // nAtLeast after a timeout, or above it, so tests compare with the exact number.
    size_t RequestCount(const char* pszName, size_t nAtLeast, int nTimeoutMs = 5000)
    {
        const std::string strRecords = Records(pszName, nAtLeast, nTimeoutMs);
        size_t nCount = 0;
        for (size_t n = strRecords.find("\"path\""); n != std::string::npos; n = strRecords.find("\"path\"", n + 1))
            ++nCount;
        return nCount;
    }
    // Answers are handled outside the test's thread, so records are read only after this returned
    // true. The limit runs on the steady clock because the server clock stands still, and the last
    // line looks again in case an answer landed just at the deadline.
    bool WaitForAnswers()
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (spTable->GetPendingRequestCount() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        return spTable->GetPendingRequestCount() == 0;
    }
    // Collect() hands out the messages since the previous call, so this counts only updates since
    // then, and messages with other ids are used up as well.
    size_t Updates()
    {
        size_t nCount = 0;
        for (const auto& message : witness.Collect())
            nCount += message.id == IKtvPokerDBLeaderboardsTable::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED;
        return nCount;
    }

    // Declared before control, which is built from it.
    ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    CSandboxControl control{state};
    std::string owner;
    ktvpokertest::CLeaderboardsTestDatabase m_db{NOW};
    CHttpListenerPoolService pool;
    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
    // A pointer, so that SetUp can make the table after the address and token are set, and a test
    // can replace it.
    std::unique_ptr<LeaderboardsTable> spTable;
    ktvpokertest::CBroadcastWitness witness;
};

TEST_F(LeaderboardsTableSandboxTest, TheFirstSubscriptionPostsAtOnceAndNextUpdateTimesTheNextPoll)
{
    Answer("myleaderboards", LIST);
    ASSERT_TRUE(spTable->SubscribeListUpdates("lobby"));
    ASSERT_EQ(RequestCount("myleaderboards", 1), 1u);
    const std::string strRecord = Records("myleaderboards", 1);
    EXPECT_NE(strRecord.find("p17"), std::string::npos) << strRecord;
    EXPECT_NE(strRecord.find("application/json"), std::string::npos) << strRecord;
    ASSERT_TRUE(WaitForAnswers());
    // One record is used for both lookups; the second one has to overwrite it.
    IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData record;
    ASSERT_TRUE(spTable->GetLeaderboardRecord("lb1", record));
    EXPECT_EQ(record.m_iPosition, 2);
    EXPECT_EQ(record.m_uPoints, 10u);
    EXPECT_EQ(record.m_iSize, 100);
    ASSERT_TRUE(spTable->GetLeaderboardRecord("lb3", record));
    EXPECT_EQ(record.m_iListIndex, 2) << "a skipped element still counts";
    // One broadcast for the whole list, not one per board.
    EXPECT_EQ(Updates(), 1u);
    EXPECT_TRUE(spTable->IsListUpdateScheduled());
    // The same name again is a success without a new request, while a new name is turned down as
    // long as a poll is scheduled.
    EXPECT_TRUE(spTable->SubscribeListUpdates("lobby")) << "already subscribed";
    EXPECT_FALSE(spTable->SubscribeListUpdates("dashboard")) << "an update is scheduled";

    // 1800001000 - 1800000000 is 1000 s; with the 2 s added the timer is due at 1002000 ms, so
    // this stops one millisecond short of it.
    spJuggler->AdvanceTime(1001999);
    EXPECT_EQ(RequestCount("myleaderboards", 2, 300), 1u) << "not before nextupdate + 2 s";
    // The server clock moves before the last millisecond, because the timer's callback compares it
    // with "nextupdate" when it fires.
    ktvpokertest::CPromotionsTestDatabase::SetNow(NOW + 1002);
    spJuggler->AdvanceTime(1);
    EXPECT_EQ(RequestCount("myleaderboards", 2), 2u);
    ASSERT_TRUE(WaitForAnswers());
    // The route still answers 1800001000, which now lies 2 s in the past, so the polling stops
    // here instead of looping at once.
    EXPECT_FALSE(spTable->IsListUpdateScheduled()) << "the answer's nextupdate has passed";
}

TEST_F(LeaderboardsTableSandboxTest, ANextUpdateFortyDaysAheadStillSchedules)
{
    // 1803456000 is NOW + 40 * 86400. In milliseconds that delay is about 3.46 billion, more than
    // a signed 32-bit integer holds, so the wait is cut into steps of at most kMaxDelayMs.
    Answer("myleaderboards", R"({"status":"ok","nextupdate":1803456000,"leaderboards":[]})");
    ASSERT_TRUE(spTable->SubscribeListUpdates("lobby"));
    ASSERT_TRUE(WaitForAnswers());
    ASSERT_TRUE(spTable->IsListUpdateScheduled());
    ktvpokertest::CPromotionsTestDatabase::SetNow(NOW + 86400);
    spJuggler->AdvanceTime(LeaderboardsTable::kMaxDelayMs);
    EXPECT_EQ(RequestCount("myleaderboards", 2, 300), 1u) << "a day later the poll is not due yet";
    EXPECT_TRUE(spTable->IsListUpdateScheduled()) << "and it is scheduled again";
    ktvpokertest::CPromotionsTestDatabase::SetNow(1803456000);
    // Advances one longest step at a time and looks without waiting, so the test does not depend
    // on which step brings the poll. The bound of 40 ends the loop if none comes.
    for (int i = 0; i < 40 && RequestCount("myleaderboards", 2, 0) < 2; ++i)
        spJuggler->AdvanceTime(LeaderboardsTable::kMaxDelayMs);
    EXPECT_EQ(RequestCount("myleaderboards", 2), 2u);
}

TEST_F(LeaderboardsTableSandboxTest, AFailedAnswerWaitsTheMinimumInterval)
{
    // Both the status and the body are unusable, so there is no "nextupdate" to go by.
    Route("myleaderboards", R"("status":500,"body":"garbage")");
    ASSERT_TRUE(spTable->SubscribeListUpdates("lobby"));
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(spTable->IsListUpdateScheduled());
    EXPECT_EQ(Updates(), 0u);
    // The minimum interval of 300 s plus the usual 2 s gives 302000 ms; this is one millisecond
    // less.
    spJuggler->AdvanceTime(301999);
    EXPECT_EQ(RequestCount("myleaderboards", 2, 300), 1u);
    ktvpokertest::CPromotionsTestDatabase::SetNow(NOW + 302);
    spJuggler->AdvanceTime(1);
    EXPECT_EQ(RequestCount("myleaderboards", 2), 2u);
}

TEST_F(LeaderboardsTableSandboxTest, DetailsAreStoredOncePerUpdatedTime)
{
    Answer("myleaderboards", LIST);
    Answer("get", DETAILS);
    ASSERT_TRUE(spTable->SubscribeListUpdates("lobby"));
    // The list has to be stored first: lb1 is subscribed with 0 as its last argument, which is
    // refused for an unknown board, as "nope" shows below.
    ASSERT_TRUE(WaitForAnswers());
    ASSERT_TRUE(spTable->SubscribeLeadeboardDetailsUpdate("lb1", "page", 0));
    ASSERT_EQ(RequestCount("get", 1), 1u);
    EXPECT_NE(Records("get", 1).find("lb1"), std::string::npos);
    ASSERT_TRUE(WaitForAnswers());
    IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData record;
    ASSERT_TRUE(spTable->GetLeaderboardRecord("lb1", record));
    ASSERT_EQ(record.m_vecPlayers.size(), 2u);
    EXPECT_EQ(record.m_vecPlayers[1].m_strAlias, "bob");
    // Players are numbered from 1 in the order of the array, unlike the board's own position,
    // which starts at 0.
    EXPECT_EQ(record.m_vecPlayers[1].m_iPosition, 2);
    EXPECT_EQ(record.m_iPosition, 0);
    EXPECT_EQ(record.m_iSize, 2);
    EXPECT_EQ(record.m_strUnit, "points");
    EXPECT_TRUE(spTable->SubscribeLeadeboardDetailsUpdate("lb1", "page", 0)) << "already subscribed: no request";
    EXPECT_FALSE(spTable->SubscribeLeadeboardDetailsUpdate("nope", "page", 0));
    // The route answers by path, not by id, so lb9's request gets lb1's details again. They are
    // dropped as already seen, and lb9 stays as the subscription made it.
    ASSERT_TRUE(spTable->SubscribeLeadeboardDetailsUpdate("lb9", "page", 1)) << "a details-only board is made";
    ASSERT_EQ(RequestCount("get", 2), 2u);
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(spTable->GetLeaderboardRecord("lb9", record));
    EXPECT_EQ(record.m_iFlags, IKtvPokerDBLeaderboardsTable::FLAG_DETAILS_ONLY);
    Updates();
    // The same "updated" again changes nothing, but the change since the reset is still announced.
    Answer("get", R"({"status":"ok","leaderboard":{"id":"lb1","updated":1735690000,"players":[]}})");
    // A new subscriber name is needed here, since "page" is already subscribed and would send
    // nothing.
    ASSERT_TRUE(spTable->SubscribeLeadeboardDetailsUpdate("lb1", "second", 0));
    ASSERT_EQ(RequestCount("get", 3), 3u);
    ASSERT_TRUE(WaitForAnswers());
    ASSERT_TRUE(spTable->GetLeaderboardRecord("lb1", record));
    EXPECT_EQ(record.m_vecPlayers.size(), 2u) << "unchanged";
    EXPECT_EQ(Updates(), 1u);
    EXPECT_TRUE(spTable->UnsubscribeLeadeboardDetailsUpdate("lb1", "page"));
    EXPECT_FALSE(spTable->UnsubscribeLeadeboardDetailsUpdate("lb1", "page"));
}

TEST_F(LeaderboardsTableSandboxTest, ALateAnswerAfterAResetIsDropped)
{
    // The 400 ms delay leaves time to reset the table while the answer is still on its way.
    Route("myleaderboards", "\"json\":" + LIST + ",\"delayMs\":400");
    ASSERT_TRUE(spTable->SubscribeListUpdates("lobby"));
    // Makes sure the request has reached the sandbox; otherwise the reset could come before there
    // is anything to drop.
    ASSERT_EQ(RequestCount("myleaderboards", 1), 1u);
    spTable->Reset();
    // 300 ms longer than the delay, so the late answer has had time to arrive before the checks.
    std::this_thread::sleep_for(700ms);
    IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData record;
    EXPECT_FALSE(spTable->GetLeaderboardRecord("lb1", record));
    EXPECT_FALSE(spTable->IsListUpdateScheduled());
    EXPECT_EQ(spTable->GetPendingRequestCount(), 0u);
    EXPECT_EQ(Updates(), 0u);
    // After the reset the next subscription polls at once again.
    Answer("myleaderboards", LIST);
    ASSERT_TRUE(spTable->SubscribeListUpdates("lobby"));
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(spTable->GetLeaderboardRecord("lb1", record));
}

TEST_F(LeaderboardsTableSandboxTest, TheTokenIsNeverPostedToAPlainAddress)
{
    // Plain http in place of https. The refusal shows in the false result and in the pending count
    // staying at 0.
    m_db.m_mapValues["pokercapi"] = CKtvVariant("http://127.0.0.1:1/" + owner);
    // The table is made anew after the address changed, replacing the one SetUp built with the
    // https address.
    spTable = std::make_unique<LeaderboardsTable>(&m_db);
    EXPECT_FALSE(spTable->SubscribeListUpdates("lobby"));
    EXPECT_EQ(spTable->GetPendingRequestCount(), 0u);
}

} // namespace
} // namespace ktvpokerlib
