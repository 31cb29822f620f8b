#pragma once
// The client program started in a process of its own, headless and without a sound device, with its data, cache,
// configuration and runtime folders under one root; its log read back, and a process still running at the end killed.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ktvclienttest {

class CClientProcess {
public:
    // What the exit status is while the program runs or when it did not end in the time given.
    static constexpr int NOT_ENDED = -1;

    explicit CClientProcess(std::filesystem::path root);
    ~CClientProcess();
    CClientProcess(const CClientProcess&) = delete;
    CClientProcess& operator=(const CClientProcess&) = delete;

    // Starts the program with the arguments given, its environment this process's with the root's folders and
    // then the changes given; in the working folder when one is named. A run still going is killed first. False
    // when no process could be made.
    bool Start(const std::string& strExecutable, const std::vector<std::string>& arguments = {},
               const std::map<std::string, std::string>& environment = {},
               const std::filesystem::path& workingFolder = {});

    // From the next Start on, the program's standard error goes to ErrorOutputFile() instead of this process's.
    void CaptureErrorOutput() { m_bCaptureErrors = true; }
    std::filesystem::path ErrorOutputFile() const { return m_root / "stderr.txt"; }

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path LogFile() const;
    std::string Log() const;

    // Waits until the line is in the log the given number of times; stops early when the program has ended.
    bool WaitForLog(const std::string& strLine, size_t uTimes = 1,
                    std::chrono::milliseconds timeout = std::chrono::seconds(90));
    // Whether no program runs: none was started, or it ended (and is reaped).
    bool Exited();
    // The exit status once the program ended by itself (128 + the signal when one ended it), else NOT_ENDED.
    int WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(90));
    // Ends the program as the system does (SIGTERM) and answers its exit status as WaitForExit does.
    int Stop(std::chrono::milliseconds timeout = std::chrono::seconds(90));
    // Ends the program at once (SIGKILL) and reaps it.
    void Kill();

    static std::string ReadFile(const std::filesystem::path& file);
    static size_t Occurrences(const std::string& text, const std::string& what);

private:
    std::filesystem::path m_root;
    pid_t m_pid = -1;
    int m_nExit = NOT_ENDED;
    bool m_bCaptureErrors = false;
};

} // namespace ktvclienttest
