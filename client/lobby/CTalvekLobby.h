#pragma once
// The lobby game module "talvekLobby": loads the lobby definition and its assets, builds its stages and long-lived
// views, hosts the login view, reacts to login, logout and connection messages, opens tables, asks before quitting.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "pokerlib/ui/notifications/SSystemNotificationData.h"
#include "shared/sync/CKtvDeferringMutex.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class IWindowMessageCallback;
} // namespace libzarn

namespace ktvpokerlib {
class CKtvPokerSystemNotificationsPopup;
class IKtvPokerTablesManager;
class IKtvPriorityErrorsBox;
} // namespace ktvpokerlib

class CWebLoginUI;

class CTalvekLobby : public ktvpokerlib::CKtvAppGameModuleBase {
public:
    static constexpr const char* GAMEMODULE_NAME = "talvekLobby";
    static constexpr const char* LOBBY_SHOWN_LOG_LINE = "Lobby shown";
    // Written when the window's close asks the player whether to quit.
    static constexpr const char* QUIT_ASKED_LOG_LINE = "Quit asked";
    // Written when the start-up has handed over and the lobby module begins, before any of its own work.
    static constexpr const char* HANDOVER_LOG_LINE = "Lobby taking over from the start-up";
    // Stage kinds of the views.
    static constexpr int STAGE_KIND_LAYOUT = 0;
    static constexpr int STAGE_KIND_MODAL = 1;
    // Asset enqueue attempts 300 ms apart before the lobby's assets are loaded directly.
    static constexpr int MAX_ENQUEUE_RETRIES = 100;
    static constexpr int RETRY_DELAY_MS = 300;
    static constexpr const char* ASSETS_GROUP = "talvek_lobby";

    // A view or popup made for a container: the view, and its message handler when it is one.
    struct SCreatedView {
        std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> spView;
        std::shared_ptr<libzarn::IWindowMessageCallback> spHandler;
    };
    using ViewCreator = std::function<SCreatedView()>;
    // A flash notification the lobby shows: its message values, kind, placeholders and id.
    struct SFlashNotification {
        int64_t nMessage = 0;
        std::optional<int64_t> nSecondMessage;
        TKtvString<char> strSubKind;
        std::vector<TKtvString<char>> vecPlaceholders;
        int64_t nId = 0;
    };

    static std::shared_ptr<libzarn::IGameModule> CreateKtvPokerLobbyGameModule();
    static const char* GetGameModuleName() { return GAMEMODULE_NAME; }
    // Puts a class in the creation row of a container id (views and popups of later parts; tests); null clears it.
    static void SetViewCreator(const char* pszContainerId, ViewCreator fnCreator);
    static void ResetViewCreators();
    // Whether a view or popup of the container id can be made.
    static bool HasViewCreator(const char* pszContainerId);

    CTalvekLobby();
    ~CTalvekLobby() override;

    bool Initialize(libzarn::CStage* pStage, void* pData) override;
    bool CanDestroy() override;
    void ShowGameModuleStages(bool bShow) override;
    void GetModuleStages(std::vector<libzarn::CStage*>& vecStages) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool IsValidStageInFrameworkMessageForHandling(libzarn::IDisplayObject* pSender) override;
    void OnAppPauseEventHandler(libzarn::IEvent* pEvent) override;
    void OnAppResumeEventHandler(libzarn::IEvent* pEvent) override;
    void OnBeforeOrientationChanged(eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(eDeviceOrientation eOrientation) override;
    void ShowStagesByDeviceOrientation(eDeviceOrientation eOrientation) override;
    void CalculateValidLayoutStageSizeAndViewport(const libzarn::TRect<int>& rcWindow,
                                                  libzarn::TRect<int>& rcViewport) override;
    bool ShowAppModalMessageBox(const SModalMessageBoxShowData& data) override;
    bool Load(const ProgressFunction& fnProgress, void* pData) override;
    void SetTileableGameModuleArea(const libzarn::TRect<int>& rcArea);

    virtual bool IsLoginUIAvailable();
    virtual void ReportGameModuleReadyToUse();
    virtual void DestroyUIComponents();
    virtual TKtvString<char> GetRdfFilePath();
    virtual void OnStageResize(libzarn::IEvent* pEvent);
    virtual void OnWebLoginUIStopLoadingEventHandler(libzarn::IEvent* pEvent);
    virtual void OnAssetsLoadingCompleted();
    virtual void CreateLayouts();
    virtual void AssignObjectsLayoutStage(libzarn::CStage* pStage);
    virtual void ShowLoginView(bool bShow);
    virtual bool CreateLoginWebView(bool bVisible);
    virtual void DestroyLoginWebView();
    using CKtvAppGameModuleBase::RegisterCommonUIView;
    virtual bool RegisterCommonUIView(const std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView>& spView, int nKind);
    virtual libzarn::CStage* GetActiveLayoutStageByCurrentOrientation();
    virtual libzarn::CStage* GetActiveModalStageByCurrentOrientation();
    virtual void OnUserLogoutMessageBoxConfirmation(int nButton);
    virtual void OnUserLoggedOutMessageBoxClosed();
    virtual void HandleXmppMessage(const CKtvVariant& payload);
    virtual void HandleScopedNotifyEvent(const CKtvVariant& payLoad, const TKtvString<char>& strSubKind);
    // The popups made once on first use and kept: null when the popup cannot be made (no class in its creation
    // row, no container, or its Create failed).
    virtual std::shared_ptr<ktvpokerlib::CKtvPokerSystemNotificationsPopup> CreateSystemNotificationPopupUIObject();
    virtual void HandleOpenNewTableRequestReturnCode(int32_t nCode, int32_t nKind);
    virtual void CreateBannersCarouselObjectSafe();
    virtual void OnAppInvokeForWebLoginEvent(libzarn::IEvent* pEvent);
    virtual std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> CreateRealityCheckPopup();
    // The Dutch reality check of the answer to the request, created on first use.
    void ShowRealityCheckNlPopup(int64_t llRequestId, bool bPeriodic);
    // Asks the promotion games manager to open the mini-game of {"promoGameId", "promoGameData"}.
    void LaunchPromotionGame(const CKtvVariant& payload);
    virtual std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> CreateOperatorWebUIView();
    // 208295 {"url"}: the intervention page; 210343 {"url", "title"}: an operator page (not on the desktop).
    void ShowInterventionPage(const CKtvVariant& payload);
    void ShowOperatorPage(const CKtvVariant& payload);
    virtual std::shared_ptr<ktvpokerlib::IKtvPriorityErrorsBox> CreatePriorityErrorsFrMessageBox();

    // The priority error a server error code names (1 to 5), or 0 when it names none.
    static int32_t PriorityErrorCode(const TKtvString<char>& strErrorCode);
    // The toast record of a flash notification; nothing when its message ids do not fit the toast's.
    static std::optional<ktvpokerlib::SSystemNotificationData> ToSystemNotification(const SFlashNotification& record);

    // A flash notification from a server "notify" payLoad, when it is one the lobby shows (kinds checked; scope
    // "all" or "lobby"; a non-empty "msg" whose first value is an integer; not excluded for the player).
    static std::optional<SFlashNotification> ReadFlashNotification(const CKtvVariant& payLoad,
                                                                   const TKtvString<char>& strSubKind,
                                                                   const TKtvString<char>& strJurisdiction,
                                                                   const TKtvString<char>& strCountry);
    // The text of a one-button box for an open answer, or nothing when none is shown.
    std::optional<TKtvString<char>> OpenTableAnswerText(int32_t nCode, int32_t nKind);
    // The localized text of a label, formatted with integers through a checked pattern (unformatted when the
    // pattern does not fit).
    TKtvString<char> FormattedText(const char* pszLabel, std::initializer_list<long long> values) const;

    // What tests and the shell look at.
    std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> GetView(const std::string& strContainerId) const;
    std::shared_ptr<CWebLoginUI> GetLoginView() const;
    libzarn::IStage* GetModalStage() const;
    libzarn::IStage* GetLoginStage() const;
    bool IsLoggedIn() const;
    bool IsExitRequested() const;
    bool IsClosing() const;
    bool IsAllSetAfterLogin() const;
    bool IsReadyReported() const;
    TKtvString<char> GetLastLoadedLoginUrl() const;

protected:
    struct SViewEntry {
        SCreatedView created;
        int nKind = STAGE_KIND_LAYOUT;
    };
    // The named objects of one layout stage.
    struct SStageRecord {
        std::weak_ptr<libzarn::IDisplayObject> wpMainMenuButton;
        std::weak_ptr<libzarn::IDisplayObject> wpBottomBarButtons;
        std::weak_ptr<libzarn::IDisplayObject> wpDepositButton;
        std::weak_ptr<libzarn::IDisplayObject> wpLogotypeContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpOwnBannersContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpVersionText;
    };

    // Everything OnMessage does once a message is not held.
    int HandleMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    // The start-up's ticket, handed to the login before the definition is read, so that the login runs while the
    // definition is parsed, the assets load and the layouts are made; false when the start-up gave none.
    bool PostStartupTicket();
    // A start that failed after the ticket went: its login is ended wherever it is and nothing is held any more.
    void EndStartupLogin();
    // From the first answer of that login until the layouts exist, the answer and every message without a sender
    // after it (but the loading's own) are held, in their order: true when this one was.
    bool HoldUntilLaidOut(int nMessageId, const CKtvVariant& payload);
    // Once the layouts are made: the held messages, handled as if they had arrived then.
    void HandleHeldMessages();
    // Message handling (the sender and no-sender tables); true when consumed.
    bool HandleAssetsNotice(int nMessageId, const CKtvVariant& payload);
    bool HandleWithSender(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    bool HandleWithoutSender(int nMessageId, const CKtvVariant& payload);
    bool HandlePopupMessage(int nMessageId, const CKtvVariant& payload, bool& bConsumed);
    bool HandleTableOpening(int nMessageId, const CKtvVariant& payload, bool& bConsumed);
    // A link's cash table: its game id is a decimal text (a link carries only texts), refused with a log line when
    // it is not a usable id.
    void OpenLinkedCashTable(const TKtvString<char>& strGameId);
    void HandleBuyInDone(int nMessageId, const CKtvVariant& payload);
    void HandleCashTicketPlay(const CKtvVariant& payload);
    void OnDisconnected(const CKtvVariant& payload);
    void OnLoggedIn();
    void OnLoginFailed(const CKtvVariant& payload);
    void OnTimer();
    void CheckCloseWhenLastModule();
    void CloseModule();
    void RetryEnqueue();
    void LoadAssetsDirectly();

    // Views.
    std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> CreateView(const std::string& strContainerId, int nKind,
                                                                 bool bWithDefinition = true);
    std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> EnsurePopup(const char* pszContainerId);
    // Creates the welcome screen on first use and shows it with the payload as its show parameters; before the
    // lobby is laid out and all set after the login, holds the request until it is.
    void ShowWelcomeScreen(const CKtvVariant& payload);
    void ShowPendingWelcomeScreen();
    // Whether the message is a request addressed to the root window's primary stage itself, handled as one
    // without a sender whoever holds that stage.
    bool IsRequestToThePrimaryStage(libzarn::IDisplayObject* pSender, int nMessageId) const;
    bool ShowView(const char* pszContainerId, bool bShow);
    // The banner carousel shown exactly while the content area is shown and its current view wants the banner.
    void ShowBannersCarouselForTheCurrentView();
    // After the content area changed its view: the banner as above and, while the area is shown, the identity
    // badge as the view wants it, in the view's placement.
    void OnContainerChildViewShown();
    // Whether the start-up messages service runs the messages shown after this login.
    bool IsValidUserStartupActive() const;
    // While the content area is shown: the identity badge shown as its current view wants it, in its placement.
    void ApplyTheCurrentViewsAvatarSettings();
    // The identity badge once the profile is in (as the content area's view wants it), and hidden again when it
    // shows itself under a view that does not want it.
    void ShowIdentitySelectorOnProfileUpdate();
    void HideIdentitySelectorUnlessTheCurrentViewWantsIt();
    // Shows or hides a view of the modal stage under that stage's lock.
    void ShowUnderModalLock(ktvpokerlib::IKtvAppCommonUIView& view, bool bShow);
    bool IsViewVisible(const char* pszContainerId) const;
    void ToggleView(const char* pszContainerId);
    // The one-touch close layer records the view's popup as the one on show; forgets it once it closed by itself
    // (a popup recorded since stays).
    void RecordShown(const char* pszContainerId);
    void ForgetShown(const char* pszContainerId);
    void HideBuyInPopups();
    // The buy-in popups opened for the message's payload (a queue, tournament or bundle id); a payload that names
    // none leaves the popup closed.
    void OpenBuyInPopup(int nMessageId, const CKtvVariant& payload);
    void OpenPriorityErrorsBox(int32_t nCode);
    void BringWindowToFront();

    // Stages.
    libzarn::CStage* CreateModalStage(const char* pszSection, const SLayoutSize& size);
    void CreateLoginStage();
    void ReleaseStage(std::shared_ptr<libzarn::IStage>& spStage);
    void SetStageVisible(libzarn::IStage* pStage, bool bVisible);
    void BuildSection(libzarn::CStage* pStage, const char* pszSection);
    std::shared_ptr<libzarn::IDisplayObject> FindOn(libzarn::IStage* pStage, const char* pszId) const;
    bool IsCurrentObject(libzarn::IDisplayObject* pSender, std::weak_ptr<libzarn::IDisplayObject> SStageRecord::*pMember) const;
    void SetLoggedInControls(bool bLoggedIn);

    // Messages out.
    void PostToMainStage(int nMessageId, const CKtvVariant& payload);
    void Broadcast(int nMessageId, const CKtvVariant& payload);
    // Boxes whose answer the lobby acts on, and the lobby's own message that brings the answer back.
    static constexpr int BOX_EXIT_QUESTION = 1;
    static constexpr int BOX_LOGOUT_QUESTION = 2;
    static constexpr int BOX_LOGGED_OUT = 3;
    static constexpr int BOX_LOGIN_FAILED = 4;
    static constexpr int ZRM_TALVEK_LOBBY_BOX_ANSWER = 208299;
    void ShowBox(const TKtvString<char>& strText, int nButtons, int nAnswerBox = 0);
    void OnBoxAnswer(int nBox, int nButton);
    TKtvString<char> Text(const char* pszLabel) const;
    int32_t OpenTable(int nTableType, const CKtvVariant& params, int32_t nReportKind);
    uint32_t OpenedGamesCount();
    size_t ActiveModulesCount();
    // Counts the modules once the lobby's lock is let go (the manager takes its own), then hands the count to the
    // function under the lock again.
    void WithModulesCount(std::function<void(size_t)> fnWithCount);

    // Calls into the game modules manager, which takes locks of its own and calls the lobby back from other threads,
    // are left to be made when the lobby's lock is let go.
    mutable CKtvDeferringMutex m_mutexLobby;
    // Whether the base's stages still exist (they go with the lobby's window).
    std::weak_ptr<libzarn::IStage> m_wpMainStage;
    std::weak_ptr<libzarn::IStage> m_wpSecondaryStage;
    std::shared_ptr<libzarn::IStage> m_spModalLandscape;
    std::shared_ptr<libzarn::IStage> m_spModalPortrait;
    std::shared_ptr<libzarn::IStage> m_spLoginStage;
    CKtvVariant m_varWebLoginDef;
    std::map<std::string, SViewEntry, std::less<>> m_mapViews; // found by an id's text without a copy
    // The carousel's handler, also in m_mapViews: offered every message that nothing else took, without a look-up.
    std::shared_ptr<libzarn::IWindowMessageCallback> m_spCarouselHandler;
    std::vector<std::weak_ptr<ktvpokerlib::IKtvAppCommonUIView>> m_vecViewsByKind[2];
    std::weak_ptr<libzarn::IDisplayObject> m_wpLoginContainer;
    std::weak_ptr<CWebLoginUI> m_wpLoginView;
    std::map<libzarn::IStage*, SStageRecord> m_mapStageRecords;
    SStageRecord* m_pCurrentRecord = nullptr;
    TKtvString<char> m_strLastLoadedUrl;
    TKtvString<char> m_strLastFailedTicket;
    std::shared_ptr<libzarn::CEventListener> m_spStopLoadingListener;
    std::shared_ptr<libzarn::CEventListener> m_spAppInvokeListener;
    std::shared_ptr<libzarn::CEventListener> m_spResizeListener;
    libzarn::IStage* m_pResizeStage = nullptr;
    std::shared_ptr<ktvpokerlib::IKtvPokerAppOneWindowModeManager> m_spOneWindow;
    ktvpokerlib::IKtvPokerTablesManager* m_pTablesManager = nullptr;
    int m_nEnqueueRetries = 0;
    int64_t m_llDirectTransaction = -1;
    bool m_bAssetsRequested = false;
    bool m_bDirectAssets = false;
    bool m_bLayoutsCreated = false;
    bool m_bTicketPosted = false;
    // Initialize failed: the module handles no message (it has no views), its window may still offer them.
    std::atomic<bool> m_bStartFailed{false};
    // Set when the ticket is posted early, cleared once the held messages are handled; the hold under its mutex.
    std::atomic<bool> m_bHolding{false};
    std::mutex m_mutexHeld;
    bool m_bLoginAnswered = false;
    std::vector<std::pair<int, CKtvVariant>> m_vecHeld;
    bool m_bFirstTimeReady = true;
    bool m_bLoggedIn = false;
    bool m_bExitRequested = false;
    bool m_bClosing = false;
    bool m_bBioAuthByOperatorRequest = false;
    bool m_bAllSetAfterLogin = false;
    bool m_bGiftScenePending = false;
    bool m_bWelcomePending = false;
    CKtvVariant m_varWelcomePending;
};
