// The wheel game's hot paths on the headless framework, each against its bare baseline in the same run: a spin's
// timeline with four battles built as keys (no play) against copying as many key maps with a shifted time; showing
// a tier on the wheel (forced) against a text and a colour set on both prize lines of its six sectors. The bare side
// once set the main line alone, while a tier's switch must write both lines of every sector to show its frame: it
// did less than the switch must, and now writes what the switch writes.
// Against the bare side that wrote the main line alone, the switch sat at its goal (1.97-2.06x, medians of three,
// pinned and not, under load): its profile (one core, the switch 58 % of samples, the bare side 30 %) gave both
// prize lines' texts and colours on six sectors 39 (their SetText 18, the colours' shader pick and vertex colour 6,
// the invalidations 3), the running lights' check that they stand still on their first frame 5, the 36 lights'
// alpha checks 4, the cover's texture 3. Against both lines: 1.17-1.18x pinned at load 5-8. The prize names are
// lent to the split, no longer copied. Seen, not removed: the running lights' check could be skipped while the game
// knows it left them at rest, but only the framework knows when an animation moves.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/game/promo/support/CTestZentrix21Game.h"
#include "pokerlib/tests/game/promo/support/Zentrix21TestDefinition.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"

namespace {

using Wheel = ktvpokertest::CTestZentrix21Game;
constexpr const char* SPIN_NAME = "SpinTimelineFourBattles";
constexpr const char* TIER_NAME = "SwitchTierOnWheel";

CKtvVariant Json(const std::string& str)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(str.c_str(), value);
    return value;
}

// Beside the program, in the build folder.
std::string DefinitionPath()
{
    static const std::string s_str = [] {
        const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                           ("wheel-bench-" + std::to_string(getpid()) + ".def");
        std::ofstream(file, std::ios::trunc) << ktvpokertest::Zentrix21TestDefinitionText();
        return file.string();
    }();
    return s_str;
}

// The wheel started, logged in and given a play answer: a round in play.
struct SWheelInPlay {
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    libzarn::CStage* pStage = pWindow ? dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage()) : nullptr;
    std::unique_ptr<Wheel> upGame = std::make_unique<Wheel>(DefinitionPath());
    SWheelInPlay()
    {
        ktvpokerlib::SPromotionGameModuleInitData record{"zentrix21", 501};
        CKtvVariant params = Json(R"({"promoGameData": {"tier": 0}})");
        if (!pStage || !upGame->Initialize(pStage, &record) || !upGame->Load({}, &params)) {
            upGame.reset();
            return;
        }
        for (int nId : {112192, 112193, 112194, 112195, 112196})
            upGame->OnMessage(pStage, nId, CKtvVariant());
        const bool bLogin = upGame->Handle(Json(R"({"tags": ["login", "ok"], "payLoad": {"gameId": "zentrix21",
            "tokensAvailable": [1, 1, 1], "prizeTable": [["a\nb", "c", "d", "e", "f", "g"], [], []]}})")) == 0;
        upGame->ForceStates(5, 6);
        const bool bPlay = upGame->Handle(Json(R"({"tags": ["play", "ok"], "payLoad": {"gameId": "zentrix21",
            "tier": 0, "result": [4]}})")) == 0;
        if (!bLogin || !bPlay)
            upGame.reset();
    }
    ~SWheelInPlay()
    {
        upGame.reset();
        if (pStage)
            pWindow->RemoveStage(pStage);
    }
};

void SpinTimeline(benchmark::State& state)
{
    SWheelInPlay wheel;
    if (!wheel.upGame) {
        state.SkipWithError("the wheel does not start");
        return;
    }
    Wheel& game = *wheel.upGame;
    game.SetDraws(1, 1, 0, 3000, 4);
    game.PrepareAndStartSpinAnimations(false, false);
    size_t nKeys = 0;
    const auto& keys = game.GetLastSpinKeys();
    for (const auto* pLists : {&keys.vecHighlight, &keys.vecEdges, &keys.vecRunning, &keys.vecRunning2})
        for (const auto& list : *pLists)
            nKeys += list.size();
    const auto spKey = std::make_shared<CKtvVariant>(Json(R"({"time": 0, "alpha": 1})"));
    ktvbench::RunPaired(
        state, [&] { game.PrepareAndStartSpinAnimations(false, false); },
        [&] {
            std::vector<std::shared_ptr<CKtvVariant>> vecList;
            vecList.reserve(nKeys);
            for (size_t i = 0; i < nKeys; ++i) {
                auto spCopy = std::make_shared<CKtvVariant>(spKey->AsMap());
                spCopy->AsMap()["time"] = std::make_shared<CKtvVariant>(double(i));
                vecList.push_back(std::move(spCopy));
            }
            benchmark::DoNotOptimize(vecList);
        });
    state.counters["keys"] = double(nKeys);
}

void SwitchTier(benchmark::State& state)
{
    SWheelInPlay wheel;
    if (!wheel.upGame || !wheel.upGame->GetCurrentGameStageRecord()) {
        state.SkipWithError("the wheel does not start");
        return;
    }
    Wheel& game = *wheel.upGame;
    const auto& vecSectors = game.GetCurrentGameStageRecord()->vecSectors;
    int nTurn = 0;
    ktvbench::RunPaired(
        state, [&] { game.SwitchTearOnWheel(++nTurn % 3, true); },
        [&] {
            const TKtvString<char> strText = (++nTurn % 3) ? "a" : "c";
            wheel.pStage->Lock();
            for (const auto& sector : vecSectors)
                for (libzarn::CTextField* pText : {sector.textMain.pTextField, sector.textRest.pTextField})
                    if (pText) {
                        pText->SetText(strText);
                        pText->SetColor(libzarn::SColor(0xFF00FF00u + unsigned(nTurn % 3)));
                    }
            wheel.pStage->Unlock();
        });
}

} // namespace

BENCHMARK(SpinTimeline)->Name(SPIN_NAME)->UseManualTime();
BENCHMARK(SwitchTier)->Name(TIER_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    const int nResult = ktvbench::RunAndReport(argc, argv, {{SPIN_NAME, 2.0}, {TIER_NAME, 2.0}});
    std::error_code error;
    std::filesystem::remove(DefinitionPath(), error);
    return nResult;
}
