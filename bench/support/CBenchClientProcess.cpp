/*
 * Runs an executable as a child process with its own folders and settings, follows its log and
 * ends it. Start forks and keeps the process id, which CpuSeconds, WaitForLogLine and Stop test
 * before they act. WaitForLogLine and Stop reap the child and set the id back to -1, so one object
 * has at most one client at a time. The static helpers prepare the sandbox side, the profile and
 * the manifest routes, and touch no object state.
 */
#include "bench/support/CBenchClientProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

namespace ktvbench {

namespace fs = std::filesystem;

CBenchClientProcess::CBenchClientProcess(std::string strExecutable, fs::path root, fs::path operatorFile)
    : m_strExecutable(std::move(strExecutable)), m_root(std::move(root)), m_operatorFile(std::move(operatorFile))
{
}

CBenchClientProcess::~CBenchClientProcess()
{
    // Keeps a running client from outliving the object; does nothing when it was already reaped.
    Stop();
}

double CBenchClientProcess::CpuSeconds() const
{
    if (m_pid <= 0)
        return -1;
    std::ifstream in("/proc/" + std::to_string(m_pid) + "/stat");
    std::string strStat;
    if (!std::getline(in, strStat))
        return -1;
    // The command name (field 2) is in parentheses and may hold spaces; utime and stime are fields 14 and 15.
    const size_t close = strStat.rfind(')');
    if (close == std::string::npos)
        return -1;
    // The text after the last parenthesis starts at field 3, so the loop skips the 11 fields 3 to
    // 13 and the next two reads give utime and stime.
    std::istringstream fields(strStat.substr(close + 1));
    std::string strField;
    for (int i = 3; i < 14 && fields >> strField; ++i) {
    }
    unsigned long long ullUser = 0;
    unsigned long long ullSystem = 0;
    if (!(fields >> ullUser >> ullSystem))
        return -1;
    // Both values are clock ticks: 200 user and 50 system ticks at 100 per second give 2.5 s.
    return static_cast<double>(ullUser + ullSystem) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

fs::path CBenchClientProcess::WriteOperatorProfile(const ktvsandbox::CSandboxState& state, const fs::path& file)
{
    using ktvsandbox::CSandboxControl;
    {
        std::ofstream out(file, std::ios::trunc);
        out << "{\"name\":\"bench\",\"configServiceBase\":" << CSandboxControl::Quote(state.httpsBase)
            << ",\"reachabilityUrl\":" << CSandboxControl::Quote(state.httpsBase + "/ping")
            << ",\"caFile\":" << CSandboxControl::Quote(state.caFile) << "}";
    }
    // The block above has closed the stream, so the content is written out before the mode is set.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    return file;
}

size_t CBenchClientProcess::ServeBundleManifests(ktvsandbox::CSandboxControl& control, const fs::path& bundle)
{
    using ktvsandbox::CSandboxControl;
    std::string strRoutes;
    size_t nCount = 0;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception; the result is then 0 and no routes are added.
    for (const fs::directory_entry& entry : fs::directory_iterator(bundle / "contentval", ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        // The first entry opens the JSON array and later ones add a comma; the closing bracket is
        // added in the call below.
        strRoutes += std::string(strRoutes.empty() ? "[" : ",") + "{\"owner\":\"bench-contentval\",\"path\":" +
                     CSandboxControl::Quote("/contentval/" + entry.path().filename().string()) +
                     ",\"file\":" + CSandboxControl::Quote(fs::absolute(entry.path()).string()) + "}";
        ++nCount;
    }
    if (nCount > 0)
        control.AddHttpRoutes(strRoutes + "]");
    return nCount;
}

fs::path CBenchClientProcess::LogPath() const
{
    // Must agree with the data folder that Start passes in XDG_DATA_HOME.
    return m_root / "data" / "ketrapoker" / "Poker_log.txt";
}

std::string CBenchClientProcess::ReadLog() const
{
    std::ifstream in(LogPath(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

bool CBenchClientProcess::Start(const std::vector<std::string>& vecArguments)
{
    Stop();
    std::error_code ec;
    // The old log and the seen text go together, because WaitForLogLine uses the length of that
    // text as its offset into the file.
    fs::remove(LogPath(), ec);
    m_strSeen.clear();
    std::vector<std::string> vecArgv = {"ketrapoker"};
    vecArgv.insert(vecArgv.end(), vecArguments.begin(), vecArguments.end());
    std::vector<char*> vecPointers;
    // The pointers lead into the strings of vecArgv, which must not change from here on; execv
    // needs the null at the end.
    for (std::string& strArgument : vecArgv)
        vecPointers.push_back(strArgument.data());
    vecPointers.push_back(nullptr);
    const std::string strData = (m_root / "data").string();
    const std::string strCache = (m_root / "cache").string();
    const std::string strConfig = (m_root / "config").string();
    const std::string strRun = (m_root / "run").string();
    const std::string strOutput = (m_root / "client-output.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        // The client's own output would mix with the figures.
        const int fd = open(strOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // The copies made by dup2 do not carry O_CLOEXEC, so they stay open in the client
            // while fd itself closes at execv.
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
        }
        setenv("XDG_DATA_HOME", strData.c_str(), 1);
        setenv("XDG_CACHE_HOME", strCache.c_str(), 1);
        setenv("XDG_CONFIG_HOME", strConfig.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", strRun.c_str(), 1);
        setenv("STANDIN_BACKEND", m_strBackend.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("KTV_OPERATOR_FILE", m_operatorFile.c_str(), 1);
        execv(m_strExecutable.c_str(), vecPointers.data());
        // Reached only when execv fails; _exit leaves without running exit handlers or flushing
        // stdio buffers copied from the parent.
        _exit(98);
    }
    m_pid = pid;
    return pid > 0;
}

bool CBenchClientProcess::WaitForLogLine(const std::string& strLine, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string strPath = LogPath().string();
    while (m_pid > 0) {
        struct stat info {};
        if (stat(strPath.c_str(), &info) == 0 && static_cast<size_t>(info.st_size) > m_strSeen.size()) {
            std::ifstream in(strPath, std::ios::binary);
            in.seekg(static_cast<std::streamoff>(m_strSeen.size()));
            // Steps back by the length of the line, so one split between two reads is still found:
            // with 100 bytes seen and a line of 20, the search starts at 80. Earlier text is not
            // searched again.
            const size_t nFrom = m_strSeen.size() > strLine.size() ? m_strSeen.size() - strLine.size() : 0;
            m_strSeen.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (m_strSeen.find(strLine, nFrom) != std::string::npos)
                return true;
        }
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // waitpid has reaped the child, so its id may be reused; forgetting it keeps Stop from
            // signalling another process.
            m_pid = -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int CBenchClientProcess::Stop()
{
    if (m_pid <= 0)
        return -1;
    kill(m_pid, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pid_t reaped = 0;
    while ((reaped = waitpid(m_pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Zero means the child was still running at the deadline. After SIGKILL the blocking wait
    // reaps it, and -1 marks that it did not end by itself.
    if (reaped == 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
        status = -1;
    }
    m_pid = -1;
    // An exit with code 3 gives 3; a child ended by a signal gives -1.
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace ktvbench
