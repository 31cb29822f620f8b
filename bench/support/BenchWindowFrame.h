#pragma once
// One frame of a headless framework window drawn on the calling thread, as its display link's callback draws one,
// and a check that a window's frames get as far as drawing its stages (a hidden window's frame returns early).

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>

#include <standin/gpu/MetalLayer.h>

#include "framework/events/CEventListener.h"
#include "framework/platform/metal/CVideoDriverMetal.h"
#include "framework/platform/metal/LibZarneloMetalView.h"
#include "framework/render/IVideoDriver.h"
#include "framework/window/CWindowStub.h"
#include "framework/window/IWindow.h"

namespace ktvbench {

// The frame's time in us. The frame is then presented, untimed, as the window's presenting side does: a layer
// whose frames are never taken runs out of drawables, and its next frames draw nothing.
inline double RenderWindowFrame(libzarn::CWindowStub& window)
{
    using Clock = std::chrono::steady_clock;
    libzarn::IVideoDriver* pDriver = window.GetVideoDriver();
    const Clock::time_point t0 = Clock::now();
    if (pDriver)
        pDriver->MakeVideoDriverCurrent();
    window.RenderFrame();
    if (pDriver)
        pDriver->ResetVideoDriverCurrent();
    const double dUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    if (auto* pMetal = dynamic_cast<libzarn::CVideoDriverMetal*>(pDriver); pMetal && pMetal->GetView())
        if (const auto spLayer = pMetal->GetView()->GetMetalLayer())
            spLayer->LatchPendingFrame();
    return dUs;
}

// Throws unless each of a few frames of the window is drawn to its end.
inline void CheckWindowDraws(libzarn::CWindowStub& window, const char* pszWhat)
{
    constexpr int FRAMES = 5;
    std::atomic<int> nDrawn{0};
    auto spListener = libzarn::CEventListener::Create(libzarn::IWindow::EVENT_RENDER_FRAME_FINISHES,
                                                      [&nDrawn](libzarn::IEvent*) { ++nDrawn; });
    window.AddEventListener(spListener);
    for (int i = 0; i < FRAMES; ++i)
        RenderWindowFrame(window);
    window.RemoveEventListener(spListener);
    if (nDrawn.load() != FRAMES)
        throw std::runtime_error(std::string(pszWhat) + " does not draw");
}

} // namespace ktvbench
