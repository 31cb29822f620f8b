#include "shared/sync/CKtvDeferringMutex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(CKtvDeferringMutexTest, CallsLeftUnderNestedHoldsAreMadeInOrderOnceTheOutermostEnds)
{
    CKtvDeferringMutex mutex;
    std::vector<std::string> made;
    bool bHeldDuringCalls = false;
    mutex.CallOnceReleased([&] { made.push_back("free"); });
    EXPECT_EQ(std::vector<std::string>{"free"}, made) << "a thread without the mutex makes the call at once";
    mutex.lock();
    mutex.CallOnceReleased([&] { made.push_back("outer"); });
    mutex.lock();
    mutex.CallOnceReleased([&] {
        bHeldDuringCalls = bHeldDuringCalls || mutex.IsHeldByThisThread();
        made.push_back("inner");
        // A call that takes the mutex again leaves its own calls for its own release.
        std::lock_guard<CKtvDeferringMutex> lock(mutex);
        mutex.CallOnceReleased([&] { made.push_back("from a call"); });
    });
    mutex.unlock();
    EXPECT_EQ(1u, made.size()) << "the inner hold's end makes no call";
    mutex.unlock();
    EXPECT_EQ((std::vector<std::string>{"free", "outer", "inner", "from a call"}), made);
    EXPECT_FALSE(bHeldDuringCalls);
    EXPECT_FALSE(mutex.IsHeldByThisThread());
}

// The two orders on two threads: one holds the deferring mutex and needs another lock, the other holds that lock and
// waits for the deferring mutex. The first one's call is left for its release, so both get through.
TEST(CKtvDeferringMutexTest, ACallLeftForTheReleaseTakesAnotherLockWithoutTheInvertedOrder)
{
    CKtvDeferringMutex deferring;
    std::mutex other;
    std::mutex mutexStep;
    std::condition_variable step;
    bool bHoldsDeferring = false;
    bool bOtherTaken = false;
    bool bOtherGotThrough = false;

    deferring.lock();
    std::thread second([&] {
        {
            std::unique_lock<std::mutex> wait(mutexStep);
            step.wait(wait, [&] { return bHoldsDeferring; });
        }
        // The handshake's own mutex is never held while the other lock is taken: only the two locks under test
        // make an order.
        std::lock_guard<std::mutex> hold(other);
        {
            std::lock_guard<std::mutex> note(mutexStep);
            bOtherTaken = true;
        }
        step.notify_all();
        std::lock_guard<CKtvDeferringMutex> inverted(deferring);
    });
    {
        std::unique_lock<std::mutex> wait(mutexStep);
        bHoldsDeferring = true;
        step.notify_all();
        step.wait(wait, [&] { return bOtherTaken; });
    }
    deferring.CallOnceReleased([&] {
        // Asked again and again rather than waited for (a timed lock is one the thread checker cannot follow).
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(bOtherGotThrough = other.try_lock()) && std::chrono::steady_clock::now() < tpEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (bOtherGotThrough)
            other.unlock();
    });
    deferring.unlock();
    second.join();
    EXPECT_TRUE(bOtherGotThrough);
}

// Holding is per thread: while one thread holds the mutex another is told it does not, and a call it leaves is made
// at once rather than queued for the holder's release; the holder's own calls wait for its release.
TEST(CKtvDeferringMutexTest, OnlyTheHoldingThreadIsToldItHoldsAndOnlyItsCallsWait)
{
    CKtvDeferringMutex mutex;
    std::vector<std::string> made;
    for (int nRound = 0; nRound < 3; ++nRound) {
        SCOPED_TRACE(nRound);
        mutex.lock();
        bool bOtherHolds = true;
        bool bMadeAtOnce = false;
        std::thread other([&] {
            bOtherHolds = mutex.IsHeldByThisThread();
            mutex.CallOnceReleased([&] { bMadeAtOnce = true; });
        });
        other.join();
        EXPECT_FALSE(bOtherHolds);
        EXPECT_TRUE(bMadeAtOnce) << "a thread without the mutex makes its call at once";
        EXPECT_TRUE(mutex.IsHeldByThisThread());
        mutex.CallOnceReleased([&] { made.push_back("holder"); });
        EXPECT_TRUE(made.empty());
        mutex.unlock();
        EXPECT_EQ(std::vector<std::string>{"holder"}, made);
        made.clear();
        // The other thread holds it next: this one, which held it last, is not its holder any more.
        bool bOtherHeld = false;
        bool bThisHeldMeanwhile = true;
        std::mutex mutexStep;
        std::condition_variable step;
        bool bTaken = false;
        bool bChecked = false;
        std::thread holder([&] {
            std::lock_guard<CKtvDeferringMutex> lock(mutex);
            bOtherHeld = mutex.IsHeldByThisThread();
            std::unique_lock<std::mutex> wait(mutexStep);
            bTaken = true;
            step.notify_all();
            step.wait(wait, [&] { return bChecked; });
        });
        {
            std::unique_lock<std::mutex> wait(mutexStep);
            step.wait(wait, [&] { return bTaken; });
            bThisHeldMeanwhile = mutex.IsHeldByThisThread();
            bChecked = true;
            step.notify_all();
        }
        holder.join();
        EXPECT_TRUE(bOtherHeld);
        EXPECT_FALSE(bThisHeldMeanwhile);
    }
}

} // namespace
