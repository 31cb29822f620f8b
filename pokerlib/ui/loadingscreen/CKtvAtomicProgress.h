#pragma once
// A progress ratio handed from any thread (download and load callbacks) to the thread that draws it: the latest
// value wins, and the reader learns whether a new one arrived since it last looked. Lock-free.

#include <atomic>

namespace ktvpokerlib {

class CKtvAtomicProgress {
public:
    // Any thread; the ratio goes to the loading screen as given (negative for no measurable progress).
    void Store(float fRatio)
    {
        m_fRatio.store(fRatio, std::memory_order_relaxed);
        m_bChanged.store(true, std::memory_order_release);
    }
    // The reading thread: true with the latest ratio when one was stored since the last successful take.
    bool TakeIfChanged(float& fRatio)
    {
        if (!m_bChanged.exchange(false, std::memory_order_acq_rel))
            return false;
        fRatio = m_fRatio.load(std::memory_order_relaxed);
        return true;
    }
    float Peek() const { return m_fRatio.load(std::memory_order_relaxed); }

private:
    std::atomic<float> m_fRatio{-1.0f};
    std::atomic<bool> m_bChanged{false};
};

} // namespace ktvpokerlib
