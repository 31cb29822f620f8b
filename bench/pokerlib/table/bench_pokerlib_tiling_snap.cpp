// Snapping: the multi-window tiling manager snapping 21 headless table windows of two screens into a 4 by 3 grid
// (twelve on the first screen, nine overflowing to a copy of the grid on the second), against setting the same 21
// computed rectangles on the windows directly and bringing each window to the top, as every placement in a slot
// does. Goal: 3 times the bare calls; the file's save is put off and measured apart. A second row, with no goal,
// leaves the raise out of the bare calls: raising costs far more than sizing and moving, so that row mostly
// measures the raise. And four cash tables opened through the tables manager with the tiling manager placing them
// in a loaded 2 by 2 grid, against the same without a tiling manager. Goal: 1.2 times. Profiled pinned (perf, call
// graphs), the placements' own samples were 53 % the raise (which makes the table the key window: the resigning
// and the new key window were each announced to every window, and the window was ordered in front three times),
// 31 % the size set on the window's main thread (whose resize was told twice: once from the native window's
// report, once when the size was applied), 3 % the move and 13 % the tiling manager's bookkeeping (slots,
// screens, listeners); the grid file's save runs when the manager goes, untimed. The key change now reaches each
// window as one post, the window is ordered in front twice (before and after the key change), and a size set is
// told once: 1.20-1.22x -> 1.13x, pinned and unpinned alike, at load 9-30.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <standin/app.h>
#include <standin/headless.h>

#include "bench/PairedRatio.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/MainAppThread.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/xmpp/CXmppScheduler.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/tiling/CKtvPokerMultiWindowTilingManager.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/table/support/CInstanceCounterDatabase.h"
#include "pokerlib/tests/table/tiling/support/CTilingTableModules.h"
#include "shared/files/CKtvPathResolver.h"

namespace {

using Manager = ktvpokerlib::CKtvPokerMultiWindowTilingManager;
using Table = ktvpokertest::CTilingTableModules::STable;
constexpr int kWindows = 21;

// Back to a pile on the first screen, each a little apart (untimed).
void Pile(const std::vector<Table>& tables)
{
    for (size_t i = 0; i < tables.size(); ++i) {
        tables[i].pWindow->SetWindowSize(800, 478);
        tables[i].pWindow->SetPos(50 + static_cast<int>(i) * 7, 50 + static_cast<int>(i) * 5);
    }
}

// bRaise: the bare calls also bring each window to the top, as every placement in a slot does.
void Snap(benchmark::State& state, bool bRaise)
{
    ktvpokertest::CTilingTableModules modules;
    Manager manager;
    manager.InitializeService(CKtvVariant());
    std::vector<Table> tables;
    for (int i = 0; i < kWindows; ++i)
        tables.push_back(modules.OpenReady(("cg1000" + std::to_string(10 + i)).c_str()));
    Pile(tables);
    ktvbench::RunPaired(
        state,
        [&] { manager.SnapAllWindowsOnDisplay(tables[0].nId, {4, 3}, Manager::SIZING_TYPE_FILL_CELLS, false); },
        [&] {
            for (size_t i = 0; i < tables.size(); ++i) {
                const int nSlot = static_cast<int>(i % 12);
                const int nLeft = i < 12 ? 0 : 1920;
                tables[i].pWindow->SetWindowSize(480, 298);
                tables[i].pWindow->SetPos(nLeft + (nSlot % 4) * 480, (nSlot / 4) * 371);
                if (bRaise)
                    tables[i].pWindow->BringToTop(false);
            }
        },
        [&] { Pile(tables); });
    manager.DestroyService();
}

// Whether turn n (from 0) of RunPaired is the subject's: its pairs alternate bare-first and subject-first.
bool IsSubjectTurn(long long n)
{
    const bool bBareFirst = (n / 2) % 2 == 0;
    return (n % 2 == 0) != bBareFirst;
}

// The tiling file with the four tables' 2 by 2 grid (the snap's manager saves its own grids over it).
void WriteFourTablesGrid()
{
    CKtvVariant file;
    ktvpokerlib::dbread::ParseJsonText(R"({"gridsV2": [{"key": [0, 0, 0, 1920, 1080, 0],
        "targetWindowSize": [960, 568], "gridSize": [2, 2], "xSpacing": 960, "ySpacing": 512, "sizingType": 2}]})",
                                       file);
    file.Serialize(TKtvString<char>(Manager::TILING_CONFIG_PATH));
}

void OpenFourTables(benchmark::State& state)
{
    WriteFourTablesGrid();
    using Tables = ktvpokerlib::IKtvPokerTablesManager;
    ktvpokertest::CFakeTableModules fakes;
    ktvpokerlib::CKtvPokerTablesManager tablesManager;
    tablesManager.InitializeService(CKtvVariant());
    libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager();
    CKtvVariant requests[4];
    for (int i = 0; i < 4; ++i) {
        requests[i].AddToMap("cashGameId", CKtvVariant(7));
        requests[i].AddToMap("instance", CKtvVariant(("cg00000" + std::to_string(i)).c_str()));
    }
    auto OpenAll = [&] {
        for (const CKtvVariant& request : requests) {
            tablesManager.OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, request);
            fakes.Find(request.GetFromMap("instance")->AsString())->MakeReady();
        }
    };
    // The tiling manager with its 2 by 2 grid from the file exists only for the subject's turns.
    std::unique_ptr<Manager> upTiling;
    long long nTurn = 0;
    auto Prepare = [&] {
        upTiling.reset();
        if (IsSubjectTurn(nTurn)) {
            upTiling = std::make_unique<Manager>();
            upTiling->InitializeService(CKtvVariant());
        }
    };
    Prepare();
    ktvbench::RunPaired(state, OpenAll, OpenAll, [&] {
        for (const auto& wpModule : fakes.Made())
            if (auto spModule = wpModule.lock()) {
                if (upTiling && upTiling->GetTilingGrid(spModule->GetTableParameters().m_nGameModuleId).x != 2)
                    state.SkipWithError("a table was not tiled");
            }
        for (const auto& wpModule : fakes.Made())
            if (auto spModule = wpModule.lock())
                pModules->DestroyGameModule(spModule->GetTableParameters().m_nGameModuleId, true, true);
        libzarn::CBoss::GetInstance()->UpdateOnNextFrame();
        ++nTurn;
        Prepare();
    });
    upTiling.reset();
    tablesManager.DestroyService();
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
    ktvpokertest::CHeadlessWindows::SetScreens(
        {{0, 0, 1920, 1080, 0, 0, 1920, 1080}, {1920, 0, 1920, 1080, 1920, 0, 1920, 1080}});
    ktvpokertest::CHeadlessWindows::SetDecorations(0, 28);
    CKtvPokerLibApplicationFactory::SetAppDatabase(std::make_shared<ktvpokertest::CInstanceCounterDatabase>());
    // The tiling file lives in a cache folder of this run, beside the program in the build folder.
    const std::string strCache =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / ("bench-tiling-" + std::to_string(getpid())))
            .string();
    setenv("XDG_CACHE_HOME", strCache.c_str(), 1);
    CKtvPathResolver::Instance().SetAppName("bench_pokerlib_tiling_snap");
    std::filesystem::create_directories(CKtvPathResolver::Instance().GetCacheFolder().c_str());
    auto spJuggler = std::make_shared<libzarn::CJuggler>();
    ktvpokerlib::CXmppScheduler::SetJuggler(spJuggler);
    benchmark::RegisterBenchmark("tiling/snap_21_windows", Snap, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tiling/snap_21_windows_against_unraised", Snap, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tiling/open_four_tables_in_a_grid", OpenFourTables)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    const int nResult = ktvbench::RunAndReport(
        argc, argv, {{"tiling/snap_21_windows", 3.0},
                     {"tiling/snap_21_windows_against_unraised", 0.0},
                     {"tiling/open_four_tables_in_a_grid", 1.2}});
    ktvpokerlib::CXmppScheduler::SetJuggler(nullptr);
    spJuggler->Purge();
    CKtvPokerLibApplicationFactory::Reset();
    pBoss->Destroy();
    standin::ui::Application::DestroyShared();
    std::filesystem::remove_all(strCache);
    return nResult;
}
