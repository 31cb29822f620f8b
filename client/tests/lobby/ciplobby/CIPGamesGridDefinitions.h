#pragma once
// The casino games grid of the tests: a first row of three cells behind a background, normal rows of four, each cell
// an icon, a name, a "new" badge and a free-spins container with its count; icons from the location given.

#include <string>

namespace cipgridtest {

// A cell: icon, name, "new" badge, free-spins container with its count text.
#define CIP_GRID_TEST_CELL                                                                                           \
    R"({"type": "group", "children": [{"type": "image"}, {"type": "text"}, {"type": "image"},)"                     \
    R"({"type": "group", "children": [{"type": "text"}]}]})"

inline std::string Definitions(const std::string& strLocation)
{
    return "{\"gFirstRowItemLandscape\": {\"type\": \"group\", \"children\": [{\"type\": "
           "\"quad\"}, {\"type\": \"group\", \"children\": [" CIP_GRID_TEST_CELL "," CIP_GRID_TEST_CELL
    "," CIP_GRID_TEST_CELL "]}]}, "
    "\"gItemLandscape\": {\"type\": \"group\", \"children\": [" CIP_GRID_TEST_CELL "," CIP_GRID_TEST_CELL
    "," CIP_GRID_TEST_CELL "," CIP_GRID_TEST_CELL "]}, "
    R"("gDataProviderConfig": {"assetsLocationPath": ")" + strLocation + R"(",
        "childrenPatterns": {"landscape": {"iconGame": "0", "textGameName": "1", "iconNewLabel": "2",
        "containerFreeSpins": "3", "textFreeSpinsCount": "3/0", "firstRowItems": ["1/0", "1/1", "1/2"]}},
        "itemsInFirstRow": [3, 3], "itemsInNormalRow": [4, 4]}})";
}

#undef CIP_GRID_TEST_CELL

} // namespace cipgridtest
