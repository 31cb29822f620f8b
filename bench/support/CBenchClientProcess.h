#pragma once
// The real client executable started headless for a benchmark, with its user folders under one root and an operator
// profile of the bench's sandbox; a run waits for a line of the client log, and Stop ends it with SIGTERM and reaps it.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace ktvsandbox {
class CSandboxControl;
class CSandboxState;
}

namespace ktvbench {

class CBenchClientProcess {
public:
    // root: a short folder (the runtime folder holds the single-instance socket, whose path has a small limit).
    CBenchClientProcess(std::string strExecutable, std::filesystem::path root, std::filesystem::path operatorFile);
    ~CBenchClientProcess();
    CBenchClientProcess(const CBenchClientProcess&) = delete;
    CBenchClientProcess& operator=(const CBenchClientProcess&) = delete;

    // Writes an operator profile (mode 0600) whose configuration is the sandbox's own and which trusts its CA.
    static std::filesystem::path WriteOperatorProfile(const ktvsandbox::CSandboxState& state,
                                                      const std::filesystem::path& file);

    // Routes the sandbox's "/contentval/<name>" to each content-validation manifest of the bundle's build, so the
    // start-up validates the bundle as it would against its operator; the number of manifests.
    static size_t ServeBundleManifests(ktvsandbox::CSandboxControl& control, const std::filesystem::path& bundle);

    // The platform backend the next starts use ("headless" unless told, "sdl2" on the display in DISPLAY).
    void UseBackend(std::string strBackend) { m_strBackend = std::move(strBackend); }
    // Forgets the last run's log and starts the client with the given arguments; false when it could not start.
    bool Start(const std::vector<std::string>& vecArguments);
    // Reads the log as it grows until the line appears (true) or the time is up or the client ended (false).
    bool WaitForLogLine(const std::string& strLine, std::chrono::milliseconds timeout);
    // SIGTERM, then SIGKILL after 10 s; the exit status (-1 when it did not exit by itself or never ran).
    int Stop();
    bool Running() const { return m_pid > 0; }
    // The CPU time (user and system, all threads) the running client has used so far, in seconds; -1 without one.
    double CpuSeconds() const;

    std::filesystem::path LogPath() const;
    // The whole log of the last run.
    std::string ReadLog() const;

private:
    std::string m_strExecutable;
    std::filesystem::path m_root;
    std::filesystem::path m_operatorFile;
    std::string m_strBackend = "headless";
    pid_t m_pid = -1;
    std::string m_strSeen; // what was read of the log in this run
};

} // namespace ktvbench
