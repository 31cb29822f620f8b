/*
 * Turns a click on a grid list into an item index; on failure nIndex is left untouched. The row
 * number is range-checked first, then the click's x is tested against the cells of the list's
 * selected row, each cell's offset being shifted by the list's left bound.
 */
#include "client/ui/settings/tabbed/CSettingsTabbedViewGridClick.h"

#include <algorithm>
#include <cstdint>

#include "framework/displayobj/lists/CListView.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;

bool CSettingsTabbedViewGridClick::ItemIndexOf(libzarn::CListView* pList, libzarn::IStage* pStage,
                                               const CKtvVariant& payload, int nItemsPerRow, int nItemRows,
                                               size_t& nIndex)
{
    if (!pList || nItemsPerRow <= 0)
        return false;
    const CKtvVariant* pSelection = dbread::Find(payload, "selection");
    if (!dbread::IsNumber(pSelection))
        return false;
    const int64_t llRow = dbread::Int64(pSelection, -1);
    if (llRow < 0 || llRow >= nItemRows)
        return false;
    const CKtvVariant* pX = dbread::Find(payload, "x");
    const int64_t llX = dbread::IsNumber(pX) ? dbread::Int64(pX, 0) : 0;
    const std::shared_ptr<libzarn::IDisplayObject> spRow = pList->GetSelectedDisplayObject();
    if (!spRow)
        return false;
    libzarn::TRect<int> bounds;
    pList->GetBounds(pStage, bounds);
    const int nCells = std::min(spRow->GetChildrenCount(), nItemsPerRow);
    for (int c = 0; c < nCells; ++c) {
        const std::shared_ptr<libzarn::IDisplayObject> spCell = spRow->GetChildAt(c);
        if (!spCell)
            continue;
        const int64_t llLeft = static_cast<int64_t>(bounds.left) + static_cast<int64_t>(spCell->GetPosX());
        // Both edges count, so an x on an edge shared by two cells goes to the first of them.
        if (llLeft <= llX && llX <= llLeft + static_cast<int64_t>(spCell->GetWidth())) {
            // With three items per row, row 2 and cell 1 give 2 * 3 + 1 = 7.
            nIndex = static_cast<size_t>(llRow) * static_cast<size_t>(nItemsPerRow) + static_cast<size_t>(c);
            return true;
        }
    }
    return false;
}
