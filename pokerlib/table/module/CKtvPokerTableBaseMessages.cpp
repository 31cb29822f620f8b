// The table module's framework messages: the dispatch frame (closing, the module mutex, foreign stages, the base,
// the rows, the message box and the two exit requests), the broadcasts it answers and its own stages' messages.

#include <algorithm>
#include <optional>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBZentrixLaunchPromoTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/table/chat/IKtvPokerTableChatService.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/CPokerTablesPriorityQueue.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"
#include "pokerlib/ui/menus/CKtvGenericSlideMenu.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "pokerlib/ui/notifications/CKtvNotificationNudgeCtrl.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"
#include "pokerlib/ui/settings/IKtvPokerSettingsPopup.h"
#include "pokerlib/ui/tabs/CKtvWindowsTilingPopup.h"
#include "pokerlib/ui/widgets/CKtvPokerTableCIPWidgetCtrl.h"

namespace ktvpokerlib {

namespace {

// Marks a broadcast that has no row here. OnMessage only asks whether a row returned 0, so -2 and
// -1 both let the message go on to the seats and the message box.
constexpr int kNotListed = -2;
constexpr int kTimerMessage = 275;
// Broadcasts of the casino games service, the tiling manager and the promotions services.
constexpr int kCIPGamesListUpdated = 109012;
constexpr int kTilingStatus = 109095;
constexpr int kPromotionActiveStatusChanged = 111243;
constexpr int kDynamicPromoActivationChanged = 111287;
// The table's own requests: its tiling popup, and a cascade of the table windows.
constexpr int kTilingPopupShow = 110241;
constexpr int kCascadeWindows = 110242;

bool HasKey(const CKtvVariant& map, const char* pszKey)
{
    return dbread::Find(map, pszKey) != nullptr;
}

// What the window hands on from its frames' input: keys, the pointer, and the edit boxes' notices.
bool IsWindowInputMessage(int nId)
{
    // The ranges include both ends and rest on the numeric order of the framework's ids: an id
    // added between two ends counts as input, and is then handled under a stage's lock.
    return (nId >= libzarn::ZRM_KEY_DOWN && nId <= libzarn::ZRM_SYS_CHAR) || nId == libzarn::ZRM_IME_CHAR ||
           (nId >= libzarn::ZRM_MOUSE_MOVE && nId <= libzarn::ZRM_MOUSE_WHEEL) || nId == libzarn::ZRM_MOUSE_LEAVE ||
           nId == libzarn::ZRM_MOUSE_OVER || nId == libzarn::ZRM_EN_CHANGE ||
           (nId >= libzarn::ZRM_EN_ENTER && nId <= libzarn::ZRM_EN_KILLFOCUS);
}

// Compares identity, not content. The caller holds the lock of the stage that guards the list, as
// LockStageOfView does, since another thread may be changing the list.
bool HoldsView(const CKtvAppGameModuleBase::ViewRefs& vecViews, const IKtvAppCommonUIView* pView)
{
    return std::any_of(vecViews.begin(), vecViews.end(), [pView](const auto& ref) { return ref.Is(pView); });
}

} // namespace

// Returning 0 means the message is used up. A row that returns -1 may well have acted on it, but
// leaves it for the seats, the message box and the exit requests below.
int CKtvPokerTableBase::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Read before the mutex is taken, so a table that is closing turns messages away without
    // waiting for a handler that is still running.
    if (IsClosing())
        return 0;
    // A casino tile's launch makes the game's window, which takes the modules manager's lock: it runs without the
    // table's, which the manager takes as it destroys a table.
    if (nMessageId == CKtvPokerTableCIPWidgetCtrl::ZRM_KTVPOKERLIB_CIP_TILE_LAUNCH) {
        CKtvPokerTableCIPWidgetCtrl::LaunchPostedGame(CIPService(), payload);
        return 0;
    }
    // The mutex is recursive, so a handler that comes back into OnMessage on the same thread does
    // not block itself. Initialize holds the same mutex while it sets up the parameters and the
    // state.
    std::unique_lock<std::recursive_mutex> lock(m_mutexMessageHandlers);
    // Besides the base's stages, the layout, modal and additional-type stages pass. A message from
    // elsewhere ends here with -1, before a handler can act on another module's object.
    if (!IsValidStageInFrameworkMessageForHandling(pSender))
        return -1;
    // The base has the first say: what it answers with 0 does not reach the rows, so a row for
    // such an id would not run.
    if (CKtvAppGameModuleBase::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    // Only looks on: the result is not used, and the broadcast takes its usual way afterwards.
    if (!pSender)
        HandleTimeLimitWarningMessage(nMessageId, payload);
    // Here -2 means the message is not a reality check one. Another value, -1 included, ends the
    // dispatch at once, unlike a -1 from the rows, which still reaches the seats.
    if (const int nRealityCheck = HandleRealityCheckMessage(nMessageId, payload); nRealityCheck != -2)
        return nRealityCheck;
    // A null sender marks a broadcast. What the table posts to its own main stage is answered in
    // HandleSenderMessage, so an id that comes both ways, such as the selected background, needs a
    // row in both.
    const int nResult = pSender ? HandleSenderMessage(pSender, nMessageId, payload)
                                : HandleBroadcastMessage(nMessageId, payload);
    if (nResult == 0) {
        // The manager's lock comes before the table's, so the mutex must be free before the
        // manager is told. Only rows that return 0 get here: the row that runs OnTableReadyToUse
        // has to return 0, or the report would wait for some later message that does.
        lock.unlock();
        ReportReadyToUseIfDue();
        return 0;
    }
    {
        // The seats' objects live on the game stage.
        CKtvStageLock seatsLock(IsWindowInputMessage(nMessageId) ? ActiveGameStage() : nullptr);
        // The seats are asked in their order, and the first to answer 0 keeps the message from the
        // later seats and from the message box. Null entries are skipped.
        for (const auto& spSeat : m_vecPlayerContainers)
            if (spSeat && spSeat->OnMessage(pSender, nMessageId, payload) == 0)
                return 0;
    }
    // The box comes after the seats. A message it used may have been the click that closes it, so
    // both queues are checked at once for a box that waits.
    if (m_spFullScreenMsgBox && m_spFullScreenMsgBox->OnMessage(pSender, nMessageId, payload) == 0) {
        CheckModalMessageBoxQueue();
        CheckShowMessageBoxQueue();
        return 0;
    }
    // From here on the table's mutex is free: a confirmed exit must not run under it, for the same
    // lock order as the ready report.
    lock.unlock();
    // The application's exit comes as a broadcast and passes true; the table's own close request
    // below comes with a sender and passes false. IsClosing is asked again because closing may
    // have begun on another thread since the first check.
    if (!pSender && nMessageId == ZRM_KTVPOKERLIB_APP_EXIT_REQUEST) {
        if (!IsClosing())
            OnConfirmedGameExitRequest(true);
        return 0;
    }
    // Several steps post this request instead of closing on the spot: a definition file that does
    // not parse, the reality check and the hidden priority error box. It must come through the
    // rows unanswered; a row that returned 0 for it would keep the table open.
    if (pSender && nMessageId == ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST) {
        OnConfirmedGameExitRequest(false);
        return 0;
    }
    return -1;
}

// Input is handed over under the lock of the stage that holds the view, other messages without a
// lock taken here. A view found in no list still gets its message, only without the lock.
int CKtvPokerTableBase::DeliverToMessageHandlerUIElement(libzarn::IWindowMessageCallback& handler,
                                                         const IKtvAppCommonUIView* pView,
                                                         libzarn::IDisplayObject* pSender, int nMessageId,
                                                         const CKtvVariant& payload)
{
    if (!IsWindowInputMessage(nMessageId))
        return handler.OnMessage(pSender, nMessageId, payload);
    // Declared outside the call so that the lock lasts until the handler has returned; the
    // optional's destructor then lets it go.
    std::optional<CKtvStageLock> lock;
    LockStageOfView(pView, lock);
    return handler.OnMessage(pSender, nMessageId, payload);
}

// On success returns the stage with its lock held in the caller's optional; on failure returns
// null and leaves the optional empty. A lock the caller passes in already held is released first.
libzarn::IStage* CKtvPokerTableBase::LockStageOfView(const IKtvAppCommonUIView* pView,
                                                     std::optional<CKtvStageLock>& lock)
{
    lock.reset();
    if (!pView)
        return nullptr;
    // One stage's lock at a time, each list read under the lock that guards it; the found one stays held.
    const std::pair<libzarn::IStage*, const ViewRefs*> kinds[] = {
        {ActiveGameStage(), &m_vecCommonUIViews},
        {GetActiveLayoutStageByCurrentOrientation(), &m_vecLayoutViews},
        {GetActiveAdditionalTypeStageByCurrentOrientation(), &m_vecAdditionalTypeViews},
        {GetActiveModalStageByCurrentOrientation(), &m_vecModalViews}};
    for (const auto& [pStage, pViews] : kinds) {
        // A table need not have a stage of every kind, nor have built them yet; a missing one is
        // passed over.
        if (!pStage)
            continue;
        lock.emplace(pStage);
        if (HoldsView(*pViews, pView))
            return pStage;
        // Let go before the next stage is tried, so two stage locks are not held together, and
        // after the last one, so a null result leaves nothing locked.
        lock.reset();
    }
    return nullptr;
}

// Rows that return -1 have done their part but leave the broadcast to the seats and the message
// box as well; 0 keeps it from them.
int CKtvPokerTableBase::HandleBroadcastMessage(int nMessageId, const CKtvVariant& payload)
{
    switch (nMessageId) {
    // A cancelled load counts like a completed one: the table goes on with what it has. The
    // transaction id picks out this table's own load, since the broadcast may concern another one.
    case libzarn::ZRM_ASSETS_LOAD_COMPLETED:
    case libzarn::ZRM_ASSETS_LOAD_CANCELED:
        if (!m_pCachedAssetsLoadingHelper || !dbread::IsNumber(&payload) ||
            m_pCachedAssetsLoadingHelper->GetTransactionId() != dbread::Int64(&payload))
            return -1;
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ASSETS_READY, CKtvVariant());
        // Dropped once the next step is posted: a repeat of this broadcast then finds no helper
        // and returns -1 instead of starting the layout again.
        m_pCachedAssetsLoadingHelper.reset();
        return 0;
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
        HandleSettingsUpdate(payload);
        return -1;
    case CKtvPokerDBZentrixLaunchPromoTable::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED:
        UpdateZumbraTableNudgeVisibility();
        return -1;
    case ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE:
        if (const CKtvVariant* pState = dbread::Find(payload, "state"))
            OnMasterConnectionStateChange(static_cast<connection::eState>(static_cast<uint8_t>(dbread::Int(pState))));
        return -1;
    // Closes cash tables, those with a cash game id above 0, and tables that are only watched.
    // Others stay open. The close is posted because it has to run with the mutex free, at the end
    // of OnMessage.
    case ZRM_KTVPOKERLIB_REALITY_CHECK_CLOSE_TABLES:
        if ((m_spParameters && m_spParameters->m_nCashGameId > 0) || IsSpectatingTable())
            PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
        return -1;
    case ZRM_KTVPOKERLIB_PRIORITY_ERRORS_BOX_HIDDEN:
        PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
        return -1;
    // The popup object is made ready first, as the notification is added to it.
    case CKtvPokerSystemNotificationsPopup::ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW:
        CreateSystemNotificationPopupUIObject();
        AddSystemNotification(payload);
        return 0;
    case kCIPGamesListUpdated:
        SetupCIPButtons();
        return -1;
    case IKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_CHAT_STATE_CHANGED:
        SetupPokerTableChatOpenButtonVisibilityState();
        return -1;
    case kTilingStatus:
        OnTilingStatus(payload);
        return -1;
    case kPromotionActiveStatusChanged:
        UpdatePromotionWidgetVisibility(nullptr);
        return -1;
    case kDynamicPromoActivationChanged:
        UpdateLoyaltyWidgetVisibility(nullptr);
        return -1;
    case CKtvNotificationNudgeCtrl::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOW:
        return ShowNotificationNudge(payload);
    // A background chosen for every table is broadcast by the settings popup.
    case ZRM_KTVPOKERLIB_TABLE_BACKGROUND_SELECTED:
        return OnNotifyTableBackgroundChangedByUser(payload);
    default:
        return kNotListed;
    }
}

void CKtvPokerTableBase::HandleSettingsUpdate(const CKtvVariant& payload)
{
    // Read before Update overwrites the cache. The warning is taken down only when the setting
    // goes from on to off; switching it on shows nothing here.
    const bool bLowBBWarningBefore = m_settingsCache.GetShowLowBBWarningZentrix();
    if (m_settingsCache.Update(&payload)) {
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_GAME_READY, CKtvVariant());
        if (HasKey(payload, "showLowBBWarningZentrix") && bLowBBWarningBefore &&
            !m_settingsCache.GetShowLowBBWarningZentrix() && !m_vecPlayerContainers.empty())
            m_vecPlayerContainers.front()->ShowLowBBWarning(false);
    }
    bool bRefresh = false;
    // Each kind of table listens to its own key: a chip count table to playInBB, the others to
    // playInBBCashGames or playInCents. Choosing big blinds in the settings puts m_bBigBlindToggle
    // back to true, so a player who had switched it to false at the table loses that choice;
    // playInCents leaves it as it was.
    if (!IsChipCountTable()) {
        if (HasKey(payload, "playInBBCashGames")) {
            m_bBigBlindToggle = true;
            bRefresh = true;
        } else if (HasKey(payload, "playInCents")) {
            bRefresh = true;
        }
    } else if (HasKey(payload, "playInBB")) {
        m_bBigBlindToggle = true;
        bRefresh = true;
    }
    // Runs after the cache and the toggle have their new values, since the seats and pots are
    // redrawn from them. Done earlier, they would show the old units.
    if (bRefresh) {
        RefreshPlayersMonetaryValues();
        RefreshPotValues();
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_STREET_CHANGED, CKtvVariant());
    }
    // The key only tells that the setting changed; the mode itself comes from the cache, updated
    // above. A negative mode is left alone.
    if (HasKey(payload, "heroDealHandCardsFaceDownOnAceEnabled") && m_nHeroFaceDownMode >= 0) {
        m_nHeroFaceDownMode = m_settingsCache.GetHeroDealHandCardsFaceDownMode();
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_INTERNAL_109422, CKtvVariant(static_cast<int>(m_nHeroFaceDownMode)));
    }
}

int CKtvPokerTableBase::HandleSenderMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                            const CKtvVariant& payload)
{
    // Both helpers answer -2 for a message that is not theirs. Another value returns at once, so a
    // case in the switch below for one of their ids would not run.
    if (const int nJpPko = HandleJpPkoBountyMessage(nMessageId, payload); nJpPko != -2)
        return nJpPko;
    if (const int nFrLimits = HandleFrLimitsPopupMessage(nMessageId); nFrLimits != -2)
        return nFrLimits;
    switch (nMessageId) {
    // The payload is the address of the helper that finished, compared but not read through. A
    // notice from a helper since replaced or dropped does not match and cannot start the layout.
    case CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE:
        if (!IsPreloading() || !m_pCachedAssetsLoadingHelper || payload.GetType() != CKtvVariant::Type::VOID_P ||
            payload.AsVoidP() != m_pCachedAssetsLoadingHelper.get())
            return -1;
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ASSETS_READY, CKtvVariant());
        return 0;
    case ZRM_KTVPOKERLIB_HAND_STRENGTH_TOGGLED:
        return ShowHandRankingPopup();
    // The loading steps run as separate messages, each asking for the next: loaded, ready to use,
    // data loading, assets ready, background textures ready. The mutex is let go between them, so
    // other messages can come in. The handlers return early once preloading is over.
    case ZRM_KTVPOKERLIB_TABLE_LOADED:
        OnTableLoaded();
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_READY_TO_USE:
        OnTableReadyToUse();
        return 0;
    // Not posted by the row above but by ReportReadyToUseIfDue, after the modules manager has been
    // told.
    case ZRM_KTVPOKERLIB_TABLE_START_DATA_LOADING:
        OnStartTableDataLoading();
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_ASSETS_READY:
        OnCreateTableLayout();
        return 0;
    // May come more than once: the loading watchdog posts it, and so does a table without a
    // background to wait for. The first one that finds the layout made ends the loading; later
    // ones do nothing here.
    case ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY:
        // Only a table whose layout exists is ready; an earlier notice is not its background's.
        if (IsPreloading() && m_bLayoutCreated)
            OnGameLoadedAndReady();
        return -1;
    // The payload is the generation the watchdog was armed with. If it was armed again, say from 1
    // to 2, the notice that carries 1 is ignored.
    case ZRM_KTVPOKERLIB_TABLE_INTERNAL_LOADING_WATCHDOG:
        OnLoadingWatchdog(payload);
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_INTERNAL_TILE_AREA:
        ApplyTileableArea(libzarn::TRect<int>(dbread::Int(dbread::Find(payload, "l")), dbread::Int(dbread::Find(payload, "t")),
                                              dbread::Int(dbread::Find(payload, "r")), dbread::Int(dbread::Find(payload, "b"))));
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_INTERNAL_STAGES_RETRY:
        OnStagesRetryDue(payload);
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_INTERNAL_WINDOW_RESIZED:
        OnStageResize(nullptr);
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_INTERNAL_WINNINGS_DUE:
        OnWinningsDue(payload);
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_INTERNAL_MSGBOX_AUTO_CLOSE:
        OnMsgBoxAutoCloseDue(payload);
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_INTERNAL_DECISION_ANSWER_DUE:
        OnDecisionAnswerDue(payload);
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_INTERNAL_LEAVING_QUEUE_DUE:
        OnLeavingQueueDue(payload);
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_INTERNAL_PRIZE_DROP_STOP:
        OnPrizeDropStopDue(payload);
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_BACKGROUND_SELECTED:
        OnNotifyTableBackgroundChangedByUser(payload);
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_SERVER_MESSAGES_QUEUED:
        HandleServerMessages();
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_STATE_CHANGED:
        return OnHandlerMessageTableStateChanged(payload);
    case ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD:
    case ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK:
    case ZRM_KTVPOKERLIB_TABLE_ACTION_CALL:
    case ZRM_KTVPOKERLIB_TABLE_ACTION_BET:
        OnActionDecision(nMessageId, payload);
        return 0;
    case ZRM_KTVPOKERLIB_KTVPOKER_TABLE_EXIT_REQUEST:
        OnGameExitAttempt(false);
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED:
        OnAttentionRequired();
        return -1;
    // The queue is checked whatever the prioritization setting says, unlike in
    // OnAttentionRequired, so a table added before the setting was switched off is still looked
    // at.
    case ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED:
        m_bActionRequired.store(false);
        if (CPokerTablesPriorityQueue* pQueue = m_pTablesManager ? m_pTablesManager->GetPriorityQueue() : nullptr)
            pQueue->Check();
        return -1;
    // Sets the repeating ping timer anew, which also brings it back if it had been stopped. The
    // ping reads the hand id when it fires, so it needs no word of the new hand.
    case ZRM_KTVPOKERLIB_TABLE_NEW_HAND_STARTED:
        StartPinging();
        HideCentredNotificationPanel();
        OnNewHandPromotionsAndHud();
        if (m_pLoyaltyTable && GetCurrentTableState() && GetCurrentTableState()->GetTableType() == 0)
            m_pLoyaltyTable->RequestUpdate(false);
        return -1;
    case ZRM_KTVPOKERLIB_TABLE_ID_SET:
    case ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN:
        if (m_pLoyaltyTable)
            m_pLoyaltyTable->RequestUpdate(false);
        return -1;
    case ZRM_KTVPOKERLIB_TABLE_CHIPS_ANIMATION_FINISHED: {
        // A missing index reads as -1 and is refused together with one past the end: with three
        // pots, 0 to 2 pass, -1 and 3 do not. The message counts as handled either way.
        const int32_t nPot = dbread::Int(dbread::Find(payload, "potIndex"), -1);
        if (nPot >= 0 && static_cast<size_t>(nPot) < m_vecPots.size() && m_vecPots[static_cast<size_t>(nPot)])
            m_vecPots[static_cast<size_t>(nPot)]->AddToValue(
                static_cast<int64_t>(dbread::UInt64(dbread::Find(payload, "addedValue"))));
        return 0;
    }
    case ZRM_KTVPOKERLIB_TABLE_DISTRIBUTE_WINNINGS:
        DistributeWinnings();
        return 0;
    // Posted by the tournament table and by the replayer of its hands.
    case ZRM_KTVPOKERLIB_TABLE_BOUNTIES_UPDATE:
        UpdateBounties(payload);
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_VECTOR_UPDATE:
        UpdateJPPKOBounties(payload);
        return 0;
    // Flips the units for this table only, without touching the setting; the next change of the
    // big blind setting overrides it.
    case ZRM_KTVPOKERLIB_TABLE_BB_UNITS_TOGGLED:
        if (IsShowValuesInBBUnits(true)) {
            m_bBigBlindToggle = !m_bBigBlindToggle;
            RefreshPlayersMonetaryValues();
            RefreshPotValues();
            PostToMainStage(ZRM_KTVPOKERLIB_TABLE_STREET_CHANGED, CKtvVariant());
        }
        return -1;
    case ZRM_KTVPOKERLIB_TABLE_PLAYER_STATE_CHANGED:
        OnPlayerStateChanged();
        return -1;
    case ZRM_KTVPOKERLIB_TABLE_HERO_IN_PLAY_CHANGED:
        // Null until OnCreateTableLayout has looked the button up, and for a layout that has none.
        if (m_spSitInButton) {
            CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
            m_spSitInButton->SetVisible(dbread::Bool(&payload));
        }
        return -1;
    case ZRM_KTVPOKERLIB_TABLE_CARDS_CLEARED:
        // The board was cleared: a rabbit hunt still offered ends with it.
        if (pSender == static_cast<libzarn::IDisplayObject*>(ActiveGameStage()) && m_spRabbitHuntTimer) {
            CKtvStageLock lock(ActiveGameStage());
            // An interval of 0 stops the timer, as in StopPinging.
            m_spRabbitHuntTimer->SetTimer(0, false);
        }
        return 0;
    case ZRM_KTVPOKERLIB_TABLE_ONE_TOUCH_ITEM_SHOWN:
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(m_spLeaveSitOutUI.get(), nullptr);
        // Hidden while the leave and sit-out popup is up; the row for the finished tween shows it
        // again, so the two rows must stay a pair.
        SetExitButtonVisible(false);
        return 0;
    case ZRM_KTVPOKERLIB_SITOUT_UI_TWEEN_COMPLETED:
        // Cleared only while it is the leave and sit-out popup's: another popup on show stays open.
        m_oneTouchCloseLayer.SetShownOneTouchCloseLayerItem(nullptr, m_spLeaveSitOutUI.get());
        SetExitButtonVisible(true);
        return 0;
    case kTimerMessage:
        return HandleTimerMessage(pSender);
    case libzarn::ZRM_LCLICK_END:
        return HandleOverlayClick(pSender);
    case kTilingPopupShow:
        return ShowTilingPopup();
    case IKtvPokerSettingsPopup::ZRM_KTVPOKERLIB_SETTINGS_POPUP_SHOW:
        return ShowSettingsPopup(payload);
    case ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_LEADERBOARD:
    case ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW:
    case ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_SHOW_MISSION:
    case ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_OPEN_AT_TABLE:
        return HandleCombinedPromotionsViewRequest(pSender, nMessageId, payload);
    case kCascadeWindows:
        return CascadeTableWindows();
    case CKtvWindowsTilingPopup::ZRM_KTVPOKERLIB_WINDOWS_TILING_POPUP_SHOWN:
        return OnTilingPopupShown();
    case CKtvNotificationNudgeCtrl::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOW:
        return ShowNotificationNudge(payload);
    case CKtvPokerLoyaltyWidgetCtrl::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW:
        return ShowLoyaltyBriefInfoPopup();
    case ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_SHOW:
    case ZRM_KTVPOKERLIB_TABLE_BINGO_POPUP_HIDE:
        return HandleBingoBoardPopupRequest(nMessageId);
    case CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_POPUP_SHOWN:
    case CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_POPUP_HIDDEN:
        return OnLoyaltyBriefInfoPopupShown(nMessageId ==
                                            CKtvPokerLoyaltyBriefInfoPopup::ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_POPUP_SHOWN);
    case CKtvGenericSlideMenu::ZRM_KTVPOKERLIB_SLIDE_MENU_OPENED:
    case CKtvGenericSlideMenu::ZRM_KTVPOKERLIB_SLIDE_MENU_CLOSED:
        return HandleMainSlideMenuShown(nMessageId == CKtvGenericSlideMenu::ZRM_KTVPOKERLIB_SLIDE_MENU_OPENED);
    // The seat popups have the last word among the rows. The close request comes through here too
    // and reaches the end of OnMessage only if it is not answered with 0.
    default:
        return HandleSeatPopupMessage(pSender, nMessageId, payload);
    }
}

void CKtvPokerTableBase::OnTilingStatus(const CKtvVariant& payload)
{
    const CKtvVariant* pActive = dbread::Find(payload, "IsTilingActive");
    // A payload without the key says nothing about tiling and must not be read as switched off.
    if (!pActive)
        return;
    const bool bActive = dbread::Bool(pActive);
    // A repeated status changes nothing, so the stages are not laid out again for it.
    if (bActive == m_bTiled.load())
        return;
    m_bTiled.store(bActive);
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    // When tiling starts there is nothing to size yet: the tile's rectangle comes in a message of
    // its own, answered by ApplyTileableArea.
    if (bActive || !pWindow)
        return;
    // Tiling ended: the stages fill the whole window again.
    const libzarn::TSize<int> size = pWindow->GetSize();
    libzarn::TRect<int> rcViewport;
    // The whole window goes in, for 1200 by 800 the rectangle 0, 0, 1200, 800, and the viewport
    // comes back through rcViewport for the next call to apply.
    CalculateValidLayoutStageSizeAndViewport(libzarn::TRect<int>(0, 0, size.width, size.height), rcViewport);
    SetupStagesSizeByViewport(rcViewport, true);
}

void CKtvPokerTableBase::OnPlayerStateChanged()
{
    if (!m_bChatButtonSticky)
        SetupPokerTableChatOpenButtonVisibilityState();
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const auto spHero = pState ? pState->GetLocalPlayerData() : nullptr;
    // No state, no local player and a player out of the hand are treated alike: the graph goes.
    if (!spHero || !spHero->IsInPlay())
        HideEquityGraph();
    ShowPendingTimeLimitWarningOutsideHand();
}

void CKtvPokerTableBase::SetExitButtonVisible(bool bVisible)
{
    if (!m_spExitButton)
        return;
    // Takes the lock of whichever stage the button is on, so callers need not know it.
    CKtvStageLock lock(m_spExitButton->GetStage());
    m_spExitButton->SetVisible(bVisible);
}

// Timers of different objects arrive under the same message id, so the sender alone tells them
// apart.
int CKtvPokerTableBase::HandleTimerMessage(libzarn::IDisplayObject* pSender)
{
    // This timer fires once per setting: RetryEnqueueAssets sets it again after a failed try until
    // its time limit. A late tick after loading does nothing.
    if (pSender && pSender == m_pTimerObject) {
        RetryEnqueueAssets();
        return 0;
    }
    // The main stage's repeating timer is the hand ping; handled here, on the message thread, not on the thread
    // that advances the timer.
    if (pSender && pSender == static_cast<libzarn::IDisplayObject*>(m_pMainStage)) {
        // The handler ignores its event, so null will do, and whether the ping went out does not
        // matter here.
        OnTimerFiredForPing(nullptr);
        return 0;
    }
    // The chat-open button's emote delay is over: the button may show again.
    if (pSender && m_spChatOpenButton && pSender == m_spChatOpenButton.get()) {
        SetupPokerTableChatOpenButtonVisibilityState();
        return 0;
    }
    return HandleRabbitHuntTimer(pSender);
}

void CKtvPokerTableBase::OnAttentionRequired()
{
    // Set whichever way the player is alerted below, and lowered again by the row for cleared
    // attention.
    m_bActionRequired.store(true);
    // With prioritization on, the queue takes over and the window does not flash, even if no queue
    // is found. The table is added before the check so that the check already counts it.
    if (m_settingsCache.GetTablePrioritizationEnabled()) {
        if (CPokerTablesPriorityQueue* pQueue = m_pTablesManager ? m_pTablesManager->GetPriorityQueue() : nullptr) {
            pQueue->Add(GetTableInstance());
            pQueue->Check();
        }
        return;
    }
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    // A window in front with the focus needs no flashing; a minimized one flashes whatever its
    // focus.
    if (pWindow && (!pWindow->IsFocused() || pWindow->IsWindowMinimized()))
        pWindow->FlashWindow();
}

void CKtvPokerTableBase::RefreshPlayersMonetaryValues()
{
    for (const auto& spSeat : m_vecPlayerContainers)
        if (spSeat)
            spSeat->RefreshMonetaryValues();
}

// Adding 0 keeps the amount and has the pot show it in the units now in force. One stage lock
// spans the loop, so the pots change together; without a game stage they are refreshed unlocked.
void CKtvPokerTableBase::RefreshPotValues()
{
    libzarn::CStage* pStage = ActiveGameStage();
    if (pStage)
        pStage->Lock();
    for (const auto& spPot : m_vecPots)
        if (spPot)
            spPot->AddToValue(0);
    if (pStage)
        pStage->Unlock();
}

} // namespace ktvpokerlib
