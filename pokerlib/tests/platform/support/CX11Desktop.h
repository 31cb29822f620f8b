#pragma once
// A private X desktop for one test (Xvfb on a display number of its own, openbox, the framework on the SDL2 backend),
// its windows found by title, read with xwininfo and moved with xdotool; all it started is stopped when it goes.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/TRect.h"

namespace uitest {
class XvfbDisplay;
}

namespace ktvpokertest {

class CX11Desktop {
public:
    CX11Desktop();
    ~CX11Desktop();
    CX11Desktop(const CX11Desktop&) = delete;
    CX11Desktop& operator=(const CX11Desktop&) = delete;

    // False with the reason when Xvfb, openbox or the X tools are missing or do not come up, or when the framework
    // does not come up on SDL2 there. The window manager's files go under the folder.
    bool Start(int nWidth, int nHeight, const std::string& strFolder, std::string& strError);
    // The window manager's frame of the titled window (title bar and borders included): the client's rectangle
    // from xwininfo and the frame's extents around it from xprop.
    std::optional<libzarn::TRect<int>> FrameOf(const std::string& strTitle) const;
    // Moves the titled window's frame to the position with xdotool, as a user's drag ends.
    bool MoveWindow(const std::string& strTitle, int nX, int nY) const;
    // Pumps the application's events until the condition holds (true) or the budget is spent (false); fnEachPass
    // runs after every pass with the milliseconds it took.
    static bool PumpUntil(const std::function<bool()>& fnDone, int nBudgetMs,
                          const std::function<void(int)>& fnEachPass = {});

private:
    // The program's standard output, or nothing when it could not run or failed.
    static std::optional<std::string> Run(const std::vector<std::string>& vecArgs);
    std::optional<std::string> WindowId(const std::string& strTitle) const;
    bool StartWindowManager(const std::string& strFolder, std::string& strError);
    bool StartFramework(std::string& strError);

    std::unique_ptr<uitest::XvfbDisplay> m_upDisplay;
    pid_t m_pidWindowManager = -1;
    bool m_bFrameworkUp = false;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_vecSavedEnvironment;
};

} // namespace ktvpokertest
