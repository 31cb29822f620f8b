/*
 * Fills the one text this grid adds to the shared ticket cell; a cell without that text is left
 * untouched.
 */
#include "client/lobby/tickets/mtt/CMttTicketsListViewDataProvider.h"

#include "framework/displayobj/text/CTextField.h"

void CMttTicketsListViewDataProvider::FillCategoryChildren(libzarn::IDisplayObject* /*pCell*/,
                                                           const CTournamentTicketsViewPage::__STicketItemData__& record)
{
    if (libzarn::CTextField* pText = Text(SLOT_NAME))
        pText->SetText(record.strName);
}
