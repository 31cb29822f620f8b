#pragma once
// A stepper of one item per page built from one item definition: pages up to the completed value, the selected
// page and the later pages take their own colours, and the connector after the last item is hidden. The user
// selects by pressing an item or, with swipe selection, by sliding over the items; user selections are announced.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/displayobj/layouts/CLinearLayout.h"
#include "framework/displayobj/pages/IZarneloPageControl.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CProgressPageIndicator : public libzarn::CLinearLayout, public libzarn::IZarneloPageControl {
public:
    // Event data: pointer to the int32 selected page.
    static constexpr const char* EVENT_PAGE_CHANGED = "progresspageindicator_page_changed";

    // The colour slots, in the order of "itemColors".
    enum eItemColor : int {
        ITEM_NORMAL = 0,
        PROGRESS_NORMAL,
        TEXT_NORMAL,
        ITEM_SELECTED,
        TEXT_SELECTED,
        ITEM_COMPLETED,
        PROGRESS_COMPLETED,
        TEXT_COMPLETED,
        ITEM_COLOR_COUNT
    };

    static std::shared_ptr<CProgressPageIndicator> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // IZarneloPageControl
    int GetPageCount() const override { return m_nPageCount; }
    // Shows n items, building missing ones from "itemDef"; needs a stage, a creator and a map item definition.
    void SetPageCount(int count) override;
    int GetSelectedPage() const override { return m_nSelectedPage; }
    // Selects without announcing.
    void SetSelectedPage(int page) override;

    virtual int GetCompletedProgressValue() const { return m_nCompletedProgressValue; }
    // Any negative value means no page completed; values at or beyond the page count are ignored.
    virtual void SetCompletedProgressValue(int value);
    virtual void SetPageAbbreviation(int page, const TKtvString<char>& text);
    virtual void SetPagesAbbreviations(const std::vector<TKtvString<char>>& texts);
    // Posts 4105 with the selected page, then dispatches EVENT_PAGE_CHANGED.
    virtual void NotifyPageChanged();
    // Colours the indicator, connector and abbreviation of item page by the selection and completed value.
    virtual void SetPageItemState(int page);

    // "swipeSelection", "itemDef", "itemPatterns", "itemColors" after the linear layout's keys; maps only.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void* QueryInterface(libzarn::eDisplayObjectInterfaces id) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMouseMove(const CKtvVariant& message) override;
    bool OnMouseLeave(const CKtvVariant& message) override;

    bool IsSwiping() const { return m_bSwiping; }
    uint32_t GetItemColor(eItemColor slot) const { return m_arrColors[slot]; }

protected:
    CProgressPageIndicator() = default;

private:
    bool IsActive() const { return m_bVisible && m_bTouchable && m_bEnabled; }
    void SetAllItemStates();
    // The visible item whose extent along the orientation holds the pointer, or -1.
    int ItemUnderPointer(const CKtvVariant& message);
    void ReadPatterns(const CKtvVariant& patterns);
    void ReadColors(const CKtvVariant& colors);

    int m_nPageCount = 0;
    int m_nSelectedPage = -1;
    int m_nCompletedProgressValue = -1;
    bool m_bSwipeSelection = false;
    bool m_bSwiping = false;
    CKtvVariant m_varItemDef;
    TKtvString<char> m_strIndicatorPattern;
    TKtvString<char> m_strAbbrevPattern;
    TKtvString<char> m_strProgressPattern;
    std::array<uint32_t, ITEM_COLOR_COUNT> m_arrColors{};
};

} // namespace ktvpokerlib
