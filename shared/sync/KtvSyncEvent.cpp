#include "shared/sync/KtvSyncEvent.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace {

// The state of one multi-event wait. Shared by the waiting thread and by every event that still lists a
// registration of it; it is freed when the last of them lets go.
struct KtvWaitRecordT {
    std::recursive_mutex mutex;
    std::condition_variable_any wakeUp;
    // Wait for all: the number of events not yet taken. Wait for any: the index of the event that released
    // the wait, -1 while none has.
    int Status = -1;
    bool bStillWaiting = true;
    bool bWaitAll = false;

    bool IsComplete() const { return bWaitAll ? Status == 0 : Status != -1; }
};

// The time-out is capped so that now plus the time-out cannot overflow the clock; the cap is decades.
constexpr uint64_t kMaxFiniteWaitMs = uint64_t(1) << 40;

std::chrono::steady_clock::time_point DeadlineAfter(uint64_t milliseconds)
{
    return std::chrono::steady_clock::now()
         + std::chrono::milliseconds(static_cast<int64_t>(std::min(milliseconds, kMaxFiniteWaitMs)));
}

// Credits a still-waiting record with the event registered at index; called with the record's mutex held.
void CreditRecord(KtvWaitRecordT& record, int index)
{
    if (record.bWaitAll) {
        --record.Status;
    } else {
        record.Status = index;
        record.bStillWaiting = false;
    }
    record.wakeUp.notify_all();
}

} // namespace

// A registration of a multi-event wait parked on an event.
struct KtvWaitObjectInfoT {
    std::shared_ptr<KtvWaitRecordT> Waiter;
    int nIndex = 0;
};

// One event: its signalled flag, whether a waiter takes it (auto-reset), and the multi-event waits parked on it.
// Every field is guarded by the event's recursive mutex; single-event waiters sleep on its condition variable.
struct KtvEventT {
    std::condition_variable_any wakeUp;
    std::recursive_mutex mutex;
    bool bSignaled = false;
    bool bAutoReset = true;
    std::deque<KtvWaitObjectInfoT> waitList;

    // Removes registrations of waits that are over. A record that is busy is skipped rather than waited
    // for; called with the event's mutex held.
    void PurgeStale()
    {
        std::erase_if(waitList, [](const KtvWaitObjectInfoT& info) {
            std::unique_lock<std::recursive_mutex> lock(info.Waiter->mutex, std::try_to_lock);
            return lock.owns_lock() && !info.Waiter->bStillWaiting;
        });
    }
};

namespace {

// Lock order everywhere is an event's mutex before a wait record's mutex; a waiter takes its own record's
// mutex only while it holds the event it is registering on, or alone. Two waits on the same events in
// opposite orders therefore cannot deadlock with their signallers.

void SignalAutoReset(KtvEventT& event)
{
    event.bSignaled = true;
    // Multi-event waits parked on the event take precedence over single-event waiters, in registration order.
    while (!event.waitList.empty()) {
        KtvWaitObjectInfoT info = std::move(event.waitList.front());
        event.waitList.pop_front();
        std::lock_guard<std::recursive_mutex> lock(info.Waiter->mutex);
        if (!info.Waiter->bStillWaiting)
            continue;
        event.bSignaled = false;
        CreditRecord(*info.Waiter, info.nIndex);
        return;
    }
    event.wakeUp.notify_one();
}

void SignalManualReset(KtvEventT& event)
{
    event.bSignaled = true;
    for (const KtvWaitObjectInfoT& info : event.waitList) {
        std::lock_guard<std::recursive_mutex> lock(info.Waiter->mutex);
        if (info.Waiter->bStillWaiting)
            CreditRecord(*info.Waiter, info.nIndex);
    }
    event.waitList.clear();
    event.wakeUp.notify_all();
}

bool IsValidEventArray(KtvEventT* const* events, int count)
{
    if (!events || count <= 0)
        return false;
    for (int i = 0; i < count; ++i) {
        // A repeated event would register one wait twice on it and could deadlock its own signaller.
        if (!events[i] || std::find(events, events + i, events[i]) != events + i)
            return false;
    }
    return true;
}

// Visits the events in array order: takes the signalled ones and registers on the others. A wait for any
// ends at the first event taken, or as soon as an event it registered on earlier has released it.
void RegisterOnEvents(const std::shared_ptr<KtvWaitRecordT>& record, KtvEventT* const* events, int count)
{
    for (int i = 0; i < count; ++i) {
        KtvEventT& event = *events[i];
        std::lock_guard<std::recursive_mutex> eventLock(event.mutex);
        event.PurgeStale();
        std::lock_guard<std::recursive_mutex> recordLock(record->mutex);
        if (!record->bWaitAll && record->IsComplete())
            return;
        if (!event.bSignaled) {
            event.waitList.push_back({record, i});
            continue;
        }
        if (event.bAutoReset)
            event.bSignaled = false;
        if (record->bWaitAll) {
            --record->Status;
        } else {
            record->Status = i;
            record->bStillWaiting = false;
            return;
        }
    }
}

} // namespace

KtvEventT* KtvCreateEvent(bool manualReset, bool initialState)
{
    KtvEventT* event = new KtvEventT;
    event->bAutoReset = !manualReset;
    if (initialState)
        KtvSetEvent(event);
    return event;
}

void KtvDestroyEvent(KtvEventT* event)
{
    if (!event)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(event->mutex);
        event->PurgeStale();
    }
    delete event;
}

void KtvSetEvent(KtvEventT* event)
{
    if (!event)
        return;
    std::lock_guard<std::recursive_mutex> lock(event->mutex);
    if (event->bAutoReset)
        SignalAutoReset(*event);
    else
        SignalManualReset(*event);
}

uint32_t KtvResetEvent(KtvEventT* event)
{
    if (!event)
        return KTV_WAIT_FAILED;
    std::lock_guard<std::recursive_mutex> lock(event->mutex);
    event->bSignaled = false;
    return KTV_WAIT_SIGNALED;
}

uint32_t KtvWaitForSingleEvent(KtvEventT* event, uint64_t milliseconds)
{
    if (!event)
        return KTV_WAIT_FAILED;
    // The event's mutex is only ever held for a moment (waiters release it while they sleep), so even a poll
    // takes it: a poll that gave up on a busy mutex would report a signalled event as not signalled.
    std::unique_lock<std::recursive_mutex> lock(event->mutex);
    auto signalled = [event] { return event->bSignaled; };
    if (!signalled()) {
        if (milliseconds == 0)
            return KTV_WAIT_TIMEOUT;
        if (milliseconds == KTV_WAIT_INFINITE)
            event->wakeUp.wait(lock, signalled);
        else if (!event->wakeUp.wait_until(lock, DeadlineAfter(milliseconds), signalled))
            return KTV_WAIT_TIMEOUT;
    }
    if (event->bAutoReset)
        event->bSignaled = false;
    return KTV_WAIT_SIGNALED;
}

uint32_t KtvWaitForMultipleEvents(KtvEventT* const* events, int count, bool waitAll, uint64_t milliseconds, int& index)
{
    index = -1;
    if (!IsValidEventArray(events, count))
        return KTV_WAIT_FAILED;
    auto record = std::make_shared<KtvWaitRecordT>();
    record->bWaitAll = waitAll;
    record->Status = waitAll ? count : -1;
    RegisterOnEvents(record, events, count);

    std::unique_lock<std::recursive_mutex> lock(record->mutex);
    uint32_t result = KTV_WAIT_SIGNALED;
    auto complete = [&record] { return record->IsComplete(); };
    // A wait that is already complete reports success even when polling, so events it took are not lost.
    if (!complete()) {
        if (milliseconds == 0)
            result = KTV_WAIT_TIMEOUT;
        else if (milliseconds == KTV_WAIT_INFINITE)
            record->wakeUp.wait(lock, complete);
        else if (!record->wakeUp.wait_until(lock, DeadlineAfter(milliseconds), complete))
            result = KTV_WAIT_TIMEOUT;
    }
    index = record->Status;
    record->bStillWaiting = false;
    return result;
}

uint32_t KtvWaitForMultipleEvents(KtvEventT* const* events, int count, bool waitAll, uint64_t milliseconds)
{
    int index = -1;
    uint32_t result = KtvWaitForMultipleEvents(events, count, waitAll, milliseconds, index);
    if (result != KTV_WAIT_SIGNALED)
        return result;
    return static_cast<uint32_t>(index);
}
