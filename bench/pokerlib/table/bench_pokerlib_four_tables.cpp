// Four open tables where the hero holds a seat. Sit out all tables: the broadcast as each table's leave and sit-out
// panel handles it, up to the four "sitout" requests written at the request sink, against building and writing the
// same four requests alone (goal 1.2x). Between turns, untimed, each table's server answer clears its pending
// request, so every turn sends all four again.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/sitout/support/SitOutTableAndLayout.h"

namespace {

constexpr int kTables = 4;

// Members are destroyed in reverse order, so this panel reference goes before the table whose raw
// pointer it was given, and the table before the harness whose stage it was given.
struct STable {
    std::unique_ptr<ktvpokertest::CViewHarnessModule> upHarness;
    std::unique_ptr<ktvpokertest::CSitOutTable> upTable;
    std::shared_ptr<ktvpokerlib::CKtvPokerTableLeaveSitOutUI> spPanel;
    CKtvObject definitions;
};

std::vector<STable> g_vecTables;
// Raised only by the sink that main installs, and compared with the expected count at the end of
// each benchmark call.
size_t g_nRequests = 0;

// Stops at the first table that fails, leaving those already built in g_vecTables. The index keeps
// the tables apart: i = 2 gives the prefix "t2_" and the numbers 1003 and 103.
bool MakeTables()
{
    for (int i = 0; i < kTables; ++i) {
        STable table;
        table.upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        const std::string strPrefix = "t" + std::to_string(i) + "_";
        if (!table.upHarness->IsUp() || !table.upHarness->Build(ktvpokertest::SitOutLayout(strPrefix)))
            return false;
        table.upTable = std::make_unique<ktvpokertest::CSitOutTable>(table.upHarness->Stage(), 1001 + i, 101 + i);
        table.upTable->Seat();
        // The raw pointer stays good when the STable is moved into the vector below, because the
        // move hands over the heap object without relocating it.
        table.spPanel = std::make_shared<ktvpokerlib::CKtvPokerTableLeaveSitOutUI>(table.upTable.get());
        table.definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::SitOutDefinitions());
        if (!table.upHarness->Bind(table.spPanel, strPrefix + "tableLeaveSitOutPopup", &table.definitions))
            return false;
        g_vecTables.push_back(std::move(table));
    }
    return true;
}

void SitOutAllTables(benchmark::State& state)
{
    const CKtvVariant none;
    const CKtvVariant reported(ktvpokerlib::IKtvPokerTableSitOutUIHandler::SITOUT_TARGET_SITOUT_ALL_TABLES);
    size_t nExpected = 0;
    // The library may call this function several times with different iteration counts, so the
    // global restarts together with the local nExpected.
    g_nRequests = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            for (STable& table : g_vecTables)
                table.spPanel->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_SITOUT_ALL_TABLES, none);
            nExpected += kTables;
        },
        [&] {
            for (STable& table : g_vecTables) {
                const auto params = table.upTable->GetTableParameters();
                pokerapi::Sitout(params.m_uTableId, params.m_strInstance, params.m_strTableJid, 1);
            }
            nExpected += kTables;
        },
        [&] {
            for (STable& table : g_vecTables)
                table.spPanel->OnMessage(table.upHarness->Stage(),
                                         ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_TARGET_SITOUT_MODE_CHANGED, reported);
        });
    // Both sides add four per turn, so ten turns of each must give 80 requests. A panel that
    // stayed silent would make its side look cheaper than it is, hence the error instead of a
    // ratio.
    if (g_nRequests != nExpected)
        state.SkipWithError("a table did not send its request");
}

} // namespace

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp() || !MakeTables()) {
        std::fprintf(stderr, "the framework or the tables did not come up\n");
        return 1;
    }
    // Every request is answered with true, but only one whose action is the string "sitout" is
    // counted. The type is checked before the value is read as a string.
    pokerapi::helpers::SetRequestSink([](const CKtvObject& request, const TKtvString<char>&, bool) {
        CKtvVariant action;
        if (request.GetParameter("action", action) && action.GetType() == CKtvVariant::Type::STRING &&
            action.AsString() == "sitout")
            ++g_nRequests;
        return true;
    });
    benchmark::RegisterBenchmark("four_tables/sit_out_all_tables", SitOutAllTables)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    const int nResult = ktvbench::RunAndReport(argc, argv, {{"four_tables/sit_out_all_tables", 1.2}});
    pokerapi::helpers::SetRequestSink({});
    // The vector is global and would outlive the local framework, so the tables are released here
    // while the framework still exists.
    g_vecTables.clear();
    return nResult;
}
