#pragma once
// The game module behind every poker table window: loads its definitions and layout one framework message at a
// time (never staying on its loading screen), joins or resumes its table, queues server messages from any thread
// and applies them on its window's message thread, pings the running hand, and closes on request.

#include <atomic>
#include <chrono>
#include <deque>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/base/TPoint.h"
#include "framework/base/TRect.h"
#include "framework/base/TSize.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "pokerlib/services/promotions/SPromotionServiceFilter.h"
#include "pokerlib/services/xmpp/XmppConnectionStates.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/module/CKtvPokerTableParametersCell.h"
#include "pokerlib/table/module/CKtvPokerTableServerMessageQueue.h"
#include "pokerlib/table/module/CKtvPokerTableStateFeed.h"
#include "pokerlib/table/tiling/IKtvTileableGameModule.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"

namespace libzarn {
class CEventListener;
class IAnimateable;
class IEvent;
class IJuggler;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvLoadingScreen;
class CKtvStageLock;
class CCombinedPromotionsView;
class IKtvAppCommonUIView;
class CRealityCheckNlOriginPopup;
class CTimeLimitFrWarningMessagePopup;
class CPriorityErrorsFrMessageBox;
class CTimeLimitFrInfoPopup;
class CInterdictionFrInfoPopup;
class CRealityCheckPopup;
class CKtvPokerTableBackgroundCtrl;
class CKtvPokerCurrencyFormatter;
class CKtvPokerTableCardsContainer;
class CKtvPokerTableChipStackPotBase;
class CKtvPokerTableTagFinishedWinner;
class CKtvPokerTablePlayerActionUI;
class CKtvPokerTableManualTimeBankButton;
class CKtvPokerTableButtonsSideBar;
class CKtvPokerTableInfoCtrl;
class CKtvPokerTableEquityGraph;
class CKtvPokerTableHandStrengthCtrl;
class CKtvPokerTableHandRankingPopup;
class CKtvPokerTableActionHighlightBorder;
class CKtvPokerJurisdictionUIContainer;
class CKtvPokerTableLeaveSitOutUI;
class CKtvPokerSystemNotificationsPopup;
class CKtvPokerPlayTableSlideMenu;
class CAppAuxTabControl;
class CKtvDisconnectionView;
class CKtvWindowsTilingPopup;
class IKtvPokerSettingsPopup;
class CKtvNotificationNudgeCtrl;
class CKtvClockTextControl;
class CKtvPokerLoyaltyBriefInfoPopup;
class CKtvPokerLoyaltyWidgetCtrl;
class CKtvPokerTableCIPWidgetCtrl;
class IKtvPokerCIPService;
class CKtvPromotionWidgetControl;
class CBingoPromoTableBingoBoardPopup;
class CKtvPrizeDropPromoTableAnimation;
class CKtvPrizeDropPromoTableWinPopup;
class CKtvPokerZumbraTableNudgeCtrl;
class CMttJpPkoEliminationScenario;
class CKtvPokerTableJpPkoPlayerBountyInfoPopup;
class CKtvPokerTableCentredNotificationPanel;
class CKtvPokerTablePlayersWaitingScreen;
class CTournamentPlayAgainPopup;
class CKtvPokerTournamentInfoPopup;
class IKtvAppGlobalThemeService;
class IKtvPokerAppOneWindowModeManager;
class IKtvPokerDBHandHistoryTable;
class IKtvPokerDBLoyaltyFrTable;
class IKtvPokerDBTournamentTicketsTable;
class IKtvPokerSoundsManager;
class IKtvPokerTableChatService;
class IKtvPokerTableHUDService;
class IKtvPokerTablesManager;
class IKtvPokerTokenData;
class IPromotionsHelperService;
class IPromotionProviderItemZentrixPromo;
class IDailySpecialsPromotionProviderItem;
// The seat and chat popups (CKtvPokerTableBaseSeatPopups.cpp).
class CKtvPokerTableChatPopup;
class CKtvPokerTablePlayerHandHistoryPopup;
class CKtvPokerTableHUDStatsPopup;
class CKtvPokerTableHUDStatsHoverInfoBox;

// The table's stages held from Initialize until after the game-module base's destructor: a table ends after its
// window let them go (it closes itself from its own message handler), and the base still clears its main stage.
struct SKtvPokerTableStageHold {
    std::shared_ptr<libzarn::IStage> spMainStageHold;
    std::shared_ptr<libzarn::IStage> spSecondaryStageHold;
};

class CKtvPokerTableBase : private SKtvPokerTableStageHold,
                           public CKtvAppGameModuleBase,
                           public IKtvPokerTable,
                           public IKtvTileableGameModule {
public:
    using Str = TKtvString<char>;
    using Parameters = IKtvPokerTable::CPokerTableParameters;

    // A table goes on without its background's notice this long after its assets are ready.
    static constexpr long long kLoadingWatchdogMs = 5000;
    // The busy cached-files service is asked again after this, and no longer after kAssetRetryLimitMs.
    static constexpr long long kAssetRetryMs = 300;
    static constexpr long long kAssetRetryLimitMs = 30000;
    static constexpr long long kPingIntervalMs = 5000;

    CKtvPokerTableBase();
    ~CKtvPokerTableBase() override;
    CKtvPokerTableBase(const CKtvPokerTableBase&) = delete;
    CKtvPokerTableBase& operator=(const CKtvPokerTableBase&) = delete;

    // The hero's action panel: null before the table's stages are made and once the table lets its views go. Any
    // thread.
    std::shared_ptr<CKtvPokerTablePlayerActionUI> GetActionPanel();

    // Game module.
    bool QueryInterface(const char* pszIID, void** ppOut) override;
    bool Initialize(libzarn::CStage* pStage, void* pData) override;
    bool Load(const ProgressFunction& progress, void* pData) override;
    bool CanDestroy() override;
    void ShowGameModuleStages(bool bShow) override;
    void GetModuleStages(std::vector<libzarn::CStage*>& vecStages) override;
    libzarn::CStage* GetValidGameModuleMainStage() override;
    bool IsValidStageInFrameworkMessageForHandling(libzarn::IDisplayObject* pSender) override;
    void OnAppPauseEventHandler(libzarn::IEvent* pEvent) override;
    void OnAppResumeEventHandler(libzarn::IEvent* pEvent) override;
    bool ReadDesignedVariablesFromDef(const CKtvObject& def) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;

    // Table interface, in its slot order.
    CPokerTableParameters GetTableParameters() const override;
    TKtvString<char> GetTableInstance() const override;
    CKtvPokerDataTableState* GetCurrentTableState() override;
    ePokerTableTypes GetCurrentTableType() override;
    bool IsSpectatingTable() override;
    bool IsReplayerTable() override;
    bool IsPotLimitGameType() override;
    bool IsTableActionSkipped() override;
    int64_t GetCachedHandBigBlindValue() override;
    bool IsShowValuesInBBUnits(bool bIgnoreToggle) override;
    CKtvPokerTableSettingsCache* GetCachedSettings() override;
    int32_t GetTableBackgroundId(const CKtvVariant& data) override;
    bool GetPlayerContainer(int nSeat, std::shared_ptr<CKtvPokerTablePlayerContainer>& spOut) override;
    bool GetPlayerContainer(const TKtvString<char>& strAlias,
                            std::shared_ptr<CKtvPokerTablePlayerContainer>& spOut) override;
    libzarn::CStage* GetTableGameStage() override;
    void CallForPriorityAction() override;
    bool IsActionRequired() override;
    void PushServerMessage(const CKtvObject& message) override;
    void PushSharedServerMessage(const std::shared_ptr<const CKtvObject>& spMessage) override;
    const libzarn::TPoint<int>& GetDealFromPos() override;
    int32_t GetUsedSeatsCountConfiguration() override;
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat eFormat, eSpecialChipsFormat eSpecial) override;
    void SetLocalPlayerAlertSoundAllowability(bool bAllowed) override;
    bool CheckChipsSoundAllowability() override;
    bool CheckCardsSoundAllowability() override;
    void OnConfirmedGameExitRequest(bool bExiting) override;
    void UpdateWindowTitle() override;
    CKtvOneTouchCloseUILayer* GetOneTouchCloseLayer() override;
    void ShowModalMessageBox(const SMessageBoxParameters& params) override;
    void CloseModalMessageBox() override;
    bool IsMttRebuyAvailable() override;
    bool IsMttAddonAvailable() override;
    bool GetMttRebuyData(SMttTableRebuyAddonData** ppOut) override;
    bool GetMttAddonData(SMttTableRebuyAddonData** ppOut) override;
    bool IsMttJpPkoTable() override;
    bool IsCashGameRebuyAvailableByPlayerStack() override;
    bool GetCashGameAutoTopUpEnabled() override;
    void SetCashGameAutoTopUpEnabled(bool bEnabled) override;
    int32_t GetDealHeroHandCardsFaceDownMode() override;
    bool IsHeroPlayerHandCardDealtFaceDown() override;
    bool IsFlopCardsDealt() override;
    bool IsTurnCardDealt() override;
    bool IsRiverCardDealt() override;
    bool IsAvatarVisible() override;
    ePokerTableTypes GetPokerTableType() override;
    bool IsPriorityQueueActionBlocked() override;
    bool CanCloseQueuedTable() override;
    bool CanCloseOpenedNotInQueueTable() override;

    // Lifecycle and loading chain.
    virtual bool ParseTablePreloaderDefFile();
    virtual bool ParseTableDataDefFile();
    virtual void EnqueueAdditionalAssets() {}
    virtual void OnStartTableDataLoading();
    virtual void OnCreateTableLayout();
    // Runs once: a second notice of the background while loaded does nothing.
    virtual void OnGameLoadedAndReady();
    virtual void OnMasterConnectionStateChange(connection::eState eState);
    virtual void StartPinging();
    virtual void StopPinging();
    // The send result; 0 without a hand address or a hand.
    virtual int32_t OnTimerFiredForPing(libzarn::IEvent* pEvent);

    // Server messages: the drain, one message, the batch's stage update and a fresh state.
    virtual void HandleServerMessages();
    virtual void UpdateGameState(const CKtvObject& message);
    virtual void UpdateStageState();
    virtual void CreateCurrentTableState();

    // Events of the hand and the table as a whole.
    virtual bool HandleEvent(const CKtvObject& message, const Str& strKind, const Str& strSubKind);
    virtual bool HandleTableEvent(const CKtvVariant& payload, const Str& strKind, const Str& strSubKind,
                                  const Str& strSenderJid);
    virtual bool HandleScopedNotifyEvent(const CKtvVariant& payload, const Str& strSubKind);
    virtual void HandleServerMsgTUpdate(const CKtvVariant& payload);
    virtual bool HandleEmoteServerMessage(const CKtvVariant& payload);
    virtual int OnHandlerMessageTableStateChanged(const CKtvVariant& payload);
    virtual void AddToHandHistory(const CKtvObject& message);

    // The rest of the table's work that the lifecycle and the server messages reach.
    virtual bool GetPromotionServiceFilter(SPromotionServiceFilter& filter);
    virtual void SetTableID(uint64_t uTableId);
    virtual void ReconfigurePlayers(int32_t nSeatsCount);
    // One seat on "tablePlayerPos<index>"; empty without "playerCommonConfig" or when the seat cannot be created.
    virtual std::shared_ptr<CKtvPokerTablePlayerContainer> CreatePlayerContainer(int32_t nIndex,
                                                                                 libzarn::CStage* pStage);
    // Configures and creates a seat of any kind on "tablePlayerPos<index>", as CreatePlayerContainer does.
    std::shared_ptr<CKtvPokerTablePlayerContainer> SetUpPlayerContainer(std::shared_ptr<CKtvPokerTablePlayerContainer> spSeat,
                                                                        int32_t nIndex, libzarn::CStage* pStage);
    virtual void UpdatePlayerContainersByCurrentState();
    // The seat's refresh from the state's record of the client seat, under a game stage hold of its own.
    void NotifySeatInItsOwnHold(CKtvPokerTablePlayerContainer& seat, CKtvPokerDataTableState& state,
                                int32_t nClientSeat);
    // The hand's end as the stage update learns it: its winnings scheduled, the pings stopped and the hand's end
    // broadcast. Writes no display object: called outside the game stage's lock.
    void OnHandFinished(const CKtvPokerDataTableState& state);
    // Pots, winnings, bounties and the equity graph (CKtvPokerTableBasePots.cpp). The pots total (without the
    // seats' current bets) goes out through the pointer when one is given.
    virtual void UpdateTablePotsByCurrentState(int64_t* pPotsTotal);
    virtual void OnDistributeWinningsRequest();
    virtual void DistributeWinnings();
    // Null means the board; the winner record's hands are highlighted, else the highlight is cleared.
    virtual void HighlightWinningCards(CKtvPokerTableCardsContainer* pContainer);
    // 0 when nothing was dealt, else 1, 2 or 4 for the last street dealt (flop, turn, river).
    virtual int32_t AnimateRabbitHuntCards(const CKtvVariant& data, const Str& strSituation);
    // -1 for no data or a malformed entry, 1 when a named seat is not yet shown occupied (nothing applied), 0 applied
    // (to the seats counted in m_nBountySeatsUpdated, none when no seat matched).
    virtual int32_t UpdateBounties(const CKtvVariant& list);
    virtual int32_t UpdateJPPKOBounties(const CKtvVariant& list);
    virtual void UpdateEquityGraph();
    // Hand information (CKtvPokerTableBaseHandInfo.cpp): the hero's hand strength badge on the game stage, the
    // hand ranking popup on the modal stage (opened and closed by the badge), the hero's text after each update.
    virtual void CreateHandStrengthCtrl(libzarn::CStage* pStage);
    virtual void CreateHandRankingPopup(libzarn::CStage* pStage);
    virtual int ShowHandRankingPopup();
    virtual void UpdateHeroHandStrength();
    // Sounds (CKtvPokerTableBaseSounds.cpp): one chips and one cards sound granted per stage update.
    virtual void SetChipsSoundAllowability();
    virtual void SetCardsSoundAllowability();
    virtual void PlayTableActionSound();
    virtual void RefreshPlayersMonetaryValues();
    virtual void RefreshPotValues();
    virtual void OnStageResize(libzarn::IEvent* pEvent);
    virtual void CreateTableModalStages();
    virtual void CreateTableAdditionalTypeStages();
    virtual void CreateGameStageUIElements(libzarn::CStage* pStage);
    virtual void CreateLayoutStageUIElements(libzarn::CStage* pStage);
    virtual void CreateAdditionalTypeStageUIElements(libzarn::CStage* /*pStage*/) {}
    virtual void CreateModalStageUIElements(libzarn::CStage* pStage);
    virtual void DestroyUIComponents();
    // Title, game type and background (CKtvPokerTableBaseIdentity.cpp).
    virtual void ReadAdditionalCommonConfigValues(const CKtvVariant& config);
    virtual void UpdateTableGameTypeConfigurations();
    virtual void OnTableBackgroudChangedEvent(libzarn::IEvent* pEvent);
    virtual int OnNotifyTableBackgroundChangedByUser(const CKtvVariant& payload);
    // Exits and their questions (CKtvPokerTableBaseExit.cpp). True when the module may be destroyed at once.
    virtual bool OnGameExitAttempt(bool bForce);
    virtual void OnExitFromAppConfirmBoxResult(int nResult, const CKtvVariant& userValue);
    virtual void OnLeaveConfirmBoxResult(int nResult, const CKtvVariant& userValue);
    virtual void OnMttEndedConfirmBoxResult(int nResult, const CKtvVariant& userValue);
    virtual void OnLeaveSngQueueConfirmBoxResult(int nResult, const CKtvVariant& userValue);
    virtual void OnLoneRangerConfirmBoxResult(int nResult, const CKtvVariant& userValue);
    virtual void OnSngEndedConfirmBoxResult(int nResult, const CKtvVariant& userValue);
    virtual void ShowSNGPlayAgainPopup(const Str& strTextKey, const CKtvVariant::VariantVector& vecTags,
                                       const SMessageBoxParameters::ResultFunction& fnResult, const Str& strFooter);
    virtual void PreStartNewSNGUIShow();
    // A sit-and-go queue join was sent for this table (it must be cancelled when the table closes without a table).
    void NoteServerQueueJoined() { m_bQueueJoinSent = true; }
    // The server confirmed the cancellation of the queue entry: its ticket is free, and the table closes.
    void OnQueueCancellationConfirmed();
    // How long a decision sent from now on waits for the server's answer before its turn opens again (any thread).
    void SetDecisionAnswerWaitMs(long long llMs) { m_llDecisionAnswerWaitMs = llMs; }
    // The modal message box queue (CKtvPokerTableBaseModalQueue.cpp).
    using IKtvPokerTable::ShowModalMessageBox;
    virtual void ShowModalMessageBox(const Str& strTitle, const Str& strText, int32_t nButtons,
                                     const SMessageBoxParameters::ResultFunction& fnResult,
                                     const CKtvVariant::VariantVector& vecTags, const Str& strFooter,
                                     uint32_t uAutoCloseMs);
    // After the box consumed a click: the oldest waiting request is shown when the box is closed.
    virtual void CheckModalMessageBoxQueue();
    // Makes the settings popup on the active modal stage (the application's class, through
    // InstallSettingsPopup); false when the table has none.
    virtual bool CreateSettingsPopupInstance() { return false; }
    // Makes the promotions window (the application's class, through InstallCombinedPromotionsView); true only
    // when it was made now.
    virtual bool CreateCombinedPromotionsViewInstance() { return false; }
    virtual bool CanTableHandleAllScopedNotifyEvents();
    virtual bool IsDefaultTotalPotDisplayAllowed() { return true; }
    virtual void RefreshAdditionalTypeStageInGameModeObjectsPositions(float /*fScale*/) {}
    virtual void ShowSNGBuyInPopup(bool /*bShow*/) {}
    // The hero's actions to the server: each sends what the state and the message hold, then clears the turn.
    // Each sends one hand request; true when the connection took it (the turn is then cleared).
    virtual bool SubmitFoldAction(int32_t nH, int32_t nV);
    virtual bool SubmitCheckAction();
    virtual bool SubmitCallAction(int64_t nCost);
    virtual bool SubmitBetAction(int64_t nCost);

    // Stages, viewport and tile (CKtvPokerTableBaseStages.cpp). The area of a tile may be given from any thread:
    // it is applied on the message thread; a change that meets a held orientation lock is retried at the next
    // frame start.
    enum eTableStageType : int32_t {
        TABLE_STAGE_GAME = 0,
        TABLE_STAGE_LAYOUT = 1,
        TABLE_STAGE_ADDITIONAL_TYPE = 2,
        TABLE_STAGE_MODAL = 3,
    };
    void SetTileableGameModuleArea(const libzarn::TRect<int>& rcArea) override;
    void CalculateValidLayoutStageSizeAndViewport(const libzarn::TRect<int>& rcArea,
                                                  libzarn::TRect<int>& rcViewport) override;
    virtual void SetupStagesSizeByViewport(const libzarn::TRect<int>& rcViewport, bool bIncludeModal);
    void ShowStagesByDeviceOrientation(eDeviceOrientation eOrientation) override;
    virtual libzarn::IStage* GetActiveGameStageByCurrentOrientation();
    virtual libzarn::IStage* GetActiveLayoutStageByCurrentOrientation();
    // The view joins the list of its stage kind (the game kind's is the base's); false for no view. Any kind but
    // game, additional type and modal counts as layout.
    using CKtvAppGameModuleBase::RegisterCommonUIView;
    virtual bool RegisterCommonUIView(const std::shared_ptr<IKtvAppCommonUIView>& spView, eTableStageType eKind);
    virtual void CreateTableLayoutStages();
    virtual libzarn::IStage* GetActiveModalStageByCurrentOrientation();
    virtual libzarn::IStage* GetActiveAdditionalTypeStageByCurrentOrientation();
    // The orientation protocol (CKtvPokerTableBaseOrientation.cpp): each kind's objects are told under the lock of
    // that kind's active stage, the old one before the change and the new one after; the overlay objects' visibility
    // and the total pot's text are kept across it.
    void OnBeforeOrientationChanged(eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(eDeviceOrientation eOrientation) override;
    virtual void OnBeforeOrientationChangedGameStageObjects(eDeviceOrientation eOrientation);
    virtual void OnBeforeOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation);
    virtual void OnBeforeOrientationChangedModalStageObjects(eDeviceOrientation eOrientation);
    virtual void OnBeforeOrientationChangedAdditionalTypeStageObjects(eDeviceOrientation eOrientation);
    virtual void OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    virtual void OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    virtual void OnOrientationChangedModalStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    virtual void OnOrientationChangedAdditionalTypeStageObjects(eDeviceOrientation eOrientation,
                                                                libzarn::IStage* pStage);
    // The share of the area's height the compliance strip may take at most.
    static constexpr float kMaxComplianceRatio = 0.5f;

    // The HUD statistics service (CKtvPokerTableBaseHud.cpp): at a new hand, the seated hero's table subscribes
    // to its players' statistics (not a spectated or replayed one) and asks for their notes. The game type is the
    // cash rule ("cashTexas", "cashOmaha", "vortanCashTexas", "vortanCashOmaha"), empty at other tables.
    virtual void HUDSubscribeToTable();
    virtual Str GetHUDGameType();
    // The new hand's row: a stored prize drop's animation and popup hidden and the drop forgotten, then the HUD
    // subscription.
    void OnNewHandPromotionsAndHud();
    static IKtvPokerTableHUDService* FindHudService();
    // The prize drop (CKtvPokerTableBasePrizeDrop.cpp): the popup and the animation made on first use and reused,
    // the popup hidden after the display time (a later drop replaces the earlier stop); true stops the animation
    // as well. The stop's delayed call only posts (ZRM_KTVPOKERLIB_TABLE_INTERNAL_PRIZE_DROP_STOP).
    static constexpr int ZRM_KTVPOKERLIB_TABLE_INTERNAL_PRIZE_DROP_STOP = 109985;
    virtual void StartPrizeDropAnimation(int32_t nTier, int64_t nDurationMs, const Str& strText);
    virtual void StopPrizeDropAnimation(const CKtvVariant& value);
    void OnPrizeDropStopDue(const CKtvVariant& payload);
    CKtvPrizeDropPromoTableWinPopup* GetPrizeDropPopup() const { return m_spPrizeDropPopup.get(); }
    CKtvPrizeDropPromoTableAnimation* GetPrizeDropAnimation() const { return m_spPrizeDropAnimation.get(); }
    // The jackpot-promotion nudge (CKtvPokerTableBaseNudge.cpp): made on the layout stage the first time the
    // multiplier format's promotion runs at a seated table, and shown at each update; it hides itself.
    virtual void UpdateZumbraTableNudgeVisibility();
    CKtvPokerZumbraTableNudgeCtrl* GetZumbraTableNudge() const { return m_spZumbraTableNudge.get(); }
    // Progressive-knockout bounties (CKtvPokerTableBaseJpPko.cpp): 109429 runs the elimination scenario and 110360
    // shows the bounty info popup, each made once on its layout-stage container; -2 for other messages.
    virtual int HandleJpPkoBountyMessage(int nMessageId, const CKtvVariant& payload);
    // The Dutch reality check of a buy-in (110280) or periodic (110324) answer in a separate window; -2 for other
    // messages (CKtvPokerTableBaseRealityCheck.cpp).
    virtual int HandleRealityCheckMessage(int nMessageId, const CKtvVariant& payload);
    CMttJpPkoEliminationScenario* GetJpPkoEliminationScenario() const { return m_spJpPkoEliminationScenario.get(); }
    CKtvPokerTableJpPkoPlayerBountyInfoPopup* GetJpPkoBountyInfoPopup() const { return m_spJpPkoBountyInfoPopup.get(); }

    // Reactions of the table events whose widgets come with the table kinds and popups; nothing here.
    virtual void HidePlayersWaitingScreen();
    virtual void HideEquityGraph();
    // Shows the French time-limit warning once per table (made on the modal stage at its first show).
    virtual void CreateTimelimitFrWarningMessagePopup();
    // 108727 while armed: a time left at or below the table's threshold shows the warning now when the hero holds
    // no live hand, else holds it for the hero's fold or the hand's end.
    int HandleTimeLimitWarningMessage(int nMessageId, const CKtvVariant& payload);
    // A refused table request's "errorcode": true when it is a French priority error, which the priority-errors box
    // then shows (made on the modal stage at its first use); false leaves the caller's own message to it.
    bool ShowPriorityErrorsBox(const CKtvVariant* pErrorCode);
    // The French information popups' requests and shown and hidden notices; -2 for other messages
    // (CKtvPokerTableBaseFrLimitsPopups.cpp).
    int HandleFrLimitsPopupMessage(int nMessageId);
    // The held warning shown once the hero is out of the hand (folded, sitting out or not seated).
    void ShowPendingTimeLimitWarningOutsideHand();
    // The hero sits here with cards of the running hand (in play or all in).
    bool IsHeroInHand();
    virtual void OnInsufficientFundsConfirmBoxResult(int nResult, const CKtvVariant& userValue);
    virtual bool HandleLeaveEvent(const CKtvVariant& payload, const Str& strSubKind);
    // Creates the toasts popup once, on the active modal stage's "genericServerNotificationsPopup" (table scope);
    // without that container the table has none and tries again at the next toast.
    virtual void CreateSystemNotificationPopupUIObject();

    // Layout and modal stage objects (CKtvPokerTableBaseLayoutStage.cpp, CKtvPokerTableBaseModalStage.cpp).
    // The chat-open button's visibility (the new one) and its place for the orientation and the hand's cards.
    virtual bool SetupPokerTableChatOpenButtonVisibilityState();
    virtual void SetupPokerTableChatOpenButtonPosition(libzarn::IDisplayObject* pObject);
    virtual void SetupCIPButtons();
    virtual void UpdateLoyaltyWidgetVisibility(const bool* pVisible);
    virtual void UpdatePromotionWidgetVisibility(const bool* pVisible);
    virtual void CreateModalMsgBoxUIObject(libzarn::CStage* pStage, CKtvObject* pDefinitions);
    virtual void CreatePokerTablePlayersWaitingScreen(libzarn::CStage* pStage, eTableStageType eKind);
    // The kind of waiting screen the table kind shows (created by CreatePokerTablePlayersWaitingScreen).
    virtual std::shared_ptr<CKtvPokerTablePlayersWaitingScreen> MakePlayersWaitingScreen();
    // The modal stage's tab control in the one window, or its reality check and disconnection indicator in a
    // separate window.
    virtual void CreateWindowModeItems(libzarn::CStage* pStage);
    virtual void CreateRealityCheckPopup(libzarn::CStage* pStage);
    virtual void ShowCentredNotificationPanel(const Str& strText);
    virtual void HideCentredNotificationPanel();
    // The centred notice, the players-waiting screen and the play-again popup (CKtvPokerTableBaseWaitingScreens.cpp);
    // each empty while its container is missing or its Create failed.
    virtual void CreateCentredNotificationPanel(libzarn::CStage* pStage);
    virtual void CreateTournamentPlayAgainPopup(libzarn::CStage* pStage);
    CKtvPokerTableCentredNotificationPanel* GetCentredNotificationPanel() const { return m_spCentredPanel.get(); }
    CKtvPokerTablePlayersWaitingScreen* GetPlayersWaitingScreen() const { return m_spPlayersWaitingScreen.get(); }
    CTournamentPlayAgainPopup* GetTournamentPlayAgainPopup() const { return m_spPlayAgainPopup.get(); }
    CKtvPokerTournamentInfoPopup* GetTournamentInfoPopup() const { return m_spTournamentInfoPopup.get(); }
    // The waiting screen for the game, with the number of players still missing, shown.
    virtual void ShowPlayersWaitingScreen(uint32_t uGameId, int32_t nTableType, int32_t nStillMissing);
    // The tournament information popup: made on the active modal stage at the first request, then shown or hidden.
    virtual void ToggleTournamentInfoPopup();
    // Hides the tournament information and hand-ranking popups where they show (the advanced break popup opens).
    void HideTournamentInfoAndHandRankingPopups();
    virtual void RefreshTournamentInfoPopup();
    virtual bool IsAllowedToShowNotitificationNudge();
    // Hands a toast record to the system notifications popup; false while the table has none or it refused it.
    virtual bool AddSystemNotification(const CKtvVariant& record);
    // The main slide menu (CKtvPokerTableBaseSlideMenu.cpp): made with this table and created on the stage's
    // "tableMainSlideMenuContainer" with the table's definitions; empty when that failed. Registration is the caller's.
    virtual std::shared_ptr<CKtvPokerPlayTableSlideMenu> CreateMainSlideMenu(libzarn::CStage* pStage);
    std::shared_ptr<CKtvPokerPlayTableSlideMenu> GetMainSlideMenu() const { return m_spMainSlideMenu; }

    // Read by tests and the table kinds.
    uint64_t GetTableId() const { return m_uTableId; }
    uint64_t GetSubscribedTournamentId() const { return m_uSubscribedTournamentId; }
    uint64_t GetPrizeDropHandId() const { return m_uPrizeDropHandId; }
    bool IsPreloading() const { return m_serverMessages.IsPreloading(); }
    bool IsClosing() const { return m_bClosing.load(std::memory_order_acquire); }
    const Str& GetHandJid() const { return m_stateFeed.GetHandJid(); }
    Str GetCurrentHandJid() const override
    {
        return GetHandJid().empty() ? IKtvPokerTable::GetCurrentHandJid() : GetHandJid();
    }
    size_t GetPlayerContainersCount() const { return m_vecPlayerContainers.size(); }
    size_t GetPotsCount() const { return m_vecPots.size(); }
    CKtvPokerTableBackgroundCtrl* GetBackgroundCtrl() const { return m_spBackgroundCtrl.get(); }
    // The named objects the layout lacked when its controls were created, in the order they were looked for.
    const std::vector<Str>& GetMissingLayoutIds() const { return m_vecMissingLayoutIds; }
    libzarn::IStage* GetLayoutStage() const { return m_spLayoutStageLandscape.get(); }
    libzarn::IStage* GetModalStage() const { return m_spModalStageLandscape.get(); }
    // What another thread may read of the table: its parameters and landscape stages as the message thread last
    // left them.
    struct SHeldView {
        CPokerTableParameters params;
        libzarn::IStage* pLayoutStage = nullptr;
        libzarn::IStage* pModalStage = nullptr;
    };
    // Any thread holding no stage's lock: the view, read under the handlers' lock that the message thread holds
    // while it changes them.
    SHeldView GetHeldView();
    libzarn::IStage* GetAdditionalTypeStage() const { return m_spAdditionalTypeStageLandscape.get(); }
    bool HasFullScreenMsgBox() const { return m_spFullScreenMsgBox != nullptr; }
    // Read from any thread: set once the control is made with the modal stage, cleared when it is released.
    bool HasAuxTabControl() const { return m_bAuxTabControlMade.load(std::memory_order_acquire); }
    bool HasDisconnectionView() const { return m_spDisconnectionView != nullptr; }
    bool HasRealityCheckPopup() const { return m_spRealityCheckPopup != nullptr; }
    const std::vector<std::shared_ptr<CKtvPokerTableCIPWidgetCtrl>>& GetCIPWidgets() const { return m_vecCIPWidgets; }
    CKtvPromotionWidgetControl* GetPromotionWidget() const { return m_spPromotionWidget.get(); }
    CKtvPokerLoyaltyWidgetCtrl* GetLoyaltyWidget() const { return m_spLoyaltyWidget.get(); }
    CKtvPokerLoyaltyBriefInfoPopup* GetLoyaltyBriefInfoPopup() const { return m_spLoyaltyBriefInfoPopup.get(); }

protected:
    // A tournament table follows the background its data state announces ("event_table_background_changed"):
    // made with the background control, one listener however often the control is made again.
    void ListenForTableBackgroundChanges();
    // Whether the board holds that many cards (3 the flop, 4 the turn, 5 the river) and has dealt them.
    bool IsBoardStreetDealt(size_t nCards);
    // What follows a server message, as the state feed reports it.
    class CFeedHooks;
    static std::shared_ptr<CFeedHooks> MakeFeedHooks(CKtvPokerTableBase& table);
    static CKtvPokerTableStateFeed::IHooks& AsHooks(CFeedHooks& hooks);
    void OnHeroActionApplied();
    // The game stage's lock as a server message and the stage update take it (virtual, so that a benchmark can
    // time how long it is held).
    virtual void LockGameStage();
    virtual void UnlockGameStage();
    void OnNewHand();
    bool OnDealerSeat(int32_t nLocalSeat);
    void PostStageUpdate();
    void OnAttentionRequired();

    // Events of the table as a whole (CKtvPokerTableBaseEvents.cpp).
    bool HandleLowBBEvent(const CKtvVariant& payload);
    bool HandleHelloEvent(const CKtvVariant& payload, const Str& strSubKind, const Str& strSenderJid);
    void OnHelloOk(const CKtvVariant& payload, const Str& strSenderJid);
    bool HandleSitInEvent(const CKtvVariant& payload, const Str& strSubKind);
    bool HandleQueueErrorEvent(const CKtvVariant& payload, const Str& strSubKind);
    bool HandleNotifyEvent(const CKtvVariant& payload, const Str& strSubKind);
    bool HandlePrizeDrop(const CKtvVariant& payload);
    bool HandleLaunchPromoDrop(const CKtvVariant& payload);
    // Absent or equal to the table's instance ("instance", else the hero block's first element).
    bool IsForThisInstance(const CKtvVariant& payload) const;
    bool IsExcludedUser(const CKtvVariant* pJurisdictions, const CKtvVariant* pCountries);
    bool MayBecomeTableJid(const Str& strKind, const Str& strSubKind, const CKtvVariant& payload,
                           const Str& strSenderJid);
    // The server's leave and the tournament end (CKtvPokerTableBaseLeave.cpp). A and B of the placeholders: the
    // second and the third is not "-" (bounties were won), both false with fewer than three.
    struct SLeaveBounties {
        bool bA = false;
        bool bB = false;
    };
    static SLeaveBounties ReadLeaveBounties(const CKtvVariant::VariantVector& vecTags);
    Str LeaveText(const Str& strKey) const;
    SMessageBoxParameters::ResultFunction LeaveBoxResult(void (CKtvPokerTableBase::*pfnHandler)(int,
                                                                                                const CKtvVariant&));
    void HandleLeaveRefusal(const Str& strCode, const CKtvVariant::VariantVector& vecTags);
    void HandleTournamentEnd(const Str& strCode, const CKtvVariant::VariantVector& vecTags);
    void HandleSngEnd(const Str& strCode, const CKtvVariant::VariantVector& vecTags);
    // A multiplier table holds its play-again popup while the bonus-time promotion checks the finished game:
    // true when it does (the popup then comes when the check answers or the table's delay runs out).
    virtual bool HoldPlayAgainForBonusTime(const Str& /*strCode*/, const CKtvVariant::VariantVector& /*vecTags*/)
    {
        return false;
    }
    void HandleMttElimination(const CKtvVariant::VariantVector& vecTags);
    void HandleMttFinish(const Str& strCode, const CKtvVariant::VariantVector& vecTags);
    // Empty unless the tournament leads to a second phase whose tournament is known.
    Str SecondPhaseText(const CKtvVariant::VariantVector& vecTags);
    // Scoped notifications (CKtvPokerTableBaseNotifications.cpp).
    bool IsScopeForThisTable(const CKtvVariant& scope);
    void ShowModalNotification(const CKtvVariant* pProps, int32_t nBodyId, const CKtvVariant::VariantVector& vecTags);
    // The tile and resize work on the message thread; a deferral to the next frame start.
    void ApplyTileableArea(const libzarn::TRect<int>& rcArea);
    void OnStagesRetryDue(const CKtvVariant& payload);
    // After an orientation change: the chat-open button and the rabbit hunt's objects of the new stage re-armed
    // with the time they have left.
    void RestoreChatAndRabbitHuntTimers(libzarn::IStage* pStage);
    // A hidden stage on the table's window in use, built from the named structure of the layout definitions, with
    // the landscape designed size and ratio; its layout mode disabled or enabled when asked. Null without a window.
    // The casino-game widgets "tableCIPWidgetCtrl0", 1, ... up to the first missing or failing one.
    void CreateCIPWidgets(libzarn::CStage* pStage);
    // The casino games service, null without one.
    static IKtvPokerCIPService* CIPService();
    // The player's jurisdiction elements on the layout stage (not for the compact view type).
    void CreateJurisdictionUIContainer(libzarn::CStage* pStage);
    // The user setting's bool; true without the settings table, the key or a bool.
    bool UserSettingOrTrue(const char* pszKey);
    std::shared_ptr<libzarn::IStage> CreateLandscapeTableStage(const char* pszStructure, int32_t nZOrder,
                                                               const bool* pDisableLayoutMode);
    bool DeferToNextFrame(bool bTileArea);
    // A game stage whose felt is laid out keeps its designed units: sized to cover the viewport at one scale, the
    // game group placed as the felt is; before that it takes the viewport's size as the other stages do.
    void SizeGameStage(libzarn::CStage* pStage, const libzarn::TRect<int>& rcViewport,
                       const libzarn::TSize<int>& sizeDesigned);
    libzarn::TSize<int> DesignedLandscapeSize() const { return {m_layoutLandscape.nLong, m_layoutLandscape.nShort}; }
    libzarn::TSize<int> DesignedPortraitSize() const { return {m_layoutPortrait.nShort, m_layoutPortrait.nLong}; }

public:
    // The designed units of a game stage shown in the viewport: the designed size scaled by one factor to fit the
    // viewport, lengthened along the side the viewport has to spare so that its ratio is kept.
    static libzarn::TSize<int> GameStageSizeForViewport(const libzarn::TRect<int>& rcViewport,
                                                        const libzarn::TSize<int>& sizeDesigned);
    // Where the game group's origin goes on a game stage of that size, so that the designed felt lies under it.
    static libzarn::TPoint<int> GameGroupOriginForStage(const libzarn::TSize<int>& sizeStage,
                                                        const libzarn::TSize<int>& sizeDesigned);

protected:
    // The hero's decisions from the action panel (CKtvPokerTableBaseActions.cpp): the hero's turn is remembered
    // as its "pturn" is applied, and a decision is submitted once, only during the turn it was made for.
    void NoteHeroTurn();
    void OnActionDecision(int nMessageId, const CKtvVariant& payload);
    // A decision that did not reach the server, or whose answer was lost or never came: the turn it was made
    // for takes a decision again (the panel too), and its buttons are shown again when bShowTurn.
    void ReopenDecision(bool bShowTurn);
    void ArmDecisionAnswerWait();
    void OnDecisionAnswerDue(const CKtvVariant& payload);

    // The framework message rows; -2 when the id is not one of the list's.
    int HandleBroadcastMessage(int nMessageId, const CKtvVariant& payload);
    int HandleSenderMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    int HandleTimerMessage(libzarn::IDisplayObject* pSender);
    // The rabbit hunt at a hand's end (CKtvPokerTableBaseTimers.cpp): the settings' mode when its cards were dealt
    // (0 when off, disabled, without cards or nothing dealt); the timers armed after the game stage's lock is let
    // go; the manual button's and the display time's timer rows (-1 for another sender).
    int32_t DealAutomaticRabbitHunt(const CKtvPokerTableTagFinishedWinner& winner);
    void ArmRabbitHuntTimers(int32_t nMode);
    int HandleRabbitHuntTimer(libzarn::IDisplayObject* pSender);
    // The overlay buttons' clicks and the main slide menu's open and closed notices (CKtvPokerTableBaseClicks.cpp);
    // -1 for a sender that is none of them.
    int HandleOverlayClick(libzarn::IDisplayObject* pSender);
    int HandleMainSlideMenuShown(bool bOpened);
    void OnManualRabbitHuntClicked();
    // The tiling popup's and the notification nudge's rows (CKtvPokerTableBaseTilingPopup.cpp); each answers 0.
    int ShowTilingPopup();
    int CascadeTableWindows();
    int OnTilingPopupShown();
    int ShowNotificationNudge(const CKtvVariant& nudge);
    // The loyalty brief-info popup made on the layout stage at its first call and opened when hidden; its shown and
    // hidden notices keep the one-touch close layer's item.
    int ShowLoyaltyBriefInfoPopup();
    // The bingo board (CKtvPokerTableBaseBingo.cpp): 110343 makes the popup at its first call and shows it, 110344
    // hides it when it exists; both pass on.
    int HandleBingoBoardPopupRequest(int nMessageId);
    CBingoPromoTableBingoBoardPopup* GetBingoBoardPopup() const { return m_spBingoBoardPopup.get(); }
    int OnLoyaltyBriefInfoPopupShown(bool bShown);
    // The settings request (CKtvPokerTableBaseSettingsPopup.cpp): under the modal stage's lock the popup is made
    // once, given the request's payload as show parameters and shown; answers 0.
    int ShowSettingsPopup(const CKtvVariant& payload);
    // For CreateSettingsPopupInstance: tells the popup it is a table's (layout 0) of this table's type, creates it
    // on "tableSettingsTabbedView" of the modal stage and registers it; false (popup dropped) when that fails.
    bool InstallSettingsPopup(const std::shared_ptr<IKtvPokerSettingsPopup>& spPopup);
    IKtvPokerSettingsPopup* GetSettingsPopup() const { return m_spSettingsPopup.get(); }
    // The promotions window's requests (CKtvPokerTableBasePromotions.cpp): 110195, 110311 and 110349 make the
    // window and hand it the request when it was made now; 110231 toggles it, filtered to this table. Answer 0.
    int HandleCombinedPromotionsViewRequest(libzarn::IDisplayObject* pSender, int nMessageId,
                                            const CKtvVariant& payload);
    // For CreateCombinedPromotionsViewInstance: creates the window on "combinedPromotionsView" of the layout stage
    // (a layout-kind view), else of the modal stage (a modal-kind view), and registers it; false (window dropped)
    // when it exists already or cannot be made.
    bool InstallCombinedPromotionsView(const std::shared_ptr<CCombinedPromotionsView>& spView);
    CCombinedPromotionsView* GetCombinedPromotionsView() const { return m_spCombinedPromotionsView.get(); }
    // The seat and chat popups (CKtvPokerTableBaseSeatPopups.cpp): the rows of their messages (kNotListed, -2, for
    // any other message), the hand-history popup made with the layout stage.
    int HandleSeatPopupMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    void CreatePlayerHandHistoryPopup(libzarn::CStage* pStage);
    int ShowChatPopup();
    int OnChatPopupShown(bool bShown, const CKtvVariant& payload);
    int ShowPlayerHandHistoryPopup(const CKtvVariant& payload);
    int ShowHUDStatsPopup(const CKtvVariant& payload);
    int OnHUDStatsPopupShown(bool bShown);
    int OnHUDHoverInfo(const CKtvVariant& payload);
    void HideHUDHoverInfoBox();
    // Window input (keys, the pointer, the edit boxes' notices) reaches an element under the lock of the stage its
    // objects live on, as the render thread draws and hit-tests them under it; other messages as they come.
    int DeliverToMessageHandlerUIElement(libzarn::IWindowMessageCallback& handler, const IKtvAppCommonUIView* pView,
                                         libzarn::IDisplayObject* pSender, int nMessageId,
                                         const CKtvVariant& payload) override;
    // The active stage of the first kind (game, layout, additional type, modal) whose list holds the live view,
    // left locked in lock; null, lock empty, for no view or one registered as none.
    libzarn::IStage* LockStageOfView(const IKtvAppCommonUIView* pView, std::optional<CKtvStageLock>& lock);
    // Rows of the message frame: the tiling manager's status (tiling ended: the stages fill the window again),
    // a player's state change (chat button, equity graph), the exit button shown or hidden under its stage's lock.
    void OnTilingStatus(const CKtvVariant& payload);
    void OnPlayerStateChanged();
    void SetExitButtonVisible(bool bVisible);
    void HandleSettingsUpdate(const CKtvVariant& payload);
    void HandleHandStrengthMessage(int nMessageId);
    void PostToMainStage(int nMessageId, const CKtvVariant& payload);
    void Broadcast(int nMessageId, const CKtvVariant& payload);
    // The stage the table's seats live on in the current orientation.
    libzarn::CStage* ActiveGameStage() const;
    bool IsChipCountTable() const;

    void OnTableLoaded();
    void OnTableReadyToUse();
    void ReportReadyToUseIfDue();
    void RetryEnqueueAssets();
    void ArmLoadingWatchdog();
    void OnLoadingWatchdog(const CKtvVariant& payload);
    void BuildPreloaderStages(libzarn::CStage* pActiveStage);
    void ApplyPreloaderWindowBlock();
    void CreateLoadingScreen(libzarn::CStage* pActiveStage);
    void SendResumeAndJoinRequests();
    void ScheduleWinnings();
    void CompletePendingWinnings();
    void OnWinningsDue(const CKtvVariant& payload);
    // The exits' close request, the queue entry's cancellation and the private notices of the box and the exit.
    void PostCloseRequest();
    // True when the connection took the cancellation; the ticket is freed at once only when bFreeTicket.
    bool SendQueueCancellation(bool bFreeTicket);
    void ShowLeavingQueueNotice();
    void OnLeavingQueueDue(const CKtvVariant& payload);
    // The cancellation sent will not be confirmed (no answer in time, or its stream was lost): the table stays in
    // the queue and says so; the player may leave again.
    void ForgetUnconfirmedQueueCancellation();
    // A leave, unrail or cancellation the connection refused: the table stays and says so.
    void TellExitNotSent();
    void OnMsgBoxAutoCloseDue(const CKtvVariant& payload);
    libzarn::IJuggler* WindowJuggler() const;
    bool AreStagesShown() const;
    void BroadcastReplayRequest(const char* pszTournamentKey, const CKtvVariant& tournamentId);
    // The themed background of a tournament table; 0 when none is known.
    int32_t ThemedTournamentBackgroundId(bool bStore);
    void ReadTableVariables();
    bool HasBackgroundToWaitFor();
    // The named object of the stage; a missing one is noted (GetMissingLayoutIds) and logged once.
    std::shared_ptr<libzarn::IDisplayObject> FindLayoutObject(libzarn::IStage* pStage, const Str& strId);
    void NoteMissingLayoutObject(const Str& strId);
    void CreateBackgroundCtrl(libzarn::CStage* pStage);
    void CreateTimeBankButton(libzarn::CStage* pStage);
    // The action panel drawn from the layout's "tableActionUI"; without it the table keeps the panel that has no
    // display objects of its own.
    void CreateActionPanel(libzarn::CStage* pStage);
    // Creates a view on its container of the stage with the table's definitions and registers it as a message
    // handler and a view of the stage kind; false (and nothing registered) when the view cannot be created.
    bool CreateRegisteredView(libzarn::CStage* pStage, const char* pszContainer,
                              const std::shared_ptr<IKtvAppCommonUIView>& spView,
                              const std::shared_ptr<libzarn::IWindowMessageCallback>& spHandler, eTableStageType eKind);
    // The view in the slot, made and registered on the active modal stage's container the first time; null while
    // the stage or the container is missing.
    template <class TView>
    std::shared_ptr<TView> EnsureModalStageView(std::shared_ptr<TView>& spSlot, const char* pszContainer);
    void CreatePots(libzarn::CStage* pStage);
    void CreateSeats(libzarn::CStage* pStage, const std::shared_ptr<libzarn::IDisplayObject>& spDealerButton);
    Str ReadLeaderBadgeTexture();
    bool ApplyChatOpenButtonVisibility();
    // The hand-card count for the seats' layout: the state's, else 4 at an Omaha table and 2 elsewhere.
    int32_t HandCardsCountForLayout();

    // Definition files and their parsed objects.
    bool m_bDesktop = true;
    Str m_strPreloaderDefPath;
    Str m_strPreloaderStageLandscape = "stageTablePreloaderLandscape";
    Str m_strPreloaderStagePortrait = "stageTablePreloaderPortrait";
    CKtvObject m_objPreloaderDef;
    Str m_strTableDefPath;

    // The open parameters (read in place on the table's thread, changed only through the cell's Update); the flags
    // the lifecycle keeps.
    CKtvPokerTableParametersCell m_spParameters;
    std::atomic<bool> m_bClosing{false};
    bool m_bLeftServer = false;
    bool m_bGameLoadedAndReady = false;
    bool m_bLayoutCreated = false;
    bool m_bReadyToReport = false; // message thread only
    std::atomic<bool> m_bTiled{false};
    bool m_bBigBlindToggle = true;
    std::atomic<bool> m_bActionRequired{false};
    bool m_bLocalPlayerAlertSoundAllowed = false;
    std::atomic<bool> m_bChipsSoundAllowed{false};
    std::atomic<bool> m_bCardsSoundAllowed{false};
    int32_t m_nSeatConfiguration = -1;
    int32_t m_nHeroFaceDownMode = -1;
    int64_t m_nWinningsDelayMs = 1000;
    int64_t m_nManualRabbitHuntActivationMs = 2000;
    int64_t m_nRabbitHuntDisplayMs = 5000;
    uint32_t m_uTimeLimitWarningThreshold = 10;
    bool m_bTimeLimitWarningEnabled = true;
    bool m_bTimeLimitWarningPending = false;
    bool m_bTimeLimitWarningArmed = true;
    std::shared_ptr<CTimeLimitFrWarningMessagePopup> m_spTimeLimitWarningPopup;
    std::shared_ptr<CPriorityErrorsFrMessageBox> m_spPriorityErrorsBox;
    std::shared_ptr<CTimeLimitFrInfoPopup> m_spTimeLimitFrInfoPopup;
    std::shared_ptr<CInterdictionFrInfoPopup> m_spInterdictionFrInfoPopup;
    int32_t m_nPlayAgainDelaySeconds = 5;
    bool m_bPlayVortanAllInSound = true;
    CKtvVariant m_varAdditionalCommonConfig;
    // Learned on the table's message thread (its hello), read at a logout on the main thread.
    std::atomic<uint64_t> m_uTableId{0};
    uint64_t m_uResumeHandId = 0;
    int32_t m_nHeroStatus = 0;
    int32_t m_nConfiguredSeatCount = 0;
    libzarn::TPoint<int> m_ptDealFrom;
    CKtvVariant m_varDealerDeckData;

    // Services and tables found at construction (each may be null).
    IKtvPokerTableHUDService* m_pHudService = FindHudService();
    IKtvPokerTablesManager* m_pTablesManager = nullptr;
    IKtvPokerSoundsManager* m_pSoundsManager = nullptr;
    IPromotionsHelperService* m_pPromotionsService = nullptr;
    IKtvPokerTableChatService* m_pChatService = nullptr;
    IKtvAppGlobalThemeService* m_pThemeService = nullptr;
    std::shared_ptr<IKtvPokerAppOneWindowModeManager> m_spOneWindowModeManager;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_spCurrencyFormatter;
    IKtvPokerTokenData* m_pTokenData = nullptr;
    IKtvPokerDBHandHistoryTable* m_pHandHistoryTable = nullptr;
    IKtvPokerDBLoyaltyFrTable* m_pLoyaltyTable = nullptr;

    // Display and loading.
    CKtvPokerTableSettingsCache m_settingsCache;
    std::shared_ptr<CKtvLoadingScreen> m_spLoadingScreen;
    std::shared_ptr<libzarn::CEventListener> m_spResizeListener;
    std::vector<std::shared_ptr<CKtvPokerTablePlayerContainer>> m_vecPlayerContainers;
    std::vector<std::shared_ptr<CKtvPokerTableChipStackPotBase>> m_vecPots;
    std::shared_ptr<CKtvPokerTableCardsContainer> m_spBoardCards;
    std::shared_ptr<CKtvPokerTablePlayerActionUI> m_spActionUI;
    // Guards m_spActionUI's pointer for GetActionPanel; no other lock is taken while it is held.
    std::mutex m_mtxActionPanel;
    std::shared_ptr<CKtvPokerTableManualTimeBankButton> m_spTimeBankButton;
    std::shared_ptr<CKtvPokerTableBackgroundCtrl> m_spBackgroundCtrl;
    // The game stage's objects (CKtvPokerTableBaseGameStage.cpp); each empty when the layout lacks it.
    std::shared_ptr<libzarn::IDisplayObject> m_spGameGroup;
    std::shared_ptr<libzarn::IDisplayObject> m_spTotalPotLabel;
    libzarn::ITextField* m_pTotalPotText = nullptr;
    std::shared_ptr<std::vector<libzarn::TPoint<int>>> m_spPotPositions;
    std::shared_ptr<libzarn::IDisplayObject> m_spChatOpenButton;
    std::shared_ptr<libzarn::IDisplayObject> m_spRabbitHuntManualButton;
    std::shared_ptr<libzarn::IDisplayObject> m_spRabbitHuntTimer;
    Str m_strLeaderBadgeTexture;
    std::vector<Str> m_vecMissingLayoutIds;
    // The layout stage and its objects; the views of the layout, additional-type and modal kinds.
    std::shared_ptr<libzarn::IStage> m_spLayoutStageLandscape;
    ViewRefs m_vecLayoutViews;
    ViewRefs m_vecAdditionalTypeViews;
    ViewRefs m_vecModalViews;
    std::shared_ptr<libzarn::IDisplayObject> m_spMainMenuButton;
    std::shared_ptr<libzarn::IDisplayObject> m_spExitButton;
    std::shared_ptr<libzarn::IDisplayObject> m_spSitInButton;
    std::shared_ptr<CKtvPokerTableButtonsSideBar> m_spSideBar;
    std::shared_ptr<CKtvPokerTableInfoCtrl> m_spInfoCtrl;
    std::shared_ptr<CKtvPokerTableCentredNotificationPanel> m_spCentredPanel;
    std::shared_ptr<CKtvPokerTablePlayersWaitingScreen> m_spPlayersWaitingScreen;
    // The layout stage holds the waiting screen's container (found in the layout's pass, before the modal's).
    bool m_bWaitingScreenOnLayout = false;
    std::shared_ptr<CTournamentPlayAgainPopup> m_spPlayAgainPopup;
    std::shared_ptr<CKtvPokerTournamentInfoPopup> m_spTournamentInfoPopup;
    std::shared_ptr<CKtvPokerTableActionHighlightBorder> m_spActionHighlightBorder;
    std::shared_ptr<CKtvPokerJurisdictionUIContainer> m_spJurisdictionUIContainer;
    std::shared_ptr<CKtvPokerTableLeaveSitOutUI> m_spLeaveSitOutUI;
    // The toasts of flash notifications, made when the first one comes (CKtvPokerTableBaseNotifications.cpp).
    std::shared_ptr<CKtvPokerSystemNotificationsPopup> m_spSystemNotificationsPopup;
    std::shared_ptr<CKtvPokerPlayTableSlideMenu> m_spMainSlideMenu;
    // The modal stage's window-level items: the tab control in the one window, the disconnection indicator in a
    // separate window (CKtvPokerTableBaseModalStage.cpp).
    std::shared_ptr<CAppAuxTabControl> m_spAuxTabControl;
    std::atomic<bool> m_bAuxTabControlMade{false};
    std::shared_ptr<CKtvDisconnectionView> m_spDisconnectionView;
    // The reality checks of a separate window: the server's trigger, made with the modal stage, and the Dutch
    // check, made at its first answer (CKtvPokerTableBaseRealityCheck.cpp).
    std::shared_ptr<CRealityCheckPopup> m_spRealityCheckPopup;
    std::shared_ptr<CRealityCheckNlOriginPopup> m_spRealityCheckNlPopup;
    // Made at their first call, under the handlers' lock (CKtvPokerTableBaseTilingPopup.cpp).
    std::shared_ptr<CKtvWindowsTilingPopup> m_spTilingPopup;
    std::shared_ptr<CKtvNotificationNudgeCtrl> m_spNotificationNudge;
    std::shared_ptr<CKtvPokerLoyaltyBriefInfoPopup> m_spLoyaltyBriefInfoPopup;
    std::shared_ptr<CBingoPromoTableBingoBoardPopup> m_spBingoBoardPopup;
    // Made at the first settings request by CreateSettingsPopupInstance (CKtvPokerTableBaseSettingsPopup.cpp).
    std::shared_ptr<IKtvPokerSettingsPopup> m_spSettingsPopup;
    // Made at the first promotions request by CreateCombinedPromotionsViewInstance.
    std::shared_ptr<CCombinedPromotionsView> m_spCombinedPromotionsView;
    // The layout's widgets (each empty when its container is missing or its Create failed).
    std::shared_ptr<CKtvPromotionWidgetControl> m_spPromotionWidget;
    std::shared_ptr<CKtvPokerLoyaltyWidgetCtrl> m_spLoyaltyWidget;
    std::shared_ptr<CKtvClockTextControl> m_spClock;
    std::vector<std::shared_ptr<CKtvPokerTableCIPWidgetCtrl>> m_vecCIPWidgets;
    // Set the first time the hero's seat allowed the chat button; kept for the table's life.
    bool m_bChatButtonSticky = false;
    long long m_llAssetRetryStartMs = -1;
    bool m_bAssetRetryGaveUp = false;
    std::atomic<uint64_t> m_uWatchdogGeneration{0};

    // Delayed calls: each only posts a private message; a destroyed table's token stops them first.
    CKtvLifeToken m_lifeToken;
    std::mutex m_mutexDelays;
    std::shared_ptr<libzarn::IAnimateable> m_spWinningsDelay;
    uint64_t m_uWinningsGeneration = 0;
    bool m_bWinningsPending = false;
    std::shared_ptr<libzarn::IAnimateable> m_spPlayAgainDelay;
    std::shared_ptr<libzarn::IAnimateable> m_spLoadingWatchdog;

    // Stages: the modal stage, the tile area and the deferred retry (slot and generation under m_mutexDelays).
    std::shared_ptr<libzarn::IStage> m_spModalStageLandscape;
    libzarn::TRect<int> m_rcTileableArea;
    std::shared_ptr<libzarn::CEventListener> m_spDeferredResizeListener;
    uint64_t m_uStagesRetryGeneration = 0;
    // The additional-type stage of the table kinds that define one; the overlay state kept across an orientation
    // change; when the current rabbit hunt started and the last chat item was shown (none yet: never).
    std::shared_ptr<libzarn::IStage> m_spAdditionalTypeStageLandscape;
    struct SOrientationSave {
        bool bGameGroup = false;
        bool bMainMenuButton = false;
        bool bExitButton = false;
        bool bTotalPotLabel = false;
        Str strTotalPotText;
        bool bSitInButton = false;
        bool bRabbitHuntManual = false;
    };
    SOrientationSave m_orientationSave;
    std::optional<std::chrono::steady_clock::time_point> m_tpRabbitHuntStart;
    std::optional<std::chrono::steady_clock::time_point> m_tpLastChatItemShown;

    // The prize drop's popup and animation; its stop call and generation under m_mutexDelays.
    std::shared_ptr<CKtvPrizeDropPromoTableWinPopup> m_spPrizeDropPopup;
    std::shared_ptr<CKtvPrizeDropPromoTableAnimation> m_spPrizeDropAnimation;
    std::shared_ptr<libzarn::IAnimateable> m_spPrizeDropStop;
    uint64_t m_uPrizeDropStopGeneration = 0;
    // The jackpot-promotion nudge, and the promotion item found at construction (owned by its provider).
    std::shared_ptr<CKtvPokerZumbraTableNudgeCtrl> m_spZumbraTableNudge;
    std::shared_ptr<CMttJpPkoEliminationScenario> m_spJpPkoEliminationScenario;
    std::shared_ptr<CKtvPokerTableJpPkoPlayerBountyInfoPopup> m_spJpPkoBountyInfoPopup;
    IPromotionProviderItemZentrixPromo* m_pZentrixPromoItem = nullptr;
    // The daily-specials promotion item found at construction (owned by its provider), for the backgrounds.
    IDailySpecialsPromotionProviderItem* m_pDailySpecialsItem = nullptr;

    // Events and decisions (message thread only).
    uint64_t m_uSubscribedTournamentId = 0;
    bool m_bTournamentDetailsPending = true;
    uint64_t m_uPrizeDropHandId = 0;
    int32_t m_nPrizeDropTier = 0;
    uint64_t m_uHeroTurnHandId = 0;
    int32_t m_nHeroTurnAid = 0;
    uint64_t m_uLastSubmittedHandId = 0;
    int32_t m_nLastSubmittedAid = 0;
    bool m_bStaleDecisionLogged = false;
    // The wait for the answer to the decision sent last (under m_mutexDelays, with its generation).
    std::shared_ptr<libzarn::IAnimateable> m_spDecisionAnswerWait;
    uint64_t m_uDecisionAnswerGeneration = 0;
    // How long the answer to a decision (the hand's next state) is waited for before its turn opens again.
    std::atomic<long long> m_llDecisionAnswerWaitMs{10000};

    // Exits (message thread only): the sit-and-go queue's question and cancellation, the ended game's hand.
    bool m_bQueueQuestionShown = false;
    bool m_bQueueCancelSent = false;
    bool m_bQueueJoinSent = false;
    uint64_t m_uSavedHandId = 0;
    uint64_t m_uSavedTournamentId = 0;
    IKtvPokerDBTournamentTicketsTable* m_pTournamentTicketsTable = nullptr;
    bool m_bRabbitHuntDisabled = false;
    bool m_bUseLoyalty2026 = false;
    // The modal box's waiting requests (own lock); the automatic close and the leaving notice under m_mutexDelays,
    // each with the number of the box it was made for.
    std::deque<SMessageBoxParameters> m_dequeMsgBoxes;
    std::recursive_mutex m_mutexMsgBoxes;
    std::shared_ptr<libzarn::IAnimateable> m_spMsgBoxAutoClose;
    std::shared_ptr<libzarn::IAnimateable> m_spLeavingQueueDelay;
    uint64_t m_uMsgBoxShowNumber = 0;
    uint64_t m_uLeavingQueueGeneration = 0;
    // How many seats the last bounty update gave their bounty.
    size_t m_nBountySeatsUpdated = 0;
    // The seat and chat popups, each made at its first message (the hand history with the layout stage) and kept
    // while the table lives (CKtvPokerTableBaseSeatPopups.cpp).
    std::shared_ptr<CKtvPokerTableChatPopup> m_spChatPopup;
    std::shared_ptr<CKtvPokerTablePlayerHandHistoryPopup> m_spHandHistoryPopup;
    std::shared_ptr<CKtvPokerTableHUDStatsPopup> m_spHUDStatsPopup;
    // Guards the HUD popup's pointer alone, for the priority queue's question from other tables' threads.
    std::mutex m_mutexHUDStatsPopupRef;
    std::shared_ptr<CKtvPokerTableHUDStatsHoverInfoBox> m_spHUDHoverInfoBox;
    // The hand information widgets (CKtvPokerTableBaseHandInfo.cpp); the equity graph is made on first need.
    std::shared_ptr<CKtvPokerTableEquityGraph> m_spEquityGraph;
    std::shared_ptr<CKtvPokerTableHandStrengthCtrl> m_spHandStrengthCtrl;
    std::shared_ptr<CKtvPokerTableHandRankingPopup> m_spHandRankingPopup;
    // A tournament table's listener for the background its data state announces.
    std::shared_ptr<libzarn::CEventListener> m_spBackgroundChangedListener;

    // Server messages: queued from any thread, applied on the message thread.
    CKtvPokerTableServerMessageQueue m_serverMessages;
    std::shared_ptr<CFeedHooks> m_spFeedHooks;
    CKtvPokerTableStateFeed m_stateFeed;
};

} // namespace ktvpokerlib
