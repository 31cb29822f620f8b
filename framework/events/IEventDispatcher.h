#pragma once
// The interface of every object that delivers string-named events synchronously to the listeners of their type.
// Any thread may call it; listeners run on the dispatching thread before DispatchEvent returns.

#include <memory>

#include "shared/text/TKtvString.h"

namespace libzarn {

class IEvent;
class CEventListener;

class IEventDispatcher {
public:
    static constexpr const char* IID = "8b0f15c5-27dc-45c6-b2d6-29fa46cec847";

    virtual ~IEventDispatcher() = default;

    // Registers the listener under the event name it carries (held weakly, never twice).
    virtual void AddEventListener(const std::shared_ptr<CEventListener>& listener) = 0;
    virtual void RemoveEventListener(const std::shared_ptr<CEventListener>& listener) = 0;
    // Unregisters every listener of one type, or of all types when the type is empty.
    virtual void RemoveEventListeners(const TKtvString<char>& type) = 0;
    // Delivers an event the caller owns; it must be a CEvent.
    virtual void DispatchEvent(IEvent* event) = 0;
    // Builds a CEvent from the three values, dispatches it through DispatchEvent and destroys it.
    virtual void DispatchEventWith(const TKtvString<char>& type, bool bubbles, void* userData) = 0;
    virtual bool HasEventListener(const TKtvString<char>& type) = 0;
};

} // namespace libzarn
