#pragma once
// The rags-to-riches game as tests drive it: a definition of the test's with three level pictures, the recording
// provider, texts shown by their ids, a user settings table of the test's, and a fixture that starts the game
// through its loading messages and a login answer and hands the game the messages it posted.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/games/ragstoriches/CKtvRagsToRichesPromotionGame.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/tests/game/promo/support/CRecordingPromotionGameProvider.h"
#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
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

private:
    bool m_bServerProvider = false;
    CRecordingPromotionGameProvider* m_pProvider = nullptr;
};

class CRagsToRichesGameSuite : public CFrameworkSuite {
protected:
    using Game = ketra_ragstoriches::CKtvRagsToRichesPromotionGame;

    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_pWindow = CHeadlessFramework::RootWindow();
        ASSERT_NE(m_pWindow, nullptr);
        m_spRecorder = std::make_shared<CMessageRecorder>();
        m_pWindow->RegisterWindowMessageCallback(m_spRecorder);
        m_pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        ASSERT_NE(m_pStage, nullptr);
        Create();
    }
    void TearDown() override
    {
        m_upGame.reset();
        if (m_pStage)
            m_pWindow->RemoveStage(m_pStage);
        EXPECT_TRUE(DrainWindowMessages(m_pWindow));
        m_pWindow->UnregisterWindowMessageCallback(m_spRecorder);
        CKtvPokerLibApplicationFactory::Reset();
    }
    void Create()
    {
        m_upGame.reset();
        static int s_nDefinitions = 0;
        m_strDefinition =
            WriteTestPromotionGameDefinition("ragstoriches-" + std::to_string(++s_nDefinitions), RagsToRichesTestDefinitionText());
        m_upGame = std::make_unique<CTestRagsToRichesGame>(m_strDefinition);
        m_upGame->UseSettings(&m_settings);
        ktvpokerlib::SPromotionGameModuleInitData record{"ragstoriches", 9183};
        ASSERT_TRUE(m_upGame->Initialize(m_pStage, &record));
    }
    // Loading as the stage's window hands the start-up messages over, then the login answer. strPromoGameData:
    // the launch's "promoGameData" (empty: none).
    void StartUp(const CKtvVariant& login = RagsLogin(), const std::string& strPromoGameData = R"({"tier": 0})")
    {
        std::string strParams = R"({"pokerAppParams": {"language": "en_US"})";
        if (!strPromoGameData.empty())
            strParams += R"(, "promoGameData": )" + strPromoGameData;
        CKtvVariant params = RagsJson(strParams + "}");
        ASSERT_TRUE(m_upGame->Load({}, &params));
        for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
            m_upGame->OnMessage(m_pStage, nId, CKtvVariant());
        ASSERT_FALSE(m_upGame->IsLoading());
        ASSERT_TRUE(DrainWindowMessages(m_pWindow));
        m_spRecorder->Clear();
        m_upGame->Handle(login);
    }
    // The game's own messages (328192 to 328196) it posted since the last call, handed back to it in order, until
    // it posts no more.
    std::vector<int> DeliverPosted()
    {
        std::vector<int> vecDelivered;
        for (int nRound = 0; nRound < 16; ++nRound) {
            EXPECT_TRUE(DrainWindowMessages(m_pWindow));
            std::vector<CMessageRecorder::SMessage> vecOwn;
            for (const auto& message : m_spRecorder->WaitUntilAll([](const auto&) { return true; }))
                if (message.id >= 328192 && message.id <= 328196)
                    vecOwn.push_back(message);
            m_spRecorder->Clear();
            if (vecOwn.empty())
                break;
            for (const auto& message : vecOwn) {
                vecDelivered.push_back(message.id);
                m_upGame->OnMessage(m_pStage, message.id, message.payload);
            }
        }
        return vecDelivered;
    }
    // "operation params" of every request after the login.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> vec;
        for (const auto& request : m_upGame->Provider()->Requests())
            if (request.strOperation != "login")
                vec.push_back(request.strOperation + " " + request.strParams);
        return vec;
    }
    const Game::_SLevelObjects_& Level(int nLevel) const
    {
        return m_upGame->GetCurrentLevelObjects()->vecLevels.at(size_t(nLevel));
    }
    int ClickItem(int nLevel, int nItem)
    {
        return m_upGame->OnMessage(Level(nLevel).vecItemButtons.at(size_t(nItem)), libzarn::ZRM_LCLICK_END,
                                   CKtvVariant());
    }

    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
    std::shared_ptr<CMessageRecorder> m_spRecorder;
    std::string m_strDefinition;
    CRagsSettingsTable m_settings;
    std::unique_ptr<CTestRagsToRichesGame> m_upGame;
};

} // namespace ktvpokertest
