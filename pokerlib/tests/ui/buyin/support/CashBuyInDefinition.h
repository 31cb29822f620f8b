#pragma once
// The definition text of a cash-game buy-in popup with every child it looks for under one container id, on a
// 320 x 240 stage; the container starts hidden and names the ticket list prefix "cgTickets". Panels and buttons
// have colours of their own and the buttons are touchable quads (deposit opens the link "deposit"), so that frames
// show each state and the window's hit test finds the buttons; the slider has a track and a 20 x 20 thumb.

#include <string>

namespace ktvpokertest {

// The deposit button opens the application link "deposit".
inline std::string DepositButton(std::string strGroup)
{
    strGroup.insert(strGroup.size() - 1, R"(, "tag": {"linkId": "deposit"})");
    return strGroup;
}

inline std::string CashBuyInDefinition(const std::string& strId)
{
    // A group at a place; with a colour it is filled. A button is a touchable quad of the colour instead, as a
    // group without children has no area for the window's hit test.
    const auto group = [&](const char* pszSuffix, int x, int y, int w, int h, const char* pszRgb = nullptr,
                           bool bButton = false) {
        std::string strGroup = std::string(R"({"type": ")") + (bButton ? "quad" : "group") + R"(", "id": ")" +
                               strId + pszSuffix + R"(", "x": )" + std::to_string(x) + R"(, "y": )" +
                               std::to_string(y) + R"(, "width": )" + std::to_string(w) +
                               R"(, "height": )" + std::to_string(h);
        if (pszRgb && bButton)
            strGroup += std::string(R"(, "color": [)") + pszRgb + R"(], "touchable": true)";
        else if (pszRgb)
            strGroup += std::string(R"(, "objectFill": true, "objectFillColor": [)") + pszRgb +
                        R"(], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15)";
        return strGroup + "}";
    };
    const auto text = [&](const char* pszSuffix, int y) {
        return R"({"type": "text", "id": ")" + strId + pszSuffix + R"(", "y": )" + std::to_string(y) +
               R"(, "width": 100, "height": 10})";
    };
    const std::string strSlider =
        R"({"type": "slider", "id": ")" + strId +
        R"(Slider", "x": 10, "y": 130, "width": 280, "height": 20,
            "track": {"type": "quad", "layout_width": -1, "layout_height": 20},
            "thumb": {"type": "quad", "layout_width": 20, "layout_height": 20, "layout_gravity": "top"},
            "background_color": [70, 70, 70], "fill_color": [230, 150, 0], "thumb_color": [250, 250, 250]},)";
    std::string strChildren =
        R"({"type": "quad", "id": ")" + strId +
        R"(OutsideTouchArea", "width": 320, "height": 240, "color": [16, 16, 32]},)" +
        group("Container", 10, 10, 300, 220, "60, 60, 60") + "," +
        group("ButtonClose", 290, 10, 20, 20, "200, 40, 40", true) + "," + R"({"type": "group", "id": ")" + strId +
        R"(MainMoveableArea", "tag": {"withAvatarSelection": {"x": 4}}},)" +
        group("TicketSelectionContainer", 10, 40, 100, 20, "120, 80, 160") + "," +
        group("TicketSelector", 10, 40, 100, 20) + "," + text("TextStakesValue", 60) + "," +
        text("TextGameTypeValue", 70) + "," + group("TicketBalanceContainer", 10, 80, 50, 10, "200, 160, 0") + "," +
        text("TextTicketBalanceValue", 80) + "," + group("CashBalanceContainer", 60, 80, 50, 10, "0, 160, 200") +
        "," + text("TextCashBalanceValue", 90) + "," +
        group("BalanceHiddenIndicator", 120, 80, 20, 10, "255, 255, 255") + "," +
        group("PaymentMethodSubLayout", 10, 100, 200, 20, "90, 90, 90") + "," +
        group("PaymentMethodCashButton", 10, 100, 90, 20, "0, 120, 60", true) + "," +
        R"({"type": "checkbox2", "id": ")" + strId +
        R"(PaymentMethodTicketButton", "x": 110, "y": 100, "width": 90, "height": 20},)" +
        group("SliderContainer", 10, 130, 280, 20, "80, 80, 110") + "," +
        group("MinBuyInContainer", 10, 150, 40, 10, "140, 140, 140", true) + "," +
        group("MaxBuyInContainer", 250, 150, 40, 10, "140, 140, 140", true) + "," + text("TextMinBuyInValue", 160) +
        "," + text("TextMaxBuyInValue", 170) + "," + strSlider + group("ValueContainer", 10, 180, 100, 20,
                                                                         "100, 60, 40", true) +
        "," + text("InputValueText", 180) + "," + R"({"type": "editbox", "id": ")" + strId +
        R"(InputValue", "x": 120, "y": 180, "width": 80, "height": 20},)" +
        group("ButtonBuyIn", 210, 200, 80, 20, "0, 200, 0", true) + "," +
        DepositButton(group("ButtonDeposit", 120, 200, 80, 20, "0, 0, 220", true)) + "," +
        group("AutoTopUpContainer", 10, 210, 100, 10, "150, 100, 0") + "," + R"({"type": "toggle", "id": ")" +
        strId + R"(AutoTopUpToggle", "x": 10, "y": 210, "width": 30, "height": 10},)" +
        text("AutoTopUpStatusText", 220) + "," + text("BottomInfoText", 230) + "," +
        group("AvatarSelector", 10, 10, 100, 20);
    return R"({"type": "group", "id": ")" + strId +
           R"(", "width": 320, "height": 240, "visible": false,
               "tag": {"ticketsListProviderPrefix": "cgTickets"}, "children": [)" +
           strChildren + "]}";
}

} // namespace ktvpokertest
