// The tournament list: a 2 MB list of 2,000 updates handed to the monitor as the root window hands a changed list
// on (109014), parsed on the monitor's parse thread (the answer's body handed over to the service, as a list answer
// hands it), against a bare parse of the same text on the calling thread (goal 1.2x), and against the same bare
// parse on a new thread per list (goal 1.2x); the wall time from the list to 109034 on the headless root window,
// one update per message (printed, goal under 2 s); and a pull cycle over 50 subscribed tournaments with nothing
// due against a bare walk of the same records (goal 2x).
// The parse thread is kept from the first list on: a new thread per list read 1.16-1.31x unpinned at load 7-19
// (0.93-0.99x against the bare parse on a new thread) and 1.08-1.10x pinned, a fifth of its samples unpinned the
// page faults of the fresh thread's allocations. The applied updates were then let go one by one on the applying
// thread, so the parse thread's allocator took their blocks back from another thread when the next list was parsed
// (its collection of those blocks 17-21 % of the parse thread's samples, the frees on the applying thread 4 % of
// all): 1.20-1.32x unpinned quiet. The applied updates now stay in the pending list and the parse thread lets them
// go before it parses the next list, as the bare parse lets its own list go; the allocator's cross-thread work fell
// to 0.3 % of all samples. Alternated at load 23-25, median of three: unpinned 1.07x -> 1.01x against the bare
// parse and 1.03x -> 0.79x against the bare parse on a new thread; pinned 0.99x -> 0.99x and 1.00x -> 1.00x. What
// is left is the same parse on both sides (the JSON library's parse and the tree built from it, the allocator's
// own steps) and the hand-over's wake of the parse thread.

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/window/IWindow.h"
#include "pokerlib/services/tournaments/CKtvPokerTournamentMonitorService.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/services/tournaments/support/CRecordingTournamentMonitor.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using Monitor = ktvpokerlib::CKtvPokerTournamentMonitorService;
constexpr int kUpdates = 2000;

// A list of that many updates of about 1 kB each, at the server time given.
std::string MakeList(double dUpdateTime)
{
    std::string strList = "{\"updatetime\": " + std::to_string(dUpdateTime) + ", \"updates\": [";
    const std::string strPadding(880, 'p');
    for (int i = 0; i < kUpdates; ++i) {
        strList += (i ? "," : "");
        strList += "{\"tags\": [\"mttupdate\", \"status\"], \"payLoad\": {\"id\": " + std::to_string(100000 + i) +
                   ", \"name\": \"Tournament " + std::to_string(i) + "\", \"players\": " + std::to_string(i % 500) +
                   ", \"state\": \"registering\", \"note\": \"" + strPadding + "\"}}";
    }
    return strList + "]}";
}

// Posts nothing: the parse alone is measured. Counts the parses its parse thread has finished, for the case to
// wait on.
class CSilentMonitor : public Monitor {
public:
    ~CSilentMonitor() override { EndCallbacks(); }
    void ParseReceivedCachedJson() override
    {
        Monitor::ParseReceivedCachedJson();
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nParsed;
        m_cv.notify_one();
    }
    uint64_t Parsed()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nParsed;
    }
    // Waits until more than that many parses have finished.
    void WaitParsedPast(uint64_t nParsed)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [&] { return m_nParsed > nParsed; });
    }

protected:
    void PostToRootWindow(int, const CKtvVariant&) override {}
    void WriteClientLog(const TKtvString<char>&) override {}
    bool IsMonitorConnectionLoggedIn() override { return false; }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    uint64_t m_nParsed = 0;
};

// The bare parse runs on the calling thread, or (bBareOnThread) on a new thread per list, as the service's parse
// ran before its thread was kept.
void ListParse(benchmark::State& state, bool bBareOnThread)
{
    // No tournaments table: the updates are taken one by one between the turns and go nowhere.
    CSilentMonitor monitor;
    // Two lists of other times take turns, so no turn is dropped as the same list again.
    const TKtvString<char> strLists[2] = {MakeList(1000.5).c_str(), MakeList(2000.5).c_str()};
    int nTurn = 0;
    // The list answer hands its body over to the service: the subject's copy of the list is made untimed.
    TKtvString<char> strAnswer;
    auto bare = [&] {
        CKtvObject list = KtvJsonParse(strLists[nTurn & 1]);
        benchmark::DoNotOptimize(list);
    };
    ktvbench::RunPaired(
        state,
        [&] {
            monitor.SetReceivedListText(std::move(strAnswer));
            ++nTurn;
            // As the root window hands the changed list on: to the monitor's parse thread, kept between lists.
            const uint64_t nParsed = monitor.Parsed();
            monitor.OnMessage(nullptr, Monitor::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_DATA_RECEIVED, CKtvVariant());
            monitor.WaitParsedPast(nParsed);
        },
        [&] {
            if (!bBareOnThread) {
                bare();
                return;
            }
            std::thread parse(bare);
            parse.join();
        },
        [&] {
            // As the root window would, untimed: the parsed updates are applied one per message and let go.
            while (monitor.GetPendingUpdatesCount() > 0)
                monitor.OnMessage(nullptr, Monitor::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_PARSE_DONE, CKtvVariant());
        },
        [&](bool bSubject) {
            if (bSubject)
                strAnswer = strLists[nTurn & 1];
        });
    state.counters["bytes"] = static_cast<double>(strLists[0].size());
}

// The whole way on the headless root window: the list's 109014, its parse thread, 2,000 turns of 109015, 109034.
void PrintWallTimeToApplied()
{
    ktvpokertest::CHeadlessFramework framework;
    libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow();
    if (!framework.IsUp() || !pRoot) {
        std::printf("wall list_to_109034: no headless framework\n");
        return;
    }
    ktvpokertest::CScopedMonitorDatabase database;
    auto spMonitor = std::make_shared<Monitor>();
    auto spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    pRoot->RegisterWindowMessageCallback(spMonitor);
    pRoot->RegisterWindowMessageCallback(spRecorder);
    spMonitor->SetReceivedListText(MakeList(3000.5).c_str());
    const auto tpStart = std::chrono::steady_clock::now();
    libzarn::CBoss::GetInstance()->PostMessageRootWindow(nullptr, Monitor::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_DATA_RECEIVED,
                                                         CKtvVariant());
    const bool bApplied =
        !spRecorder->WaitFor(Monitor::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_UPDATED, 1, std::chrono::seconds(60)).empty();
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tpStart).count();
    std::printf("wall list_to_109034/2000_updates %.3f s (goal under 2 s, informational) %s, %zu applied\n", dSeconds,
                bApplied ? (dSeconds < 2.0 ? "met" : "MISSED") : "NOT APPLIED",
                database->m_recording.Updates().size());
    pRoot->UnregisterWindowMessageCallback(spRecorder);
    pRoot->UnregisterWindowMessageCallback(spMonitor);
    spMonitor->DestroyService();
}

// The bare walk: the same records in the same maps, checked under a lock of the same kind.
struct SBareRecord {
    int32_t nInterval = 10;
    uint64_t ullLastPullTime = 0;
    int64_t llRequestId = 0;
};

void IdlePullCycle(benchmark::State& state)
{
    ktvpokertest::CScopedHelpersDatabase database;
    // The server time stands so early that neither the list nor a record is due.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(5);
    CSilentMonitor monitor;
    std::map<uint64_t, std::pair<int32_t, std::map<TKtvString<char>, SBareRecord>>> mapBare;
    for (uint64_t nId = 1; nId <= 50; ++nId) {
        monitor.SubscribeMTTForPulling(nId);
        mapBare[nId].first = 1;
        for (const TKtvString<char>& strType : Monitor::ms_vecTournamentUpdateTypes)
            mapBare[nId].second[strType] = SBareRecord();
    }
    std::recursive_mutex mutex;
    size_t nDue = 0;
    ktvbench::RunPaired(
        state, [&] { monitor.PullTournamentsData(); },
        [&] {
            std::lock_guard<std::recursive_mutex> lock(mutex);
            const uint64_t ullNow = static_cast<uint64_t>(ktvpokerlib::CDateTimeUtil::GetTimestamp());
            for (auto& [nId, subscription] : mapBare) {
                for (auto& [strType, record] : subscription.second)
                    nDue += record.llRequestId == 0 && ullNow - record.ullLastPullTime >= uint64_t(record.nInterval);
            }
            benchmark::DoNotOptimize(nDue);
        });
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("tournament_list_parse/2000_updates", ListParse, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tournament_list_parse/2000_updates_bare_on_a_thread", ListParse, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tournament_pull_cycle/50_idle", IdlePullCycle)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ktvbench::CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios({{"tournament_list_parse/2000_updates", 1.2},
                          {"tournament_list_parse/2000_updates_bare_on_a_thread", 1.2},
                          {"tournament_pull_cycle/50_idle", 2.0}});
    PrintWallTimeToApplied();
    benchmark::Shutdown();
    return 0;
}
