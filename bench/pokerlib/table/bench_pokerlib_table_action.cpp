// The hero's bet from the action panel to the wire: a loaded table at the hero's turn is posted the bet (109201)
// on its stage, until the sandbox records the "bet" it sent to the hand; against this thread calling the
// connection manager's SendMsg with the same body to the same hand, turn about in one run. Goals: median at most
// 1.2x bare, 99th percentile at most 1.5x (a submit that waits for a drain or the stage lock misses them). Starts
// and stops a sandbox of its own.

#include <gtest/gtest.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/PairedRatio.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableEventMessages.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace ktvsandbox;

const std::string STATE_DIR = KTV_POKERLIB_BENCH_TABLE_ACTION_STATE_DIR;
const char* const HAND_JID = "h700001@game.localhost/1001";
constexpr size_t BETS_PER_TURN = 100;

std::shared_ptr<ktvpokerlib::CXmppConnectionManager> g_spManager;
std::unique_ptr<CSandboxControl> g_spControl;
std::unique_ptr<ktvpokertest::CTableTestHarness> g_spHarness;
// Shared by both sides and raised before use, so no two bets or turns carry the same id. The hand
// is opened with 5, and the first bet or turn gets 7.
int g_nAid = 6;
// The sequence number of the newest bet already accounted for. Each wait asks only for bets after
// it, so one side's bet can't end the other side's wait.
long g_nLastSeq = 0;

// Waits for the next "bet" the sandbox records after the last one; the time it was seen here.
Clock::time_point WaitForBet()
{
    // Both sides end their timing through this same query, so its own cost lies in both figures
    // alike.
    const auto vecBets = g_spControl->GameRequests({{"action", "bet"}, {"after", std::to_string(g_nLastSeq)}}, 1,
                                                   std::chrono::seconds(10));
    if (vecBets.empty())
        throw std::runtime_error("no bet recorded within 10 s");
    // Must move on before the next bet is sent; otherwise the next wait would be met at once by
    // this bet.
    g_nLastSeq = vecBets.back().seq;
    return Clock::now();
}

// The next turn of the hero, applied before the clock starts.
void NextTurn()
{
    auto spTable = g_spHarness->Table();
    // Read before the push, so the target counts the new message once: with 3 pushed so far, the
    // wait is for 4 applied.
    const size_t nPushed = static_cast<size_t>(g_spHarness->Pushed()) + 1;
    g_spHarness->Push(ktvpokertest::HeroTurnMessage(++g_nAid));
    if (!spTable->WaitUntil([nPushed](const auto& r) { return r.vecApplied.size() >= nPushed; }))
        throw std::runtime_error("the turn was not applied");
}

double TableBet()
{
    // Kept ahead of the clock: the bare side has no turn to apply, and the turn's cost would
    // otherwise count against the table.
    NextTurn();
    const Clock::time_point t0 = Clock::now();
    g_spHarness->Post(ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_ACTION_BET, CKtvVariant(5000LL));
    return std::chrono::duration<double, std::micro>(WaitForBet() - t0).count();
}

// The lower bound for TableBet: the same cost of 5000 to the same hand, with no table in between.
// The request is built before the clock starts, so only the send and the sandbox's recording of it
// are timed.
double BareBet()
{
    CKtvObject params;
    params.SetParameter("hid", 700001ULL);
    params.SetParameter("cost", 5000LL);
    params.SetParameter("aid", ++g_nAid);
    const CKtvObject request = pokerapi::helpers::CreateAction("bet", params);
    const Clock::time_point t0 = Clock::now();
    g_spManager->SendMsg(request, HAND_JID, false);
    return std::chrono::duration<double, std::micro>(WaitForBet() - t0).count();
}

// Takes the samples by value because it sorts them. The rank is a whole-number index held inside
// the vector: for 400 samples, 50 gives index 200, 99 gives 396, and 100 would give 400, which is
// cut to 399. An empty vector gives 0.
double Quantile(std::vector<double> vec, size_t nPerHundred)
{
    std::sort(vec.begin(), vec.end());
    return vec.empty() ? 0 : vec[std::min(vec.size() - 1, vec.size() * nPerHundred / 100)];
}

void Bets(benchmark::State& state, size_t nQuantile)
{
    std::vector<double> vecTable, vecBare;
    // Changes after each iteration, so over the 4 registered iterations each side goes first twice
    // and neither gains from its place in the pair.
    bool bBareFirst = true;
    for (auto _ : state) {
        double dTurn = 0;
        for (size_t i = 0; i < BETS_PER_TURN; ++i) {
            const double dFirst = bBareFirst ? BareBet() : TableBet();
            const double dSecond = bBareFirst ? TableBet() : BareBet();
            (bBareFirst ? vecBare : vecTable).push_back(dFirst);
            (bBareFirst ? vecTable : vecBare).push_back(dSecond);
            // The samples are microseconds and the manual iteration time is in seconds. Only the
            // two timed spans are added, so applying the turns stays out of it.
            dTurn += (dFirst + dSecond) / 1e6;
        }
        state.SetIterationTime(dTurn);
        bBareFirst = !bBareFirst;
    }
    state.counters["table_us"] = Quantile(vecTable, nQuantile);
    state.counters["bare_us"] = Quantile(vecBare, nQuantile);
    // A ratio of the two quantiles, not a quantile of the paired ratios; one slow pair doesn't
    // decide it alone.
    state.counters["x_bare"] = Quantile(vecTable, nQuantile) / Quantile(vecBare, nQuantile);
}

// Returns what std::system gives, where 0 means success. The extra arguments are left unquoted so
// that one string can carry several, as in "--users 1".
int Script(const std::string& strName, const std::string& strExtra = "")
{
    const std::string strCommand =
        "'" + CSandboxState::SandboxDir() + "/" + strName + "' --state-dir '" + STATE_DIR + "' " + strExtra;
    return std::system(strCommand.c_str());
}

// Lays out the login data: the sandbox's jids at the top level and the connection's details under
// "xmpp". The first user must exist, which the start with one user provides; a missing user or
// "master" domain throws and ends the run through main's handler.
CKtvObject Token(const CSandboxState& sandbox)
{
    CKtvObject token, xmpp;
    for (const auto& [strKey, strJid] : sandbox.jids)
        token.SetParameter(strKey, TKtvString<char>(strJid));
    token.SetParameter("sessionid", 1234u);
    xmpp.SetParameter("username", TKtvString<char>(sandbox.users.at(0).username));
    xmpp.SetParameter("password", TKtvString<char>(sandbox.users.at(0).password));
    xmpp.SetParameter("domain", TKtvString<char>(sandbox.domains.at("master")));
    xmpp.SetParameter("server", TKtvString<char>(sandbox.host));
    xmpp.SetParameter("port", sandbox.xmppPort);
    xmpp.SetParameter("connection", TKtvString<char>("tls"));
    token.AddChild("xmpp", xmpp);
    return token;
}

int RunAgainstSandbox(int argc, char** argv)
{
    const CSandboxState sandbox = CSandboxState::Load(STATE_DIR + "/state.json");
    g_spControl = std::make_unique<CSandboxControl>(sandbox);
    ktvpokertest::CScopedAppDatabase db;
    db->m_tokenData.SetToken(Token(sandbox));
    g_spManager = std::make_shared<ktvpokerlib::CXmppConnectionManager>();
    g_spManager->DisableMonitorConnection(true);
    CKtvPokerLibApplicationFactory::SetXmppConnectionManager(g_spManager);
    g_spManager->Initialize();
    // Set before Login, since the token asks for a "tls" connection.
    g_spManager->SetCAPath(sandbox.caFile.c_str());
    g_spManager->Login();
    // Polls for up to 1000 x 10 ms, about 10 s. The loop also ends when time runs out, so the
    // state is asked once more below.
    for (int i = 0; i < 1000 && g_spManager->GetConnectionState(false) != ktvpokerlib::connection::STATE_LOGGED_IN; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (g_spManager->GetConnectionState(false) != ktvpokerlib::connection::STATE_LOGGED_IN)
        throw std::runtime_error("could not log in");
    g_spHarness = std::make_unique<ktvpokertest::CTableTestHarness>(ktvpokertest::CTableTestHarness::DEFAULT_PRELOADER,
                                                                     ktvpokertest::CTableTestHarness::DEFAULT_TABLE,
                                                                     false);
    ktvpokerlib::IKtvPokerTable::CPokerTableParameters params;
    params.m_nCashGameId = 11;
    params.m_strInstance = "cg000001";
    if (g_spHarness->Open(params) != 0 || !g_spHarness->WaitLoaded())
        throw std::runtime_error("the table did not load");
    g_spHarness->Push(ktvpokertest::HandMessage({.strKind = "init", .nAid = 5}));
    // Registered only now because Bets works on the globals filled above. Four iterations of 100
    // pairs give 400 samples a side, enough for the 99th percentile to have a few samples above
    // it.
    benchmark::RegisterBenchmark("table_bet_median", Bets, 50)->Iterations(4)->UseManualTime()->Unit(
        benchmark::kMillisecond);
    benchmark::RegisterBenchmark("table_bet_p99", Bets, 99)->Iterations(4)->UseManualTime()->Unit(
        benchmark::kMillisecond);
    const int nResult = ktvbench::RunAndReport(argc, argv, {{"table_bet_median", 1.2}, {"table_bet_p99", 1.5}});
    // The table goes first, while the connection manager it was opened with still exists.
    g_spHarness.reset();
    g_spManager->Destroy();
    g_spManager.reset();
    return nResult;
}

} // namespace

int main(int argc, char** argv)
{
    if (Script("start", "--users 1") != 0) {
        std::fprintf(stderr, "could not start the sandbox\n");
        return 1;
    }
    // Stays 1 unless the benchmarks ran, so a framework that isn't up or an exception counts as
    // failure.
    int nResult = 1;
    {
        // The inner scope ends the framework before the sandbox is stopped. Exceptions are caught
        // inside it, so the stop below is still reached.
        ktvpokertest::CHeadlessFramework framework;
        if (framework.IsUp()) {
            try {
                nResult = RunAgainstSandbox(argc, argv);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "%s\n", error.what());
            }
        }
    }
    Script("stop");
    return nResult;
}
