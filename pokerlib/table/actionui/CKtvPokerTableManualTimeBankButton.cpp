/*
 * Drives one on-screen button through three linked flows: showing and hiding, the countdown, and
 * the request for more time. Show starts a scale-and-fade tween; the end of a pop-out comes back
 * as a numbered stage message, and OnHideComplete hides the container only if that number is still
 * the latest. Two stage timers feed OnMessage: the one on the timer text runs TimerTick, and the
 * one on the container runs CheckAutomaticActivation. Clicks and the automatic path meet in
 * SendTimebankActivation, which latches the hand and action id. Objects are cached per stage, so a
 * rotation only switches m_pSet and restores the state kept in the members.
 */
#include "pokerlib/table/actionui/CKtvPokerTableManualTimeBankButton.h"

#include <algorithm>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiHandRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

constexpr long long kPopMs = 300;
constexpr long long kCountdownTickMs = 500;
// Polling every 200 ms against the 1200 ms lead means the automatic request normally goes out with
// about 1000 to 1200 ms left.
constexpr long long kAutomaticCheckMs = 200;
constexpr int64_t kAutomaticLeadMs = 1200;
// ScheduleAutomaticTimebank still sends slightly after the deadline: -999 ms left is accepted,
// -1000 ms is not.
constexpr int64_t kAutomaticLateMs = -999;

void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

void StopTimer(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    if (spObject)
        spObject->SetTimer(0, false);
}

// Null when the stage, its window or the juggler is missing; callers then do without the
// animation.
libzarn::IJuggler* JugglerOf(libzarn::IStage* pStage)
{
    libzarn::IWindow* pWindow = pStage ? pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

IKtvCommonDBUserSettingsTable* FindUserSettings()
{
    const auto spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    return spDb ? QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*spDb) : nullptr;
}

} // namespace

const CKtvPokerTableManualTimeBankButton::Str CKtvPokerTableManualTimeBankButton::CONTAINER_ID =
    "manualTimebankContainer";

// The settings table is looked up once, here; if it is not available at this moment, the automatic
// time bank stays off for the button's whole life.
CKtvPokerTableManualTimeBankButton::CKtvPokerTableManualTimeBankButton(IKtvPokerTable* pTable)
    : m_pTable(pTable), m_pUserSettings(FindUserSettings())
{
}

CKtvPokerTableManualTimeBankButton::~CKtvPokerTableManualTimeBankButton()
{
    // A completion still queued on the juggler must not reach this button; the juggler's own lock keeps the
    // removal apart from the render thread's step.
    m_spAlive.reset();
    DropTween();
}

std::chrono::steady_clock::time_point CKtvPokerTableManualTimeBankButton::Now() const
{
    return m_fnClock ? m_fnClock() : std::chrono::steady_clock::now();
}

// Refuses a container without a stage or a non-empty ID. The ID is stored before AssignObjects
// runs because the container is looked up by that name, here and again on each later stage.
bool CKtvPokerTableManualTimeBankButton::Create(const ObjectPtr& spContainer, CKtvObject*)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!spContainer || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    m_strContainerName = pszId;
    m_pStage = spContainer->GetStage();
    AssignObjects(m_pStage);
    return true;
}

// Makes pStage's object set the current one. The lookups are done once per stage and repeated only
// while the container has not been found. Sets are held by unique_ptr, so m_pSet stays valid when
// the map gains another stage.
void CKtvPokerTableManualTimeBankButton::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    auto& upSet = m_mapDisplaySets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    if (!upSet->spContainer) {
        auto find = [&](const Str& strName) { return pStage->GetDisplayObjectPtr(std::string(strName.c_str())); };
        upSet->spContainer = find(m_strContainerName);
        upSet->spTimerText = find(CONTAINER_ID + "TimerText");
        upSet->pTimerText = upSet->spTimerText ? static_cast<libzarn::ITextField*>(upSet->spTimerText->QueryInterface(
                                                     libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                               : nullptr;
        upSet->spBadge = find(CONTAINER_ID + "TimerBadge");
        upSet->spImage = find(CONTAINER_ID + "ButtonImage");
        upSet->spButton = find(CONTAINER_ID + "Button");
    }
    // Without a separate image the button itself is animated, and the code below can treat spImage
    // as the thing to pop.
    if (!upSet->spImage)
        upSet->spImage = upSet->spButton;
    m_pSet = upSet.get();
}

// Applies layout properties stored in the container's tag, trying the most specific key first.
// With 6 players and 2 cards it looks for "6p2c", then "6p", then "2c"; the first hit wins and the
// rest are ignored. No match leaves the layout as it is.
void CKtvPokerTableManualTimeBankButton::SetNumHandCardsAndPlayers(int32_t nCards, int32_t nPlayers)
{
    if (!m_pSet || !m_pSet->spContainer)
        return;
    const CKtvVariant& tag = m_pSet->spContainer->GetTag();
    for (const std::string& strKey : {KtvFormatString("%dp%dc", nPlayers, nCards), KtvFormatString("%dp", nPlayers),
                                      KtvFormatString("%dc", nCards)}) {
        if (const CKtvVariant* pEntry = dbread::Find(tag, strKey.c_str())) {
            m_pSet->spContainer->SetPropertiesAsVariant(*pEntry);
            return;
        }
    }
}

// Takes the tween off the juggler before letting go of it, so it is no longer stepped and its
// completion does not fire later. Code that relies on that completion must finish the hide itself,
// as OnBeforeOrientationChanged does.
void CKtvPokerTableManualTimeBankButton::DropTween()
{
    libzarn::IJuggler* pJuggler = JugglerOf(m_pStage);
    if (m_spTween && pJuggler)
        pJuggler->Remove(m_spTween);
    m_spTween.reset();
}

// Grows the image from half size and transparent to full size and opaque. Needs m_pSet to be set;
// the caller holds the stage lock.
void CKtvPokerTableManualTimeBankButton::StartPopIn()
{
    DropTween(); // a pop-out still running would fight the pop-in
    const ObjectPtr& spImage = m_pSet->spImage;
    if (!spImage)
        return;
    m_spTween = std::make_shared<libzarn::CTween>(spImage, kPopMs, libzarn::CTweenTransitions::EASE_OUT_BACK);
    spImage->SetAlpha(0.0f);
    spImage->SetScale(0.5f);
    m_spTween->ScaleTo(1.0);
    m_spTween->Animate("alpha", CKtvVariant(1.0));
    // Stepped on the render thread: the image is written under the stage lock the message thread holds here.
    m_spTween->SetWriteLock(m_pStage);
    if (libzarn::IJuggler* pJuggler = JugglerOf(m_pStage)) {
        pJuggler->Add(m_spTween);
    } else {
        // With no juggler nothing would step the tween, and the image would stay at alpha 0, so
        // the end values are set directly.
        spImage->SetScale(1.0f);
        spImage->SetAlpha(1.0f);
    }
}

// Shrinks and fades the image, then reports the end through a stage message carrying this hide's
// number. If hide 5 is running and Show(true) raises the counter to 6, the message with 5 no
// longer matches and OnHideComplete drops it.
void CKtvPokerTableManualTimeBankButton::StartPopOut()
{
    const long long llNumber = ++m_llHideNumber;
    libzarn::IStage* pStage = m_pStage;
    const std::weak_ptr<int> wpAlive = m_spAlive;
    // The completion runs on the render thread: it only posts to the stage, whose window handles it on the
    // message thread.
    auto fnDone = [wpAlive, pStage, llNumber](const CKtvVariant&) {
        if (wpAlive.lock() && pStage)
            pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_TIMEBANK_INTERNAL_HIDE_DONE, CKtvVariant(llNumber));
    };
    DropTween();
    libzarn::IJuggler* pJuggler = JugglerOf(m_pStage);
    if (!m_pSet->spImage || !pJuggler) {
        // Without an image or juggler the completion is posted at once, so the hide still ends
        // through the same message path.
        fnDone(CKtvVariant());
        return;
    }
    m_spTween = std::make_shared<libzarn::CTween>(m_pSet->spImage, kPopMs, libzarn::CTweenTransitions::EASE_IN);
    m_spTween->ScaleTo(0.8);
    m_spTween->Animate("alpha", CKtvVariant(0.0));
    m_spTween->SetWriteLock(m_pStage);
    m_spTween->RegisterCompleteCallback(fnDone, CKtvVariant());
    pJuggler->Add(m_spTween);
}

// Returns false when there is nothing to do: already shown and not popping out, or already hidden
// or hiding. It takes the stage lock itself, and may be entered with that lock already held, so
// the lock has to allow nesting.
bool CKtvPokerTableManualTimeBankButton::Show(bool bShow)
{
    if (bShow) {
        // A button still popping out (the last turn's) pops in again for the new one.
        if (!m_pStage || !m_pSet || (m_bShown && !m_bHiding))
            return false;
        m_pStage->Lock();
        AssignObjects(m_pStage);
        CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
        if (pState)
            SetNumHandCardsAndPlayers(pState->GetHandCardsCount(), pState->GetSeatsCount());
        StartPopIn();
        // Must come before ScheduleAutomaticTimebank below, which does nothing while the button is
        // disabled. A button from an earlier turn may still be disabled by that turn's request.
        if (m_pSet->spButton)
            m_pSet->spButton->SetEnabled(!IsLatchedForCurrentTurn());
        SetVisible(m_pSet->spContainer, true);
        m_bShown = true;
        m_bHiding = false;
        ++m_llHideNumber; // a pop-out still running no longer hides the button
        // May send the request right away if the hero has 1200 ms or less left. Does nothing when
        // called through Activate, because a countdown is then already running.
        ScheduleAutomaticTimebank(false);
        m_pStage->Unlock();
        return true;
    }
    if (!m_bShown || m_bHiding || !m_pStage || !m_pSet)
        return false;
    m_pStage->Lock();
    // During a rotation m_bShown is left set, so OnOrientationChanged can bring the button back on
    // the new stage. The action panel clears its turn while rotating and calls Show(false) here;
    // only the automatic check is cancelled then.
    if (!m_bRotating) {
        m_bHiding = true;
        StartPopOut();
        SetVisible(m_pSet->spTimerText, false);
        StopTimer(m_pSet->spTimerText);
        StopTimer(m_pSet->spContainer);
        SetVisible(m_pSet->spBadge, false);
        m_nActiveSeconds = 0;
    }
    ScheduleAutomaticTimebank(true);
    m_pStage->Unlock();
    return true;
}

// Runs inside OnMessage, which already holds the same stage lock, so the lock below is a nested
// one. A number that is not the latest belongs to a hide that was overtaken by a new Show or a
// rotation.
void CKtvPokerTableManualTimeBankButton::OnHideComplete(const CKtvVariant& argument)
{
    if (dbread::Int64(&argument) != m_llHideNumber || !m_pStage)
        return;
    m_pStage->Lock();
    m_spTween.reset();
    if (m_pSet)
        SetVisible(m_pSet->spContainer, false);
    m_bShown = false;
    m_bHiding = false;
    m_pStage->Unlock();
}

void CKtvPokerTableManualTimeBankButton::Activate(uint32_t uSeconds)
{
    // m_nActiveSeconds keeps the granted total, not the remainder: 5000 seconds become 3600 and
    // stay 3600 until the countdown ends.
    m_nActiveSeconds = static_cast<int32_t>(std::min(uSeconds, MAX_SECONDS));
    if (m_nActiveSeconds != 0) {
        if (!m_pStage || !m_pSet || !m_pSet->spTimerText)
            return;
        m_pStage->Lock();
        m_pSet->spTimerText->SetTimer(kCountdownTickMs, true);
        // The start time has to be set before the first TimerTick, which measures from it;
        // otherwise the first text would be computed from an earlier activation.
        m_tpActivation = Now();
        TimerTick();
        SetVisible(m_pSet->spTimerText, true);
        m_pStage->Unlock();
    }
    // For a button already on screen this changes nothing and the new countdown simply runs on;
    // for one popping out it pops in again. Zero seconds hides it.
    Show(m_nActiveSeconds != 0);
}

// Computes the remainder from the clock on each tick, so late or lost ticks do not add up to an
// error. With 30 seconds granted and 12.7 elapsed, the elapsed time is cut to 12 and the text
// shows 18; once 30 full seconds have passed, the total drops to 0, text and badge disappear and
// the timer stops.
void CKtvPokerTableManualTimeBankButton::TimerTick()
{
    if (!m_pSet)
        return;
    const int64_t llElapsed = std::chrono::duration_cast<std::chrono::seconds>(Now() - m_tpActivation).count();
    if (m_nActiveSeconds <= llElapsed)
        m_nActiveSeconds = 0;
    SetVisible(m_pSet->spBadge, m_nActiveSeconds > 0);
    if (m_nActiveSeconds > 0) {
        if (m_pSet->pTimerText)
            m_pSet->pTimerText->SetText(CDateTimeUtil::FormatTimeLeft(m_nActiveSeconds - llElapsed, false, true));
        SetVisible(m_pSet->spTimerText, true);
    } else {
        SetVisible(m_pSet->spTimerText, false);
        StopTimer(m_pSet->spTimerText);
    }
}

// The latch needs no reset between turns: as soon as the hand id or the action id differs from the
// stored pair, it no longer applies.
bool CKtvPokerTableManualTimeBankButton::IsLatchedForCurrentTurn() const
{
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    return m_bLatched && pState && pState->GetHandID() == m_uLatchedHand && pState->GetAId() == m_nLatchedAid;
}

// Stops the automatic check first, so a click and the timer cannot both ask. The latch is set only
// when ManualTB reports success; after a failed send the button stays enabled and a click can try
// again.
bool CKtvPokerTableManualTimeBankButton::SendTimebankActivation()
{
    ScheduleAutomaticTimebank(true);
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    if (!pState || IsLatchedForCurrentTurn())
        return false;
    const uint64_t uHand = pState->GetHandID();
    const int32_t nAid = pState->GetAId();
    const bool bSent = pokerapi::hand::ManualTB(uHand, nAid, m_pTable->GetCurrentHandJid());
    if (bSent) {
        m_bLatched = true;
        m_uLatchedHand = uHand;
        m_nLatchedAid = nAid;
    }
    if (m_pSet && m_pSet->spButton)
        m_pSet->spButton->SetEnabled(!bSent);
    return bSent;
}

// A missing settings table or a missing value counts as off.
bool CKtvPokerTableManualTimeBankButton::IsAutomaticTimebankOn() const
{
    CKtvVariant value;
    return m_pUserSettings && m_pUserSettings->GetValue("automaticTimebank", value) && dbread::Bool(&value);
}

// GetTimeToAct only tells whether a turn is running; the remainder comes from the deadline on the
// steady clock and is negative once that has passed. On false llLeft is left untouched.
bool CKtvPokerTableManualTimeBankButton::HeroMillisecondsLeft(int64_t& llLeft) const
{
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    const CKtvPokerDataTableState::SeatPtr spHero = pState ? pState->GetLocalPlayerData() : nullptr;
    if (!spHero || spHero->GetTimeToAct() <= 0)
        return false;
    llLeft = std::chrono::duration_cast<std::chrono::milliseconds>(spHero->GetChronoTimeToAct() - Now()).count();
    return true;
}

// Cancelling only stops the polling timer. Otherwise the time left decides: 5000 ms starts
// polling, 1200 ms sends at once, -999 ms still sends, and -1000 ms does nothing. A running
// countdown or a disabled button prevents both.
void CKtvPokerTableManualTimeBankButton::ScheduleAutomaticTimebank(bool bCancel)
{
    if (!m_pSet)
        return;
    if (bCancel) {
        StopTimer(m_pSet->spContainer);
        return;
    }
    if (!IsAutomaticTimebankOn() || !m_pSet->spButton || !m_pSet->spButton->GetEnabled() || m_nActiveSeconds != 0)
        return;
    int64_t llLeft = 0;
    if (!HeroMillisecondsLeft(llLeft))
        return;
    if (llLeft > kAutomaticLeadMs) {
        if (m_pSet->spContainer)
            m_pSet->spContainer->SetTimer(kAutomaticCheckMs, true);
    } else if (llLeft >= kAutomaticLateMs) {
        SendTimebankActivation();
    }
}

void CKtvPokerTableManualTimeBankButton::CheckAutomaticActivation()
{
    int64_t llLeft = 0;
    // A check queued before the request went out finds the button disabled and sends nothing.
    if (!m_pSet->spButton || !m_pSet->spButton->GetEnabled()) {
        StopTimer(m_pSet->spContainer);
        return;
    }
    // With checks at 1300 and 1100 ms left, the first does nothing and the second sends;
    // SendTimebankActivation then stops the timer.
    if (HeroMillisecondsLeft(llLeft) && llLeft <= kAutomaticLeadMs)
        SendTimebankActivation();
}

// Messages of other kinds are turned away before the lock is taken. A result of 0 means handled,
// -1 means not handled.
int CKtvPokerTableManualTimeBankButton::OnMessage(libzarn::IDisplayObject* pTarget, int nId,
                                                  const CKtvVariant& payload)
{
    const bool bOwnKind = nId == ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED || nId == libzarn::ZRM_LCLICK_END ||
                          nId == libzarn::ZRM_STAGE_TIMER || nId == ZRM_KTVPOKERLIB_TIMEBANK_INTERNAL_HIDE_DONE;
    if (!bOwnKind || !m_pStage || !m_pSet)
        return -1;
    // The button's objects are written under its stage's lock, which the renderer and the pointer's search take.
    m_pStage->Lock();
    const int nResult = HandleMessage(pTarget, nId, payload);
    m_pStage->Unlock();
    return nResult;
}

int CKtvPokerTableManualTimeBankButton::HandleMessage(libzarn::IDisplayObject* pTarget, int nId,
                                                      const CKtvVariant& payload)
{
    if (nId == ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) {
        // Changing the setting during a turn takes effect at once: on starts the check or sends,
        // off cancels it. The result is -1 even then, so the broadcast does not count as handled.
        if (const CKtvVariant* pOn = dbread::Find(payload, "automaticTimebank"); pOn && m_bShown && !m_bHiding)
            ScheduleAutomaticTimebank(!dbread::Bool(pOn));
        return -1;
    }
    if (!pTarget)
        return -1;
    const __SDisplayObjectsSet__& set = *m_pSet;
    const auto is = [pTarget](const ObjectPtr& sp) { return sp && sp.get() == pTarget; };
    switch (nId) {
    case libzarn::ZRM_LCLICK_END:
        if (!is(set.spButton) && !is(set.spImage))
            return -1;
        // A click on the disabled button still returns 0 but sends nothing.
        if (set.spButton && set.spButton->GetEnabled())
            SendTimebankActivation();
        return 0;
    case libzarn::ZRM_STAGE_TIMER:
        if (is(set.spTimerText)) {
            TimerTick();
            return 0;
        }
        if (is(set.spContainer)) {
            CheckAutomaticActivation();
            return 0;
        }
        return -1;
    case ZRM_KTVPOKERLIB_TIMEBANK_INTERNAL_HIDE_DONE:
        OnHideComplete(payload);
        return 0;
    default:
        return -1;
    }
}

// Stops everything tied to the old stage's objects: both timers and the running tween. m_bShown
// survives unless the button was popping out, and tells OnOrientationChanged whether to restore.
void CKtvPokerTableManualTimeBankButton::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    m_bRotating = true;
    if (!m_pSet)
        return;
    StopTimer(m_pSet->spTimerText);
    StopTimer(m_pSet->spContainer);
    DropTween();
    if (m_bShown)
        SetVisible(m_pSet->spContainer, false);
    // The pop-out's completion went with its animation: the button is hidden now, not shown again afterwards.
    if (m_bHiding) {
        // A completion that was already posted before the tween was dropped carries the old number
        // and is ignored.
        ++m_llHideNumber;
        m_bShown = false;
        m_bHiding = false;
    }
}

// Rebuilds the visible state on the new stage. Needs m_pStage to be non-null, because
// AssignObjects then guarantees a current set. The countdown goes on from the unchanged
// m_tpActivation: 30 seconds granted 10 seconds ago resume at 20.
void CKtvPokerTableManualTimeBankButton::Restore()
{
    AssignObjects(m_pStage);
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    if (pState)
        SetNumHandCardsAndPlayers(pState->GetHandCardsCount(), pState->GetSeatsCount());
    if (m_nActiveSeconds > 0 && m_pSet->spTimerText) {
        m_pSet->spTimerText->SetTimer(kCountdownTickMs, true);
        TimerTick();
        SetVisible(m_pSet->spTimerText, true);
        Show(true);
    } else {
        ScheduleAutomaticTimebank(false);
    }
    // An earlier pop-out may have left this stage's image at scale 0.8 and alpha 0, since object
    // sets are reused when a stage comes back.
    if (m_pSet->spImage) {
        m_pSet->spImage->SetScale(1.0f);
        m_pSet->spImage->SetAlpha(1.0f);
    }
    // The enabled flag belongs to each stage's own object, so it is derived again from the latch,
    // which also covers a request sent a few lines above.
    if (m_pSet->spButton)
        m_pSet->spButton->SetEnabled(!IsLatchedForCurrentTurn());
    SetVisible(m_pSet->spContainer, true);
}

// The stage is switched even when the button is hidden; the next Show(true) then assigns that
// stage's objects.
void CKtvPokerTableManualTimeBankButton::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                              libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (pStage && m_bShown) {
        pStage->Lock();
        Restore();
        pStage->Unlock();
    }
    // Cleared last, so a Show(false) arriving before the restore is finished does not start a
    // pop-out.
    m_bRotating = false;
}

} // namespace ktvpokerlib
