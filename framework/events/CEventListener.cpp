#include "framework/events/CEventListener.h"

namespace libzarn {

CEventListener::CEventListener(const TKtvString<char>& eventName, const ListenerFunction& function)
    : m_strEventName(eventName), m_fnListener(function)
{
}

std::shared_ptr<CEventListener> CEventListener::Create(const TKtvString<char>& eventName,
                                                       const ListenerFunction& function)
{
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<CEventListener>(new CEventListener(eventName, function));
}

} // namespace libzarn
