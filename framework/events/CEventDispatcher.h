#pragma once
// The one event dispatcher: weakly held listeners per event type, called in registration order under a recursive
// dispatch lock; additions and removals made while another thread holds that lock are queued, in order, for the next
// dispatch. A removal during a dispatch empties the listener's slot; emptied slots are dropped once no dispatch runs.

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
    // Each applies every queued addition and removal, in the order they were made; called by a thread that holds
    // the dispatch lock.
    virtual void AddDelayedEventListeners();
    virtual void RemoveDelayedEventListeners();

protected:
    // The recursive lock held for the whole of a dispatch. A stage uses it as its own lock, so holding it
    // also holds back event dispatch on that object.
    std::recursive_mutex& GetDispatchLock() { return m_mtxDispatch; }

private:
    // Whether the complete object is a display object (bubbling events then reach no listener).
    bool IsDisplayObject() const;
    // A change queued while another thread dispatched.
    struct SPendingChange {
        std::weak_ptr<CEventListener> listener;
        bool bAdd = false;
    };
    // With the dispatch lock held: the queued changes in order, then the registration itself.
    void ApplyPendingChanges();
    void AddNow(const std::shared_ptr<CEventListener>& listener);
    void RemoveNow(const std::shared_ptr<CEventListener>& listener);
    // Drops the emptied slots once the outermost dispatch has ended.
    void CompactAfterDispatch();

    std::map<TKtvString<char>, ListenerVector, std::less<>> m_mapListeners;
    std::recursive_mutex m_mtxDispatch;
    std::recursive_mutex m_mtxPending;
    std::vector<SPendingChange> m_vecPendingChanges;
    // Guarded by the dispatch lock: dispatches running on this object (nested ones included), and whether a slot
    // was emptied meanwhile.
    int m_nInvokeDepth = 0;
    bool m_bSlotsEmptied = false;
};

} // namespace libzarn
