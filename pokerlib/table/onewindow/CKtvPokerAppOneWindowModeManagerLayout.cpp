// The one-window mode manager's layout: the viewport the stages take (the shown module's, or the window within
// the supported ratios and the safe area), the resize handling with its retry at the next frame, and the queued
// orientation changes applied under the message lock.

#include "framework/app/CDevice.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/app/IGameModule.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/onewindow/CKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/onewindow/IKtvTablesTabStrip.h"
#include "pokerlib/table/tiling/IKtvPokerGameModulesTilingManager.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace ktvpokerlib {

// Turns the window size, safe area, orientation and active module into one viewport and applies it
// to the work and modal stages of both orientations. A resize first applies one queued
// orientation, then picks the viewport, and stops there if nothing the layout depends on has
// changed. Orientation events are only queued, and a later resize carries them out under the
// message lock, moving the views from the old stages to the new before visibility changes. Layout
// inputs are read under the launched lock with the state lock nested inside.
libzarn::TSize<int> CKtvPokerAppOneWindowModeManager::WindowSize() const
{
    libzarn::IWindow* pWindow = GetOneWindow();
    return pWindow ? pWindow->GetSize() : libzarn::TSize<int>();
}

bool CKtvPokerAppOneWindowModeManager::CheckAndProceedWithOrientationChange()
{
    // Tries rather than waits, so a resize never blocks behind another thread that is handling a
    // message. The mutex is recursive, so a thread that already holds it gets through.
    std::unique_lock<std::recursive_mutex> lock(m_mutexMessages, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    eDeviceOrientation eNext = ORIENTATION_LANDSCAPE;
    bool bPending = false;
    {
        Lock state(m_mutexState);
        // Takes one orientation per call, oldest first. With two queued, the second waits for the
        // next call. An empty queue still counts as success.
        if (!m_queuePendingOrientations.empty()) {
            eNext = m_queuePendingOrientations.front();
            m_queuePendingOrientations.pop_front();
            bPending = true;
        }
    }
    // The state lock is released by now, so the views are notified without it.
    if (bPending)
        NotifyDeviceOrientationChanged(eNext);
    return true;
}

void CKtvPokerAppOneWindowModeManager::OnStageResize(libzarn::IEvent*)
{
    if (!IsInitialized())
        return;
    // Runs before the sizes are set, because the allowed ratios depend on the orientation.
    if (!CheckAndProceedWithOrientationChange()) {
        // Busy with a message: tried again when the next frame starts.
        m_bResizeAtFrameStart = true;
        return;
    }
    SetStageSizesByActiveTable();
    // Must follow SetStageSizesByActiveTable, which clears this same flag. Set earlier, the
    // request would be lost.
    if (GetOpenedGamesCount() > 0)
        ListenForNextFrame();
    if (m_spTabStrip)
        m_spTabStrip->OnStageResizedNotify();
}

// Only raises a flag, so asking several times before it is cleared counts as one request.
void CKtvPokerAppOneWindowModeManager::ListenForNextFrame()
{
    m_bLayoutAfterFrame = true;
}

void CKtvPokerAppOneWindowModeManager::DropRenderFinishedListener()
{
    m_bLayoutAfterFrame = false;
}

void CKtvPokerAppOneWindowModeManager::SetStageSizesByActiveTable()
{
    // The launched records' lock is taken before the state's, as a switch among tables takes them. A switch among
    // tables of one viewport comes here only to find nothing changed, so what the layout depends on is read in
    // one hold of each.
    libzarn::TRect<int> viewport;
    {
        Lock lock(m_mutexLaunched);
        libzarn::IWindow* pWindow = nullptr;
        IKtvPokerGameModulesTilingManager* pTiling = nullptr;
        bool bTiling = false;
        eDeviceOrientation eOrientation = ORIENTATION_LANDSCAPE;
        {
            Lock state(m_mutexState);
            // Leaves before the stored key is touched, so the first call after initialization
            // still compares against the last layout really computed.
            if (!m_bInitialized)
                return;
            pWindow = m_pRootWindow;
            pTiling = m_pGameModulesTiling;
            bTiling = m_bTilingActive;
            eOrientation = m_eOrientation;
        }
        // IsTilingOn is not called here, since the state has already been read in one hold. The
        // manager's answer again overrides the flag.
        if (pTiling)
            bTiling = pTiling->IsTilingModeActivated();
        libzarn::CStage* pStage = nullptr;
        // While tiling no single module decides the viewport, so pStage stays null and the window
        // is used.
        if (!bTiling) {
            if (auto spTable = m_wpActiveTable.lock())
                pStage = spTable->GetTableGameStage();
            else if (auto spModule = m_wpActiveModule.lock())
                pStage = spModule->GetValidGameModuleMainStage();
        }
        const libzarn::TSize<int> size = pWindow ? pWindow->GetSize() : libzarn::TSize<int>();
        if (pStage) {
            viewport = pStage->GetViewport();
        } else {
            CalculateValidLayoutStageSizeAndViewport(libzarn::TRect<int>(0, 0, size.width, size.height), viewport);
            // Moves only the top edge down to leave room for the compliance bar. For a window 1000
            // high and a height share of 0.25, the top goes down by 250.
            if (IsComplianceRequired())
                viewport.top += static_cast<int>(static_cast<float>(size.height) * ComplianceHeight());
        }
        // Done before the comparison below, so the pending request is cleared even when the layout
        // turns out unchanged.
        DropRenderFinishedListener();
        // A switch between modules of the same viewport changes nothing of the stages' layout.
        const bool bActive = !m_wpActiveTable.expired() || m_nActiveModuleId > 0;
        // Has to hold every input that the stage layout reads. An input left out could change
        // without the stages being laid out again.
        const SLayoutKey key{viewport, size, bActive, IsComplianceRequired(), IsComplianceRequiredOnTables(),
                             eOrientation};
        if (m_bLayoutApplied && key == m_lastLayout)
            return;
        m_lastLayout = key;
        m_bLayoutApplied = true;
    }
    // Called after this method's own hold ends, though a caller such as SwitchToTable still has
    // the launched lock.
    UpdateStageLayoutWithWindowViewport(viewport);
}

bool CKtvPokerAppOneWindowModeManager::HasActiveModule() const
{
    Lock lock(m_mutexLaunched);
    return !m_wpActiveTable.expired() || m_nActiveModuleId > 0;
}

void CKtvPokerAppOneWindowModeManager::UpdateStageLayoutWithWindowViewport(const libzarn::TRect<int>& viewport)
{
    if (!IsInitialized())
        return;
    // Size, viewport and layout request are set under one hold of the stage's lock, so other users
    // of that lock don't see a new size with an old viewport.
    auto layout = [](libzarn::IStage* pStage, const libzarn::TRect<int>& rc) {
        UnderStageLock(pStage, [&] {
            pStage->SetSize(rc.right - rc.left, rc.bottom - rc.top);
            pStage->SetViewport(rc);
            pStage->RequestLayout();
        });
    };
    layout(GetWorkStage(ORIENTATION_LANDSCAPE), viewport);
    layout(GetWorkStage(ORIENTATION_PORTRAIT), viewport);
    libzarn::TRect<int> modal = viewport;
    const bool bActive = HasActiveModule();
    // The modal stages are then fitted to the window, not to the work viewport, so dialogs can use
    // the area given up to the compliance bar. If the work viewport starts at 250 for the bar, the
    // modal one starts at 0 again when the safe area and ratios cut nothing.
    if ((IsComplianceRequired() && !bActive) || (IsComplianceRequiredOnTables() && bActive)) {
        const libzarn::TSize<int> size = WindowSize();
        CalculateValidLayoutStageSizeAndViewport(libzarn::TRect<int>(0, 0, size.width, size.height), modal);
    }
    layout(GetModalStage(ORIENTATION_LANDSCAPE), modal);
    layout(GetModalStage(ORIENTATION_PORTRAIT), modal);
}

void CKtvPokerAppOneWindowModeManager::CalculateValidLayoutStageSizeAndViewport(const libzarn::TRect<int>& rcIn,
                                                                               libzarn::TRect<int>& rcOut)
{
    const int nInHeight = rcIn.bottom - rcIn.top;
    const int nInWidth = rcIn.right - rcIn.left;
    // A window without an area has no layout: the caller keeps the viewport it had.
    if (nInHeight <= 0 || nInWidth <= 0)
        return;
    double fMin = m_fMinRatioLandscape;
    double fMax = m_fMaxRatioLandscape;
    if (GetCurrentOrientation() != ORIENTATION_LANDSCAPE) {
        fMin = m_fMinRatioPortrait;
        fMax = m_fMaxRatioPortrait;
    }
    libzarn::TRect<int> rc = rcIn;
    libzarn::IWindow* pWindow = GetOneWindow();
    const libzarn::TRect<int> rcSafe = pWindow ? pWindow->GetSafeAreaViewport() : libzarn::TRect<int>();
    // An empty safe area, as when there is no window, means no restriction.
    if (rcSafe.right > rcSafe.left && rcSafe.bottom > rcSafe.top) {
        rc.left = std::max(rc.left, rcSafe.left);
        rc.top = std::max(rc.top, rcSafe.top);
        rc.right = std::min(rc.right, rcSafe.right);
        rc.bottom = std::min(rc.bottom, rcSafe.bottom);
        // The input and the safe area don't overlap, so the input is returned as it came, without
        // fitting the ratio. This also keeps the height used as divisor below above zero.
        if (rc.right <= rc.left || rc.bottom <= rc.top) {
            rcOut = rcIn;
            return;
        }
    }
    const int nWidth = rc.right - rc.left;
    const int nHeight = rc.bottom - rc.top;
    const double fRatio = static_cast<double>(nWidth) / static_cast<double>(nHeight);
    // Too wide: the height is kept and the width cut, centred. With a maximum of 2.0, 2400 by 1000
    // becomes 2000 wide, from 200 to 2200.
    if (fRatio > fMax) {
        const int nNewWidth = static_cast<int>(fMax * static_cast<double>(nHeight));
        rc.left += (nWidth - nNewWidth) >> 1;
        // Taken from the new left edge, so the width is exact even when the spare pixels are odd.
        // With 401 to spare, 200 go left and 201 right.
        rc.right = rc.left + nNewWidth;
    } else if (fRatio < fMin) {
        // Too narrow: the width is kept and the height cut. With a minimum of 1.25, 1000 by 1000
        // becomes 800 high, from 100 to 900.
        const int nNewHeight = static_cast<int>(static_cast<double>(nWidth) / fMin);
        rc.top += (nHeight - nNewHeight) >> 1;
        rc.bottom = rc.top + nNewHeight;
    }
    rcOut = rc;
}

void CKtvPokerAppOneWindowModeManager::OnOrientationChangedEventListener(libzarn::IEvent* pEvent)
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    eDeviceOrientation eOrientation = pDevice ? pDevice->GetDeviceOrientation() : ORIENTATION_LANDSCAPE;
    // An orientation carried by the event, read as a 32-bit integer, takes precedence over what
    // the device reports.
    if (pEvent && pEvent->GetUserData())
        eOrientation = static_cast<eDeviceOrientation>(*static_cast<const int32_t*>(pEvent->GetUserData()));
    Lock state(m_mutexState);
    // Only queued here. The views and stages change when CheckAndProceedWithOrientationChange
    // takes it out.
    m_queuePendingOrientations.push_back(eOrientation);
}

void CKtvPokerAppOneWindowModeManager::NotifyDeviceOrientationChanged(eDeviceOrientation eOrientation)
{
    const eDeviceOrientation eCurrent = GetCurrentOrientation();
    if (eOrientation == eCurrent)
        return;
    // Taken again when the call comes from CheckAndProceedWithOrientationChange, which already
    // holds it. A direct caller gets the same protection.
    Lock lock(m_mutexMessages);
    // The views get the first notice while the old orientation is still current and under the lock
    // of the stage they are leaving. Work views come first, then modal ones.
    UnderStageLock(GetWorkStage(eCurrent), [&] {
        ForEachView(false, [&](IKtvAppCommonUIView& view) { view.OnBeforeOrientationChanged(eCurrent); });
    });
    UnderStageLock(GetModalStage(eCurrent), [&] {
        ForEachView(true, [&](IKtvAppCommonUIView& view) { view.OnBeforeOrientationChanged(eCurrent); });
    });
    {
        Lock state(m_mutexState);
        // Changed between the two rounds of notices, so GetCurrentOrientation gives the old value
        // during the first and the new one during the second.
        m_eOrientation = eOrientation;
    }
    libzarn::IStage* pWork = GetWorkStage(eOrientation);
    libzarn::IStage* pModal = GetModalStage(eOrientation);
    UnderStageLock(pWork, [&] {
        ForEachView(false, [&](IKtvAppCommonUIView& view) { view.OnOrientationChanged(eOrientation, pWork); });
    });
    UnderStageLock(pModal, [&] {
        ForEachView(true, [&](IKtvAppCommonUIView& view) { view.OnOrientationChanged(eOrientation, pModal); });
    });
    // Last, so the views have been handed their new stages before those become visible.
    ShowStagesByDeviceOrientation(eOrientation);
}

void CKtvPokerAppOneWindowModeManager::ShowStagesByDeviceOrientation(eDeviceOrientation eOrientation)
{
    libzarn::IWindow* pWindow = GetOneWindow();
    // One read hold on the window spans all four stage changes. Without a window the stages are
    // still switched, just without that lock.
    if (pWindow)
        pWindow->LockRead();
    const bool bPortrait = eOrientation == ORIENTATION_PORTRAIT;
    for (libzarn::IStage* pStage : {GetWorkStage(ORIENTATION_PORTRAIT), GetModalStage(ORIENTATION_PORTRAIT)})
        UnderStageLock(pStage, [&] { pStage->SetVisible(bPortrait); });
    for (libzarn::IStage* pStage : {GetWorkStage(ORIENTATION_LANDSCAPE), GetModalStage(ORIENTATION_LANDSCAPE)})
        UnderStageLock(pStage, [&] { pStage->SetVisible(!bPortrait); });
    if (pWindow)
        pWindow->UnlockRead();
}

void CKtvPokerAppOneWindowModeManager::OnAppPauseEventHandler(libzarn::IEvent*)
{
    Lock state(m_mutexState);
    // Turns still waiting at the pause are dropped, so they are not replayed after the app
    // resumes.
    m_queuePendingOrientations.clear();
}

void CKtvPokerAppOneWindowModeManager::OnAppResumeEventHandler(libzarn::IEvent*)
{
    // Nothing is shown without a valid token, so a user with no session gets no disconnection
    // notice.
    if (!m_pTokenData || !m_spDisconnectionView || !m_pTokenData->IsValid())
        return;
    std::shared_ptr<CXmppConnectionManager> spConnections = CKtvPokerLibApplicationFactory::GetXmppConnectionManager();
    // With no connection manager nothing is shown. Any state other than logged in brings up the
    // view, under the lock of the current modal stage.
    if (spConnections && spConnections->GetConnectionState(false) != connection::STATE_LOGGED_IN)
        UnderStageLock(GetModalStage(GetCurrentOrientation()), [&] { m_spDisconnectionView->Show(true); });
}

void CKtvPokerAppOneWindowModeManager::OnTableSwithcAniObjectFinished()
{
    // Asked before the state lock is taken, so the tiling manager is not called under it. While
    // tiling, the animation object is kept.
    if (IsTilingOn())
        return;
    Lock state(m_mutexState);
    m_spTableSwitchAnimation.reset();
}

} // namespace ktvpokerlib
