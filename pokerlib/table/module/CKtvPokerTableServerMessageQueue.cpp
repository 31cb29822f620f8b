#include "pokerlib/table/module/CKtvPokerTableServerMessageQueue.h"

#include <utility>

namespace ktvpokerlib {

CKtvPokerTableServerMessageQueue::CKtvPokerTableServerMessageQueue(RequestDrain fnRequestDrain)
    : m_fnRequestDrain(std::move(fnRequestDrain))
{
}

void CKtvPokerTableServerMessageQueue::Push(const CKtvObject& message)
{
    // A full queue refuses without copying the message; for a queue with room the copy is made before the lock is
    // taken and moved in under it.
    if (m_nQueued.load(std::memory_order_acquire) >= MAX_MESSAGES && RefuseIfFull())
        return;
    Append({message, nullptr});
}

bool CKtvPokerTableServerMessageQueue::RefuseIfFull()
{
    std::string strLog;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queue.size() < MAX_MESSAGES)
            return false;
        strLog = m_drops.OnRefused();
    }
    CKtvDropBurstLog::Write(strLog);
    return true;
}

void CKtvPokerTableServerMessageQueue::Push(const std::shared_ptr<const CKtvObject>& spMessage)
{
    if (spMessage)
        Append({CKtvObject(), spMessage});
}

void CKtvPokerTableServerMessageQueue::Append(SQueued&& queued)
{
    std::string strLog;
    bool bAsk = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queue.size() < MAX_MESSAGES) {
            strLog = m_drops.OnAccepted();
            m_queue.push_back(std::move(queued));
            m_nQueued.store(m_queue.size(), std::memory_order_release);
            bAsk = !m_bDrainAsked && !IsPreloading();
            m_bDrainAsked = m_bDrainAsked || bAsk;
        } else {
            strLog = m_drops.OnRefused();
        }
    }
    CKtvDropBurstLog::Write(strLog);
    if (bAsk && m_fnRequestDrain)
        m_fnRequestDrain();
}

size_t CKtvPokerTableServerMessageQueue::Drain(const Apply& fnApply)
{
    // A drain that finds nothing waiting takes no lock and builds no batch.
    if (m_nQueued.load(std::memory_order_acquire) == 0)
        return 0;
    size_t nApplied = 0;
    std::deque<SQueued> batch;
    // One lock takes every message waiting; what arrives while the batch is applied is the next batch, and the
    // first push after the take asks for a drain again.
    while (m_nQueued.load(std::memory_order_acquire) != 0) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            batch.swap(m_queue);
            m_nQueued.store(0, std::memory_order_relaxed);
            m_bDrainAsked = false;
        }
        try {
            for (; !batch.empty(); batch.pop_front(), ++nApplied)
                if (fnApply)
                    fnApply(batch.front().Get());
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
    bool bWasPreloading = false;
    {
        // Under the lock a push either sees the loading over and asks for itself, or is queued before this asks.
        std::lock_guard<std::mutex> lock(m_mutex);
        bWasPreloading = m_bPreloading.exchange(bPreloading, std::memory_order_acq_rel);
    }
    if (bWasPreloading && !bPreloading && m_fnRequestDrain)
        m_fnRequestDrain();
}

void CKtvPokerTableServerMessageQueue::RequeueAhead(std::deque<SQueued>& batch, size_t nSkip)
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
