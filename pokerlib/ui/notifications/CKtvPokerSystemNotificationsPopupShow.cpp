// A toast on screen: filling it from its record, the render-frame set-up and the slide in, the display timer and
// the sound, the slide out and the close that starts the next toast, and the orientation change.

#include <algorithm>
#include <cstdio>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBServerNotificationHelperTable.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

// One name serves three uses that must agree: the tag key holding the hidden position, the
// property set directly, and the property the slide animates.
constexpr const char* kMarginTop = "layout_marginTop";

void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

// Gives null for a missing object as well as for one that is not a text field, so callers need a
// single test.
libzarn::ITextField* TextField(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

} // namespace

// Each stage has its own record of elements, looked up by name: a container "Toast" leads to
// "ToastButtonClose", "ToastIcon" and so on. A record with a container is not filled again, while
// one whose container was not found is tried anew on the next call. Callers hold the stage lock.
void CKtvPokerSystemNotificationsPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SDisplayObjectsSet& set = m_sets.Select(pStage);
    m_pSet = &set;
    if (set.spContainer)
        return;
    const std::string strId(m_strContainerId.c_str());
    set.spContainer = pStage->GetDisplayObjectPtr(strId);
    set.spButtonClose = pStage->GetDisplayObjectPtr(strId + "ButtonClose");
    set.spIconLayout = pStage->GetDisplayObjectPtr(strId + "IconLayout");
    set.spIcon = pStage->GetDisplayObjectPtr(strId + "Icon");
    // An element of the wrong kind is dropped here and then counts as absent, so the layout may
    // lack it without stopping the toast.
    if (set.spIcon && !set.spIcon->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
        set.spIcon.reset();
    set.spTextSubject = pStage->GetDisplayObjectPtr(strId + "TextSubject");
    if (!TextField(set.spTextSubject))
        set.spTextSubject.reset();
    set.spTextBody = pStage->GetDisplayObjectPtr(strId + "TextBody");
    if (!TextField(set.spTextBody))
        set.spTextBody.reset();
    if (set.spContainer) {
        // The tag's top margin is the position off screen. Without a number there, the margin is
        // left alone when hiding and the slide out has no target to move to.
        if (const CKtvVariant* pMargin = dbread::Find(set.spContainer->GetTag(), kMarginTop))
            set.varHiddenMarginTop.CopyFrom(*pMargin);
    }
}

// A stage without a window counts as shown; only an invisible stage or a minimized window makes
// toasts skip their slides.
bool CKtvPokerSystemNotificationsPopup::IsStageShown() const
{
    if (!m_pStage || !m_pStage->GetVisible())
        return false;
    libzarn::IWindow* pWindow = m_pStage->GetWindowDevice();
    return !pWindow || !pWindow->IsWindowMinimized();
}

libzarn::IJuggler* CKtvPokerSystemNotificationsPopup::Juggler() const
{
    if (m_spJuggler)
        return m_spJuggler.get();
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

// Starts the front record if no toast is in progress, so it may be called whenever something
// changed. The four flags together span a toast's life from being taken to being removed; starting
// a second one in between would overwrite the elements and serial of the first.
void CKtvPokerSystemNotificationsPopup::CheckMessagesQueue()
{
    if (m_bVisible || m_bShowInProgress || m_bWaitingForRenderFrame || m_bFrontTaken || !m_pStage)
        return;
    // A copy is taken so that the mutex can be released before the stage lock. It still matches
    // the front afterwards: other threads only append, and records are removed on the message
    // thread, where this runs.
    SSystemNotificationData front;
    {
        std::lock_guard<std::mutex> lock(m_mutexQueue);
        if (m_dequeNotifications.empty())
            return;
        front = m_dequeNotifications.front();
    }
    // The queue's lock is never held from here on: the stage lock comes next.
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    // Without a container the record stays queued and untaken, and a later check tries it again.
    if (!Container())
        return;
    SetVisibleElements(front);
    m_bFrontTaken = true;
    m_bShowInProgress = true;
    ++m_uSerial;
    // A shown window goes through three steps: at the start of a frame the container is made
    // visible, at the end of a frame the slide begins, and its end reports the toast as shown.
    // Invalidate asks for the frame that sets this going.
    if (IsStageShown()) {
        m_bWaitingForRenderFrame = true;
        ListenForFrame(true);
        Container()->Invalidate(false);
        return;
    }
    // A hidden window shows its toast at once; its time runs all the same.
    Container()->SetPropertyValue(kMarginTop, CKtvVariant(0.0f));
    Container()->SetVisible(true);
    // OnTweenComplete locks the stage again while it is already held here, so the stage lock has
    // to be re-entrant.
    OnTweenComplete(CKtvVariant(true));
}

// The listener captures no pointer to the popup, only the life token, a weak container, the
// message id and the serial at this moment. The real work is done in OnPrivateMessage on the
// message thread.
void CKtvPokerSystemNotificationsPopup::ListenForFrame(bool bStarts)
{
    libzarn::IWindow* pWindow = m_pStage->GetWindowDevice();
    const int nId = bStarts ? ZRM_INTERNAL_FRAME_STARTS : ZRM_INTERNAL_FRAME_FINISHED;
    std::shared_ptr<libzarn::CEventListener>& spSlot =
        bStarts ? m_spRenderFrameStartListener : m_spRenderFrameFinishListener;
    std::shared_ptr<libzarn::IDisplayObject> spContainer = m_pSet->spContainer;
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    const uint64_t uSerial = m_uSerial;
    // Runs on the render thread: only posts to the container, the popup's own target.
    spSlot = libzarn::CEventListener::Create(
        bStarts ? libzarn::IWindow::EVENT_RENDER_FRAME_STARTED : libzarn::IWindow::EVENT_RENDER_FRAME_FINISHES,
        [wpToken, spWeak = std::weak_ptr<libzarn::IDisplayObject>(spContainer), nId, uSerial](libzarn::IEvent*) {
            wpToken.RunIfAlive([&] {
                if (std::shared_ptr<libzarn::IDisplayObject> sp = spWeak.lock()) {
                    CKtvVariant payload;
                    payload.AddToMap("serial", static_cast<unsigned long long>(uSerial));
                    sp->PostFrameworkMessage(nId, payload);
                }
            });
        });
    // The slot is filled even without a window, because OnPrivateMessage ignores a frame step
    // whose slot is empty. The step is then posted directly, so the toast still advances.
    if (pWindow)
        pWindow->AddEventListener(spSlot);
    else
        PostPrivate(nId);
}

void CKtvPokerSystemNotificationsPopup::DropFrameListeners()
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    for (std::shared_ptr<libzarn::CEventListener>* pListener : {&m_spRenderFrameStartListener, &m_spRenderFrameFinishListener}) {
        if (*pListener && pWindow)
            pWindow->RemoveEventListener(*pListener);
        pListener->reset();
    }
}

void CKtvPokerSystemNotificationsPopup::OnRenderFrameStartsForAnimationSetup()
{
    CKtvStageLock lock(m_pStage);
    if (!Container())
        return;
    // The container has to be visible for a frame before the slide starts; the second listener
    // waits for the end of such a frame.
    Container()->SetVisible(true);
    Container()->Invalidate(false);
    ListenForFrame(false);
}

void CKtvPokerSystemNotificationsPopup::SetHiddenMargin()
{
    if (Container() && dbread::IsNumber(&m_pSet->varHiddenMarginTop))
        Container()->SetPropertyValue(kMarginTop, m_pSet->varHiddenMarginTop);
}

void CKtvPokerSystemNotificationsPopup::OnRenderFrameFinishedForAnimationSetup()
{
    const CKtvVariant shownMargin(0);
    const std::shared_ptr<libzarn::CTween> spTween =
        MakeSlide(shownMargin, libzarn::CTweenTransitions::LINEAR, true, m_uSerial);
    CKtvStageLock lock(m_pStage);
    if (!Container())
        return;
    // Puts the toast at its hidden margin first, so the slide runs from there to 0.
    SetHiddenMargin();
    StartSlide(spTween, shownMargin, true);
    Container()->Invalidate(false);
}

// The caller holds the stage lock and has checked the container. Without a slide the end is
// handled inside this call, and for a closing toast that includes removing the record and starting
// the next one. Code after the call must therefore not assume that the same toast is still
// current.
void CKtvPokerSystemNotificationsPopup::StartSlide(const std::shared_ptr<libzarn::CTween>& spTween,
                                                   const CKtvVariant& margin, bool bShown)
{
    libzarn::IJuggler* pJuggler = Juggler();
    if (!spTween || !pJuggler) {
        if (dbread::IsNumber(&margin))
            Container()->SetPropertyValue(kMarginTop, margin);
        OnTweenComplete(CKtvVariant(bShown));
        return;
    }
    // The juggler holds its tweens weakly: the popup keeps the slide while it runs.
    m_spTween = spTween;
    pJuggler->Add(spTween);
}

// The serial is a parameter because a closing slide belongs to a serial that is not yet current
// when the slide is built. An empty result is a normal outcome that StartSlide handles by jumping
// to the margin.
std::shared_ptr<libzarn::CTween> CKtvPokerSystemNotificationsPopup::MakeSlide(const CKtvVariant& margin,
                                                                               const TKtvString<char>& strTransition,
                                                                               bool bShown, uint64_t uSerial)
{
    if (m_nMoveAnimationTime <= 0 || !Juggler() || !m_pSet || !m_pSet->spContainer)
        return {};
    auto spTween = std::make_shared<libzarn::CTween>(m_pSet->spContainer, m_nMoveAnimationTime, strTransition);
    if (dbread::IsNumber(&margin))
        spTween->Animate(kMarginTop, margin);
    // The steps run on the render thread and move a margin the message thread lays out: they write under the stage
    // lock.
    spTween->SetWriteLock(m_pStage);
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    std::weak_ptr<libzarn::IDisplayObject> wpContainer = m_pSet->spContainer;
    // Runs where the juggler is advanced: only posts the end to the message thread.
    spTween->RegisterCompleteCallback(
        [wpToken, wpContainer, uSerial, bShown](const CKtvVariant&) {
            wpToken.RunIfAlive([&] {
                if (std::shared_ptr<libzarn::IDisplayObject> sp = wpContainer.lock()) {
                    CKtvVariant payload;
                    payload.AddToMap("serial", static_cast<unsigned long long>(uSerial));
                    payload.AddToMap("shown", bShown);
                    sp->PostFrameworkMessage(ZRM_INTERNAL_SLIDE_DONE, payload);
                }
            });
        },
        CKtvVariant());
    return spTween;
}

// The pattern must contain exactly one %d: "srv.notify.body.%d" with 12 gives
// "srv.notify.body.12". The longer subject pattern with the longest int needs 31 bytes with its
// terminator, well within the buffer. A missing localizer or label gives an empty text.
TKtvString<char> CKtvPokerSystemNotificationsPopup::Localized(const char* pszPattern, int nId) const
{
    char szLabel[64];
    std::snprintf(szLabel, sizeof(szLabel), pszPattern, nId);
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    if (!pLocalizer || !pLocalizer->IsLabelExists(szLabel))
        return {};
    return pLocalizer->GetText(szLabel, false);
}

// Fills the elements and also sets the toast's sound, id and click action, which are stored even
// if there is no layout to fill.
void CKtvPokerSystemNotificationsPopup::SetVisibleElements(const SSystemNotificationData& data)
{
    const IKtvPokerDBServerNotificationHelperTable::Placeholders* pPlaceholders =
        data.placeHolders.empty() ? nullptr : &data.placeHolders;
    TKtvString<char> strTexture;
    if (m_pServerNotificationHelperTable)
        strTexture = m_pServerNotificationHelperTable->GetTextureId(data.idSubject, pPlaceholders);
    // A positive id takes precedence over the server's text even when its label is missing:
    // idSubject 12 without a label gives an empty subject, and textSubject is not used instead.
    TKtvString<char> strSubject = data.idSubject > 0 ? Localized("srv.notify.subject.%d", data.idSubject) : data.textSubject;
    TKtvString<char> strBody = data.idBody > 0 ? Localized("srv.notify.body.%d", data.idBody) : data.textBody;
    if (pPlaceholders) {
        strSubject = FormatStringWithTags(strSubject.c_str(), data.placeHolders);
        strBody = FormatStringWithTags(strBody.c_str(), data.placeHolders);
    }
    m_bPlaySound = data.playSound;
    m_nCurrentNotificationId = data.clientFlashNotificationId;
    // Emptied first, so a record without an action cannot keep the one of the toast before it.
    m_varClickAction = CKtvVariant();
    if (m_pServerNotificationHelperTable)
        m_pServerNotificationHelperTable->IsNotificationClickableWithGetAction(
            data.idSubject, data.idBody, data.result, pPlaceholders, m_strLocationScope.c_str(), m_varClickAction);
    if (!m_pSet)
        return;
    if (m_pSet->spIcon && !strTexture.empty()) {
        if (auto* pImage = static_cast<libzarn::IImage*>(m_pSet->spIcon->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)))
            pImage->SetTexture(std::string(strTexture.c_str()));
    }
    SetVisible(m_pSet->spIcon, !strTexture.empty());
    SetVisible(m_pSet->spIconLayout, !strTexture.empty());
    // An empty subject hides its field and leaves the old text in it. The body field is not
    // hidden, so its text is set even when empty; otherwise the previous toast's body would remain
    // on screen.
    if (libzarn::ITextField* pSubject = TextField(m_pSet->spTextSubject)) {
        if (!strSubject.empty())
            pSubject->SetText(strSubject);
        m_pSet->spTextSubject->SetVisible(!strSubject.empty());
    }
    if (libzarn::ITextField* pBody = TextField(m_pSet->spTextBody))
        pBody->SetText(strBody);
}

// A time of 0 or less sets neither the timer nor the timestamp.
void CKtvPokerSystemNotificationsPopup::ArmTimer(long long nMs)
{
    if (Container() && nMs > 0) {
        Container()->SetTimer(nMs, false);
        m_nShownTimestamp = CDateTimeUtil::GetTimestamp();
    }
}

// The common end of both directions, reached by message after a slide or directly when there is
// none. An empty value only lets go of the slide. On the way out this calls CloseNotAnimated with
// the stage lock held, which then takes the queue's mutex: that order is allowed, and the reverse
// would risk a deadlock.
void CKtvPokerSystemNotificationsPopup::OnTweenComplete(const CKtvVariant& value)
{
    CKtvStageLock lock(m_pStage);
    m_spTween.reset();
    if (value.GetType() == CKtvVariant::Type::NONE)
        return;
    const bool bShown = dbread::Bool(&value);
    m_bWaitingForRenderFrame = false;
    m_bVisible = bShown;
    if (!bShown) {
        CloseNotAnimated();
        return;
    }
    m_bShowInProgress = false;
    ArmTimer(m_nPopupVisibilityTime);
    // The sound belongs to the arrival, so a toast moved to another layout by an orientation
    // change does not play it again.
    if (m_bPlaySound && m_pSoundsManager)
        m_pSoundsManager->PlayNotificationsSound(m_pStage);
}

void CKtvPokerSystemNotificationsPopup::Close(bool bAnimated)
{
    // Zeroed before the slide out, so from here on a close broadcast for this id no longer matches
    // the toast on screen.
    m_nCurrentNotificationId = 0;
    if (!bAnimated) {
        CloseNotAnimated();
        return;
    }
    m_varClickAction = CKtvVariant();
    // A second animated close during the slide out does nothing, while Close(false) has returned
    // above and cuts the slide short.
    if (!Container() || m_bClosing)
        return;
    // The slide is tagged with the serial that the increment below makes current. If the toast was
    // shown under 4, the slide carries 5 and m_uSerial becomes 5: its end is accepted, and late
    // steps marked 4 are dropped.
    const std::shared_ptr<libzarn::CTween> spTween =
        MakeSlide(m_pSet->varHiddenMarginTop, libzarn::CTweenTransitions::EASE_IN, false, m_uSerial + 1);
    CKtvStageLock lock(m_pStage);
    m_bClosing = true;
    ++m_uSerial;
    if (!IsStageShown()) {
        OnTweenComplete(CKtvVariant(false));
        return;
    }
    StartSlide(spTween, m_pSet->varHiddenMarginTop, false);
}

// The one place that removes a shown record, used by immediate closes and by the end of a slide
// out.
void CKtvPokerSystemNotificationsPopup::CloseNotAnimated()
{
    {
        CKtvStageLock lock(m_pStage);
        if (Container()) {
            Container()->SetVisible(false);
            Container()->SetTimer(0, false);
        }
        DropFrameListeners();
        m_spTween.reset();
    }
    // These flags have to be reset before the queue check at the end, which returns at once while
    // a toast seems to be in progress and would leave the remaining records waiting.
    m_bVisible = false;
    m_bShowInProgress = false;
    m_bWaitingForRenderFrame = false;
    m_bPlaySound = false;
    m_bClosing = false;
    m_varClickAction = CKtvVariant();
    m_nCurrentNotificationId = 0;
    // Whatever was still on its way for this toast is stale now.
    ++m_uSerial;
    {
        std::lock_guard<std::mutex> lock(m_mutexQueue);
        // After ClearAll the flag is already false, so a record added since then stays in the
        // queue and is shown next.
        if (m_bFrontTaken && !m_dequeNotifications.empty())
            m_dequeNotifications.pop_front();
        m_bFrontTaken = false;
    }
    // The next toast starts after the queue's lock is released.
    CheckMessagesQueue();
}

void CKtvPokerSystemNotificationsPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // Acts only if the given orientation is the one in use, and only for a toast that is shown or
    // still appearing. The waiting flag stays set until the slide in ends, so a toast caught in
    // mid-slide is included.
    if (eOrientation != m_eOrientation || !Container() || (!m_bVisible && !m_bWaitingForRenderFrame))
        return;
    CKtvStageLock lock(m_pStage);
    if (m_bWaitingForRenderFrame) {
        // The toast counts as shown from here on; its appearing steps are dropped.
        DropFrameListeners();
        m_spTween.reset();
        ++m_uSerial;
        m_bVisible = true;
        m_bShowInProgress = false;
        m_bWaitingForRenderFrame = false;
        if (m_nShownTimestamp == 0 || m_nPopupVisibilityTime <= 0)
            m_nShownTimestamp = CDateTimeUtil::GetTimestamp();
    }
    SetHiddenMargin();
    Container()->SetTimer(0, false);
    Container()->SetVisible(false);
}

void CKtvPokerSystemNotificationsPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                             libzarn::IStage* pStage)
{
    // The stage is replaced even when the orientation is unchanged. A null stage puts the popup on
    // hold: messages are passed on and the queue check returns at once.
    m_pStage = pStage;
    if (!m_pStage || eOrientation == m_eOrientation)
        return;
    m_eOrientation = eOrientation;
    {
        CKtvStageLock lock(m_pStage);
        // Points m_pSet at the new stage's elements; until then Container() still gives the old
        // layout's object.
        AssignObjects(m_pStage);
    }
    if (!m_bVisible) {
        CheckMessagesQueue();
        return;
    }
    // The shown record is still at the front, as it is popped only on close, so the new layout can
    // be filled from it again.
    SSystemNotificationData front;
    {
        std::lock_guard<std::mutex> lock(m_mutexQueue);
        if (!m_dequeNotifications.empty())
            front = m_dequeNotifications.front();
    }
    CKtvStageLock lock(m_pStage);
    if (!Container())
        return;
    // The new layout shows the same toast for what is left of its time; none left: it slides out now.
    const int64_t nShownMs = std::max<int64_t>(0, CDateTimeUtil::GetTimestamp() - m_nShownTimestamp) * 1000;
    const int64_t nRemaining = m_nPopupVisibilityTime - nShownMs;
    // SetVisibleElements would restore the id from the record. Putting the old value back keeps it
    // at 0 for a toast that has already begun to close.
    const int64_t nCurrentId = m_nCurrentNotificationId;
    SetVisibleElements(front);
    m_nCurrentNotificationId = nCurrentId;
    Container()->SetPropertyValue(kMarginTop, CKtvVariant(0.0f));
    Container()->SetVisible(true);
    if (m_nPopupVisibilityTime <= 0)
        return;
    // Sets the timer directly and not through ArmTimer, which would restart the timestamp; a
    // second orientation change thus still counts from the first showing.
    if (nRemaining > 0)
        Container()->SetTimer(nRemaining, false);
    else
        Close(true);
}

} // namespace ktvpokerlib
