/*
 * Prepares a buy-in popup for a game queue and adapts its layout to the kind of game. Create reads
 * the configuration, binds the display objects and stores the stage last; without that stage Open
 * does nothing. Open resets the state of the previous opening, then UpdateSelectedGameFilters
 * fetches the queue record and the matching filter entry, on which the layout and game type steps
 * rely. The container is made visible at the end, when its content is in place. The static helpers
 * turn amounts and table limits into values to display and use no members.
 */
#include "pokerlib/ui/buyin/CZentrixBuyInPopup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/CTournamentTicketDBTableRecord.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/services/promotions/IDailySpecialsPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/SPromotionServiceFilter.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/ui/buyin/CBuyInPopupSteps.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopupGameTypeSelectorDataProvider.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using viewlookups::QueryTable;
using viewlookups::QueryService;
using viewlookups::AsText;
using viewlookups::SetVisible;

// Objects are found on the stage by full name, the container ID followed by the suffix: a
// container "Popup" has its play button under "PopupButtonPlay".
libzarn::IDisplayObject* Child(libzarn::IStage* pStage, const TKtvString<char>& strPrefix, const std::string& strSuffix)
{
    return pStage->GetDisplayObject(std::string(strPrefix.c_str()) + strSuffix);
}

// Falls back to landscape when there is no device object.
int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// An exact comparison of text. With no tags the answer is false.
bool HasTag(const CZentrixBuyInPopup::Tags& vecTags, const TKtvString<char>& strTag)
{
    return std::any_of(vecTags.begin(), vecTags.end(), [&](const std::shared_ptr<CKtvVariant>& spTag) {
        return dbread::String(spTag.get()) == strTag;
    });
}

// A filter entry matches the queue when its game (if any) is the queue's and all its tags (if any) are the
// queue's own.
bool FilterMatches(const CKtvVariant& filter, const CKtvPokerSNGQueueRecord& record, const CZentrixBuyInPopup::Tags& vecOwn)
{
    if (!dbread::IsMap(&filter))
        return false;
    const CKtvVariant* pGame = dbread::Find(filter, "game");
    if (pGame && dbread::String(pGame) != record.GetGame())
        return false;
    const CKtvVariant* pTags = dbread::Find(filter, "tags");
    // A missing tag list matches, and so does an empty one. Tags of the queue that the filter does
    // not name do no harm: a filter with "a" accepts a queue with "a" and "b", while one with "a"
    // and "c" rejects it. An entry with neither key matches every queue.
    if (!dbread::IsVector(pTags))
        return true;
    return std::all_of(pTags->AsVector().begin(), pTags->AsVector().end(),
                       [&](const std::shared_ptr<CKtvVariant>& spTag) { return HasTag(vecOwn, dbread::String(spTag.get())); });
}

} // namespace

// Services and tables may be unavailable, which leaves their pointers null. Code that uses them
// has to check, as Open does for the tickets table and the promotions service.
CZentrixBuyInPopup::CZentrixBuyInPopup()
{
    m_pCurrencyFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pLangLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    m_pTablesManager = QueryService<IKtvPokerTablesManager>();
    m_allowance.SetService(QueryService<IKtvPokerJurisdictionService>());
    m_pPromotionsHelperService = QueryService<IPromotionsHelperService>();
    if (m_pPromotionsHelperService) {
        void* pItem = nullptr;
        if (m_pPromotionsHelperService->QueryProviderItem(IDailySpecialsPromotionProviderItem::IID, false, &pItem))
            m_pDailySpecialsItem = static_cast<IDailySpecialsPromotionProviderItem*>(pItem);
    }
    m_spAppDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pSNGQueuesTable = QueryTable<IKtvPokerDBSNGQueuesTable>(m_spAppDB);
    m_pUserSettingsTable = QueryTable<IKtvCommonDBUserSettingsTable>(m_spAppDB);
    m_pTournamentTicketsTable = QueryTable<IKtvPokerDBTournamentTicketsTable>(m_spAppDB);
    m_pTokenData = QueryTable<IKtvPokerTokenData>(m_spAppDB);
    m_pBalanceTable = QueryTable<IKtvPokerDBBalanceTable>(m_spAppDB);
    m_pAppConfigTable = QueryTable<IKtvCommonDBAppConfigTable>(m_spAppDB);
}

CZentrixBuyInPopup::~CZentrixBuyInPopup()
{
    // Destroying the selector takes a stage lock again, nested in this one. The stage pointer is
    // still null if Create did not succeed, so the lock has to accept null.
    CKtvStageLock lock(m_pStage);
    m_pAvatarSelector.reset();
    m_spGameTypeSelectorProvider.reset();
}

// Multiplies the buy-in by the multiplier, rounds halves upwards and clamps to the 64-bit range. A
// multiplier of 0 counts as 1000, so a buy-in of 500 gives 500000.
int64_t CZentrixBuyInPopup::PrizepoolValue(int64_t nBuyIn, float fMaxMultiplier)
{
    const float fMultiplier = fMaxMultiplier == 0.0f ? 1000.0f : fMaxMultiplier;
    constexpr double EXACT_FLOAT_LIMIT = 16777216.0;
    const double dProduct = static_cast<double>(nBuyIn) * static_cast<double>(fMultiplier);
    // An infinite multiplier with a buy-in of 0 gives NaN, as does a NaN multiplier. NaN fails all
    // range checks below, and converting it to an integer would be undefined.
    if (std::isnan(dProduct))
        return 0;
    // Below 2^24 a float holds each whole number exactly, so float arithmetic is enough here: 5
    // times 1.5 is 7.5 and becomes 8.
    if (std::fabs(dProduct) < EXACT_FLOAT_LIMIT)
        return static_cast<int64_t>(std::floor(static_cast<float>(nBuyIn) * fMultiplier + 0.5f));
    constexpr double LIMIT = 9223372036854775808.0;
    const double dWhole = std::trunc(static_cast<double>(fMultiplier));
    // A whole multiplier is multiplied as integers, which stays exact where a double would lose
    // digits beyond 2^53. For example 20000 times 1000 is 20000000, above the float limit, and is
    // computed here. The check against 2^63 keeps the cast defined.
    if (dWhole == fMultiplier && std::fabs(dWhole) < LIMIT) {
        int64_t nProduct = 0;
        if (!__builtin_mul_overflow(nBuyIn, static_cast<int64_t>(dWhole), &nProduct))
            return nProduct;
        // On overflow neither factor is 0, so their signs alone tell which end of the range to
        // return.
        return (nBuyIn < 0) != (dWhole < 0) ? std::numeric_limits<int64_t>::min()
                                             : std::numeric_limits<int64_t>::max();
    }
    // Large products with a fractional multiplier end here: 10000000 times 2.5 gives 25000000. An
    // infinite product is caught by the limits that follow.
    const double dRounded = std::floor(dProduct + 0.5);
    // The two checks differ on purpose of range: 2^63 itself does not fit into int64_t, while
    // -2^63 does.
    if (dRounded >= LIMIT)
        return std::numeric_limits<int64_t>::max();
    if (dRounded < -LIMIT)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(dRounded);
}

// Yields a limit and a number of opened tables whose difference is what may still be opened. The
// source is the specific limit if there is one, else the general limit, else the number of count
// buttons.
CZentrixBuyInPopup::STableSlots CZentrixBuyInPopup::ReadTableSlots(IKtvPokerTablesManager* pManager, int nCountButtons)
{
    STableSlots slots;
    if (!pManager) {
        // Without a manager the buttons set the limit, with at least one table.
        slots.nLimit = std::max(1, nCountButtons);
        return slots;
    }
    const int32_t nSpecific = pManager->GetSpecificTablesLimitValue();
    // A negative value means that no specific limit applies. Zero is a real limit: the search
    // below then has nothing to try and no table is free.
    if (nSpecific < 0) {
        slots.nLimit = pManager->GetMaxAllowedOpenedTablesLimit();
        slots.nOpened = pManager->GetOpenedTablesCount(false, false);
        return slots;
    }
    // More tables than there are count buttons cannot be asked for: the search starts there.
    int32_t nFree = std::min<int32_t>(nSpecific, std::max(1, nCountButtons));
    // Searches downwards for the largest number that the manager allows. With a limit of 6 and 4
    // buttons, where at most 2 more tables are allowed, it tries 4, 3 and 2.
    while (nFree > 0 && !pManager->IsAllowedToOpenNewTablesBySpecificTablesLimit(nFree))
        --nFree;
    slots.nLimit = nSpecific;
    // Derived from the free count rather than counted. In the example above 6 - 2 gives 4. If all
    // 4 had been allowed the result would be 2, even with no table open, because the search is
    // capped by the buttons.
    slots.nOpened = static_cast<int64_t>(nSpecific) - nFree;
    return slots;
}

// Gives one or two amounts and no empty list. 1000 and 5000 give both, 1000 and 1000 give 1000
// once, 0 and 5000 give 5000, and 0 and 0 give the default of 50000.
std::vector<int64_t> CZentrixBuyInPopup::StartingStackAmounts(int64_t nMin, int64_t nMax)
{
    if (nMin != 0 && nMin != nMax)
        return {nMin, nMax};
    if (nMin != 0)
        return {nMin};
    return {nMax != 0 ? nMax : 50000};
}

// Finds the last buy-in that is not above the previous one. From 100, 200 and 500 a previous 300
// gives position 1, and a previous 50 gives 0, as the first entry is the fallback. The list must
// be ascending, since the loop stops at the first larger value. An empty list gives -1.
int CZentrixBuyInPopup::ClosestBuyInPosition(const std::vector<int64_t>& vecSortedBuyIns, int64_t nPrevious)
{
    if (vecSortedBuyIns.empty())
        return -1;
    int nPosition = 0;
    for (size_t nIndex = 1; nIndex < vecSortedBuyIns.size() && vecSortedBuyIns[nIndex] <= nPrevious; ++nIndex)
        nPosition = static_cast<int>(nIndex);
    return nPosition;
}

bool CZentrixBuyInPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = pDefinitions ? CBuyInPopupSteps::TakeContainer(container, m_strContainerId) : nullptr;
    if (!pStage)
        return false;
    CKtvStageLock lock(pStage);
    m_bVisible = false;
    const CKtvVariant* pDefId = dbread::Find(container->GetTag(), "configurationDefId");
    CKtvVariant configuration;
    // A missing or unreadable configuration is no error: the members keep the values they have,
    // and the popup is still created.
    if (pDefId && pDefId->GetType() == CKtvVariant::Type::STRING &&
        pDefinitions->GetParameter(pDefId->AsString(), configuration) && dbread::IsMap(&configuration))
        ReadConfiguration(configuration, pDefinitions);
    AssignObjects(pStage);
    auto spSelector = std::make_shared<CPopupAvatarSelector>();
    if (spSelector->Create(pStage->GetDisplayObjectPtr(m_strContainerId + "AvatarSelector"), pDefinitions)) {
        spSelector->Show(false);
        // Kept just when it could be created. Open checks the pointer, so the popup also works in
        // a layout without a selector.
        m_pAvatarSelector = std::move(spSelector);
    }
    m_pStage = pStage;
    return true;
}

// Each setting falls back to its current value, so an incomplete configuration changes no more
// than the keys it has.
void CZentrixBuyInPopup::ReadConfiguration(const CKtvVariant& configuration, CKtvObject* pDefinitions)
{
    m_varConfiguration = configuration;
    const CKtvVariant* pValue = dbread::Find(configuration, "allowBuyInChangeInLobby");
    m_bAllowBuyInChangeInLobby = dbread::Bool(pValue, m_bAllowBuyInChangeInLobby);
    pValue = dbread::Find(configuration, "allowGameTypeChangeInLobby");
    m_bAllowGameTypeChangeInLobby = dbread::Bool(pValue, m_bAllowGameTypeChangeInLobby);
    if (const CKtvVariant* pPager = dbread::Find(configuration, "gameTypePagerConfiguration")) {
        auto spProvider = std::make_shared<CZentrixBuyInPopupGameTypeSelectorDataProvider>();
        // A provider that fails to initialize is dropped. If no provider is held,
        // UpdateGameTypeSelector hides the list.
        if (spProvider->Initialize(*pPager, pDefinitions))
            m_spGameTypeSelectorProvider = std::move(spProvider);
    }
    pValue = dbread::Find(configuration, "minGameTypesNumberToShowPager");
    if (dbread::IsNumber(pValue))
        m_nMinGameTypesToShowPager = dbread::Int(pValue, m_nMinGameTypesToShowPager);
    pValue = dbread::Find(configuration, "subVariantDefaultLayoutObjectsProperties");
    // An empty list does not count as a default. The flag tells UpdateSubVariantElements whether
    // there is one to fall back on.
    if (dbread::VectorSize(pValue) > 0) {
        m_varSubVariantDefaultProperties = *pValue;
        m_bHasSubVariantDefaultProperties = true;
    }
}

void CZentrixBuyInPopup::LookUpChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const TKtvString<char>& id = m_strContainerId;
    // Looks up a text field and, where asked, hands out its display object too. Both are null if
    // the object has no text interface, so a set object pointer implies a usable text field.
    const auto text = [&](const char* pszSuffix, libzarn::IDisplayObject** ppObject) {
        libzarn::IDisplayObject* pObject = Child(pStage, id, pszSuffix);
        libzarn::ITextField* pField = AsText(pObject);
        if (ppObject)
            *ppObject = pField ? pObject : nullptr;
        return pField;
    };
    set.pContainer = pStage->GetDisplayObject(std::string(id.c_str()));
    set.pButtonClose = Child(pStage, id, "ButtonClose");
    // The dynamic casts here turn an object of an unexpected type into null, the same as one that
    // is missing.
    set.pLogotype = dynamic_cast<libzarn::CImage*>(Child(pStage, id, "Logotype"));
    set.pSelectPrevBuyIn = Child(pStage, id, "SelectPrevBuyIn");
    set.pSelectNextBuyIn = Child(pStage, id, "SelectNextBuyIn");
    set.pBuyInValueText = text("BuyInValueText", nullptr);
    set.pGameTypeText = text("GameTypeText", nullptr);
    set.pPrizepoolValueText = text("PrizepoolValueText", nullptr);
    set.pBalanceValueText = text("BalanceValueText", &set.pBalanceValueObject);
    set.pBalanceHiddenIndicator = Child(pStage, id, "BalanceHiddenIndicator");
    set.pTotalBuyInValueText = text("TotalBuyInValueText", &set.pTotalBuyInValueObject);
    set.pTotalBuyInValueNativeText = text("TotalBuyInValueNativeText", &set.pTotalBuyInValueNativeObject);
    set.pStartingStackValueText = text("StartingStackValueText", nullptr);
    set.pPaymentMethodCashButton = Child(pStage, id, "PaymentMethodCashButton");
    set.pPaymentMethodTicketButton = dynamic_cast<CCheckBox2*>(Child(pStage, id, "PaymentMethodTicketButton"));
    set.pButtonPlay = Child(pStage, id, "ButtonPlay");
    set.pPokerLobbyViewLayout = Child(pStage, id, "PokerLobbyViewLayout");
    set.pBalanceLayout = Child(pStage, id, "BalanceLayout");
    set.pPaymentMethodSubLayout = Child(pStage, id, "PaymentMethodSubLayout");
    set.pGameSelectionSubLayout = Child(pStage, id, "GameSelectionSubLayout");
    set.pMainMoveableArea = Child(pStage, id, "MainMoveableArea");
    set.pGameTypeSelector = dynamic_cast<libzarn::CListView*>(Child(pStage, id, "GameTypeSelector"));
    // The numbering must start at 0 and have no gap: with SelectGames0, SelectGames1 and
    // SelectGames3 just two buttons are bound. In return the vector index equals the number in the
    // name.
    for (int nIndex = 0; nIndex < MAX_INDEXED_CHILDREN; ++nIndex) {
        libzarn::IDisplayObject* pButton = Child(pStage, id, "SelectGames" + std::to_string(nIndex));
        if (!pButton)
            break;
        set.vecCountButtons.push_back(pButton);
    }
    for (int nIndex = 0; nIndex < MAX_INDEXED_CHILDREN; ++nIndex) {
        libzarn::IDisplayObject* pElement = Child(pStage, id, "BoostPromoElement" + std::to_string(nIndex));
        if (!pElement)
            break;
        // Hidden at binding, so a promotion element is not seen before some code shows it.
        pElement->SetVisible(false);
        set.vecBoostElements.push_back(pElement);
    }
}

void CZentrixBuyInPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // The lambda captures locals by reference, so it is valid during this call and must not be
    // stored.
    m_pDisplayObjectsSet = &CBuyInPopupSteps::SelectBound(
        m_mapDisplayObjectsSets, pStage, [&](__SDisplayObjectsSet__& set) { LookUpChildren(pStage, set); });
}

void CZentrixBuyInPopup::Open(uint32_t nQueueId, ePopupLayoutType eLayoutType)
{
    // A queue ID of 0 stands for no queue. A popup that is already visible keeps its queue, so a
    // second call does not restart it.
    if (!m_pStage || nQueueId == 0 || m_bVisible)
        return;
    // Tickets are requested if the table has none yet. This happens before the stage lock is
    // taken.
    if (m_pTournamentTicketsTable && !m_pTournamentTicketsTable->HasTickets())
        pokerapi::GetTourTickets();
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    // The fields of the previous opening are reset before any update step reads them. The queue ID
    // in particular must be in place for UpdateSelectedGameFilters.
    m_nQueueId = nQueueId;
    m_nBuyIn = 0;
    m_nNumberOfTables = 1;
    m_bPayWithCash = false;
    m_eLayoutType = eLayoutType;
    m_bBalanceRevealed = false;
    m_allowance.BeginOpening();
    // Replaces the 1 set above with the count read from the settings. The layout type has to be
    // stored already, as the lobby flag is derived from it.
    m_nNumberOfTables = CBuyInPopupSteps::ReadOpeningSettings(m_pUserSettingsTable, SETTING_NUMBER_OF_TABLES,
                                                               m_eLayoutType == POPUP_LAYOUT_LOBBY, m_bShowBalance);
    m_bBoostPromoActive =
        m_pPromotionsHelperService && m_pPromotionsHelperService->GetPromotionProviderById(BOOST_PROMOTION_ID, true);
    SetMoveableAreaOffset(true);
    if (m_pAvatarSelector) {
        // The popup lives on between openings, so read-only and disabled states are taken back
        // before the selector is shown with the player's own identity.
        m_pAvatarSelector->SetReadOnly(false);
        m_pAvatarSelector->SetEnabled(true);
        m_pAvatarSelector->Show(true);
    }
    // This call comes first in the group: the layouts need the queue record and the filter that it
    // finds, and the game type list needs the record for its tags.
    UpdateSelectedGameFilters();
    UpdateGameData();
    UpdateGameTypeUILayouts();
    UpdateGameTypeSelector(DeviceOrientation(), true, -1);
    m_bVisible = true;
    SetVisible(m_pDisplayObjectsSet->pPokerLobbyViewLayout, m_eLayoutType == POPUP_LAYOUT_LOBBY);
    SetVisible(m_pDisplayObjectsSet->pContainer, true);
}

// With bRebuild the item list is built anew and the selection follows the tags of the queue.
// Without it the provider's current selection is kept and the nSelection argument is ignored.
void CZentrixBuyInPopup::UpdateGameTypeSelector(int nOrientation, bool bRebuild, int32_t nSelection)
{
    libzarn::CListView* pList = m_pDisplayObjectsSet->pGameTypeSelector;
    if (!pList)
        return;
    // The configuration switch restricts the lobby layout alone; in other layouts the type may be
    // changed.
    const bool bAllowed = m_bAllowGameTypeChangeInLobby || m_eLayoutType != POPUP_LAYOUT_LOBBY;
    if (!bAllowed || !m_spGameTypeSelectorProvider) {
        pList->SetVisible(false);
        return;
    }
    auto& provider = *m_spGameTypeSelectorProvider;
    if (!provider.NotifyOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(nOrientation)))
        provider.NotifyObserversOnChanged();
    if (bRebuild)
        provider.RebuildAvailableItemsList();
    pList->SetDataProvider(m_spGameTypeSelectorProvider);
    // Counted after the rebuild, so the threshold is compared with the current items. With a
    // minimum of 3, a list of 2 types stays hidden.
    const bool bShown = provider.GetCount() >= m_nMinGameTypesToShowPager;
    // If the list is rebuilt but hidden, or there is no queue record, neither branch applies and
    // the argument passes through. Open passes -1, which selects nothing.
    if (bShown && bRebuild && m_spQueueRecord) {
        nSelection = provider.SetSelectedItemByGameTags(OwnTags());
        // A queue of none of the listed types: a type chosen at an earlier opening would swallow the player's pick
        // of that type, as a pick of the type already shown.
        if (nSelection < 0)
            provider.SetSelectedItem(-1);
    } else if (!bRebuild)
        nSelection = provider.GetSelectedItem();
    if (bShown && nSelection >= 0)
        pList->SetSelectedItem(nSelection);
    pList->SetVisible(bShown);
}

// Fetches the queue record and searches "gameFilters" for an entry that fits it. Without a record
// it stops at once, and UpdateGameTypeUILayouts then does nothing either.
void CZentrixBuyInPopup::UpdateSelectedGameFilters()
{
    m_spQueueRecord = m_pSNGQueuesTable ? m_pSNGQueuesTable->GetQueueById(m_nQueueId) : nullptr;
    if (!m_spQueueRecord)
        return;
    // Cleared before the search, so a queue that matches no entry does not inherit the filter of
    // the one shown before.
    m_varSelectedGameFilter = CKtvVariant();
    m_bHasSelectedGameFilter = false;
    m_vecSelectedGameFilterTags.clear();
    const CKtvVariant* pFilters = dbread::Find(m_varConfiguration, "gameFilters");
    if (!dbread::IsVector(pFilters))
        return;
    const Tags vecOwn = OwnTags();
    for (const std::shared_ptr<CKtvVariant>& spFilter : pFilters->AsVector()) {
        if (!spFilter || !FilterMatches(*spFilter, *m_spQueueRecord, vecOwn))
            continue;
        // The first match wins, so the order of the configuration matters: a general entry placed
        // before a special one would hide it.
        m_varSelectedGameFilter = *spFilter;
        m_bHasSelectedGameFilter = true;
        const CKtvVariant* pTags = dbread::Find(*spFilter, "tags");
        if (dbread::IsVector(pTags))
            m_vecSelectedGameFilterTags = pTags->AsVector();
        return;
    }
}

// Each map names its target under "id" and is handed over whole as the properties to set. Unlike
// in Child, the ID is used as written, without the container prefix, and is looked up within the
// container. An entry with no string ID or no such object is skipped and the others still apply.
void CZentrixBuyInPopup::ApplyProperties(const CKtvVariant* pMaps)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!dbread::IsVector(pMaps) || !pSet || !pSet->pContainer)
        return;
    for (const std::shared_ptr<CKtvVariant>& spMap : pMaps->AsVector()) {
        const CKtvVariant* pId = spMap ? dbread::Find(*spMap, "id") : nullptr;
        if (!pId || pId->GetType() != CKtvVariant::Type::STRING)
            continue;
        if (libzarn::IDisplayObject* pObject = m_pStage->GetDisplayObject(pId->AsString(), pSet->pContainer))
            pObject->SetPropertiesAsVariant(*spMap);
    }
}

// The filter's properties go first and those of the sub-variant second, so where both set the same
// property the sub-variant has the last word.
void CZentrixBuyInPopup::UpdateGameTypeUILayouts()
{
    if (!m_spQueueRecord)
        return;
    const char* pszOrientation = DeviceOrientation() == 2 ? "landscape" : "portrait";
    const CKtvVariant* pLayouts =
        m_bHasSelectedGameFilter ? dbread::Find(m_varSelectedGameFilter, "layoutObjectsProperties") : nullptr;
    if (dbread::IsMap(pLayouts))
        ApplyProperties(dbread::Find(*pLayouts, pszOrientation));
    UpdateSubVariantElements(*m_spQueueRecord);
}

// Takes the properties listed for the sub-variant in the selected filter, or else the configured
// defaults. An entry that exists but is empty suppresses the defaults, as the fallback depends on
// the entry being absent.
void CZentrixBuyInPopup::UpdateSubVariantElements(const CKtvPokerSNGQueueRecord& record)
{
    const TKtvString<char> strSubVariant = record.GetGameSubVariant();
    const CKtvVariant* pLists = nullptr;
    if (m_bHasSelectedGameFilter && !strSubVariant.empty()) {
        const CKtvVariant* pBySubVariant = dbread::Find(m_varSelectedGameFilter, "subVariantLayoutObjectsProperties");
        pLists = pBySubVariant ? dbread::Find(*pBySubVariant, strSubVariant.c_str()) : nullptr;
    }
    if (!pLists && m_bHasSubVariantDefaultProperties)
        pLists = &m_varSubVariantDefaultProperties;
    const size_t nLists = dbread::VectorSize(pLists);
    if (nLists == 0)
        return;
    // Element 0 is for portrait and element 1 for landscape. A list with a single element serves
    // both orientations.
    ApplyProperties(dbread::At(*pLists, nLists > 1 && DeviceOrientation() == 2 ? 1 : 0));
}

} // namespace ktvpokerlib
