/*
 * Builds a desktop in layers, each needing the one before: the Xvfb display, openbox on it, then
 * the framework through SDL2. The later layers find the display through DISPLAY, so Start sets it
 * before openbox is spawned, and the destructor takes the layers down in reverse. When a step
 * fails, what is already up is left to the destructor. Windows are looked up and moved by running
 * xdotool, xwininfo and xprop as child processes, and PumpUntil gives the application time to
 * notice the result.
 */
#include "pokerlib/tests/platform/support/CX11Desktop.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include <standin/app.h>
#include <standin/backend.h>

#include "framework/app/CBoss.h"
#include "framework/app/MainAppThread.h"
#include "framework/render/BuiltInGPUPrograms.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/platform/metal/shaders/PokerLibShaders.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "standin/tests/support/XvfbDisplay.h"

extern char** environ;

namespace ktvpokertest {

namespace {

// Saved on construction and put back at the very end of the destructor, so that one test's display
// does not leak into the next.
constexpr const char* ENVIRONMENT[] = {"DISPLAY", "SDL_VIDEODRIVER", "STANDIN_BACKEND", "XDG_CONFIG_HOME",
                                       "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"};

// The pointers lead into the strings of vecArgs, which must stay alive and unchanged until the
// spawn call returns. The closing null marks the end of argv.
std::vector<char*> Argv(std::vector<std::string>& vecArgs)
{
    std::vector<char*> vecArgv;
    for (std::string& strArg : vecArgs)
        vecArgv.push_back(strArg.data());
    vecArgv.push_back(nullptr);
    return vecArgv;
}

// The value after the label on a line of xwininfo's report.
std::optional<int> ReportValue(const std::string& strReport, const std::string& strLabel)
{
    // The first match counts, and so does case: "Width:" does not match "Border width:" in the
    // same report. atoi skips the padding and keeps a minus sign, which a window partly off the
    // screen can have.
    const size_t at = strReport.find(strLabel);
    if (at == std::string::npos)
        return std::nullopt;
    return std::atoi(strReport.c_str() + at + strLabel.size());
}

} // namespace

CX11Desktop::CX11Desktop()
{
    for (const char* pszName : ENVIRONMENT) {
        const char* pszValue = std::getenv(pszName);
        // A variable that was not set is kept as nullopt, distinct from one set to an empty text,
        // so the destructor can unset it again.
        m_vecSavedEnvironment.emplace_back(pszName, pszValue ? std::optional<std::string>(pszValue) : std::nullopt);
    }
}

CX11Desktop::~CX11Desktop()
{
    // The framework goes first, while its display still exists.
    if (m_bFrameworkUp) {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->Destroy();
        g_idLibzarneloMainAppThread = std::thread::id();
        standin::ui::Application::DestroyShared();
    }
    if (m_pidWindowManager > 0) {
        kill(m_pidWindowManager, SIGTERM);
        int nStatus = 0;
        // Waiting reaps the child and makes sure that openbox has gone before its display is taken
        // away.
        waitpid(m_pidWindowManager, &nStatus, 0);
    }
    m_upDisplay.reset();
    for (const auto& [strName, optValue] : m_vecSavedEnvironment)
        optValue ? setenv(strName.c_str(), optValue->c_str(), 1) : unsetenv(strName.c_str());
}

bool CX11Desktop::Start(int nWidth, int nHeight, const std::string& strFolder, std::string& strError)
{
    m_upDisplay = std::make_unique<uitest::XvfbDisplay>();
    if (!m_upDisplay->Start(nWidth, nHeight, &strError))
        return false;
    setenv("DISPLAY", m_upDisplay->Name().c_str(), 1);
    return StartWindowManager(strFolder, strError) && StartFramework(strError);
}

bool CX11Desktop::StartWindowManager(const std::string& strFolder, std::string& strError)
{
    // The window manager reads and writes only under the folder (its default configuration comes from /etc/xdg).
    for (const char* pszName : {"config", "cache", "data", "state"}) {
        const std::string strPath = strFolder + "/wm-" + pszName;
        std::filesystem::create_directories(strPath);
        setenv(("XDG_" + std::string(pszName) + "_HOME").c_str(), strPath.c_str(), 1);
    }
    std::vector<std::string> vecArgs = {"openbox", "--sm-disable"};
    std::vector<char*> vecArgv = Argv(vecArgs);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int nResult = posix_spawnp(&m_pidWindowManager, "openbox", &actions, nullptr, vecArgv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nResult != 0) {
        // After a failed spawn the pid is unspecified; -1 keeps the destructor from signalling
        // some other process.
        m_pidWindowManager = -1;
        strError = "cannot run openbox";
        return false;
    }
    // Up once it has announced itself on the root window.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::optional<std::string> optRoot = Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
        // While the property is absent xprop still exits normally, so nullopt is a real failure
        // and not a reason to keep waiting.
        if (!optRoot) {
            strError = "cannot run xprop";
            return false;
        }
        if (optRoot->find("window id") != std::string::npos)
            return true;
        // WNOHANG returns 0 while openbox runs. Its own pid means that it ended and was reaped
        // here, so the field is cleared: the destructor must not signal a number that may be in
        // use again.
        if (waitpid(m_pidWindowManager, nullptr, WNOHANG) == m_pidWindowManager) {
            m_pidWindowManager = -1;
            strError = "openbox ended at start";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    strError = "openbox never took the display";
    return false;
}

bool CX11Desktop::StartFramework(std::string& strError)
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("STANDIN_BACKEND", "sdl2", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    // Creation alone is not enough, so the active backend is checked too. m_bFrameworkUp is still
    // false here, so an Application on another backend has to be destroyed on the spot and not by
    // the destructor.
    if (!standin::ui::Application::CreateShared(standin::Backend::SDL2) ||
        standin::ActiveBackend() != standin::Backend::SDL2) {
        if (standin::ui::Application::Shared())
            standin::ui::Application::DestroyShared();
        strError = "the SDL2 backend cannot open " + m_upDisplay->Name();
        return false;
    }
    // Set before CBoss starts, so that a failed Initialize is still undone by the destructor.
    m_bFrameworkUp = true;
    g_idLibzarneloMainAppThread = std::this_thread::get_id();
    libzarn::RegisterBuiltInGPUProgramDefinitions();
    ktvpokerlib::metalshaders::RegisterPokerLibShaderLibrary(ktvpokerlib::CKtvPokerLibApp::SHADER_LIBRARY_NAME);
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss || !pBoss->Initialize()) {
        strError = "the framework does not start on " + m_upDisplay->Name();
        return false;
    }
    return true;
}

std::optional<std::string> CX11Desktop::Run(const std::vector<std::string>& vecArgs)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    std::vector<std::string> vecCopy = vecArgs;
    std::vector<char*> vecArgv = Argv(vecCopy);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int nResult = posix_spawnp(&pid, vecCopy[0].c_str(), &actions, nullptr, vecArgv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or read would never see the end of the output.
    close(fds[1]);
    std::string strOut;
    if (nResult == 0) {
        char buffer[4096];
        ssize_t n = 0;
        // Reads to the end before waiting: a child with more output than the pipe holds would
        // block, and waitpid with it.
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
            strOut.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (nResult != 0)
        return std::nullopt;
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    // A missing program may surface as a spawn error or as a child that exits with 127; both give
    // nullopt, as does death by a signal.
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
        return std::nullopt;
    return strOut;
}

std::optional<std::string> CX11Desktop::WindowId(const std::string& strTitle) const
{
    // The anchors ask for the whole title, so "Table" does not find "Table 1". xdotool reads the
    // title as a regular expression. Of several matches the first listed is taken.
    const std::optional<std::string> optIds = Run({"xdotool", "search", "--name", "^" + strTitle + "$"});
    if (!optIds)
        return std::nullopt;
    std::istringstream in(*optIds);
    std::string strId;
    if (!(in >> strId))
        return std::nullopt;
    return strId;
}

std::optional<libzarn::TRect<int>> CX11Desktop::FrameOf(const std::string& strTitle) const
{
    const std::optional<std::string> optId = WindowId(strTitle);
    const std::optional<std::string> optReport = optId ? Run({"xwininfo", "-id", *optId}) : std::nullopt;
    // The frame's extents around the client: "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom".
    const std::optional<std::string> optExtents =
        optId ? Run({"xprop", "-id", *optId, "_NET_FRAME_EXTENTS"}) : std::nullopt;
    if (!optReport || !optExtents)
        return std::nullopt;
    const std::optional<int> optX = ReportValue(*optReport, "Absolute upper-left X:");
    const std::optional<int> optY = ReportValue(*optReport, "Absolute upper-left Y:");
    const std::optional<int> optWidth = ReportValue(*optReport, "Width:");
    const std::optional<int> optHeight = ReportValue(*optReport, "Height:");
    int nLeft = 0, nRight = 0, nTop = 0, nBottom = 0;
    const size_t at = optExtents->find('=');
    if (!optX || !optY || !optWidth || !optHeight || at == std::string::npos ||
        std::sscanf(optExtents->c_str() + at + 1, " %d , %d , %d , %d", &nLeft, &nRight, &nTop, &nBottom) != 4)
        return std::nullopt;
    // The last two values are edges, not sizes: a client at (101, 120) of 640 by 480 with extents
    // 1, 1, 20, 5 gives left 100, top 100, right 742, bottom 605.
    return libzarn::TRect<int>(*optX - nLeft, *optY - nTop, *optX + *optWidth + nRight, *optY + *optHeight + nBottom);
}

bool CX11Desktop::MoveWindow(const std::string& strTitle, int nX, int nY) const
{
    const std::optional<std::string> optId = WindowId(strTitle);
    // True says only that xdotool succeeded, even with empty output. The framework learns of the
    // move from later events, so pump before reading its position.
    return optId && Run({"xdotool", "windowmove", *optId, std::to_string(nX), std::to_string(nY)});
}

bool CX11Desktop::PumpUntil(const std::function<bool()>& fnDone, int nBudgetMs,
                            const std::function<void(int)>& fnEachPass)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(nBudgetMs);
    Clock::time_point last = Clock::now();
    while (true) {
        CHeadlessWindows::PumpEvents();
        const Clock::time_point now = Clock::now();
        // The time runs from the previous pass, sleep included, and is cut to whole milliseconds;
        // on the first pass it covers just the pump.
        if (fnEachPass)
            fnEachPass(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count()));
        last = now;
        // The condition is tested before the deadline, so a budget of 0 still gives one full pass,
        // and a condition that comes true on the last pass counts.
        if (fnDone())
            return true;
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace ktvpokertest
