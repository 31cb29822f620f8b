// The dashboard's two hot paths against bare baselines of the same run: one unrelated root-window message offered
// by the service to 24 providers (goal 1.5x a bare loop of 24 virtual calls answering -1), and the view's tile-area
// re-evaluation with 24 providers in 8 areas and no change of winner (goal 2x a bare scan of the same flags of the
// same providers: the area, readiness, activity and rank each area's choice reads). The tournament schedule's
// list update over 5,000 tournaments of which 200 carry the widget's tag (goal 1.3x the bare tagged list query of
// the same table), and the last-played choice that runs on every lobby list message (goal 2x the bare choice: its
// own list read from the settings table, the entries walked to the first game the cash games table has, the
// competing list asked for; a bare read of the own list alone, as this baseline was, skips the existence checks
// and the competing list the choice must make and gave 3.0-3.1x after the provider's own costs were removed).
// On the headless framework's root window, in a view harness stage.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/dashboard/CTalvekLobbyDashboardView.h"
#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"
#include "client/services/dashboard/CKtvPokerDashboardViewHelperService.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderLastPlayedGame.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderMTT.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/utils/CDateTimeUtil.h"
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
constexpr const char* SCHEDULE_NAME = "client_dashboard_schedule_update_5000_tournaments_200_tagged";
constexpr const char* LAST_PLAYED_NAME = "client_dashboard_last_played_update";
constexpr int64_t BENCH_NOW = 1'798'977'600;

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

// The settings and the token, with the real tournaments and cash games tables.
class CWidgetTablesDatabase : public ktvclienttest::dashboard::CDashboardDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&tournaments);
        else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBCashGamesTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBCashGamesTable*>(&cashGames);
        else
            return CDashboardDatabase::QueryAppDBTable(pszIID, ppTable);
        return true;
    }
    ktvpokerlib::CKtvPokerDBTournamentsDataTable tournaments;
    ktvpokerlib::CKtvPokerDBCashGamesTable cashGames;
};

void ScheduleUpdate(benchmark::State& state)
{
    ktvclienttest::dashboard::CScopedDashboardWorld world;
    auto spDb = std::make_shared<CWidgetTablesDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDb);
    ktvpokerlib::CDateTimeUtil::SetFixedTime(BENCH_NOW);
    // Every 25th tournament carries the tag; the tagged ones start over the next two days, every twelve minutes.
    for (int n = 0; n < 5000; ++n) {
        const bool bTagged = n % 25 == 0;
        const std::string strRules = R"({"trid": )" + std::to_string(n + 1) +
                                     R"(, "tournamentType": "MTT", "tname": "T)" + std::to_string(n) + R"(", "time": )" +
                                     std::to_string(BENCH_NOW + 60 + (n / 25) * 720 + (n % 25) * 17) +
                                     R"(, "buyIn": 1100, "tournamentTags": [")" + (bTagged ? "daily" : "other") + "\"]}";
        spDb->tournaments.Update(CViewHarnessModule::DefinitionValue(R"({"trid": )" + std::to_string(n + 1) +
                                                                     R"(, "rules": )" + strRules + "}"),
                                 "rules", 0.0);
    }
    CDashboardWidgetProviderMTT provider;
    const CKtvVariant entry =
        CViewHarnessModule::DefinitionValue(R"({"widgetType": 2, "tileArea": 1, "tags": ["daily"], "maxRecords": 3})");
    CKtvVariant filter;
    filter.AddToMap("tags", *ktvpokerlib::dbread::Find(entry, "tags"));
    if (!provider.Initialize(1, &entry) || !provider.StartProvider()) {
        state.SkipWithError("no provider");
        return;
    }
    ktvbench::RunPaired(
        state, [&] { provider.UpdateData(); },
        [&] {
            std::vector<CKtvVariant> vecList;
            benchmark::DoNotOptimize(spDb->tournaments.GetMttValidList(filter, vecList));
            benchmark::DoNotOptimize(vecList.data());
        });
    provider.StopProvider();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    CKtvPokerLibApplicationFactory::SetAppDatabase(world.spDatabase);
}

void LastPlayedUpdate(benchmark::State& state)
{
    ktvclienttest::dashboard::CScopedDashboardWorld world;
    auto spDb = std::make_shared<CWidgetTablesDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDb);
    std::string strGames;
    for (int n = 1; n <= 50; ++n)
        strGames += std::string(n > 1 ? "," : "") + "[" + std::to_string(n) + R"(,"G","trad","HoldEm","NL",5,10,200,1000,0,"",0])";
    spDb->cashGames.Update(CViewHarnessModule::DefinitionValue(R"({"cashgames": [)" + strGames + "]}"));
    // The newest two games are gone: the walk reads three entries.
    spDb->settings.SetValue("lastPlayedCG", CViewHarnessModule::DefinitionValue(
                                                R"([{"gameId": 90, "time": 900}, {"gameId": 91, "time": 890},
                                                    {"gameId": 7, "time": 880}, {"gameId": 8, "time": 870}, {"gameId": 9, "time": 860}])"));
    CDashboardWidgetProviderLastPlayedGame provider;
    const CKtvVariant entry = CViewHarnessModule::DefinitionValue(
        R"({"widgetType": 19, "tileArea": 1, "settingsKey": "lastPlayedCG", "settingsKeySlaves": [["lastPlayedZentrix", true]]})");
    if (!provider.Initialize(1, &entry) || !provider.StartProvider() || provider.GetGameId() != 7) {
        state.SkipWithError("no provider");
        return;
    }
    ktvbench::RunPaired(
        state, [&] { provider.UpdateData(); },
        [&] {
            // The choice's least work: its own list read, entries walked to the first game the cash table has,
            // and the competing list asked for (absent here).
            const TKtvString<char> strGameId("gameId");
            CKtvVariant list;
            uint32_t uGame = 0;
            if (spDb->settings.GetValue("lastPlayedCG", list)) {
                for (const auto& spEntry : list.AsVector()) {
                    const uint32_t uId = spEntry->AsMap().find(strGameId)->second->AsUInt();
                    if (spDb->cashGames.IsCashGameExist(uId)) {
                        uGame = uId;
                        break;
                    }
                }
            }
            CKtvVariant slave;
            benchmark::DoNotOptimize(spDb->settings.GetValue("lastPlayedZentrix", slave));
            benchmark::DoNotOptimize(uGame);
        });
    provider.StopProvider();
    CKtvPokerLibApplicationFactory::SetAppDatabase(world.spDatabase);
}

} // namespace

BENCHMARK(ScheduleUpdate)->Name(SCHEDULE_NAME)->UseManualTime();
BENCHMARK(LastPlayedUpdate)->Name(LAST_PLAYED_NAME)->UseManualTime();
BENCHMARK(MessageToProviders)->Name(MESSAGE_NAME)->UseManualTime();
BENCHMARK(TileAreasWithoutChange)->Name(UPDATE_NAME)->UseManualTime();

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    return ktvbench::RunAndReport(argc, argv,
                                  {{MESSAGE_NAME, 1.5}, {UPDATE_NAME, 2.0}, {SCHEDULE_NAME, 1.3}, {LAST_PLAYED_NAME, 2.0}});
}
