// The web view service's frame pump with the engine ready, 4 registered engine views and 16 commands queued per
// frame for live display objects, on an engine whose update does nothing, against a bare loop that runs the same 16
// commands, each run of them for one target while it holds that target ("x_bare", goal 2x): the pump's own cost (its
// three locks, the engine views' notification and the release of the commands it ran) must stay small beside the
// commands it runs. A command runs only while its target lives, held through the command, so the bare loop takes
// each target's hold too, let go once the next target is taken as the pump does; the loop that only called the 16
// functions did less than the pump must do for the same result, and read 4.3-4.9x (load 11-14), 5.09x in the quiet
// run, almost all of it the 16 holds' atomic compare-and-swaps (80 % of the command walk's samples). Against the fair
// loop the pump reads 1.25x pinned and unpinned (load 8-17). The same frame from 4 web views (commands in a row share
// their view's hold, as the bare loop's runs do) is printed beside it, informational: 1.7x.

#include <functional>
#include <memory>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/services/webview/cef/CKetraWebViewService.h"

namespace {

constexpr int kCommands = 16;
constexpr int kViews = 4;

class CIdleEngine : public KetraGaming::CEFEngine::IKetraCEFEngine {
public:
    void Update() override {}
    void Destroy() override {}
    void CreateBrowser(const KetraGaming::CEFBrowser::SCEFBrowserInfo&, const TKtvString<char>&,
                       KetraGaming::CEFBrowser::IKetraCEFBrowserListener*) override
    {
    }
};

class CBenchWebViewService : public ktvpokerlib::CKetraWebViewService {
protected:
    bool CreateServiceEngine() override
    {
        m_pEngine = &m_engine;
        return true;
    }

private:
    CIdleEngine m_engine;
};

class CQuietView : public ktvpokerlib::IKetraWebViewServiceEngineView {
public:
    void TriggerViewEvents() override { benchmark::DoNotOptimize(++nCalls); }
    int nCalls = 0;
};

// nTargets display objects receive the 16 commands, each its share in a row (as a view's input arrives together).
void PumpFrames(benchmark::State& state, int nTargets)
{
    auto* pService = new CBenchWebViewService();
    pService->Initialize();
    pService->OnKetraCEFEngineReady();
    std::vector<CQuietView> vecViews(kViews);
    for (CQuietView& view : vecViews)
        pService->RegisterEngineView(&view);
    std::vector<std::shared_ptr<libzarn::CDisplayObject>> vecTargets;
    for (int i = 0; i < nTargets; ++i)
        vecTargets.push_back(libzarn::CDisplayObject::Create());
    long long nWork = 0;
    // The bare side runs the same commands, each run of them for one target while it holds that target.
    std::vector<std::pair<std::weak_ptr<libzarn::IDisplayObject>, std::vector<std::function<void()>>>> vecBare;
    for (int i = 0; i < kCommands; ++i) {
        const std::shared_ptr<libzarn::CDisplayObject>& spTarget = vecTargets[i * nTargets / kCommands];
        if (vecBare.empty() || vecBare.back().first.lock() != spTarget)
            vecBare.emplace_back(spTarget, std::vector<std::function<void()>>());
        vecBare.back().second.emplace_back([&nWork, i] { nWork += i; });
    }
    // The commands of a frame are queued between the timed turns, as display objects queue them between pumps.
    bool bQueued = false;
    ktvbench::RunPaired(
        state,
        [&] {
            pService->OnNextFrameEvent(nullptr);
            bQueued = false;
            benchmark::DoNotOptimize(nWork);
        },
        [&] {
            // Each hold is let go once the next target is taken, as the pump does (a hold let go at once stalls
            // on the count its taking has just written).
            std::shared_ptr<libzarn::IDisplayObject> spHeld;
            for (const auto& [wpTarget, vecCommands] : vecBare) {
                std::shared_ptr<libzarn::IDisplayObject> spTarget = wpTarget.lock();
                spHeld = std::move(spTarget);
                if (!spHeld)
                    continue;
                for (const auto& fnCommand : vecCommands)
                    fnCommand();
            }
            benchmark::DoNotOptimize(nWork);
        },
        [&] {
            if (bQueued)
                return;
            for (int i = 0; i < kCommands; ++i)
                pService->PushCommandToEngineProcess(vecTargets[i * nTargets / kCommands],
                                                     [&nWork, i] { nWork += i; });
            bQueued = true;
        });
    pService->Destroy();
}

void BM_WebViewPump(benchmark::State& state)
{
    PumpFrames(state, kCommands);
}
BENCHMARK(BM_WebViewPump)->UseManualTime();

// Informational: the same frame from 4 web views, whose commands in a row share one hold of their view.
void BM_WebViewPumpFourViews(benchmark::State& state)
{
    PumpFrames(state, kViews);
}
BENCHMARK(BM_WebViewPumpFourViews)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_WebViewPump", 2.0}, {"BM_WebViewPumpFourViews", 0}});
}
