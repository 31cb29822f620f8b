#include "framework/animation/CJuggler.h"

#include <iterator>
#include <new>
#include <vector>

#include "framework/animation/CDelayedCall.h"
#include "framework/animation/CJugglerLink.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/animation/CTween.h"
#include "framework/events/IEventDispatcher.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

namespace {

// The dispatcher part of an animateable, or null when it is none. The framework's dispatcher class is tried first:
// it is a single base even of objects that also reach IEventDispatcher through another interface.
IEventDispatcher* AsDispatcher(IAnimateable* pAnimateable)
{
    if (CEventDispatcher* pDispatcher = dynamic_cast<CEventDispatcher*>(pAnimateable))
        return pDispatcher;
    return dynamic_cast<IEventDispatcher*>(pAnimateable);
}

// Whether the animateable is a tween given the display object as its target.
bool IsTweenOf(IAnimateable* pAnimateable, IDisplayObject* pDisplayObject)
{
    const CTween* pTween = dynamic_cast<const CTween*>(pAnimateable);
    return pTween && pTween->Targets(pDisplayObject);
}

// Takes the whole queue out under its lock, then hands every object still alive to fn in order. The queue's lock is
// let go before fn runs, so it is never held while fn takes the entries lock (a callback inside a pass nests the two
// the other way round when it adds or removes).
// An empty queue (nearly every pass) costs neither the lock nor an allocation: its count, changed under the lock,
// says so, and the taken entries go into a vector made only when there are any. fnCleared runs under the lock once
// the queue is emptied.
template <typename Fn, typename Cleared>
void DrainQueue(std::deque<std::weak_ptr<IAnimateable>>& queue, std::recursive_mutex& mutex,
                const std::atomic<size_t>& count, Cleared fnCleared, Fn fn)
{
    if (count.load() == 0)
        return;
    std::vector<std::weak_ptr<IAnimateable>> taken;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (queue.empty())
            return;
        taken.assign(std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
        queue.clear();
        fnCleared();
    }
    for (const std::weak_ptr<IAnimateable>& wpAnimateable : taken) {
        if (std::shared_ptr<IAnimateable> spAnimateable = wpAnimateable.lock())
            fn(spAnimateable);
    }
}

} // namespace

CJuggler::~CJuggler()
{
    for (const Entry& entry : m_vecEntries) {
        if (std::shared_ptr<IAnimateable> spAnimateable = entry.first.lock()) {
            if (CJugglerLink* pLink = spAnimateable->GetJugglerLink())
                pLink->Detach(this);
        }
    }
}

void CJuggler::Add(const std::shared_ptr<IAnimateable>& spAnimateable)
{
    if (!spAnimateable)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mtxAddQueue);
    // The pass takes a queued object in once, so one among the latest queued is not queued again: a few tweens
    // restarted over and over while no pass runs (a table whose frames stand still) would otherwise grow the queue
    // without end.
    if (!IsRecentlyQueued(spAnimateable)) {
        m_dequeAdd.emplace_back(spAnimateable);
        m_nQueuedAdditions = m_dequeAdd.size();
    }
}

bool CJuggler::IsRecentlyQueued(const std::shared_ptr<IAnimateable>& spAnimateable) const
{
    // Only the latest are looked at, so a burst of many different additions stays linear.
    constexpr size_t RECENT = 64;
    const size_t nFrom = m_dequeAdd.size() > RECENT ? m_dequeAdd.size() - RECENT : 0;
    for (size_t i = m_dequeAdd.size(); i-- > nFrom;) {
        const std::weak_ptr<IAnimateable>& wpQueued = m_dequeAdd[i];
        if (!wpQueued.owner_before(spAnimateable) && !spAnimateable.owner_before(wpQueued))
            return true;
    }
    return false;
}

bool CJuggler::Holds(const std::shared_ptr<IAnimateable>& spAnimateable)
{
    if (Contains(spAnimateable))
        return true;
    if (!spAnimateable)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mtxAddQueue);
    return IsRecentlyQueued(spAnimateable);
}

bool CJuggler::Contains(const std::shared_ptr<IAnimateable>& spAnimateable)
{
    if (!spAnimateable)
        return false;
    std::unique_lock<std::recursive_mutex> lock(m_mtxEntries, std::try_to_lock);
    if (lock.owns_lock()) {
        // Compared by owner first: a walk over the entries then takes no reference of the ones it passes by.
        for (const Entry& entry : m_vecEntries) {
            if (!entry.first.owner_before(spAnimateable) && !spAnimateable.owner_before(entry.first) &&
                entry.first.lock() == spAnimateable)
                return true;
        }
        return false;
    }
    // A pass runs on another thread: the answer is its members less what was queued for removal since, never a
    // wait for the pass (whose step may wait for a lock the caller holds).
    std::lock_guard<std::recursive_mutex> queueLock(m_mtxRemoveQueue);
    if (IsQueuedForRemoval(spAnimateable.get()))
        return false;
    for (const std::weak_ptr<IAnimateable>& wpMember : m_vecPassMembers) {
        if (wpMember.lock() == spAnimateable)
            return true;
    }
    return false;
}

void CJuggler::Remove(const std::shared_ptr<IAnimateable>& spAnimateable)
{
    if (!spAnimateable)
        return;
    // The lock is recursive: a callback inside a pass holds it already and removes at once.
    std::unique_lock<std::recursive_mutex> lock(m_mtxEntries, std::try_to_lock);
    if (lock.owns_lock())
        RemoveInternal(spAnimateable);
    else
        AddToRemoveQueue(spAnimateable);
}

void CJuggler::RemoveTweensByObject(IDisplayObject* pDisplayObject)
{
    if (!pDisplayObject)
        return;
    std::unique_lock<std::recursive_mutex> lock(m_mtxEntries, std::try_to_lock);
    if (lock.owns_lock()) {
        for (Entry& entry : m_vecEntries) {
            std::shared_ptr<IAnimateable> spAnimateable = entry.first.lock();
            if (IsTweenOf(spAnimateable.get(), pDisplayObject))
                ClearEntry(entry, spAnimateable);
        }
        return;
    }
    std::lock_guard<std::recursive_mutex> queueLock(m_mtxRemoveQueue);
    m_vecRemoveTargets.push_back(pDisplayObject);
    CountQueuedRemovals();
    DropSteppingIfRemoved();
}

void CJuggler::Purge()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxAddQueue);
        m_dequeAdd.clear();
        m_nQueuedAdditions = 0;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxRemoveQueue);
        m_dequeRemove.clear();
        m_vecRemoveTargets.clear();
        CountQueuedRemovals();
        m_vecPassMembers.clear();
    }
    std::lock_guard<std::recursive_mutex> lock(m_mtxEntries);
    m_bPassMembersStale = true;
    for (auto it = m_vecEntries.rbegin(); it != m_vecEntries.rend(); ++it) {
        std::shared_ptr<IAnimateable> spAnimateable = it->first.lock();
        if (spAnimateable)
            ClearEntry(*it, spAnimateable);
    }
    m_vecEntries.clear();
}

long long CJuggler::GetElapsedTime()
{
    return m_llElapsedTime.load();
}

std::shared_ptr<IAnimateable> CJuggler::DelayCall(const AnimationCallback& func, long long delay,
                                                  const CKtvVariant& argument)
{
    if (!func)
        return nullptr;
    std::shared_ptr<CDelayedCall> spCall(new (std::nothrow) CDelayedCall(func, delay, argument));
    if (!spCall)
        return nullptr;
    Add(spCall);
    return spCall;
}

std::shared_ptr<IAnimateable> CJuggler::RepeatCall(const AnimationCallback& func, long long interval, int count,
                                                   const CKtvVariant& argument)
{
    if (!func)
        return nullptr;
    std::shared_ptr<CDelayedCall> spCall(new (std::nothrow) CDelayedCall(func, interval, argument));
    if (!spCall)
        return nullptr;
    spCall->SetRepeatCount(count);
    Add(spCall);
    return spCall;
}

bool CJuggler::AdvanceTime(long long ms)
{
    // Removals by object queued since the last pass go before the intake: they cover only the entries of then.
    ApplyQueuedTargetRemovals();
    ProcessAddQueue();
    ProcessRemoveQueue();

    std::lock_guard<std::recursive_mutex> lock(m_mtxEntries);
    // The pass is the clock's only writer: a plain store, no read-modify-write.
    m_llElapsedTime.store(m_llElapsedTime.load(std::memory_order_relaxed) + ms, std::memory_order_release);
    if (m_bPassMembersStale) {
        std::lock_guard<std::recursive_mutex> queueLock(m_mtxRemoveQueue);
        m_vecPassMembers.clear();
        for (const Entry& entry : m_vecEntries)
            m_vecPassMembers.push_back(entry.first);
        m_bPassMembersStale = false;
    }

    const size_t n = m_vecEntries.size();
    size_t w = 0;
    bool bAdvanced = false;
    // A callback may purge the juggler during the pass, so the entries are re-measured at every step.
    for (size_t i = 0; i < n && i < m_vecEntries.size(); ++i) {
        // Keeps the object alive while it advances, even when its owner lets go in a callback.
        std::shared_ptr<IAnimateable> spAnimateable = m_vecEntries[i].first.lock();
        if (!spAnimateable)
            continue;
        if (i != w) {
            m_vecEntries[w] = std::move(m_vecEntries[i]);
            m_vecEntries[i] = Entry();
        }
        if (BeginStep(spAnimateable)) {
            spAnimateable->AdvanceTime(ms);
            EndStep();
            bAdvanced = spAnimateable->LastStepMayHaveChangedScene() || bAdvanced;
        }
        ++w;
    }

    if (w > m_vecEntries.size())
        w = m_vecEntries.size();
    // Squeeze out the holes: entries taken in beyond the first n move down behind the kept ones.
    for (size_t i = n; i < m_vecEntries.size(); ++i) {
        if (i != w)
            m_vecEntries[w] = std::move(m_vecEntries[i]);
        ++w;
    }
    m_vecEntries.resize(w);
    ApplyQueuedTargetRemovals();

    // Entries emptied by Remove during the pass, and objects whose last owner let go.
    std::erase_if(m_vecEntries, [](const Entry& entry) { return entry.first.expired(); });
    // Entries gone with their owners are copied out of the members too, so that none keeps its memory.
    if (m_vecEntries.size() != n)
        m_bPassMembersStale = true;
    return bAdvanced;
}

void CJuggler::AddInternal(const std::shared_ptr<IAnimateable>& spAnimateable)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxEntries);
    for (const Entry& entry : m_vecEntries) {
        if (entry.first.lock() == spAnimateable)
            return;
    }
    if (CTween* pTween = dynamic_cast<CTween*>(spAnimateable.get()))
        pTween->SetDropped(false); // taken in again after a removal during one of its steps

    std::shared_ptr<CEventListener> spListener;
    CJugglerLink* pLink = ms_bLeaveListeners.load(std::memory_order_relaxed) ? nullptr : spAnimateable->GetJugglerLink();
    if (pLink && pLink->Attach(this, spAnimateable)) {
        // Told of the leave through the link: no listener to make, subscribe and detach.
    } else if (IEventDispatcher* pDispatcher = AsDispatcher(spAnimateable.get())) {
        std::weak_ptr<IAnimateable> wpAnimateable = spAnimateable;
        spListener = CEventListener::Create(CEvent::EVENT_REMOVE_FROM_JUGGLER, [this, wpAnimateable](IEvent*) {
            if (std::shared_ptr<IAnimateable> spSelf = wpAnimateable.lock())
                Remove(spSelf);
        });
        // The entry holds the only shared reference: dropping the entry ends the subscription.
        pDispatcher->AddEventListener(spListener);
    }
    m_vecEntries.emplace_back(spAnimateable, spListener);
    m_bPassMembersStale = true;
}

void CJuggler::RemoveInternal(const std::shared_ptr<IAnimateable>& spAnimateable)
{
    if (!spAnimateable)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mtxEntries);
    for (Entry& entry : m_vecEntries) {
        if (entry.first.lock() == spAnimateable) {
            ClearEntry(entry, spAnimateable);
            return;
        }
    }
}

void CJuggler::ClearEntry(Entry& entry, const std::shared_ptr<IAnimateable>& spAnimateable)
{
    if (entry.second) {
        if (IEventDispatcher* pDispatcher = AsDispatcher(spAnimateable.get()))
            pDispatcher->RemoveEventListener(entry.second);
    } else if (CJugglerLink* pLink = spAnimateable->GetJugglerLink()) {
        pLink->Detach(this);
    }
    entry = Entry();
    m_bPassMembersStale = true;
}

void CJuggler::AddToRemoveQueue(const std::shared_ptr<IAnimateable>& spAnimateable)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxRemoveQueue);
    m_dequeRemove.emplace_back(spAnimateable);
    CountQueuedRemovals();
    DropSteppingIfRemoved();
}

void CJuggler::CountQueuedRemovals()
{
    m_nQueuedRemovals = m_dequeRemove.size() + m_vecRemoveTargets.size();
}

void CJuggler::ProcessAddQueue()
{
    DrainQueue(
        m_dequeAdd, m_mtxAddQueue, m_nQueuedAdditions, [this] { m_nQueuedAdditions = 0; },
        [this](const std::shared_ptr<IAnimateable>& sp) { AddInternal(sp); });
}

void CJuggler::ProcessRemoveQueue()
{
    DrainQueue(
        m_dequeRemove, m_mtxRemoveQueue, m_nQueuedRemovals, [this] { CountQueuedRemovals(); },
        [this](const std::shared_ptr<IAnimateable>& sp) { RemoveInternal(sp); });
}

bool CJuggler::BeginStep(const std::shared_ptr<IAnimateable>& spAnimateable)
{
    // Set first: a removal queued from now on sees the object and drops it; one queued before is counted.
    m_pStepping = spAnimateable.get();
    if (m_nQueuedRemovals.load() == 0)
        return true;
    std::lock_guard<std::recursive_mutex> lock(m_mtxRemoveQueue);
    if (!IsQueuedForRemoval(spAnimateable.get()))
        return true;
    m_pStepping = nullptr;
    return false;
}

void CJuggler::EndStep()
{
    m_pStepping = nullptr;
    // A removal queued meanwhile may still be looking at the object under the queue's lock: the pass, which lets
    // go of the object next, waits for it. A removal queued later reads no object.
    if (m_nQueuedRemovals.load() != 0) {
        std::lock_guard<std::recursive_mutex> lock(m_mtxRemoveQueue);
    }
}

bool CJuggler::IsQueuedForRemoval(IAnimateable* pAnimateable) const
{
    for (const std::weak_ptr<IAnimateable>& wpAnimateable : m_dequeRemove) {
        if (wpAnimateable.lock().get() == pAnimateable)
            return true;
    }
    for (IDisplayObject* pTarget : m_vecRemoveTargets) {
        if (IsTweenOf(pAnimateable, pTarget))
            return true;
    }
    return false;
}

void CJuggler::DropSteppingIfRemoved()
{
    IAnimateable* pStepping = m_pStepping.load();
    if (!pStepping || !IsQueuedForRemoval(pStepping))
        return;
    if (CTween* pTween = dynamic_cast<CTween*>(pStepping))
        pTween->SetDropped(true);
}

void CJuggler::ApplyQueuedTargetRemovals()
{
    if (m_nQueuedRemovals.load() == 0)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mtxEntries);
    std::vector<IDisplayObject*> vecTargets;
    {
        std::lock_guard<std::recursive_mutex> queueLock(m_mtxRemoveQueue);
        vecTargets.swap(m_vecRemoveTargets);
        CountQueuedRemovals();
    }
    for (IDisplayObject* pTarget : vecTargets) {
        for (Entry& entry : m_vecEntries) {
            std::shared_ptr<IAnimateable> spAnimateable = entry.first.lock();
            if (IsTweenOf(spAnimateable.get(), pTarget))
                ClearEntry(entry, spAnimateable);
        }
    }
}

} // namespace libzarn
