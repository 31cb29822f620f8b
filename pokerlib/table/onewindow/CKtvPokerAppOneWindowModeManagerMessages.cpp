// The one-window mode manager's message handling, sorted by sender: its own stages' views (the tab strip), other
// senders (mostly tables), and broadcasts (the lobby's play messages, connection and compliance state); what it
// does not consume goes to its registered views.

#include <algorithm>

#include "framework/app/CBoss.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/onewindow/CKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/onewindow/IKtvPriorityErrorsBox.h"
#include "pokerlib/table/onewindow/IKtvRealityCheckOriginPopup.h"
#include "pokerlib/table/onewindow/IKtvTablesTabStrip.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/tiling/IKtvPokerGameModulesTilingManager.h"
#include "pokerlib/table/tiling/IKtvPokerOneWindowTilingManager.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace ktvpokerlib {

namespace {

// Messages of the window (ids shared with the lobby, the tables and the services that post them).
enum eMessage : int {
    ONE_WINDOW_TILING_SERVICE_INITIALIZED = 108202,
    GLOBAL_USER_SETTINGS_UPDATED = 108694,
    PRIORITY_ERROR = 108716,
    PRIORITY_ERROR_GENERAL = 108727,
    XMPP_USER_DISCONNECTED = 108992,
    XMPP_USER_CONNECTED = 108993,
    XMPP_CONNECTION_STATE = 108994,
    JURISDICTION_STATE_CHANGED = 109052,
    TILING_STATUS = 109095,
    GAME_MODULE_LAUNCHED = 109098,
    GAME_MODULE_DESTROYED = 109099,
    TABLE_STATE_CHANGED = 109192,
    TABLE_USER_TURN_STARTED = 109202,
    TABLE_USER_TURN_ENDED = 109203,
    TABLE_SEATS_CHANGED = 109207,
    TABLE_ACTIVE_CHANGED = 109208,
    TABLE_TITLE_CHANGED = 109221,
    TABLE_USER_TIME_BANK = 109222,
    TABLE_PRIORITISATION = 109227,
    TABLE_LOTTERY_NONE = 109394,
    TABLE_LOTTERY_RUNNING = 109396,
    TABLE_LOTTERY_WON = 109397,
    TABLE_LOTTERY_STARTED = 109400,
    TABLE_TYPE_CHANGED = 109403,
    TABLE_LOTTERY_CLEARED = 109428,
    LOBBY_SHOW_CHILD_VIEW = 110197,
    LOBBY_SHOW_HOME = 110208,
    ACTIVE_GAME_MODULE_CHANGED = 110211,
    TAB_SELECTED = 110214,
    TAB_HOME_BUTTON = 110215,
    TAB_RESTORE_TABLES = 110216,
    TAB_SAME_GAME = 110217,
    TAB_STRIP_HIDE = 110268,
    REALITY_CHECK_ORIGIN_TABLE = 110280,
    REALITY_CHECK_ORIGIN_LOBBY = 110324,
    COMPLIANCE_BAR_SHOW = 110358,
    COMPLIANCE_BAR_HIDE = 110359,
    OPEN_CASH_TABLE = 111192,
    OPEN_MTT_TABLE = 111193,
    OPEN_SNG_TABLE = 111194,
    OPEN_REPLAYER = 111195,
    OPEN_RAILING = 111196,
    OPEN_ZENTRIX_TABLE = 111197,
    UNOPENED_TABLES_CHANGED = 111199,
    LOBBY_SHOWN = 111200,
};

// OnConnectionState tells just these two states apart; another integer hides the disconnection
// view and changes nothing else.
constexpr int32_t CONNECTION_STATE_LOGGED_IN = 3;
constexpr int32_t CONNECTION_STATE_DISCONNECTED = 4;

// A payload that is not a string gives an empty text instead of a conversion, so an integer 7
// becomes "" and not "7".
TKtvString<char> TextOf(const CKtvVariant& data)
{
    return data.GetType() == CKtvVariant::Type::STRING ? data.AsString() : TKtvString<char>();
}

// Relies on the integer types standing side by side in CKtvVariant::Type, from BYTE to UINT64: an
// enumerator inserted between them would count as an integer here.
bool IsInteger(const CKtvVariant& value)
{
    const int nKind = static_cast<int>(value.GetType());
    return nKind >= static_cast<int>(CKtvVariant::Type::BYTE) && nKind <= static_cast<int>(CKtvVariant::Type::UINT64);
}

// A payload that is not a map gives null without a lookup, so callers need a single null test
// before they use the field.
const CKtvVariant* Field(const CKtvVariant& data, const char* pszKey)
{
    return data.GetType() == CKtvVariant::Type::MAP ? data.GetFromMap(pszKey) : nullptr;
}

} // namespace

// Stages of both orientations count as own, so a message from the one not in use now is still
// treated as the manager's. A null stage is not own, which sends a sender without a stage to
// OnOtherSenderMessage.
bool CKtvPokerAppOneWindowModeManager::IsOwnStage(libzarn::IStage* pStage) const
{
    Lock state(m_mutexState);
    return pStage && (pStage == m_pWorkLandscape || pStage == m_pWorkPortrait || pStage == m_pModalLandscape ||
                      pStage == m_pModalPortrait);
}

bool CKtvPokerAppOneWindowModeManager::IsSwitchToLobbyMessage(int nId) const
{
    return std::find(m_vecSwitchToLobbyMessages.begin(), m_vecSwitchToLobbyMessages.end(), nId) !=
           m_vecSwitchToLobbyMessages.end();
}

// Returns 0 for a message consumed here and -1 otherwise. m_mutexMessages is held for the whole
// handling, registered handlers included, so messages are handled one after another. A handler
// that answers 0 ends the walk in OfferToHandlers but does not change the value returned here.
int CKtvPokerAppOneWindowModeManager::OnWindowMessageCallback(libzarn::IDisplayObject* pSender, int nId,
                                                              const CKtvVariant& data)
{
    // Before initialization the message is not offered to the registered handlers either.
    if (!IsInitialized())
        return -1;
    Lock lock(m_mutexMessages);
    int nResult = -1;
    if (pSender) {
        libzarn::IStage* pStage = pSender->GetStage();
        // The home button lists are followed just for messages that have a sender and were not
        // consumed. A consumed one, such as TAB_HOME_BUTTON from an own stage, skips both the
        // lists and the handlers.
        nResult = IsOwnStage(pStage) ? OnOwnStageMessage(nId, data) : OnOtherSenderMessage(nId, data);
        if (nResult != 0)
            FollowHomeButtonLists(nId);
    } else {
        nResult = OnBroadcastMessage(nId, data);
    }
    if (nResult != 0)
        OfferToHandlers(pSender, nId, data);
    return nResult == 0 ? 0 : -1;
}

// Handlers are asked in the order of the list until one returns 0. They are held weakly: an
// expired entry is skipped, and lock() keeps a live one from being destroyed during its call.
void CKtvPokerAppOneWindowModeManager::OfferToHandlers(libzarn::IDisplayObject* pSender, int nId,
                                                       const CKtvVariant& data)
{
    Lock lock(m_mutexHandlers);
    // A handler may register another element meanwhile: the list is walked by index.
    for (size_t i = 0; i < m_vecHandlers.size(); ++i) {
        std::shared_ptr<libzarn::IWindowMessageCallback> spHandler = m_vecHandlers[i].lock();
        if (spHandler && spHandler->OnMessage(pSender, nId, data) == 0)
            return;
    }
}

// Keeps the home button in line with the rule of OnLobbyShown: visible when the lobby is not
// shown, otherwise visible if m_bLobbyLocation is set. With the lobby shown, an id from the hide
// list sets the location and gives a visible button, while an id from the visible list clears it
// and gives a hidden one. An id in both lists counts as one of the visible list.
void CKtvPokerAppOneWindowModeManager::FollowHomeButtonLists(int nId)
{
    const bool bVisibleList = std::find(m_vecHomeButtonVisibleMessages.begin(), m_vecHomeButtonVisibleMessages.end(),
                                        nId) != m_vecHomeButtonVisibleMessages.end();
    const bool bHideList = !bVisibleList && std::find(m_vecHomeButtonHideMessages.begin(),
                                                      m_vecHomeButtonHideMessages.end(),
                                                      nId) != m_vecHomeButtonHideMessages.end();
    if (!bVisibleList && !bHideList)
        return;
    // The stage lock is taken first and the state mutex inside it. Code that needs both has to
    // keep this order, or two threads could each wait for the other.
    UnderStageLock(GetModalStage(GetCurrentOrientation()), [&] {
        Lock state(m_mutexState);
        m_bLobbyLocation = bHideList;
        if (m_spTabStrip)
            m_spTabStrip->SetHomeButtonVisibleStatus(bHideList ? true : !m_bLobbyShown);
    });
}

// Just the home button is consumed; the other messages return -1 even when acted on, so the
// registered views see them too.
int CKtvPokerAppOneWindowModeManager::OnOwnStageMessage(int nId, const CKtvVariant& data)
{
    switch (nId) {
    case TAB_SELECTED:
        // The instance name wins when a payload carries both keys; the module id is read just when
        // there is no "instancePokerTable".
        if (const CKtvVariant* pInstance = Field(data, "instancePokerTable"))
            SwitchToTable(TextOf(*pInstance));
        else if (const CKtvVariant* pModule = Field(data, "gameModuleId"))
            SwitchToNonPokerTableGameModule(pModule->AsInt64());
        return -1;
    case TAB_HOME_BUTTON:
        SelectActionByUIControlHomeButton();
        return 0;
    case TAB_RESTORE_TABLES:
        // OpenClosedActiveTables is reached through the concrete class. The cast gives null for a
        // null manager or for another implementation, and the click then does nothing here.
        if (auto* pTables = dynamic_cast<CKtvPokerTablesManager*>(m_pTablesManager))
            pTables->OpenClosedActiveTables();
        return -1;
    // Opens another table like the active one by broadcasting an open message instead of calling
    // the tables manager. With m_nSngId 12 the payload is sngId 12; with m_nSngId 0 and
    // m_nCashGameId 7 it is cashGameId 7; with neither above 0 nothing is sent. A table with a
    // tournament id is left out.
    case TAB_SAME_GAME: {
        std::shared_ptr<IKtvPokerTable> spTable = GetActiveTable();
        if (!spTable)
            return -1;
        const IKtvPokerTable::CPokerTableParameters params = spTable->GetTableParameters();
        if (params.m_uTournamentId != 0)
            return -1;
        CKtvVariant payload;
        if (params.m_nSngId > 0) {
            CKtvPokerDataTableState* pState = spTable->GetCurrentTableState();
            payload.AddToMap("sngId", static_cast<int64_t>(params.m_nSngId));
            // Without a table state the type can't be told, and the game is opened as a plain SNG.
            Broadcast(pState && pState->GetTableType() == POKER_TABLE_TYPE_ZENTRIX ? OPEN_ZENTRIX_TABLE : OPEN_SNG_TABLE,
                      payload);
        } else if (params.m_nCashGameId > 0) {
            payload.AddToMap("cashGameId", static_cast<int64_t>(params.m_nCashGameId));
            Broadcast(OPEN_CASH_TABLE, payload);
        }
        return -1;
    }
    case COMPLIANCE_BAR_SHOW:
    case COMPLIANCE_BAR_HIDE:
        // The bar is switched before the stage sizes are set again, the same order as in
        // OnComplianceStateChanged.
        ShowComplianceBar(nId == COMPLIANCE_BAR_SHOW);
        SetStageSizesByActiveTable();
        return -1;
    default:
        return -1;
    }
}

// The table messages carry the table's instance name as a plain string, read once here for all
// cases. The reality-check and compliance messages ignore it and use the payload itself.
int CKtvPokerAppOneWindowModeManager::OnOtherSenderMessage(int nId, const CKtvVariant& data)
{
    const TKtvString<char> strInstance = TextOf(data);
    // Null as long as there is no tab strip; each case that uses it tests it first.
    IKtvTablesTabStrip* pTabs = m_spTabStrip.get();
    switch (nId) {
    case TABLE_STATE_CHANGED:
    case TABLE_SEATS_CHANGED:
    case TABLE_TITLE_CHANGED:
        if (pTabs)
            pTabs->NotifyItemTableStateChanged(strInstance);
        return -1;
    case TABLE_USER_TURN_STARTED:
    case TABLE_USER_TURN_ENDED:
    case TABLE_USER_TIME_BANK:
        // The two flags are turn and animation: started gives true and false, ended gives false
        // and false, time bank gives true and true.
        if (pTabs)
            pTabs->SetUserTurnToActStatus(strInstance, nId != TABLE_USER_TURN_ENDED, nId == TABLE_USER_TIME_BANK);
        return -1;
    case TABLE_PRIORITISATION:
        // With tiling on, the tiler area is brought up and the root window is told, and no switch
        // to the single table is made. Both ways consume the message, so the registered handlers
        // do not get it.
        if (IsTilingOn()) {
            IKtvPokerOneWindowTilingManager* pTiling = nullptr;
            {
                // The pointer is copied under the mutex and used after its release, so the tiling
                // manager is not called with the state locked.
                Lock state(m_mutexState);
                pTiling = m_pOneWindowTiling;
            }
            if (pTiling)
                pTiling->ShowTilerArea(true);
            PostToRootWindow(ACTIVE_GAME_MODULE_CHANGED);
        } else {
            HandleTablePrioritisationNotify(strInstance);
        }
        return 0;
    case TABLE_LOTTERY_NONE:
    case TABLE_LOTTERY_CLEARED:
    case TABLE_LOTTERY_RUNNING:
    case TABLE_LOTTERY_STARTED:
    case TABLE_LOTTERY_WON:
        // Won maps to 2, running and started both map to 1, none and cleared map to 0, which are
        // the status values SetZenTrixLotteryStatus takes.
        if (pTabs)
            pTabs->SetZenTrixLotteryStatus(strInstance, nId == TABLE_LOTTERY_WON                                ? 2
                                                        : nId == TABLE_LOTTERY_RUNNING || nId == TABLE_LOTTERY_STARTED ? 1
                                                                                                                     : 0);
        return -1;
    case REALITY_CHECK_ORIGIN_TABLE:
        OpenRealityCheckOriginPopup(data, false);
        return -1;
    case COMPLIANCE_BAR_SHOW:
    case COMPLIANCE_BAR_HIDE:
        return OnOwnStageMessage(nId, data);
    default:
        return -1;
    }
}

// The open messages are tried first, ahead of the switch and the switch-to-lobby list. Apart from
// them just the tiling service's start is consumed; the rest return -1 and go on to the registered
// handlers.
int CKtvPokerAppOneWindowModeManager::OnBroadcastMessage(int nId, const CKtvVariant& data)
{
    if (OnOpenMessage(nId, data))
        return 0;
    switch (nId) {
    case ONE_WINDOW_TILING_SERVICE_INITIALIZED: {
        void* pOneWindow = nullptr;
        void* pTiling = nullptr;
        // Both queries run before the state mutex is taken. If the one-window service is not
        // found, the second query is skipped and both stored pointers keep their values.
        const bool bOneWindow = CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(
                                    IKtvPokerOneWindowTilingManager::IID, &pOneWindow) &&
                                pOneWindow;
        if (bOneWindow)
            CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerGameModulesTilingManager::IID, &pTiling);
        Lock state(m_mutexState);
        if (bOneWindow) {
            m_pOneWindowTiling = static_cast<IKtvPokerOneWindowTilingManager*>(pOneWindow);
            m_pGameModulesTiling = static_cast<IKtvPokerGameModulesTilingManager*>(pTiling);
        }
        return 0;
    }
    case GLOBAL_USER_SETTINGS_UPDATED:
        // A settings update without this key leaves the current choice as it is.
        if (const CKtvVariant* pAnimation = Field(data, "tableSwitchAnimation")) {
            Lock state(m_mutexState);
            m_bTableSwitchAnimation = pAnimation->AsBool();
        }
        return -1;
    case PRIORITY_ERROR: {
        const CKtvVariant* pCode = Field(data, "errorcode");
        // The code arrives as text and is mapped to a number. A missing field, or a text that maps
        // to 0, shows no box.
        const int32_t nCode = pCode ? GetPriorityErrorCode(TextOf(*pCode)) : 0;
        if (nCode != 0)
            ShowPriorityError(nCode);
        return -1;
    }
    case PRIORITY_ERROR_GENERAL:
        // The general error brings no code of its own and is shown as code 1.
        ShowPriorityError(1);
        return -1;
    case XMPP_USER_DISCONNECTED:
        OnUserDisconnected();
        return -1;
    // Nothing is restored at this point: after OnUserDisconnected has hidden the tab strip,
    // OnConnectionState takes care of it when the logged-in state arrives.
    case XMPP_USER_CONNECTED:
        return -1;
    case XMPP_CONNECTION_STATE:
        OnConnectionState(data);
        return -1;
    case TILING_STATUS: {
        const CKtvVariant* pActive = Field(data, "IsTilingActive");
        // A payload without the field counts as tiling off.
        UpdateTilingMode(pActive && pActive->AsBool());
        return -1;
    }
    case GAME_MODULE_LAUNCHED:
    case GAME_MODULE_DESTROYED:
        if (const CKtvVariant* pModule = Field(data, "gameModuleId")) {
            if (nId == GAME_MODULE_LAUNCHED)
                AddNonPokerTableGameModuleItem(pModule->AsInt64());
            else
                RemoveNonPokerTableGameModuleItem(pModule->AsInt64());
        }
        return -1;
    case TABLE_ACTIVE_CHANGED:
        PostToRootWindow(ACTIVE_GAME_MODULE_CHANGED);
        return -1;
    case TABLE_TYPE_CHANGED:
        SetStageSizesByActiveTable();
        if (m_spTabStrip)
            m_spTabStrip->NotifyItemTableStateChanged(TextOf(data));
        return -1;
    case LOBBY_SHOW_CHILD_VIEW:
    case LOBBY_SHOW_HOME:
        SwitchToLobby();
        return -1;
    case UNOPENED_TABLES_CHANGED:
        if (m_spTabStrip)
            m_spTabStrip->UpdateRestoreTablesIndicatorVisibility(m_pTablesManager &&
                                                                 m_pTablesManager->GetUnopenedTablesCount() != 0);
        return -1;
    case LOBBY_SHOWN:
        OnLobbyShown(data.AsBool());
        return -1;
    default:
        break;
    }
    // The lobby's own list comes before the compliance state, the tab strip's hiding and the origin popup.
    if (IsSwitchToLobbyMessage(nId)) {
        SwitchToLobby();
        return -1;
    }
    if (nId == JURISDICTION_STATE_CHANGED)
        OnComplianceStateChanged();
    else if (nId == TAB_STRIP_HIDE && m_spTabStrip)
        m_spTabStrip->Show(false);
    else if (nId == REALITY_CHECK_ORIGIN_LOBBY)
        OpenRealityCheckOriginPopup(data, true);
    return -1;
}

// Looks the id up in a table of open messages and returns true when it is one of them. The caller
// then reports the message as consumed, whatever the result of opening.
bool CKtvPokerAppOneWindowModeManager::OnOpenMessage(int nId, const CKtvVariant& data)
{
    struct SOpen {
        int nId;
        IKtvPokerTablesManager::eTableType eOpen;
        // Passed along with the return code to choose the error text: at the specific limit, MTT
        // gets a message of its own and the other types, NONE included, share one.
        ePokerTableTypes eResult;
    };
    static constexpr SOpen kOpens[] = {
        {OPEN_CASH_TABLE, IKtvPokerTablesManager::TABLE_TYPE_CASH_GAME, POKER_TABLE_TYPE_CASH},
        {OPEN_MTT_TABLE, IKtvPokerTablesManager::TABLE_TYPE_MTT, POKER_TABLE_TYPE_MTT},
        {OPEN_SNG_TABLE, IKtvPokerTablesManager::TABLE_TYPE_SNG, POKER_TABLE_TYPE_SNG},
        {OPEN_REPLAYER, IKtvPokerTablesManager::TABLE_TYPE_REPLAYER, POKER_TABLE_TYPE_NONE},
        {OPEN_RAILING, IKtvPokerTablesManager::TABLE_TYPE_RAILING, POKER_TABLE_TYPE_NONE},
        {OPEN_ZENTRIX_TABLE, IKtvPokerTablesManager::TABLE_TYPE_ZENTRIX_SNG, POKER_TABLE_TYPE_ZENTRIX},
    };
    const auto it = std::find_if(std::begin(kOpens), std::end(kOpens), [nId](const SOpen& o) { return o.nId == nId; });
    if (it == std::end(kOpens))
        return false;
    // Consumed here, with or without a tables manager: the lobby must not open the table a second time.
    if (m_pTablesManager)
        HandleOpenNewTableRequestReturnCode(m_pTablesManager->OpenNewTable(it->eOpen, data), it->eResult);
    return true;
}

// A missing or non-integer state changes nothing. State 4 shows the disconnection view and stops
// there; state 3 hides it and sets up the home button and the tab strip; a state such as 1 just
// hides it.
void CKtvPokerAppOneWindowModeManager::OnConnectionState(const CKtvVariant& data)
{
    const CKtvVariant* pState = Field(data, "state");
    if (!pState || !IsInteger(*pState))
        return;
    const int64_t nState = pState->AsInt64();
    UnderStageLock(GetModalStage(GetCurrentOrientation()), [&] {
        if (m_spDisconnectionView)
            m_spDisconnectionView->Show(nState == CONNECTION_STATE_DISCONNECTED);
    });
    if (nState != CONNECTION_STATE_LOGGED_IN || !m_spTabStrip)
        return;
    // Both flags are copied under the mutex so that the tab strip is called after it is released.
    bool bLobbyShown = true;
    bool bLobbyLocation = false;
    {
        Lock state(m_mutexState);
        bLobbyShown = m_bLobbyShown;
        bLobbyLocation = m_bLobbyLocation;
    }
    m_spTabStrip->SetHomeButtonActiveStatus(true);
    m_spTabStrip->SetHomeButtonVisibleStatus(bLobbyShown ? bLobbyLocation : true);
    ShowTabStripUnlessCasino();
}

// Puts the window back to its lobby state: strip reset and hidden, lobby shown, no lobby location.
// The two mutexes are taken one after the other and not nested. ForgetActive comes before the
// sizes are set, since they depend on the active table.
void CKtvPokerAppOneWindowModeManager::OnUserDisconnected()
{
    if (m_spTabStrip) {
        m_spTabStrip->ResetToDefaultState();
        m_spTabStrip->Show(false);
    }
    {
        Lock state(m_mutexState);
        m_bLobbyLocation = false;
        m_bLobbyShown = true;
    }
    {
        Lock lock(m_mutexLaunched);
        ForgetActive();
    }
    SetStageSizesByActiveTable();
}

// Stores the new state first, then brings the tab strip, the compliance bar and the tiler area in
// line with it.
void CKtvPokerAppOneWindowModeManager::OnLobbyShown(bool bShown)
{
    bool bLobbyLocation = false;
    {
        Lock state(m_mutexState);
        m_bLobbyShown = bShown;
        bLobbyLocation = m_bLobbyLocation;
    }
    if (m_spTabStrip) {
        m_spTabStrip->SetHomeButtonActiveStatus(bShown);
        // Off the lobby the button is visible regardless of location. On the lobby it follows
        // m_bLobbyLocation, so a lobby shown with the flag false hides it.
        m_spTabStrip->SetHomeButtonVisibleStatus(bShown ? bLobbyLocation : true);
        if (bShown)
            m_spTabStrip->UpdateRestoreTablesIndicatorVisibility(m_pTablesManager &&
                                                                 m_pTablesManager->GetUnopenedTablesCount() != 0);
    }
    // On leaving the lobby the bar follows the rule for tables. When the lobby is shown, the bar
    // is left as it was.
    if (!bShown)
        ShowComplianceBar(IsComplianceRequiredOnTables());
    // With tiling on, the strip and the tiler area are opposites: showing the lobby shows the
    // strip and hides the area, leaving it does the reverse. Without tiling
    // ShowTabStripUnlessCasino decides in both cases.
    if (IsTilingOn()) {
        if (m_spTabStrip)
            m_spTabStrip->Show(bShown);
        IKtvPokerOneWindowTilingManager* pTiling = nullptr;
        {
            Lock state(m_mutexState);
            pTiling = m_pOneWindowTiling;
        }
        if (pTiling)
            pTiling->ShowTilerArea(!bShown);
    } else {
        ShowTabStripUnlessCasino();
    }
}

void CKtvPokerAppOneWindowModeManager::OnComplianceStateChanged()
{
    // The bar is created before it is shown, at the first state that requires it. The stage sizes
    // are set last on both branches.
    if (IsComplianceRequired()) {
        CreateComplianceBarOnce();
        ShowComplianceBar(true);
    } else {
        ShowComplianceBar(false);
    }
    SetStageSizesByActiveTable();
}

// The popup is created at the first request, on the modal stage of the orientation in use at that
// moment, and kept for later ones. If creation or the cast fails, the pointer stays null and the
// next request tries again. The payload is the request id itself, not a map.
void CKtvPokerAppOneWindowModeManager::OpenRealityCheckOriginPopup(const CKtvVariant& data, bool bFromLobby)
{
    if (!m_spRealityCheckOriginPopup)
        m_spRealityCheckOriginPopup = std::dynamic_pointer_cast<IKtvRealityCheckOriginPopup>(
            CreateView(MakeRealityCheckOriginPopup(), GetModalStage(GetCurrentOrientation()),
                       "realityCheckNlOriginPopup", true));
    if (m_spRealityCheckOriginPopup)
        m_spRealityCheckOriginPopup->ShowView(data.AsInt64(), bFromLobby);
}

void CKtvPokerAppOneWindowModeManager::CreatePriorityErrorsFrMessageBox()
{
    // Makes repeated calls harmless: ShowPriorityError calls this for each error, and an existing
    // box is reused.
    if (m_spPriorityErrorsBox)
        return;
    m_spPriorityErrorsBox = std::dynamic_pointer_cast<IKtvPriorityErrorsBox>(CreateView(
        MakePriorityErrorsBox(), GetModalStage(GetCurrentOrientation()), "priorityErrorsFrMsgBox", true));
}

void CKtvPokerAppOneWindowModeManager::ShowPriorityError(int32_t nCode)
{
    CreatePriorityErrorsFrMessageBox();
    // The box decides by its answer whether the code is to be shown; on false its visibility is
    // left unchanged and the stage is not locked.
    if (m_spPriorityErrorsBox && m_spPriorityErrorsBox->SetCurrentErrorCode(nCode))
        UnderStageLock(GetModalStage(GetCurrentOrientation()), [&] { m_spPriorityErrorsBox->Show(true); });
}

} // namespace ktvpokerlib
