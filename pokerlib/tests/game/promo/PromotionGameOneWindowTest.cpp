// The test game in the one window, the one-window manager started on the headless root window: its preloader
// lies just above the manager's work stage while it loads, as does its auxiliary stage, and the game stages come
// down to their own order once the layouts are made.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/tests/game/promo/support/CTestPromotionGame.h"
#include "pokerlib/tests/game/promo/support/TestPromotionGameDefinition.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowModeSuite.h"

namespace ktvpokertest {
namespace {

class PromotionGameOneWindowTest : public OneWindowModeSuite {
protected:
    void TearDown() override
    {
        m_upGame.reset();
        if (m_pStage)
            Root()->RemoveStage(m_pStage);
        EXPECT_TRUE(DrainWindowMessages(Root()));
        CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(nullptr);
        OneWindowModeSuite::TearDown();
        CKtvPokerLibApplicationFactory::Reset();
    }

    libzarn::CStage* m_pStage = nullptr;
    std::unique_ptr<CTestPromotionGame> m_upGame;
};

TEST_F(PromotionGameOneWindowTest, TheGameLoadsJustAboveTheWorkStageAndItsAuxiliaryStageStaysThere)
{
    ASSERT_TRUE(Make());
    CKtvPokerLibApplicationFactory::SetAppOneWindowModeManagerQuery(
        [this]() -> std::shared_ptr<ktvpokerlib::IKtvPokerAppOneWindowModeManager> { return m_spManager; });
    const int32_t nWork = m_spManager->GetWorkStageZOrder();
    ASSERT_GE(nWork, 0);
    // The auxiliary stage asks for the work stage's order + 1 in the one window (3 otherwise).
    std::string strWithAux = TestPromotionGameDefinitionText(R"({"stageTypeAuxPrefix": "stageTypeAux"})");
    strWithAux.insert(strWithAux.rfind('}'),
                      R"(, "stageTypeAuxLandscape": [{"type": "group", "id": "auxOnly", "width": 10, "height": 10}])");
    m_pStage = dynamic_cast<libzarn::CStage*>(Root()->CreateWindowStage());
    ASSERT_NE(m_pStage, nullptr);
    m_upGame = std::make_unique<CTestPromotionGame>(WriteTestPromotionGameDefinition("one-window", strWithAux));
    ktvpokerlib::SPromotionGameModuleInitData record{"testgame", 9401};
    ASSERT_TRUE(m_upGame->Initialize(m_pStage, &record));
    CKtvVariant params;
    ktvpokerlib::dbread::ParseJsonText(R"({"promoGameData": {"tier": 1}})", params);
    ASSERT_TRUE(m_upGame->Load({}, &params));
    EXPECT_EQ(m_pStage->GetLocalZOrder(), nWork + 1) << "the preloader lies just above the work stage";
    for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                    ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
        m_upGame->OnMessage(m_pStage, nId, CKtvVariant());
    ASSERT_FALSE(m_upGame->IsLoading());
    ASSERT_NE(m_upGame->GetAuxStage(), nullptr);
    EXPECT_EQ(m_upGame->GetAuxStage()->GetLocalZOrder(), nWork + 1);
    EXPECT_NE(m_upGame->GetAuxStage()->GetDisplayObject(std::string("auxOnly")), nullptr);
    EXPECT_EQ(m_pStage->GetLocalZOrder(), 1) << "the game stage takes its own order once laid out";
}

} // namespace
} // namespace ktvpokertest
