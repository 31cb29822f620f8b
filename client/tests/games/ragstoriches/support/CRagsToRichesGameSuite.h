#pragma once
// The rags-to-riches game's test fixture: a headless window stage, the game started through its loading messages
// and a login answer, the messages it posted handed back to it, and the requests it made.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <utility>
#include <string>
#include <vector>

#include "client/tests/games/ragstoriches/support/CTestRagsToRichesGame.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"

namespace ktvpokertest {

// The ends of animations posted to the window, with the object that ended.
class CAnimationStopRecorder : public libzarn::IWindowMessageCallback {
public:
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&) override
    {
        if (nId == libzarn::ZRM_ANIMATION_STOPPED && pTarget) {
            std::lock_guard lock(m_mutex);
            m_vecTargets.push_back(pTarget);
        }
        return -1;
    }
    std::vector<libzarn::IDisplayObject*> Take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_vecTargets, {});
    }

private:
    std::mutex m_mutex;
    std::vector<libzarn::IDisplayObject*> m_vecTargets;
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
        m_pWindow->RegisterWindowMessageCallback(m_spStops);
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
        m_pWindow->UnregisterWindowMessageCallback(m_spStops);
        CKtvPokerLibApplicationFactory::Reset();
    }
    // strDefinitionText: the module definition (empty: the tests' usual one).
    void Create(const std::string& strDefinitionText = "")
    {
        m_upGame.reset();
        // The ends a former game's objects posted name objects that are gone.
        EXPECT_TRUE(DrainWindowMessages(m_pWindow));
        m_spStops->Take();
        static int s_nDefinitions = 0;
        m_strDefinition = WriteTestPromotionGameDefinition(
            "ragstoriches-" + std::to_string(++s_nDefinitions),
            strDefinitionText.empty() ? RagsToRichesTestDefinitionText() : strDefinitionText);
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
        m_spStops->Take();
        m_upGame->Handle(login);
    }
    // The game's own messages (328192 to 328196) it posted since the last call, handed back to it in order, until
    // it posts no more; then the animation ends posted by objects themselves (4096 in the list).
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
            const std::vector<libzarn::IDisplayObject*> vecStops = m_spStops->Take();
            if (vecOwn.empty() && vecStops.empty())
                break;
            for (const auto& message : vecOwn) {
                vecDelivered.push_back(message.id);
                m_upGame->OnMessage(m_pStage, message.id, message.payload);
            }
            for (libzarn::IDisplayObject* pTarget : vecStops) {
                vecDelivered.push_back(libzarn::ZRM_ANIMATION_STOPPED);
                m_upGame->OnMessage(pTarget, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
            }
        }
        return vecDelivered;
    }
    // The end of an object's animation, as the object reports it.
    int Stop(libzarn::IDisplayObject* pObject)
    {
        return m_upGame->OnMessage(pObject, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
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
    std::shared_ptr<CAnimationStopRecorder> m_spStops = std::make_shared<CAnimationStopRecorder>();
    std::string m_strDefinition;
    CRagsSettingsTable m_settings;
    std::unique_ptr<CTestRagsToRichesGame> m_upGame;
};

} // namespace ktvpokertest
