/*
 * JSON text is put together from raw literals and small lambdas, most of which emit one whole
 * element whose id starts with "pp". They add no comma after their result, so the final expression
 * supplies the separators between siblings and opens and closes the nested containers by hand. The
 * second function wraps the root under its page key to make a complete definitions object. Nothing
 * here parses the text, so a misplaced comma or bracket shows up only when a test loads it.
 */
#pragma once
// The definition text of a multiplier play page root "pp" on a 320 x 240 stage with every child the page looks
// for: Play (red, a touchable text as the labels are: an empty group is not hit), the min and max buy-in labels (green and blue fills), the slider, four winner texts, four
// countdown cells, three counter cells, two boost elements and animations that play for minutes.

#include <string>

namespace ktvpokertest {

inline std::string PlayPageRootDefinition()
{
    // strExtra is pasted just before the closing brace, so it has to be empty or begin with a
    // comma; the same holds for the text lambda.
    const auto box = [](const std::string& strName, int x, int y, const std::string& strExtra = "") {
        return R"({"type": "group", "id": "pp)" + strName + R"(", "x": )" + std::to_string(x) + R"(, "y": )" +
               std::to_string(y) + R"(, "width": 20, "height": 20, "touchable": true)" + strExtra + "}";
    };
    // Gives a fragment, not an element: it begins with a comma so that it can follow other
    // properties, and pszColor is pasted as JSON, for example "[0, 200, 0]".
    const auto fill = [](const char* pszColor) {
        return std::string(R"(, "objectFill": true, "objectFillColor": )") + pszColor +
               R"(, "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15)";
    };
    // The extra properties come after the default x, width and height. The buy-in labels and Play
    // give these again, which counts on the parser keeping the last of repeated keys: Play is
    // written with x 100 and then x 250.
    const auto text = [&](const std::string& strName, int y, const std::string& strExtra = "") {
        return R"({"type": "text", "id": "pp)" + strName + R"(", "x": 100, "y": )" + std::to_string(y) +
               R"(, "width": 100, "height": 10)" + strExtra + "}";
    };
    const auto image = [](const std::string& strName) {
        return R"({"type": "image", "id": "pp)" + strName + R"(", "width": 10, "height": 10})";
    };
    // Both keys hold alpha 1.0, so the tween keeps running for its whole length without changing
    // how anything looks.
    const std::string strTween =
        R"("tweens": [{"time": 0, "alpha": 1.0}, {"time": 600000, "alpha": 1.0}])";
    // Without children the "children" key is left out altogether instead of being written as an
    // empty list.
    const auto tween = [&](const std::string& strName, const std::string& strChildren = "") {
        return R"({"type": "tweenanimation", "id": "pp)" + strName + R"(", )" + strTween +
               (strChildren.empty() ? "" : R"(, "children": [)" + strChildren + "]") + "}";
    };
    // Returns a comma-separated run without brackets, so the caller wraps it: a count of 3 for
    // "ZentrixPromoDigit" gives the ids ppZentrixPromoDigit0 to ppZentrixPromoDigit2, and a count
    // of 0 gives an empty string.
    const auto cells = [](const std::string& strName, int nCount) {
        std::string str;
        for (int n = 0; n < nCount; ++n)
            str += std::string(n ? "," : "") + R"({"type": "digitaldigitcell", "id": "pp)" + strName +
                   std::to_string(n) + R"(", "width": 8, "height": 16})";
        return str;
    };
    std::string strWinners;
    // The y values are 100, 110, 120 and 130; with a height of 10 each, the texts touch but do not
    // overlap.
    for (int n = 0; n < 4; ++n)
        strWinners += std::string(n ? "," : "") + text("WinnerDataText" + std::to_string(n), 100 + 10 * n);
    return R"({"type": "group", "id": "pp", "width": 320, "height": 240, "tag": {"pageTitleLangId": "play.title"},
        "children": [)" +
           box("ButtonInfo", 290, 10) + "," + image("Logotype") + "," +
           R"({"type": "group", "id": "ppSelectorContainer", "width": 320, "height": 60, "children": [)" +
           R"({"type": "slider", "id": "ppBuyInSlider", "x": 40, "y": 30, "width": 240, "height": 20},)" +
           text("MinBuyInValueText", 0, R"(, "x": 0, "width": 20, "height": 20, "touchable": true)" + fill("[0, 200, 0]")) +
           "," +
           text("MaxBuyInValueText", 0, R"(, "x": 300, "width": 20, "height": 20, "touchable": true)" +
                                            fill("[0, 0, 200]")) +
           "]}," + text("PrizePoolValueText", 60) + "," + text("BuyInValueText", 70) + "," +
           tween("BuyInChangedAnimation") + "," +
           R"({"type": "group", "id": "ppMiniPromoContainer", "children": [)" + image("MiniPromoFrame") + "," +
           image("MiniPromoImage") + "," + image("MiniPromoImageHighlight") + "," + tween("MiniPromoTween") + "]}," +
           box("ZentrixExtraFeatureIndicator", 0, 200) + "," + box("BingoPromoIndicator", 30, 200) + "," +
           R"({"type": "group", "id": "ppGameDataContainer", "children": [)" +
           R"({"type": "group", "id": "ppBigWinsLayout", "children": [{"type": "group", "id": "ppWinnersDataSublayout",
               "children": [)" +
           strWinners + "]}]}," +
           R"({"type": "group", "id": "ppGameStartCountdownLayout", "children": [)" + cells("GameStartCountdownDigit", 4) +
           "]}," +
           R"({"type": "group", "id": "ppTicketsDataSublayout", "tag": {"marginTopWithStartingLabel": "12",
               "marginTopNormal": "2"}},)" +
           R"({"type": "group", "id": "ppStartingLabelLayout", "children": [)" + tween("StartingTween") + "]}]}," +
           text("GameTypeText", 80) + "," +
           text("PlayingPlayersText", 90) + "," + R"({"type": "group", "id": "ppGameInfoLayout"},)" +
           R"({"type": "group", "id": "ppZentrixCounterLayout", "touchable": true, "children": [)" +
           box("ZentrixCounterBubbleButton", 0, 0) + "," + cells("ZentrixPromoDigit", 3) + "]}," +
           tween("PageSelectGameWarningTextAnimation", text("PageSelectGameWarningText", 150)) + "," +
           box("InfoBubbleView", 260, 40) + "," + box("BoostPromoElement0", 200, 180) + "," +
           box("BoostPromoElement1", 230, 180) + "," + text("ButtonPlay", 210, R"(, "x": 250, "width": 20, "height": 20, "touchable": true)" + fill("[200, 0, 0]")) +
           "]}";
}

inline std::string PlayPageDefinitions()
{
    // Only a landscape root is defined under this prefix.
    return R"({"ppPageLandscape": )" + PlayPageRootDefinition() + "}";
}

} // namespace ktvpokertest
