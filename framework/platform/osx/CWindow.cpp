/*
 * Creates and tears down the native window with its Metal drivers, carries calls from other
 * threads over to the main thread, and draws frames on a render thread. Calls from other threads
 * wait in two queues, which OnNextFrameEvent empties through the listener that Create registers.
 * StartRenderThread starts the drawing thread and a display link; the link's callback sets the
 * tick event, and RenderThreadFunction renders a frame for it. The link and the tick toggle are
 * guarded by m_mtxDisplayLink. Destroy works in a fixed order: link, thread, events, listener,
 * native window.
 */
#include "framework/platform/osx/CWindow.h"

#include <thread>
#include <utility>

#include <standin/ui/Application.h>
#include <standin/ui/Screen.h>
#include <standin/ui/View.h>

#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/window/IWindowsHost.h"
#include "framework/app/MainAppThread.h"
#include "framework/platform/metal/CVideoDriverMetal.h"
#include "framework/platform/osx/CApp.h"
#include "framework/platform/osx/MacMenus.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/platform/osx/ZarneloWindowDelegate.h"

namespace libzarn {

namespace {

namespace ui = standin::ui;

// Null when there is no host, so both the adding and the removing of the listener check it.
IEventDispatcher* FrameDispatcher()
{
    IWindowsHost* pHost = IWindowsHost::Get();
    return pHost ? pHost->GetFrameEventDispatcher() : nullptr;
}

} // namespace

CWindow::CWindow()
{
    m_eStyle = WINDOW_STYLE_STANDARD;
    // The sentinel tells Create that nobody chose a position; a SetPos before Create replaces it
    // and so suppresses the centering.
    StorePos(TPoint<int>(NOT_PLACED, NOT_PLACED));
}

CWindow::~CWindow()
{
    // Covers a window that its owner did not destroy, and one whose Create failed after the native
    // window was made.
    if (m_spNativeWindow)
        Destroy();
}

bool CWindow::IsMainAppThread()
{
    return g_idLibzarneloMainAppThread.load() == std::this_thread::get_id();
}

void CWindow::ApplyCursor(eAppCursor cursor)
{
    if (CApp* pApp = CApp::TryGetInstance())
        pApp->SetCursor(cursor);
}

int CWindow::GetAppFPSLimit() const
{
    const CApp* pApp = CApp::TryGetInstance();
    return pApp ? pApp->GetAppFPSLimit() : CWindowStub::GetAppFPSLimit();
}

void* CWindow::GetWindowHandle() const
{
    // The cast to ui::Window comes before the conversion to void, because readers cast the void
    // pointer back to ui::Window and not to ZarneloWindow.
    return static_cast<ui::Window*>(m_pNativeHandle.load());
}

// ---- run-on-main-thread queue ---------------------------------------------------------------------------------

void CWindow::AddCallIntoRunInMainThreadQueue(const std::function<void()>& call)
{
    // The main thread holds the first queue only for moments; a caller that finds it busy uses the second rather
    // than wait, so no thread ever waits for the main thread here.
    if (m_mtxFirstQueue.try_lock()) {
        m_dequeFirstQueue.push_back(call);
        m_mtxFirstQueue.unlock();
    } else {
        std::lock_guard<std::recursive_mutex> lock(m_mtxSecondQueue);
        m_dequeSecondQueue.push_back(call);
    }
    // The main loop may be resting in the background: the call runs at its next pass, which this starts.
    CApp::WakeMainLoop();
}

// The result tells only whether the call has already run. When it is false the call runs later, so
// it should read the stored state at that time and not rely on references to the caller's locals.
bool CWindow::RunOnMainThread(const std::function<void()>& call)
{
    if (IsMainAppThread()) {
        call();
        return true;
    }
    AddCallIntoRunInMainThreadQueue(call);
    return false;
}

void CWindow::OnNextFrameEvent(IEvent*)
{
    size_t length = 0;
    {
        // Both mutexes are taken here, the first queue's before the second's. The adding side
        // never holds the two together, so the order cannot cross.
        std::lock_guard<std::recursive_mutex> first(m_mtxFirstQueue);
        std::lock_guard<std::recursive_mutex> second(m_mtxSecondQueue);
        // Calls from the second queue go behind those already in the first, so order across the
        // two is not kept: a thread that queues A while the first queue is busy and B once it is
        // free sees B run before A.
        while (!m_dequeSecondQueue.empty()) {
            m_dequeFirstQueue.push_back(std::move(m_dequeSecondQueue.front()));
            m_dequeSecondQueue.pop_front();
        }
        length = m_dequeFirstQueue.size();
    }
    if (length == 0)
        return;
    for (;;) {
        std::function<void()> call;
        size_t remaining = 0;
        {
            std::lock_guard<std::recursive_mutex> first(m_mtxFirstQueue);
            if (m_dequeFirstQueue.empty())
                return;
            // Moved out and popped before it runs, so the queue is consistent when the call itself
            // queues more work.
            call = std::move(m_dequeFirstQueue.front());
            m_dequeFirstQueue.pop_front();
            remaining = m_dequeFirstQueue.size();
        }
        // Unlocked while it runs, so calls it queues land in the first queue and run in this pass.
        call();
        // The count was taken before the call ran. With A and B queued, a call added by A still
        // runs in this pass, while one added by the last entry waits for the next frame.
        if (remaining == 0)
            return;
    }
}

// ---- creation and destruction ---------------------------------------------------------------------------------

bool CWindow::Create()
{
    // One native window at a time: a second Create without a Destroy between them is refused.
    if (m_spNativeWindow)
        return false;
    const TPoint<int> placed = GetPos();
    const bool bPlaced = placed.x != NOT_PLACED && placed.y != NOT_PLACED;
    // A placed window's stored position is handed over as it stands, as the platform always did.
    const standin::Point origin = bPlaced ? standin::Point{double(placed.x), double(placed.y)} : standin::Point{};
    const TSize<int> client = GetSize();
    const standin::Rect content{origin, {double(client.width), double(client.height)}};
    m_spNativeWindow = ui::Window::Create<ZarneloWindow>(content, m_ullNativeStyleMask, ui::Backing::Buffered, false);
    if (!m_spNativeWindow)
        return false;
    // Published for other threads, which test this handle and never touch the shared pointer.
    m_pNativeHandle = m_spNativeWindow.get();

    m_upDelegate.reset(ZarneloWindowDelegate::InitWithCWindow(this));
    m_spNativeWindow->SetDelegate(m_upDelegate.get());
    m_spNativeWindow->SetBackgroundColorBlack();
    m_spNativeWindow->SetCollectionBehavior(ui::CollectionBehavior::FullScreenPrimary);
    m_spNativeWindow->SetAcceptsMouseMovedEvents(true);
    m_spNativeWindow->SetOneShot(false);
    m_spNativeWindow->SetAllowsConcurrentViewDrawing(true);
    {
        std::lock_guard<std::mutex> lock(m_mtxTexts);
        m_spNativeWindow->SetTitle(m_strTitle);
    }

    // A failure here leaves the native window in place, so a later Destroy or the destructor still
    // closes it.
    if (!CreateVideoDrivers())
        return false;

    if (std::shared_ptr<ui::View> spView = m_spNativeWindow->ContentView()) {
        spView->SetCanDrawConcurrently(true);
        spView->SetAutoresizingMask(ui::Autoresize::WidthSizable | ui::Autoresize::HeightSizable);
    }
    m_upVideoDriver->SetViewPort(TRect<int>(0, 0, client.width, client.height), true);

    m_spNextFrameListener =
        CEventListener::Create(CEvent::EVENT_NEXT_FRAME, [this](IEvent* event) { OnNextFrameEvent(event); });
    // From here on the queued calls are run; those queued earlier by other threads have been
    // waiting for this listener.
    if (IEventDispatcher* pDispatcher = FrameDispatcher())
        pDispatcher->AddEventListener(m_spNextFrameListener);

    if (!bPlaced) {
        m_spNativeWindow->Center();
        const standin::Rect frame = m_spNativeWindow->Frame();
        std::shared_ptr<ui::Screen> spScreen = m_spNativeWindow->GetScreen();
        // Turns the platform's bottom-left origin into a distance from the top of the screen: on a
        // screen 1080 high, a frame at y 250 with height 480 is stored as 1080 - 250 - 480 = 350.
        const double screenHeight = spScreen ? spScreen->Frame().size.height : 0.0;
        StorePos(TPoint<int>(static_cast<int>(frame.origin.x),
                             static_cast<int>(screenHeight - frame.origin.y - frame.size.height)));
    }
    m_spSavedScreen = m_spNativeWindow->GetScreen();
    MacMenus::AddFullScreenMenuItem();
    return CWindowStub::Create();
}

// Each window has a driver of its own, built on one shared driver. The first window to find none
// at the host makes it, keeps ownership in m_upSharedVideoDriver and publishes the raw pointer;
// later windows only borrow it.
bool CWindow::CreateVideoDrivers()
{
    IWindowsHost* pHost = IWindowsHost::Get();
    IVideoDriver* pShared = pHost ? pHost->GetSharedVideoDriver() : nullptr;
    if (!pShared) {
        m_upSharedVideoDriver = std::make_unique<CVideoDriverMetal>();
        if (!m_upSharedVideoDriver->Initialize(this, nullptr)) {
            m_upSharedVideoDriver.reset();
            return false;
        }
        pShared = m_upSharedVideoDriver.get();
        if (pHost)
            pHost->SetSharedVideoDriver(pShared);
    }
    m_upVideoDriver = std::make_unique<CVideoDriverMetal>();
    if (!m_upVideoDriver->Initialize(this, pShared)) {
        m_upVideoDriver.reset();
        return false;
    }
    return true;
}

// Once this returns after releasing a link, no callback for this window is still running. The wait
// must stay outside the lock, since a callback blocked on the mutex could never finish.
void CWindow::ReleaseDisplayLink()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxDisplayLink);
        if (!m_displayLink)
            return;
        m_displayLink.reset();
    }
    // Outside the mutex, which a committed callback still takes before it sees the link gone.
    standin::cv::DisplayLink::WaitForCallbacks(this);
}

// The link goes first because its callback uses the tick event and the driver. The render thread
// is joined before the events are destroyed, since it waits on both of them.
void CWindow::Destroy()
{
    ReleaseDisplayLink();

    InitiateRenderThreadStop();
    JoinThread(m_upRenderThread);
    KtvDestroyEvent(m_pRenderStopEvent);
    m_pRenderStopEvent = nullptr;
    KtvDestroyEvent(m_pTickEvent);
    m_pTickEvent = nullptr;

    if (m_spNextFrameListener) {
        if (IEventDispatcher* pDispatcher = FrameDispatcher())
            pDispatcher->RemoveEventListener(m_spNextFrameListener);
        m_spNextFrameListener.reset();
    }
    // The host must not keep pointing at the shared driver this window is about to release.
    IWindowsHost* pHost = IWindowsHost::Get();
    // Only the window that owns the shared driver withdraws it, and only while the host still
    // points at that one.
    if (pHost && m_upSharedVideoDriver && pHost->GetSharedVideoDriver() == m_upSharedVideoDriver.get())
        pHost->SetSharedVideoDriver(nullptr);

    CWindowStub::Destroy();

    m_spSavedScreen.reset();
    CloseNativeWindow();
}

void CWindow::CloseNativeWindow()
{
    if (!m_spNativeWindow)
        return;
    // The local reference keeps the native window alive to the end of the teardown, while
    // GetNativeWindow already reports null to anything called meanwhile.
    std::shared_ptr<ZarneloWindow> spNative = std::move(m_spNativeWindow);
    m_spNativeWindow.reset();
    if (ui::Application* pApp = ui::Application::Shared())
        pApp->RemoveWindowsItem(spNative.get());
    // The delegate goes first: the teardown below must not call back into a window being destroyed.
    spNative->SetDelegate(nullptr);
    spNative->SetContentSize({0, 0});
    spNative->OrderOut();
    spNative->SetContentView(nullptr);
    spNative->SetReleasedWhenClosed(true);
    m_upDelegate.reset();
    m_pNativeHandle = nullptr;
    spNative->Close();
}

// ---- display-link render thread ---------------------------------------------------------------------------------

void CWindow::StartRenderThread()
{
    // A thread still running (a window made while the application was paused, or resumed twice) is asked to stop
    // first: joining it as it is would wait for ever.
    if (m_upRenderThread) {
        InitiateRenderThreadStop();
        JoinThread(m_upRenderThread);
    }
    // Events are reused across restarts. A stop event still set from the last stop would make the
    // new thread leave at its first wait, so it is reset before the thread starts.
    NotifyAnyResizing();
    if (!m_pRenderStopEvent)
        m_pRenderStopEvent = KtvCreateEvent(true, false);
    else
        KtvResetEvent(m_pRenderStopEvent);
    if (!m_pTickEvent)
        m_pTickEvent = KtvCreateEvent(true, false);
    else
        KtvResetEvent(m_pTickEvent);
    m_upRenderThread = std::make_unique<std::thread>([this] { RenderThreadFunction(); });

    // Declared outside the locked block so that the old link is let go after the mutex is free
    // again.
    standin::cv::DisplayLink::Ref released;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxDisplayLink);
        released = std::move(m_displayLink);
        m_displayLink = standin::cv::DisplayLink::CreateWithActiveDisplays();
        if (m_displayLink) {
            m_displayLink->SetOutputCallback(&CWindow::OnDisplayLinkCallback, this);
            m_displayLink->Start();
        }
    }
}

// The link is stopped but kept; StartRenderThread replaces it with a new one.
void CWindow::PauseActivities()
{
    CWindowStub::PauseActivities();
    std::lock_guard<std::recursive_mutex> lock(m_mtxDisplayLink);
    if (m_displayLink)
        m_displayLink->Stop();
}

bool CWindow::IsDisplayLinkRunning() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtxDisplayLink);
    return m_displayLink && m_displayLink->IsRunning();
}

int CWindow::OnDisplayLinkCallback(standin::cv::DisplayLink*, const standin::cv::TimeStamp*,
                                   const standin::cv::TimeStamp*, uint64_t, uint64_t*, void* context)
{
    auto* pWindow = static_cast<CWindow*>(context);
    // Held through the whole callback, so ReleaseDisplayLink cannot drop the link while a frame is
    // being drawn here.
    std::lock_guard<std::recursive_mutex> lock(pWindow->m_mtxDisplayLink);
    // A callback that was already on its way when the link was released finds it gone and leaves.
    if (!pWindow->m_displayLink)
        return 0;
    if (pWindow->m_pTickEvent) {
        // Every second refresh asks for a frame.
        if (pWindow->m_bTickToggle) {
            pWindow->m_bTickToggle = false;
        } else {
            KtvSetEvent(pWindow->m_pTickEvent);
            pWindow->m_bTickToggle = true;
        }
        return 0;
    }
    // Without a tick event there is no render thread to wake, so the frame is drawn on the
    // callback's own thread, with the driver made current just for it.
    if (IVideoDriver* pDriver = pWindow->GetVideoDriver()) {
        pDriver->MakeVideoDriverCurrent();
        pWindow->RenderFrame();
        pDriver->ResetVideoDriverCurrent();
    }
    return 0;
}

void CWindow::RenderThreadFunction()
{
    IVideoDriver* pDriver = GetVideoDriver();
    if (pDriver)
        pDriver->MakeVideoDriverCurrent();
    KtvEventT* const events[2] = {m_pRenderStopEvent, m_pTickEvent};
    for (;;) {
        int index = -1;
        // Index 0 is the stop event; a wait that ends in anything but a signal also ends the
        // thread.
        if (KtvWaitForMultipleEvents(events, 2, false, KTV_WAIT_INFINITE, index) != KTV_WAIT_SIGNALED || index == 0)
            break;
        // Reset before drawing, so a tick that arrives during RenderFrame is kept for the next
        // round; several such ticks merge into one frame.
        KtvResetEvent(m_pTickEvent);
        // A stop may have been requested together with the tick, and this check saves drawing one
        // more frame after it.
        if (KtvWaitForSingleEvent(m_pRenderStopEvent, 0) == KTV_WAIT_SIGNALED)
            break;
        RenderFrame();
    }
    if (pDriver)
        pDriver->ResetVideoDriverCurrent();
}

} // namespace libzarn
