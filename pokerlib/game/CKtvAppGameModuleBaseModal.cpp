// The game-module base: the queue of modal message boxes and the orientation changes (queued from events, applied
// one at a time when the subclass asks, views told before and after, stages switched).

#include "pokerlib/game/CKtvAppGameModuleBase.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/CStage.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ktvpokerlib {

// The record is copied into the queue with its raw pResultFunc, which the queue then owns:
// OnModalMessageBoxClosedCallback deletes it once the box closes. A caller must neither delete the
// pointer nor queue it twice.
bool CKtvAppGameModuleBase::ShowAppModalMessageBox(const SModalMessageBoxShowData& data)
{
    if (!m_spFullScreenMsgBox) {
        delete data.pResultFunc;
        return false;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexModalMessageBoxes);
        m_dequeModalMessageBoxes.push_back(data);
    }
    CheckShowMessageBoxQueue();
    return true;
}

void CKtvAppGameModuleBase::CheckShowMessageBoxQueue()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexModalMessageBoxes);
    if (m_dequeModalMessageBoxes.empty() || !m_spFullScreenMsgBox)
        return;
    const SModalMessageBoxShowData& front = m_dequeModalMessageBoxes.front();
    m_spFullScreenMsgBox->ShowMsgBox(
        front.strText, front.nButtons, front.strTextFooter,
        [this](int nResult, const CKtvVariant& userParam) { OnModalMessageBoxClosedCallback(nResult, userParam); },
        &front.varUserParam);
}

// Answers for the queue's front, so records finish in the order they were queued. The result
// function runs with the queue's mutex held; the mutex is recursive, so that function can call
// ShowAppModalMessageBox itself.
void CKtvAppGameModuleBase::OnModalMessageBoxClosedCallback(int nResult, const CKtvVariant& userParam)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexModalMessageBoxes);
    if (!m_dequeModalMessageBoxes.empty()) {
        // Taken out of the queue first: the function may queue another box on this thread.
        IKtvPokerAppOneWindowModeManager::ModalResultFunction* pFunc = m_dequeModalMessageBoxes.front().pResultFunc;
        m_dequeModalMessageBoxes.pop_front();
        if (pFunc) {
            // The pointer can be set while the function behind it is empty; calling that would
            // throw, so it is then only deleted.
            if (*pFunc)
                (*pFunc)(nResult, userParam);
            delete pFunc;
        }
    }
    // Posted even when the queue was empty. The next waiting record is not shown by this method
    // itself.
    if (m_pMainStage)
        m_pMainStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_MODAL_MESSAGE_BOX_CLOSED, CKtvVariant::ms_varEmpty);
}

void CKtvAppGameModuleBase::ShowGameModuleStages(bool bShow)
{
    // Stored before the stages are switched, since ShowStagesByDeviceOrientation returns at once
    // while it is false.
    m_bStagesShown = bShow;
    if (bShow) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        ShowStagesByDeviceOrientation(pDevice ? pDevice->GetDeviceOrientation()
                                              : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
        return;
    }
    if (m_pMainStage)
        m_pMainStage->SetVisible(false);
    if (m_pSecondaryStage)
        m_pSecondaryStage->SetVisible(false);
}

// Does nothing while the module is hidden, so a change of orientation then brings no stage up;
// ShowGameModuleStages(true) picks the stage later from the device's orientation.
void CKtvAppGameModuleBase::ShowStagesByDeviceOrientation(eDeviceOrientation eOrientation)
{
    if (!m_bStagesShown || !m_pMainStage)
        return;
    if (!m_pSecondaryStage) {
        m_pMainStage->SetInUse(true);
        m_pMainStage->SetVisible(true);
        return;
    }
    const bool bPortrait = eOrientation == ORIENTATION_PORTRAIT;
    libzarn::CStage* pShow = bPortrait ? m_pSecondaryStage : m_pMainStage;
    libzarn::CStage* pHide = bPortrait ? m_pMainStage : m_pSecondaryStage;
    // The two locks are taken one after the other, not nested, and the new stage is visible before
    // the old one goes.
    pShow->Lock();
    pShow->SetVisible(true);
    pShow->Unlock();
    pHide->Lock();
    pHide->SetVisible(false);
    pHide->Unlock();
}

void CKtvAppGameModuleBase::NotifyDeviceOrientationChanged(eDeviceOrientation eOrientation)
{
    if (eOrientation == m_eDeviceOrientation)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexOrientationChange);
    // Has to run before the member changes, as the stage to lock is chosen by it. Going from
    // landscape (2) to portrait (1), the views hear 2 here, then 1 from OnOrientationChanged.
    OnBeforeOrientationChanged(m_eDeviceOrientation);
    m_eDeviceOrientation = eOrientation;
    OnOrientationChanged(eOrientation);
    ShowStagesByDeviceOrientation(eOrientation);
}

void CKtvAppGameModuleBase::OnBeforeOrientationChanged(eDeviceOrientation eOrientation)
{
    libzarn::CStage* pStage = CurrentOrientationStage();
    if (pStage)
        pStage->Lock();
    // The count is fixed first and entries are reached by index, so a view that a callback
    // registers is not told of this change and a grown vector does no harm.
    const size_t nCount = m_vecCommonUIViews.size();
    for (size_t i = 0; i < nCount; ++i)
        if (auto spView = m_vecCommonUIViews[i].lock())
            spView->OnBeforeOrientationChanged(eOrientation);
    if (pStage)
        pStage->Unlock();
}

void CKtvAppGameModuleBase::OnOrientationChanged(eDeviceOrientation eOrientation)
{
    libzarn::CStage* pStage = eOrientation == ORIENTATION_PORTRAIT && m_pSecondaryStage
                                  ? m_pSecondaryStage
                                  : m_pMainStage;
    if (pStage)
        pStage->Lock();
    const size_t nCount = m_vecCommonUIViews.size();
    for (size_t i = 0; i < nCount; ++i)
        if (auto spView = m_vecCommonUIViews[i].lock())
            spView->OnOrientationChanged(eOrientation, pStage);
    if (pStage)
        pStage->Unlock();
}

void CKtvAppGameModuleBase::ActivateOrientationChangeEventListener()
{
    m_spOrientationChangeListener = MakeAppEventListener(libzarn::CEvent::EVENT_DEVICE_ORIENTATION_CHANGED,
                                                         &CKtvAppGameModuleBase::OnOrientationChangedEventListener);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->AddEventListener(m_spOrientationChangeListener);
}

// Only queues the value; CheckAndProceedWithOrientationChange applies it later. An orientation
// carried by the event as a 32-bit integer wins over the device's own answer.
void CKtvAppGameModuleBase::OnOrientationChangedEventListener(libzarn::IEvent* pEvent)
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    auto eOrientation = pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    if (pEvent && pEvent->GetUserData())
        eOrientation = static_cast<eDeviceOrientation>(*static_cast<const int32_t*>(pEvent->GetUserData()));
    std::lock_guard<std::mutex> lock(m_mutexPendingOrientations);
    m_dequePendingOrientations.push_back(eOrientation);
}

void CKtvAppGameModuleBase::OnAppPauseEventHandler(libzarn::IEvent*)
{
    std::lock_guard<std::mutex> lock(m_mutexPendingOrientations);
    m_dequePendingOrientations.clear();
}

// False means that another thread is applying a change and nothing was taken from the queue; true
// does not tell whether a change was pending. One entry at most is applied per call, so a queue of
// 1, 2 needs two calls.
bool CKtvAppGameModuleBase::CheckAndProceedWithOrientationChange()
{
    std::unique_lock<std::recursive_mutex> lock(m_mutexOrientationChange, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    bool bPending = false;
    eDeviceOrientation eOrientation = m_eDeviceOrientation;
    {
        std::lock_guard<std::mutex> pendingLock(m_mutexPendingOrientations);
        if (!m_dequePendingOrientations.empty()) {
            eOrientation = m_dequePendingOrientations.front();
            m_dequePendingOrientations.pop_front();
            bPending = true;
        }
    }
    // The pending mutex is free again here, so events can queue more while the views are being
    // told. An entry equal to the current orientation is used up without effect.
    if (bPending)
        NotifyDeviceOrientationChanged(eOrientation);
    return true;
}

} // namespace ktvpokerlib
