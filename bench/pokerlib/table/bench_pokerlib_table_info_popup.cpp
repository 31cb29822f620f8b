// The tournament information popup's refresh: the record of a tournament of 5000 players read (the hero last, found
// by name among the nickname, aliases and expired identities) and its eight fields formatted, against a bare walk
// of the same players reading each one's alias and position (goal 3x: it catches a deep copy of "players" or a
// look-up of the player's names for each player on every refresh).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/tournament/CKtvPokerTournamentInfoPopup.h"
#include "pokerlib/tests/table/tournament/support/CTournamentInfoDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;
constexpr uint64_t TOURNAMENT = 55;
constexpr int PLAYERS = 5000;
// The record's times are set from this moment in seconds: the next level at 1800000200 lies 200 s
// ahead and the next break at 1800000400 lies 400 s ahead. Change one and the others must move
// with it, or the countdowns fall into the past.
constexpr int64_t NOW = 1'800'000'000;

CKtvVariant Parse(const std::string& strJson)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strJson.c_str(), static_cast<int>(strJson.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// Profile, tournament record and clock are all set up before the popup is made, and only its
// refresh and field formatting are timed.
void InfoPopupRefresh(benchmark::State& state)
{
    // A fixed clock gives each pass the same remaining times to format, however long the run
    // takes.
    CDateTimeUtil::SetFixedTime(NOW);
    auto spDatabase = std::make_shared<ktvpokertest::CTournamentInfoDatabase>();
    spDatabase->m_profile.Update(
        Parse(R"({"profile":[["hero",501],[["alt1",501],["alt2",501]],0,14,[[],[],[]],[[],[],[],[]],)"
              R"([["old",1,1800000100]],[3,0]]})"),
        "getplayerprofile");
    // The list is built as text and parsed with the rest of the record. The first entry has no
    // leading comma, and player i is named "player" plus i with the place i + 1, so player0 has
    // place 1 and player4999 has place 5000.
    std::string strPlayers = "[";
    for (int i = 0; i < PLAYERS; ++i)
        strPlayers += (i ? ",[150000,-1,\"player" : "[150000,-1,\"player") + std::to_string(i) + "\"," +
                      std::to_string(i + 1) + "]";
    // The hero is entry 5001, with the place 5001, so a search from the front compares 5000 other
    // names before it matches.
    strPlayers += ",[1500,-1,\"hero\"," + std::to_string(PLAYERS + 1) + "]]";
    spDatabase->m_tournaments.m_data[TOURNAMENT] =
        Parse(R"({"playersleft":5001,"count":6000,"placesPaid":600,"maxstack":900000,"avgstack":150000,)"
              R"("minstack":1500,"nextLevel":{"time":1800000200,"sb":100,"bb":200},"nextBreak":1800000400,)"
              R"("prizes":[{"first":1,"last":1,"prize":{"description":"P1"}},{"first":2,"last":600,)"
              R"("prize":{"description":"P2"}}],"players":)" +
              strPlayers + "}");
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    ktvpokertest::CPopupsTable table;
    table.SetTournamentIds(TOURNAMENT, 0);
    table.m_llBigBlind = 200;
    CKtvPokerTournamentInfoPopup popup(&table);
    popup.SetAnimationWindowForTest(300);
    // Both the reference and the pointer to "players" lead into the database's own record, so that
    // record must not be replaced or changed while the passes run.
    const CKtvVariant& record = spDatabase->m_tournaments.m_data[TOURNAMENT];
    const CKtvVariant* pPlayers = dbread::Find(record, "players");
    CKtvPokerTournamentInfoPopup::Str strField;
    ktvbench::RunPaired(
        state,
        [&] {
            popup.ReadTournamentDataForTest();
            for (int nField = 0; nField < CKtvPokerTournamentInfoPopup::FIELDS_COUNT; ++nField)
                popup.GetValueStringByFieldId(nField, strField);
            benchmark::DoNotOptimize(strField);
        },
        [&] {
            // One comparison per player and one position read for the hero, so the sum ends at
            // 5001. Using it keeps the walk from being removed as dead code.
            int64_t llSum = 0;
            for (const auto& spPlayer : pPlayers->AsVector()) {
                const CKtvVariant* pAlias = dbread::At(*spPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_ALIAS);
                llSum += pAlias && pAlias->AsString() == "hero"
                             ? dbread::Int(dbread::At(*spPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_POSITION))
                             : 0;
            }
            benchmark::DoNotOptimize(llSum);
        });
    state.counters["hero_place"] = popup.GetHeroPlace();
    // The database and the fixed time are global to the process, so both are put back before the
    // function returns.
    CKtvPokerLibApplicationFactory::Reset();
    CDateTimeUtil::SetFixedTime(0);
}

} // namespace

BENCHMARK(InfoPopupRefresh)->Name("table_info_popup_refresh")->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"table_info_popup_refresh", 3.0}});
}
