#pragma once
// The flip game's definition text for tests: the shared test layout with the table group, the deck's scene and both
// seats on its game stage, and the flip and collect buttons, the rules popup and the prize-won popup on its layout
// stage; more top-level blocks may be added; also with a prize ladder or a prize table.

#include <string>

#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"

namespace ktvpokertest {

inline std::string TumbloTestVariables(const std::string& strExtra = "")
{
    return R"({"stageTypeAuxPrefix": "stageTypeAux")" + strExtra + "}";
}

// The shared test layout with the table group, the deck's scene and both seats on the game stage, the flip and
// collect buttons, the rules popup and the prize-won popup on the layout stage.
inline std::string TumbloTestDefinitionText(const std::string& strVariables = TumbloTestVariables(),
                                            const std::string& strBlocks = "")
{
    std::string str = TestPromotionGameDefinitionText(strVariables);
    const std::string strGame =
        R"(, "children": [{"type": "group", "id": "tumbloTableGroup", "width": 1600, "height": 900, "children": [
            {"type": "group", "id": "tumbloCardsScene", "width": 800, "height": 300},
            {"type": "group", "id": "tumbloDealerSeat", "width": 200, "height": 100},
            {"type": "group", "id": "tumbloPlayerSeat", "y": 600, "width": 200, "height": 100}]}])";
    const std::string strStageEnd = R"("width": 2048, "height": 1152})";
    str.insert(str.find(strStageEnd) + strStageEnd.size() - 1, strGame);
    const std::string strLayout = R"("stageTypeLayoutLandscape": [)";
    str.insert(str.find(strLayout) + strLayout.size(),
               R"({"type": "group", "id": "tumbloButtonPlay", "visible": false, "width": 80, "height": 40},
                  {"type": "group", "id": "tumbloButtonCollect", "visible": false, "width": 80, "height": 40},
                  {"type": "group", "id": "tumbloGameInfoPopup", "visible": false, "width": 300, "height": 300,
                   "children": [{"type": "group", "id": "tumbloGameInfoPopupButtonClose", "width": 20, "height": 20},
                                {"type": "group", "id": "tumbloGameInfoPopupCheckBox", "width": 20, "height": 20}]},
                  {"type": "group", "id": "tumbloPrizeWinPopup", "visible": false, "width": 300, "height": 300,
                   "children": [{"type": "group", "id": "tumbloPrizeWinPopupButtonClose", "width": 20, "height": 20},
                    {"type": "text", "id": "tumbloPrizeWinPopupTextTicketSingleValue", "width": 200, "height": 20}]},)");
    if (!strBlocks.empty())
        str.insert(str.rfind('}'), ", " + strBlocks);
    return str;
}

// The same with a prize ladder of three-child tickets on the layout stage ("tumbloPrizeLadderCtrl"), or with the
// ladder's configuration and tickets but without its place when bPlace is false.
inline std::string TumbloTestDefinitionWithLadderText(const std::string& strVariables = TumbloTestVariables(),
                                                      bool bPlace = true)
{
    std::string str = TumbloTestDefinitionText(strVariables,
        R"("ladderConfig": {"itemDefPrefix": "ticket", "itemChildrenPatterns": {"landscape": {
            "itemContainerTouchArea": "", "itemTicketImageBackground": "0", "itemTicketTextPrizeMain": "1",
            "itemTicketTextPrizeRest": "2"}}},
          "ticketLandscape": {"type": "framelayout", "width": 200, "height": 40, "layout_size": [200, 40],
            "layout_gravity": "top|left", "layout_marginTop": "0vw", "children": [
              {"type": "quad", "width": 200, "height": 40, "layout_size": [200, 40], "layout_gravity": "top|left"},
              {"type": "text", "width": 100, "height": 10, "layout_size": [100, 10]},
              {"type": "text", "width": 100, "height": 10, "layout_size": [100, 10]}]})");
    if (bPlace) {
        const std::string strLayout = R"("stageTypeLayoutLandscape": [)";
        str.insert(str.find(strLayout) + strLayout.size(),
                   R"({"type": "framelayout", "id": "tumbloPrizeLadderCtrl", "visible": false,
                       "layout_size": [300, 500], "layout_gravity": "top|left",
                       "tag": {"configurationId": "ladderConfig"}},)");
    }
    return str;
}

// The same with a prize table on the layout stage ("tumbloPrizeTableCtrl": the main prize panel, the scroll hint and
// the list) and its list items, and no ladder.
inline std::string TumbloTestDefinitionWithTableText(const std::string& strVariables = TumbloTestVariables())
{
    const std::string strFrames =
        R"("delays": [50, 50], "play": false, "children": [{"type": "group"}, {"type": "group"}])";
    std::string str = TumbloTestDefinitionText(strVariables,
        R"("tableListDataProviderConfig": {"itemsData": {"landscape": {"itemAnimation": "0", "itemProgressCtrl": "1",
            "itemTextPrizeNameMain": "2", "itemTextPrizeNameRest": "3", "itemConnectedAnimationTicket": "0",
            "itemConnectedProgressCtrlTicket": "1", "itemConnectedAnimationLine": "2",
            "itemConnectedProgressCtrlLine": "3", "itemConnectedTextPrizeNameMain": "4",
            "itemConnectedTextPrizeNameRest": "5"}}},
          "tableListItemLandscape": {"type": "group", "width": 300, "height": 60, "children": [
            {"type": "animation", "visible": false, "width": 50, "height": 50, )" + strFrames + R"(},
            {"type": "progressbar", "width": 100, "height": 10},
            {"type": "text", "width": 100, "height": 20}, {"type": "text", "width": 100, "height": 20}]},
          "tableListItemPrizeConnectedLandscape": {"type": "group", "width": 300, "height": 80, "children": [
            {"type": "animation", "visible": false, "width": 50, "height": 50, )" + strFrames + R"(},
            {"type": "progressbar", "width": 100, "height": 10},
            {"type": "animation", "visible": false, "width": 5, "height": 20, )" + strFrames + R"(},
            {"type": "progressbar", "width": 5, "height": 20},
            {"type": "text", "width": 100, "height": 20}, {"type": "text", "width": 100, "height": 20}]})");
    const std::string strLayout = R"("stageTypeLayoutLandscape": [)";
    str.insert(str.find(strLayout) + strLayout.size(),
               R"({"type": "group", "id": "tumbloPrizeTableCtrl", "visible": false, "width": 300, "height": 400,
                   "tag": {"prizeTableListDataProviderPrefix": "tableList"}, "children": [
                   {"type": "group", "id": "tumbloPrizeTableCtrlMainPrizeContainer", "width": 300, "height": 100,
                    "children": [{"type": "text", "id": "tumbloPrizeTableCtrlTextMainPrize", "width": 200,
                                  "height": 30}]},
                   {"type": "animation", "id": "tumbloPrizeTableCtrlScrollInfoAnimation", "visible": false,
                    "width": 50, "height": 50, )" + strFrames + R"(},
                   {"type": "listview", "id": "tumbloPrizeTableCtrlPrizesList", "y": 100, "width": 300,
                    "height": 300}]},)");
    return str;
}

} // namespace ktvpokertest
