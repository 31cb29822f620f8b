/*
 * Builds one JSON text by splicing penalty parts into the shared promotion game text. Small
 * helpers produce the repeated pieces, the kick zones and ladder items, and the last function
 * places them by searching for known substrings and for the closing brace of the root. Everything
 * is plain string work and nothing is parsed here, so a misplaced comma or bracket shows only when
 * a game loads the text. The spliced parts therefore depend on the exact spelling and spacing of
 * the shared text.
 */
#pragma once
// The penalty game's definition text for tests: the shared test layout with the goal scene on its game stage (the
// group, goalie, 3D scene, net, ball and six kick zones with their marks), the start button, the prize ladder and
// the penalty info popup on the layout stage, and the win show on an auxiliary stage.

#include <string>

#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"

namespace ktvpokertest {

inline std::string PenaltyTestVariables()
{
    // The action list holds six names, the same number as the default kick zones. It is fixed
    // text, so asking for another zone count does not change it.
    return R"({"stageTypeAuxPrefix": "stageTypeAux", "langIdNoMoreAvailableTokens": "message.noKicks",
              "designed_stage_min_fov": [40, 30], "designed_stage_max_fov": [60, 50],
              "desgned_stage_resize_background_yoffset": [10, 20],
              "goalie_idle_animations": ["idle_a", "idle_b"],
              "goalie_action_animations": ["a0", "a1", "a2", "a3", "a4", "a5"],
              "ketra_penalty_whistle_sound_length": 700})";
}

// Returns the zones as a continuation of an existing JSON array: every zone brings its own leading
// comma, so zero zones give an empty string and the array stays valid.
inline std::string PenaltyKickZones(int nZones)
{
    std::string str;
    for (int n = 0; n < nZones; ++n) {
        const std::string strN = std::to_string(n);
        // Buttons are 40 wide and start 50 apart, so they never overlap: zone 2 covers x 100 to
        // 140 and zone 3 starts at 150. Each mark starts hidden and shares its button's number.
        str += R"(,{"type": "group", "id": "button_kick_zone)" + strN + R"(", "x": )" + std::to_string(50 * n) +
               R"(, "width": 40, "height": 40},
                 {"type": "group", "id": "selected_kick_zone)" + strN + R"(", "visible": false, "width": 40, "height": 40})";
    }
    return str;
}

// The ladder's items, each a one-shot animation holding its back, its level label and its level value.
inline std::string PenaltyLadderItems(int nItems)
{
    std::string str;
    for (int n = 0; n < nItems; ++n) {
        // The item's id is also the prefix of its children's ids, so item 0 holds
        // penaltyPrizeLadderViewItem0Value.
        const std::string strId = "penaltyPrizeLadderViewItem" + std::to_string(n);
        // Only items after the first get a comma, as this list fills an array of its own. The
        // std::string wrapper is needed because two character pointers cannot be added. The order
        // back, label, value must match the child indexes 0, 1 and 2 in the ladder's
        // configuration.
        str += std::string(n ? "," : "") + R"({"type": "tweenanimation", "id": ")" + strId +
               R"(", "width": 200, "height": 20, "play": false, "repeat": 1,
                  "tweens": [{"time": 0, "alpha": 1}, {"time": 200, "alpha": 1}], "children": [
                  {"type": "group", "id": ")" + strId + R"(Back", "width": 200, "height": 20},
                  {"type": "text", "id": ")" + strId + R"(Label", "width": 50, "height": 20},
                  {"type": "text", "id": ")" + strId + R"(Value", "width": 150, "height": 20}]})";
    }
    return str;
}

// A test can replace the variables with its own JSON text or change the number of zones; the rest
// of the scene stays the same.
inline std::string PenaltyTestDefinitionText(const std::string& strVariables = PenaltyTestVariables(), int nZones = 6)
{
    std::string str = TestPromotionGameDefinitionText(strVariables);
    // Starts with a comma because it continues the stage object after its height. The closing
    // brackets end the group's children, the group and the stage's children, in that order.
    const std::string strGame =
        R"(, "children": [{"type": "group", "id": "penaltyGameGroup", "width": 1600, "height": 900, "children": [
            {"type": "3dscene", "id": "3dscene", "width": 1600, "height": 900, "fov": 45},
            {"type": "image", "id": "image_net", "x": 100, "y": 50, "width": 800, "height": 300},
            {"type": "tweenanimation", "id": "ball_animation", "width": 40, "height": 40, "play": false, "repeat": 1,
             "tweens": [{"time": 0, "alpha": 1}, {"time": 200, "alpha": 1}],
             "children": [{"type": "image", "width": 40, "height": 40}]})" +
        PenaltyKickZones(nZones) + "]}]";
    const std::string strStageEnd = R"("width": 2048, "height": 1152})";
    // The minus one steps back over the closing brace in the match, so the children land inside
    // the first stage of this size.
    str.insert(str.find(strStageEnd) + strStageEnd.size() - 1, strGame);
    const std::string strLayout = R"("stageTypeLayoutLandscape": [)";
    // Goes in front of the layout's own objects, and its trailing comma relies on that array
    // already holding at least one.
    str.insert(str.find(strLayout) + strLayout.size(),
               R"({"type": "group", "id": "penaltyButtonStart", "visible": false, "width": 80, "height": 40},
                  {"type": "group", "id": "penaltyPrizeLadderView", "width": 200, "height": 300, "children": [)" +
                   PenaltyLadderItems(5) + R"(]},
                  {"type": "group", "id": "penaltyGameInfoPopup", "visible": false, "width": 300, "height": 300,
                   "children": [{"type": "group", "id": "penaltyGameInfoPopupButtonClose", "width": 20, "height": 20},
                                {"type": "group", "id": "penaltyGameInfoPopupCheckBox", "width": 20, "height": 20}]},)");
    // The ladder's configuration (child 0 the back, 1 the label, 2 the value of each item).
    str.insert(str.rfind('}'),
               R"(, "penaltyPrizeLadderViewConfiguration": {"itemChildrenPatterns": {
                   "landscape": {"imageBack": "0", "textLevelLabel": "1", "textLevelValue": "2"},
                   "portrait": {"imageBack": "0", "textLevelLabel": "1", "textLevelValue": "2"}},
                   "itemTextLabelLangIdFormat": "ladder.level%d"})");
    // The auxiliary stage with the win show.
    str.insert(str.rfind('}'),
               R"(, "stageTypeAuxLandscape": [{"type": "group", "id": "winshowContainer", "visible": false,
                   "width": 400, "height": 400, "children": [
                   {"type": "tweenanimation", "id": "ani_winshow_fade", "width": 400, "height": 400, "play": false,
                    "repeat": 1, "tweens": [{"time": 0, "alpha": 0}, {"time": 300, "alpha": 1}]},
                   {"type": "tweenanimation", "id": "ani_winshow_rays", "width": 400, "height": 400, "play": false,
                    "repeat": 1, "tweens": [{"time": 0, "alpha": 0}, {"time": 300, "alpha": 1}]},
                   {"type": "tweenanimation", "id": "ani_winshow_goal", "width": 400, "height": 400, "play": false,
                    "repeat": 1, "tweens": [{"time": 0, "alpha": 0}, {"time": 300, "alpha": 1}]},
                   {"type": "image", "id": "winshowRays", "width": 100, "height": 100},
                   {"type": "image", "id": "winshowGoalPlate", "width": 100, "height": 100}]}])");
    return str;
}

} // namespace ktvpokertest
