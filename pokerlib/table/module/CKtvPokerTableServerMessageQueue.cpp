#include "pokerlib/table/module/CKtvPokerTableServerMessageQueue.h"

#include <utility>

namespace ktvpokerlib {

CKtvPokerTableServerMessageQueue::CKtvPokerTableServerMessageQueue(RequestDrain fnRequestDrain)
    : m_fnRequestDrain(std::move(fnRequestDrain))
{
}

void CKtvPokerTableServerMessageQueue::Push(const CKtvObject& message)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(message);
    }
    // Read after the push: a table that stops loading meanwhile asks for its own drain, so nothing stays queued.
    if (!IsPreloading() && m_fnRequestDrain)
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

} // namespace ktvpokerlib
