#pragma once
// A table's open parameters: its own thread reads them in place without a lock and changes them only through Reset
// and Update, under a lock of their own that every other thread's read takes too; nothing else runs under it.

#include <atomic>
#include <mutex>

#include "pokerlib/table/IKtvPokerTable.h"

namespace ktvpokerlib {

class CKtvPokerTableParametersCell {
public:
    using Parameters = IKtvPokerTable::CPokerTableParameters;

    CKtvPokerTableParametersCell() = default;
    CKtvPokerTableParametersCell(const CKtvPokerTableParametersCell&) = delete;
    CKtvPokerTableParametersCell& operator=(const CKtvPokerTableParametersCell&) = delete;

    // Whether the table was given its parameters; any thread.
    explicit operator bool() const { return m_bSet.load(std::memory_order_acquire); }

    // The table's thread: reads in place, valid for the table's life (a change is made in place, never a new object).
    const Parameters* operator->() const { return &m_params; }
    const Parameters& operator*() const { return m_params; }
    // Null before the table was given its parameters.
    const Parameters* get() const { return *this ? &m_params : nullptr; }

    // The table's thread (or its opener, before the table's messages read them).
    void Reset(Parameters params = Parameters());
    // Runs fn on the parameters under the lock, nothing when none were given. fn only reads and assigns their fields:
    // it calls out to nothing, the table's code included.
    template <class TFn>
    void Update(TFn&& fn)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bSet.load(std::memory_order_relaxed))
            fn(m_params);
    }

    // Any thread: a copy, the default parameters before any were given.
    Parameters Copy() const;
    // Any thread: fn's answer for the parameters (null before any were given), under the lock; fn only reads them.
    template <class TFn>
    auto Read(TFn&& fn) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return fn(m_bSet.load(std::memory_order_relaxed) ? &m_params : nullptr);
    }

private:
    mutable std::mutex m_mutex;
    std::atomic<bool> m_bSet{false};
    Parameters m_params;
};

} // namespace ktvpokerlib
