// The tournament schedule's hot paths against bare baselines in the same run:
// - one worker pass over 2,000 tournaments (30 % started, 10 pinned, a tag and a name filter) against a stable
//   sort of the same records by a precomputed key plus one copy of the vector (goal 3x);
// - the publish's hold of the stage lock (swap, expanded-row fix, notify) for 2,000 records against swapping two
//   vectors under a bare mutex (goal 5x);
// - stopping the worker during a sort of 50,000 records against stopping it while it waits idle (goal 10x);
// - 20 row fills whose partner links are JSON text against the same rows with map links (goal 1.5x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttListDataProvider.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/ILobbyGamesSelectorMttScheduleOwner.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Provider = CLobbyGamesSelectorMttListDataProvider;
using Clock = std::chrono::steady_clock;
constexpr const char* PASS_NAME = "worker_pass_2000";
constexpr const char* PUBLISH_NAME = "publish_lock_hold_2000";
constexpr const char* STOP_NAME = "stop_during_sort_50000";
constexpr const char* ROWS_NAME = "row_fill_20_json_links";
constexpr int64_t NOON = 1767268800;

CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

class CBenchDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        if (std::strcmp(pszIID, IKtvPokerDBTournamentsDataTable::IID) == 0) {
            *ppTable = static_cast<IKtvPokerDBTournamentsDataTable*>(&tournaments);
            return true;
        }
        if (std::strcmp(pszIID, IKtvPokerDBTournamentTicketsTable::IID) == 0) {
            *ppTable = static_cast<IKtvPokerDBTournamentTicketsTable*>(&tickets);
            return true;
        }
        return false;
    }
    ktvpokerlib::CKtvPokerDBTournamentsDataTable tournaments;
    ktvpokerlib::CKtvPokerDBTournamentTicketsTable tickets;
};

class COwner : public ILobbyGamesSelectorMttScheduleOwner {
public:
    libzarn::IStage* GetScheduleStage() override { return pStage; }
    const CKtvVariant& GetScheduleFavorites() override { return favorites; }
    bool IsScheduleShown() override { return true; }
    libzarn::IStage* pStage = nullptr;
    CKtvVariant favorites;
};

std::string RowLayout(const char* const* ppKeys, size_t nKeys, std::string& strPaths)
{
    std::string strChildren;
    strPaths.clear();
    for (size_t n = 0; n < nKeys; ++n) {
        const std::string strKey = ppKeys[n];
        const char* pszType = strKey.find("ext") != std::string::npos ? "text"
                              : strKey.rfind("icon", 0) == 0          ? "image"
                                                                       : "quad";
        strChildren += std::string(n ? ", " : "") + R"({"type": ")" + pszType + "\"}";
        strPaths += std::string(n ? ", " : "") + "\"" + strKey + "\": \"" + std::to_string(n) + "\"";
    }
    strPaths = "{" + strPaths + "}";
    return R"({"type": "group", "children": [)" + strChildren + "]}";
}

// The tables filled with the tournaments, a stage, and a provider of it.
struct SFixture {
    explicit SFixture(int nRecords, bool bJsonLinks = false, const std::string& strFilter = "")
        : window(libzarn::TSize<int>(320, 240))
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOON);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        spStage = std::make_shared<libzarn::CStage>(&window);
        owner.pStage = spStage.get();
        for (int n = 0; n < nRecords; ++n)
            Push(n, bJsonLinks);
        std::string strPaths;
        const std::string strRow = RowLayout(Provider::NORMAL_ROW_PATH_KEYS.data(), Provider::NORMAL_ROW_PATHS,
                                             strPaths);
        definitionsValue = Parse(R"({"bDataProviderConfig": {"childrenPatterns": {"landscape": )" + strPaths +
                                 R"(}, "textures": {"turbo": "t"}}, "bDataProviderItemLandscape": )" + strRow +
                                 R"(, "bDataProviderExpandedItemLandscape": {"type": "quad"}})");
        definitions = CKtvObject(&definitionsValue.AsMap());
        upProvider = std::make_unique<Provider>(&owner);
        upProvider->Initialize(&definitions, "b");
        if (!strFilter.empty()) {
            upProvider->ApplyFilter(Parse(strFilter), false);
            upProvider->FinishDataUpdateThread();
        }
    }
    ~SFixture()
    {
        upProvider.reset();
        CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    void Push(int n, bool bJsonLinks)
    {
        const bool bStarted = n % 10 < 3;
        const bool bPinned = n < 10;
        const int64_t llTime = bStarted ? NOON - 60 * (n % 90) : NOON + 60 * (n % 600) + 60;
        std::string strRules = R"({"trid": )" + std::to_string(100000 + n) +
                               R"(, "tournamentType": "MTT", "tname": "Tournament )" + std::to_string(n) +
                               (n % 4 == 0 ? " Weekly" : "") + R"(", "time": )" + std::to_string(llTime) +
                               R"(, "buyIn": )" + std::to_string((n * 37) % 5000) +
                               R"(, "registrationOpens": 0, "registrationCloses": )" + std::to_string(llTime + 1800) +
                               (bStarted ? R"(, "running": true)" : "") + R"(, "tournamentTags": [)" +
                               (bPinned ? R"("pinned", )" : "") + (n % 3 == 0 ? R"("turbo", )" : "") +
                               R"("mtt"], "prizePool": )" + std::to_string(n * 1000) + R"(, "count": )" +
                               std::to_string(n % 300);
        if (bJsonLinks)
            strRules += R"(, "extraLinks": {"twitch": "{\"\": \"https://t/1\"}", "promo": "{\"\": \"https://p/1\"}"})";
        else
            strRules += R"(, "extraLinks": {"twitch": {"": "https://t/1"}, "promo": {"": "https://p/1"}})";
        strRules += "}";
        spDatabase->tournaments.Update(
            Parse(R"({"trid": )" + std::to_string(100000 + n) + R"(, "rules": )" + strRules + "}"), "rules", 0);
    }

    std::shared_ptr<CBenchDatabase> spDatabase = std::make_shared<CBenchDatabase>();
    ktvtest::CRecordingWindow window;
    std::shared_ptr<libzarn::CStage> spStage;
    COwner owner;
    CKtvVariant definitionsValue;
    CKtvObject definitions;
    std::unique_ptr<Provider> upProvider;
};

const char* const PASS_FILTER = R"({"tags": ["mtt"], "tname": "weekly"})";

void WorkerPass(benchmark::State& state)
{
    SFixture fixture(2000, false, PASS_FILTER);
    std::vector<CKtvVariant> vecRecords;
    fixture.spDatabase->tournaments.GetMttValidList(CKtvVariant(), vecRecords);
    std::vector<std::pair<int64_t, uint32_t>> vecKeys;
    for (uint32_t n = 0; n < vecRecords.size(); ++n)
        vecKeys.emplace_back(vecRecords[n].GetFromMap("time")->AsInt64(), n);
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(fixture.upProvider->RunDataUpdatePass()); },
        [&] {
            std::vector<CKtvVariant> vecCopy = vecRecords;
            std::vector<std::pair<int64_t, uint32_t>> vecOrder = vecKeys;
            std::stable_sort(vecOrder.begin(), vecOrder.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            benchmark::DoNotOptimize(vecCopy.data());
            benchmark::DoNotOptimize(vecOrder.data());
        });
}

void PublishHold(benchmark::State& state)
{
    SFixture fixture(2000);
    Clock::time_point tpLocking;
    double dHold = 0;
    fixture.upProvider->SetPassHookForTesting([&](int nStep) {
        if (nStep == Provider::PASS_STEP_LOCKING)
            tpLocking = Clock::now();
        else if (nStep == Provider::PASS_STEP_PUBLISHED)
            dHold = std::chrono::duration<double>(Clock::now() - tpLocking).count();
    });
    std::vector<CKtvVariant> vecA;
    fixture.spDatabase->tournaments.GetMttValidList(CKtvVariant(), vecA);
    std::vector<CKtvVariant> vecB = vecA;
    std::mutex mutex;
    double dSubject = 0;
    double dBare = 0;
    for (auto _ : state) {
        fixture.upProvider->RunDataUpdatePass();
        const Clock::time_point t0 = Clock::now();
        {
            std::lock_guard<std::mutex> lock(mutex);
            vecA.swap(vecB);
        }
        const double dSwap = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(dHold);
        dSubject += dHold;
        dBare += dSwap;
    }
    state.counters["x_bare"] = dBare > 0 ? dSubject / dBare : 0;
}

void StopDuringSort(benchmark::State& state)
{
    SFixture fixture(50000);
    std::atomic<bool> bSorting{false};
    fixture.upProvider->SetPassHookForTesting([&](int nStep) {
        if (nStep == Provider::PASS_STEP_COMPARING)
            bSorting.store(true, std::memory_order_relaxed);
    });
    COwner idleOwner;
    idleOwner.pStage = fixture.spStage.get();
    double dSubject = 0;
    double dBare = 0;
    for (auto _ : state) {
        bSorting = false;
        fixture.upProvider->RequestDataUpdate();
        while (!bSorting.load(std::memory_order_relaxed))
            std::this_thread::yield();
        const Clock::time_point t0 = Clock::now();
        fixture.upProvider->FinishDataUpdateThread();
        const double dStop = std::chrono::duration<double>(Clock::now() - t0).count();
        // The same worker stopped while it waits for a request: the provider without a table waits at once.
        CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
        Provider idle(&idleOwner);
        CKtvPokerLibApplicationFactory::SetAppDatabase(fixture.spDatabase);
        std::atomic<bool> bWoken{false};
        idle.SetPassHookForTesting([&](int nStep) {
            if (nStep == Provider::PASS_STEP_WOKEN)
                bWoken = true;
        });
        idle.RequestDataUpdate();
        while (!bWoken)
            std::this_thread::yield();
        // Back in its wait for the next request.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const Clock::time_point t1 = Clock::now();
        idle.FinishDataUpdateThread();
        const double dIdle = std::chrono::duration<double>(Clock::now() - t1).count();
        state.SetIterationTime(dStop);
        dSubject += dStop;
        dBare += dIdle;
    }
    state.counters["x_bare"] = dBare > 0 ? dSubject / dBare : 0;
}

void RowFill(benchmark::State& state)
{
    SFixture json(20, true);
    json.upProvider->RunDataUpdatePass();
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecJsonRows;
    for (int n = 0; n < 20; ++n)
        vecJsonRows.push_back(json.upProvider->GetDisplayObject(n, nullptr));
    SFixture maps(20, false);
    maps.upProvider->RunDataUpdatePass();
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecMapRows;
    for (int n = 0; n < 20; ++n)
        vecMapRows.push_back(maps.upProvider->GetDisplayObject(n, nullptr));
    if (!vecJsonRows.back() || !vecMapRows.back())
        state.SkipWithError("no rows");
    auto fill = [](SFixture& fixture, std::vector<std::shared_ptr<libzarn::IDisplayObject>>& vecRows) {
        for (int n = 0; n < 20; ++n)
            benchmark::DoNotOptimize(fixture.upProvider->GetDisplayObject(n, vecRows[static_cast<size_t>(n)]));
    };
    ktvbench::RunPaired(state, [&] { fill(json, vecJsonRows); }, [&] { fill(maps, vecMapRows); });
}

} // namespace

BENCHMARK(WorkerPass)->Name(PASS_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PublishHold)->Name(PUBLISH_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(StopDuringSort)->Name(STOP_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(RowFill)->Name(ROWS_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    return ktvbench::RunAndReport(argc, argv, {{PASS_NAME, 3.0}, {PUBLISH_NAME, 5.0}, {STOP_NAME, 10.0}, {ROWS_NAME, 1.5}});
}
