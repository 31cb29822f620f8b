// The panel's slide: opening at the next frame in one or two steps (two when the countdown popup is visible and
// moves below the list), closing back above the table. Render-frame listeners and tween completions run on the
// render thread and only post to the panel's stage; every flag changes here, on the message thread.

#include <algorithm>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutListDataProvider.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// Drives the slide as a chain of posted steps. Show starts an opening by waiting for a frame; the
// frame's start makes the list visible, its finish measures the list and starts the first tween,
// and completions lead to a second step or to FinishOpening. A closing starts its tweens directly
// in Show and ends in FinishClosing. Each step carries the slide number m_uSlide, and
// OnPrivateMessage drops those of an earlier slide, so raising the number is enough to cancel
// whatever is still on its way.
constexpr const char* kMarginTop = "layout_marginTop";

void PostStep(libzarn::IStage* pStage, int nId, uint64_t uSlide, bool bOpening)
{
    CKtvVariant payload;
    payload.AddToMap("slide", static_cast<unsigned long long>(uSlide));
    payload.AddToMap("opening", bOpening);
    pStage->PostFrameworkMessage(nId, payload);
}

int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device the fallback is 2, the value for which DesignedExtent uses the width.
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : 2;
}

} // namespace

// Prefers the panel's own juggler over the window's. The result may be null, in which case
// StartTween jumps to the target.
libzarn::IJuggler* CKtvPokerTableLeaveSitOutUI::Juggler() const
{
    if (m_spJuggler)
        return m_spJuggler.get();
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

float CKtvPokerTableLeaveSitOutUI::DesignedExtent() const
{
    const libzarn::TSize<int>& size = m_pStage->GetLayoutDesignedSize();
    const int nExtent = m_nOrientation == 2 ? size.width : size.height;
    // Used as a divisor, so an empty designed size gives 1 instead of 0.
    return nExtent > 0 ? static_cast<float>(nExtent) : 1.0f;
}

// Margins are fractions of the designed extent: a list 400 high over an extent of 1000 gives 0.4.
// The caller must have checked spRoot.
float CKtvPokerTableLeaveSitOutUI::RootMargin() const
{
    return static_cast<float>(m_pSet->spRoot->GetHeight()) / DesignedExtent();
}

void CKtvPokerTableLeaveSitOutUI::BindList(bool bBind)
{
    auto* pList = m_pSet && m_pSet->spList ? static_cast<libzarn::IListView*>(m_pSet->spList->QueryInterface(
                                                 libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW))
                                           : nullptr;
    if (pList)
        pList->SetDataProvider(bBind ? m_spProvider : nullptr);
}

void CKtvPokerTableLeaveSitOutUI::PostPrivate(int nId, bool bOpening)
{
    PostStep(m_pStage, nId, m_uSlide, bOpening);
}

void CKtvPokerTableLeaveSitOutUI::ListenForFrame(bool bStarts)
{
    libzarn::IWindow* pWindow = m_pStage->GetWindowDevice();
    const int nId = bStarts ? ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_FRAME_STARTS : ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_FRAME_FINISHED;
    if (!pWindow) {
        PostPrivate(nId, true);
        return;
    }
    // The callback runs on another thread and may outlive the panel, so it captures the token,
    // stage and slide number by value and does not touch the panel's members.
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    libzarn::IStage* pStage = m_pStage;
    const uint64_t uSlide = m_uSlide;
    auto spListener = libzarn::CEventListener::Create(
        bStarts ? libzarn::IWindow::EVENT_RENDER_FRAME_STARTED : libzarn::IWindow::EVENT_RENDER_FRAME_FINISHES,
        [wpToken, pStage, nId, uSlide](libzarn::IEvent*) {
            wpToken.RunIfAlive([&] { PostStep(pStage, nId, uSlide, true); });
        });
    (bStarts ? m_spFrameStartsListener : m_spFrameFinishedListener) = spListener;
    // Stored in its member before it is added, because OnPrivateMessage accepts a frame step only
    // while that member is set.
    pWindow->AddEventListener(spListener);
}

void CKtvPokerTableLeaveSitOutUI::DropFrameListeners()
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    for (std::shared_ptr<libzarn::CEventListener>* pListener : {&m_spFrameStartsListener, &m_spFrameFinishedListener}) {
        if (*pListener && pWindow)
            pWindow->RemoveEventListener(*pListener);
        // Reset even when there is no window to remove it from, so that a frame step already
        // posted finds no listener.
        pListener->reset();
    }
}

void CKtvPokerTableLeaveSitOutUI::StartTween(const std::shared_ptr<libzarn::IDisplayObject>& spTarget, float fMargin,
                                             long long nMs, int nCompletionId, bool bOpening)
{
    // The completion id also selects the bookkeeping: the popup has a flag, the root a counter,
    // since a closing with the popup can have two root tweens outstanding.
    const bool bPopup = nCompletionId == ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_POPUP_MOVE_DONE;
    // Marked before either path below, because the completion message undoes it in both.
    if (bPopup)
        m_bPopupTweenRunning = true;
    else
        ++m_nRootTweensRunning;
    libzarn::IJuggler* pJuggler = Juggler();
    // With no time, target or juggler the margin is set at once, but the completion is still
    // posted, so the same steps follow. Closing a one-item list with the popup takes this path, as
    // its first step lasts 0 ms.
    if (!spTarget || nMs <= 0 || !pJuggler) {
        if (spTarget)
            spTarget->SetPropertyValue(kMarginTop, CKtvVariant(fMargin));
        PostPrivate(nCompletionId, bOpening);
        return;
    }
    auto spTween = std::make_shared<libzarn::CTween>(spTarget, nMs, libzarn::CTweenTransitions::LINEAR);
    spTween->Animate(kMarginTop, CKtvVariant(fMargin));
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    libzarn::IStage* pStage = m_pStage;
    const uint64_t uSlide = m_uSlide;
    spTween->RegisterCompleteCallback(
        [wpToken, pStage, nCompletionId, uSlide, bOpening](const CKtvVariant&) {
            wpToken.RunIfAlive([&] { PostStep(pStage, nCompletionId, uSlide, bOpening); });
        },
        CKtvVariant());
    // The steps run on the render thread and move a margin, which asks the stage for a layout under its lock:
    // they write under the stage lock, taken before the tween's own, the order the message thread keeps when it
    // creates and stops the tweens under the stage lock.
    spTween->SetWriteLock(pStage);
    // The juggler holds its tweens weakly: the panel keeps them while they run.
    (bPopup ? m_spPopupTween : m_spRootTween) = spTween;
    pJuggler->Add(spTween);
}

int CKtvPokerTableLeaveSitOutUI::OnPrivateMessage(int nId, const CKtvVariant& data)
{
    // A step of a cancelled or finished slide is consumed without touching the tweens and counters
    // of the current one.
    if (dbread::UInt64(dbread::Find(data, "slide")) != m_uSlide)
        return MESSAGE_CONSUMED;
    const bool bOpening = dbread::Bool(dbread::Find(data, "opening"));
    // The root tween is released only when the counter reaches 0: the first completion of a
    // closing may arrive after the last step has put its own tween in the same member.
    if (nId == ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_POPUP_MOVE_DONE)
        m_spPopupTween.reset();
    else if (nId == ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_SLIDE_DONE && m_nRootTweensRunning > 0 && --m_nRootTweensRunning == 0)
        m_spRootTween.reset();
    // When opening, the popup's arrival only clears its flag, as the root's completion finishes
    // the slide. When closing, it goes on to start the last step.
    if (nId == ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_POPUP_MOVE_DONE && (bOpening || !m_bAnimating)) {
        m_bPopupTweenRunning = false;
        return MESSAGE_CONSUMED;
    }
    if (!m_bAnimating)
        return MESSAGE_CONSUMED;
    std::shared_ptr<libzarn::CEventListener>* pListener = nullptr;
    if (nId == ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_FRAME_STARTS)
        pListener = &m_spFrameStartsListener;
    else if (nId == ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_FRAME_FINISHED)
        pListener = &m_spFrameFinishedListener;
    if (pListener) {
        // A listener may fire again before it is removed; only its first frame counts.
        if (!*pListener)
            return MESSAGE_CONSUMED;
        if (libzarn::IWindow* pWindow = m_pStage->GetWindowDevice())
            pWindow->RemoveEventListener(*pListener);
        pListener->reset();
        if (nId == ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_FRAME_STARTS)
            OnRenderFrameStartsForAnimationSetup();
        else
            OnRenderFrameFinishedForAnimationSetup();
    } else if (nId == ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_SLIDE_DONE) {
        OnTweenComplete(bOpening);
    } else {
        // Of the slide's messages, only the popup's move during a closing gets this far.
        OnTweenGlobalSitoutPopupMoveCompleted(bOpening);
    }
    return MESSAGE_CONSUMED;
}

// Returns true when a slide was started, or when a panel without a root was simply marked closed.
// A request during a slide, or for the state already reached, is refused with false.
bool CKtvPokerTableLeaveSitOutUI::Show(bool bShow)
{
    if (!m_pSet || !m_spProvider)
        return false;
    CKtvStageLock lock(m_pStage);
    if (!bShow) {
        if (!m_bShown || m_bAnimating)
            return false;
        if (!m_pSet->spRoot) {
            m_bShown = false;
            return true;
        }
        // A margin of minus its own height puts the list just above the top edge.
        const float fHidden = -RootMargin();
        long long nMs = m_nSlideTimePerItemMs * m_spProvider->GetCount();
        float fTarget = fHidden;
        m_bAnimating = true;
        m_bOpening = false;
        ++m_uSlide;
        // With the popup the closing takes two steps. For 4 items at 50 ms, list height 0.4 and
        // initial popup margin 0.1, both move for 150 ms, the list to -0.3 and the popup to 0.1;
        // the popup's completion then starts the last 50 ms to -0.4.
        if (IsVisible(m_pSet->spPopup)) {
            nMs = std::max<long long>(0, nMs - m_nSlideTimePerItemMs);
            fTarget += m_fPopupInitialMargin;
            StartTween(m_pSet->spPopup, m_fPopupInitialMargin, nMs, ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_POPUP_MOVE_DONE,
                       false);
        }
        StartTween(m_pSet->spRoot, fTarget, nMs, ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_SLIDE_DONE, false);
        m_pSet->spRoot->Invalidate(false);
        return true;
    }
    if (m_bShown || m_bAnimating)
        return false;
    if (m_spProvider->IsSitoutOptionsDisabled() || m_spProvider->GetCount() == 0 || !m_pSet->spRoot) {
        // Nothing to choose: the leave button leaves the table.
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_KTVPOKER_TABLE_EXIT_REQUEST, CKtvVariant());
        return false;
    }
    const int nOrientation = DeviceOrientation();
    // The provider is taken off the list before AssignObjects runs for the new orientation, and
    // bound again after it.
    if (nOrientation != m_nOrientation)
        BindList(false);
    m_spProvider->NotifyOrientationChanged(nOrientation);
    m_nOrientation = nOrientation;
    AssignObjects(m_pStage);
    BindList(true);
    // Otherwise the delayed swap could hide the popup while the slide measures and moves it.
    StopTimer(m_pSet->spBrief);
    m_bAnimating = true;
    m_bOpening = true;
    ++m_uSlide;
    // Nothing moves yet: the list has to be visible for a frame before its height is used.
    ListenForFrame(true);
    m_pSet->spRoot->Invalidate(false);
    return true;
}

void CKtvPokerTableLeaveSitOutUI::OnRenderFrameStartsForAnimationSetup()
{
    CKtvStageLock lock(m_pStage);
    SObjects& set = *m_pSet;
    // The slide moves the popup, not the brief label, so the popup takes its place again.
    if (set.spPopup && IsVisible(set.spBrief)) {
        SetVisible(set.spPopup, true);
        SetVisible(set.spBrief, false);
    }
    SetVisible(set.spRoot, true);
    // Requested after the list became visible, so that the measuring step follows a frame that
    // includes it.
    ListenForFrame(false);
    set.spRoot->Invalidate(false);
}

void CKtvPokerTableLeaveSitOutUI::OnRenderFrameFinishedForAnimationSetup()
{
    CKtvStageLock lock(m_pStage);
    SObjects& set = *m_pSet;
    // Without the popup a single step covers the whole way, with one time share for each item.
    long long nMs = m_nSlideTimePerItemMs * m_spProvider->GetCount();
    float fTarget = 0.0f;
    if (IsVisible(set.spPopup)) {
        nMs = m_nSlideTimePerItemMs;
        // The first step ends where the list's lower edge meets the popup's top: popup at 100,
        // list height 400 and extent 1000 give -0.3.
        fTarget = static_cast<float>(set.spPopup->GetPosY() - set.spRoot->GetHeight()) / DesignedExtent();
    }
    StartTween(set.spRoot, fTarget, nMs, ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_SLIDE_DONE, true);
}

void CKtvPokerTableLeaveSitOutUI::OnTweenComplete(bool bOpening)
{
    CKtvStageLock lock(m_pStage);
    SObjects& set = *m_pSet;
    const bool bPopupMoves = IsVisible(set.spPopup) && !m_bPopupTweenRunning;
    if (bOpening) {
        // m_uSecondStep remembers the slide whose second step has begun, so the root's next
        // completion finishes instead of starting it again.
        if (!bPopupMoves || m_uSecondStep == m_uSlide) {
            FinishOpening();
            return;
        }
        // The second step: the list slides the rest of the way and pushes the popup below it.
        m_uSecondStep = m_uSlide;
        // The first step used one item's time, so both together take as long as a slide without
        // the popup.
        const long long nMs = m_nSlideTimePerItemMs * std::max(0, m_spProvider->GetCount() - 1);
        StartTween(set.spRoot, 0.0f, nMs, ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_SLIDE_DONE, true);
        StartTween(set.spPopup, RootMargin(), nMs, ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_POPUP_MOVE_DONE, true);
        return;
    }
    // Closing with the popup ends with a root tween of its own, started when the popup is back.
    if (m_nRootTweensRunning == 0 && (!IsVisible(set.spPopup) || !m_bPopupTweenRunning))
        FinishClosing();
}

void CKtvPokerTableLeaveSitOutUI::OnTweenGlobalSitoutPopupMoveCompleted(bool bOpening)
{
    CKtvStageLock lock(m_pStage);
    // Cleared before the last root step starts, because OnTweenComplete finishes the closing only
    // when no popup tween runs.
    m_bPopupTweenRunning = false;
    if (bOpening)
        return;
    StartTween(m_pSet->spRoot, -RootMargin(), m_nSlideTimePerItemMs, ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_SLIDE_DONE, false);
    StartBriefPopupDelayedShow();
}

void CKtvPokerTableLeaveSitOutUI::FinishOpening()
{
    // Both flags change before ApplyPendingInfo, which reads m_bShown to place the popup and to
    // decide on the brief label.
    m_bShown = true;
    m_bAnimating = false;
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_ONE_TOUCH_ITEM_SHOWN, CKtvVariant());
    ApplyPendingInfo();
}

void CKtvPokerTableLeaveSitOutUI::FinishClosing()
{
    m_bShown = false;
    m_bAnimating = false;
    SetVisible(m_pSet->spRoot, false);
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_SITOUT_UI_TWEEN_COMPLETED, CKtvVariant());
    ApplyPendingInfo();
}

void CKtvPokerTableLeaveSitOutUI::StopSlide()
{
    DropFrameListeners();
    // Completions already posted now carry an old number and are ignored.
    ++m_uSlide;
    if (m_pSet && m_pSet->spRoot) {
        if (libzarn::IJuggler* pJuggler = Juggler()) {
            // The tweens go before the margin is restored; one still running would overwrite it.
            pJuggler->RemoveTweensByObject(m_pSet->spRoot.get());
            if (m_pSet->spPopup)
                pJuggler->RemoveTweensByObject(m_pSet->spPopup.get());
        }
        if (m_varSavedMarginTop.GetType() != CKtvVariant::Type::NONE)
            m_pSet->spRoot->SetPropertyValue(kMarginTop, m_varSavedMarginTop);
        SetVisible(m_pSet->spRoot, false);
    }
    m_spRootTween.reset();
    m_spPopupTween.reset();
    // Reset by hand, since the completions that would lower them are dropped with the old slide
    // number.
    m_nRootTweensRunning = 0;
    m_bPopupTweenRunning = false;
    m_bAnimating = false;
    m_bShown = false;
    BindList(false);
}

// Ends an open or sliding panel without animation and posts the same message as FinishClosing, so
// the receiver sees one kind of ending.
void CKtvPokerTableLeaveSitOutUI::HideAtOnce()
{
    if (!m_pSet || (!m_bShown && !m_bAnimating))
        return;
    CKtvStageLock lock(m_pStage);
    StopSlide();
    // A cancelled slide can leave the popup anywhere between its two places, so it is put back.
    if (m_pSet->spPopup && IsVisible(m_pSet->spPopup))
        SetPopupMargin(m_fPopupInitialMargin);
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_SITOUT_UI_TWEEN_COMPLETED, CKtvVariant());
}

} // namespace ktvpokerlib
