// The headless browser child: start with the protocol pipe, non-blocking reads and writes, the bounded stop.

#include "cef/CChromiumProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace standin::cef::chromium {
namespace {

// Runs the browser as a child in its own process group and exchanges NUL-terminated messages with
// it over two pipes. Start forks and keeps the parent's pipe ends, Send and Read move bytes
// through an output queue and a framer without blocking, and Stop closes, waits, kills and reaps.
// The queue holds what the pipe did not take and moves on when Send, Read or Flush runs, so the
// owner has to keep calling one of them.
constexpr const char* kPackagedBinary = "/usr/lib/chromium/chromium-headless-shell";
constexpr const char* kPackagedWrapper = "/usr/bin/chromium-headless-shell";

// A write to a pipe whose reader is gone: EPIPE for the caller, never a SIGPIPE for the process.
ssize_t WriteWithoutSigpipe(int fd, const char* p, size_t n)
{
    sigset_t pipeSet;
    sigset_t oldSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    // A SIGPIPE from write goes to the writing thread; blocked here, it stays pending and can be
    // collected.
    pthread_sigmask(SIG_BLOCK, &pipeSet, &oldSet);
    const ssize_t nWritten = write(fd, p, n);
    const int nErr = errno;
    if (nWritten < 0 && nErr == EPIPE) {
        const timespec zero{0, 0};
        // Takes the pending signal with a zero wait; restoring the old mask first could deliver
        // it.
        sigtimedwait(&pipeSet, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &oldSet, nullptr);
    // The calls above may change errno, which WriteQueued reads after the return.
    errno = nErr;
    return nWritten;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(pid_t parent, int fdRead, int fdWrite, int fdLog, char* const* argv)
{
    // The child leads a group whose id is its pid, which Stop addresses as -m_pid.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before the prctl triggers no death signal; the changed parent pid reveals
    // that case.
    if (getppid() != parent)
        _exit(127);
    // Out of the way of 3 and 4 first, then into place (dup2 leaves the new descriptors open across exec).
    const int fdR = fcntl(fdRead, F_DUPFD, 10);
    // Were fdWrite 3, dup2(fdR, 3) would overwrite it before it was moved; copies from 10 up
    // cannot collide.
    const int fdW = fcntl(fdWrite, F_DUPFD, 10);
    if (fdR < 0 || fdW < 0 || dup2(fdR, 3) < 0 || dup2(fdW, 4) < 0)
        _exit(127);
    const int fdNull = open("/dev/null", O_RDWR);
    if (fdNull >= 0) {
        dup2(fdNull, 0);
        dup2(fdNull, 1);
    }
    if (fdLog >= 0)
        dup2(fdLog, 2);
    // Also closes the copies made above, so that no second descriptor holds the pipes open.
    for (int fd = 5; fd < 1024; ++fd)
        close(fd);
    execv(argv[0], argv);
    _exit(127);
}

} // namespace

CChromiumProcess::~CChromiumProcess()
{
    Stop(std::chrono::milliseconds(2000));
}

std::string CChromiumProcess::FindBinary()
{
    // A set variable decides alone: when its path is not executable the result is empty, without
    // trying the packaged paths.
    if (const char* pszEnv = std::getenv("KTV_CHROMIUM"); pszEnv && *pszEnv)
        return access(pszEnv, X_OK) == 0 ? pszEnv : "";
    // The package's wrapper script would stand between this process and the browser: the binary is started itself.
    for (const char* pszPath : {kPackagedBinary, kPackagedWrapper})
        if (access(pszPath, X_OK) == 0)
            return pszPath;
    return {};
}

bool CChromiumProcess::Start(const std::string& strBinary, const std::vector<std::string>& vecArgs,
                             const std::string& strLogFile)
{
    int toChild[2];
    int fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0)
        return false;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    // Built before the fork, because allocating in the child is not async-signal-safe. vecAll must
    // not change once the pointers into its strings are taken.
    std::vector<std::string> vecAll{strBinary};
    vecAll.insert(vecAll.end(), vecArgs.begin(), vecArgs.end());
    std::vector<char*> vecArgv;
    for (std::string& str : vecAll)
        vecArgv.push_back(str.data());
    vecArgv.push_back(nullptr);
    const int fdLog =
        strLogFile.empty() ? -1 : open(strLogFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0)
        ExecChild(parent, toChild[0], fromChild[1], fdLog, vecArgv.data());
    if (fdLog >= 0)
        close(fdLog);
    // With the child's write end still open here, Read would see no end-of-file after the child is
    // gone.
    close(toChild[0]);
    close(fromChild[1]);
    if (pid < 0) {
        close(toChild[1]);
        close(fromChild[0]);
        std::fprintf(stderr, "browser: could not start %s\n", strBinary.c_str());
        return false;
    }
    m_pid = pid;
    m_bEnded = false;
    m_fdToChild = toChild[1];
    m_fdFromChild = fromChild[0];
    // Affects the parent's ends; the child's ends are separate open files and stay blocking.
    fcntl(m_fdToChild, F_SETFL, fcntl(m_fdToChild, F_GETFL) | O_NONBLOCK);
    fcntl(m_fdFromChild, F_SETFL, fcntl(m_fdFromChild, F_GETFL) | O_NONBLOCK);
    return true;
}

void CChromiumProcess::Send(const std::string& strMessage)
{
    if (m_fdToChild < 0)
        return;
    m_strOut += strMessage;
    m_strOut += '\0';
    WriteQueued();
}

void CChromiumProcess::WriteQueued()
{
    while (!m_strOut.empty() && m_fdToChild >= 0) {
        const ssize_t n = WriteWithoutSigpipe(m_fdToChild, m_strOut.data(), m_strOut.size());
        if (n > 0) {
            // Of 100 queued bytes with 60 taken, 40 stay for the next round or, when the pipe is
            // full, the next call.
            m_strOut.erase(0, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // The reader is gone.
        m_strOut.clear();
        return;
    }
}

void CChromiumProcess::Flush(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_strOut.empty() && m_fdToChild >= 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd pfd{m_fdToChild, POLLOUT, 0};
        // Short slices let the loop check the deadline again between waits.
        poll(&pfd, 1, 10);
        WriteQueued();
    }
}

bool CChromiumProcess::Read(std::vector<std::string>& vecMessages)
{
    WriteQueued();
    if (m_fdFromChild < 0)
        return false;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(m_fdFromChild, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // End-of-file and other errors both end reading. Messages completed earlier in this call
        // are already in vecMessages, so they count even on false.
        if (n <= 0) {
            close(m_fdFromChild);
            m_fdFromChild = -1;
            return false;
        }
        m_framer.Feed(buffer, static_cast<size_t>(n), vecMessages);
    }
}

void CChromiumProcess::Reap(bool bBlock)
{
    if (m_pid <= 0 || m_bEnded)
        return;
    int nStatus = 0;
    const pid_t r = waitpid(m_pid, &nStatus, bBlock ? 0 : WNOHANG);
    // ECHILD means there is no child left to wait for, so waiting on would not help.
    if (r == m_pid || (r < 0 && errno == ECHILD))
        m_bEnded = true;
}

void CChromiumProcess::Stop(std::chrono::milliseconds timeout)
{
    if (m_fdToChild >= 0) {
        close(m_fdToChild);
        m_fdToChild = -1;
    }
    m_strOut.clear();
    if (m_pid > 0) {
        // The browser ends itself when its pipe closes; it is killed, with its helpers, when it does not in time.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        Reap(false);
        while (!m_bEnded && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Reap(false);
        }
        // Sent even when the browser itself has ended, as helpers may remain in its group.
        kill(-m_pid, SIGKILL);
        if (!m_bEnded) {
            // Reaches a child that has not yet run its setpgid; the blocking wait then follows a
            // signal it cannot ignore.
            kill(m_pid, SIGKILL);
            Reap(true);
        }
        // With pid and descriptors reset, the destructor's Stop after an explicit one finds
        // nothing to do.
        m_pid = -1;
    }
    if (m_fdFromChild >= 0) {
        close(m_fdFromChild);
        m_fdFromChild = -1;
    }
}

} // namespace standin::cef::chromium
