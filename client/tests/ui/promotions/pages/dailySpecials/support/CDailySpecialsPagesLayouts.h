/*
 * Builds the JSON text that the daily-specials tests turn into interface trees and definitions.
 * WeekViewTree gives the week view's popup, and DailySpecialsDefinitions gives the page layout
 * together with both configurations. The two strings are tied by name and by position: the popup's
 * tag names the "dswConfig" entry of the definitions, and the index patterns there count the
 * children in the order the trees list them. Moving, adding or removing a child therefore means
 * changing the matching pattern as well. Both functions only join strings and check nothing, so
 * extra text passed in must itself continue the JSON correctly.
 */
#pragma once
// The daily-specials page's and week view's test layouts and definitions, for the client's tests and fuzz targets.

#include <string>

namespace ktvpokertest {

// The week view's popup container "dailySpecialsFullViewPopup" (tag naming "dswConfig"), its named objects and the
// day items (seven unless told; when animated, each inside a tween animation "...Holder"); each item: 0 no-event
// object, 1 glow image, 2 banner, 3 header image, 4 decorative line, 5 header, 6 description and 7 label texts.
inline std::string WeekViewTree(int nItems = 7, bool bAnimated = false)
{
    // The outer children array is left open here. Each item is appended with its own leading comma
    // and the return closes the array, so zero items still give valid JSON with just the four
    // fixed children.
    std::string str = R"({"type": "framelayout", "id": "dailySpecialsFullViewPopup", "width": 700, "height": 300,
        "visible": false, "tag": {"configurationDefId": "dswConfig"}, "children": [
        {"type": "quad", "id": "dailySpecialsFullViewPopupOuterQuad", "width": 700, "height": 300, "touchable": true},
        {"type": "button", "id": "dailySpecialsFullViewPopupButtonClose", "width": 20, "height": 20},
        {"type": "framelayout", "id": "dailySpecialsFullViewPopupSelectedEventDataLayout", "children": [
            {"type": "text", "id": "dailySpecialsFullViewPopupTextSelectedEventName", "width": 200, "height": 20},
            {"type": "text", "id": "dailySpecialsFullViewPopupTextSelectedEventDescription", "width": 300, "height": 20}]},
        {"type": "framelayout", "id": "dailySpecialsFullViewPopupReadMoreLinkContainer", "width": 60, "height": 20})";
    for (int n = 0; n < nItems; ++n) {
        const std::string strId = "dailySpecialsFullViewPopupEventItem" + std::to_string(n);
        str += bAnimated ? R"(, {"type": "tweenanimation", "id": ")" + strId + R"(Holder", "repeat": 1, "play": false,
            "tweens": [{"time": 0, "alpha": 0}, {"time": 300, "alpha": 1}], "children": [)"
                         : ",";
        // Items are 90 wide and start 95 apart, which leaves a gap of 5: item 0 is at x 10 and
        // item 6 at 580, ending at 670 inside the 700 wide popup. An eighth item would start at
        // 675 and run past the edge.
        str += R"({"type": "framelayout", "id": ")" + strId + R"(", "x": )" + std::to_string(10 + 95 * n) +
               R"(, "y": 40, "width": 90, "height": 200, "touchable": true, "children": [
            {"type": "framelayout", "id": ")" + strId + R"(NoEvent", "width": 90, "height": 20},
            {"type": "image", "id": ")" + strId + R"(Glow", "width": 90, "height": 200, "visible": false},
            {"type": "image", "id": ")" + strId + R"(Banner", "width": 90, "height": 160},
            {"type": "image", "id": ")" + strId + R"(Header", "width": 90, "height": 20},
            {"type": "image", "id": ")" + strId + R"(Line", "width": 90, "height": 2},
            {"type": "text", "id": ")" + strId + R"(HeaderText", "width": 90, "height": 20},
            {"type": "text", "id": ")" + strId + R"(Description", "width": 90, "height": 20},
            {"type": "text", "id": ")" + strId + R"(Label", "width": 90, "height": 20}]})";
        // Closes the children array and the object of the "Holder" animation. A plain item opened
        // neither, so it gets nothing.
        str += bAnimated ? "]}" : "";
    }
    return str + "]}";
}

// The page's and the week view's definitions; the page's configuration takes the extra keys given.
inline std::string DailySpecialsDefinitions(const std::string& strPageExtra = "", const std::string& strWeekExtra = "")
{
    // Paths count children from the page's root: "0/3" is the fourth child of the first child,
    // which is dsJoin. The digit entries are instead the positions of the four cells inside the
    // countdown, since the root itself has just two children.
    const std::string strPatterns = R"({"containerTodayEventInfo": "0", "textEventTitle": "0/0",
        "textEventDescription": "0/1", "imageEvent": "0/2", "buttonOpenEventView": "0/3", "readMoreLinkContainer": "0/4",
        "containerGameStartCountdown": "0/5", "objectsGameStartCountdownDigits": ["0", "1", "2", "3"],
        "containerTomorrowEvent": "1", "textTomorrowEventTitle": "1/0"})";
    // These indexes follow the order in which WeekViewTree writes an item's children, for example
    // "5" for the HeaderText object and "7" for Label.
    const std::string strItemPatterns = R"({"containerNoEventObj": "0", "imageItemGlowEffect": "1", "imageBanner": "2",
        "imageBannerHeader": "3", "imageDecorativeLines": ["4"], "textBannerHeader": "5", "textBannerDescription": "6",
        "textBannerLabel": "7"})";
    // Four cells, one for each entry of the digit patterns above; the comma goes before each cell
    // but the first.
    std::string strCells;
    for (int n = 0; n < 4; ++n)
        strCells += std::string(n ? "," : "") + R"({"type": "digitaldigit", "id": "dsDigit)" + std::to_string(n) +
                    R"(", "width": 10, "height": 20})";
    // Each extra string lands directly behind a closed object inside its configuration, so a
    // non-empty one must begin with a comma, as in , "key": 1. Landscape and portrait share the
    // same patterns, although a page layout is defined for landscape alone.
    return R"({"defDailySpecialsPromoViewConfiguration": {"langIdFormatEventTitle": "dailySpecials.title.event%d",
        "langIdFormatEventDescription": "dailySpecials.description.event%d",
        "langIdFormatEventDescriptionNonMonetary": "dailySpecials.description.eventNonMonetary%d",
        "langIdPageHeaderCustomButtonLabel": "dailySpecials.header.button",
        "childrenPatterns": {"landscape": )" +
           strPatterns + R"(, "portrait": )" + strPatterns + "}" + strPageExtra + R"(},
    "defDailySpecialsPromoViewLandscape": {"type": "framelayout", "id": "dsPage", "width": 400, "height": 300, "children": [
        {"type": "framelayout", "id": "dsToday", "children": [
            {"type": "text", "id": "dsTitle", "width": 200, "height": 20},
            {"type": "text", "id": "dsDescription", "width": 300, "height": 20},
            {"type": "image", "id": "dsIcon", "width": 40, "height": 40},
            {"type": "button", "id": "dsJoin", "width": 60, "height": 20},
            {"type": "framelayout", "id": "dsReadMore", "width": 60, "height": 20},
            {"type": "linearlayout", "id": "dsCountdown", "children": [)" +
           strCells + R"(]}]},
        {"type": "framelayout", "id": "dsTomorrow", "children": [{"type": "text", "id": "dsTomorrowTitle", "width": 200, "height": 20}]}]},
    "dswConfig": {"eventsData": {"default": {"colorDecorativeLines": 4278190335}, "3": {"colorDecorativeLines": 4294901760,
        "colorBannerTextLabel": 4278255360, "langIdBannerTextLabel": "dailySpecialsFullView.label.hot"}},
        "colorBannerHeaderNormal": 4286611584, "colorBannerHeaderTextNormal": 4294967295,
        "colorBannerHeaderToday": 4294944000, "colorBannerHeaderTextToday": 4278190080,
        "itemChildrenPatterns": {"landscape": )" +
           strItemPatterns + R"(, "portrait": )" + strItemPatterns + "}" + strWeekExtra + "}}";
}

} // namespace ktvpokertest
