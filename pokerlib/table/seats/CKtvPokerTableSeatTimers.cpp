/*
 * Runs one seat's turn timer, time-bank countdown, status icons and time-to-act alert. Player
 * records enter through OnPlayerData, which recognises a new turn by its deadline, starts or stops
 * the timers, then sets the icons and lays them out. The time bank works from a deadline and
 * recomputes the time left on each stage timer message that OnMessage receives. The alert is a
 * delayed call that only posts a message to the seat's root; a serial shared by scheduling,
 * cancelling and receiving lets OnMessage ignore an outdated one. Bind must come first, since it
 * supplies the stage, the root and the objects.
 */
#include "pokerlib/table/seats/CKtvPokerTableSeatTimers.h"

#include <algorithm>

#include "framework/animation/IJuggler.h"
#include "framework/app/IDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/bars/CKtvPokerPlayerTurnTimer.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatChildrenPatterns.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableTagAct.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/state/CKtvPokerTableTagPturn.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

using Patterns = CKtvPokerTableSeatChildrenPatterns;

// A missing parent gives null, so the time-bank text is simply absent when its group is.
std::shared_ptr<libzarn::IDisplayObject> Find(libzarn::IDisplayObject* pFrom, const Patterns::Path& path)
{
    if (!pFrom || path.empty())
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIntArrayPattern(pFrom, path);
}

libzarn::IAnimation* AnimationOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IAnimation*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                   : nullptr;
}

} // namespace

// All time arithmetic here reads m_now, so deadlines and remaining times come from the same clock.
CKtvPokerTableSeatTimers::CKtvPokerTableSeatTimers(IKtvPokerTable* pTable)
    : m_pTable(pTable), m_now([] { return Clock::now(); })
{
}

CKtvPokerTableSeatTimers::~CKtvPokerTableSeatTimers()
{
    // The text object is shared and may outlive this one, so its repeating timer is stopped here,
    // not left to tick on.
    CancelAlert();
    if (m_spTimeBankText)
        m_spTimeBankText->SetTimer(0, false);
}

void CKtvPokerTableSeatTimers::Bind(libzarn::IStage* pStage, const ObjectPtr& spRoot, const Patterns* pPatterns)
{
    m_pStage = pStage;
    // Held weakly, so neither this object nor a waiting alert keeps the seat's root alive.
    m_wpRoot = spRoot;
    if (!spRoot || !pPatterns)
        return;
    const Patterns::SOrientation& paths = pPatterns->For(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    libzarn::IDisplayObject* pRoot = spRoot.get();
    m_spTurnTimer = std::dynamic_pointer_cast<CKtvPokerPlayerTurnTimer>(Find(pRoot, paths.m_arrPaths[Patterns::TURN_TIMER]));
    m_spStatusContainer = Find(pRoot, paths.m_arrPaths[Patterns::STATUS_INDICATORS_CONTAINER]);
    m_spSitOutIcon = Find(pRoot, paths.m_arrPaths[Patterns::SITOUT_INDICATOR_IMAGE]);
    m_spTimeBankGroup = Find(pRoot, paths.m_arrPaths[Patterns::TIMEBANK_INDICATOR_GROUP]);
    // The time-bank text is found under its group.
    m_spTimeBankText = std::dynamic_pointer_cast<libzarn::CTextField>(
        Find(m_spTimeBankGroup.get(), paths.m_arrPaths[Patterns::TIMEBANK_INDICATOR_TEXT]));
    m_spDisconnectedIcon = Find(pRoot, paths.m_arrPaths[Patterns::DISCONNECTED_INDICATOR_ANIMATION]);
    // No turn runs before the first record.
    if (m_spTurnTimer)
        m_spTurnTimer->SetVisible(false);
}

void CKtvPokerTableSeatTimers::Configure(const CKtvVariant& commonConfig)
{
    // Without a numeric "spread" the current spacing stays.
    const CKtvVariant* pIcons = dbread::Find(commonConfig, "turn_mode_icons");
    if (const CKtvVariant* pSpread = pIcons ? dbread::Find(*pIcons, "spread") : nullptr; dbread::IsNumber(pSpread))
        m_nSpread = dbread::Int(pSpread);
}

libzarn::IJuggler* CKtvPokerTableSeatTimers::Juggler() const
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

// Decides whether a record with no time left really ends the turn. Leaving play, a missing table
// state or a new hand ends it. Otherwise it takes evidence from the tag data: the turn has gone to
// another seat, this seat has acted, or a winner is final. For seat 3, turn data naming seat 5
// ends the turn, while an action by seat 5 does not. With no tag data the timer keeps running.
bool CKtvPokerTableSeatTimers::TurnEnds(const CKtvPokerTableDataPlayerState& player) const
{
    if (!player.IsInPlay())
        return true;
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    if (!pState)
        return true;
    if (pState->IsNewHand())
        return true;
    const std::shared_ptr<CKtvPokerTableTagData> spTag = pState->GetTagData();
    if (!spTag)
        return false;
    const int32_t nSeat = player.GetServerSideSeatPosition();
    if (const CKtvPokerTableTagPturn* pTurn = spTag->GetPlayerTurnData(); pTurn && pTurn->GetServerSideIndex() != nSeat)
        return true;
    if (const CKtvPokerTableTagAct* pAct = spTag->GetActData(); pAct && pAct->GetServerSideIndex() == nSeat)
        return true;
    return spTag->GetFinishedWinnerData() != nullptr;
}

void CKtvPokerTableSeatTimers::OnPlayerData(const CKtvPokerTableDataPlayerState& player, bool bHero, bool bAvatarLeft)
{
    // A negative time becomes 0 and is treated as no time given.
    const int32_t nSeconds = std::clamp(player.GetTimeToAct(), 0, MAX_TIME_TO_ACT_S);
    const int32_t nTurnMode = player.GetTurnMode();
    if (nSeconds >= 1) {
        // A record with no deadline of its own gets one computed from its whole seconds.
        Clock::time_point deadline = player.GetChronoTimeToAct();
        if (deadline == Clock::time_point())
            deadline = m_now() + std::chrono::seconds(nSeconds);
        // The table calls every seat on every change: only a new turn restarts the timer.
        const bool bNewTurn = !m_bTurnShown || deadline != m_tpTurnDeadline;
        if (bNewTurn)
            StartTurn(nSeconds, nTurnMode, deadline, bHero);
        // Only other players' seats show the countdown. It starts with a new turn, or within the
        // same turn if it is not ticking yet.
        if (!bHero && nTurnMode == TURN_MODE_TIME_BANK && (bNewTurn || !m_bTimeBankTicking)) {
            if (m_spTimeBankGroup)
                m_spTimeBankGroup->SetVisible(true);
            // The order matters: the activation sets a deadline from whole seconds, and the exact
            // one then replaces it. With 30 seconds given but 28.4 really left, the first value is
            // 30 and the extra tick corrects it to 29.
            ActivateTimeBankTimer(static_cast<uint32_t>(nSeconds));
            m_tpTimeBankDeadline = deadline;
            OnTimeBankTimerTick();
        }
    } else if (m_bTurnShown && TurnEnds(player)) {
        // Reached only when TurnEnds agrees, so a record that merely lacks a time does not stop a
        // running turn.
        StopTurn();
        HideTimeBank();
    }
    // Comes before the layout because the layout skips hidden icons and this step changes which
    // ones are visible.
    ApplyTurnMode(nTurnMode);
    LayoutStatusIcons(bAvatarLeft);
}

// The time-bank mode does not hide the countdown that OnPlayerData may have just started. A mode
// not listed here leaves the icons as they are.
void CKtvPokerTableSeatTimers::ApplyTurnMode(int32_t nTurnMode)
{
    switch (nTurnMode) {
    case TURN_MODE_DISCONNECTED:
        HideTimeBank();
        SetDisconnectedTurnModeIconVisible(true);
        break;
    case TURN_MODE_NORMAL:
    case TURN_MODE_NORMAL_AGAIN:
        HideTimeBank();
        SetDisconnectedTurnModeIconVisible(false);
        break;
    case TURN_MODE_TIME_BANK:
        SetDisconnectedTurnModeIconVisible(false);
        break;
    default:
        break;
    }
}

void CKtvPokerTableSeatTimers::StartTurn(int32_t nSeconds, int32_t nTurnMode, Clock::time_point deadline, bool bHero)
{
    m_bTurnShown = true;
    // Remembered as the mark of this turn: later records with the same deadline do not restart the
    // timer.
    m_tpTurnDeadline = deadline;
    if (m_spTurnTimer) {
        if (m_spTurnTimer->IsRunning())
            m_spTurnTimer->StopTimer();
        m_spTurnTimer->SetVisible(true);
        // The timer takes milliseconds: 15 seconds become 15000.
        m_spTurnTimer->SetTimeout(static_cast<long long>(nSeconds) * 1000);
        m_spTurnTimer->StartTimer();
    }
    const bool bSpectating = m_pTable && m_pTable->IsSpectatingTable();
    // Only the hero is alerted, on his normal time and not while spectating. Any other turn
    // cancels an alert still waiting from before.
    if (bHero && nTurnMode != TURN_MODE_TIME_BANK && !bSpectating)
        ScheduleAlert(deadline);
    else
        CancelAlert();
}

void CKtvPokerTableSeatTimers::StopTurn()
{
    // With the flag cleared, the next record that carries a time counts as a new turn, whatever
    // its deadline.
    m_bTurnShown = false;
    m_tpTurnDeadline = Clock::time_point();
    if (m_spTurnTimer)
        m_spTurnTimer->SetVisible(false);
    CancelAlert();
}

void CKtvPokerTableSeatTimers::ScheduleAlert(Clock::time_point deadline)
{
    CancelAlert();
    libzarn::IJuggler* pJuggler = Juggler();
    if (!pJuggler)
        return;
    // With 20 seconds left and a lead of five, the call is delayed by 15000 ms.
    const long long llLeftMs = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - m_now()).count();
    // A delay of 0 or less (a turn of five seconds or less) fires on the next frame.
    const long long llDelay = std::max(0LL, llLeftMs - ALERT_BEFORE_MS);
    // Taken after CancelAlert has raised it, so it stays valid until the next cancel or schedule.
    const uint64_t uSerial = m_uAlertSerial;
    std::weak_ptr<libzarn::IDisplayObject> wpRoot = m_wpRoot;
    // The juggler calls from the render thread: only a message to the seat's stage leaves it.
    m_spAlertCall = pJuggler->DelayCall(
        [wpRoot, uSerial](const CKtvVariant&) {
            if (std::shared_ptr<libzarn::IDisplayObject> spRoot = wpRoot.lock())
                spRoot->PostFrameworkMessage(ZRM_KTVPOKERLIB_SEAT_INTERNAL_TIME_TO_ACT_ALERT,
                                             CKtvVariant(static_cast<uint64_t>(uSerial)));
        },
        llDelay, CKtvVariant());
}

// Dropping the handle cannot take back a message already posted; raising the serial makes
// OnMessage ignore that one.
void CKtvPokerTableSeatTimers::CancelAlert()
{
    m_spAlertCall.reset();
    ++m_uAlertSerial;
}

void CKtvPokerTableSeatTimers::AlertTimeToAct()
{
    // The sound below does not depend on the stage: without one, only the message is skipped.
    if (m_pStage)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_TIME_TO_ACT_ALERT,
                                       CKtvVariant(m_pTable ? m_pTable->GetTableInstance() : TKtvString<char>()));
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerSoundsManager::IID, &pService) && pService)
        static_cast<IKtvPokerSoundsManager*>(pService)->PlayAlertSound();
}

// The deadline is set before the check for a text, since the tick needs it to show or hide the
// group even on a seat without one. Zero seconds stops the timer and hides the text.
void CKtvPokerTableSeatTimers::ActivateTimeBankTimer(uint32_t uSeconds)
{
    m_llTimeBankSecondsLeft = uSeconds;
    m_tpTimeBankDeadline = m_now() + std::chrono::seconds(uSeconds);
    if (!m_spTimeBankText)
        return;
    if (uSeconds == 0) {
        m_spTimeBankText->SetVisible(false);
        m_spTimeBankText->SetTimer(0, false);
        m_bTimeBankTicking = false;
        return;
    }
    // A running countdown keeps its timer: re-arming it on every record would hold the ticks back.
    if (!m_bTimeBankTicking)
        m_spTimeBankText->SetTimer(1000, true);
    m_bTimeBankTicking = true;
    // Shows the first value at once; the timer's own first tick comes only a second later.
    OnTimeBankTimerTick();
    m_spTimeBankText->SetVisible(m_llTimeBankSecondsLeft > 0);
}

void CKtvPokerTableSeatTimers::OnTimeBankTimerTick()
{
    const long long llLeftMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_tpTimeBankDeadline - m_now()).count();
    // Whole seconds left, rounded up: 30 at the start, 29 after the first second.
    m_llTimeBankSecondsLeft = llLeftMs > 0 ? (llLeftMs + 999) / 1000 : 0;
    const bool bLeft = m_llTimeBankSecondsLeft > 0;
    if (m_spTimeBankGroup)
        m_spTimeBankGroup->SetVisible(bLeft);
    if (!m_spTimeBankText)
        return;
    if (bLeft) {
        m_spTimeBankText->SetText(CDateTimeUtil::FormatTimeLeft(m_llTimeBankSecondsLeft, false, true));
        m_spTimeBankText->SetVisible(true);
    } else {
        m_spTimeBankText->SetVisible(false);
        // The countdown stops its own timer on reaching zero, and the cleared flag lets a later
        // activation arm it again.
        m_spTimeBankText->SetTimer(0, false);
        m_bTimeBankTicking = false;
    }
}

void CKtvPokerTableSeatTimers::HideTimeBank()
{
    // The activation with 0 stops the text's timer; it is skipped when nothing is ticking and the
    // group is already hidden.
    if (m_bTimeBankTicking || (m_spTimeBankGroup && m_spTimeBankGroup->GetVisible()))
        ActivateTimeBankTimer(0);
    if (m_spTimeBankGroup)
        m_spTimeBankGroup->SetVisible(false);
}

void CKtvPokerTableSeatTimers::SetDisconnectedTurnModeIconVisible(bool bVisible)
{
    if (!m_spDisconnectedIcon)
        return;
    if (libzarn::IAnimation* pAnimation = AnimationOf(m_spDisconnectedIcon.get()))
        pAnimation->Play(bVisible);
    m_spDisconnectedIcon->SetVisible(bVisible);
}

void CKtvPokerTableSeatTimers::OnMasterConnectionStateChangeNotify(uint8_t uState)
{
    SetDisconnectedTurnModeIconVisible(uState == 0 || uState == 4);
}

void CKtvPokerTableSeatTimers::LayoutStatusIcons(bool bAvatarLeft)
{
    // Visible icons close up and hidden ones take no slot. With a spread of 20, sit-out and
    // disconnected icons stand at 0 and 20, or at 0 and -20 when the avatar is on the left.
    int x = 0;
    for (const ObjectPtr& spIcon : {m_spSitOutIcon, m_spTimeBankGroup, m_spDisconnectedIcon}) {
        if (!spIcon || !spIcon->GetVisible())
            continue;
        spIcon->SetPosX(x);
        x += bAvatarLeft ? -m_nSpread : m_nSpread;
    }
}

bool CKtvPokerTableSeatTimers::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value)
{
    std::shared_ptr<libzarn::IDisplayObject> spRoot = m_wpRoot.lock();
    // The target must be this seat's own root, so another seat's alert is not taken for this one.
    if (nId == ZRM_KTVPOKERLIB_SEAT_INTERNAL_TIME_TO_ACT_ALERT && pTarget && pTarget == spRoot.get()) {
        // A message with an outdated serial raises no alert but is still consumed.
        if (IsAlertPending() && dbread::IsNumber(&value) && dbread::UInt64(&value) == m_uAlertSerial) {
            // Released before the alert is raised, because the call has done its work.
            m_spAlertCall.reset();
            AlertTimeToAct();
        }
        return true;
    }
    // Stage timers of other objects are passed on unconsumed.
    if (nId == libzarn::ZRM_STAGE_TIMER && pTarget && m_spTimeBankText && pTarget == m_spTimeBankText.get()) {
        OnTimeBankTimerTick();
        return true;
    }
    return false;
}

} // namespace ktvpokerlib
