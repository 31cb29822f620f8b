// Pooled listeners against the sandbox's HTTPS service: a returned listener comes back reset, a borrower may
// borrow again and drop its listener from inside its own callback (whose end the listener's destruction waits for),
// and the pool may go while a request runs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/services/http/CPooledHttpListener.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {
namespace {

using namespace std::chrono_literals;

class HttpListenerPoolSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKtvHttpListener2::SetGlobalCABundleFile(state.caFile);
        owner = "pool-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        path = "/capi/1.0/pool/" + owner;
        control.Call("POST", "/_sandbox/http/routes",
                     "{\"routes\":[{\"owner\":" + ktvsandbox::CSandboxControl::Quote(owner) +
                         ",\"method\":\"GET\",\"path\":" + ktvsandbox::CSandboxControl::Quote(path) +
                         ",\"body\":\"pong\"}]}");
        url = "https://localhost:" + std::to_string(state.httpsPort) + path;
    }
    void TearDown() override
    {
        CKtvHttpListener2::SetWorkerWaitObserverForTesting(nullptr);
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
    }

    // Waits until the flag is set; false after five seconds.
    bool WaitFor(const bool& bFlag)
    {
        std::unique_lock lock(mutex);
        return cond.wait_for(lock, 5s, [&] { return bFlag; });
    }
    void Signal(bool& bFlag)
    {
        std::lock_guard lock(mutex);
        bFlag = true;
        cond.notify_all();
    }

    ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl control{state};
    std::string owner;
    std::string path;
    std::string url;
    std::mutex mutex;
    std::condition_variable cond;
};

TEST_F(HttpListenerPoolSandboxTest, ListenerDroppedInItsCallbackIsLentAgainReset)
{
    CHttpListenerPoolService pool;
    ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
    std::shared_ptr<CKtvHttpListener2> spHeld = pool.GetHttpListener();
    CKtvHttpListener2* pFirst = spHeld.get();
    bool bDone = false;
    int nOldCalls = 0;
    std::shared_ptr<CKtvHttpListener2> spBorrowedInside;
    spHeld->SetHttpRequestCompleteCallback([&](CKtvHttpListener2* pListener, int nStatus) {
        EXPECT_EQ(nStatus, 200);
        ++nOldCalls;
        // Borrowing here must neither hand back this very listener nor wait for its worker.
        spBorrowedInside = pool.GetHttpListener();
        EXPECT_NE(spBorrowedInside.get(), pListener);
        spHeld.reset();
        Signal(bDone);
    });
    ASSERT_TRUE(spHeld->HttpGet(url));
    ASSERT_TRUE(WaitFor(bDone));
    spBorrowedInside.reset();

    // Until its callback has returned the first listener is not lent; the others are, then it comes first again.
    std::shared_ptr<CKtvHttpListener2> spAgain;
    for (int i = 0; i < 2000 && (!spAgain || spAgain.get() != pFirst); ++i) {
        spAgain.reset();
        spAgain = pool.GetHttpListener();
        if (spAgain.get() != pFirst)
            std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(spAgain.get(), pFirst);
    bool bSecond = false;
    spAgain->SetHttpRequestCompleteCallback([&](CKtvHttpListener2*, int) { Signal(bSecond); });
    ASSERT_TRUE(spAgain->HttpGet(url));
    ASSERT_TRUE(WaitFor(bSecond));
    EXPECT_EQ(nOldCalls, 1) << "the previous borrower's callback survived the reset";
}

TEST_F(HttpListenerPoolSandboxTest, PoolDestroyedWhileABorrowerDropsInItsCallback)
{
    auto spPool = std::make_unique<CHttpListenerPoolService>();
    ASSERT_TRUE(spPool->InitializeService(CKtvVariant()));
    std::shared_ptr<CKtvHttpListener2> spHeld = spPool->GetHttpListener();
    bool bEntered = false;
    bool bRelease = false;
    bool bDone = false;
    auto fnDone = [&] {
        Signal(bEntered);
        WaitFor(bRelease);
        spHeld.reset();  // the last reference, on this listener's own worker
        Signal(bDone);
    };
    spHeld->SetHttpRequestCompleteCallback([&](CKtvHttpListener2*, int) { fnDone(); });
    spHeld->SetHttpRequestErrorCallback([&](CKtvHttpListener2*, int, int) { fnDone(); });
    ASSERT_TRUE(spHeld->HttpGet(url));
    ASSERT_TRUE(WaitFor(bEntered));
    spPool.reset();
    Signal(bRelease);
    ASSERT_TRUE(WaitFor(bDone));
    EXPECT_TRUE(CHttpListenerPoolService::WaitForReleasedListeners(5s));
}

// The borrower's callback drops the last reference and stays inside until the listener's destruction, on a thread
// of its own, waits for the worker: that wait must come while the pooled part of the listener still exists, since
// the worker leaves the callback through it.
TEST_F(HttpListenerPoolSandboxTest, ADroppedListenerWaitsForItsCallbackWhileItIsWhole)
{
    constexpr int kRounds = 10;
    int nWaits = 0;
    int nWhole = 0;
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        std::shared_ptr<CKtvHttpListener2> spHeld;
        {
            CHttpListenerPoolService pool;
            ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
            spHeld = pool.GetHttpListener();
        }  // the pool is gone: the borrower alone holds the listener
        const CKtvHttpListener2* const pListener = spHeld.get();
        bool bWaiting = false;
        bool bDone = false;
        CKtvHttpListener2::SetWorkerWaitObserverForTesting([&](const CKtvHttpListener2* p) {
            if (p != pListener)
                return;
            ++nWaits;
            // On the destroying thread, inside the destruction: the most derived part not yet destroyed.
            if (dynamic_cast<const CPooledHttpListener*>(p))
                ++nWhole;
            Signal(bWaiting);
        });
        auto fnDone = [&] {
            spHeld.reset();  // the last reference, on this listener's own worker
            WaitFor(bWaiting);
            Signal(bDone);
        };
        spHeld->SetHttpRequestCompleteCallback([&](CKtvHttpListener2*, int) { fnDone(); });
        spHeld->SetHttpRequestErrorCallback([&](CKtvHttpListener2*, int, int) { fnDone(); });
        ASSERT_TRUE(spHeld->HttpGet(url));
        ASSERT_TRUE(WaitFor(bDone));
        ASSERT_TRUE(CHttpListenerPoolService::WaitForReleasedListeners(5s));
        CKtvHttpListener2::SetWorkerWaitObserverForTesting(nullptr);
    }
    EXPECT_EQ(nWaits, kRounds);
    EXPECT_EQ(nWhole, kRounds) << "the worker was waited for only once the pooled part of the listener was gone";
}

TEST_F(HttpListenerPoolSandboxTest, ForcedIPv4ReachesTheLoopbackService)
{
    CKtvVariant block;
    block.AddToMap("forceIPv4", true);
    CKtvVariant config;
    config.AddToMap("httpoolservice", block);
    CHttpListenerPoolService pool;
    ASSERT_TRUE(pool.InitializeService(config));
    auto sp = pool.GetHttpListener();
    int nStatus = 0;
    bool bDone = false;
    sp->SetHttpRequestCompleteCallback([&](CKtvHttpListener2*, int n) {
        nStatus = n;
        Signal(bDone);
    });
    sp->SetHttpRequestErrorCallback([&](CKtvHttpListener2*, int, int n) {
        nStatus = -n;
        Signal(bDone);
    });
    ASSERT_TRUE(sp->HttpGet(url));
    ASSERT_TRUE(WaitFor(bDone));
    EXPECT_EQ(nStatus, 200);
}

struct SFaultCase {
    const char* pszName;
    const char* pszRoute;  // route members besides owner, method and path
    int nTransferResult;   // the transfer result the fault gives
};

TEST_F(HttpListenerPoolSandboxTest, ConnectionFaultsArriveAsTransferErrors)
{
    const SFaultCase cases[] = {
        {"closed-unanswered", "\"reset\":true", CURLE_GOT_NOTHING},
        {"short-body", "\"body\":\"abc\",\"shortBy\":100", CURLE_PARTIAL_FILE},
    };
    CHttpListenerPoolService pool;
    ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
    for (const SFaultCase& c : cases) {
        const std::string strPath = path + "/" + c.pszName;
        control.Call("POST", "/_sandbox/http/routes",
                     "{\"routes\":[{\"owner\":" + ktvsandbox::CSandboxControl::Quote(owner) +
                         ",\"method\":\"GET\",\"path\":" + ktvsandbox::CSandboxControl::Quote(strPath) + "," +
                         c.pszRoute + "}]}");
        auto sp = pool.GetHttpListener();
        int nResult = 0;
        int nCompletions = 0;
        bool bDone = false;
        sp->SetHttpRequestCompleteCallback([&](CKtvHttpListener2*, int) {
            ++nCompletions;
            Signal(bDone);
        });
        sp->SetHttpRequestErrorCallback([&](CKtvHttpListener2*, int nTransfer, int) {
            nResult = nTransfer;
            Signal(bDone);
        });
        ASSERT_TRUE(sp->HttpGet("https://localhost:" + std::to_string(state.httpsPort) + strPath));
        ASSERT_TRUE(WaitFor(bDone)) << c.pszName;
        EXPECT_EQ(nCompletions, 0) << c.pszName;
        EXPECT_EQ(nResult, c.nTransferResult) << c.pszName;
    }
}

} // namespace
} // namespace ktvpokerlib
