// The tournament table's 3-second refresh: the tournament's data read and the window title built for a record of
// 5000 players, against a bare read of the record and one key look-up (goal 3x: it catches a second deep copy of
// "players"). Also a nine-seat tournament table's drain of a 60-message hand and its stage update while stored
// bounties are applied again on every update, against the same drain without bounties (goal 1.1x).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvpokerlib;
constexpr uint64_t TOURNAMENT = 55;
constexpr int SEATS = 9;
constexpr int MESSAGES = 60;
constexpr int PLAYERS = 5000;

CKtvVariant Parse(const std::string& strJson)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strJson.c_str(), static_cast<int>(strJson.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

std::string Array(int nCount, long long llValue)
{
    std::string strOut = "[";
    for (int i = 0; i < nCount; ++i)
        strOut += (i ? "," : "") + std::to_string(llValue);
    return strOut + "]";
}

// Message n of a nine-seat tournament hand: init, blinds, then turns and actions.
CKtvObject HandMessage(int n, uint64_t uHand)
{
    std::string strKind = n == 0 ? "init" : n == 1 ? "blinds" : n % 2 ? "pturn" : "act";
    std::string strData = n == 1   ? "[[" + Array(SEATS, 100) + "],1,2]"
                          : n == 0 ? ""
                          : n % 2  ? "[" + std::to_string(n % SEATS) + ",15,0,[[0],[2,100]]]"
                                   : "[" + std::to_string(n % SEATS) + ",3,200]";
    // Server seat 8 stays empty.
    const std::string strCommon = "[\"s0|s1|s2|s3|s4|s5|s6|s7|\",[1,1,1,1,1,1,1,1,0]," +
                                  Array(SEATS, 500000 - n * 100) + "," + Array(SEATS, 100) + ",[[9000]],\"\",\"\",\"\",3," +
                                  std::to_string(n + 1) + ",1,0,0,0," + Array(SEATS, 4) + ",20000,0,10000,0]";
    std::string strPayload = "{\"p\":[\"mt0055\",4,0,\"AsAd\"],\"hid\":" + std::to_string(uHand) +
                             ",\"tid\":9100,\"c\":" + strCommon;
    if (!strData.empty())
        strPayload += ",\"d\":" + strData;
    CKtvObject message;
    CKtvVariant tags;
    tags.AddToVector(strKind.c_str());
    message.SetParameter("tags", tags);
    message.SetParameter("payLoad", Parse(strPayload + "}"));
    message.SetParameter("hjid", "h1@game.localhost/1");
    return message;
}

// A seated tournament table without a window, its nine seats plain.
class CBenchMttTable : public CMttPokerTableLibBase {
public:
    explicit CBenchMttTable(IKtvPokerDBTournamentsDataTable* pTournaments)
    {
        Parameters params;
        params.m_uTournamentId = TOURNAMENT;
        params.m_uTableId = 9100;
        params.m_strInstance = "mt0055";
        m_spParameters.Reset(std::move(params));
        m_pTournamentsTable = pTournaments;
        CreateCurrentTableState();
        for (int i = 0; i < SEATS; ++i) {
            m_vecPlayerContainers.push_back(std::make_shared<CKtvPokerTablePlayerContainer>(this));
            m_vecPlayerContainers.back()->SetLocalIndex(i);
        }
        m_serverMessages.SetPreloading(false);
    }
    void Drain(const std::vector<CKtvObject>& vecHand)
    {
        for (const CKtvObject& message : vecHand)
            PushServerMessage(message);
        HandleServerMessages();
        UpdateStageState();
    }
};

void TournamentRefresh(benchmark::State& state)
{
    ktvpokertest::CFakeTournamentsTable tournaments;
    std::string strPlayers = "[";
    for (int i = 0; i < PLAYERS; ++i)
        strPlayers += (i ? ",{\"alias\":\"player" : "{\"alias\":\"player") + std::to_string(i) +
                      "\",\"chips\":150000,\"rank\":" + std::to_string(i + 1) + "}";
    tournaments.m_data[TOURNAMENT] = Parse(R"({"tname":"Sunday","buyIn":1000,"sb":100,"bb":200,"ante":25,"players":)" +
                                           strPlayers + "]}");
    CBenchMttTable table(&tournaments);
    ktvbench::RunPaired(
        state, [&] { table.OnTournamentDataUpdatedTimerFunc(CKtvVariant()); },
        [&] {
            CKtvVariant record;
            tournaments.GetTournamentData(TOURNAMENT, record);
            benchmark::DoNotOptimize(dbread::Find(record, "tname"));
        });
}

void DrainWithBounties(benchmark::State& state)
{
    ktvpokertest::CFakeTournamentsTable tournaments;
    std::vector<CKtvObject> aHands[2];
    for (int h = 0; h < 2; ++h)
        for (int n = 0; n < MESSAGES; ++n)
            aHands[h].push_back(HandMessage(n, 700001 + h));
    CBenchMttTable withBounties(&tournaments);
    CBenchMttTable without(&tournaments);
    // The list names the empty seat too: kept and applied again on every update.
    std::string strBounties = "{\"d\":[";
    for (int i = 0; i < SEATS; ++i)
        strBounties += (i ? "," : "") + std::string("[\"$2.50\",0,\"real\",0,0,0]");
    withBounties.HandleTableEvent(Parse(strBounties + "]}"), "bounties", "", "");
    int nTurn = 0, nBareTurn = 0;
    ktvbench::RunPaired(
        state, [&] { withBounties.Drain(aHands[nTurn++ & 1]); }, [&] { without.Drain(aHands[nBareTurn++ & 1]); });
    state.counters["bounties_known"] = withBounties.AreBountiesKnown() ? 1 : 0;
}

} // namespace

BENCHMARK(TournamentRefresh)->Name("mtt_tournament_refresh")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(DrainWithBounties)->Name("mtt_drain_with_bounties")->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"mtt_tournament_refresh", 3.0}, {"mtt_drain_with_bounties", 1.1}});
}
