/*
 * Assembles JSON text for the tests from small string pieces, working from the innermost items
 * outwards. BingoPageDefinitions gives the layout with the configuration that finds its parts, and
 * BingoPagePromotion gives the data shown in it. The configuration names display objects by child
 * positions such as "0/0/1", so adding, removing or moving a child means changing the matching
 * path too. Nothing is parsed here; a malformed argument only shows when the caller parses the
 * result.
 */
#pragma once
// The bingo page's layout as the tests build it: a scrolled page with the tiers container, the history area and the
// end time; tier items of five cards with backgrounds, two prize patterns of five cells and the eligible games; history
// rows of three cells with five cards and two prizes each.

#include <string>

namespace ktvpokertest {

// A board of n cards ("2c", "3c" ...), as the promotion's JSON list.
inline std::string BingoBoard(int nCards)
{
    // Ranks run fastest, then suits: card 0 is "2c", 13 is "2d" and 51 is "As". The 52
    // combinations are distinct, and from 52 on the cards repeat. A count of 0 gives "[]".
    static const char* const kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K", "A"};
    static const char kSuits[] = {'c', 'd', 'h', 's'};
    std::string strBoard = "[";
    for (int i = 0; i < nCards; ++i)
        strBoard += std::string(i ? "," : "") + "\"" + kRanks[i % 13] + kSuits[(i / 13) % 4] + "\"";
    return strBoard + "]";
}

// Puts commas between the copies only, so the result fits inside a JSON list; a count of 0 gives
// an empty string.
inline std::string BingoRepeat(int nCount, const std::string& strItem)
{
    std::string strOut;
    for (int i = 0; i < nCount; ++i)
        strOut += (i ? "," : "") + strItem;
    return strOut;
}

// Both arguments are JSON text inserted as it stands: strItemsPerRow a list, strPrizesMapping an
// object keyed by prize type. An empty mapping selects the default one below.
inline std::string BingoPageDefinitions(const std::string& strItemsPerRow = "[3]",
                                        const std::string& strPrizesMapping = "")
{
    const std::string strCard = R"({"type": "image", "width": 10, "height": 14})";
    const std::string strQuad = R"({"type": "quad", "width": 10, "height": 14})";
    const std::string strText = R"({"type": "text", "width": 60, "height": 12})";
    const std::string strPattern = R"({"type": "framelayout", "width": 60, "height": 20, "touchable": true, "children": [
        {"type": "linearlayout", "children": [)" + BingoRepeat(5, strQuad) + R"(]},
        {"type": "image", "width": 10, "height": 10}, )" + strText + "]}";
    // Child positions: 0 to 2 are the name, cap and hands-left texts, 3 the cards, 4 their
    // backgrounds, 5 the two patterns, 6 the eligible games and 7 the expired mark, which starts
    // hidden.
    const std::string strTier = R"({"type": "framelayout", "width": 300, "height": 120, "children": [)" + strText + "," +
                                strText + "," + strText + R"(,
        {"type": "linearlayout", "children": [)" + BingoRepeat(5, strCard) + R"(]},
        {"type": "linearlayout", "children": [)" + BingoRepeat(5, strQuad) + R"(]},
        {"type": "linearlayout", "children": [)" + strPattern + "," + strPattern + R"(]},
        {"type": "framelayout", "children": [)" + strText + "," + strText + "," + strText + R"(,
          {"type": "quad", "width": 20, "height": 10, "touchable": true}]},
        {"type": "framelayout", "width": 30, "height": 10, "visible": false}]})";
    const std::string strPrize = R"({"type": "framelayout", "children": [{"type": "image", "width": 8, "height": 8}, )" +
                                 strText + "]}";
    const std::string strCell = R"({"type": "framelayout", "width": 90, "height": 60, "children": [)" + strText + R"(,
        {"type": "linearlayout", "children": [)" + BingoRepeat(5, strQuad) + R"(]},
        {"type": "linearlayout", "children": [)" + BingoRepeat(5, strCard) + R"(]},
        {"type": "framelayout", "width": 10, "height": 10},
        {"type": "linearlayout", "children": [)" + strPrize + "," + strPrize + R"(]},
        {"type": "framelayout", "width": 10, "height": 10}]})";
    // Paths are relative to different parents. "containerPrizePatterns": "5" counts from the tier
    // item, the highlights "0", image "1" and value "2" from one pattern, and "buttonShowGames":
    // "3" from the eligible games container.
    const std::string strTierPatterns = R"({"textTierName": "0", "textDailyCapValue": "1", "textHandsLeftValue": "2",
        "containerPokerCards": "3", "containerPokerCardsBackgrounds": "4", "containerPrizePatterns": "5",
        "containerPrizePatternHighlights": "0", "imagePrize": "1", "textPrizeValue": "2", "containerEligibleGames": "6",
        "textEligibleGamesZentrix": "0", "textEligibleGamesCashGames": "1", "textEligibleGamesMtt": "2",
        "buttonShowGames": "3", "containerExpired": "7"})";
    // Each number steps down one level: "0/0/1/0/0" goes through the scroll layout, its vertical
    // layout, the history area and the button to the button's image.
    const std::string strPagePatterns = R"({"containerScroll": "0", "tiersContainer": "0/0/0", "containerHistory": "0/0/1",
        "buttonOpenHistory": "0/0/1/0", "imageOpenedHistoryIndicator": "0/0/1/0/0", "listHistory": "0/0/1/1",
        "textExpired": "0/0/2", "containerReadMoreLayout": "0/0/3", "tierChildrenPatterns": )" + strTierPatterns + "}";
    const std::string strCellPatterns = R"({"textHeader": "0", "containerBoardCardsBackgrounds": "1",
        "containerBoardCards": "2", "containerPrizeHighlight": "3", "containerPrizeTexts": "4", "imagePrize": "0",
        "textPrizeValue": "1", "containerExpired": "5"})";
    // The prefixes must agree with the keys further down, such as "bingoTierItem" with
    // "bingoTierItemLandscape". The tiers container is laid out empty. A history row has five
    // cells, more than the three of the default "[3]".
    return R"({"bingoPageConfig": {"pageContainerDefPrefix": "defBingoTest", "tierItemDefPrefix": "bingoTierItem",
        "historyListDataProviderPrefix": "bingoHistory", "langIdPrefix": "promo.bingo",
        "prizesMapping": )" + (strPrizesMapping.empty() ? std::string(R"({"1": {"formatAmount": 0, "texture": "prizeCash"},
            "2": {"texture": false}, "3": {"formatAmount": -1, "texture": true}, "4": {"formatAmount": 99, "texture": 5}})")
                                                       : strPrizesMapping) + R"(,
        "childrenPatterns": [)" + strPagePatterns + "," + strPagePatterns + R"(]},
      "defBingoTestLandscape": {"type": "framelayout", "id": "bingoPage", "width": 400, "height": 300, "children": [
        {"type": "scrolllayout", "width": 400, "height": 300, "children": [
         {"type": "linearlayout", "orientation": "vertical", "children": [
          {"type": "linearlayout", "orientation": "vertical"},
          {"type": "framelayout", "children": [
            {"type": "framelayout", "width": 20, "height": 10, "touchable": true, "children": [
              {"type": "image", "width": 8, "height": 8}]},
            {"type": "listview", "layout_size": [300, 80]}]},
          )" + strText + R"(,
          {"type": "framelayout", "width": 10, "height": 10}]}]}]},
      "bingoTierItemLandscape": )" + strTier + R"(,
      "bingoHistoryDataProviderConfig": {"itemsPerRow": )" + strItemsPerRow + R"(,
        "childrenPatterns": [)" + strCellPatterns + "," + strCellPatterns + R"(]},
      "bingoHistoryItemLandscape": {"type": "framelayout", "children": [)" + BingoRepeat(5, strCell) + R"(]},
      "bingoHistoryItemPortrait": {"type": "framelayout", "children": [)" + BingoRepeat(5, strCell) + "]}}";
}

// Three tiers of five-card boards: tier 0 counts the multiplier queue 301 and cash game 101, tier 1 cash game 102,
// tier 2 the tournament tag "weekly".
inline std::string BingoPagePromotion(const std::string& strUpdate = "")
{
    // The times put the fixed test clock of 1800000000 inside the promotion, 10000 seconds after
    // its start and 90000 before its end. The "update" entries match the tiers by position.
    // Patterns and collectedCards are masks with bit 0 for the first card, so 5 means cards 0 and
    // 2, and 16 means card 4. A non-empty strUpdate replaces the whole "update" object.
    return R"({"startingTime":1799990000,"endingTime":1800090000,"tiers":[
        {"boardId":5,"maxhands":50,"dailycap":3,"board":["Ah","Kd","7c","2s","Qh"],
         "patterns":[{"pattern":3,"prize":[{"type":1,"value":250}]},{"pattern":28,"prize":[{"type":9,"value":7}]}],
         "cashgames":[101],"zentrixs":[301]},
        {"boardId":6,"maxhands":20,"dailycap":0,"board":["2c","3c","4c","5c","6c"],
         "patterns":[{"pattern":31,"prize":[{"type":2,"value":1000}]}],"cashgames":[102]},
        {"boardId":7,"maxhands":10,"dailycap":1,"board":["2d","3d","4d","5d","6d"],
         "patterns":[{"pattern":1,"prize":[]},{"pattern":2,"prize":[{"type":3,"value":42}]}],"mtttags":["weekly"]}],
      "update":)" + (strUpdate.empty() ? std::string(R"({"tiers":[{"activeBoard":2,"handsPlayed":12,"collectedCards":5},
        {"activeBoard":0,"handsPlayed":0},{"activeBoard":2,"handsPlayed":3,"collectedCards":16}]})") : strUpdate) + "}";
}

} // namespace ktvpokertest
