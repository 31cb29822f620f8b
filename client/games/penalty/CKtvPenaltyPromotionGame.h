#pragma once
// The penalty shoot-out mini-game: the player picks a tier and one of the goal's kick zones, starts the kick, and
// the server decides the goal and the ladder position reached; a goal scene with a goalie and a ball, a prize
// ladder, a themed background and the ambient sound of the reached position make up the picture.

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class C3DSceneDisplayObject;
class CTweenAnimation;
class IAnimation;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class CKtvPromoGameBackgroundCtrl;
class CSpineAnimation;
} // namespace ktvpokerlib

namespace ketra_penalty {

class CKtvPenaltyGameInfoPopup;
class CKtvPenaltyPrizeLadderCtrl;
class CKtvPenaltyPromoGameDataStorage;

class CKtvPenaltyPromotionGame : public ktvpokerlib::CKtvPokerPromotionGameBase {
public:
    using Base = ktvpokerlib::CKtvPokerPromotionGameBase;

    enum ePenaltyState { eGameStateShowWin = 13, eGameStateShowWinMainPrize = 14 };

    static const char* const GAMEMODULE_NAME;
    static const char* const RESTORE_STATE_IDLE;
    static const char* const RESTORE_STATE_PLAY;
    static const char* const SETTINGS_KEY_HIDE_GAMEINFOPOPUP;
    static const char* const SETTINGS_KEY_SOUNDS_MUTED;
    static constexpr int DEFAULT_WHISTLE_SOUND_LENGTH_MS = 500;
    // The kick logic's zones, 0 to KICK_ZONES - 1.
    static constexpr int KICK_ZONES = 6;
    // Kick zones looked for on a stage at most.
    static constexpr int MAX_KICK_ZONES = 64;
    // Draws of the goalie's action before the first allowed one is taken.
    static constexpr int MAX_GOALIE_DRAWS = 64;

    struct __SGameStageDisplayObjectsSet__ {
        libzarn::IDisplayObject* pGroup = nullptr;
        ktvpokerlib::CSpineAnimation* pGoalie = nullptr;
        libzarn::C3DSceneDisplayObject* pScene = nullptr;
        std::vector<libzarn::IDisplayObject*> vecKickButtons;
        std::vector<libzarn::IDisplayObject*> vecSelectedMarks;
        libzarn::CTweenAnimation* pBall = nullptr;
        int nNetLeft = 0, nNetTop = 0, nNetRight = 0, nNetBottom = 0;
        bool HasNet() const { return nNetRight > nNetLeft && nNetBottom > nNetTop; }
    };
    struct __SAuxStageDisplayObjectsSet__ {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IDisplayObject* pFade = nullptr;
        libzarn::IAnimation* pFadeAnimation = nullptr;
        libzarn::IDisplayObject* pRays = nullptr;
        libzarn::IAnimation* pRaysAnimation = nullptr;
        libzarn::IDisplayObject* pGoal = nullptr;
        libzarn::IAnimation* pGoalAnimation = nullptr;
        libzarn::IDisplayObject* pRaysImage = nullptr;
        libzarn::IDisplayObject* pGoalPlate = nullptr;
    };

    CKtvPenaltyPromotionGame();
    ~CKtvPenaltyPromotionGame() override;

    // The game's own operations.
    virtual bool ChangeGamePromoStatePlay();
    virtual bool ChangeGamePromoStatePlaySent();
    virtual bool ChangeGamePromoStatePlayReceived();
    virtual bool ChangeGamePromoStateShowWin();
    virtual bool ChangeGamePromoStateShowWinMainPrize();
    virtual void RestoreBrokenStatePlay();
    virtual void RestoreBrokenStateIdle();
    virtual void StartKickAnimations();
    virtual void ShowReachedPrizeConfirmationPopup(bool bWon);
    virtual void AssignGameStageDisplayObjects(libzarn::IStage* pStage);
    virtual void AssignAuxStageDisplayObjects(libzarn::IStage* pStage);
    virtual void PlayAmbientSound(int nPosition, bool bForce);
    virtual void StopAmbientSound();
    virtual void ShowGameInfoPopup(bool bWithDontShowAgain);
    virtual void DestroyGameUI();

    // Base overrides.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool CanDestroy() override { return Base::CanDestroy(); }
    void ShowGameModuleStages(bool bShow) override;
    bool CreateGameDataLogicProvider() override;
    bool CreateGameDataStorageProvider() override;
    void OnCreateGameLayout() override;
    void OnGameLayoutsCreatedNotifyHandler() override;
    void CreateGameStageUIElements(libzarn::IStage* pStage) override;
    void CreateLayoutStageUIElements(libzarn::IStage* pStage) override;
    void CreateAuxStageUIElements(libzarn::IStage* pStage) override;
    void OnBeforeOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnBeforeOrientationChangedAuxStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnOrientationChangedAuxStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void RefreshGameStageObjectsPositions(float fScale) override;
    void RefreshAuxNonLayoutStageObjectsPositions(float fScale) override;
    bool SendPlay() override;
    bool SendCollect() override { return false; }
    bool SendGameRoundFinish() override;
    void HandleParsedServerMessagePlayCommand() override { ChangeGameState(STATE_PLAY_RECEIVED); }
    bool ChangeGameStateUnhandled(int nState) override;
    bool ChangeGameStateInit() override;
    bool ChangeGameStateIdle() override;
    void HandleBrokenGameState() override;
    void OnMsgBoxNoMoreAvailableTokensResult(int nButton, const CKtvVariant& data) override
    {
        Base::OnMsgBoxNoMoreAvailableTokensResult(nButton, data);
    }
    bool GetAuxStageLayoutMode() override { return false; }

    // The stage resize's formulas. t runs from 0 at the tallest supported height H1 to 1 at the designed height
    // H0, and is 0 when the range holds a single height.
    static float HeightFactor(int nHeight, int nDesignedHeight, int nTallestHeight);
    static int GroupY(int nHeight, int nTallestHeight, int nOffset, float fFactor);
    static float FieldOfView(float fMinFov, float fMaxFov, float fFactor);

    // Read-only views for tests and benchmarks.
    int GetSelectedKickZone() const { return m_nSelectedKickZone; }
    int GetLastKickZone() const { return m_nLastKickZone; }
    int GetWhistleSoundLengthMs() const { return m_nWhistleSoundLengthMs; }
    const float* GetDesignedMinFov() const { return m_afDesignedMinFov; }
    const float* GetDesignedMaxFov() const { return m_afDesignedMaxFov; }
    const int* GetBackgroundYOffset() const { return m_anBackgroundYOffset; }
    const CKtvVariant& GetGoalieIdleAnimations() const { return m_varGoalieIdleAnimations; }
    int64_t GetAmbientSoundHandle() const { return m_llAmbientSoundHandle; }
    int GetAmbientPosition() const { return m_nAmbientPosition; }
    CKtvPenaltyPromoGameDataStorage* GetPenaltyStorage() const { return m_pStorage; }
    libzarn::IDisplayObject* GetStartButton() const { return m_pStartButton; }
    const __SGameStageDisplayObjectsSet__* GetCurrentGameStageObjects() const { return m_pCurrentGameStageObjects; }
    const __SAuxStageDisplayObjectsSet__* GetCurrentAuxStageObjects() const { return m_pCurrentAuxStageObjects; }
    const std::shared_ptr<CKtvPenaltyPrizeLadderCtrl>& GetPrizeLadder() const { return m_spPrizeLadder; }
    const std::shared_ptr<CKtvPenaltyGameInfoPopup>& GetPenaltyInfoPopup() const { return m_spInfoPopup; }
    const std::shared_ptr<ktvpokerlib::CKtvPromoGameBackgroundCtrl>& GetBackground() const { return m_spBackground; }

    // The module factory and its name under the promotion games manager.
    static std::shared_ptr<libzarn::IGameModule> CreatePenaltyPromotionGameModule();
    static const char* GetPenaltyPromotionGameModuleName() { return GAMEMODULE_NAME; }

protected:
    void ReadGameVariables();
    int HandlePenaltyMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    int OnKickZoneClicked(libzarn::IDisplayObject* pSender);
    void OnSoundsMutedChanged(const CKtvVariant& payload);
    void OnInfoPopupHidden();
    void CreatePenaltyInfoPopup(libzarn::IStage* pStage);
    void OnBackgroundReady();
    bool ReadHideInfoPopupSetting() const;
    // Idle's steps after the base accepted it; false refuses the state.
    bool ShowIdleControls();
    void ShowIdleGoalScene();
    void SendIdleRestoreStateOnce();
    int KickZoneOf(libzarn::IDisplayObject* pSender) const;
    void ReleaseObjectSets();
    // The kick's steps after the whistle.
    void OnKickTimer();
    int OnKickAnimationEnded(libzarn::IDisplayObject* pSender);
    void OnBallEnded();
    void EnterWinShow();
    void OnWinShowEnded();
    // A goal's end: the won prize message when the round ended on the server, else the background moves on.
    void EndWonKick(bool bAnimate);
    // The goalie's action for a goal on the zone: never the zone's own nor one its exclusion list names; -1 when
    // every action is ruled out.
    int DrawGoalieAction(int nZone);
    void SeedGoalieDraw();
    // Test seam: the goalie draws that follow come from this seed.
    void SetGoalieRandomSeed(uint64_t ullSeed) { m_goalieRandom.seed(ullSeed); }

    int32_t m_nSelectedKickZone = -1;
    int32_t m_nLastKickZone = -1;
    TKtvString<char> m_strGoalieAnimationId;
    int64_t m_llAmbientSoundHandle = -1;
    int32_t m_nAmbientPosition = -1;
    CKtvVariant m_varGoalieIdleAnimations;
    CKtvVariant m_varGoalieActionAnimations;
    CKtvVariant m_varGoalieAnimationsExclusion;
    CKtvVariant m_varBallLooseTweens;
    CKtvVariant m_varBallWinTweens;
    int32_t m_nWhistleSoundLengthMs = DEFAULT_WHISTLE_SOUND_LENGTH_MS;
    bool m_bGoalShowDelayArmed = false;
    float m_afDesignedMinFov[2] = {0.0f, 0.0f};
    float m_afDesignedMaxFov[2] = {0.0f, 0.0f};
    int32_t m_anBackgroundYOffset[2] = {0, 0};
    libzarn::IDisplayObject* m_pGameGroup = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPromoGameBackgroundCtrl> m_spBackground;
    std::map<libzarn::IStage*, std::unique_ptr<__SGameStageDisplayObjectsSet__>> m_mapGameStageObjects;
    __SGameStageDisplayObjectsSet__* m_pCurrentGameStageObjects = nullptr;
    libzarn::IDisplayObject* m_pStartButton = nullptr;
    std::shared_ptr<CKtvPenaltyPrizeLadderCtrl> m_spPrizeLadder;
    std::shared_ptr<CKtvPenaltyGameInfoPopup> m_spInfoPopup;
    std::map<libzarn::IStage*, std::unique_ptr<__SAuxStageDisplayObjectsSet__>> m_mapAuxStageObjects;
    __SAuxStageDisplayObjectsSet__* m_pCurrentAuxStageObjects = nullptr;
    CKtvPenaltyPromoGameDataStorage* m_pStorage = nullptr;
    bool m_bOrientationChanging = false;
    bool m_bStartButtonWasVisible = false;
    int32_t m_nGoalieFrame = 0;
    bool m_bWinShowWasPlaying = false;
    float m_fFadeProgress = 0.0f;
    float m_fGoalProgress = 0.0f;
    // The reached position whose "idle" restore state went out last; -1 when none in this round.
    int32_t m_nIdleRestoreSentPosition = -1;
    std::mt19937_64 m_goalieRandom;
    // A win show without a fade animation ends as soon as it started.
    bool m_bWinShowEndPending = false;
};

} // namespace ketra_penalty
