#pragma once
// The abstract base of every promotional mini-game module: definition (cached per process), preloader and loading
// screen, login sent at once, language file, assets, the game, layout and auxiliary stages, the shared controls,
// sizing to the window, a tiling area or the compliance bar, the queue of server answers and the shared states of
// the game state machine. A game supplies its provider and storage, its content, play, collect and broken-round
// handling and every state above the shared ones.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/base/TRect.h"
#include "framework/base/TSize.h"
#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "pokerlib/game/IKtvPokerPromotionGame.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "pokerlib/table/tiling/IKtvTileableGameModule.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class ISoundsManager;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvClockTextControl;
class CKtvLoadingScreen;
class CKtvPromoGameInfoPopup;
class CKtvPromoGameInfobarCtrl;
class CKtvPromoGameTierSelectorCtrl;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerPromotionGameDataLogicProvider;
class IKtvPokerTokensTiersPromotionGameDataStorage;

class CKtvPokerPromotionGameBase : public CKtvAppGameModuleBase,
                                   public IKtvTileableGameModule,
                                   public IKtvPokerPromotionGame {
public:
    enum ePromoGameStageType { GAME_STAGE = 0, LAYOUT_STAGE = 1, AUX_STAGE = 2 };
    enum ePromoGameState {
        STATE_NONE = 0,
        STATE_INIT = 1,
        STATE_LOGIN_SENT = 2,
        STATE_LOGIN_RECEIVED = 3,
        STATE_LOGIN_FAILED = 4,
        STATE_IDLE = 5,
        STATE_PLAY_SENT = 6,
        STATE_PLAY_RECEIVED = 7,
        STATE_PLAY_FAILED = 8,
        STATE_PLAY = 9,
        STATE_COLLECT_SENT = 10,
        STATE_COLLECT_RECEIVED = 11,
        STATE_COLLECT_FAILED = 12,
        STATE_FIRST_GAME_STATE = 13,
    };

    static constexpr int DEFAULT_RESPONSE_TIMEOUT_MS = 10000;
    // "serverResponseTimeout" is held to this range (seconds).
    static constexpr int MIN_RESPONSE_TIMEOUT_S = 1;
    static constexpr int MAX_RESPONSE_TIMEOUT_S = 120;
    static constexpr int ASSETS_RETRY_MS = 300;
    // Loading that has not ended by then ends in the technical-error box (or the module's exit).
    static constexpr int LOADING_WATCHDOG_MS = 60000;
    static constexpr int MIN_LANGUAGE_PATH_LENGTH = 6;
    static constexpr int LAYOUT_STAGE_Z_ORDER = 2;
    static constexpr int AUX_STAGE_Z_ORDER = 3;

    CKtvPokerPromotionGameBase();
    ~CKtvPokerPromotionGameBase() override;
    CKtvPokerPromotionGameBase(const CKtvPokerPromotionGameBase&) = delete;
    CKtvPokerPromotionGameBase& operator=(const CKtvPokerPromotionGameBase&) = delete;

    // libzarn::IGameModule and the module base.
    bool QueryInterface(const char* pszIID, void** ppOut) override;
    // pData: an SPromotionGameModuleInitData.
    bool Initialize(libzarn::CStage* pStage, void* pData) override;
    bool CanDestroy() override;
    void ShowGameModuleStages(bool bShow) override;
    void GetModuleStages(std::vector<libzarn::CStage*>& vecStages) override;
    libzarn::CStage* GetValidGameModuleMainStage() override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool IsValidStageInFrameworkMessageForHandling(libzarn::IDisplayObject* pSender) override;
    void OnBeforeOrientationChanged(eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(eDeviceOrientation eOrientation) override;
    void ShowStagesByDeviceOrientation(eDeviceOrientation eOrientation) override;
    bool ReadDesignedVariablesFromDef(const CKtvObject& def) override;
    void CalculateValidLayoutStageSizeAndViewport(const libzarn::TRect<int>& rcWindow,
                                                  libzarn::TRect<int>& rcViewport) override;

    // 1-5: loading, tiling and the promotion game interface.
    // pParams: the start-up parameters (a CKtvVariant map).
    bool Load(const ProgressFunction& progress, void* pParams) override;
    void SetTileableGameModuleArea(const libzarn::TRect<int>& rcArea) override;
    void HandlePromotionGameModuleMessage(const CKtvVariant& message) override;
    TKtvString<char> GetPromotionGameId() override;
    void ReLaunchNotify(const CKtvVariant& params) override;

    // 6-23: start-up, exit, stages and sizing.
    virtual bool ParseGameDefinitionFile();
    virtual bool ParseGameStartupParameters(void* pParams);
    virtual bool ReadMoreGameStartupParameters(CKtvVariant* pParams);
    virtual void OnStartGameAssetsLoading();
    virtual void OnCreateGameLayout();
    virtual void OnGameLayoutsCreatedNotifyHandler();
    virtual bool OnGameExitAttempt(bool bFromDestroyRequest);
    virtual void OnConfirmedGameExitRequest();
    virtual int GetLocalZOrderForAuxStageCreate();
    virtual bool GetAuxStageLayoutMode();
    virtual bool RegisterCommonUIView(const std::shared_ptr<IKtvAppCommonUIView>& spView,
                                      ePromoGameStageType eType);
    using CKtvAppGameModuleBase::RegisterCommonUIView;
    virtual void SetupStagesSizeByViewport(const libzarn::TRect<int>& rcViewport);
    virtual void UpdateGameStagesByViewport(const libzarn::TRect<int>& rcViewport);
    virtual void UpdateAuxNonLayoutStagesByViewport(const libzarn::TRect<int>& rcViewport);
    virtual void RefreshGameStageObjectsPositions(float fScale);
    virtual void RefreshAuxNonLayoutStageObjectsPositions(float fScale);
    virtual void OnStageResize(libzarn::IEvent* pEvent);
    virtual void EnqueueAdditionalAssets();

    // 24-46: stages, controls, orientation hooks, buttons, info bar, texts and sounds.
    virtual libzarn::CStage* GetActiveGameStageByCurrentOrientation();
    virtual libzarn::CStage* GetActiveLayoutStageByCurrentOrientation();
    virtual libzarn::CStage* GetActiveAuxStageByCurrentOrientation();
    virtual void CreateGameStageUIElements(libzarn::IStage* pStage);
    virtual void CreateLayoutStageUIElements(libzarn::IStage* pStage);
    virtual void CreateAuxStageUIElements(libzarn::IStage* pStage);
    virtual void OnBeforeOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    virtual void OnBeforeOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    virtual void OnBeforeOrientationChangedAuxStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    virtual void OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    virtual void OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    virtual void OnOrientationChangedAuxStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    virtual int OnButtonGameInfoPressed(const CKtvVariant& data);
    virtual int OnButtonMuteSoundsPressed(const CKtvVariant& data);
    virtual int GetSelectedTier();
    virtual void ShowInfoBarText(const TKtvString<char>& strText, int nDurationMs, bool bAnimate);
    virtual void ShowInfoBarTextLangId(const TKtvString<char>& strTextId, int nDurationMs, bool bAnimate);
    virtual void ShowInfoBarTextWithColor(const TKtvString<char>& strText, unsigned uColor, int nDurationMs,
                                          bool bAnimate);
    virtual void ShowInfoBarTextLangIdWithColor(const TKtvString<char>& strTextId, unsigned uColor, int nDurationMs,
                                                bool bAnimate);
    virtual void ClearInfobar();
    virtual TKtvString<char> GetLocalizedText(const TKtvString<char>& strTextId);
    virtual long long PlayGameSound(const TKtvString<char>& strName, bool bLoop, long long llParameter, float fVolume,
                                    bool bUnconditional);
    virtual void StopGameSound(long long llSoundId);

    // 47-57: requests and the answer path.
    virtual bool SendLogin();
    virtual bool SendPlay() = 0;
    virtual bool SendCollect() = 0;
    virtual bool SendSetRestoreState(const char* pszRestoreState);
    virtual bool SendGameRoundFinish();
    virtual bool SendDebugForceOutcome();
    virtual void HandleBrokenGameState() = 0;
    virtual void HandleServerMessagesQueue();
    virtual void AddMoreLoginParams(CKtvVariant& params);
    virtual int HandleServerMessage(const CKtvVariant& message);
    virtual void HandleParsedServerMessagePlayCommand();

    // 58-69: the state machine.
    virtual int GetPrev2GameState();
    virtual int GetPrevGameState();
    virtual int GetCurrentGameState();
    virtual void ChangeGameState(int nState);
    virtual bool ChangeGameStateInit();
    virtual bool ChangeGameStateLoginSent();
    virtual bool ChangeGameStateLoginReceived();
    virtual bool ChangeGameStateLoginFailed();
    virtual bool ChangeGameStateIdle();
    virtual bool ChangeGameStatePlayFailed();
    virtual bool ChangeGameStateCollectFailed();
    virtual bool ChangeGameStateUnhandled(int nState);

    // 70-74: message-box results.
    virtual void OnMsgBoxLoginFailedResult(int nButton, const CKtvVariant& data);
    virtual void OnMsgBoxNoMoreAvailableTokensResult(int nButton, const CKtvVariant& data);
    virtual void OnMsgBoxUnfinishedGameRoundResult(int nButton, const CKtvVariant& data);
    virtual void OnMsgBoxCollectConfirmResult(int nButton, const CKtvVariant& data);
    virtual void OnMsgBoxGameExitConfirmResult(int nButton, const CKtvVariant& data);

    // 75-87: the game's parts, controls, language and reports.
    virtual void OnPromotionGameIdChangedDuringInitialization();
    virtual bool CreateGameDataLogicProvider() = 0;
    virtual bool CreateGameDataStorageProvider() = 0;
    virtual bool CreateSetupUIControlInstanceTierSelector(libzarn::IStage* pStage, ePromoGameStageType eType);
    virtual bool CreateSetupUIControlInstancePromoGameInfoPopup(libzarn::IStage* pStage, ePromoGameStageType eType);
    virtual bool CreateSetupUIControlInstanceInfobarControl(libzarn::IStage* pStage, ePromoGameStageType eType);
    virtual bool CreateGameLangLocalizer();
    virtual bool DestroyLangLocalizer();
    virtual void LoadGameLanguageFile();
    virtual void OnCachedLanguageFileDataResponse(
        const IKtvCachedFilesService::__SRequestedCachedFileDataResponse__* pResponse);
    virtual void SetupGameWindowTitle();
    virtual void NotifyAppWithAvailableTokensChange();
    virtual std::shared_ptr<CKtvVariant> GetTweensDefByOrientation(
        const std::vector<std::shared_ptr<CKtvVariant>>* pTweens, eDeviceOrientation eOrientation);

    // A language goes into a file name only when it is two or three letters, optionally "_" and two to four more.
    static bool IsAcceptableLanguage(const TKtvString<char>& strLanguage);
    // The process-wide caches, for tests and benchmarks.
    static size_t GetCachedDefinitionsCount();
    static int GetLangLocalizerUseCount(const TKtvString<char>& strAlias);
    // For fuzzing only: a definition file whose text changes under the same path is parsed again.
    static void ForgetCachedDefinitionForTesting(const TKtvString<char>& strPath);

    bool IsLoading() const { return m_bLoading; }
    bool IsClosing() const { return m_bClosing; }
    bool IsTiled() const { return m_bTiled; }
    int GetServerResponseTimeoutMs() const { return m_nServerResponseTimeoutMs; }
    libzarn::IDisplayObject* GetResponseTimerObject() const { return m_pResponseTimerObject; }
    libzarn::IDisplayObject* GetLoadingWatchdogObject() const { return m_pWatchdogObject; }
    libzarn::CStage* GetLayoutStage() const { return m_pLayoutStageLandscape; }
    libzarn::CStage* GetAuxStage() const { return m_pAuxStageLandscape; }
    const std::shared_ptr<CKtvPromoGameTierSelectorCtrl>& GetTierSelector() const { return m_spTierSelector; }
    const std::shared_ptr<CKtvPromoGameInfobarCtrl>& GetInfobar() const { return m_spInfobar; }
    const std::shared_ptr<CKtvPromoGameInfoPopup>& GetInfoPopup() const { return m_spInfoPopup; }
    IKtvPokerTokensTiersPromotionGameDataStorage* GetDataStorage() const { return m_pDataStorage.get(); }
    int64_t GetGameModuleId() const { return m_nGameModuleId; }
    const TKtvString<char>& GetLanguage() const { return m_strLanguage; }
    bool AreSoundsMuted() const { return m_bSoundsMuted; }

protected:
    // The stage whose lock guards the views that read the storage off the message thread (a list binding its items
    // while it lays out); the storage is written under that lock. None unless a game has such a view.
    virtual libzarn::IStage* GetStorageReadersStage() const { return nullptr; }
    // Arms (a positive time) or stops (0) the server response timer.
    void ArmResponseTimer(int nMs);
    // The technical-error box with OnMsgBoxLoginFailedResult, or the module's exit without a message box.
    void ShowTechnicalFailure(bool bCheckVisible);
    void PostToGameStage(int nId, const CKtvVariant& payload);
    void StartLoadingWatchdog();
    void OnLoadingWatchdogExpired();
    bool HandleTargetedMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload,
                               int& nResult);
    bool HandleUntargetedMessage(int nMessageId, const CKtvVariant& payload);
    bool IsOwnAssetsNotice(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) const;
    void OnStartupLoaded();
    void OnStartupReadyToUse();
    void OnLanguageContinue();
    void BuildStages();
    libzarn::CStage* CreateOverlayStage(const TKtvString<char>& strDefinitionName, bool bPortrait, int nZOrder,
                                        bool bLayoutMode);
    void BuildStageFromDefinition(libzarn::IStage* pStage, const TKtvString<char>& strDefinitionName);
    void ApplyWindowDefinition();
    void SizeForRectangle(const libzarn::TRect<int>& rcArea);
    void DeferUntilNextFrame(std::function<void()> fnCall);
    void SizeStage(libzarn::CStage* pStage, const libzarn::TRect<int>& rcViewport, bool bLayout);
    // A layout or aux stage in designed units, drawn scaled into the viewport.
    void SizeOverlayStage(libzarn::CStage* pStage, const libzarn::TRect<int>& rcViewport, bool bPortrait);
    void FindSharedButtons(libzarn::IStage* pStage);
    bool IsTilingActive() const;
    void TellViews(std::vector<std::weak_ptr<IKtvAppCommonUIView>>& vecViews, libzarn::CStage* pStage,
                   eDeviceOrientation eOrientation, bool bBefore);
    static bool ReadString(const CKtvVariant& map, const char* pszKey, TKtvString<char>& strOut);
    const CKtvVariant* Variable(const char* pszKey) const;

    bool m_bDesktop = false;
    std::atomic<bool> m_bClosing{false};
    std::atomic<bool> m_bLoading{true};
    // The game's layout is built once: a load's done notice can come both addressed and broadcast.
    bool m_bGameLayoutBuilt = false;
    bool m_bTiled = false;
    TKtvString<char> m_strDefinitionFilePath;
    TKtvString<char> m_strPartnerBrand;
    TKtvString<char> m_strLangLocalizerAlias;
    TKtvString<char> m_strLanguageFilesPath;
    TKtvString<char> m_strAssetsGroupName;
    std::shared_ptr<libzarn::CEventListener> m_spResizeListener;
    libzarn::CStage* m_pLayoutStageLandscape = nullptr;
    libzarn::CStage* m_pLayoutStagePortrait = nullptr;
    libzarn::CStage* m_pAuxStageLandscape = nullptr;
    libzarn::CStage* m_pAuxStagePortrait = nullptr;
    libzarn::TRect<int> m_rcTilingArea;
    TKtvString<char> m_strPromotionGameId;
    TKtvString<char> m_strLanguage = "en_US";
    int m_nInitialTier = 0;
    bool m_bSoundsMuted = false;
    TKtvString<char> m_strMuteSettingKey;
    int m_nServerResponseTimeoutMs = DEFAULT_RESPONSE_TIMEOUT_MS;
    CKtvVariant m_varDebugOptions;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecForcedOutcomes;
    bool m_bForcedOutcomeAfterLoginOnly = true;
    bool m_bDebugTokensWhenNoneAvailable = false;
    TKtvString<char> m_strNoMoreTokensTextId = "message.noAvailableTokens";
    TKtvString<char> m_strMessageBoxContainerId = "appFullScreenMsgBox";
    int m_nPrev2GameState = 0;
    int m_nPrevGameState = 0;
    int m_nCurrentGameState = 0;
    std::recursive_mutex m_mutexState;
    std::vector<std::weak_ptr<IKtvAppCommonUIView>> m_vecLayoutStageViews;
    std::vector<std::weak_ptr<IKtvAppCommonUIView>> m_vecAuxStageViews;
    libzarn::IDisplayObject* m_pResponseTimerObject = nullptr;
    libzarn::IDisplayObject* m_pWatchdogObject = nullptr;
    std::shared_ptr<CKtvLoadingScreen> m_spLoadingScreen;
    std::shared_ptr<libzarn::IDisplayObject> m_spButtonExit;
    std::shared_ptr<libzarn::IDisplayObject> m_spButtonExitTouch;
    std::shared_ptr<libzarn::IDisplayObject> m_spButtonInfo;
    std::shared_ptr<libzarn::IDisplayObject> m_spButtonInfoTouch;
    std::shared_ptr<libzarn::IDisplayObject> m_spButtonMute;
    std::shared_ptr<libzarn::IDisplayObject> m_spButtonMuteTouch;
    std::shared_ptr<CKtvClockTextControl> m_spClockControl;
    std::shared_ptr<CKtvPromoGameTierSelectorCtrl> m_spTierSelector;
    std::shared_ptr<CKtvPromoGameInfobarCtrl> m_spInfobar;
    std::shared_ptr<CKtvPromoGameInfoPopup> m_spInfoPopup;
    std::shared_ptr<IKtvPokerAppOneWindowModeManager> m_spOneWindowModeManager;
    libzarn::ISoundsManager* m_pSoundsManager = nullptr;
    IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    std::unique_ptr<IKtvPokerPromotionGameDataLogicProvider> m_pDataLogicProvider;
    std::unique_ptr<IKtvPokerTokensTiersPromotionGameDataStorage> m_pDataStorage;
    libzarn::CLangLocalizer* m_pGameLangLocalizer = nullptr;
    std::shared_ptr<IKtvCachedFilesService::RequestedCachedFileCallback> m_spLanguageRequestCallback;
    std::vector<CKtvVariant> m_vecServerMessages;
    std::recursive_mutex m_mutexServerMessages;
    struct SButtonStates {
        bool bExitVisible = false;
        bool bExitEnabled = false;
        bool bInfoVisible = false;
        bool bInfoEnabled = false;
        bool bMuteVisible = false;
        bool bMuteEnabled = false;
        bool bMuteSelected = false;
    } m_savedButtonStates;
    // A close was posted by CanDestroy: later asks answer false without posting again.
    bool m_bCloseRequested = false;
    // Nesting of ChangeGameState and whether a change inside it was accepted.
    int m_nStateChangeDepth = 0;
    bool m_bNestedChangeAccepted = false;
    std::shared_ptr<libzarn::CEventListener> m_spNextFrameListener;
    // A window "aspect_ratio" kept by correcting the size on the next resize; 0 when none.
    libzarn::TSize<int> m_sizeWindowAspect{0, 0};
    int m_nWindowZOrder = 0;

private:
    struct SLocalizerUse {
        libzarn::CLangLocalizer* pLocalizer = nullptr;
        int nUseCount = 0;
    };
    static std::map<TKtvString<char>, CKtvObject> ms_mapPreParsedGamesRdfContent;
    static std::recursive_mutex ms_mutexGamesRdfParse;
    static std::map<TKtvString<char>, SLocalizerUse> ms_mapGamesLangLocalizers;
    static std::recursive_mutex ms_mutexLangLocalizers;
};

} // namespace ktvpokerlib
