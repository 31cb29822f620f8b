#include "shared/sync/CKtvMultiReaderWriterLock.h"

#include <algorithm>
#include <cassert>

CKtvMultiReaderWriterLock::~CKtvMultiReaderWriterLock()
{
    std::unique_lock<std::recursive_mutex> lock(m_mtxReaders);
    ++m_nWaiters;
    m_cvReadersLeft.wait(lock, [this] { return m_nReadHolds == 0; });
    --m_nWaiters;
}

int64_t CKtvMultiReaderWriterLock::OwnReadHolds() const
{
    const std::thread::id self = std::this_thread::get_id();
    for (const auto& [thread, holds] : m_vecHoldsByThread) {
        if (thread == self)
            return holds;
    }
    return 0;
}

void CKtvMultiReaderWriterLock::EnterReader()
{
    const std::thread::id self = std::this_thread::get_id();
    auto ownEntry = [this, self] {
        return std::find_if(m_vecHoldsByThread.begin(), m_vecHoldsByThread.end(),
                            [self](const auto& entry) { return entry.first == self; });
    };
    {
        // A thread that already reads takes a further hold at once: waiting behind a writer that itself waits
        // for this thread's holds to end would never finish.
        std::lock_guard<std::recursive_mutex> readers(m_mtxReaders);
        auto it = ownEntry();
        if (it != m_vecHoldsByThread.end()) {
            ++it->second;
            ++m_nReadHolds;
            return;
        }
        // No writer holds or waits: a writer that comes next counts this hold under the same mutex and waits.
        if (m_nWriteHolds == 0) {
            m_vecHoldsByThread.emplace_back(self, 1);
            ++m_nReadHolds;
            return;
        }
    }
    // Passing through the writer mutex makes a new reader wait while a writer holds or waits for the lock.
    std::lock_guard<std::recursive_mutex> writer(m_mtxWriter);
    std::lock_guard<std::recursive_mutex> readers(m_mtxReaders);
    m_vecHoldsByThread.emplace_back(self, 1);
    ++m_nReadHolds;
}

void CKtvMultiReaderWriterLock::LeaveReader()
{
    std::lock_guard<std::recursive_mutex> readers(m_mtxReaders);
    const std::thread::id self = std::this_thread::get_id();
    auto it = std::find_if(m_vecHoldsByThread.begin(), m_vecHoldsByThread.end(),
                           [self](const auto& entry) { return entry.first == self; });
    assert(it != m_vecHoldsByThread.end() && "LeaveReader without EnterReader");
    if (it == m_vecHoldsByThread.end())
        return;
    if (--it->second == 0)
        m_vecHoldsByThread.erase(it);
    --m_nReadHolds;
    if (m_nWaiters > 0)
        m_cvReadersLeft.notify_all();
}

void CKtvMultiReaderWriterLock::EnterWriter()
{
    // Counted first, so that new readers go through the writer mutex; the writer mutex is kept until LeaveWriter,
    // and holding it keeps new readers out while the others drain.
    {
        std::lock_guard<std::recursive_mutex> readers(m_mtxReaders);
        ++m_nWriteHolds;
    }
    m_mtxWriter.lock();
    std::unique_lock<std::recursive_mutex> readers(m_mtxReaders);
    ++m_nWaiters;
    m_cvReadersLeft.wait(readers, [this] { return m_nReadHolds == OwnReadHolds(); });
    --m_nWaiters;
}

void CKtvMultiReaderWriterLock::LeaveWriter()
{
    {
        std::lock_guard<std::recursive_mutex> readers(m_mtxReaders);
        --m_nWriteHolds;
    }
    m_mtxWriter.unlock();
}
