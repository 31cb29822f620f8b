/*
 * Steps one on-screen control through a queue of hints. ShowWithParams queues a copy and starts it
 * if the control is hidden; ShowNextNudgeData then takes the front entry, raises the serial and
 * restarts the animation, and runs again when the animation stops, the player clicks or another
 * table dismisses the same id. An empty queue closes the control. Create must come first, since it
 * supplies the stage and the id from which AssignObjects builds the names of the objects on each
 * stage. The queue and the current nudge have no lock of their own.
 */
#include "pokerlib/ui/notifications/CKtvNotificationNudgeCtrl.h"

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/notifications/CKtvNotificationClickAction.h"

namespace ktvpokerlib {

namespace {

// The cast is unchecked, so the type and the interface id given by the caller must belong
// together. An empty object gives null.
template <typename TInterface>
TInterface* As(const std::shared_ptr<libzarn::IDisplayObject>& spObject, libzarn::eDisplayObjectInterfaces eInterface)
{
    return spObject ? static_cast<TInterface*>(spObject->QueryInterface(eInterface)) : nullptr;
}

} // namespace

CKtvNotificationNudgeCtrl::~CKtvNotificationNudgeCtrl()
{
    // The touch-end listener captures this and is also handed to the content objects, so the token
    // is ended before the members go away.
    m_lifeToken.End();
}

bool CKtvNotificationNudgeCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!container || !container->GetStage() || !container->GetID() || !*container->GetID())
        return false;
    // Only the id and stage are remembered here; the objects are looked up when the first nudge is
    // shown.
    m_strContainerId = container->GetID();
    m_pStage = container->GetStage();
    return true;
}

bool CKtvNotificationNudgeCtrl::HasId(const CKtvVariant& nudge)
{
    return dbread::IsScalar(dbread::Find(nudge, "id"));
}

// A nudge without a scalar "id" never counts as a duplicate, so the same one can wait several
// times. The current nudge is compared only while the control is visible.
bool CKtvNotificationNudgeCtrl::IsQueuedOrShown(const CKtvVariant& nudge) const
{
    if (!HasId(nudge))
        return false;
    const int64_t nId = dbread::Int64(dbread::Find(nudge, "id"));
    auto sameId = [nId](const CKtvVariant& other) {
        return HasId(other) && dbread::Int64(dbread::Find(other, "id")) == nId;
    };
    if (m_bVisible && sameId(m_varCurrentNudge))
        return true;
    for (const CKtvVariant& queued : m_dequeNudges) {
        if (sameId(queued))
            return true;
    }
    return false;
}

bool CKtvNotificationNudgeCtrl::ShowWithParams(const CKtvVariant& nudge)
{
    if (!m_pStage || !dbread::IsMap(&nudge) || nudge.AsMap().empty())
        return true;
    // The shown nudge has already left the queue, so with a limit of 16 there can be 17 in all:
    // one on screen and 16 waiting.
    if (m_dequeNudges.size() >= MAX_QUEUED || IsQueuedOrShown(nudge))
        return true;
    CKtvStageLock lock(m_pStage);
    // Has to run before ShowNextNudgeData, which writes the image and text into the set that
    // m_pSet points to.
    AssignObjects(m_pStage);
    m_dequeNudges.push_back(CKtvVariant().CopyFrom(nudge));
    if (!m_bVisible) {
        m_bVisible = true;
        ShowNextNudgeData();
        if (m_pSet && m_pSet->spContainer)
            m_pSet->spContainer->SetVisible(true);
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOWN_PARAMS, CKtvVariant());
    }
    return true;
}

void CKtvNotificationNudgeCtrl::ShowNextNudgeData()
{
    // Running out of nudges is the normal end: Show(false) hides the control and announces it.
    if (m_dequeNudges.empty()) {
        Show(false);
        return;
    }
    CKtvStageLock lock(m_pStage);
    // The outgoing nudge's link is saved before m_varCurrentNudge is overwritten, because a touch
    // on it may still be waiting in the message queue. For the first nudge after a pause the
    // current one is empty, so no link is kept.
    const CKtvVariant* pLink = dbread::Find(m_varCurrentNudge, "deeplinkId");
    m_bPreviousHasDeeplink = pLink != nullptr;
    m_strPreviousDeeplink = dbread::String(pLink);
    m_varCurrentNudge = std::move(m_dequeNudges.front());
    m_dequeNudges.pop_front();
    ++m_uNudgeSerial;
    UpdateNudgeVisualsWithData(m_varCurrentNudge);
    if (m_pSet && m_pSet->pAnimation) {
        m_pSet->pAnimation->ShowFrame(0);
        m_pSet->pAnimation->Play(true);
    }
}

void CKtvNotificationNudgeCtrl::UpdateNudgeVisualsWithData(const CKtvVariant& nudge)
{
    if (!m_pSet)
        return;
    if (auto* pImage = As<libzarn::IImage>(m_pSet->spImageObj, libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)) {
        // Without a "textureId" an empty name is set, so that the previous nudge's texture name is
        // not carried over.
        const CKtvVariant* pTexture = dbread::Find(nudge, "textureId");
        pImage->SetTexture(pTexture ? std::string(dbread::String(pTexture).c_str()) : std::string());
    }
    if (auto* pText = As<libzarn::ITextField>(m_pSet->spTextObj, libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD)) {
        // A language id takes precedence; the plain "text" is used only when there is none.
        if (const CKtvVariant* pLabel = dbread::Find(nudge, "textLangId"))
            pText->SetTextLangId(dbread::String(pLabel));
        else
            pText->SetText(dbread::String(dbread::Find(nudge, "text")));
    }
}

bool CKtvNotificationNudgeCtrl::Show(bool bShow)
{
    if (bShow || !m_pStage || !m_bVisible)
        return false;
    {
        // The block releases the stage before the hidden message is posted.
        CKtvStageLock lock(m_pStage);
        if (m_pSet && m_pSet->spContainer)
            m_pSet->spContainer->SetVisible(false);
        if (m_pSet && m_pSet->pAnimation)
            m_pSet->pAnimation->Play(false);
        // From here on OnMessage passes clicks and animation stops on, so one still queued cannot
        // start a nudge after closing.
        m_bVisible = false;
        m_dequeNudges.clear();
        m_varCurrentNudge = CKtvVariant();
        m_bPreviousHasDeeplink = false;
        ++m_uNudgeSerial;
    }
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_HIDDEN, CKtvVariant());
    return true;
}

void CKtvNotificationNudgeCtrl::RunClickMessage()
{
    // Without a "clickMsgId" the click sends nothing. Otherwise the message is broadcast unless
    // "postMessage" is true, and Send still refuses ids that are not accepted.
    const CKtvVariant* pId = dbread::Find(m_varCurrentNudge, "clickMsgId");
    if (!pId)
        return;
    CKtvVariant params;
    if (const CKtvVariant* pParams = dbread::Find(m_varCurrentNudge, "clickMsgParam"))
        params.CopyFrom(*pParams);
    const bool bPost = dbread::Bool(dbread::Find(m_varCurrentNudge, "postMessage"));
    CKtvNotificationClickAction::Send(dbread::Int64(pId), params, bPost, m_pStage);
}

void CKtvNotificationNudgeCtrl::Dismiss()
{
    // The id is read and broadcast before stepping on, because ShowNextNudgeData replaces
    // m_varCurrentNudge. A nudge without a scalar id is dismissed on this table only.
    if (const CKtvVariant* pId = dbread::Find(m_varCurrentNudge, "id")) {
        if (dbread::IsScalar(pId)) {
            if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
                pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_NEXT,
                                                 CKtvVariant(static_cast<long long>(dbread::Int64(pId))));
        }
    }
    ShowNextNudgeData();
}

int CKtvNotificationNudgeCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (!m_pSet)
        return MESSAGE_PASSED_ON;
    // Tested ahead of m_bVisible, so this private message is consumed here even if the control was
    // hidden before it arrived.
    if (pTarget && nId == ZRM_INTERNAL_CONTENT_TOUCH_END && pTarget == m_pSet->spContainerContent.get()) {
        OnContainerClickedForDeeplink(dbread::UInt64(dbread::Find(data, "serial")));
        return MESSAGE_CONSUMED;
    }
    if (!m_bVisible)
        return MESSAGE_PASSED_ON;
    if (pTarget && nId == libzarn::ZRM_LCLICK_END && pTarget == m_pSet->spContainerContent.get()) {
        // The click message must run before Dismiss, which moves on to another nudge and would
        // leave the wrong parameters to read.
        RunClickMessage();
        Dismiss();
        return MESSAGE_CONSUMED;
    }
    if (pTarget && nId == libzarn::ZRM_LCLICK_END && pTarget == m_pSet->spButtonClose.get()) {
        Dismiss();
        return MESSAGE_CONSUMED;
    }
    // The animation's end is what limits a nudge's time on screen: when nobody clicks, this step
    // brings up the next one or closes the control.
    if (pTarget && nId == libzarn::ZRM_ANIMATION_STOPPED && pTarget == m_pSet->spContainerAnimation.get()) {
        ShowNextNudgeData();
        return MESSAGE_CONSUMED;
    }
    // A broadcast has no target. If the shown id is 7, data of 7 moves this control on and data of
    // 8 is ignored; either way the message is passed on for other receivers.
    if (!pTarget && nId == ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_NEXT) {
        const CKtvVariant* pId = dbread::Find(m_varCurrentNudge, "id");
        if (dbread::IsScalar(pId) && dbread::IsScalar(&data) && dbread::Int64(pId) == dbread::Int64(&data))
            ShowNextNudgeData();
    }
    return MESSAGE_PASSED_ON;
}

void CKtvNotificationNudgeCtrl::OnContainerClickedForDeeplink(uint64_t uSerial)
{
    // The touch is older than the nudge now shown when its click already moved the control on.
    const uint64_t uCurrent = m_uNudgeSerial;
    // A touch made at serial 5 opens the current link if the serial is still 5. If its click has
    // already moved the control to 6, then 5 + 1 matches and the saved link is opened, once,
    // because the flag is cleared. At serial 7 or later the touch is too old and opens nothing.
    if (uSerial == uCurrent && m_bVisible) {
        if (const CKtvVariant* pLink = dbread::Find(m_varCurrentNudge, "deeplinkId"))
            CKtvPokerLibApplicationFactory::OpenAppLink(dbread::String(pLink), false);
    } else if (uSerial + 1 == uCurrent && m_bPreviousHasDeeplink) {
        m_bPreviousHasDeeplink = false;
        CKtvPokerLibApplicationFactory::OpenAppLink(m_strPreviousDeeplink, false);
    }
}

void CKtvNotificationNudgeCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SDisplayObjectsSet& set = m_sets.Select(pStage);
    m_pSet = &set;
    // A set whose container was found earlier on this stage is reused as it is, which also keeps
    // the listener from being added to its content again.
    if (set.spContainer)
        return;
    const std::string strId(m_strContainerId.c_str());
    set.spContainer = pStage->GetDisplayObjectPtr(strId);
    set.spContainerAnimation = pStage->GetDisplayObjectPtr(strId + "ContainerAnimation");
    set.pAnimation = As<libzarn::IAnimation>(set.spContainerAnimation, libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION);
    set.spContainerContent = pStage->GetDisplayObjectPtr(strId + "ContainerContent");
    set.spButtonClose = pStage->GetDisplayObjectPtr(strId + "ButtonClose");
    set.spImageObj = pStage->GetDisplayObjectPtr(strId + "ImageObj");
    // An object of the wrong kind is dropped here, so the set holds only an image and a text field
    // that can be filled.
    if (!As<libzarn::IImage>(set.spImageObj, libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
        set.spImageObj.reset();
    set.spTextObj = pStage->GetDisplayObjectPtr(strId + "TextObj");
    if (!As<libzarn::ITextField>(set.spTextObj, libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
        set.spTextObj.reset();
    if (!set.spContainerContent)
        return;
    // One listener serves the content of every stage, so it is created once and finds the touched
    // object through the event.
    if (!m_spTouchEndListener) {
        CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
        // Runs where the content dispatches its events (the render thread): only posts to the content.
        m_spTouchEndListener = libzarn::CEventListener::Create(
            libzarn::IDisplayObject::EVENT_TOUCH_END, [this, wpToken](libzarn::IEvent* pEvent) {
                wpToken.RunIfAlive([&] {
                    auto* pContent = pEvent ? dynamic_cast<libzarn::IDisplayObject*>(pEvent->GetCurrentTarget()) : nullptr;
                    if (!pContent)
                        return;
                    CKtvVariant payload;
                    // The serial is read at the moment of the touch, not when the message is
                    // handled, so the receiver can tell whether the control has moved on since.
                    payload.AddToMap("serial", static_cast<unsigned long long>(m_uNudgeSerial.load()));
                    pContent->PostFrameworkMessage(ZRM_INTERNAL_CONTENT_TOUCH_END, payload);
                });
            });
    }
    set.spContainerContent->AddEventListener(m_spTouchEndListener);
}

void CKtvNotificationNudgeCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pSet)
        return;
    CKtvStageLock lock(m_pStage);
    if (m_pSet->pAnimation) {
        // The animation is stopped before its frame is read, and the frame is saved before the
        // rewind to 0, which would otherwise lose it.
        m_pSet->pAnimation->Play(false);
        m_nSavedAnimationFrame = m_pSet->pAnimation->GetCurrentFrame();
        m_pSet->pAnimation->ShowFrame(0);
    }
    if (m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(false);
}

void CKtvNotificationNudgeCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // The stage is replaced even while the control is hidden, so the next ShowWithParams looks up
    // its objects on the new one.
    m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    // The new stage has its own image and text objects, so the current nudge is written again
    // without taking one from the queue or changing the serial.
    UpdateNudgeVisualsWithData(m_varCurrentNudge);
    if (m_pSet->pAnimation) {
        // Playback goes on where it was interrupted: stopped at frame 12 on the old stage, it
        // resumes at frame 12 here.
        m_pSet->pAnimation->ShowFrame(m_nSavedAnimationFrame);
        m_pSet->pAnimation->Play(true);
    }
    if (m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(true);
}

} // namespace ktvpokerlib
