/*
 * Assembles the popup's JSON as one string: small helpers write the text and image objects, a loop
 * writes the step prizes, and the return expression nests them in their groups and adds two
 * complete level widgets. The child ids start with the popup's own id, so names passed to the
 * helpers are only suffixes.
 */
#pragma once
// The definition text of a loyalty brief-info popup with every child it binds: the bar and its indicator, four
// step-prize containers with their marks, the texts, the monetary and non-monetary parts with their buttons, the
// bonus sections and the two embedded level widgets.

#include <string>

#include "pokerlib/tests/ui/loyalty/support/LoyaltyWidgetLayout.h"

namespace ktvpokertest {

// strFilter is pasted in as the value of filterNonMonetaryMarkets, so it must be a complete JSON
// value, including its own quotes or brackets.
inline std::string BriefInfoPopupDefinition(const std::string& strFilter)
{
    const std::string P = "loyaltyBriefInfoPopup";
    // strExtra follows the height directly, so it must begin with a comma, as the tag for
    // TextCurrentPointsValue does.
    auto text = [&](const std::string& strName, int y, const std::string& strExtra = "") {
        return R"({"type": "text", "id": ")" + P + strName + R"(", "y": )" + std::to_string(y) +
               R"(, "width": 100, "height": 16)" + strExtra + "}";
    };
    // strChildren is a comma-separated run of objects without brackets; when it is empty the
    // children key is left out altogether.
    auto box = [&](const std::string& strName, int x, int y, int w, int h, const std::string& strChildren = "") {
        return R"({"type": "image", "id": ")" + P + strName + R"(", "x": )" + std::to_string(x) + R"(, "y": )" +
               std::to_string(y) + R"(, "width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) +
               (strChildren.empty() ? "" : R"(, "children": [)" + strChildren + "]") + "}";
    };
    std::string strSteps;
    // The comma goes before each item except the first, which keeps the array valid. The index
    // ends both ids, so container 2 holds completed mark 2.
    for (int i = 0; i < 4; ++i)
        strSteps += (i ? "," : "") + box("ContainerStepPrize" + std::to_string(i), 0, 0, 8, 8,
                                        box("StepPrizeCompleted" + std::to_string(i), 0, 0, 8, 8));
    // Positions inside a group start again from that group's corner. The level widgets are 80 px
    // high and sit at y 0 and 90, so they do not overlap.
    return R"({"type": "group", "id": ")" + P + R"(", "x": 10, "y": 10, "width": 300, "height": 220,
        "touchable": true, "tag": {"filterNonMonetaryMarkets": )" + strFilter + R"(}, "children": [)" +
           box("CurrentProgressBar", 0, 0, 200, 10) + "," + box("CurrentPointsProgressIndicator", 0, 12, 4, 4) + "," +
           text("TextCurrentLevelPoints", 20) + "," + text("TextNextLevelPoints", 36) + "," +
           text("TextCurrentPointsValue", 52, R"(, "tag": {"predefinedMoveAreaWidth": 0.5})") + "," +
           R"({"type": "group", "id": ")" + P + R"(ContainerStepPrizes", "y": 70, "width": 200, "height": 10,
              "children": [)" + strSteps + "]}," +
           text("TextPointsToNextLevelInfo", 84) + "," + text("TextPointsToNextLevelInfoPrizes", 100) + "," +
           R"({"type": "group", "id": ")" + P + R"(ContainerMonetary", "y": 120, "width": 300, "height": 60,
              "children": [)" + box("ButtonOpenLoyalty", 0, 0, 40, 20) + "," + text("TextBonusPoints", 20) + "," +
           R"({"type": "group", "id": ")" + P + R"(ContainerActivePlaythoughBonus", "y": 36, "width": 300,
              "height": 24, "children": [)" + text("TextPlaythoughBonusNextPayout", 0) + "," +
           box("PlaythoughBonusProgress", 0, 18, 100, 4) + "]}," + text("TextNoActivePlaythoughBonus", 36) + "]}," +
           R"({"type": "group", "id": ")" + P + R"(ContainerNonMonetary", "y": 180, "width": 300, "height": 30,
              "children": [)" + box("ButtonOpenGameLab", 200, 0, 40, 20) + "]}," +
           LoyaltyWidgetDefinition(P + "WidgetCurrentLevel", 210, 0) + "," +
           LoyaltyWidgetDefinition(P + "WidgetNextLevel", 210, 90) + "]}";
}

} // namespace ktvpokertest
