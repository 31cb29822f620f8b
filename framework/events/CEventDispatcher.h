#pragma once
// The one event dispatcher: weakly held listeners per event type, called in registration order under a recursive
// dispatch lock; additions and removals made while another thread holds that lock are queued for the next dispatch.

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEventDispatcher.h"

namespace libzarn {

class CEventDispatcher : public IEventDispatcher {
public:
    using ListenerVector = std::vector<std::weak_ptr<CEventListener>>;

    CEventDispatcher() = default;
    // Drops every registration without notifying anybody.
    ~CEventDispatcher() override = default;

    CEventDispatcher(const CEventDispatcher&) = delete;
    CEventDispatcher& operator=(const CEventDispatcher&) = delete;

    void AddEventListener(const std::shared_ptr<CEventListener>& listener) override;
    void RemoveEventListener(const std::shared_ptr<CEventListener>& listener) override;
    void RemoveEventListeners(const TKtvString<char>& type) override;
    void DispatchEvent(IEvent* event) override;
    void DispatchEventWith(const TKtvString<char>& type, bool bubbles, void* userData) override;
    bool HasEventListener(const TKtvString<char>& type) override;

    // Calls this dispatcher's listeners of the event's type; true when propagation is to stop.
    virtual bool InvokeEvent(CEvent* event);
    // Bubbling through parents is not carried out: calls no listener and answers true.
    virtual bool BubbleEvent(CEvent* event);
    // Apply the queued additions or removals; called by a thread that holds the dispatch lock.
    virtual void AddDelayedEventListeners();
    virtual void RemoveDelayedEventListeners();

protected:
    // The recursive lock held for the whole of a dispatch. A stage uses it as its own lock, so holding it
    // also holds back event dispatch on that object.
    std::recursive_mutex& GetDispatchLock() { return m_mtxDispatch; }

private:
    // Whether the complete object is a display object (bubbling events then reach no listener).
    bool IsDisplayObject() const;
    // Drops queued additions of this listener object; called with the pending lock held.
    void CancelPendingAddition(const CEventListener* listener);

    std::map<TKtvString<char>, ListenerVector, std::less<>> m_mapListeners;
    std::recursive_mutex m_mtxDispatch;
    std::recursive_mutex m_mtxPending;
    ListenerVector m_vecPendingAdditions;
    ListenerVector m_vecPendingRemovals;
};

} // namespace libzarn
