#pragma once
// The item objects a list view may reuse: the children of the last layout pass at their old positions (active
// views) and the items that scrolled out, in one scrap list per view type; surplus items are released per frame.

#include <memory>
#include <vector>

#include "framework/displayobj/lists/CListView.h"

namespace libzarn {

class CListView::CRecycleBin {
public:
    explicit CRecycleBin(CListView* owner) : m_pOwner(owner) {}

    // Drops the scrap lists and creates n empty ones; n <= 0 counts as 1.
    void SetItemTypeCount(int n);
    // Drops the scrap lists entirely (until the next SetItemTypeCount) and empties the active views.
    void Clear();
    static bool ShouldRecycleItemType(int viewType) { return viewType >= 0; }
    // Records p as the item's scrapped-from position and keeps the item for reuse by its view type; an item whose
    // type has no scrap list is released on the next frame instead.
    void AddScrapItem(const std::shared_ptr<IDisplayObject>& item, int position);
    // A scrapped item of the view type the provider gives for p (preferring one scrapped from p), or empty.
    std::shared_ptr<IDisplayObject> GetScrapItem(int position);
    std::shared_ptr<IDisplayObject> GetTransientStateItem(int /*position*/) { return {}; }
    // Records the owner's first n children as the active views of positions first ...
    void FillActiveItems(int n, int first);
    // Takes the active view of p out of its slot, or empty.
    std::shared_ptr<IDisplayObject> GetActiveDisplayObject(int position);
    // Moves every active view nobody took to its scrap list.
    void ScrapActiveItems();
    // Bounds each scrap list by the number of active slots; the surplus goes to the skipped scrap.
    void PruneScrapItems();
    void RemoveSkippedScrap() { m_vecSkippedScrap.clear(); }
    void MarkChildrenDirty();

    int GetViewTypeCount() const { return m_nViewTypeCount; }
    int GetScrapListCount() const { return static_cast<int>(m_vecScrapLists.size()); }
    // Items in the scrap list of the view type (0 outside the lists).
    int GetScrapCount(int viewType) const;
    int GetSkippedScrapCount() const { return static_cast<int>(m_vecSkippedScrap.size()); }
    int GetActiveSlotCount() const { return static_cast<int>(m_vecActiveViews.size()); }

private:
    // A scrapped item with the position it showed, kept beside it so that retrieval reads no parameters.
    struct SScrap {
        std::shared_ptr<IDisplayObject> item;
        int position = -1;
    };
    using ScrapList = std::vector<SScrap>;

    static std::shared_ptr<IDisplayObject> RetrieveFromScrap(ScrapList& list, int position);
    // The scrap list of the view type, or null when the type has none.
    ScrapList* ScrapListOf(int viewType);

    CListView* m_pOwner;
    int m_nFirstActivePosition = 0;
    int m_nViewTypeCount = 0;
    std::vector<std::shared_ptr<IDisplayObject>> m_vecActiveViews;
    std::vector<ScrapList> m_vecScrapLists;
    std::vector<std::shared_ptr<IDisplayObject>> m_vecSkippedScrap;
};

} // namespace libzarn
