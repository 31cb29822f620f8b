#pragma once
// A horizontal or vertical strip of equally sized tab items from a data provider, paged with "previous" and
// "next" navigation items when they do not all fit, with a divider drawn after every item. The selection is
// applied by the next layout and announced by an event and message 4097.

#include <memory>

#include "framework/base/IDataObserver.h"
#include "framework/displayobj/layouts/CLayoutBase.h"
#include "pokerlib/displayobject/navigation/IPromoViewTabControlDataProvider.h"

namespace ktvpokerlib {

// Posted by the strip when its selection changed; payload {"selection": item}.
inline constexpr int ZRM_ITEM_SELECTED = 4097;

class CPromoViewTabControl : public libzarn::CLayoutBase {
public:
    // Event data: pointer to the int32 selected item.
    static constexpr const char* EVENT_ITEM_SELECTED = "promoviewtabcontrol_item_selected";

    // Tells its strip of the provider's changes; holds the strip weakly.
    class CDataSetObserver : public libzarn::IDataObserver {
    public:
        explicit CDataSetObserver(std::weak_ptr<CPromoViewTabControl> control) : m_wpControl(std::move(control)) {}
        // Re-counts the items and lays out again.
        void OnChanged() override;
        // Empties the strip.
        void OnInvalidated() override;

    private:
        std::weak_ptr<CPromoViewTabControl> m_wpControl;
    };

    static std::shared_ptr<CPromoViewTabControl> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);
    ~CPromoViewTabControl() override;

    virtual int GetSelectedItemPosition() const { return m_nSelectedItem; }
    // Requests the position limited to the items; laid out at once unless a layout is pending.
    virtual void SetSelectedItemPosition(int position);
    virtual std::shared_ptr<libzarn::IDisplayObject> GetDivider() const { return m_spDivider; }
    virtual void SetDivider(const std::shared_ptr<libzarn::IDisplayObject>& divider);
    virtual std::shared_ptr<IPromoViewTabControlDataProvider> GetDataProvider() const { return m_spProvider; }
    // Resets the list and selects item 0 of the new provider.
    virtual void SetDataProvider(const std::shared_ptr<IPromoViewTabControlDataProvider>& provider);
    virtual void ResetTabsList();
    // Exactly the item size along the strip; the cross size from the object's layout parameters.
    virtual void MeasureAnyTabItem(const std::shared_ptr<libzarn::IDisplayObject>& object, int crossSpec);
    virtual void LayoutChildrenHorizontal();
    virtual void LayoutChildrenVertical();
    virtual std::shared_ptr<libzarn::IDisplayObject> ObtainNavigationItemObj(bool next);
    virtual std::shared_ptr<libzarn::IDisplayObject> ObtainItemObj(int index, bool selected,
                                                                   std::shared_ptr<libzarn::IDisplayObject> reuse);
    virtual void CheckSelectionChanged();
    virtual void SelectionChanged();
    virtual void FireEventOnSelected();

    // "orientation", "tabItemDivider", "tabItemDesignedDimension", "fitItemsToPage", "maxItemsFitToPage" after
    // the layout base's keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void RequestLayout() override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    void Render(libzarn::CRenderSupport* support, float parentAlpha) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMouseMove(const CKtvVariant& message) override;
    void SetStage(libzarn::IStage* stage) override;

    bool IsHorizontal() const { return m_nOrientation == 0; }
    int GetItemsCount() const { return m_nItemsCount; }
    int GetFirstItemIndex() const { return m_nFirstItemIndex; }
    int GetSlotsPerPage() const { return m_nSlotsPerPage; }
    int GetItemSize() const { return m_nItemSize; }
    const std::shared_ptr<libzarn::IDisplayObject>& GetPreviousNavigationItem() const { return m_spPrevItem; }
    const std::shared_ptr<libzarn::IDisplayObject>& GetNextNavigationItem() const { return m_spNextItem; }

protected:
    CPromoViewTabControl();

private:
    // The strip laid out along one axis (0 x, 1 y).
    void LayoutChildrenAlong(int axis);
    // The first item index of the page that shows the selection.
    int PageStart() const;
    // Places an object at the running offset along the axis and shows it; answers the offset after it.
    int PlaceAlong(libzarn::IDisplayObject* object, int axis, int offset) const;
    void RunLayoutNow();
    int CrossSpec() const { return IsHorizontal() ? m_nLastHeightSpec : m_nLastWidthSpec; }
    int DividerAlong() const;
    void ComputeSlots(int length, int divider);
    bool IsActive() const { return m_bVisible && m_bTouchable && m_bEnabled; }
    bool HitLocal(libzarn::IDisplayObject* object, long long x, long long y);
    void ClearPress();
    void RenderWithDivider(libzarn::IDisplayObject* object, libzarn::CRenderSupport* support, float alpha);

    int m_nOrientation = 1;
    std::shared_ptr<IPromoViewTabControlDataProvider> m_spProvider;
    std::shared_ptr<CDataSetObserver> m_spObserver;
    int m_nDesignedItemDimension = 0;
    float m_fDesignedItemFraction = 0.0f;
    int m_nItemSize = 0;
    bool m_bFitItemsToPage = false;
    int m_nMaxItemsFitToPage = 0;
    int m_nItemsCount = 0;
    int m_nFirstItemIndex = 0;
    int m_nSelectedItem = -1;
    int m_nRequestedSelection = -1;
    int m_nLastAnnouncedSelection = -1;
    bool m_bInLayout = false;
    int m_nSlotsPerPage = 0;
    int m_nLastWidthSpec = 0;
    int m_nLastHeightSpec = 0;
    std::shared_ptr<libzarn::IDisplayObject> m_spPrevItem;
    std::shared_ptr<libzarn::IDisplayObject> m_spNextItem;
    std::shared_ptr<libzarn::IDisplayObject> m_spDivider;
    int m_nDividerHeight = 0;
    int m_nDividerWidth = 0;
    bool m_bPressTracked = false;
    bool m_bPressOnPrevious = false;
    bool m_bPressOnNext = false;
    int m_nPressedSlot = -1;
};

} // namespace ktvpokerlib
