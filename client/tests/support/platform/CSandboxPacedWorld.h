#pragma once
// A sandbox below the build folder serving the default world's games at a quick pace whose hands stay on the table
// a while after they end (the same games, seats and stacks, the scripted players acting within a fraction of a
// second), its sit-and-gos short; stopped and its folder removed at the end.

#include <filesystem>
#include <string>

#include "sandbox/support/CSandboxState.h"

namespace ktvclienttest {

class CSandboxPacedWorld {
public:
    // strName names its folder; one player; each hand's end shown for that long before the next is dealt.
    CSandboxPacedWorld(const std::string& strName, int nHandEndMs);
    ~CSandboxPacedWorld();
    CSandboxPacedWorld(const CSandboxPacedWorld&) = delete;
    CSandboxPacedWorld& operator=(const CSandboxPacedWorld&) = delete;

    bool Started() const { return m_bStarted; }
    // What the start wrote: its ports, players and certificates.
    ktvsandbox::CSandboxState State() const;
    // The start's output, for a start that failed.
    std::string StartOutput() const;

private:
    bool Start(int nHandEndMs);

    std::filesystem::path m_dir;
    bool m_bStarted = false;
};

} // namespace ktvclienttest
