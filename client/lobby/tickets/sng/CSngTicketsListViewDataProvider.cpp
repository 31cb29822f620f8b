/*
 * Turns the filter mask of a ticket stack into the visibility of two variant images and the
 * separator between them.
 */
#include "client/lobby/tickets/sng/CSngTicketsListViewDataProvider.h"

#include "framework/displayobj/IDisplayObject.h"

void CSngTicketsListViewDataProvider::FillCategoryChildren(libzarn::IDisplayObject* /*pCell*/,
                                                           const CTournamentTicketsViewPage::__STicketItemData__& record)
{
    const int32_t nFilterMask = record.nFilterMask;
    const bool bFirst = (nFilterMask & 1) != 0;
    const bool bSecond = (nFilterMask & 2) != 0;
    // Mask 1 shows the first image, 2 the second, 3 both with the separator, and 0 hides all
    // three. A child the cell lacks is skipped.
    if (libzarn::IDisplayObject* pImage = Child(SLOT_VARIANT0))
        pImage->SetVisible(bFirst);
    if (libzarn::IDisplayObject* pSeparator = Child(SLOT_VARIANTS_SEPARATOR))
        pSeparator->SetVisible(bFirst && bSecond);
    if (libzarn::IDisplayObject* pImage = Child(SLOT_VARIANT1))
        pImage->SetVisible(bSecond);
}
