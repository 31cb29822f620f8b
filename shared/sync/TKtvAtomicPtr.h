#pragma once
// A raw pointer that one thread may replace while others read it: every read and write is one atomic access.
// It reads like the plain pointer it stands in for (conversion, ->, comparison); it owns nothing.

#include <atomic>

template <typename T>
class TKtvAtomicPtr {
public:
    TKtvAtomicPtr(T* p = nullptr) noexcept : m_p(p) {}
    TKtvAtomicPtr(const TKtvAtomicPtr&) = delete;
    TKtvAtomicPtr& operator=(const TKtvAtomicPtr&) = delete;

    TKtvAtomicPtr& operator=(T* p) noexcept
    {
        m_p.store(p, std::memory_order_release);
        return *this;
    }
    T* get() const noexcept { return m_p.load(std::memory_order_acquire); }
    operator T*() const noexcept { return get(); }
    T* operator->() const noexcept { return get(); }
    // Replaces the pointer and answers the one it held.
    T* exchange(T* p) noexcept { return m_p.exchange(p, std::memory_order_acq_rel); }

private:
    std::atomic<T*> m_p;
};
