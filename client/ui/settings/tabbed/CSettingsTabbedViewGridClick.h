#pragma once
// Which item of a grid list a click chose: the row comes from the click's "selection", the cell from its "x"
// against the cells of the list's selected row; rows hold a fixed number of items, whatever else a row holds.

#include <cstddef>

class CKtvVariant;

namespace libzarn {
class CListView;
class IStage;
} // namespace libzarn

class CSettingsTabbedViewGridClick {
public:
    // The item index, false for a click outside every cell, a missing or negative "selection" or a row at or past
    // the number of item rows (a filler row).
    static bool ItemIndexOf(libzarn::CListView* pList, libzarn::IStage* pStage, const CKtvVariant& payload,
                            int nItemsPerRow, int nItemRows, size_t& nIndex);
};
