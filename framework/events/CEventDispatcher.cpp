#include "framework/events/CEventDispatcher.h"

#include <cassert>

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

// Where to go on after the listener at index i ran. The call may have changed the vector: the listener removed
// itself or others, added listeners, or a nested dispatch pruned dead entries. Going on right after wherever
// the called listener now sits skips nobody and calls nobody twice; when it is gone, the entry that followed
// it has moved up into its place.
size_t NextIndexAfterCall(const CEventDispatcher::ListenerVector& entries, size_t i, const CEventListener* called)
{
    if (i < entries.size() && Refers(entries[i], called))
        return i + 1;
    for (size_t j = 0; j < entries.size(); ++j) {
        if (Refers(entries[j], called))
            return j + 1;
    }
    return i;
}

} // namespace

void CEventDispatcher::AddEventListener(const std::shared_ptr<CEventListener>& listener)
{
    if (!listener || listener->GetEventName().empty() || !listener->GetListenerFunction())
        return;
    // Recursive: succeeds too when this thread is inside a dispatch of this object.
    std::unique_lock<std::recursive_mutex> lock(m_mtxDispatch, std::try_to_lock);
    if (!lock.owns_lock()) {
        std::lock_guard<std::recursive_mutex> pending(m_mtxPending);
        m_vecPendingAdditions.push_back(listener);
        return;
    }
    RemoveDelayedEventListeners();
    ListenerVector& entries = m_mapListeners[listener->GetEventName()];
    if (!ContainsLive(entries, listener.get()))
        entries.push_back(listener);
}

void CEventDispatcher::RemoveEventListener(const std::shared_ptr<CEventListener>& listener)
{
    if (!listener || listener->GetEventName().empty())
        return;
    std::unique_lock<std::recursive_mutex> lock(m_mtxDispatch, std::try_to_lock);
    if (!lock.owns_lock()) {
        std::lock_guard<std::recursive_mutex> pending(m_mtxPending);
        CancelPendingAddition(listener.get());
        m_vecPendingRemovals.push_back(listener);
        return;
    }
    ListenerVector& entries = m_mapListeners[listener->GetEventName()];
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (Refers(*it, listener.get())) {
            entries.erase(it);
            break;
        }
    }
    {
        std::lock_guard<std::recursive_mutex> pending(m_mtxPending);
        CancelPendingAddition(listener.get());
    }
    AddDelayedEventListeners();
}

void CEventDispatcher::RemoveEventListeners(const TKtvString<char>& type)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxDispatch);
    if (type.empty()) {
        // The vectors are emptied rather than erased: a listener may call this from inside InvokeEvent,
        // which still refers to the vector it is walking.
        for (auto& [name, entries] : m_mapListeners)
            entries.clear();
    } else {
        m_mapListeners[type].clear();
    }
    RemoveDelayedEventListeners();
    AddDelayedEventListeners();
}

void CEventDispatcher::DispatchEvent(IEvent* event)
{
    CEvent* ev = dynamic_cast<CEvent*>(event);
    assert(ev || !event);
    if (!ev)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mtxDispatch);
    RemoveDelayedEventListeners();
    AddDelayedEventListeners();
    if (!ev->GetBubbles() && m_mapListeners[ev->GetType()].empty())
        return;
    // A dispatch started from inside a listener keeps the event's first target.
    CEventDispatcher* previousTarget = ev->GetTarget();
    ev->SetTarget(this);
    if (ev->GetBubbles() && IsDisplayObject())
        BubbleEvent(ev);
    else
        InvokeEvent(ev);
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
    auto it = m_mapListeners.find(type);
    return it != m_mapListeners.end() && !it->second.empty();
}

bool CEventDispatcher::InvokeEvent(CEvent* event)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxDispatch);
    // Map nodes are stable, so this reference survives listeners that register other event types.
    ListenerVector& entries = m_mapListeners[event->GetType()];
    if (entries.empty())
        return false;
    event->SetCurrentTarget(this);
    size_t i = 0;
    while (i < entries.size()) {
        std::shared_ptr<CEventListener> listener = entries[i].lock();
        if (!listener) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (listener->GetListenerFunction()) {
            // A copy, so a listener that drops or replaces itself does not pull the running call from under it.
            CEventListener::ListenerFunction function = listener->GetListenerFunction();
            function(event);
        }
        i = NextIndexAfterCall(entries, i, listener.get());
        if (event->GetStopImmediatePropagationFlag())
            return true;
    }
    return event->GetStopPropagationFlag();
}

bool CEventDispatcher::BubbleEvent(CEvent* /*event*/)
{
    return true;
}

void CEventDispatcher::AddDelayedEventListeners()
{
    // Taken out of the queue first, so the pending lock is not held while the map changes or listeners die.
    ListenerVector additions;
    {
        std::lock_guard<std::recursive_mutex> pending(m_mtxPending);
        additions.swap(m_vecPendingAdditions);
    }
    for (const auto& addition : additions) {
        std::shared_ptr<CEventListener> listener = addition.lock();
        if (!listener)
            continue;
        ListenerVector& entries = m_mapListeners[listener->GetEventName()];
        if (!ContainsLive(entries, listener.get()))
            entries.push_back(listener);
    }
}

void CEventDispatcher::RemoveDelayedEventListeners()
{
    ListenerVector removals;
    {
        std::lock_guard<std::recursive_mutex> pending(m_mtxPending);
        removals.swap(m_vecPendingRemovals);
    }
    for (const auto& removal : removals) {
        if (std::shared_ptr<CEventListener> listener = removal.lock())
            RemoveEventListener(listener);
    }
}

void CEventDispatcher::CancelPendingAddition(const CEventListener* listener)
{
    // A removal supersedes every addition of the same object queued before it; otherwise an add and remove
    // made while another thread dispatches would leave the listener registered.
    std::erase_if(m_vecPendingAdditions,
                  [listener](const std::weak_ptr<CEventListener>& entry) { return Refers(entry, listener); });
}

bool CEventDispatcher::IsDisplayObject() const
{
    // A run-time test of the complete object: display objects and stages carry this class as a second base.
    return dynamic_cast<const IDisplayObject*>(this) != nullptr;
}

} // namespace libzarn
