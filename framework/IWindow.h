#pragma once
// A native window of the framework as the rest of the framework sees it; an event dispatcher. So far what the video
// drivers read of it (the client size, the area they draw into) and what its stages and display objects ask of it.

#include <memory>

#include "framework/IEventDispatcher.h"
#include "framework/TSize.h"

class CKtvVariant;

namespace libzarn {

class IDisplayObject;

class IWindow : public IEventDispatcher {
public:
    ~IWindow() override = default;

    // The drawable content area in points.
    virtual const TSize<int>& GetSize() const = 0;

    // Queues a framework message for the window's message thread with the display object as its target. A window
    // without a message queue drops it.
    virtual void PostDisplayObjectMessage(const std::shared_ptr<IDisplayObject>& /*target*/, int /*id*/,
                                          const CKtvVariant& /*payload*/)
    {
    }
    // Asks for the window to be redrawn; a window that redraws every frame anyway ignores it.
    virtual void Invalidate() {}
    // A stage of this window changed its local z-order: the stage list is sorted again before the next frame.
    virtual void SetStagesNeedSorting() {}
};

} // namespace libzarn
