#pragma once
// The lobby's message ids, definition sections, object ids and the table of views it creates with its layouts.
// Object ids are data of the lobby definition (assets/lobby/); the bundle lint checks them against this file.

#include <cstdint>

namespace talveklobby {

// Definition.
inline constexpr const char* LOBBY_DEFINITION_DESKTOP = "app:/assets/lobby/lobby-Desktop.rdf.bin";
inline constexpr const char* LOBBY_DEFINITION = "app:/assets/lobby/lobby.rdf.bin";
inline constexpr const char* LAYOUT_LOGIN_WEB_VIEW = "layoutLoginWebView";
inline constexpr const char* APP_INVOKE_EVENT = "app_invoke";
inline constexpr int32_t MODAL_STAGE_Z_ORDER = 3;
inline constexpr int32_t LOGIN_STAGE_Z_ORDER = 1;
inline constexpr float MAX_COMPLIANCE_FRACTION = 0.5f;

// Objects of the layout stage.
inline constexpr const char* MAIN_MENU_BUTTON = "lobbyMainMenuButton";
inline constexpr const char* BOTTOM_BAR_BUTTONS_CONTAINER = "lobbyBottomBarButtonsContainer";
inline constexpr const char* DEPOSIT_QUICK_BUTTON = "lobbyDepositQuickButton";
inline constexpr const char* TOPBAR_LOGOTYPE_CONTAINER = "lobbyTopbarLogotypeContainer";
inline constexpr const char* OWN_BANNERS_CAROUSEL_CONTAINER = "lobbyOwnBannersCarouselContainer";
inline constexpr const char* TOPBAR_VERSION_TEXT = "lobbyTopBarVersionText";
inline constexpr const char* LOGIN_CONTAINER = "lobbyWebLoginUIContainer";
inline constexpr const char* LOGIN_PLACEHOLDER = "lobbyWebLoginUIPlaceholder";

// View containers (the jurisdiction container takes the layout stage itself).
inline constexpr const char* GENERIC_CLOCK_CONTROL = "genericClockControl";
inline constexpr const char* BALANCE_WIDGET = "lobbyBalanceWidget";
inline constexpr const char* JURISDICTION_UI_CONTAINER = "lobbyJurisdictionUIContainer";
inline constexpr const char* CASINO_LOBBY_BUTTON = "lobbyOpenCasinoLobbyButton";
inline constexpr const char* NOTIFICATIONS_BUTTON = "lobbyOpenNotificationsListPopupButton";
inline constexpr const char* MAILBOX_BUTTON = "lobbyOpenMailbox";
inline constexpr const char* DASHBOARD_BUTTON = "lobbyOpenDashboardViewButton";
inline constexpr const char* EMBEDDED_MENU_BUTTON = "lobbyOpenEmbeddedMenuButton";
inline constexpr const char* PROMOTIONS_BUTTON = "lobbyOpenPromotionsButton";
inline constexpr const char* SETTINGS_BUTTON = "lobbyOpenSettingsButton";
inline constexpr const char* PROMO_PACKAGE_BUTTON = "lobbyOpenPromotionPackageOverlayButton";
inline constexpr const char* MAIN_SDI_CONTAINER = "lobbyMainSDIContainer";
inline constexpr const char* NEW_FEATURE_BALLOON = "lobbyNewFeatureInfoBalloon";
inline constexpr const char* BOTTOM_BAR_CONTEXT_MENU = "lobbyBottomBarContextMenuContainer";
inline constexpr const char* EMBEDDED_SLIDE_MENU = "lobbyBottomBarEmbeddedContextMenuContainer";
inline constexpr const char* APP_FULL_SCREEN_MSG_BOX = "appFullScreenMsgBox";
inline constexpr const char* IDENTITY_QUICK_SELECTOR = "identityQuickSelector";
inline constexpr const char* MAIN_SLIDE_MENU = "lobbyMainSlideMenuContainer";
inline constexpr const char* AUX_TAB_CONTROL = "pokerAppAuxTabControl";
inline constexpr const char* REALITY_CHECK_POPUP = "realityCheckPopupContainer";
inline constexpr const char* LOGIN_IN_PROGRESS_POPUP = "loginInProgressPopup";
inline constexpr const char* COMPLIANCE_BAR_FR = "complianceBarFr";
inline constexpr const char* DISCONNECTED_INDICATOR = "disconnectedIndicator";
inline constexpr const char* PROMO_BANNERS_CAROUSEL_CONTAINER = "lobbyPromoBannersCarouselContainer";

// Popup containers on the modal stage.
inline constexpr const char* NOTIFICATIONS_LIST_POPUP = "lobbyNotificationsListPopup";
inline constexpr const char* BALANCE_POPUP = "lobbyBalanceWidgetPopup";
inline constexpr const char* ZENTRIX_BUYIN_POPUP = "zentrixBuyInPopup";
inline constexpr const char* SNG_BUYIN_POPUP = "sngBuyInPopup";
inline constexpr const char* MTT_BUYIN_POPUP = "mttBuyInPopup";
inline constexpr const char* BUNDLE_POPUP = "bonusShopBuyBundlePopup";
inline constexpr const char* CALENDAR_POPUP = "historyViewFilterCalendarPopup";
inline constexpr const char* TABLE_TYPE_POPUP = "historyViewFilterTableTypeSelectorPopup";
inline constexpr const char* APP_ABOUT_POPUP = "appAboutPopup";
inline constexpr const char* LEGEND_POPUP = "mttSpecificLobbyViewLegendPopup";
inline constexpr const char* TIME_LIMIT_POPUP = "timelimitFRInfoPopup";
inline constexpr const char* INTERDICTION_POPUP = "interdictionFrInfoPopup";
inline constexpr const char* FIRST_LOGIN_VIEW = "lobbyFullAreaViewsContainer";
inline constexpr const char* APP_RATING_VIEW = "appCustomRatingView";
inline constexpr const char* RG_INTERVENTION_VIEW = "rgInterventionWebView";
inline constexpr const char* WELCOME_SCREEN = "lobbyWelcomeScreen";
inline constexpr const char* GIFT_SCENE = "lobbyNewTicketGiftScene";
inline constexpr const char* SYSTEM_NOTIFICATIONS_POPUP = "genericServerNotificationsPopup";
inline constexpr const char* REALITY_CHECK_NL_POPUP = "realityCheckNlOriginPopup";
inline constexpr const char* PRIORITY_ERRORS_BOX = "priorityErrorsFrMsgBox";
inline constexpr const char* OPERATOR_WEB_VIEW = "operatorWebUIView";

// One row of the views the lobby creates with its layouts, in creation order.
struct SLobbyViewRow {
    const char* pszContainerId;
    int nKind;                    // 0 layout stage, 1 modal stage
    bool bNotForUIViewType1;      // not created when the application's UI view type is 1
    bool bComplianceBar;          // only when the jurisdiction requires the compliance bar
};

inline constexpr SLobbyViewRow LOBBY_VIEW_ROWS[] = {
    {GENERIC_CLOCK_CONTROL, 0, true, false},
    {BALANCE_WIDGET, 0, false, false},
    {JURISDICTION_UI_CONTAINER, 0, false, false},
    {CASINO_LOBBY_BUTTON, 0, false, false},
    {NOTIFICATIONS_BUTTON, 0, false, false},
    {MAILBOX_BUTTON, 0, false, false},
    {DASHBOARD_BUTTON, 0, false, false},
    {EMBEDDED_MENU_BUTTON, 0, false, false},
    {PROMOTIONS_BUTTON, 0, false, false},
    {SETTINGS_BUTTON, 0, false, false},
    {PROMO_PACKAGE_BUTTON, 0, false, false},
    {MAIN_SDI_CONTAINER, 0, false, false},
    {NEW_FEATURE_BALLOON, 0, false, false},
    {BOTTOM_BAR_CONTEXT_MENU, 0, false, false},
    {EMBEDDED_SLIDE_MENU, 0, false, false},
    {APP_FULL_SCREEN_MSG_BOX, 1, false, false},
    {IDENTITY_QUICK_SELECTOR, 1, false, false},
    {MAIN_SLIDE_MENU, 1, false, false},
    {AUX_TAB_CONTROL, 1, false, false},
    {REALITY_CHECK_POPUP, 1, false, false},
    {LOGIN_IN_PROGRESS_POPUP, 1, false, false},
    {COMPLIANCE_BAR_FR, 1, false, true},
    {DISCONNECTED_INDICATOR, 1, false, false},
};

// Framework messages.
inline constexpr int ZRM_STAGE_TIMER = 275;
inline constexpr int ZRM_LCLICK_END = 514;
inline constexpr int ZRM_ASSETS_LOAD_COMPLETED = 4099;
inline constexpr int ZRM_GAME_MODULE_DESTROYED = 4102;
inline constexpr int ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST = 108196;
inline constexpr int ZRM_KTVPOKERLIB_APP_EXIT_REQUEST = 108197;
inline constexpr int ZRM_KTVPOKERLIB_HIDE_LOGIN_VIEW = 108198;
inline constexpr int ZRM_KTVPOKERLIB_LOBBY_ASSETS_LOADED = 108199;
inline constexpr int ZRM_KTVPOKERLIB_ONE_WINDOW_MODE_READY = 108200;
inline constexpr int ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED = 108695;
inline constexpr int ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED = 108701;
inline constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_REGISTERED = 108715;
inline constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_FAILED = 108716;
inline constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_UNREGISTERED = 108717;
inline constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED = 108718;
inline constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_CANCELED = 108720;
inline constexpr int ZRM_KTVPOKERLIB_PRIORITY_ERROR = 108727;
inline constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
inline constexpr int ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN = 108993;
inline constexpr int ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE = 108994;
inline constexpr int ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED = 108996;
inline constexpr int ZRM_KTVPOKERLIB_PLATFORM_LOGIN_SUCCEEDED = 108998;
inline constexpr int ZRM_KTVPOKERLIB_LOGIN_ERROR = 108999;
inline constexpr int ZRM_KTVPOKERLIB_LOGIN_TICKET = 109000;
inline constexpr int ZRM_KTVPOKERLIB_REGISTRATION_NEEDED = 109003;
inline constexpr int ZRM_KTVPOKERLIB_CASINO_GAMES_UPDATED = 109012;
inline constexpr int ZRM_KTVPOKERLIB_APP_RATING_SHOW = 109023;
inline constexpr int ZRM_KTVPOKERLIB_VALID_USER_STARTUP_DONE = 109031;
inline constexpr int ZRM_KTVPOKERLIB_COMPLIANCE_BAR_UPDATE = 109052;
inline constexpr int ZRM_KTVPOKERLIB_LOBBY_SHOW_CHILD_VIEW = 110197;
inline constexpr int ZRM_KTVPOKERLIB_LOBBY_SLIDE_MENU_SHOWN = 110198;
inline constexpr int ZRM_KTVPOKERLIB_LOBBY_SLIDE_MENU_HIDDEN = 110199;
inline constexpr int ZRM_KTVPOKERLIB_SETTINGS_POPUP_SHOW = 110192;
inline constexpr int ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY = 110206;
inline constexpr int ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME = 110208;
inline constexpr int ZRM_KTVPOKERLIB_HIDE_LOBBY_STAGES = 110211;
inline constexpr int ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION = 110212;
inline constexpr int ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_TOGGLE = 110234;
inline constexpr int ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_SHOWN = 110235;
inline constexpr int ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_HIDDEN = 110236;
inline constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_ITEM = 110255;
inline constexpr int ZRM_KTVPOKERLIB_TIME_LIMIT_POPUP_SHOW = 110263;
inline constexpr int ZRM_KTVPOKERLIB_CASINO_WIDGET_EVENT = 110269;
inline constexpr int ZRM_KTVPOKERLIB_LAUNCH_PROMO_GAME = 110270;
inline constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_NL = 110280;
inline constexpr int ZRM_KTVPOKERLIB_INTERDICTION_POPUP_SHOW = 110286;
inline constexpr int ZRM_KTVPOKERLIB_GIFT_SCENE_SHOW = 110305;
inline constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_NL_ORIGIN = 110324;
inline constexpr int ZRM_KTVPOKERLIB_COMPLIANCE_BAR_SHOWN = 110358;
inline constexpr int ZRM_KTVPOKERLIB_COMPLIANCE_BAR_HIDDEN = 110359;
inline constexpr int ZRM_KTVPOKERLIB_OPEN_CASH_TABLE = 111192;
inline constexpr int ZRM_KTVPOKERLIB_OPEN_MTT_TABLE = 111193;
inline constexpr int ZRM_KTVPOKERLIB_OPEN_SNG_TABLE = 111194;
inline constexpr int ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE = 111195;
inline constexpr int ZRM_KTVPOKERLIB_OPEN_RAILING_TABLE = 111196;
inline constexpr int ZRM_KTVPOKERLIB_OPEN_ZENTRIX_TABLE = 111197;
inline constexpr int ZRM_KTVPOKERLIB_LOBBY_STAGES_SHOWN = 111200;
inline constexpr int ZRM_KTVPOKERLIB_LOBBY_LOGIN_VIEW_REQUEST = 111201;
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_BUY_SELECT = 111242;
inline constexpr int ZRM_KTVPOKERLIB_BALANCE_POPUP_OPENED = 111249;
inline constexpr int ZRM_KTVPOKERLIB_BALANCE_POPUP_HIDDEN = 111250;
inline constexpr int ZRM_KTVPOKERLIB_BALANCE_POPUP_SHOW = 111251;
inline constexpr int ZRM_KTVPOKERLIB_BALANCE_POPUP_HIDE = 111252;
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW = 111266;
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_DONE = 111268;
inline constexpr int ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW = 111269;
inline constexpr int ZRM_KTVPOKERLIB_SNG_BUYIN_DONE = 111271;
inline constexpr int ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW = 111274;
inline constexpr int ZRM_KTVPOKERLIB_BUNDLE_POPUP_SHOW = 111276;
inline constexpr int ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_REQUEST = 111286;
inline constexpr int ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_POPUP_OPENED = 111258;
inline constexpr int ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_POPUP_CLOSED = 111259;
inline constexpr int ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_SHOWN = 111288;
inline constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_ITEM_REQUEST = 111291;
inline constexpr int ZRM_TALVEK_LOBBY_CREATE_LAYOUTS = 208292;
inline constexpr int ZRM_TALVEK_LOBBY_LOGOUT_QUESTION = 208293;
inline constexpr int ZRM_TALVEK_RG_INTERVENTION = 208295;
// Posted by the lobby to itself in one-window mode: the mode's compliance bar has been shown or hidden by now.
inline constexpr int ZRM_TALVEK_LOBBY_COMPLIANCE_BAR_SETTLED = 208296;
inline constexpr int GM_KTVPOKER_CASH_TICKET_PLAY = 210200;
inline constexpr int GM_KTVPOKER_CALENDAR_POPUP_SHOW = 210205;
inline constexpr int GM_KTVPOKER_ABOUT_POPUP_SHOW = 210232;
inline constexpr int GM_KTVPOKER_CASH_TICKET_REQUEST = 210256;
inline constexpr int GM_KTVPOKER_SNG_TICKET_REQUEST = 210257;
inline constexpr int GM_KTVPOKER_CIP_LOBBY_EVENT_UNSELECTED = 210269;
inline constexpr int GM_KTVPOKER_LEGEND_POPUP_SHOW = 210280;
inline constexpr int GM_KTVPOKER_LEGEND_POPUP_HIDDEN = 210281;
inline constexpr int GM_KTVPOKER_WELCOME_SCREEN_SHOW = 210290;
inline constexpr int GM_KTVPOKER_WELCOME_SCREEN_HIDE = 210291;
// The lobby's own: its window was resized (reported on the main thread); the stages follow on the message thread.
inline constexpr int GM_KTVPOKER_LOBBY_INTERNAL_RESIZE = 210299;
inline constexpr int GM_KTVPOKER_SDI_CHILD_VIEW_SHOWN = 210303;
inline constexpr int GM_KTVPOKER_CIP_LOBBY_EVENT = 210304;
inline constexpr int GM_KTVPOKER_CONTEXT_MENU_TOGGLE = 210312;
inline constexpr int GM_KTVPOKER_DASHBOARD_VIEW_SHOW = 210315;
inline constexpr int GM_KTVPOKER_SETTINGS_VIEW_HIDE = 210319;
inline constexpr int GM_KTVPOKER_DASHBOARD_TOGGLE = 210320;
inline constexpr int GM_KTVPOKER_SETTINGS_TOGGLE = 210321;
inline constexpr int GM_KTVPOKER_SLIDE_MENU_TOGGLE = 210339;
inline constexpr int GM_KTVPOKER_OPERATOR_WEB_VIEW_SHOWN = 210341;
inline constexpr int GM_KTVPOKER_OPERATOR_WEB_VIEW_HIDDEN = 210342;
inline constexpr int GM_KTVPOKER_OPEN_URL = 210343;
inline constexpr int GM_KTVPOKER_TABLE_TYPE_POPUP_SHOW = 210353;

// Bottom bar: the messages its buttons and menus follow and send.
inline constexpr int ZRM_KTVPOKERLIB_LOYALTY_LEVEL_CHANGED = 108731;
inline constexpr int ZRM_KTVPOKERLIB_PROMOTION_WIDGET_SHOW = 109019;
inline constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW = 109020;
inline constexpr int ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_HIDDEN_NOTIFY = 110279;
inline constexpr int ZRM_KTVPOKERLIB_SETTINGS_TABBED_VIEW_SHOWN = 111264;
inline constexpr int ZRM_KTVPOKERLIB_SETTINGS_TABBED_VIEW_HIDDEN = 111265;
inline constexpr int GM_KTVPOKER_PROFILE_LOYALTY_FR_VIEW_SHOWN_NOTIFY = 210286;
inline constexpr int GM_KTVPOKER_PROFILE_LOYALTY_FR_VIEW_HIDDEN_NOTIFY = 210287;
inline constexpr int GM_KTVPOKER_BOTTOM_BAR_CONTEXT_MENU_OPENED = 210307;
inline constexpr int GM_KTVPOKER_BOTTOM_BAR_CONTEXT_MENU_CLOSED = 210308;
inline constexpr int GM_KTVPOKER_DASHBOARD_VIEW_SHOWN = 210317;
inline constexpr int GM_KTVPOKER_DASHBOARD_VIEW_HIDDEN = 210318;
inline constexpr int GM_KTVPOKER_EMBEDDED_MENU_OPENED = 210337;
inline constexpr int GM_KTVPOKER_EMBEDDED_MENU_CLOSED = 210338;

// Kinds reported with an open answer.
inline constexpr int32_t OPEN_KIND_NONE = -1;
inline constexpr int32_t OPEN_KIND_CASH = 0;
inline constexpr int32_t OPEN_KIND_MTT = 1;
inline constexpr int32_t OPEN_KIND_SNG = 2;
inline constexpr int32_t OPEN_KIND_ZENTRIX = 3;

// One table-opening message: the table type passed to the tables manager and the kind an answer is reported for.
struct SOpenTableRow {
    int nMessageId;
    int nTableType;
    int32_t nReportKind;
};

inline constexpr SOpenTableRow OPEN_TABLE_ROWS[] = {
    {ZRM_KTVPOKERLIB_OPEN_CASH_TABLE, 0, OPEN_KIND_CASH},     {ZRM_KTVPOKERLIB_OPEN_MTT_TABLE, 2, OPEN_KIND_MTT},
    {ZRM_KTVPOKERLIB_OPEN_SNG_TABLE, 1, OPEN_KIND_SNG},       {ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE, 101, OPEN_KIND_NONE},
    {ZRM_KTVPOKERLIB_OPEN_RAILING_TABLE, 100, OPEN_KIND_NONE}, {ZRM_KTVPOKERLIB_OPEN_ZENTRIX_TABLE, 3, OPEN_KIND_ZENTRIX},
};

// The box text of each disconnection reason that shows one (2 to 7).
inline constexpr const char* DISCONNECTION_TEXTS[] = {
    nullptr,
    nullptr,
    "dialogs.connectionDialogs.loginFailed.text",
    "dialogs.connectionDialogs.sessionConflict.text",
    "dialogs.connectionDialogs.serverShutdown.text",
    "message.NL_SESSIONLIMIT_EXCEEDED_DAILY",
    "message.NL_SESSIONLIMIT_EXCEEDED_WEEKLY",
    "message.NL_SESSIONLIMIT_EXCEEDED_MONTHLY",
};

} // namespace talveklobby
