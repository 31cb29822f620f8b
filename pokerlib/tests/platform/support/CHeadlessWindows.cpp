#include "pokerlib/tests/platform/support/CHeadlessWindows.h"

#include <memory>

#include <standin/app.h>
#include <standin/headless.h>

#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"

namespace ktvpokertest {

namespace {

// The cast gives null for a null window and for an IWindow that is not a CWindow, so callers need
// a single test of the result. The returned pointer owns nothing.
standin::ui::Window* Native(libzarn::IWindow* pWindow)
{
    auto* pFramework = dynamic_cast<libzarn::CWindow*>(pWindow);
    return pFramework ? pFramework->GetNativeWindow().get() : nullptr;
}

// Injects without pumping, which lets UserClick line up several events before one pump. Only a
// press may change the key window; moves, drags and releases leave it as it is.
void Pointer(libzarn::IWindow* pWindow, standin::ui::EventType eType, const libzarn::TPoint<int>& ptAt)
{
    standin::ui::Window* pNative = Native(pWindow);
    if (!pNative)
        return;
    if (eType == standin::ui::EventType::LeftMouseDown && !pNative->IsKeyWindow())
        standin::headless::SetKeyWindow(pNative);
    standin::headless::InjectMouse(pNative, eType, ptAt.x, ptAt.y);
}

} // namespace

void CHeadlessWindows::SetScreens(const std::vector<SHeadlessScreen>& vecScreens)
{
    std::vector<standin::ui::ScreenConfig> vecConfigs;
    uint32_t uId = 1;
    for (const SHeadlessScreen& s : vecScreens) {
        standin::ui::ScreenConfig config;
        // The nested braces are origin, then size. The casts are needed because brace
        // initialisation rejects the narrowing from int to double.
        config.frame = {{double(s.x), double(s.y)}, {double(s.width), double(s.height)}};
        config.visibleFrame = {{double(s.visibleX), double(s.visibleY)},
                               {double(s.visibleWidth), double(s.visibleHeight)}};
        config.displayId = uId++;
        vecConfigs.push_back(config);
    }
    standin::headless::SetScreens(vecConfigs);
}

void CHeadlessWindows::SetDecorations(int nWidth, int nHeight)
{
    standin::headless::SetDecorations({double(nWidth), double(nHeight)});
}

void CHeadlessWindows::UserMove(libzarn::IWindow* pWindow, const libzarn::TPoint<int>& ptPos)
{
    standin::ui::Window* pNative = Native(pWindow);
    if (!pNative)
        return;
    // The platform's y grows upward: the drag goes the other way in its coordinates.
    const libzarn::TPoint<int> ptNow = pWindow->GetPos();
    const standin::Point origin = pNative->Frame().origin;
    // Only the difference is applied, so no screen height is needed to convert between the two
    // systems. With the window reported at (100, 50), a target of (130, 80) and a native origin of
    // (100, 400), the new origin is (130, 370): 30 right and 30 down.
    standin::headless::UserMove(pNative, {origin.x + (ptPos.x - ptNow.x), origin.y - (ptPos.y - ptNow.y)});
    PumpEvents();
}

void CHeadlessWindows::UserResize(libzarn::IWindow* pWindow, const libzarn::TSize<int>& sizeContent)
{
    if (standin::ui::Window* pNative = Native(pWindow)) {
        standin::headless::UserResize(pNative, {double(sizeContent.width), double(sizeContent.height)});
        PumpEvents();
    }
}

void CHeadlessWindows::SetMinimized(libzarn::IWindow* pWindow, bool bMinimized)
{
    if (standin::ui::Window* pNative = Native(pWindow)) {
        standin::headless::SetWindowState(pNative, bMinimized, false);
        PumpEvents();
    }
}

void CHeadlessWindows::UserPointerMove(libzarn::IWindow* pWindow, const libzarn::TPoint<int>& ptAt)
{
    Pointer(pWindow, standin::ui::EventType::MouseMoved, ptAt);
    PumpEvents();
}

void CHeadlessWindows::UserPointerPress(libzarn::IWindow* pWindow, const libzarn::TPoint<int>& ptAt)
{
    Pointer(pWindow, standin::ui::EventType::LeftMouseDown, ptAt);
    PumpEvents();
}

void CHeadlessWindows::UserPointerDrag(libzarn::IWindow* pWindow, const libzarn::TPoint<int>& ptAt)
{
    Pointer(pWindow, standin::ui::EventType::LeftMouseDragged, ptAt);
    PumpEvents();
}

void CHeadlessWindows::UserPointerRelease(libzarn::IWindow* pWindow, const libzarn::TPoint<int>& ptAt)
{
    Pointer(pWindow, standin::ui::EventType::LeftMouseUp, ptAt);
    PumpEvents();
}

void CHeadlessWindows::UserClick(libzarn::IWindow* pWindow, const libzarn::TPoint<int>& ptAt)
{
    // The three events share one pump, so no window update comes between them.
    Pointer(pWindow, standin::ui::EventType::MouseMoved, ptAt);
    Pointer(pWindow, standin::ui::EventType::LeftMouseDown, ptAt);
    Pointer(pWindow, standin::ui::EventType::LeftMouseUp, ptAt);
    PumpEvents();
}

void CHeadlessWindows::UserKey(libzarn::IWindow* pWindow, uint16_t uNativeCode, unsigned uModifiers, bool bRepeat)
{
    standin::ui::Window* pNative = Native(pWindow);
    if (!pNative)
        return;
    if (!pNative->IsKeyWindow())
        standin::headless::SetKeyWindow(pNative);
    namespace Flags = standin::ui::ModifierFlags;
    // Each KEY_* bit is translated on its own and other bits are dropped: 5 (KEY_SHIFT with
    // KEY_OPTION) gives Shift | Option.
    const uint64_t uFlags = ((uModifiers & KEY_SHIFT) ? Flags::Shift : 0) |
                            ((uModifiers & KEY_CONTROL) ? Flags::Control : 0) |
                            ((uModifiers & KEY_OPTION) ? Flags::Option : 0) |
                            ((uModifiers & KEY_COMMAND) ? Flags::Command : 0);
    standin::headless::InjectKey(pNative, true, uNativeCode, u"", uFlags, bRepeat);
    standin::headless::InjectKey(pNative, false, uNativeCode, u"", uFlags, false);
    PumpEvents();
}

void CHeadlessWindows::PumpEvents()
{
    standin::ui::Application* pApp = standin::ui::Application::Shared();
    if (!pApp)
        return;
    // The queue is asked again after each event, so events that a handler posts are delivered in
    // the same call; a null event ends the loop.
    while (std::unique_ptr<standin::ui::Event> spEvent = pApp->NextEvent())
        pApp->SendEvent(*spEvent);
    pApp->UpdateWindows();
}

void CHeadlessWindows::UserClose(libzarn::IWindow* pWindow)
{
    if (standin::ui::Window* pNative = Native(pWindow)) {
        standin::headless::UserClose(pNative);
        PumpEvents();
    }
}

void CHeadlessWindows::SetKeyWindow(libzarn::IWindow* pWindow)
{
    if (standin::ui::Window* pNative = Native(pWindow)) {
        standin::headless::SetKeyWindow(pNative);
        PumpEvents();
    }
}

bool CHeadlessWindows::IsKeyWindow(libzarn::IWindow* pWindow)
{
    standin::ui::Window* pNative = Native(pWindow);
    return pNative && pNative->IsKeyWindow();
}

// An empty result can mean an untitled window or no native window at all.
std::string CHeadlessWindows::Title(libzarn::IWindow* pWindow)
{
    standin::ui::Window* pNative = Native(pWindow);
    return pNative ? pNative->Title() : std::string();
}

} // namespace ktvpokertest
