#pragma once
// The penalty game's test fixture: a headless window stage, a definition of the test's under the build folder, the
// game started through its loading messages and a login answer, and helpers that click its zones and start button
// and read back the requests it made.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/tests/games/penalty/support/CTestPenaltyGame.h"
#include "client/tests/games/penalty/support/PenaltyTestDefinition.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"

namespace ktvpokertest {

inline CKtvVariant PenaltyJson(const std::string& strJson)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strJson.c_str(), value);
    return value;
}

inline constexpr const char* kPenaltyPrizeTable = R"([{"prizes": [[1, "5 EUR"], [2, "10 EUR"], [3, "50 EUR\nmain"]]},
    {"prizes": [[1, "1 EUR"], [2, "2 EUR"]]}, {"prizes": [[1, "x"]]}])";

inline CKtvVariant PenaltyLogin(const std::string& strKicks = "[3, 0, 1]", const std::string& strExtra = "")
{
    return PenaltyJson(R"({"tags": ["login", "ok"], "payLoad": {"gameId": "penalty", "tokensAvailable": )" + strKicks +
                       R"(, "prizeTable": )" + kPenaltyPrizeTable + strExtra + "}}");
}

inline CKtvVariant PenaltyPlay(const std::string& strRound)
{
    return PenaltyJson(R"({"tags": ["play", "ok"], "payLoad": )" + strRound + "}");
}

class CPenaltyGameSuite : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_pWindow = CHeadlessFramework::RootWindow();
        ASSERT_NE(m_pWindow, nullptr);
        m_spRecorder = std::make_shared<CMessageRecorder>();
        m_pWindow->RegisterWindowMessageCallback(m_spRecorder);
        m_pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        ASSERT_NE(m_pStage, nullptr);
        Create(PenaltyTestDefinitionText());
    }
    void TearDown() override
    {
        // Messages the game posted hold its stages: they are handed over before the game takes its stages away.
        EXPECT_TRUE(DrainWindowMessages(m_pWindow));
        m_upGame.reset();
        if (m_pStage)
            m_pWindow->RemoveStage(m_pStage);
        EXPECT_TRUE(DrainWindowMessages(m_pWindow));
        m_pWindow->UnregisterWindowMessageCallback(m_spRecorder);
        CKtvPokerLibApplicationFactory::Reset();
    }
    void Create(const std::string& strDefinition)
    {
        m_upGame.reset();
        // Definitions are cached by path for the process: each text gets a path of its own.
        static int s_nDefinitions = 0;
        m_strDefinition = WriteTestPromotionGameDefinition("penalty-" + std::to_string(++s_nDefinitions), strDefinition);
        m_upGame = std::make_unique<CTestPenaltyGame>(m_strDefinition);
        m_upGame->UseSettings(&m_settings);
        ktvpokerlib::SPromotionGameModuleInitData record{"penalty", 9182};
        ASSERT_TRUE(m_upGame->Initialize(m_pStage, &record));
    }
    // Loading as the stage's window hands the start-up messages over, then the login answer.
    void StartUp(const CKtvVariant& login = PenaltyLogin(), int nTier = 0)
    {
        CKtvVariant params = PenaltyJson(R"({"promoGameData": {"tier": )" + std::to_string(nTier) +
                                         R"(}, "pokerAppParams": {"language": "en_US"}})");
        ASSERT_TRUE(m_upGame->Load({}, &params));
        for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
            m_upGame->OnMessage(m_pStage, nId, CKtvVariant());
        ASSERT_FALSE(m_upGame->IsLoading());
        m_upGame->Handle(login);
    }
    libzarn::IDisplayObject* KickButton(int nZone) const
    {
        return m_upGame->GetCurrentGameStageObjects()->vecKickButtons.at(size_t(nZone));
    }
    int ClickZone(int nZone) { return m_upGame->OnMessage(KickButton(nZone), libzarn::ZRM_LCLICK_END, CKtvVariant()); }
    int PressStart() { return m_upGame->OnMessage(m_upGame->GetStartButton(), libzarn::ZRM_LCLICK_END, CKtvVariant()); }
    // The marks shown, by zone.
    std::vector<bool> MarksShown() const
    {
        std::vector<bool> vec;
        for (libzarn::IDisplayObject* p : m_upGame->GetCurrentGameStageObjects()->vecSelectedMarks)
            vec.push_back(p->GetVisible());
        return vec;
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

    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
    std::shared_ptr<CMessageRecorder> m_spRecorder;
    std::string m_strDefinition;
    CPenaltySettingsTable m_settings;
    std::unique_ptr<CTestPenaltyGame> m_upGame;
};

} // namespace ktvpokertest
