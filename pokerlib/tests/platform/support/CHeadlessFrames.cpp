#include "pokerlib/tests/platform/support/CHeadlessFrames.h"

#include <standin/headless.h>

#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"

namespace ktvpokertest {

std::array<uint8_t, 3> SPresentedFrame::Rgb(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {0, 0, 0};
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 4;
    if (at + 3 >= bgra.size())
        return {0, 0, 0};
    return {bgra[at + 2], bgra[at + 1], bgra[at]};
}

std::optional<SPresentedFrame> PresentRootWindow(int nTimeoutMs)
{
    return PresentWindow(CHeadlessFramework::RootWindow(), nTimeoutMs);
}

std::optional<SPresentedFrame> PresentWindow(libzarn::IWindow* pWindow, int nTimeoutMs)
{
    auto* pFramework = dynamic_cast<libzarn::CWindow*>(pWindow);
    if (!pFramework)
        return std::nullopt;
    pFramework->Show(true);
    libzarn::ZarneloWindow* pNative = pFramework->GetNativeWindow().get();
    if (!pNative)
        return std::nullopt;
    // The frame shown last may lag the window's layer: frames presented since are only shown when someone waits
    // for one. So the first wait may only catch up on what was presented before this call, the second may give
    // the frame that was being drawn at the call (recorded before it), and the third is the first one begun
    // after it.
    for (int i = 0; i < 3; ++i) {
        const std::optional<standin::headless::Frame> last = standin::headless::LastPresentedFrame(pNative);
        // An unchanged window presents nothing: each wait asks for the frame it waits for.
        pFramework->Invalidate();
        if (!standin::headless::WaitForPresent(pNative, last ? last->serial : 0, nTimeoutMs))
            return std::nullopt;
    }
    const std::optional<standin::headless::Frame> frame = standin::headless::LastPresentedFrame(pNative);
    if (!frame)
        return std::nullopt;
    return SPresentedFrame{frame->width, frame->height, frame->stride, frame->bgra};
}

} // namespace ktvpokertest
