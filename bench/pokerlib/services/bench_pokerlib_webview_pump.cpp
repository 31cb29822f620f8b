// The web view service's frame pump with the engine ready, 4 registered engine views and 16 commands queued per
// frame for live display objects, on an engine whose update does nothing, against a bare loop calling 16 functions
// ("x_bare", goal 2x): the pump's own cost (its three locks and the display objects' weak references) must stay
// small beside the commands it runs.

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

void BM_WebViewPump(benchmark::State& state)
{
    auto* pService = new CBenchWebViewService();
    pService->Initialize();
    pService->OnKetraCEFEngineReady();
    std::vector<CQuietView> vecViews(kViews);
    for (CQuietView& view : vecViews)
        pService->RegisterEngineView(&view);
    std::vector<std::shared_ptr<libzarn::CDisplayObject>> vecTargets;
    for (int i = 0; i < kCommands; ++i)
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
                pService->PushCommandToEngineProcess(vecTargets[i], [&nWork, i] { nWork += i; });
            bQueued = true;
        });
    pService->Destroy();
}
BENCHMARK(BM_WebViewPump)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_WebViewPump", 2.0}});
}
