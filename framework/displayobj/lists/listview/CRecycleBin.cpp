/*
 * Keeps item objects by the position they showed and by their view type, so that a list view can
 * take them back instead of building new ones. Items parked by FillActiveItems are taken by
 * position through GetActiveDisplayObject; ScrapActiveItems then moves those left over to the
 * scrap lists, deriving their positions from the first position of that fill, so it must run
 * before the next fill. GetScrapItem serves from these lists, which exist only once
 * SetItemTypeCount has run. Surplus items and those of unlisted types stay alive in the skipped
 * scrap until RemoveSkippedScrap.
 */
#include "framework/displayobj/lists/listview/CRecycleBin.h"

#include <algorithm>

#include "framework/displayobj/lists/CListViewLayoutParams.h"

namespace libzarn {

void CListView::CRecycleBin::SetItemTypeCount(int n)
{
    // A provider answering no view types still gets one scrap list rather than none.
    n = std::max(1, n);
    // Clearing first drops the items scrapped under the old types; a resize alone would keep them
    // for type numbers that may now mean something else.
    m_vecScrapLists.clear();
    m_vecScrapLists.resize(static_cast<size_t>(n));
    m_nViewTypeCount = n;
}

void CListView::CRecycleBin::Clear()
{
    m_vecScrapLists.clear();
    // The slots are emptied but their number stays, and so does the view type count.
    for (std::shared_ptr<IDisplayObject>& slot : m_vecActiveViews)
        slot.reset();
}

CListView::CRecycleBin::ScrapList* CListView::CRecycleBin::ScrapListOf(int viewType)
{
    // Both upper tests matter: Clear empties the vector but keeps the type count, so type 0 of 2
    // then passes the first and is stopped only by the second.
    if (viewType < 0 || viewType >= m_nViewTypeCount || static_cast<size_t>(viewType) >= m_vecScrapLists.size())
        return nullptr;
    return &m_vecScrapLists[static_cast<size_t>(viewType)];
}

int CListView::CRecycleBin::GetScrapCount(int viewType) const
{
    if (viewType < 0 || static_cast<size_t>(viewType) >= m_vecScrapLists.size())
        return 0;
    return static_cast<int>(m_vecScrapLists[static_cast<size_t>(viewType)].size());
}

void CListView::CRecycleBin::AddScrapItem(const std::shared_ptr<IDisplayObject>& item, int position)
{
    CListViewLayoutParams* params = CListViewLayoutParams::GetCorrectListViewLayoutParameters(item.get());
    if (!params)
        return;
    params->m_nScrappedFromPosition = position;
    const int viewType = params->m_nViewType;
    if (!ShouldRecycleItemType(viewType))
        return;
    item->SetTimer(0, false);
    if (ScrapList* list = ScrapListOf(viewType))
        list->push_back(SScrap{item, position});
    else
        // A type the provider did not announce has no list: the item is released instead of reused.
        m_vecSkippedScrap.push_back(item);
}

std::shared_ptr<IDisplayObject> CListView::CRecycleBin::RetrieveFromScrap(ScrapList& list, int position)
{
    if (list.empty())
        return {};
    // Without a match the last entry is taken. With entries for positions 4, 7 and 9, asking for 4
    // takes the first and leaves 9, 7; asking for 5 takes the 9.
    size_t index = list.size() - 1;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].position == position) {
            index = i;
            break;
        }
    }
    std::shared_ptr<IDisplayObject> item = std::move(list[index].item);
    if (index != list.size() - 1)
        list[index] = std::move(list.back());
    list.pop_back();
    return item;
}

std::shared_ptr<IDisplayObject> CListView::CRecycleBin::GetScrapItem(int position)
{
    if (!m_pOwner->m_spDataProvider)
        return {};
    const int viewType = m_pOwner->m_spDataProvider->GetItemViewType(position);
    if (viewType < 0 || static_cast<size_t>(viewType) >= m_vecScrapLists.size())
        return {};
    return RetrieveFromScrap(m_vecScrapLists[static_cast<size_t>(viewType)], position);
}

void CListView::CRecycleBin::FillActiveItems(int n, int first)
{
    n = std::max(0, n);
    // The slots never shrink: 8 of them also serve 5 children, and slots 5 to 7 are not touched
    // here.
    if (m_vecActiveViews.size() < static_cast<size_t>(n)) {
        m_vecActiveViews.clear();
        m_vecActiveViews.resize(static_cast<size_t>(n));
    }
    m_nFirstActivePosition = first;
    for (int i = 0; i < n; ++i) {
        IDisplayObject* child = m_pOwner->ChildAt(i);
        // A header or footer gets no entry, but its slot still counts, so slot i stands for
        // position first + i.
        const CListViewLayoutParams* params = CListViewLayoutParams::Of(child);
        if (!params || params->m_nViewType == CListViewLayoutParams::VIEW_TYPE_HEADER_OR_FOOTER)
            continue;
        child->SetTimer(0, false);
        m_vecActiveViews[static_cast<size_t>(i)] = m_pOwner->m_vecChildren[static_cast<size_t>(i)];
    }
}

std::shared_ptr<IDisplayObject> CListView::CRecycleBin::GetActiveDisplayObject(int position)
{
    const long long index = static_cast<long long>(position) - m_nFirstActivePosition;
    if (index < 0 || index >= static_cast<long long>(m_vecActiveViews.size()))
        return {};
    // The move empties the slot, which is how ScrapActiveItems tells a taken item from one left
    // over.
    return std::move(m_vecActiveViews[static_cast<size_t>(index)]);
}

void CListView::CRecycleBin::ScrapActiveItems()
{
    // Going backwards pushes the lowest position last, where RetrieveFromScrap looks first when no
    // position matches.
    for (size_t i = m_vecActiveViews.size(); i-- > 0;) {
        std::shared_ptr<IDisplayObject> item = std::move(m_vecActiveViews[i]);
        if (!item)
            continue;
        item->RemoveFromParent(false);
        CListViewLayoutParams* params = CListViewLayoutParams::GetCorrectListViewLayoutParameters(item.get());
        const int viewType = params ? params->m_nViewType : 0;
        if (viewType >= 0) {
            params->m_nScrappedFromPosition = m_nFirstActivePosition + static_cast<int>(i);
            if (ScrapList* list = ScrapListOf(viewType))
                list->push_back(SScrap{std::move(item), params->m_nScrappedFromPosition});
            else
                m_vecSkippedScrap.push_back(std::move(item));
        } else if (viewType != CListViewLayoutParams::VIEW_TYPE_HEADER_OR_FOOTER) {
            // Other negative types cannot be reused, so they wait here for release; headers and
            // footers are merely let go.
            m_vecSkippedScrap.push_back(std::move(item));
        }
    }
}

void CListView::CRecycleBin::PruneScrapItems()
{
    // A list laid out only once after its provider was set has recorded no slots yet: its shown children bound
    // the lists too, so that scrolling keeps reusing the items that left the view.
    const size_t slots = std::max(m_vecActiveViews.size(), static_cast<size_t>(m_pOwner->GetChildrenCount()));
    for (int type = 0; type < m_nViewTypeCount && static_cast<size_t>(type) < m_vecScrapLists.size(); ++type) {
        ScrapList& list = m_vecScrapLists[static_cast<size_t>(type)];
        // Surplus leaves from the back: 7 items against 5 slots lose the last 2.
        while (list.size() > slots) {
            m_vecSkippedScrap.push_back(std::move(list.back().item));
            list.pop_back();
        }
    }
}

void CListView::CRecycleBin::MarkChildrenDirty()
{
    for (const ScrapList& list : m_vecScrapLists) {
        for (const SScrap& scrap : list) {
            if (scrap.item)
                scrap.item->ForceLayout();
        }
    }
}

} // namespace libzarn
