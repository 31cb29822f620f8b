/*
 * Shows a one-line tournament notice, or a countdown, on objects bound per stage.
 * ShowByPayloadData opens it by turning the payload's type into m_nKind, and SetupUIElements fills
 * the text from that kind, which is also how a language change or rotation restores it.
 * SetCounterEndTime stores an end and starts the timer, whose messages reach OnTimerTick through
 * OnMessage while m_bShown is true. A new hand, a reached end or Show(false) hides the notice and
 * clears the kind and end time.
 */
#include "pokerlib/table/tournament/CKtvPokerMttNotificationSimplePopup.h"

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

using viewlookups::SetVisible;

// A missing type, one that is not a string or an unknown word gives NOTICE_NONE, and
// ShowByPayloadData then leaves a notice already on screen as it is.
int32_t KindOf(const CKtvVariant& payload)
{
    const CKtvVariant* pType = dbread::Find(payload, "type");
    if (!pType || pType->GetType() != CKtvVariant::Type::STRING)
        return CKtvPokerMttNotificationSimplePopup::NOTICE_NONE;
    const TKtvString<char> strType = pType->AsString();
    if (strType == "waitforplayers")
        return CKtvPokerMttNotificationSimplePopup::NOTICE_WAIT_FOR_PLAYERS;
    if (strType == "handforhand")
        return CKtvPokerMttNotificationSimplePopup::NOTICE_HAND_FOR_HAND;
    return CKtvPokerMttNotificationSimplePopup::NOTICE_NONE;
}

} // namespace

CKtvPokerMttNotificationSimplePopup::CKtvPokerMttNotificationSimplePopup()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pLangLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
}

CKtvPokerMttNotificationSimplePopup::~CKtvPokerMttNotificationSimplePopup() = default;

bool CKtvPokerMttNotificationSimplePopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                                 CKtvObject*)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    if (!pStage || !container->GetID() || !*container->GetID())
        return false;
    m_strBaseName = container->GetID();
    m_bShown = container->GetVisible();
    m_pStage = pStage;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    return true;
}

void CKtvPokerMttNotificationSimplePopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_sets.Select(pStage);
    // bBound marks the lookup itself as done, so a stage that lacks some of the objects is not
    // searched again. Pointers may stay null and are checked before use, directly or through their
    // text field.
    if (!set.bBound) {
        set.bBound = true;
        const std::string strBase = m_strBaseName.c_str();
        set.pRoot = pStage->GetDisplayObject(strBase);
        set.pTextObject = pStage->GetDisplayObject(strBase + "Text");
        set.pText = viewlookups::AsText(set.pTextObject);
        set.pTextRemainingObject = pStage->GetDisplayObject(strBase + "TextRemaining");
        set.pTextRemaining = viewlookups::AsText(set.pTextRemainingObject);
    }
    m_pSet = &set;
}

bool CKtvPokerMttNotificationSimplePopup::ShowByPayloadData(const CKtvVariant& payload)
{
    const int32_t nKind = KindOf(payload);
    if (nKind == NOTICE_NONE || !m_pStage)
        return false;
    // A second payload may replace a notice that is still shown. The old end time and timer go
    // first, so an earlier countdown does not run on under the new text.
    m_nKind = nKind;
    m_uEndTime = 0;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    if (m_pSet->pRoot)
        m_pSet->pRoot->SetTimer(0, false);
    SetupUIElements();
    m_bShown = true;
    SetVisible(m_pSet->pRoot, true);
    return true;
}

bool CKtvPokerMttNotificationSimplePopup::Show(bool bShow)
{
    // A repeated hide returns false and touches nothing, which lets SetCounterEndTime and
    // OnTimerTick call this without checking the state.
    if (bShow || !m_bShown || !m_pSet)
        return false;
    CKtvStageLock lock(m_pStage);
    if (m_pSet->pRoot) {
        m_pSet->pRoot->SetTimer(0, false);
        m_pSet->pRoot->SetVisible(false);
    }
    m_nKind = NOTICE_NONE;
    m_uEndTime = 0;
    m_bShown = false;
    return true;
}

void CKtvPokerMttNotificationSimplePopup::SetupUIElements()
{
    TKtvString<char> strText;
    if (m_pLangLocalizer && m_nKind == NOTICE_WAIT_FOR_PLAYERS)
        strText = m_pLangLocalizer->GetText("table.tournament.notify.waitForPlayers", false);
    else if (m_pLangLocalizer && m_nKind == NOTICE_HAND_FOR_HAND)
        strText = m_pLangLocalizer->GetText("table.tournament.notify.handForHand", false);
    // pText is made from pTextObject, so this check also covers the object used below.
    if (!m_pSet || !m_pSet->pText)
        return;
    if (m_nKind == NOTICE_WAIT_FOR_PLAYERS || m_nKind == NOTICE_HAND_FOR_HAND) {
        m_pSet->pText->SetText(strText);
        SetVisible(m_pSet->pTextRemainingObject, false);
        m_pSet->pTextObject->SetVisible(true);
    } else if (m_nKind == NOTICE_NONE) {
        m_pSet->pTextObject->SetVisible(false);
    }
}

void CKtvPokerMttNotificationSimplePopup::SetCounterEndTime(uint64_t uEnd)
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    // The cap keeps an end above INT64_MAX from turning negative in the cast and counting as past.
    // At 1000 an end of 1000 hides the notice, while 1001 starts the timer.
    if (uEnd == 0 || static_cast<int64_t>(std::min<uint64_t>(uEnd, INT64_MAX)) <= nNow) {
        Show(false);
        return;
    }
    // Visibility is not changed here, and OnMessage ignores ticks while m_bShown is false, so the
    // countdown is drawn on a notice that is already showing.
    m_uEndTime = uEnd;
    if (m_pSet && m_pSet->pRoot)
        m_pSet->pRoot->SetTimer(TIMER_MS, true);
}

void CKtvPokerMttNotificationSimplePopup::OnTimerTick()
{
    const int64_t nEnd = static_cast<int64_t>(std::min<uint64_t>(m_uEndTime, INT64_MAX));
    const int64_t nLeft = nEnd - CDateTimeUtil::GetTimestamp();
    // A tick that finds no end time hides the notice too, the same as one at or after the end.
    if (m_uEndTime == 0 || nLeft <= 0) {
        Show(false);
        return;
    }
    if (!m_pSet || !m_pSet->pTextRemaining || !m_pLangLocalizer)
        return;
    CKtvStageLock lock(m_pStage);
    m_pSet->pTextRemaining->SetText(FormatStringWithTags(
        m_pLangLocalizer->GetText("table.tournament.notify.break", false).c_str(),
        CDateTimeUtil::FormatTimeLeft(nLeft, false, true).c_str()));
    m_pSet->pTextRemainingObject->SetVisible(true);
}

int CKtvPokerMttNotificationSimplePopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    if (!m_bShown || !m_pSet)
        return MESSAGE_PASSED_ON;
    // Hiding does not consume this message: it is still reported as passed on, unlike a timer tick
    // of the root.
    if (nId == ZRM_KTVPOKERLIB_TABLE_NEW_HAND_STARTED && pSender) {
        Show(false);
    } else if (nId == libzarn::ZRM_STAGE_TIMER && pSender && pSender == m_pSet->pRoot) {
        OnTimerTick();
        return MESSAGE_CONSUMED;
    } else if (nId == libzarn::ZRM_LANGUAGE_CHANGED && !pSender) {
        CKtvStageLock lock(m_pStage);
        SetupUIElements();
    }
    return MESSAGE_PASSED_ON;
}

void CKtvPokerMttNotificationSimplePopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bShown || !m_pSet || !m_pSet->pRoot)
        return;
    // Stops the timer on the old stage's root while m_pSet still points to it.
    m_pSet->pRoot->SetTimer(0, false);
    m_pSet->pRoot->SetVisible(false);
}

void CKtvPokerMttNotificationSimplePopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                               libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Stored before the visibility test, so a notice opened after a rotation while hidden binds to
    // the new stage.
    m_pStage = pStage;
    if (!m_bShown)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    // m_nKind survives the rotation, and the new stage's text field is filled from it.
    SetupUIElements();
    SetVisible(m_pSet->pRoot, true);
}

} // namespace ktvpokerlib
