#pragma once
// A recursive mutex whose holder can leave calls to be made once its outermost hold ends, on its own thread and
// with the mutex free: calls into other parts that take locks of their own are kept out from under this one.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CKtvDeferringMutex {
public:
    CKtvDeferringMutex() = default;
    CKtvDeferringMutex(const CKtvDeferringMutex&) = delete;
    CKtvDeferringMutex& operator=(const CKtvDeferringMutex&) = delete;

    void lock();
    // The outermost unlock lets the mutex go, then makes the calls left meanwhile, in the order they were left; it
    // touches the object no more once it has let go, so a call may end the mutex's owner.
    void unlock();

    // Made when the calling thread's outermost hold ends; made at once by a thread that does not hold the mutex.
    void CallOnceReleased(std::function<void()> fnCall);
    bool IsHeldByThisThread() const;

private:
    std::recursive_mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    // Changed by the holding thread only.
    int m_nDepth = 0;
    std::vector<std::function<void()>> m_vecCalls;
};
