// The window's framework messages: the queue any thread posts to, the callbacks registered with the window and
// the message thread that offers each message, one per wake-up, to every enabled callback in registration order.
#include <optional>
#include <utility>

#include "framework/window/CWindowStub.h"
#include "framework/window/IWindowMessageCallback.h"
#include "framework/displayobj/IDisplayObject.h"

namespace libzarn {

void CWindowStub::PostDisplayObjectMessage(const std::shared_ptr<IDisplayObject>& target, int id,
                                           const CKtvVariant& data)
{
    QueueFrameworkMessage(CFrameworkMessage(target, id, data));
}

void CWindowStub::PostDisplayObjectMessage(const std::shared_ptr<IDisplayObject>& target, int id, CKtvVariant&& data)
{
    QueueFrameworkMessage(CFrameworkMessage(target, id, std::move(data)));
}

void CWindowStub::QueueFrameworkMessage(CFrameworkMessage&& record)
{
    bool bWake = false;
    {
        std::lock_guard<std::mutex> lock(m_mtxMessages);
        m_dequeMessages.push_back(std::move(record));
        if (m_bMessageThreadStarted)
            bWake = SignalMessageLocked();
    }
    // Woken after the unlock, so that the thread does not wake only to wait for the queue lock.
    if (bWake)
        m_cvMessages.notify_one();
}

void CWindowStub::PostDisplayObjectMessages(std::span<const std::pair<int, CKtvVariant>> messages)
{
    if (messages.empty())
        return;
    bool bWake = false;
    {
        std::lock_guard<std::mutex> lock(m_mtxMessages);
        for (const auto& [id, data] : messages)
            m_dequeMessages.emplace_back(nullptr, id, data);
        if (m_bMessageThreadStarted)
            bWake = SignalMessageLocked();
    }
    if (bWake)
        m_cvMessages.notify_one();
}

bool CWindowStub::SignalMessageLocked()
{
    m_bMessageSignalled = true;
    return std::exchange(m_bMessageThreadAsleep, false);
}

void CWindowStub::RegisterWindowMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback)
{
    if (!callback)
        return;
    // The look-up and the append share one writer hold, so that two threads cannot both append the same callback.
    m_lockCallbacks.EnterWriter();
    bool bFound = false;
    for (const CallbackEntry& entry : m_vecCallbacks) {
        if (entry.first.lock() == callback) {
            bFound = true;
            break;
        }
    }
    if (!bFound) {
        // Entries of callbacks that died without unregistering are dropped here; the others keep their order.
        std::erase_if(m_vecCallbacks, [](const CallbackEntry& entry) { return entry.first.expired(); });
        m_vecCallbacks.emplace_back(callback, true);
    }
    m_lockCallbacks.LeaveWriter();
}

void CWindowStub::UnregisterWindowMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback)
{
    if (!callback)
        return;
    m_lockCallbacks.EnterWriter();
    for (auto it = m_vecCallbacks.begin(); it != m_vecCallbacks.end(); ++it) {
        if (it->first.lock() == callback) {
            m_vecCallbacks.erase(it);
            break;
        }
    }
    m_lockCallbacks.LeaveWriter();
}

void CWindowStub::SetDisabledWindowMessageCallback(const std::shared_ptr<IWindowMessageCallback>& callback,
                                                   bool disabled)
{
    if (!callback)
        return;
    m_lockCallbacks.EnterWriter();
    for (CallbackEntry& entry : m_vecCallbacks) {
        if (entry.first.lock() == callback) {
            entry.second = !disabled;
            break;
        }
    }
    m_lockCallbacks.LeaveWriter();
}

void CWindowStub::HandleFrameworkMessages()
{
    std::optional<CFrameworkMessage> record;
    {
        std::lock_guard<std::mutex> lock(m_mtxMessages);
        if (m_dequeMessages.empty())
            return;
        record.emplace(std::move(m_dequeMessages.front()));
        m_dequeMessages.pop_front();
    }
    // By index with the length read anew: callbacks may register, unregister or disable callbacks (themselves
    // included) from inside OnMessage, which runs without the callbacks lock.
    m_lockCallbacks.EnterReader();
    for (size_t i = 0; i < m_vecCallbacks.size(); ++i) {
        if (!m_vecCallbacks[i].second)
            continue;
        std::shared_ptr<IWindowMessageCallback> spCallback = m_vecCallbacks[i].first.lock();
        if (!spCallback)
            continue;
        std::shared_ptr<IDisplayObject> spTarget = record->LockTarget();
        // Marked before the callbacks lock is left: once a disabling returns, every delivery that saw the callback
        // enabled is marked, and a thread destroying the callback waits for its end.
        m_spDeliveries->Begin(spCallback.get());
        m_lockCallbacks.LeaveReader();
        spCallback->OnMessage(spTarget.get(), record->GetID(), record->GetData());
        spTarget.reset();
        spCallback.reset();
        m_spDeliveries->End();
        m_lockCallbacks.EnterReader();
    }
    m_lockCallbacks.LeaveReader();
    record.reset();

    bool bWake = false;
    {
        std::lock_guard<std::mutex> lock(m_mtxMessages);
        if (!m_dequeMessages.empty())
            bWake = SignalMessageLocked();
    }
    if (bWake)
        m_cvMessages.notify_one();
}

void CWindowStub::StartMessageQueueThread()
{
    // A thread of an earlier run is asked to stop (it may still be running) and joined.
    StopMessageThread();
    std::lock_guard<std::mutex> lock(m_mtxMessages);
    m_bMessageStopSignalled = false;
    m_bMessageSignalled = false;
    m_bMessageThreadAsleep = false;
    m_upMessageThread = std::make_unique<std::thread>([this] { MessageQueueThreadFunction(); });
    m_bMessageThreadStarted = true;
}

void CWindowStub::StopMessageThread()
{
    std::unique_ptr<std::thread> upThread;
    {
        std::lock_guard<std::mutex> lock(m_mtxMessages);
        m_bMessageStopSignalled = true;
        m_bMessageThreadAsleep = false;
        upThread = std::move(m_upMessageThread);
        m_bMessageThreadStarted = false;
    }
    m_cvMessages.notify_one();
    // Joined without the queue lock, which the thread takes to take its next record.
    JoinThread(upThread);
}

void CWindowStub::MessageQueueThreadFunction()
{
    std::unique_lock<std::mutex> lock(m_mtxMessages);
    // Messages queued before the thread started are delivered at once.
    m_bMessageSignalled = true;
    for (;;) {
        while (!m_bMessageStopSignalled && !m_bMessageSignalled) {
            m_bMessageThreadAsleep = true;
            m_cvMessages.wait(lock);
            m_bMessageThreadAsleep = false;
        }
        // A stop request counts before a due message: it takes effect after the record being delivered.
        if (m_bMessageStopSignalled)
            break;
        m_bMessageSignalled = false;
        lock.unlock();
        HandleFrameworkMessages();
        lock.lock();
    }
}

} // namespace libzarn
