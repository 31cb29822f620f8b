// Registering n listeners of one event type on a fresh dispatcher, n = 1,000 and 10,000 (as the text fields of the
// open pages and tables each register one of the same type), each size's time printed as a growth per x10 against
// the goal of 11x, beside the bare baseline: the same n listeners pushed as weak entries into one vector under one
// lock. The listeners are made before the turn and the dispatcher (or the vector) goes after it, neither timed.

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "bench/PairedRatio.h"
#include "bench/support/BenchGrowth.h"
#include "framework/events/CEventDispatcher.h"

namespace {

using namespace libzarn;

void RegisterListeners(benchmark::State& state)
{
    const size_t nListeners = static_cast<size_t>(state.range(0));
    std::vector<std::shared_ptr<CEventListener>> vecListeners;
    vecListeners.reserve(nListeners);
    for (size_t i = 0; i < nListeners; ++i)
        vecListeners.push_back(CEventListener::Create("fontSubstitutionChanged", [](IEvent*) {}));
    std::unique_ptr<CEventDispatcher> spDispatcher = std::make_unique<CEventDispatcher>();
    std::mutex mtxBare;
    CEventDispatcher::ListenerVector vecBare;
    bool bAllRegistered = true;
    bool bSubjectRan = false;
    ktvbench::RunPaired(
        state,
        [&] {
            for (const auto& spListener : vecListeners)
                spDispatcher->AddEventListener(spListener);
            bSubjectRan = true;
        },
        [&] {
            std::lock_guard<std::mutex> lock(mtxBare);
            for (const auto& spListener : vecListeners)
                vecBare.push_back(spListener);
        },
        [&] {
            if (std::exchange(bSubjectRan, false)) {
                bAllRegistered = bAllRegistered && spDispatcher->HasEventListener("fontSubstitutionChanged");
                spDispatcher = std::make_unique<CEventDispatcher>();
            } else {
                CEventDispatcher::ListenerVector().swap(vecBare);
            }
        });
    if (!bAllRegistered)
        state.SkipWithError("a turn registered nobody");
}

} // namespace

int main(int argc, char** argv)
{
    // Shared pointers count atomically from the start, as in the client.
    std::thread([] {}).join();
    benchmark::RegisterBenchmark("listeners/register_one_type", RegisterListeners)
        ->Arg(1000)
        ->Arg(10000)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return ktvbench::RunAndReportGrowth(argc, argv, 11.0);
}
