// A burst of tournament tables named at once, at 30, 300 and 3,000 tables, each size's time printed as a growth per
// x10 against the goal of 11x (linear), beside the bare baseline of the same work for as many tables as the limit
// of open tables (21):
// - hello_inits: the server's hello-init answers through the tables manager, which asks to open tables only while
//   places are free (the asks not yet taken up hold theirs) and keeps the rest as records;
// - limit_boxes: as many refusals at the limit through the one-window mode manager, whose modal queue shows the
//   identical information box once;
// - distinct_boxes: as many boxes of their own text, of which the modal queue holds a bounded number.
// Every turn starts from an empty manager (the tables manager made anew, the one-window box closed and its queue
// emptied, untimed).
// hello_inits offers its answers a hundred at a time, each hundred read through just before, untimed: the handler
// hands the manager an answer it has just parsed, while 3,000 answers made once for the whole run no longer stay
// in cache from one turn to the next (the baseline's 21 do). Offered cold, the 3,000 case spent most of its growth
// on fetching the answers' maps (their key finds 3 % of the samples at 300, 23 % at 3,000) and swung from 2.1 to
// 5.9 ms between repetitions at load 2-7 (7.7-20x per x10); read just before, a run's repetitions stay within 2 %.
// hello_inits profiled on one core at load 15-25: the open-tables button's visibility, once broadcast per answer
// (about 40 % of the manager's thread with the window's wake-up it caused, 10.4-11x per x10 from 300 to 3,000), is
// broadcast only when it changes (8.1x per x10). Of what is left at 3,000 the largest share, about 20 %, is key
// compares in the answers' own parsed maps (their "data", "payLoad" and "instance" finds), which no longer stay
// in cache where the baseline's 21 do; copying and freeing each answer's shared message map about 12 %, the
// manager's locks about 11 %, the missed-message and open-ask hashed indexes about 6 %.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <standin/app.h>
#include <standin/headless.h>

#include "bench/PairedRatio.h"
#include "bench/support/BenchGrowth.h"
#include "framework/app/CBoss.h"
#include "framework/app/MainAppThread.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/onewindow/CKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/tests/support/CFakeTableModules.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowDefinitionFile.h"
#include "pokerlib/tests/table/support/CInstanceCounterDatabase.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using Record = std::shared_ptr<CKtvVariant>;
using Tables = ktvpokerlib::IKtvPokerTablesManager;
using OneWindow = ktvpokerlib::CKtvPokerAppOneWindowModeManager;

const size_t kLimit = static_cast<size_t>(CKtvPokerLibApplicationFactory::MULTI_WINDOW_MODULES_LIMIT);

CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// The hello-init answers of n tournament tables, as the XMPP message handler makes their records.
std::vector<Record> HelloInits(size_t n)
{
    std::vector<Record> vec;
    for (size_t i = 0; i < n; ++i) {
        char sz[200];
        std::snprintf(sz, sizeof sz,
                      R"({"tags": ["hello", "init"], "payLoad": {"instance": "mt%06zx", "tid": %zu, "tabletype": 1,
                          "refid": 8001}})",
                      i, 9000 + i);
        CKtvVariant data = Json(sz);
        data.AddToMap("fromjid", ("t" + std::to_string(9000 + i) + "@game.localhost").c_str());
        auto spRecord = std::make_shared<CKtvVariant>();
        spRecord->AddToMap("data", std::move(data));
        spRecord->AddToMap("tag", "hello");
        spRecord->AddToMap("handMsg", false);
        vec.push_back(spRecord);
    }
    return vec;
}

// A tables manager with no table open, on a clock of its own.
class CEmptyTablesManager {
public:
    CEmptyTablesManager()
    {
        m_manager.SetMonotonicClock(m_spClock);
        m_manager.InitializeService(CKtvVariant());
    }
    ~CEmptyTablesManager() { m_manager.DestroyService(); }
    CEmptyTablesManager(const CEmptyTablesManager&) = delete;
    CEmptyTablesManager& operator=(const CEmptyTablesManager&) = delete;
    void Offer(const std::vector<Record>& vecRecords)
    {
        for (const Record& spRecord : vecRecords)
            m_manager.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant(spRecord));
    }
    // Every table named kept as a record.
    bool KeptAll(size_t nNamed) { return m_manager.GetActivatedTableRecordInstances().size() == nNamed; }

private:
    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
    ktvpokerlib::CKtvPokerTablesManager m_manager;
};

// Reads every key and value of an answer, as the handler that made it just did.
size_t Warm(const CKtvVariant& value)
{
    size_t nBytes = sizeof value;
    if (value.GetType() == CKtvVariant::Type::MAP) {
        for (const auto& [strKey, spValue] : value.AsMap())
            nBytes += strKey.size() + (spValue ? Warm(*spValue) : 0);
    } else if (value.GetType() == CKtvVariant::Type::VECTOR) {
        for (const auto& spValue : value.AsVector())
            nBytes += spValue ? Warm(*spValue) : 0;
    } else if (value.GetType() == CKtvVariant::Type::STRING) {
        nBytes += value.AsString().size();
    }
    return nBytes;
}

constexpr size_t kChunk = 100;

// Offers the answers a chunk at a time, each chunk read just before (untimed); the seconds offering took.
double OfferFresh(CEmptyTablesManager& manager, const std::vector<Record>& vecRecords)
{
    using Clock = std::chrono::steady_clock;
    double dSeconds = 0;
    for (size_t n = 0; n < vecRecords.size(); n += kChunk) {
        const auto itBegin = vecRecords.begin() + static_cast<std::ptrdiff_t>(n);
        const auto nCount = static_cast<std::ptrdiff_t>(std::min(kChunk, vecRecords.size() - n));
        const std::vector<Record> vecChunk(itBegin, itBegin + nCount);
        size_t nBytes = 0;
        for (const Record& spRecord : vecChunk)
            nBytes += Warm(*spRecord);
        benchmark::DoNotOptimize(nBytes);
        const Clock::time_point t0 = Clock::now();
        manager.Offer(vecChunk);
        dSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    return dSeconds;
}

void HelloInitsBench(benchmark::State& state)
{
    const std::vector<Record> vecFlood = HelloInits(static_cast<size_t>(state.range(0)));
    const std::vector<Record> vecLimit = HelloInits(kLimit);
    ktvpokertest::CFakeTableModules modules;
    bool bAllKept = true;
    double dBare = 0;
    double dSubject = 0;
    bool bBareFirst = true;
    for (auto _ : state) {
        double dTurn = 0;
        for (int nSide = 0; nSide < 2; ++nSide) {
            const bool bSubject = (nSide == 0) != bBareFirst;
            const std::vector<Record>& vecRecords = bSubject ? vecFlood : vecLimit;
            auto upManager = std::make_unique<CEmptyTablesManager>();
            const double d = OfferFresh(*upManager, vecRecords);
            bAllKept = bAllKept && upManager->KeptAll(vecRecords.size());
            (bSubject ? dSubject : dBare) += d;
            if (bSubject)
                dTurn = d;
        }
        state.SetIterationTime(dTurn);
        bBareFirst = !bBareFirst;
    }
    state.counters["x_bare"] = dBare > 0 ? dSubject / dBare : 0;
    if (!bAllKept)
        state.SkipWithError("a table named was not kept as a record");
}

// The library's manager reading the benchmark's definition file.
class CBenchOneWindowManager : public OneWindow {
public:
    explicit CBenchOneWindowManager(std::string strDefinition) : m_strDefinition(std::move(strDefinition)) {}
    TKtvString<char> GetDefinitionFilename() const override { return m_strDefinition.c_str(); }

private:
    std::string m_strDefinition;
};

// Each turn asks for n boxes (the limit box each time, or one of its own text each) and ends with the box shown
// closed and the queue emptied, untimed.
void Boxes(benchmark::State& state, bool bDistinct)
{
    ktvpokertest::COneWindowDefinitionFile definition(ktvpokertest::OneWindowDefinition().c_str());
    auto spManager = std::make_shared<CBenchOneWindowManager>(definition.Path());
    if (!spManager->Initialize(true) || !spManager->GetFullScreenMsgBox()) {
        state.SkipWithError("the one-window mode manager did not initialise with its box");
        return;
    }
    auto fnAsk = [&](size_t n) {
        for (size_t i = 0; i < n; ++i) {
            if (!bDistinct) {
                spManager->HandleOpenNewTableRequestReturnCode(Tables::OPEN_TABLE_LIMIT_REACHED,
                                                               ktvpokerlib::POKER_TABLE_TYPE_MTT);
                continue;
            }
            OneWindow::SModalMessageBoxShowData request;
            request.strText = ("Table " + std::to_string(i) + " of the tournament could not open").c_str();
            request.nButtons = 1;
            spManager->ShowModalMessageBox(request);
        }
    };
    const size_t nBoxes = static_cast<size_t>(state.range(0));
    const size_t nQueued = bDistinct ? std::min(nBoxes, OneWindow::MAX_QUEUED_MODAL_BOXES) : 1;
    bool bBounded = true;
    ktvbench::RunPaired(
        state, [&] { fnAsk(nBoxes); }, [&] { fnAsk(kLimit); },
        [&] {
            const size_t nWaiting = spManager->GetQueuedModalMessageBoxCount();
            bBounded = bBounded && nWaiting <= nQueued && nWaiting >= 1;
            while (spManager->GetQueuedModalMessageBoxCount() > 0 && spManager->GetFullScreenMsgBox()->IsShown())
                spManager->GetFullScreenMsgBox()->OnButtonReleased(0);
        });
    if (!bBounded)
        state.SkipWithError("the modal queue held more boxes than it may, or none");
    spManager.reset();
}

void LimitBoxes(benchmark::State& state)
{
    Boxes(state, false);
}

void DistinctBoxes(benchmark::State& state)
{
    Boxes(state, true);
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
    for (auto [pszName, fn] : {std::pair{"table_open_flood/hello_inits", &HelloInitsBench},
                               std::pair{"table_open_flood/limit_boxes", &LimitBoxes},
                               std::pair{"table_open_flood/distinct_boxes", &DistinctBoxes}})
        benchmark::RegisterBenchmark(pszName, fn)
            ->Arg(30)
            ->Arg(300)
            ->Arg(3000)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    const int nResult = ktvbench::RunAndReportGrowth(argc, argv, 11.0);
    CKtvPokerLibApplicationFactory::Reset();
    pBoss->Destroy();
    standin::ui::Application::DestroyShared();
    return nResult;
}
