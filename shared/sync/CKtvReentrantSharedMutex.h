#pragma once
// A reader/writer lock over std::shared_mutex that a thread may take again: a thread that reads takes further read
// holds at once (also while a writer waits, which would otherwise wait for it), a writer nests write and read
// holds, and a reader that writes gives up its read hold until its write hold ends. For std::shared_lock and
// std::unique_lock.

#include <atomic>
#include <cstdint>
#include <shared_mutex>
#include <thread>

class CKtvReentrantSharedMutex {
public:
    CKtvReentrantSharedMutex() = default;
    ~CKtvReentrantSharedMutex();
    CKtvReentrantSharedMutex(const CKtvReentrantSharedMutex&) = delete;
    CKtvReentrantSharedMutex& operator=(const CKtvReentrantSharedMutex&) = delete;

    void lock();
    void unlock();
    void lock_shared();
    void unlock_shared();
    // Whether the calling thread holds the lock in either way.
    bool IsHeldByThisThread() const;

private:
    // The calling thread's read holds of this lock (an entry of a thread-local table).
    int64_t& OwnReadHolds() const;
    void DropOwnEntry() const;

    std::shared_mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    // Write holds of the owner; touched by the owner only.
    int64_t m_nWriteHolds = 0;
};
