// The levelled table's scenes. BM_Vortan20BigPotRandomTweens: building the random keys of one big pot rule over
// 3000 ms at 50 ms steps (61 keys, each a map of time and value drawn from the engine) against copying the same
// number of fixed key frames of the same shape (goal 2x).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/table/variants/vortan20/CVortan20TableBigPotPostFlopScene.h"

namespace {

using Scene = ktvpokerlib::CVortan20TableBigPotPostFlopScene;

void BM_Vortan20BigPotRandomTweens(benchmark::State& state)
{
    const Scene::__SScenarioAnimationRandomTweenRecord__ rule{"x", -3.0, 3.0, 50, true, false};
    Scene::Engine engine(17);
    std::vector<std::shared_ptr<CKtvVariant>> vecFixed;
    Scene::BuildRandomKeys(rule, 0, 3000, 0.0, false, 0.0, engine, vecFixed);
    std::vector<std::shared_ptr<CKtvVariant>> vecKeys;
    vecKeys.reserve(vecFixed.size());
    ktvbench::RunPaired(
        state,
        [&] {
            vecKeys.clear();
            Scene::BuildRandomKeys(rule, 0, 3000, 0.0, false, 0.0, engine, vecKeys);
            benchmark::DoNotOptimize(vecKeys.data());
        },
        [&] {
            vecKeys.clear();
            for (const auto& spKey : vecFixed)
                vecKeys.push_back(std::make_shared<CKtvVariant>(*spKey));
            benchmark::DoNotOptimize(vecKeys.data());
        });
}
BENCHMARK(BM_Vortan20BigPotRandomTweens)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_Vortan20BigPotRandomTweens", 2.0}});
}
