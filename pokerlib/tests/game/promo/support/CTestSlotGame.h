/*
 * Small functions each build a fragment of JSON, SlotDefinitionText joins them into one complete
 * definition, and CTestSlotGame runs the real slot module on a file holding such a text. The
 * fragments are joined as plain strings, so each function has its own rule for where commas go,
 * and a caller has to respect it. On the game side, tests look up display objects, hand in server
 * answers directly and poll the highest state reached, which is updated after each state change.
 */
#pragma once
// The three-reel slot module for tests: its definition text (the reels, the machine with its win effects, the
// title, prize tables of three and six items, the controls, the popups and the shared controls), and the module
// reading it from a file under the build folder with accessors for what the tests check, among them the furthest
// state the game has reached (a round on the window's own frames can pass through its states between two looks).

#include <algorithm>
#include <atomic>
#include <string>

#include "framework/stage/CStage.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinPromotionGame.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ktvpokertest {

// A tween animation that starts stopped and wraps the reel itself. For r = 1 the ids are
// mysteryspinSlotMachineReel1 and, for its child, mysteryspinSlotMachineReelAnimation1. The text
// has no comma at either end, so the caller puts them between reels.
inline std::string SlotReel(int r)
{
    const std::string n = std::to_string(r);
    return R"({"type": "tweenanimation", "id": "mysteryspinSlotMachineReel)" + n +
           R"(", "play": false, "tweens": [{"time": 0}], "children": [{"type": "reelanimation",
              "id": "mysteryspinSlotMachineReelAnimation)" + n + R"(", "width": 100, "height": 300}]})";
}

// Six images, a back and a front one for each of three indexes, with ids such as
// mysteryspinSlotMachinePaylineSymbolWinEffectBackImage0. Each object ends in a comma, the last
// one too, so the text must be followed by another object in the same array.
inline std::string SlotWinEffects()
{
    std::string str;
    for (int i = 0; i < 3; ++i)
        for (const char* pszKind : {"Back", "Front"})
            str += std::string(R"({"type": "image", "id": "mysteryspinSlotMachinePaylineSymbolWinEffect)") + pszKind +
                   "Image" + std::to_string(i) + R"(", "width": 10, "height": 10},)";
    return str;
}

// Hidden prize rows numbered from 0. The row ids start again at mysteryspinPrizeTableItem0 on each
// call, and the image and text ids are the same in each row, so in a layout with two tables an id
// alone does not single out a row; its parent is needed as well.
inline std::string SlotPrizeItems(int nCount)
{
    std::string str;
    // The comma goes before each item except the first, so the result can fill an array by itself,
    // and a count of 0 gives an empty array.
    for (int i = 0; i < nCount; ++i)
        str += std::string(i ? "," : "") + R"({"type": "group", "id": "mysteryspinPrizeTableItem)" + std::to_string(i) +
               R"(", "width": 100, "height": 20, "visible": false, "children": [
                   {"type": "image", "id": "prizeItemImage", "width": 20, "height": 20},
                   {"type": "text", "id": "prizeItemText", "width": 80, "height": 20}]})";
    return str;
}

// Two tween definitions (portrait, landscape) of 100 ms, each with the message key half-way.
inline std::string SlotTweens(const char* pszMessage)
{
    // The message text lands inside the 50 ms key right after its alpha value, so it has to begin
    // with a comma: passing , "__sendMsg": 358192 gives {"time": 50, "alpha": 1, "__sendMsg":
    // 358192}. An empty text leaves a plain key.
    const std::string strTweens = std::string(R"([{"time": 0, "alpha": 1}, {"time": 50, "alpha": 1)") + pszMessage +
                                  R"(}, {"time": 100, "alpha": 1}])";
    // Both entries are the same list, so portrait and landscape play alike and send the same
    // message.
    return "[" + strTweens + ", " + strTweens + "]";
}

// The slot's layout: the reels, the machine with its win effects, the title, a prize table of three and of six
// items, the controls, the two popups and the shared controls of the test game's layout.
inline std::string SlotDefinitionText(bool bWithSubtitle)
{
    // The body of an object without its braces. Each use supplies the opening brace, then a comma
    // with the id and any children, then the closing brace, so one text serves all the plain
    // animations. They start stopped and keep alpha at 1 for 100 ms, which means that playing them
    // changes nothing visible.
    const std::string strAnimation =
        R"("type": "tweenanimation", "play": false, "tweens": [{"time": 0, "alpha": 1}, {"time": 100, "alpha": 1}])";
    // The %d marks stay in the text as they are, since it is joined and not formatted here. The
    // win and lose popups send the same message, 358200, so that number alone does not tell which
    // of them played. Both reel tween lists begin and end at frame 0, so the reel comes back to
    // where it was. Without bWithSubtitle only the subtitle's text object is left out; its
    // animation stays, which gives tests a layout where one exists without the other.
    return R"({
  "variables": {"prizeTableSlotSymbolPrizeTextId": "prize.%d.%d", "prizeTableSlotSymbolTextureId": "sym%d",
    "slotMachineSymbolWinEffectBackTextureId": "winBack%d", "slotMachineSymbolWinEffectFrontTextureId": "winFront%d",
    "inGameSubTitleLangId": "subtitle.%d",
    "dynamicAssetsSlotMachine": {"id": "mysteryspin/threeReelSlotMachine%d", "file": "machine%d.png"},
    "slotMachineReelsSpinnerConfiguration": {"symbolSetSize": 10, "reelsCount": 3, "visibleReelRowsCount": 3,
      "animationFramesPerSymbol": 10, "animationSymbolsPerSecond": 20, "reelSpinInitialDurationMs": 300,
      "reelSpinTimeBetweenStopsMs": 100, "reelSpinDelayBetweenStartsMs": 0,
      "reelsKickbackTweens": [{"time": 0, "frame": 0}, {"time": 100, "frame": -3}, {"time": 200, "frame": 0}],
      "reelsSettleBackTweens": [{"time": 0, "frame": 0}, {"time": 60, "frame": 2}, {"time": 120, "frame": 0}]}},
  "defMysteryspinShowTierSelectorAnimationTweens": )" + SlotTweens(R"(, "__sendMsg": 358192)") + R"(,
  "defMysteryspinHideTierSelectorAnimationTweens": )" + SlotTweens(R"(, "__sendMsg": 358193)") + R"(,
  "defMysteryspinShowSpinButtonAnimationTweens": )" + SlotTweens(R"(, "__sendMsg": 358194)") + R"(,
  "defMysteryspinHideSpinButtonAnimationTweens": )" + SlotTweens(R"(, "__sendMsg": 358195)") + R"(,
  "defMysteryspinShowWinPopupAnimationTweens": )" + SlotTweens(R"(, "__sendMsg": 358200)") + R"(,
  "defMysteryspinShowLosePopupAnimationTweens": )" + SlotTweens(R"(, "__sendMsg": 358200)") + R"(,
  "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
  "stagePromoGamePreloaderLandscape": [{"type": "group", "id": "appLoadingScreen", "width": 100, "height": 100}],
  "stageGameTypeLandscape": [{"type": "group", "id": "promoGameStageTypeGameMainContainer", "visible": false,
    "width": 1024, "height": 600, "children": [
    {"type": "image", "id": "promoGameBackgroundMainImage", "width": 1024, "height": 600},
    {"type": "group", "id": "mysteryspinSlotMachineGroup", "width": 300, "height": 300, "children": [
      {)" + strAnimation + R"(, "id": "mysteryspinSlotMachineShowAnimation"},
      {"type": "image", "id": "mysteryspinSlotMachineImage", "width": 300, "height": 300, "children": [
        )" + SlotWinEffects() + R"(
        {)" + strAnimation + R"(, "id": "mysteryspinSlotMachinePaylineSymbolWinEffectBackAnimation"},
        {)" + strAnimation + R"(, "id": "mysteryspinSlotMachinePaylineSymbolWinEffectFrontAnimation"}]},
      )" + SlotReel(0) + "," + SlotReel(1) + "," + SlotReel(2) + R"(]}]}],
  "stageTypeLayoutLandscape": [
    {"type": "group", "id": "promoGameButtonExit", "width": 40, "height": 40},
    {"type": "group", "id": "promoGameButtonExitTouchContainer", "width": 40, "height": 40},
    {"type": "group", "id": "promoGameButtonInfo", "width": 40, "height": 40},
    {"type": "group", "id": "promoGameButtonMuteSounds", "width": 40, "height": 40},
    )" + TestPromotionGameTierSelector() + R"(,
    {)" + strAnimation + R"(, "id": "promogameTierSelectorAnimation"},
    {"type": "group", "id": "mysteryspinPromoGameTitleGroup", "visible": false, "width": 400, "height": 80,
     "children": [
      {)" + strAnimation + R"(, "id": "mysteryspinPromoGameShowTitleAnimation"},
      {"type": "text", "id": "mysteryspinPromoGameShowTitle", "width": 400, "height": 40},
      {)" + strAnimation + R"(, "id": "mysteryspinPromoGameMoveTitleAnimation"},
      {"type": "text", "id": "mysteryspinPromoGameMoveTitle", "width": 400, "height": 40},
      {)" + strAnimation + R"(, "id": "mysteryspinPromoGameShowSubTitleAnimation"})" +
           (bWithSubtitle ? R"(, {"type": "text", "id": "mysteryspinPromoGameSubTitle", "width": 400, "height": 40})"
                          : "") +
           R"(]},
    {"type": "group", "id": "mysteryspinPrizeTableGroup", "width": 400, "height": 200, "children": [
      {)" + strAnimation + R"(, "id": "mysteryspinPrizeTableGroupAnimation", "children": [
        {"type": "group", "id": "mysteryspinOneColumnPrizeTableGroup", "width": 200, "height": 200,
         "children": [)" + SlotPrizeItems(3) + R"(]},
        {"type": "group", "id": "mysteryspinTwoColumnPrizeTableGroup", "width": 400, "height": 200,
         "children": [)" + SlotPrizeItems(6) + R"(]}]}]},
    {)" + strAnimation + R"(, "id": "mysteryspinSpinButtonAnimation"},
    {"type": "group", "id": "mysteryspinSpinButton", "width": 100, "height": 40},
    {)" + strAnimation + R"(, "id": "mysteryspinLosePopupAnimation"},
    {)" + strAnimation + R"(, "id": "mysteryspinWinPopupAnimation"},
    {"type": "text", "id": "mysteryspinWinPopupPrizeText", "width": 300, "height": 40},
    {"type": "group", "id": "appFullScreenMsgBox", "visible": false, "width": 320, "height": 240,
     "tag": {"childrenPatterns": {"text": "0", "textFooter": "1", "buttons": ["2"]}}, "children": [
        {"type": "text", "id": "boxText", "width": 300, "height": 40},
        {"type": "text", "id": "boxFooter", "width": 300, "height": 20},
        {"type": "group", "id": "boxButton", "width": 40, "height": 20}]}]
})";
}

// The real module with its protected parts opened to tests. The one behaviour it overrides is
// ChangeGameState, and only to take note of the result.
class CTestSlotGame : public ketra_mysteryspin::CMysterySpinPromotionGame {
public:
    explicit CTestSlotGame(const std::string& strDefinition, const char* pszAlias = "testslot")
    {
        // Both values are set after the base constructor has run, so the definition and the texts
        // can only be picked up by a later step, not during construction.
        m_strDefinitionFilePath = strDefinition;
        m_strLangLocalizerAlias = pszAlias;
    }
    libzarn::CStage* MainStage() const { return m_pMainStage; }
    // The game keeps ownership of the box; the pointer is null once DropMessageBox has released
    // it.
    ktvpokerlib::CKtvFullScreenMsgBox* MessageBox() const { return m_spFullScreenMsgBox.get(); }
    void DropMessageBox() { m_spFullScreenMsgBox.reset(); }
    // Runs the handler on the caller's thread and returns its code, so a test sees the effect of
    // an answer as soon as the call returns.
    int Handle(const CKtvVariant& message) { return HandleServerMessage(message); }
    libzarn::IDisplayObject* Layout(const char* pszId) const
    {
        // Searches the layout stage, where the buttons, title, prize tables and popups are
        // defined. Null while there is no such stage.
        return GetLayoutStage() ? GetLayoutStage()->GetDisplayObject(std::string(pszId)) : nullptr;
    }
    libzarn::IDisplayObject* Game(const char* pszId) const
    {
        // Searches the main stage, which is a different object tree from the one Layout looks in,
        // so an id has to be asked for on the right one.
        return m_pMainStage ? m_pMainStage->GetDisplayObject(std::string(pszId)) : nullptr;
    }
    // Borrowed from the game's own smart pointer, so it must not be kept beyond the game's use of
    // the loader.
    ktvpokerlib::CCachedAssetsLoadingHelper* Loader() const { return m_spTierTexturesLoader.get(); }
    // The highest state the game has been in so far.
    int GetFurthestGameState() const { return m_nFurthestState.load(); }

protected:
    void ChangeGameState(int nState) override
    {
        // The base goes first and the state is read back afterwards instead of trusting nState, so
        // a change that did not take effect, or one that led straight on to another state, is
        // noted as it really ended.
        ketra_mysteryspin::CMysterySpinPromotionGame::ChangeGameState(nState);
        const int nNow = GetCurrentGameState();
        int nFurthest = m_nFurthestState.load();
        // Raises the stored maximum without a lock. When the exchange fails, nFurthest is reloaded
        // with the current value and compared again: with 6 stored and 9 to write, another thread
        // storing 13 first ends the loop and 13 stays.
        while (nNow > nFurthest && !m_nFurthestState.compare_exchange_weak(nFurthest, nNow)) {
        }
    }

private:
    // Never goes down, so a return to a lower state after a round does not hide how far the round
    // went. It is atomic so that a test can poll it while another thread changes the state.
    std::atomic<int> m_nFurthestState{0};
};

} // namespace ktvpokertest
