// The client logged in to the sandbox in a window on a private X display with a window manager (Xvfb and openbox,
// the SDL2 backend): as shown, maximised vertically and fully, restored, minimised and restored, tiled to the
// screen's left half and resized by a drag of the frame's corner (held, then let go), the client lays itself out to
// the window's real size each time: its top bar is at the top and its bottom bar at the bottom of the window, no row
// is left unpainted, and the window matches its state's reference frame (KTV_UPDATE_REFERENCE_FRAMES=1 records it).

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "client/tests/support/CClientProcess.h"
#include "client/tests/support/CSandboxOperatorProfile.h"
#include "pokerlib/tests/support/CReferenceFrame.h"
#include "sandbox/support/CSandboxState.h"
#include "support/X11WindowManager.h"
#include "support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using ktvclienttest::CClientProcess;
using ktvclienttest::CSandboxOperatorProfile;
using ktvpokertest::CReferenceFrame;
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

std::vector<uint8_t> WindowPixels(const XvfbDisplay::Screenshot& shot, const X11WindowManager::Geometry& g)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(g.width) * g.height * 4, 255);
    uint8_t* pOut = rgba.data();
    for (int y = g.y; y < g.y + g.height; ++y) {
        for (int x = g.x; x < g.x + g.width; ++x, pOut += 4) {
            const Rgb c = shot.At(x, y);
            std::copy(c.begin(), c.end(), pOut);
        }
    }
    return rgba;
}

// The lobby's clock (the time and the zone, right-aligned before the menu button) is the one part of the window
// that changes from run to run and machine to machine; elsewhere a few pixels may differ by more than the tolerance.
bool InClock(int nWidth, int x, int y)
{
    return x >= nWidth - 250 && x < nWidth - 124 && y >= 12 && y < 60;
}
constexpr int STRAY_PIXELS = 64;
constexpr int CHANNEL_TOLERANCE = 16;

// Empty when the frame has the reference's size and, the clock left aside, at most a few pixels differ, else what
// differs.
// The frame is written under the build folder for review (and over the reference when asked to record).
std::string CheckReference(const std::string& strName, int nWidth, int nHeight, const std::vector<uint8_t>& rgba)
{
    const std::string strReference = KTV_SOURCE_DIR "/client/tests/program/frames/" + strName + ".png";
    CReferenceFrame::Write((fs::current_path() / (strName + ".png")).string(), nWidth, nHeight, rgba);
    const char* pszUpdate = std::getenv("KTV_UPDATE_REFERENCE_FRAMES");
    if (pszUpdate && std::string(pszUpdate) == "1")
        return CReferenceFrame::Write(strReference, nWidth, nHeight, rgba) ? "" : "cannot write " + strReference;
    int nRefWidth = 0, nRefHeight = 0;
    std::vector<uint8_t> expected;
    if (!CReferenceFrame::Read(strReference, nRefWidth, nRefHeight, expected))
        return "no reference frame " + strReference;
    if (nRefWidth != nWidth || nRefHeight != nHeight)
        return "the window is " + std::to_string(nWidth) + " x " + std::to_string(nHeight) + ", its reference " +
               std::to_string(nRefWidth) + " x " + std::to_string(nRefHeight);
    int nDiffering = 0;
    int nFirstX = -1, nFirstY = -1;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const int x = static_cast<int>(i / 4) % nWidth, y = static_cast<int>(i / 4) / nWidth;
        bool bDiffers = false;
        for (size_t c = 0; c < 3; ++c)
            bDiffers = bDiffers || std::abs(int(rgba[i + c]) - int(expected[i + c])) > CHANNEL_TOLERANCE;
        if (!bDiffers || InClock(nWidth, x, y))
            continue;
        if (nDiffering++ == 0)
            nFirstX = x, nFirstY = y;
    }
    return nDiffering <= STRAY_PIXELS ? ""
                                      : std::to_string(nDiffering) + " pixels differ from " + strReference +
                                            ", the first at " + std::to_string(nFirstX) + ", " +
                                            std::to_string(nFirstY);
}

// An xdotool call that ends within 20 s: a --sync wait for an event the window manager never sends fails the step
// instead of holding the whole test.
std::string Xdotool(const std::string& strDisplay, const std::string& strArguments)
{
    return "DISPLAY=" + strDisplay + " timeout 20 xdotool " + strArguments + " >/dev/null 2>&1";
}

class ClientWindowSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("ktv-cw-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        std::string strError;
        if (!m_display.Start(1920, 1080, &strError))
            GTEST_SKIP() << "no X display here: " << strError;
        if (!m_manager.Start(m_display.Name(), (m_root / "wm").string(), &strError))
            GTEST_SKIP() << "no window manager here: " << strError;
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Ends the step begun at the last mark and prints its time at once, so that the output of a run stopped by its
    // time-out tells a loaded machine's slow step from a lost event.
    void Mark(const std::string& strStep)
    {
        const auto now = std::chrono::steady_clock::now();
        std::printf("step %-28s %6.1f s\n", strStep.c_str(), std::chrono::duration<double>(now - m_tpStep).count());
        std::fflush(stdout);
        m_tpStep = now;
    }

    // The window's client area once it has kept the same place and size for half a second, and has the expected
    // size when one is given (a busy window manager may keep the old size a while before it applies a change); a
    // window settled at another size is answered at the end, for the caller to report.
    std::optional<X11WindowManager::Geometry> Settled(unsigned long window,
                                                      std::optional<std::pair<int, int>> expectedSize = std::nullopt)
    {
        std::optional<X11WindowManager::Geometry> last;
        std::optional<X11WindowManager::Geometry> settled;
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const auto g = m_manager.ClientGeometry(window);
            if (g && last && g->x == last->x && g->y == last->y && g->width == last->width &&
                g->height == last->height) {
                settled = g;
                if (!expectedSize || (g->width == expectedSize->first && g->height == expectedSize->second))
                    return g;
            }
            last = g;
        }
        return settled;
    }

    // The size of the state's reference frame, when there is one to compare with.
    static std::optional<std::pair<int, int>> ReferenceSize(const char* pszState)
    {
        const char* pszUpdate = std::getenv("KTV_UPDATE_REFERENCE_FRAMES");
        if (pszUpdate && std::string(pszUpdate) == "1")
            return std::nullopt;
        int nWidth = 0, nHeight = 0;
        std::vector<uint8_t> rgba;
        if (!CReferenceFrame::Read(KTV_SOURCE_DIR "/client/tests/program/frames/client-window-" + std::string(pszState) +
                                       ".png",
                                   nWidth, nHeight, rgba))
            return std::nullopt;
        return std::make_pair(nWidth, nHeight);
    }

    // The window drawn whole: its top rows the top bar's colour, its bottom rows the bottom bar's, no dark row.
    void ExpectDrawnWhole(const char* pszState, unsigned long window, Rgb topBar, Rgb bottomBar)
    {
        Mark(std::string("to ") + pszState);
        const auto g = Settled(window, ReferenceSize(pszState));
        Mark(std::string(pszState) + " settled");
        ASSERT_TRUE(g) << pszState << ": the window never settled";
        // A few frames at the new size; a loaded machine may take longer to draw the window whole at its new size,
        // so the screen is read until it is (or for 30 s) and the last reading is checked.
        XvfbDisplay::Screenshot shot;
        std::string strError;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            ASSERT_TRUE(m_display.Capture(&shot, &strError)) << strError;
        } while (!(shot.At(g->x + 4, g->y + g->height - 4) == bottomBar && DarkRows(shot, *g) == 0) &&
                 std::chrono::steady_clock::now() < deadline);
        Mark(std::string(pszState) + " drawn");
        EXPECT_EQ(CheckReference(std::string("client-window-") + pszState, g->width, g->height,
                                 WindowPixels(shot, *g)),
                  "")
            << pszState;
        EXPECT_EQ(shot.At(g->x + 4, g->y + 4), topBar) << pszState << ": " << g->width << " x " << g->height;
        EXPECT_EQ(shot.At(g->x + 4, g->y + g->height - 4), bottomBar)
            << pszState << ": the bottom bar is not at the bottom of the " << g->width << " x " << g->height
            << " window";
        EXPECT_EQ(DarkRows(shot, *g), 0) << pszState << ": rows left unpainted";
    }
    // The window's rows left dark at both ends.
    static int DarkRows(const XvfbDisplay::Screenshot& shot, const X11WindowManager::Geometry& g)
    {
        int nDarkRows = 0;
        for (int y = g.y; y < g.y + g.height; ++y)
            nDarkRows += Dark(shot.At(g.x + 4, y)) && Dark(shot.At(g.x + g.width - 5, y)) ? 1 : 0;
        return nDarkRows;
    }

    fs::path m_root;
    std::chrono::steady_clock::time_point m_tpStep = std::chrono::steady_clock::now();
    XvfbDisplay m_display;
    X11WindowManager m_manager;
};

TEST_F(ClientWindowSandbox, EveryStateOfTheWindowIsDrawnToItsRealSize)
{
    const CSandboxState state = CSandboxState::Load();
    const fs::path profile = CSandboxOperatorProfile::Write(m_root / "operator.json", state.httpsBase, state.caFile);
    CClientProcess client(m_root);
    // Player 20: no other test logs in with it (client/tests/support/README.md).
    ASSERT_GE(state.users.size(), 20u) << "the sandbox fixture starts twenty players";
    ASSERT_TRUE(client.Start(KTV_CLIENT_BUNDLE_DIR "/ketrapoker", {"ticket=T20"},
                             {{"KTV_OPERATOR_FILE", profile.string()}, {"STANDIN_BACKEND", "sdl2"},
                              {"DISPLAY", m_display.Name()}, {"SDL_VIDEODRIVER", "x11"}}));
    ASSERT_TRUE(client.WaitForLog("Lobby shown")) << client.Log();
    Mark("lobby shown");
    const std::string strEnv = "DISPLAY=" + m_display.Name() + " ";
    const std::optional<std::string> optId =
        Output(strEnv + "timeout 20 xdotool search --sync --onlyvisible --name '^ketrapoker'");
    ASSERT_TRUE(optId && !optId->empty()) << "the client's window was not found";
    Mark("window found");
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

    ASSERT_EQ(std::system(Xdotool(m_display.Name(), "windowminimize --sync " + strId).c_str()), 0)
        << "the window was not minimised";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_EQ(std::system(Xdotool(m_display.Name(), "windowactivate --sync " + strId).c_str()), 0)
        << "the minimised window was not activated";
    ExpectDrawnWhole("minimised-and-restored", window, topBar, bottomBar);

    // The desktop's tiling shortcut puts the window in the screen's left half; the shortcut acts on the window
    // that has the focus, which the window manager may give it a little after the activation.
    ASSERT_EQ(std::system(Xdotool(m_display.Name(), "windowactivate --sync " + strId).c_str()), 0)
        << "the window was not activated for the tiling shortcut";
    Mark("activated");
    bool bActive = false;
    for (int i = 0; i < 100 && !bActive; ++i) {
        const std::optional<std::string> optActive = Output(strEnv + "xdotool getactivewindow 2>/dev/null");
        bActive = optActive && optActive->substr(0, optActive->find('\n')) == strId;
        if (!bActive)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(bActive) << "the window never got the focus";
    Mark("focused");
    // A window manager busy with other work may drop the key press itself: it is pressed again, as a player
    // would, while the window keeps its size.
    const auto restored = m_manager.ClientGeometry(window);
    ASSERT_TRUE(restored);
    for (int nPress = 0; nPress < 3; ++nPress) {
        ASSERT_EQ(std::system(Xdotool(m_display.Name(), "key --clearmodifiers super+Left").c_str()), 0);
        bool bChanged = false;
        for (int i = 0; i < 50 && !bChanged; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const auto g = m_manager.ClientGeometry(window);
            bChanged = g && (g->width != restored->width || g->height != restored->height);
        }
        if (bChanged)
            break;
    }
    ExpectDrawnWhole("tiled-left", window, topBar, bottomBar);

    // A drag of the frame's bottom-right corner by the pointer along the ratio, drawn while the button is still
    // held and after.
    const auto tiled = Settled(window);
    const auto extents = m_manager.FrameExtents(window);
    ASSERT_TRUE(tiled && extents);
    const int nCornerX = tiled->x + tiled->width + extents->right - 2;
    const int nCornerY = tiled->y + tiled->height + extents->bottom - 2;
    ASSERT_EQ(std::system(Xdotool(m_display.Name(), "mousemove --sync " + std::to_string(nCornerX) + " " +
                                                        std::to_string(nCornerY) + " mousedown 1")
                              .c_str()),
              0);
    for (int nStep = 1; nStep <= 20; ++nStep) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ASSERT_EQ(std::system(Xdotool(m_display.Name(), "mousemove " + std::to_string(nCornerX + 16 * nStep) + " " +
                                                            std::to_string(nCornerY + 9 * nStep))
                                  .c_str()),
                  0);
    }
    ExpectDrawnWhole("dragging", window, topBar, bottomBar);
    ASSERT_EQ(std::system(Xdotool(m_display.Name(), "mouseup 1").c_str()), 0);
    ExpectDrawnWhole("dragged", window, topBar, bottomBar);
    const auto dragged = Settled(window);
    ASSERT_TRUE(dragged);
    EXPECT_GT(dragged->width, tiled->width) << "the drag did not resize the window";

    EXPECT_EQ(0, client.Stop());
    Mark("stopped");
}

} // namespace
