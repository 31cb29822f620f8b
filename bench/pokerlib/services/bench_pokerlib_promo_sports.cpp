// The sports predictor's page reads and leg answers against bare baselines in one run: a page's reads under
// LockData (the legs count, a leg's prizes and the predictions of its 30 events) against bare copies of the same
// vectors (goal 1.5x); a "getLeg" answer of 30 events merged into the leg against a bare rebuild of the events from
// the same answer (2x). The two answers alternate, so each one changes the leg, and a changed leg is announced to
// every window (ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_LEG_RECEIVED, which wakes a window's sleeping message thread, a
// system call that on its own costs more than the rebuild): the bare rebuild makes the same broadcast, as without
// it it would leave out work any merge of a changed leg must do.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/services/promotions/providers/support/CSportsPredictorStepRunner.h"

namespace {

using SPrediction = ktvpokerlib::ISportsPredictorPromotionProviderItem::SPredictionData;

constexpr int READS_PER_TURN = 1000;
constexpr int ANSWERS_PER_TURN = 100;
constexpr int EVENTS = 30;

std::string LegPayload(int nSelection)
{
    std::string strEvents;
    for (int i = 0; i < EVENTS; ++i)
        strEvents += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(1000 + i) +
                     R"(, "confirmed": true, "selection": )" + std::to_string((i + nSelection) % 3) +
                     R"(, "result": -1, "eventTime": )" + std::to_string(1'800'003'600 + i * 60) +
                     R"(, "teams": [)" + std::to_string(i) + "," + std::to_string(i + 1) + "]}";
    return R"({"gameId": "sportspredictor", "campaignId": "c1", "leg": {"legno": 0, "predictions": [)" + strEvents +
           "]}}";
}

CKtvVariant Parsed(const std::string& strJson)
{
    CKtvVariant value;
    ktvpokerlib::dbread::ParseJsonText(strJson.c_str(), value);
    return value;
}

struct SSportsWorld {
    SSportsWorld()
    {
        const std::string strNow = std::to_string(ktvpokertest::CPromoGamesTestDatabase::NOW);
        runner.Run(Parsed(R"([{"tag": "promoInfo", "payLoad": {"sportspredictor": {"campaigns": [{"campaignId": "c1",
            "theme": "football", "visibleStartingTime": )" + strNow + R"(, "visibleEndingTime": 4102444800}]}}},
            {"tag": "getcampaigns", "payLoad": {"gameId": "sportspredictor", "campaigns": [{"campaignId": "c1",
             "type": 2, "legs": [{"legno": 0, "prizes": {"30": 500, "28": 100, "25": 20, "20": 5, "15": 1}},
             {"legno": 1}, {"legno": 2}]}]}}])"));
        runner.Provider().HandleGetLegMessage(answers[0]);
    }
    ktvpokertest::CSportsPredictorStepRunner runner{[](bool, const char*) {}};
    CKtvVariant answers[2] = {Parsed(LegPayload(0)), Parsed(LegPayload(1))};
};

void BM_PageReadsUnderLock(benchmark::State& state)
{
    SSportsWorld world;
    auto& provider = world.runner.Provider();
    const auto vecPrizes = provider.GetLegPrizes(0);
    std::vector<SPrediction> vecEvents;
    provider.GetLegPredictions(0, vecEvents);
    const std::vector<int> vecLegs(static_cast<size_t>(provider.GetLegsCount()));
    if (vecEvents.size() != EVENTS || vecPrizes.size() != 5) {
        state.SkipWithError("the leg is not loaded");
        return;
    }
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < READS_PER_TURN; ++i) {
                ktvpokerlib::CSportsPredictorDataLock hold(&provider);
                benchmark::DoNotOptimize(provider.GetLegsCount());
                auto vecCopy = provider.GetLegPrizes(0);
                benchmark::DoNotOptimize(vecCopy.data());
                std::vector<SPrediction> vecOut;
                provider.GetLegPredictions(0, vecOut);
                benchmark::DoNotOptimize(vecOut.data());
            }
        },
        [&] {
            for (int i = 0; i < READS_PER_TURN; ++i) {
                benchmark::DoNotOptimize(vecLegs.size());
                auto vecCopy = vecPrizes;
                benchmark::DoNotOptimize(vecCopy.data());
                std::vector<SPrediction> vecOut = vecEvents;
                benchmark::DoNotOptimize(vecOut.data());
            }
        });
}
BENCHMARK(BM_PageReadsUnderLock)->UseManualTime();

void BM_GetLegMerge30(benchmark::State& state)
{
    SSportsWorld world;
    auto& provider = world.runner.Provider();
    int nTurn = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < ANSWERS_PER_TURN; ++i)
                provider.HandleGetLegMessage(world.answers[++nTurn % 2]);
        },
        [&] {
            using namespace ktvpokerlib;
            for (int i = 0; i < ANSWERS_PER_TURN; ++i) {
                const CKtvVariant& payLoad = world.answers[++nTurn % 2];
                const CKtvVariant* pLeg = dbread::Find(payLoad, "leg");
                const CKtvVariant* pEvents = pLeg ? dbread::Find(*pLeg, "predictions") : nullptr;
                std::vector<SPrediction> vecNew;
                for (const auto& spEvent : pEvents->AsVector()) {
                    SPrediction event;
                    event.id = dbread::UInt64(dbread::Find(*spEvent, "id"));
                    event.confirmed = dbread::Bool(dbread::Find(*spEvent, "confirmed"));
                    event.result = dbread::Int(dbread::Find(*spEvent, "result"), -1);
                    event.selection = dbread::Int(dbread::Find(*spEvent, "selection"), -1);
                    event.eventTime = dbread::UInt64(dbread::Find(*spEvent, "eventTime"));
                    const CKtvVariant* pTeams = dbread::Find(*spEvent, "teams");
                    for (size_t t = 0; t < dbread::VectorSize(pTeams); ++t)
                        event.teams.push_back(dbread::Int(dbread::At(*pTeams, t)));
                    vecNew.push_back(std::move(event));
                }
                benchmark::DoNotOptimize(vecNew.data());
                libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(
                    ISportsPredictorPromotionProviderItem::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_LEG_RECEIVED,
                    CKtvVariant(dbread::Int(dbread::Find(*pLeg, "legno"))));
            }
        });
}
BENCHMARK(BM_GetLegMerge30)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv, {{"BM_PageReadsUnderLock", 1.5}, {"BM_GetLegMerge30", 2.0}});
}
