// Small updates of a large tournament's players: 100 updates of three players each (one changed, one new, one
// gone) to a tournament of 1,000, 10,000 and 100,000 players, each size's time printed as a growth per x10 against
// the goal of 11x (linear), beside the bare baseline: the same updates applied to a map of the players by alias.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/PairedRatio.h"
#include "bench/support/BenchGrowth.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;
constexpr int kUpdates = 100;

CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

std::string Alias(long long n)
{
    char sz[40];
    std::snprintf(sz, sizeof sz, "player%07lld", n);
    return sz;
}

std::string Player(const std::string& strAlias, int nFinished, long long llChips)
{
    return "[" + std::to_string(llChips) + "," + std::to_string(nFinished) + ",\"" + strAlias + "\",0]";
}

void SmallUpdates(benchmark::State& state)
{
    const long long llPlayers = state.range(0);
    std::string strList = R"({"trid":1,"players":[)";
    for (long long i = 0; i < llPlayers; ++i)
        strList += (i ? "," : "") + Player(Alias(2 * i), -1, 1000 + i);
    strList += "]}";
    std::vector<CKtvVariant> vecUpdates;
    for (int u = 0; u < kUpdates; ++u) {
        const long long llAt = (static_cast<long long>(u) * 7919) % llPlayers;
        vecUpdates.push_back(Parse(R"({"trid":1,"players":[)" + Player(Alias(2 * llAt), -1, 5) + "," +
                                   Player(Alias(2 * llAt + 1), -1, 6) + "," +
                                   Player(Alias(2 * ((llAt + 1) % llPlayers)), -2, 0) + "]}"));
    }
    CKtvPokerDBTournamentsDataTable table;
    table.Update(Parse(strList), "players", 0.0);
    table.Update(Parse(R"({"trid":1,"players":[]})"), "players", 0.0); // in alias order from here on
    std::map<std::string, CKtvVariant::VariantPtr> bare;
    for (long long i = 0; i < llPlayers; ++i)
        bare[Alias(2 * i)] = std::make_shared<CKtvVariant>(Parse(Player(Alias(2 * i), -1, 1000 + i)));
    ktvbench::RunPaired(
        state,
        [&] {
            for (const CKtvVariant& update : vecUpdates)
                table.Update(update, "players", 0.0);
        },
        [&] {
            for (const CKtvVariant& update : vecUpdates)
                for (const auto& spPlayer : update.GetFromMap("players")->AsVector()) {
                    const std::string strAlias = spPlayer->VectorAt(2)->AsString();
                    if (spPlayer->VectorAt(1)->AsInt64() <= -2)
                        bare.erase(strAlias);
                    else
                        bare[strAlias] = spPlayer;
                }
        });
}

} // namespace

int main(int argc, char** argv)
{
    // Shared pointers count atomically from the start, as in the client.
    std::thread([] {}).join();
    benchmark::RegisterBenchmark("tournament_players/small_updates", SmallUpdates)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return ktvbench::RunAndReportGrowth(argc, argv, 11.0);
}
