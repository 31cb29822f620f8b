#pragma once
// A vertical or horizontal run of items from a list data provider, of which only the visible ones exist as
// children, recycled through the recycle bin as they scroll; one selected item, a divider, edge indicators and an
// own or external scroll bar. Items scroll by drag, wheel, keys and scroll bar, and fling on touch devices.

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "framework/displayobj/layouts/CLayoutBase.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/tools/CVelocityTracker.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

class CEventListener;
class CListViewLayoutParams;
class IEvent;

class CListView : public CLayoutBase, public IListView {
public:
    class CDataSetObserver;
    class CRecycleBin;
    class CFlinger;

    // Event data: two int32 values, position and item id.
    static constexpr const char* EVENT_ITEM_SELECTED = "listview_item_selected";
    // Event data: the CKtvVariant map of the click.
    static constexpr const char* EVENT_SELECTED_ITEM_CLICKED = "listview_selected_item_clicked";

    enum eTouchMode : int {
        TOUCH_MODE_REST = -1,
        TOUCH_MODE_DOWN = 0,
        TOUCH_MODE_TAP = 1,
        TOUCH_MODE_DONE_WAITING = 2,
        TOUCH_MODE_SCROLL = 3,
        TOUCH_MODE_FLING = 4,
        TOUCH_MODE_OVERSCROLL = 5,
        TOUCH_MODE_OVERFLING = 6,
    };
    enum eLayoutMode : int {
        LAYOUT_NORMAL = 0,
        LAYOUT_FORCE_TOP = 1,
        LAYOUT_SET_SELECTION = 2,
        LAYOUT_SPECIFIC = 4,
        LAYOUT_SYNC = 5,
    };
    enum eListViewScrollMode : int { SCROLL_MODE_IDLE = 0, SCROLL_MODE_TOUCH_SCROLL = 1, SCROLL_MODE_FLING = 2 };
    enum eScrollbarShowMode : int { SCROLLBAR_SHOW_DEFAULT = 0, SCROLLBAR_SHOW_ALWAYS = 1, SCROLLBAR_SHOW_SCROLLING = 2 };
    enum eSyncMode : int { SYNC_SELECTED_POSITION = 0, SYNC_FIRST_POSITION = 1 };

    // Release speeds (pixels per second) at or below this stop without a fling.
    static constexpr int MIN_FLING_VELOCITY = 50;
    static constexpr int MAX_FLING_VELOCITY = 8000;
    // The longest a data change may search for the selected item's new position.
    static constexpr long long SYNC_SEARCH_LIMIT_NS = 101'000'000;

    // For tests: every reused item is measured again, the path the skipped measure of an untouched item is
    // checked against; and list parameters are always found through the general cast.
    static void UsePlainRebinds(bool plain) { ms_bPlainRebinds.store(plain, std::memory_order_relaxed); }
    static bool UsesPlainRebinds() { return ms_bPlainRebinds.load(std::memory_order_relaxed); }

    static std::shared_ptr<CListView> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);
    ~CListView() override;

    // IListView
    eListViewOrientation GetOrientation() const override { return m_eOrientation; }
    void SetOrientation(eListViewOrientation orientation) override;
    std::shared_ptr<IListDataProvider> GetDataProvider() const override { return m_spDataProvider; }
    void SetDataProvider(const std::shared_ptr<IListDataProvider>& provider) override;
    int GetItemsCount() const override { return m_nItemCount; }
    int GetSelectedItemPosition() const override { return m_nNextSelectedPosition; }
    int GetSelectedItemId() const override { return m_nNextSelectedId; }
    void SetSelectedItem(int position) override;
    void SetSelectionFromTop(int position, int offset) override;
    void SetSelectionFromLeft(int position, int offset) override;
    std::shared_ptr<IDisplayObject> GetDivider() const override { return m_spDivider; }
    void SetDivider(const std::shared_ptr<IDisplayObject>& divider) override;
    IScrollBar* GetScrollBar() override;
    int GetScrollbarPosition() override;
    void SetScrollbarPosition(int position) override;

    // Own operations.
    virtual int GetItemIdAtPosition(int position);
    virtual std::shared_ptr<IDisplayObject> GetSelectedDisplayObject();
    virtual int GetTopVisibleItemPosition() const { return m_nFirstPosition; }
    virtual void SetExternalScrollbar(const std::shared_ptr<IDisplayObject>& scrollBar);
    virtual void ResetList();
    virtual void SetSelectedPositionInt(int position);
    virtual void SetNextSelectedPositionInt(int position);
    virtual void CheckSelectionChanged();
    virtual void SelectionChanged();
    virtual void FireEventOnSelected();
    virtual void FireEventOnSelectedClicked(CKtvVariant click);
    virtual int ReconcileSelectedPosition() const;
    virtual int LookForSelectablePosition(int position, bool down);
    virtual void MeasureScrapChild(IDisplayObject* item, int position, int measureSpec);
    virtual int MeasureHeightOfChildren(int widthSpec, int start, int end, int maxHeight, int disallowPartial);
    virtual int MeasureWidthOfChildren(int heightSpec, int start, int end, int maxWidth, int disallowPartial);
    virtual void LayoutChildrenVertical();
    virtual void LayoutChildrenHorizontal();
    virtual bool RecycleOnMeasure() const { return true; }
    virtual bool StartVerticalScrollIfNeeded(int x, int y);
    virtual bool StartHorizontalScrollIfNeeded(int x, int y);
    virtual void VerticalScrollIfNeeded(int x, int y);
    virtual void HorizontalScrollIfNeeded(int x, int y);
    // Moves the items by delta pixels along the axis (positive shows earlier items), recycling and refilling.
    virtual void ScrollListViewItemsBy(int delta, bool align, bool update);
    virtual void ReportScrollModeChange(int scrollMode) { m_nScrollMode = scrollMode; }
    virtual int ConvertPointToPosition(int xStage, int yStage);
    virtual bool IsPointInsideObject(int x, int y, int slop) const;
    virtual void OnTouchModeChanged(bool touchMode);
    virtual void HideSelector();
    virtual int ComputeScrollPageValue();
    virtual int ComputeScrollMaximumPosValue() const;
    virtual int ComputeScrollCurrentPosValue();
    virtual void RenderAdditionViews(CRenderSupport* support, float alpha);
    // The first child reaching the coordinate (list coordinates along the axis) as a position, or -1.
    virtual int FindMotionRow(int coordinate);
    // The bound scroll bar follows the list; keepValues refreshes only its visibility.
    virtual void UpdateScrollbarState(bool keepValues);
    virtual void OnScrollBarPositionChanged(IEvent* event);

    // Display-object overrides.
    void SetFocusedState(bool focused) override;
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void GetBounds(IDisplayObject* target, TRect<int>& out) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    void RequestLayout() override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    void UpdateFrame(long long elapsedMs) override;
    void Render(CRenderSupport* support, float parentAlpha) override;
    void Invalidate(bool onlyIfVisible) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLDblClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMouseOver(const CKtvVariant& message) override;
    bool OnMouseMove(const CKtvVariant& message) override;
    bool OnMouseLeave(const CKtvVariant& message) override;
    bool OnMouseWheel(const CKtvVariant& message) override;
    bool OnLClickCancel(const CKtvVariant& message) override;
    bool OnKeyDown(const CKtvVariant& message) override;
    bool IsSupportNestedScroll() const override { return true; }
    bool CanScrollVerticallyOnTouch(int direction) const override;
    void SetStage(IStage* stage) override;

    // The clock of the object, its velocity tracker, its flinger's scroller and the sync search; null restores the
    // steady clock.
    void SetListClock(const std::shared_ptr<IMonotonicClock>& clock);

    // State for tests and the classes built on this one.
    int GetTouchMode() const { return m_nTouchMode; }
    int GetScrollMode() const { return m_nScrollMode; }
    int GetLayoutMode() const { return m_nLayoutMode; }
    int GetTouchSlop() const { return m_nListTouchSlop; }
    int GetScrollbarShowMode() const { return m_nScrollbarShowMode; }
    bool GetSyncBySelectedItem() const { return m_bSyncBySelectedItem; }
    const std::vector<float>& GetItemDimensions() const { return m_vecItemDimensions; }
    const std::shared_ptr<IDisplayObject>& GetOverscrollHeader() const { return m_spOverscrollHeader; }
    const std::shared_ptr<IDisplayObject>& GetOverscrollFooter() const { return m_spOverscrollFooter; }
    const std::shared_ptr<IDisplayObject>& GetOwnScrollBar() const { return m_spOwnScrollBar; }
    CRecycleBin& GetRecycleBin() { return *m_upRecycleBin; }
    CFlinger* GetFlinger() { return m_upFlinger.get(); }
    CVelocityTracker& GetVelocityTracker() { return m_velocityTracker; }
    int GetDeviceTypeAtConstruction() const { return m_nDeviceType; }
    bool IsDataChanged() const { return m_bDataChanged; }
    // For the lists built on this one, whose scroll routines move the first shown position themselves.
    void SetFirstPositionInt(int position) { m_nFirstPosition = position; }
    int GetSelectedPositionInt() const { return m_nSelectedPosition; }

protected:
    // For the lists built on this one: the layout pass's mode and anchors, and the flags that keep the pass and
    // the children's invalidations from running inside their own routines.
    void SetLayoutModeInt(int mode) { m_nLayoutMode = mode; }
    void SetAnchorLeftInt(int left) { m_nSpecificLeft = left; }
    int GetAnchorLeftInt() const { return m_nSpecificLeft; }
    void SetSyncPositionInt(int position) { m_nSyncPosition = position; }
    bool IsBlocking() const { return m_bBlocking; }
    void SetBlocking(bool blocking) { m_bBlocking = blocking; }
    void SetInLayout(bool inLayout) { m_bInLayout = inLayout; }

protected:
    CListView();

    bool IsVertical() const { return m_eOrientation == LIST_VIEW_VERTICAL; }
    bool IsInTouchMode() const { return m_nTouchMode >= TOUCH_MODE_DOWN && m_nTouchMode <= TOUCH_MODE_SCROLL; }
    // Along the list's axis: the item's start, end and extent, the list's extent and the divider's extent.
    // Inline: the scroll routine reads them for every child at every step.
    int StartOf(IDisplayObject* item) const { return IsVertical() ? item->GetPosY() : item->GetPosX(); }
    int EndOf(IDisplayObject* item) const { return IsVertical() ? item->GetPosBottom() : item->GetPosRight(); }
    int ExtentOf(IDisplayObject* item) const { return IsVertical() ? item->GetHeight() : item->GetWidth(); }
    int ListExtent() const { return IsVertical() ? GetHeight() : GetWidth(); }
    int DividerExtent() const { return IsVertical() ? m_nDividerHeight : m_nDividerWidth; }
    void OffsetChildren(int delta);
    // Fills stop at the list's extent plus two children, so items without extent cannot add every item.
    bool CanAddChild() const { return m_uChildrenCount < static_cast<size_t>(std::max(0, ListExtent())) + 2; }
    IDisplayObject* ChildAt(int index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= m_uChildrenCount)
            return nullptr;
        return m_vecChildren[static_cast<size_t>(index)].get();
    }

    // Layout helpers (the horizontal names mirror the vertical ones with left, right and width).
    void LayoutChildren();
    // The layout pass by layout mode, shared by both orientations; LayoutChildren dispatches to the
    // orientation's virtual, which runs this by default.
    void LayoutChildrenForMode();
    virtual IDisplayObject* FillDown(int position, int nextTop);
    virtual IDisplayObject* FillUp(int position, int nextBottom);
    IDisplayObject* FillFromTop(int nextTop);
    virtual IDisplayObject* FillSpecific(int position, int top);
    virtual IDisplayObject* FillFromMiddle(int childrenTop, int childrenBottom);
    virtual IDisplayObject* FillFromSelection(int selectedTop, int childrenTop, int childrenBottom);
    IDisplayObject* FillAboveAndBelow(IDisplayObject* selected, int position);
    virtual void AdjustViewsUpOrDown();
    virtual void CorrectTooHigh(int childCount);
    // With the first item shown below the list's start: pulls the children back to the start (or, when the last
    // item is shown beyond the end, only as far as that item's end) and fills the space freed after them.
    virtual void CorrectTooLow(int childCount);
    IDisplayObject* MakeAndAddView(int position, int coordinate, bool flowDown, bool selected);
    std::shared_ptr<IDisplayObject> ObtainView(int position, bool& recycled);
    // The reused-item checks behind SetupChild's kept measure.
    bool IsUntouchedScrap(IDisplayObject* item, int position);
    static bool MeasureWillRun(IDisplayObject* item, int widthConstraint, int heightConstraint);
    static void KeepMeasureInputs(IDisplayObject* item, CListViewLayoutParams& params, const TSize<int>& design);
    static bool HasMeasureInputsKept(IDisplayObject* item, const CListViewLayoutParams& params);
    static bool CanKeepMeasure(IDisplayObject* item, const CListViewLayoutParams& params, int widthConstraint,
                               int heightConstraint, const TSize<int>& design, const TRect<int>& target);
    IDisplayObject* SetupChild(std::shared_ptr<IDisplayObject> item, int position, int coordinate, bool flowDown,
                               bool selected, bool recycled);
    // Scroll-routine additions: the position's item flowing down from top or up from bottom.
    IDisplayObject* AddItemBelowAt(int position, int top);
    IDisplayObject* AddItemAboveAt(int position, int bottom);
    void ScrollVertically(int delta, bool align);
    void ScrollHorizontally(int delta, bool align);
    void ScrapChildrenFrom(int firstIndex, int lastIndex);
    // Fills the space before the first child and after the last one while items exist.
    void FillBeforeFirstChild();
    void FillAfterLastChild();

    // Data changes.
    void OnDataSetChanged();
    void OnDataSetInvalidated();
    void RememberSyncState();
    void HandleDataChanged();
    int FindSyncPosition();

    // Input helpers.
    void ApplyScrollbarVisibility();
    bool TrackMotionScroll(int delta);
    void SetPressedChild(int position, bool pressed);
    void ScrollByKeyStep(int direction);
    int ItemStepForKeys() const;

    // Objects the list builds from its definition: the list is their parent and they share its stage.
    void Adopt(const std::shared_ptr<IDisplayObject>& part);
    std::shared_ptr<IDisplayObject> BuildPart(const CKtvVariant& definition, const char* key);

private:
    friend class CDataSetObserver;
    friend class CRecycleBin;
    friend class CFlinger;

    eListViewOrientation m_eOrientation = LIST_VIEW_VERTICAL;
    std::shared_ptr<IListDataProvider> m_spDataProvider;
    std::shared_ptr<IDisplayObject> m_spDivider;
    std::shared_ptr<IDisplayObject> m_spOverscrollHeader;
    std::shared_ptr<IDisplayObject> m_spOverscrollFooter;
    int m_nDividerHeight = 0;
    int m_nDividerWidth = 0;
    int m_nListWidthMeasureSpec = 0;
    int m_nListHeightMeasureSpec = 0;
    bool m_bRecycledResult = false;
    bool m_bInLayout = false;
    int m_nSpecificTop = 0;
    int m_nSpecificLeft = 0;
    int m_nLayoutMode = LAYOUT_NORMAL;
    // Where the item pressed stands now: its position at the press while the data are unchanged, else (stable ids
    // only) the position of its id, INVALID_POSITION once it is gone.
    int PressedItemPosition();

    int m_nTouchMode = TOUCH_MODE_REST;
    int m_nScrollMode = SCROLL_MODE_IDLE;
    int m_nMotionPosition = INVALID_POSITION;
    // The id of the item pressed, when the provider's ids are stable (INVALID_ROW_ID otherwise).
    int m_nMotionId = INVALID_ROW_ID;
    int m_nMotionCorrection = 0;
    int m_nPressX = 0;
    int m_nPressY = 0;
    int m_nLastMotionX = INVALID_ROW_ID;
    int m_nLastMotionY = INVALID_ROW_ID;
    int m_nOverscrollDistance = 0;
    int m_nOverflingDistance = 0;
    int m_nListTouchSlop = 8;
    bool m_bScrollBarDrag = false;
    bool m_bDataChanged = false;
    bool m_bAllItemsEnabled = true;
    int m_nItemCount = 0;
    int m_nFirstPosition = 0;
    int m_nSelectedPosition = INVALID_POSITION;
    int m_nSelectedId = INVALID_ROW_ID;
    int m_nOldSelectedPosition = INVALID_POSITION;
    int m_nOldSelectedId = INVALID_ROW_ID;
    int m_nNextSelectedPosition = INVALID_POSITION;
    int m_nNextSelectedId = INVALID_ROW_ID;
    int m_nResurrectPosition = INVALID_POSITION;
    std::vector<float> m_vecItemDimensions;
    int m_nScrollbarShowMode = SCROLLBAR_SHOW_DEFAULT;
    bool m_bNeedSync = false;
    int m_nSyncPosition = 0;
    int m_nSyncId = INVALID_ROW_ID;
    int m_nSyncHeight = 0;
    int m_nSyncWidth = 0;
    int m_nSyncMode = SYNC_FIRST_POSITION;
    bool m_bSyncBySelectedItem = true;
    std::unique_ptr<CRecycleBin> m_upRecycleBin;
    std::shared_ptr<CDataSetObserver> m_spDataSetObserver;
    CVelocityTracker m_velocityTracker;
    std::unique_ptr<CFlinger> m_upFlinger;
    int m_nDeviceType = 1;
    std::shared_ptr<IDisplayObject> m_spOwnScrollBar;
    std::shared_ptr<IDisplayObject> m_spExternalScrollBar;
    std::shared_ptr<CEventListener> m_spScrollBarListener;
    int m_nLastScrollBarPosition = 0;
    std::vector<CKtvVariant> m_vecPendingScrollBarMoves;
    // The reused item ObtainView last handed out when nothing in its tree had asked for a layout while it was
    // scrapped and its view type stayed: SetupChild may then keep its measure (see SetupChild).
    IDisplayObject* m_pUntouchedScrap = nullptr;
    static inline std::atomic<bool> ms_bPlainRebinds{false};
};

// Tells its list when the provider's data changed or became unusable; holds the list without owning it.
class CListView::CDataSetObserver : public IDataObserver {
public:
    explicit CDataSetObserver(CListView* list) : m_pList(list) {}
    void OnChanged() override;
    void OnInvalidated() override;
    void Detach() { m_pList = nullptr; }

private:
    CListView* m_pList;
};

} // namespace libzarn
