#pragma once
// The hero's action panel as a table's layout draws it in designed units: Fold, Call or Check and Raise, and a bet
// group with its step buttons and amount box, all hidden until the hero's turn.

namespace ktvpokertest {

constexpr const char* DRAWN_ACTION_PANEL = R"({"type": "group", "id": "tableActionUI", "x": 1400, "y": 1000, "width": 600,
    "height": 140, "children": [
    {"type": "group", "id": "buttonTablePlayerActionFold", "y": 80, "width": 180, "height": 60, "visible": false},
    {"type": "group", "id": "buttonTablePlayerActionCall", "x": 200, "y": 80, "width": 180, "height": 60,
     "visible": false, "children": [{"type": "text", "id": "textButtonTablePlayerActionCallAmount", "width": 180,
                                     "height": 30}]},
    {"type": "group", "id": "buttonTablePlayerActionCheck", "x": 200, "y": 80, "width": 180, "height": 60,
     "visible": false},
    {"type": "group", "id": "buttonTablePlayerActionRaise", "x": 400, "y": 80, "width": 180, "height": 60,
     "visible": false, "children": [{"type": "text", "id": "textButtonTablePlayerActionRaiseAmount", "width": 180,
                                     "height": 30}]},
    {"type": "group", "id": "tableBetGroup", "x": 400, "width": 200, "height": 70, "visible": false, "children": [
        {"type": "group", "id": "betButtonMinus", "width": 40, "height": 30},
        {"type": "group", "id": "betButtonPlus", "x": 40, "width": 40, "height": 30},
        {"type": "editbox", "id": "betValueInput", "y": 35, "width": 200, "height": 30}]}]})";

} // namespace ktvpokertest
