// The re-entrant reader/writer lock: a reader takes its lock again while a writer waits, writers keep readers out,
// a writer nests holds of both kinds, and a reader that writes keeps reading afterwards.

#include "shared/sync/CKtvReentrantSharedMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <shared_mutex>
#include <thread>

namespace {

// Long enough that a thread that should be blocked has had every chance to get through by mistake.
constexpr auto kReentrantBlockedProbe = std::chrono::milliseconds(30);
// Only a hang takes this long.
constexpr auto kReentrantHang = std::chrono::seconds(20);

// Two promises fix the order: the reader holds its lock first, then the writer asks for its own,
// and only then does the reader ask a second time.
TEST(CKtvReentrantSharedMutex, AReaderTakesItsLockAgainWhileAWriterWaits)
{
    CKtvReentrantSharedMutex mutex;
    std::promise<void> readerHolds;
    std::promise<void> writerAsked;
    std::atomic<bool> bWritten{false};
    auto reader = std::async(std::launch::async, [&] {
        std::shared_lock outer(mutex);
        readerHolds.set_value();
        writerAsked.get_future().wait();
        // The writer sets its promise just before it asks for the lock, so this pause gives it
        // time to be really waiting when the nested read is tried.
        std::this_thread::sleep_for(kReentrantBlockedProbe);
        {
            std::shared_lock inner(mutex);
            EXPECT_TRUE(mutex.IsHeldByThisThread());
        }
        EXPECT_FALSE(bWritten.load()) << "the writer waits for every read hold";
    });
    readerHolds.get_future().wait();
    auto writer = std::async(std::launch::async, [&] {
        writerAsked.set_value();
        std::unique_lock lock(mutex);
        bWritten = true;
    });
    ASSERT_EQ(reader.wait_for(kReentrantHang), std::future_status::ready) << "the reader hung behind the writer";
    ASSERT_EQ(writer.wait_for(kReentrantHang), std::future_status::ready);
    EXPECT_TRUE(bWritten.load());
}

TEST(CKtvReentrantSharedMutex, AWriterNestsHoldsAndKeepsReadersOutUntilItsLastOneEnds)
{
    CKtvReentrantSharedMutex mutex;
    std::atomic<bool> bRead{false};
    // Declared outside the block because the future of a std::async task waits for that task when
    // destroyed. Inside the block it would be destroyed before the outer write hold and wait for a
    // reader which that hold keeps out.
    std::future<void> reader;
    {
        std::unique_lock outer(mutex);
        std::unique_lock inner(mutex);
        std::shared_lock read(mutex);
        reader = std::async(std::launch::async, [&] {
            std::shared_lock lock(mutex);
            bRead = true;
        });
        std::this_thread::sleep_for(kReentrantBlockedProbe);
        EXPECT_FALSE(bRead.load());
        // The nested write hold ends before the read hold taken after it, so the holds need not
        // end in reverse order. Neither release may let the reader in.
        inner.unlock();
        read.unlock();
        std::this_thread::sleep_for(kReentrantBlockedProbe);
        EXPECT_FALSE(bRead.load()) << "the outer write hold still stands";
    }
    ASSERT_EQ(reader.wait_for(kReentrantHang), std::future_status::ready);
    EXPECT_TRUE(bRead.load());
    EXPECT_FALSE(mutex.IsHeldByThisThread());
}

TEST(CKtvReentrantSharedMutex, AReaderThatWritesStillReadsAfterwards)
{
    CKtvReentrantSharedMutex mutex;
    std::atomic<bool> bOtherWrote{false};
    // Outlives the block for the same reason as in the test above: its destructor would otherwise
    // wait for the other writer while the read hold still blocks it.
    std::future<void> other;
    {
        std::shared_lock read(mutex);
        {
            std::unique_lock write(mutex);
            EXPECT_TRUE(mutex.IsHeldByThisThread());
        }
        // Started after the write hold has ended, so only the remaining read hold can keep this
        // writer out.
        other = std::async(std::launch::async, [&] {
            std::unique_lock lock(mutex);
            bOtherWrote = true;
        });
        std::this_thread::sleep_for(kReentrantBlockedProbe);
        EXPECT_FALSE(bOtherWrote.load()) << "the read hold came back when the write hold ended";
        EXPECT_TRUE(mutex.IsHeldByThisThread());
    }
    ASSERT_EQ(other.wait_for(kReentrantHang), std::future_status::ready);
    EXPECT_TRUE(bOtherWrote.load());
}

} // namespace
