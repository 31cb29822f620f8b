#pragma once
// The rags-to-riches game as tests and benchmarks drive it: a definition of the test's with three level pictures,
// the recording provider (or the promotion-game service's), texts shown by their ids, a user settings table of the
// test's, and the answers the tests start from.

#include <memory>
#include <mutex>
#include <string>

#include "client/games/ragstoriches/CKtvRagsToRichesPromotionGame.h"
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

// Levels 0 and 1 with three and two items; level 2 lacks its second highlight and its indicators.
inline std::string RagsToRichesTestDefinitionText()
{
    std::string strLevels;
    const int anItems[] = {3, 2, 2};
    for (int nLevel = 0; nLevel < 3; ++nLevel) {
        const std::string strL = std::to_string(nLevel);
        strLevels += std::string(nLevel ? "," : "") + R"({"type": "group", "id": "gameLevel)" + strL +
                     R"(", "visible": false, "width": 600, "height": 400, "children": [
                       {"type": "image", "id": "backgroundLevel)" + strL + R"(", "width": 600, "height": 400},
                       {"type": "animation", "id": "gameIdleAnimationLevel)" + strL +
                     R"(", "width": 10, "height": 10, "delays": [50, 50], "play": false})";
        for (int nItem = 0; nItem < anItems[nLevel]; ++nItem) {
            const std::string strI = std::to_string(nItem);
            const std::string strLI = strL + "Item";
            strLevels += R"(,{"type": "group", "id": "gameLevel)" + strLI + "Button" + strI +
                         R"(", "visible": false, "x": )" + std::to_string(100 * nItem) + R"(, "width": 80, "height": 80})";
            if (!(nLevel == 2 && nItem == 1))
                strLevels += R"(,{"type": "group", "id": "gameLevel)" + strLI + "Highlight" + strI +
                             R"(", "visible": false, "width": 80, "height": 80})";
            strLevels += R"(,{"type": "animation", "id": "gameLevel)" + strLI + "Result" + strI +
                         R"(", "visible": false, "width": 80, "height": 80, "delays": [50, 50], "play": false})";
            if (nLevel < 2)
                strLevels += R"(,{"type": "image", "id": "gameLevel)" + strLI + "ResultIndicator" + strI +
                             R"(", "width": 20, "height": 20})";
        }
        strLevels += "]}";
    }
    std::string str = TestPromotionGameDefinitionText(R"({"idleAnimationRepeatTime": 4, "onLooseResultDialogDelay": 3})");
    for (size_t at = str.find("promogameInfobarCtrl"); at != std::string::npos; at = str.find("promogameInfobarCtrl"))
        str.replace(at, std::string("promogameInfobarCtrl").size(), "gameInfoPanelCtrl");
    const std::string strStageEnd = R"("width": 2048, "height": 1152})";
    str.insert(str.find(strStageEnd) + strStageEnd.size() - 1, R"(, "children": [)" + strLevels + "]");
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
    // Texts by their ids, so that a test reads which text was shown.
    TKtvString<char> GetLocalizedText(const TKtvString<char>& strTextId) override { return strTextId; }

    CRecordingPromotionGameProvider* Provider() const { return m_pProvider; }
    // One answer as the queue hands it over on 112199: under the module's handler lock.
    int Handle(const CKtvVariant& message)
    {
        std::lock_guard lock(m_mutexMessageHandlers);
        return HandleServerMessage(message);
    }
    void UseSettings(ktvpokerlib::IKtvCommonDBUserSettingsTable* pTable) { m_pUserSettings = pTable; }
    ktvpokerlib::CKtvFullScreenMsgBox* MessageBox() const { return m_spFullScreenMsgBox.get(); }
    libzarn::IDisplayObject* TimerObject() const { return m_pTimerObject; }
    void ForceState(int nState) { m_nCurrentGameState = nState; }
    libzarn::CStage* GameStage() const { return m_pMainStage; }

private:
    bool m_bServerProvider = false;
    CRecordingPromotionGameProvider* m_pProvider = nullptr;
};

} // namespace ktvpokertest
