#include "client/lobby/tickets/mtt/CMttTicketsListViewDataProvider.h"

#include "framework/displayobj/text/CTextField.h"

void CMttTicketsListViewDataProvider::FillCategoryChildren(libzarn::IDisplayObject* /*pCell*/, const __SItemsData__& /*items*/,
                                                           int32_t /*nFilterMask*/, const TKtvString<char>& strName)
{
    if (libzarn::CTextField* pText = Text(SLOT_NAME))
        pText->SetText(strName);
}
