#include "framework/animation/CJugglerLink.h"

#include "framework/animation/CJuggler.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventDispatcher.h"

namespace libzarn {

bool CJugglerLink::Attach(CJuggler* pJuggler, const std::weak_ptr<IAnimateable>& wpSelf)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    if (m_pJuggler && m_pJuggler != pJuggler)
        return false;
    m_pJuggler = pJuggler;
    m_wpSelf = wpSelf;
    return true;
}

void CJugglerLink::Detach(const CJuggler* pJuggler)
{
    std::weak_ptr<IAnimateable> wpSelf; // let go outside the lock
    std::lock_guard<std::mutex> lock(m_mtx);
    if (m_pJuggler != pJuggler)
        return;
    m_pJuggler = nullptr;
    wpSelf.swap(m_wpSelf);
}

void CJugglerLink::Leave(CEventDispatcher& events)
{
    CJuggler* pJuggler = nullptr;
    std::shared_ptr<IAnimateable> spSelf;
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        pJuggler = m_pJuggler;
        if (pJuggler)
            spSelf = m_wpSelf.lock();
    }
    // The juggler's removal may detach the link, so the lock is not held while it runs.
    if (pJuggler && spSelf)
        pJuggler->Remove(spSelf);
    // Jugglers that could not bind the link listen for the event instead.
    if (events.MayHaveListeners())
        events.DispatchEventWith(CEvent::EVENT_REMOVE_FROM_JUGGLER, false, nullptr);
}

} // namespace libzarn
