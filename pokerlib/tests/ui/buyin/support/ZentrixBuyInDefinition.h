/*
 * Assembles the JSON text of one multiplier buy-in popup from a box lambda, a text lambda and a
 * few spelled-out elements. A box can be given a fill colour, which is how a frame tells the
 * stepping, count and Play buttons apart from the unfilled ones. The count buttons are made in a
 * loop and placed in the last group.
 */
#pragma once
// The definition text of a multiplier buy-in popup with the children it looks for under one container id, on a
// 320 x 240 stage: four table-count buttons (green squares), two boost elements, the game-type list, stepping buttons (blue) and Play
// (red); the container starts hidden and names its configuration entry "zxConfig".

#include <string>

namespace ktvpokertest {

// The id is used both as the container's own and as the prefix of every child's, and is not
// escaped, so it must be plain text.
inline std::string ZentrixBuyInDefinition(const std::string& strId)
{
    // The colour has to include its brackets, as in "[0, 0, 200]", because it is inserted as a
    // complete JSON array. Null leaves the box touchable but unpainted.
    const auto box = [&](const std::string& strSuffix, int x, int y, const char* pszColor = nullptr) {
        // Left without its closing brace so that the fill members can still be added.
        std::string str = R"({"type": "group", "id": ")" + strId + strSuffix + R"(", "x": )" + std::to_string(x) +
                          R"(, "y": )" + std::to_string(y) + R"(, "width": 20, "height": 20, "touchable": true)";
        // The std::string wrapper is needed because the literal and pszColor are both C strings,
        // which + cannot join.
        if (pszColor)
            str += std::string(R"(, "objectFill": true, "objectFillColor": )") + pszColor +
                   R"(, "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15)";
        // The brace is added once for painted and unpainted boxes alike.
        return str + "}";
    };
    // Fixed at x 70 and 150 x 10; the caller picks the row, counted within the enclosing group for
    // a nested field such as BalanceValueText.
    const auto text = [&](const char* pszSuffix, int y) {
        return R"({"type": "text", "id": ")" + strId + pszSuffix + R"(", "x": 70, "y": )" + std::to_string(y) +
               R"(, "width": 150, "height": 10})";
    };
    // Kept separate until the last group is written, because the buttons are its children and not
    // the container's.
    std::string strCountButtons;
    // Gives SelectGames0 to SelectGames3 at x 10, 40, 70 and 100. The comma comes first since an
    // unnamed group already opens the list they are added to.
    for (int nIndex = 0; nIndex < 4; ++nIndex)
        strCountButtons += "," + box("SelectGames" + std::to_string(nIndex), 10 + 30 * nIndex, 10, "[0, 200, 0]");
    // The two boost boxes, numbered 0 and 1, stand side by side at x 200 and 230, above the
    // game-type list that starts at y 70. The unnamed first child of GameSelectionSubLayout puts
    // the count buttons at child positions 1 to 4.
    return R"({"type": "group", "id": ")" + strId + R"(", "width": 320, "height": 240, "visible": false,
        "tag": {"configurationDefId": "zxConfig"}, "children": [)" +
           box("ButtonClose", 290, 10) + "," + box("SelectPrevBuyIn", 10, 10, "[0, 0, 200]") + "," +
           box("SelectNextBuyIn", 40, 10, "[0, 0, 200]") + "," + text("BuyInValueText", 40) + "," +
           text("GameTypeText", 50) + "," + text("PrizepoolValueText", 60) + "," +
           text("StartingStackValueText", 70) + "," + R"({"type": "group", "id": ")" + strId +
           R"(BalanceLayout", "y": 100, "width": 60, "height": 20, "children": [)" + text("BalanceValueText", 0) +
           "," + box("BalanceHiddenIndicator", 40, 0) + "]}," + text("TotalBuyInValueText", 120) + "," +
           text("TotalBuyInValueNativeText", 130) + "," + R"({"type": "group", "id": ")" + strId +
           R"(PaymentMethodSubLayout", "y": 180, "width": 150, "height": 20, "children": [)" +
           box("PaymentMethodCashButton", 10, 0) + "," + R"({"type": "checkbox2", "id": ")" + strId +
           R"(PaymentMethodTicketButton", "x": 40, "width": 60, "height": 20, "touchable": true}]},)" +
           box("ButtonPlay", 250, 210, "[200, 0, 0]") + "," + box("PokerLobbyViewLayout", 0, 220) + "," +
           R"({"type": "listview", "id": ")" + strId +
           R"(GameTypeSelector", "x": 200, "y": 70, "width": 100, "height": 60},)" +
           box("BoostPromoElement0", 200, 40) + "," + box("BoostPromoElement1", 230, 40) + "," +
           R"({"type": "group", "id": ")" + strId + R"(GameSelectionSubLayout", "x": 170, "y": 140, "width": 150,
               "height": 40, "children": [{"type": "group"})" +
           strCountButtons + "]}]}";
}

} // namespace ktvpokertest
