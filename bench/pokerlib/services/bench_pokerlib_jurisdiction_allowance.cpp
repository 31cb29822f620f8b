// The buy-in question every buy-in popup asks on each opening and refresh: IsBuyInAllowed from 8 threads over 256
// answered requests while a worker keeps completing (and releasing) new ones, against the bare form of the same
// work: a locked map lookup from 8 threads while a worker inserts and erases under the same lock. Goal: at most 2x.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/services/jurisdiction/support/CJurisdictionTestService.h"
#include "pokerlib/tests/services/jurisdiction/support/CScriptedHttpPool.h"

namespace {

constexpr int kAskers = 8;
constexpr int kAnswered = 256;
constexpr int kQuestionsPerAsker = 4000;

// A service that broadcasts nowhere.
class CQuietService : public ktvpokerlib::CKtvPokerJurisdictionService {
public:
    ~CQuietService() override { EndCallbacks(); }

protected:
    void Broadcast(int, const CKtvVariant&) override {}
    void WriteLog(const TKtvString<char>&) override {}
};

// Runs fnAsk on 8 threads while fnWork repeats on a worker; returns when every asker is through.
template <typename Ask, typename Work>
void WhileWorking(Ask fnAsk, Work fnWork)
{
    std::atomic<bool> bStop{false};
    std::thread worker([&] {
        while (!bStop.load(std::memory_order_relaxed))
            fnWork();
    });
    std::vector<std::thread> vecAskers;
    for (int t = 0; t < kAskers; ++t)
        vecAskers.emplace_back([&, t] {
            for (int i = 0; i < kQuestionsPerAsker; ++i)
                fnAsk(t, i);
        });
    for (std::thread& asker : vecAskers)
        asker.join();
    bStop = true;
    worker.join();
}

void BM_IsBuyInAllowedWhileAnswersComplete(benchmark::State& state)
{
    auto spDatabase = std::make_shared<ktvpokertest::CJurisdictionDatabase>();
    spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
    spDatabase->m_config.m_values.AsMap()["pokercapi"] =
        std::make_shared<CKtvVariant>(TKtvString<char>("https://rc.example/"));
    spDatabase->m_player.m_strJurisdiction = "NL";
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvpokertest::CScriptedHttpPool pool;
    CKtvPokerLibApplicationFactory::SetServiceQuery([&](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&pool);
        return true;
    });
    CQuietService service;
    CKtvVariant block;
    ktvpokerlib::dbread::ParseJsonText("{\"jurisdictionService\": {\"mandatoryRealityCheckBeforeBuyIn\": [\"NL\"]}}",
                                       block);
    if (!service.InitializeService(block) || !service.StartService()) {
        state.SkipWithError("the service does not start");
        return;
    }
    const char* pszOk = "{\"status\": \"ok\"}";
    pool.m_spListener->m_vecBody.assign(pszOk, pszOk + std::strlen(pszOk));
    std::vector<int64_t> vecIds;
    for (int i = 0; i < kAnswered; ++i) {
        vecIds.push_back(service.RequestBuyInAllowance());
        service.OnHttpOperationCompleted(pool.m_spListener.get(), 200);
    }
    // The worker alone touches the listener: a request, its answer on "the worker thread" and its release.
    auto completeOne = [&] {
        const int64_t nId = service.RequestBuyInAllowance();
        service.OnHttpOperationCompleted(pool.m_spListener.get(), 200);
        service.OnMessage(nullptr, 109103, CKtvVariant(static_cast<long long>(nId)));
    };

    std::recursive_mutex mutexBare;
    std::map<int64_t, std::shared_ptr<CKtvVariant>> mapBare;
    for (int64_t nId : vecIds)
        mapBare[nId] = std::make_shared<CKtvVariant>();
    int64_t nNextBare = vecIds.back() + 1;
    auto bareOne = [&] {
        std::lock_guard<std::recursive_mutex> lock(mutexBare);
        mapBare[nNextBare] = std::make_shared<CKtvVariant>();
        mapBare.erase(nNextBare++);
    };

    std::atomic<int64_t> llSum{0};
    ktvbench::RunPaired(
        state,
        [&] {
            WhileWorking(
                [&](int t, int i) {
                    llSum.fetch_add(service.IsBuyInAllowed(vecIds[(t * 31 + i) % kAnswered]),
                                    std::memory_order_relaxed);
                },
                completeOne);
        },
        [&] {
            WhileWorking(
                [&](int t, int i) {
                    std::lock_guard<std::recursive_mutex> lock(mutexBare);
                    auto it = mapBare.find(vecIds[(t * 31 + i) % kAnswered]);
                    llSum.fetch_add(it != mapBare.end() && it->second ? 0 : 1, std::memory_order_relaxed);
                },
                bareOne);
        });
    benchmark::DoNotOptimize(llSum.load());
    service.StopService();
    CKtvPokerLibApplicationFactory::Reset();
}
BENCHMARK(BM_IsBuyInAllowedWhileAnswersComplete)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_IsBuyInAllowedWhileAnswersComplete", 2.0}});
}
