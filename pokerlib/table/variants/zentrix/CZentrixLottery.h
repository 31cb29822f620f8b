#pragma once
// The multiplier draw of a multiplier sit-and-go table: a waiting screen while the queue fills, then the level-0
// eliminations, the level-1 duel, the win show and the transition that uncovers the table, on the table's layouts.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/table/variants/zentrix/CZentrixLotteryPlan.h"
#include "pokerlib/table/variants/zentrix/ZentrixLotteryItemData.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CTween;
class IAnimation;
class IDisplayObject;
class IMonotonicClock;
class IStage;
class ITexture;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerSNGQueueRecord;
class IKtvAppGlobalThemeService;
class IKtvPokerDBPlayerProfileTable;
class IKtvPokerSoundsManager;
class IKtvPokerTable;
class IKtvPokerTextureServices;

using DisplayObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

struct __SLotteryLevel0ItemDispObjects__ {
    DisplayObjectPtr item, imageColored, textValue, aniHighlight, aniDisappear, imageTicket, indicatorCount,
        textCountValue;
};

struct __SLotteryLevel1ItemDispObjects__ {
    DisplayObjectPtr item, imageColored, textValue, aniHighlight, imageTicket, indicatorCount, textCountValue;
};

// The draw's objects on one stage (held here so a tree rebuilt on the stage cannot leave them dangling).
struct __SDisplayObjectsSet__ {
    DisplayObjectPtr root, waitingScreen, timer, waitingScreenLayout, idleLogo1, idleLogo2, heroAvatar;
    DisplayObjectPtr opponentPlaces[2];
    DisplayObjectPtr level0Board, level0Transition, level0Background;
    std::vector<__SLotteryLevel0ItemDispObjects__> level0Items;
    DisplayObjectPtr level1Board, level1Transition;
    std::vector<__SLotteryLevel1ItemDispObjects__> level1Items;
    DisplayObjectPtr winshow, winshowTransition, bigWinItemAni, winshowItemImage, winshowValueText,
        winshowCountIndicator, winshowCountText, winshowTicketImage, transitionTable;
    std::vector<DisplayObjectPtr> bigWinHighlights;
};

class CZentrixLottery : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    enum : int32_t {
        GAME_STATE_INACTIVE = -1,
        GAME_STATE_WAITING_SCREEN = 0,
        GAME_STATE_DELAYED_TRANSITION_LEVEL0 = 1,
        GAME_STATE_TRANSITION_LEVEL0 = 2,
        GAME_STATE_PLAY_LEVEL0 = 3,
        GAME_STATE_TRANSITION_LEVEL1 = 4,
        GAME_STATE_PLAY_LEVEL1 = 5,
        GAME_STATE_LEVEL1_SHOW_WINNER = 6,
        GAME_STATE_TRANSITION_WINSHOW = 7,
        GAME_STATE_PLAY_WINSHOW = 8,
        GAME_STATE_TRANSITION_TABLE = 12,
    };
    static constexpr int DESIGN_WIDTH_LANDSCAPE = 2560;
    static constexpr int DESIGN_HEIGHT_LANDSCAPE = 1536;

    explicit CZentrixLottery(IKtvPokerTable* pTable);
    ~CZentrixLottery() override;
    CZentrixLottery(const CZentrixLottery&) = delete;
    CZentrixLottery& operator=(const CZentrixLottery&) = delete;

    // IKtvAppCommonUIView
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool) override { return false; }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // IWindowMessageCallback: 0 handled, -1 pass on.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;

    virtual bool StartWaitingScreen(const TKtvString<char>& strTableInstance, const CKtvPokerSNGQueueRecord* pRecord);
    virtual bool StartPlay(const CKtvVariant& details);
    virtual bool StartTransitionToTable(int32_t nMsLeft);
    virtual bool Stop();
    virtual void SetTableInstance(const TKtvString<char>& strInstance) { m_strTableInstance = strInstance; }
    virtual bool IsPlaying() const { return m_nState >= 1 && m_nState <= 11; }
    virtual bool IsActivated() const { return m_nState >= 0; }
    virtual void ResetToWaitingScreen();
    virtual void UpdateRequiredPlayersCountInQueue(int32_t nCount);
    virtual void OnStageResizedNotify();
    virtual void OnStageVisibilityChangedNotify(bool bVisible);
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual int32_t GetPrevGameState() const { return m_nPrevState; }
    virtual int32_t GetCurrentGameState() const { return m_nState; }
    virtual void ChangeGameState(int32_t nState);

    // Test seams: the steady clock (also given to the helper timer objects bound afterwards), the process-wide
    // random source, and the allocation shuffle's seed (0: the system clock, as in production).
    void SetClockForTests(std::shared_ptr<libzarn::IMonotonicClock> spClock);
    void SetRandomSourceForTests(CZentrixLotteryPlan::RandomSource fnRand) { m_fnRand = std::move(fnRand); }
    void SetAllocationSeedForTests(uint32_t uSeed) { m_uAllocationSeed = uSeed; }
    const CZentrixLotteryPlan& GetPlan() const { return m_plan; }
    const __SDisplayObjectsSet__* GetCurrentObjectsSet() const { return m_pSet; }
    int32_t GetLevel1WinnerSlot() const { return m_nWinnerSlot; }
    int32_t GetLevel1Interval() const { return m_nLevel1Interval; }
    int32_t GetLevel1CurrentPlace() const { return m_nLevel1Place; }
    bool IsHelperTimerArmed() const { return m_bHelperArmed; }
    int32_t GetHelperTimerDelay() const { return m_nHelperDelay; }

    // The level-0 background texture's completion (any thread): hands the state change to the message thread.
    void DelayedLevel0TextureLoadReady(const std::vector<std::shared_ptr<libzarn::ITexture>>& vecTextures);

protected:
    virtual bool ChangeGameStateWaitingScreen();
    virtual bool ChangeGameStateDelayedTransitionLevel0();
    virtual bool ChangeGameStateTransitionLevel0();
    virtual bool ChangeGameStatePlayLevel0();
    virtual bool ChangeGameStateTransitionLevel1();
    virtual bool ChangeGameStatePlayLevel1();
    virtual bool ChangeGameStateLevel1ShowWinner();
    virtual bool ChangeGameStateTransitionWinshow();
    virtual bool ChangeGameStatePlayWinshow();
    virtual bool ChangeGameStateTransitionTable();
    virtual void SetupValuesLevel0();
    virtual void HighlightNextItemLevel0();
    virtual void SetupValuesLevel1();
    virtual void HighlightNextItemLevel1();
    virtual void SetupValuesWinshow();
    virtual void ResetObjectsToDefaultState();
    virtual void SetupObjectsValuesAndDefaultStateLevel0();
    virtual void SetupObjectsValuesAndDefaultStateLevel1();
    virtual void SetupItemsIntroAnimationTweensLevel1();
    virtual void SetupItemsWinnerAnimationTweensLevel1();
    virtual void ReSetupHelperTimer();
    virtual void UpdateSubVariantsLayout();

private:
    using Clock = std::chrono::steady_clock;
    // The one lock order of the draw: its stage's lock, then its own. Mouse input and the table's server events
    // reach the draw holding the stage's lock, so the draw never waits for the stage while holding its own.
    struct SLocks {
        explicit SLocks(const CZentrixLottery& draw);
        ~SLocks();
        SLocks(const SLocks&) = delete;
        SLocks& operator=(const SLocks&) = delete;
        libzarn::IStage* pStage;
        std::unique_lock<std::recursive_mutex> own;
    };

    // Data (definitions, waiting-screen selections, the plan's start).
    void ReadVariables(const CKtvVariant& variables);
    void SelectColors(const CKtvPokerSNGQueueRecord& record);
    void SelectWaitingScreenData(const CKtvPokerSNGQueueRecord& record);
    // True when the show waits for the background texture (state 1 entered).
    bool RequestLevel0Background(const CKtvVariant& layout);
    // Messages.
    int OnTimerMessage();
    int OnAnimationStopped(libzarn::IDisplayObject* pSender);
    // The profile and sound-settings broadcasts.
    int OnMessageWithoutSender(int nId, const CKtvVariant& payload);
    void EndOfShow();
    // Called under the locks of the message that told of the end.
    // The end of a level-0 item's highlight or disappearance; false when the sender is none of them.
    bool OnLevel0AnimationEnded(libzarn::IDisplayObject* pSender);
    bool OnLevel0AnimationEndedAt(size_t nPlace, libzarn::IDisplayObject* pSender);
    // The level-0 step for a caller that holds both locks.
    void HighlightNextItemLevel0Locked();
    // The level-0 highlight animation of a place, null when there is none.
    libzarn::IAnimation* HighlightAt(int32_t nPlace) const;
    // The level-1 transition ended: the two items enter.
    void ShowLevel1Items();
    void FinishTableTransition();
    // After a state change: a state waiting for an animation the layout lacks moves on at once.
    void ContinueWithoutAnimation();
    // The one-level end of level 0: the winner grows and the helper timer ends the screen.
    void ZoomWinner();
    // Helpers.
    int64_t NowMs() const;
    int64_t MsSince(int64_t llStartMs) const { return NowMs() - llStartMs; }
    void ArmHelperTimer(int32_t nDelayMs);
    void DisarmHelperTimer();
    void MeasureTableTransition();
    void Post(int nId);
    int64_t PlaySound(const TKtvString<char>& strId, bool bLoop, int64_t llAfter = -1);
    void StopAmbient();
    void StartStateAmbient(bool bWaitingScreenFallback);
    void FinishZoomTween();
    int32_t PlaceOfMode(int32_t nMode) const;
    int32_t ModeOfPlace(int32_t nPlace) const;
    void FillItemParts(const DisplayObjectPtr& spText, const DisplayObjectPtr& spTicket,
                       const DisplayObjectPtr& spCountIndicator, const DisplayObjectPtr& spCountText, int32_t nMode,
                       const char* pszTextKey);
    const CKtvVariant* PrizeProperties(bool bTicket) const;
    void BindSet(__SDisplayObjectsSet__& set, libzarn::IStage& stage);
    void SaveOrientationValues();
    void RestoreByState();
    void RestoreLevel0();
    void RestoreLevel1();
    void RestoreWinshow();
    bool IsLandscape() const { return m_nOrientation != 1; }

    IKtvPokerTable* m_pTable = nullptr;
    TKtvString<char> m_strTableInstance;
    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bCreated = false;
    bool m_bVisible = false;
    int32_t m_nOrientation = 2;
    IKtvPokerSoundsManager* m_pSounds = nullptr;
    int64_t m_llAmbientId = -1;
    int64_t m_llPrevAmbientId = -1;
    int32_t m_nState = GAME_STATE_INACTIVE;
    int32_t m_nPrevState = GAME_STATE_INACTIVE;
    int32_t m_nPendingTableTime = 0;
    int32_t m_nTableTransitionLength = -1;
    int64_t m_llLevel0StartMs = 0;
    int64_t m_llLevel0PlayStartMs = 0;
    int64_t m_llLevel1StartMs = 0;
    bool m_bHelperArmed = false;
    int64_t m_llHelperStartMs = 0;
    int32_t m_nHelperDelay = 0;
    int32_t m_nRequiredPlayers = 3;
    IKtvPokerDBPlayerProfileTable* m_pProfile = nullptr;
    IKtvAppGlobalThemeService* m_pTheme = nullptr;
    IKtvPokerTextureServices* m_pTextures = nullptr;
    int64_t m_llTextureSubscriberId = 0;
    std::shared_ptr<std::function<void(const std::vector<std::shared_ptr<libzarn::ITexture>>&)>> m_spTextureCallback;
    mutable std::recursive_mutex m_mutex;

    // Definitions ("jpsng_variables").
    std::vector<uint32_t> m_vecItemColors, m_vecWinshowColors;
    CKtvVariant m_itemColorMap, m_winshowColorMap;
    CZentrixLotteryPlan::Distribution m_distribution, m_distributionNoLevel1;
    int32_t m_nLevel0PickTime = 100;
    int32_t m_nLevel1PickTime = 100;
    bool m_bPlayOneScreen = false;
    float m_fWinnerScale = 1.4f;
    std::map<TKtvString<char>, CKtvVariant> m_mapTweens;
    TKtvString<char> m_strOpponentNormalTexture, m_strOpponentActiveTexture;
    TKtvString<char> m_strWaitingScreenLayoutId = "ktvpokerJPSNGLotteryWaitingScreenGameTypeTradLayout";
    CKtvVariant m_gameTypeLayouts, m_additionalObjectsDefs, m_itemsLayouts, m_prizeTypeProperties,
        m_childrenPatterns;

    // Selections and the plan.
    CKtvVariant m_additionalObjects, m_monetaryProperties, m_ticketProperties, m_subVariantLayouts, m_itemsLayout;
    TKtvString<char> m_strSubVariant;
    TKtvString<char> m_strLevel0BackgroundIds[2];
    CZentrixLotteryPlan m_plan;
    int32_t m_nLevel0Step = 0;
    int32_t m_nLastHighlighted = -1;
    int32_t m_nMarked = -1;
    int32_t m_nWinnerSlot = 1;
    int32_t m_nOtherSlot = 0;
    int32_t m_nLevel1Interval = 100;
    int32_t m_nLevel1Place = 0;
    int32_t m_nLevel1Duration = 1000;
    bool m_bLevel1EarlyCheck = false;
    std::shared_ptr<libzarn::CTween> m_spZoomTween;

    // Object sets per stage.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pSet = nullptr;

    // Saved across an orientation change.
    struct SSavedAnimation {
        int nFrame = 0;
        bool bPlaying = false;
    };
    std::vector<SSavedAnimation> m_vecSavedHighlights0, m_vecSavedDisappear0, m_vecSavedHighlights1, m_vecSavedItems1,
        m_vecSavedBigWinHighlights;
    std::vector<float> m_vecSavedScales;
    SSavedAnimation m_savedLevel1Transition, m_savedWinshowTransition, m_savedBigWinItem, m_savedTableTransition;

    // Test seams.
    std::shared_ptr<libzarn::IMonotonicClock> m_spClock;
    CZentrixLotteryPlan::RandomSource m_fnRand;
    uint32_t m_uAllocationSeed = 0;
};

} // namespace ktvpokerlib
