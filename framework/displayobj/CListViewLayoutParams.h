#pragma once
// The layout parameters every item of a list view carries: the view type the provider gave for the item's
// position and the position it showed when it was scrapped; comparisons look at the base fields only.

#include <memory>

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
};

} // namespace libzarn
