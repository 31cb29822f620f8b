/*
 * Small builders assemble JSON by joining strings: Box, Text and Group each return one complete
 * object, and the popup functions join such objects with commas and wrap them in a hidden root.
 * Child ids are the root's id plus a suffix, so a test picks the id once and derives the rest.
 * Nothing is escaped or checked on the way. A quote in an id, or a comma too many or too few,
 * therefore shows up only when the finished text is parsed.
 */
#pragma once
// Definition texts of the tournament popups on a 320 x 240 stage, every child under one container id: buttons are
// touchable quads of their own colours so that the window's hit test finds them; texts are 100 x 10 fields.

#include <string>

namespace ktvpokertest {

namespace tournamentdefs {

inline std::string Box(const std::string& strId, int x, int y, int w, int h, const char* pszRgb = "60, 60, 60",
                       bool bTouchable = false, const std::string& strExtra = "")
{
    // strExtra is pasted just before the closing brace, so it must bring its own leading comma and
    // close every bracket it opens. Box("a", 1, 2, 3, 4) ends in "height": 4, "color": [60, 60,
    // 60]} with no touchable key at all.
    return R"({"type": "quad", "id": ")" + strId + R"(", "x": )" + std::to_string(x) + R"(, "y": )" +
           std::to_string(y) + R"(, "width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) +
           R"(, "color": [)" + pszRgb + "]" + (bTouchable ? R"(, "touchable": true)" : "") + strExtra + "}";
}

inline std::string Text(const std::string& strId, int x, int y, bool bTouchable = false)
{
    return R"({"type": "text", "id": ")" + strId + R"(", "x": )" + std::to_string(x) + R"(, "y": )" +
           std::to_string(y) + R"(, "width": 100, "height": 10)" + (bTouchable ? R"(, "touchable": true)" : "") +
           "}";
}

inline std::string Group(const std::string& strId, const std::string& strChildren, bool bVisible,
                         const std::string& strExtra = "")
{
    // strChildren goes between the brackets unchanged: objects separated by commas, with none at
    // the end. An empty string gives an empty child list.
    return R"({"type": "group", "id": ")" + strId + R"(", "width": 320, "height": 240, "visible": )" +
           (bVisible ? "true" : "false") + strExtra + R"(, "children": [)" + strChildren + "]}";
}

} // namespace tournamentdefs

// The rebuy and add-on popup; with bPayment the payment choice and the no-tickets notice.
inline std::string RebuyPopupDefinition(const std::string& strId, bool bPayment = true)
{
    using namespace tournamentdefs;
    // The slider piece is raw text that already ends in a comma, so the box after it is joined
    // without another one. The line breaks inside it are plain JSON white space.
    std::string str = Box(strId + "Container", 0, 0, 320, 240, "40, 40, 60") + "," +
                      Box(strId + "ButtonClose", 290, 10, 20, 20, "200, 40, 40", true) + "," +
                      Text(strId + "TextOperationInfo", 10, 10) + "," + Text(strId + "TextChipsInfo", 10, 25) + "," +
                      Text(strId + "TextTimeLeft", 10, 40) + "," +
                      Box(strId + "SliderContainer", 10, 150, 300, 20, "80, 80, 110") + "," +
                      Text(strId + "TextMinCounterValue", 10, 175, true) + "," +
                      Text(strId + "TextMaxCounterValue", 200, 175, true) + "," +
                      R"({"type": "slider", "id": ")" + strId +
                      R"(Slider", "x": 40, "y": 150, "width": 220, "height": 20,
                          "track": {"type": "quad", "layout_width": -1, "layout_height": 20},
                          "thumb": {"type": "quad", "layout_width": 20, "layout_height": 20}},)" +
                      Box(strId + "ValueContainer", 10, 200, 100, 20, "100, 60, 40") + "," +
                      Text(strId + "InputValueText", 10, 200) + "," +
                      Box(strId + "ButtonBuyIn", 210, 200, 80, 20, "0, 200, 0", true);
    // The text so far ends with a finished object, so the optional part has to start with a comma.
    if (bPayment)
        str += "," + Box(strId + "PaymentMethodSubLayout", 10, 100, 200, 20, "90, 90, 90") + "," +
               Box(strId + "PaymentMethodCashButton", 10, 100, 90, 20, "0, 120, 60", true) + "," +
               R"({"type": "checkbox2", "id": ")" + strId +
               R"(PaymentMethodTicketButton", "x": 110, "y": 100, "width": 90, "height": 20, "touchable": true},)" +
               Box(strId + "NoTicketsInfoContainer", 220, 100, 90, 20, "250, 120, 0");
    return Group(strId, str, false);
}

// The simple break counter: a touchable root with its text.
inline std::string BreakSimpleDefinition(const std::string& strId)
{
    using namespace tournamentdefs;
    // Box has no parameter for visibility, alpha or children, so they travel in strExtra, which
    // closes its own child list and leaves the last brace to Box.
    return Box(strId, 10, 10, 200, 30, "30, 30, 30", true,
               R"(, "visible": false, "alpha": 0.8, "children": [)" + Text(strId + "TextRemaining", 0, 0) + "]");
}

// The one-line notice with its countdown text.
inline std::string NotificationDefinition(const std::string& strId)
{
    using namespace tournamentdefs;
    return Group(strId, Text(strId + "Text", 10, 10) + "," + Text(strId + "TextRemaining", 10, 30), false);
}

// The advanced break popup with a page switch and that many select-page buttons; the counter a 100 x 20 quad-backed
// text at (100, 10).
inline std::string BreakAdvancedDefinition(const std::string& strId, int nButtons, bool bPageSwitch = true)
{
    using namespace tournamentdefs;
    std::string str = Box(strId + "ExitButton", 290, 10, 20, 20, "200, 40, 40", true) + "," +
                      R"({"type": "text", "id": ")" + strId +
                      R"(TextCounter", "x": 100, "y": 10, "width": 100, "height": 20, "text": "", "font": "sans", "font_size": 18},)" +
                      Text(strId + "InfoText", 10, 40) + "," + Text(strId + "TextGameTypeInfo", 10, 55) + "," +
                      Text(strId + "TextGameStakeInfo", 10, 70) + "," +
                      R"({"type": "group", "id": ")" + strId + R"(ContainerPageButtons", "children": [)";
    // The comma precedes each button but the first, so zero buttons still give a valid empty list.
    // The buttons start at x = 10, 70, 130, 190 and 250; a sixth would start at 310 and run past
    // the 320 wide stage.
    for (int i = 0; i < nButtons; ++i)
        str += std::string(i ? "," : "") + R"({"type": "button", "id": ")" + strId + "SelectPageButton" +
               std::to_string(i) + R"(", "x": )" + std::to_string(10 + 60 * i) +
               R"(, "y": 90, "width": 50, "height": 20, "touchable": true})";
    str += "]}";
    if (bPageSwitch)
        str += R"(,{"type": "pageswitch", "id": ")" + strId +
               R"(PageSwitch", "x": 10, "y": 120, "width": 300, "height": 100})";
    return Group(strId, str, false);
}

} // namespace ktvpokertest
