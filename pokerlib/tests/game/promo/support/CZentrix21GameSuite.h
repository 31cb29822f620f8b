/*
 * SetUp opens a stage on the headless window and creates a game on it; a test then calls StartUp
 * to load the game and log in, and goes on with Spin, Handle and the helpers that finish
 * animations. Messages are handed straight to the game's handlers, so each step is complete when
 * its call returns and no test has to wait for real frames. Requests made by the game end up in
 * the recording provider, where RestoreStates and Requests look them up. TearDown takes the game
 * down before the stage it runs on.
 */
#pragma once
// The wheel game's test fixture: a headless window stage, a definition of the test's under the build folder, the
// game started through its loading messages and a login answer, and helpers that end its animations, press its
// spin button and read back the requests it made.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/tests/game/promo/support/CTestZentrix21Game.h"
#include "pokerlib/tests/game/promo/support/Zentrix21TestDefinition.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"

namespace ktvpokertest {

using Wheel = CTestZentrix21Game;

// Three tiers of six prizes, matching the three token counts in WheelLogin. In the raw string the
// backslash and n are two characters, which become a line break only when the JSON is parsed.
inline constexpr const char* kWheelPrizes = R"([["10 EUR\nticket", "b", "c", "d", "e", "f"],
    ["g", "h", "i", "j", "k", "l"], ["m", "n", "o", "p", "q", ""]])";

inline CKtvVariant WheelAnswer(const std::string& strJson)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strJson.c_str(), value);
    return value;
}

// The extra text goes into the payload right after the prize table, so it must be empty or begin
// with a comma, as in , "key": 1.
inline CKtvVariant WheelLogin(const std::string& strRefresh = "")
{
    return WheelAnswer(R"({"tags": ["login", "ok"], "payLoad": {"gameId": "zentrix21", "tokensAvailable": [2, 1, 1],
        "prizeTable": )" + std::string(kWheelPrizes) + strRefresh + "}}");
}

// The results are inserted as bare JSON, for example [3], while the prize is put between quotes
// and must already be escaped for JSON. That is why the default has a doubled backslash: it parses
// to the same text as the first prize of tier 0.
inline CKtvVariant WheelPlay(const std::string& strResults, const std::string& strPrize = "10 EUR\\nticket")
{
    return WheelAnswer(R"({"tags": ["play", "ok"], "payLoad": {"gameId": "zentrix21", "tier": 0, "result": )" +
                       strResults + R"(, "availablePrize": ")" + strPrize + R"("}})");
}

class CZentrix21GameSuite : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_pWindow = CHeadlessFramework::RootWindow();
        ASSERT_NE(m_pWindow, nullptr);
        m_spRecorder = std::make_shared<CMessageRecorder>();
        // Registered before the stage and the game exist, so messages from their creation on can
        // be recorded too.
        m_pWindow->RegisterWindowMessageCallback(m_spRecorder);
        m_pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        ASSERT_NE(m_pStage, nullptr);
        Create(Zentrix21TestDefinitionText());
    }
    void TearDown() override
    {
        // The game holds a pointer to the stage and therefore goes first.
        m_upGame.reset();
        // GoogleTest runs TearDown even when an assertion in SetUp has failed, so there may be no
        // stage yet.
        if (m_pStage)
            m_pWindow->RemoveStage(m_pStage);
        // Drained while the recorder is still registered, so messages left over from this test do
        // not reach the next one.
        EXPECT_TRUE(DrainWindowMessages(m_pWindow));
        m_pWindow->UnregisterWindowMessageCallback(m_spRecorder);
        CKtvPokerLibApplicationFactory::Reset();
    }
    void Create(const std::string& strDefinition)
    {
        // Released before the new game is built; assigning over it would keep both alive on the
        // same stage for a moment.
        m_upGame.reset();
        // Definitions are cached by path for the process: each text gets a path of its own.
        static int s_nDefinitions = 0;
        // The counter is static and so runs on across tests: the first definition is zentrix21-1,
        // the next zentrix21-2, even when the texts are equal.
        m_strDefinition = WriteTestPromotionGameDefinition("zentrix21-" + std::to_string(++s_nDefinitions), strDefinition);
        m_upGame = std::make_unique<Wheel>(m_strDefinition);
        // Set before Initialize, so the game has the test's table from the start. The table
        // belongs to the fixture, and a second Create in the same test finds what the first game
        // wrote.
        m_upGame->UseSettings(&m_settings);
        ktvpokerlib::SPromotionGameModuleInitData record{"zentrix21", 9167};
        ASSERT_TRUE(m_upGame->Initialize(m_pStage, &record));
    }
    // Loading as the stage's window hands the start-up messages over, then the login answer.
    void StartUp(const CKtvVariant& login = WheelLogin(), bool bWithoutMessageBox = false)
    {
        CKtvVariant params = WheelAnswer(R"({"promoGameData": {"tier": 0}, "pokerAppParams": {"language": "en_US"}})");
        ASSERT_TRUE(m_upGame->Load({}, &params));
        // Delivered in the order of a real start, from the loaded module through language and
        // assets to the finished layout. The assertion after the loop shows that loading ends with
        // them.
        for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
            m_upGame->OnMessage(m_pStage, nId, CKtvVariant());
        ASSERT_FALSE(m_upGame->IsLoading());
        // Dropped after loading and before the login, so the layout is built with the box but the
        // answer is handled without it.
        if (bWithoutMessageBox)
            m_upGame->DropMessageBox();
        ASSERT_EQ(m_upGame->Handle(login), 0);
    }
    const ketra_zentrix21::CZentrix21PromotionGame::__SWheelSectorDisplayObjectsSet__& Sector(int n) const
    {
        // Uses at, so an index outside the sectors, a negative one included, throws instead of
        // reading past the list. The game must have a current stage record.
        return m_upGame->GetCurrentGameStageRecord()->vecSectors.at(size_t(n));
    }
    // The animation stops, and its stop notice reaches the game (as the window hands it over).
    int Ended(libzarn::IDisplayObject* pObject)
    {
        // A missing object gives -1, which differs from the 0 that PlayOutWin expects of a handled
        // notice.
        if (!pObject)
            return -1;
        if (auto* pAnimation = static_cast<libzarn::IAnimation*>(
                pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))) {
            // The stage is locked only while the animation is stopped and released before the
            // notice, so the game's handler does not run under this lock.
            m_pStage->Lock();
            pAnimation->Play(false);
            m_pStage->Unlock();
        }
        return m_upGame->OnMessage(pObject, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    }
    // Goes directly to the game's handler and not through mouse input, so the button's position
    // and visibility play no part in reaching it.
    void Spin() { m_upGame->OnMessage(m_upGame->GetSpinButton(), libzarn::ZRM_LCLICK_END, CKtvVariant()); }
    // The "restoreState" of every play and restore-state request, in order.
    std::vector<std::string> RestoreStates() const
    {
        std::vector<std::string> vec;
        for (const auto& request : m_upGame->Provider()->Requests()) {
            CKtvVariant params;
            ktvpokerlib::dbread::ParseJsonText(request.strParams.c_str(), params);
            // Requests without this key are skipped. An entry joins operation and state with a
            // colon, so a play that carried abc is listed as play:abc.
            if (const CKtvVariant* p = params.GetFromMap("restoreState"))
                vec.push_back(request.strOperation + ":" + std::string(p->AsString()));
        }
        return vec;
    }
    int Requests(const char* pszOperation) const
    {
        int n = 0;
        // Compared with the recorded operation text, so the end of a round is counted as
        // finishGame.
        for (const auto& request : m_upGame->Provider()->Requests())
            n += request.strOperation == pszOperation ? 1 : 0;
        return n;
    }
    // From the win highlight of the current result through the end of its show (ticket or level-up).
    void PlayOutWin()
    {
        // Walks the states 9, 13 and 14. Each awaited object is asked for only after the step
        // before it has been handled, because the game moves on to the next one in that handler.
        ASSERT_EQ(m_upGame->GetCurrentGameState(), 9);
        ASSERT_NE(m_upGame->GetAwaitedWinHighlight(), nullptr);
        EXPECT_EQ(Ended(m_upGame->GetAwaitedWinHighlight()), 0);
        ASSERT_EQ(m_upGame->GetCurrentGameState(), 13);
        ASSERT_NE(m_upGame->GetAwaitedSpiralSlice(), nullptr);
        EXPECT_EQ(Ended(m_upGame->GetAwaitedSpiralSlice()), 0);
        ASSERT_EQ(m_upGame->GetCurrentGameState(), 14);
    }

    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
    std::shared_ptr<CMessageRecorder> m_spRecorder;
    std::string m_strDefinition;
    // Declared before the game, so it also outlives it if the fixture is destroyed without
    // TearDown having released the game.
    CZentrix21SettingsTable m_settings;
    std::unique_ptr<Wheel> m_upGame;
};

} // namespace ktvpokertest
