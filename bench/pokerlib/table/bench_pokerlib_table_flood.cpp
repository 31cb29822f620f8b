// A flood from a large or hostile server through the tables manager, at 1,000, 10,000 and 100,000 messages, each
// size's time printed as a growth per x10 against the goal of 11x (linear), beside the bare baseline of the same
// messages (reading each message's instance and one lookup in a map of tables):
// - missed_messages: hand messages for as many instances no table was opened for, the clock moving 0.3 s per
//   message, so instances keep coming due while new ones arrive;
// - held_notices: queue notices of as many instances before any buy-ins answer.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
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
#include "pokerlib/tests/support/CFakeTableModules.h"
#include "pokerlib/tests/table/support/CInstanceCounterDatabase.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using Record = std::shared_ptr<CKtvVariant>;
constexpr long long kPool = 1000;

CKtvVariant Json(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

std::string Instance(long long n)
{
    char sz[24];
    std::snprintf(sz, sizeof sz, "cg%08llx", n);
    return sz;
}

// A 108996 record as the XMPP message handler makes it.
Record MakeRecord(const std::string& strData, const char* pszTag, bool bHand)
{
    CKtvVariant data = Json(strData);
    data.AddToMap("fromjid", "t9001@game.localhost");
    auto spRecord = std::make_shared<CKtvVariant>();
    spRecord->AddToMap("data", std::move(data));
    spRecord->AddToMap("tag", pszTag);
    spRecord->AddToMap("handMsg", bHand);
    return spRecord;
}

std::vector<Record> HandMessages(long long n)
{
    std::vector<Record> vec;
    for (long long i = 0; i < n; ++i)
        vec.push_back(MakeRecord(R"({"tags":["deal"],"payLoad":{"p":[")" + Instance(i) + R"(",1]}})", "deal", true));
    return vec;
}

std::vector<Record> QueueNotices(long long n)
{
    std::vector<Record> vec;
    for (long long i = 0; i < n; ++i)
        vec.push_back(MakeRecord(R"({"tags":["notify","queue"],"payLoad":{"instance":")" + Instance(i) +
                                     R"(","games":[[101]]}})",
                                 "notify", false));
    return vec;
}

// The least work with the same outcome: each message's instance read and looked up among the (no) open tables.
class CBareLookup {
public:
    void Offer(const Record& spRecord, const char* pszPath)
    {
        const CKtvVariant* pData = spRecord->GetFromMap("data");
        const CKtvVariant* pPayLoad = pData ? pData->GetFromMap("payLoad") : nullptr;
        const CKtvVariant* pValue = pPayLoad ? pPayLoad->GetFromMap(pszPath) : nullptr;
        if (pValue && pValue->GetType() == CKtvVariant::Type::VECTOR)
            pValue = pValue->VectorAt(0);
        if (pValue)
            m_nFound += m_mapTables.count(pValue->AsString().c_str());
    }
    size_t Found() const { return m_nFound; }

private:
    std::map<std::string, int> m_mapTables;
    size_t m_nFound = 0;
};

class CFloodSetUp {
public:
    CFloodSetUp()
    {
        m_manager.SetMonotonicClock(m_spClock);
        m_manager.InitializeService(CKtvVariant());
    }
    ~CFloodSetUp() { m_manager.DestroyService(); }
    void Offer(const Record& spRecord, int64_t nAdvanceMs)
    {
        m_spClock->AdvanceMs(nAdvanceMs);
        m_manager.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant(spRecord));
    }
    ktvpokerlib::CKtvPokerTablesManager& Manager() { return m_manager; }

private:
    ktvpokertest::CFakeTableModules m_modules;
    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
    ktvpokerlib::CKtvPokerTablesManager m_manager;
};

// The records' instance slots (p[0] of a hand message, "instance" of a notice).
std::vector<CKtvVariant*> InstanceSlots(const std::vector<Record>& vecPool, const char* pszPath)
{
    std::vector<CKtvVariant*> vecSlots;
    for (const Record& spRecord : vecPool) {
        CKtvVariant* pValue = spRecord->GetFromMap("data")->GetFromMap("payLoad")->GetFromMap(pszPath);
        vecSlots.push_back(pValue->GetType() == CKtvVariant::Type::VECTOR ? pValue->VectorAt(0) : pValue);
    }
    return vecSlots;
}

// Each turn offers state.range(0) messages, each for an instance no earlier message named. The messages are the
// pool's records in turn, each given its instance as it is offered (the same on both sides), so that every size
// reads the same hot records and only the count grows.
void Flood(benchmark::State& state, const std::vector<Record>& vecPool, const char* pszPath, int64_t nAdvanceMs)
{
    const size_t nMessages = static_cast<size_t>(state.range(0));
    const std::vector<CKtvVariant*> vecSlots = InstanceSlots(vecPool, pszPath);
    std::vector<CKtvVariant> vecNames(nMessages);
    long long llNext = 1LL << 32;
    auto fnRename = [&] {
        for (CKtvVariant& name : vecNames)
            name = CKtvVariant(Instance(llNext++).c_str());
    };
    fnRename();
    CFloodSetUp setUp;
    CBareLookup bare;
    int nBetween = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            for (size_t i = 0; i < nMessages; ++i) {
                *vecSlots[i % vecSlots.size()] = vecNames[i];
                setUp.Offer(vecPool[i % vecPool.size()], nAdvanceMs);
            }
        },
        [&] {
            for (size_t i = 0; i < nMessages; ++i) {
                *vecSlots[i % vecSlots.size()] = vecNames[i];
                bare.Offer(vecPool[i % vecPool.size()], pszPath);
            }
        },
        [&] {
            // Once both halves of a turn have offered the same instances.
            if (++nBetween % 2 == 0)
                fnRename();
        });
    if (bare.Found() != 0)
        state.SkipWithError("a bare lookup found a table");
    if (setUp.Manager().GetHeldQueueNoticesCount() > ktvpokerlib::CKtvPokerTablesManager::HELD_QUEUE_NOTICES_MAX)
        state.SkipWithError("more notices held than the bound");
}

void MissedMessages(benchmark::State& state)
{
    Flood(state, HandMessages(kPool), "p", 300);
}

void HeldNotices(benchmark::State& state)
{
    Flood(state, QueueNotices(kPool), "instance", 0);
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
    for (auto [pszName, fn] : {std::pair{"table_flood/missed_messages", &MissedMessages},
                               std::pair{"table_flood/held_notices", &HeldNotices}})
        benchmark::RegisterBenchmark(pszName, fn)
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(100000)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    const int nResult = ktvbench::RunAndReportGrowth(argc, argv, 11.0);
    CKtvPokerLibApplicationFactory::Reset();
    pBoss->Destroy();
    standin::ui::Application::DestroyShared();
    return nResult;
}
