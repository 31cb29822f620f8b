// The tickets view's filter tree: built from the ticket tables at every show and ticket change, flattened into the
// filter list's rows by the current choice, and written into the three selector texts.

#include <map>

#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
#include "client/lobby/tickets/CTalvekLobbySDITicketsViewFilterListDataProvider.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using View = CTalvekLobbySDITicketsView;
using ktvpokerlib::CCashGameTicketDBTableRecord;
using ktvpokerlib::CTournamentTicketDBTableRecord;

namespace {

// Active now: state 0 and the expiry second not yet passed.
template <typename TTicket>
int32_t ActiveCount(const std::vector<TTicket*>& vecTickets, int64_t llNow, int32_t nActiveState)
{
    int32_t n = 0;
    for (const TTicket* pTicket : vecTickets) {
        // The two record types name their state and expiry fields differently. The branch not
        // taken is discarded for each type, so it may name a field that type lacks.
        const int32_t nState = [&] {
            if constexpr (std::is_same_v<TTicket, CTournamentTicketDBTableRecord>)
                return pTicket->m_nState;
            else
                return pTicket->m_eStatus;
        }();
        const uint64_t ullExpiry = [&] {
            if constexpr (std::is_same_v<TTicket, CTournamentTicketDBTableRecord>)
                return pTicket->m_nExpires;
            else
                return pTicket->m_ullExpires;
        }();
        // The expiry second itself still counts: with expiry 1000 a ticket is active at 1000 and
        // not at 1001. A negative clock value is rejected before the cast would turn it into a
        // huge unsigned number.
        if (nState == nActiveState && llNow >= 0 && static_cast<uint64_t>(llNow) <= ullExpiry)
            ++n;
    }
    return n;
}

// A missing value or one of another type reads as the shared empty vector, so the returned
// reference stays valid and callers can loop without a check.
const CKtvVariant::VariantVector& VectorOf(const CKtvVariant* pValue)
{
    return dbread::IsVector(pValue) ? pValue->AsVector() : CKtvVariant::ms_vecEmpty;
}

// Null and non-string values give an empty text instead of a conversion.
TKtvString<char> TextOf(const std::shared_ptr<CKtvVariant>& spValue)
{
    return spValue && spValue->GetType() == CKtvVariant::Type::STRING ? spValue->AsString() : TKtvString<char>();
}

} // namespace

// Clears from the pointers towards what they point to: rows and index before the nodes, nodes
// before the ticket copies. At no step does a container still hold addresses into one already
// emptied. The current category type and filter id are left as they are.
void View::ClearFilterTree()
{
    m_vecVisibleRows.clear();
    m_mapFilterIndex.clear();
    m_vecRoots.clear();
    m_mapTournamentTickets.clear();
    m_mapCashGamesTickets.clear();
}

View::__SFilterItemData__* View::FindFilterItem(int64_t llId) const
{
    const auto it = m_mapFilterIndex.find(llId);
    return it == m_mapFilterIndex.end() ? nullptr : it->second;
}

int32_t View::GetDisplayedCount(const __SFilterItemData__& item) const
{
    // Without a provider the full list size is shown, since the setting for active tickets lives
    // there.
    if (m_spFilterListProvider && m_spFilterListProvider->IsShowActiveTicketsCount())
        return item.nActiveCount;
    return static_cast<int32_t>(item.bTournament ? item.vecTournamentTickets.size() : item.vecCashGamesTickets.size());
}

TKtvString<char> View::GetItemLabel(const __SFilterItemData__& item) const
{
    // Buy-in groups carry a formatted amount and no key, so they take this path.
    if (item.strLabelKey.empty())
        return item.strText;
    return m_pLocalizer ? m_pLocalizer->GetText(item.strLabelKey, false) : item.strLabelKey;
}

void View::FillFilterList()
{
    // Must come before the builders, which fill the ticket maps that this call empties.
    ClearFilterTree();
    ++m_uTreeGeneration;
    // Ids restart with each fill, so the same number can name another node when the tickets or
    // sub-filters have changed.
    int64_t llNextId = 0;
    // Every node is built into a value first and moved into its place whole; the links that take addresses are
    // made once the tree has its final storage.
    std::vector<__SFilterItemData__> vecRoots;
    vecRoots.reserve(m_vecAvailableCategories.size());
    for (const __SCategoryViewData__& category : m_vecAvailableCategories)
        vecRoots.push_back(BuildCategoryItem(category, llNextId));
    m_vecRoots = std::move(vecRoots);
    // Needs m_vecRoots in place: the addresses it stores are those of the nodes in their final
    // vectors.
    LinkFilterTree();
    // Only the category is carried over from the earlier tree, not a chosen sub-filter or group.
    // The new category row is not expanded yet, so it opens here even though bKeepExpanded is
    // false.
    BuildFilterRealSnaphot(-1, -1, false);
    // The snapshot leaves -1 when no available category has the current type, and then no page is
    // asked for.
    if (m_llCurrentFilterId > 0)
        if (const __SFilterItemData__* pItem = FindFilterItem(m_llCurrentFilterId))
            ShowCategoryView(pItem->nCategoryType);
}

// Builds one category with everything below it. The node lists point into the view's ticket maps
// and not into the node, so the finished node can be returned and moved without breaking them.
View::__SFilterItemData__ View::BuildCategoryItem(const __SCategoryViewData__& category, int64_t& llNextId)
{
    __SFilterItemData__ root;
    root.nLevel = 0;
    root.strLabelKey = category.strTitleLangId;
    root.nCategoryType = category.nCategoryType;
    root.llId = ++llNextId;
    const CKtvVariant* pInclusive = dbread::Find(category.varCreationData, "ticketsInclusiveTags");
    const CKtvVariant* pExclusive = dbread::Find(category.varCreationData, "ticketsExclusiveTags");
    const CKtvVariant* pItems = dbread::Find(category.varCreationData, "ticketsFilterItems");
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    // The presence of a tag entry decides, not its content: an empty inclusive list still makes a
    // tournament category.
    if (pInclusive || pExclusive) {
        std::vector<CTournamentTicketDBTableRecord>& vecCopies = m_mapTournamentTickets[category.nCategoryType];
        vecCopies.clear();
        if (m_pTournamentTicketsTable)
            m_pTournamentTicketsTable->GetTicketsByTags(vecCopies, VectorOf(pInclusive), VectorOf(pExclusive), false);
        // Addresses are taken only after the table has filled the vector, since growing it
        // afterwards could move the records.
        for (CTournamentTicketDBTableRecord& ticket : vecCopies)
            root.vecTournamentTickets.push_back(&ticket);
        root.nActiveCount = ActiveCount(root.vecTournamentTickets, llNow, CTournamentTicketDBTableRecord::STATE_ACTIVE);
        // A category without tickets gets no sub-filters, so it stays a single row and the lower
        // selectors are hidden for it.
        if (!root.vecTournamentTickets.empty() && pItems)
            BuildTournamentSubFilters(root, *pItems, llNextId);
        return root;
    }
    root.bTournament = false;
    std::vector<CCashGameTicketDBTableRecord>& vecCopies = m_mapCashGamesTickets[category.nCategoryType];
    vecCopies.clear();
    if (m_pCashGamesTicketsTable) {
        // The list is fetched into a temporary so that the unwanted records can be left out. The
        // kept ones are moved into the view's vector, and pointers are taken from there, as vecAll
        // ends with this block.
        std::vector<CCashGameTicketDBTableRecord> vecAll;
        m_pCashGamesTicketsTable->GetTicketsListByGameFilter(vecAll, 0, TKtvString<char>(), TKtvString<char>(), false);
        // Used tickets and those with status none are dropped. Tickets with another status stay
        // listed even if they are not active, so the list size can exceed the active count.
        for (CCashGameTicketDBTableRecord& ticket : vecAll)
            if (ticket.m_eStatus != CCashGameTicketDBTableRecord::CASH_TICKET_STATUS_USED &&
                ticket.m_eStatus != CCashGameTicketDBTableRecord::CASH_TICKET_STATUS_NONE)
                vecCopies.push_back(std::move(ticket));
    }
    for (CCashGameTicketDBTableRecord& ticket : vecCopies)
        root.vecCashGamesTickets.push_back(&ticket);
    root.nActiveCount = ActiveCount(root.vecCashGamesTickets, llNow, CCashGameTicketDBTableRecord::CASH_TICKET_STATUS_ACTIVE);
    if (!root.vecCashGamesTickets.empty() && pItems)
        BuildCashGamesSubFilters(root, *pItems, llNextId);
    return root;
}

namespace {

// A sub-filter of the entry, or false when its availability filter fails.
template <typename TIsPassed>
bool MakeSubFilter(const CKtvVariant& entry, const View::__SFilterItemData__& root, int64_t& llNextId,
                   TIsPassed&& isPassed, View::__SFilterItemData__& child)
{
    // An entry without a filter passes. A refused one returns before an id is taken, so ids have
    // no gaps.
    if (const CKtvVariant* pFilter = dbread::Find(entry, "availabilityFilter"); pFilter && !isPassed(*pFilter))
        return false;
    child.nLevel = 1;
    child.nCategoryType = root.nCategoryType;
    child.bTournament = root.bTournament;
    child.llId = ++llNextId;
    // A "langId" entry takes precedence, and "text" is read only without it, so one of the two
    // label fields stays empty.
    if (const CKtvVariant* pLangId = dbread::Find(entry, "langId"))
        child.strLabelKey = dbread::String(pLangId);
    else
        child.strText = dbread::String(dbread::Find(entry, "text"));
    return true;
}

} // namespace

// Builds the second level of a tournament category, which is also its last: no buy-in groups are
// made here. A ticket whose tags match several entries is listed under each of them.
void View::BuildTournamentSubFilters(__SFilterItemData__& root, const CKtvVariant& items, int64_t& llNextId)
{
    // A value that is not a vector reads as empty, and the category then has no children.
    const CKtvVariant::VariantVector& vecEntries = VectorOf(&items);
    // Finds the vector that BuildCategoryItem has just filled. It must stay unchanged from here
    // on, because the children's lists point into it.
    const std::vector<CTournamentTicketDBTableRecord>& vecCopies = m_mapTournamentTickets[root.nCategoryType];
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    root.vecChildren.reserve(vecEntries.size());
    for (const auto& spEntry : vecEntries) {
        __SFilterItemData__ child;
        if (!spEntry || !MakeSubFilter(*spEntry, root, llNextId,
                                       [this](const CKtvVariant& filter) { return IsPassedAvailabilityFilter(filter); },
                                       child))
            continue;
        // An entry without tags collects no tickets but is still added below, as a row with no
        // count.
        if (const CKtvVariant* pTags = dbread::Find(*spEntry, "ticketsInclusiveTags"))
            FilterTournamentTicketsByTags(vecCopies, VectorOf(pTags), child.vecTournamentTickets);
        child.nActiveCount = ActiveCount(child.vecTournamentTickets, llNow, CTournamentTicketDBTableRecord::STATE_ACTIVE);
        root.vecChildren.push_back(std::move(child));
    }
}

// Works like the tournament variant, with a restriction filter in place of tags and a third level
// of buy-in groups under sub-filters that have tickets.
void View::BuildCashGamesSubFilters(__SFilterItemData__& root, const CKtvVariant& items, int64_t& llNextId)
{
    const CKtvVariant::VariantVector& vecEntries = VectorOf(&items);
    const std::vector<CCashGameTicketDBTableRecord>& vecCopies = m_mapCashGamesTickets[root.nCategoryType];
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    root.vecChildren.reserve(vecEntries.size());
    for (const auto& spEntry : vecEntries) {
        __SFilterItemData__ child;
        if (!spEntry || !MakeSubFilter(*spEntry, root, llNextId,
                                       [this](const CKtvVariant& filter) { return IsPassedAvailabilityFilter(filter); },
                                       child))
            continue;
        // Without a "ticketsFilter" entry the sub-filter stays empty; it does not fall back to all
        // tickets of the category.
        if (const CKtvVariant* pFilter = dbread::Find(*spEntry, "ticketsFilter"))
            FilterCashGamesTicketsByFilter(vecCopies, *pFilter, child.vecCashGamesTickets);
        child.nActiveCount =
            ActiveCount(child.vecCashGamesTickets, llNow, CCashGameTicketDBTableRecord::CASH_TICKET_STATUS_ACTIVE);
        if (!child.vecCashGamesTickets.empty())
            BuildBuyInGroups(child, llNextId);
        // The child moves together with its groups. Their parent links are still null at this
        // point, so there is nothing to correct.
        root.vecChildren.push_back(std::move(child));
    }
}

// Groups the sub-filter's tickets by buy-in amount. The map brings equal amounts together and
// yields them in ascending order, which becomes the order of the rows.
void View::BuildBuyInGroups(__SFilterItemData__& child, int64_t& llNextId)
{
    std::map<int64_t, ITicketsCategoryView::CashGamesTickets> mapGroups;
    for (CCashGameTicketDBTableRecord* pTicket : child.vecCashGamesTickets) {
        int64_t llAmount = IsValidTicketRecordForCashGame(pTicket);
        // With no amount from a matching game, twice the ticket's minimum buy-in is used: a
        // minimum of 500 goes into the group 1000. A minimum above half the 64-bit maximum gives
        // 0, because doubling it would overflow.
        if (llAmount == 0)
            llAmount = pTicket->m_llMinGameBuyIn > INT64_MAX / 2 ? 0 : 2 * pTicket->m_llMinGameBuyIn;
        // A ticket without a positive amount joins no group but remains in the sub-filter's own
        // list, so the group counts may add up to less than the sub-filter's count.
        if (llAmount > 0)
            mapGroups[llAmount].push_back(pTicket);
    }
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    child.vecChildren.reserve(mapGroups.size());
    for (auto& [llAmount, vecTickets] : mapGroups) {
        __SFilterItemData__ group;
        group.nLevel = 2;
        group.nCategoryType = child.nCategoryType;
        group.bTournament = false;
        group.llId = ++llNextId;
        // Without a formatter the bare number becomes the label.
        group.strText = m_spFormatter ? m_spFormatter->FormatEuro(llAmount, static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(0))
                                      : KtvFormatString("%lld", static_cast<long long>(llAmount));
        // Takes the list out of the local map, which is not read again for this amount.
        group.vecCashGamesTickets = std::move(vecTickets);
        group.nActiveCount =
            ActiveCount(group.vecCashGamesTickets, llNow, CCashGameTicketDBTableRecord::CASH_TICKET_STATUS_ACTIVE);
        child.vecChildren.push_back(std::move(group));
    }
}

// Stores the node addresses, so it has to follow the last change to the vectors. A child added or
// a vector moved into another node afterwards would leave parent links or index entries pointing
// to the wrong place.
void View::LinkFilterTree()
{
    m_mapFilterIndex.clear();
    for (__SFilterItemData__& root : m_vecRoots) {
        root.pParent = nullptr;
        m_mapFilterIndex[root.llId] = &root;
        for (__SFilterItemData__& child : root.vecChildren) {
            child.pParent = &root;
            m_mapFilterIndex[child.llId] = &child;
            for (__SFilterItemData__& group : child.vecChildren) {
                group.pParent = &child;
                m_mapFilterIndex[group.llId] = &group;
            }
        }
    }
}

void View::FilterTournamentTicketsByTags(const std::vector<CTournamentTicketDBTableRecord>& vecTickets,
                                         const CKtvVariant::VariantVector& vecTags,
                                         ITicketsCategoryView::TournamentTickets& vecOut)
{
    // No tags means no tickets here, not all of them.
    if (vecTags.empty())
        return;
    // Tags that are not strings are skipped; if none is left, the texts handed to the match are
    // empty.
    std::vector<TKtvString<char>> vecTexts;
    for (const auto& spTag : vecTags)
        if (spTag && spTag->GetType() == CKtvVariant::Type::STRING)
            vecTexts.push_back(spTag->AsString());
    // One shared tag is enough. The cast only removes the const added by the parameter: the
    // records passed in by the sub-filter builder belong to the view's own non-const map.
    for (const CTournamentTicketDBTableRecord& ticket : vecTickets)
        if (ticket.HasAnyTagAmong(vecTexts))
            vecOut.push_back(const_cast<CTournamentTicketDBTableRecord*>(&ticket));
}

// Keeps a ticket unless one of its restrictions contradicts the filter. The two keys are tested
// separately and both have to agree.
void View::FilterCashGamesTicketsByFilter(const std::vector<CCashGameTicketDBTableRecord>& vecTickets,
                                          const CKtvVariant& filter, ITicketsCategoryView::CashGamesTickets& vecOut)
{
    auto differs = [&filter](const CCashGameTicketDBTableRecord& ticket, const char* pszKey) {
        const TKtvString<char> strWanted = dbread::String(dbread::Find(filter, pszKey));
        // A key that the filter leaves out or leaves empty does not narrow the list.
        if (strWanted.empty())
            return false;
        const auto it = ticket.m_mapRestrictions.find(pszKey);
        // A ticket without this restriction fits every wanted value. For a wanted "a", a ticket
        // with no entry passes, one with "a" passes and one with "b" is dropped. An entry that is
        // not a string reads as empty and so counts as different.
        return it != ticket.m_mapRestrictions.end() && TextOf(it->second) != strWanted;
    };
    for (const CCashGameTicketDBTableRecord& ticket : vecTickets)
        if (!differs(ticket, "game") && !differs(ticket, "variant"))
            vecOut.push_back(const_cast<CCashGameTicketDBTableRecord*>(&ticket));
}

int64_t View::IsValidTicketRecordForCashGame(const CCashGameTicketDBTableRecord* pTicket)
{
    if (!pTicket || !m_pCashGamesTable)
        return 0;
    // The query runs for each ticket of each sub-filter during a fill, so a ticket listed under
    // two sub-filters is looked up twice.
    ktvpokerlib::IKtvPokerDBCashGamesTable::RecordList vecGames;
    m_pCashGamesTable->GetFilteredGamesListByCashTicketData(*pTicket, vecGames);
    // Only the first game in the table's order counts, even if others match with a different
    // maximum. BuildBuyInGroups takes 0 as the signal to use its fallback.
    return vecGames.empty() ? 0 : vecGames.front().m_llMaxBuyIn;
}

// Applies a choice in three steps: unmark the previous item's branch, find the category and parent
// of the new one, then walk the tree once to set the marks and list the visible rows. An open item
// that is chosen again collapses, which works only because its old flags are still there when the
// walk reaches it.
void View::BuildFilterRealSnaphot(int64_t llPreviousId, int64_t llNewId, bool bKeepExpanded)
{
    // Climbs from the previous item to its ancestors. The category and the new item keep their
    // flags, as the collapse tests below read them. Going from group 3 to group 4 under sub-filter
    // 2 clears 3 and 2, and 2 is opened again below as the parent of 4.
    if (llPreviousId > 0)
        for (__SFilterItemData__* pItem = FindFilterItem(llPreviousId); pItem; pItem = pItem->pParent)
            if (pItem->nLevel != 0 && pItem->llId != llNewId)
                pItem->bSelected = pItem->bExpanded = false;
    if (m_nCurrentCategoryType == -1)
        m_nCurrentCategoryType = m_nDefaultCategoryType;
    // 0 matches no node, so without a parent no sub-filter is opened on account of it.
    int64_t llParentId = 0;
    if (llNewId > 0)
        if (const __SFilterItemData__* pNew = FindFilterItem(llNewId)) {
            // Choosing an item of another category switches to that category, which closes the
            // others in the loop below.
            m_nCurrentCategoryType = pNew->nCategoryType;
            llParentId = pNew->pParent ? pNew->pParent->llId : 0;
        }
    m_vecVisibleRows.clear();
    for (__SFilterItemData__& root : m_vecRoots) {
        // Category rows are listed whether open or closed; the lower levels appear only for the
        // current category.
        m_vecVisibleRows.push_back(&root);
        if (root.nCategoryType != m_nCurrentCategoryType) {
            root.bSelected = root.bExpanded = false;
            continue;
        }
        // Resolves the "no item" value to this category's id, so the tests below and the stored
        // current id work with a real node.
        if (llNewId < 0)
            llNewId = root.llId;
        // Choosing the open category again closes it and leaves out its children. This also
        // applies when one of its sub-filters was current before, since the category's own flag
        // was not cleared above.
        if (llNewId == root.llId && !bKeepExpanded && root.bExpanded) {
            root.bSelected = true;
            root.bExpanded = false;
            continue;
        }
        root.bExpanded = true;
        for (size_t i = 0; i < root.vecChildren.size(); ++i) {
            __SFilterItemData__& child = root.vecChildren[i];
            child.bLastInGroup = i + 1 == root.vecChildren.size();
            m_vecVisibleRows.push_back(&child);
            // A second choice of an open sub-filter, or choosing it while one of its groups is
            // current, folds its groups away and leaves it selected.
            if (child.llId == llNewId && child.bExpanded) {
                child.bSelected = true;
                child.bExpanded = false;
            } else if (child.llId == llNewId || child.llId == llParentId) {
                // Reached for a newly chosen sub-filter and for the parent of a chosen group; in
                // both cases its groups become visible.
                child.bExpanded = true;
                // The groups follow this row, so the end mark passes to the last of them. With
                // sub-filter 2 and groups 3 and 4 the rows run 2, 3, 4, and 4 carries the mark.
                if (!child.vecChildren.empty())
                    child.bLastInGroup = false;
                for (size_t j = 0; j < child.vecChildren.size(); ++j) {
                    __SFilterItemData__& group = child.vecChildren[j];
                    m_vecVisibleRows.push_back(&group);
                    // Assigned for each group, which also removes the mark from a sibling chosen
                    // earlier.
                    group.bSelected = group.llId == llNewId;
                    group.bLastInGroup = j + 1 == child.vecChildren.size();
                }
            } else {
                child.bSelected = child.bExpanded = false;
            }
        }
    }
    m_llCurrentFilterId = llNewId;
}

void View::SetSelectorText(const std::shared_ptr<libzarn::CTextField>& spText, const TKtvString<char>& strLabel,
                           int32_t nCount)
{
    // The text has the form "label (count)", for example "Abc (3)". The count is written even when
    // it is 0, unlike in the list rows, which hide it.
    if (spText)
        spText->SetText(KtvFormatString("%s (%d)", strLabel.c_str(), nCount));
}

void View::RefreshFilterControls()
{
    // Done before the early return, so the list is refreshed in layouts that have no selectors.
    if (m_spFilterListProvider)
        m_spFilterListProvider->NotifyObserversOnChanged();
    if (!m_pCurrentSet || !m_pCurrentSet->spButtonCategorySelector)
        return;
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    auto marked = [](const __SFilterItemData__& item) { return item.bExpanded || item.bSelected; };
    auto hideSubSelectors = [&set] {
        ktvpokerlib::viewlookups::SetVisible(set.spButtonSubTypeSelector.get(), false);
        ktvpokerlib::viewlookups::SetVisible(set.spButtonBuyInSelector.get(), false);
    };
    // The walk looks for the first marked category row. The snapshot clears the marks of
    // categories of another type, so the result belongs to the current one.
    const __SFilterItemData__* pRoot = nullptr;
    for (const __SFilterItemData__* pRow : m_vecVisibleRows)
        if (pRow->nLevel == 0 && marked(*pRow)) {
            pRoot = pRow;
            break;
        }
    // With no marked category the lower selectors disappear, and the category text keeps its last
    // value.
    if (!pRoot)
        return hideSubSelectors();
    const int32_t nCount = GetDisplayedCount(*pRoot);
    SetSelectorText(set.spTextCategorySelector, GetItemLabel(*pRoot), nCount);
    if (pRoot->vecChildren.empty())
        return hideSubSelectors();
    bool bBuyInVisible = false;
    bool bSubTypeText = false;
    for (const __SFilterItemData__& child : pRoot->vecChildren) {
        if (!marked(child))
            continue;
        SetSelectorText(set.spTextSubTypeSelector, GetItemLabel(child), GetDisplayedCount(child));
        bSubTypeText = true;
        // With fewer than two groups there is nothing to choose between, so the buy-in selector
        // stays hidden.
        if (child.vecChildren.size() >= 2) {
            const __SFilterItemData__* pGroup = nullptr;
            for (const __SFilterItemData__& group : child.vecChildren)
                if (marked(group)) {
                    pGroup = &group;
                    break;
                }
            // A marked group shows its own amount and count. Otherwise the general buy-in label is
            // shown with the count of the whole sub-filter.
            if (pGroup)
                SetSelectorText(set.spTextBuyInSelector, GetItemLabel(*pGroup), GetDisplayedCount(*pGroup));
            else
                SetSelectorText(set.spTextBuyInSelector,
                                m_pLocalizer ? m_pLocalizer->GetText(m_strBuyInLangId, false) : m_strBuyInLangId,
                                GetDisplayedCount(child));
            bBuyInVisible = true;
        }
        break;
    }
    // No sub-filter is marked, so the general label stands for the whole category and carries the
    // category's count.
    if (!bSubTypeText)
        SetSelectorText(set.spTextSubTypeSelector,
                        m_pLocalizer ? m_pLocalizer->GetText(m_strAllLangId, false) : m_strAllLangId, nCount);
    ktvpokerlib::viewlookups::SetVisible(set.spButtonSubTypeSelector.get(), true);
    // Set on both outcomes, because an earlier choice may have left the button in the other state.
    ktvpokerlib::viewlookups::SetVisible(set.spButtonBuyInSelector.get(), bBuyInVisible);
}
