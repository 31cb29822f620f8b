// A table's frame on the headless framework, the display links switched to manual and never stepped, so that
// only the benchmark draws. One table: a loaded nine-seat table module in mid-hand after the flop, its window at
// 1024 x 576, the time of the window's RenderFrame, against a window whose stage holds the same quads built from
// the same layout as plain display objects, with no table code (goal 1.3x). Four tables: four table modules in
// four windows, each drawn at 30 frames a second on a thread of its own while every table is sent a burst of 20
// messages each 500 ms, against the same four tables idle: the 99th percentile of the frame time (goal 1.2x), and
// the longest hold of a game stage's lock in a drain (timed from the moment the table's outermost lock is held to its
// unlock, as a server message and the stage update take it; the wait behind a frame's hold is the frame's) against
// the idle tables' median frame time (goal 0.25x). The GPU stand-in runs a frame's passes only when its pixels are
// read, so the times are those of the CPU's side of a frame.
// The lock hold's goal is missed: the idle frame is 3-4 us pinned to one core (12-16 us unpinned), so a hold may last
// 1-4 us; the longest is about 7 us pinned (2.2x) and 8 us unpinned (0.6x), medians of three runs at load 3-8. A
// message is read, checked and its values applied before the lock (no display object shows the state directly and no
// reader on another thread took the lock for it); under the lock are only the state's events (their listeners write
// display objects), the message's events, a new hand and the dealer's seat. The stage update's first hold keeps the
// state's events, the rabbit hunt's deal and the winning cards' highlight; the sounds' grants come before it, the
// hand's end (winnings scheduled, pings stopped, broadcasts) and the action's sound after it. Each seat is refreshed
// under a hold of its own from a copy of its record's values, taken before the lock with its texts: the alias, the
// balance text (the money formatted) and the action text with its colour; under the lock they are only stored, each
// only when it changes. Only the first seat hold after a table's 500 ms asleep is long: timing every seat hold (pinned,
// about 7,500 a run), the first after a gap of 100 ms or more (84 a run) took 0.6-0.9 us at the median and 6.7-7.0 us
// at the 90th percentile, all the others 0.22 us at the median and 0.8-1.0 us at the 99th percentile: the same refresh,
// warm. It is the refresh's code met cold, not its data: prefetching every object the refresh writes, or reading its
// texts before the lock, left the longest hold as it was, while running the whole refresh once before the lock (a
// scratch build, not kept: it writes display objects without the lock) took it from 8.4 to 2.3 us pinned and from 12.2
// to 2.6 us unpinned. Keeping the core awake (a spinner of idle priority on the same core: the idle frame fell to 1-1.7
// us) or the heap untrimmed left the longest hold at 6.5-7.1 us. Leaving out of the hold what would not change does not
// help here: every message of these hands changes every seat's balance and bet, so no seat's hold can be skipped (none
// of 5,000 seat records came unchanged), and a scratch build that left the steps which do not change out of the held
// refresh (avatar, alias, rebuy mark, hole cards, winning cards' highlight, hand strength) kept the longest hold at
// 6.65 us against 6.86 us pinned (medians of three alternated runs): the steps that change and stay under the lock
// (balance, action, bet stack, timers, seat state) meet the same cold code. Timed by step (a scratch build, the
// refreshes of the 84 first seat holds after a gap in a pinned run), no step is long on its own: 0.1-1.0 us each at the
// 90th percentile (timers 1.0, avatar 0.9, action 0.7, rebuy mark 0.7, seat state 0.6, highlight 0.6, hole cards 0.5,
// balance 0.5 us), 8.3 us in all; with steps left out the rest took as long, as if the cost were the framework code the
// steps share. Single holds of 20-140 us still come, one or two a run, inside one step at random (a text's store, a
// timer's icon); an earlier trace found their CPU time equal to their length, with no page fault or context switch in
// them. The dealer button's glide is the table's one, shared by its seats: a refresh starts it only when the dealer's
// place changes. One hold of the copied record's lock for a whole refresh instead of a hold per getter made no
// difference (560-640 ns a warm refresh either way).
// This is the case's limit, the goal kept: what is left under the lock is the stores a frame must see together
// with the seat's other stores (balance, action, bet stack, timers, seat state), each made once per message, which
// meet the framework's code cold after a table's sleep. The only pass found to shorten the hold runs that code once
// more before the lock; a sound form would refresh a second, never-drawn copy of every seat's display objects on
// each message, doubling the message thread's work for every seat to warm its caches.

#include <gtest/gtest.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <standin/headless.h>

#include "bench/PairedRatio.h"
#include "bench/support/BenchWindowFrame.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/stage/CStage.h"
#include "framework/window/CWindowStub.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

namespace {

using Clock = std::chrono::steady_clock;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::CTestPokerTable;

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 576;
constexpr int SEATS = 9;
constexpr int HAND_MESSAGES = 60;
constexpr int MID_HAND = 24; // through the flop (message 18) and the actions after it
constexpr int TABLES = 4;
constexpr int BURST = 20;
constexpr auto BURST_PERIOD = std::chrono::milliseconds(500);
constexpr auto FRAME_PERIOD = std::chrono::microseconds(33333);
constexpr auto PHASE = std::chrono::milliseconds(1000);
const char* const MODULE_NAME = "benchFramePokerTable";

std::string Quad(const std::string& strId, int x, int y, int w, int h, const char* pszRgb)
{
    return R"({"type": "quad", "id": ")" + strId + R"(", "x": )" + std::to_string(x) + R"(, "y": )" +
           std::to_string(y) + R"(, "width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) +
           R"(, "color": [)" + pszRgb + "]}";
}

int SeatX(int i)
{
    static const int s_anX[SEATS] = {512, 250, 100, 120, 300, 724, 904, 924, 774};
    return s_anX[i];
}

int SeatY(int i)
{
    static const int s_anY[SEATS] = {470, 450, 320, 160, 70, 70, 160, 320, 450};
    return s_anY[i];
}

// The felt, nine seats (plate, avatar, two cards), the five board cards, the pot and the dealer button.
std::string GameLayout()
{
    std::string strChildren = Quad("benchFelt", 0, 0, WIDTH, HEIGHT, "20, 90, 40");
    for (int i = 0; i < SEATS; ++i) {
        const std::string strSeat = "tablePlayerPos" + std::to_string(i);
        strChildren += R"(, {"type": "group", "id": ")" + strSeat + R"(", "x": )" + std::to_string(SeatX(i) - 60) +
                       R"(, "y": )" + std::to_string(SeatY(i) - 30) + R"(, "children": [)" +
                       Quad(strSeat + "Plate", 0, 30, 120, 36, "30, 30, 30") + ", " +
                       Quad(strSeat + "Avatar", 4, 0, 40, 40, "120, 120, 160") + ", " +
                       Quad(strSeat + "Card0", 50, 0, 30, 42, "240, 240, 240") + ", " +
                       Quad(strSeat + "Card1", 84, 0, 30, 42, "240, 240, 240") + "]}";
    }
    strChildren += R"(, {"type": "group", "id": "tableCardsScene", "x": 400, "y": 240, "children": [)";
    for (int i = 0; i < 5; ++i)
        strChildren += (i ? ", " : "") + Quad("benchBoardCard" + std::to_string(i), i * 46, 0, 40, 56, "250, 250, 250");
    strChildren += "]}, " + Quad("benchPot", 480, 320, 64, 24, "200, 160, 40") + ", " +
                   Quad("benchDealerButton", 600, 400, 24, 24, "250, 250, 250") +
                   R"(, {"type": "group", "id": "pokerTableGameStageMainContainer"})";
    return R"([{"type": "group", "id": "gameGroup", "children": [)" + strChildren + "]}]";
}

std::string TableDefinition()
{
    std::string strSeats;
    for (int i = 0; i < SEATS; ++i)
        strSeats += (i ? ", " : "") + std::string(R"({"dealPos": [)") + std::to_string(SeatX(i)) + ", " +
                    std::to_string(SeatY(i)) + "]}";
    return R"({"designedViewportVars": {"stageDesignedWidth": 1024, "stageDesignedHeight": 576},
        "variables": {"playerCommonConfig": {"avatar": true}, "playerSeatConfig": {"9": [)" +
           strSeats + R"(]}}, "stageGameLandscape": )" + GameLayout() + "}";
}

std::string Array(const std::vector<long long>& values)
{
    std::string strOut = "[";
    for (size_t i = 0; i < values.size(); ++i)
        strOut += (i ? "," : "") + std::to_string(values[i]);
    return strOut + "]";
}

// Message n of a nine-seat hand: init, blinds, deal, turns and actions, flop at 18, turn at 32, river at 46.
CKtvObject HandMessage(int n, uint64_t uHand)
{
    static const char* const s_apszBoards[] = {"", "Kd8s2h", "Kd8s2hQc", "Kd8s2hQc3s"};
    const int nStreet = n < 18 ? 0 : n < 32 ? 1 : n < 46 ? 2 : 3;
    const std::vector<long long> vecMots(SEATS, static_cast<long long>(n % 7) * 100);
    const std::vector<long long> vecBalances(SEATS, 500000 - n * 100);
    std::string strKind = "act";
    std::string strData = "[" + std::to_string(n % SEATS) + ",3,200]";
    if (n == 0)
        strKind = "init", strData.clear();
    else if (n == 1)
        strKind = "blinds", strData = "[[" + Array(vecMots) + "],1,2]";
    else if (n == 2)
        strKind = "deal", strData.clear();
    else if (n == 18 || n == 32 || n == 46)
        strKind = n == 18 ? "flop" : n == 32 ? "turn" : "river", strData = "[[" + Array(vecMots) + "],-1,1000]";
    else if (n % 2)
        strKind = "pturn", strData = "[" + std::to_string(n % SEATS) + ",15,0,[[0],[2,100],[3,200,5000,[1,2,3,4]]]]";
    const std::string strCommon = "[\"s0|s1|s2|s3|s4|s5|s6|s7|s8\"," + Array(std::vector<long long>(SEATS, 1)) +
                                  "," + Array(vecBalances) + "," + Array(vecMots) + ",[[9000],[300]],\"\",\"\",\"" +
                                  s_apszBoards[nStreet] + "\",3," + std::to_string(n + 1) + ",0,0,0," +
                                  std::to_string(nStreet) + "," + Array(std::vector<long long>(SEATS, 4)) +
                                  ",20000,0,10000,0]";
    std::string strPayload = "{\"p\":[\"mt1\",4,0,\"AsAd\"],\"hid\":" + std::to_string(uHand) +
                             ",\"tid\":1001,\"c\":" + strCommon;
    if (!strData.empty())
        strPayload += ",\"d\":" + strData;
    return ktvpokertest::TableMessage(strKind, strPayload + "}");
}

// A test table that keeps the longest time it held its game stage's lock since the last reset: from the moment its
// outermost LockGameStage holds the lock to the matching UnlockGameStage, on the table's message thread. The wait
// for the lock is left out: a drain that waits behind a frame is waiting out the frame's own hold.
class CTimedTable : public CTestPokerTable {
public:
    using CTestPokerTable::CTestPokerTable;
    void LockGameStage() override
    {
        CTestPokerTable::LockGameStage();
        if (s_nDepth++ == 0)
            s_tLocked = Clock::now();
    }
    void UnlockGameStage() override
    {
        CTestPokerTable::UnlockGameStage();
        if (s_nDepth > 0 && --s_nDepth == 0)
            NoteHold(Clock::now() - s_tLocked);
    }
    double TakeLongestHoldUs() { return static_cast<double>(m_nLongestNs.exchange(0)) / 1000.0; }

private:
    void NoteHold(Clock::duration d)
    {
        const long long nNs = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
        long long nSeen = m_nLongestNs.load();
        while (nNs > nSeen && !m_nLongestNs.compare_exchange_weak(nSeen, nNs)) {
        }
    }
    // Each table has a message thread of its own, which takes the lock.
    static inline thread_local int s_nDepth = 0;
    static inline thread_local Clock::time_point s_tLocked;
    std::atomic<long long> m_nLongestNs{0};
};

// A loaded table of the benchmark: its module, window and the next message of its hands.
struct STable {
    long long llModuleId = 0;
    std::shared_ptr<CTimedTable> spTable;
    libzarn::CWindowStub* pWindow = nullptr;
    int nNext = 0;

    void Push(int nCount)
    {
        for (int i = 0; i < nCount; ++i, ++nNext)
            spTable->PushServerMessage(
                HandMessage(nNext % HAND_MESSAGES, 700001 + static_cast<uint64_t>(nNext / HAND_MESSAGES)));
    }
    bool WaitApplied()
    {
        const size_t nWanted = static_cast<size_t>(nNext);
        return spTable->WaitUntil([nWanted](const auto& r) { return r.vecApplied.size() >= nWanted; },
                                  std::chrono::seconds(30));
    }
};

using ktvbench::RenderWindowFrame;

libzarn::CGameModulesManager* Modules()
{
    return libzarn::CBoss::GetInstance()->GetGameModulesManager();
}

STable OpenTable(int nIndex)
{
    STable table;
    ktvpokerlib::IKtvPokerTable::CPokerTableParameters params;
    params.m_nCashGameId = 11 + nIndex;
    params.m_strInstance = ("cg00000" + std::to_string(nIndex + 1)).c_str();
    params.m_nGameModuleId = Modules()->GenerateNextGameId();
    table.llModuleId = params.m_nGameModuleId;
    if (Modules()->CreateGameModule(table.llModuleId, MODULE_NAME, &params, nullptr) != 0)
        throw std::runtime_error("the table module was not created");
    table.spTable = std::dynamic_pointer_cast<CTimedTable>(Modules()->GetGameModuleInstance(table.llModuleId));
    if (!table.spTable || Modules()->LoadGameModule(table.llModuleId, {}, nullptr) != 0)
        throw std::runtime_error("the table module did not load");
    if (!table.spTable->WaitUntil([](const auto& r) { return r.nLoadedAndReady > 0; }, std::chrono::seconds(30)))
        throw std::runtime_error("the table did not reach its ready state");
    libzarn::CStage* pStage = table.spTable->MainStage();
    table.pWindow = pStage ? dynamic_cast<libzarn::CWindowStub*>(pStage->GetWindowDevice()) : nullptr;
    if (!table.pWindow)
        throw std::runtime_error("the table has no window");
    table.pWindow->SetWindowSize(WIDTH, HEIGHT);
    table.Push(MID_HAND);
    if (!table.WaitApplied())
        throw std::runtime_error("the hand was not applied");
    return table;
}

// A window of its own whose stage holds the table's game layout as plain display objects.
libzarn::CWindowStub* OpenBareWindow()
{
    libzarn::IWindow* pWindow = libzarn::CBoss::GetInstance()->GetWindowsManager()->CreateNewWindow();
    auto* pStub = dynamic_cast<libzarn::CWindowStub*>(pWindow);
    auto* pStage = pWindow ? dynamic_cast<libzarn::CStage*>(pWindow->GetPrimaryStage()) : nullptr;
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (!pStub || !pStage || !pCreator)
        throw std::runtime_error("no bare window");
    pWindow->SetWindowSize(WIDTH, HEIGHT);
    pStage->SetInUse(true);
    pStage->Lock();
    pStage->SetSize(WIDTH, HEIGHT);
    pStage->SetViewport(libzarn::TRect<int>(0, 0, WIDTH, HEIGHT));
    const bool bBuilt = pCreator->CreateStuctureFromDefFile(pStage, ktvpokertest::ParseTableJson(GameLayout()));
    pStage->SetVisible(true);
    pStage->RequestLayout();
    pStage->Unlock();
    pWindow->Show(true);
    if (!bBuilt)
        throw std::runtime_error("the bare layout does not build");
    return pStub;
}

std::vector<STable> g_vecTables;
libzarn::CWindowStub* g_pBare = nullptr;

double Quantile(std::vector<double> vec, double dQuantile)
{
    std::sort(vec.begin(), vec.end());
    if (vec.empty())
        return 0;
    return vec[std::min(vec.size() - 1, static_cast<size_t>(static_cast<double>(vec.size()) * dQuantile))];
}

void BM_TableFrame(benchmark::State& state)
{
    libzarn::CWindowStub& table = *g_vecTables.front().pWindow;
    ktvbench::RunPaired(state, [&] { RenderWindowFrame(table); }, [&] { RenderWindowFrame(*g_pBare); });
}

// Every table's window drawn at 30 frames a second on a thread of its own for one phase; with bBursts, each table
// is pushed BURST messages at the start and every BURST_PERIOD. The frame times of every window.
std::vector<double> Phase(bool bBursts)
{
    const Clock::time_point tStart = Clock::now();
    std::vector<std::vector<double>> vecTimes(g_vecTables.size());
    std::vector<std::thread> vecThreads;
    for (size_t t = 0; t < g_vecTables.size(); ++t)
        vecThreads.emplace_back([t, tStart, &vecTimes] {
            for (Clock::time_point tFrame = tStart; tFrame < tStart + PHASE; tFrame += FRAME_PERIOD) {
                std::this_thread::sleep_until(tFrame);
                vecTimes[t].push_back(RenderWindowFrame(*g_vecTables[t].pWindow));
            }
        });
    if (bBursts) {
        for (Clock::time_point tBurst = tStart; tBurst < tStart + PHASE; tBurst += BURST_PERIOD) {
            std::this_thread::sleep_until(tBurst);
            for (STable& table : g_vecTables)
                table.Push(BURST);
        }
    }
    for (std::thread& thread : vecThreads)
        thread.join();
    for (STable& table : g_vecTables)
        if (!table.WaitApplied())
            throw std::runtime_error("a burst was not applied");
    std::vector<double> vecAll;
    for (const auto& vec : vecTimes)
        vecAll.insert(vecAll.end(), vec.begin(), vec.end());
    return vecAll;
}

// bLockHold: the ratio is the longest hold in the bursts over the idle median frame; else the p99 ratio.
void FourTables(benchmark::State& state, bool bLockHold)
{
    std::vector<double> vecIdle, vecBusy;
    double dLongestHoldUs = 0;
    bool bIdleFirst = true;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        for (int nTurn = 0; nTurn < 2; ++nTurn) {
            const bool bBursts = (nTurn == 0) != bIdleFirst;
            for (STable& table : g_vecTables)
                table.spTable->TakeLongestHoldUs();
            const std::vector<double> vecFrames = Phase(bBursts);
            (bBursts ? vecBusy : vecIdle).insert((bBursts ? vecBusy : vecIdle).end(), vecFrames.begin(),
                                                 vecFrames.end());
            for (STable& table : g_vecTables) {
                const double dHold = table.spTable->TakeLongestHoldUs();
                if (bBursts)
                    dLongestHoldUs = std::max(dLongestHoldUs, dHold);
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        bIdleFirst = !bIdleFirst;
    }
    const double dIdleP99 = Quantile(vecIdle, 0.99), dBusyP99 = Quantile(vecBusy, 0.99);
    const double dIdleMedian = Quantile(vecIdle, 0.5);
    state.counters["idle_p99_us"] = dIdleP99;
    state.counters["busy_p99_us"] = dBusyP99;
    state.counters["idle_median_us"] = dIdleMedian;
    state.counters["hold_us"] = dLongestHoldUs;
    if (bLockHold)
        state.counters["x_bare"] = dIdleMedian > 0 ? dLongestHoldUs / dIdleMedian : 0;
    else
        state.counters["x_bare"] = dIdleP99 > 0 ? dBusyP99 / dIdleP99 : 0;
}

int Run(int argc, char** argv)
{
    // The files of the table's definitions, written by a harness; the benchmark's own kind of table reads them.
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, TableDefinition());
    const std::string strPreloader = harness.PreloaderPath(), strTable = harness.TablePath();
    Modules()->RegisterGameModule(MODULE_NAME, [strPreloader, strTable] {
        return std::make_shared<CTimedTable>(strPreloader, strTable);
    });
    for (int i = 0; i < TABLES; ++i)
        g_vecTables.push_back(OpenTable(i));
    g_pBare = OpenBareWindow();
    // From now on only the benchmark draws; a frame the links asked for before has long finished after the wait.
    standin::headless::SetDisplayLinkMode(standin::headless::DisplayLinkMode::Manual);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (STable& table : g_vecTables)
        ktvbench::CheckWindowDraws(*table.pWindow, "a table's window");
    ktvbench::CheckWindowDraws(*g_pBare, "the bare window");
    benchmark::RegisterBenchmark("table_frame", BM_TableFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("four_tables_burst_p99", FourTables, false)
        ->Iterations(2)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("four_tables_lock_hold", FourTables, true)
        ->Iterations(2)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    const int nResult = ktvbench::RunAndReport(
        argc, argv, {{"table_frame", 1.3}, {"four_tables_burst_p99", 1.2}, {"four_tables_lock_hold", 0.25}});
    for (STable& table : g_vecTables) {
        table.spTable.reset();
        Modules()->DestroyGameModule(table.llModuleId, true, true);
    }
    g_vecTables.clear();
    Modules()->UnregisterGameModule(MODULE_NAME);
    return nResult;
}

} // namespace

int main(int argc, char** argv)
{
    int nResult = 1;
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp()) {
        std::fprintf(stderr, "the framework did not come up\n");
        return 1;
    }
    try {
        nResult = Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return nResult;
}
