#pragma once
// The headless browser child of the chromium backend: started with its debugging protocol on a pipe (its fds 3 and
// 4), read without blocking in NUL-separated messages of a bounded size, and ended within a bounded wait.

#include <chrono>
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

#include <standin/cdp_framer.h>

namespace standin::cef::chromium {

class CChromiumProcess {
public:
    CChromiumProcess() = default;
    ~CChromiumProcess();
    CChromiumProcess(const CChromiumProcess&) = delete;
    CChromiumProcess& operator=(const CChromiumProcess&) = delete;

    // The browser binary: KTV_CHROMIUM when set, else the Debian package's binary; empty when none is executable.
    static std::string FindBinary();
    // Starts the binary with the arguments (the program name is added); false with a log line when it cannot. The
    // child's own log goes to the file when one is named (appended), else to this process's standard error.
    bool Start(const std::string& strBinary, const std::vector<std::string>& vecArgs,
               const std::string& strLogFile = {});
    bool IsRunning() const { return m_pid > 0 && !m_bEnded; }
    // Queues one message and writes as much as the pipe takes now.
    void Send(const std::string& strMessage);
    // Reads what the pipe holds now; appends every complete message. False once the child's end closed.
    bool Read(std::vector<std::string>& vecMessages);
    // Writes what is still queued, waiting for the pipe at most the given time.
    void Flush(std::chrono::milliseconds timeout);
    // Closes the pipe, waits at most the given time for the child to end, then kills its process group.
    void Stop(std::chrono::milliseconds timeout);

private:
    void WriteQueued();
    void Reap(bool bBlock);

    pid_t m_pid = -1;
    int m_fdToChild = -1;
    int m_fdFromChild = -1;
    bool m_bEnded = false;
    CCdpFramer m_framer;
    std::string m_strOut;
};

} // namespace standin::cef::chromium
