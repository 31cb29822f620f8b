// The bonus shop's filter tree: built from the bundles table at every bundles change (categories, their filter
// items, the cash filter items' stake groups), flattened into the filter list's rows by the current choice, and
// written into the three selector texts.

#include <algorithm>
#include <map>

#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopView.h"
#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopViewFilterListDataProvider.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CCashGameTicketDBTableRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBBonusShopBundlesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using View = CTalvekLobbySDIBonusShopView;

namespace {

// Falls back to the shared empty vector, so callers can loop over a missing or mistyped list
// without a null check. The result is a reference: it lives no longer than the variant it came
// from.
const CKtvVariant::VariantVector& VectorOf(const CKtvVariant* pValue)
{
    return dbread::IsVector(pValue) ? pValue->AsVector() : CKtvVariant::ms_vecEmpty;
}

// The bundle's item: the first element of its "items" when that is a map.
const CKtvVariant* FirstItem(const CKtvVariant* pBundle)
{
    if (!dbread::IsMap(pBundle))
        return nullptr;
    const CKtvVariant* pItems = dbread::Find(*pBundle, "items");
    if (!dbread::IsVector(pItems) || pItems->AsVector().empty())
        return nullptr;
    const CKtvVariant* pItem = pItems->AsVector().front().get();
    return dbread::IsMap(pItem) ? pItem : nullptr;
}

// Takes null so that it can be chained straight onto FirstItem, which returns null for a bundle
// without a usable item.
const CKtvVariant* ItemFilters(const CKtvVariant* pItem)
{
    const CKtvVariant* pFilters = pItem ? dbread::Find(*pItem, "filters") : nullptr;
    return dbread::IsMap(pFilters) ? pFilters : nullptr;
}

bool IsText(const CKtvVariant* pValue) { return pValue && pValue->GetType() == CKtvVariant::Type::STRING; }

} // namespace

// Clears the borrowers before the owners: the rows and the id map point into m_vecFilterItems, and
// its nodes point at records that m_vecBundlesByCategory keeps alive. The raised generation tells
// a page that its record pointers are outdated, even if a new record lands at an old address.
void View::ClearFilterTree()
{
    m_vecRows.clear();
    m_mapFilterItemsById.clear();
    m_vecFilterItems.clear();
    m_vecBundlesByCategory.clear();
    ++m_uTreeGeneration;
}

View::__SFilterItemData__* View::FindFilterItem(int64_t llId) const
{
    const auto it = m_mapFilterItemsById.find(llId);
    return it == m_mapFilterItemsById.end() ? nullptr : it->second;
}

// Categories and filter items carry a language id, stake groups carry ready text instead. Without
// a localizer the id itself is shown.
TKtvString<char> View::GetItemLabel(const __SFilterItemData__& item) const
{
    if (item.strLabelId.empty())
        return item.strText;
    return m_pLocalizer ? m_pLocalizer->GetText(item.strLabelId, false) : item.strLabelId;
}

void View::FillFilterList()
{
    // Node ids are handed out anew by every rebuild, so the selection is carried over as a
    // position key. The key is copied here because ClearFilterTree destroys the node behind
    // pSelected.
    const __SFilterItemData__* pSelected = m_llSelectedFilterId > 0 ? FindFilterItem(m_llSelectedFilterId) : nullptr;
    const bool bHadSelection = pSelected != nullptr;
    const SNodeKey key = bHadSelection ? KeyOf(*pSelected) : SNodeKey();
    ClearFilterTree();
    m_bTreeStale = false;
    int64_t llNextId = 0;
    // Every node is built into a value first and kept only when it has what it needs, so nothing is ever taken
    // out of storage others point into; the links that take addresses are made once the tree has its storage.
    std::vector<__SFilterItemData__> vecFilterItems;
    vecFilterItems.reserve(m_vecCategoryRecords.size());
    // There is one slot per category record, including those that end up without a node, because
    // nCategoryPosition indexes this vector. With three records of which the second is dropped,
    // the tree has two nodes at positions 0 and 2, and slot 1 stays empty.
    m_vecBundlesByCategory.resize(m_vecCategoryRecords.size());
    for (size_t i = 0; i < m_vecCategoryRecords.size(); ++i) {
        __SFilterItemData__ node;
        if (BuildCategoryNode(m_vecCategoryRecords[i], static_cast<int32_t>(i), llNextId, node))
            vecFilterItems.push_back(std::move(node));
    }
    m_vecFilterItems = std::move(vecFilterItems);
    // Has to follow the move above, since it stores the addresses of the nodes in their final
    // place.
    LinkFilterTree();
    m_llSelectedFilterId = -1;
    // No previous id is passed, as the old nodes are gone. If the remembered node no longer
    // exists, FindByKey gives -1 and the default category is opened instead.
    BuildFilterRealSnaphot(-1, bHadSelection ? FindByKey(key) : -1);
    if (!m_bVisible)
        return;
    // With no node selected, the current page is handed null with the new generation, so that it
    // lets go of the records just released.
    if (const __SFilterItemData__* pNode = FindFilterItem(m_llSelectedFilterId))
        ShowCategoryView(pNode->nCategoryType);
    else if (m_pCurrentPage)
        m_pCurrentPage->ShowBundles(nullptr, m_uTreeGeneration);
}

// Returns false to drop the category: when it names no bundle type, when the table is missing or
// its query fails, or when no bundle is left after the checks. A dropped node may already have
// used up ids; the gaps do no harm because ids are only looked up in the map.
bool View::BuildCategoryNode(const __SCategoryViewData__& category, int32_t nPosition, int64_t& llNextId,
                             __SFilterItemData__& node)
{
    const CKtvVariant& creation = category.varCreationData;
    const TKtvString<char> strBundleType = dbread::String(dbread::Find(creation, "bundleType"));
    if (strBundleType.empty())
        return false;
    node.nLevel = 0;
    node.strLabelId = category.strTitleLangId;
    node.nCategoryType = category.nCategoryType;
    node.nCategoryPosition = nPosition;
    node.llId = ++llNextId;
    CKtvVariant filter;
    const std::pair<const char*, const char*> arrKeys[] = {{"bundlesInclusiveTags", "tags"},
                                                          {"bundlesExclusiveTags", "tagsExclusive"},
                                                          {"bundlesInclusiveVariants", "variants"},
                                                          {"bundlesExcludedVariants", "variantsExcluded"}};
    // Only the keys present in the creation data are passed on, under the names the query expects.
    // An absent key stays absent and does not become an empty condition.
    for (const auto& [pszFrom, pszTo] : arrKeys)
        if (const CKtvVariant* pValue = dbread::Find(creation, pszFrom))
            filter.AddToMap(pszTo, CKtvVariant().CopyFrom(*pValue));
    BundleRecords vecFound;
    if (!m_pBundlesTable || !m_pBundlesTable->GetBundles(strBundleType, filter, vecFound))
        return false;
    TKtvString<char> strQueueType;
    bool bCheckCashGames = false;
    // The presence of the cash key decides, not its value: if it is there but false, the queue
    // type is not read either and neither check is made.
    if (const CKtvVariant* pCheck = dbread::Find(creation, "bundlesCheckCashGames"))
        bCheckCashGames = dbread::Bool(pCheck);
    else
        strQueueType = dbread::String(dbread::Find(creation, "bundlesCheckSNGQueue"));
    BundleRecords& vecKept = m_vecBundlesByCategory[static_cast<size_t>(nPosition)];
    vecKept.clear();
    for (std::shared_ptr<const CKtvVariant>& spBundle : vecFound) {
        // The cash check doubles as the stake lookup: a bundle with no matching game gives 0 and
        // is dropped, and any other result is kept for BuildStakeGroups. Categories without the
        // check store 0, which BuildStakeGroups takes as not yet known.
        const int64_t llKey = bCheckCashGames ? IsValidBundleRecordForCashGame(spBundle.get()) : 0;
        if (bCheckCashGames && llKey <= 0)
            continue;
        // The address is read before the move on the next line, which leaves spBundle empty.
        m_mapStakeKeys[spBundle.get()] = llKey;
        vecKept.push_back(std::move(spBundle));
    }
    // Nodes hold plain pointers; ownership stays with vecKept, which lives in the view until the
    // next ClearFilterTree. The filter items built below also select from vecKept, so it must be
    // complete by now.
    for (const auto& spBundle : vecKept)
        node.vecBundles.push_back(spBundle.get());
    const CKtvVariant::VariantVector& vecEntries = VectorOf(dbread::Find(creation, "bundlesFilterItems"));
    node.vecChildren.reserve(vecEntries.size());
    for (size_t i = 0; i < vecEntries.size(); ++i) {
        __SFilterItemData__ item;
        // The position is the index in the configured list, counted over skipped entries too. If
        // entry 0 fails its availability filter, entry 1 still gets position 1, so its key matches
        // again after a rebuild in which entry 0 returns.
        item.nFilterPosition = static_cast<int32_t>(i);
        if (vecEntries[i] && BuildFilterItemNode(*vecEntries[i], node, strQueueType, llNextId, item))
            node.vecChildren.push_back(std::move(item));
    }
    return !node.vecBundles.empty();
}

// Picks the item's bundles from those the category kept, by tags or by the cash games filter. An
// entry with both keys uses the tags alone. A tag item without bundles is dropped, while a cash
// filter item, or an entry with neither key, stays in the list even when empty.
bool View::BuildFilterItemNode(const CKtvVariant& entry, const __SFilterItemData__& category,
                               const TKtvString<char>& strQueueType, int64_t& llNextId, __SFilterItemData__& node)
{
    if (!dbread::IsMap(&entry))
        return false;
    if (const CKtvVariant* pFilter = dbread::Find(entry, "availabilityFilter"); pFilter && !IsPassedAvailabilityFilter(*pFilter))
        return false;
    node.nLevel = 1;
    node.nCategoryType = category.nCategoryType;
    node.nCategoryPosition = category.nCategoryPosition;
    node.llId = ++llNextId;
    node.strLabelId = dbread::String(dbread::Find(entry, "langId"));
    const BundleRecords& vecKept = m_vecBundlesByCategory[static_cast<size_t>(category.nCategoryPosition)];
    if (const CKtvVariant* pTags = dbread::Find(entry, "bundlesSupportedTags")) {
        VariantList vecTags;
        for (const auto& spTag : VectorOf(pTags))
            vecTags.push_back(spTag);
        FilterBundlesByTags(vecKept, vecTags, node.vecBundles);
        // The queue check comes after the tag match, so the queues table is asked only about
        // bundles that already fit this item. Without a queue type the tag match alone decides.
        if (!strQueueType.empty())
            std::erase_if(node.vecBundles, [&](const CKtvVariant* pBundle) {
                return !IsValidBundleRecordForSNGQueue(pBundle, strQueueType, vecTags);
            });
        return !node.vecBundles.empty();
    }
    if (const CKtvVariant* pFilter = dbread::Find(entry, "bundlesFilter")) {
        FilterBundlesByCashGamesFilter(vecKept, *pFilter, node.vecBundles);
        if (!node.vecBundles.empty())
            BuildStakeGroups(node, llNextId);
    }
    return true;
}

// Splits the item's bundles by stake key. Keys 500, 200, 500 give two groups: 200 with one bundle,
// then 500 with two. A bundle without a positive key joins no group but stays in the item's own
// list, so the group counts can add up to less than the item's count.
void View::BuildStakeGroups(__SFilterItemData__& item, int64_t& llNextId)
{
    // The ordered map makes the groups come out from the lowest stake to the highest.
    std::map<int64_t, Bundles> mapGroups;
    for (const CKtvVariant* pBundle : item.vecBundles) {
        // The key the category's keep check found, else asked now.
        const auto it = m_mapStakeKeys.find(pBundle);
        const int64_t llKey = it != m_mapStakeKeys.end() && it->second > 0 ? it->second
                                                                          : IsValidBundleRecordForCashGame(pBundle);
        if (llKey > 0)
            mapGroups[llKey].push_back(pBundle);
    }
    item.vecChildren.reserve(mapGroups.size());
    for (auto& [llKey, vecBundles] : mapGroups) {
        __SFilterItemData__ group;
        group.nLevel = 2;
        group.nCategoryType = item.nCategoryType;
        group.nCategoryPosition = item.nCategoryPosition;
        group.nFilterPosition = item.nFilterPosition;
        group.llStakeKey = llKey;
        group.llId = ++llNextId;
        group.strText = m_spFormatter ? m_spFormatter->FormatEuro(llKey, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(0))
                                      : KtvFormatString("%lld", static_cast<long long>(llKey));
        group.vecBundles = std::move(vecBundles);
        item.vecChildren.push_back(std::move(group));
    }
}

// Sets the parent pointers and the id map for all three levels. From here on the node vectors must
// not grow, shrink or be reordered, or the parents, the map and the rows would point at the wrong
// memory.
void View::LinkFilterTree()
{
    // The stake keys are stored by record address and so are good for one build only: a later
    // record could reuse the address and inherit a wrong key.
    m_mapStakeKeys.clear();
    m_mapFilterItemsById.clear();
    for (__SFilterItemData__& category : m_vecFilterItems) {
        category.pParent = nullptr;
        m_mapFilterItemsById[category.llId] = &category;
        for (__SFilterItemData__& item : category.vecChildren) {
            item.pParent = &category;
            m_mapFilterItemsById[item.llId] = &item;
            for (__SFilterItemData__& group : item.vecChildren) {
                group.pParent = &item;
                m_mapFilterItemsById[group.llId] = &group;
            }
        }
    }
}

// Identifies a node across rebuilds by where it stands in the configuration and not by its id.
// Stake groups share their item's positions, so the level and the stake key are needed to tell
// them apart.
View::SNodeKey View::KeyOf(const __SFilterItemData__& node) const
{
    return {node.nCategoryPosition, node.nFilterPosition, node.nLevel, node.llStakeKey};
}

// Returns -1 when the node did not come back, which BuildRows reads as no choice.
int64_t View::FindByKey(const SNodeKey& key) const
{
    for (const auto& [llId, pNode] : m_mapFilterItemsById)
        if (pNode->nCategoryPosition == key.nCategoryPosition && pNode->nFilterPosition == key.nFilterPosition &&
            pNode->nLevel == key.nLevel && pNode->llStakeKey == key.llStakeKey)
            return llId;
    return -1;
}

// ---- bundle checks

int64_t View::IsValidBundleRecordForCashGame(const CKtvVariant* pBundle)
{
    // Returns an amount, not a yes or no: the maximum buy-in of the first game that fits the
    // ticket, which serves as the stake key, or 0 when there is no item, no table or no game.
    const CKtvVariant* pItem = FirstItem(pBundle);
    if (!pItem || !m_pCashGamesTable)
        return 0;
    ktvpokerlib::CCashGameTicketDBTableRecord query;
    query.m_llMinGameBuyIn = dbread::Int64(dbread::Find(*pItem, "minstakelevel"));
    query.m_llMaxGameBuyIn = dbread::Int64(dbread::Find(*pItem, "maxstakelevel"));
    // Only these two restrictions are passed on, and each only if the item has it; a missing one
    // does not narrow the search.
    if (const CKtvVariant* pFilters = ItemFilters(pItem))
        for (const char* pszKey : {"game", "variant"})
            if (const CKtvVariant* pValue = dbread::Find(*pFilters, pszKey))
                query.m_mapRestrictions[pszKey] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*pValue));
    ktvpokerlib::IKtvPokerDBCashGamesTable::RecordList vecGames;
    m_pCashGamesTable->GetFilteredGamesListByCashTicketData(query, vecGames);
    return vecGames.empty() ? 0 : vecGames.front().m_llMaxBuyIn;
}

// One fitting queue is enough. The item's value is used as the buy-in, so a missing, zero or
// negative value fails before the table is asked.
bool View::IsValidBundleRecordForSNGQueue(const CKtvVariant* pBundle, const TKtvString<char>& strQueueType,
                                          const VariantList& vecTags)
{
    const CKtvVariant* pItem = FirstItem(pBundle);
    const CKtvVariant* pValue = pItem ? dbread::Find(*pItem, "value") : nullptr;
    if (!pValue || !m_pSNGQueuesTable)
        return false;
    const int64_t llValue = dbread::Int64(pValue);
    if (llValue <= 0)
        return false;
    std::vector<uint32_t> vecIds;
    m_pSNGQueuesTable->GetGameIdsByBuyInAndTags(vecIds, strQueueType, llValue, vecTags);
    return !vecIds.empty();
}

void View::FilterBundlesByTags(const BundleRecords& vecBundles, const VariantList& vecTags, Bundles& vecOut)
{
    std::vector<TKtvString<char>> vecSupported;
    for (const auto& spTag : vecTags)
        if (IsText(spTag.get()))
            vecSupported.push_back(spTag->AsString());
    // A tag list without any text tag matches nothing, not everything.
    if (vecSupported.empty())
        return;
    for (const auto& spBundle : vecBundles) {
        const CKtvVariant* pFilters = ItemFilters(FirstItem(spBundle.get()));
        const CKtvVariant::VariantVector& vecOwn = VectorOf(pFilters ? dbread::Find(*pFilters, "tags") : nullptr);
        // One shared tag is enough: with supported tags a and b, a bundle tagged b and c passes,
        // and one tagged only c does not.
        const bool bMatch = std::any_of(vecOwn.begin(), vecOwn.end(), [&](const std::shared_ptr<CKtvVariant>& spTag) {
            return IsText(spTag.get()) &&
                   std::find(vecSupported.begin(), vecSupported.end(), spTag->AsString()) != vecSupported.end();
        });
        if (bMatch)
            vecOut.push_back(spBundle.get());
    }
}

void View::FilterBundlesByCashGamesFilter(const BundleRecords& vecBundles, const CKtvVariant& filter, Bundles& vecOut)
{
    // Two values differ only when both are given. A filter that leaves the key out or empty
    // accepts every bundle, and a bundle without the key fits any filter; a wanted "x" therefore
    // rejects just the bundles that state something else.
    auto differs = [&filter](const CKtvVariant& filters, const char* pszKey) {
        const CKtvVariant* pWanted = dbread::Find(filter, pszKey);
        if (!IsText(pWanted) || pWanted->AsString().empty())
            return false;
        const CKtvVariant* pOwn = dbread::Find(filters, pszKey);
        return pOwn && dbread::String(pOwn) != pWanted->AsString();
    };
    for (const auto& spBundle : vecBundles) {
        const CKtvVariant* pItem = FirstItem(spBundle.get());
        if (!pItem)
            continue;
        if (const CKtvVariant* pFilters = ItemFilters(pItem); pFilters && (differs(*pFilters, "game") || differs(*pFilters, "variant")))
            continue;
        vecOut.push_back(spBundle.get());
    }
}

// ---- selection

void View::BuildFilterRealSnaphot(int64_t llPreviousId, int64_t llNewId)
{
    BuildRows(llPreviousId, llNewId, m_nDefaultCategoryType);
}

// Rebuilds the visible rows and the open and selected flags: every category, then the items of the
// opened category, then the stake groups of the opened item. Choosing a node that is already
// expanded folds it, so repeated choices of a category alternate between open and folded.
void View::BuildRows(int64_t llPreviousId, int64_t llNewId, int32_t nCategoryToOpen)
{
    // An id that names no node (a stale row or answer) counts as none.
    if (llNewId > 0 && !FindFilterItem(llNewId))
        llNewId = -1;
    // Clears the branch of the former choice, because folding a category skips its items below and
    // would leave their flags set; RefreshFilterControls reads those flags directly. The new node
    // is spared, since its expanded flag decides whether this choice opens or folds it.
    if (llPreviousId > 0)
        for (__SFilterItemData__* pNode = FindFilterItem(llPreviousId); pNode; pNode = pNode->pParent)
            if (pNode->nLevel != 0 && pNode->llId != llNewId)
                pNode->bSelected = pNode->bExpanded = false;
    // Ids start at 1, so 0 matches no item when the choice has no parent.
    int64_t llParentId = 0;
    if (llNewId > 0)
        if (const __SFilterItemData__* pNew = FindFilterItem(llNewId)) {
            nCategoryToOpen = pNew->nCategoryType;
            llParentId = pNew->pParent ? pNew->pParent->llId : 0;
        }
    m_vecRows.clear();
    for (__SFilterItemData__& category : m_vecFilterItems) {
        m_vecRows.push_back(&category);
        if (category.nCategoryType != nCategoryToOpen) {
            category.bSelected = category.bExpanded = false;
            continue;
        }
        // With nothing chosen, the category being opened becomes the choice itself.
        if (llNewId < 0)
            llNewId = category.llId;
        // A second choice of the open category: it stays selected, but its items get no rows.
        if (category.llId == llNewId && category.bExpanded) {
            category.bSelected = true;
            category.bExpanded = false;
            continue;
        }
        category.bExpanded = true;
        for (size_t i = 0; i < category.vecChildren.size(); ++i) {
            __SFilterItemData__& item = category.vecChildren[i];
            item.bLastInGroup = i + 1 == category.vecChildren.size();
            m_vecRows.push_back(&item);
            if (item.llId == llNewId) {
                if (item.bExpanded) {
                    item.bSelected = true;
                    item.bExpanded = false;
                } else {
                    OpenFilterItem(item, llNewId);
                }
            } else if (item.llId == llParentId) {
                // The choice is one of this item's stake groups, so the item is opened to give
                // that group a row.
                OpenFilterItem(item, llNewId);
            } else {
                item.bSelected = item.bExpanded = false;
            }
        }
    }
    // Stays -1 when nothing was chosen and no category has the type to open.
    m_llSelectedFilterId = llNewId;
}

// Must be called right after the item's own row was added, because the group rows are appended
// directly behind it. The last-in-group mark moves from the item to its last group, which now ends
// the block.
void View::OpenFilterItem(__SFilterItemData__& item, int64_t llNewId)
{
    item.bExpanded = true;
    if (item.vecChildren.empty())
        return;
    item.bLastInGroup = false;
    for (size_t i = 0; i < item.vecChildren.size(); ++i) {
        __SFilterItemData__& group = item.vecChildren[i];
        group.bSelected = group.llId == llNewId;
        group.bLastInGroup = i + 1 == item.vecChildren.size();
        m_vecRows.push_back(&group);
    }
}

// ---- selector texts

void View::SetSelectorText(const std::shared_ptr<libzarn::CTextField>& spText, const TKtvString<char>& strLabel,
                           size_t nCount)
{
    // A label "Cash" with 12 bundles reads "Cash (12)".
    if (spText)
        spText->SetText(KtvFormatString("%s (%d)", strLabel.c_str(), static_cast<int>(nCount)));
}

// Derives the selector texts from the flags BuildRows left behind, so it has to run after it. The
// list's observers are told first, even when there is no display set to write to.
void View::RefreshFilterControls()
{
    if (m_spFilterListProvider)
        m_spFilterListProvider->NotifyObserversOnChanged();
    if (!m_pCurrentSet || !m_pCurrentSet->spButtonCategorySelector)
        return;
    const __SDisplayObjectsSet__& set = *m_pCurrentSet;
    // Either flag marks the current branch: an opened node is expanded, a folded one only
    // selected.
    auto active = [](const __SFilterItemData__& node) { return node.bExpanded || node.bSelected; };
    auto hideSubSelectors = [&set] {
        ktvpokerlib::viewlookups::SetVisible(set.spButtonSubTypeSelector.get(), false);
        ktvpokerlib::viewlookups::SetVisible(set.spButtonBuyInSelector.get(), false);
    };
    const __SFilterItemData__* pCategory = nullptr;
    for (const __SFilterItemData__* pRow : m_vecRows)
        if (pRow->nLevel == 0 && active(*pRow)) {
            pCategory = pRow;
            break;
        }
    if (!pCategory)
        return hideSubSelectors();
    SetSelectorText(set.spTextCategorySelector, GetItemLabel(*pCategory), pCategory->vecBundles.size());
    if (pCategory->vecChildren.empty())
        return hideSubSelectors();
    const __SFilterItemData__* pItem = nullptr;
    for (const __SFilterItemData__& child : pCategory->vecChildren)
        if (active(child)) {
            pItem = &child;
            break;
        }
    // Without an active item the whole category is on show, so the "all" text goes with the
    // category's count.
    if (pItem)
        SetSelectorText(set.spTextSubTypeSelector, GetItemLabel(*pItem), pItem->vecBundles.size());
    else
        SetSelectorText(set.spTextSubTypeSelector,
                        m_pLocalizer ? m_pLocalizer->GetText(m_strAllLangId, false) : m_strAllLangId,
                        pCategory->vecBundles.size());
    ktvpokerlib::viewlookups::SetVisible(set.spButtonSubTypeSelector.get(), true);
    // A single stake group leaves nothing to choose, so the buy-in selector appears from two
    // groups on.
    const bool bBuyIn = pItem && pItem->vecChildren.size() > 1;
    if (bBuyIn) {
        const __SFilterItemData__* pGroup = nullptr;
        for (const __SFilterItemData__& group : pItem->vecChildren)
            if (active(group)) {
                pGroup = &group;
                break;
            }
        // With no group picked, the general buy-in text is shown with the count of the whole item.
        if (pGroup)
            SetSelectorText(set.spTextBuyInSelector, GetItemLabel(*pGroup), pGroup->vecBundles.size());
        else
            SetSelectorText(set.spTextBuyInSelector,
                            m_pLocalizer ? m_pLocalizer->GetText(m_strBuyInLangId, false) : m_strBuyInLangId,
                            pItem->vecBundles.size());
    }
    ktvpokerlib::viewlookups::SetVisible(set.spButtonBuyInSelector.get(), bBuyIn);
}
