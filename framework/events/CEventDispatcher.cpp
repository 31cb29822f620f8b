#include "framework/events/CEventDispatcher.h"

#include <algorithm>
#include <cassert>
#include <typeinfo>

#include "framework/displayobj/IDisplayObject.h"

namespace libzarn {

namespace {

// True when the entry is alive and refers to exactly that listener object.
bool Refers(const std::weak_ptr<CEventListener>& entry, const CEventListener* listener)
{
    std::shared_ptr<CEventListener> alive = entry.lock();
    return alive && alive.get() == listener;
}

bool ContainsLive(const CEventDispatcher::ListenerVector& entries, const CEventListener* listener)
{
    for (const auto& entry : entries) {
        if (Refers(entry, listener))
            return true;
    }
    return false;
}

// True for a slot emptied by a removal, as opposed to the entry of a listener that died on its own.
bool IsEmptied(const std::weak_ptr<CEventListener>& entry)
{
    const std::weak_ptr<CEventListener> empty;
    return !entry.owner_before(empty) && !empty.owner_before(entry);
}

bool SameListener(const std::weak_ptr<CEventListener>& a, const std::weak_ptr<CEventListener>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

void CEventDispatcher::AddEventListener(const std::shared_ptr<CEventListener>& listener)
{
    if (!listener || listener->GetEventName().empty() || !listener->GetListenerFunction())
        return;
    m_bListenerOffered.store(true, std::memory_order_release);
    // Recursive: succeeds too when this thread is inside a dispatch of this object.
    std::unique_lock<std::recursive_mutex> lock(m_mtxDispatch, std::try_to_lock);
    if (!lock.owns_lock()) {
        std::lock_guard<std::recursive_mutex> pending(m_mtxPending);
        m_vecPendingChanges.push_back({listener, true});
        m_bChangesPending.store(true, std::memory_order_release);
        return;
    }
    ApplyPendingChanges();
    AddNow(listener);
}

void CEventDispatcher::RemoveEventListener(const std::shared_ptr<CEventListener>& listener)
{
    if (!listener || listener->GetEventName().empty())
        return;
    std::unique_lock<std::recursive_mutex> lock(m_mtxDispatch, std::try_to_lock);
    if (!lock.owns_lock()) {
        std::lock_guard<std::recursive_mutex> pending(m_mtxPending);
        m_vecPendingChanges.push_back({listener, false});
        m_bChangesPending.store(true, std::memory_order_release);
        return;
    }
    ApplyPendingChanges();
    RemoveNow(listener);
}

const std::weak_ptr<CEventListener>* CEventDispatcher::FindRegistered(const STypeEntries& type,
                                                                      const CEventListener* listener)
{
    // Callers hold the listener, so the lock taken here never releases the last reference.
    auto found = type.mapByListener.find(listener);
    return found != type.mapByListener.end() && Refers(found->second, listener) ? &found->second : nullptr;
}

void CEventDispatcher::AddNow(const std::shared_ptr<CEventListener>& listener)
{
    STypeEntries& type = m_mapListeners[listener->GetEventName()];
    // The plain path asks every entry, the answer the index is checked against.
    const bool bRegistered = ms_bPlainWalk.load(std::memory_order_relaxed)
                                 ? ContainsLive(type.vecEntries, listener.get())
                                 : FindRegistered(type, listener.get()) != nullptr;
    if (bRegistered)
        return;
    type.vecEntries.push_back(listener);
    type.mapByListener.insert_or_assign(listener.get(), listener);
}

void CEventDispatcher::RemoveNow(const std::shared_ptr<CEventListener>& listener)
{
    auto found = m_mapListeners.find(listener->GetEventName());
    if (found == m_mapListeners.end())
        return;
    STypeEntries& type = found->second;
    ListenerVector& entries = type.vecEntries;
    auto it = entries.end();
    if (ms_bPlainWalk.load(std::memory_order_relaxed)) {
        it = std::find_if(entries.begin(), entries.end(),
                          [&](const std::weak_ptr<CEventListener>& entry) { return Refers(entry, listener.get()); });
    } else if (const std::weak_ptr<CEventListener>* registered = FindRegistered(type, listener.get())) {
        // Exactly one slot shares the registered entry's owner; comparing owners locks none of them.
        it = std::find_if(entries.begin(), entries.end(),
                          [&](const std::weak_ptr<CEventListener>& entry) { return SameListener(entry, *registered); });
    }
    if (it == entries.end())
        return;
    type.mapByListener.erase(listener.get());
    if (m_nInvokeDepth > 0) {
        // A running dispatch walks this vector by index: the slot is emptied, not erased, so nobody moves.
        NoteSlotEmptied(entries, static_cast<size_t>(it - entries.begin()));
        it->reset();
        m_bSlotsEmptied = true;
    } else {
        entries.erase(it);
        if (entries.empty())
            m_mapListeners.erase(found);
    }
}

void CEventDispatcher::ClearType(STypeEntries& type)
{
    type.mapByListener.clear();
    ListenerVector& entries = type.vecEntries;
    if (m_nInvokeDepth == 0) {
        entries.clear();
        m_bSlotsEmptied = true; // the emptied entry goes with the compaction after the clearing
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        NoteSlotEmptied(entries, i);
        entries[i].reset();
    }
    m_bSlotsEmptied = m_bSlotsEmptied || !entries.empty();
}

void CEventDispatcher::ApplyPendingChanges()
{
    // The flag is set after each queued change, under the pending lock: a change queued before this call (in the
    // sense of happens-before, as when the queueing thread was joined or signalled) is seen. A change racing with
    // this call is handled like one queued just after it: by the next dispatch or registration.
    if (!ms_bPlainWalk.load(std::memory_order_relaxed) && !m_bChangesPending.load(std::memory_order_acquire))
        return;
    // Taken out of the queue first, so the pending lock is not held while the map changes or listeners die.
    std::vector<SPendingChange> changes;
    {
        std::lock_guard<std::recursive_mutex> pending(m_mtxPending);
        changes.swap(m_vecPendingChanges);
        m_bChangesPending.store(false, std::memory_order_relaxed);
    }
    for (const SPendingChange& change : changes) {
        std::shared_ptr<CEventListener> listener = change.listener.lock();
        if (!listener)
            continue;
        if (change.bAdd)
            AddNow(listener);
        else
            RemoveNow(listener);
    }
}

void CEventDispatcher::RemoveEventListeners(const TKtvString<char>& type)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxDispatch);
    ApplyPendingChanges();
    if (type.empty()) {
        for (auto& [name, entries] : m_mapListeners)
            ClearType(entries);
    } else if (auto found = m_mapListeners.find(type); found != m_mapListeners.end()) {
        ClearType(found->second);
    }
    if (m_nInvokeDepth == 0)
        CompactAfterDispatch();
}

void CEventDispatcher::DispatchEvent(IEvent* event)
{
    if (!event)
        return;
    const bool bPlain = ms_bPlainWalk.load(std::memory_order_relaxed);
    // The events DispatchEventWith builds are exactly CEvents, which a type compare tells without the full cast.
    CEvent* ev = !bPlain && typeid(*event) == typeid(CEvent) ? static_cast<CEvent*>(event)
                                                             : dynamic_cast<CEvent*>(event);
    assert(ev);
    if (!ev)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mtxDispatch);
    ApplyPendingChanges();
    // Looked up once; no entry is made for a type nobody listens to.
    auto found = m_mapListeners.find(ev->GetType());
    ListenerVector* pEntries = found != m_mapListeners.end() && !found->second.vecEntries.empty()
                                   ? &found->second.vecEntries
                                   : nullptr;
    if (!ev->GetBubbles() && !pEntries)
        return;
    // A dispatch started from inside a listener keeps the event's first target.
    CEventDispatcher* previousTarget = ev->GetTarget();
    ev->SetTarget(this);
    if (ev->GetBubbles() && IsDisplayObject())
        BubbleEvent(ev);
    else if (bPlain)
        InvokeEvent(ev);
    else if (pEntries)
        InvokeEntries(ev, *pEntries);
    if (previousTarget)
        ev->SetTarget(previousTarget);
}

void CEventDispatcher::DispatchEventWith(const TKtvString<char>& type, bool bubbles, void* userData)
{
    CEvent event(type, bubbles, userData);
    DispatchEvent(&event);
}

bool CEventDispatcher::HasEventListener(const TKtvString<char>& type)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxDispatch);
    // Changes queued while another thread held the lock count: a caller that dispatches only when someone listens
    // (a window drawing frames for its frame listeners) would otherwise never apply them.
    ApplyPendingChanges();
    auto it = m_mapListeners.find(type);
    if (it == m_mapListeners.end())
        return false;
    for (const auto& entry : it->second.vecEntries) {
        if (!IsEmptied(entry))
            return true;
    }
    return false;
}

size_t CEventDispatcher::GetTypeEntryCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxDispatch);
    return m_mapListeners.size();
}

bool CEventDispatcher::InvokeEvent(CEvent* event)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxDispatch);
    auto found = m_mapListeners.find(event->GetType());
    if (found == m_mapListeners.end() || found->second.vecEntries.empty())
        return false;
    return InvokeEntries(event, found->second.vecEntries);
}

bool CEventDispatcher::InvokeEntries(CEvent* event, ListenerVector& entries)
{
    // Map nodes are stable and none is erased while a dispatch runs, so this reference survives listeners that
    // register or remove listeners of any type.
    event->SetCurrentTarget(this);
    // While any dispatch runs, no slot moves: removals empty their slot and additions go to the end, so walking by
    // index skips nobody. Listeners added during the walk are called too, except one that already ran in this
    // dispatch and came back (a listener that removes and re-adds itself).
    struct SDepth {
        CEventDispatcher& self;
        explicit SDepth(CEventDispatcher& d) : self(d) { ++self.m_nInvokeDepth; }
        ~SDepth()
        {
            if (--self.m_nInvokeDepth == 0)
                self.CompactAfterDispatch();
        }
    } depth(*this);
    return ms_bPlainWalk.load(std::memory_order_relaxed) ? WalkListenersPlain(event, entries)
                                                          : WalkListeners(event, entries);
}

void CEventDispatcher::NoteSlotEmptied(const ListenerVector& entries, size_t nSlot)
{
    if (IsEmptied(entries[nSlot]))
        return;
    for (SWalk* pWalk = m_pInnermostWalk; pWalk; pWalk = pWalk->pOuter) {
        if (pWalk->pEntries == &entries && nSlot <= pWalk->nAt)
            pWalk->vecCalledThenRemoved.push_back(entries[nSlot]);
    }
}

bool CEventDispatcher::WalkListeners(CEvent* event, ListenerVector& entries)
{
    // Listeners called here that stay registered cannot be added again, so a listener past the registered ones
    // was called before only when it was removed after its call (NoteSlotEmptied remembers those).
    struct SWalkScope {
        CEventDispatcher& self;
        SWalk walk;
        SWalkScope(CEventDispatcher& d, const ListenerVector& entries) : self(d)
        {
            walk.pEntries = &entries;
            walk.pOuter = self.m_pInnermostWalk;
            self.m_pInnermostWalk = &walk;
        }
        ~SWalkScope() { self.m_pInnermostWalk = walk.pOuter; }
    } scope(*this, entries);
    SWalk& walk = scope.walk;
    const size_t nRegistered = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        walk.nAt = i;
        std::shared_ptr<CEventListener> listener = entries[i].lock();
        if (!listener) {
            entries[i].reset(); // dead: dropped with the emptied slots
            m_bSlotsEmptied = true;
            continue;
        }
        if (i >= nRegistered) {
            bool bCalledBefore = false;
            for (const auto& entry : walk.vecCalledThenRemoved)
                bCalledBefore = bCalledBefore || SameListener(entry, entries[i]);
            if (bCalledBefore)
                continue;
        }
        // The listener's function never changes, and the listener is held here, so it is called in place.
        if (const CEventListener::ListenerFunction& function = listener->GetListenerFunction())
            function(event);
        if (event->GetStopImmediatePropagationFlag())
            return true;
    }
    return event->GetStopPropagationFlag();
}

bool CEventDispatcher::WalkListenersPlain(CEvent* event, ListenerVector& entries)
{
    const size_t nRegistered = entries.size();
    std::vector<std::weak_ptr<CEventListener>> called;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::shared_ptr<CEventListener> listener = entries[i].lock();
        if (!listener) {
            entries[i].reset(); // dead: dropped with the emptied slots
            m_bSlotsEmptied = true;
            continue;
        }
        if (i >= nRegistered) {
            const std::weak_ptr<CEventListener> weak = listener;
            bool bCalledBefore = false;
            for (const auto& entry : called)
                bCalledBefore = bCalledBefore || SameListener(entry, weak);
            if (bCalledBefore)
                continue;
        }
        called.push_back(listener);
        if (listener->GetListenerFunction()) {
            // A copy, so a listener that drops or replaces itself does not pull the running call from under it.
            CEventListener::ListenerFunction function = listener->GetListenerFunction();
            function(event);
        }
        if (event->GetStopImmediatePropagationFlag())
            return true;
    }
    return event->GetStopPropagationFlag();
}

void CEventDispatcher::CompactAfterDispatch()
{
    if (!m_bSlotsEmptied)
        return;
    m_bSlotsEmptied = false;
    // Dead entries count as emptied only once a dispatch of their type has walked past them. A type left with no
    // entry goes, so types that come and go (named after a table, say) do not pile up.
    for (auto it = m_mapListeners.begin(); it != m_mapListeners.end();) {
        STypeEntries& type = it->second;
        // A dead listener's index entry goes with its slot, so the index does not keep what the list dropped.
        if (std::erase_if(type.vecEntries, [](const std::weak_ptr<CEventListener>& entry) { return IsEmptied(entry); }))
            std::erase_if(type.mapByListener, [](const auto& indexed) { return indexed.second.expired(); });
        it = type.vecEntries.empty() ? m_mapListeners.erase(it) : std::next(it);
    }
}

bool CEventDispatcher::BubbleEvent(CEvent* /*event*/)
{
    return true;
}

void CEventDispatcher::AddDelayedEventListeners()
{
    ApplyPendingChanges();
}

void CEventDispatcher::RemoveDelayedEventListeners()
{
    ApplyPendingChanges();
}

bool CEventDispatcher::IsDisplayObject() const
{
    // A run-time test of the complete object: display objects and stages carry this class as a second base.
    return dynamic_cast<const IDisplayObject*>(this) != nullptr;
}

} // namespace libzarn
