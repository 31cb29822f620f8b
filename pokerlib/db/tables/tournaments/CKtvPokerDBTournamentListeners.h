#pragma once
// The update listeners of one tournament: a flat list of weak handles, each beside a copy of its listener's function,
// walked with no lock, lookup or allocation per listener. A walk sees the list as it was when it began (a snapshot,
// copied on write only while a walk holds it); a listener dropped before its turn is skipped.

#include <memory>
#include <vector>

#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"

namespace ktvpokerlib {

class CKtvPokerDBTournamentListeners {
public:
    struct SSlot {
        std::weak_ptr<libzarn::CEventListener> wpListener;
        // Called in the listener's stead: checking the weak handle costs a load, holding it would cost two atomic
        // writes. Released with the slot once the listener is found dropped.
        libzarn::CEventListener::ListenerFunction fnCall;
    };
    using Snapshot = std::shared_ptr<const std::vector<SSlot>>;

    // Adds a listener of the event name with a function; false (nothing added) for any other, a null one, or one
    // already in the list. Dropped listeners' slots go at the same time.
    bool Add(const std::shared_ptr<libzarn::CEventListener>& spListener, const char* pszEventName);
    // What a walk goes over; the list may change (or go) meanwhile without touching it.
    Snapshot GetSnapshot() const { return m_spSlots; }
    // Calls the live listeners of the snapshot in order until one stops the event's immediate propagation; true
    // when a dropped listener was met.
    static bool Walk(const Snapshot& spSlots, libzarn::CEvent& event);
    // Releases the slots of dropped listeners.
    void DropDead();
    bool IsEmpty() const { return !m_spSlots || m_spSlots->empty(); }

    // For tests: walks lock each weak handle and call the listener's own function, the plain path the normal walk
    // is checked against.
    static void UsePlainWalk(bool bPlain);

private:
    // The vector to change: a copy when a walk holds the current one.
    std::vector<SSlot>& Writable();

    std::shared_ptr<std::vector<SSlot>> m_spSlots;
};

} // namespace ktvpokerlib
