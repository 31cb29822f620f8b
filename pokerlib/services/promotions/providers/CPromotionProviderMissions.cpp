/*
 * Keeps one item per available mission, keyed by mission id, and brings that map in line with the
 * missions table on each of its update messages. Callers receive raw item pointers, so items that
 * are dropped move to a retired list and are destroyed later. A start requests the missions, and
 * each synchronization ends with a broadcast telling whether items exist. Two locks split the
 * state: m_mutexItems covers the items and the retired list, m_mutexTexts the id and the other
 * texts.
 */
#include "pokerlib/services/promotions/providers/CPromotionProviderMissions.h"

#include <set>

#include "framework/app/CBoss.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"

namespace ktvpokerlib {

CPromotionProviderMissions::~CPromotionProviderMissions()
{
    // Retired items are freed here even if their grace period is still running, so no item pointer
    // may be used after the provider is gone.
    std::lock_guard lock(m_mutexItems);
    m_mapItems.clear();
    m_vecRetired.clear();
}

bool CPromotionProviderMissions::InitializePromotionProvider(const CKtvVariant& definition)
{
    std::lock_guard lock(m_mutexTexts);
    // A non-empty id marks the provider as initialized; a further call is refused until
    // DestroyPromotionProvider clears it.
    if (!m_strProviderId.empty())
        return false;
    const CKtvVariant* pId = dbread::Find(definition, "id");
    const CKtvVariant* pIcon = dbread::Find(definition, "icon");
    if (!pId || !pIcon)
        return false;
    m_strProviderId = dbread::String(pId);
    m_strDefaultIconId = dbread::String(pIcon);
    m_strTitlePrefix = dbread::String(dbread::Find(definition, "langIdTitlePrefix"));
    const CKtvVariant* pCustom = dbread::Find(definition, "customDefData");
    if (dbread::IsMap(pCustom))
        m_customDefData = *pCustom;
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    void* pTable = nullptr;
    if (!spDatabase || !spDatabase->QueryAppDBTable(IKtvPokerDBMissionsTable::IID, &pTable) || !pTable)
        return false;
    m_pMissions = static_cast<IKtvPokerDBMissionsTable*>(pTable);
    const CKtvVariant* pItems = dbread::Find(definition, "items");
    if (dbread::IsVector(pItems))
        m_vecDescriptions = pItems->AsVector();
    m_bShowUndefined = dbread::Bool(dbread::Find(definition, "showUndefined"));
    m_strDefaultReadMoreLinkId = dbread::String(dbread::Find(definition, "defaultReadMoreLinkId"));
    return true;
}

void CPromotionProviderMissions::DestroyPromotionProvider()
{
    // The stop takes m_mutexItems, so it runs before m_mutexTexts is locked; otherwise the two
    // locks would be nested here.
    StopPromotionProvider();
    std::lock_guard lock(m_mutexTexts);
    m_strDefaultIconId.clear();
    m_strProviderId.clear();
    m_strTitlePrefix.clear();
}

bool CPromotionProviderMissions::StartPromotionProvider()
{
    if (m_bStarted.load())
        return true;
    if (Id().empty())
        return false;
    // Sent once per start, since a repeated start has already returned above.
    pokerapi::GetMissions();
    m_bStarted.store(true);
    return true;
}

bool CPromotionProviderMissions::StopPromotionProvider()
{
    // The exchange lets one caller through when two stop at the same time, so the items are
    // retired once. The result is false either way and says nothing about success.
    if (!m_bStarted.exchange(false))
        return false;
    std::lock_guard lock(m_mutexItems);
    for (auto& entry : m_mapItems)
        RetireLocked(std::move(entry.second));
    // The moved-from entries are null now, so the map must be emptied under the same lock, before
    // a reader can follow one of them.
    m_mapItems.clear();
    return false;
}

// The caller must hold m_mutexItems. The steady clock keeps a change of the system time from
// shortening or stretching the grace period.
void CPromotionProviderMissions::RetireLocked(std::shared_ptr<CMissionsProviderItem> spItem)
{
    m_vecRetired.emplace_back(std::chrono::steady_clock::now(), std::move(spItem));
}

// The caller must hold m_mutexItems. This runs as part of UpdateMissionsData, so without further
// updates a retired item stays until the destructor.
void CPromotionProviderMissions::FreeRetiredLocked()
{
    const auto tpOldest = std::chrono::steady_clock::now() - RETIRED_ITEM_GRACE;
    std::erase_if(m_vecRetired, [&](const auto& entry) { return entry.first < tpOldest; });
}

int CPromotionProviderMissions::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    if (!pSender && nId == ZRM_KTVPOKERLIB_MISSIONS_UPDATED)
        UpdateMissionsData();
    return -1;
}

void CPromotionProviderMissions::UpdateMissionsData()
{
    if (!m_pMissions)
        return;
    // The id list is fetched before m_mutexItems is taken, so readers of the items do not wait for
    // this table call.
    const std::vector<uint32_t> vecIds = m_pMissions->GetAllAvailableMissionsIds(false);
    bool bAny = false;
    {
        std::lock_guard lock(m_mutexItems);
        FreeRetiredLocked();
        // Starts with the known ids and loses those the table still reports; what remains has
        // disappeared. With items 1, 2, 3 and table ids 2, 3, 4, items 2 and 3 are updated, 4 is
        // created and 1 is retired.
        std::set<uint32_t> setLeft;
        for (const auto& entry : m_mapItems)
            setLeft.insert(entry.first);
        for (uint32_t uId : vecIds) {
            auto it = m_mapItems.find(uId);
            if (it != m_mapItems.end()) {
                it->second->UpdateData();
                setLeft.erase(uId);
                continue;
            }
            auto spItem = std::make_shared<CMissionsProviderItem>(this);
            // A mission whose item fails to initialize gets no entry, so the next update tries it
            // again.
            if (spItem->Initialize(uId, m_vecDescriptions, m_bShowUndefined))
                m_mapItems.emplace(uId, std::move(spItem));
        }
        for (uint32_t uId : setLeft) {
            // The ids in setLeft come from this map, so the index operator finds an entry and does
            // not insert one. The item is moved out first, so the erase does not destroy it.
            RetireLocked(std::move(m_mapItems[uId]));
            m_mapItems.erase(uId);
        }
        bAny = !m_mapItems.empty();
    }
    // The broadcast happens outside m_mutexItems, so a listener may call back into the provider
    // for its items. It goes out after each update, changed or not, and "active" means that items
    // exist, not that one passes a filter.
    CKtvVariant::VariantMap map;
    map["id"] = std::make_shared<CKtvVariant>(Id());
    map["active"] = std::make_shared<CKtvVariant>(bAny);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED, CKtvVariant(std::move(map)));
}

// Returns a copy made under the lock, which stays valid when DestroyPromotionProvider clears the
// member.
TKtvString<char> CPromotionProviderMissions::Id() const
{
    std::lock_guard lock(m_mutexTexts);
    return m_strProviderId;
}

TKtvString<char> CPromotionProviderMissions::TitlePrefixText() const
{
    std::lock_guard lock(m_mutexTexts);
    return m_strTitlePrefix;
}

TKtvString<char> CPromotionProviderMissions::DefaultReadMoreLinkText() const
{
    std::lock_guard lock(m_mutexTexts);
    return m_strDefaultReadMoreLinkId;
}

bool CPromotionProviderMissions::GetProviderId(TKtvString<char>& strId)
{
    std::lock_guard lock(m_mutexTexts);
    strId = m_strProviderId;
    return !strId.empty();
}

bool CPromotionProviderMissions::GetProviderDefaultIconId(TKtvString<char>& strIconId)
{
    std::lock_guard lock(m_mutexTexts);
    strIconId = m_strDefaultIconId;
    return !strIconId.empty();
}

bool CPromotionProviderMissions::HasActivePromotionItem(const SPromotionServiceFilter* pFilter)
{
    std::lock_guard lock(m_mutexItems);
    for (const auto& entry : m_mapItems) {
        if (entry.second->IsPromotionProviderItemActive(pFilter))
            return true;
    }
    return false;
}

bool CPromotionProviderMissions::GetActivePromotionProviderItems(const SPromotionServiceFilter* pFilter,
                                                                 bool bOnlyDynamicallyActive,
                                                                 std::vector<IPromotionProviderItem*>& vecItems)
{
    std::lock_guard lock(m_mutexItems);
    vecItems.reserve(vecItems.size() + m_mapItems.size());
    for (const auto& entry : m_mapItems) {
        CMissionsProviderItem* pItem = entry.second.get();
        if (pItem->IsPromotionProviderItemActive(pFilter) &&
            (!bOnlyDynamicallyActive || pItem->IsPromotionProviderItemActivedDynamically()))
            vecItems.push_back(pItem);
    }
    // Looks at the whole list, including entries the caller had in it before; pass an empty list
    // to learn whether this provider added something.
    return !vecItems.empty();
}

// The pointer is used after the lock is released. It survives a removal of the mission for
// RETIRED_ITEM_GRACE, so look the item up again instead of storing it.
IPromotionProviderItem* CPromotionProviderMissions::GetPromotionProviderItemById(const TKtvString<char>& strItemId)
{
    std::lock_guard lock(m_mutexItems);
    TKtvString<char> strId;
    for (const auto& entry : m_mapItems) {
        if (entry.second->GetPromotionProviderItemId(strId) && strId == strItemId)
            return entry.second.get();
    }
    return nullptr;
}

bool CPromotionProviderMissions::HasActiveUserAttention()
{
    std::lock_guard lock(m_mutexItems);
    for (const auto& entry : m_mapItems) {
        if (entry.second->HasActiveUserAttention())
            return true;
    }
    return false;
}

// Lists inactive items too, in ascending order of mission id if the map is an ordered one.
bool CPromotionProviderMissions::GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems)
{
    std::lock_guard lock(m_mutexItems);
    for (const auto& entry : m_mapItems)
        vecItems.push_back(entry.second.get());
    return !vecItems.empty();
}

} // namespace ktvpokerlib
