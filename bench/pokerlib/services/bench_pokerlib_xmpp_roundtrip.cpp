// Request-to-answer round trips through the client's own path (SendMsg on the connection manager, the send
// thread, the server and the game service, the connect thread, the message handler, the post to the root window)
// against the sandbox's bare gloox client with the same request and answer, turn about in one run, one request in
// flight and 32. Goals: median at most 1.25x bare; at 32 in flight at least 0.8x bare's messages per second
// (printed as bare's rate over ours, goal 1.25x). And a burst: 10,000 GetBalance requests through the request
// catalogue queued at once and drained to their answers, against the bare client sending the same 10,000 bodies;
// goal at least 0.8x its messages per second (bare's rate over ours at most 1.25x). Starts and stops a sandbox of
// its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <standin/app.h>
#include <standin/headless.h>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/MainAppThread.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "framework/window/IWindowsManager.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "sandbox/support/CSandboxXmppClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace ktvsandbox;

const std::string STATE_DIR = KTV_POKERLIB_BENCH_STATE_DIR;
const std::string REQUEST = R"({"action":"bench","params":{"instance":"cg000001","tid":4242}})";
const std::string ANSWER =
    R"({"tags":["bench","ok"],"payLoad":{"tid":4242,"seats":[{"n":1,"name":"Ann","stack":1500},)"
    R"({"n":2,"name":"Bo","stack":2250},{"n":3,"name":"Cy","stack":980}],"pot":120,"street":"flop"}})";
constexpr size_t ROUND_TRIPS_PER_TURN = 400;
const std::string BALANCE_REQUEST = R"({"action":"getbalance","params":{}})";
const std::string BALANCE_ANSWER = R"({"tags":["getbalance","ok"],"payLoad":{"balance":125075,"currency":"EUR"}})";
constexpr size_t BURST = 10000;

// Notes when each received message reaches the root window's message thread.
class CArrivals : public libzarn::IWindowMessageCallback {
public:
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        if (nId == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_deque.push_back(Clock::now());
            m_cv.notify_one();
        }
        return MESSAGE_PASSED_ON;
    }
    bool Wait(Clock::time_point& tpOut)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return !m_deque.empty(); }))
            return false;
        tpOut = m_deque.front();
        m_deque.pop_front();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Clock::time_point> m_deque;
};

std::shared_ptr<CArrivals> g_spArrivals;
std::shared_ptr<ktvpokerlib::CXmppConnectionManager> g_spManager;
std::unique_ptr<CSandboxXmppClient> g_spBare;
std::string g_strStatusJid;
CKtvObject g_request;

struct SStats {
    std::vector<double> vecLatencies;
    double dSeconds = 0;
};

// Keeps nInFlight requests outstanding until n answers came back; answers come in request order.
template <typename Send, typename Wait>
void Run(size_t nInFlight, SStats& stats, Send fnSend, Wait fnWait)
{
    std::deque<Clock::time_point> dequeSent;
    size_t nSent = 0;
    const Clock::time_point tpStart = Clock::now();
    for (; nSent < nInFlight; ++nSent) {
        dequeSent.push_back(Clock::now());
        fnSend();
    }
    for (size_t nDone = 0; nDone < ROUND_TRIPS_PER_TURN; ++nDone) {
        Clock::time_point tpArrived;
        if (!fnWait(tpArrived))
            throw std::runtime_error("no answer within 10 s");
        stats.vecLatencies.push_back(std::chrono::duration<double, std::micro>(tpArrived - dequeSent.front()).count());
        dequeSent.pop_front();
        if (nSent < ROUND_TRIPS_PER_TURN) {
            dequeSent.push_back(Clock::now());
            fnSend();
            ++nSent;
        }
    }
    stats.dSeconds += std::chrono::duration<double>(Clock::now() - tpStart).count();
}

void RunClient(size_t nInFlight, SStats& stats)
{
    Run(nInFlight, stats, [] { g_spManager->SendMsg(g_request, "statusjid", false); },
        [](Clock::time_point& tp) { return g_spArrivals->Wait(tp); });
}

void RunBare(size_t nInFlight, SStats& stats)
{
    Run(nInFlight, stats, [] { g_spBare->Send(g_strStatusJid, REQUEST); },
        [](Clock::time_point& tp) {
            const bool bGot = g_spBare->WaitForMessage(std::chrono::seconds(10)).has_value();
            tp = Clock::now();
            return bGot;
        });
}

double Median(std::vector<double> vec)
{
    std::sort(vec.begin(), vec.end());
    return vec.empty() ? 0 : vec[vec.size() / 2];
}

double P99(std::vector<double> vec)
{
    std::sort(vec.begin(), vec.end());
    return vec.empty() ? 0 : vec[std::min(vec.size() - 1, vec.size() * 99 / 100)];
}

void RoundTrip(benchmark::State& state, size_t nInFlight, bool bThroughput)
{
    SStats client, bare;
    bool bBareFirst = true;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        if (bBareFirst) {
            RunBare(nInFlight, bare);
            RunClient(nInFlight, client);
        } else {
            RunClient(nInFlight, client);
            RunBare(nInFlight, bare);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        bBareFirst = !bBareFirst;
    }
    const double dClientRate = static_cast<double>(client.vecLatencies.size()) / client.dSeconds;
    const double dBareRate = static_cast<double>(bare.vecLatencies.size()) / bare.dSeconds;
    state.counters["median_us"] = Median(client.vecLatencies);
    state.counters["bare_median_us"] = Median(bare.vecLatencies);
    state.counters["p99_us"] = P99(client.vecLatencies);
    state.counters["bare_p99_us"] = P99(bare.vecLatencies);
    state.counters["msgs_per_s"] = dClientRate;
    state.counters["bare_msgs_per_s"] = dBareRate;
    state.counters["x_bare"] =
        bThroughput ? dBareRate / dClientRate : Median(client.vecLatencies) / Median(bare.vecLatencies);
}

// Sends the whole burst, then waits for every answer; the seconds from the first send to the last answer.
template <typename Send, typename Wait>
double Burst(Send fnSend, Wait fnWait)
{
    const Clock::time_point tpStart = Clock::now();
    for (size_t i = 0; i < BURST; ++i) {
        if (!fnSend())
            throw std::runtime_error("a burst request was refused");
    }
    Clock::time_point tpLast = tpStart;
    for (size_t i = 0; i < BURST; ++i) {
        if (!fnWait(tpLast))
            throw std::runtime_error("no burst answer within 10 s");
    }
    return std::chrono::duration<double>(tpLast - tpStart).count();
}

void BalanceBurst(benchmark::State& state)
{
    double dClient = 0, dBare = 0;
    bool bBareFirst = true;
    const auto client = [] {
        return Burst([] { return pokerapi::GetBalance(); },
                     [](Clock::time_point& tp) { return g_spArrivals->Wait(tp); });
    };
    const auto bare = [] {
        return Burst([] { g_spBare->Send(g_strStatusJid, BALANCE_REQUEST); return true; },
                     [](Clock::time_point& tp) {
                         const bool bGot = g_spBare->WaitForMessage(std::chrono::seconds(10)).has_value();
                         tp = Clock::now();
                         return bGot;
                     });
    };
    for (auto _ : state) {
        const double dFirst = bBareFirst ? bare() : client();
        const double dSecond = bBareFirst ? client() : bare();
        (bBareFirst ? dBare : dClient) += dFirst;
        (bBareFirst ? dClient : dBare) += dSecond;
        state.SetIterationTime(dFirst + dSecond);
        bBareFirst = !bBareFirst;
    }
    const double dRuns = static_cast<double>(state.iterations());
    state.counters["msgs_per_s"] = dRuns * BURST / dClient;
    state.counters["bare_msgs_per_s"] = dRuns * BURST / dBare;
    state.counters["x_bare"] = dClient / dBare;
}

int Script(const std::string& strName, const std::string& strExtra = "")
{
    const std::string strCommand =
        "'" + CSandboxState::SandboxDir() + "/" + strName + "' --state-dir '" + STATE_DIR + "' " + strExtra;
    return std::system(strCommand.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (Script("start", "--users 1") != 0) {
        std::fprintf(stderr, "could not start the sandbox\n");
        return 1;
    }
    standin::headless::Reset();
    standin::ui::Application::CreateShared(standin::Backend::Headless);
    g_idLibzarneloMainAppThread = std::this_thread::get_id();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    int nResult = 1;
    if (pBoss->Initialize()) {
        try {
            const CSandboxState sandbox = CSandboxState::Load(STATE_DIR + "/state.json");
            CSandboxControl(sandbox).AddGameRules("[{\"action\":\"bench\",\"answers\":[{\"body\":" +
                                                  CSandboxControl::Quote(ANSWER) + "}]},{\"action\":\"getbalance\","
                                                  "\"answers\":[{\"body\":" + CSandboxControl::Quote(BALANCE_ANSWER) +
                                                  "}]}]");
            g_strStatusJid = sandbox.jids.at("statusjid");
            ktvpokertest::CScopedAppDatabase db;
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
            db->m_tokenData.SetToken(token);
            g_request = KtvJsonParse(REQUEST.c_str());
            g_spArrivals = std::make_shared<CArrivals>();
            pBoss->GetWindowsManager()->GetRootWindow()->RegisterWindowMessageCallback(g_spArrivals);
            g_spManager = std::make_shared<ktvpokerlib::CXmppConnectionManager>();
            g_spManager->DisableMonitorConnection(true);
            CKtvPokerLibApplicationFactory::SetXmppConnectionManager(g_spManager);
            g_spManager->Initialize();
            g_spManager->SetCAPath(sandbox.caFile.c_str());
            g_spManager->Login();
            for (int i = 0; i < 1000 && g_spManager->GetConnectionState(false) != ktvpokerlib::connection::STATE_LOGGED_IN; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            g_spBare = std::make_unique<CSandboxXmppClient>(CSandboxXmppClient::UserOptions(sandbox, 0, "bench"));
            if (g_spManager->GetConnectionState(false) != ktvpokerlib::connection::STATE_LOGGED_IN ||
                !g_spBare->Connect(std::chrono::seconds(10)))
                throw std::runtime_error("could not log in");
            benchmark::RegisterBenchmark("xmpp_roundtrip_median/in_flight_1", RoundTrip, 1, false)
                ->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("xmpp_roundtrip_median/in_flight_32", RoundTrip, 32, false)
                ->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("xmpp_roundtrip_bare_rate_over_ours/in_flight_32", RoundTrip, 32, true)
                ->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("xmpp_getbalance_burst_bare_rate_over_ours/10000", BalanceBurst)
                ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
            nResult = ktvbench::RunAndReport(argc, argv,
                                             {{"xmpp_roundtrip_median/in_flight_1", 1.25},
                                              {"xmpp_roundtrip_median/in_flight_32", 0},
                                              {"xmpp_roundtrip_bare_rate_over_ours/in_flight_32", 1.25},
                                              {"xmpp_getbalance_burst_bare_rate_over_ours/10000", 1.25}});
            g_spManager->Destroy();
            g_spBare.reset();
            pBoss->GetWindowsManager()->GetRootWindow()->UnregisterWindowMessageCallback(g_spArrivals);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
        pBoss->Destroy();
    }
    standin::ui::Application::DestroyShared();
    Script("stop");
    return nResult;
}
