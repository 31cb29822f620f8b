#pragma once
// A row or column of one item per page, the selected page marked by one distinct item swapped into its place; the
// user selects by clicking an item or by swiping across them. The indicator owns its children: child i stands for
// page i, so children given in its definition, or added from outside, are refused.

#include <memory>

#include "framework/displayobj/layouts/CLinearLayout.h"
#include "framework/displayobj/pages/IZarneloPageControl.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

class CDisplayObjectsCreator;

class CPageIndicator : public CLinearLayout, public IZarneloPageControl {
public:
    // Event data: pointer to the int32 selected page.
    static constexpr const char* EVENT_PAGE_CHANGED = "pageindicator_page_changed";

    static std::shared_ptr<CPageIndicator> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // IZarneloPageControl
    int GetPageCount() const override { return m_nPageCount; }
    // Shows count items, reusing hidden ones before building new ones; needs a stage and a usable normal item.
    void SetPageCount(int count) override;
    int GetSelectedPage() const override { return m_nSelectedPage; }
    void SetSelectedPage(int page) override;
    virtual void NotifyPageChanged();

    // "item_normal", "item_selected", "swipeSelection" after the linear layout's keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMouseMove(const CKtvVariant& message) override;
    bool OnMouseLeave(const CKtvVariant& message) override;

    // Only the indicator's own items become children.
    void AddChild(const std::shared_ptr<IDisplayObject>& child, bool requestLayout) override;
    void AddChild(const std::shared_ptr<IDisplayObject>& child, int zOrder, bool requestLayout) override;
    void AddChildAt(const std::shared_ptr<IDisplayObject>& child, int index, bool requestLayout) override;

    bool GetSwipeSelection() const { return m_bSwipeSelection; }
    bool IsSwiping() const { return m_bSwiping; }
    const std::shared_ptr<IDisplayObject>& GetSelectedItem() const { return m_spSelectedItem; }
    bool HasNormalItemDefinition() const { return m_varItemNormalDef.GetType() == CKtvVariant::Type::MAP; }

protected:
    CPageIndicator();

private:
    // The boss's creator, read at each use so that a replaced creator is never used after it is gone.
    static CDisplayObjectsCreator* Creator();
    bool IsActive() const { return m_bVisible && m_bTouchable && m_bEnabled; }
    void AddOwnItem(const std::shared_ptr<IDisplayObject>& item);
    void SwapItems(int a, int b);
    // The index of the visible item under the pointer along the orientation, or -1.
    int ItemUnderPointer(const CKtvVariant& message);

    int m_nPageCount = 0;
    int m_nSelectedPage = -1;
    bool m_bSwipeSelection = false;
    bool m_bSwiping = false;
    CKtvVariant m_varItemNormalDef;
    std::shared_ptr<IDisplayObject> m_spSelectedItem;
    bool m_bAddingOwnItem = false;
};

} // namespace libzarn
