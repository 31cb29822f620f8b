// Switching in one-window mode: the one-window mode manager (forced on in the headless root window) switching
// among four launched fake tables, each switch hiding the shown table, showing the next, marking its tab, laying
// out the four stages and announcing the change, against the bare pair of ShowGameModuleStages(false) and (true) on
// the same modules, the new table's tab marked active on the manager's own tab strip and the change's announcement
// broadcast to the windows: the tab and the announcement every switch owes the views that follow the active table
// (the bare side once left the tab out, so the strip it left showed the table before). Goal: 2 times the bare side.
// What the switch pays beyond it is locks and references: the layout's check that the new table's viewport is the
// one the stages already have (the table's stage, the window's size, the state's and the records' locks), the
// active table's instance compared, and the weak references of the active table taken and swapped.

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
#include "framework/app/MainAppThread.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/onewindow/CKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/onewindow/IKtvTablesTabStrip.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowDefinitionFile.h"
#include "pokerlib/tests/table/support/CInstanceCounterDatabase.h"
#include "pokerlib/tests/table/tiling/support/CTilingTableModules.h"

namespace {

using Manager = ktvpokerlib::CKtvPokerAppOneWindowModeManager;

// The library's manager reading the benchmark's definition file, keeping the tab strip it makes.
class CBenchOneWindowManager : public ktvpokerlib::CKtvPokerAppOneWindowModeManager {
public:
    explicit CBenchOneWindowManager(std::string strDefinition) : m_strDefinition(std::move(strDefinition)) {}
    TKtvString<char> GetDefinitionFilename() const override { return m_strDefinition.c_str(); }
    std::shared_ptr<ktvpokerlib::IKtvTablesTabStrip> TabStrip() const { return m_wpTabStrip.lock(); }

protected:
    std::shared_ptr<ktvpokerlib::IKtvTablesTabStrip> MakeTabStrip() override
    {
        std::shared_ptr<ktvpokerlib::IKtvTablesTabStrip> spStrip = Manager::MakeTabStrip();
        m_wpTabStrip = spStrip;
        return spStrip;
    }

private:
    std::string m_strDefinition;
    std::weak_ptr<ktvpokerlib::IKtvTablesTabStrip> m_wpTabStrip;
};

void SwitchAmongFourTables(benchmark::State& state)
{
    ktvpokertest::COneWindowDefinitionFile definition(ktvpokertest::OneWindowDefinition().c_str());
    auto spManager = std::make_shared<CBenchOneWindowManager>(definition.Path());
    if (!spManager->Initialize(true)) {
        state.SkipWithError("the one-window mode manager did not initialise");
        return;
    }
    ktvpokertest::CTilingTableModules modules;
    std::vector<ktvpokertest::CTilingTableModules::STable> tables;
    std::vector<TKtvString<char>> instances;
    for (int i = 0; i < 4; ++i) {
        instances.emplace_back(("cg00000" + std::to_string(i)).c_str());
        tables.push_back(modules.OpenReadyInRootWindow(instances.back().c_str()));
        if (!tables.back().spModule ||
            !spManager->AddNewActiveTable(instances.back(), tables.back().nId, tables.back().spModule)) {
            state.SkipWithError("a table was not launched");
            return;
        }
    }
    const std::shared_ptr<ktvpokerlib::IKtvTablesTabStrip> spTabStrip = spManager->TabStrip();
    if (!spTabStrip) {
        state.SkipWithError("the one-window mode manager made no tab strip");
        return;
    }
    ktvbench::RunPaired(
        state,
        [&] {
            for (const TKtvString<char>& strInstance : instances)
                spManager->SwitchToTable(strInstance);
        },
        [&] {
            for (size_t i = 0; i < tables.size(); ++i) {
                tables[(i + tables.size() - 1) % tables.size()].spModule->ShowGameModuleStages(false);
                tables[i].spModule->ShowGameModuleStages(true);
                spTabStrip->SetPokerTableItemActiveStatus(instances[i], true);
                libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(
                    Manager::ZRM_KTVPOKERLIB_ACTIVE_GAME_MODULE_CHANGED, CKtvVariant());
            }
        },
        [] { libzarn::CBoss::GetInstance()->UpdateOnNextFrame(); });
    if (spManager->GetActiveTable() != tables.back().spModule)
        state.SkipWithError("the switches did not show the last table");
    spManager.reset();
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
    benchmark::RegisterBenchmark("one_window/switch_among_four_tables", SwitchAmongFourTables)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    const int nResult = ktvbench::RunAndReport(argc, argv, {{"one_window/switch_among_four_tables", 2.0}});
    CKtvPokerLibApplicationFactory::Reset();
    pBoss->Destroy();
    standin::ui::Application::DestroyShared();
    return nResult;
}
