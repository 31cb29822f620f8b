// Tournament breaks at the table: the break notice, the hand-over between the simple and the advanced break
// popups and the rebuy/add-on popup, the delayed opening after the rebuy/add-on popup closed, the opening by a
// table update while enough of the break remains, and the end of the break with the next hand.

#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"

#include <algorithm>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/tournament/CKtvPokerMttBreakAdvancedPopup.h"
#include "pokerlib/table/tournament/CKtvPokerMttBreakSimplePopup.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

constexpr int32_t kShowdownStreet = 4;
constexpr int64_t kMaxBreakSeconds = 24 * 60 * 60;

} // namespace

uint64_t CMttPokerTableLibBase::ClampedBreakEnd(const CKtvVariant& payload)
{
    const int64_t llNow = std::max<int64_t>(0, CDateTimeUtil::GetTimestamp());
    const CKtvVariant* pContinues = dbread::Find(payload, "continues");
    const int64_t llContinues = dbread::IsNumber(pContinues) ? dbread::Int64(pContinues) : 0;
    return static_cast<uint64_t>(std::clamp<int64_t>(llContinues, 0, llNow + kMaxBreakSeconds));
}

void CMttPokerTableLibBase::HandleBreakNotify(const CKtvVariant& payload)
{
    if (dbread::String(dbread::Find(payload, "breaktype")) != "break")
        return;
    m_break.bOnBreak = true;
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const int32_t nStreet = pState ? pState->GetStreet() : 0;
    if (nStreet != kShowdownStreet || IsSpectatingTable()) {
        if (!m_break.bOpenedOnLoad) {
            m_break.bDuringHand = true;
            ShowBreakSimplePopupWithContinuesValue(payload);
        }
        return;
    }
    m_break.bDuringHand = false;
    if (IsRebuyAddonPopupShown())
        ShowBreakSimplePopupWithContinuesValue(payload);
    else
        PostToMainStage(ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW, CKtvVariant());
}

void CMttPokerTableLibBase::ShowBreakSimplePopupWithContinuesValue(const CKtvVariant& payload)
{
    m_uBreakCountdownEnd = ClampedBreakEnd(payload);
    ShowSimpleBreakPopup();
}

void CMttPokerTableLibBase::ShowSimpleBreakPopup()
{
    // Made and shown by its row (111282), which also hides the advanced popup: this runs inside a state update,
    // under the game stage's lock, where registering a view (the handlers' lock) would invert their order.
    PostToMainStage(ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP, CKtvVariant());
}

void CMttPokerTableLibBase::OnSimpleBreakPopupShowRequested()
{
    CreateBreakSimplePopup();
    if (!m_spBreakSimplePopup)
        return;
    ShowBreakSimplePopupNow();
    if (m_spBreakAdvancedPopup && m_spBreakAdvancedPopup->GetVisible())
        m_spBreakAdvancedPopup->Show(false);
}

bool CMttPokerTableLibBase::RectanglesOverlap(const libzarn::TRect<int>& rcA, const libzarn::TRect<int>& rcB)
{
    if (rcA.GetWidth() == 0 || rcA.GetHeight() == 0 || rcB.GetWidth() == 0 || rcB.GetHeight() == 0)
        return false;
    return rcA.left < rcB.right && rcB.left < rcA.right && rcA.top < rcB.bottom && rcB.top < rcA.bottom;
}

void CMttPokerTableLibBase::OpenAdvancedBreakPopup()
{
    CreateBreakAdvancedPopupInstance();
    if (m_spBreakAdvancedPopup) {
        // Told before showing: a popup the player opened stays to the break's very end.
        if (m_break.bOpenedManually)
            m_spBreakAdvancedPopup->SetOpenedManually(true);
        if (m_spBreakAdvancedPopup->Show(true) && m_spBreakSimplePopup && m_spBreakSimplePopup->GetVisible())
            m_spBreakSimplePopup->Show(false);
        // The break's popup stands alone (or is about to, once the break's end is known): the information and
        // hand-ranking popups go.
        HideTournamentInfoAndHandRankingPopups();
    }
    m_break.bOpenedManually = false;
}

void CMttPokerTableLibBase::OnAdvancedBreakPopupClosed()
{
    ShowSimpleBreakPopup();
    m_break.bOpenedOnLoad = false;
}

void CMttPokerTableLibBase::OnSimpleBreakPopupRequested()
{
    if (IsSpectatingTable() || IsRebuyAddonPopupShown())
        return;
    PostToMainStage(ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW, CKtvVariant());
    m_break.bOpenedManually = true;
    m_break.bOpenedOnLoad = false;
}

void CMttPokerTableLibBase::OnRebuyAddonPopupHidden()
{
    if (!m_break.bOnBreak || m_break.bDuringHand)
        return;
    ScheduleAdvancedBreak();
    m_break.bDelayPending = true;
}

void CMttPokerTableLibBase::ShowBreakAdvancedPopupDelayCall(const CKtvVariant& /*payload*/)
{
    CancelAdvancedBreak();
    if (m_break.bOnBreak && !IsSpectatingTable() && (!m_break.bOpenedOnLoad || m_bAdvancedPopupOnLoadDuringBreak))
        PostToMainStage(ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW, CKtvVariant());
    m_break.bDelayPending = false;
}

void CMttPokerTableLibBase::HandleServerMsgTUpdate(const CKtvVariant& payload)
{
    CKtvPokerTableBase::HandleServerMsgTUpdate(payload);
    m_break.bDuringHand = false;
    if (IsSpectatingTable() || !m_break.bOnBreak || m_break.bOpenedOnLoad || m_break.bDelayPending ||
        m_break.bAdvancedShown || IsRebuyAddonPopupShown())
        return;
    CKtvVariant tournament;
    if (!ReadTournament(tournament))
        return;
    const CKtvVariant* pEnds = dbread::Find(tournament, "breakEnds");
    const uint64_t uEnds = dbread::IsNumber(pEnds) ? dbread::UInt64(pEnds) : 0;
    const uint64_t uNow = static_cast<uint64_t>(std::max<int64_t>(0, CDateTimeUtil::GetTimestamp()));
    if (uEnds != 0 && uEnds > uNow && uEnds - uNow > m_uNoAdvancedBreakBeforeEndSeconds)
        PostToMainStage(ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW, CKtvVariant());
}

int CMttPokerTableLibBase::OnHandlerMessageTableStateChanged(const CKtvVariant& payload)
{
    const int nResult = CKtvPokerTableBase::OnHandlerMessageTableStateChanged(payload);
    if (nResult == 0 && m_break.bDuringHand)
        UpdateRealVisibilityOfTheBreakSimplePopup();
    return nResult;
}

void CMttPokerTableLibBase::OnNewHandStarted()
{
    HideBreakPopupsAtHandEnd();
    if (!(m_break.bOnBreak && m_break.bDuringHand)) {
        m_break.bOnBreak = false;
        m_break.bOpenedOnLoad = false;
        m_break.bAdvancedShown = false;
    }
    if (!IsSpectatingTable() && m_bOnTheBubble && m_settingsCache.GetMttItmBubbleEnabled())
        PostToMainStage(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START, CKtvVariant());
    // The jackpot-bounty elimination scene comes with the table widgets.
}

} // namespace ktvpokerlib
