#pragma once
// The rags-to-riches game as tests and benchmarks drive it: a definition of the test's with three level pictures,
// the recording provider (or the promotion-game service's), texts shown by their ids, a user settings table of the
// test's, and the answers the tests start from.

#include <memory>
#include <mutex>
#include <string>

#include "client/games/ragstoriches/CKtvRagsToRichesPromotionGame.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/game/promo/support/CRecordingPromotionGameProvider.h"
#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ktvpokertest {

inline CKtvVariant RagsJson(const std::string& strJson)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strJson.c_str(), value);
    return value;
}

inline CKtvVariant RagsLogin(const std::string& strTokens = "[3, 0, 1]", const std::string& strExtra = "")
{
    return RagsJson(R"({"tags": ["login", "ok"], "payLoad": {"tokensAvailable": )" + strTokens +
                    R"(, "prizeTable": [{"prizes": [[1, "a"], [2, "b"], [3, "c"]]}, {"prizes": [[1, "x"]]},
                        {"prizes": [[1, "y"], [2, "z"]]}])" + strExtra + "}}");
}

inline CKtvVariant RagsPlay(const std::string& strRound)
{
    return RagsJson(R"({"tags": ["play", "ok"], "payLoad": )" + strRound + "}");
}

// The prize ladder: five rungs (a group each: back, progress animation, label, prize text); rung 1's tag colours
// its label in the normal state, rung 2 colours its back through a special item.
inline std::string RagsLadderDefinition()
{
    std::string str = R"({"type": "group", "id": "levelProgressLadder", "visible": false, "width": 200, "height": 500,
                          "children": [)";
    for (int n = 0; n < 5; ++n) {
        const std::string strN = std::to_string(n);
        const std::string strTag = n == 1   ? R"(, "tag": {"normalTextColor": 4279312947})"
                                   : n == 2 ? R"(, "tag": {"specialColorItems": ["0", "9"]})"
                                            : "";
        const std::string strBackTag = n == 2 ? R"(, "tag": {"passedColor": 4294901760, "activeColor": 4278255360})" : "";
        str += std::string(n ? "," : "") + R"({"type": "group", "id": "levelProgressLadderItemLevel)" + strN +
               R"(", "width": 200, "height": 100)" + strTag + R"(, "children": [
                 {"type": "group", "id": "levelProgressLadderItemLevelBack)" + strN +
               R"(", "width": 200, "height": 100)" + strBackTag + R"(},
                 {"type": "animation", "id": "levelProgressLadderProgressLevel)" + strN +
               R"(", "width": 10, "height": 100, "delays": [60000, 60000], "play": false, "children": [{"type": "group", "width": 1, "height": 1}, {"type": "group", "width": 1, "height": 1}]},
                 {"type": "text", "id": "levelProgressLadderTextLevel)" + strN + R"(", "width": 50, "height": 20},
                 {"type": "text", "id": "levelProgressLadderTextPrizeLevel)" + strN +
               R"(", "width": 150, "height": 20, "text": "old)" + strN + R"("}]})";
    }
    return str + "]}";
}

// The round result view: exit button, the two animated parts (the tier part as a plain group when bTierTween is
// false), the outcome texts and its own three-tier selector.
inline std::string RagsResultViewDefinition(bool bTierTween)
{
    std::string strSelector = TestPromotionGameTierSelector();
    for (const char* psz : {"tierAnim", "tierCurrent", "tierTokens", "tierTouch"})
        for (size_t at = strSelector.find(psz); at != std::string::npos; at = strSelector.find(psz, at + 3))
            strSelector.replace(at, 0, "rv");
    for (size_t at = strSelector.find("promogameTierSelector"); at != std::string::npos;
         at = strSelector.find("promogameTierSelector"))
        strSelector.replace(at, std::string("promogameTierSelector").size(), "gameRoundResultViewTierSelector");
    const std::string strTween = R"("play": false, "repeat": 1, "tweens": [{"time": 0, "alpha": 1}, {"time": 60000, "alpha": 1}])";
    return R"({"type": "group", "id": "gameRoundResultView", "visible": false, "width": 800, "height": 600,
               "children": [
        {"type": "group", "id": "gameRoundResultViewButtonExit", "width": 40, "height": 40},
        {"type": "tweenanimation", "id": "gameRoundResultViewResultPartAni", "width": 400, "height": 300, )" +
           strTween + "}," +
           (bTierTween ? R"({"type": "tweenanimation", "id": "gameRoundResultViewTierSelectorAni", "width": 400,
                             "height": 100, )" + strTween + "}"
                       : R"({"type": "group", "id": "gameRoundResultViewTierSelectorAni", "width": 400, "height": 100})") +
           R"(,
        {"type": "text", "id": "gameRoundResultViewNoWinTryAgainText", "width": 100, "height": 20},
        {"type": "text", "id": "gameRoundResultViewNoWinButPrizeTryAgainText", "width": 100, "height": 20},
        {"type": "text", "id": "gameRoundResultViewNoTokensText", "width": 100, "height": 20},
        {"type": "group", "id": "gameRoundResultViewMainPrizeLayout", "width": 300, "height": 100, "children": [
            {"type": "text", "id": "gameRoundResultViewMainPrizeText", "width": 300, "height": 20}]},
        {"type": "text", "id": "gameRoundResultViewConsolidationPrize", "width": 300, "height": 20},
        {"type": "text", "id": "gameRoundResultViewNoWinText", "width": 100, "height": 20},)" +
           strSelector + "]}";
}

// The tween lists of the outcomes, each of its own length (100 s to 600 s in the order of the keys; long, so that
// only the tests end them).
inline std::string RagsOutcomeTweens()
{
    std::string str;
    int nLength = 100000;
    for (const char* pszPrefix : {"", "No"})
        for (const char* pszKind : {"Main", "Consolidation", "No"}) {
            str += std::string(str.empty() ? "" : ", ") + '"' + pszPrefix + "Tokens" + pszKind +
                   R"(Win": [{"time": 0, "alpha": 1}, {"time": )" + std::to_string(nLength) + R"(, "alpha": 1}])";
            nLength += 100000;
        }
    return "{" + str + "}";
}

// Levels 0 and 1 with three and two items; level 2 lacks its second highlight and its indicators. Animations run
// for minutes: only the tests end them.
inline std::string RagsToRichesTestDefinitionText(bool bTierTween = true, const std::string& strVariables =
                                                      R"({"idleAnimationRepeatTime": 4, "onLooseResultDialogDelay": 3})")
{
    std::string strLevels;
    const int anItems[] = {3, 2, 2};
    for (int nLevel = 0; nLevel < 3; ++nLevel) {
        const std::string strL = std::to_string(nLevel);
        strLevels += std::string(nLevel ? "," : "") + R"({"type": "group", "id": "gameLevel)" + strL +
                     R"(", "visible": false, "width": 600, "height": 400, "children": [
                       {"type": "image", "id": "backgroundLevel)" + strL + R"(", "width": 600, "height": 400},
                       {"type": "animation", "id": "gameIdleAnimationLevel)" + strL +
                     R"(", "width": 10, "height": 10, "delays": [60000, 60000], "play": false, "children": [{"type": "group", "width": 1, "height": 1}, {"type": "group", "width": 1, "height": 1}]})";
        for (int nItem = 0; nItem < anItems[nLevel]; ++nItem) {
            const std::string strI = std::to_string(nItem);
            const std::string strLI = strL + "Item";
            strLevels += R"(,{"type": "group", "id": "gameLevel)" + strLI + "Button" + strI +
                         R"(", "visible": false, "x": )" + std::to_string(100 * nItem) + R"(, "width": 80, "height": 80})";
            if (!(nLevel == 2 && nItem == 1))
                strLevels += R"(,{"type": "group", "id": "gameLevel)" + strLI + "Highlight" + strI +
                             R"(", "visible": false, "width": 80, "height": 80})";
            strLevels += R"(,{"type": "animation", "id": "gameLevel)" + strLI + "Result" + strI +
                         R"(", "visible": false, "width": 80, "height": 80, "delays": [60000, 60000], "play": false, "children": [{"type": "group", "width": 1, "height": 1}, {"type": "group", "width": 1, "height": 1}]})";
            if (nLevel < 2)
                strLevels += R"(,{"type": "image", "id": "gameLevel)" + strLI + "ResultIndicator" + strI +
                             R"(", "width": 20, "height": 20})";
        }
        strLevels += "]}";
    }
    std::string str = TestPromotionGameDefinitionText(strVariables);
    for (size_t at = str.find("promogameInfobarCtrl"); at != std::string::npos; at = str.find("promogameInfobarCtrl"))
        str.replace(at, std::string("promogameInfobarCtrl").size(), "gameInfoPanelCtrl");
    const std::string strStageEnd = R"("width": 2048, "height": 1152})";
    str.insert(str.find(strStageEnd) + strStageEnd.size() - 1, R"(, "children": [)" + strLevels + "]");
    const std::string strLayout = R"("stageTypeLayoutLandscape": [)";
    str.insert(str.find(strLayout) + strLayout.size(),
               RagsLadderDefinition() + "," + RagsResultViewDefinition(bTierTween) + ",");
    // The ladder's colours and the result view's tweens by outcome.
    str.insert(str.find('{') + 1, R"("levelProgressLadderConfiguration": {"colorItemImageNormal": 4278190081,
        "colorItemImageActive": 4278190082, "colorItemImagePassed": 4278190083, "colorItemTextNormal": 4278190084,
        "colorItemTextActive": 4278190085, "colorItemTextPassed": 4278190086},
        "gameRoundResultViewConfiguration": {"topLayoutTweens": )" + RagsOutcomeTweens() +
                                      R"(, "tierSelectorPartTweens": )" + RagsOutcomeTweens() + "},");
    // The extra assets the game adds to the base's lists.
    str.insert(str.find('{') + 1, R"("background_textures": [{"name": "level0", "path": "a.png"}, {"name": "level1",
        "path": "b.png"}], "clickmaps": [{"name": "map0", "path": "m.bin"}],)");
    return str;
}

// The fake table with the single-value write the games use.
class CRagsSettingsTable : public CFakeUserSettingsTable {
public:
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override { Set(strKey.c_str(), value); }
};

class CTestRagsToRichesGame : public ketra_ragstoriches::CKtvRagsToRichesPromotionGame {
public:
    explicit CTestRagsToRichesGame(const std::string& strDefinitionPath, bool bServerProvider = false)
        : m_bServerProvider(bServerProvider)
    {
        m_strDefinitionFilePath = strDefinitionPath;
    }

    bool CreateGameDataLogicProvider() override
    {
        if (m_bServerProvider)
            return CKtvRagsToRichesPromotionGame::CreateGameDataLogicProvider();
        auto up = std::make_unique<CRecordingPromotionGameProvider>();
        m_pProvider = up.get();
        m_pDataLogicProvider = std::move(up);
        return true;
    }
    // Texts by their ids, so that a test reads which text was shown; the prize texts keep their prize's place.
    TKtvString<char> GetLocalizedText(const TKtvString<char>& strTextId) override
    {
        if (strTextId == "ragstoriches.message.mainPrizeWin" || strTextId == "ragstoriches.message.noWinButPrize")
            return strTextId + " {0}!";
        return strTextId;
    }

    CRecordingPromotionGameProvider* Provider() const { return m_pProvider; }
    // One answer as the queue hands it over on 112199: under the module's handler lock.
    int Handle(const CKtvVariant& message)
    {
        std::lock_guard lock(m_mutexMessageHandlers);
        return HandleServerMessage(message);
    }
    void UseSettings(ktvpokerlib::IKtvCommonDBUserSettingsTable* pTable) { m_pUserSettings = pTable; }
    ktvpokerlib::CKtvFullScreenMsgBox* MessageBox() const { return m_spFullScreenMsgBox.get(); }
    // The shown message box's first button, read under the module's handler lock (for a test on another thread
    // than the game's window); null while no box is shown.
    libzarn::IDisplayObject* ShownMessageBoxButton()
    {
        std::lock_guard lock(m_mutexMessageHandlers);
        if (!m_spFullScreenMsgBox || !m_spFullScreenMsgBox->GetVisible())
            return nullptr;
        libzarn::CStage* pLayout = GetActiveLayoutStageByCurrentOrientation();
        return pLayout ? pLayout->GetDisplayObject(std::string("boxButton")) : nullptr;
    }
    libzarn::IDisplayObject* TimerObject() const { return m_pTimerObject; }
    void ForceState(int nState) { m_nCurrentGameState = nState; }
    // The answer queued as its arrival queues it, without the 112199 that hands it over.
    void QueueServerAnswer(const CKtvVariant& answer)
    {
        std::lock_guard lock(m_mutexServerMessages);
        m_vecServerMessages.emplace_back().CopyFrom(answer);
    }
    size_t QueuedServerAnswers()
    {
        std::lock_guard lock(m_mutexServerMessages);
        return m_vecServerMessages.size();
    }
    libzarn::CStage* GameStage() const { return m_pMainStage; }

private:
    bool m_bServerProvider = false;
    CRecordingPromotionGameProvider* m_pProvider = nullptr;
};

} // namespace ktvpokertest
