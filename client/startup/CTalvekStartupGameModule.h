#pragma once
// The first game module: initialises the poker manager from the start-up definition, shows the start-up screens
// and walks the start-up steps (configuration, system notification, version, geo, remote assets, content
// validation, main language), each started by a message to its own stage, then hands over to the lobby.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "client/startup/CTalvekStartupStateMachine.h"
#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "pokerlib/services/cachedfiles/IKtvCachedFilesService.h"
#include "shared/text/TKtvString.h"

class CKtvHttpListener2;
class CTalvekStartupVersionStep;

namespace ktvpokerlib {
class CKtvLoadingScreen;
class IKtvCommonDBAppConfigTable;
} // namespace ktvpokerlib

// The module's stages held from its start until after its base's destructor: the module may end after its window
// let them go (it destroys itself from its own message handler), and the base still clears its main stage.
struct STalvekStartupStageHold {
    std::shared_ptr<libzarn::IStage> spMainStageHold;
    std::shared_ptr<libzarn::IStage> spSecondaryStageHold;
};

class CTalvekStartupGameModule : private STalvekStartupStageHold, public ktvpokerlib::CKtvAppGameModuleBase {
public:
    static constexpr const char* GAMEMODULE_NAME = "talvekStartup";
    static constexpr const char* GAMEMODULE_MAIN_ASSETS_GROUP = "talvek_startup";
    static constexpr const char* GAMEMODULE_MAIN_DEFINITION_FILENAME = "app:/assets/startup/startup.rdf.bin";
    static constexpr const char* APP_STARTUP_LANGUAGE_FILE_PATH = "app:/assets/startup/language/";
    static constexpr const char* GAMEMODULE_OS_KEY_IN_VERSION_FILE = "osx";
    static constexpr const char* GAMEMODULE_OS_KEY_IN_CONFIG_COUNTRYBLOCKS = "osx";
    static constexpr const char* CONFIG_SERVICE_PATH = "/capi/1.0/poker/clientconfig/getconfig";
    // A failed HTTP request, posted by the listener's error callback with {"transfer", "http"}: the error's
    // handling runs on the message thread like every other state change.
    static constexpr int ZRM_TALVEK_STARTUP_HTTP_FAILED = 208212;
    // Time to try borrowing a listener again (no payload).
    static constexpr int ZRM_TALVEK_STARTUP_LISTENER_RETRY = 208213;
    // Tries of borrowing a listener after the assets have loaded, one a second, before the no-connection box.
    static constexpr int LISTENER_TRIES = 10;

    static std::shared_ptr<libzarn::IGameModule> CreateKtvPokerStartupGameModule();
    static const char* GetGameModuleName() { return GAMEMODULE_NAME; }

    CTalvekStartupGameModule();
    ~CTalvekStartupGameModule() override;

    bool Initialize(libzarn::CStage* pStage, void* pData) override;
    bool Load(const ProgressFunction& fnProgress, void* pData) override;
    bool CanDestroy() override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void OnAppPauseEventHandler(libzarn::IEvent* pEvent) override;
    void OnAppResumeEventHandler(libzarn::IEvent* pEvent) override;

    CTalvekStartupStateMachine::eGameState GetState() const { return m_machine.GetState(); }

protected:
    virtual TKtvString<char> GetRdfFilePath() const { return GAMEMODULE_MAIN_DEFINITION_FILENAME; }
    virtual void SetupAppWindowParams();
    virtual void CreateLayoutsForStartup();
    virtual void CreateLayouts();
    virtual void LoadStartupLanguageFile();
    // The stages take the window's size: the event's (a "resize" of the main stage) or, without one, the
    // window's own. While an orientation change is under way it is tried again on the next rendered frame.
    virtual void OnStageResize(libzarn::IEvent* pEvent = nullptr);
    virtual void OnMessageBoxClosedResult(int nButton);
    virtual bool ChangeGameState(CTalvekStartupStateMachine::eGameState eNewState);

    int OnStartupProcedureStart();
    int OnConfigFileReceived(const TKtvString<char>& strBody);
    int OnConfigFileDownloadError();
    int OnInternetAvailabilityStatusReceived(const CKtvVariant& payload);
    int OnCheckSystemNotifications();
    int OnSysNotificationDataReceived(const TKtvString<char>& strBody);
    int OnStartVersionCheck();
    int OnVersionFileReceived(const TKtvString<char>& strBody);
    // 208205, 208206 and the version step's own download messages.
    int OnVersionStepMessage(int nMessageId, const CKtvVariant& payload);
    int OnStartGeoLocationFlow();
    int OnGeoCheckDataReceived(const TKtvString<char>& strBody);
    int OnCheckRemoteAssets();
    int OnStartContentValidationProcedure();
    int OnContentValidationDataDownloaded(const TKtvString<char>& strBody);
    // 208200: without payload the step starts; with the cached files service's answer (a map with "answered") the
    // language it names is loaded and the lobby flow starts.
    int OnStartLoadMainLanguageFile(const CKtvVariant& payload = CKtvVariant());
    // 208199: starts the texture services, then creates and loads the lobby module.
    int OnStartLobbyFlow();
    int OnLobbyLoadingCompleted(int64_t llModuleId);
    int OnGameExitRequest();
    int OnHttpFailed(int nTransferCode, int nHttpCode);
    int OnStartupAssetsLoaded();

private:
    // StartService of the registered texture services, when there are any.
    void StartTextureServices();
    int OnCachedLanguageFileDataResponse(const CKtvVariant& answer);
    // The main language file from the cache when one was stored there, else from the bundle.
    void LoadMainLanguageFileDirectly(const TKtvString<char>& strLanguage);
    // What the listener's worker thread may touch: the stage to post to (null once the module goes) and the
    // state the callbacks route by. Shared with the callbacks, so a late callback finds the stage gone.
    struct SAnchor {
        std::mutex mutex;
        libzarn::CStage* pStage = nullptr;
        std::atomic<int> nState{0};
        // Answers of requests queued before this id are stale (their step was left or stopped) and dropped.
        std::atomic<long long> llLiveRequests{0};
        void Post(int nId, const CKtvVariant& payload);
        bool IsStale(CKtvHttpListener2* pListener) const;
    };

    static void OnHttpOperationCompleted(const std::shared_ptr<SAnchor>& spAnchor, CKtvHttpListener2* pListener,
                                         int nHttpCode);
    static void OnHttpOperationError(const std::shared_ptr<SAnchor>& spAnchor, CKtvHttpListener2* pListener,
                                     int nTransferCode, int nHttpCode);
    // The state the callbacks route by follows the machine's; a change of state makes every request queued
    // before it stale, so a step that was left (a box, the exit question, a restart) never takes an old answer.
    void SyncState();
    void DropRequestsSoFar();
    void Post(int nId, const CKtvVariant& payload = CKtvVariant());
    void Enter(CTalvekStartupStateMachine::eGameState eState);
    void Apply(const CTalvekStartupStateMachine::SStateChange& change);
    void Apply(const CTalvekStartupStateMachine::SBoxAction& action);
    bool BorrowListener();
    void ReleaseListener();
    TKtvString<char> Text(const char* pszKey) const;
    TKtvString<char> ConfigText(const char* pszKey);
    void ChooseLanguage();
    void ClearStages();
    void OpenUrl(const TKtvString<char>& strUrl);
    void ShowStartupScreens(bool bReady);

    // Calls into the game modules manager wait until the module's lock is released: the manager calls the module
    // (Load, CanDestroy) while it holds its own lock, so the module never takes the two the other way round.
    void AfterUnlock(std::function<void()> fn) { m_vecAfterUnlock.push_back(std::move(fn)); }
    int Dispatch(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);

    mutable std::recursive_mutex m_mutex;
    std::vector<std::function<void()>> m_vecAfterUnlock;
    CTalvekStartupStateMachine m_machine;
    std::shared_ptr<SAnchor> m_spAnchor;
    // The answer callback of the main language request, held while it is pending (the service holds it weakly).
    std::shared_ptr<std::function<void(ktvpokerlib::IKtvCachedFilesService::__SRequestedCachedFileDataResponse__*)>>
        m_spLanguageCallback;
    std::shared_ptr<CKtvHttpListener2> m_spListener;
    std::shared_ptr<ktvpokerlib::CKtvLoadingScreen> m_spLoadingScreen;
    ktvpokerlib::IKtvCommonDBAppConfigTable* m_pAppConfig = nullptr;
    bool m_bConfigApplied = false;
    int64_t m_llTransactionId = -1;
    long long m_llLobbyModuleId = 0;
    int m_nListenerTries = 0;
    const CKtvVariant* m_pSupportedLanguages = nullptr;
    // The build's own country allow list ("country_restrictions_by_os_and_appstores"), empty for every country.
    std::vector<TKtvString<char>> m_vecCountryAllowList;
    std::shared_ptr<libzarn::CEventListener> m_spListenerRetry;
    std::shared_ptr<libzarn::CEventListener> m_spResizeListener;
    // The one-shot retry of OnStageResize on the next rendered frame, added to the window while pending. Shared
    // with the listener: the module's destructor marks it gone under the same lock the retry runs under.
    struct SResizeRetry {
        std::recursive_mutex mutex;
        std::shared_ptr<libzarn::CEventListener> spListener;
        bool bModuleAlive = true;
    };
    std::shared_ptr<SResizeRetry> m_spResizeRetry = std::make_shared<SResizeRetry>();
    std::atomic<double> m_dNextListenerTry{0};
    // The version step, from the version file's answer on (its update download shares the listener).
    std::unique_ptr<CTalvekStartupVersionStep> m_spVersionStep;
};
