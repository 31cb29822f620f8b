// The lobby tables. A 1 MB cash-game list (9,000 games) stored into an empty table and as the replacement of a full
// one against parsing the same text (goal 0.5x: table work never dominates the parse); the filtered games list over
// 9,000 games against copying and stably sorting the same records from a vector (1.5x); the ticket indicator for 9,000
// games over 50 tickets against the same loop over plain structs (2x); a batch of 2,000 queues (about 1 MB) against
// parsing it (0.7x); the queue ids of a game by buy-in over 2,000 queues against a bare walk of the same maps (3x).

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;

// The sizes also appear as plain text in some benchmark names below, which have to follow any
// change here.
constexpr int GAMES = 9000;
constexpr int TICKETS = 50;
constexpr int QUEUES = 2000;

// Some callers pass a temporary such as strText + "]}", so the returned value must not point into
// the text.
CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// Indexed by i, i / 2 and i / 4, each modulo 2, so the eight combinations repeat every eight
// games.
const char* const VARIANTS[] = {"trad", "vortan"};
const char* const GAME_KINDS[] = {"Texas", "Omaha"};
const char* const TYPES[] = {"NL", "PL"};

// About 1 MB: 9,000 games; a quarter are open trad Texas NL.
const std::string& GamesText()
{
    static const std::string s_strText = [] {
        std::string str = R"({"cashgames":[)";
        for (int i = 0; i < GAMES; ++i) {
            // Small blinds run from 5 to 200 in steps of 5, scattered over the ids: games 0, 1 and
            // 2 get 5, 200 and 195. With 40 values for 9,000 games, many games tie.
            const int nSmall = 5 * (1 + (i * 7919) % 40);
            char szEntry[256];
            // snprintf cuts an entry at 255 characters, which would break the JSON, so a longer
            // name or more fields need a larger buffer. Trad Texas NL falls on every eighth game,
            // 1,125 in all; the last field is 1 on every sixteenth, which leaves 562 of them with
            // 0 there.
            std::snprintf(szEntry, sizeof(szEntry),
                          R"(%s[%d,"Lobby table number %05d of the late evening","%s","%s","%s",%d,%d,%d,%d,0,"",%d])",
                          i ? "," : "", 100000 + i, i, VARIANTS[i % 2], GAME_KINDS[(i / 2) % 2], TYPES[(i / 4) % 2],
                          nSmall, nSmall * 2, nSmall * 40, nSmall * 200, i % 16 == 0 ? 1 : 0);
            str += szEntry;
        }
        return str + "]}";
    }();
    return s_strText;
}

const CKtvVariant& GamesPayload()
{
    // Parsed once, so the table side of each benchmark starts from a ready tree while the parse
    // side works from the text.
    static const CKtvVariant s_payload = Parse(GamesText());
    return s_payload;
}

void CashGamesUpdateEmpty(benchmark::State& state)
{
    CKtvPokerDBCashGamesTable table;
    // Reset is passed as a callable of its own, apart from the Update being measured. Without it
    // just the first pass would meet an empty table.
    ktvbench::RunPaired(
        state, [&] { table.Update(GamesPayload()); },
        [&] { benchmark::DoNotOptimize(Parse(GamesText())); }, [&] { table.Reset(); });
}

void CashGamesUpdateReplace(benchmark::State& state)
{
    CKtvPokerDBCashGamesTable table;
    // The first fill happens outside the measurement, so each timed Update replaces 9,000 stored
    // games.
    table.Update(GamesPayload());
    ktvbench::RunPaired(
        state, [&] { table.Update(GamesPayload()); }, [&] { benchmark::DoNotOptimize(Parse(GamesText())); });
}

void FilteredGamesList(benchmark::State& state)
{
    CKtvPokerDBCashGamesTable table;
    table.Update(GamesPayload());
    // Records are converted from the payload beforehand and stay in ascending id order, the order
    // the stable sort below keeps among equal blinds.
    std::vector<__SCashGameDBTableRecord__> vecPlain;
    for (const auto& spEntry : GamesPayload().GetFromMap("cashgames")->AsVector()) {
        __SCashGameDBTableRecord__ game;
        game = spEntry->AsVector();
        vecPlain.push_back(game);
    }
    const TKtvString<char> strGame = "Texas", strType = "NL", strVariant = "trad";
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(table.GetFilteredGamesList(strGame, strType, strVariant, 0, false)); },
        [&] {
            std::vector<__SCashGameDBTableRecord__> vec;
            for (const auto& game : vecPlain) {
                // Bit 0 of the flags shuts a game out of the list. The three text filters must all
                // match exactly.
                if (!(game.m_uFlags & 1) && game.m_strGame == strGame && game.m_strType == strType &&
                    game.m_strVariant == strVariant)
                    vec.push_back(game);
            }
            // Stable, as the list must be: games of equal blinds keep their id order, so the lobby never reorders
            // an unchanged list.
            std::stable_sort(vec.begin(), vec.end(),
                             [](const auto& a, const auto& b) { return a.m_llSmallBlind < b.m_llSmallBlind; });
            benchmark::DoNotOptimize(vec);
        });
}

// A ticket of the bare loop: the same plain record with its restriction text beside it, in a vector.
struct SPlainTicket {
    CCashGameTicketDBTableRecord record;
    // Tells an unrestricted ticket from a restricted one, so the loop compares variant names only
    // where there is a restriction.
    bool bVariant;
    TKtvString<char> strVariant;
};

void TicketIndicator(benchmark::State& state)
{
    CKtvPokerDBCashGamesTicketsTable table;
    std::string strText = R"({"cgtickets":[)";
    std::vector<SPlainTicket> vecPlain;
    for (int i = 0; i < TICKETS; ++i) {
        // Ranges start at 200, 400, ... 2000 and are 200 wide, so neighbours share an end. Every
        // third ticket is limited to trad, 17 of the 50, and every fifth is used, which leaves 40
        // active.
        const int nMin = 200 * (1 + i % 10);
        char szEntry[256];
        std::snprintf(szEntry, sizeof(szEntry), R"(%s[%d,"Ticket %d",%d,%d,4102444800,500,0,10,%s,"%s",1,0])",
                      i ? "," : "", i + 1, i, nMin, nMin + 200, i % 3 == 0 ? R"({"variant":"trad"})" : "{}",
                      i % 5 == 4 ? "used" : "active");
        strText += szEntry;
    }
    const CKtvVariant tickets = Parse(strText + "]}");
    table.Update(tickets, false);
    for (const auto& spEntry : tickets.GetFromMap("cgtickets")->AsVector()) {
        CCashGameTicketDBTableRecord ticket(spEntry->AsVector());
        // The variant is the one restriction the text above writes, so a non-empty map can be
        // taken to mean trad. Another kind of restriction there would need a real look-up here.
        const bool bVariant = !ticket.m_mapRestrictions.empty();
        vecPlain.push_back({ticket, bVariant, bVariant ? "trad" : ""});
    }
    std::vector<__SCashGameDBTableRecord__> vecGames;
    for (const auto& spEntry : GamesPayload().GetFromMap("cashgames")->AsVector()) {
        __SCashGameDBTableRecord__ game;
        game = spEntry->AsVector();
        vecGames.push_back(game);
    }
    // A fixed time for the bare loop's expiry test, so its result does not depend on the day of
    // the run. The table call is not given this value.
    const int64_t nNow = 1767225600;
    ktvbench::RunPaired(
        state,
        [&] {
            size_t nShown = 0;
            for (const auto& game : vecGames) {
                // A new vector for each game on both sides, so growing it and copying the tickets
                // weigh equally.
                std::vector<CCashGameTicketDBTableRecord> vec;
                table.GetTicketsListByGameFilter(vec, game.m_llMinBuyIn, game.m_strGame, game.m_strVariant, true);
                nShown += vec.empty() ? 0 : 1;
            }
            benchmark::DoNotOptimize(nShown);
        },
        [&] {
            size_t nShown = 0;
            for (const auto& game : vecGames) {
                std::vector<CCashGameTicketDBTableRecord> vec;
                for (const SPlainTicket& plain : vecPlain) {
                    const CCashGameTicketDBTableRecord& ticket = plain.record;
                    // Status and expiry are tested before the game is looked at, so used and
                    // outdated tickets drop out first.
                    if (ticket.m_eStatus != 0 || ticket.m_ullExpires < static_cast<uint64_t>(nNow))
                        continue;
                    // Both ends are inclusive: a game with a minimum buy-in of 400 fits the 200 to
                    // 400 tickets as well as the 400 to 600 ones. A game above 2200 fits none.
                    if (game.m_llMinBuyIn < ticket.m_llMinGameBuyIn || game.m_llMinBuyIn > ticket.m_llMaxGameBuyIn)
                        continue;
                    if (plain.bVariant && plain.strVariant != game.m_strVariant)
                        continue;
                    // The whole record is copied, since the table call also fills a vector of
                    // records.
                    vec.push_back(ticket);
                }
                nShown += vec.empty() ? 0 : 1;
            }
            benchmark::DoNotOptimize(nShown);
        });
}

// Ids run from 1000 to 2999 and buy-ins cycle through 100 to 2000, so each of the 20 buy-ins is
// shared by 100 queues.
const std::string& QueuesText()
{
    static const std::string s_strText = [] {
        std::string str = R"({"games":[)";
        for (int i = 0; i < QUEUES; ++i) {
            char szEntry[768];
            // The adjacent literals join into one format string, so the arguments must follow the
            // order of the placeholders across all its lines. An entry beyond 767 characters would
            // be cut and spoil the JSON.
            std::snprintf(szEntry, sizeof(szEntry),
                          R"(%s{"sngId":%d,"playing":%d,"queued":%d,"rules":{"type":"%s","game":"HoldEm","buyIn":%d,)"
                          R"("ctrljid":"sngctrl%d@games.example","tname":"Sit and go queue %05d","levelLength":300,)"
                          R"("levelTimeUnits":"seconds","minimumPlayers":6,"stack":1500,"minStack":0,"maxStack":0,)"
                          R"("maxMultiplier":1000,"rake":10,"tournamentType":"sng","maximumExtraTimes":0,)"
                          R"("prizes":[{"place":1,"share":50},{"place":2,"share":30},{"place":3,"share":20}],)"
                          R"("tournamentTags":["turbo","regular","evening"],"description":"A table of six players )"
                          R"(with a regular structure and three paid places in the evening schedule"}})",
                          i ? "," : "", 1000 + i, i % 6, i % 5, i % 3 == 0 ? "JPSNG" : "SNG", 100 * (1 + i % 20),
                          i % 7, i);
            str += szEntry;
        }
        return str + "]}";
    }();
    return s_strText;
}

void QueuesBatch(benchmark::State& state)
{
    CKtvPokerDBSNGQueuesTable table;
    // Configured before the first batch. The tag is one that each generated queue carries in its
    // tournamentTags.
    table.Configure(Parse(R"({"zentrixSubVariantsTags":["turbo"]})"));
    const CKtvVariant payload = Parse(QueuesText());
    // Update and parse both cover all 2,000 queues, but the payload given to the table is parsed
    // beforehand. The separate Reset keeps later passes from meeting the queues of the one before.
    ktvbench::RunPaired(
        state, [&] { table.UpdateBatch(payload); }, [&] { benchmark::DoNotOptimize(Parse(QueuesText())); },
        [&] { table.Reset(); });
}

// The lobby's queue ids by buy-in: every record getter takes the record's lock; the bare walk reads the same maps.
void QueueIdsByBuyIn(benchmark::State& state)
{
    CKtvPokerDBSNGQueuesTable table;
    const CKtvVariant payload = Parse(QueuesText());
    table.UpdateBatch(payload);
    // A reference into payload, so payload has to outlive the measurement.
    const CKtvVariant::VariantVector& vecEntries = payload.GetFromMap("games")->AsVector();
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(table.GetIds("", "HoldEm", 0, {}, true)); },
        [&] {
            std::vector<std::pair<int64_t, int>> vec;
            for (const auto& spEntry : vecEntries) {
                const CKtvVariant* pRules = spEntry->GetFromMap("rules");
                // Every generated queue is a HoldEm one, so the filter costs a comparison per
                // entry but drops nothing.
                if (pRules->GetFromMap("game")->ToString() != "HoldEm")
                    continue;
                vec.emplace_back(static_cast<int64_t>(pRules->GetFromMap("buyIn")->AsUInt64()),
                                 spEntry->GetFromMap("sngId")->AsInt());
            }
            // Only the buy-in is compared, so equal ones keep the payload's id order: 1000, 1020,
            // 1040 and so on at 100, then 1001, 1021 at 200.
            std::stable_sort(vec.begin(), vec.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<int> vecIds;
            // The buy-ins were needed just for sorting; the result is the bare list of ids.
            for (const auto& [llBuyIn, nId] : vec)
                vecIds.push_back(nId);
            benchmark::DoNotOptimize(vecIds);
        });
}

} // namespace

// Fixed iteration counts keep the slow updates to ten passes, while the cheaper list benchmarks
// get more. The goal list in main is keyed by these names, in an order of its own.
BENCHMARK(CashGamesUpdateEmpty)->Name("cashgames_update_empty")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(CashGamesUpdateReplace)->Name("cashgames_update_replace")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(FilteredGamesList)->Name("cashgames_filtered_list")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(TicketIndicator)->Name("tickets_indicator_9000")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(QueueIdsByBuyIn)->Name("sng_ids_by_buyin_2000")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(QueuesBatch)->Name("sng_batch_2000")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    // Asking for the sizes builds both texts before a benchmark starts, so their generation is not
    // measured.
    std::printf("cash-game list %zu bytes, queue batch %zu bytes\n", GamesText().size(), QueuesText().size());
    return ktvbench::RunAndReport(argc, argv,
                                  {{"cashgames_update_empty", 0.5},
                                   {"cashgames_update_replace", 0.5},
                                   {"cashgames_filtered_list", 1.5},
                                   {"tickets_indicator_9000", 2.0},
                                   {"sng_batch_2000", 0.7},
                                   {"sng_ids_by_buyin_2000", 3.0}});
}
