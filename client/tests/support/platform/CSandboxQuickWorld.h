#pragma once
// A sandbox below the build folder serving a world's games (the default world's unless told) with its pacing made quick (the same games,
// seats and stacks, the scripted players acting within a fraction of a second) and its sit-and-gos short, stopped
// and its folder removed at the end.

#include <filesystem>
#include <string>

#include "sandbox/support/CSandboxState.h"

namespace ktvclienttest {

class CSandboxQuickWorld {
public:
    // strName names its folder; one player; each hand's end shown for nHandEndMs before the next is dealt; the
    // games of strWorld (a file of sandbox/world/).
    explicit CSandboxQuickWorld(const std::string& strName, int nHandEndMs = 200,
                                const std::string& strWorld = "default.json");
    ~CSandboxQuickWorld();
    CSandboxQuickWorld(const CSandboxQuickWorld&) = delete;
    CSandboxQuickWorld& operator=(const CSandboxQuickWorld&) = delete;

    bool Started() const { return m_bStarted; }
    // What the start wrote: its ports, players and certificates.
    ktvsandbox::CSandboxState State() const;
    // The start's output, for a start that failed.
    std::string StartOutput() const;

private:
    bool Start(int nHandEndMs, const std::string& strWorld);

    std::filesystem::path m_dir;
    bool m_bStarted = false;
};

} // namespace ktvclienttest
