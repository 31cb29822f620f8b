/*
 * Assembles the draw's layout and its definitions as JSON text. DrawLayout concatenates raw string
 * pieces and calls DrawAnimation for the two-frame animations inside it, while SDrawLayoutOptions
 * decides which optional pieces go in. DrawVariables holds the matching definitions, whose child
 * patterns address an item's parts by position, so the order of the children in DrawLayout and the
 * indexes in DrawVariables have to change together. The functions keep no state. Ids are pasted in
 * unescaped, so they must not contain quotes or backslashes.
 */
#pragma once
// The multiplier draw's test layout (every object the draw binds, a chosen number of level-0 items of two-frame
// animations, parts at child indexes 0 .. 6), its definitions block and a table whose money texts are the plain
// amount; shared by the draw's tests, its fuzz target and its benchmark.

#include <string>

#include "pokerlib/tests/support/CFakeTableModule.h"

namespace ktvpokertest {

// Money texts are the plain amount.
class CZentrixDrawTable : public CFakeTableModule {
public:
    CZentrixDrawTable() : CFakeTableModule("zentrixTable") {}
    // Both format arguments are ignored, so an amount of 1250 reads "1250" whatever format is
    // asked for. The temporary std::string lives until the return value has been built from its
    // c_str().
    TKtvString<char> FormatMoney(int64_t nAmount, ktvpokerlib::eMoneyFormat, eSpecialChipsFormat) override
    {
        return std::to_string(nAmount).c_str();
    }
};

// The default of seven items matches the seven entries of lottery_items_colors in DrawVariables. A
// flag turned off leaves the ids of its animations out of the layout, so the draw can be run with
// those objects missing.
struct SDrawLayoutOptions {
    int nLevel0Items = 7;
    bool bTransitions = true;
    bool bDisappear = true;
};

// The two equal delays belong to the two child groups, one for each frame: nDelay 50 gives
// "delays": [50, 50].
inline std::string DrawAnimation(const std::string& strId, int nDelay = 100)
{
    return R"({"type": "animation", "id": ")" + strId + R"(", "repeat": 1, "play": false, "delays": [)" +
           std::to_string(nDelay) + ", " + std::to_string(nDelay) +
           R"(], "children": [{"type": "group", "width": 4, "height": 4}, {"type": "group", "width": 4, "height": 4}]})";
}

// The draw's layout: every object id the draw binds, items with the parts at child indexes 0 .. 6.
inline std::string DrawLayout(const SDrawLayoutOptions& options)
{
    // The comma belongs to the transition, so a transition left out leaves no empty array element
    // behind. The pieces that follow a call must therefore start with an element and not with a
    // comma.
    auto transition = [&](const char* pszId) { return options.bTransitions ? DrawAnimation(pszId, 100) + "," : std::string(); };
    std::string strItems0;
    for (int k = 0; k < options.nLevel0Items; ++k) {
        const std::string strId = "jpsng_lottery_level0_item" + std::to_string(k);
        // The comma comes first, so zero items add nothing and the list still ends correctly after
        // the background image. The child order is what itemLevel0 in DrawVariables counts on.
        // Without the disappear animation a plain group holds index 3, otherwise the image, count
        // and count text would slip from 4, 5, 6 to 3, 4, 5.
        strItems0 += R"(,{"type": "group", "id": ")" + strId + R"(", "children": [
            {"type": "group", "width": 4, "height": 4}, {"type": "text", "id": ")" + strId + R"(Text", "width": 40, "height": 10},
            )" + DrawAnimation(strId + "Highlight") + "," +
                     (options.bDisappear ? DrawAnimation(strId + "Disappear") : R"({"type": "group"})") + R"(,
            {"type": "image", "width": 4, "height": 4}, {"type": "group", "id": ")" + strId + R"(Count"},
            {"type": "text", "id": ")" + strId + R"(CountText", "width": 40, "height": 10}]})";
    }
    std::string strItems1;
    // Level 1 has a fixed two items. They are tween animations themselves and have no disappear
    // part, so the image, count and count text sit at 3, 4 and 5, one lower than on level 0.
    for (int k = 0; k < 2; ++k) {
        const std::string strId = "jpsng_lottery_level1_item" + std::to_string(k);
        strItems1 += R"(,{"type": "tweenanimation", "id": ")" + strId + R"(", "repeat": 1, "play": false,
            "tweens": [{"time": 0, "alpha": 0}, {"time": 200, "alpha": 1}], "children": [
            {"type": "group", "width": 4, "height": 4}, {"type": "text", "id": ")" + strId + R"(Text", "width": 40, "height": 10},
            )" + DrawAnimation(strId + "Highlight") + R"(,
            {"type": "image", "width": 4, "height": 4}, {"type": "group"}, {"type": "text", "width": 40, "height": 10}]})";
    }
    // The bare group in level 1 gives the items, which begin with a comma, an element to follow
    // when the transition is left out. The table transition comes after a literal comma, so it is
    // replaced by a group without an id and not dropped.
    return R"({"type": "group", "id": "ktvpokerJPSNGLotteryGameGroup", "width": 2560, "height": 1536, "children": [
        {"type": "group", "id": "ktvpokerJPSNGLotteryJustATimer"},
        {"type": "group", "id": "ktvpokerJPSNGLotteryWaitingScreen", "children": [
            {"type": "group", "id": "ktvpokerJPSNGLotteryWaitingScreenGameTypeTradLayout", "visible": false, "children": [
                )" + DrawAnimation("jpsngLotteryWaitingScreenIdleLogo1") + "," +
           DrawAnimation("jpsngLotteryWaitingScreenIdleLogo2") + R"(]},
            {"type": "image", "id": "ktvpokerJPSNGLotteryWaitingScreenSitInPlayer0", "width": 4, "height": 4},
            {"type": "image", "id": "ktvpokerJPSNGLotteryWaitingScreenSitInPlayer1", "width": 4, "height": 4}]},
        {"type": "group", "id": "ktvpokerJPSNGLotteryLevel0", "visible": false, "children": [
            )" + transition("ktvpokerJPSNGLotteryTransitionLevel0") + R"(
            {"type": "image", "id": "ktvpokerJPSNGLotteryBackgroundLevel0", "width": 4, "height": 4})" +
           strItems0 + R"(]},
        {"type": "group", "id": "ktvpokerJPSNGLotteryLevel1", "visible": false, "children": [
            )" + transition("ktvpokerJPSNGLotteryTransitionLevel1") + R"({"type": "group"})" + strItems1 + R"(]},
        {"type": "group", "id": "ktvpokerJPSNGLotteryWinshow", "visible": false, "children": [
            )" + transition("ktvpokerJPSNGLotteryTransitionWinshow") + DrawAnimation("ktvpokerJPSNGLotteryBigWinItemAni") +
           R"(,
            {"type": "group", "id": "image_lottery_item_winshow", "width": 4, "height": 4},
            {"type": "text", "id": "text_lottery_value_winshow_item", "width": 40, "height": 10},
            {"type": "group", "id": "jpsng_lottery_count_indicator_winshow_item"},
            {"type": "text", "id": "jpsng_text_lottery_prizescount_winshow_item", "width": 40, "height": 10},
            {"type": "image", "id": "jpsng_lottery_ticket_prize_image_winshow_item", "width": 4, "height": 4},
            )" + DrawAnimation("ktvpokerJPSNGLotteryBigWinHighlightAni0") + R"(]},
        )" + (options.bTransitions ? DrawAnimation("ktvpokerJPSNGLotteryTransitionTable", 100) : R"({"type": "group"})") +
           R"(]})";
}

// The patterns are child indexes written as strings, one set for each level because the parts
// after the highlight are shifted. The colours are seven consecutive values, so an item's colour
// tells which entry it was taken from. The result is a string literal and stays valid for the
// whole run.
inline const char* DrawVariables()
{
    return R"({"lottery_items_colors": [4278190081, 4278190082, 4278190083, 4278190084, 4278190085, 4278190086, 4278190087],
        "lottery_level0DisappearDistribution": [[0.1, 0.2], [0.3, 0.4], [0.5, 0.6], [0.7, 0.8]],
        "lottery_level0ItemPickTime": 100, "lottery_level1ItemPickTime": 100,
        "waitingScreenOpponentPlayerNormalTextureId": "normalSeat", "waitingScreenOpponentPlayerActiveTextureId": "takenSeat",
        "childrenPatterns": {
            "itemLevel0": [{"imageColored": "0", "textValue": "1", "aniHighlight": "2", "aniDisappear": "3",
                            "imageTicket": "4", "indicatorCount": "5", "textCountValue": "6"}],
            "itemLevel1": [{"imageColored": "0", "textValue": "1", "aniHighlight": "2", "imageTicket": "3",
                            "indicatorCount": "4", "textCountValue": "5"}]}})";
}

} // namespace ktvpokertest
