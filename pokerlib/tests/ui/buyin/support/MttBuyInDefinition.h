/*
 * Assembles the JSON text of one registration popup by joining strings, so a test can build the
 * whole window without a layout resource. The container id is put in front of every child's
 * suffix, which lets several popups coexist under different ids. Two small lambdas write the
 * repeated shapes, and the odd ones (image, checkbox, edit box, slider, deposit button) are
 * spelled out in place. A second function gives the named definitions that go with the popup and
 * does not depend on the id.
 */
#pragma once
// The definition text of a tournament registration popup with every child it looks for under one container id, on
// a 320 x 240 stage; the container starts hidden and names the ticket list prefix "mttTickets". Buttons are
// touchable quads of their own colours (deposit opens the link "deposit"), so that frames show each state and the
// window's hit test finds them; the entries slider has a track and a 20 x 20 thumb.

#include <string>

namespace ktvpokertest {

// The id goes into the JSON unescaped, so it must hold no quote or backslash. With the id "mtt"
// the close button becomes "mttButtonClose" and the container itself stays plain "mtt".
inline std::string MttBuyInDefinition(const std::string& strId)
{
    // The colour is a bare list such as "60, 60, 60", because the brackets are added here. Without
    // a colour the element gets neither a fill nor the touchable flag, even when bButton is set,
    // so a button has to pass one.
    const auto group = [&](const char* pszSuffix, int x, int y, int w, int h, const char* pszRgb = nullptr,
                           bool bButton = false) {
        // The first literal is wrapped in std::string because two C strings cannot be joined with
        // +. The object stays open after the height so that the colour members can follow.
        std::string strGroup = std::string(R"({"type": ")") + (bButton ? "quad" : "group") + R"(", "id": ")" +
                               strId + pszSuffix + R"(", "x": )" + std::to_string(x) + R"(, "y": )" +
                               std::to_string(y) + R"(, "width": )" + std::to_string(w) +
                               R"(, "height": )" + std::to_string(h);
        // A quad carries its colour directly, while a plain group needs the object fill members to
        // paint its area. For example ButtonClose ends in "color": [200, 40, 40] and is touchable,
        // but Panel gets objectFillColor [60, 60, 60] and no touchable flag.
        if (pszRgb && bButton)
            strGroup += std::string(R"(, "color": [)") + pszRgb + R"(], "touchable": true)";
        else if (pszRgb)
            strGroup += std::string(R"(, "objectFill": true, "objectFillColor": [)") + pszRgb +
                        R"(], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15)";
        // Closes the object for all three cases: button, filled group and bare group.
        return strGroup + "}";
    };
    // Text fields share one size of 100 x 10, so callers choose only the place. Rows that are 10
    // apart touch without overlapping.
    const auto text = [&](const char* pszSuffix, int x, int y) {
        return R"({"type": "text", "id": ")" + strId + pszSuffix + R"(", "x": )" + std::to_string(x) +
               R"(, "y": )" + std::to_string(y) + R"(, "width": 100, "height": 10})";
    };
    // The children form one flat list: TimeStartsContainer and TextTimeStarts are siblings that
    // both sit at 10, 20, so moving a container in this text means moving its field too. Commas
    // are either joined in or already inside a raw literal after the closing brace; the last
    // entry, AvatarSelector, must have none or the JSON is invalid. The slider spans x 40 to 260
    // inside its container's 10 to 290, with the minimum and maximum fields in the columns left
    // and right of it.
    std::string strChildren =
        R"({"type": "quad", "id": ")" + strId +
        R"(OuterTouchArea", "width": 320, "height": 240, "color": [16, 16, 32], "touchable": true},)" +
        group("Panel", 10, 10, 300, 220, "60, 60, 60") + "," +
        group("ButtonClose", 290, 10, 20, 20, "200, 40, 40", true) + "," + R"({"type": "image", "id": ")" + strId +
        R"(ImageMttLogo", "x": 260, "y": 40, "width": 40, "height": 40},)" + text("TextTournamentName", 10, 10) +
        "," + group("TimeStartsContainer", 10, 20, 100, 10) + "," + text("TextTimeStarts", 10, 20) + "," +
        group("TimeRunningContainer", 110, 20, 100, 10) + "," + text("TextTimeRunning", 110, 20) + "," +
        group("TimeLateRegEndsContainer", 210, 20, 50, 10) + "," + text("TextTimeLateRegEnds", 210, 30) + "," +
        group("TextRegistrationClosed", 10, 30, 80, 10, "220, 0, 0") + "," + text("TextGameTypeValue", 100, 30) +
        "," + group("CashBalanceContainer", 10, 40, 100, 10, "0, 160, 200") + "," +
        text("TextCashBalanceValue", 10, 50) + "," +
        group("BalanceHiddenIndicator", 120, 40, 20, 10, "255, 255, 255", true) + "," +
        group("BuyInInfoContainer", 10, 60, 100, 10) + "," + text("TextBuyInInfo", 10, 60) + "," +
        group("BuyInWithRakeInfoContainer", 110, 60, 100, 10) + "," + text("TextBuyInWithRakeInfo", 110, 60) + "," +
        group("NoTicketsInfoContainer", 10, 70, 100, 10, "250, 120, 0") + "," +
        group("TicketSelectionContainer", 120, 70, 100, 20, "120, 80, 160") + "," +
        group("TicketSelector", 120, 70, 100, 20) + "," +
        group("PaymentMethodSubLayout", 10, 100, 200, 20, "90, 90, 90") + "," +
        group("PaymentMethodCashButton", 10, 100, 90, 20, "0, 120, 60", true) + "," +
        R"({"type": "checkbox2", "id": ")" + strId +
        R"(PaymentMethodTicketButton", "x": 110, "y": 100, "width": 90, "height": 20, "touchable": true},)" +
        text("TextErrorMessage", 10, 120) + "," + group("PasswordContainer", 10, 130, 100, 20, "40, 40, 120") +
        "," + R"({"type": "editbox", "id": ")" + strId +
        R"(PasswordInput", "x": 10, "y": 130, "width": 100, "height": 20},)" +
        group("SliderContainer", 10, 155, 280, 20, "80, 80, 110") + "," +
        R"({"type": "text", "id": ")" + strId +
        R"(TextMinCounterValue", "x": 10, "y": 175, "width": 30, "height": 10, "touchable": true},)" +
        R"({"type": "text", "id": ")" + strId +
        R"(TextMaxCounterValue", "x": 260, "y": 175, "width": 30, "height": 10, "touchable": true},)" +
        R"({"type": "slider", "id": ")" + strId +
        R"(Slider", "x": 40, "y": 155, "width": 220, "height": 20,
            "track": {"type": "quad", "layout_width": -1, "layout_height": 20},
            "thumb": {"type": "quad", "layout_width": 20, "layout_height": 20, "layout_gravity": "top"},
            "background_color": [70, 70, 70], "fill_color": [230, 150, 0], "thumb_color": [250, 250, 250]},)" +
        group("ValueContainer", 10, 200, 100, 20, "100, 60, 40", true) + "," + text("InputValueText", 10, 200) +
        "," + group("ButtonBuyIn", 210, 200, 80, 20, "0, 200, 0", true) + "," +
        R"({"type": "quad", "id": ")" + strId +
        R"(ButtonDeposit", "x": 120, "y": 200, "width": 80, "height": 20, "color": [0, 0, 220], "touchable": true,
            "tag": {"linkId": "deposit"}},)" +
        group("ContainerPhaseInfo", 10, 185, 200, 10) + "," + text("TextPhaseInfo", 10, 185) + "," +
        group("AvatarSelector", 10, 10, 100, 20);
    // The children are already one comma-separated list, so they only need the brackets around
    // them. The line breaks inside the raw literals fall between JSON tokens and do no harm there.
    return R"({"type": "group", "id": ")" + strId +
           R"(", "width": 320, "height": 240, "visible": false,
               "tag": {"ticketsListProviderPrefix": "mttTickets"}, "children": [)" +
           strChildren + "]}";
}

// The definitions the popup is created with: its ticket row and the two phase texts.
inline std::string MttBuyInDefinitions()
{
    // Both entries are members of one object, looked up by name. The row's name begins with
    // "mttTickets", the prefix set in the container's tag, so the two must change together. Its
    // two fields lie at y 0 and y 10, which makes a row 20 high.
    return R"({"mttTicketsItemObjLandscape": {"type": "group", "tag": {"patternName": "0", "patterExpired": "1"},
                   "children": [{"type": "text", "width": 100, "height": 10},
                                {"type": "text", "y": 10, "width": 100, "height": 10}]},
               "defMttBuyInPopupConfiguration": {"LangIdPhaseInfoWithDate": "mttBuyIn.phaseWithDate",
                                                 "LangIdPhaseInfoNoDate": "mttBuyIn.phaseNoDate"}})";
}

} // namespace ktvpokertest
