// Four cash tables opened through the tables manager (request reading, instance, limits, the loading record, the
// module's creation and loading) and made ready (the ready event moving each into the open tables), against the
// bare game-module calls for the same fake table module: GenerateNextGameId, CreateGameModule, LoadGameModule and
// GameReadyToUse, four times. Goal: 1.3 times the bare calls. The modules are destroyed untimed between turns.
// Profiled on one core: the case's excess was wake-ups of the window's message thread (the manager's three ready
// broadcasts, now one batch) and the test support's look-up of the module just made, which copied the list of every
// module made so far (four more a turn) and so grew with the run; it now walks that list from the newest in place.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <standin/app.h>
#include <standin/headless.h>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/MainAppThread.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/tests/support/CFakeTableModules.h"
#include "pokerlib/tests/table/support/CInstanceCounterDatabase.h"

namespace {

using Tables = ktvpokerlib::IKtvPokerTablesManager;
constexpr int kTables = 4;

void OpenTables(benchmark::State& state)
{
    libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager();
    ktvpokertest::CFakeTableModules modules;
    ktvpokerlib::CKtvPokerTablesManager manager;
    manager.InitializeService(CKtvVariant());
    CKtvVariant vecRequests[kTables];
    for (int i = 0; i < kTables; ++i) {
        vecRequests[i].AddToMap("cashGameId", CKtvVariant(7));
        vecRequests[i].AddToMap("instance", CKtvVariant(("cg00000" + std::to_string(i)).c_str()));
    }
    ktvpokerlib::IKtvPokerTable::CPokerTableParameters params;
    std::vector<long long> vecBare;
    ktvbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < kTables; ++i) {
                manager.OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, vecRequests[i]);
                modules.Find(vecRequests[i].GetFromMap("instance")->AsString())->MakeReady();
            }
        },
        [&] {
            for (int i = 0; i < kTables; ++i) {
                long long llId = pModules->GenerateNextGameId();
                params.m_nGameModuleId = llId;
                params.m_strInstance = vecRequests[i].GetFromMap("instance")->AsString();
                pModules->CreateGameModule(llId, "ktvpokerplaytable", &params, nullptr);
                pModules->LoadGameModule(llId, nullptr, nullptr);
                pModules->GameReadyToUse(llId);
                vecBare.push_back(llId);
            }
        },
        [&] {
            for (const auto& wpModule : modules.Made())
                if (auto spModule = wpModule.lock())
                    vecBare.push_back(spModule->GetTableParameters().m_nGameModuleId);
            for (long long llId : vecBare)
                pModules->DestroyGameModule(llId, true, true);
            vecBare.clear();
            // The main loop's pass that finishes the destroyed windows.
            libzarn::CBoss::GetInstance()->UpdateOnNextFrame();
            if (manager.GetOpenedTablesCount(false, false) != 0)
                state.SkipWithError("tables left open");
        });
    manager.DestroyService();
}

} // namespace

int main(int argc, char** argv)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    standin::headless::Reset();
    standin::ui::Application::CreateShared(standin::Backend::Headless);
    g_idLibzarneloMainAppThread = std::this_thread::get_id();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->Initialize())
        return 1;
    CKtvPokerLibApplicationFactory::SetAppDatabase(std::make_shared<ktvpokertest::CInstanceCounterDatabase>());
    benchmark::RegisterBenchmark("open_tables/four_cash_tables", OpenTables)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    const int nResult = ktvbench::RunAndReport(argc, argv, {{"open_tables/four_cash_tables", 1.3}});
    CKtvPokerLibApplicationFactory::Reset();
    pBoss->Destroy();
    standin::ui::Application::DestroyShared();
    return nResult;
}
