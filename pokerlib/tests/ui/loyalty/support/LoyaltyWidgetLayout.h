#pragma once
// The definition text of a loyalty widget as a table lays it out, with every child the widget binds.

#include <string>

namespace ktvpokertest {

// A widget container of that id at (x, y), 80 x 80, hidden, with the tag keys given (without braces).
inline std::string LoyaltyWidgetDefinition(const std::string& strId, int x, int y, const std::string& strTag = "")
{
    const std::string strPos = R"("x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y);
    return R"({"type": "group", "id": ")" + strId + R"(", )" + strPos +
           R"(, "width": 80, "height": 80, "visible": false, "touchable": true, "tag": {)" + strTag + R"(},
        "children": [
          {"type": "image", "id": ")" + strId + R"(WidgetBackground", "width": 80, "height": 80},
          {"type": "group", "id": ")" + strId + R"(ProgressContainer", "width": 80, "height": 80, "children": [
            {"type": "circleprogressbar", "id": ")" + strId + R"(ProgressBar", "width": 80, "height": 80}]},
          {"type": "text", "id": ")" + strId + R"(TextLoyaltyLevel", "width": 80, "height": 20},
          {"type": "group", "id": ")" + strId + R"(MultiplierContainer", "y": 60, "width": 40, "height": 20,
           "children": [
            {"type": "image", "id": ")" + strId + R"(ImageMultiplier", "width": 40, "height": 20},
            {"type": "text", "id": ")" + strId + R"(TextMultiplierValue", "width": 40, "height": 20}]},
          {"type": "image", "id": ")" + strId + R"(ImageDisabledCover", "width": 80, "height": 80,
           "visible": false}]})";
}

} // namespace ktvpokertest
