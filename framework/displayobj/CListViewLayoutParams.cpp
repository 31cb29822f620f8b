#include "framework/displayobj/CListViewLayoutParams.h"

#include "framework/displayobj/IDisplayObject.h"

namespace libzarn {

CListViewLayoutParams* CListViewLayoutParams::Of(IDisplayObject* item)
{
    return item ? dynamic_cast<CListViewLayoutParams*>(item->GetLayoutParams()) : nullptr;
}

CListViewLayoutParams* CListViewLayoutParams::GetCorrectListViewLayoutParameters(IDisplayObject* item)
{
    if (!item)
        return nullptr;
    if (CListViewLayoutParams* params = Of(item))
        return params;
    CLayoutParams* base = item->GetLayoutParams();
    std::unique_ptr<CLayoutParams> replacement =
        base ? std::make_unique<CListViewLayoutParams>(*base) : std::make_unique<CListViewLayoutParams>();
    item->ReplaceLayoutParams(replacement);
    return Of(item);
}

} // namespace libzarn
