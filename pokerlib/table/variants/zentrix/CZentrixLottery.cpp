/*
 * Drives the draw as a state machine: m_nState says what is on screen, and timer ticks, animation
 * ends and posted messages arrive at OnMessage, which moves it on through ChangeGameState or ends
 * it with Stop. Create has to succeed first, because OnMessage ignores everything until m_bCreated
 * is set; StartWaitingScreen then binds the stage's objects and enters the first state. A delay
 * runs on one helper timer shared by the states, so a tick gets its meaning from the state in
 * which it arrives. Starting, stopping and message handling run under SLocks, since the stage and
 * the draw are both reached from outside.
 */
#include "pokerlib/table/variants/zentrix/CZentrixLottery.h"

#include <algorithm>
#include <chrono>

#include "framework/animation/CTween.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/tools/CSteadyClock.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawMessageIds.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

using namespace zentrixdraw;

namespace {

// The generic loop is the stand-by that StartStateAmbient plays when the sound chosen for a state
// does not start.
constexpr const char* kAmbientGeneric = "ktvpokerJPSNGLotteryAmbient";
constexpr const char* kAmbientWaiting = "ktvpokerJPSNGLotteryWaitingScreenAmbient";
constexpr const char* kAmbientLevel0 = "ktvpokerJPSNGLotteryAmbient0";
constexpr const char* kAmbientLevel1 = "ktvpokerJPSNGLotteryAmbient1";
// Display-object timers ignore periods of 15 ms or less.
constexpr int32_t kShortestTimer = 16;

// T must be the interface that pszIID names, because a cast from void* neither checks nor adjusts
// the pointer. A refused query gives null, so users of the result test it first.
template <typename T>
T* FindService(const char* pszIID)
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(pszIID, &pService) ? static_cast<T*>(pService)
                                                                                      : nullptr;
}

} // namespace

CZentrixLottery::CZentrixLottery(IKtvPokerTable* pTable)
    : m_pTable(pTable), m_spClock(libzarn::CSteadyClock::GetShared()), m_fnRand([] { return std::rand(); })
{
    m_pSounds = FindService<IKtvPokerSoundsManager>(IKtvPokerSoundsManager::IID);
    m_pTheme = FindService<IKtvAppGlobalThemeService>(IKtvAppGlobalThemeService::IID);
    if (std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pProfile = QueryAppDBTable<IKtvPokerDBPlayerProfileTable>(*spDatabase);
}

// Copies the stage pointer so that the destructor unlocks the very stage locked here, even if
// m_pStage changes in between. The own mutex is deferred because initialising it locked would take
// it before the stage. Both locks are taken again in nested calls, for example when OnMessage
// calls Stop.
CZentrixLottery::SLocks::SLocks(const CZentrixLottery& draw) : pStage(draw.m_pStage), own(draw.m_mutex, std::defer_lock)
{
    if (pStage)
        pStage->Lock();
    own.lock();
}

CZentrixLottery::SLocks::~SLocks()
{
    own.unlock();
    if (pStage)
        pStage->Unlock();
}

// The virtual call to Stop runs this class's version here, since any derived part is already
// destroyed.
CZentrixLottery::~CZentrixLottery()
{
    // A draw that no longer plays leaves its stage alone: the stage may be gone before the draw's last owner.
    if (m_nState != GAME_STATE_INACTIVE)
        Stop();
    if (m_pTextures && m_llTextureSubscriberId > 0)
        m_pTextures->RemoveUserTexturesBySubscriberId(m_llTextureSubscriberId, false);
    m_spTextureCallback.reset();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // m_pSet points into a set owned by m_mapSets, so it is cleared before the map frees the sets.
    m_pSet = nullptr;
    m_mapSets.clear();
}

// Null brings back the shared clock, so NowMs can use m_spClock without a test. Start times
// already stored come from the previous clock and do not compare with the new one.
void CZentrixLottery::SetClockForTests(std::shared_ptr<libzarn::IMonotonicClock> spClock)
{
    m_spClock = spClock ? std::move(spClock) : libzarn::CSteadyClock::GetShared();
}

// Whole milliseconds, rounded down: 1,999,999 ns gives 1.
int64_t CZentrixLottery::NowMs() const
{
    return m_spClock->GetNowNanoseconds() / 1000000;
}

// Fails without a container, a stage or a non-empty container ID. The container is hidden at once
// and the draw starts out invisible.
bool CZentrixLottery::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    if (!container || !container->GetStage())
        return false;
    m_strContainerId = container->GetID() ? container->GetID() : "";
    if (m_strContainerId.empty())
        return false;
    container->SetVisible(false);
    m_bVisible = false;
    CKtvVariant variables;
    if (pDefinitions && pDefinitions->GetParameter("jpsng_variables", variables))
        ReadVariables(variables);
    libzarn::IDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device the orientation is 2, which IsLandscape counts as landscape, as it does
    // every value except 1.
    m_nOrientation = pDevice ? static_cast<int32_t>(pDevice->GetDeviceOrientation()) : 2;
    m_pStage = container->GetStage();
    m_pTextures = FindService<IKtvPokerTextureServices>(IKtvPokerTextureServices::IID);
    m_spTextureCallback = std::make_shared<std::function<void(const std::vector<std::shared_ptr<libzarn::ITexture>>&)>>(
        [this](const std::vector<std::shared_ptr<libzarn::ITexture>>& vecTextures) {
            DelayedLevel0TextureLoadReady(vecTextures);
        });
    m_bCreated = true;
    return true;
}

// May be called again while the waiting screen is up, for example with a newer record; in any
// later state it is refused. A null record keeps the colours and waiting-screen data selected
// before.
bool CZentrixLottery::StartWaitingScreen(const TKtvString<char>& strTableInstance,
                                         const CKtvPokerSNGQueueRecord* pRecord)
{
    const SLocks locks(*this);
    if (m_nState != GAME_STATE_INACTIVE && m_nState != GAME_STATE_WAITING_SCREEN)
        return false;
    m_strTableInstance = strTableInstance;
    if (pRecord) {
        SelectColors(*pRecord);
        SelectWaitingScreenData(*pRecord);
    }
    libzarn::IDevice* pDevice = libzarn::CDevice::GetInstance();
    m_nOrientation = pDevice ? static_cast<int32_t>(pDevice->GetDeviceOrientation()) : 2;
    AssignObjects(m_pStage);
    ChangeGameState(GAME_STATE_WAITING_SCREEN);
    OnStageResizedNotify();
    return true;
}

// Starts the transition early enough for its animation to end when the time runs out. With 5000 ms
// left and a 1200 ms animation the timer is armed for 3800 ms; with 1000 ms left the transition
// starts at once.
bool CZentrixLottery::StartTransitionToTable(int32_t nMsLeft)
{
    const SLocks locks(*this);
    if (m_nState != GAME_STATE_WAITING_SCREEN)
        return false;
    MeasureTableTransition();
    // A non-zero value tells OnTimerMessage that the tick leads to the table and not to level 0.
    m_nPendingTableTime = nMsLeft;
    if (nMsLeft < m_nTableTransitionLength || !m_pSet || !m_pSet->timer)
        ChangeGameState(GAME_STATE_TRANSITION_TABLE);
    else
        ArmHelperTimer(nMsLeft - m_nTableTransitionLength);
    return true;
}

// Measures once and keeps the result. -1 means not measured yet, and it stays so when the layout
// has no such animation, so a later call tries again.
void CZentrixLottery::MeasureTableTransition()
{
    if (m_nTableTransitionLength >= 0)
        return;
    libzarn::IAnimation* pAnim = m_pSet ? Anim(m_pSet->transitionTable) : nullptr;
    if (pAnim)
        m_nTableTransitionLength = static_cast<int32_t>(std::clamp<long long>(pAnim->GetTimeLength(), 0, INT32_MAX));
}

// Returns false when the draw is already inactive, so a repeated call changes nothing.
bool CZentrixLottery::Stop()
{
    const SLocks locks(*this);
    if (m_nState == GAME_STATE_INACTIVE)
        return false;
    // Set first, so that a message handled from here on is dropped by OnMessage.
    m_nState = GAME_STATE_INACTIVE;
    StopAmbient();
    // A late tick of the helper timer or a running zoom must not move a draw that is no longer shown.
    DisarmHelperTimer();
    m_nPendingTableTime = 0;
    FinishZoomTween();
    {
        CKtvStageLock stageLock(m_pStage);
        if (m_pSet)
            Visible(m_pSet->root, false);
    }
    m_strLevel0BackgroundIds[0].clear();
    m_strLevel0BackgroundIds[1].clear();
    m_plan.m_bTwoLevels = true;
    return true;
}

// Acts in states 1 to 11 (see IsPlaying), so an inactive draw, a waiting screen and a running
// table transition are left as they are. The state passes through inactive before the waiting
// screen is entered anew.
void CZentrixLottery::ResetToWaitingScreen()
{
    const SLocks locks(*this);
    if (!IsPlaying())
        return;
    {
        CKtvStageLock stageLock(m_pStage);
        m_nState = GAME_STATE_INACTIVE;
        StopAmbient();
        DisarmHelperTimer();
    }
    FinishZoomTween();
    ChangeGameState(GAME_STATE_WAITING_SCREEN);
}

// Mutes the loops without stopping them, so they go on at full volume when the stage shows again.
// Ids of 0 or less stand for no sound.
void CZentrixLottery::OnStageVisibilityChangedNotify(bool bVisible)
{
    if (!m_pSounds)
        return;
    for (int64_t llId : {m_llAmbientId, m_llPrevAmbientId})
        if (llId > 0)
            m_pSounds->SetPokerSoundPlayVolume(llId, bVisible ? 1.0f : 0.0f);
}

void CZentrixLottery::DelayedLevel0TextureLoadReady(const std::vector<std::shared_ptr<libzarn::ITexture>>&)
{
    // The texture services may answer on any thread: the state machine only moves on the message thread.
    libzarn::IStage* pStage = m_pStage;
    if (pStage)
        pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL0_TEXTURE_READY, CKtvVariant());
}

// ---- helper timer, messages, sounds ------------------------------------------------------------------------

void CZentrixLottery::ArmHelperTimer(int32_t nDelayMs)
{
    m_bHelperArmed = true;
    m_nHelperDelay = nDelayMs;
    m_llHelperStartMs = NowMs();
    if (m_pSet && m_pSet->timer) {
        CKtvStageLock stageLock(m_pStage);
        // A period the timer would ignore still fires, at the shortest period it keeps.
        m_pSet->timer->SetTimer(std::max(nDelayMs, kShortestTimer), false);
    }
}

// Clearing the flag matters as much as stopping the timer: OnTimerMessage uses it to discard a
// tick that is already queued.
void CZentrixLottery::DisarmHelperTimer()
{
    m_bHelperArmed = false;
    if (m_pSet && m_pSet->timer) {
        CKtvStageLock stageLock(m_pStage);
        m_pSet->timer->SetTimer(0, false);
    }
}

// Gives the current set's timer the rest of the pending delay. Of 3000 ms with 1200 gone, 1800
// remain; with 3100 gone the result is -100 and the timer gets 16, so an overdue step still
// happens. Start and delay are not changed, so repeated calls keep the same deadline.
void CZentrixLottery::ReSetupHelperTimer()
{
    if (!m_bHelperArmed)
        return;
    const int64_t llLeft = static_cast<int64_t>(m_nHelperDelay) - MsSince(m_llHelperStartMs);
    if (m_pSet && m_pSet->timer) {
        CKtvStageLock stageLock(m_pStage);
        m_pSet->timer->SetTimer(std::max<int64_t>(llLeft, kShortestTimer), false);
    }
}

void CZentrixLottery::FinishZoomTween()
{
    std::shared_ptr<libzarn::CTween> spTween;
    // Taking the tween out of the member first means a nested call finds nothing to finish, while
    // the local pointer keeps the tween alive until it is done.
    spTween.swap(m_spZoomTween);
    if (spTween && !spTween->IsComplete()) {
        CKtvStageLock stageLock(m_pStage);
        spTween->FinishTweenManually();
    }
}

void CZentrixLottery::Post(int nId)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, CKtvVariant(m_strTableInstance.c_str()));
}

int64_t CZentrixLottery::PlaySound(const TKtvString<char>& strId, bool bLoop, int64_t llAfter)
{
    if (!m_pSounds)
        return -1;
    return m_pSounds->PlayZenTrixFeatureSound(strId, m_pStage, bLoop, llAfter, 1.0f, !bLoop);
}

// Resetting both ids to -1 makes a second call harmless.
void CZentrixLottery::StopAmbient()
{
    for (int64_t* pId : {&m_llAmbientId, &m_llPrevAmbientId}) {
        if (*pId > 0 && m_pSounds)
            m_pSounds->StopPokerSound(*pId);
        *pId = -1;
    }
}

// States 1 to 4 share the level-0 sound, 5 and 6 the level-1 sound, and the win show and table
// transition start none. It does not stop a loop that is already playing, and it overwrites
// m_llAmbientId, so OnMessageWithoutSender calls StopAmbient first.
void CZentrixLottery::StartStateAmbient(bool bWaitingScreenFallback)
{
    const char* pszAmbient = nullptr;
    if (m_nState == GAME_STATE_WAITING_SCREEN)
        pszAmbient = kAmbientWaiting;
    else if (m_nState >= GAME_STATE_DELAYED_TRANSITION_LEVEL0 && m_nState <= GAME_STATE_TRANSITION_LEVEL1)
        pszAmbient = kAmbientLevel0;
    else if (m_nState == GAME_STATE_PLAY_LEVEL1 || m_nState == GAME_STATE_LEVEL1_SHOW_WINNER)
        pszAmbient = kAmbientLevel1;
    if (!pszAmbient)
        return;
    m_llAmbientId = PlaySound(pszAmbient, true);
    const bool bFallback = m_nState != GAME_STATE_WAITING_SCREEN || bWaitingScreenFallback;
    if (m_llAmbientId <= 0 && bFallback)
        m_llAmbientId = PlaySound(kAmbientGeneric, true);
}

int CZentrixLottery::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    const SLocks locks(*this);
    if (!m_bCreated || m_nState == GAME_STATE_INACTIVE || !m_pStage)
        return -1;
    if (!pSender)
        return OnMessageWithoutSender(nId, payload);
    const bool bOwnStage = pSender == m_pStage || pSender->GetStage() == m_pStage;
    // From another stage two messages still count, and they are passed on so that other receivers
    // get them too.
    if (!bOwnStage) {
        if (nId == ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STOP)
            ChangeGameState(GAME_STATE_TRANSITION_TABLE);
        else if (nId == ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STARTED)
            Stop();
        return -1;
    }
    switch (nId) {
    case libzarn::ZRM_STAGE_TIMER:
        // Ticks of other timers on the same stage are passed on.
        return m_pSet && Is(m_pSet->timer, pSender) ? OnTimerMessage() : -1;
    case libzarn::ZRM_ANIMATION_STOPPED:
        return OnAnimationStopped(pSender);
    case ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STARTED:
        Stop();
        return -1;
    case ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STOP:
        ChangeGameState(GAME_STATE_TRANSITION_TABLE);
        return -1;
    case ZRM_KTVPOKERLIB_ZENTRIX_DRAW_LEVEL0_TEXTURE_READY:
        // A texture answer that comes after a stop or a reset finds another state and is dropped.
        if (m_nState != GAME_STATE_DELAYED_TRANSITION_LEVEL0)
            return -1;
        m_llLevel0StartMs = NowMs();
        ChangeGameState(GAME_STATE_TRANSITION_LEVEL0);
        return 0;
    default:
        return -1;
    }
}

int CZentrixLottery::OnMessageWithoutSender(int nId, const CKtvVariant& payload)
{
    if (nId == ZRM_KTVPOKERLIB_ZENTRIX_DRAW_PLAYER_PROFILE_UPDATED) {
        auto spAvatar = m_pSet ? std::dynamic_pointer_cast<CKtvPokerAvatar>(m_pSet->heroAvatar) : nullptr;
        if (spAvatar && m_pProfile) {
            CKtvStageLock stageLock(m_pStage);
            spAvatar->SetAvatarId(m_pProfile->GetPlayerAvatarId());
        }
        return -1;
    }
    if (nId != IKtvPokerSoundsManager::ZRM_KTVPOKERLIB_AMBIENT_SOUND_SETTING_CHANGED &&
        nId != IKtvPokerSoundsManager::ZRM_KTVPOKERLIB_LOBBY_AMBIENT_SOUND_SETTING_CHANGED)
        return -1;
    StopAmbient();
    const bool bOn = dbread::Bool(&payload);
    // The flag counts the opposite way for the two messages: true leaves the ambient off for the
    // first and starts it for the lobby one.
    const bool bStart = nId == IKtvPokerSoundsManager::ZRM_KTVPOKERLIB_AMBIENT_SOUND_SETTING_CHANGED ? !bOn : bOn;
    if (bStart && m_nState >= GAME_STATE_WAITING_SCREEN && m_nState <= GAME_STATE_LEVEL1_SHOW_WINNER)
        StartStateAmbient(false);
    return 0;
}

// With an extra feature the state does not change here: the draw stays up until
// ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STARTED arrives and stops it.
void CZentrixLottery::EndOfShow()
{
    if (m_plan.m_bExtraAvailable && m_pStage)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_CREATE, m_plan.m_extraPayload);
    else
        ChangeGameState(GAME_STATE_TRANSITION_TABLE);
}

int CZentrixLottery::OnTimerMessage()
{
    // A tick queued before the timer was disarmed belongs to no pending delay.
    if (!m_bHelperArmed)
        return -1;
    // Cleared before the switch, because the steps below may arm the timer again.
    m_bHelperArmed = false;
    switch (m_nState) {
    case GAME_STATE_WAITING_SCREEN:
        if (m_nPendingTableTime != 0) {
            m_nPendingTableTime = 0;
            ChangeGameState(GAME_STATE_TRANSITION_TABLE);
        } else if (m_plan.ModeCount() > 0) {
            // Only a draw with details can play level 0 (a stray tick after a stop finds none).
            ChangeGameState(GAME_STATE_TRANSITION_LEVEL0);
        }
        return 0;
    case GAME_STATE_PLAY_LEVEL0:
        // With two levels the tick does nothing here; the end of the level-0 animations carries
        // the show on.
        if (!m_plan.m_bTwoLevels)
            EndOfShow();
        return -1;
    case GAME_STATE_PLAY_LEVEL1:
        HighlightNextItemLevel1();
        return 0;
    case GAME_STATE_TRANSITION_WINSHOW:
        // With a third screen the end of the winshowTransition animation moves the show on,
        // through OnAnimationStopped.
        if (m_plan.m_nThirdScreenTime > 0)
            return -1;
        EndOfShow();
        return 0;
    case GAME_STATE_PLAY_WINSHOW:
        EndOfShow();
        return 0;
    default:
        return -1;
    }
}

// An animation's end counts only in the state that waits for it, so a late one from an earlier
// state is passed on. The exception is the table transition, tested after the switch and accepted
// in any state that gets there.
int CZentrixLottery::OnAnimationStopped(libzarn::IDisplayObject* pSender)
{
    if (!m_pSet)
        return -1;
    __SDisplayObjectsSet__& set = *m_pSet;
    switch (m_nState) {
    case GAME_STATE_TRANSITION_LEVEL0:
        if (Is(set.level0Transition, pSender)) {
            ChangeGameState(GAME_STATE_PLAY_LEVEL0);
            return 0;
        }
        break;
    case GAME_STATE_PLAY_LEVEL0:
        if (OnLevel0AnimationEnded(pSender))
            return 0;
        break;
    case GAME_STATE_TRANSITION_LEVEL1:
        // Two ends follow each other in this state: the transition brings in the items, then the
        // last item's entrance starts level 1.
        if (Is(set.level1Transition, pSender)) {
            ShowLevel1Items();
            return 0;
        }
        if (!set.level1Items.empty() && Is(set.level1Items.back().item, pSender)) {
            ChangeGameState(GAME_STATE_PLAY_LEVEL1);
            return 0;
        }
        break;
    case GAME_STATE_LEVEL1_SHOW_WINNER:
        // The slot is checked against the current set, whose item count comes from its layout.
        if (m_nWinnerSlot >= 0 && static_cast<size_t>(m_nWinnerSlot) < set.level1Items.size() &&
            Is(set.level1Items[static_cast<size_t>(m_nWinnerSlot)].item, pSender)) {
            ChangeGameState(GAME_STATE_TRANSITION_WINSHOW);
            return 0;
        }
        break;
    case GAME_STATE_TRANSITION_WINSHOW:
        if (Is(set.winshowTransition, pSender)) {
            ChangeGameState(GAME_STATE_PLAY_WINSHOW);
            return 0;
        }
        break;
    default:
        break;
    }
    if (Is(set.transitionTable, pSender)) {
        FinishTableTransition();
        return 0;
    }
    return -1;
}

void CZentrixLottery::FinishTableTransition()
{
    if (m_plan.m_nThirdScreenTime > 0 && m_pSet) {
        CKtvStageLock stageLock(m_pStage);
        // Stop hides the root but does not halt these highlight animations, so they are ended
        // here.
        for (const DisplayObjectPtr& spHighlight : m_pSet->bigWinHighlights) {
            StopAnim(spHighlight);
            Visible(spHighlight, false);
        }
    }
    Post(ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STAGE_UPDATE);
    Stop();
}

} // namespace ktvpokerlib
