// The casino games' category order: GetShortGamesListByCategoryOrdered over 500 games of 5 tags each (the casino
// lobby's pages ask it for every category they show), against a bare sort of 500 (order, game id) pairs (goal 4x:
// the service also scans every game's tags under its lock and copies the names out). The games list is handed to
// the service through a scripted listener and parsed on the service's work thread before the runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/cip/CKtvPokerCIPService.h"
#include "pokerlib/tests/services/jurisdiction/support/CJurisdictionTestService.h"
#include "pokerlib/tests/services/jurisdiction/support/CScriptedHttpPool.h"
#include "pokerlib/tests/support/TBroadcastRecorder.h"

namespace {

using Str = TKtvString<char>;

constexpr const char* ORDER_NAME = "category_order_500_games";
constexpr int kGames = 500;
constexpr int kTags = 5;

class CBenchCIPService : public ktvpokertest::TBroadcastRecorder<ktvpokerlib::CKtvPokerCIPService> {
public:
    ~CBenchCIPService() override
    {
        EndCallbacks();
        StopService();
    }

protected:
    void WriteLog(const TKtvString<char>&) override {}
    void RequestFreeSpins() override {}
    void RequestBalance() override {}
};

// Games "game000".. with tags "cat0".."cat4" in random orders.
std::string GamesAnswer(std::vector<std::pair<int, std::string>>& vecBare)
{
    std::mt19937 random(17);
    std::uniform_int_distribution<int> order(-100, 100);
    std::string strJson = "{\"games\": [";
    for (int g = 0; g < kGames; ++g) {
        char szId[16];
        std::snprintf(szId, sizeof(szId), "game%03d", g);
        strJson += std::string(g ? "," : "") + "{\"gameid\": \"" + szId + "\", \"fullname\": \"Game " + szId +
                   "\", \"tags\": [";
        for (int t = 0; t < kTags; ++t) {
            const int nOrder = order(random);
            strJson += std::string(t ? "," : "") + "[\"cat" + std::to_string(t) + "\", " + std::to_string(nOrder) + "]";
            if (t == 2)
                vecBare.emplace_back(nOrder, szId);
        }
        strJson += "]}";
    }
    return strJson + "]}";
}

void CategoryOrder(benchmark::State& state)
{
    auto spDatabase = std::make_shared<ktvpokertest::CJurisdictionDatabase>();
    spDatabase->m_config.m_values = CKtvVariant(CKtvVariant::VariantMap{});
    spDatabase->m_config.m_values.AsMap()["pokercapi"] = std::make_shared<CKtvVariant>(Str("https://cip.example"));
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvpokertest::CScriptedHttpPool pool;
    CKtvPokerLibApplicationFactory::SetServiceQuery([&](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&pool);
        return true;
    });
    std::vector<std::pair<int, std::string>> vecPairs;
    const std::string strAnswer = GamesAnswer(vecPairs);
    {
        CBenchCIPService service;
        if (!service.InitializeService(CKtvVariant()) || !service.StartService()) {
            state.SkipWithError("the service did not start");
            return;
        }
        pool.m_spListener->m_vecBody.assign(strAnswer.begin(), strAnswer.end());
        service.OnHttpOperationCompleted(pool.m_spListener.get(), 200);
        if (service.WaitFor(1).empty()) {
            state.SkipWithError("the games list was not parsed");
            return;
        }
        std::vector<ktvpokerlib::IKtvPokerCIPService::SGameEntry> vecOut;
        std::vector<std::pair<int, std::string>> vecBare;
        ktvbench::RunPaired(
            state,
            [&] {
                service.GetShortGamesListByCategoryOrdered("cat2", vecOut);
                benchmark::DoNotOptimize(vecOut.data());
            },
            [&] {
                vecBare = vecPairs;
                std::stable_sort(vecBare.begin(), vecBare.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                benchmark::DoNotOptimize(vecBare.data());
            });
        if (vecOut.size() != static_cast<size_t>(kGames))
            state.SkipWithError("the category lacks games");
    }
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace

BENCHMARK(CategoryOrder)->Name(ORDER_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{ORDER_NAME, 4.0}});
}
