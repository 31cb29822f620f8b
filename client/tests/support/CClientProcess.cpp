/*
 * Runs the client as a forked child process and watches it from outside, through its log file, its
 * exit status and, if asked, its standard error. Start prepares the arguments and environment,
 * forks and keeps the process id. Exited polls and reaps the child and turns its wait status into
 * m_nExit; the waiting methods loop over it. m_pid is positive only while a child is still to be
 * reaped, so no signal goes to an id the system may have given to another process.
 */
#include "client/tests/support/CClientProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

extern char** environ;

namespace ktvclienttest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

CClientProcess::CClientProcess(fs::path root) : m_root(std::move(root)) {}

CClientProcess::~CClientProcess() { Kill(); }

bool CClientProcess::Start(const std::string& strExecutable, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment, const fs::path& workingFolder)
{
    Kill();
    std::map<std::string, std::string> changes = {{"XDG_DATA_HOME", (m_root / "data").string()},
                                                  {"XDG_CACHE_HOME", (m_root / "cache").string()},
                                                  {"XDG_CONFIG_HOME", (m_root / "config").string()},
                                                  {"XDG_RUNTIME_DIR", (m_root / "run").string()},
                                                  {"STANDIN_BACKEND", "headless"},
                                                  {"ALSOFT_DRIVERS", "null"}};
#ifdef KTV_CLIENT_LSAN_SUPPRESSIONS
    // In a build with LeakSanitizer the client reports the libraries' own leaks unless told which they are.
    const char* pszLsan = std::getenv("LSAN_OPTIONS");
    changes["LSAN_OPTIONS"] = std::string("suppressions=") + KTV_CLIENT_LSAN_SUPPRESSIONS +
                              (pszLsan && *pszLsan ? std::string(":") + pszLsan : std::string());
#endif
    // Applied last, so a caller's value replaces a default of the same name.
    for (const auto& [strName, strValue] : environment)
        changes[strName] = strValue;
    // Everything the child needs is made here: after fork it only changes folder and executes.
    std::vector<std::string> env;
    for (char** pp = environ; *pp; ++pp) {
        const std::string entry(*pp);
        // An inherited entry is dropped when its name is among the changes, so that no name
        // reaches the child twice.
        if (!changes.count(entry.substr(0, entry.find('='))))
            env.push_back(entry);
    }
    for (const auto& [strName, strValue] : changes)
        env.push_back(strName + "=" + strValue);
    std::vector<std::string> argv = {fs::path(strExecutable).filename().string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of argv and env, so neither vector may change from here
    // until execve.
    std::vector<char*> pArgv, pEnv;
    for (std::string& strArg : argv)
        pArgv.push_back(strArg.data());
    pArgv.push_back(nullptr);
    for (std::string& strEntry : env)
        pEnv.push_back(strEntry.data());
    pEnv.push_back(nullptr);
    const std::string strFolder = workingFolder.string();

    const std::string strErrors = ErrorOutputFile().string();
    // O_CLOEXEC closes this descriptor when the client is executed; the copy dup2 makes as
    // standard error does not inherit the flag and stays open.
    const int fdErrors = m_bCaptureErrors ? open(strErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1;
    if (m_bCaptureErrors && fdErrors < 0)
        return false;
    // Without this reset Exited would answer from the previous run's status.
    m_nExit = NOT_ENDED;
    m_pid = fork();
    if (m_pid == 0) {
        // _exit skips the exit handlers and stream buffers copied from the parent. The codes tell
        // the failed step: 96 redirection, 97 working folder, 98 execution. Start has then already
        // answered true, so the failure shows only as an exit status.
        if (fdErrors >= 0 && dup2(fdErrors, STDERR_FILENO) < 0)
            _exit(96);
        if (!strFolder.empty() && chdir(strFolder.c_str()) != 0)
            _exit(97);
        // Runs after chdir, so a relative executable path is looked up from the working folder.
        execve(strExecutable.c_str(), pArgv.data(), pEnv.data());
        _exit(98);
    }
    if (fdErrors >= 0)
        close(fdErrors);
    return m_pid > 0;
}

fs::path CClientProcess::LogFile() const { return m_root / "data" / "ketrapoker" / "Poker_log.txt"; }

std::string CClientProcess::Log() const { return ReadFile(LogFile()); }

bool CClientProcess::WaitForLog(const std::string& strLine, size_t uTimes, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Occurrences(Log(), strLine) < uTimes) {
        // The log is read once more because the line may have been written after the last look,
        // just before the program ended.
        if (Clock::now() > deadline || Exited())
            return Occurrences(Log(), strLine) >= uTimes;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool CClientProcess::Exited()
{
    if (m_nExit != NOT_ENDED)
        return true;
    if (m_pid <= 0)
        return true;
    int status = 0;
    // WNOHANG makes waitpid answer 0 while the child runs.
    if (waitpid(m_pid, &status, WNOHANG) != m_pid)
        return false;
    // A child can be reaped only once, so the status is kept. Return code 3 gives 3; an end by
    // SIGTERM (15) gives 143.
    m_nExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m_pid = -1;
    return true;
}

int CClientProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!Exited() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Exited() ? m_nExit : NOT_ENDED;
}

int CClientProcess::Stop(std::chrono::milliseconds timeout)
{
    // The check also keeps m_pid positive here: kill with -1 would signal every process this user
    // may signal.
    if (!Exited())
        kill(m_pid, SIGTERM);
    return WaitForExit(timeout);
}

void CClientProcess::Kill()
{
    // Exited comes first so that a program that ended by itself keeps its own status instead of
    // 137.
    if (m_pid > 0 && !Exited()) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_nExit = 128 + SIGKILL;
    }
    m_pid = -1;
}

std::string CClientProcess::ReadFile(const fs::path& file)
{
    // A file that does not exist reads as empty text, so a log not yet written counts no lines.
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

size_t CClientProcess::Occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // Matches do not overlap: "aa" is found twice in "aaaa" and once in "aaa".
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size()))
        ++n;
    return n;
}

} // namespace ktvclienttest
