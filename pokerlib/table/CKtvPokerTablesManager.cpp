#include "pokerlib/table/CKtvPokerTablesManager.h"

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

bool CKtvPokerTablesManager::InitializeService(const CKtvVariant& config)
{
    int nLimit = 0;
    if (config.GetType() == CKtvVariant::Type::MAP) {
        const CKtvVariant* pEntry = config.GetFromMap("pokerTablesManager");
        const CKtvVariant* pLimit =
            pEntry && pEntry->GetType() == CKtvVariant::Type::MAP ? pEntry->GetFromMap("separateTablesLimit") : nullptr;
        const bool bInteger = pLimit && pLimit->GetType() >= CKtvVariant::Type::BYTE &&
                              pLimit->GetType() <= CKtvVariant::Type::UINT64;
        if (bInteger && pLimit->AsInt64() > 0 && pLimit->AsInt64() <= 1000)
            nLimit = static_cast<int>(pLimit->AsInt64());
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nSeparateTablesLimit = nLimit;
    return true;
}

void CKtvPokerTablesManager::DestroyService()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
}

int CKtvPokerTablesManager::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    HandleOtherUnhandledMessage(pSender, nId, data);
    return -1;
}

int CKtvPokerTablesManager::HandleOtherUnhandledMessage(libzarn::IDisplayObject*, int, const CKtvVariant&)
{
    return 0;
}

int CKtvPokerTablesManager::CloseQueuedTablesWithLeave()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int nClosed = static_cast<int>(m_queue.size());
    m_queue.clear();
    return nClosed;
}

int CKtvPokerTablesManager::GetSeparateTablesLimitValue() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nSeparateTablesLimit;
}

std::deque<CKtvPokerTablesManager::SQueuedTable> CKtvPokerTablesManager::GetPriorityQueue() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue;
}

void CKtvPokerTablesManager::QueueTable(const SQueuedTable& table)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(table);
}

} // namespace ktvpokerlib
