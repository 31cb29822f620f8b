// The promotion documents fetched over HTTPS and the launch promotion. A leaderboard details answer of 10,000
// players (about 700 KB) parsed and stored against parsing it bare (goal 1.3x); the active leaderboards list of 20
// leaderboards x 10,000 standings copied out against a bare copy of a vector of the same records (1.2x); a
// "zentrixpromo" payload of 500 phases applied against parsing it (0.5x).

#include <cstdio>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBZentrixLaunchPromoTable.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;
using Data = IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData;

// The sizes are repeated as literals in the benchmark names, and ListText writes "size":10000 by
// hand, so a change here has to be carried over there.
constexpr int PLAYERS = 10000;
constexpr int BOARDS = 20;
constexpr int PHASES = 500;

CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

std::vector<unsigned char> Bytes(const std::string& str) { return {str.begin(), str.end()}; }

// Aliases run from player100000 to player109999, so they are distinct and equally long. Amounts
// fall by 7 per player, from 5000000 for the first to 5000000 - 9999 * 7 = 4930007 for the last,
// which gives the standings in descending order.
std::string DetailsText(const std::string& strId, int nUpdated)
{
    std::string str = R"({"status":"ok","points":1234,"position":17,"leaderboard":{"id":")" + strId +
                      R"(","updated":)" + std::to_string(nUpdated) + R"(,"unit":"points","players":[)";
    for (int i = 0; i < PLAYERS; ++i)
        str += std::string(i ? "," : "") + R"({"alias":"player)" + std::to_string(100000 + i) + R"(","initials":"P)" +
               std::to_string(i % 100) + R"(","amount":)" + std::to_string(5000000 - i * 7) + "}";
    return str + "]}}";
}

// The ids lb0 to lb19 are the ones the details answers are later built for; the two have to agree
// for the standings to reach a listed board.
std::string ListText()
{
    std::string str = R"({"status":"ok","nextupdate":4102444800,"leaderboards":[)";
    for (int b = 0; b < BOARDS; ++b)
        str += std::string(b ? "," : "") + R"({"id":"lb)" + std::to_string(b) +
               R"(","name":"Board","start":1,"end":4102444800,"startVisibility":1,"endVisibility":4102444800,"points":5,"position":3,"size":10000})";
    return str + "]}";
}

// Built on the first call and reused, so the timed baseline parses the text without rebuilding it.
const std::string& LaunchText()
{
    static const std::string s_strText = [] {
        std::string str = R"({"mystery":false,"nextRoundStarts":1800000000,"phases":[)";
        for (int p = 0; p < PHASES; ++p) {
            // The ids repeat after 100 phases: phases 0, 100, 200, 300 and 400 share sngId 1000.
            str += std::string(p ? "," : "") + R"({"sngId":)" + std::to_string(1000 + p % 100) +
                   R"(,"guaranteedMultiplier":10,"tournamentsPlayed":3,"maxRounds":9)";
            // Every third phase, starting with 0, carries a hit time and tournament id, 167 of the
            // 500; the others go without both fields.
            str += p % 3 == 0 ? R"(,"hitTime":)" + std::to_string(1735689600 + p) + R"(,"hitTournamentId":)" +
                                    std::to_string(p)
                              : std::string();
            // Closes the phase object. The last phase alone is marked active.
            str += p == PHASES - 1 ? R"(,"active":true})" : "}";
        }
        return str + "]}";
    }();
    return s_strText;
}

void LeaderboardDetails(benchmark::State& state)
{
    CKtvPokerDBLeaderboardsTable table(nullptr);
    // The list goes in first with true, the details follow with false: the flag tells the two
    // kinds of answer apart, and the details for "lb0" then meet a board that is already listed.
    table.ApplyAnswer(Bytes(ListText()), true);
    // Two answers that differ in their "updated" value alone. Alternating them means that the same
    // value never arrives twice in a row, and since 1 and 2 have equal length, the baseline text
    // made from the first stands for both in size.
    const std::vector<unsigned char> vecFirst = Bytes(DetailsText("lb0", 1));
    const std::vector<unsigned char> vecSecond = Bytes(DetailsText("lb0", 2));
    const std::string strText(vecFirst.begin(), vecFirst.end());
    bool bFirst = true;
    bool bStored = true;
    ktvbench::RunPaired(
        state,
        [&] {
            // ApplyAnswer stands left of the &&, so it still runs after an earlier failure. With
            // the operands swapped, one failure would short-circuit the call and the remaining
            // turns would time nothing.
            bStored = table.ApplyAnswer(bFirst ? vecFirst : vecSecond, false) && bStored;
            bFirst = !bFirst;
        },
        [&] { benchmark::DoNotOptimize(Parse(strText)); });
    Data record;
    // bStored remembers a failure from any turn; the record lookup then confirms that the full
    // list of players arrived.
    if (!bStored || !table.GetLeaderboardRecord("lb0", record) || record.m_vecPlayers.size() != PLAYERS)
        state.SkipWithError("the answer was not stored");
    state.counters["bytes"] = static_cast<double>(vecFirst.size());
}

void ActiveList(benchmark::State& state)
{
    CKtvPokerDBLeaderboardsTable table(nullptr);
    table.ApplyAnswer(Bytes(ListText()), true);
    // Fills each listed board with its 10,000 standings, so the copied list holds 200,000 player
    // records.
    for (int b = 0; b < BOARDS; ++b)
        table.ApplyAnswer(Bytes(DetailsText("lb" + std::to_string(b), 1)), false);
    const std::vector<Data> vecBare = table.GetActiveLeaderboardsList(-1);
    // The size is compared first, which keeps back() from being called on an empty vector.
    // SkipWithError marks the run as failed but does not return; the code below it still executes.
    if (vecBare.size() != BOARDS || vecBare.back().m_vecPlayers.size() != PLAYERS)
        state.SkipWithError("the boards were not stored");
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(table.GetActiveLeaderboardsList(-1)); },
        [&] {
            // The copy is released when the callable returns, just as the temporary list is on the
            // table's side, so both sides carry the cost of allocating and of freeing.
            std::vector<Data> vecCopy = vecBare;
            benchmark::DoNotOptimize(vecCopy);
        });
}

void LaunchPromo(benchmark::State& state)
{
    const CKtvVariant payload = Parse(LaunchText());
    CKtvPokerDBZentrixLaunchPromoTable table(nullptr);
    // The payload is parsed beforehand while the baseline parses its text on each call; the third
    // callable resets the table between applications.
    ktvbench::RunPaired(
        state, [&] { table.Update(payload); }, [&] { benchmark::DoNotOptimize(Parse(LaunchText())); },
        [&] { table.Reset(); });
    // Applied again because the reset may have been the last thing to run. The progress counts
    // must then add up to the 500 phases.
    table.Update(payload);
    if (IKtvPokerDBPromotionTable::ProgressTotal(table.GetProgressData()) != PHASES)
        state.SkipWithError("the phases were not stored");
}

} // namespace

// The three names are the keys under which main states the goals; a name changed here has to
// change there too.
BENCHMARK(LeaderboardDetails)->Name("leaderboard_details_10000")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(ActiveList)->Name("leaderboard_active_list_20x10000")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(LaunchPromo)->Name("launch_promo_500_phases")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

int main(int argc, char** argv)
{
    // The details text is built here just to print its size, whereas the launch text stays cached
    // for the benchmark.
    std::printf("leaderboard details %zu bytes, launch promotion %zu bytes\n", DetailsText("lb0", 1).size(),
                LaunchText().size());
    return ktvbench::RunAndReport(argc, argv,
                                  {{"leaderboard_details_10000", 1.3},
                                   {"leaderboard_active_list_20x10000", 1.2},
                                   {"launch_promo_500_phases", 0.5}});
}
