#include "pokerlib/table/module/CKtvPokerTableServerMessageQueue.h"

#include <utility>

namespace ktvpokerlib {

CKtvPokerTableServerMessageQueue::CKtvPokerTableServerMessageQueue(RequestDrain fnRequestDrain)
    : m_fnRequestDrain(std::move(fnRequestDrain))
{
}

void CKtvPokerTableServerMessageQueue::Push(const CKtvObject& message)
{
    std::string strLog;
    bool bQueued = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bQueued = m_queue.size() < MAX_MESSAGES;
        if (bQueued) {
            strLog = m_drops.OnAccepted();
            m_queue.push_back(message);
        } else {
            strLog = m_drops.OnRefused();
        }
    }
    CKtvDropBurstLog::Write(strLog);
    // Read after the push: a table that stops loading meanwhile asks for its own drain, so nothing stays queued.
    if (bQueued && !IsPreloading() && m_fnRequestDrain)
        m_fnRequestDrain();
}

size_t CKtvPokerTableServerMessageQueue::Drain(const Apply& fnApply)
{
    size_t nApplied = 0;
    for (;;) {
        CKtvObject message;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_queue.empty())
                return nApplied;
            message = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (fnApply)
            fnApply(message);
        ++nApplied;
    }
}

void CKtvPokerTableServerMessageQueue::SetPreloading(bool bPreloading)
{
    const bool bWasPreloading = m_bPreloading.exchange(bPreloading, std::memory_order_acq_rel);
    if (bWasPreloading && !bPreloading && m_fnRequestDrain)
        m_fnRequestDrain();
}

size_t CKtvPokerTableServerMessageQueue::Size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}

void CKtvPokerTableServerMessageQueue::SetLogName(std::string strName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_drops.SetQueueName(std::move(strName));
}

} // namespace ktvpokerlib
