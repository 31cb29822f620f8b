/*
 * Concatenates raw string pieces into one JSON object that a test can load as a game definition.
 * TestBonusTimeGameDefinitionText is the entry point; the other functions return fragments for it
 * and share no state. Repeated children go through BonusTimeRepeat, which numbers them from 0 so
 * that ids within one list differ. The fragment functions return no comma at either end and the
 * caller puts the separators in, so adding or moving a fragment means checking the commas around
 * it.
 */
#pragma once
// The pick-a-card game's definition text for tests: five selection cards and three prize cards (tween animations
// with one image each), three prize texts, the title, the info panel with its contents and four digit cells, the
// close button, and one tween list per animation step; written under the build folder.

#include <string>

namespace ktvpokertest {

// Joins nCount copies of strItem with commas and puts the copy's index in place of its "%d" marks.
// With "a%d" and 3 the result is "a0,a1,a2". A count of zero or less gives an empty string, which
// still makes a valid empty array between the caller's brackets.
inline std::string BonusTimeRepeat(const std::string& strItem, int nCount)
{
    std::string str;
    for (int i = 0; i < nCount; ++i) {
        // A fresh copy per round is needed, because the replacement uses up the marks that the
        // next index has to fill.
        std::string strOne = strItem;
        // The search restarts at the front after a replacement and still ends, since the digits
        // put in can't form a new "%d". An item with two marks, such as a card and its image, gets
        // the same index in both.
        for (size_t pos; (pos = strOne.find("%d")) != std::string::npos;)
            strOne.replace(pos, 2, std::to_string(i));
        // The comma goes before an item and is skipped for index 0, so no trailing comma is left,
        // which JSON forbids.
        str += (i ? "," : "") + strOne;
    }
    return str;
}

// The key gets the Landscape suffix while the group's id does not: "x" gives the key "xLandscape"
// and the id "x", with a child "xCard0" that holds "xImage0". pszName is pasted in unescaped and
// also passes through the "%d" replacement, so it must contain neither quotes nor that mark.
inline std::string BonusTimeCardGroup(const char* pszName, int nCards)
{
    return "\"" + std::string(pszName) + R"(Landscape": {"type": "group", "id": ")" + pszName + R"(", "children": [)" +
           BonusTimeRepeat(std::string(R"({"type": "tweenanimation", "id": ")") + pszName +
                               R"(Card%d", "play": false, "tweens": [{"time": 0, "alpha": 1}, {"time": 10, "alpha": 1}],
                                  "children": [{"type": "image", "id": ")" + pszName + R"(Image%d", "width": 20, "height": 30}]})",
                           nCards) +
           "]}";
}

// One tween list of nCards entries under the name.
inline std::string BonusTimeTweenList(const char* pszName, int nCards)
{
    // The entry has no "%d", so the copies are identical. A count of 3 yields an array of three
    // arrays, one tween list per card, and not one flat list.
    return "\"" + std::string(pszName) + "\": [" +
           BonusTimeRepeat(R"([{"time": 0, "alpha": 1}, {"time": 10, "alpha": 0.5}])", nCards) + "]";
}

// strExtraVariables is pasted right after the last built-in variable, so a non-empty value must
// start with a comma and must not end with one.
inline std::string TestBonusTimeGameDefinitionText(const std::string& strExtraVariables = "")
{
    // This count and the next feed both the tween lists and the card groups, so a list has as many
    // entries as its group has cards.
    const int nSel = 5;
    const int nPrize = 3;
    std::string strLists;
    const std::pair<const char*, int> aLists[] = {
        {"defBonusTimeSelectionCardsDealAnimationTweens", nSel},
        {"defBonusTimeSelectionCardsIdleAnimationTweens", nSel},
        {"defBonusTimePrizeCardsRevealBackAnimationTweens", nPrize},
        {"defBonusTimePrizeCardsRevealFrontAnimationTweens", nPrize},
        {"defBonusTimePrizeCardsHighlightPrizeAnimationTweens", nPrize},
        {"defBonusTimePrizeCardsHideFrontAnimationTweens", nPrize},
        {"defBonusTimeShowPrizeCardsTextTweens", nPrize},
        {"defBonusTimeHidePrizeCardsTextTweens", nPrize},
        {"defBonusTimePickCardFirstStageBackAnimationTweens", nSel},
        {"defBonusTimePickCardSecondStageFrontAnimationTweens", nSel},
        {"defBonusTimePickCardSecondStageBackAnimationTweens", nSel},
        {"defBonusTimeRevealAllSelectionCardsFrontAnimationTweens", nSel},
        {"defBonusTimeRevealAllSelectionCardsBackAnimationTweens", nSel},
        {"defBonusTimePutBackPickedCardFrontAnimationTweens", nSel},
        {"defBonusTimeSelectionCardsHideFrontAnimationTweens", nSel},
    };
    // The comma left after the last list is wanted, because the info panel lists follow directly.
    for (const auto& [pszName, nCount] : aLists)
        strLists += BonusTimeTweenList(pszName, nCount) + ",\n";
    // Unlike the lists above, these two are flat, one tween list each, as there is a single panel.
    // The text ends with a comma since the card groups come next.
    strLists += R"("defBonusTimeShowInfoPanelTweens": [{"time": 0, "alpha": 0}, {"time": 10, "alpha": 1}],
                   "defBonusTimeHideInfoPanelTweens": [{"time": 0, "alpha": 1}, {"time": 10, "alpha": 0}],)";
    // This group is the last member of the definition, hence no comma after it. Both marks of an
    // item take one index, so "prizeText2" holds "prizeTextField2".
    const std::string strPrizeTexts = R"("defBonusTimePrizeCardTextGroupLandscape": {"type": "group", "id": "prizeTexts",
        "children": [)" + BonusTimeRepeat(R"({"type": "tweenanimation", "id": "prizeText%d", "play": false,
            "tweens": [{"time": 0, "alpha": 1}, {"time": 10, "alpha": 1}],
            "children": [{"type": "text", "id": "prizeTextField%d", "width": 60, "height": 20}]})", nPrize) + "]}";
    // Only the digit cells in this text pass through BonusTimeRepeat, so the "%d" and "%s" in the
    // variables stay in place as format marks. Running the whole text through it would overwrite
    // each "%d" with an index.
    return R"({
  "variables": {"cardFormatTextureId": "bonusCard%d", "themeCardTextureFileFormat": "cards/%s/face%d.png",
                "cardPrizeTextId": "bonustime.prize.%d", "gameTitleLangId": "bonustime.title.%s")" +
           strExtraVariables + R"(},
  "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
  "stagePromoGamePreloaderLandscape": [{"type": "group", "id": "appLoadingScreen", "width": 100, "height": 100}],
  "stageGameTypeLandscape": [{"type": "group", "id": "promoGameStageTypeGameMainContainer", "visible": false,
      "width": 1600, "height": 900, "children": [{"type": "image", "id": "promoGameBackgroundMainImage",
      "width": 1600, "height": 900, "visible": false}]}],
  "stageTypeLayoutLandscape": [
    {"type": "group", "id": "promoStageTypeLayoutContainer", "width": 2048, "height": 1152},
    {"type": "group", "id": "promoGameButtonExit", "width": 40, "height": 40},
    {"type": "group", "id": "bonusTimePromoGameTitleGroup", "visible": false, "width": 400, "height": 100, "children": [
        {"type": "tweenanimation", "id": "bonusTimePromoGameShowTitleAnimation", "play": false,
         "tweens": [{"time": 0, "alpha": 0}, {"time": 10, "alpha": 1}],
         "children": [{"type": "text", "id": "bonusTimePromoGameShowTitle", "width": 300, "height": 40}]},
        {"type": "tweenanimation", "id": "bonusTimePromoGameMoveTitleAnimation", "play": false,
         "tweens": [{"time": 0, "alpha": 0}, {"time": 10, "alpha": 1}],
         "children": [{"type": "text", "id": "bonusTimePromoGameMoveTitle", "width": 300, "height": 40}]}]},
    {"type": "tweenanimation", "id": "BonusTimePromoGameInfoPanel", "play": false,
     "tweens": [{"time": 0, "alpha": 1}, {"time": 10, "alpha": 1}], "children": [
      {"type": "group", "id": "BonusTimePromoGameInfoPanelContent", "width": 400, "height": 200, "children": [
        {"type": "group", "id": "BonusTimePromoGameInfoPanelPickCardTimer", "width": 400, "height": 200, "children": [
          {"type": "text", "id": "BonusTimePromoGameInfoPanelPickCardTitle", "width": 300, "height": 40},
          {"type": "text", "id": "BonusTimePromoGameInfoPanelPickCardDescription", "width": 300, "height": 40},
          {"type": "group", "id": "BonusTimePromoGameTimeLeftDigits", "width": 200, "height": 60, "children": [)" +
           BonusTimeRepeat(R"({"type": "digitaldigit", "id": "BonusTimePromoGameTimeLeftDigit%d", "width": 30, "height": 50})", 4) +
           R"(]}]},
        {"type": "group", "id": "BonusTimePromoGameInfoPanelWin", "visible": false, "width": 400, "height": 200,
         "children": [{"type": "text", "id": "BonusTimePromoGameInfoPanelWinDescription", "width": 300, "height": 40}]},
        {"type": "group", "id": "BonusTimePromoGameInfoPanelLose", "visible": false, "width": 400, "height": 200}]}]}],
  )" + strLists + "\n" +
           BonusTimeCardGroup("defBonusTimeSelectionCardBacksGroup", nSel) + ",\n" +
           BonusTimeCardGroup("defBonusTimeSelectionCardFrontsGroup", nSel) + ",\n" +
           BonusTimeCardGroup("defBonusTimePrizeCardBacksGroup", nPrize) + ",\n" +
           BonusTimeCardGroup("defBonusTimePrizeCardFrontsGroup", nPrize) + ",\n" + strPrizeTexts + "\n}";
}

} // namespace ktvpokertest
