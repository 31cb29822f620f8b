#pragma once
// The definition text of a bundle purchase popup with every child it looks for under one container id, on a
// 320 x 240 stage; the container starts hidden. Its first child is a red square drawn while the popup shows, the
// cash-game note a blue one drawn while the note shows.

#include <string>

namespace ktvpokertest {

inline std::string BundlePopupDefinition(const std::string& strId)
{
    const auto box = [&](const char* pszSuffix, int x, int y, int w, int h) {
        return R"({"type": "group", "id": ")" + strId + pszSuffix + R"(", "x": )" + std::to_string(x) +
               R"(, "y": )" + std::to_string(y) + R"(, "width": )" + std::to_string(w) + R"(, "height": )" +
               std::to_string(h) + R"(, "touchable": true})";
    };
    const auto text = [&](const char* pszSuffix, int x, int y) {
        return R"({"type": "text", "id": ")" + strId + pszSuffix + R"(", "x": )" + std::to_string(x) +
               R"(, "y": )" + std::to_string(y) + R"(, "width": 100, "height": 20, "touchable": true})";
    };
    return R"({"type": "group", "id": ")" + strId + R"(", "width": 320, "height": 240, "visible": false,
        "children": [
        {"type": "group", "x": 0, "y": 200, "width": 40, "height": 40, "objectFill": true,
         "objectFillColor": [200, 0, 0], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},)" +
           box("OuterTouchArea", 0, 0, 10, 10) + "," + box("SliderContainer", 10, 40, 300, 20) + "," +
           text("TextMinCounterValue", 10, 70) + "," + text("TextMaxCounterValue", 210, 70) + "," +
           R"({"type": "slider", "id": ")" + strId + R"(Slider", "x": 10, "y": 40, "width": 300, "height": 20},)" +
           text("TextPurchaseValue", 10, 100) + "," + text("TextDescription", 10, 130) + "," +
           R"({"type": "text", "id": ")" + strId + R"(TextCashGameStaticDesc", "x": 200, "y": 130, "width": 60,
               "height": 40, "objectFill": true, "objectFillColor": [0, 0, 200], "objectFillBlendFunc": [1, 0],
               "objectFillColorWriteMask": 15},)" +
           box("ButtonSubmit", 200, 200, 50, 20) + "," + box("ButtonCancel", 260, 200, 50, 20) + "]}";
}

} // namespace ktvpokertest
