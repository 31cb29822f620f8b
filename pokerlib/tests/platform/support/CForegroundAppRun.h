#pragma once
// CForegroundAppRun: the application's own main loop, headless, with its root window shown and made the stand-in's
// key window, so the framework counts it as the system's foreground window. The steps run on the main thread.

#include <functional>

namespace ktvpokertest {

class CForegroundAppRun {
public:
    // Runs the loop until both steps ran: fnForeground once the root window is recorded as the foreground window,
    // then fnBackground once no window is. False when the application could not run, or a step never came.
    static bool Run(const std::function<void()>& fnForeground, const std::function<void()>& fnBackground);
};

} // namespace ktvpokertest
