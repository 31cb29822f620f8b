#include "pokerlib/table/module/CKtvPokerTableServerMessageQueue.h"

#include <utility>

namespace ktvpokerlib {

CKtvPokerTableServerMessageQueue::CKtvPokerTableServerMessageQueue(RequestDrain fnRequestDrain)
    : m_fnRequestDrain(std::move(fnRequestDrain))
{
}

void CKtvPokerTableServerMessageQueue::Push(const CKtvObject& message)
{
    Push(std::make_shared<const CKtvObject>(message));
}

void CKtvPokerTableServerMessageQueue::Push(const std::shared_ptr<const CKtvObject>& spMessage)
{
    if (!spMessage)
        return;
    std::string strLog;
    bool bQueued = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bQueued = m_queue.size() < MAX_MESSAGES;
        if (bQueued) {
            strLog = m_drops.OnAccepted();
            m_queue.push_back(spMessage);
            m_nQueued.store(m_queue.size(), std::memory_order_release);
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
    // A drain that finds nothing waiting takes no lock and builds no batch.
    if (m_nQueued.load(std::memory_order_acquire) == 0)
        return 0;
    size_t nApplied = 0;
    std::deque<Queued> batch;
    // One lock takes every message waiting; what arrives while the batch is applied is the next batch.
    while (m_nQueued.load(std::memory_order_acquire) != 0) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            batch.swap(m_queue);
            m_nQueued.store(0, std::memory_order_relaxed);
        }
        try {
            for (; !batch.empty(); batch.pop_front(), ++nApplied)
                if (fnApply)
                    fnApply(*batch.front());
        } catch (...) {
            // The message that threw is dropped; those behind it wait, ahead of any that came meanwhile.
            RequeueAhead(batch, 1);
            throw;
        }
    }
    return nApplied;
}

void CKtvPokerTableServerMessageQueue::SetPreloading(bool bPreloading)
{
    const bool bWasPreloading = m_bPreloading.exchange(bPreloading, std::memory_order_acq_rel);
    if (bWasPreloading && !bPreloading && m_fnRequestDrain)
        m_fnRequestDrain();
}

void CKtvPokerTableServerMessageQueue::RequeueAhead(std::deque<Queued>& batch, size_t nSkip)
{
    for (; nSkip > 0 && !batch.empty(); --nSkip)
        batch.pop_front();
    std::lock_guard<std::mutex> lock(m_mutex);
    batch.insert(batch.end(), std::make_move_iterator(m_queue.begin()), std::make_move_iterator(m_queue.end()));
    m_queue.swap(batch);
    m_nQueued.store(m_queue.size(), std::memory_order_release);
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
