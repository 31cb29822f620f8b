#pragma once
// CKtvCIPWebGame: the game module of one web casino game. It shows a loading screen, asks the launcher endpoint for
// the game's start address, shows the page in a web view on a stage of its own and closes at the close address.

#include <atomic>
#include <memory>
#include <mutex>

#include "framework/base/TRect.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "pokerlib/table/tiling/IKtvTileableGameModule.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvHttpListener2;

namespace libzarn {
class CEventListener;
class IEvent;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class CKtvLoadingScreen;
class CPokerWebView;
class IHttpListenerPoolService;
} // namespace ktvpokerlib

class CKtvCIPWebGame : public ktvpokerlib::CKtvAppGameModuleBase, public ktvpokerlib::IKtvTileableGameModule {
public:
    static constexpr const char* CLOSE_CIP_GAME_SPECIFIC_HTML_ADDRESS = "event::ktv_pokerlib_web_close";
    static constexpr const char* DEFINITION_PATH = "app:/assets/cip/cipWEBGame.rdf.bin";
    static constexpr const char* LAUNCHER_PATH = "poker/token/getcipgamelauncher";
    static constexpr const char* WEB_VIEW_ID = "cipWebGameWebView";
    static constexpr size_t MIN_START_URL_LENGTH = 20;
    static constexpr int ZRM_KTVPOKERLIB_CIP_WEB_GAME_LOADED = 110266;
    // Carries {"url"} on success or {"error": true} when the launch failed: both are acted on in the window.
    static constexpr int ZRM_KTVPOKERLIB_CIP_WEB_GAME_URL_RECEIVED = 110267;
    static constexpr int ZRM_KTVPOKERLIB_CIP_WEB_GAME_STOPPED_LOADING = 110268;
    static constexpr int ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST = 108196;
    static constexpr int ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED = 110211;
    static constexpr int ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW = 110197;

    static const char* GetGameModuleName() { return "ktvCIPWebGame"; }
    static std::shared_ptr<libzarn::IGameModule> CreateKtvCIPWebGameModule();

    explicit CKtvCIPWebGame(TKtvString<char> strDefinitionPath = DEFINITION_PATH);
    ~CKtvCIPWebGame() override;
    CKtvCIPWebGame(const CKtvCIPWebGame&) = delete;
    CKtvCIPWebGame& operator=(const CKtvCIPWebGame&) = delete;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    bool Initialize(libzarn::CStage* pStage, void* pData) override;
    bool CanDestroy() override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

    bool Load(const ProgressFunction& progress, void* pData) override;
    void SetTileableGameModuleArea(const libzarn::TRect<int>& rcArea) override;
    virtual bool RequestServerGameLaunch(const TKtvString<char>& strGameId);
    virtual void StartWebGame();
    virtual void OnWebViewStopLoading(libzarn::IEvent* pEvent);
    virtual void OnWebViewNavigateTo(libzarn::IEvent* pEvent);
    virtual void OnStageResize(libzarn::IEvent* pEvent);
    virtual void SetupStagesSizeByViewport(const libzarn::TRect<int>& rcViewport);
    // Launcher callbacks, on the listener's worker thread: they only post to the main stage.
    virtual void OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpStatus);
    virtual void OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpStatus);
    virtual void DestroyWebView();

    // What the module holds, for its neighbours' checks.
    TKtvString<char> GetStartUrl();
    libzarn::CStage* GetWebStage() const { return m_pWebStage; }
    ktvpokerlib::CPokerWebView* GetWebView() const { return m_pWebView; }
    bool IsLoadingScreenShown() const;

    // The start address of a launcher answer (status and body), or an empty text when the launch failed.
    static TKtvString<char> StartUrlOfAnswer(int nHttpStatus, const TKtvString<char>& strBody);

protected:
    // Seams: the error box, on the window's message thread; a framework message to every window.
    virtual void ShowErrorBox();
    virtual void Broadcast(int nId, const CKtvVariant& payload);

private:
    void OnGameLoaded();
    void CloseGame();
    void PostToMainStage(int nId, const CKtvVariant& payload);
    void ApplyArea(const libzarn::TRect<int>& rcArea);
    void DeferToNextFrame(std::function<void()> fnCall);
    bool BuildStages(const CKtvVariant& landscape, const CKtvVariant& portrait, const CKtvVariant& web);
    void CreateLoadingScreen(libzarn::CStage* pShown);
    TKtvString<char> SystemErrorText() const;

    TKtvString<char> m_strDefinitionPath;
    bool m_bOneWindowMode = false;
    ktvpokerlib::IHttpListenerPoolService* m_pHttpListenerPool = nullptr;
    // Set on the window's thread when the module is initialised; read by whoever holds the module.
    std::atomic<libzarn::CStage*> m_pWebStage{nullptr};
    ktvpokerlib::CPokerWebView* m_pWebView = nullptr;
    std::shared_ptr<libzarn::IDisplayObject> m_spWebViewHold;
    std::shared_ptr<ktvpokerlib::CKtvLoadingScreen> m_spLoadingScreen;
    CKtvVariant m_varLaunchParams;
    std::mutex m_mutexLauncher;
    std::shared_ptr<CKtvHttpListener2> m_spLauncherListener;
    TKtvString<char> m_strStartUrl;
    libzarn::TRect<int> m_rcTileArea;
    int32_t m_nBaseZOrder = 0;
    std::shared_ptr<libzarn::CEventListener> m_spResizeListener;
    std::shared_ptr<libzarn::CEventListener> m_spStopLoadingListener;
    std::shared_ptr<libzarn::CEventListener> m_spNavigateToListener;
    std::shared_ptr<libzarn::CEventListener> m_spDeferredResizeListener;
    ktvpokerlib::CKtvLifeToken m_life;
};
