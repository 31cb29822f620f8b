// The window's life (creation, pausing, destruction), its stage list, geometry and limits, portable full screen,
// and the frame routine with the default render thread.
#include "framework/window/CWindowStub.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "framework/assets/CAssetsManager.h"
#include "framework/app/CDevice.h"
#include "framework/animation/CJuggler.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/render/IVideoDriver.h"
#include "framework/window/IWindowsHost.h"
#include "framework/displayobj/IDisplayObject.h"

namespace libzarn {

namespace {

// Device orientations in which a window cannot go full screen.
constexpr int kOrientationRefusingFullScreenA = 3;
constexpr int kOrientationRefusingFullScreenB = 4;

bool IsFullScreenRefusedByOrientation()
{
    CDevice* device = CDevice::GetInstance();
    if (!device)
        return false;
    const int orientation = static_cast<int>(device->GetDeviceOrientation());
    return orientation == kOrientationRefusingFullScreenA || orientation == kOrientationRefusingFullScreenB;
}

// A stage's place in the drawing order, read under its own lock: another thread may change its z-order.
struct SStageOrder {
    int zOrder = 0;
    long long arrival = 0;
    std::shared_ptr<CStage> stage;
};

SStageOrder OrderOf(const std::shared_ptr<CStage>& stage)
{
    if (!stage)
        return {0, 0, nullptr};
    stage->Lock();
    SStageOrder order{stage->GetLocalZOrder(), stage->GetOrderOfArrival(), stage};
    stage->Unlock();
    return order;
}

bool StageComesBefore(const SStageOrder& a, const SStageOrder& b)
{
    if (!a.stage)
        return false;
    if (!b.stage)
        return true;
    if (a.zOrder != b.zOrder)
        return a.zOrder < b.zOrder;
    return a.arrival < b.arrival;
}

} // namespace

CWindowStub::CWindowStub() = default;

CWindowStub::~CWindowStub()
{
    // Normally done by Destroy; a window that was never destroyed must not leave threads running on freed memory.
    StopMessageThread();
    InitiateRenderThreadStop();
    JoinThread(m_upRenderThread);
    KtvDestroyEvent(m_pRenderStopEvent);
    m_pRenderStopEvent = nullptr;
}

// ---- event dispatcher -----------------------------------------------------------------------------------------

void CWindowStub::AddEventListener(const std::shared_ptr<CEventListener>& listener)
{
    CEventDispatcher::AddEventListener(listener);
}

void CWindowStub::RemoveEventListener(const std::shared_ptr<CEventListener>& listener)
{
    CEventDispatcher::RemoveEventListener(listener);
}

void CWindowStub::RemoveEventListeners(const TKtvString<char>& type)
{
    CEventDispatcher::RemoveEventListeners(type);
}

void CWindowStub::DispatchEvent(IEvent* event)
{
    CEventDispatcher::DispatchEvent(event);
}

void CWindowStub::DispatchEventWith(const TKtvString<char>& type, bool bubbles, void* userData)
{
    CEventDispatcher::DispatchEventWith(type, bubbles, userData);
}

bool CWindowStub::HasEventListener(const TKtvString<char>& type)
{
    return CEventDispatcher::HasEventListener(type);
}

// ---- life -----------------------------------------------------------------------------------------------------

bool CWindowStub::Create()
{
    m_upRenderSupport = std::make_unique<CRenderSupport>(m_upVideoDriver.get());
    m_llLastFrameTimeUs = GetSystemNowMicroseconds();
    CreateWindowStage();
    m_upJuggler = std::make_unique<CJuggler>();
    StartMessageQueueThread();
    StartRenderThread();
    return true;
}

void CWindowStub::Destroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    WindowWillBeDestroyed();
    DispatchEventWith(CEvent::EVENT_DESTROY, false, nullptr);
    if (m_upJuggler) {
        m_upJuggler->Purge();
        m_upJuggler.reset();
    }
    m_upRenderSupport.reset();
    ReleaseStages();
    ReleaseDrivers();
}

void CWindowStub::WindowWillBeDestroyed()
{
    StopMessageThread();
    InitiateRenderThreadStop();
    JoinThread(m_upRenderThread);
    KtvDestroyEvent(m_pRenderStopEvent);
    m_pRenderStopEvent = nullptr;
}

void CWindowStub::ReleaseStages()
{
    std::vector<std::shared_ptr<CStage>> stages;
    m_lockStages.EnterWriter();
    stages.swap(m_vecStages);
    StagesChanged();
    m_lockStages.LeaveWriter();
    // Textures the trees hold go back to the driver that made them.
    if (m_upVideoDriver)
        m_upVideoDriver->MakeVideoDriverCurrent();
    stages.clear();
    if (m_upVideoDriver)
        m_upVideoDriver->ResetVideoDriverCurrent();
}

void CWindowStub::ReleaseDrivers()
{
    if (m_upSharedVideoDriver) {
        IWindowsHost* host = IWindowsHost::Get();
        m_upSharedVideoDriver->MakeVideoDriverCurrent();
        // The loaded assets hold textures of this driver: they go before it does.
        if (CAssetsManager* assets = host ? host->GetSharedAssetsManager() : nullptr)
            assets->RemoveAll();
        m_upSharedVideoDriver->ResetVideoDriverCurrent();
        // Nobody may reach the shared driver through the host once it is gone.
        if (host && host->GetSharedVideoDriver() == m_upSharedVideoDriver.get())
            host->SetSharedVideoDriver(nullptr);
        m_upSharedVideoDriver.reset();
    }
    m_upVideoDriver.reset();
}

void CWindowStub::JoinThread(std::unique_ptr<std::thread>& thread)
{
    if (!thread)
        return;
    if (thread->joinable()) {
        if (thread->get_id() == std::this_thread::get_id()) {
            // A window torn down from its own thread cannot wait for it; the thread ends on its own.
            thread->detach();
        } else {
            try {
                thread->join();
            } catch (const std::system_error&) {
                thread->detach();
            }
        }
    }
    thread.reset();
}

bool CWindowStub::CanClose()
{
    CEvent event(CEvent::EVENT_CLOSE, false, GetWindowHandle());
    DispatchEvent(&event);
    return !event.IsPropagationStopped();
}

void CWindowStub::UpdateFrame()
{
}

void CWindowStub::ForceRenderFrame()
{
}

void CWindowStub::Invalidate()
{
    m_frameDemand.Mark();
}

void CWindowStub::AddStringToWindowTitle(const TKtvString<char>&)
{
}

void CWindowStub::PauseActivities()
{
    InitiateRenderThreadStop();
    {
        std::lock_guard<std::mutex> lock(m_mtxMessages);
        m_bMessageStopSignalled = true;
    }
    m_cvMessages.notify_one();
}

void CWindowStub::ResumeActivities()
{
    m_llLastFrameTimeUs = GetSystemNowMicroseconds();
    m_frameDemand.Mark();
    StartMessageQueueThread();
    StartRenderThread();
}

// ---- stages ---------------------------------------------------------------------------------------------------

size_t CWindowStub::GetStagesCount() const
{
    return m_uStagesCount;
}

IStage* CWindowStub::CreateWindowStage()
{
    auto spStage = std::make_shared<CStage>(this);
    m_lockStages.EnterWriter();
    m_vecStages.push_back(spStage);
    StagesChanged();
    m_bStagesNeedSorting = true;
    spStage->RequestLayout();
    m_lockStages.LeaveWriter();
    return spStage.get();
}

IStage* CWindowStub::GetPrimaryStage()
{
    return m_pPrimaryStage.load();
}

void CWindowStub::StagesChanged()
{
    m_frameDemand.Mark();
    m_uStagesCount = m_vecStages.size();
    m_pPrimaryStage = m_vecStages.empty() ? nullptr : m_vecStages.front().get();
}

IStage* CWindowStub::GetStage(size_t index)
{
    m_lockStages.EnterReader();
    IStage* stage = index < m_vecStages.size() ? m_vecStages[index].get() : nullptr;
    m_lockStages.LeaveReader();
    return stage;
}

std::shared_ptr<CStage> CWindowStub::TakeStage(IStage* stage)
{
    std::shared_ptr<CStage> spTaken;
    if (!stage)
        return spTaken;
    // Looking and removing under one writer hold: two threads upgrading reader holds would wait for each other.
    m_lockStages.EnterWriter();
    auto it = std::find_if(m_vecStages.begin(), m_vecStages.end(),
                           [stage](const std::shared_ptr<CStage>& s) { return s.get() == stage; });
    if (it != m_vecStages.end()) {
        spTaken = std::move(*it);
        m_vecStages.erase(it);
        StagesChanged();
        m_bStagesNeedSorting = true;
    }
    m_lockStages.LeaveWriter();
    return spTaken;
}

void CWindowStub::RemoveStage(IStage* stage)
{
    // The stage is released outside the lock: its destruction dispatches "destroy" to its own listeners. A module
    // let go of during a delivery to it dies at the delivery's end, and its stage must outlive it: the stage is
    // then released by the message thread once the delivery has ended.
    std::shared_ptr<CStage> spRemoved = TakeStage(stage);
    if (spRemoved && m_spDeliveries && m_spDeliveries->RetainUntilDeliveryEnds(spRemoved))
        return;
    spRemoved.reset();
}

void CWindowStub::SetStagesNeedSorting()
{
    m_bStagesNeedSorting = true;
}

void CWindowStub::SortAllStages()
{
    if (!m_bStagesNeedSorting)
        return;
    m_lockStages.EnterWriter();
    // Cleared before sorting, so that a z-order change racing with the sort marks the list again.
    m_bStagesNeedSorting = false;
    std::vector<SStageOrder> order;
    order.reserve(m_vecStages.size());
    for (const std::shared_ptr<CStage>& spStage : m_vecStages)
        order.push_back(OrderOf(spStage));
    std::sort(order.begin(), order.end(), StageComesBefore);
    for (size_t i = 0; i < order.size(); ++i)
        m_vecStages[i] = std::move(order[i].stage);
    StagesChanged();
    m_lockStages.LeaveWriter();
}

void CWindowStub::LockRead()
{
    m_lockStages.EnterReader();
}

void CWindowStub::UnlockRead()
{
    m_lockStages.LeaveReader();
}

void CWindowStub::LockWrite()
{
    m_lockStages.EnterWriter();
}

void CWindowStub::UnlockWrite()
{
    m_lockStages.LeaveWriter();
}

IJuggler* CWindowStub::GetJuggler() const
{
    return m_upJuggler.get();
}

IVideoDriver* CWindowStub::GetVideoDriver() const
{
    return m_upVideoDriver.get();
}

// ---- focus ----------------------------------------------------------------------------------------------------

std::shared_ptr<IDisplayObject> CWindowStub::GetFocusedStateObject() const
{
    std::lock_guard<std::mutex> lock(m_mtxFocus);
    return m_wpFocus.lock();
}

void CWindowStub::SetFocusedStateObject(const std::shared_ptr<IDisplayObject>& object)
{
    std::shared_ptr<IDisplayObject> spPrevious;
    {
        std::lock_guard<std::mutex> lock(m_mtxFocus);
        spPrevious = m_wpFocus.lock();
        m_wpFocus = object;
    }
    // Called without the focus lock: the object may ask the window about the focus from inside.
    if (spPrevious && spPrevious != object)
        spPrevious->SetFocusedState(false);
}

void CWindowStub::StoreFocus(const std::shared_ptr<IDisplayObject>& object)
{
    std::lock_guard<std::mutex> lock(m_mtxFocus);
    m_wpFocus = object;
}

// ---- geometry -------------------------------------------------------------------------------------------------

TPoint<int> CWindowStub::GetPos() const
{
    std::lock_guard<std::mutex> lock(m_mtxGeometry);
    return m_ptPos;
}

void CWindowStub::StorePos(const TPoint<int>& pos)
{
    std::lock_guard<std::mutex> lock(m_mtxGeometry);
    m_ptPos = pos;
}

TSize<int> CWindowStub::GetSize() const
{
    std::lock_guard<std::mutex> lock(m_mtxClientSize);
    return m_sizeClient;
}

int CWindowStub::GetWidth() const
{
    return GetSize().width;
}

int CWindowStub::GetHeight() const
{
    return GetSize().height;
}

void CWindowStub::StoreClientSize(const TSize<int>& size)
{
    std::lock_guard<std::mutex> lock(m_mtxClientSize);
    if (!(size == m_sizeClient))
        m_frameDemand.Mark();
    m_sizeClient = size;
}

TSize<int> CWindowStub::GetWindowSize() const
{
    std::lock_guard<std::mutex> lock(m_mtxGeometry);
    return m_sizeWindow;
}

void CWindowStub::StoreWindowSize(const TSize<int>& size)
{
    std::lock_guard<std::mutex> lock(m_mtxGeometry);
    m_sizeWindow = size;
}

int CWindowStub::GetWindowWidth() const
{
    return GetWindowSize().width;
}

int CWindowStub::GetWindowHeight() const
{
    return GetWindowSize().height;
}

void CWindowStub::ApplyLimit(TSize<int>& stored, const TSize<int>& value)
{
    if (stored == value)
        return;
    stored = value;
    TSize<int> valid;
    const TSize<int> current = GetWindowSize();
    if (CalculateValidWindowSize(current, valid) && !(valid == current))
        SetWindowSize(valid);
}

TSize<int> CWindowStub::GetWindowMinSize() const
{
    return m_sizeWindowMin;
}

void CWindowStub::SetWindowMinSize(const TSize<int>& size)
{
    ApplyLimit(m_sizeWindowMin, size);
}

void CWindowStub::SetWindowMinSize(int width, int height)
{
    SetWindowMinSize(TSize<int>(width, height));
}

TSize<int> CWindowStub::GetWindowMaxSize() const
{
    return m_sizeWindowMax;
}

void CWindowStub::SetWindowMaxSize(const TSize<int>& size)
{
    ApplyLimit(m_sizeWindowMax, size);
}

void CWindowStub::SetWindowMaxSize(int width, int height)
{
    SetWindowMaxSize(TSize<int>(width, height));
}

TSize<int> CWindowStub::GetWindowAspectRatio() const
{
    return m_sizeWindowAspect;
}

void CWindowStub::SetWindowAspectRatio(const TSize<int>& ratio)
{
    ApplyLimit(m_sizeWindowAspect, ratio);
}

void CWindowStub::SetWindowAspectRatio(int width, int height)
{
    SetWindowAspectRatio(TSize<int>(width, height));
}

TSize<int> CWindowStub::GetWindowContentMinSize() const
{
    return m_sizeContentMin;
}

void CWindowStub::SetWindowContentMinSize(const TSize<int>& size)
{
    ApplyLimit(m_sizeContentMin, size);
}

void CWindowStub::SetWindowContentMinSize(int width, int height)
{
    SetWindowContentMinSize(TSize<int>(width, height));
}

TSize<int> CWindowStub::GetWindowContentMaxSize() const
{
    return m_sizeContentMax;
}

void CWindowStub::SetWindowContentMaxSize(const TSize<int>& size)
{
    ApplyLimit(m_sizeContentMax, size);
}

void CWindowStub::SetWindowContentMaxSize(int width, int height)
{
    SetWindowContentMaxSize(TSize<int>(width, height));
}

TSize<int> CWindowStub::GetWindowContentAspectRatio() const
{
    return m_sizeContentAspect;
}

void CWindowStub::SetWindowContentAspectRatio(const TSize<int>& ratio)
{
    ApplyLimit(m_sizeContentAspect, ratio);
}

void CWindowStub::SetWindowContentAspectRatio(int width, int height)
{
    SetWindowContentAspectRatio(TSize<int>(width, height));
}

bool CWindowStub::CalculateValidWindowSize(const TSize<int>&, TSize<int>& valid)
{
    valid = GetWindowSize();
    return true;
}

bool CWindowStub::GetTitleBarSize(TSize<int>&)
{
    return false;
}

TRect<int> CWindowStub::GetSafeAreaViewport() const
{
    return m_rcSafeArea;
}

void CWindowStub::SetSafeAreaViewport(const TRect<int>& viewport)
{
    m_rcSafeArea = viewport;
}

eWindowStyle CWindowStub::GetStyle() const
{
    return m_eStyle;
}

bool CWindowStub::GetScreenPoint(const TPoint<int>&, TPoint<int>&)
{
    return false;
}

bool CWindowStub::BringToTop(bool)
{
    return false;
}

bool CWindowStub::FlashWindow()
{
    return false;
}

bool CWindowStub::IsFocused() const
{
    return true;
}

bool CWindowStub::SetFocus()
{
    return true;
}

bool CWindowStub::IsWindowMinimized() const
{
    return false;
}

bool CWindowStub::IsWindowMaximized() const
{
    return false;
}

void CWindowStub::AddToSystemWindowsList(const char*)
{
}

void CWindowStub::RemoveFromSystemWindowsList()
{
}

void CWindowStub::SetViewport(const TRect<int>& viewport, bool force)
{
    {
        std::lock_guard<std::mutex> lock(m_mtxViewport);
        if (!force && viewport == m_rcViewport)
            return;
        m_rcViewport = viewport;
        m_bViewportChanged = true;
    }
    Invalidate();
}

TRect<int> CWindowStub::GetViewport() const
{
    std::lock_guard<std::mutex> lock(m_mtxViewport);
    return m_rcViewport;
}

void CWindowStub::NotifyAnyResizing()
{
    const int64_t nowNs = GetSteadyNowNanoseconds();
    m_llResizeTimeNs = nowNs;
    if (!m_bResizing.exchange(true))
        m_llResizeFrameNs = nowNs;
    m_frameDemand.Mark();
}

// ---- full screen ----------------------------------------------------------------------------------------------

bool CWindowStub::GetMonitorRectangle(TRect<int>& out)
{
    CDevice* device = CDevice::GetInstance();
    return device && device->GetMonitorPositionByWindowPlacement(this, out);
}

int CWindowStub::EnterToFullScreenMode()
{
    if (IsFullScreenRefusedByOrientation())
        return -1;
    if (m_eStyle == WINDOW_STYLE_FULLSCREEN)
        return 1;
    TRect<int> monitor;
    if (!GetMonitorRectangle(monitor))
        return -1;
    m_eSavedStyle = m_eStyle;
    const TSize<int> client = GetSize();
    const TPoint<int> pos = GetPos();
    m_rcSavedFrame = TRect<int>(pos.x, pos.y, pos.x + client.width, pos.y + client.height);
    NotifyAnyResizing();
    SetStyle(WINDOW_STYLE_FULLSCREEN);
    SetPos(monitor.left, monitor.top);
    SetWindowSize(monitor.GetWidth(), monitor.GetHeight());
    m_bFullScreen = true;
    PostDisplayObjectMessage({}, ZRM_WINDOW_ENTERED_FULL_SCREEN, CKtvVariant::ms_varEmpty);
    return 0;
}

int CWindowStub::ExitFromFullScreenMode()
{
    if (IsFullScreenRefusedByOrientation())
        return -1;
    if (m_eStyle != WINDOW_STYLE_FULLSCREEN)
        return 1;
    NotifyAnyResizing();
    SetStyle(m_eSavedStyle);
    if (m_rcSavedFrame.left < m_rcSavedFrame.right) {
        SetPos(m_rcSavedFrame.left, m_rcSavedFrame.top);
        SetSize(m_rcSavedFrame.GetWidth(), m_rcSavedFrame.GetHeight());
    }
    m_bFullScreen = false;
    PostDisplayObjectMessage({}, ZRM_WINDOW_EXITED_FULL_SCREEN, CKtvVariant::ms_varEmpty);
    return 0;
}

bool CWindowStub::IsFullscreenMode() const
{
    return m_bFullScreen;
}

// ---- seams ----------------------------------------------------------------------------------------------------

void CWindowStub::ApplyCursor(eAppCursor)
{
}

int CWindowStub::GetAppFPSLimit() const
{
    return 60;
}

int64_t CWindowStub::GetSteadyNowNanoseconds() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t CWindowStub::GetSystemNowMicroseconds() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// ---- frames ---------------------------------------------------------------------------------------------------

void CWindowStub::RenderFrame()
{
    // What the frame's code could not do under the stage locks (remove a stage, say) is done at its end, when no
    // lock is held.
    // Declared first, it ends last: the pass is counted once the frame's own hold of a stage has gone too.
    struct SFrameScope {
        CWindowMessageDeliveries& deliveries;
        std::atomic<uint64_t>& passes;
        SFrameScope(CWindowMessageDeliveries& d, std::atomic<uint64_t>& n) : deliveries(d), passes(n)
        {
            deliveries.BeginFrame();
        }
        ~SFrameScope()
        {
            for (const std::function<void()>& call : deliveries.EndFrame())
                call();
            passes.fetch_add(1);
        }
    } const frame(*m_spDeliveries, m_nRenderPassesEnded);
    if (m_bResizing) {
        const int64_t resizedAt = m_llResizeTimeNs;
        const int64_t nowNs = GetSteadyNowNanoseconds();
        if (nowNs - resizedAt < RESIZE_PAUSE_NS) {
            // A drag keeps the pause going: the content still follows it every RESIZE_FRAME_NS.
            if (nowNs - m_llResizeFrameNs < RESIZE_FRAME_NS)
                return;
            m_llResizeFrameNs = nowNs;
        } else {
            m_bResizing = false;
            // A notification that arrived meanwhile keeps the pause going.
            if (m_llResizeTimeNs != resizedAt)
                m_bResizing = true;
        }
        // A frame let through a resize draws what the new size made of the content.
        m_frameDemand.Mark();
    }
    const int64_t nowUs = GetSystemNowMicroseconds();
    const long long deltaMs = (nowUs - m_llLastFrameTimeUs.exchange(nowUs)) / 1000;

    HandleSystemMessagesQueue();
    if (m_upJuggler && m_upJuggler->AdvanceTime(deltaMs))
        m_frameDemand.Mark();
    if (!m_bVisible || GetStagesCount() == 0)
        return;
    SortAllStages();
    IVideoDriver* driver = m_upVideoDriver.get();
    if (!driver)
        return;
    {
        std::unique_lock<std::mutex> lock(m_mtxViewport);
        if (m_bViewportChanged) {
            const TRect<int> viewport = m_rcViewport;
            m_bViewportChanged = false;
            lock.unlock();
            driver->SetViewPort(viewport, true);
            m_frameDemand.Mark();
        }
    }
    // A frame in which nothing that draws changed is left out: nothing is drawn or presented and the window keeps
    // the last frame it presented. The stages' update still runs, and what it changes is drawn at once.
    bool updated = false;
    if (!IsFrameWanted()) {
        UpdateStages(deltaMs);
        updated = true;
        if (!IsFrameWanted())
            return;
    }
    // The driver's render state (its depth and stencil flags among it) is changed by other threads under the
    // primary stage's lock, which the stage's own drawing holds: the scene's start and end and the last batch take
    // it too, each alone, with no other lock held.
    const std::shared_ptr<CStage> spPrimary = PrimaryStageRef();
    bool bBegun = false;
    UnderStage(spPrimary.get(), [&] { bBegun = driver->BeginScene(true, true, true); });
    if (!bBegun) {
        // Nothing was drawn: the next frame tries again.
        m_frameDemand.Mark();
        return;
    }
    m_frameDemand.BeginDrawing();
    DispatchEventWith(EVENT_RENDER_FRAME_STARTED, false, static_cast<IWindow*>(this));
    if (m_upRenderSupport)
        m_upRenderSupport->StartRender();
    DrawStages(deltaMs, updated);
    UnderStage(spPrimary.get(), [&] {
        if (m_upRenderSupport)
            m_upRenderSupport->FinishQuadBatch();
    });
    DispatchEventWith(EVENT_RENDER_FRAME_FINISHES, false, static_cast<IWindow*>(this));
    UnderStage(spPrimary.get(), [&] { driver->EndScene(); });
    m_frameDemand.EndDrawing();
}

bool CWindowStub::IsFrameWanted()
{
    // Taken first and always, so that what asked for this frame does not ask for the next one as well.
    const bool asked = m_frameDemand.Take();
    // A listener of the frame events waits for frames, whether or not anything changed.
    return asked || m_frameDemand.TexturesChanged() || HasEventListener(EVENT_RENDER_FRAME_STARTED) ||
           HasEventListener(EVENT_RENDER_FRAME_FINISHES);
}

void CWindowStub::UpdateStages(long long deltaMs)
{
    m_lockStages.EnterReader();
    // By index, with the length read anew: a stage's objects may add a stage to this window while they update.
    for (size_t i = 0; i < m_vecStages.size(); ++i) {
        const std::shared_ptr<CStage> spStage = m_vecStages[i];
        if (!spStage)
            continue;
        spStage->Lock();
        if (spStage->IsInUse())
            spStage->UpdateFrame(deltaMs);
        spStage->Unlock();
    }
    m_lockStages.LeaveReader();
}

void CWindowStub::DrawStages(long long deltaMs, bool updated)
{
    m_lockStages.EnterReader();
    // By index, with the length read anew: a stage's objects may add a stage to this window while it draws.
    for (size_t i = 0; i < m_vecStages.size(); ++i) {
        const std::shared_ptr<CStage> spStage = m_vecStages[i];
        if (!spStage)
            continue;
        spStage->Lock();
        if (spStage->IsInUse()) {
            if (!updated)
                spStage->UpdateFrame(deltaMs);
            if (spStage->GetVisible() && spStage->HasVisibleArea() && m_upRenderSupport)
                spStage->Render(m_upRenderSupport.get(), 1.0f);
        }
        spStage->Unlock();
    }
    m_lockStages.LeaveReader();
}

std::shared_ptr<CStage> CWindowStub::PrimaryStageRef() const
{
    m_lockStages.EnterReader();
    std::shared_ptr<CStage> spPrimary = m_vecStages.empty() ? nullptr : m_vecStages.front();
    m_lockStages.LeaveReader();
    return spPrimary;
}

template <typename Call>
void CWindowStub::UnderStage(CStage* stage, Call call)
{
    struct SHold {
        CStage* stage;
        ~SHold()
        {
            if (stage)
                stage->Unlock();
        }
    };
    if (stage)
        stage->Lock();
    const SHold hold{stage};
    call();
}

void CWindowStub::PrepareRenderThreadStopObject()
{
    std::lock_guard<std::mutex> lock(m_mtxRenderRun);
    m_nRenderRun = 1;
}

void CWindowStub::InitiateRenderThreadStop()
{
    if (m_pRenderStopEvent) {
        KtvSetEvent(m_pRenderStopEvent);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mtxRenderRun);
    m_nRenderRun = 0;
    m_cvRenderRun.notify_all();
}

bool CWindowStub::IsRenderThreadRunning() const
{
    if (m_pRenderStopEvent)
        return KtvWaitForSingleEvent(m_pRenderStopEvent, 0) != KTV_WAIT_SIGNALED;
    std::lock_guard<std::mutex> lock(m_mtxRenderRun);
    return m_nRenderRun == 1;
}

void CWindowStub::WaitForRenderThreadStop(int64_t ms)
{
    if (m_pRenderStopEvent) {
        KtvWaitForSingleEvent(m_pRenderStopEvent, static_cast<uint64_t>(ms));
        return;
    }
    std::unique_lock<std::mutex> lock(m_mtxRenderRun);
    m_cvRenderRun.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_nRenderRun != 1; });
}

void CWindowStub::StartRenderThread()
{
    // A thread still running is asked to stop first; joining it as it is would wait for ever.
    if (m_upRenderThread) {
        InitiateRenderThreadStop();
        JoinThread(m_upRenderThread);
    }
    m_llResizeTimeNs = GetSteadyNowNanoseconds();
    if (m_pRenderStopEvent)
        KtvResetEvent(m_pRenderStopEvent);
    PrepareRenderThreadStopObject();
    m_upRenderThread = std::make_unique<std::thread>([this] { RenderThreadFunction(); });
}

void CWindowStub::RenderThreadFunction()
{
    const int limit = std::max(1, GetAppFPSLimit());
    const int64_t periodUs = static_cast<int64_t>(1000.0 / limit * 1000.0);
    IVideoDriver* driver = m_upVideoDriver.get();
    if (driver)
        driver->MakeVideoDriverCurrent();
    const bool selfPaced = driver && driver->IsFeatureSupported(VIDEO_DRIVER_FEATURE_SELF_PACED_FRAMES);
    while (IsRenderThreadRunning()) {
        const auto start = std::chrono::steady_clock::now();
        UpdateFrame();
        if (!IsRenderThreadRunning())
            break;
        RenderFrame();
        if (selfPaced)
            continue;
        const int64_t elapsedUs =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        const int64_t remainingUs = periodUs - elapsedUs;
        if (remainingUs >= 1000)
            WaitForRenderThreadStop(remainingUs / 1000);
    }
    if (driver)
        driver->ResetVideoDriverCurrent();
}

} // namespace libzarn
