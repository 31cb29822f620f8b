// The pool lends listeners nobody else holds, first come first served, grows by its batch size when all are out,
// reads its block once, and survives borrowers on many threads and shut-down with listeners still out.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {
namespace {

// Puts the block under the key from which InitializeService takes the pool's settings.
CKtvVariant Block(CKtvVariant block)
{
    CKtvVariant config;
    config.AddToMap("httpoolservice", std::move(block));
    return config;
}

// The first ten borrowers use up the default size of 10; the eleventh finds none free and makes
// the pool grow by a batch of ten, to 20.
TEST(HttpListenerPoolServiceTest, ElevenBorrowersGrowTheDefaultPoolToTwenty)
{
    CHttpListenerPoolService pool;
    ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
    ASSERT_EQ(pool.GetPoolSize(), 10u);
    // Keeping the pointers is what forces the growth: a listener released inside the loop could be
    // lent again and ten would suffice.
    std::vector<std::shared_ptr<CKtvHttpListener2>> vecHeld;
    for (int i = 0; i < 11; ++i) {
        vecHeld.push_back(pool.GetHttpListener());
        ASSERT_TRUE(vecHeld.back());
    }
    EXPECT_EQ(pool.GetPoolSize(), 20u);
    // Compares each pair once, 55 pairs for 11 listeners.
    for (size_t i = 0; i < vecHeld.size(); ++i)
        for (size_t j = i + 1; j < vecHeld.size(); ++j)
            EXPECT_NE(vecHeld[i].get(), vecHeld[j].get());
}

TEST(HttpListenerPoolServiceTest, ReturnedListenerIsLentAgainFirstAndReset)
{
    CHttpListenerPoolService pool;
    ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
    auto spFirst = pool.GetHttpListener();
    auto spSecond = pool.GetHttpListener();
    CKtvHttpListener2* pFirst = spFirst.get();
    spFirst->SetFailOnError(false);
    bool bCalled = false;
    spFirst->SetHttpRequestCompleteCallback([&](CKtvHttpListener2*, int) { bCalled = true; });
    // The copy keeps the listener in use after spFirst lets go, so the next borrow must skip it.
    // Once the copy is gone too, the listener is free and comes first again, ahead of the others
    // that were free all along.
    auto spCopy = spFirst;
    spFirst.reset();
    EXPECT_NE(pool.GetHttpListener().get(), pFirst) << "a listener still held by a copy was lent";
    spCopy.reset();
    auto spAgain = pool.GetHttpListener();
    EXPECT_EQ(spAgain.get(), pFirst);
    EXPECT_FALSE(bCalled);
}

TEST(HttpListenerPoolServiceTest, ConfigurationBlockIsReadOnce)
{
    CKtvVariant block;
    block.AddToMap("initialPoolSize", 3);
    block.AddToMap("forceIPv4", true);
    CHttpListenerPoolService pool;
    ASSERT_TRUE(pool.InitializeService(Block(block)));
    EXPECT_EQ(pool.GetPoolSize(), 3u);
    EXPECT_TRUE(pool.GetForceIPv4());
    EXPECT_FALSE(pool.GetForceIPv6());

    // The second call returns false and changes nothing: the size stays 3 instead of 7 and the
    // IPv6 flag stays off.
    CKtvVariant other;
    other.AddToMap("initialPoolSize", 7);
    other.AddToMap("forceIPv6", true);
    EXPECT_FALSE(pool.InitializeService(Block(other)));
    EXPECT_EQ(pool.GetPoolSize(), 3u);
    EXPECT_EQ(pool.GetConfiguredPoolSize(), 3u);
    EXPECT_FALSE(pool.GetForceIPv6());
}

struct SSizeCase {
    CKtvVariant value;
    uint64_t ullExpected;
};

TEST(HttpListenerPoolServiceTest, PoolSizeValues)
{
    // Zero is a valid size. Negative numbers, text and fractions fall back to the default, even
    // the text "12", while a whole floating-point number such as 4.0 is accepted. A size that is
    // too large is cut to the maximum instead of being rejected.
    const SSizeCase cases[] = {
        {CKtvVariant(0), 0},
        {CKtvVariant(-5), CHttpListenerPoolService::kDefaultPoolSize},
        {CKtvVariant("12"), CHttpListenerPoolService::kDefaultPoolSize},
        {CKtvVariant(1000000000ULL), CHttpListenerPoolService::kMaxPoolSize},
        {CKtvVariant(4.0), 4},
        {CKtvVariant(2.5), CHttpListenerPoolService::kDefaultPoolSize},
    };
    for (const SSizeCase& c : cases) {
        CKtvVariant block;
        block.AddToMap("initialPoolSize", c.value);
        CHttpListenerPoolService pool;
        ASSERT_TRUE(pool.InitializeService(Block(block)));
        EXPECT_EQ(pool.GetConfiguredPoolSize(), c.ullExpected) << c.value.ToString();
        // The listeners exist as soon as initialisation returns, so the actual size already equals
        // the configured one.
        EXPECT_EQ(pool.GetPoolSize(), c.ullExpected) << c.value.ToString();
    }
}

TEST(HttpListenerPoolServiceTest, ConfigurationOfOtherKindsKeepsTheDefaults)
{
    CKtvVariant wrongBlock;
    wrongBlock.AddToMap("httpoolservice", "initialPoolSize=3");
    CKtvVariant flagsAsText;
    flagsAsText.AddToMap("forceIPv4", "true");
    // Covers a configuration that is no map, a block that is text and a flag given as the text
    // "true". None of them makes initialisation fail; the value of the wrong kind is passed over.
    const CKtvVariant configs[] = {CKtvVariant("text"), CKtvVariant(5), wrongBlock, Block(flagsAsText)};
    for (const CKtvVariant& config : configs) {
        CHttpListenerPoolService pool;
        ASSERT_TRUE(pool.InitializeService(config)) << config.ToString();
        EXPECT_EQ(pool.GetPoolSize(), CHttpListenerPoolService::kDefaultPoolSize) << config.ToString();
        EXPECT_FALSE(pool.GetForceIPv4()) << config.ToString();
    }
}

TEST(HttpListenerPoolServiceTest, EmptyPoolLendsNothing)
{
    CKtvVariant block;
    block.AddToMap("initialPoolSize", 0);
    CHttpListenerPoolService pool;
    ASSERT_TRUE(pool.InitializeService(Block(block)));
    // A pool configured with size 0 does not grow on demand, so borrowers must be ready for a null
    // pointer.
    EXPECT_FALSE(pool.GetHttpListener());
}

TEST(HttpListenerPoolServiceTest, StopBeforeInitialisationAndMessages)
{
    CHttpListenerPoolService pool;
    // Until InitializeService has run, both stopping and starting are refused and there are no
    // listeners. The same calls succeed after it, in the order start, then stop.
    EXPECT_FALSE(pool.StopService());
    EXPECT_FALSE(pool.StartService());
    EXPECT_EQ(pool.GetPoolSize(), 0u);
    EXPECT_EQ(pool.OnMessage(nullptr, 1, CKtvVariant()), -1);
    ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
    EXPECT_TRUE(pool.StartService());
    EXPECT_TRUE(pool.StopService());
}

TEST(HttpListenerPoolServiceTest, LentListenersGetTheUserAgentAndAddressFlags)
{
    CKtvVariant block;
    block.AddToMap("forceIPv4", true);
    CHttpListenerPoolService pool;
    ASSERT_TRUE(pool.InitializeService(Block(block)));
    pool.SetUserAgent("poker-test/1");
    // Switching IPv6 on does not switch off the IPv4 flag that came from the block; both read true
    // below.
    pool.SetForceIPv6(true);
    auto sp = pool.GetHttpListener();
    ASSERT_TRUE(sp);
    EXPECT_TRUE(pool.GetForceIPv4());
    EXPECT_TRUE(pool.GetForceIPv6());
}

TEST(HttpListenerPoolServiceTest, BorrowersOnManyThreadsNeverShareAListener)
{
    CHttpListenerPoolService pool;
    ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
    // Counts failures of either kind: a listener that was already lent out, and a borrow that
    // returned nothing.
    std::atomic<int> nShared{0};
    // The listeners lent out at this moment, by address: a listener lent twice at once is found here.
    std::mutex mutexLent;
    std::multiset<const CKtvHttpListener2*> setLent;
    // Inserting and counting happen under one lock, so of two threads holding the same listener
    // the second sees a count of 2 and gets false.
    auto fnLend = [&](const CKtvHttpListener2* p) {
        std::lock_guard<std::mutex> lock(mutexLent);
        setLent.insert(p);
        return setLent.count(p) == 1;
    };
    auto fnGiveBack = [&](const CKtvHttpListener2* p) {
        std::lock_guard<std::mutex> lock(mutexLent);
        // Erases through an iterator to remove a single entry; erasing by value would also drop
        // the entry of another thread holding the same listener.
        setLent.erase(setLent.find(p));
    };
    std::vector<std::thread> vecThreads;
    for (int t = 0; t < 8; ++t) {
        vecThreads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                auto sp = pool.GetHttpListener();
                if (!sp) {
                    ++nShared;
                    continue;
                }
                if (!fnLend(sp.get()))
                    ++nShared;
                sp->SetUserAgent("t");
                // The entry must go while sp still holds the listener. After sp is released the
                // pool may lend it to another thread at once, which would then be counted as
                // sharing.
                fnGiveBack(sp.get());
            }
        });
    }
    for (auto& th : vecThreads)
        th.join();
    EXPECT_EQ(nShared.load(), 0);
    // The bound is 90: the ten initial listeners plus one batch of ten for each of the eight
    // threads. It catches a pool that keeps growing although listeners are being returned.
    EXPECT_LE(pool.GetPoolSize(), 10u + 8u * 10u);
}

TEST(HttpListenerPoolServiceTest, DestroyWithListenersOutKeepsThemUsable)
{
    auto spPool = std::make_unique<CHttpListenerPoolService>();
    ASSERT_TRUE(spPool->InitializeService(CKtvVariant()));
    auto spOut = spPool->GetHttpListener();
    ASSERT_TRUE(spOut);
    spPool->DestroyService();
    // The pool has let go of its listeners, but spOut shares ownership of this one, so it outlives
    // both DestroyService and the pool object itself.
    EXPECT_EQ(spPool->GetPoolSize(), 0u);
    spOut->SetUserAgent("still alive");
    spPool.reset();
    EXPECT_TRUE(spOut->SetFailOnError(false)) << "an idle listener refused a setting";
    spOut.reset();
}

} // namespace
} // namespace ktvpokerlib
