#pragma once
// A category page's recursive lock of its ticket records. The order is the stage lock, then a records lock, then a
// table's own lock: a thread holding a records lock never takes a stage lock (a debug build stops it there).

#include <mutex>

class CTicketsRecordsLock {
public:
    void Lock();
    void Unlock();
    // Records locks the calling thread holds now, counting each recursive hold.
    static int HeldByThisThread();
    // Whether the calling thread may take a stage lock now; a debug build asserts it.
    static bool CheckStageLockAllowed();

private:
    std::recursive_mutex m_mutex;
};
