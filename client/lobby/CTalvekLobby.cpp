// The lobby module's life: initialisation and its assets, the stages and the long-lived views, the login view,
// the ready report, the exit question and the closing. The message handling is in CTalvekLobbyMessages.cpp and the
// login, connection, table and notification sequences in CTalvekLobbySequences.cpp.

#include "client/lobby/mtt/CLobbyMttSpecificLegendView.h"
#include "client/lobby/CTalvekLobby.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "client/lobby/CWebLoginUI.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/bottombar/CTalvekLobbyBottomBarContextMenu.h"
#include "client/lobby/bottombar/CTalvekLobbyNewFeatureInfoBalloon.h"
#include "client/lobby/bottombar/CTalvekLobbyUnreadMessagesButton.h"
#include "client/lobby/slidemenu/CTalvekLobbySlideMenu.h"
#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/lobby/history/CHistoryViewFilterCalendarPopup.h"
#include "client/lobby/history/CHistoryViewFilterTableTypeSelectorPopup.h"
#include "client/lobby/welcome/CTalvekWelcomeScreen.h"
#include "client/log/CClientLog.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/popups/CTalvekAppAboutPopup.h"
#include "client/popups/CTalvekLoginInProgressPopup.h"
#include "client/startup/CTalvekStartupAnswers.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBServerNotificationHelperTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/services/webview/cef/CKetraWebViewService.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalancePopup.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalanceWidget.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyBottomBarButton.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyNewTicketGiftScene.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannersCarousel.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyFirstLoginView.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityQuickSelector.h"
#include "pokerlib/ui/buyin/CKtvPokerBonusShopBuyBundlePopup.h"
#include "pokerlib/ui/compliance/CInterdictionFrInfoPopup.h"
#include "pokerlib/ui/compliance/CPriorityErrorsFrMessageBox.h"
#include "pokerlib/ui/compliance/CRealityCheckNlOriginPopup.h"
#include "pokerlib/ui/compliance/CTimeLimitFrInfoPopup.h"
#include "pokerlib/ui/jurisdiction/CKtvComplianceBarFr.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIContainer.h"
#include "pokerlib/ui/compliance/CRealityCheckPopup.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopup.h"
#include "pokerlib/ui/buyin/CKtvPokerSngBuyInPopup.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopup.h"
#include "client/ui/jurisdiction/CRGInterventionWebView.h"
#include "client/ui/operator/COperatorWebUIView.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsButton.h"
#include "pokerlib/ui/notifications/CKtvPokerNotificationsListPopup.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"
#include "pokerlib/ui/rating/CKtvCustomAppRatingView.h"
#include "pokerlib/ui/tabs/CAppAuxTabControl.h"
#include "pokerlib/ui/promotions/package/CKtvPromoPackageActionButtonCtrl.h"
#include "pokerlib/ui/widgets/CKtvGenericCIPWidgetCtrl.h"
#include "pokerlib/ui/status/CKtvClockTextControl.h"
#include "pokerlib/ui/status/CKtvDisconnectionView.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

using namespace talveklobby;

namespace {

// The assets manager's answers that mean a load cannot happen (the low bits only describe records).
constexpr uint32_t ERROR_BITS = 0xFF0000;

using Str = TKtvString<char>;

// Fills both faces of one object, which then share its ownership. The test is made at compile
// time, so a view class without message handling still compiles; its spHandler stays empty and
// CreateView then registers no handler for it.
template <class T>
CTalvekLobby::SCreatedView Make()
{
    auto spView = std::make_shared<T>();
    CTalvekLobby::SCreatedView created;
    created.spView = spView;
    if constexpr (std::is_base_of_v<libzarn::IWindowMessageCallback, T>)
        created.spHandler = spView;
    return created;
}

// The bottom bar's buttons and menus, configured as the lobby uses them: a button follows the messages of the view
// it opens and posts its toggle; a menu announces its opening and closing with its own ids.
struct SBottomBarButtonRow {
    // Serves twice: as the key in the creators' map and as the id of the layout object that
    // CreateView looks up as the button's container.
    const char* pszContainerId;
    int nNormalMessage;
    int nSelectedMessage;
    int nMessageToExecute;
};

// A row here only makes the button available. It is built when CreateView is called with its
// container id, as CreateLayouts does for the rows of LOBBY_VIEW_ROWS.
constexpr SBottomBarButtonRow BOTTOM_BAR_BUTTON_ROWS[] = {
    {DASHBOARD_BUTTON, GM_KTVPOKER_DASHBOARD_VIEW_HIDDEN, GM_KTVPOKER_DASHBOARD_VIEW_SHOWN, GM_KTVPOKER_DASHBOARD_TOGGLE},
    {EMBEDDED_MENU_BUTTON, GM_KTVPOKER_EMBEDDED_MENU_CLOSED, GM_KTVPOKER_EMBEDDED_MENU_OPENED,
     GM_KTVPOKER_SLIDE_MENU_TOGGLE},
    {PROMOTIONS_BUTTON, GM_KTVPOKER_BOTTOM_BAR_CONTEXT_MENU_CLOSED, GM_KTVPOKER_BOTTOM_BAR_CONTEXT_MENU_OPENED,
     GM_KTVPOKER_CONTEXT_MENU_TOGGLE},
    {SETTINGS_BUTTON, ZRM_KTVPOKERLIB_SETTINGS_TABBED_VIEW_HIDDEN, ZRM_KTVPOKERLIB_SETTINGS_TABBED_VIEW_SHOWN,
     GM_KTVPOKER_SETTINGS_TOGGLE},
};

// The row is copied into the creator, so the creator does not depend on the reference passed in.
// Each call makes a new button.
CTalvekLobby::ViewCreator BottomBarButtonCreator(const SBottomBarButtonRow& row)
{
    return [row] {
        auto spButton = std::make_shared<ktvpokerlib::CKtvPokerLobbyBottomBarButton>();
        spButton->SetMessageForNormalState(row.nNormalMessage);
        spButton->SetMessageForSelectedState(row.nSelectedMessage);
        spButton->SetMessageToExecute(row.nMessageToExecute, false);
        // Compared as text and not as pointers, since equal ids may lie at different addresses.
        // The two message sets are added separately because loyalty and promotions each have their
        // own trio of messages.
        if (std::string(row.pszContainerId) == PROMOTIONS_BUTTON) {
            spButton->AddAttentionIndicatorMessagesSet(ZRM_KTVPOKERLIB_LOYALTY_LEVEL_CHANGED,
                                                       GM_KTVPOKER_PROFILE_LOYALTY_FR_VIEW_SHOWN_NOTIFY,
                                                       GM_KTVPOKER_PROFILE_LOYALTY_FR_VIEW_HIDDEN_NOTIFY);
            spButton->AddAttentionIndicatorMessagesSet(ZRM_KTVPOKERLIB_PROMOTION_WIDGET_SHOW,
                                                       ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW,
                                                       ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_HIDDEN_NOTIFY);
        }
        return CTalvekLobby::SCreatedView{spButton, spButton};
    };
}

// The two ids have to be the ones the matching row of BOTTOM_BAR_BUTTON_ROWS uses, or the button
// would not follow its menu. The embedded menu, for example, announces
// GM_KTVPOKER_EMBEDDED_MENU_OPENED, which is the selected-state message of EMBEDDED_MENU_BUTTON.
template <class TMenu>
CTalvekLobby::ViewCreator MenuCreator(int nOpened, int nClosed)
{
    return [nOpened, nClosed] {
        auto spMenu = std::make_shared<TMenu>();
        spMenu->SetOpenedNotificationMessageId(nOpened);
        spMenu->SetClosedNotificationMessageId(nClosed);
        return CTalvekLobby::SCreatedView{spMenu, spMenu};
    };
}

// The lobby's toasts take the notifications meant for the lobby.
CTalvekLobby::SCreatedView MakeSystemNotificationsPopup()
{
    auto spPopup = std::make_shared<ktvpokerlib::CKtvPokerSystemNotificationsPopup>();
    // Set before the popup is handed out, so the scope is in place when CreateView calls Create on
    // it.
    spPopup->SetLocationScope(ktvpokerlib::IKtvPokerDBServerNotificationHelperTable::SCOPE_OPTION_LOBBY);
    return CTalvekLobby::SCreatedView{spPopup, spPopup};
}

CTalvekLobby::SCreatedView MakeLobbyAuxTabControl()
{
    auto spControl = std::make_shared<ktvpokerlib::CAppAuxTabControl>();
    spControl->SetLocationType(ktvpokerlib::CAppAuxTabControl::LOCATION_TYPE_LOBBY);
    return CTalvekLobby::SCreatedView{spControl, spControl};
}

// The mutex guards the map from the first fill on: SetViewCreator, ResetViewCreators and
// FindCreator take it for their access.
struct SCreators {
    std::mutex mutex;
    std::map<std::string, CTalvekLobby::ViewCreator> map;
};

// The classes that exist for the rows of the view and popup tables; the other rows stay empty until they land.
void FillDefaultCreators(std::map<std::string, CTalvekLobby::ViewCreator>& map)
{
    // Clearing first makes this a full reset: entries added through SetViewCreator disappear and
    // entries removed through it come back.
    map.clear();
    // The map stores functions, not views. Nothing is constructed until CreateView calls the
    // entry.
    map[GENERIC_CLOCK_CONTROL] = &Make<ktvpokerlib::CKtvClockTextControl>;
    map[APP_FULL_SCREEN_MSG_BOX] = &Make<ktvpokerlib::CKtvFullScreenMsgBox>;
    map[LOGIN_IN_PROGRESS_POPUP] = &Make<CTalvekLoginInProgressPopup>;
    map[DISCONNECTED_INDICATOR] = &Make<ktvpokerlib::CKtvDisconnectionView>;
    map[APP_ABOUT_POPUP] = &Make<CTalvekAppAboutPopup>;
    map[MAIN_SDI_CONTAINER] = &Make<CLobbySDIContainer>;
    map[BALANCE_WIDGET] = &Make<ktvpokerlib::CKtvPokerLobbyBalanceWidget>;
    map[BALANCE_POPUP] = &Make<ktvpokerlib::CKtvPokerLobbyBalancePopup>;
    map[FIRST_LOGIN_VIEW] = &Make<ktvpokerlib::CKtvPokerLobbyFirstLoginView>;
    map[IDENTITY_QUICK_SELECTOR] = &Make<ktvpokerlib::CKtvPokerLobbyIdentityQuickSelector>;
    map[WELCOME_SCREEN] = &Make<CTalvekWelcomeScreen>;
    map[GIFT_SCENE] = &Make<ktvpokerlib::CKtvPokerLobbyNewTicketGiftScene>;
    map[PROMO_BANNERS_CAROUSEL_CONTAINER] = &Make<ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel>;
    for (const SBottomBarButtonRow& row : BOTTOM_BAR_BUTTON_ROWS)
        map[row.pszContainerId] = BottomBarButtonCreator(row);
    map[BOTTOM_BAR_CONTEXT_MENU] =
        MenuCreator<CTalvekLobbyBottomBarContextMenu>(GM_KTVPOKER_BOTTOM_BAR_CONTEXT_MENU_OPENED,
                                                      GM_KTVPOKER_BOTTOM_BAR_CONTEXT_MENU_CLOSED);
    map[EMBEDDED_SLIDE_MENU] = MenuCreator<ktvpokerlib::CKtvGenericSlideMenu>(GM_KTVPOKER_EMBEDDED_MENU_OPENED,
                                                                              GM_KTVPOKER_EMBEDDED_MENU_CLOSED);
    map[MAIN_SLIDE_MENU] = &Make<CTalvekLobbySlideMenu>;
    map[MAILBOX_BUTTON] = &Make<CTalvekLobbyUnreadMessagesButton>;
    map[NEW_FEATURE_BALLOON] = &Make<CTalvekLobbyNewFeatureInfoBalloon>;
    map[NOTIFICATIONS_BUTTON] = &Make<ktvpokerlib::CKtvPokerNotificationsButton>;
    map[NOTIFICATIONS_LIST_POPUP] = &Make<ktvpokerlib::CKtvPokerNotificationsListPopup>;
    map[SYSTEM_NOTIFICATIONS_POPUP] = &MakeSystemNotificationsPopup;
    map[ZENTRIX_BUYIN_POPUP] = &Make<ktvpokerlib::CZentrixBuyInPopup>;
    map[SNG_BUYIN_POPUP] = &Make<ktvpokerlib::CKtvPokerSngBuyInPopup>;
    map[MTT_BUYIN_POPUP] = &Make<ktvpokerlib::CKtvPokerMttBuyInPopup>;
    map[BUNDLE_POPUP] = &Make<ktvpokerlib::CKtvPokerBonusShopBuyBundlePopup>;
    map[APP_RATING_VIEW] = &Make<ktvpokerlib::CKtvCustomAppRatingView>;
    map[AUX_TAB_CONTROL] = &MakeLobbyAuxTabControl;
    map[CASINO_LOBBY_BUTTON] = &Make<ktvpokerlib::CKtvGenericCIPWidgetCtrl>;
    map[PROMO_PACKAGE_BUTTON] = &Make<ktvpokerlib::CKtvPromoPackageActionButtonCtrl>;
    map[LEGEND_POPUP] = &Make<CLobbyMttSpecificLegendView>;
    map[CALENDAR_POPUP] = &Make<CHistoryViewFilterCalendarPopup>;
    map[TABLE_TYPE_POPUP] = &Make<CHistoryViewFilterTableTypeSelectorPopup>;
    // The reality checks: the server's trigger and the Dutch check of a buy-in or periodic answer.
    map[REALITY_CHECK_POPUP] = &Make<ktvpokerlib::CRealityCheckPopup>;
    map[REALITY_CHECK_NL_POPUP] = &Make<ktvpokerlib::CRealityCheckNlOriginPopup>;
    // The player's jurisdiction elements on the layout stage, and the French compliance bar.
    map[JURISDICTION_UI_CONTAINER] = &Make<ktvpokerlib::CKtvPokerJurisdictionUIContainer>;
    map[COMPLIANCE_BAR_FR] = &Make<ktvpokerlib::CKtvComplianceBarFr>;
    // The French regulatory refusal box and the French item's information popups.
    map[PRIORITY_ERRORS_BOX] = &Make<ktvpokerlib::CPriorityErrorsFrMessageBox>;
    map[TIME_LIMIT_POPUP] = &Make<ktvpokerlib::CTimeLimitFrInfoPopup>;
    map[INTERDICTION_POPUP] = &Make<ktvpokerlib::CInterdictionFrInfoPopup>;
    // The operator's pages (not on the desktop, where they open in their own window) and the intervention page.
    map[OPERATOR_WEB_VIEW] = &Make<COperatorWebUIView>;
    map[RG_INTERVENTION_VIEW] = &Make<CRGInterventionWebView>;
}

// The defaults are filled in on first use, and call_once lets other threads wait until that is
// done. Later calls leave the map alone, so changes made through SetViewCreator last until
// ResetViewCreators.
SCreators& Creators()
{
    static SCreators creators;
    static std::once_flag once;
    std::call_once(once, [] { FillDefaultCreators(creators.map); });
    return creators;
}

// Returns a copy, so the lock is gone before the creator runs. A creator that itself used
// SetViewCreator or HasViewCreator would otherwise block on this mutex, which is not recursive. An
// unknown id gives an empty function.
CTalvekLobby::ViewCreator FindCreator(const std::string& strId)
{
    SCreators& creators = Creators();
    std::lock_guard<std::mutex> lock(creators.mutex);
    auto it = creators.map.find(strId);
    return it == creators.map.end() ? CTalvekLobby::ViewCreator() : it->second;
}

libzarn::CDisplayObjectsCreator* Creator()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
}

libzarn::CGameModulesManager* Modules()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss ? pBoss->GetGameModulesManager() : nullptr;
}

} // namespace

std::shared_ptr<libzarn::IGameModule> CTalvekLobby::CreateKtvPokerLobbyGameModule()
{
    return std::make_shared<CTalvekLobby>();
}

// An empty function removes the entry, and CreateView then returns null for that id without a log
// line. A view that already exists is not affected, because CreateView looks in m_mapViews first.
void CTalvekLobby::SetViewCreator(const char* pszContainerId, ViewCreator fnCreator)
{
    if (!pszContainerId)
        return;
    SCreators& creators = Creators();
    std::lock_guard<std::mutex> lock(creators.mutex);
    if (fnCreator)
        creators.map[pszContainerId] = std::move(fnCreator);
    else
        creators.map.erase(pszContainerId);
}

bool CTalvekLobby::HasViewCreator(const char* pszContainerId)
{
    return pszContainerId && static_cast<bool>(FindCreator(pszContainerId));
}

void CTalvekLobby::ResetViewCreators()
{
    SCreators& creators = Creators();
    std::lock_guard<std::mutex> lock(creators.mutex);
    FillDefaultCreators(creators.map);
}

// Both services are optional. A null m_spOneWindow makes the lobby handle stage order, message
// boxes and the compliance bar itself, and a null m_pTablesManager makes CanDestroy count the one
// window's games instead.
CTalvekLobby::CTalvekLobby()
{
    m_spOneWindow = CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager();
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerTablesManager::IID, &pService))
        m_pTablesManager = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(pService);
}

// The order goes from users to what they use: the login view and the listeners, then the views,
// then the stages they stand on, and the manager last.
CTalvekLobby::~CTalvekLobby()
{
    // Closing destroys the lobby's window first: stages that went with it are not touched again.
    if (m_wpMainStage.expired())
        m_pMainStage = nullptr;
    if (m_wpSecondaryStage.expired())
        m_pSecondaryStage = nullptr;
    // Has to run while m_spLoginStage is still held, since it locks that stage to detach the web
    // view and then hides it.
    DestroyLoginWebView();
    m_spStopLoadingListener.reset();
    m_spAppInvokeListener.reset();
    // The listener's function captures this, so it must be removed before the lobby is gone.
    // m_pResizeStage is a bare pointer to one of the modal stages, which are released further
    // down, so the removal cannot wait until after that.
    if (m_spResizeListener && m_pResizeStage)
        m_pResizeStage->RemoveEventListener(m_spResizeListener);
    m_spResizeListener.reset();
    DestroyUIComponents();
    ReleaseStage(m_spLoginStage);
    ReleaseStage(m_spModalLandscape);
    ReleaseStage(m_spModalPortrait);
    if (CTalvekPokerManager* pManager = CTalvekPokerManager::TryGetInstance())
        pManager->PrepareForShutdown();
}

// Works on the caller's own member, which is null afterwards, so a second call does nothing. With
// the window and the lobby as holders the count is 2 and the stage is taken out of the window
// before the lobby lets go.
void CTalvekLobby::ReleaseStage(std::shared_ptr<libzarn::IStage>& spStage)
{
    if (!spStage)
        return;
    // Still in its window unless the window let it go first (then this is the last hold).
    if (spStage.use_count() > 1) {
        if (libzarn::IWindow* pWindow = spStage->GetWindowDevice())
            pWindow->RemoveStage(spStage.get());
    }
    spStage.reset();
}

TKtvString<char> CTalvekLobby::GetRdfFilePath()
{
    return m_eDeviceType == 1 ? LOBBY_DEFINITION_DESKTOP : LOBBY_DEFINITION;
}

// A true result does not mean that the lobby is ready, but that its assets are requested or that a
// retry is armed. The stages stay hidden and empty until CreateLayouts and
// ReportGameModuleReadyToUse have run.
bool CTalvekLobby::Initialize(libzarn::CStage* pStage, void* pData)
{
    CClientLog::GetInstance().Write(HANDOVER_LOG_LINE);
    if (!CKtvAppGameModuleBase::Initialize(pStage, pData))
        return false;
    // The stage members are bare pointers. These weak references let the destructor find out
    // whether the window has already destroyed the stages, so that it does not touch them.
    m_wpMainStage = m_pMainStage->shared_from_this();
    if (m_pSecondaryStage)
        m_wpSecondaryStage = m_pSecondaryStage->shared_from_this();
    // The login's token request and the definition's parse run side by side.
    const bool bTicket = PostStartupTicket();
    // An exception from the parse is dropped here: the empty parameter set found right after it is
    // what reports the failure, for an unreadable file and an empty one alike.
    try {
        m_objModuleDef.Deserialize(GetRdfFilePath().c_str());
    } catch (...) {
    }
    if (m_objModuleDef.GetParameters().empty()) {
        CClientLog::GetInstance().Write("The lobby definition cannot be read");
        // The ticket was handed over before the parse, so a login may be running already. It is
        // ended here, since this lobby will not build the layouts for which the answers are being
        // held.
        if (bTicket)
            EndStartupLogin();
        m_bStartFailed = true;
        return false;
    }
    // Hidden during loading and building, so the player does not see a half-made lobby.
    for (libzarn::CStage* p : {m_pMainStage, m_pSecondaryStage}) {
        if (p)
            SetStageVisible(p, false);
    }
    ReadDesignedVariablesFromDef(m_objModuleDef);
    // Reset to an empty value when the definition has no such entry. CreateLoginWebView asks for a
    // MAP and therefore makes no view in that case.
    if (!m_objModuleDef.GetParameter("defWebLoginUI", m_varWebLoginDef))
        m_varWebLoginDef = CKtvVariant();
    // The objects creator belongs to CBoss and not to this module, so the type may already be
    // registered by an earlier lobby. CreateLoginWebView relies on the registration to get a
    // CWebLoginUI from the definition.
    if (libzarn::CDisplayObjectsCreator* pCreator = Creator();
        pCreator && !pCreator->IsObjectRegisteredByType(CWebLoginUI::DISPLAY_TYPE))
        pCreator->Register(CWebLoginUI::DISPLAY_TYPE, &CWebLoginUI::CreateWithInit);
    // A value of another type than BOOL is ignored and the member keeps what it had.
    if (auto spConfig = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig()) {
        CKtvVariant value;
        if (spConfig->GetValue("activateBioAuthByOperatorRequest", value) &&
            value.GetType() == CKtvVariant::Type::BOOL)
            m_bBioAuthByOperatorRequest = value.AsBool();
    }
    // Ties each list name of the definition to the member that collects its filtered records. A
    // list that is not in the definition adds nothing.
    const std::pair<const char*, std::vector<std::shared_ptr<CKtvVariant>>*> lists[] = {
        {"textures", &m_vecTextures}, {"sounds", &m_vecSounds}, {"fonts", &m_vecFonts},
        {"bitmaps", &m_vecBitmaps}, {"shared_memory_files", &m_vecMemoryFiles}};
    for (const auto& [pszList, pOut] : lists) {
        CKtvVariant list;
        if (m_objModuleDef.GetParameter(pszList, list))
            AddAssetsForEnqueueWithFiltering(list, *pOut);
    }
    // Without the cached-files service the lobby's app: files load in a transaction of its own.
    if (!m_pCachedFilesService) {
        m_bDirectAssets = true;
        LoadAssetsDirectly();
        return true;
    }
    m_bAssetsRequested = StartEnqueueAssetsByCachedFileService();
    // A failed first request is not an error: the timer leads through OnTimer to RetryEnqueue,
    // which arms it again for as long as it goes on trying.
    if (!m_bAssetsRequested && m_pTimerObject)
        m_pTimerObject->SetTimer(RETRY_DELAY_MS, false);
    return true;
}

// Nothing is left to start here, because Initialize has already requested the assets or armed the
// retry.
bool CTalvekLobby::Load(const ProgressFunction& /*fnProgress*/, void* /*pData*/)
{
    return true;
}

void CTalvekLobby::SetTileableGameModuleArea(const libzarn::TRect<int>& /*rcArea*/) {}

bool CTalvekLobby::IsLoginUIAvailable()
{
    return true;
}

// Goes through the states in order: already requested, direct loading chosen, another try with the
// cached-files service, and finally giving that service up.
void CTalvekLobby::RetryEnqueue()
{
    if (m_bAssetsRequested)
        return;
    if (m_bDirectAssets) {
        LoadAssetsDirectly();
        return;
    }
    if (StartEnqueueAssetsByCachedFileService()) {
        m_bAssetsRequested = true;
        return;
    }
    // Counted before the comparison, and the first try in Initialize is not counted. With a limit
    // of 3, the third failure in this method switches to direct loading.
    if (++m_nEnqueueRetries >= MAX_ENQUEUE_RETRIES) {
        CClientLog::GetInstance().Write("The lobby's assets could not be enqueued: they are loaded directly");
        m_bDirectAssets = true;
        // LoadAssetsDirectly uses the same counter for a busy assets manager, so it starts from
        // zero and gets its own full number of tries.
        m_nEnqueueRetries = 0;
        LoadAssetsDirectly();
        return;
    }
    if (m_pTimerObject)
        m_pTimerObject->SetTimer(RETRY_DELAY_MS, false);
}

// Ends in one of three ways: a retry is armed, a transaction is running whose id is in
// m_llDirectTransaction, or OnAssetsLoadingCompleted is called at once. A load that fails is thus
// reported like a finished one, so the start is not left waiting for it.
void CTalvekLobby::LoadAssetsDirectly()
{
    m_pCachedAssetsLoadingHelper.reset();
    int64_t llTransaction = 0;
    // Without an assets manager the answer is set to an error, so that case takes the same path as
    // a transaction that could not be started.
    const uint32_t nStarted =
        m_pAssetsManager ? m_pAssetsManager->StartTransaction(llTransaction) : libzarn::CAssetsManager::AR_NOT_INITIALIZED;
    // Another transaction still loading: asked again 300 ms later, a bounded number of times.
    if (nStarted == libzarn::CAssetsManager::AR_BUSY && ++m_nEnqueueRetries < MAX_ENQUEUE_RETRIES && m_pTimerObject) {
        // m_bAssetsRequested is still false at this point, so the timer's RetryEnqueue gets past
        // its first test and comes back here through m_bDirectAssets. When the tries are used up
        // or there is no timer, a busy answer is treated below like other failures.
        m_pTimerObject->SetTimer(RETRY_DELAY_MS, false);
        return;
    }
    // From here on the outcome is settled one way or the other, and RetryEnqueue returns at once.
    m_bAssetsRequested = true;
    if (nStarted != libzarn::CAssetsManager::AR_OK) {
        CClientLog::GetInstance().Write("The lobby's assets cannot be loaded");
        OnAssetsLoadingCompleted();
        return;
    }
    // Stored before LoadQueue is called, so the id is known however early the completion comes.
    m_llDirectTransaction = llTransaction;
    CKtvVariant list;
    if (m_objModuleDef.GetParameter("textures", list) && list.GetType() == CKtvVariant::Type::VECTOR)
        m_pAssetsManager->EnqueueTextures(llTransaction, list, ASSETS_GROUP);
    if (m_objModuleDef.GetParameter("fonts", list) && list.GetType() == CKtvVariant::Type::VECTOR)
        m_pAssetsManager->EnqueueTTFonts(llTransaction, list, ASSETS_GROUP);
    // Only the error bits fail: queued, counted or skipped records end in the transaction's completion.
    if ((m_pAssetsManager->LoadQueue(llTransaction, {}) & ERROR_BITS) != 0) {
        // Reached when a bit of ERROR_BITS is set: an answer of 0x010000 leads here, while
        // 0x000003 has no bit in the mask and leaves the transaction to finish.
        CClientLog::GetInstance().Write("The lobby's assets cannot be loaded");
        // No completion is expected any more, so the id is withdrawn before the end is announced.
        m_llDirectTransaction = -1;
        OnAssetsLoadingCompleted();
    }
}

// Builds nothing itself; it announces the end with a broadcast. The failure paths of
// LoadAssetsDirectly use it too, so the message does not prove that the assets are there.
void CTalvekLobby::OnAssetsLoadingCompleted()
{
    Broadcast(ZRM_KTVPOKERLIB_LOBBY_ASSETS_LOADED, CKtvVariant());
}

// A portrait device gets the main stage when there is no secondary one, so callers have a layout
// stage in both cases.
libzarn::CStage* CTalvekLobby::GetActiveLayoutStageByCurrentOrientation()
{
    if (m_eDeviceOrientation == ORIENTATION_PORTRAIT && m_pSecondaryStage)
        return m_pSecondaryStage;
    return m_pMainStage;
}

// Chosen by the portrait modal stage and not by the secondary layout stage, so with just one of
// the two present the layout and the modal stage can belong to different orientations. The result
// is null before CreateLayouts has made the stages.
libzarn::CStage* CTalvekLobby::GetActiveModalStageByCurrentOrientation()
{
    if (m_eDeviceOrientation == ORIENTATION_PORTRAIT && m_spModalPortrait)
        return dynamic_cast<libzarn::CStage*>(m_spModalPortrait.get());
    return dynamic_cast<libzarn::CStage*>(m_spModalLandscape.get());
}

// A missing section, one of another type and an empty one are skipped quietly, and the stage is
// left as it was. The stage is locked in here, which is why CreateModalStage and CreateLoginStage
// unlock it before the call and lock it again afterwards.
void CTalvekLobby::BuildSection(libzarn::CStage* pStage, const char* pszSection)
{
    CKtvVariant section;
    libzarn::CDisplayObjectsCreator* pCreator = Creator();
    if (!pStage || !pCreator || !m_objModuleDef.GetParameter(pszSection, section))
        return;
    const bool bFilled = (section.GetType() == CKtvVariant::Type::MAP || section.GetType() == CKtvVariant::Type::VECTOR) &&
                         section.GetSize() > 0;
    if (!bFilled)
        return;
    pStage->Lock();
    pCreator->CreateStuctureFromDefFile(pStage, section);
    pStage->Unlock();
}

// Gives a bare pointer: CreateLayouts turns it into the lobby's own hold straight away. The stage
// is hidden before its section is built, so unfinished popups do not appear over the lobby.
libzarn::CStage* CTalvekLobby::CreateModalStage(const char* pszSection, const SLayoutSize& /*size*/)
{
    CKtvVariant section;
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    if (!pWindow || !m_objModuleDef.GetParameter(pszSection, section))
        return nullptr;
    auto* pStage = dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage());
    if (!pStage)
        return nullptr;
    pStage->Lock();
    pStage->SetVisible(false);
    pStage->Unlock();
    BuildSection(pStage, pszSection);
    pStage->Lock();
    pStage->SetInUse(true);
    // In the one window the stage lies directly above the work stage: with that at 50 it gets 51.
    // Otherwise the fixed order applies.
    const int32_t nZ = m_spOneWindow ? m_spOneWindow->GetWorkStageZOrder() + 1 : MODAL_STAGE_Z_ORDER;
    pStage->SetLocalZOrder(nZ);
    pStage->Unlock();
    // The order was changed after the window had taken the stage in, so the window is told to sort
    // again.
    pWindow->SetStagesNeedSorting();
    return pStage;
}

// Makes the stage and, as its last step, a hidden web view. Without the definition's section or a
// window there is no login stage, and CreateLoginWebView later returns false for want of a
// container.
void CTalvekLobby::CreateLoginStage()
{
    CKtvVariant section;
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    if (!pWindow || !m_objModuleDef.GetParameter(LAYOUT_LOGIN_WEB_VIEW, section) ||
        (section.GetType() != CKtvVariant::Type::MAP && section.GetType() != CKtvVariant::Type::VECTOR))
        return;
    auto* pStage = dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage());
    if (!pStage)
        return;
    m_spLoginStage = std::dynamic_pointer_cast<libzarn::IStage>(pStage->shared_from_this());
    pStage->Lock();
    pStage->SetVisible(false);
    pStage->Unlock();
    BuildSection(pStage, LAYOUT_LOGIN_WEB_VIEW);
    pStage->Lock();
    pStage->SetLocalZOrder(LOGIN_STAGE_Z_ORDER);
    pStage->SetInUse(true);
    // Looked up after BuildSection has made the object, and kept weakly because the stage owns it.
    m_wpLoginContainer = pStage->GetDisplayObjectPtr(LOGIN_CONTAINER);
    pStage->Unlock();
    pWindow->SetStagesNeedSorting();
    // Called with the stage unlocked, since CreateLoginWebView takes that lock for itself.
    CreateLoginWebView(false);
}

// The shared_ptr keeps the object alive after the stage is unlocked. A null stage or id gives
// null, so callers can pass optional stages without testing them.
std::shared_ptr<libzarn::IDisplayObject> CTalvekLobby::FindOn(libzarn::IStage* pStage, const char* pszId) const
{
    if (!pStage || !pszId)
        return nullptr;
    pStage->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(std::string(pszId));
    pStage->Unlock();
    return spObject;
}

// Makes a container's view at most once: a repeated call returns the one from m_mapViews. An id
// without a creator returns null quietly, while a missing container or a refused Create is logged.
std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> CTalvekLobby::CreateView(const std::string& strContainerId,
                                                                           int nKind, bool bWithDefinition)
{
    auto itExisting = m_mapViews.find(strContainerId);
    if (itExisting != m_mapViews.end())
        return itExisting->second.created.spView;
    ViewCreator fnCreator = FindCreator(strContainerId);
    if (!fnCreator)
        return nullptr;
    // The stage is chosen by the orientation at the time of the call, so m_eDeviceOrientation must
    // be current before views are made.
    libzarn::IStage* pStage = nKind == STAGE_KIND_LAYOUT ? static_cast<libzarn::IStage*>(GetActiveLayoutStageByCurrentOrientation())
                                                         : static_cast<libzarn::IStage*>(GetActiveModalStageByCurrentOrientation());
    std::shared_ptr<libzarn::IDisplayObject> spContainer;
    // The jurisdiction elements are placed on the stage itself, so the stage serves as their
    // container instead of an object looked up by id. The cast holds because both getters above
    // return a CStage.
    if (strContainerId == JURISDICTION_UI_CONTAINER && pStage)
        spContainer = static_cast<libzarn::CStage*>(pStage)->shared_from_this();
    else
        spContainer = FindOn(pStage, strContainerId.c_str());
    // The view goes into the handlers, the view lists and the map only after its Create has
    // succeeded. A failed one is dropped at the return, and a later call can try again.
    SCreatedView created = fnCreator();
    if (!created.spView || !spContainer ||
        !created.spView->Create(spContainer, bWithDefinition ? &m_objModuleDef : nullptr)) {
        CClientLog::GetInstance().Write(("The lobby view of \"" + strContainerId + "\" is not created").c_str());
        return nullptr;
    }
    // The carousel is offered only what the lobby leaves, after its own handling.
    if (created.spHandler && strContainerId != PROMO_BANNERS_CAROUSEL_CONTAINER)
        RegisterMessageHandlerUIElement(created.spHandler);
    RegisterCommonUIView(created.spView, nKind);
    m_mapViews[strContainerId] = SViewEntry{created, nKind};
    if (strContainerId == PROMO_BANNERS_CAROUSEL_CONTAINER)
        m_spCarouselHandler = created.spHandler;
    // The lobby decides when the identity badge shows.
    if (auto spSelector = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerLobbyIdentityQuickSelector>(created.spView))
        spSelector->ActivateVisibilityOnPlayerProfileUpdate(false);
    if (strContainerId == APP_FULL_SCREEN_MSG_BOX)
        m_spFullScreenMsgBox = std::dynamic_pointer_cast<ktvpokerlib::CKtvFullScreenMsgBox>(created.spView);
    return created.spView;
}

// The kind is used as an index into m_vecViewsByKind, so other values are refused before they
// could reach outside it.
bool CTalvekLobby::RegisterCommonUIView(const std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView>& spView, int nKind)
{
    if (!spView || (nKind != STAGE_KIND_LAYOUT && nKind != STAGE_KIND_MODAL))
        return false;
    libzarn::CStage* pStage =
        nKind == STAGE_KIND_LAYOUT ? GetActiveLayoutStageByCurrentOrientation() : GetActiveModalStageByCurrentOrientation();
    // The list is changed under the lock of the stage its views stand on. Without such a stage the
    // view is still registered, just without a lock.
    if (pStage)
        pStage->Lock();
    m_vecViewsByKind[nKind].push_back(spView);
    if (pStage)
        pStage->Unlock();
    return CKtvAppGameModuleBase::RegisterCommonUIView(spView);
}

// The stages come first, then the orientation, then the views that are placed by it, then the
// listeners and the first sizing. The login view or the ticket comes last, when the views that
// react to a login exist.
void CTalvekLobby::CreateLayouts()
{
    if (m_bLayoutsCreated)
        return;
    // Set at the start, so a second call returns at once. PostStartupTicket also reads it: a
    // ticket posted from here no longer has its answers held back.
    m_bLayoutsCreated = true;
    BuildSection(m_pMainStage, "layout");
    if (m_pSecondaryStage)
        BuildSection(m_pSecondaryStage, "layoutPortrait");
    if (libzarn::CStage* pModal = CreateModalStage("stageModalLandscape", m_layoutLandscape))
        m_spModalLandscape = std::dynamic_pointer_cast<libzarn::IStage>(pModal->shared_from_this());
    CKtvVariant portrait;
    if (m_objModuleDef.GetParameter("stageModalPortrait", portrait)) {
        if (libzarn::CStage* pModal = CreateModalStage("stageModalPortrait", m_layoutPortrait))
            m_spModalPortrait = std::dynamic_pointer_cast<libzarn::IStage>(pModal->shared_from_this());
    }
    CreateLoginStage();
    // Read before the views are made, because CreateView chooses the stage by it.
    if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance())
        m_eDeviceOrientation = pDevice->GetDeviceOrientation();
    ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
    for (const SLobbyViewRow& row : LOBBY_VIEW_ROWS) {
        if (row.bNotForUIViewType1 && pApp && pApp->GetAppUIViewType() == 1)
            continue;
        // The bar is left out when there is no jurisdiction service as well as when the service
        // does not require it.
        if (row.bComplianceBar && !(m_pJurisdictionService && m_pJurisdictionService->IsComplianceBarRequired()))
            continue;
        if (row.bComplianceBar && m_mapViews.count(row.pszContainerId))
            continue;
        // The one window shows the server's reality check on its own stage.
        if (m_spOneWindow && std::string(row.pszContainerId) == REALITY_CHECK_POPUP)
            continue;
        // The result is not looked at: a row without a creator or a container leaves its view out
        // and the others are still made.
        CreateView(row.pszContainerId, row.nKind);
    }
    // Has to come before the carousel, which finds its container through m_pCurrentRecord.
    AssignObjectsLayoutStage(GetActiveLayoutStageByCurrentOrientation());
    CreateBannersCarouselObjectSafe();
    ShowView(COMPLIANCE_BAR_FR, true);
    // The device may have been turned while the views were being made, before the listener below
    // was active. A difference from the orientation read above is passed on here.
    if (libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance(); pDevice &&
                                                                      pDevice->GetDeviceOrientation() != m_eDeviceOrientation)
        NotifyDeviceOrientationChanged(pDevice->GetDeviceOrientation());
    ActivateOrientationChangeEventListener();
    // Listening to one stage is enough, because OnStageResize brings all five stages to the
    // window's size by itself.
    m_pResizeStage = m_spModalPortrait ? m_spModalPortrait.get() : m_spModalLandscape.get();
    if (m_pResizeStage) {
        // The resize is reported on the main thread under the stage's lock, while the message thread takes the
        // lobby's lock before a stage's: the lobby follows the new size on its message thread instead.
        m_spResizeListener = libzarn::CEventListener::Create(
            libzarn::CEvent::EVENT_RESIZE,
            [this](libzarn::IEvent*) { PostToMainStage(GM_KTVPOKER_LOBBY_INTERNAL_RESIZE, CKtvVariant()); });
        m_pResizeStage->AddEventListener(m_spResizeListener);
    }
    // The listener reports later changes only, so the first size is set here.
    OnStageResize(nullptr);
    // With a ticket the login is under way since Initialize began; its answers are handled from here on.
    if (!m_bTicketPosted && !PostStartupTicket()) {
        // The login view is made visible before the ready report, so the window comes forward with
        // the login already in it. With a ticket under way neither call is made here.
        ShowLoginView(true);
        ReportGameModuleReadyToUse();
    }
}

// Tried in Initialize and again in CreateLayouts, which checks m_bTicketPosted so that a ticket
// handed over once is not handed over again. The result says whether a login was started.
bool CTalvekLobby::PostStartupTicket()
{
    ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
    const CKtvVariant* pTicket = nullptr;
    if (pApp && pApp->m_varAppStartupParameters.GetType() == CKtvVariant::Type::MAP)
        pTicket = pApp->m_varAppStartupParameters.GetFromMap("ticket");
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pTicket || pTicket->GetType() != CKtvVariant::Type::STRING || pTicket->AsString().empty() || !pBoss)
        return false;
    // Called from Initialize, the layouts do not exist yet and answers are held; called from
    // CreateLayouts, they exist and answers go straight on.
    m_bTicketPosted = true;
    // Held from before the hand-over: an answer can come back before this function returns.
    m_bHolding = !m_bLayoutsCreated;
    // Handed to the login service on this (the root window's message) thread, so the token's request starts now
    // rather than once Initialize has returned; without the manager's login service, posted as a message.
    CTalvekPokerManager* pManager = CTalvekPokerManager::TryGetInstance();
    if (!pManager || !pManager->HandTicketToLogin(pTicket->AsString()))
        pBoss->PostMessageRootWindow(nullptr, ZRM_KTVPOKERLIB_LOGIN_TICKET, CKtvVariant(pTicket->AsString()));
    return true;
}

// Forgets what was held for the start-up login and ends it. The flags and the held messages change
// together under m_mutexHeld, so another thread does not find holding switched off with old
// answers still in the list.
void CTalvekLobby::EndStartupLogin()
{
    {
        std::lock_guard<std::mutex> lock(m_mutexHeld);
        m_bHolding = false;
        m_bLoginAnswered = false;
        m_vecHeld.clear();
    }
    // Called after the block above has released m_mutexHeld, so a message sent during EndLogin can
    // take that mutex.
    if (CTalvekPokerManager* pManager = CTalvekPokerManager::TryGetInstance())
        pManager->EndLogin();
}

// Keeps one record for each layout stage and makes the given stage's record the current one.
// m_pCurrentRecord points into m_mapStageRecords, which is why DestroyUIComponents sets it to null
// when it clears the map.
void CTalvekLobby::AssignObjectsLayoutStage(libzarn::CStage* pStage)
{
    if (!pStage)
        return;
    SStageRecord& record = m_mapStageRecords[pStage];
    // The records hold their objects weakly, so an id the layout does not have simply reads as
    // expired, the same as an object that has gone.
    record.wpMainMenuButton = FindOn(pStage, MAIN_MENU_BUTTON);
    record.wpBottomBarButtons = FindOn(pStage, BOTTOM_BAR_BUTTONS_CONTAINER);
    record.wpDepositButton = FindOn(pStage, DEPOSIT_QUICK_BUTTON);
    record.wpLogotypeContainer = FindOn(pStage, TOPBAR_LOGOTYPE_CONTAINER);
    record.wpOwnBannersContainer = FindOn(pStage, OWN_BANNERS_CAROUSEL_CONTAINER);
    record.wpVersionText = FindOn(pStage, TOPBAR_VERSION_TEXT);
    m_pCurrentRecord = &record;
    std::shared_ptr<libzarn::IDisplayObject> spVersion = record.wpVersionText.lock();
    auto* pField = spVersion ? static_cast<libzarn::ITextField*>(
                                   spVersion->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                             : nullptr;
    if (pField) {
        Str strVersion;
        if (ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp())
            pApp->GetAppVersion(strVersion);
        pStage->Lock();
        // Clearing the language id keeps a later language load from putting the layout's label
        // back over the version text.
        pField->SetTextLangId("");
        pField->SetText(CTalvekStartupAnswers::ReplaceTag(Text("lobby.navigationMenu.version"), strVersion));
        pStage->Unlock();
    }
}

void CTalvekLobby::CreateBannersCarouselObjectSafe()
{
    // Without the promotion banners service the carousel is not created and the lobby shows no banner.
    if (!m_pCurrentRecord || m_pCurrentRecord->wpOwnBannersContainer.expired())
        return;
    // CreateView returns the existing carousel on a repeated call, so this can be asked again
    // without making a second one.
    CreateView(PROMO_BANNERS_CAROUSEL_CONTAINER, STAGE_KIND_LAYOUT);
}

// Ignores null, so callers can pass stages that may not exist, such as the portrait one.
void CTalvekLobby::SetStageVisible(libzarn::IStage* pStage, bool bVisible)
{
    if (!pStage)
        return;
    pStage->Lock();
    pStage->SetVisible(bVisible);
    pStage->Unlock();
}

// Takes the size from the window and not from the event, so it can also be called directly with
// null, as CreateLayouts and ReportGameModuleReadyToUse do.
void CTalvekLobby::OnStageResize(libzarn::IEvent* /*pEvent*/)
{
    // Comes first because the viewport below depends on the orientation: the compliance bar's
    // height is asked for by it.
    CheckAndProceedWithOrientationChange();
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    if (!pWindow)
        return;
    const libzarn::TSize<int> size = pWindow->GetSize();
    libzarn::TRect<int> rcViewport(0, 0, size.width, size.height);
    CalculateValidLayoutStageSizeAndViewport(libzarn::TRect<int>(0, 0, size.width, size.height), rcViewport);
    for (libzarn::IStage* pStage : {static_cast<libzarn::IStage*>(m_pMainStage), static_cast<libzarn::IStage*>(m_pSecondaryStage),
                                    m_spModalLandscape.get(), m_spModalPortrait.get(), m_spLoginStage.get()}) {
        if (!pStage)
            continue;
        pStage->Lock();
        // The size is that of the viewport and not of the window: a viewport from 0,80 to 1000,800
        // gives a stage of 1000 by 720.
        pStage->SetSize(libzarn::TSize<int>(rcViewport.right - rcViewport.left, rcViewport.bottom - rcViewport.top));
        pStage->SetViewport(rcViewport);
        pStage->RequestLayout();
        pStage->Unlock();
    }
}

// Starts from the base's viewport and lowers its top edge by the height of the compliance bar
// while the bar is visible. Without a bar or a jurisdiction service the base's result stands.
void CTalvekLobby::CalculateValidLayoutStageSizeAndViewport(const libzarn::TRect<int>& rcWindow,
                                                            libzarn::TRect<int>& rcViewport)
{
    CKtvAppGameModuleBase::CalculateValidLayoutStageSizeAndViewport(rcWindow, rcViewport);
    bool bBarVisible = false;
    if (m_spOneWindow)
        bBarVisible = m_spOneWindow->GetComplianceBarVisible();
    else
        bBarVisible = IsViewVisible(COMPLIANCE_BAR_FR);
    // A viewport whose edges are the wrong way round is left alone, as the limit applied to the
    // top edge below would have no meaning for it.
    if (!bBarVisible || !m_pJurisdictionService || rcViewport.right < rcViewport.left || rcViewport.bottom < rcViewport.top)
        return;
    float fFraction = m_pJurisdictionService->GetComplianceRelatedHeight(static_cast<int>(m_eDeviceOrientation));
    // A fraction from outside is kept to a sane share of the window.
    if (!(fFraction >= 0.0f))
        fFraction = 0.0f;
    // The negated comparison above also catches NaN, which fails every comparison. std::min would
    // have returned a NaN passed as its first argument.
    fFraction = std::min(fFraction, MAX_COMPLIANCE_FRACTION);
    const int64_t nHeight = static_cast<int64_t>(rcWindow.bottom) - rcWindow.top;
    // The share is taken of the window's height, not of the viewport's: a window of 800 with a
    // fraction of 0.05 moves the top down by 40. The 64-bit values keep the difference and the sum
    // from overflowing.
    const int64_t nTop = rcViewport.top + static_cast<int64_t>(static_cast<double>(nHeight) * fFraction);
    // Limited to the bottom edge, so the viewport can shrink to nothing but not turn over.
    rcViewport.top = static_cast<int>(std::min<int64_t>(nTop, rcViewport.bottom));
}

void CTalvekLobby::ShowStagesByDeviceOrientation(eDeviceOrientation eOrientation)
{
    CKtvAppGameModuleBase::ShowStagesByDeviceOrientation(eOrientation);
    // Until the first ready report the modal stages stay hidden, even if the orientation changes
    // in the meantime.
    if (!m_bStagesShown || m_bFirstTimeReady)
        return;
    // A portrait device without a portrait modal stage keeps the landscape one, so one of the two
    // is shown either way.
    const bool bPortrait = eOrientation == ORIENTATION_PORTRAIT && m_spModalPortrait;
    SetStageVisible(m_spModalLandscape.get(), !bPortrait);
    SetStageVisible(m_spModalPortrait.get(), bPortrait);
}

// Does its work once: m_bFirstTimeReady is cleared here, and later calls return at the first test.
void CTalvekLobby::ReportGameModuleReadyToUse()
{
    if (!m_bFirstTimeReady)
        return;
    OnStageResize(nullptr);
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    m_eDeviceOrientation = pDevice ? pDevice->GetDeviceOrientation() : ORIENTATION_LANDSCAPE;
    // Must be cleared before the next call, because ShowStagesByDeviceOrientation leaves the modal
    // stages alone while it is set.
    m_bFirstTimeReady = false;
    ShowStagesByDeviceOrientation(m_eDeviceOrientation);
    if (libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr) {
        // The window comes forward with the keyboard focus.
        pWindow->Show(true);
        pWindow->BringToTop(true);
    }
    CClientLog::GetInstance().Write(LOBBY_SHOWN_LOG_LINE);
    // The browser's process starts only now, unless a web view asked for it earlier: it would share the cores with
    // the lobby's making.
    if (ktvpokerlib::CKetraWebViewService* pWebViews = ktvpokerlib::CKetraWebViewService::TryGetInstance())
        pWebViews->RequestEngineStart();
    // The modules manager is called once the lobby's lock has been released, so the two locks are
    // not held together. The module id is copied, so the call does not need the lobby object.
    m_mutexLobby.CallOnceReleased([llId = m_nGameModuleId] {
        if (libzarn::CGameModulesManager* pModules = Modules())
            pModules->GameReadyToUse(llId);
    });
}

void CTalvekLobby::ShowGameModuleStages(bool bShow)
{
    CKtvAppGameModuleBase::ShowGameModuleStages(bShow);
    // Hiding covers both modal stages whatever the orientation. On showing they are left alone
    // here, since ShowStagesByDeviceOrientation decides which of the two belongs on screen.
    if (!bShow) {
        SetStageVisible(m_spModalLandscape.get(), false);
        SetStageVisible(m_spModalPortrait.get(), false);
    }
    Broadcast(ZRM_KTVPOKERLIB_LOBBY_STAGES_SHOWN, CKtvVariant(bShow));
}

// Adds the modal stages that exist to the base's list. The login stage is not among the stages
// reported.
void CTalvekLobby::GetModuleStages(std::vector<libzarn::CStage*>& vecStages)
{
    CKtvAppGameModuleBase::GetModuleStages(vecStages);
    for (const auto& spStage : {m_spModalLandscape, m_spModalPortrait}) {
        if (auto* pStage = dynamic_cast<libzarn::CStage*>(spStage.get()))
            vecStages.push_back(pStage);
    }
}

// Messages without a sender, or from an object that stands on no stage, are accepted. Because a
// null stage has already returned, the comparisons below cannot match a lobby stage that was not
// created.
bool CTalvekLobby::IsValidStageInFrameworkMessageForHandling(libzarn::IDisplayObject* pSender)
{
    if (!pSender)
        return true;
    libzarn::IStage* pStage = pSender->GetStage();
    if (!pStage)
        return true;
    return pStage == m_pMainStage || (m_pSecondaryStage && pStage == m_pSecondaryStage) ||
           pStage == m_spLoginStage.get() || pStage == m_spModalLandscape.get() || pStage == m_spModalPortrait.get();
}

void CTalvekLobby::OnAppPauseEventHandler(libzarn::IEvent* /*pEvent*/) {}

void CTalvekLobby::OnAppResumeEventHandler(libzarn::IEvent* /*pEvent*/) {}

void CTalvekLobby::OnBeforeOrientationChanged(eDeviceOrientation eOrientation)
{
    CKtvAppGameModuleBase::OnBeforeOrientationChanged(eOrientation);
}

void CTalvekLobby::OnOrientationChanged(eDeviceOrientation eOrientation)
{
    CKtvAppGameModuleBase::OnOrientationChanged(eOrientation);
    // The record has to follow the orientation, or the button and banner lookups would stay with
    // the stage the lobby has just left.
    AssignObjectsLayoutStage(GetActiveLayoutStageByCurrentOrientation());
}

bool CTalvekLobby::ShowAppModalMessageBox(const SModalMessageBoxShowData& data)
{
    if (m_spOneWindow)
        return m_spOneWindow->ShowModalMessageBox(data);
    return CKtvAppGameModuleBase::ShowAppModalMessageBox(data);
}

// Asks in two steps. The first request shows the question and returns false, which keeps the
// module; once m_bExitRequested is set, a further request returns true.
bool CTalvekLobby::CanDestroy()
{
    std::lock_guard<CKtvDeferringMutex> lock(m_mutexLobby);
    libzarn::CStage* pLayout = GetActiveLayoutStageByCurrentOrientation();
    const bool bLayoutVisible = pLayout && pLayout->GetVisible();
    if (m_bExitRequested) {
        // A second close request while the question is still open also comes here and counts as a
        // yes: the player is logged out, the exit is broadcast and the stages are hidden. After a
        // confirmed answer the layout is hidden already, so these steps are not repeated.
        if (!m_bClosing && bLayoutVisible) {
            if (CTalvekPokerManager* pManager = CTalvekPokerManager::TryGetInstance())
                pManager->InitiateUserLogout();
            Broadcast(ZRM_KTVPOKERLIB_APP_EXIT_REQUEST, CKtvVariant());
            ShowGameModuleStages(false);
        }
        return true;
    }
    // With neither the lobby nor the login on screen there is nobody to ask, so closing is allowed
    // at once.
    const bool bLoginVisible = m_spLoginStage && m_spLoginStage->GetVisible();
    if (!bLayoutVisible && !bLoginVisible)
        return true;
    // Set before the answer is known. OnBoxAnswer takes it back when the player declines.
    m_bExitRequested = true;
    const bool bActive = m_pTablesManager ? m_pTablesManager->GetOpenedTablesCount(false, false) > 0
                                          : (m_spOneWindow && m_spOneWindow->GetOpenedGamesCount() > 0);
    // The modal stage can still be hidden when the close is asked for, so it is made visible
    // before the question is put.
    SetStageVisible(GetActiveModalStageByCurrentOrientation(), true);
    ShowBox(Text(bActive ? "common.questions.exit_from_app_active" : "common.questions.exit_from_app"), 2,
            BOX_EXIT_QUESTION);
    CClientLog::GetInstance().Write(QUIT_ASKED_LOG_LINE);
    return false;
}

// nBox tells which question was answered. Button 0 is the consent for both the exit and the logout
// question; other buttons leave things as they were.
void CTalvekLobby::OnBoxAnswer(int nBox, int nButton)
{
    switch (nBox) {
    case BOX_EXIT_QUESTION:
        if (nButton != 0) {
            m_bExitRequested = false;
            return;
        }
        if (CTalvekPokerManager* pManager = CTalvekPokerManager::TryGetInstance())
            pManager->InitiateUserLogout();
        Broadcast(ZRM_KTVPOKERLIB_APP_EXIT_REQUEST, CKtvVariant());
        // The base's method is called directly, so ZRM_KTVPOKERLIB_LOBBY_STAGES_SHOWN is not
        // broadcast on this path. That is also why the modal stages are hidden separately below.
        CKtvAppGameModuleBase::ShowGameModuleStages(false);
        SetStageVisible(m_spModalLandscape.get(), false);
        SetStageVisible(m_spModalPortrait.get(), false);
        return;
    case BOX_LOGOUT_QUESTION:
        OnUserLogoutMessageBoxConfirmation(nButton);
        return;
    case BOX_LOGGED_OUT:
        OnUserLoggedOutMessageBoxClosed();
        return;
    case BOX_LOGIN_FAILED:
        ShowLoginView(true);
        return;
    default:
        return;
    }
}

void CTalvekLobby::CheckCloseWhenLastModule()
{
    if (!m_bExitRequested)
        return;
    // The count is fetched with the lobby's lock released, so the flags are tested again in the
    // callback: the player may have declined, or the closing may have begun, in between.
    WithModulesCount([this](size_t nModules) {
        if (!m_bExitRequested || m_bClosing)
            return;
        // A count of 1 is the lobby alone, which may then close. With 3 modules open the timer is
        // armed instead, and OnTimer comes back here for as long as the exit is requested.
        if (nModules <= 1)
            PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
        else if (m_pTimerObject)
            m_pTimerObject->SetTimer(RETRY_DELAY_MS, false);
    });
}

void CTalvekLobby::CloseModule()
{
    SetStageVisible(GetActiveLayoutStageByCurrentOrientation(), false);
    // Keeps CheckCloseWhenLastModule from posting another close request and CanDestroy from
    // repeating the logout while the destruction is pending.
    m_bClosing = true;
    // A close that ends the player's confirmed quit ends the client, as a termination signal does: the window may
    // keep stages of other owners, and would stay open without the lobby.
    m_mutexLobby.CallOnceReleased([llId = m_nGameModuleId, bQuit = m_bExitRequested] {
        // The call works on copies of the id and the flag and not on the lobby, because
        // DestroyGameModule ends the very object that asked for it. The quit flag is set before
        // that.
        if (bQuit) {
            if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
                pBoss->SetQuitFlag();
        }
        if (libzarn::CGameModulesManager* pModules = Modules())
            pModules->DestroyGameModule(llId, false, true);
    });
}

// Without a manager the answer is 1, which CheckCloseWhenLastModule takes to mean that the lobby
// is the last one.
size_t CTalvekLobby::ActiveModulesCount()
{
    libzarn::CGameModulesManager* pModules = Modules();
    return pModules ? pModules->GetActiveGameModulesCount() : 1;
}

void CTalvekLobby::WithModulesCount(std::function<void(size_t)> fnWithCount)
{
    // Made within the lobby's own message delivery (or its lock's holder), which its destruction waits for: the
    // lobby is still there when the call is made.
    m_mutexLobby.CallOnceReleased([this, fnWithCount = std::move(fnWithCount)] {
        // The manager is asked before the lobby's lock is taken, so its own lock is not waited for
        // while holding the lobby's. The callback then runs under the lobby's lock, since it reads
        // the lobby's flags.
        const size_t nModules = ActiveModulesCount();
        std::lock_guard<CKtvDeferringMutex> lock(m_mutexLobby);
        fnWithCount(nModules);
    });
}

// One timer serves two waits. A requested exit takes precedence, so asset retries do not go on
// while the lobby waits for the other modules to close.
void CTalvekLobby::OnTimer()
{
    if (m_bExitRequested)
        CheckCloseWhenLastModule();
    else
        RetryEnqueue();
}

// Shows or hides an existing view, or makes a new one with its listeners. Returns false when there
// is no container, no definition entry or no objects creator, or when the created object is not a
// CWebLoginUI.
bool CTalvekLobby::CreateLoginWebView(bool bVisible)
{
    std::shared_ptr<libzarn::IDisplayObject> spContainer = m_wpLoginContainer.lock();
    if (!spContainer)
        return false;
    if (std::shared_ptr<CWebLoginUI> spView = m_wpLoginView.lock()) {
        spView->SetVisible(bVisible);
        SetStageVisible(m_spLoginStage.get(), bVisible);
        // A view made ahead waits for the browser's start: shown, it needs it now.
        if (bVisible)
            if (ktvpokerlib::CKetraWebViewService* pWebViews = ktvpokerlib::CKetraWebViewService::TryGetInstance())
                pWebViews->RequestEngineStart();
        return true;
    }
    libzarn::CDisplayObjectsCreator* pCreator = Creator();
    if (m_varWebLoginDef.GetType() != CKtvVariant::Type::MAP || !pCreator)
        return false;
    auto spView = std::dynamic_pointer_cast<CWebLoginUI>(pCreator->CreateDisplayObjectFromDefWithChildren(m_varWebLoginDef));
    if (!spView)
        return false;
    // Passed on before the view is created below, so the view knows the refused ticket before it
    // opens a page.
    spView->SetRefusedTicket(m_strLastFailedTicket);
    if (m_spLoginStage)
        m_spLoginStage->Lock();
    spContainer->AddChild(spView, true);
    if (m_spLoginStage)
        m_spLoginStage->Unlock();
    // Held weakly: the container the view was just added to keeps it alive, so the view goes when
    // it is taken out of its parent.
    m_wpLoginView = spView;
    // The address that DestroyLoginWebView saved from the previous view is given to the new one
    // and then cleared, so it is used for one view only.
    if (!m_strLastLoadedUrl.empty()) {
        spView->CallAsLogoutURL(m_strLastLoadedUrl);
        m_strLastLoadedUrl = Str();
    }
    // Made hidden, ahead of a later logout, the view does not start the browser while the lobby is being made.
    if (!spView->IsViewCreated()) {
        if (bVisible)
            spView->CreateView();
        else
            spView->CreateViewAhead();
    }
    // Without a browser the login stage's own placeholder shows what to do.
    if (std::shared_ptr<libzarn::IDisplayObject> spPlaceholder = FindOn(m_spLoginStage.get(), LOGIN_PLACEHOLDER)) {
        m_spLoginStage->Lock();
        spPlaceholder->SetVisible(!ktvpokerlib::CPokerWebView::HasBrowserEngine());
        m_spLoginStage->Unlock();
    }
    // The function captures this. The listener is kept in a member so that DestroyLoginWebView can
    // take it off the view again.
    m_spStopLoadingListener = libzarn::CEventListener::Create(
        ktvpokerlib::CPokerWebView::EVENT_STOP_LOADING, [this](libzarn::IEvent* pEvent) {
            OnWebLoginUIStopLoadingEventHandler(pEvent);
        });
    spView->AddEventListener(m_spStopLoadingListener);
    spView->SetVisible(bVisible);
    SetStageVisible(m_spLoginStage.get(), bVisible);
    // This event comes through CBoss and not through the lobby's message handling, so the function
    // takes the lobby's lock itself before it touches the view.
    m_spAppInvokeListener = libzarn::CEventListener::Create(APP_INVOKE_EVENT, [this](libzarn::IEvent* pEvent) {
        std::lock_guard<CKtvDeferringMutex> lock(m_mutexLobby);
        OnAppInvokeForWebLoginEvent(pEvent);
    });
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->AddEventListener(m_spAppInvokeListener);
    return true;
}

// Works in any state: without a view the removal steps are skipped, and the listener on CBoss is
// still taken off. The destructor uses it as well as ShowLoginView.
void CTalvekLobby::DestroyLoginWebView()
{
    std::shared_ptr<CWebLoginUI> spView = m_wpLoginView.lock();
    // Taken off before DestroyView, so an event raised while the view closes does not reach the
    // lobby.
    if (spView && m_spStopLoadingListener)
        spView->RemoveEventListener(m_spStopLoadingListener);
    m_spStopLoadingListener.reset();
    if (spView) {
        // Read while the view still exists; CreateLoginWebView hands the address to the next view.
        m_strLastLoadedUrl = spView->GetLastLoadedPageURL();
        spView->DestroyView();
        if (m_spLoginStage)
            m_spLoginStage->Lock();
        spView->RemoveFromParent(true);
        if (m_spLoginStage)
            m_spLoginStage->Unlock();
        SetStageVisible(m_spLoginStage.get(), false);
    }
    m_wpLoginView.reset();
    if (m_spAppInvokeListener) {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->RemoveEventListener(m_spAppInvokeListener);
        m_spAppInvokeListener.reset();
    }
    // With the login stage hidden, the stages of the current orientation are brought back. Before
    // the first ready report this is left out, as the lobby has not been shown yet.
    if (!m_bFirstTimeReady)
        ShowStagesByDeviceOrientation(m_eDeviceOrientation);
}

// Hiding destroys the view instead of keeping it invisible, so the next show builds a new one and
// gives it the last address. Showing reuses a view that was made ahead.
void CTalvekLobby::ShowLoginView(bool bShow)
{
    if (!bShow) {
        DestroyLoginWebView();
        return;
    }
    CreateLoginWebView(true);
}

void CTalvekLobby::OnUserLoggedOutMessageBoxClosed()
{
    ShowLoginView(true);
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    ShowStagesByDeviceOrientation(pDevice ? pDevice->GetDeviceOrientation() : ORIENTATION_LANDSCAPE);
}

void CTalvekLobby::OnUserLogoutMessageBoxConfirmation(int nButton)
{
    if (nButton != 0)
        return;
    if (CTalvekPokerManager* pManager = CTalvekPokerManager::TryGetInstance())
        pManager->InitiateUserLogout();
}

void CTalvekLobby::OnWebLoginUIStopLoadingEventHandler(libzarn::IEvent* /*pEvent*/)
{
    // Biometric sign-in is not part of this client: nothing to activate.
}

// The event's user data is read as a text without a type check, so APP_INVOKE_EVENT has to be sent
// with a TKtvString<char>. When AppInvokeUrl finds no address in it, the page stays as it is.
void CTalvekLobby::OnAppInvokeForWebLoginEvent(libzarn::IEvent* pEvent)
{
    std::shared_ptr<CWebLoginUI> spView = m_wpLoginView.lock();
    const auto* pText = pEvent ? static_cast<const Str*>(pEvent->GetUserData()) : nullptr;
    if (!spView || !pText)
        return;
    std::optional<Str> url = CWebLoginUI::AppInvokeUrl(spView->GetLastLoadedPageURL(), spView->GetLoginPageURL(), *pText);
    if (url)
        spView->SetUrl(*url);
}

// The message box and the carousel handler are extra holds on views that are also in m_mapViews,
// so clearing the map alone would not let those views go. The destructor calls this before it
// releases the stages.
void CTalvekLobby::DestroyUIComponents()
{
    m_spFullScreenMsgBox.reset();
    m_mapViews.clear();
    m_spCarouselHandler.reset();
    m_vecViewsByKind[0].clear();
    m_vecViewsByKind[1].clear();
    m_mapStageRecords.clear();
    m_pCurrentRecord = nullptr;
}
