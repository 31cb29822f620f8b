// The real client logged in to the sandbox in a window on a private X display with a window manager (Xvfb and
// openbox, the SDL2 backend): its share of a core while the lobby sits idle in view, then while its window is
// minimised, each over 20 s after a few seconds to settle, in the same run. Minimised, the render threads and the
// compositor rest: the goal is under 0.3 % of a core, printed with the share of the idle visible lobby beside it.
// Starts and stops a sandbox of its own.

#include <benchmark/benchmark.h>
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

#include "bench/support/CBenchClientProcess.h"
#include "bench/support/CBenchSandboxScript.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "support/X11WindowManager.h"
#include "support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ktvbench::CBenchClientProcess;
using ktvsandbox::CSandboxControl;
using ktvsandbox::CSandboxState;

const std::string STATE_DIR = KTV_CLIENT_BENCH_MINIMISED_STATE_DIR;
const char* const LOBBY_LINE = "Lobby shown";
const char* const TICKET_ARGUMENT = "ticket=T1"; // player 1 of the sandbox
constexpr double GOAL_PERCENT = 0.3;

// The standard output of a shell command line, or nothing when it failed.
std::optional<std::string> Output(const std::string& strCommand)
{
    FILE* pipe = popen(strCommand.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string strOut;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        strOut += buffer;
    return pclose(pipe) == 0 ? std::optional<std::string>(strOut) : std::nullopt;
}

// The client's share of a core over the span, after the settling time.
double CpuShare(const CBenchClientProcess& client, std::chrono::seconds settle, std::chrono::seconds span)
{
    std::this_thread::sleep_for(settle);
    using Clock = std::chrono::steady_clock;
    const double dCpu0 = client.CpuSeconds();
    const Clock::time_point t0 = Clock::now();
    std::this_thread::sleep_for(span);
    const double dCpu1 = client.CpuSeconds();
    const double dWall = std::chrono::duration<double>(Clock::now() - t0).count();
    if (dCpu0 < 0 || dCpu1 < 0)
        throw std::runtime_error("the client's CPU time could not be read");
    return (dCpu1 - dCpu0) / dWall * 100.0;
}

void Measure(CBenchClientProcess& client, CSandboxControl& control, const std::string& strDisplay)
{
    const auto before = control.GameRequests({});
    const long nGameSeq = before.empty() ? 0 : before.back().seq;
    if (!client.Start({TICKET_ARGUMENT}) || !client.WaitForLogLine(LOBBY_LINE, 60s) ||
        control.GameRequests({{"action", "getnotiscount"}, {"after", std::to_string(nGameSeq)}}, 1, 60s).empty())
        throw std::runtime_error("the client did not log in:\n" + client.ReadLog());
    const std::string strEnv = "DISPLAY=" + strDisplay + " ";
    const std::optional<std::string> optId = Output(strEnv + "xdotool search --sync --onlyvisible --name '^ketrapoker'");
    if (!optId || optId->empty())
        throw std::runtime_error("the client's window was not found");
    const std::string strId = optId->substr(0, optId->find('\n'));
    const double dVisible = CpuShare(client, 3s, 20s);
    if (std::system((strEnv + "xdotool windowminimize --sync " + strId).c_str()) != 0)
        throw std::runtime_error("the window could not be minimised");
    const double dMinimised = CpuShare(client, 3s, 20s);
    const bool bRunning = client.Running();
    client.Stop();
    std::printf("idle lobby in view: %.2f%% of a core\n", dVisible);
    std::printf("minimised: %.3f%% of a core, %.1f%% of the visible idle lobby's share (goal: under %.1f%% of a core, "
                "%s)%s\n",
                dMinimised, dVisible > 0 ? dMinimised / dVisible * 100.0 : 0.0, GOAL_PERCENT,
                dMinimised < GOAL_PERCENT ? "met" : "missed", bRunning ? "" : "; the client ended while minimised");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    uitest::XvfbDisplay display;
    uitest::X11WindowManager manager;
    std::string strError;
    const fs::path root = fs::temp_directory_path() / ("ktv-bmn-" + std::to_string(getpid()));
    fs::create_directories(root);
    if (!display.Start(1280, 800, &strError) || !manager.Start(display.Name(), (root / "wm").string(), &strError)) {
        std::fprintf(stderr, "no X display with a window manager: %s\n", strError.c_str());
        fs::remove_all(root);
        return 1;
    }
    if (CBenchSandboxScript::Run("start", STATE_DIR, "--users 1") != 0) {
        std::fprintf(stderr, "could not start the sandbox\n");
        return 1;
    }
    int nResult = 1;
    try {
        CSandboxState sandbox = CSandboxState::Load(STATE_DIR + "/state.json");
        CSandboxControl control(sandbox);
        CBenchClientProcess client(KTV_CLIENT_BUNDLE_DIR "/ketrapoker", root,
                                   CBenchClientProcess::WriteOperatorProfile(sandbox, root / "operator.json"));
        if (CBenchClientProcess::ServeBundleManifests(control, KTV_CLIENT_BUNDLE_DIR) == 0)
            throw std::runtime_error("the bundle has no content-validation manifest");
        setenv("DISPLAY", display.Name().c_str(), 1);
        client.UseBackend("sdl2");
        Measure(client, control, display.Name());
        nResult = 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    CBenchSandboxScript::Run("stop", STATE_DIR);
    return nResult;
}
