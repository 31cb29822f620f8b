#pragma once
// The table's bingo board popup as the tests build it: a 200 x 150 background, close and pin buttons, the hands-left
// text, 25 cards over 25 backgrounds, two prize patterns of 25 cells and the five drag indicators; a board of 25
// cards whose first pattern is the top row and whose second is the first column.

#include <string>

#include "pokerlib/tests/ui/promotions/bingo/support/BingoPageDefinitions.h"

namespace ktvpokertest {

inline constexpr int kBingoRowMask = 0x1f;
inline constexpr int kBingoColumnMask = 1 | 1 << 5 | 1 << 10 | 1 << 15 | 1 << 20;
inline constexpr int kBingoCollected = 1 | 1 << 6 | 1 << 12 | 1 << 24;

inline std::string BingoBoardPopupDefinitions(const std::string& strExtra = "", const std::string& strPrizesMapping = "")
{
    const std::string strCard = R"({"type": "image", "width": 30, "height": 20})";
    const std::string strQuad = R"({"type": "quad", "width": 30, "height": 20})";
    const std::string strCell = R"({"type": "quad", "width": 4, "height": 4})";
    const std::string strPattern = R"({"type": "framelayout", "width": 40, "height": 30, "touchable": true, "children": [
        {"type": "linearlayout", "children": [)" + BingoRepeat(25, strCell) + R"(]},
        {"type": "image", "width": 10, "height": 10}, {"type": "text", "width": 40, "height": 12}]})";
    const std::string strPatterns = R"({"buttonClose": "0/1", "buttonPin": "0/2", "textHandsLeft": "0/3",
        "background": "0/0", "containerPokerCards": "0/4", "containerPokerCardsBackgrounds": "0/5",
        "containerPrizePatterns": "0/6", "containerPrizePatternHighlights": "0", "imagePrize": "1", "textPrizeValue": "2",
        "containerDragIndicator": "0/7", "dragIndicatorLeft": "0/7/0", "dragIndicatorRight": "0/7/1",
        "dragIndicatorTop": "0/7/2", "dragIndicatorBottom": "0/7/3"})";
    return R"({"bingoBoardConfig": {"contentDefPrefix": "bingoBoardContent", )" + strExtra + R"(
        "prizesMapping": )" + (strPrizesMapping.empty() ? std::string(R"({"1": {"formatAmount": 0, "texture": "prizeCash"},
            "2": {"texture": false}})") : strPrizesMapping) + R"(,
        "childrenPatterns": [)" + strPatterns + "," + strPatterns + R"(]},
      "bingoBoardContentLandscape": {"type": "framelayout", "children": [
        {"type": "quad", "width": 200, "height": 150, "color": 4278190335},
        {"type": "quad", "width": 10, "height": 10, "touchable": true},
        {"type": "quad", "width": 10, "height": 10, "touchable": true},
        {"type": "text", "width": 40, "height": 12},
        {"type": "linearlayout", "children": [)" + BingoRepeat(25, strCard) + R"(]},
        {"type": "linearlayout", "children": [)" + BingoRepeat(25, strQuad) + R"(]},
        {"type": "linearlayout", "children": [)" + strPattern + "," + strPattern + R"(]},
        {"type": "framelayout", "visible": false, "children": [)" + BingoRepeat(4, strCell) + "]}]}}";
}

// One tier for cash game 101 with a 25-card board, a row pattern with a cash prize and a column pattern whose prize
// image is switched off.
inline std::string BingoBoardPromotion(int nActiveBoard = 1)
{
    return R"({"startingTime":1799990000,"endingTime":1800090000,"tiers":[
        {"boardId":5,"maxhands":50,"dailycap":3,"board":)" + BingoBoard(25) + R"(,
         "patterns":[{"pattern":)" + std::to_string(kBingoRowMask) + R"(,"prize":[{"type":1,"value":500}]},
                     {"pattern":)" + std::to_string(kBingoColumnMask) + R"(,"prize":[{"type":2,"value":70}]}],
         "cashgames":[101]}],
      "update":{"tiers":[{"activeBoard":)" + std::to_string(nActiveBoard) + R"(,"handsPlayed":8,"collectedCards":)" +
           std::to_string(kBingoCollected) + "}]}}";
}

} // namespace ktvpokertest
