// A headless start of the real client until the lobby shows ("Lobby shown" in its log), against
// the same HTTPS round trips made bare: the requests a warm-up start made, as the sandbox recorded them, fetched one
// after another with plain libcurl (goal at most 4x, and at most 600 ms above the bare run); and, to tell the
// listener's share apart, the same requests through the project's listener as the client uses it (no goal).
// Process start and the wait for the log line are timed; stopping the client is not. The sandbox serves the bundle's
// content-validation manifest, so the start validates the bundle. Besides the ratio: when the first and the last
// request of a start reached the sandbox (first_request_ms, last_request_ms). Then a start logged in with the
// ticket T1 until "Lobby shown", against the start-up alone in the same run: until the hand-over line the lobby
// writes as it begins, "Lobby taking over from the start-up" (goal at most 1.5x). Starts and stops a sandbox of
// its own.
// Where a logged-in start's time goes, unpinned (cores 4-14, load 20-23, median of three runs 1.41x; at load 20 three
// more runs 1.36-1.39x, 154-170 ms to "Lobby shown" against 112-125 ms to the hand-over; quiet before this change,
// about 103 ms against 63 ms): the start-up's requests,
// the content validation's digest of the bundle's 454 files and the trust store's read of the system CAs
// come before the hand-over; the browser starts once the lobby is shown (or a web view needs it), after the timed
// part. The lobby hands its ticket to the login before it reads its definition, so the login runs while the
// definition is parsed, the lobby's textures load and its layouts are made (a page the login's answers ask for before
// the lobby has loaded, a start-up link's, waits for the lobby's browser). What follows the hand-over is the login's
// chain, as timed step by step in a traced build (load 20-58, five starts): the token's HTTPS request (6-11 ms); the
// wait of its answer for the root window's message thread, still parsing the definition (0-9 ms); the connection
// manager's making of the master (under 0.1 ms) and of the library's client on its connect thread (0.5-3.5 ms); the
// stream, STARTTLS and the TLS handshake (4-8 ms, the server's answers most of it); the SASL login (16-22 ms, 11-17 of
// them the SCRAM salting in the XMPP library's own SHA-1, between the server's challenge and the client's response,
// which needs the challenge's salt and cannot start earlier); bind and session (under 1 ms); then the hops to the
// lobby (the state's message, the manager's and the lobby's handling of the login). The lobby's layouts were made
// before the login was through in every traced start. The dashboard's start, one of the rows the manager starts at
// the login, counted the login and saved the count to disk at once (a synced file write, 3-13 ms) on the message
// thread between the manager's handling of the login and the lobby's; it now runs once the lobby has handled the
// login: alternated with the build before, 1.46x -> 1.41x unpinned (1.45-1.49x -> 1.38-1.42x), 1.69x -> 1.62x on
// one core (core 7), medians of three at load 20-23; an earlier round 1.50x -> 1.45x unpinned, 1.67x -> 1.63x on
// core 9 (load 19-21). Earlier changes (figures of their stops): the process's trust read once, 1.57x -> 1.54x;
// the ticket before the parse, within the noise; the monitor's stream opened once the master has logged in, 1.49x ->
// 1.45x; TLS sessions shared between the listeners, within the noise and withdrawn. Left on the chain and seen removable, not yet removed: the
// token's answer waiting for the definition's parse on the root window's thread. The sandbox's start script, and so
// its services, run on the allowed cores other than the benchmark's own, for case and baseline alike: their work is
// the server's. Pinned to one core the login's CPU (the salting twice, two TLS handshakes) shares the core with the
// lobby's loading. Profiled with `perf record -g` over a run of the case on core 9 (the whole program: warm-up starts
// and the browser's start after the timed part included): in the client the kernel 16.5 % (page faults, file
// reads), libcrypto 8.4 % (the content validation's digest, TLS), the client's own code 5.5 %, the allocator 5.4 %,
// libc 4.3 %, the XMPP library (its SHA-1) 2.6 %, zlib 1.4 %; the browser's start about 25 %, the sandbox's
// services about 7 %.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchBareHttps.h"
#include "bench/support/CBenchClientProcess.h"
#include "bench/support/CBenchGapMedians.h"
#include "bench/support/CBenchSandboxScript.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ktvbench::CBenchBareHttps;
using ktvbench::CBenchClientProcess;
using ktvsandbox::CSandboxControl;
using ktvsandbox::CSandboxState;

const std::string STATE_DIR = KTV_CLIENT_BENCH_STARTUP_STATE_DIR;
const char* const LOBBY_LINE = "Lobby shown";
const char* const CURL_NAME = "client_start_to_lobby/bare_curl";
const char* const LISTENER_NAME = "client_start_to_lobby/bare_listener";
const char* const HANDOVER_LINE = "Lobby taking over from the start-up";
const char* const TICKET_ARGUMENT = "ticket=T1"; // player 1 of the sandbox
const char* const LOGGED_IN_NAME = "client_start_logged_in_to_lobby/start_up_alone";

std::unique_ptr<CBenchClientProcess> g_upClient;
std::unique_ptr<CBenchBareHttps> g_upBare;
ktvbench::CBenchGapMedians g_gaps;

long LastSeq(CSandboxControl& control)
{
    const auto records = control.HttpRequests({});
    return records.empty() ? 0 : records.back().seq;
}

// One start to the lobby; the requests it made.
std::vector<ktvsandbox::SSandboxHttpRecord> WarmUp(CSandboxControl& control)
{
    const long nBefore = LastSeq(control);
    if (!g_upClient->Start({}) || !g_upClient->WaitForLogLine(LOBBY_LINE, 60s)) {
        const std::string strLog = g_upClient->ReadLog();
        g_upClient->Stop();
        throw std::runtime_error("the client did not reach the lobby:\n" + strLog);
    }
    g_upClient->Stop();
    return control.HttpRequests({{"after", std::to_string(nBefore)}});
}

// When the sandbox received the first and the last request after the given record, in its wall-clock seconds.
bool RequestTimes(CSandboxControl& control, long nAfter, double& dFirst, double& dLast)
{
    const std::string strAnswer = control.Call("GET", "/_sandbox/http/requests?after=" + std::to_string(nAfter));
    static const std::regex TIME(R"([,{]"time":\s*([0-9.]+))");
    bool bAny = false;
    for (auto it = std::sregex_iterator(strAnswer.begin(), strAnswer.end(), TIME); it != std::sregex_iterator(); ++it) {
        const double dTime = std::stod((*it)[1].str());
        dFirst = bAny ? std::min(dFirst, dTime) : dTime;
        dLast = bAny ? std::max(dLast, dTime) : dTime;
        bAny = true;
    }
    return bAny;
}

void StartToLobby(benchmark::State& state, CSandboxControl& control, CBenchBareHttps::EClient eBare)
{
    using Clock = std::chrono::steady_clock;
    double dSubject = 0;
    double dBare = 0;
    double dFirstRequest = 0;
    double dLastRequest = 0;
    bool bFailed = false;
    long nSeq = LastSeq(control);
    std::optional<std::chrono::system_clock::time_point> started;
    ktvbench::RunPaired(
        state,
        [&] {
            started = std::chrono::system_clock::now();
            const Clock::time_point t0 = Clock::now();
            if (!bFailed)
                bFailed = !g_upClient->Start({}) || !g_upClient->WaitForLogLine(LOBBY_LINE, 60s);
            dSubject += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        },
        [&] {
            const Clock::time_point t0 = Clock::now();
            if (!bFailed)
                bFailed = !g_upBare->Replay(eBare);
            dBare += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        },
        [&] {
            g_upClient->Stop();
            // Where the start's time went, by the sandbox's clock: until its first and its last request arrived.
            double dFirst = 0;
            double dLast = 0;
            if (started && RequestTimes(control, nSeq, dFirst, dLast)) {
                const double dStart = std::chrono::duration<double>(started->time_since_epoch()).count();
                dFirstRequest += (dFirst - dStart) * 1000;
                dLastRequest += (dLast - dStart) * 1000;
            }
            started.reset();
            nSeq = LastSeq(control);
        });
    if (bFailed) {
        state.SkipWithError("a start or a bare fetch failed");
        return;
    }
    const double dTurns = static_cast<double>(state.iterations());
    state.counters["subject_ms"] = dSubject / dTurns;
    state.counters["bare_ms"] = dBare / dTurns;
    state.counters["above_bare_ms"] = (dSubject - dBare) / dTurns;
    g_gaps.Add(eBare == CBenchBareHttps::EClient::Curl ? CURL_NAME : LISTENER_NAME, (dSubject - dBare) / dTurns);
    state.counters["trips"] = static_cast<double>(g_upBare->Count());
    state.counters["first_request_ms"] = dFirstRequest / dTurns;
    state.counters["last_request_ms"] = dLastRequest / dTurns;
}

// One start with the ticket: the time to the hand-over line and the time to the lobby, both from the start.
bool StartLoggedIn(double& dHandOverMs, double& dLobbyMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point t0 = Clock::now();
    if (!g_upClient->Start({TICKET_ARGUMENT}) || !g_upClient->WaitForLogLine(HANDOVER_LINE, 60s))
        return false;
    dHandOverMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // The lobby's line may have been read with the hand-over's.
    const std::string strLog = g_upClient->ReadLog();
    const size_t nHandOver = strLog.find(HANDOVER_LINE);
    if (strLog.find(LOBBY_LINE, nHandOver) == std::string::npos && !g_upClient->WaitForLogLine(LOBBY_LINE, 60s))
        return false;
    dLobbyMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return true;
}

// The logged-in start to the lobby over its own start-up part, from the same runs.
void LoggedInOverStartUp(benchmark::State& state)
{
    double dHandOver = 0;
    double dLobby = 0;
    for (auto _ : state) {
        double dTurnHandOver = 0;
        double dTurnLobby = 0;
        const bool bOk = StartLoggedIn(dTurnHandOver, dTurnLobby);
        g_upClient->Stop();
        if (!bOk) {
            state.SkipWithError("a logged-in start did not reach the lobby");
            return;
        }
        dHandOver += dTurnHandOver;
        dLobby += dTurnLobby;
        state.SetIterationTime(dTurnLobby / 1000);
    }
    const double dTurns = static_cast<double>(state.iterations());
    state.counters["start_up_ms"] = dHandOver / dTurns;
    state.counters["lobby_ms"] = dLobby / dTurns;
    state.counters["x_bare"] = dHandOver > 0 ? dLobby / dHandOver : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (CBenchSandboxScript::RunOffOwnCores("start", STATE_DIR, "--users 1") != 0) {
        std::fprintf(stderr, "could not start the sandbox\n");
        return 1;
    }
    int nResult = 1;
    // Short: the runtime folder holds the single-instance socket, whose path has a small limit.
    const fs::path root = fs::temp_directory_path() / ("ktv-bst-" + std::to_string(getpid()));
    try {
        fs::create_directories(root);
        const CSandboxState sandbox = CSandboxState::Load(STATE_DIR + "/state.json");
        CSandboxControl control(sandbox);
        g_upClient = std::make_unique<CBenchClientProcess>(
            KTV_CLIENT_BUNDLE_DIR "/ketrapoker", root,
            CBenchClientProcess::WriteOperatorProfile(sandbox, root / "operator.json"));
        if (CBenchClientProcess::ServeBundleManifests(control, KTV_CLIENT_BUNDLE_DIR) == 0)
            throw std::runtime_error("the bundle has no content-validation manifest");
        WarmUp(control); // the first start makes the user folders
        g_upBare = std::make_unique<CBenchBareHttps>(sandbox.httpsBase, sandbox.caFile, WarmUp(control));
        std::printf("start-up round trips (%zu): %s\n", g_upBare->Count(), g_upBare->Describe().c_str());
        const auto fnRun = [&control](benchmark::State& state, CBenchBareHttps::EClient eBare) {
            StartToLobby(state, control, eBare);
        };
        benchmark::RegisterBenchmark(CURL_NAME, fnRun, CBenchBareHttps::EClient::Curl)
            ->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(LISTENER_NAME, fnRun, CBenchBareHttps::EClient::Listener)
            ->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(LOGGED_IN_NAME, LoggedInOverStartUp)
            ->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
        nResult = ktvbench::RunAndReport(argc, argv, {{CURL_NAME, 4.0}, {LISTENER_NAME, 0}, {LOGGED_IN_NAME, 1.5}});
        g_gaps.Print({{CURL_NAME, 600}});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    g_upClient.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
    CBenchSandboxScript::Run("stop", STATE_DIR);
    return nResult;
}
