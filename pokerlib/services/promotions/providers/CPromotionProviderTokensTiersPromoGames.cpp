/*
 * Keeps one promotion item per game that the promo games container reports as available. Starting
 * the provider, or a list update message, compares that list with the item map: new games get an
 * item, changed ones are refreshed and vanished ones are retired, and then the active status is
 * broadcast. Readers receive raw pointers, so retired items stay owned by the provider until it is
 * destroyed. One mutex guards the map, the retired list and the started flag; initialization has
 * to succeed before a start.
 */
#include "pokerlib/services/promotions/providers/CPromotionProviderTokensTiersPromoGames.h"

#include <algorithm>

#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promogames/IKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CTokensTiersPromoGameProviderItem.h"
#include "pokerlib/services/promotions/providers/PromotionProviderLookups.h"
#include "pokerlib/services/promotions/providers/zentrix21/CPromotionProviderItemZentrix21.h"

namespace ktvpokerlib {

CPromotionProviderTokensTiersPromoGames::~CPromotionProviderTokensTiersPromoGames()
{
    std::lock_guard lock(m_mutex);
    m_mapItems.clear();
    m_vecRetired.clear();
}

bool CPromotionProviderTokensTiersPromoGames::InitializePromotionProvider(const CKtvVariant& definition)
{
    std::lock_guard lock(m_mutex);
    // A non-empty provider id marks the provider as initialized. It is assigned only after the
    // checks below have passed, so a failed attempt can be repeated, while a second call after a
    // success is refused.
    if (!m_strProviderId.empty())
        return false;
    const CKtvVariant* pId = dbread::Find(definition, "id");
    if (!pId || pId->GetType() != CKtvVariant::Type::STRING || pId->AsString().empty())
        return false;
    const CKtvVariant* pItems = dbread::Find(definition, "items");
    if (dbread::VectorSize(pItems) == 0)
        return false;
    m_pContainer = promolookup::AppTable<IKtvPokerDBPromoGamesContainerTable>(IKtvPokerDBPromoGamesContainerTable::IID);
    if (!m_pContainer)
        return false;
    m_strProviderId = pId->AsString();
    m_vecItemDefinitions = pItems->AsVector();
    promolookup::TakeText(definition, "icon", m_strIconId);
    promolookup::TakeText(definition, "langIdTitlePrefix", m_strTitlePrefixLabel);
    promolookup::TakeText(definition, "defaultReadMoreLinkId", m_strDefaultReadMoreLinkId);
    const CKtvVariant* pCustom = dbread::Find(definition, "customDefData");
    if (dbread::IsMap(pCustom))
        m_customDefData = *pCustom;
    return true;
}

// Ends the lifetime of the raw item pointers handed out earlier, so callers must have dropped them
// by now. Clearing the provider id also lets the provider be initialized again.
void CPromotionProviderTokensTiersPromoGames::DestroyPromotionProvider()
{
    // Called before the lock is taken because stopping locks the same mutex itself.
    StopPromotionProvider();
    std::lock_guard lock(m_mutex);
    m_vecRetired.clear();
    m_strIconId.clear();
    m_strProviderId.clear();
    m_strTitlePrefixLabel.clear();
}

// Starting twice is harmless: the second call returns true without reading the game list again.
bool CPromotionProviderTokensTiersPromoGames::StartPromotionProvider()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_bStarted)
            return true;
        if (m_strProviderId.empty())
            return false;
    }
    // Runs outside the lock because the update takes it itself. The empty list names no changed
    // games, so items are only created or retired here, not refreshed.
    UpdateProviderItems({});
    std::lock_guard lock(m_mutex);
    m_bStarted = true;
    return true;
}

bool CPromotionProviderTokensTiersPromoGames::StopPromotionProvider()
{
    std::lock_guard lock(m_mutex);
    if (!m_bStarted)
        return false;
    m_bStarted = false;
    // Views may still hold the items they read: they are freed when the provider is destroyed.
    for (auto& [strId, spItem] : m_mapItems) {
        spItem->Retire();
        m_vecRetired.push_back(std::move(spItem));
    }
    // The moves above left null pointers in the map. Clearing it under the same lock keeps
    // readers, which use the pointers unchecked, from meeting one.
    m_mapItems.clear();
    return false;
}

bool CPromotionProviderTokensTiersPromoGames::IsStarted() const
{
    std::lock_guard lock(m_mutex);
    return m_bStarted;
}

// Lists the games named in the definition, whether or not they are available now; entries that are
// null or have no id are skipped.
std::vector<TKtvString<char>> CPromotionProviderTokensTiersPromoGames::DefinedGameIds() const
{
    std::lock_guard lock(m_mutex);
    std::vector<TKtvString<char>> vecIds;
    for (const std::shared_ptr<CKtvVariant>& spDef : m_vecItemDefinitions) {
        TKtvString<char> strId = spDef ? dbread::String(dbread::Find(*spDef, "id")) : TKtvString<char>();
        if (!strId.empty())
            vecIds.push_back(std::move(strId));
    }
    return vecIds;
}

bool CPromotionProviderTokensTiersPromoGames::GetProviderId(TKtvString<char>& strId)
{
    std::lock_guard lock(m_mutex);
    if (m_strProviderId.empty())
        return false;
    strId = m_strProviderId;
    return true;
}

bool CPromotionProviderTokensTiersPromoGames::GetProviderDefaultIconId(TKtvString<char>& strIconId)
{
    std::lock_guard lock(m_mutex);
    if (m_strIconId.empty())
        return false;
    strIconId = m_strIconId;
    return true;
}

bool CPromotionProviderTokensTiersPromoGames::HasActivePromotionItem(const SPromotionServiceFilter* pFilter)
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_mapItems.begin(), m_mapItems.end(),
                       [pFilter](const auto& entry) { return entry.second->IsPromotionProviderItemActive(pFilter); });
}

// Matches are appended and vecItems is not cleared, so the result speaks for this provider alone
// only if the caller passes an empty vector. The pointers remain owned by the provider.
bool CPromotionProviderTokensTiersPromoGames::GetActivePromotionProviderItems(
    const SPromotionServiceFilter* pFilter, bool bOnlyDynamicallyActive, std::vector<IPromotionProviderItem*>& vecItems)
{
    std::lock_guard lock(m_mutex);
    for (const auto& [strId, spItem] : m_mapItems) {
        if (spItem->IsPromotionProviderItemActive(pFilter) &&
            (!bOnlyDynamicallyActive || spItem->IsPromotionProviderItemActivedDynamically()))
            vecItems.push_back(spItem.get());
    }
    return !vecItems.empty();
}

IPromotionProviderItem* CPromotionProviderTokensTiersPromoGames::GetPromotionProviderItemById(
    const TKtvString<char>& strItemId)
{
    std::lock_guard lock(m_mutex);
    // The map is keyed by game id, while callers ask for the id that the item itself reports, so
    // each item is asked in turn instead of using a map lookup.
    for (const auto& [strId, spItem] : m_mapItems) {
        TKtvString<char> strItem;
        if (spItem->GetPromotionProviderItemId(strItem) && strItem == strItemId)
            return spItem.get();
    }
    return nullptr;
}

bool CPromotionProviderTokensTiersPromoGames::HasActiveUserAttention()
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_mapItems.begin(), m_mapItems.end(),
                       [](const auto& entry) { return entry.second->HasActiveUserAttention(); });
}

bool CPromotionProviderTokensTiersPromoGames::GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems)
{
    std::lock_guard lock(m_mutex);
    for (const auto& [strId, spItem] : m_mapItems)
        vecItems.push_back(spItem.get());
    return !vecItems.empty();
}

int CPromotionProviderTokensTiersPromoGames::OnMessage(libzarn::IDisplayObject* pSender, int nId,
                                                       const CKtvVariant& data)
{
    // The update comes before the items are offered the message, so items created by it see the
    // message too and items retired by it do not. It does not consume the message.
    if (!pSender && nId == IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED &&
        dbread::IsVector(&data))
        UpdateProviderItems(data.AsVector());
    // Shared pointers are copied, not raw ones, so an item stays alive through the loop below even
    // if another thread removes it meanwhile.
    std::vector<ItemPtr> vecItems;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [strId, spItem] : m_mapItems)
            vecItems.push_back(spItem);
    }
    // Offered outside the provider's lock: an item broadcasts and arms its timers under its own lock only.
    for (const ItemPtr& spItem : vecItems) {
        // An item that returns 0 has handled the message and ends the round; -1 tells the caller
        // that none did.
        if (spItem->OnMessage(pSender, nId, data) == 0)
            return 0;
    }
    return -1;
}

TKtvString<char> CPromotionProviderTokensTiersPromoGames::GetDefaultLangIdTitlePrefix()
{
    std::lock_guard lock(m_mutex);
    return m_strTitlePrefixLabel;
}

// Points at the member itself, so it is not null even when the definition held no custom map.
const CKtvVariant* CPromotionProviderTokensTiersPromoGames::GetProviderCustomDefData() { return &m_customDefData; }

TKtvString<char> CPromotionProviderTokensTiersPromoGames::GetDefaultReadMoreLinkId()
{
    std::lock_guard lock(m_mutex);
    return m_strDefaultReadMoreLinkId;
}

// Picks only the class of the item. The caller still has to initialize it with the game id and the
// definitions before it enters the map.
CPromotionProviderTokensTiersPromoGames::ItemPtr
CPromotionProviderTokensTiersPromoGames::CreateItem(const TKtvString<char>& strGameId)
{
    if (strGameId == ZENTRIX21_GAME_ID)
        return std::make_shared<CPromotionProviderItemZentrix21>(this);
    return std::make_shared<CTokensTiersPromoGameProviderItem>(this);
}

// Brings the item map in line with the available games. Example: with items A and B and available
// games B and C, C gets a new item, B is kept and is refreshed only if vecChangedIds names it, and
// A is left over and retired.
void CPromotionProviderTokensTiersPromoGames::UpdateProviderItems(
    const std::vector<std::shared_ptr<CKtvVariant>>& vecChangedIds)
{
    std::vector<TKtvString<char>> vecAvailable;
    if (m_pContainer)
        m_pContainer->GetAvailableGamesIDsList(vecAvailable);
    bool bActive = false;
    {
        std::lock_guard lock(m_mutex);
        // Starts with the ids of all present items; each one found available is struck off, so
        // what remains has vanished.
        std::vector<TKtvString<char>> vecLeftover;
        vecLeftover.reserve(m_mapItems.size());
        for (const auto& entry : m_mapItems)
            vecLeftover.push_back(entry.first);
        for (const TKtvString<char>& strGameId : vecAvailable) {
            const auto it = m_mapItems.find(strGameId);
            if (it == m_mapItems.end()) {
                ItemPtr spItem = CreateItem(strGameId);
                // An item that fails to initialize is dropped, and as the map has no entry for it,
                // the next update tries again.
                if (spItem->Initialize(strGameId, m_vecItemDefinitions))
                    m_mapItems.emplace(strGameId, std::move(spItem));
                continue;
            }
            for (const std::shared_ptr<CKtvVariant>& spChanged : vecChangedIds) {
                if (spChanged && spChanged->GetType() == CKtvVariant::Type::STRING && spChanged->AsString() == strGameId)
                    it->second->UpdateData();
            }
            const auto itLeft = std::find(vecLeftover.begin(), vecLeftover.end(), strGameId);
            // An id listed twice was already struck off or was created in this pass, so it may be
            // missing here. Order does not matter, so the last entry fills the gap.
            if (itLeft != vecLeftover.end()) {
                *itLeft = vecLeftover.back();
                vecLeftover.pop_back();
            }
        }
        for (const TKtvString<char>& strGone : vecLeftover) {
            const auto it = m_mapItems.find(strGone);
            if (it == m_mapItems.end())
                continue;
            it->second->Retire();
            // Ownership moves to the retired list before the entry is erased, so pointers that
            // readers still hold stay valid.
            m_vecRetired.push_back(std::move(it->second));
            m_mapItems.erase(it);
        }
        bActive = !m_mapItems.empty();
    }
    // Sent after the lock is released, since the broadcast reads the provider id under that lock.
    // The flag tells whether there are items at all, not whether one passes a filter, and it goes
    // out even if unchanged.
    BroadcastActive(bActive);
}

void CPromotionProviderTokensTiersPromoGames::BroadcastActive(bool bActive)
{
    TKtvString<char> strId;
    GetProviderId(strId);
    promolookup::Broadcast(ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED, promolookup::ActiveStatusPayload(strId, bActive));
}

} // namespace ktvpokerlib
