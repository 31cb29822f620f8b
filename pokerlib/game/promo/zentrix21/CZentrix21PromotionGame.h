#pragma once
// The prize-wheel mini-game: six sectors with a prize table per tier, a spin timeline that runs a light round the
// wheel, battles between two sectors and settles on the server's result, a level-up per further result, the win
// highlight and the ticket; an unfinished round is restored to the step it reached.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"
#include "pokerlib/game/promo/CTweenAnimatedHelperObject.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CImage;
class CTextField;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ketra_zentrix21 {

class CZentrix21PromoGameDataStorage;

// The framework messages the wheel's tween definitions post.
inline constexpr int ZRM_ZENTRIX21_ANIMATION_ANTICIPATION = 338192;
inline constexpr int ZRM_ZENTRIX21_ANIMATION_SOUND = 338193;

class CZentrix21PromotionGame : public ktvpokerlib::CKtvPokerPromotionGameBase {
public:
    using Base = ktvpokerlib::CKtvPokerPromotionGameBase;
    using KeyList = std::vector<std::shared_ptr<CKtvVariant>>;
    using Helper = ktvpokerlib::CTweenAnimatedHelperObject;

    static const char* const GAMEMODULE_NAME;
    static const char* const GAME_LANGUAGE_LOCALIZER_ALIAS;
    static const char* const RESTORE_STATE_SPIN_PREFIX;
    static const char* const RESTORE_STATE_HIGHLIGHT_WIN_SECTOR_PREFIX;
    static const char* const RESTORE_STATE_SHOWING_WIN;
    static const char* const RESTORE_STATE_SHOWING_WIN_RESULT;
    static const char* const SETTINGS_KEY_HIDE_GAMEINFOPOPUP;

    enum eWheelState { STATE_HIGHLIGHT_WIN_SECTOR = 13, STATE_SHOW_WIN = 14, STATE_SHOW_WIN_ON_TICKET = 15 };

    // Bounds that keep a spin's key lists finite whatever the definition holds.
    static constexpr int MAX_BATTLES = 20;
    static constexpr float MAX_SLOWDOWN_ROTATIONS = 20.0f;
    static constexpr size_t MAX_KEYS_PER_LIST = 10000;
    // Keys one spin builds in all its lists at most (a spin of the defaults builds a few thousand).
    static constexpr size_t MAX_KEYS_PER_SPIN = 40000;
    // Latest key time a built list holds (one hour).
    static constexpr double MAX_KEY_TIME_MS = 3600000.0;
    static constexpr int DEFAULT_FPS = 60;
    // The module timer moves a step on when the animation that would have done it is missing (display-object
    // timers of 15 ms or less do not run).
    static constexpr int64_t STEP_WITHOUT_ANIMATION_MS = 20;

    // The tween lists of the definition, by role.
    enum eTweens {
        TW_HIGHLIGHT_LEVEL_UP,
        TW_SPIRAL_APPEAR,
        TW_SPIRAL_OUTER_EDGE,
        TW_PRIZE_TEXT_BIG,
        TW_PRIZE_TEXT_SMALL,
        TW_BOTTOM_EDGE_LEVEL_UP,
        TW_SPIN_HIGHLIGHT,
        TW_SPIN_EDGES,
        TW_SPIN_RUNNING_EDGE,
        TW_FIRST_BATTLE_APPEAR,
        TW_SECOND_BATTLE_APPEAR,
        TW_FIRST_BATTLE_EDGE_APPEAR,
        TW_SECOND_BATTLE_EDGE_APPEAR,
        TW_BATTLE_DISAPPEAR,
        TW_BATTLE_EDGE_DISAPPEAR,
        TW_BATTLE_RUNNING_EDGE,
        TW_COUNT
    };
    static const char* const TWEEN_PARAMETER_NAMES[TW_COUNT];

    // The settings of the variables map after their clamps.
    struct SConfig {
        int64_t llTimeShowNoWinSector = 1000;
        float fTimeDiffLevelUpSectorAnimationStart = 100.0f;
        float fTimeDiffSpinSectorAnimationStart = 70.0f;
        int32_t nTimeMinSpinLimit = 2000;
        int32_t nTimeMaxSpinLimit = 5000;
        float fSpinSlowdownRotations = 1.0f;
        float fSpinSlowdownMinSpeed = 0.3f;
        TKtvString<char> strSpinSlowdownTransition = "linear";
        float fTimeBattleSectorLit = 750.0f;
        float fTimeBattleEdgesStartDelay = 0.5f;
        int32_t nBattlesMin = 1;
        int32_t nBattlesMax = 4;
    };

    // The four key lists of each sector a spin builds.
    struct SSpinKeys {
        std::vector<KeyList> vecHighlight, vecEdges, vecRunning, vecRunning2;
        int nFinalSector = -1;  // F: where the slow-down ends
        int nOtherSector = -1;  // X: the other sector of the battles
        int nLastSector = -1;   // L: where the slow-down starts
        double dConstantEnd = 0; // T1
        double dSlowdownEnd = 0; // T2
    };

    struct __SWheelSectorDisplayObjectsSet__ {
        libzarn::IDisplayObject* pSector = nullptr;
        libzarn::IDisplayObject* pWinContainer = nullptr;
        libzarn::CImage* pShadowTextImage = nullptr;
        Helper highlight, textMain, textRest, edgeBottom, edgeLeft, edgeRight, running, running2, ticket;
    };
    struct __SGameStageDisplayObjectsSet__ {
        libzarn::IDisplayObject* pWheelGroup = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spWinSpiral;
        Helper centerCover;
        std::vector<Helper> vecSpiralSlices;
        Helper ticketText;
        libzarn::CTextField* pTicketTextMain = nullptr;
        libzarn::CTextField* pTicketTextRest = nullptr;
        std::vector<__SWheelSectorDisplayObjectsSet__> vecSectors;
    };
    struct __SLayoutStageDisplayObjectsSet__ {
        libzarn::IDisplayObject* pButtonSpin = nullptr;
    };

    CZentrix21PromotionGame();
    explicit CZentrix21PromotionGame(void* pReserved);
    ~CZentrix21PromotionGame() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void ShowGameModuleStages(bool bShow) override;

    // Game operations.
    virtual void AssignGameStageDisplayObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation);
    virtual void AssignLayoutStageDisplayObjects(libzarn::IStage* pStage);
    virtual void DestroyGameUI();
    virtual bool ChangeGamePromoStatePlay();
    virtual bool ChangeGamePromoStatePlaySent();
    virtual bool ChangeGamePromoStatePlayReceived();
    virtual bool ChangeGamePromoStateHighlightWinSector();
    virtual bool ChangeGamePromoStateShowWin();
    virtual bool ChangeGamePromoStateShowWinOnTicket();
    virtual void RestoreBrokenStateSpin(int nSpin);
    virtual void RestoreBrokenStateHighlightWinSector(int nSpin);
    virtual void RestoreBrokenStateShowingWin(int nSpin);
    virtual void RestoreBrokenStateShowingWinResult();
    virtual void SwitchTearOnWheel(int nTier, bool bForce);
    virtual void PrepareAndStartSpinAnimations(bool bStart, bool bRefreshFrame);
    virtual void PrepareAndStartHighlightWinSectorAnimations(bool bStart, bool bShowLastFrame);
    virtual void PrepareAndStartLevelUpAnimations(int nTier, bool bStart);
    virtual void StoreSectorsAnimationsOrientationData();
    virtual void ApplySectorsAnimationsOrientationData();
    virtual void ShowGameInfoPopup(bool bCheckBoxActive);
    virtual bool PrepareDelayedAnimationTweens(const CKtvVariant* pDef, float fStep, int nIndex, KeyList& target);
    virtual void PrepareDelayedRepeatedAnimationTweens(const CKtvVariant* pDef, int nIndex, int nRepeats,
                                                       KeyList& target, float fStep);
    virtual void AddTweens(const CKtvVariant* pDef, float fOffset, KeyList& target);
    virtual int GetCyclicSectorIndex(int nIndex);
    virtual void RemoveTweensAfterSpecificTime(float fTime, bool bKeepNext, KeyList& target);
    virtual void PlayAmbientSound();
    virtual void StopAmbientSound();
    virtual void StopAllSoundEffects();

    // Base overrides.
    bool CreateGameDataLogicProvider() override;
    bool CreateGameDataStorageProvider() override;
    void OnCreateGameLayout() override;
    void OnGameLayoutsCreatedNotifyHandler() override;
    void CreateGameStageUIElements(libzarn::IStage* pStage) override;
    void CreateLayoutStageUIElements(libzarn::IStage* pStage) override;
    void OnBeforeOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void RefreshGameStageObjectsPositions(float fScale) override;
    bool SendPlay() override;
    bool SendCollect() override { return false; }
    void HandleBrokenGameState() override;
    bool ChangeGameStateIdle() override;
    bool ChangeGameStateUnhandled(int nState) override;
    bool SendGameRoundFinish() override;

    // Read-only views for tests and benchmarks.
    const SConfig& GetConfig() const { return m_config; }
    const SSpinKeys& GetLastSpinKeys() const { return m_spinKeys; }
    int GetWheelTier() const { return m_nWheelTier; }
    int GetSpinCounter() const { return m_nSpinCounter; }
    int GetStartSector() const { return m_nStartSector; }
    int GetDirection() const { return m_nDirection; }
    int GetParity() const { return m_nParity; }
    int GetBattleCount() const { return m_nBattleCount; }
    int GetSpinTime() const { return m_nSpinTime; }
    CZentrix21PromoGameDataStorage* GetWheelStorage() const { return m_pStorage; }
    const __SGameStageDisplayObjectsSet__* GetCurrentGameStageRecord() const { return m_pCurrentGameStageSet; }
    libzarn::IDisplayObject* GetSpinButton() const;
    libzarn::IDisplayObject* GetAwaitedWinHighlight() const { return m_pAwaitedWinHighlight; }
    libzarn::IDisplayObject* GetAwaitedSpiralSlice() const { return m_pAwaitedSpiralSlice; }
    libzarn::IDisplayObject* GetAwaitedLevelUpHighlight() const { return m_pAwaitedLevelUpHighlight; }
    bool IsRoundFinishSent() const { return m_bRoundFinishSent; }

    // The module factory and its name under the promotion games manager.
    static std::shared_ptr<libzarn::IGameModule> CreateZentrix21PromotionGameModule();
    static const char* GetZentrix21PromotionGameModuleName() { return GAMEMODULE_NAME; }

protected:
    // Test seam: the draws of the spins that follow come from this seed.
    void SetRandomSeed(uint64_t ullSeed) { m_random.seed(ullSeed); }
    // Reads the variables map's settings into m_config (the clamps of each).
    void ReadSettings();
    void ReadTweenLists();
    // The list of the role for the current orientation; null without one.
    std::shared_ptr<CKtvVariant> Tweens(eTweens eRole);
    // The entry of a per-tier list, null beyond it.
    const CKtvVariant* TierEntry(const std::shared_ptr<CKtvVariant>& spList, int nTier) const;
    TKtvString<char> TierString(const std::shared_ptr<CKtvVariant>& spList, int nTier) const;
    uint32_t TierColor(const std::shared_ptr<CKtvVariant>& spList, int nTier) const;
    void ResetRound();
    void DrawSpinValues();
    void BuildSpinKeys(SSpinKeys& keys, int nWin);
    void ApplySpinKeys(const SSpinKeys& keys, bool bStart, bool bRefreshFrame);
    void SetSectorPrizeTexts(__SWheelSectorDisplayObjectsSet__& sector, int nTier, int nIndex, uint32_t uColor);
    void ResetRunningLights(__SWheelSectorDisplayObjectsSet__& sector);
    void StartOuterEdgeLights(__SWheelSectorDisplayObjectsSet__& sector, bool bStart);
    void StopSoundId(int64_t& llId);
    int HandleAnimationStopped(libzarn::IDisplayObject* pSender);
    int HandleWheelMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    void OnInfoPopupHidden();
    bool ReadHideInfoPopupSetting() const;
    __SWheelSectorDisplayObjectsSet__* WinSectorRecord();
    void ReleaseRecords();
    void SaveOrientationState(int nState);
    void RestoreOrientationState(int nState);
    // The restore number after a prefix, held to the results the round has.
    int RestoreCount(const TKtvString<char>& strState, size_t nPrefixLength) const;

    // The play and restore states the animation end moves on from.
    struct SAnimationState {
        bool bPlaying = false;
        int nFrame = 0;
        bool bReverseMode = false;
    };

    int32_t m_nSectorCount = 6;
    int64_t m_llAmbientSoundId = -1;
    int64_t m_llSpinSoundId = -1;
    int64_t m_llSpinEndSoundId = -1;
    int64_t m_llAnticipationSoundId = -1;
    int64_t m_llRiserSoundId = -1;
    std::shared_ptr<CKtvVariant> m_spPrizeTextRegularColors;
    std::shared_ptr<CKtvVariant> m_spPrizeTextWinColors;
    std::shared_ptr<CKtvVariant> m_spSectorHighlightTextures;
    std::shared_ptr<CKtvVariant> m_spSectorEdgeTextures;
    std::shared_ptr<CKtvVariant> m_spCenterCoverTextures;
    std::shared_ptr<CKtvVariant> m_spWinSpiralTexturePrefixes;
    std::shared_ptr<CKtvVariant> m_aspTweens[TW_COUNT];
    SConfig m_config;
    int32_t m_nWheelTier = -1;
    int32_t m_nSpinCounter = 0;
    int32_t m_nStartSector = -1;
    int32_t m_nSpinTime = -1;
    int32_t m_nDirection = 0;
    int32_t m_nParity = -1;
    int32_t m_nBattleCount = -1;
    std::map<libzarn::IStage*, std::unique_ptr<__SGameStageDisplayObjectsSet__>> m_mapGameStageSets;
    std::map<libzarn::IStage*, std::unique_ptr<__SLayoutStageDisplayObjectsSet__>> m_mapLayoutStageSets;
    __SGameStageDisplayObjectsSet__* m_pCurrentGameStageSet = nullptr;
    libzarn::IDisplayObject** m_ppButtonSpin = nullptr;
    CZentrix21PromoGameDataStorage* m_pStorage = nullptr;
    libzarn::IDisplayObject* m_pAwaitedWinHighlight = nullptr;
    libzarn::IDisplayObject* m_pAwaitedSpiralSlice = nullptr;
    libzarn::IDisplayObject* m_pAwaitedLevelUpHighlight = nullptr;
    std::mt19937_64 m_random;
    std::vector<std::vector<SAnimationState>> m_vecSectorsOrientationData;
    std::vector<SAnimationState> m_vecSpiralOrientationData;
    SAnimationState m_centerCoverSaved;
    SAnimationState m_ticketTextSaved;
    SAnimationState m_ticketSaved;
    SSpinKeys m_spinKeys;
    // "finishGame" went out for the round being shown: a second end of the ticket or the no-win timer sends nothing.
    bool m_bRoundFinishSent = false;
    // The centre cover runs its second half (reopening): its next end is the end of the change. Kept here because
    // a stopped tween forgets its reverse play mode.
    bool m_bCoverReopening = false;
    // Keys the helpers may still append (bounded while a spin is built).
    size_t m_nKeysLeft = SIZE_MAX;
    // One frame of the application's frame-rate limit, in milliseconds.
    float m_fFrameMs = 1000.0f / DEFAULT_FPS;
};

} // namespace ketra_zentrix21
