// The jackpot sit-and-go document fetched from the sandbox: the first fetch, the refresh after the answer's
// interval on a test juggler, an answer of another code, a failed transfer ending the cycle, and a late answer
// after a logout storing nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "framework/animation/CJuggler.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBJPSNGAuxiliaryDataTable.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/PoolServiceQuery.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {
namespace {

using namespace std::chrono_literals;
using ktvsandbox::CSandboxControl;
using Table = CKtvPokerDBJPSNGAuxiliaryDataTable;

// Runs the table against a real HTTPS transfer but a hand-driven clock. Each test places a route
// in the sandbox and starts the table with RequestUpdate; the fetch goes through the pool service
// and ends on its own in real time. The next fetch depends on the juggler, which moves only when a
// test calls AdvanceTime, so intervals of minutes pass at once. Tests must therefore wait for the
// answer before they advance the clock, as the refresh is scheduled only then. The sandbox's
// request records show how many fetches were really sent.
class JPSNGAuxiliaryDataTableSandboxTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvHttpListener2::SetGlobalCABundleFile(state.caFile);
        // The process id and the test name keep routes and request counts of parallel runs and of
        // other tests apart.
        owner = "jpsng-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        path = "/" + owner + "/jpsng.json";
        // The table gets its address from this configuration value, so it is set before the table
        // is created.
        spDb->m_mapValues["jpsngleaderboard"] = CKtvVariant(state.httpsBase + path);
        ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
        ktvpokertest::OfferPoolService(pool);
        // The juggler is in place before the table exists, so that refreshes are timed by the
        // test's clock.
        CKtvPokerDBScheduler::SetJuggler(spJuggler);
        spTable = std::make_unique<Table>(spDb.get());
        spTable->SetBroadcastUpdateMessageId(IKtvPokerDBJPSNGAuxiliaryDataTable::ZRM_KTVPOKERLIB_JPSNG_AUX_DATA_UPDATED);
    }
    void TearDown() override
    {
        // The table goes first, while the juggler and the pool service it uses are still there.
        spTable.reset();
        CKtvPokerDBScheduler::SetJuggler(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    }
    void Route(const std::string& strMembers)
    {
        // The old route is removed first, so that only the new answer is served at the path.
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
        control.Call("POST", "/_sandbox/http/routes",
                     "{\"routes\":[{\"owner\":" + CSandboxControl::Quote(owner) + ",\"method\":\"GET\",\"path\":" +
                         CSandboxControl::Quote(path) + "," + strMembers + "}]}");
    }
    size_t RequestCount(size_t nAtLeast, int nTimeoutMs = 5000)
    {
        // The query asks for at least nAtLeast records and gives up after the timeout. Where no
        // further request is expected, the tests pass 300 ms, so proving an absence stays quick.
        const std::string strRecords = control.Call("GET", "/_sandbox/http/requests?method=GET&path=" + path +
                                                               "&min=" + std::to_string(nAtLeast) +
                                                               "&timeoutMs=" + std::to_string(nTimeoutMs));
        size_t nCount = 0;
        // Each occurrence of the quoted key counts as one request, which relies on a record naming
        // its path once.
        for (size_t n = strRecords.find("\"path\""); n != std::string::npos; n = strRecords.find("\"path\"", n + 1))
            ++nCount;
        return nCount;
    }
    // Waits until the running fetch has had its answer.
    bool WaitForAnswer()
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (spTable->IsFetching() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        // False means that the deadline passed with the fetch still running.
        return !spTable->IsFetching();
    }
    size_t Updates(ktvpokertest::CBroadcastWitness& witness)
    {
        size_t nCount = 0;
        for (const auto& message : witness.Collect())
            nCount += message.id == IKtvPokerDBJPSNGAuxiliaryDataTable::ZRM_KTVPOKERLIB_JPSNG_AUX_DATA_UPDATED;
        return nCount;
    }

    // The state is declared before the control, which is built from it; members are initialised in
    // this order.
    ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    CSandboxControl control{state};
    std::string owner;
    std::string path;
    std::shared_ptr<ktvpokertest::CConfigAppDatabase> spDb = std::make_shared<ktvpokertest::CConfigAppDatabase>();
    CHttpListenerPoolService pool;
    std::shared_ptr<libzarn::CJuggler> spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<Table> spTable;
};

TEST_F(JPSNGAuxiliaryDataTableSandboxTest, AnAnswerIsStoredAnnouncedAndFetchedAgainAfterItsInterval)
{
    ktvpokertest::CBroadcastWitness witness;
    Route(R"("json":{"jpsngs":{"17":{"promotags":["hot"],"leaderboard":[[1,"alice",5000,0],[3]]}},"interval":60})");
    spTable->RequestUpdate(CKtvVariant());
    ASSERT_TRUE(WaitForAnswer());
    const auto spGame = spTable->GetGameAuxiliaryData(17);
    ASSERT_TRUE(spGame);
    EXPECT_EQ(spGame->m_vecPromoTags.at(0), "hot");
    EXPECT_EQ(spGame->m_vecLeaderboard.at(0).m_strName, "alice");
    EXPECT_EQ(Updates(witness), 1u);
    EXPECT_TRUE(spTable->IsRefreshPending());

    // The new answer is in place before the clock moves, because the refresh would otherwise fetch
    // the old document again.
    Route(R"("json":{"jpsngs":{"18":{"promotags":["new"]}},"interval":0})");
    // An interval of 60 s is 60000 ms. At 59999 nothing may be sent, and the one millisecond added
    // below makes the refresh due.
    spJuggler->AdvanceTime(59999);
    EXPECT_EQ(RequestCount(2, 300), 1u) << "not before the interval";
    spJuggler->AdvanceTime(1);
    EXPECT_EQ(RequestCount(2), 2u);
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_TRUE(spTable->GetGameAuxiliaryData(17)) << "a game the answer does not name keeps its data";
    EXPECT_TRUE(spTable->GetGameAuxiliaryData(18));
    // "interval": 0 means the default, not a fetch every frame.
    spJuggler->AdvanceTime(Table::kDefaultIntervalMs - 1);
    // Asking for a third request and still finding two shows that the fetch has not started a
    // millisecond early.
    EXPECT_EQ(RequestCount(3, 300), 2u);
    spJuggler->AdvanceTime(1);
    EXPECT_EQ(RequestCount(3), 3u);
}

TEST_F(JPSNGAuxiliaryDataTableSandboxTest, AnotherCodeIsReadAlikeAndAFailedTransferEndsTheCycle)
{
    // The body is not JSON and the code is 500, yet the transfer itself succeeded, and that is
    // what keeps the cycle going.
    Route(R"("status":500,"body":"<html>oops</html>")");
    spTable->RequestUpdate(CKtvVariant());
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_TRUE(spTable->IsRefreshPending()) << "an unreadable answer still fetches again after 300 s";

    // This route breaks the connection instead of answering, so the next fetch fails as a
    // transfer.
    Route(R"("reset":true)");
    spJuggler->AdvanceTime(Table::kDefaultIntervalMs);
    ASSERT_GE(RequestCount(2), 2u);
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_FALSE(spTable->IsRefreshPending()) << "after a failed transfer only the next login fetches";
    // The transport may have sent the failed fetch once more on a new connection (a kept one broken under it); no
    // fetch follows it.
    const size_t nAfterFailure = RequestCount(2, 0);
    EXPECT_LE(nAfterFailure, 3u);
    // Even the longest interval must bring no fetch, so no refresh is left waiting in the juggler.
    spJuggler->AdvanceTime(Table::kMaxIntervalMs);
    EXPECT_EQ(RequestCount(nAfterFailure + 1, 300), nAfterFailure);
}

TEST_F(JPSNGAuxiliaryDataTableSandboxTest, ALateAnswerAfterAResetStoresAndSchedulesNothing)
{
    ktvpokertest::CBroadcastWitness witness;
    // The delay of 400 ms leaves time to reset the table while its request is still open.
    Route(R"("json":{"jpsngs":{"17":{}},"interval":60},"delayMs":400)");
    spTable->RequestUpdate(CKtvVariant());
    // The request must have reached the sandbox before the reset; otherwise the test would not
    // cover a late answer.
    ASSERT_EQ(RequestCount(1), 1u);
    spTable->Reset();
    // 700 ms is longer than the delay of 400 ms, so the answer would have arrived by the time of
    // the checks below.
    std::this_thread::sleep_for(700ms);
    EXPECT_FALSE(spTable->GetGameAuxiliaryData(17));
    EXPECT_FALSE(spTable->IsRefreshPending());
    EXPECT_FALSE(spTable->IsFetching());
    EXPECT_EQ(Updates(witness), 0u);
}

} // namespace
} // namespace ktvpokerlib
