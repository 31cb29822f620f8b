// The tables' tiling popup as each seated table's compiled definitions hold it: the popup chooses its grid from the
// pointer over and on its cells and applies it from its two buttons, so each of those takes the pointer.

#include <gtest/gtest.h>

#include <string>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

using ktvbundletest::CBundleDefinitions;

constexpr const char* POPUP = "tablesTilingPopup";
constexpr int CELLS = 24;

// Given "touchable", or a button, which takes the pointer by its kind.
bool Touchable(const CKtvVariant& object)
{
    const CKtvVariant* pValue = dbread::Find(object, "touchable");
    return pValue ? pValue->AsBool() : CBundleDefinitions::Text(object, "type") == "button";
}

TEST(TilingPopupBundle, EveryCellAndApplyButtonTakesThePointer)
{
    for (const char* pszTable : {"app:/assets/table/cashGameTable-Desktop.rdf.bin",
                                 "app:/assets/table/sngPokerTable-Desktop.rdf.bin",
                                 "app:/assets/table/mttPokerTable-Desktop.rdf.bin"}) {
        SCOPED_TRACE(pszTable);
        CKtvVariant stage;
        ASSERT_TRUE(CBundleDefinitions::Load(pszTable).GetParameter("stageModalLandscape", stage));
        int nCells = 0;
        int nButtons = 0;
        bool bPopup = false;
        CBundleDefinitions::ForEachObject(stage, [&](const CKtvVariant& object, const std::string&) {
            const std::string strId = CBundleDefinitions::Text(object, "id");
            if (strId == POPUP) {
                bPopup = true;
                EXPECT_TRUE(Touchable(object)) << strId;
            } else if (strId.rfind(std::string(POPUP) + "Cell", 0) == 0) {
                ++nCells;
                EXPECT_TRUE(Touchable(object)) << strId;
            } else if (strId == std::string(POPUP) + "ButtonResize" || strId == std::string(POPUP) + "ButtonCurrentSize") {
                ++nButtons;
                EXPECT_TRUE(Touchable(object)) << strId;
            }
        });
        EXPECT_TRUE(bPopup) << "the modal stage holds the popup";
        EXPECT_EQ(nCells, CELLS);
        EXPECT_EQ(nButtons, 2);
    }
}

} // namespace
