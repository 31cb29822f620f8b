#include "framework/displayobj/lists/CListViewLayoutParams.h"

#include <typeinfo>

#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/IDisplayObject.h"

namespace libzarn {

CListViewLayoutParams* CListViewLayoutParams::Of(IDisplayObject* item)
{
    CLayoutParams* params = item ? item->GetLayoutParams() : nullptr;
    if (!params)
        return nullptr;
    // The list installs parameters of exactly this class, whose type check is one comparison; a class derived
    // from it takes the general cast.
    if (!CListView::UsesPlainRebinds() && typeid(*params) == typeid(CListViewLayoutParams))
        return static_cast<CListViewLayoutParams*>(params);
    return dynamic_cast<CListViewLayoutParams*>(params);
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
