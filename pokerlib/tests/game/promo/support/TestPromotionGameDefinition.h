#pragma once
// The test game's definition text: preloader with the loading screen, a game stage, a layout stage with the exit,
// info and mute buttons, the tier selector with three buttons, the info bar, the info popup and the message box;
// written under the test's working folder (the build folder) with a name of the caller's.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace ktvpokertest {

inline constexpr const char* TEST_PROMOTION_GAME_TIER_BUTTON = R"(
    {"type": "group", "id": "promogameTierSelectorButton%d", "width": 100, "height": 60, "children": [
        {"type": "animation", "id": "tierAnim%d", "width": 10, "height": 10, "delays": [50, 50], "play": false},
        {"type": "group", "id": "tierCurrent%d", "width": 100, "height": 4, "visible": false},
        {"type": "text", "id": "tierTokens%d", "width": 60, "height": 20},
        {"type": "group", "id": "tierTouch%d", "width": 100, "height": 60}]})";

inline std::string TestPromotionGameTierButton(int n)
{
    std::string str = TEST_PROMOTION_GAME_TIER_BUTTON;
    const std::string strN = std::to_string(n);
    for (size_t pos; (pos = str.find("%d")) != std::string::npos;)
        str.replace(pos, 2, strN);
    return str;
}

// The selector's container with its three buttons, as the layout stage holds it.
inline std::string TestPromotionGameTierSelector()
{
    return R"({"type": "group", "id": "promogameTierSelector", "width": 400, "height": 80, "tag": {"tierButtonDef": {
                "childrenPatterns": {"buttonAnimation": "0", "currentIndicator": "1", "textTokensCount": "2",
                                     "touchableObject": "3"}, "alpha_disabled": 0.25}}, "children": [)" +
           TestPromotionGameTierButton(0) + "," + TestPromotionGameTierButton(1) + "," +
           TestPromotionGameTierButton(2) + "]}";
}

inline std::string TestPromotionGameDefinitionText(const std::string& strVariables = "{}")
{
    return R"({
  "variables": )" + strVariables + R"(,
  "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
  "stagePromoGamePreloaderLandscape": [{"type": "group", "id": "appLoadingScreen", "width": 100, "height": 100}],
  "stageGameTypeLandscape": [{"type": "group", "id": "promoGameStageTypeGameMainContainer", "visible": false,
                              "width": 2048, "height": 1152}],
  "stageTypeLayoutLandscape": [
    {"type": "group", "id": "promoGameButtonExit", "width": 40, "height": 40},
    {"type": "group", "id": "promoGameButtonInfo", "width": 40, "height": 40},
    {"type": "group", "id": "promoGameButtonMuteSounds", "width": 40, "height": 40},
    )" + TestPromotionGameTierSelector() + R"(,
    {"type": "group", "id": "promogameInfobarCtrl", "width": 400, "height": 40, "children": [
        {"type": "group", "id": "promogameInfobarCtrlBackground", "width": 400, "height": 40},
        {"type": "text", "id": "promogameInfobarCtrlTextMessage", "width": 400, "height": 40}]},
    {"type": "group", "id": "promogameInfoPopup", "visible": false, "width": 300, "height": 300, "children": [
        {"type": "group", "id": "promogameInfoPopupButtonClose", "width": 20, "height": 20},
        {"type": "group", "id": "promogameInfoPopupCheckBox", "width": 20, "height": 20}]},
    {"type": "group", "id": "appFullScreenMsgBox", "visible": false, "width": 320, "height": 240,
     "tag": {"childrenPatterns": {"text": "0", "textFooter": "1", "buttons": ["2"]}}, "children": [
        {"type": "text", "id": "boxText", "width": 300, "height": 40},
        {"type": "text", "id": "boxFooter", "width": 300, "height": 20},
        {"type": "group", "id": "boxButton", "width": 40, "height": 20}]}]
})";
}

// Writes the text into a file of its own beside the test program (in the build folder, wherever it is run from) and
// answers its path.
inline std::string WriteTestPromotionGameDefinition(const std::string& strName, const std::string& strText)
{
    const std::filesystem::path dir =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / ("promo-game-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / (strName + ".def");
    std::ofstream out(file, std::ios::trunc);
    out << strText;
    return file.string();
}

} // namespace ktvpokertest
