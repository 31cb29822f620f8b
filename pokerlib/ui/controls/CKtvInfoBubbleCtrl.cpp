// The info bubble: its targets (held weakly, replaced by the live object), the click and hover rules, the tooltip
// delay handed back to the message thread, and opening and closing with the texts of the current target.

#include "pokerlib/ui/controls/CKtvInfoBubbleCtrl.h"

#include <string>

#include "framework/animation/IAnimateable.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// The result is a plain pointer that does not own the object, so something else must keep the
// object alive while it is used. It is null both for a null object and for one without the text
// field interface.
libzarn::ITextField* TextOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// Locking first means an expired entry matches nothing, even when a new object has been created at
// the address of the old one.
bool Is(const std::weak_ptr<libzarn::IDisplayObject>& wpObject, const libzarn::IDisplayObject* pObject)
{
    const Object spObject = wpObject.lock();
    return spObject && spObject.get() == pObject;
}

} // namespace

CKtvInfoBubbleCtrl::CKtvInfoBubbleCtrl()
{
    // The lifeline is a separate shared object that can outlive the control. A holder must lock
    // its mutex and check pCtrl before touching the control.
    m_spLifeline->pCtrl = this;
}

CKtvInfoBubbleCtrl::~CKtvInfoBubbleCtrl()
{
    {
        // Taking the mutex waits for a holder that is still using the control. It is released
        // before the stage lock is taken, so the destructor does not hold both at once and cannot
        // deadlock with a thread that takes them in the other order.
        std::lock_guard<std::mutex> lifelineLock(m_spLifeline->mutex);
        m_spLifeline->pCtrl = nullptr;
    }
    CKtvStageLock stageLock(m_pStage);
    CancelTooltip();
    DropPlacementListener();
    if (m_pResizeStage && m_spResizeListener)
        m_pResizeStage->RemoveEventListener(m_spResizeListener);
}

bool CKtvInfoBubbleCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    // Everything is checked before anything is stored, so a failed call leaves the control as it
    // was. Afterwards only the id and the stage are kept, not the container itself.
    if (!container)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    CKtvStageLock stageLock(pStage);
    m_strContainerId = pszId;
    m_pStage = pStage;
    return true;
}

bool CKtvInfoBubbleCtrl::GetVisible() const
{
    CKtvStageLock stageLock(m_pStage);
    return m_bVisible;
}

bool CKtvInfoBubbleCtrl::IsActive() const
{
    return m_bActive;
}

bool CKtvInfoBubbleCtrl::IsPlacing() const
{
    CKtvStageLock stageLock(m_pStage);
    return m_spRepositionListener != nullptr;
}

bool CKtvInfoBubbleCtrl::IsTooltipPending() const
{
    CKtvStageLock stageLock(m_pStage);
    return m_spDelayedShow != nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> CKtvInfoBubbleCtrl::GetCurrentTarget() const
{
    CKtvStageLock stageLock(m_pStage);
    // Null if no target is chosen and also if the chosen one has been destroyed meanwhile.
    return m_bHasCurrentTarget ? m_wpCurrentTarget.lock() : nullptr;
}

void CKtvInfoBubbleCtrl::ActivateControl(bool bActive, bool bHoverMode)
{
    CKtvStageLock stageLock(m_pStage);
    // A repeated call with the same state changes nothing. To switch the hover mode of an active
    // control, deactivate it first and then activate it with the new mode.
    if (bActive == m_bActive)
        return;
    m_bActive = bActive;
    if (!bActive)
        return;
    // A bubble that was open at deactivation stays on screen, because messages are no longer
    // handled. It is closed here, at the next activation.
    if (m_bVisible)
        Show(false);
    m_bHoverMode = bHoverMode;
}

bool CKtvInfoBubbleCtrl::AddTargetObject(libzarn::IDisplayObject* pTarget, const CKtvVariant& params)
{
    if (!pTarget || !pTarget->GetTouchable())
        return false;
    CKtvStageLock stageLock(m_pStage);
    // Dead entries are swept at each registration, so the list does not grow as objects are
    // rebuilt. The sweep and the push_back below can move entries, so a pointer from FindTarget
    // must not be kept across this call.
    std::erase_if(m_vecTargets, [](const STarget& target) { return target.wpObject.expired(); });
    if (STarget* pEntry = FindTarget(pTarget)) {
        pEntry->params = params;
        return true;
    }
    m_vecTargets.push_back({pTarget->GetSelfDisplayObjectPtr(), params});
    return true;
}

bool CKtvInfoBubbleCtrl::AddTargetObject(libzarn::IDisplayObject* pTarget, CKtvVariant* pParams)
{
    return AddTargetObject(pTarget, pParams ? *pParams : CKtvVariant::ms_varEmpty);
}

void CKtvInfoBubbleCtrl::SetParentOwnerObject(libzarn::IDisplayObject* pObject)
{
    CKtvStageLock stageLock(m_pStage);
    // Passing null leaves the reference expired, and Show(true) then refuses to open.
    m_wpParentOwnerObject = pObject ? pObject->GetSelfDisplayObjectPtr() : nullptr;
}

CKtvInfoBubbleCtrl::STarget* CKtvInfoBubbleCtrl::FindTarget(const libzarn::IDisplayObject* pObject)
{
    if (!pObject)
        return nullptr;
    for (STarget& target : m_vecTargets) {
        if (Is(target.wpObject, pObject))
            return &target;
    }
    return nullptr;
}

bool CKtvInfoBubbleCtrl::IsCurrentTarget(const libzarn::IDisplayObject* pObject) const
{
    return pObject && m_bHasCurrentTarget && Is(m_wpCurrentTarget, pObject);
}

bool CKtvInfoBubbleCtrl::IsBubbleObject(const libzarn::IDisplayObject* pObject) const
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    return pObject && pSet && (Is(pSet->wpContainer, pObject) || Is(pSet->wpTextField, pObject));
}

int CKtvInfoBubbleCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    // Both members are atomic, so an inactive or not yet created control answers without taking
    // the stage lock.
    if (!m_bActive || !m_pStage)
        return MESSAGE_PASSED_ON;
    CKtvStageLock stageLock(m_pStage);
    switch (nId) {
    case libzarn::ZRM_LCLICK:
        // A press elsewhere closes the bubble, but the bubble and its current target are left to
        // OnClick. With the bubble open for A, a press on target B closes it and the click end
        // then opens it for B, answering 1. If a press on A closed it as well, the click end on A
        // would open it again instead of answering 2.
        if (m_bVisible && pTarget && !IsBubbleObject(pTarget) && !IsCurrentTarget(pTarget))
            Show(false);
        return MESSAGE_PASSED_ON;
    case libzarn::ZRM_LCLICK_END:
        return OnClick(pTarget);
    case libzarn::ZRM_MOUSE_LEAVE:
        if (!m_bHoverMode || !IsCurrentTarget(pTarget))
            return MESSAGE_PASSED_ON;
        if (m_bVisible)
            Show(false);
        else
            CancelTooltip();
        return MESSAGE_CONSUMED;
    case libzarn::ZRM_MOUSE_OVER:
        return OnPointerOver(pTarget);
    case ZRM_KTVPOKERLIB_INFO_BUBBLE_TOOLTIP_DUE:
        // Only the delay still pending for this target opens the bubble.
        if (!m_spDelayedShow || m_bVisible || !IsCurrentTarget(pTarget) || !Is(m_wpTooltipTarget, pTarget))
            return MESSAGE_PASSED_ON;
        // The delay has run out, so there is nothing to take off the juggler. With the pointer
        // cleared, CancelTooltip inside Show returns at once. If the pointer leaves after the
        // message is posted but before it arrives, the pointer is already null and the check above
        // passes the message on.
        m_spDelayedShow.reset();
        Show(true);
        return MESSAGE_CONSUMED;
    default:
        return MESSAGE_PASSED_ON;
    }
}

int CKtvInfoBubbleCtrl::OnClick(libzarn::IDisplayObject* pTarget)
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (m_bVisible) {
        // The two closing rules are opt-in flags of the bound set. With both off, a click on the
        // bubble or its target leaves it open and is passed on.
        if (pSet && pSet->bCloseOnClick && IsBubbleObject(pTarget)) {
            Show(false);
            return 3;
        }
        if (pSet && pSet->bCloseOnTargetNextClick && IsCurrentTarget(pTarget)) {
            Show(false);
            return 2;
        }
        return MESSAGE_PASSED_ON;
    }
    const STarget* pEntry = FindTarget(pTarget);
    if (!pEntry)
        return MESSAGE_PASSED_ON;
    // A click does not depend on the hover mode. It replaces a delay still running for this or
    // another target, so the bubble opens at once and not a second time later.
    CancelTooltip();
    m_wpCurrentTarget = pEntry->wpObject;
    m_varCurrentTargetParams = pEntry->params;
    m_bHasCurrentTarget = true;
    Show(true);
    return 1;
}

int CKtvInfoBubbleCtrl::OnPointerOver(libzarn::IDisplayObject* pTarget)
{
    // While a bubble is open, hovering over another target does not take it over; it has to close
    // first.
    if (!m_bHoverMode || m_bVisible)
        return MESSAGE_PASSED_ON;
    const STarget* pEntry = FindTarget(pTarget);
    if (!pEntry)
        return MESSAGE_PASSED_ON;
    CancelTooltip();
    // The target is recorded before the delay starts, because both the pointer leave and the due
    // message are accepted only for the current target.
    m_wpCurrentTarget = pEntry->wpObject;
    m_varCurrentTargetParams = pEntry->params;
    m_bHasCurrentTarget = true;
    if (dbread::Bool(dbread::Find(pEntry->params, "tooltip")))
        ScheduleTooltip(pTarget);
    else
        Show(true);
    return MESSAGE_CONSUMED;
}

libzarn::IJuggler* CKtvInfoBubbleCtrl::GetTooltipJuggler() const
{
    libzarn::IStage* pStage = m_pStage;
    libzarn::IWindow* pWindow = pStage ? pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

void CKtvInfoBubbleCtrl::ScheduleTooltip(libzarn::IDisplayObject* pTarget)
{
    libzarn::IJuggler* pJuggler = GetTooltipJuggler();
    if (!pJuggler)
        return;
    // The delay runs out on the render thread: the bubble opens when the message reaches the message thread.
    std::weak_ptr<libzarn::IDisplayObject> wpTarget = pTarget->GetSelfDisplayObjectPtr();
    m_wpTooltipTarget = wpTarget;
    // The callback holds only a weak reference to the target and not the control, so it does no
    // harm if either is destroyed before the delay ends. The returned handle marks the delay as
    // pending and is what CancelTooltip removes.
    m_spDelayedShow = pJuggler->DelayCall(
        [wpTarget](const CKtvVariant&) {
            if (const Object spTarget = wpTarget.lock())
                spTarget->PostFrameworkMessage(ZRM_KTVPOKERLIB_INFO_BUBBLE_TOOLTIP_DUE, CKtvVariant());
        },
        m_nTooltipDelay, CKtvVariant());
}

void CKtvInfoBubbleCtrl::CancelTooltip()
{
    if (!m_spDelayedShow)
        return;
    if (libzarn::IJuggler* pJuggler = GetTooltipJuggler())
        pJuggler->Remove(m_spDelayedShow);
    m_spDelayedShow.reset();
    m_wpTooltipTarget.reset();
}

// Returns true only if the visibility changed. Opening needs a live current target, a live parent
// owner object and a bound container; if one is missing, the bubble stays closed. OnMessage calls
// this with the stage lock already held, so that lock must allow nesting.
bool CKtvInfoBubbleCtrl::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage;
    if (!pStage)
        return false;
    CKtvStageLock stageLock(pStage);
    if (bShow == m_bVisible)
        return false;
    CancelTooltip();
    if (bShow) {
        const Object spTarget = m_bHasCurrentTarget ? m_wpCurrentTarget.lock() : nullptr;
        if (!spTarget || m_wpParentOwnerObject.expired())
            return false;
        AssignObjects(pStage);
        __SDisplayObjectsSet__* pSet = m_records.Current();
        if (!pSet || pSet->wpContainer.expired())
            return false;
        FillText(*pSet);
        ReposBubbleToTargetObject(spTarget.get());
    } else {
        // Closing also forgets the current target, so a later Show(true) fails until a click or
        // hover has chosen one again.
        CloseLocked();
    }
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    // The container may be gone by now; on closing, the state is still set to hidden.
    if (const Object spContainer = pSet ? pSet->wpContainer.lock() : nullptr)
        spContainer->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

void CKtvInfoBubbleCtrl::FillText(__SDisplayObjectsSet__& set)
{
    libzarn::ITextField* pText = TextOf(set.wpTextField.lock());
    if (!pText)
        return;
    const CKtvVariant& params = m_varCurrentTargetParams;
    // The first key found wins: with both "textLangId" and "text" present, only the language id is
    // used.
    if (const CKtvVariant* pLangId = dbread::Find(params, "textLangId")) {
        pText->SetTextLangId(dbread::String(pLangId));
    } else if (const CKtvVariant* pTextValue = dbread::Find(params, "text")) {
        pText->SetText(dbread::String(pTextValue));
    } else if (const CKtvVariant* pTextId = dbread::Find(params, "userDefinedTextId")) {
        SUserDefinedTextRequest request;
        request.nTextId = dbread::Int(pTextId);
        // An id of 0 or below is not offered to the owner, and the text field is left as it is.
        if (request.nTextId <= 0)
            return;
        request.pParams = dbread::Find(params, "userDefinedTextParams");
        // The request lives on this stack frame and its text is read right after the dispatch. A
        // listener must fill strText before it returns and must not keep the pointer or pParams.
        DispatchEventWith(EVENT_REQUEST_USERDEFINED_TEXT, false, &request);
        pText->SetText(request.strText);
    }
}

// Called by Show with the stage lock held. Both the text and the language id are cleared, since
// the next target may set only one of them.
void CKtvInfoBubbleCtrl::CloseLocked()
{
    DropPlacementListener();
    m_wpCurrentTarget.reset();
    m_varCurrentTargetParams = CKtvVariant();
    m_bHasCurrentTarget = false;
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (libzarn::ITextField* pText = pSet ? TextOf(pSet->wpTextField.lock()) : nullptr) {
        pText->SetText(TKtvString<char>());
        pText->SetTextLangId(TKtvString<char>());
    }
    ResetBubbleObjectsToInitialState();
}

void CKtvInfoBubbleCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    CKtvStageLock stageLock(m_pStage);
    // Needed separately because a delay can be pending while the bubble is closed, when
    // Show(false) is not called.
    CancelTooltip();
    if (m_bVisible)
        Show(false);
}

void CKtvInfoBubbleCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    CKtvStageLock stageLock(pStage);
    m_pStage = pStage;
    // Until SetParentOwnerObject is called again, Show(true) fails on the new stage.
    m_wpParentOwnerObject.reset();
}

void CKtvInfoBubbleCtrl::RegisterInfoBubbleTargetObjects(CKtvInfoBubbleCtrl* pCtrl, libzarn::IDisplayObject* pScope,
                                                         const CKtvVariant& config)
{
    if (!pCtrl || !pScope)
        return;
    if (config.GetType() == CKtvVariant::Type::VECTOR) {
        RegisterInfoBubbleTargetObjectsByList(pCtrl, config, pScope);
        return;
    }
    if (config.GetType() != CKtvVariant::Type::MAP)
        return;
    // The order matters because AddTargetObject replaces the parameters of a known object. If
    // "all" and "landscape" both name the same id, the "landscape" parameters win in landscape.
    if (const CKtvVariant* pAll = dbread::Find(config, "all"))
        RegisterInfoBubbleTargetObjectsByList(pCtrl, *pAll, pScope);
    // The orientation is read once, at registration, so the other list takes effect only when
    // registration is run again after a turn.
    const bool bLandscape =
        libzarn::CDevice::GetInstance()->GetDeviceOrientation() == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    if (const CKtvVariant* pList = dbread::Find(config, bLandscape ? "landscape" : "portrait"))
        RegisterInfoBubbleTargetObjectsByList(pCtrl, *pList, pScope);
}

void CKtvInfoBubbleCtrl::RegisterInfoBubbleTargetObjectsByList(CKtvInfoBubbleCtrl* pCtrl, const CKtvVariant& list,
                                                               libzarn::IDisplayObject* pScope)
{
    libzarn::IStage* pStage = pScope ? pScope->GetStage() : nullptr;
    if (!pCtrl || !pStage || list.GetType() != CKtvVariant::Type::VECTOR)
        return;
    for (const std::shared_ptr<CKtvVariant>& spElement : list.AsVector()) {
        const CKtvVariant* pParams = spElement ? dbread::Find(*spElement, "params") : nullptr;
        const TKtvString<char> strId = spElement ? dbread::String(dbread::Find(*spElement, "id")) : TKtvString<char>();
        // An element without "params" is skipped even if its object exists; an empty "params"
        // value is enough to register it.
        if (!pParams || strId.empty())
            continue;
        // The result of AddTargetObject is not checked, so an object that is not touchable at this
        // moment is silently left out.
        if (libzarn::IDisplayObject* pObject = pStage->GetDisplayObject(strId, pScope))
            pCtrl->AddTargetObject(pObject, *pParams);
    }
}

} // namespace ktvpokerlib
