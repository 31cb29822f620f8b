// A headless start of the real client with a test ticket until it is logged in, against the sum of the same HTTPS
// round trips and a bare gloox login (goal at most 4x). Logged in is the logged-in broadcast reached: the poker
// manager's first request on it ("getnotiscount") arriving at the sandbox's game service. The bare side fetches,
// one after another with plain libcurl, the requests a warm-up start made up to and including the token (the later
// ones run beside the XMPP login), then logs the same player in with the sandbox's bare gloox client. Stopping the
// client and the bare logout are not timed. Then the client's share of a core while it sits logged in in the lobby
// lobby with nothing changing, over 20 s (goal under 1%). Starts and stops a sandbox of its own.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchBareHttps.h"
#include "bench/support/CBenchClientProcess.h"
#include "bench/support/CBenchSandboxScript.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "sandbox/support/CSandboxXmppClient.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ktvbench::CBenchBareHttps;
using ktvbench::CBenchClientProcess;
using ktvsandbox::CSandboxControl;
using ktvsandbox::CSandboxState;
using ktvsandbox::CSandboxXmppClient;

const std::string STATE_DIR = KTV_CLIENT_BENCH_LOGIN_STATE_DIR;
const char* const LOBBY_LINE = "Lobby shown";
const char* const TICKET_ARGUMENT = "ticket=T1"; // player 1 of the sandbox
const char* const TOKEN_PATH = "/platform/gettoken";

std::unique_ptr<CBenchClientProcess> g_upClient;
std::unique_ptr<CBenchBareHttps> g_upBare;
std::unique_ptr<CSandboxState> g_upSandbox;
std::unique_ptr<CSandboxControl> g_upControl;

long LastGameSeq()
{
    const auto records = g_upControl->GameRequests({});
    return records.empty() ? 0 : records.back().seq;
}

// True once the manager's request on the logged-in broadcast arrived after the given record.
bool WaitForLoggedIn(long nAfter)
{
    return !g_upControl->GameRequests({{"action", "getnotiscount"}, {"after", std::to_string(nAfter)}}, 1, 60s).empty();
}

// One start to logged in; the requests it made up to and including the token.
std::vector<ktvsandbox::SSandboxHttpRecord> WarmUp()
{
    const auto before = g_upControl->HttpRequests({});
    const long nHttpBefore = before.empty() ? 0 : before.back().seq;
    const long nGameBefore = LastGameSeq();
    if (!g_upClient->Start({TICKET_ARGUMENT}) || !WaitForLoggedIn(nGameBefore)) {
        const std::string strLog = g_upClient->ReadLog();
        g_upClient->Stop();
        throw std::runtime_error("the client did not log in:\n" + strLog);
    }
    g_upClient->Stop();
    std::vector<ktvsandbox::SSandboxHttpRecord> vecRequests;
    for (auto& record : g_upControl->HttpRequests({{"after", std::to_string(nHttpBefore)}})) {
        vecRequests.push_back(std::move(record));
        if (vecRequests.back().path == TOKEN_PATH)
            return vecRequests;
    }
    throw std::runtime_error("the warm-up start fetched no token");
}

void StartToLoggedIn(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    double dSubject = 0;
    double dLobby = 0;
    double dBare = 0;
    double dBareLogin = 0;
    bool bFailed = false;
    long nGameSeq = LastGameSeq();
    int nTurn = 0;
    std::optional<CSandboxXmppClient> bare;
    ktvbench::RunPaired(
        state,
        [&] {
            const Clock::time_point t0 = Clock::now();
            if (!bFailed) {
                bFailed = !g_upClient->Start({TICKET_ARGUMENT}) || !g_upClient->WaitForLogLine(LOBBY_LINE, 60s);
                dLobby += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                bFailed = bFailed || !WaitForLoggedIn(nGameSeq);
            }
            dSubject += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        },
        [&] {
            const Clock::time_point t0 = Clock::now();
            if (!bFailed) {
                bFailed = !g_upBare->Replay(CBenchBareHttps::EClient::Curl);
                const Clock::time_point t1 = Clock::now();
                bare.emplace(CSandboxXmppClient::UserOptions(*g_upSandbox, 0, "bench-" + std::to_string(++nTurn)));
                bFailed = bFailed || !bare->Connect(10s);
                dBareLogin += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
            }
            dBare += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        },
        [&] {
            g_upClient->Stop();
            if (bare) {
                bare->Disconnect();
                bare.reset();
            }
            nGameSeq = LastGameSeq();
        });
    if (bFailed) {
        state.SkipWithError("a start, a login or a bare step failed");
        return;
    }
    const double dTurns = static_cast<double>(state.iterations());
    state.counters["subject_ms"] = dSubject / dTurns;
    state.counters["lobby_ms"] = dLobby / dTurns;
    state.counters["bare_ms"] = dBare / dTurns;
    state.counters["bare_xmpp_ms"] = dBareLogin / dTurns;
    state.counters["above_bare_ms"] = (dSubject - dBare) / dTurns;
    state.counters["trips"] = static_cast<double>(g_upBare->Count());
}

// The client's share of one core while it sits logged in in the lobby with nothing changing: its CPU time
// over 20 s, after a few seconds in which the start's own work settles.
void PrintIdleCpuShare()
{
    constexpr auto SETTLE = 3s;
    constexpr auto MEASURED = 20s;
    const long nGameSeq = LastGameSeq();
    if (!g_upClient->Start({TICKET_ARGUMENT}) || !g_upClient->WaitForLogLine(LOBBY_LINE, 60s) ||
        !WaitForLoggedIn(nGameSeq)) {
        g_upClient->Stop();
        std::printf("idle client in the lobby: not measured, the client did not log in\n");
        return;
    }
    std::this_thread::sleep_for(SETTLE);
    using Clock = std::chrono::steady_clock;
    const double dCpu0 = g_upClient->CpuSeconds();
    const Clock::time_point t0 = Clock::now();
    std::this_thread::sleep_for(MEASURED);
    const double dCpu1 = g_upClient->CpuSeconds();
    const double dWall = std::chrono::duration<double>(Clock::now() - t0).count();
    g_upClient->Stop();
    if (dCpu0 < 0 || dCpu1 < 0) {
        std::printf("idle client in the lobby: not measured, its CPU time could not be read\n");
        return;
    }
    const double dShare = (dCpu1 - dCpu0) / dWall * 100.0;
    std::printf("idle client in the lobby: %.2f s of CPU over %.1f s, %.2f%% of a core (goal: under 1%%, %s)\n",
                dCpu1 - dCpu0, dWall, dShare, dShare < 1.0 ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv)
{
    if (CBenchSandboxScript::Run("start", STATE_DIR, "--users 1") != 0) {
        std::fprintf(stderr, "could not start the sandbox\n");
        return 1;
    }
    int nResult = 1;
    // Short: the runtime folder holds the single-instance socket, whose path has a small limit.
    const fs::path root = fs::temp_directory_path() / ("ktv-blg-" + std::to_string(getpid()));
    try {
        fs::create_directories(root);
        g_upSandbox = std::make_unique<CSandboxState>(CSandboxState::Load(STATE_DIR + "/state.json"));
        g_upControl = std::make_unique<CSandboxControl>(*g_upSandbox);
        g_upClient = std::make_unique<CBenchClientProcess>(
            KTV_CLIENT_BUNDLE_DIR "/ketrapoker", root,
            CBenchClientProcess::WriteOperatorProfile(*g_upSandbox, root / "operator.json"));
        if (CBenchClientProcess::ServeBundleManifests(*g_upControl, KTV_CLIENT_BUNDLE_DIR) == 0)
            throw std::runtime_error("the bundle has no content-validation manifest");
        WarmUp(); // the first start makes the user folders
        g_upBare = std::make_unique<CBenchBareHttps>(g_upSandbox->httpsBase, g_upSandbox->caFile, WarmUp());
        std::printf("round trips before the XMPP login (%zu): %s\n", g_upBare->Count(), g_upBare->Describe().c_str());
        benchmark::RegisterBenchmark("client_start_to_logged_in", StartToLoggedIn)
            ->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
        nResult = ktvbench::RunAndReport(argc, argv, {{"client_start_to_logged_in", 4.0}});
        PrintIdleCpuShare();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    g_upClient.reset();
    g_upControl.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
    CBenchSandboxScript::Run("stop", STATE_DIR);
    return nResult;
}
