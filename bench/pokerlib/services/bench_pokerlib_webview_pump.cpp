// The web view service's frame pump with the engine ready, 4 registered engine views and 16 commands queued per
// frame for live display objects, on an engine whose update does nothing, against a bare loop calling 16 functions
// ("x_bare", goal 2x): the pump's own cost (its three locks and the display objects' weak references) must stay
// small beside the commands it runs. It records about 3.3x (4.6x before the pump took its lock only for a queue
// with something in it and let each hold go only once the next target was taken). The profile of what is left
// (16 display objects): half is taking each target's hold (the atomic compare-and-swap of a weak reference's lock,
// one per target: a command runs only while its target lives, held through the command), a fifth is letting go
// of the 16 commands run (their functions and weak references), a seventh the commands themselves, and the engine
// views' notification with their lock and the queue's lock the rest. The same frame from 4 web views (commands in a
// row share their view's hold) is printed beside it, informational.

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
    std::vector<std::function<void()>> vecBare;
    for (int i = 0; i < kCommands; ++i)
        vecBare.emplace_back([&nWork, i] { nWork += i; });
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
            for (const auto& fnCommand : vecBare)
                fnCommand();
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
