#pragma once
// The layout parameters every item of a list view carries: the view type the provider gave for the item's
// position and the position it showed when it was scrapped; comparisons look at the base fields only.

#include <memory>
#include <vector>

#include "framework/base/TPoint.h"
#include "framework/displayobj/CLayoutParams.h"

namespace libzarn {

class IDisplayObject;

class CListViewLayoutParams : public CLayoutParams {
public:
    // The view type of header and footer items; negative types are never recycled.
    static constexpr int VIEW_TYPE_HEADER_OR_FOOTER = -2;

    CListViewLayoutParams() = default;
    explicit CListViewLayoutParams(const CLayoutParams& base) : CLayoutParams(base) {}

    // The item's list parameters, replacing plain parameters by list ones that copy every base field; null for a
    // null item.
    static CListViewLayoutParams* GetCorrectListViewLayoutParameters(IDisplayObject* item);
    // The item's list parameters when it already has them, else null.
    static CListViewLayoutParams* Of(IDisplayObject* item);

    int m_nViewType = 0;
    bool m_bForceAdd = false;
    int m_nScrappedFromPosition = -1;
    long long m_llItemId = -1;
    bool m_bRecycledHeaderOrFooter = false;
    // The list's design size when the list last measured the item (-1 before): a measure kept for a reused item
    // must have been taken against the same one.
    int m_nMeasuredDesignWidth = -1;
    int m_nMeasuredDesignHeight = -1;
    // What the item's last measure by the list read from its tree without a layout request covering changes:
    // each descendant's parameters and anchor point, and the sizes the measure gave (the item's and theirs).
    struct SMeasureInput {
        const void* object = nullptr;
        CLayoutParams params;
        TPoint<float> anchor;
        int measuredWidth = 0;
        int measuredHeight = 0;
    };
    std::vector<SMeasureInput> m_vecMeasureInputs;
    int m_nKeptMeasuredWidth = 0;
    int m_nKeptMeasuredHeight = 0;
    bool m_bMeasureInputsKept = false;
};

} // namespace libzarn
