#pragma once
// The definition text of a cash-game buy-in popup with every child it looks for under one container id, on a
// 320 x 240 stage; the container starts hidden and names the ticket list prefix "cgTickets".

#include <string>

namespace ktvpokertest {

inline std::string CashBuyInDefinition(const std::string& strId)
{
    const auto group = [&](const char* pszSuffix, int x, int y, int w, int h) {
        return R"({"type": "group", "id": ")" + strId + pszSuffix + R"(", "x": )" + std::to_string(x) +
               R"(, "y": )" + std::to_string(y) + R"(, "width": )" + std::to_string(w) + R"(, "height": )" +
               std::to_string(h) + "}";
    };
    const auto text = [&](const char* pszSuffix, int y) {
        return R"({"type": "text", "id": ")" + strId + pszSuffix + R"(", "y": )" + std::to_string(y) +
               R"(, "width": 100, "height": 10})";
    };
    std::string strChildren = group("OutsideTouchArea", 0, 0, 320, 240) + "," + group("Container", 10, 10, 300, 220) +
                              "," + group("ButtonClose", 290, 10, 20, 20) + "," +
                              R"({"type": "group", "id": ")" + strId +
                              R"(MainMoveableArea", "tag": {"withAvatarSelection": {"x": 4}}},)" +
                              group("TicketSelectionContainer", 10, 40, 100, 20) + "," +
                              group("TicketSelector", 10, 40, 100, 20) + "," + text("TextStakesValue", 60) + "," +
                              text("TextGameTypeValue", 70) + "," + group("TicketBalanceContainer", 10, 80, 50, 10) +
                              "," + text("TextTicketBalanceValue", 80) + "," +
                              group("CashBalanceContainer", 60, 80, 50, 10) + "," +
                              text("TextCashBalanceValue", 90) + "," +
                              group("BalanceHiddenIndicator", 120, 80, 20, 10) +
                              "," + group("PaymentMethodSubLayout", 10, 100, 200, 20) + "," +
                              group("PaymentMethodCashButton", 10, 100, 90, 20) + "," +
                              R"({"type": "checkbox2", "id": ")" + strId +
                              R"(PaymentMethodTicketButton", "x": 110, "y": 100, "width": 90, "height": 20},)" +
                              group("SliderContainer", 10, 130, 280, 20) + "," +
                              group("MinBuyInContainer", 10, 150, 40, 10) + "," +
                              group("MaxBuyInContainer", 250, 150, 40, 10) + "," + text("TextMinBuyInValue", 160) +
                              "," + text("TextMaxBuyInValue", 170) + "," + R"({"type": "slider", "id": ")" + strId +
                              R"(Slider", "x": 10, "y": 130, "width": 280, "height": 20},)" +
                              group("ValueContainer", 10, 180, 100, 20) + "," + text("InputValueText", 180) + "," +
                              R"({"type": "editbox", "id": ")" + strId +
                              R"(InputValue", "x": 120, "y": 180, "width": 80, "height": 20},)" +
                              group("ButtonBuyIn", 210, 200, 80, 20) + "," + group("ButtonDeposit", 120, 200, 80, 20) +
                              "," + group("AutoTopUpContainer", 10, 210, 100, 10) + "," +
                              R"({"type": "toggle", "id": ")" + strId +
                              R"(AutoTopUpToggle", "x": 10, "y": 210, "width": 30, "height": 10},)" +
                              text("AutoTopUpStatusText", 220) + "," + text("BottomInfoText", 230) + "," +
                              group("AvatarSelector", 10, 10, 100, 20);
    return R"({"type": "group", "id": ")" + strId +
           R"(", "width": 320, "height": 240, "visible": false,
               "tag": {"ticketsListProviderPrefix": "cgTickets"}, "children": [)" +
           strChildren + "]}";
}

} // namespace ktvpokertest
