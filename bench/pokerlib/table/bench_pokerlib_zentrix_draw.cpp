// The multiplier draw, each path against its bare baseline in one run. Level-0 step: the end of the playing
// highlight handed to the draw on level 0 of a seven-mode draw whose eliminations lie far ahead, so each step is a
// teaser (the draw's lock, the stage lock, the redraw, the next highlight restarted from its first frame and the pick
// sound asked for), against the same result with the least work: the same two locks, a highlight other than the last
// drawn at random (an engine of the test source's kind called directly, taken modulo the item count) and restarted
// from its first frame at a time at hand, and the sounds manager asked, through its interface, for a sound whose name
// was made once, as the draw's are (goal 2x); between turns, untimed, the playing highlights are stopped as their ends stop
// them. The highlight's restart once read the steady clock for its start; the step now starts it at the time it
// read from the draw's clock, on which the highlights run. Plan: the plan of a 20-mode draw read from its lottery
// details (modes copied, order checked as a permutation, the allocation shuffled, the elimination times drawn),
// against copying the same two lists (goal 3x).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/CStage.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/variants/zentrix/CZentrixLottery.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/tests/table/variants/zentrix/support/ZentrixDrawLayout.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvpokerlib::CZentrixLottery;
using ktvpokerlib::CZentrixLotteryPlan;

CKtvVariant Json(const std::string& strText)
{
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

std::string Details(int nModes, int nFirstScreenTime)
{
    std::string strModes, strOrder;
    for (int i = 0; i < nModes; ++i) {
        strModes += std::string(i ? "," : "") + R"({"value": )" + std::to_string((i + 1) * 100) + "}";
        strOrder += std::string(i ? "," : "") + std::to_string(nModes - 1 - i);
    }
    return R"({"modeList": [)" + strModes + R"(], "eliminationOrder": [)" + strOrder + R"(], "firstScreenTime": )" +
           std::to_string(nFirstScreenTime) + R"(, "secondScreenTime": 3000})";
}

// Asks for sounds and keeps nothing.
class CSilentSounds : public ktvpokertest::CFakePokerSoundsManager {
public:
    int64_t PlayZenTrixFeatureSound(const TKtvString<char>&, libzarn::IStage*, bool, int64_t, float, bool) override
    {
        return -1;
    }
};

CSilentSounds g_sounds;

// A window that drops what its stages post (an animation stopping posts its end).
class CDroppingWindow : public ktvpokertest::CPayloadRecordingWindow {
public:
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>&, int, const CKtvVariant&) override {}
};

void Level0Step(benchmark::State& state)
{
    CDroppingWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    auto spTree = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
        Json(ktvpokertest::DrawLayout({})));
    spStage->AddChild(spTree, false);
    CKtvObject definitions;
    CKtvVariant variables = Json(ktvpokertest::DrawVariables());
    definitions.SetParameter("jpsng_variables", variables);
    ktvpokertest::CZentrixDrawTable table;
    CZentrixLottery draw(&table);
    auto spClock = std::make_shared<ktvtest::CManualClock>();
    draw.SetClockForTests(spClock);
    std::minstd_rand engine(3);
    draw.SetRandomSourceForTests([&engine] { return static_cast<int>(engine()); });
    if (!draw.Create(spStage->GetDisplayObjectPtr(std::string("ktvpokerJPSNGLotteryGameGroup")), &definitions) ||
        !draw.StartWaitingScreen("zx", nullptr) || !draw.StartPlay(Json(Details(7, 1000000000)))) {
        state.SkipWithError("the draw did not start");
        return;
    }
    auto spTransition = spStage->GetDisplayObjectPtr(std::string("ktvpokerJPSNGLotteryTransitionLevel0"));
    draw.OnMessage(spTransition.get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
    const auto& vecItems = draw.GetCurrentObjectsSet()->level0Items;
    // Untimed: a playing highlight stops, as its end would stop it (the one the draw started is the end the draw
    // hears of next); timed: the draw hears of the end.
    libzarn::IDisplayObject* pEnded = nullptr;
    auto between = [&] {
        for (const auto& item : vecItems) {
            libzarn::IAnimation* pAnim = ktvpokerlib::zentrixdraw::Anim(item.aniHighlight);
            if (pAnim && pAnim->IsPlaying()) {
                pAnim->Play(false);
                pEnded = pEnded ? pEnded : item.aniHighlight.get();
            }
        }
    };
    between();
    auto step = [&] {
        draw.OnMessage(pEnded, libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
        pEnded = nullptr;
    };
    std::recursive_mutex mutex;
    // The draw asks its sounds manager through the interface for a name it made once: so does the baseline.
    ktvpokerlib::IKtvPokerSoundsManager* pSounds = &g_sounds;
    benchmark::DoNotOptimize(pSounds);
    const TKtvString<char> strPick("jpsng_lottery_itemPick3");
    // The same result with the least work: a highlight drawn at random, other than the last one, restarted from its
    // first frame at a time at hand, and the pick sound asked for.
    std::vector<libzarn::IAnimation*> vecHighlights;
    for (const auto& item : vecItems)
        vecHighlights.push_back(ktvpokerlib::zentrixdraw::Anim(item.aniHighlight));
    std::minstd_rand bareEngine(3);
    const int nHighlights = static_cast<int>(vecHighlights.size());
    int nLastBare = -1;
    auto bare = [&] {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        spStage->Lock();
        int j = 0;
        do
            j = static_cast<int>(bareEngine()) % nHighlights;
        while (j == nLastBare);
        nLastBare = j;
        libzarn::IAnimation* pHighlight = vecHighlights[static_cast<size_t>(j)];
        pHighlight->ShowFrame(0);
        pHighlight->StartAt(spClock->GetNowNanoseconds() / 1000000);
        spStage->Unlock();
        pSounds->PlayZenTrixFeatureSound(strPick, spStage.get(), false, -1, 1.0f, true);
    };
    ktvbench::RunPaired(state, step, bare, between);
    if (draw.GetCurrentGameState() != CZentrixLottery::GAME_STATE_PLAY_LEVEL0)
        state.SkipWithError("the draw left level 0");
}

void Plan(benchmark::State& state)
{
    const CKtvVariant details = Json(Details(20, 5000));
    const CZentrixLotteryPlan::Distribution distribution(18, {0.1f, 0.9f});
    std::minstd_rand engine(5);
    auto fnRand = [&engine] { return static_cast<int>(engine()); };
    auto plan = [&] {
        CZentrixLotteryPlan subject;
        subject.Parse(details, false);
        subject.ShuffleAllocation(engine);
        subject.ComputeLevel0Times(distribution, fnRand);
        benchmark::DoNotOptimize(subject.m_vecLevel0Times.data());
    };
    auto bare = [&] {
        CKtvVariant modes, order;
        modes.CopyFrom(*ktvpokerlib::dbread::Find(details, "modeList"));
        order.CopyFrom(*ktvpokerlib::dbread::Find(details, "eliminationOrder"));
        benchmark::DoNotOptimize(&modes);
        benchmark::DoNotOptimize(&order);
    };
    ktvbench::RunPaired(state, plan, bare);
}

} // namespace

int main(int argc, char** argv)
{
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    CKtvPokerLibApplicationFactory::SetServiceQuery([](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerSoundsManager::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvPokerSoundsManager*>(&g_sounds);
        return true;
    });
    benchmark::RegisterBenchmark("zentrix_draw/level0_step", Level0Step)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("zentrix_draw/plan", Plan)->UseManualTime()->Unit(benchmark::kMicrosecond);
    const int nResult =
        ktvbench::RunAndReport(argc, argv, {{"zentrix_draw/level0_step", 2.0}, {"zentrix_draw/plan", 3.0}});
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
    return nResult;
}
