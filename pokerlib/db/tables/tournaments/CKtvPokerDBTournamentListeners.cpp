/*
 * Keeps event listeners in a shared vector that is copied only while a snapshot of it is still
 * held. Add and DropDead both change it through Writable, while Walk is static and reads the
 * snapshot passed to it, not the object's own list. Walk just reports that it met a dropped
 * listener; its slot goes with a later DropDead or successful Add.
 */
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentListeners.h"

#include <algorithm>
#include <atomic>

namespace ktvpokerlib {

namespace {

std::atomic<bool> g_bPlainWalk{false};

// Compares ownership, not pointers, so it needs no lock() and still works for a handle whose
// listener is gone.
bool SameOwner(const std::weak_ptr<libzarn::CEventListener>& a, const std::shared_ptr<libzarn::CEventListener>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

bool IsDead(const CKtvPokerDBTournamentListeners::SSlot& slot)
{
    return slot.wpListener.expired();
}

} // namespace

void CKtvPokerDBTournamentListeners::UsePlainWalk(bool bPlain)
{
    g_bPlainWalk = bPlain;
}

std::vector<CKtvPokerDBTournamentListeners::SSlot>& CKtvPokerDBTournamentListeners::Writable()
{
    // A count of 1 is the member itself; anything above is a snapshot. Changing the vector in
    // place then would break the iteration of a walk whose listener adds another one.
    if (!m_spSlots)
        m_spSlots = std::make_shared<std::vector<SSlot>>();
    else if (m_spSlots.use_count() > 1)
        m_spSlots = std::make_shared<std::vector<SSlot>>(*m_spSlots);
    return *m_spSlots;
}

bool CKtvPokerDBTournamentListeners::Add(const std::shared_ptr<libzarn::CEventListener>& spListener,
                                          const char* pszEventName)
{
    if (!spListener || !spListener->GetListenerFunction() || spListener->GetEventName() != pszEventName)
        return false;
    if (m_spSlots && std::any_of(m_spSlots->begin(), m_spSlots->end(),
                                 [&](const SSlot& slot) { return SameOwner(slot.wpListener, spListener); }))
        return false;
    std::vector<SSlot>& vecSlots = Writable();
    std::erase_if(vecSlots, IsDead);
    vecSlots.push_back({spListener, spListener->GetListenerFunction()});
    return true;
}

void CKtvPokerDBTournamentListeners::DropDead()
{
    // Searched first, so that a list without dropped listeners is never copied for nothing.
    if (m_spSlots && std::any_of(m_spSlots->begin(), m_spSlots->end(), IsDead))
        std::erase_if(Writable(), IsDead);
}

bool CKtvPokerDBTournamentListeners::Walk(const Snapshot& spSlots, libzarn::CEvent& event)
{
    if (!spSlots)
        return false;
    bool bDead = false;
    if (g_bPlainWalk) {
        for (const SSlot& slot : *spSlots) {
            const std::shared_ptr<libzarn::CEventListener> spListener = slot.wpListener.lock();
            if (!spListener) {
                bDead = true;
                continue;
            }
            spListener->GetListenerFunction()(&event);
            if (event.GetStopImmediatePropagationFlag())
                break;
        }
        return bDead;
    }
    for (const SSlot& slot : *spSlots) {
        if (slot.wpListener.expired()) {
            bDead = true;
            continue;
        }
        slot.fnCall(&event);
        if (event.GetStopImmediatePropagationFlag())
            break;
    }
    // Slots behind a stop are not looked at, so false does not prove that every listener is alive.
    return bDead;
}

} // namespace ktvpokerlib
