#pragma once
// The server messages waiting for a table, oldest first, at most MAX_MESSAGES. Any thread may push; the table's
// message thread drains, applying each message with no lock held. While the table loads a push only queues;
// afterwards a push asks for a drain through the callback unless one is asked for and has not yet taken the queue
// (one request a batch), and ending the loading asks once for what was queued meanwhile. A push into a full queue is
// dropped (the messages before it stay whole) and logged once per burst.

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "pokerlib/utils/CKtvDropBurstLog.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

class CKtvPokerTableServerMessageQueue {
public:
    using RequestDrain = std::function<void()>;
    using Apply = std::function<void(const CKtvObject& message)>;
    // A table gets a few messages a second, and one that loads for minutes a few hundred: a queue this full is fed
    // by a server that floods it.
    static constexpr size_t MAX_MESSAGES = 16384;

    explicit CKtvPokerTableServerMessageQueue(RequestDrain fnRequestDrain);

    CKtvPokerTableServerMessageQueue(const CKtvPokerTableServerMessageQueue&) = delete;
    CKtvPokerTableServerMessageQueue& operator=(const CKtvPokerTableServerMessageQueue&) = delete;

    // Appends a shallow copy (the message's containers are shared) and asks for a drain unless loading or one is
    // already asked for; a full queue drops the message and asks for nothing.
    void Push(const CKtvObject& message);
    // As above, keeping the shared message itself: the caller and other queues must not change it.
    void Push(const std::shared_ptr<const CKtvObject>& spMessage);
    // Applies every message queued before or during the call, in arrival order, taking the lock once per batch
    // waiting; the count applied.
    size_t Drain(const Apply& fnApply);
    // Ending the loading asks for one drain.
    void SetPreloading(bool bPreloading);
    bool IsPreloading() const { return m_bPreloading.load(std::memory_order_acquire); }
    size_t Size() const;
    // How the log lines name the queue (its table, once known).
    void SetLogName(std::string strName);

private:
    // A queued message: a copy held in place, or a shared message.
    struct SQueued {
        CKtvObject copy;
        std::shared_ptr<const CKtvObject> spShared;
        const CKtvObject& Get() const { return spShared ? *spShared : copy; }
    };
    void Append(SQueued&& queued);
    // Counts and logs a refusal when the queue is full; false when it has room.
    bool RefuseIfFull();
    // Puts what is left of a batch, less its first nSkip messages, back ahead of the messages queued meanwhile.
    void RequeueAhead(std::deque<SQueued>& batch, size_t nSkip);

    const RequestDrain m_fnRequestDrain;
    std::atomic<bool> m_bPreloading{true};
    mutable std::mutex m_mutex;
    std::deque<SQueued> m_queue;
    // The queue's size as last written under the lock: a drain that finds it empty takes no lock.
    std::atomic<size_t> m_nQueued{0};
    // A push asked for a drain that has not yet taken the queue (written under the lock).
    bool m_bDrainAsked = false;
    CKtvDropBurstLog m_drops{"table server messages", MAX_MESSAGES};
};

} // namespace ktvpokerlib
