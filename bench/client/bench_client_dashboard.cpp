// The dashboard's two hot paths against bare baselines of the same run: one unrelated root-window message offered
// by the service to 24 providers (goal 1.5x a bare loop of 24 virtual calls answering -1), and the view's tile-area
// re-evaluation with 24 providers in 8 areas and no change of winner (goal 2x a bare scan of the same flags of the
// same providers: the area, readiness, activity and rank each area's choice reads). On the
// headless framework's root window, in a view harness stage.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/dashboard/CTalvekLobbyDashboardView.h"
#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"
#include "client/services/dashboard/CKtvPokerDashboardViewHelperService.h"
#include "client/tests/services/dashboard/support/CDashboardTestSupport.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace {

using ktvpokertest::CViewHarnessModule;

constexpr const char* MESSAGE_NAME = "client_dashboard_message_to_24_providers";
constexpr const char* UPDATE_NAME = "client_dashboard_tile_areas_24_providers_8_areas";
constexpr int PROVIDERS = 24;
constexpr int AREAS = 8;
constexpr int UNRELATED_MESSAGE = 108693;

// With pages, every widget can have a control.
std::string Entries(bool bPages)
{
    std::string strList;
    for (int n = 0; n < PROVIDERS; ++n)
        strList += std::string(n ? "," : "") + R"({"widgetType": 8, "tileArea": )" + std::to_string(n % AREAS + 1) +
                   R"(, "priority": )" + std::to_string(n) +
                   (bPages ? R"(, "widgetControlData": {"pageContainerDefPrefix": "bw"})" : "") + "}";
    return R"({"widgetProviders": [)" + strList + "]}";
}

void MessageToProviders(benchmark::State& state)
{
    ktvclienttest::dashboard::CScopedDashboardWorld world;
    CKtvPokerDashboardViewHelperService service;
    if (!service.InitializeService(ktvclienttest::dashboard::ServicesConfig(Entries(false))) || !service.StartService()) {
        state.SkipWithError("no service");
        return;
    }
    // The bare loop calls the same providers' OnMessage (the plain base answers -1) through their interface.
    std::vector<IKtvPokerDashboardViewServiceWidgetProvider*> vecBare;
    for (const auto& [nId, upProvider] : service.GetProviders())
        vecBare.push_back(upProvider.get());
    const CKtvVariant payload;
    constexpr int ROUNDS = 1000;
    ktvbench::RunPaired(
        state,
        [&] {
            for (int n = 0; n < ROUNDS; ++n)
                benchmark::DoNotOptimize(service.OnMessage(nullptr, UNRELATED_MESSAGE, payload));
        },
        [&] {
            for (int n = 0; n < ROUNDS; ++n) {
                int nResult = -1;
                for (IKtvPokerDashboardViewServiceWidgetProvider* pBare : vecBare) {
                    benchmark::DoNotOptimize(pBare);
                    if (pBare->OnMessage(nullptr, UNRELATED_MESSAGE, payload) == 0) {
                        nResult = 0;
                        break;
                    }
                }
                benchmark::DoNotOptimize(nResult);
            }
        });
    service.StopService();
}


std::string PageDefinitions()
{
    std::string strAreas;
    for (int n = 1; n <= AREAS; ++n)
        strAreas += R"(, {"type": "framelayout", "id": "bdTileAreaContainer)" + std::to_string(n) +
                    R"(", "width": 50, "height": 50})";
    return R"({"bdLandscape": {"type": "framelayout", "id": "bd", "width": 400, "height": 50, "children": [
        {"type": "framelayout", "id": "bdButtonClose", "width": 10, "height": 10})" + strAreas +
           R"(]}, "bwLandscape": {"type": "framelayout", "width": 50, "height": 50}})";
}

void TileAreasWithoutChange(benchmark::State& state)
{
    CKtvPokerDashboardViewHelperService service;
    ktvclienttest::dashboard::CScopedDashboardWorld world(nullptr, &service);
    const std::string strEntries = Entries(true);
    CTalvekLobbyDashboardView::RegisterWidgetControlFactory(
        8, [] { return std::make_unique<CDashboardViewWidgetControlBase>(); });
    CViewHarnessModule harness;
    CKtvObject definitions = CViewHarnessModule::Definitions(PageDefinitions());
    if (!harness.IsUp() || !harness.Build(R"({"type": "framelayout", "id": "benchHost", "width": 400, "height": 50})") ||
        !service.InitializeService(ktvclienttest::dashboard::ServicesConfig(strEntries)) || !service.StartService()) {
        state.SkipWithError("no harness");
        return;
    }
    auto spView = std::make_shared<CTalvekLobbyDashboardView>();
    spView->SetCreationParams(CViewHarnessModule::DefinitionValue(R"({"pageContainerDefPrefix": "bd"})"));
    if (!harness.Bind(spView, "benchHost", &definitions) || !spView->Show(true) || spView->GetTileAreasCount() != AREAS ||
        !spView->GetTileAreaControl(AREAS)) {
        state.SkipWithError("no view");
        return;
    }
    // The bare scan reads the same flags of the same providers, without the service's and the view's work.
    std::vector<IKtvPokerDashboardViewServiceWidgetProvider*> vecProviders;
    for (const auto& [nId, upProvider] : service.GetProviders())
        vecProviders.push_back(upProvider.get());
    constexpr int ROUNDS = 100;
    ktvbench::RunPaired(
        state,
        [&] {
            for (int n = 0; n < ROUNDS; ++n)
                spView->UpdateWidgetsInTileAreas();
        },
        [&] {
            for (int n = 0; n < ROUNDS; ++n) {
                for (int32_t nArea = 1; nArea <= AREAS; ++nArea) {
                    uint64_t nBest = UINT64_MAX;
                    for (IKtvPokerDashboardViewServiceWidgetProvider* pProvider : vecProviders) {
                        benchmark::DoNotOptimize(pProvider);
                        if (pProvider->GetWidgetTileArea() != nArea || !pProvider->IsReady() || !pProvider->IsActive())
                            continue;
                        const uint64_t nKey =
                            (static_cast<uint64_t>(static_cast<uint32_t>(pProvider->GetWidgetPriority())) << 32) |
                            static_cast<uint32_t>(pProvider->GetWidgetProviderId());
                        nBest = nKey < nBest ? nKey : nBest;
                    }
                    benchmark::DoNotOptimize(nBest);
                }
            }
        });
    spView->Show(false);
    spView.reset();
    CTalvekLobbyDashboardView::ResetWidgetControlFactories();
    service.DestroyService();
}

} // namespace

BENCHMARK(MessageToProviders)->Name(MESSAGE_NAME)->UseManualTime();
BENCHMARK(TileAreasWithoutChange)->Name(UPDATE_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv, {{MESSAGE_NAME, 1.5}, {UPDATE_NAME, 2.0}});
}
