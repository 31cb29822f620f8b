#include "pokerlib/table/CPokerTablesPriorityQueue.h"

#include <algorithm>
#include <memory>

#include "pokerlib/table/IKtvPokerTablesManager.h"

namespace ktvpokerlib {

CPokerTablesPriorityQueue::CPokerTablesPriorityQueue(IKtvPokerTablesManager* pTablesManager)
    : m_pTablesManager(pTablesManager)
{
}

void CPokerTablesPriorityQueue::Add(const TKtvString<char>& strInstance)
{
    if (!m_pTablesManager || m_pTablesManager->IsPriorityQueueActionBlocked())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_instances.empty() || m_instances.back() != strInstance)
        m_instances.push_back(strInstance);
}

void CPokerTablesPriorityQueue::Check()
{
    if (!m_pTablesManager)
        return;
    // A loop rather than a recursion: a long run of stale entries costs no stack.
    for (;;) {
        if (m_pTablesManager->IsPriorityQueueActionBlocked()) {
            Clear();
            return;
        }
        TKtvString<char> strFront;
        if (!PeekFront(strFront))
            return;
        // The table is asked without the queue's lock: a table may call Add while it holds its own lock.
        std::shared_ptr<IKtvPokerTable> spTable = m_pTablesManager->GetTable(strFront);
        if (spTable && spTable->IsActionRequired()) {
            spTable->CallForPriorityAction();
            return;
        }
        DropFront(strFront);
    }
}

void CPokerTablesPriorityQueue::Remove(const TKtvString<char>& strInstance)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_instances.erase(std::remove(m_instances.begin(), m_instances.end(), strInstance), m_instances.end());
}

std::deque<TKtvString<char>> CPokerTablesPriorityQueue::GetInstances() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_instances;
}

bool CPokerTablesPriorityQueue::PeekFront(TKtvString<char>& strInstance) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_instances.empty())
        return false;
    strInstance = m_instances.front();
    return true;
}

void CPokerTablesPriorityQueue::DropFront(const TKtvString<char>& strInstance)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Another thread may have changed the front meanwhile; only the entry that was judged goes.
    if (!m_instances.empty() && m_instances.front() == strInstance)
        m_instances.pop_front();
}

void CPokerTablesPriorityQueue::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_instances.clear();
}

} // namespace ktvpokerlib
