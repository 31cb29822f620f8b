#include "client/lobby/tickets/mtt/CMttTicketsListViewDataProvider.h"

#include "framework/displayobj/text/CTextField.h"

void CMttTicketsListViewDataProvider::FillCategoryChildren(libzarn::IDisplayObject* pCell, const __SItemsData__& items,
                                                           int32_t /*nFilterMask*/, const TKtvString<char>& strName)
{
    std::shared_ptr<libzarn::IDisplayObject> spHold;
    if (auto* pText = dynamic_cast<libzarn::CTextField*>(Child(pCell, items.ticketNameText, spHold)))
        pText->SetText(strName);
}
