/*
 * Runs the life of each window around one list, whose first entry is the root, guarded by a
 * reader/writer lock. Init must come before any creation from another thread, since it makes the
 * events and the frame listener that the hand-over needs. Such a thread leaves its window in a
 * single slot and sleeps until OnNextFrameEvent has created it. Windows leave through
 * DestroyWindow's queue, a close request, their own destroy event or DestroyInstance, and the
 * manager calls Destroy with the list lock released. Closing the root only sets a flag, which the
 * frame pass turns into a quit once no other window is left.
 */
#include "framework/window/CWindowsManager.h"

#include <algorithm>
#include <thread>

#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/window/IWindowsHost.h"
#include "framework/app/MainAppThread.h"
#include "framework/platform/osx/CApp.h"
#include "framework/platform/osx/CWindow.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

namespace {

// One hand-over of a creation to the main thread at a time, whichever manager asks.
std::mutex& CreationHandOverMutex()
{
    static std::mutex mutex;
    return mutex;
}

IEventDispatcher* FrameDispatcher()
{
    IWindowsHost* pHost = IWindowsHost::Get();
    return pHost ? pHost->GetFrameEventDispatcher() : nullptr;
}

constexpr int ZRM_DISPLAY_CHANGED = 126;

// Codes whose acceptance by the window decides the answer.
bool IsInputCode(int code)
{
    // The mouse part is a range test, so any code numbered between the two ends counts as input
    // too.
    return code == ZRM_KEY_DOWN || code == ZRM_KEY_UP || code == ZRM_KEY_CHAR || code == ZRM_SYS_KEY_DOWN ||
           code == ZRM_SYS_KEY_UP || code == ZRM_SYS_CHAR || (code >= ZRM_MOUSE_MOVE && code <= ZRM_MOUSE_WHEEL) ||
           code == ZRM_IME_CHAR || code == ZRM_MOUSE_LEAVE;
}

// Codes the window is told about, whatever it makes of them.
bool IsNotificationCode(int code)
{
    return code == ZRM_WINDOW_MOVED || code == ZRM_WINDOW_SIZE_CHANGED || code == ZRM_WINDOW_ENTERED_FULL_SCREEN ||
           code == ZRM_WINDOW_EXITED_FULL_SCREEN;
}

} // namespace

CWindowsManager::CWindowsManager() = default;

CWindowsManager::~CWindowsManager()
{
    // No thread may still wait on the events destroyed below.
    EndCreations();
    if (m_spNextFrameListener) {
        if (IEventDispatcher* pDispatcher = FrameDispatcher())
            pDispatcher->RemoveEventListener(m_spNextFrameListener);
    }
    m_spNextFrameListener.reset();
    m_spDestroyListener.reset();
    KtvDestroyEvent(m_pCreationRequest);
    KtvDestroyEvent(m_pCreationDone);
    // Taking windows from the back deletes the root last; a vector's own clear promises no order.
    while (!m_vecWindows.empty())
        m_vecWindows.pop_back();
    m_vecDeferredDeletions.clear();
}

std::unique_ptr<CWindow> CWindowsManager::NewWindow()
{
    return std::make_unique<CWindow>();
}

bool CWindowsManager::Init()
{
    if (GetWindowsCount() > 0)
        return false;
    // Made before the root window, because AddCreatedWindow attaches this listener only if it
    // already exists.
    m_spDestroyListener =
        CEventListener::Create(CEvent::EVENT_DESTROY, [this](IEvent* event) { OnDestroyAnyWindow(event); });
    // DestroyInstance leaves both events in place, so a later Init uses them again.
    if (!m_pCreationRequest)
        m_pCreationRequest = KtvCreateEvent(true, false);
    if (!m_pCreationDone)
        m_pCreationDone = KtvCreateEvent(true, true);
    m_bCreationResult = false;
    {
        std::lock_guard<std::mutex> lock(m_mtxCreation);
        m_bCreationsEnded = false;
    }
    m_spNextFrameListener =
        CEventListener::Create(CEvent::EVENT_NEXT_FRAME, [this](IEvent* event) { OnNextFrameEvent(event); });
    if (IEventDispatcher* pDispatcher = FrameDispatcher())
        pDispatcher->AddEventListener(m_spNextFrameListener);
    // Comes last because off the main thread this call waits for the events, the cleared flag and
    // the frame listener set up above.
    return AddCreatedWindow() != nullptr;
}

CWindow* CWindowsManager::AddCreatedWindow()
{
    std::unique_ptr<CWindow> upWindow = NewWindow();
    // The window is not listed yet, so until Create has succeeded no look-up finds it and
    // HandleOSMessage answers -1 for its messages. On failure the unique_ptr frees it.
    if (!CreateWindowHelper(upWindow.get()))
        return nullptr;
    CWindow* pWindow = upWindow.get();
    if (m_spDestroyListener)
        pWindow->AddEventListener(m_spDestroyListener);
    m_lockWindows.EnterWriter();
    m_vecWindows.push_back(std::move(upWindow));
    m_lockWindows.LeaveWriter();
    return pWindow;
}

IWindow* CWindowsManager::CreateNewWindow()
{
    return AddCreatedWindow();
}

bool CWindowsManager::CreateWindowHelper(CWindow* window)
{
    // The main thread has to create directly: it runs the pass that answers a hand-over, so
    // waiting for one here would never end.
    if (g_idLibzarneloMainAppThread.load() == std::this_thread::get_id())
        return window->Create();
    {
        std::lock_guard<std::mutex> lock(m_mtxCreation);
        if (m_bCreationsEnded || !m_pCreationRequest || !m_pCreationDone)
            return false;
        // Counted in the same locked step as the check, so EndCreations either refuses this thread
        // or waits for it to leave.
        ++m_nCreatorsInside;
    }
    // Counts the thread out on every return path. It is declared before the locks below, so it is
    // destroyed after they are released and can take m_mtxCreation itself. Notifying under the
    // mutex keeps the manager from being torn down before the notification is done.
    struct SLeave {
        CWindowsManager& self;
        ~SLeave()
        {
            std::lock_guard<std::mutex> lock(self.m_mtxCreation);
            --self.m_nCreatorsInside;
            self.m_cvCreatorLeft.notify_all();
        }
    } leave{*this};
    // The slot, the result and the two events serve one creation at a time, so this is held until
    // the result has been read. m_mtxCreation must not be held across the wait, because the main
    // thread needs it to answer.
    std::lock_guard<std::mutex> handOver(CreationHandOverMutex());
    {
        // Checked again under the hand-over: the manager may have begun to shut down while this thread waited.
        std::lock_guard<std::mutex> lock(m_mtxCreation);
        if (m_bCreationsEnded)
            return false;
        // The order matters: the slot is filled and the old "done" cleared before the request is
        // raised. Otherwise the main thread could find a stale window, or the wait below could end
        // on the previous creation's signal.
        m_pPendingCreation = window;
        m_bCreationResult = false;
        KtvResetEvent(m_pCreationDone);
        KtvSetEvent(m_pCreationRequest);
    }
    // The main loop may be resting in the background; the creating thread waits for its next pass.
    CApp::WakeMainLoop();
    // Blocks until the main loop's next pass has run the creation, or the shutdown has failed it.
    KtvWaitForSingleEvent(m_pCreationDone, KTV_WAIT_INFINITE);
    std::lock_guard<std::mutex> lock(m_mtxCreation);
    m_pPendingCreation = nullptr;
    return m_bCreationResult.load();
}

void CWindowsManager::EndCreations()
{
    std::unique_lock<std::mutex> lock(m_mtxCreation);
    m_bCreationsEnded = true;
    // A request still raised here has not been taken up by a frame pass, so it is answered with a
    // failure and its thread wakes up. A thread still queueing for the hand-over sees
    // m_bCreationsEnded instead.
    if (m_pCreationRequest && KtvWaitForSingleEvent(m_pCreationRequest, 0) == KTV_WAIT_SIGNALED) {
        m_bCreationResult = false;
        KtvResetEvent(m_pCreationRequest);
        KtvSetEvent(m_pCreationDone);
    }
    // The wait releases m_mtxCreation, which the leaving threads need to read their result and
    // count themselves out. A second call, as from the destructor after DestroyInstance, finds a
    // count of 0 and returns at once.
    m_cvCreatorLeft.wait(lock, [this] { return m_nCreatorsInside == 0; });
}

bool CWindowsManager::IsListed(const CWindow* window) const
{
    return std::any_of(m_vecWindows.begin(), m_vecWindows.end(),
                       [window](const std::unique_ptr<CWindow>& up) { return up.get() == window; });
}

std::unique_ptr<CWindow> CWindowsManager::TakeWindow(const CWindow* window)
{
    auto it = std::find_if(m_vecWindows.begin(), m_vecWindows.end(),
                           [window](const std::unique_ptr<CWindow>& up) { return up.get() == window; });
    if (it == m_vecWindows.end())
        return nullptr;
    std::unique_ptr<CWindow> upWindow = std::move(*it);
    // Later windows move down one place, so an index is good only while the list is unchanged:
    // after window 1 of 0, 1, 2 is taken, the former 2 answers to index 1.
    m_vecWindows.erase(it);
    return upWindow;
}

bool CWindowsManager::DestroyWindow(IWindow* window)
{
    if (!window)
        return false;
    m_lockWindows.EnterReader();
    CWindow* pFound = nullptr;
    for (const std::unique_ptr<CWindow>& up : m_vecWindows) {
        // The caller's pointer is only compared, not followed, so a pointer that is not in the
        // list simply gives false.
        if (static_cast<IWindow*>(up.get()) == window)
            pFound = up.get();
    }
    if (!pFound) {
        m_lockWindows.LeaveReader();
        return false;
    }
    if (pFound == m_vecWindows.front().get()) {
        // The root window stays until the end; it is only hidden.
        m_bRootCloseRequested = true;
        pFound->Show(false);
    } else {
        // With the listener gone, the coming Destroy does not lead to OnDestroyAnyWindow, and the
        // queue alone decides when the window is deleted.
        if (m_spDestroyListener)
            pFound->RemoveEventListener(m_spDestroyListener);
        // The queue mutex is taken inside the list lock here. OnNextFrameEvent therefore releases
        // it before asking for the writer lock; holding both in the opposite order could deadlock.
        std::lock_guard<std::recursive_mutex> lock(m_mtxQueue);
        m_dequePendingDestructions.push_back(pFound);
        CApp::WakeMainLoop();
    }
    m_lockWindows.LeaveReader();
    return true;
}

IWindow* CWindowsManager::GetRootWindow()
{
    m_lockWindows.EnterReader();
    IWindow* pRoot = m_vecWindows.empty() ? nullptr : m_vecWindows.front().get();
    m_lockWindows.LeaveReader();
    return pRoot;
}

size_t CWindowsManager::GetWindowsCount()
{
    m_lockWindows.EnterReader();
    const size_t count = m_vecWindows.size();
    m_lockWindows.LeaveReader();
    return count;
}

IWindow* CWindowsManager::GetWindow(size_t index)
{
    m_lockWindows.EnterReader();
    // The lock covers just the look-up and does not keep the window alive afterwards. PostToWindow
    // shows the other way, using the window within the same hold.
    IWindow* pWindow = index < m_vecWindows.size() ? m_vecWindows[index].get() : nullptr;
    m_lockWindows.LeaveReader();
    return pWindow;
}

CWindow* CWindowsManager::FindWindowByNativeHandle(void* nativeHandle)
{
    // A window without a native handle reports null, so a null argument would otherwise match it.
    if (!nativeHandle)
        return nullptr;
    m_lockWindows.EnterReader();
    CWindow* pFound = nullptr;
    for (const std::unique_ptr<CWindow>& up : m_vecWindows) {
        if (up->GetWindowHandle() == nativeHandle) {
            pFound = up.get();
            break;
        }
    }
    m_lockWindows.LeaveReader();
    return pFound;
}

bool CWindowsManager::IsWindowRegistered(void* nativeHandle)
{
    return FindWindowByNativeHandle(nativeHandle) != nullptr;
}

void CWindowsManager::RequestQuit()
{
    if (IWindowsHost* pHost = IWindowsHost::Get())
        pHost->SetQuitFlag();
}

void CWindowsManager::OnNextFrameEvent(IEvent*)
{
    // The first test spares idle passes the mutex. It is repeated under the lock because
    // EndCreations may have withdrawn the request in between, and the request is cleared by hand
    // once answered.
    if (m_pCreationRequest && KtvWaitForSingleEvent(m_pCreationRequest, 0) == KTV_WAIT_SIGNALED) {
        // Under the creation lock, so a shutdown cannot fail the request (and its thread free the window) while
        // the window is being created.
        std::lock_guard<std::mutex> lock(m_mtxCreation);
        if (KtvWaitForSingleEvent(m_pCreationRequest, 0) == KTV_WAIT_SIGNALED) {
            CWindow* pPending = m_pPendingCreation.load();
            m_bCreationResult.exchange(pPending && pPending->Create());
            KtvResetEvent(m_pCreationRequest);
            KtvSetEvent(m_pCreationDone);
        }
    }
    m_vecDeferredDeletions.clear();

    size_t pending = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtxQueue);
        // The count is fixed up front, so windows queued by handlers during this pass wait for the
        // next one. Only this method removes entries, so the front is present in each round.
        pending = m_dequePendingDestructions.size();
    }
    for (size_t i = 0; i < pending; ++i) {
        CWindow* pWindow = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mtxQueue);
            pWindow = m_dequePendingDestructions.front();
            m_dequePendingDestructions.pop_front();
        }
        m_lockWindows.EnterWriter();
        // A window queued twice is found only the first time.
        std::unique_ptr<CWindow> upWindow = TakeWindow(pWindow);
        const bool bLast = i + 1 == pending;
        // Decided on the last queued window, after it has left the list. With the root marked for
        // closing and A and B queued, A's round is not the last; B's round leaves only the root
        // and quits.
        const bool bQuit =
            bLast && (m_vecWindows.empty() || (m_vecWindows.size() == 1 && m_bRootCloseRequested.load()));
        m_lockWindows.LeaveWriter();
        // Outside the lock: Destroy joins the window's threads, which may be waiting to read the list.
        if (upWindow)
            upWindow->Destroy();
        upWindow.reset();
        if (bQuit)
            RequestQuit();
    }
    // From here on the root wants to close and nothing was queued. With two windows listed nothing
    // happens; a later pass finds the count at 1 once the other has gone, tells the root and
    // quits.
    if (pending > 0 || !m_bRootCloseRequested.load())
        return;
    m_lockWindows.EnterReader();
    const size_t count = m_vecWindows.size();
    if (count == 1)
        m_vecWindows.front()->WindowWillBeDestroyed();
    m_lockWindows.LeaveReader();
    if (count <= 1)
        RequestQuit();
}

int CWindowsManager::HandleOSMessage(const CKtvVariant& message)
{
    if (message.GetType() != CKtvVariant::Type::MAP || !message.KeyExists("window") || !message.KeyExists("message"))
        return -1;
    const int code = message.GetFromMap("message")->AsInt();
    // Handled before the window look-up, since it concerns the whole program and must get through
    // even if the handle matches no window.
    if (code == ZRM_DISPLAY_CHANGED) {
        if (IWindowsHost* pHost = IWindowsHost::Get())
            pHost->BroadcastFrameworkMessage(ZRM_SCREEN_RESOLUTION_CHANGED, CKtvVariant());
        return -1;
    }
    CWindow* pWindow = FindWindowByNativeHandle(message.GetFromMap("window")->AsVoidP());
    if (!pWindow)
        return -1;
    if (code == ZRM_WINDOW_CLOSE)
        return HandleCloseRequest(pWindow);
    if (IsNotificationCode(code)) {
        pWindow->PushSystemMessageQueue(message);
        return -1;
    }
    if (IsInputCode(code))
        return pWindow->PushSystemMessageQueue(message) == 0 ? 0 : -1;
    return -1;
}

int CWindowsManager::HandleCloseRequest(CWindow* window)
{
    m_lockWindows.EnterReader();
    // The look-up in HandleOSMessage has released the lock since, so the window may have left the
    // list; its address is checked before it is used.
    if (!IsListed(window)) {
        m_lockWindows.LeaveReader();
        return -1;
    }
    if (window == m_vecWindows.front().get()) {
        // Once the root's close has been requested, CanClose is not asked again. Accepting only
        // sets the flag; the frame pass does the rest.
        const bool bAccept = m_bRootCloseRequested.load() || window->CanClose();
        if (bAccept)
            m_bRootCloseRequested = true;
        m_lockWindows.LeaveReader();
        return bAccept ? 0 : -1;
    }
    const bool bAccept = window->CanClose();
    m_lockWindows.LeaveReader();
    if (!bAccept)
        return -1;
    // Detached first, or a destroy event would let OnDestroyAnyWindow move the window to the
    // deferred deletions before it is taken out below.
    if (m_spDestroyListener)
        window->RemoveEventListener(m_spDestroyListener);
    window->Destroy();
    m_lockWindows.EnterWriter();
    TakeWindow(window).reset();
    m_lockWindows.LeaveWriter();
    return 0;
}

void CWindowsManager::DestroyInstance()
{
    // Must come first: this call occupies the main thread, so no frame pass would answer a creator
    // that is still waiting.
    EndCreations();
    m_lockWindows.EnterWriter();
    if (m_spNextFrameListener) {
        if (IEventDispatcher* pDispatcher = FrameDispatcher())
            pDispatcher->RemoveEventListener(m_spNextFrameListener);
        m_spNextFrameListener.reset();
    }
    m_spDestroyListener.reset();
    // From this point look-ups on other threads find an empty list, and so does OnDestroyAnyWindow
    // if a window reports its end below.
    std::vector<std::unique_ptr<CWindow>> vecWindows = std::move(m_vecWindows);
    m_vecWindows.clear();
    m_lockWindows.LeaveWriter();
    // Outside the lock: Destroy joins each window's threads, which may be waiting to read the list.
    for (const std::unique_ptr<CWindow>& up : vecWindows)
        up->Destroy();
    // Deletion starts only after each window has been destroyed, and goes from the newest back to
    // the root.
    while (!vecWindows.empty())
        vecWindows.pop_back();
    m_vecDeferredDeletions.clear();
}

void CWindowsManager::OnDestroyAnyWindow(IEvent* event)
{
    CEventDispatcher* pTarget = event ? event->GetTarget() : nullptr;
    if (!pTarget)
        return;
    m_lockWindows.EnterWriter();
    CWindow* pFound = nullptr;
    for (const std::unique_ptr<CWindow>& up : m_vecWindows) {
        // Both sides are compared as CEventDispatcher pointers, because a base part of an object
        // may lie at a different address from the object itself.
        if (static_cast<CEventDispatcher*>(up.get()) == pTarget)
            pFound = up.get();
    }
    if (pFound) {
        if (m_spDestroyListener)
            pFound->RemoveEventListener(m_spDestroyListener);
        // Its Destroy is still running: the object is deleted at the next pass.
        m_vecDeferredDeletions.push_back(TakeWindow(pFound));
    }
    m_lockWindows.LeaveWriter();
}

void CWindowsManager::PauseWindowsActivity()
{
    m_lockWindows.EnterReader();
    for (const std::unique_ptr<CWindow>& up : m_vecWindows)
        up->PauseActivities();
    m_lockWindows.LeaveReader();
}

void CWindowsManager::EndMessageDelivery()
{
    // Joined outside the lock: a handler still running may be waiting to read the list.
    std::vector<CWindow*> vecWindows;
    m_lockWindows.EnterReader();
    // The copied pointers do not keep the windows alive. Running on the main thread keeps
    // OnNextFrameEvent from deleting one before the loop below is done.
    for (const std::unique_ptr<CWindow>& up : m_vecWindows)
        vecWindows.push_back(up.get());
    m_lockWindows.LeaveReader();
    for (CWindow* pWindow : vecWindows)
        pWindow->EndMessageDelivery();
}

void CWindowsManager::ResumeWindowsActivity()
{
    m_lockWindows.EnterReader();
    for (const std::unique_ptr<CWindow>& up : m_vecWindows)
        up->ResumeActivities();
    m_lockWindows.LeaveReader();
}

template <typename Payload>
bool CWindowsManager::PostToWindow(size_t index, const std::shared_ptr<IDisplayObject>& target, int id,
                                   Payload&& payload)
{
    // One hold across the look-up and the post, so the window cannot be deleted in between.
    m_lockWindows.EnterReader();
    CWindow* pWindow = index < m_vecWindows.size() ? m_vecWindows[index].get() : nullptr;
    if (pWindow)
        pWindow->PostDisplayObjectMessage(target, id, std::forward<Payload>(payload));
    m_lockWindows.LeaveReader();
    return pWindow != nullptr;
}

bool CWindowsManager::PostMessageToWindow(size_t index, const std::shared_ptr<IDisplayObject>& target, int id,
                                          const CKtvVariant& payload)
{
    return PostToWindow(index, target, id, payload);
}

bool CWindowsManager::PostMessageToWindow(size_t index, const std::shared_ptr<IDisplayObject>& target, int id,
                                          CKtvVariant&& payload)
{
    // The named parameter is an lvalue, so without std::move this would pick the copying form.
    return PostToWindow(index, target, id, std::move(payload));
}

bool CWindowsManager::PostMessagesToWindow(size_t index, std::span<const std::pair<int, CKtvVariant>> messages)
{
    m_lockWindows.EnterReader();
    CWindow* pWindow = index < m_vecWindows.size() ? m_vecWindows[index].get() : nullptr;
    // One hold for the whole batch sends all of it to the same window. An empty batch still
    // returns true if the window exists.
    if (pWindow)
        pWindow->PostDisplayObjectMessages(messages);
    m_lockWindows.LeaveReader();
    return pWindow != nullptr;
}

void CWindowsManager::LockRead()
{
    // For callers that walk the list over several calls; each needs a matching UnlockRead. A long
    // hold stalls the main loop as soon as it has a window to remove.
    m_lockWindows.EnterReader();
}

void CWindowsManager::UnlockRead()
{
    m_lockWindows.LeaveReader();
}

void CWindowsManager::LockWrite()
{
    m_lockWindows.EnterWriter();
}

void CWindowsManager::UnlockWrite()
{
    m_lockWindows.LeaveWriter();
}

} // namespace libzarn
