#pragma once
// The interface every framework event offers to its listeners: propagation stops, targets, type and payload.
// An event lives only for one dispatch and is used by one dispatching thread at a time.

#include "shared/text/TKtvString.h"

namespace libzarn {

class CEventDispatcher;

class IEvent {
public:
    virtual ~IEvent() = default;

    // Lets the other listeners of the same dispatcher run; only reports the stop to the caller.
    virtual void StopPropagation() = 0;
    // Stops at once: no further listener of the current dispatcher is called.
    virtual void StopImmediatePropagation() = 0;
    // True when either stop was requested.
    virtual bool IsPropagationStopped() const = 0;
    virtual CEventDispatcher* GetTarget() const = 0;
    virtual CEventDispatcher* GetCurrentTarget() const = 0;
    virtual const TKtvString<char>& GetType() const = 0;
    virtual void* GetUserData() const = 0;
};

} // namespace libzarn
