#pragma once
// The one event dispatcher: weakly held listeners per event type, called in registration order under a recursive
// dispatch lock; additions and removals made while another thread holds that lock are queued, in order, for the next
// dispatch. A removal during a dispatch empties the listener's slot; emptied slots are dropped once no dispatch runs.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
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

    // False while no listener was ever offered to this dispatcher: a plain (not bubbling) dispatch through the base
    // would then call nobody, so a caller that owns the dispatch may skip it and the building of its payload.
    // Once true it stays true. Answers true under the plain walk, the path tests check the skip against.
    bool MayHaveListeners() const
    {
        return ms_bPlainWalk.load(std::memory_order_relaxed) || m_bListenerOffered.load(std::memory_order_acquire);
    }

    // Calls this dispatcher's listeners of the event's type; true when propagation is to stop.
    virtual bool InvokeEvent(CEvent* event);
    // Bubbling through parents is not carried out: calls no listener and answers true.
    virtual bool BubbleEvent(CEvent* event);
    // Each applies every queued addition and removal, in the order they were made; called by a thread that holds
    // the dispatch lock.
    virtual void AddDelayedEventListeners();
    virtual void RemoveDelayedEventListeners();

    // For tests: every dispatcher walks its listeners the plain way, remembering each listener it called, which is
    // the path the normal walk (which remembers only those removed after their call) is checked against.
    // Under the plain walk a dispatch also takes the unhurried route: it casts the event checked, looks its type up
    // again in InvokeEvent and takes the queue's lock whether or not anything is queued.
    static void UsePlainWalk(bool bPlain) { ms_bPlainWalk = bPlain; }
    // For tests: how many event types hold an entry (types nobody listens to any more hold none once no dispatch runs).
    size_t GetTypeEntryCount();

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
    // With the dispatch lock held: calls the listeners of one type's entry, counting the dispatch depth.
    bool InvokeEntries(CEvent* event, ListenerVector& entries);
    // One type's listeners in registration order, and beside them each registered listener by its address, so a
    // registration or removal finds an earlier one without locking every entry. An index entry whose listener died
    // is stale (the address may be taken by a new listener) and goes once its slot has been dropped.
    struct STypeEntries {
        ListenerVector vecEntries;
        std::unordered_map<const CEventListener*, std::weak_ptr<CEventListener>> mapByListener;
    };
    // The index's entry of that listener while it is registered, otherwise none.
    static const std::weak_ptr<CEventListener>* FindRegistered(const STypeEntries& type,
                                                               const CEventListener* listener);
    void AddNow(const std::shared_ptr<CEventListener>& listener);
    void RemoveNow(const std::shared_ptr<CEventListener>& listener);
    // Empties (during a dispatch) or drops every slot of one type.
    void ClearType(STypeEntries& type);
    // Drops the emptied slots once the outermost dispatch has ended.
    void CompactAfterDispatch();
    // One running walk over a type's listeners (nested walks link outwards): the slot it is at, and the listeners
    // it called that were removed since. Only those can come back during the walk, re-added at the end.
    struct SWalk {
        const ListenerVector* pEntries = nullptr;
        size_t nAt = 0;
        std::vector<std::weak_ptr<CEventListener>> vecCalledThenRemoved;
        SWalk* pOuter = nullptr;
    };
    // Before a slot is emptied during a dispatch: every walk over that vector that is at or past the slot (so it
    // called the listener there) remembers it.
    void NoteSlotEmptied(const ListenerVector& entries, size_t nSlot);
    bool WalkListeners(CEvent* event, ListenerVector& entries);
    bool WalkListenersPlain(CEvent* event, ListenerVector& entries);

    std::map<TKtvString<char>, STypeEntries, std::less<>> m_mapListeners;
    std::recursive_mutex m_mtxDispatch;
    std::recursive_mutex m_mtxPending;
    std::vector<SPendingChange> m_vecPendingChanges;
    // Written only under the pending lock: whether m_vecPendingChanges holds anything, so a dispatch with nothing
    // queued need not take that lock.
    std::atomic<bool> m_bChangesPending{false};
    // Guarded by the dispatch lock: dispatches running on this object (nested ones included), and whether a slot
    // was emptied meanwhile.
    int m_nInvokeDepth = 0;
    bool m_bSlotsEmptied = false;
    SWalk* m_pInnermostWalk = nullptr;
    static inline std::atomic<bool> ms_bPlainWalk{false};
    // Set before the first listener is registered or queued; never cleared.
    std::atomic<bool> m_bListenerOffered{false};
};

} // namespace libzarn
