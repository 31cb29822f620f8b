// Moves and resizes of tiled windows as the platform reports them: 2,000 position and size changes on the eight
// headless windows of a grid with window data, followed by the multi-window tiling manager (the slot found and
// updated under its lock, the file's save put off), against a listener that finds the slot by pointer in a vector
// and stores the position and size. Goal: 3 times the bare listener.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <standin/app.h>
#include <standin/headless.h>

#include "bench/PairedRatio.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/MainAppThread.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/xmpp/CXmppScheduler.h"
#include "pokerlib/table/tiling/CKtvPokerMultiWindowTilingManager.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/table/tiling/support/CTilingTableModules.h"

namespace {

using Manager = ktvpokerlib::CKtvPokerMultiWindowTilingManager;
using Table = ktvpokertest::CTilingTableModules::STable;
// Must fill the 4 by 2 grid set in TiledMoves, and being even it also decides which windows move
// and which resize in Changes.
constexpr int kWindows = 8;
constexpr int kChanges = 2000;

// The last position and size seen for one window, found by comparing pWindow.
struct SBareSlot {
    libzarn::IWindow* pWindow = nullptr;
    libzarn::TPoint<int> ptPos;
    libzarn::TSize<int> size;
};

// Spreads the changes round-robin, 250 to a window. As kWindows is even, i and the window index
// have the same parity: windows 0, 2, 4 and 6 are only moved, 1, 3, 5 and 7 only resized.
void Changes(const std::vector<Table>& tables, int nTurn)
{
    for (int i = 0; i < kChanges; ++i) {
        libzarn::IWindow* pWindow = tables[static_cast<size_t>(i % kWindows)].pWindow;
        // Grows by one each time a window comes round again, so successive calls on a window
        // differ and each is a real change. With nTurn 0, i = 10 is window 2 at step 1 and goes to
        // (501, 101). A turn ends at step (249 + nTurn) % 40, away from where the next one starts.
        const int nStep = (i / kWindows + nTurn) % 40;
        if (i % 2 == 0)
            pWindow->SetPos(100 + (i % kWindows) * 200 + nStep, 100 + nStep);
        else
            pWindow->SetWindowSize(640 + nStep * 2, 388 + nStep);
    }
}

void TiledMoves(benchmark::State& state)
{
    // Declared before the manager, so the windows outlive it.
    ktvpokertest::CTilingTableModules modules;
    Manager manager;
    manager.InitializeService(CKtvVariant());
    std::vector<Table> tiled;
    std::vector<Table> bare;
    for (int i = 0; i < kWindows; ++i)
        tiled.push_back(modules.OpenReady(("cg10000" + std::to_string(i)).c_str()));
    // Snapped before the bare windows are opened, so this call can only place the eight tiled
    // ones.
    manager.SnapAllWindowsOnDisplay(tiled[0].nId, {4, 2}, Manager::SIZING_TYPE_WINDOW_SIZE, true);
    for (int i = 0; i < kWindows; ++i)
        bare.push_back(modules.Open(("cg20000" + std::to_string(i)).c_str()));
    std::vector<SBareSlot> vecSlots;
    for (const Table& table : bare)
        vecSlots.push_back({table.pWindow, {}, {}});
    // Returns a pointer into vecSlots, which therefore must not grow once the listeners are in
    // use. The scan is linear, up to eight comparisons, and an event from an unknown target gives
    // nullptr.
    auto Slot = [&vecSlots](libzarn::IEvent* pEvent) -> SBareSlot* {
        auto* pWindow = dynamic_cast<libzarn::IWindow*>(pEvent->GetTarget());
        for (SBareSlot& slot : vecSlots)
            if (slot.pWindow == pWindow)
                return &slot;
        return nullptr;
    };
    auto spMove = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_MOVE, [&](libzarn::IEvent* pEvent) {
        if (SBareSlot* pSlot = Slot(pEvent))
            pSlot->ptPos = pSlot->pWindow->GetPos();
    });
    auto spResize = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_RESIZE, [&](libzarn::IEvent* pEvent) {
        if (SBareSlot* pSlot = Slot(pEvent))
            pSlot->size = pSlot->pWindow->GetWindowSize();
    });
    // One pair of listeners serves all eight windows, which is why each event has to look up its
    // slot by target.
    for (const Table& table : bare) {
        table.pWindow->AddEventListener(spMove);
        table.pWindow->AddEventListener(spResize);
    }
    int nTurn = 0;
    // nTurn advances in the last callable, outside the two measured bodies, and shifts the steps
    // of the next turn.
    ktvbench::RunPaired(state, [&] { Changes(tiled, nTurn); }, [&] { Changes(bare, nTurn); }, [&] { ++nTurn; });
    // A window that had dropped out of its grid would leave the manager less to do and flatter the
    // ratio, so a zero column count marks the run as failed.
    for (const Table& table : tiled)
        if (!manager.GetTilingGrid(table.nId).x)
            state.SkipWithError("a window left the grid");
    manager.DestroyService();
}

} // namespace

int main(int argc, char** argv)
{
    // Selects OpenAL Soft's null output, so no sound device is needed. It has to be set before the
    // framework initialises.
    setenv("ALSOFT_DRIVERS", "null", 1);
    standin::headless::Reset();
    standin::ui::Application::CreateShared(standin::Backend::Headless);
    g_idLibzarneloMainAppThread = std::this_thread::get_id();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->Initialize())
        return 1;
    CKtvPokerLibApplicationFactory::SetAppDatabase(std::make_shared<ktvpokertest::CFakeAppDatabase>());
    // Delayed saves go to a juggler that never runs: the file is measured apart.
    auto spJuggler = std::make_shared<libzarn::CJuggler>();
    ktvpokerlib::CXmppScheduler::SetJuggler(spJuggler);
    benchmark::RegisterBenchmark("tiling/moves_and_resizes", TiledMoves)->UseManualTime()->Unit(benchmark::kMillisecond);
    const int nResult = ktvbench::RunAndReport(argc, argv, {{"tiling/moves_and_resizes", 3.0}});
    // The scheduler lets go of the juggler before it is purged, and the boss is destroyed before
    // the shared application it was started on. The result is kept in nResult until all of this is
    // done.
    ktvpokerlib::CXmppScheduler::SetJuggler(nullptr);
    spJuggler->Purge();
    CKtvPokerLibApplicationFactory::Reset();
    pBoss->Destroy();
    standin::ui::Application::DestroyShared();
    return nResult;
}
