#pragma once
// The rags-to-riches mini-game: a token of a tier starts a climb over levels, each a picture with a row of items;
// the player picks one item per level and the server decides whether it wins, which items would have, and how far
// up the tier's prize table the round got.

#include <map>
#include <memory>
#include <vector>

#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CImage;
class IAnimation;
class IDisplayObject;
class IImage;
class IStage;
} // namespace libzarn

namespace ketra_ragstoriches {

class CKtvRagsToRichesGameRoundResultView;
class CKtvRagsToRichesPrizeLadderCtrl;
class CKtvRagsToRichesPromoGameDataStorage;

class CKtvRagsToRichesPromotionGame : public ktvpokerlib::CKtvPokerPromotionGameBase {
public:
    using Base = ktvpokerlib::CKtvPokerPromotionGameBase;

    enum eRagsToRichesState { eGameStatePick = 13, eGameStateLevelTransition = 14, eGameStateShowRoundResult = 15 };

    static const char* const GAMEMODULE_NAME;
    static const char* const RESTORE_STATE_PICK;
    static const char* const RESTORE_STATE_PLAY;
    static const char* const RESTORE_STATE_RESULT;
    static const char* const SETTINGS_KEY_HIDE_GAMEINFOPOPUP;
    static const char* const SETTINGS_KEY_SOUNDS_MUTED;
    static constexpr int DEFAULT_IDLE_ANIMATION_REPEAT_MS = 10000;
    static constexpr int DEFAULT_LOSS_RESULT_DELAY_MS = 2000;
    // Levels and items of a level looked for on a stage at most.
    static constexpr int MAX_LEVELS = 64;
    static constexpr int MAX_LEVEL_ITEMS = 64;
    // Longest pause a definition may set, in seconds.
    static constexpr int MAX_DELAY_S = 3600;

    // One level's picture: its container and animations, and per item its button, highlight, result, result
    // animation and result indicator (the five item vectors stay aligned; missing parts are null).
    struct _SLevelObjects_ {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IAnimation* pAnimation = nullptr;
        libzarn::CImage* pBackground = nullptr;
        libzarn::IAnimation* pIdleAnimation = nullptr;
        libzarn::IDisplayObject* pIdleAnimationObject = nullptr;
        std::vector<libzarn::IDisplayObject*> vecItemButtons;
        std::vector<libzarn::IDisplayObject*> vecItemHighlights;
        std::vector<libzarn::IDisplayObject*> vecItemResults;
        std::vector<libzarn::IAnimation*> vecItemResultAnimations;
        std::vector<libzarn::IImage*> vecItemResultIndicators;
    };
    struct _SLevelObjectsSet_ {
        libzarn::IDisplayObject* pMainContainer = nullptr;
        std::vector<_SLevelObjects_> vecLevels;
    };

    CKtvRagsToRichesPromotionGame();
    ~CKtvRagsToRichesPromotionGame() override;

    // The game's own operations.
    virtual void DestroyGameUI();
    virtual bool ChangeGameStatePick();
    virtual bool ChangeGameStatePlaySent();
    virtual bool ChangeGameStatePlayReceived();
    virtual bool ChangeGameStatePlay();
    virtual bool ChangeGameStateLevelTransition();
    virtual bool ChangeGameStateShowRoundResult();
    virtual void RestoreBrokenStatePlay();
    virtual void RestoreBrokenStatePick();
    virtual void RestoreBrokenStateResult();
    virtual void OnUnfinishedGameRoundMsgBoxResult(int nResult, const CKtvVariant& data);
    virtual void AssignGameStageDisplayObjects(libzarn::IStage* pStage);
    virtual void ShowGameInfoPopup(bool bWithDontShowAgain);

    // Base overrides.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool CanDestroy() override { return Base::CanDestroy(); }
    void ShowGameModuleStages(bool bShow) override { Base::ShowGameModuleStages(bShow); }
    void EnqueueAdditionalAssets() override;
    void OnCreateGameLayout() override;
    void CreateGameStageUIElements(libzarn::IStage* pStage) override;
    void CreateLayoutStageUIElements(libzarn::IStage* pStage) override;
    bool CreateSetupUIControlInstanceTierSelector(libzarn::IStage* pStage, ePromoGameStageType eType) override;
    bool CreateSetupUIControlInstanceInfobarControl(libzarn::IStage* pStage, ePromoGameStageType eType) override;
    void OnGameLayoutsCreatedNotifyHandler() override;
    void OnBeforeOrientationChanged(eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(eDeviceOrientation eOrientation) override;
    void RefreshGameStageObjectsPositions(float fScale) override;
    bool CreateGameDataLogicProvider() override;
    bool CreateGameDataStorageProvider() override;
    bool ReadMoreGameStartupParameters(CKtvVariant* pParams) override;
    bool SendPlay() override;
    bool SendCollect() override { return false; }
    bool SendGameRoundFinish() override;
    void HandleParsedServerMessagePlayCommand() override { ChangeGameState(STATE_PLAY_RECEIVED); }
    bool ChangeGameStateInit() override;
    bool ChangeGameStateIdle() override;
    bool ChangeGameStateUnhandled(int nState) override;
    void HandleBrokenGameState() override;
    void OnBeforeOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The reveal of the picked item, then of the items that would have won, then of those that would have lost;
    // each answers whether an animation now runs that the round waits for.
    bool StartSelectedItemResultAnimation(bool bAnimate);
    void StartWinItemsResultAnimations(bool bAnimate);
    void StartLooseItemsResultAnimations(bool bAnimate);

    // Resets a level's picture: highlights, results and buttons hidden, animations at their first frame.
    void SetLevelObjectsInitialState(int nLevel);
    void ShowLevelPickButtons(int nLevel, bool bShow);

    // Read-only views for tests.
    int GetSelectedItem() const { return m_nSelectedItem; }
    int GetCurrentLevel() const { return m_nCurrentLevel; }
    int GetIdleAnimationRepeatTimeMs() const { return m_nIdleAnimationRepeatTimeMs; }
    int GetLossResultDelayMs() const { return m_nLossResultDelayMs; }
    int GetStartupTier() const { return m_nInitialTier; }
    CKtvRagsToRichesPromoGameDataStorage* GetRagsToRichesStorage() const { return m_pStorage; }
    CKtvRagsToRichesPrizeLadderCtrl* GetPrizeLadder() const { return m_spPrizeLadder.get(); }
    CKtvRagsToRichesGameRoundResultView* GetRoundResultView() const { return m_spRoundResultView.get(); }
    const _SLevelObjectsSet_* GetCurrentLevelObjects() const { return m_pCurrentLevelObjects; }
    const std::vector<std::shared_ptr<CKtvVariant>>& GetTexturesList() const { return m_vecTextures; }
    const std::vector<std::shared_ptr<CKtvVariant>>& GetMemoryFilesList() const { return m_vecMemoryFiles; }

    // The module factory and its name under the promotion games manager.
    static std::shared_ptr<libzarn::IGameModule> CreateRagsToRichesPromotionGameModule();
    static const char* GetRagsToRichesPromotionGameModuleName() { return GAMEMODULE_NAME; }

protected:
    int HandleRagsToRichesMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    int OnModuleTimer();
    int OnItemClicked(libzarn::IDisplayObject* pSender);
    int OnAnimationStopped(libzarn::IDisplayObject* pSender);
    int OnTierMessage(const CKtvVariant& payload);
    int OnGamesListUpdated(const CKtvVariant& payload);
    void OnInfoPopupHidden();
    void OnNewRound(const CKtvVariant& payload);
    bool ReadHideInfoPopupSetting() const;
    void ReadGameVariables();
    void ShowIdleControls();
    bool HasAnyTokens();
    void ResetIdleAnimationTimeout();
    void OpenLevel(int nLevel);
    void OnPlayResult();
    void OnSelectedResultStopped();
    void OnLossRevealStopped();
    void EndRevealIfDue();
    // What a reveal step found nothing to wait for, done once no stage lock is held.
    void ContinueDueReveal();
    void OnRoundResultShown();
    // Reveals the items of the level that would have won (or lost) except the picked one; the last animated one
    // becomes the pending object. Answers whether one did; pnQualified counts the items revealed.
    bool RevealItems(bool bWinning, bool bAnimate, int* pnQualified);
    bool RevealItem(int nItem, bool bWin, bool bAnimate);
    // Every item of the level in its final frame with its indicator.
    void ShowWholeLevelResult();
    int LevelsCount() const;
    // The new stage's pictures by the state; answers whether the idle countdown is to restart.
    bool RebuildLevelsAfterOrientationChange(int nState);
    _SLevelObjects_* Level(int nLevel);
    void ReleaseObjectSets();

    const char* m_pszBackgroundTexturesKey = "background_textures";
    const char* m_pszClickMapsKey = "clickmaps";
    const char* m_pszIndicatorWinTexture = "ktvRagsToRiches/itemIndicatorWin";
    const char* m_pszIndicatorLooseTexture = "ktvRagsToRiches/itemIndicatorLoose";
    CKtvRagsToRichesPromoGameDataStorage* m_pStorage = nullptr;
    int m_nSelectedItem = -1;
    int m_nCurrentLevel = 0;
    int m_nIdleAnimationRepeatTimeMs = DEFAULT_IDLE_ANIMATION_REPEAT_MS;
    std::map<libzarn::IStage*, std::unique_ptr<_SLevelObjectsSet_>> m_mapLevelObjects;
    _SLevelObjectsSet_* m_pCurrentLevelObjects = nullptr;
    libzarn::IDisplayObject* m_pPendingSelectedResult = nullptr;
    libzarn::IDisplayObject* m_pPendingWinReveal = nullptr;
    libzarn::IDisplayObject* m_pPendingLossReveal = nullptr;
    std::shared_ptr<CKtvRagsToRichesPrizeLadderCtrl> m_spPrizeLadder;
    std::shared_ptr<CKtvRagsToRichesGameRoundResultView> m_spRoundResultView;
    int m_nLossResultDelayMs = DEFAULT_LOSS_RESULT_DELAY_MS;
    bool m_bOrientationChanging = false;
    bool m_bIdleAnimationWasPlaying = false;
    bool m_bSelectedRevealInProgress = false;
    bool m_bWinRevealInProgress = false;
    bool m_bLossRevealInProgress = false;
    int m_nSavedLevelAnimationFrame = -1;
    // Whether the start-up parameters named a tier: without one no round starts by itself.
    bool m_bStartupTierGiven = false;
    // The late-answer text goes out once per play request.
    bool m_bDelayedTextArmed = false;
    // The picked item had nothing to animate: the reveal goes on once the play state is entered (or the re-layout
    // has let its stage go).
    bool m_bRevealDue = false;
    // The losing items had nothing to wait for: the reveal ends as soon as no stage lock is held.
    bool m_bRevealEndDue = false;
};

} // namespace ketra_ragstoriches
