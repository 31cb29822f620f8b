// The table module: construction, the table interface's answers and destruction. The loading chain, pings and
// connection are in CKtvPokerTableBaseLoading.cpp, the framework messages in CKtvPokerTableBaseMessages.cpp and
// the server messages in CKtvPokerTableBaseState.cpp.

#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/handinfo/CKtvPokerTableEquityGraph.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandRankingPopup.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandStrengthCtrl.h"
#include "pokerlib/table/handinfo/CKtvPokerTableInfoCtrl.h"
#include "pokerlib/ui/tabs/CKtvWindowsTilingPopup.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyBriefInfoPopup.h"
#include "pokerlib/ui/notifications/CKtvNotificationNudgeCtrl.h"
#include "pokerlib/table/background/CKtvPokerTableBackgroundCtrl.h"

#include <cstring>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBHandHistoryTable.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackPotBase.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"
#include "pokerlib/table/widgets/CKtvPokerTableActionHighlightBorder.h"
#include "pokerlib/table/widgets/CKtvPokerTableButtonsSideBar.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/chat/IKtvPokerTableChatService.h"
#include "pokerlib/table/module/CKtvPokerTableRules.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/promotions/CKtvPokerZumbraTableNudgeCtrl.h"
#include "pokerlib/ui/loadingscreen/CKtvLoadingScreen.h"

namespace ktvpokerlib {

namespace {

// Returns null when the service is not found. The void pointer is cast straight to T, so the
// service must hand out exactly the interface that T::IID names. The callers here keep the raw
// pointer and do not release it.
template <typename T>
T* LookUpService()
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(T::IID, &pService) ? static_cast<T*>(pService)
                                                                                    : nullptr;
}

} // namespace

// m_stateFeed is built from *m_spFeedHooks, so the hooks must stay declared before the feed in the
// class: members are initialised in declaration order, not in the order of this list. The services
// looked up below may be missing, so their pointers have to be tested before use.
CKtvPokerTableBase::CKtvPokerTableBase()
    : m_serverMessages([this] { PostToMainStage(ZRM_KTVPOKERLIB_TABLE_SERVER_MESSAGES_QUEUED, CKtvVariant()); }),
      m_spFeedHooks(MakeFeedHooks(*this)),
      m_stateFeed(AsHooks(*m_spFeedHooks))
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device object the table counts as a desktop one, which also picks the desktop
    // preloader.
    m_bDesktop = !pDevice || pDevice->GetDeviceType() == 1;
    m_strPreloaderDefPath = m_bDesktop ? "app:/assets/table/tablePreloader-Desktop.rdf.bin"
                                       : "app:/assets/table/tablePreloader.rdf.bin";
    m_pTablesManager = LookUpService<IKtvPokerTablesManager>();
    m_pSoundsManager = LookUpService<IKtvPokerSoundsManager>();
    m_pPromotionsService = LookUpService<IPromotionsHelperService>();
    void* pZentrixPromo = nullptr;
    // The provider items come from the promotions service, so that lookup has to be done first.
    // Each item pointer is set only when its query succeeds.
    if (m_pPromotionsService &&
        m_pPromotionsService->QueryProviderItem(IPromotionProviderItemZentrixPromo::IID, false, &pZentrixPromo))
        m_pZentrixPromoItem = static_cast<IPromotionProviderItemZentrixPromo*>(pZentrixPromo);
    void* pDailySpecials = nullptr;
    if (m_pPromotionsService &&
        m_pPromotionsService->QueryProviderItem(IDailySpecialsPromotionProviderItem::IID, false, &pDailySpecials))
        m_pDailySpecialsItem = static_cast<IDailySpecialsPromotionProviderItem*>(pDailySpecials);
    m_pChatService = LookUpService<IKtvPokerTableChatService>();
    m_pThemeService = LookUpService<IKtvAppGlobalThemeService>();
    m_spOneWindowModeManager = CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager();
    m_spCurrencyFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    if (m_pAppDB) {
        m_pTokenData = QueryAppDBTable<IKtvPokerTokenData>(*m_pAppDB);
        m_pHandHistoryTable = QueryAppDBTable<IKtvPokerDBHandHistoryTable>(*m_pAppDB);
        m_pLoyaltyTable = QueryAppDBTable<IKtvPokerDBLoyaltyFrTable>(*m_pAppDB);
        // An inactive loyalty table is dropped here, so the rest of the class needs only a null
        // test to know whether loyalty data can be used.
        if (m_pLoyaltyTable && !m_pLoyaltyTable->IsActive())
            m_pLoyaltyTable = nullptr;
    }
}

// The order counts: first whatever could still call into the table is ended (delayed calls, resize
// listener, pings), then the controls are released, and the stages go last because controls may
// still need them while they are destroyed.
CKtvPokerTableBase::~CKtvPokerTableBase()
{
    // Delayed calls first: a call running now finishes before the table goes, later ones do nothing.
    m_lifeToken.End();
    {
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        m_spWinningsDelay.reset();
        m_spPlayAgainDelay.reset();
        m_spLoadingWatchdog.reset();
        m_spDeferredResizeListener.reset();
    }
    // The window holds its listeners weakly (and may be gone already): releasing the resize listener ends it.
    m_spResizeListener.reset();
    StopPinging();
    DestroyUIComponents();
    // A secondary stage only this table still holds has left its window, which may be gone: the base must not ask
    // it for its window.
    if (spSecondaryStageHold && spSecondaryStageHold.use_count() == 1)
        m_pSecondaryStage = nullptr;
    // The table's own stages likewise: each taken off its window only while the window still holds it.
    for (std::shared_ptr<libzarn::IStage>* pspStage :
         {&m_spModalStageLandscape, &m_spAdditionalTypeStageLandscape, &m_spLayoutStageLandscape}) {
        // A count of 1 means this member is the last owner, so the window has already let the
        // stage go and is not asked for. With 2 or more the stage is taken off its window first,
        // and the reset below only gives up this table's share.
        if (*pspStage && pspStage->use_count() > 1)
            if (libzarn::IWindow* pWindow = (*pspStage)->GetWindowDevice())
                pWindow->RemoveStage(pspStage->get());
        pspStage->reset();
    }
}

// Each branch casts to the exact interface before storing the void pointer. With several base
// classes the addresses can differ, and the caller casts back to the interface it named, so
// storing plain "this" would give it a wrong pointer. Unknown ids and null arguments go on to the
// base class.
bool CKtvPokerTableBase::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IKtvPokerTable::IID) == 0) {
        *ppOut = static_cast<IKtvPokerTable*>(this);
        return true;
    }
    if (pszIID && ppOut && std::strcmp(pszIID, IKtvTileableGameModule::IID) == 0) {
        *ppOut = static_cast<IKtvTileableGameModule*>(this);
        return true;
    }
    return CKtvAppGameModuleBase::QueryInterface(pszIID, ppOut);
}

libzarn::CStage* CKtvPokerTableBase::GetValidGameModuleMainStage()
{
    return GetTableGameStage();
}

// Hands out a copy, so the caller can keep it without a lock; a later SetTableID does not show in
// it.
IKtvPokerTable::CPokerTableParameters CKtvPokerTableBase::GetTableParameters() const
{
    return m_spParameters.Copy();
}

// Takes the parameters and both stages under the handlers' lock, so they belong to the same moment
// with regard to the message handlers. The mutex is recursive, so a handler already holding it can
// call this too.
CKtvPokerTableBase::SHeldView CKtvPokerTableBase::GetHeldView()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
    return {GetTableParameters(), GetLayoutStage(), GetModalStage()};
}

// The string is copied inside Read, so no pointer into the parameters gets out. Without parameters
// the result is an empty string.
TKtvString<char> CKtvPokerTableBase::GetTableInstance() const
{
    return m_spParameters.Read([](const Parameters* pParams) { return pParams ? pParams->m_strInstance : Str(); });
}

// Null until the table has parameters, even if the feed already holds a state. Callers must test
// the result, as GetCurrentTableType and FormatMoney do.
CKtvPokerDataTableState* CKtvPokerTableBase::GetCurrentTableState()
{
    return m_spParameters ? m_stateFeed.GetState() : nullptr;
}

ePokerTableTypes CKtvPokerTableBase::GetCurrentTableType()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    return pState ? static_cast<ePokerTableTypes>(pState->GetTableType()) : POKER_TABLE_TYPE_NONE;
}

bool CKtvPokerTableBase::IsSpectatingTable()
{
    return m_spParameters.Read(
        [](const Parameters* pParams) { return pParams && CKtvPokerTableRules::IsSpectatingTable(*pParams); });
}

bool CKtvPokerTableBase::IsReplayerTable()
{
    return false;
}

bool CKtvPokerTableBase::IsPotLimitGameType()
{
    return m_spParameters.Read(
        [](const Parameters* pParams) { return pParams && CKtvPokerTableRules::IsPotLimitGameType(*pParams); });
}

bool CKtvPokerTableBase::IsTableActionSkipped()
{
    return m_stateFeed.IsTableActionSkipped();
}

int64_t CKtvPokerTableBase::GetCachedHandBigBlindValue()
{
    return m_stateFeed.GetCachedHandBigBlindValue();
}

bool CKtvPokerTableBase::IsChipCountTable() const
{
    return m_spParameters && CKtvPokerTableRules::IsChipCountTable(*m_spParameters);
}

// The table supplies the cached settings, whether it counts in chips, and its own big-blind
// toggle; the decision itself is made in CKtvPokerTableRules.
bool CKtvPokerTableBase::IsShowValuesInBBUnits(bool bIgnoreToggle)
{
    return CKtvPokerTableRules::IsShowValuesInBBUnits(&m_settingsCache, IsChipCountTable(), m_bBigBlindToggle,
                                                      bIgnoreToggle);
}

// Points at a member of the table, so it must not be kept beyond the table's life.
CKtvPokerTableSettingsCache* CKtvPokerTableBase::GetCachedSettings()
{
    return &m_settingsCache;
}

// True means only that the index exists; the container in that slot may still be null. With 6
// containers, seats 0 to 5 are accepted, while -1 and 6 return false and leave spOut untouched.
bool CKtvPokerTableBase::GetPlayerContainer(int nSeat, std::shared_ptr<CKtvPokerTablePlayerContainer>& spOut)
{
    if (nSeat < 0 || static_cast<size_t>(nSeat) >= m_vecPlayerContainers.size())
        return false;
    spOut = m_vecPlayerContainers[static_cast<size_t>(nSeat)];
    return true;
}

// Unlike the lookup by seat, success here always gives a real container. The empty alias is
// refused first because it would otherwise match a container whose alias is empty.
bool CKtvPokerTableBase::GetPlayerContainer(const TKtvString<char>& strAlias,
                                            std::shared_ptr<CKtvPokerTablePlayerContainer>& spOut)
{
    if (strAlias.empty())
        return false;
    for (const auto& spContainer : m_vecPlayerContainers) {
        if (spContainer && spContainer->GetPlayerAlias() == strAlias) {
            spOut = spContainer;
            return true;
        }
    }
    return false;
}

libzarn::CStage* CKtvPokerTableBase::GetTableGameStage()
{
    return ActiveGameStage();
}

// GetValidGameModuleMainStage and GetTableGameStage both end here, so the stage they return
// follows the current orientation and should be asked for again rather than stored.
libzarn::CStage* CKtvPokerTableBase::ActiveGameStage() const
{
    return CurrentOrientationStage();
}

// The window is raised in either case; the message to the main stage is added only when a
// one-window mode manager exists.
void CKtvPokerTableBase::CallForPriorityAction()
{
    if (m_spOneWindowModeManager)
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_PRIORITY_ACTION, CKtvVariant(GetTableInstance()));
    if (libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr)
        pWindow->BringToTop(true);
}

bool CKtvPokerTableBase::IsActionRequired()
{
    // Relaxed order makes the flag itself atomic and nothing more: a reader that sees true cannot
    // conclude that other fields written before it are visible to its thread.
    return m_bActionRequired.load(std::memory_order_relaxed);
}

// Returns a reference to the member, so a caller that needs the position later should copy it.
const libzarn::TPoint<int>& CKtvPokerTableBase::GetDealFromPos()
{
    return m_ptDealFrom;
}

int32_t CKtvPokerTableBase::GetUsedSeatsCountConfiguration()
{
    return m_nSeatConfiguration;
}

// Only collects what the rules need to know about this table; the text is made in
// CKtvPokerTableRules::FormatMoney. It also works before a state or parameters exist, with the
// tournament and railing flags then false.
TKtvString<char> CKtvPokerTableBase::FormatMoney(int64_t nAmount, eMoneyFormat eFormat, eSpecialChipsFormat eSpecial)
{
    CKtvPokerTableRules::SMoneyContext context;
    context.bChipCountTable = IsChipCountTable();
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    context.bStateTournament = pState && pState->IsTournamentTable();
    context.bRailing = m_spParameters && m_spParameters->m_bRailing;
    // False means the toggle is not ignored, so amounts follow the player's current choice of
    // unit.
    context.bShowInBB = IsShowValuesInBBUnits(false);
    context.nCachedBigBlind = GetCachedHandBigBlindValue();
    // The formatter is lent for this call only; m_spCurrencyFormatter keeps the ownership.
    context.pFormatter = m_spCurrencyFormatter.get();
    return CKtvPokerTableRules::FormatMoney(context, nAmount, eFormat, eSpecial);
}

void CKtvPokerTableBase::SetLocalPlayerAlertSoundAllowability(bool bAllowed)
{
    m_bLocalPlayerAlertSoundAllowed = bAllowed;
}

// Asking uses the permission up: exchange returns the old value and clears it in one step. After
// it has been set once, the first call gets true and the next false, and of two threads asking
// together only one gets true. Do not call it just to look.
bool CKtvPokerTableBase::CheckChipsSoundAllowability()
{
    return m_bChipsSoundAllowed.exchange(false);
}

// Used up by asking, as for the chips, but with a flag of its own, so a chip sound does not take
// the permission of a card sound.
bool CKtvPokerTableBase::CheckCardsSoundAllowability()
{
    return m_bCardsSoundAllowed.exchange(false);
}

// The layer is a member, so the pointer is never null but ends with the table.
CKtvOneTouchCloseUILayer* CKtvPokerTableBase::GetOneTouchCloseLayer()
{
    return &m_oneTouchCloseLayer;
}

bool CKtvPokerTableBase::IsMttRebuyAvailable()
{
    return false;
}

bool CKtvPokerTableBase::IsMttAddonAvailable()
{
    return false;
}

// Leaves *ppOut untouched, as does GetMttAddonData, so a caller must test the result before
// reading the pointer.
bool CKtvPokerTableBase::GetMttRebuyData(SMttTableRebuyAddonData** /*ppOut*/)
{
    return false;
}

bool CKtvPokerTableBase::GetMttAddonData(SMttTableRebuyAddonData** /*ppOut*/)
{
    return false;
}

// False without parameters. A true answer also makes IsAvatarVisible return true whatever the
// settings say.
bool CKtvPokerTableBase::IsMttJpPkoTable()
{
    return m_spParameters.Read([](const Parameters* pParams) { return pParams && pParams->m_bMysteryProgressive; });
}

bool CKtvPokerTableBase::IsCashGameRebuyAvailableByPlayerStack()
{
    return false;
}

bool CKtvPokerTableBase::GetCashGameAutoTopUpEnabled()
{
    return false;
}

// The value is ignored, in keeping with GetCashGameAutoTopUpEnabled, which returns false in any
// case.
void CKtvPokerTableBase::SetCashGameAutoTopUpEnabled(bool /*bEnabled*/) {}

int32_t CKtvPokerTableBase::GetDealHeroHandCardsFaceDownMode()
{
    return m_nHeroFaceDownMode;
}

// The hero is taken to sit in the first container, which does not hold for a spectator. The empty
// test must come before front(), which is undefined on an empty vector.
bool CKtvPokerTableBase::IsHeroPlayerHandCardDealtFaceDown()
{
    if (IsSpectatingTable() || m_vecPlayerContainers.empty() || !m_vecPlayerContainers.front())
        return false;
    return m_vecPlayerContainers.front()->IsPlayerHandCardDealtFaceDown();
}

// Expects 3, 4 or 5 for flop, turn and river. With a drawn board, any number other than 3 or 4 is
// answered as the river.
bool CKtvPokerTableBase::IsBoardStreetDealt(size_t nCards)
{
    // A felt without a drawn board (no deck definitions) answers from the table state's board.
    if (m_spBoardCards && m_spBoardCards->GetCardDeck())
        return nCards == 3   ? m_spBoardCards->IsFlopCardsDealt()
               : nCards == 4 ? m_spBoardCards->IsTurnCardDealt()
                             : m_spBoardCards->IsRiverCardDealt();
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const size_t nBoard = pState ? pState->GetTableCards().size() : 0;
    // With 4 cards in the state, flop and turn are dealt and the river is not. A list of more than
    // 5 cards is not taken as a board, so every street answers false.
    return nBoard >= nCards && nBoard <= 5;
}

bool CKtvPokerTableBase::IsFlopCardsDealt()
{
    return IsBoardStreetDealt(3);
}

bool CKtvPokerTableBase::IsTurnCardDealt()
{
    return IsBoardStreetDealt(4);
}

bool CKtvPokerTableBase::IsRiverCardDealt()
{
    return IsBoardStreetDealt(5);
}

// One of three reasons is enough: the configuration, the player's setting or the table's kind. The
// configuration counts only as a real boolean, so a number 1 or a text "true" under that key has
// no effect.
bool CKtvPokerTableBase::IsAvatarVisible()
{
    const CKtvVariant* pAlways = m_varAdditionalCommonConfig.GetType() == CKtvVariant::Type::MAP
                                     ? m_varAdditionalCommonConfig.GetFromMap("avatarAlwaysVisible")
                                     : nullptr;
    return (pAlways && pAlways->GetType() == CKtvVariant::Type::BOOL && pAlways->AsBool()) ||
           m_settingsCache.GetShowAvatarsEnabled() || IsMttJpPkoTable();
}

ePokerTableTypes CKtvPokerTableBase::GetPokerTableType()
{
    return POKER_TABLE_TYPE_NONE;
}

bool CKtvPokerTableBase::CanCloseQueuedTable()
{
    // A logout asks from the main thread: only the ids the rule reads are copied.
    Parameters params;
    // Read passes on the lambda's result, so a table without parameters refuses to close. The rule
    // sees defaults in all fields not copied here; if it comes to read another field, that field
    // has to be added to this copy.
    if (!m_spParameters.Read([&params](const Parameters* pParams) {
            if (pParams) {
                params.m_nSngId = pParams->m_nSngId;
                params.m_nCashGameId = pParams->m_nCashGameId;
            }
            return pParams != nullptr;
        }))
        return false;
    // The id comes from the table's own member, not from the parameters.
    params.m_uTableId = m_uTableId;
    return CKtvPokerTableRules::CanCloseQueuedTable(params);
}

bool CKtvPokerTableBase::CanCloseOpenedNotInQueueTable()
{
    return true;
}

// Without a state the table type is passed as -1, and the parameters may be null; the rule has to
// cope with both.
bool CKtvPokerTableBase::GetPromotionServiceFilter(SPromotionServiceFilter& filter)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    return CKtvPokerTableRules::FillPromotionServiceFilter(m_spParameters.get(), pState ? pState->GetTableType() : -1,
                                                           filter);
}

// Zero and the id already held are ignored, so repeated calls post nothing. Going from 0 to 500
// updates the member, then the parameters, then posts the message; a second call with 500 returns
// at once. The message comes last so that its handler finds the new id in both places.
void CKtvPokerTableBase::SetTableID(uint64_t uTableId)
{
    if (uTableId == 0 || uTableId == m_uTableId)
        return;
    m_uTableId = uTableId;
    // The panels send their requests with the parameters' id: a table opened by the seat queue learns it here.
    m_spParameters.Update([uTableId](Parameters& changed) { changed.m_uTableId = uTableId; });
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_ID_SET, CKtvVariant(static_cast<unsigned long long>(uTableId)));
}

bool CKtvPokerTableBase::CanTableHandleAllScopedNotifyEvents()
{
    return m_settingsCache.GetTableShowAllNotifications();
}

bool CKtvPokerTableBase::CanDestroy()
{
    return OnGameExitAttempt(true);
}

// Swapping leaves the members empty before any of the objects is destroyed, so a handler that gets
// the lock afterwards finds no half-destroyed seat. A second call finds everything empty and does
// nothing more.
void CKtvPokerTableBase::DestroyUIComponents()
{
    // The window's message thread may be handing the table a message, which reaches the seats and the action
    // panel under the handlers' lock: they are taken out under it, and released once it is let go. The message box
    // belongs to the game-module base, which still shows the closing table's last answers with it.
    std::vector<std::shared_ptr<CKtvPokerTablePlayerContainer>> vecSeats;
    // These locals live until the closing brace and are destroyed in reverse order of declaration:
    // the promotions view first and the seats last, all after the overlay controls reset further
    // down.
    std::vector<std::shared_ptr<CKtvPokerTableChipStackPotBase>> vecPots;
    std::shared_ptr<CKtvPokerTablePlayerActionUI> spActionUI;
    std::shared_ptr<CKtvPokerTableCardsContainer> spBoardCards;
    std::shared_ptr<CKtvPokerSystemNotificationsPopup> spToasts;
    std::shared_ptr<CKtvWindowsTilingPopup> spTiling;
    std::shared_ptr<CKtvNotificationNudgeCtrl> spNudge;
    std::shared_ptr<CKtvPokerLoyaltyBriefInfoPopup> spLoyaltyPopup;
    std::shared_ptr<CKtvPrizeDropPromoTableWinPopup> spPrizeDropPopup;
    std::shared_ptr<CKtvPrizeDropPromoTableAnimation> spPrizeDropAnimation;
    // The promotions window's pages take its stage's lock as they go, so the window goes while its stage is there.
    std::shared_ptr<CCombinedPromotionsView> spPromotionsView;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
        vecSeats.swap(m_vecPlayerContainers);
        vecPots.swap(m_vecPots);
        {
            // The action panel has a mutex of its own, taken here inside the handlers' lock. Code
            // that needs both must take them in this order, or two threads could block each other.
            std::lock_guard<std::mutex> panelLock(m_mtxActionPanel);
            spActionUI.swap(m_spActionUI);
        }
        spBoardCards.swap(m_spBoardCards);
        spToasts.swap(m_spSystemNotificationsPopup);
        spTiling.swap(m_spTilingPopup);
        spNudge.swap(m_spNotificationNudge);
        spLoyaltyPopup.swap(m_spLoyaltyBriefInfoPopup);
        spPrizeDropPopup.swap(m_spPrizeDropPopup);
        spPrizeDropAnimation.swap(m_spPrizeDropAnimation);
        spPromotionsView.swap(m_spCombinedPromotionsView);
    }
    // The overlay controls, in the order they are let go; the features still to come have none to release.
    m_spMainSlideMenu.reset();
    m_spSideBar.reset();
    m_spBingoBoardPopup.reset();
    m_spInfoCtrl.reset();
    m_spHandStrengthCtrl.reset();
    m_spHandRankingPopup.reset();
    m_spEquityGraph.reset();
    m_spLeaveSitOutUI.reset();
    // The flag is cleared before the control it speaks for; the other way round, there would be a
    // moment when it still says "made" with no control behind it.
    m_bAuxTabControlMade.store(false, std::memory_order_release);
    m_spAuxTabControl.reset();
    m_spDisconnectionView.reset();
    m_spPromotionWidget.reset();
    m_spLoyaltyWidget.reset();
    m_spClock.reset();
    m_spActionHighlightBorder.reset();
    m_vecCIPWidgets.clear();
    m_spZumbraTableNudge.reset();
    m_spChatPopup.reset();
    m_spHandHistoryPopup.reset();
    {
        // If this is the last reference, the popup is destroyed while the mutex is held. The mutex
        // is not recursive, so the popup's destruction must not come back to code that locks it.
        std::lock_guard<std::mutex> pointerLock(m_mutexHUDStatsPopupRef);
        m_spHUDStatsPopup.reset();
    }
    m_spHUDHoverInfoBox.reset();
    // The objects found on the stages, which the stages keep.
    m_spGameGroup.reset();
    m_spTotalPotLabel.reset();
    // A plain pointer that no reset clears, so it is set to null by hand together with the label.
    m_pTotalPotText = nullptr;
    m_spChatOpenButton.reset();
    m_spRabbitHuntManualButton.reset();
    m_spRabbitHuntTimer.reset();
    m_spMainMenuButton.reset();
    m_spExitButton.reset();
    m_spSitInButton.reset();
    m_spBackgroundCtrl.reset();
    m_spTimeBankButton.reset();
    m_spLoadingScreen.reset();
}

// Without a main stage the message is lost, not kept for later: SetTableID called before the stage
// exists changes the id, but nobody is told.
void CKtvPokerTableBase::PostToMainStage(int nMessageId, const CKtvVariant& payload)
{
    if (m_pMainStage)
        m_pMainStage->PostFrameworkMessage(nMessageId, payload);
}

// Goes through CBoss to the whole framework, whereas PostToMainStage addresses only this table's
// stage. Without a CBoss instance nothing is sent.
void CKtvPokerTableBase::Broadcast(int nMessageId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nMessageId, payload);
}

} // namespace ktvpokerlib
