#pragma once
// The one-window mode: the lobby, every launched table and game module live on stages of the root window, with
// four stages of its own (work and modal, per orientation) laid out within the supported ratios; it keeps the
// launched modules and switches between them, handles the window's messages last and shows modal boxes one at a time.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/base/TRect.h"
#include "framework/base/TSize.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "shared/variant/CKtvObject.h"

namespace libzarn {
class CBoss;
class CEventListener;
class CLangLocalizer;
class IDisplayObject;
class IEvent;
class IGameModule;
class IStage;
class IWindow;
class IWindowMessageCallback;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvFullScreenMsgBox;
class IKtvAppCommonUIView;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerCIPService;
class IKtvPokerGameModulesTilingManager;
class IKtvPokerJurisdictionService;
class IKtvPokerOneWindowTilingManager;
class IKtvPokerTablesManager;
class IKtvPokerTextureServices;
class IKtvPokerTokenData;
class IKtvPriorityErrorsBox;
class IKtvRealityCheckOriginPopup;
class IKtvTablesTabStrip;

class CKtvPokerAppOneWindowModeManager : public IKtvPokerAppOneWindowModeManager {
public:
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;
    static constexpr eDeviceOrientation ORIENTATION_PORTRAIT = static_cast<eDeviceOrientation>(1);
    static constexpr eDeviceOrientation ORIENTATION_LANDSCAPE = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;

    // One launched table (instance and table set) or other game module (module set, empty instance).
    struct SLaunchedGameModuleData {
        int64_t nGameModuleId = 0;
        TKtvString<char> strInstance;
        std::weak_ptr<IKtvPokerTable> wpTable;
        std::weak_ptr<libzarn::IGameModule> wpGameModule;
    };

    static constexpr int DEFAULT_MAX_OPENED_GAMES = 4;
    static constexpr int32_t WORK_STAGE_Z_ORDER = 10000;
    static constexpr int32_t MODAL_STAGE_Z_ABOVE_WORK = 10;
    static constexpr const char* DEFINITION_FILENAME = "app:/assets/app/appManager.rdf.bin";

    static constexpr int ZRM_KTVPOKERLIB_ONE_WINDOW_MODE_INITIALIZED = 108200;
    static constexpr int ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED = 110211;
    static constexpr int ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW = 110197;

    CKtvPokerAppOneWindowModeManager();
    // Frees the result function of every queued box and removes the four stages from their window.
    ~CKtvPokerAppOneWindowModeManager() override;
    CKtvPokerAppOneWindowModeManager(const CKtvPokerAppOneWindowModeManager&) = delete;
    CKtvPokerAppOneWindowModeManager& operator=(const CKtvPokerAppOneWindowModeManager&) = delete;

    // The interface.
    int64_t GetMaxAllowedOpenedGamesLimit() const override;
    int64_t GetOpenedGamesCount() const override;
    int32_t GetWorkStageZOrder() const override;
    bool IsTilingAllowed() const override;
    bool IsTilingActivated() const override;
    bool ShowModalMessageBox(const SModalMessageBoxShowData& data) override;
    void ShowTabbedControl(bool, bool) override {}
    bool AddNewActiveTable(const TKtvString<char>& strInstance, int64_t nGameModuleId,
                           const std::shared_ptr<IKtvPokerTable>& spTable) override;
    bool RemoveActiveTable(const TKtvString<char>& strInstance) override;
    // Renames the launched records of the old instance; always false.
    bool ChangeTableInstance(const TKtvString<char>& strOld, const TKtvString<char>& strNew) override;
    bool GetComplianceBarVisible() const override;
    void SwitchToTable(const TKtvString<char>& strInstance) override;
    bool SwitchToNonPokerTableGameModule(int64_t nGameModuleId) override;
    void HandleTablePrioritisationNotify(const TKtvString<char>& strInstance) override { SwitchToTable(strInstance); }
    // 0 for the messages it consumed, -1 for every other.
    int OnWindowMessageCallback(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;

    // Initialisation, stages and layout.
    // Only when forced or supported by the application: the definition file, the stages and their views.
    virtual bool Initialize(bool bForce);
    bool IsInitialized() const;
    virtual std::shared_ptr<libzarn::IDisplayObject> GetOperationStageDisplayObj() { return {}; }
    virtual bool IsModeSupportedByCurrentApp();
    virtual TKtvString<char> GetDefinitionFilename() const { return DEFINITION_FILENAME; }
    virtual const char* GetAppBrandName() const { return "pellor"; }
    virtual void OnStageResize(libzarn::IEvent* pEvent);
    virtual void SetStageSizesByActiveTable();
    // Window-client coordinates (left, top, right, bottom) of the view the stages take.
    virtual void UpdateStageLayoutWithWindowViewport(const libzarn::TRect<int>& viewport);
    // Writes to rcOut the rectangle within the safe area and the supported ratios of the orientation; rcOut is
    // left as it was for a rectangle without an area.
    virtual void CalculateValidLayoutStageSizeAndViewport(const libzarn::TRect<int>& rcIn, libzarn::TRect<int>& rcOut);
    virtual void OnOrientationChangedEventListener(libzarn::IEvent* pEvent);
    virtual void NotifyDeviceOrientationChanged(eDeviceOrientation eOrientation);
    virtual void ShowStagesByDeviceOrientation(eDeviceOrientation eOrientation);
    // Applies the oldest queued orientation when the message lock is free; false when it was busy.
    virtual bool CheckAndProceedWithOrientationChange();
    virtual void OnAppPauseEventHandler(libzarn::IEvent* pEvent);
    virtual void OnAppResumeEventHandler(libzarn::IEvent* pEvent);
    virtual void OnTableSwithcAniObjectUpdated() {}
    virtual void OnTableSwithcAniObjectFinished();
    // Weak references; false for null.
    bool RegisterMessageHandlerUIElement(const std::shared_ptr<libzarn::IWindowMessageCallback>& spElement);
    bool RegisterCommonUIView(const std::shared_ptr<IKtvAppCommonUIView>& spView, bool bOnModalStage);

    // Launched modules and switching.
    virtual bool AddNonPokerTableGameModuleItem(int64_t nGameModuleId);
    virtual bool RemoveNonPokerTableGameModuleItem(int64_t nGameModuleId);
    virtual void SwitchToLobby();
    virtual void UpdateTilingMode(bool bTilingActive);
    virtual bool ShowActiveTable();
    virtual bool SelectCurrentTableByIndex(int nIndex);
    virtual bool SelectActionByUIControlHomeButton();

    // Messages and modal boxes.
    virtual void CheckShowMessageBoxQueue();
    virtual void OnModalMessageBoxClosedCallback(int32_t nResult, const CKtvVariant& userParam);
    virtual bool IsSwitchToLobbyMessage(int nId) const;
    // Tells the user why a table was not opened (codes of the tables manager's OpenNewTable).
    virtual void HandleOpenNewTableRequestReturnCode(int32_t nCode, ePokerTableTypes eTableType);
    virtual void CreatePriorityErrorsFrMessageBox();
    // A language text with "%d" or "%i" filled with the numbers in order (at most two); every other "%" stays.
    static TKtvString<char> FormatCountsIntoText(const TKtvString<char>& strText, int64_t nFirst, int64_t nSecond);

    // What the manager holds, for the application and tests.
    libzarn::IWindow* GetOneWindow() const;
    libzarn::IStage* GetWorkStage(eDeviceOrientation eOrientation) const;
    libzarn::IStage* GetModalStage(eDeviceOrientation eOrientation) const;
    eDeviceOrientation GetCurrentOrientation() const;
    std::vector<SLaunchedGameModuleData> GetLaunchedModules() const;
    std::shared_ptr<IKtvPokerTable> GetActiveTable() const;
    int64_t GetActiveModuleId() const;
    size_t GetQueuedModalMessageBoxCount() const;
    // The most boxes that wait at once; a request past it is refused (its result function freed).
    static constexpr size_t MAX_QUEUED_MODAL_BOXES = 32;
    std::shared_ptr<CKtvFullScreenMsgBox> GetFullScreenMsgBox() const;
    libzarn::TSize<int> GetDesignedSize(eDeviceOrientation eOrientation) const;
    float GetDesignedAspectRatio(eDeviceOrientation eOrientation) const;
    bool IsLobbyShown() const;

protected:
    virtual void CreateAdditionalStages(CKtvObject* pDefinition);
    virtual void CreateUIObjectsOnWorkStage(libzarn::IStage* pStage, CKtvObject* pDefinition);
    virtual void CreateAdditionalUIObjectsOnWorkStage(libzarn::IStage* pStage, CKtvObject* pDefinition);
    virtual void CreateUIObjectsOnModalStage(libzarn::IStage* pStage, CKtvObject* pDefinition);
    virtual void CreateAdditionalUIObjectsOnModalStage(libzarn::IStage* pStage, CKtvObject* pDefinition);
    virtual void ReadDesignedVariablesFromDef();
    virtual void ReadAppManagerVariablesFromDef();

    // The views, made when the stages are set up (null: the view is not part of this application).
    virtual std::shared_ptr<IKtvTablesTabStrip> MakeTabStrip();
    virtual std::shared_ptr<CKtvFullScreenMsgBox> MakeFullScreenMsgBox();
    virtual std::shared_ptr<IKtvAppCommonUIView> MakeRealityCheckPopup();
    virtual std::shared_ptr<IKtvAppCommonUIView> MakeDisconnectionView();
    virtual std::shared_ptr<IKtvAppCommonUIView> MakeComplianceBar();
    virtual std::shared_ptr<IKtvRealityCheckOriginPopup> MakeRealityCheckOriginPopup();
    virtual std::shared_ptr<IKtvPriorityErrorsBox> MakePriorityErrorsBox();
    // The code of a priority error text; 0 for none.
    virtual int32_t GetPriorityErrorCode(const TKtvString<char>& strErrorCode);

    CKtvObject* GetDefinition() { return &m_definition; }
    // No event handler of the manager runs from here on (a subclass's destructor calls it first).
    void StopListening() { m_life.End(); }
    // The application may change the games limit.
    void SetMaxAllowedOpenedGamesLimit(int64_t nLimit);

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    std::shared_ptr<libzarn::CEventListener> Listener(const char* pszEvent,
                                                      const std::function<void(libzarn::IEvent*)>& fnHandle);
    bool CreateStages();
    void SetUpStage(libzarn::IStage* pStage, bool bPortrait, const char* pszStructureKey);
    std::shared_ptr<IKtvAppCommonUIView> CreateView(const std::shared_ptr<IKtvAppCommonUIView>& spView,
                                                    libzarn::IStage* pStage, const TKtvString<char>& strId,
                                                    bool bModal);
    void CreateComplianceBarOnce();
    void ShowComplianceBar(bool bShow);
    TKtvString<char> UiObjectId(const char* pszKey, const char* pszDefault) const;
    bool IsTilingOn();
    void HideShownModule();
    static void ShowModule(const SLaunchedGameModuleData& record, bool bShow);
    static libzarn::IGameModule* ModuleOfTable(const std::shared_ptr<IKtvPokerTable>& spTable);
    void ActivateLastRecord();
    void ForgetActive();
    void ShowTabStripUnlessCasino();
    void PostToRootWindow(int nId);
    void Broadcast(int nId, const CKtvVariant& payload);
    void ListenForNextFrame();
    void DropRenderFinishedListener();
    bool HasActiveModule() const;
    libzarn::TSize<int> WindowSize() const;
    bool IsComplianceRequired();
    bool IsComplianceRequiredOnTables();
    float ComplianceHeight();
    // The live views of the work or modal stages, called outside the handlers lock.
    void ForEachView(bool bModal, const std::function<void(IKtvAppCommonUIView&)>& fn);
    static void UnderStageLock(libzarn::IStage* pStage, const std::function<void()>& fn);

    int OnOwnStageMessage(int nId, const CKtvVariant& data);
    int OnOtherSenderMessage(int nId, const CKtvVariant& data);
    int OnBroadcastMessage(int nId, const CKtvVariant& data);
    bool OnOpenMessage(int nId, const CKtvVariant& data);
    void OnConnectionState(const CKtvVariant& data);
    void OnLobbyShown(bool bShown);
    void OnComplianceStateChanged();
    void OnUserDisconnected();
    void OpenRealityCheckOriginPopup(const CKtvVariant& data, bool bFromLobby);
    void FollowHomeButtonLists(int nId);
    void OfferToHandlers(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data);
    bool IsOwnStage(libzarn::IStage* pStage) const;
    void ShowPriorityError(int32_t nCode);

    const int64_t m_nDefaultGamesLimit = DEFAULT_MAX_OPENED_GAMES;
    bool m_bInitialized = false;
    bool m_bInitializeStarted = false;
    CKtvObject m_definition;
    libzarn::IStage* m_pWorkLandscape = nullptr;
    libzarn::IStage* m_pWorkPortrait = nullptr;
    libzarn::IStage* m_pModalLandscape = nullptr;
    libzarn::IStage* m_pModalPortrait = nullptr;
    eDeviceOrientation m_eOrientation = ORIENTATION_LANDSCAPE;
    std::shared_ptr<libzarn::CEventListener> m_spResizeListener;
    std::shared_ptr<libzarn::CEventListener> m_spOrientationListener;
    std::deque<eDeviceOrientation> m_queuePendingOrientations;
    std::shared_ptr<libzarn::CEventListener> m_spPauseListener;
    std::shared_ptr<libzarn::CEventListener> m_spResumeListener;
    std::weak_ptr<IKtvPokerTable> m_wpActiveTable;
    int64_t m_nActiveModuleId = 0;
    std::weak_ptr<libzarn::IGameModule> m_wpActiveModule;
    mutable std::recursive_mutex m_mutexLaunched;
    std::recursive_mutex m_mutexMessages;
    std::vector<SLaunchedGameModuleData> m_vecLaunched;
    std::weak_ptr<libzarn::IDisplayObject> m_wpTableSwitchAnimationObject;
    std::shared_ptr<void> m_spTableSwitchAnimation;
    libzarn::CBoss* m_pBoss = nullptr;
    libzarn::IWindow* m_pRootWindow = nullptr;
    int64_t m_nGamesLimit = DEFAULT_MAX_OPENED_GAMES;
    std::shared_ptr<IKtvTablesTabStrip> m_spTabStrip;
    std::shared_ptr<IKtvAppCommonUIView> m_spRealityCheckPopup;
    std::shared_ptr<IKtvRealityCheckOriginPopup> m_spRealityCheckOriginPopup;
    std::shared_ptr<CKtvFullScreenMsgBox> m_spFullScreenMsgBox;
    std::shared_ptr<IKtvPriorityErrorsBox> m_spPriorityErrorsBox;
    std::shared_ptr<IKtvAppCommonUIView> m_spDisconnectionView;
    std::shared_ptr<IKtvAppCommonUIView> m_spComplianceBar;
    bool m_bTableSwitchAnimation = false;
    bool m_bTilingActive = false;
    int64_t m_nSavedGamesLimit = DEFAULT_MAX_OPENED_GAMES;
    IKtvPokerOneWindowTilingManager* m_pOneWindowTiling = nullptr;
    IKtvPokerGameModulesTilingManager* m_pGameModulesTiling = nullptr;
    IKtvPokerCIPService* m_pCasinoGames = nullptr;
    IKtvPokerTextureServices* m_pTextures = nullptr;
    IKtvPokerJurisdictionService* m_pJurisdiction = nullptr;
    IKtvPokerTablesManager* m_pTablesManager = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    int32_t m_nHomeMessageId = ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW;
    std::vector<int32_t> m_vecHomeButtonVisibleMessages;
    std::vector<int32_t> m_vecHomeButtonHideMessages;
    bool m_bLobbyLocation = false;
    bool m_bLobbyShown = true;
    std::vector<int32_t> m_vecSwitchToLobbyMessages;
    std::recursive_mutex m_mutexHandlers;
    std::vector<std::weak_ptr<libzarn::IWindowMessageCallback>> m_vecHandlers;
    std::vector<std::weak_ptr<IKtvAppCommonUIView>> m_vecWorkStageViews;
    std::vector<std::weak_ptr<IKtvAppCommonUIView>> m_vecModalStageViews;
    mutable std::recursive_mutex m_mutexModalQueue;
    std::deque<SModalMessageBoxShowData> m_queueModal;
    IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    double m_fMinRatioLandscape = 4.0 / 3.0;
    double m_fMaxRatioLandscape = 20.0 / 9.0;
    double m_fMinRatioPortrait = 0.45;
    double m_fMaxRatioPortrait = 0.75;
    float m_fDesignedRatioLandscape = 16.0f / 9.0f;
    float m_fDesignedRatioPortrait = 9.0f / 16.0f;
    libzarn::TSize<int> m_sizeDesigned{2048, 1152};
    std::shared_ptr<libzarn::CEventListener> m_spRenderFinishedListener;
    std::shared_ptr<libzarn::CEventListener> m_spRenderStartedListener;
    // Whether the next frame's end lays the stages out again, and whether its start retries a busy resize.
    std::atomic<bool> m_bLayoutAfterFrame{false};
    std::atomic<bool> m_bResizeAtFrameStart{false};
    CKtvLifeToken m_life;
    // What the stages were last laid out for (with m_bLayoutApplied, under m_mutexLaunched).
    struct SLayoutKey {
        libzarn::TRect<int> rcViewport;
        libzarn::TSize<int> sizeWindow;
        bool bActive = false;
        bool bCompliance = false;
        bool bComplianceOnTables = false;
        eDeviceOrientation eOrientation = ORIENTATION_LANDSCAPE;
        bool operator==(const SLayoutKey& other) const = default;
    };
    SLayoutKey m_lastLayout;
    bool m_bLayoutApplied = false;
    // Guards the state read by the accessors and the flags changed from several threads.
    mutable std::recursive_mutex m_mutexState;
};

} // namespace ktvpokerlib
