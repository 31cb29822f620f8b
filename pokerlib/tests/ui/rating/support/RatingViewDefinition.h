#pragma once
// The definition text of a custom app rating view under the container id "rate" on a 320 x 240 stage: five rating
// buttons in a green row, the text, Yes and No; a red square, the container's first child, is drawn only while the
// view shows.

#include <string>

namespace ktvpokertest {

inline constexpr int RATING_BUTTONS = 5;

inline std::string RatingViewDefinition()
{
    std::string strButtons;
    for (int nIndex = 0; nIndex < RATING_BUTTONS; ++nIndex)
        strButtons += std::string(nIndex ? "," : "") + R"({"type": "group", "id": "rateRatingButton)" +
                      std::to_string(nIndex) + R"(", "x": )" + std::to_string(20 + 40 * nIndex) +
                      R"(, "y": 10, "width": 30, "height": 30, "touchable": true})";
    return R"({"type": "group", "id": "rate", "width": 320, "height": 240, "visible": false, "children": [
        {"type": "group", "x": 0, "y": 200, "width": 40, "height": 40, "objectFill": true,
         "objectFillColor": [200, 0, 0], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},
        {"type": "group", "id": "rateRatingValuesContainer", "x": 10, "y": 100, "width": 220, "height": 50,
         "objectFill": true, "objectFillColor": [0, 200, 0], "objectFillBlendFunc": [1, 0],
         "objectFillColorWriteMask": 15, "children": [)" +
           strButtons + R"(]},
        {"type": "text", "id": "rateText", "x": 10, "y": 60, "width": 300, "height": 20},
        {"type": "group", "id": "rateButtonYes", "x": 200, "y": 200, "width": 50, "height": 20, "touchable": true},
        {"type": "group", "id": "rateButtonNo", "x": 260, "y": 200, "width": 50, "height": 20, "touchable": true}]})";
}

} // namespace ktvpokertest
