// The pick-a-card game's countdown tick on the headless framework (a round in play, server time frozen, so that the
// tick sends no request) against its bare baseline in the same run: formatting the time with snprintf, writing the
// four digit cells and setting the two info texts directly.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/tests/game/promo/support/CTestBonusTimeGame.h"
#include "pokerlib/tests/game/promo/support/TestBonusTimeGameDefinition.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

// Times one game's countdown update in turn with hand-written writes to the layout set of that
// same game. The main function brings up the headless framework, makes sure the digit cell type is
// registered, sets a request sink and freezes the clock before a benchmark runs. CountdownTick
// then starts the game on a new stage and hands both sides to RunPaired. The definition file is
// written on first use and removed after the report.
constexpr const char* TICK_NAME = "CountdownTick";
constexpr int64_t NOW = 1800000000;

class CBenchGame : public ktvpokertest::CTestBonusTimeGame {
public:
    using CTestBonusTimeGame::CTestBonusTimeGame;
    // Brings the game to a running pick-card round: initialize, load, the five loading messages in
    // turn, the login data, then the round's own fields. False means that a step failed or that
    // the layout has no four digit cells.
    bool StartUp(libzarn::CStage* pStage)
    {
        ktvpokerlib::SPromotionGameModuleInitData record{"bonustime", 510};
        CKtvVariant params;
        if (!Initialize(pStage, &record) || !Load({}, &params))
            return false;
        for (int nId : {ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LOADED, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED,
                        ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED})
            OnMessage(m_pMainStage, nId, CKtvVariant());
        CKtvVariant login;
        ktvpokerlib::dbread::ParseJsonText(R"({"tags":["login","ok"],"payLoad":{"token":"B","timeDecision":90,
            "maxPlayerCards":5,"prizes":[[1,1],[2,2],[3,3]]}})", login);
        GetBonusTimeStorage()->Parse(login);
        // The round counts down: the first tick stores the restore state and starts the idle animation.
        m_nCurrentGameState = STATE_PICK_CARD;
        m_nDecisionSeconds = 90;
        // With the clock fixed at NOW, 15 of the 90 seconds have passed and 75 remain, the value
        // the bare side formats.
        m_nCountdownStart = NOW - 15;
        UpdatePickCardTimeLeft();
        // The bare side indexes cells 0 to 3 and uses the set unchecked, so both are checked here.
        return GetLayoutStageSet() && GetLayoutStageSet()->vecDigits.size() == 4;
    }
};

std::string DefinitionPath()
{
    // The static initializer runs once, so later calls return the same path without writing again;
    // the process id keeps parallel runs apart.
    static const std::string s_str = [] {
        const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                           ("pickcard-bench-" + std::to_string(getpid()) + ".def");
        std::ofstream(file, std::ios::trunc) << ktvpokertest::TestBonusTimeGameDefinitionText();
        return file.string();
    }();
    return s_str;
}

void CountdownTick(benchmark::State& state)
{
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    auto* pStage = pWindow ? dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage()) : nullptr;
    ktvpokertest::CFakeBonusTimeItem item;
    auto upGame = std::make_unique<CBenchGame>(&item, DefinitionPath());
    if (!pStage || !upGame->StartUp(pStage)) {
        // SkipWithError only marks the run as failed, so the return must follow it.
        state.SkipWithError("the game does not start");
        return;
    }
    auto* pSet = upGame->GetLayoutStageSet();
    libzarn::IStage* pLayout = upGame->GetActiveLayoutStageByCurrentOrientation();
    int nSeconds = 75;
    ktvbench::RunPaired(
        state, [&] { upGame->UpdatePickCardTimeLeft(); },
        [&] {
            // One lock on the active layout stage covers all six writes and ends with the lambda.
            ktvpokerlib::CKtvStageLock lock(pLayout);
            char szText[16];
            // 75 seconds give 75 / 60 = 1 and 75 % 60 = 15, hence "0115", one character for each
            // cell.
            std::snprintf(szText, sizeof(szText), "%02d%02d", nSeconds / 60, nSeconds % 60);
            for (size_t i = 0; i < 4; ++i)
                pSet->vecDigits[i]->SetDigit(szText[i], true);
            pSet->pPickCardTitle->SetTextLangId("bonustime.promoGame.infoTitle");
            pSet->pPickCardDescription->SetTextLangId("bonustime.promoGame.infoDescription");
        });
    // The game goes before the stage it was initialized on.
    upGame.reset();
    pWindow->RemoveStage(pStage);
}

} // namespace

BENCHMARK(CountdownTick)->Name(TICK_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    // The check keeps an existing registration from being made a second time.
    if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
        pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    // The sink answers true and drops what it is given, so requests routed to it go no further.
    pokerapi::helpers::SetRequestSink([](const CKtvObject&, const TKtvString<char>&, bool) { return true; });
    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
    const int nResult = ktvbench::RunAndReport(argc, argv, {{TICK_NAME, 1.5}});
    std::error_code error;
    // The error_code overload reports a failed removal without throwing, so the benchmark's result
    // is still returned.
    std::filesystem::remove(DefinitionPath(), error);
    return nResult;
}
