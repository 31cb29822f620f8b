#pragma once
// The pick-a-card game for tests: a bonus-time item with a fixed theme, and the game on a definition file of the
// test's, with the texts of a localizer of its own, the random seed seam, and the timer tick, end messages and
// server answers handed in on the caller's thread.

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/bonustime/CBonusTimePromotionGame.h"
#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"

namespace ktvpokertest {

class CFakeBonusTimeItem : public ktvpokerlib::IBonusTimePromotionProviderItem {
public:
    TKtvString<char> GetTheme() override { return "Gold"; }
};

class CTestBonusTimeGame : public ketra_bonustime::CBonusTimePromotionGame {
public:
    using Game = ketra_bonustime::CBonusTimePromotionGame;

    CTestBonusTimeGame(ktvpokerlib::IBonusTimePromotionProviderItem* pItem, const std::string& strPath) : Game(pItem)
    {
        m_strDefinitionFilePath = strPath;
    }
    using Game::ScaledResumeFrame;
    using Game::SetRandomSeed;
    // The texts of the test's own localizer instead of the default one.
    bool CreateGameLangLocalizer() override
    {
        m_pGameLangLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(TEST_LOCALIZER);
        return true;
    }
    static constexpr const char* TEST_LOCALIZER = "bonustimeTestTexts";
    // The localizer with the win text and the second prize's name; false when it cannot be made.
    static bool CreateTestTexts()
    {
        libzarn::CLangLocalizer* pTexts = libzarn::CBoss::GetInstance()->CreateLangLocalizer(TEST_LOCALIZER);
        return pTexts && pTexts->LoadBuffer(R"({"bonustime.promoGame.winDescription": "You win {0}!",
            "bonustime.prize.11": "a gold bar"})", "en_US", true);
    }
    static void RemoveTestTexts() { libzarn::CBoss::GetInstance()->RemoveLangLocalizer(TEST_LOCALIZER); }
    libzarn::CStage* Stage() const { return m_pMainStage; }
    void Tick() { OnMessage(GetPickCardTimerObject(), libzarn::ZRM_STAGE_TIMER, CKtvVariant()); }
    void End(int nMessageId) { OnMessage(m_pMainStage, nMessageId, CKtvVariant()); }
    void Answer(const std::string& strJson)
    {
        CKtvVariant message;
        ktvpokerlib::dbread::ParseJsonText(strJson, message);
        HandlePromotionGameModuleMessage(message);
    }
};

} // namespace ktvpokertest
