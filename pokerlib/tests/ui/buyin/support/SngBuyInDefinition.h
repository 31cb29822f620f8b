/*
 * Assembles the JSON text of one buy-in popup, with each child's id made of the container id and a
 * fixed suffix. Unlike a flat list, some fields are nested: the second prize, the balance, the
 * rake text, the payment methods and the table-count buttons sit in groups of their own. The count
 * buttons are generated first in a loop and spliced into the last group at the end.
 */
#pragma once
// The definition text of a sit-and-go buy-in popup with every child it looks for under one container id, on a
// 320 x 240 stage, with four table-count buttons (green squares) and the types of 2, 6 and 9 players; the
// container starts hidden.

#include <string>

namespace ktvpokertest {

// The id is inserted as it is, so a quote or backslash in it would break the JSON.
inline std::string SngBuyInDefinition(const std::string& strId)
{
    // Every box is a touchable 20 x 20 group without a fill, so it can be hit but paints nothing
    // itself. A frame therefore shows no square for it, unlike the count buttons below.
    const auto box = [&](const std::string& strSuffix, int x, int y) {
        return R"({"type": "group", "id": ")" + strId + strSuffix + R"(", "x": )" + std::to_string(x) +
               R"(, "y": )" + std::to_string(y) + R"(, "width": 20, "height": 20, "touchable": true})";
    };
    // All fields start at x 10 and are 150 x 10, so only the row is passed. Fields inside a nested
    // group use y 0, since the group carries the row: TextPrize2 has y 0 in ContainerPrize2, which
    // has y 70.
    const auto text = [&](const char* pszSuffix, int y) {
        return R"({"type": "text", "id": ")" + strId + pszSuffix + R"(", "x": 10, "y": )" + std::to_string(y) +
               R"(, "width": 150, "height": 10})";
    };
    // Collected apart because these buttons go inside GameSelectionSubLayout, at the very end of
    // the text.
    std::string strCountButtons;
    // The index gives both the id and the place: SelectGames0 to SelectGames3 land at x 10, 40, 70
    // and 100, which leaves gaps of 10 between them. Each entry starts with its comma because the
    // list it joins already holds one element.
    for (int nIndex = 0; nIndex < 4; ++nIndex)
        strCountButtons += R"(,{"type": "group", "id": ")" + strId + "SelectGames" + std::to_string(nIndex) +
                           R"(", "x": )" + std::to_string(10 + 30 * nIndex) +
                           R"(, "y": 10, "width": 20, "height": 20, "touchable": true, "objectFill": true,
                              "objectFillColor": [0, 200, 0], "objectFillBlendFunc": [1, 0],
                              "objectFillColorWriteMask": 15})";
    // The tag's keys "2", "6" and "9" are the player counts, each with an icon and a language id.
    // In the last group an unnamed group comes first, so the count buttons are children 1 to 4 and
    // not 0 to 3; dropping it would shift them and leave a leading comma. The closing "]}]}" ends
    // that group's list and object, then the container's.
    return R"({"type": "group", "id": ")" + strId + R"(", "width": 320, "height": 240, "visible": false,
        "tag": {"sngTypesData": {"2": {"icon": "sngHeadsUp", "langId": "lobby.sngTypes.headsUp"},
                                 "6": {"icon": "sngSixMax", "langId": "lobby.sngTypes.sixMax"},
                                 "9": {"icon": "sngNineMax", "langId": "lobby.sngTypes.nineMax"}}},
        "children": [)" +
           box("ButtonClose", 290, 10) + "," + box("SelectPrevBuyIn", 10, 10) + "," + box("SelectNextBuyIn", 40, 10) +
           "," + R"({"type": "image", "id": ")" + strId + R"(GameTypeIndicator", "x": 70, "y": 10, "width": 20,
                    "height": 20},)" +
           text("SngGameTypeText", 30) + "," + text("BuyInValueText", 40) + "," + text("GameTypeText", 50) + "," +
           text("TextPrize1", 60) + "," + R"({"type": "group", "id": ")" + strId +
           R"(ContainerPrize2", "x": 10, "y": 70, "width": 150, "height": 10, "children": [)" +
           text("TextPrize2", 0) + "]}," + text("TextChipsValue", 80) + "," + text("TextBlindLevelValue", 90) + "," +
           R"({"type": "group", "id": ")" + strId + R"(BalanceLayout", "y": 100, "width": 150, "height": 20,
               "children": [)" +
           text("BalanceValueText", 0) + "," + box("BalanceHiddenIndicator", 160, 0) + "]}," +
           text("TotalBuyInValueText", 120) + "," + text("TotalBuyInValueNativeText", 130) + "," +
           R"({"type": "group", "id": ")" + strId +
           R"(BuyInWithRakeInfoContainer", "y": 140, "width": 150, "height": 10, "children": [)" +
           text("TextBuyInWithRakeInfo", 0) + "]}," +
           R"({"type": "group", "id": ")" + strId + R"(PaymentMethodSubLayout", "y": 180, "width": 150, "height": 20,
               "children": [)" +
           box("PaymentMethodCashButton", 10, 0) + "," + R"({"type": "checkbox2", "id": ")" + strId +
           R"(PaymentMethodTicketButton", "x": 40, "width": 60, "height": 20, "touchable": true}]},)" +
           box("ButtonPlay", 250, 210) + "," + box("PokerLobbyViewLayout", 0, 220) + "," +
           R"({"type": "group", "id": ")" + strId + R"(GameSelectionSubLayout", "x": 170, "y": 140, "width": 150,
               "height": 40, "children": [{"type": "group"})" +
           strCountButtons + "]}]}";
}

} // namespace ktvpokertest
