#include "shared/sync/CKtvMultiReaderWriterLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

namespace {

// Long enough that a thread that should be blocked has had every chance to get through by mistake.
constexpr auto kBlockedProbe = std::chrono::milliseconds(30);

// Runs fn on a new thread and reports whether it has finished.
class BackgroundCall {
public:
    template <typename Fn>
    explicit BackgroundCall(Fn fn) : m_thread([this, fn] { fn(); m_done = true; }) {}
    ~BackgroundCall() { Join(); }
    bool Done() const { return m_done; }
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// A thread that takes a read hold, keeps it until told, then releases it.
class ReaderThread {
public:
    explicit ReaderThread(CKtvMultiReaderWriterLock& lock)
        : m_thread([this, &lock] {
              lock.EnterReader();
              m_holding.set_value();
              m_release.get_future().wait();
              lock.LeaveReader();
          })
    {
        m_holding.get_future().wait();
    }
    ~ReaderThread() { Release(); }
    void Release()
    {
        if (m_thread.joinable()) {
            m_release.set_value();
            m_thread.join();
        }
    }

private:
    std::promise<void> m_holding;
    std::promise<void> m_release;
    std::thread m_thread;
};

TEST(CKtvMultiReaderWriterLock, ReadAndWriteHoldsNestOnOneThread)
{
    CKtvMultiReaderWriterLock lock;
    lock.EnterReader();
    lock.EnterReader();
    lock.EnterWriter(); // the only reader may write
    lock.EnterWriter();
    lock.EnterReader(); // and a writer may read
    lock.LeaveReader();
    lock.LeaveWriter();
    lock.LeaveWriter();
    lock.LeaveReader();
    lock.LeaveReader();

    // Everything was released: another thread can write.
    BackgroundCall writer([&] { lock.EnterWriter(); lock.LeaveWriter(); });
    writer.Join();
    EXPECT_TRUE(writer.Done());
}

TEST(CKtvMultiReaderWriterLock, ReadersShareAndKeepWritersOut)
{
    CKtvMultiReaderWriterLock lock;
    ReaderThread first(lock);
    ReaderThread second(lock); // a second reader gets in while the first holds
    BackgroundCall writer([&] { lock.EnterWriter(); lock.LeaveWriter(); });
    std::this_thread::sleep_for(kBlockedProbe);
    EXPECT_FALSE(writer.Done());
    first.Release();
    std::this_thread::sleep_for(kBlockedProbe);
    EXPECT_FALSE(writer.Done());
    second.Release();
    writer.Join();
    EXPECT_TRUE(writer.Done());
}

TEST(CKtvMultiReaderWriterLock, ANestedReadGetsInWhileAWriterWaits)
{
    CKtvMultiReaderWriterLock lock;
    std::promise<void> holding, go;
    std::atomic<bool> nested{false};
    std::thread reader([&] {
        lock.EnterReader();
        holding.set_value();
        go.get_future().wait();
        lock.EnterReader(); // the writer waits for this very thread's holds: waiting behind it never ends
        nested = true;
        lock.LeaveReader();
        lock.LeaveReader();
    });
    holding.get_future().wait();
    BackgroundCall writer([&] { lock.EnterWriter(); lock.LeaveWriter(); });
    std::this_thread::sleep_for(kBlockedProbe); // the writer now waits, holding back new readers
    EXPECT_FALSE(writer.Done());
    go.set_value();
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!nested && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!nested) {
        // The threads are deadlocked and could never be joined.
        std::fputs("nested read deadlocked behind a waiting writer\n", stderr);
        std::abort();
    }
    reader.join();
    writer.Join();
    EXPECT_TRUE(writer.Done());
}

// A reader that holds nothing yet queues behind a writer that waits for the other readers, and gets in only once
// that writer has written and left.
TEST(CKtvMultiReaderWriterLock, ANewReaderWaitsBehindAWaitingWriter)
{
    CKtvMultiReaderWriterLock lock;
    ReaderThread first(lock);
    std::atomic<bool> writing{false};
    std::atomic<bool> readDuringWrite{false};
    std::atomic<bool> read{false};
    BackgroundCall writer([&] {
        lock.EnterWriter();
        writing = true;
        std::this_thread::sleep_for(kBlockedProbe);
        writing = false;
        lock.LeaveWriter();
    });
    std::this_thread::sleep_for(kBlockedProbe); // the writer now waits for the first reader
    EXPECT_FALSE(writer.Done());
    BackgroundCall second([&] {
        lock.EnterReader();
        readDuringWrite = readDuringWrite || writing;
        read = true;
        lock.LeaveReader();
    });
    std::this_thread::sleep_for(kBlockedProbe);
    EXPECT_FALSE(read) << "a new reader got in ahead of the waiting writer";
    first.Release();
    writer.Join();
    second.Join();
    EXPECT_TRUE(read);
    EXPECT_FALSE(readDuringWrite);
}

TEST(CKtvMultiReaderWriterLock, WriterKeepsReadersOut)
{
    CKtvMultiReaderWriterLock lock;
    lock.EnterWriter();
    BackgroundCall reader([&] { lock.EnterReader(); lock.LeaveReader(); });
    std::this_thread::sleep_for(kBlockedProbe);
    EXPECT_FALSE(reader.Done());
    lock.LeaveWriter();
    reader.Join();
    EXPECT_TRUE(reader.Done());
}

TEST(CKtvMultiReaderWriterLock, ReaderUpgradeWaitsForTheOtherReaders)
{
    CKtvMultiReaderWriterLock lock;
    ReaderThread other(lock);
    std::atomic<bool> writing{false};
    BackgroundCall upgrader([&] {
        lock.EnterReader();
        lock.EnterWriter();
        writing = true;
        lock.LeaveWriter();
        lock.LeaveReader();
    });
    std::this_thread::sleep_for(kBlockedProbe);
    EXPECT_FALSE(writing);
    other.Release();
    upgrader.Join();
    EXPECT_TRUE(writing);
}

TEST(CKtvMultiReaderWriterLock, LaterReaderCanUpgradeOnceItIsTheOnlyOne)
{
    CKtvMultiReaderWriterLock lock;
    ReaderThread first(lock);
    std::promise<void> reading;
    std::promise<void> firstGone;
    BackgroundCall upgrader([&] {
        lock.EnterReader();
        reading.set_value();
        firstGone.get_future().wait();
        lock.EnterWriter();
        lock.LeaveWriter();
        lock.LeaveReader();
    });
    reading.get_future().wait();
    first.Release();
    firstGone.set_value();
    upgrader.Join();
    EXPECT_TRUE(upgrader.Done());
}

TEST(CKtvMultiReaderWriterLock, DestructorWaitsForReadHolds)
{
    auto* lock = new CKtvMultiReaderWriterLock;
    auto reader = std::make_unique<ReaderThread>(*lock);
    BackgroundCall destroyer([&] { delete lock; });
    std::this_thread::sleep_for(kBlockedProbe);
    EXPECT_FALSE(destroyer.Done());
    reader->Release();
    destroyer.Join();
    EXPECT_TRUE(destroyer.Done());
}

// Writers keep two plain counters equal; readers must never see them differ. Under ThreadSanitizer any hole in
// the exclusion is also reported as a data race.
TEST(CKtvMultiReaderWriterLock, ConcurrentReadersAndWritersSeeConsistentState)
{
    CKtvMultiReaderWriterLock lock;
    long a = 0, b = 0;
    std::atomic<int> torn{0};
    std::vector<std::thread> threads;
    constexpr int kRounds = 2000;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                lock.EnterWriter();
                ++a;
                lock.EnterReader(); // nested read inside a write
                ++b;
                lock.LeaveReader();
                lock.LeaveWriter();
            }
        });
        threads.emplace_back([&] {
            // One hold at a time: a reader that took a further hold while a writer waits would wait for that
            // writer, which waits for the reader.
            for (int i = 0; i < kRounds; ++i) {
                lock.EnterReader();
                if (a != b)
                    ++torn;
                lock.LeaveReader();
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, 3 * kRounds);
}

} // namespace
