#pragma once
// A native window of the framework as the rest of the framework sees it; an event dispatcher. So far only what the
// video drivers read of it: the client size, the area they draw into.

#include "framework/IEventDispatcher.h"
#include "framework/TSize.h"

namespace libzarn {

class IWindow : public IEventDispatcher {
public:
    ~IWindow() override = default;

    // The drawable content area in points.
    virtual const TSize<int>& GetSize() const = 0;
};

} // namespace libzarn
