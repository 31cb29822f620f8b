#include "client/lobby/tickets/sng/CSngTicketsListViewDataProvider.h"

#include "framework/displayobj/IDisplayObject.h"

void CSngTicketsListViewDataProvider::FillCategoryChildren(libzarn::IDisplayObject* pCell, const __SItemsData__& items,
                                                           int32_t nFilterMask, const TKtvString<char>& /*strName*/)
{
    std::shared_ptr<libzarn::IDisplayObject> spHold;
    const bool bFirst = (nFilterMask & 1) != 0;
    const bool bSecond = (nFilterMask & 2) != 0;
    if (libzarn::IDisplayObject* pImage = Child(pCell, items.imageGameVariant0, spHold))
        pImage->SetVisible(bFirst);
    if (libzarn::IDisplayObject* pSeparator = Child(pCell, items.objGameVariantsSeparator, spHold))
        pSeparator->SetVisible(bFirst && bSecond);
    if (libzarn::IDisplayObject* pImage = Child(pCell, items.imageGameVariant1, spHold))
        pImage->SetVisible(bSecond);
}
