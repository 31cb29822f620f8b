/*
 * Runs a countdown to the end of a tournament break on a popup bound to the current stage.
 * Show(true) binds the objects, takes the end from the tournament record unless one was set
 * beforehand, and starts a repeating timer. Timer messages return through OnMessage to
 * OnTimerTick, which rewrites the text or hides the popup at the end. Show(false) clears
 * m_uEndTime, so the next opening needs a new end. Rotation stops the timer on the old stage and
 * sets up again on the new one.
 */
#include "pokerlib/table/tournament/CKtvPokerMttBreakSimplePopup.h"

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

// A negative clock reading becomes 0; cast straight to unsigned it would be huge, and ordinary end
// times would look reached.
uint64_t Now()
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    return nNow > 0 ? static_cast<uint64_t>(nNow) : 0;
}

} // namespace

CKtvPokerMttBreakSimplePopup::CKtvPokerMttBreakSimplePopup()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pLangLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    m_pTournamentsTable =
        viewlookups::QueryTable<IKtvPokerDBTournamentsDataTable>(CKtvPokerLibApplicationFactory::GetAppDatabase());
}

CKtvPokerMttBreakSimplePopup::~CKtvPokerMttBreakSimplePopup() = default;

bool CKtvPokerMttBreakSimplePopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    // The id is the prefix of the child names, for instance Break gives BreakTextRemaining, so a
    // container without one cannot be bound.
    if (!pStage || !container->GetID() || !*container->GetID())
        return false;
    m_strBaseName = container->GetID();
    m_bShown = container->GetVisible();
    m_pStage = pStage;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    UpdateLocalizedCache();
    return true;
}

void CKtvPokerMttBreakSimplePopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_sets.Select(pStage);
    // A set without a root is looked up again on the next call. The designed alpha is read at the
    // first binding, before RefreshContainerTransparency can write 0 to the root; reading it later
    // could store that 0 as the design value.
    if (!set.pRoot) {
        set.pRoot = pStage->GetDisplayObject(std::string(m_strBaseName.c_str()));
        set.pTextRemaining =
            viewlookups::AsText(pStage->GetDisplayObject(std::string(m_strBaseName.c_str()) + "TextRemaining"));
        if (set.pRoot)
            set.fDesignedAlpha = set.pRoot->GetAlpha();
    }
    m_pSet = &set;
}

bool CKtvPokerMttBreakSimplePopup::SetCounterEndTime(uint64_t uEnd)
{
    if (!m_pSet || !m_pSet->pRoot)
        return true;
    // An end equal to the current time counts as reached. SetupUIElements also uses this as its
    // check that the stored end still lies ahead.
    if (uEnd != 0 && uEnd > Now()) {
        m_uEndTime = uEnd;
        return true;
    }
    Show(false);
    return false;
}

void CKtvPokerMttBreakSimplePopup::SetShowAsTransparent(bool bTransparent)
{
    if (bTransparent == m_bTransparent)
        return;
    m_bTransparent = bTransparent;
    RefreshContainerTransparency();
}

bool CKtvPokerMttBreakSimplePopup::GetPopupBounds(libzarn::TRect<int>& rcOut)
{
    if (!m_pSet || !m_pSet->pRoot)
        return false;
    m_pSet->pRoot->GetBounds(dynamic_cast<libzarn::IDisplayObject*>(m_pStage), rcOut);
    return true;
}

void CKtvPokerMttBreakSimplePopup::RefreshContainerTransparency()
{
    // While hidden the flag is just remembered. Alpha 0 leaves m_bShown and the timer alone, so
    // the countdown goes on unseen.
    if (!m_bShown || !m_pSet || !m_pSet->pRoot)
        return;
    m_pSet->pRoot->SetAlpha(m_bTransparent ? 0.0f : m_pSet->fDesignedAlpha);
}

void CKtvPokerMttBreakSimplePopup::UpdateTournamentData()
{
    // An end set before opening wins, and the record is not read then. A record without a positive
    // numeric breakEnds leaves 0, which makes the later setup fail.
    if (!m_pTournamentsTable || m_uEndTime != 0 || m_uTournamentId == 0)
        return;
    CKtvVariant record;
    if (!m_pTournamentsTable->GetTournamentData(m_uTournamentId, record))
        return;
    const CKtvVariant* pEnds = dbread::Find(record, "breakEnds");
    if (dbread::IsNumber(pEnds) && dbread::Int64(pEnds) > 0)
        m_uEndTime = dbread::UInt64(pEnds);
}

void CKtvPokerMttBreakSimplePopup::UpdateLocalizedCache()
{
    if (m_pLangLocalizer)
        m_strBreakLabel = m_pLangLocalizer->GetText("table.tournament.notify.break", false);
    // -1 matches no remaining time, so the next tick writes the text even within the same second,
    // as a language change needs.
    m_nLastSeconds = -1;
}

bool CKtvPokerMttBreakSimplePopup::SetupUIElements()
{
    if (!SetCounterEndTime(m_uEndTime) || !OnTimerTick())
        return false;
    if (m_pSet && m_pSet->pRoot)
        m_pSet->pRoot->SetTimer(TIMER_MS, true);
    return true;
}

bool CKtvPokerMttBreakSimplePopup::OnTimerTick()
{
    const uint64_t uNow = Now();
    if (uNow >= m_uEndTime) {
        SetCounterEndTime(0);
        return false;
    }
    // uNow is below m_uEndTime here, so the subtraction cannot wrap: an end of 1000 at 940 gives
    // 60. A second tick within the same second finds m_nLastSeconds unchanged and writes nothing.
    const int64_t nLeft = static_cast<int64_t>(std::min<uint64_t>(m_uEndTime - uNow, INT64_MAX));
    if (m_pSet && m_pSet->pTextRemaining && nLeft != m_nLastSeconds) {
        m_nLastSeconds = nLeft;
        m_pSet->pTextRemaining->SetText(FormatStringWithTags(
            m_strBreakLabel.c_str(), CDateTimeUtil::FormatTimeLeft(nLeft, false, true).c_str()));
    }
    return true;
}

bool CKtvPokerMttBreakSimplePopup::Show(bool bShow)
{
    if (bShow == m_bShown || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    // Set before the setup, because a break that is already over leads to Show(false) from inside
    // it, and that call would return early if m_bShown were still false.
    m_bShown = bShow;
    if (bShow) {
        AssignObjects(m_pStage);
        RefreshContainerTransparency();
        UpdateTournamentData();
        UpdateLocalizedCache();
        if (!SetupUIElements())
            return false;
        viewlookups::SetVisible(m_pSet->pRoot, true);
        return true;
    }
    m_uEndTime = 0;
    m_bTransparent = false;
    if (m_pSet && m_pSet->pRoot) {
        m_pSet->pRoot->SetTimer(0, false);
        m_pSet->pRoot->SetAlpha(m_pSet->fDesignedAlpha);
        m_pSet->pRoot->SetVisible(false);
    }
    return true;
}

int CKtvPokerMttBreakSimplePopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    if (!m_bShown || !m_pSet)
        return MESSAGE_PASSED_ON;
    if (nId == libzarn::ZRM_STAGE_TIMER && pSender && pSender == m_pSet->pRoot) {
        CKtvStageLock lock(m_pStage);
        OnTimerTick();
        return MESSAGE_CONSUMED;
    }
    if (nId == libzarn::ZRM_LCLICK_END && pSender && pSender == m_pSet->pRoot) {
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP_RESULT, CKtvVariant());
        return MESSAGE_CONSUMED;
    }
    if (nId == libzarn::ZRM_LANGUAGE_CHANGED && !pSender) {
        CKtvStageLock lock(m_pStage);
        UpdateLocalizedCache();
        SetupUIElements();
    }
    return MESSAGE_PASSED_ON;
}

void CKtvPokerMttBreakSimplePopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bShown || !m_pSet || !m_pSet->pRoot)
        return;
    // m_pSet still refers to the old stage here, so its timer has to stop before AssignObjects
    // switches the set.
    m_pSet->pRoot->SetTimer(0, false);
    m_pSet->pRoot->SetVisible(false);
    m_pSet->pRoot->SetAlpha(m_pSet->fDesignedAlpha);
}

void CKtvPokerMttBreakSimplePopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    m_pStage = pStage;
    if (!m_bShown)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    RefreshContainerTransparency();
    // A break that ended during the rotation is hidden by the setup, and the root then stays
    // invisible.
    if (SetupUIElements())
        viewlookups::SetVisible(m_pSet->pRoot, true);
}

} // namespace ktvpokerlib
