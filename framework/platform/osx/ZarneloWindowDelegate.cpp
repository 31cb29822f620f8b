/*
 * Turns the native window's callbacks into state updates on the framework window and messages to
 * the windows manager or the windows host. Key changes take a detour: while a batch runs on the
 * thread they collect in a thread-local list, and the outermost batch sends the list in one go.
 * Both receivers are looked up at each use and may be null, in which case the message is dropped.
 */
#include "framework/platform/osx/ZarneloWindowDelegate.h"

#include <utility>
#include <vector>

#include <standin/ui/Screen.h>
#include <standin/ui/View.h>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/window/IWindowsHost.h"
#include "framework/window/IWindowsManager.h"
#include "framework/platform/osx/CApp.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

namespace {

// Null when there is no host, and also when the host has no manager, so callers need a single
// check.
IWindowsManager* WindowsManager()
{
    IWindowsHost* pHost = IWindowsHost::Get();
    return pHost ? pHost->GetWindowsManager() : nullptr;
}

CKtvVariant WindowMessage(void* handle, int message)
{
    CKtvVariant map;
    map.AddToMap("window", handle);
    map.AddToMap("message", message);
    return map;
}

// The key changes of the batch the main thread is running, or null when none runs.
thread_local std::vector<std::pair<int, CKtvVariant>>* t_pKeyChanges = nullptr;

} // namespace

void ZarneloWindowDelegate::BatchKeyChanges(const std::function<void()>& call)
{
    // An outer batch already owns the list. Running the call directly lets its changes join that
    // list, and the sending stays with the outer batch.
    if (t_pKeyChanges) {
        call();
        return;
    }
    std::vector<std::pair<int, CKtvVariant>> changes;
    t_pKeyChanges = &changes;
    // Clears the pointer even if the call throws, in which case the collected changes are dropped.
    // It is declared after the list and so destroyed before it, which keeps the pointer from
    // outliving the list.
    struct SEnd {
        ~SEnd() { t_pKeyChanges = nullptr; }
    } end;
    call();
    // Has to happen before the broadcast: a key change caused by a receiver would otherwise be
    // appended to the list while it is being sent. With the pointer cleared it goes out on its
    // own.
    t_pKeyChanges = nullptr;
    if (changes.empty())
        return;
    if (IWindowsHost* pHost = IWindowsHost::Get())
        pHost->BroadcastFrameworkMessages(changes);
}

bool ZarneloWindowDelegate::ShouldClose()
{
    IWindowsManager* pManager = WindowsManager();
    if (!pManager)
        return true;
    // Nothing of this object may be touched after the call: the manager may have destroyed the window.
    return pManager->HandleOSMessage(WindowMessage(m_pWindow->GetWindowHandle(), ZRM_WINDOW_CLOSE)) == 0;
}

standin::Size ZarneloWindowDelegate::WillResize(standin::Size proposedFrameSize)
{
    // Only announces the resize; the proposed size is accepted unchanged.
    m_pWindow->NotifyAnyResizing();
    return proposedFrameSize;
}

void ZarneloWindowDelegate::DidResize()
{
    const auto& spNative = m_pWindow->GetNativeWindow();
    std::shared_ptr<standin::ui::View> spView = spNative ? spNative->ContentView() : nullptr;
    if (!spView)
        return;
    // The size comes from the content view and not from the window frame, which may include a
    // title bar. The casts drop fractions, so 800.6 becomes 800.
    const standin::Size size = spView->Frame().size;
    m_pWindow->SetSizeSilent(static_cast<int>(size.width), static_cast<int>(size.height));
}

void ZarneloWindowDelegate::DidMove()
{
    const auto& spNative = m_pWindow->GetNativeWindow();
    if (!spNative)
        return;
    std::shared_ptr<standin::ui::Screen> spScreen = spNative->GetScreen();
    if (spScreen != m_pWindow->GetSavedScreen()) {
        // Another display may need the drawable set up again even when the size did not change.
        m_pWindow->SetViewport(m_pWindow->GetViewport(), true);
        m_pWindow->SetSavedScreen(spScreen);
    }
    const standin::Point origin = spNative->Frame().origin;
    m_pWindow->SetPosSilent(static_cast<int>(origin.x), static_cast<int>(origin.y));
}

void ZarneloWindowDelegate::BroadcastKeyChange(int message)
{
    if (t_pKeyChanges) {
        // The handle is taken now, at the moment of the change. Window A resigning and B becoming
        // key leaves two entries, A's first.
        t_pKeyChanges->emplace_back(message, CKtvVariant(m_pWindow->GetWindowHandle()));
        return;
    }
    if (IWindowsHost* pHost = IWindowsHost::Get())
        pHost->BroadcastFrameworkMessage(message, CKtvVariant(m_pWindow->GetWindowHandle()));
}

void ZarneloWindowDelegate::DidBecomeKey()
{
    BroadcastKeyChange(ZRM_WINDOW_DID_BECOME_KEY);
}

void ZarneloWindowDelegate::DidResignKey()
{
    BroadcastKeyChange(ZRM_WINDOW_DID_RESIGN_KEY);
}

void ZarneloWindowDelegate::SendFullScreenChange(bool entered, int message)
{
    // The flag is set before the message goes out, so a handler that asks the window already sees
    // the new state. Unlike in ShouldClose, the manager's answer is not used.
    m_pWindow->SetFullScreenFlag(entered);
    if (IWindowsManager* pManager = WindowsManager())
        pManager->HandleOSMessage(WindowMessage(m_pWindow->GetWindowHandle(), message));
}

void ZarneloWindowDelegate::DidEnterFullScreen()
{
    SendFullScreenChange(true, ZRM_WINDOW_ENTERED_FULL_SCREEN);
}

void ZarneloWindowDelegate::DidExitFullScreen()
{
    SendFullScreenChange(false, ZRM_WINDOW_EXITED_FULL_SCREEN);
}

void ZarneloWindowDelegate::DidMiniaturize()
{
    if (CApp* pApp = CApp::TryGetInstance())
        pApp->UpdateBackgroundState();
}

void ZarneloWindowDelegate::DidDeminiaturize()
{
    if (CApp* pApp = CApp::TryGetInstance())
        pApp->UpdateBackgroundState();
}

} // namespace libzarn
