// The extra-multiplier round's two repeated paths against bare baselines in the same run: the colour blink a result
// plays, built for twenty modes and a 6000 ms intro and put on the current tile, against copying the same number of
// key frames onto that tile (goal 2x); one tick of the 250 ms countdown, against a bare FormatTimeLeft and SetText of
// the same text field (goal 1.3x). Of the blink's cost beyond the copies, the random device it must open, read and
// close for every blink is about 2.2 us of the 13 us it took when the engine still seeded and twisted all 624 state
// words for its single draw (about 4 us); the engine now computes only the words its draws read.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/table/variants/zentrix/CZentrixExtraFeatureLottery.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"
#include "pokerlib/tests/table/variants/zentrix/support/ZentrixDrawLayout.h"
#include "pokerlib/tests/table/variants/zentrix/support/ZentrixExtraLayout.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Round = ktvpokerlib::CZentrixExtraFeatureLottery;
constexpr int64_t NOW = 1'800'000'000;
constexpr int MODES = 20;

CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

std::string Details(int nTimes)
{
    std::string strModes, strOrder;
    for (int i = 0; i < MODES; ++i) {
        strModes += std::string(i ? "," : "") + R"({"value": )" + std::to_string((i + 1) * 100) + "}";
        strOrder += std::string(i ? "," : "") + std::to_string((i * 7) % MODES);
    }
    return R"({"modeList": [)" + strModes + R"(], "eliminationOrder": [)" + strOrder +
           R"(], "extraAvailable": true, "extraScreenTime": 30, "maximumExtraTimes": 3,
              "maximumExtraMultiplier": 50, "totalIntroTime": 6000, "extraTimes": )" +
           std::to_string(nTimes) + "}";
}

// A round on a stage, its first extra round bought and its result in, the current tile's scale ended.
struct SRoundRig {
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(1000, 600)};
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    ktvpokertest::CZentrixDrawTable table;
    CKtvObject definitions;
    std::unique_ptr<Round> upRound;

    bool Build()
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        if (!pBoss->GetDisplayObjectsCreator())
            pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        if (!pBoss->GetDisplayObjectsCreator()->IsObjectRegisteredByType(ktvpokerlib::CCheckBox2::TYPE_NAME))
            pBoss->GetDisplayObjectsCreator()->Register(ktvpokerlib::CCheckBox2::TYPE_NAME,
                                                        ktvpokerlib::CCheckBox2::CreateWithInit);
        spStage->AddChild(pBoss->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                              Json(ktvpokertest::ExtraRoundLayout(4))),
                          false);
        definitions.SetParameter("xrConfig", Json(ktvpokertest::EXTRA_ROUND_CONFIG));
        definitions.SetParameter("xrDraw", Json(ktvpokertest::EXTRA_ROUND_DRAW_CONFIG));
        ktvpokerlib::IKtvPokerTable::CPokerTableParameters params;
        params.m_strInstance = "zx";
        table.Initialize(nullptr, &params);
        upRound = std::make_unique<Round>(&table);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        const CKtvVariant details = Json(Details(0));
        if (!upRound->Create(spStage->GetDisplayObjectPtr(std::string("xr")), &definitions) ||
            !upRound->PreparePossibleRun(details) || !upRound->StartFeature(details))
            return false;
        upRound->OnMessage(spStage->GetDisplayObjectPtr(std::string("xrButtonBuyIn")).get(), libzarn::ZRM_LCLICK_END,
                           CKtvVariant());
        CKtvVariant payload = Json(R"({"type": "jpsngextra", "instance": "zx"})");
        payload.AddToMap("lotteryDetails", Json(Details(1)));
        upRound->HandleTableEvent(payload, "notify", "tour");
        return upRound->GetCurrentState() == Round::STATE_PLAYING_ROUND;
    }
};

void BM_BlinkColorAnimation(benchmark::State& state)
{
    SRoundRig rig;
    if (!rig.Build()) {
        state.SkipWithError("the round does not reach its result");
        return;
    }
    Round& round = *rig.upRound;
    round.PrepareBlinkColorAnimation();
    const Round::VariantList frames = round.GetBlinkKeyFrames();
    libzarn::ITweenAnimation* pTween =
        ktvpokerlib::zentrixdraw::Tween(round.GetCurrentSet()->tiles[1].colorAnimation);
    if (frames.empty() || !pTween) {
        state.SkipWithError("no blink");
        return;
    }
    ktvbench::RunPaired(
        state, [&] { round.PrepareBlinkColorAnimation(); },
        [&] {
            Round::VariantList copies;
            copies.reserve(frames.size());
            for (const auto& spFrame : frames) {
                auto spCopy = std::make_shared<CKtvVariant>();
                spCopy->CopyFrom(*spFrame);
                copies.push_back(std::move(spCopy));
            }
            pTween->ReplaceTweensFromDef(copies);
        });
    state.counters["key_frames"] = static_cast<double>(frames.size());
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}
BENCHMARK(BM_BlinkColorAnimation)->UseManualTime();

void BM_CountdownTick(benchmark::State& state)
{
    SRoundRig rig;
    if (!rig.Build()) {
        state.SkipWithError("the round does not reach its result");
        return;
    }
    Round& round = *rig.upRound;
    libzarn::ITextField* pText = ktvpokerlib::zentrixdraw::Text(round.GetCurrentSet()->timeLeftText);
    if (!pText) {
        state.SkipWithError("no countdown text");
        return;
    }
    int64_t nTick = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + (++nTick % 29));
            round.UpdateTimeLeftText();
        },
        [&] {
            ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + (++nTick % 29));
            pText->SetText(ktvpokerlib::CDateTimeUtil::FormatTimeLeft(30 - nTick % 29, false, true));
        });
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}
BENCHMARK(BM_CountdownTick)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_BlinkColorAnimation", 2.0}, {"BM_CountdownTick", 1.3}});
}
