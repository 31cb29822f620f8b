/*
 * Keeps the state of one event during delivery; the stop flags are only ever set, so an event
 * stopped once stays stopped when dispatched again.
 */
#include "framework/events/CEvent.h"

namespace libzarn {

CEvent::CEvent(const TKtvString<char>& type, bool bubbles, void* userData)
    : m_strType(type), m_bBubbles(bubbles), m_pUserData(userData)
{
}

void CEvent::StopPropagation()
{
    // The dispatcher still calls this object's remaining listeners; only the immediate flag ends
    // its walk early.
    m_bPropagationStopped = true;
}

void CEvent::StopImmediatePropagation()
{
    m_bImmediatePropagationStopped = true;
}

bool CEvent::IsPropagationStopped() const
{
    // Either flag answers true, so this does not tell which stop was requested.
    return m_bPropagationStopped || m_bImmediatePropagationStopped;
}

CEventDispatcher* CEvent::GetTarget() const
{
    return m_pTarget;
}

CEventDispatcher* CEvent::GetCurrentTarget() const
{
    return m_pCurrentTarget;
}

const TKtvString<char>& CEvent::GetType() const
{
    return m_strType;
}

void* CEvent::GetUserData() const
{
    return m_pUserData;
}

} // namespace libzarn
