/*
 * Builds the round's scene as JSON text from small helpers that prefix ids with "xr", and holds
 * the two configurations that go with it. ExtraRoundLayout puts the boxes, texts and tiles
 * together, and its tag names the configuration to look up. The patterns in EXTRA_ROUND_CONFIG
 * walk the child tree that ExtraTile writes, so those two must be changed together.
 */
#pragma once
// The extra-multiplier round's test layout: every object the round binds under the container "xr" (its
// configuration "xrConfig" naming the draw's "xrDraw"), with as many tiles as asked, their parts at "0/0", "0/0/0",
// "0/1" and "0/2".

#include <string>

namespace ktvpokertest {

// A pattern is a path of child indexes from the tile down: "0/0" is the inner tween animation,
// "0/0/0" the group inside it, "0/1" the plain group beside it and "0/2" the text.
inline constexpr const char* EXTRA_ROUND_CONFIG = R"({"zentrixLotteryConfigurationDefId": "xrDraw",
    "animationBlinkColorTweens": [{"time": 0, "alpha": 1.0}, {"time": 100, "alpha": 0.5}],
    "animationBlinkFinalColorTweens": [{"time": 0, "alpha": 1.0}, {"time": 400, "alpha": 0.5}],
    "scaleItemNormal": [0.6, 0.7], "scaleItemCurrent": 1.0,
    "animationZentgonChildrenPatterns": [{"animationColor": "0/0", "objColor": "0/0/0",
                                          "objHighlight": "0/1", "textPrizepool": "0/2"}]})";
inline constexpr const char* EXTRA_ROUND_DRAW_CONFIG =
    R"({"lottery_items_colors": [4278190081, 4278190082, 4278190083, 4278190084, 4278190085]})";

// The children are pasted between the brackets as they are, so the caller separates several with
// commas. The default empty string gives an empty array.
inline std::string ExtraBox(const std::string& strId, const std::string& strChildren = "")
{
    return R"({"type": "group", "id": "xr)" + strId + R"(", "width": 40, "height": 20, "children": [)" + strChildren +
           "]}";
}
inline std::string ExtraTextBox(const std::string& strId)
{
    return R"({"type": "text", "id": "xr)" + strId + R"(", "width": 200, "height": 20})";
}
// The one outer group holds the parts, which is why the patterns begin with 0. Tile 3 gets the id
// "xrZentgonAnimation3".
inline std::string ExtraTile(int n)
{
    return R"({"type": "tweenanimation", "id": "xrZentgonAnimation)" + std::to_string(n) +
           R"(", "width": 40, "height": 40, "repeat": 1, "play": false,
        "tweens": [{"time": 0, "scale": 1.0}, {"time": 500, "scale": 1.0}], "children": [
        {"type": "group", "width": 40, "height": 40, "children": [
            {"type": "tweenanimation", "width": 40, "height": 40, "repeat": 1, "play": false,
             "tweens": [{"time": 0, "alpha": 1.0}], "children": [{"type": "group", "width": 40, "height": 40}]},
            {"type": "group", "width": 40, "height": 40},
            {"type": "text", "width": 40, "height": 20}]}]})";
}
inline std::string ExtraRoundLayout(int nTiles)
{
    std::string strTiles;
    // With the comma in front, zero tiles leave the array ending at the time-left container, which
    // is still valid JSON.
    for (int n = 0; n < nTiles; ++n)
        strTiles += "," + ExtraTile(n);
    // The ticket button is written out by hand because it is a checkbox2 with text objects, which
    // ExtraBox cannot express.
    return R"({"type": "group", "id": "xr", "width": 600, "height": 400, "tag": {"configurationDefId": "xrConfig"},
        "children": [{"type": "tweenanimation", "id": "xrAnimationLogo", "repeat": -1, "play": false,
                      "tweens": [{"time": 0, "alpha": 1.0}, {"time": 500, "alpha": 0.5}]},)" +
           ExtraTextBox("TextDescription") + "," + ExtraTextBox("TextCurrentPrizePool") + "," +
           ExtraBox("PaymentMethodSubLayout", ExtraBox("PaymentMethodCashButton") +
                                             R"(,{"type": "checkbox2", "id": "xrPaymentMethodTicketButton",
               "width": 60, "height": 20, "touchable": true, "textObj": {"text": "T"}, "auxTextObj": {"text": ""}})") +
           "," + ExtraBox("ContainerActionUIMain", ExtraBox("ButtonCancel")) + "," +
           ExtraBox("ContainerActionUI0", ExtraBox("ButtonBuyIn") + "," + ExtraTextBox("TextBuyInValue")) + "," +
           ExtraBox("ContainerConfirmationUI", ExtraTextBox("TextConfirmedBuyInValue")) + "," +
           ExtraBox("ContainerTimeLeft", ExtraTextBox("TextTimeLeft")) + strTiles + "]}";
}

} // namespace ktvpokertest
