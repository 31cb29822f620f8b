#include "shared/sync/CKtvReentrantSharedMutex.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

namespace {

// Per thread: the locks it reads and its read holds of each. The underlying shared hold is taken exactly while the
// count is above 0 and the thread is not the writer.
std::vector<std::pair<const CKtvReentrantSharedMutex*, int64_t>>& ThreadReadHolds()
{
    thread_local std::vector<std::pair<const CKtvReentrantSharedMutex*, int64_t>> s_vecHolds;
    return s_vecHolds;
}

} // namespace

CKtvReentrantSharedMutex::~CKtvReentrantSharedMutex()
{
    DropOwnEntry();
}

int64_t& CKtvReentrantSharedMutex::OwnReadHolds() const
{
    auto& vecHolds = ThreadReadHolds();
    auto it = std::find_if(vecHolds.begin(), vecHolds.end(), [this](const auto& entry) { return entry.first == this; });
    if (it != vecHolds.end())
        return it->second;
    vecHolds.emplace_back(this, 0);
    return vecHolds.back().second;
}

void CKtvReentrantSharedMutex::DropOwnEntry() const
{
    auto& vecHolds = ThreadReadHolds();
    std::erase_if(vecHolds, [this](const auto& entry) { return entry.first == this && entry.second == 0; });
}

bool CKtvReentrantSharedMutex::IsHeldByThisThread() const
{
    if (m_owner.load() == std::this_thread::get_id())
        return true;
    const auto& vecHolds = ThreadReadHolds();
    return std::any_of(vecHolds.begin(), vecHolds.end(),
                       [this](const auto& entry) { return entry.first == this && entry.second > 0; });
}

void CKtvReentrantSharedMutex::lock_shared()
{
    int64_t& nHolds = OwnReadHolds();
    if (nHolds == 0 && m_owner.load() != std::this_thread::get_id())
        m_mutex.lock_shared();
    ++nHolds;
}

void CKtvReentrantSharedMutex::unlock_shared()
{
    int64_t& nHolds = OwnReadHolds();
    assert(nHolds > 0 && "unlock_shared without lock_shared");
    if (nHolds <= 0)
        return;
    if (--nHolds == 0) {
        if (m_owner.load() != std::this_thread::get_id())
            m_mutex.unlock_shared();
        DropOwnEntry();
    }
}

void CKtvReentrantSharedMutex::lock()
{
    const std::thread::id self = std::this_thread::get_id();
    if (m_owner.load() == self) {
        ++m_nWriteHolds;
        return;
    }
    // A reader that writes leaves its read hold for the time it writes: two readers waiting for each other to
    // leave would never finish.
    if (OwnReadHolds() > 0)
        m_mutex.unlock_shared();
    else
        DropOwnEntry();
    m_mutex.lock();
    m_owner.store(self);
    m_nWriteHolds = 1;
}

void CKtvReentrantSharedMutex::unlock()
{
    assert(m_owner.load() == std::this_thread::get_id() && "unlock by a thread that does not write");
    if (m_owner.load() != std::this_thread::get_id() || --m_nWriteHolds > 0)
        return;
    m_owner.store(std::thread::id());
    const bool bStillReads = OwnReadHolds() > 0;
    m_mutex.unlock();
    if (bStillReads)
        m_mutex.lock_shared();
    else
        DropOwnEntry();
}
