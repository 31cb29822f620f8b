// The client logged in to the sandbox in a window on a private X display with a window manager (Xvfb and openbox,
// the SDL2 backend): as shown, maximised vertically and fully, restored, minimised and restored, and resized as a
// drag's end leaves it, the client lays itself out to the window's real size each time: the model's size is the
// X window's, its top bar is at the top and its bottom bar at the bottom of the window, with no row left unpainted.
// Each state's screenshot of the window is written under the build folder for review.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "client/tests/support/CClientProcess.h"
#include "client/tests/support/CSandboxOperatorProfile.h"
#include "sandbox/support/CSandboxState.h"
#include "support/X11WindowManager.h"
#include "support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using ktvclienttest::CClientProcess;
using ktvclienttest::CSandboxOperatorProfile;
using ktvsandbox::CSandboxState;
using uitest::X11WindowManager;
using uitest::XvfbDisplay;
using Rgb = std::array<uint8_t, 3>;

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

bool Dark(Rgb c)
{
    return c[0] < 8 && c[1] < 8 && c[2] < 8;
}

void WritePpm(const fs::path& file, const XvfbDisplay::Screenshot& shot, const X11WindowManager::Geometry& g)
{
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << g.width << " " << g.height << "\n255\n";
    for (int y = g.y; y < g.y + g.height; ++y)
        for (int x = g.x; x < g.x + g.width; ++x)
            out.write(reinterpret_cast<const char*>(shot.At(x, y).data()), 3);
}

class ClientWindowSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("ktv-cw-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        std::string strError;
        if (!m_display.Start(1280, 800, &strError))
            GTEST_SKIP() << "no X display here: " << strError;
        if (!m_manager.Start(m_display.Name(), (m_root / "wm").string(), &strError))
            GTEST_SKIP() << "no window manager here: " << strError;
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The window's client area once it has kept the same place and size for half a second.
    std::optional<X11WindowManager::Geometry> Settled(unsigned long window)
    {
        std::optional<X11WindowManager::Geometry> last;
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const auto g = m_manager.ClientGeometry(window);
            if (g && last && g->x == last->x && g->y == last->y && g->width == last->width &&
                g->height == last->height)
                return g;
            last = g;
        }
        return std::nullopt;
    }

    // The window drawn whole: its top rows the top bar's colour, its bottom rows the bottom bar's, no dark row.
    void ExpectDrawnWhole(const char* pszState, unsigned long window, Rgb topBar, Rgb bottomBar)
    {
        const auto g = Settled(window);
        ASSERT_TRUE(g) << pszState << ": the window never settled";
        std::this_thread::sleep_for(std::chrono::seconds(1)); // a few frames at the new size
        XvfbDisplay::Screenshot shot;
        std::string strError;
        ASSERT_TRUE(m_display.Capture(&shot, &strError)) << strError;
        WritePpm(fs::current_path() / (std::string("client-window-") + pszState + ".ppm"), shot, *g);
        EXPECT_EQ(shot.At(g->x + 4, g->y + 4), topBar) << pszState << ": " << g->width << " x " << g->height;
        EXPECT_EQ(shot.At(g->x + 4, g->y + g->height - 4), bottomBar)
            << pszState << ": the bottom bar is not at the bottom of the " << g->width << " x " << g->height
            << " window";
        int nDarkRows = 0;
        for (int y = g->y; y < g->y + g->height; ++y)
            nDarkRows += Dark(shot.At(g->x + 4, y)) && Dark(shot.At(g->x + g->width - 5, y)) ? 1 : 0;
        EXPECT_EQ(nDarkRows, 0) << pszState << ": rows left unpainted";
    }

    fs::path m_root;
    XvfbDisplay m_display;
    X11WindowManager m_manager;
};

TEST_F(ClientWindowSandbox, EveryStateOfTheWindowIsDrawnToItsRealSize)
{
    const CSandboxState state = CSandboxState::Load();
    const fs::path profile = CSandboxOperatorProfile::Write(m_root / "operator.json", state.httpsBase, state.caFile);
    CClientProcess client(m_root);
    ASSERT_TRUE(client.Start(KTV_CLIENT_BUNDLE_DIR "/ketrapoker", {"ticket=T1"},
                             {{"KTV_OPERATOR_FILE", profile.string()}, {"STANDIN_BACKEND", "sdl2"},
                              {"DISPLAY", m_display.Name()}, {"SDL_VIDEODRIVER", "x11"}}));
    ASSERT_TRUE(client.WaitForLog("Lobby shown")) << client.Log();
    const std::string strEnv = "DISPLAY=" + m_display.Name() + " ";
    const std::optional<std::string> optId = Output(strEnv + "xdotool search --sync --onlyvisible --name '^ketrapoker'");
    ASSERT_TRUE(optId && !optId->empty());
    const std::string strId = optId->substr(0, optId->find('\n'));
    const unsigned long window = std::stoul(strId);

    const auto first = Settled(window);
    ASSERT_TRUE(first);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    XvfbDisplay::Screenshot shot;
    std::string strError;
    ASSERT_TRUE(m_display.Capture(&shot, &strError)) << strError;
    const Rgb topBar = shot.At(first->x + 4, first->y + 4);
    const Rgb bottomBar = shot.At(first->x + 4, first->y + first->height - 4);
    ExpectDrawnWhole("shown", window, topBar, bottomBar);

    ASSERT_TRUE(m_manager.SetState(window, "_NET_WM_STATE_MAXIMIZED_VERT", nullptr, true));
    ExpectDrawnWhole("maximised-vertically", window, topBar, bottomBar);
    ASSERT_TRUE(m_manager.SetState(window, "_NET_WM_STATE_MAXIMIZED_HORZ", nullptr, true));
    ExpectDrawnWhole("maximised", window, topBar, bottomBar);
    ASSERT_TRUE(m_manager.SetState(window, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", false));
    ExpectDrawnWhole("restored", window, topBar, bottomBar);

    ASSERT_EQ(std::system((strEnv + "xdotool windowminimize --sync " + strId).c_str()), 0);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_EQ(std::system((strEnv + "xdotool windowactivate --sync " + strId + " >/dev/null 2>&1").c_str()), 0);
    ExpectDrawnWhole("minimised-and-restored", window, topBar, bottomBar);

    // Where a drag of the corner ends: the window manager keeps the ratio, the client follows.
    ASSERT_EQ(std::system((strEnv + "xdotool windowsize --sync " + strId + " 1100 700 >/dev/null 2>&1").c_str()), 0);
    ExpectDrawnWhole("resized", window, topBar, bottomBar);

    EXPECT_EQ(0, client.Stop());
}

} // namespace
