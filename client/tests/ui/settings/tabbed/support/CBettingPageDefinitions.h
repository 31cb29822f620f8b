/*
 * Assembles one JSON document as plain text, without a JSON library. Four small helpers each
 * return a single object with no comma after it, and the page function joins those objects, nests
 * them and returns the whole tree as a string. Nothing is escaped or checked on the way, so ids
 * and setting names must be free of quotes and backslashes, and a misplaced comma or bracket shows
 * up only when the result is parsed. The functions share no state, so the call order matters only
 * for the order of the children in the text.
 */
#pragma once
// A small betting page for the settings tests, with every object the page looks for: the toggle rows and their
// containers, the four tab buttons, the bet buttons and texts of both game kinds and rows, the reset buttons and
// the bet value popup (all-in, pot, half-pot presets and the custom button with its edit box).

#include <string>

namespace ktvclienttest {

inline std::string BettingToggle(const char* pszId, const char* pszSetting, bool bDefault)
{
    // The default is written as a bare true or false, which makes it a JSON boolean and not a
    // string.
    return std::string(R"({"type": "toggle", "id": ")") + pszId + R"(", "layout_size": [48, 24], "tag": {"settingId": ")" +
           pszSetting + R"(", "defaultValue": )" + (bDefault ? "true" : "false") + "}}";
}

inline std::string BettingText(const std::string& strId)
{
    return R"({"type": "text", "id": ")" + strId + R"(", "width": 40, "height": 20, "font_size": 10, "text": ""})";
}

// strTag is pasted in as raw JSON, so it must be a complete value such as {"betValue": 0.5}. When
// it is empty the whole "tag" key is left out, since a key without a value would break the object.
inline std::string BettingButton(const std::string& strId, int nX, int nY, const std::string& strTag = "")
{
    return R"({"type": "group", "id": ")" + strId + R"(", "x": )" + std::to_string(nX) + R"(, "y": )" +
           std::to_string(nY) + R"(, "width": 40, "height": 20, "touchable": true)" +
           (strTag.empty() ? "" : R"(, "tag": )" + strTag) + "}";
}

// strChildren holds finished objects separated by commas, with none at the end. An empty string is
// fine and gives "children": [].
inline std::string BettingGroup(const std::string& strId, const std::string& strChildren)
{
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "layout_size": [100, 24], "children": [)" +
           strChildren + "]}";
}

// The page's definition (root "bp"), for the "pageContainerDefPrefix" of an entry of type 7.
inline std::string BettingPageDefinition()
{
    const char* pszP = "settingsPopupBettingPage";
    // Returns std::string, so further suffixes and numbers can be appended with +.
    const auto id = [pszP](const char* pszSuffix) { return std::string(pszP) + pszSuffix; };
    // The commas between entries are written by hand, and the last entry has none because the page
    // text below supplies what follows.
    std::string strToggles =
        BettingToggle("settingsPopupBettingPageTogglePlayInBBCashGames", "playInBBCashGames", false) + "," +
        BettingToggle("settingsPopupBettingPageTogglePlayInCents", "playInCents", false) + "," +
        BettingToggle("settingsPopupBettingPageTogglePlayInBBCashGamesTableToggleOff", "playInBBCashGamesTableToggleOff",
                      true) + "," +
        BettingText(id("LabelPlayInBBCashGamesTableToggleOff")) + "," +
        BettingGroup(id("ToggleAutoTopUpToInitialBuyinInCashGamesContainer"), "") + "," +
        BettingGroup(id("ToggleRightClickFoldFeatureContainer"), "") + "," +
        BettingGroup(id("ToggleActionKeyboardShortcutsContainer"),
                     BettingToggle("settingsPopupBettingPageToggleActionKeyboardShortcuts",
                                   "tableFeatureActionKeyboardShortcuts", false)) + "," +
        BettingGroup(id("ToggleInstantBetShortcutContainer"),
                     BettingText(id("ToggleInstantBetShortcutText")) + "," +
                         BettingToggle("settingsPopupBettingPageToggleInstantBetShortcutToggle",
                                       "tableFeatureActionKeyboardShortcutsInstantBet", false)) + "," +
        BettingGroup(id("TableWindowFocusOnHoverContainer"),
                     BettingText(id("TableWindowFocusOnHoverText")) + "," +
                         BettingToggle("settingsPopupBettingPageTableWindowFocusOnHoverToggle", "tableWindowFocusOnHover",
                                       false));
    std::string strButtons;
    const char* arrTabs[] = {"TabPageButtonCGHoldem", "TabPageButtonCGOmaha", "TabPageButtonTourHoldem",
                             "TabPageButtonTourOmaha", "ButtonResetToDefaultCG", "ButtonResetToDefaultTour"};
    // These six buttons all lie at 0,0 and are 20 high, so they overlap each other but end above
    // the first bet row at y 30.
    for (const char* pszTab : arrTabs)
        strButtons += BettingButton(id(pszTab), 0, 0) + ",";
    const char* arrPrefixes[] = {"CGPreflop", "CGPostflop", "TourPreflop", "TourPostflop"};
    int nY = 30;
    // Each prefix gets one row of four buttons: y is 30, 60, 90 and 120, x is 10, 60, 110 and 160.
    // With i = 2, the first row yields the id settingsPopupBettingPageCGPreflopButton2 at 110,30.
    for (const char* pszPrefix : arrPrefixes) {
        for (int i = 0; i < 4; ++i) {
            strButtons += BettingButton(id(pszPrefix) + "Button" + std::to_string(i), 10 + 50 * i, nY) + ",";
            strButtons += BettingText(id(pszPrefix) + "Text" + std::to_string(i)) + ",";
        }
        nY += 30;
    }
    // Both loops end every entry with a comma; the last one must go because a closing bracket
    // follows.
    strButtons.pop_back();
    const std::string strPopupId = "settingsViewPageBettingUserDefinedBetValueSelectorPopup";
    // The fourth button is written out here because BettingButton has no place for children, and
    // this one holds the edit box. The popup starts hidden.
    const std::string strPopup =
        R"({"type": "framelayout", "id": ")" + strPopupId +
        R"(", "layout_gravity": "bottom|left", "layout_size": [40, 100], "visible": false, "children": [)" +
        BettingButton(strPopupId + "BetButton0", 0, 0, R"({"betValue": -3})") + "," +
        BettingButton(strPopupId + "BetButton1", 0, 20, R"({"betValue": -2})") + "," +
        BettingButton(strPopupId + "BetButton2", 0, 40, R"({"betValue": 0.5})") + "," + R"({"type": "framelayout", "id": ")" +
        strPopupId + R"(BetButton3", "layout_size": [40, 20], "touchable": true, "tag": {"betValue": 0}, "children": [
            {"type": "editbox", "id": ")" + strPopupId + R"(BetText3", "layout_size": [40, 20],
             "useInputMaskForEditOnly": true}]}]})";
    // toggleObjs repeats the ids of the six toggles built above, so a toggle added, renamed or
    // removed there has to be changed here too. The popup comes after the buttons container as its
    // sibling, not inside it, and the final brackets close bpReference and then bp.
    return R"({"type": "framelayout", "id": "bp", "layout_size": [300, 200], "tag": {"toggleObjs": [
        "settingsPopupBettingPageTogglePlayInBBCashGames", "settingsPopupBettingPageTogglePlayInCents",
        "settingsPopupBettingPageTogglePlayInBBCashGamesTableToggleOff",
        "settingsPopupBettingPageToggleActionKeyboardShortcuts",
        "settingsPopupBettingPageToggleInstantBetShortcutToggle",
        "settingsPopupBettingPageTableWindowFocusOnHoverToggle"]}, "children": [
        {"type": "framelayout", "id": "bpReference", "layout_size": [300, 200], "children": [)" +
           strToggles + R"(, {"type": "framelayout", "id": "settingsPopupBettingPageUserDefinedBetButtonsContainer",
            "layout_size": [300, 200], "children": [)" + strButtons + "]}, " + strPopup + "]}]}";
}

} // namespace ktvclienttest
