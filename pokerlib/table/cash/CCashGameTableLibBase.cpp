#include "pokerlib/table/cash/CCashGameTableLibBase.h"

#include <algorithm>

#include "framework/animation/IJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPrizeDropPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/cash/CashTableMessageIds.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/CKtvLastPlayedGamesRecord.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

CCashGameTableLibBase::CCashGameTableLibBase()
{
    m_strTableDefPath = m_bDesktop ? "app:/assets/table/cashGameTable-Desktop.rdf.bin"
                                   : "app:/assets/table/cashGameTable.rdf.bin";
    m_bAutoTopUpAllowed = !CKtvPokerLibHelpersCollection::IsCurrentJurisdictionExcludedByAppConfig(
        kAutoTopUpExclusionKey);
    void* pPrizeDrop = nullptr;
    if (m_pPromotionsService &&
        m_pPromotionsService->QueryProviderItem(IPrizeDropPromotionProviderItem::IID, false, &pPrizeDrop))
        m_pPrizeDropProviderItem = static_cast<IPrizeDropPromotionProviderItem*>(pPrizeDrop);
    void* pDailySpecials = nullptr;
    if (m_pPromotionsService &&
        m_pPromotionsService->QueryProviderItem(IDailySpecialsPromotionProviderItem::IID, false, &pDailySpecials))
        m_pDailySpecialsItem = static_cast<IDailySpecialsPromotionProviderItem*>(pDailySpecials);
}

CCashGameTableLibBase::~CCashGameTableLibBase()
{
    m_spBuyInPopup.reset();
}

CKtvPokerTableBase::Str CCashGameTableLibBase::TableInstance() const
{
    return m_spParameters ? m_spParameters->m_strInstance : Str();
}

long long CCashGameTableLibBase::JugglerNow() const
{
    libzarn::IJuggler* pJuggler = WindowJuggler();
    return pJuggler ? pJuggler->GetElapsedTime() : 0;
}

bool CCashGameTableLibBase::HeroBalance(int64_t& llBalance)
{
    llBalance = 0;
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const auto spHero = pState ? pState->GetLocalPlayerData() : nullptr;
    if (!spHero)
        return false;
    llBalance = spHero->GetBalance();
    return true;
}

int CCashGameTableLibBase::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (IsClosing())
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
        if (!IsValidStageInFrameworkMessageForHandling(pSender))
            return -1;
        if (HandleOwnMessageBefore(pSender, nMessageId, payload) == 0)
            return 0;
    }
    if (CKtvPokerTableBase::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
    return pSender ? HandleOwnMessageAfter(pSender, nMessageId, payload) : -1;
}

int CCashGameTableLibBase::HandleOwnMessageBefore(libzarn::IDisplayObject* pSender, int nMessageId,
                                                  const CKtvVariant& payload)
{
    if (!pSender) {
        if (nMessageId == ZRM_KTVPOKERLIB_TABLE_STAGE_STATE_CHANGED)
            HandleStageStateChanged(payload);
        else if (nMessageId == ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED && m_nDailySpecialsEventId > 0 &&
                 dbread::Int64(dbread::Find(payload, "eventId"), 0) == m_nDailySpecialsEventId)
            UpdateDailySpecialsLeader();
        return -2;
    }
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_CASH_BUYIN_CONFIRMED:
        m_bBuyInProceeding = true;
        break;
    case ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD:
        m_bAutoTopUpDone = ProceedWithAutoTopUp();
        break;
    case libzarn::ZRM_MOUSE_WHEEL:
        if (m_spBuyInPopup && m_spBuyInPopup->GetVisible() &&
            m_spBuyInPopup->OnMessage(pSender, nMessageId, payload) == 0)
            return 0;
        break;
    default:
        break;
    }
    return -2;
}

void CCashGameTableLibBase::HandleStageStateChanged(const CKtvVariant& payload)
{
    // Another table's hand end neither tops this table up nor clears its marks: a buy-in in flight here stays
    // blocked until this table's own hand ends.
    const CKtvVariant* pInstance = dbread::Find(payload, "instance");
    if (!pInstance || dbread::String(pInstance) != TableInstance())
        return;
    if (!m_bAutoTopUpDone)
        ProceedWithAutoTopUp();
    m_bAutoTopUpDone = false;
    m_bBuyInProceeding = false;
}

int CCashGameTableLibBase::HandleOwnMessageAfter(libzarn::IDisplayObject* /*pSender*/, int nMessageId,
                                                 const CKtvVariant& payload)
{
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY:
        if (IsPreloading())
            OnGameLoadedAndReady();
        break;
    case ZRM_KTVPOKERLIB_CASH_TABLE_REBUY:
        if (m_spBuyInPopup)
            m_spBuyInPopup->Show(true);
        break;
    case ZRM_KTVPOKERLIB_CASH_INITIAL_BUYIN_OK:
        UpdateZumbraTableNudgeVisibility();
        break;
    case ZRM_KTVPOKERLIB_CASH_INITIAL_BUYIN:
        OnHandleInitialBuyInResponseOk(payload);
        break;
    case ZRM_KTVPOKERLIB_TABLE_BALANCE_POPUP_SHOW:
        ShowBalancePopup();
        return 0;
    default:
        break;
    }
    return -1;
}

void CCashGameTableLibBase::ShowBalancePopup()
{
    if (!m_spBuyInPopup)
        return;
    int64_t llBalance = 0;
    if (HeroBalance(llBalance))
        m_spBuyInPopup->SetPlayerStackValue(llBalance);
    m_spBuyInPopup->Show(true);
}

bool CCashGameTableLibBase::IsTopUpPending()
{
    if (m_bTopUpInFlight && JugglerNow() - m_llTopUpSentMs >= kTopUpPendingMs)
        m_bTopUpInFlight = false;
    return m_bTopUpInFlight;
}

int64_t CCashGameTableLibBase::ResolveInitialBuyIn()
{
    if (m_llInitialBuyIn <= 0 && m_spBuyInPopup)
        m_llInitialBuyIn = m_spBuyInPopup->GetInitialBuyinValueInCents();
    if (m_llInitialBuyIn <= 0 && m_pTablesManager)
        m_llInitialBuyIn = m_pTablesManager->GetStoredTempCashGameInitialBuyInValueByInstance(TableInstance());
    return m_llInitialBuyIn;
}

bool CCashGameTableLibBase::ProceedWithAutoTopUp()
{
    if (!m_bAutoTopUpAllowed || !m_bAutoTopUpEnabled || m_bBuyInProceeding || IsTopUpPending())
        return false;
    int64_t llStack = 0;
    HeroBalance(llStack);
    int64_t llMax = 0;
    if (m_spBuyInPopup) {
        if (llStack > 0)
            m_spBuyInPopup->SetPlayerStackValue(llStack);
        m_spBuyInPopup->RefreshLimits();
        llMax = m_spBuyInPopup->GetCentsMaxAllowed();
    }
    if (ResolveInitialBuyIn() <= 0)
        return false;
    const int64_t llAmount = std::min(llMax, m_llInitialBuyIn - llStack);
    if (llAmount <= 0 || !m_spParameters)
        return false;
    if (!pokerapi::Buyin(m_spParameters->m_uTableId, m_spParameters->m_strInstance, m_spParameters->m_strTableJid,
                         llAmount))
        return false;
    m_bTopUpInFlight = true;
    m_llTopUpSentMs = JugglerNow();
    PostToMainStage(ZRM_KTVPOKERLIB_CASH_AUTO_TOPUP, CKtvVariant(static_cast<long long>(llAmount)));
    return true;
}

bool CCashGameTableLibBase::IsCashGameRebuyAvailableByPlayerStack()
{
    if (m_llMaxBuyIn <= 0 && m_pAppDB && m_spParameters) {
        __SCashGameDBTableRecord__ record;
        auto* pTable = QueryAppDBTable<IKtvPokerDBCashGamesTable>(*m_pAppDB);
        if (pTable && pTable->GetCashGameRecord(static_cast<uint32_t>(m_spParameters->m_nCashGameId), record))
            m_llMaxBuyIn = record.m_llMaxBuyIn;
    }
    int64_t llBalance = 0;
    return HeroBalance(llBalance) && m_llMaxBuyIn > llBalance;
}

void CCashGameTableLibBase::OnHandleInitialBuyInResponseOk(const CKtvVariant& /*payload*/)
{
    OnStoreLastPlayedGameInformation();
}

void CCashGameTableLibBase::OnStoreLastPlayedGameInformation()
{
    // The lobby's recently played cash games: this game first.
    if (m_spParameters)
        CKtvLastPlayedGamesRecord::Store(CKtvPokerLibHelpersCollection::GetDBTableUserSettings().get(), "lastPlayedCG",
                                         m_spParameters->m_nCashGameId,
                                         static_cast<uint64_t>(CDateTimeUtil::GetTimestamp()));
}

void CCashGameTableLibBase::OnCreateTableLayout()
{
    m_settingsCache.Update(nullptr);
    m_bAutoTopUpEnabled = m_settingsCache.GetAutoTopUpToInitialBuyinInCashGamesEnabled();
    CKtvPokerTableBase::OnCreateTableLayout();
}

void CCashGameTableLibBase::OnGameLoadedAndReady()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (IsPreloading() && (!pState || pState->GetHandID() == 0) && m_pLangLocalizer)
        ShowCentredNotificationPanel(m_pLangLocalizer->GetText("table.seatedWhenHandEnds", true));
    // The table follows the leader of the daily-specials event its cash game belongs to.
    if (m_pDailySpecialsItem && m_spParameters && m_nDailySpecialsEventId <= 0)
        m_nDailySpecialsEventId = m_pDailySpecialsItem->RegisterCashGamesLeaderDataUpdatesPossibleSubscriber(
            m_spParameters->m_strInstance, m_spParameters->m_nCashGameId);
    CKtvPokerTableBase::OnGameLoadedAndReady();
}

void CCashGameTableLibBase::ReconfigurePlayers(int32_t nSeatsCount)
{
    CKtvPokerTableBase::ReconfigurePlayers(nSeatsCount);
    UpdateDailySpecialsLeader();
}

void CCashGameTableLibBase::UpdateDailySpecialsLeader()
{
    if (!m_pDailySpecialsItem || m_nDailySpecialsEventId <= 0)
        return;
    TKtvString<char> strAlias;
    int64_t llAmount = 0;
    if (!m_pDailySpecialsItem->GetEventLeaderData(m_nDailySpecialsEventId, strAlias, llAmount))
        strAlias.clear();
    for (const auto& spSeat : m_vecPlayerContainers)
        if (spSeat)
            spSeat->ShowDailySpecialsPromoLeaderIndicatorByPlayerAlias(strAlias);
}

void CCashGameTableLibBase::OnStartTableDataLoading()
{
    CKtvPokerTableBase::OnStartTableDataLoading();
    if (m_pPrizeDropProviderItem)
        m_pPrizeDropProviderItem->RequestLoadAssetsGroup("");
}

void CCashGameTableLibBase::CreateModalStageUIElements(libzarn::CStage* pStage)
{
    CKtvPokerTableBase::CreateModalStageUIElements(pStage);
    CreateBuyInPopupInstance();
}

void CCashGameTableLibBase::CreateBuyInPopupInstance()
{
    libzarn::IStage* pModal = GetActiveModalStageByCurrentOrientation();
    const auto spContainer = pModal ? FindLayoutObject(pModal, "cashGameBuyInPopup") : nullptr;
    if (!spContainer)
        return;
    std::shared_ptr<CKtvPokerCashGameBuyInPopup> spPopup = MakeBuyInPopup();
    if (!spPopup || !spPopup->Create(spContainer, &m_objModuleDef))
        return;
    m_spBuyInPopup = spPopup;
    RegisterCommonUIView(spPopup, TABLE_STAGE_MODAL);
    RegisterMessageHandlerUIElement(spPopup);
}

std::shared_ptr<CKtvPokerCashGameBuyInPopup> CCashGameTableLibBase::MakeBuyInPopup()
{
    return std::make_shared<CKtvPokerCashGameBuyInPopup>(this);
}

void CCashGameTableLibBase::UpdateStageState()
{
    CKtvPokerTableBase::UpdateStageState();
    int64_t llBalance = 0;
    if (m_spBuyInPopup && HeroBalance(llBalance))
        m_spBuyInPopup->SetPlayerStackValue(llBalance);
}

void CCashGameTableLibBase::OnConfirmedGameExitRequest(bool bExiting)
{
    if (IsClosing())
        return;
    if (m_pDailySpecialsItem && m_nDailySpecialsEventId > 0 && m_spParameters && !m_spParameters->m_strInstance.empty()) {
        m_pDailySpecialsItem->UnregisterCashGamesLeaderDataUpdatesPossibleSubscriber(m_spParameters->m_strInstance);
        m_nDailySpecialsEventId = 0;
    }
    // Still waiting for a seat: the instance leaves the seat queue.
    if (m_spParameters && !m_spParameters->m_strInstance.empty() && !m_bLeftServer && m_uTableId == 0)
        pokerapi::JoinTables({}, m_spParameters->m_strInstance);
    CKtvPokerTableBase::OnConfirmedGameExitRequest(bExiting);
}

} // namespace ktvpokerlib
