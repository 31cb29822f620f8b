/*
 * Drives the openssl command and a Python child process to give tests a live server. Start runs
 * three steps that build on each other: certificates are written to a new temp folder, the child
 * is spawned with those paths as arguments, and the ports it prints are read back through a pipe
 * into a map. The URL builders then look up that map by listener name. Two pipes tie the processes
 * together: one carries the child's output, the other tells it to end when closed. Stop undoes
 * whatever part of this was reached, so it also serves a failed Start.
 */
#include "shared/tests/support/CKtvHttpsTestServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

// Extensions for the two CAs and the server certificates; the server key and request are shared by all three.
constexpr char kOpenSslConfig[] = R"([req]
distinguished_name = dn
prompt = no
[dn]
CN = ktv test
[ca_ext]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[good_ext]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost,IP:127.0.0.1
authorityKeyIdentifier = keyid
[wronghost_ext]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:wrong-host.invalid
authorityKeyIdentifier = keyid
)";

std::string ServerScript()
{
    // The build passes the folder, since __FILE__ may be relative when the compiler cache rewrites paths.
    return (std::filesystem::path(KTV_SHARED_TEST_SUPPORT_DIR) / "https_test_server.py").string();
}

// Runs a program with the given arguments, its output sent to logFile; true when it exits with 0.
bool RunProgram(std::vector<std::string> const& vecArgs, std::string const& strLogFile)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Appending lets successive runs share one log, so a failure message can show the output of
    // all of them.
    posix_spawn_file_actions_addopen(&actions, 1, strLogFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // Must follow the open above: it copies descriptor 1, which by then is the log, so errors land
    // there too.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (auto const& arg : vecArgs)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // Looks the program up in PATH and returns an error number instead of setting errno.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    // A signal may interrupt the wait, so it is repeated until the child is reaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit code and counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReadFile(std::string const& strPath)
{
    std::ifstream in(strPath);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

CKtvHttpsTestServer::~CKtvHttpsTestServer()
{
    Stop();
}

bool CKtvHttpsTestServer::Start(std::string& strError)
{
    char const* pszTmp = std::getenv("TMPDIR");
    std::string strTemplate = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/ktv-https-XXXXXX";
    // mkdtemp replaces the X characters in place, so the string holds the real folder name
    // afterwards.
    if (!mkdtemp(strTemplate.data())) {
        strError = "cannot create a temp folder";
        return false;
    }
    m_strTempDir = strTemplate;
    // The first failing step sets strError and skips the rest; Stop then clears what was made and
    // leaves the message alone.
    if (!MakeCertificates(strError) || !StartProcess(strError) || !ReadPorts(strError)) {
        Stop();
        return false;
    }
    return true;
}

bool CKtvHttpsTestServer::MakeCertificates(std::string& strError)
{
    std::string const dir = m_strTempDir + "/";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(dir + "openssl.cnf") << kOpenSslConfig;
    std::string const cnf = dir + "openssl.cnf";
    std::string const log = dir + "openssl.log";
    // With -nodes the private keys are written unencrypted, so no run stops to ask for a
    // passphrase.
    std::vector<std::string> const ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    auto makeCa = [&](std::string const& name) {
        std::vector<std::string> args = {"openssl", "req", "-x509", "-new"};
        args.insert(args.end(), ec.begin(), ec.end());
        args.insert(args.end(), {"-keyout", dir + name + ".key", "-out", dir + name + ".pem", "-days", "2",
                                 "-config", cnf, "-extensions", "ca_ext", "-subj", "/CN=" + name});
        return RunProgram(args, log);
    };
    // Signs the one shared request; the CA and the extension section passed in are what make the
    // certificates differ.
    auto sign = [&](std::string const& name, std::string const& ca, std::string const& ext, int serial) {
        return RunProgram({"openssl", "x509", "-req", "-in", dir + "server.csr", "-CA", dir + ca + ".pem", "-CAkey",
                           dir + ca + ".key", "-set_serial", std::to_string(serial), "-days", "2", "-extfile", cnf,
                           "-extensions", ext, "-out", dir + name + ".pem"},
                          log);
    };
    std::vector<std::string> csr = {"openssl", "req", "-new"};
    csr.insert(csr.end(), ec.begin(), ec.end());
    csr.insert(csr.end(), {"-keyout", dir + "server.key", "-out", dir + "server.csr", "-config", cnf, "-subj",
                           "/CN=localhost"});
    // Order matters: both CAs and the request must exist before anything is signed, and && stops
    // at the first failure.
    bool const ok = makeCa("ca") && makeCa("rogue-ca") && RunProgram(csr, log) && sign("good", "ca", "good_ext", 2) &&
                    sign("wronghost", "ca", "wronghost_ext", 3) && sign("unknownca", "rogue-ca", "good_ext", 4);
    if (!ok) {
        // The log is read here because Start removes the folder once this returns false.
        strError = "openssl failed: " + ReadFile(log);
        return false;
    }
    m_strCaFile = dir + "ca.pem";
    return true;
}

bool CKtvHttpsTestServer::StartProcess(std::string& strError)
{
    int fdIn[2], fdOut[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. If the child held the write end
    // of its own input, closing ours would never signal end of input.
    if (pipe2(fdIn, O_CLOEXEC) != 0)
        return strError = "pipe failed", false;
    if (pipe2(fdOut, O_CLOEXEC) != 0) {
        close(fdIn[0]);
        close(fdIn[1]);
        return strError = "pipe failed", false;
    }
    std::string const dir = m_strTempDir + "/";
    std::vector<std::string> args = {"/usr/bin/python3", ServerScript(), "nottls:raw", "plain:plain"};
    // Each argument has the form name:certificate:key, such as "good:DIR/good.pem:DIR/server.key",
    // where DIR is the temp folder.
    for (char const* name : {"good", "wronghost", "unknownca"})
        args.push_back(std::string(name) + ":" + dir + name + ".pem:" + dir + "server.key");
    args.push_back("tls12:" + dir + "good.pem:" + dir + "server.key");
    std::vector<char*> argv;
    for (auto const& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates on 0 and 1 do not inherit close-on-exec, so these two survive into the
    // server.
    posix_spawn_file_actions_adddup2(&actions, fdIn[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fdOut[1], 1);
    int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here, so that a read sees end of file if the server dies.
    close(fdIn[0]);
    close(fdOut[1]);
    // Stored before the result is checked, so Stop closes both even when the spawn failed.
    m_fdStdin = fdIn[1];
    m_fdStdout = fdOut[0];
    if (rc != 0) {
        m_pid = -1;
        return strError = "cannot start /usr/bin/python3", false;
    }
    return true;
}

bool CKtvHttpsTestServer::ReadPorts(std::string& strError)
{
    std::string text;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A read may return part of a line or several lines, so text is gathered until the closing
    // marker appears.
    while (text.find("ready\n") == std::string::npos) {
        // Recomputed on each pass, so the 20 seconds limit the whole wait and not each read.
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd pfd{m_fdStdout, POLLIN, 0};
        if (left.count() <= 0 || poll(&pfd, 1, static_cast<int>(left.count())) <= 0)
            return strError = "the test server did not start: " + text, false;
        char buffer[512];
        ssize_t n = read(m_fdStdout, buffer, sizeof(buffer));
        if (n <= 0)
            return strError = "the test server ended early: " + text, false;
        text.append(buffer, static_cast<size_t>(n));
    }
    std::istringstream lines(text);
    std::string name;
    int port = 0;
    // For example, "good 40001\nready\n" stores 40001 under "good", then stops at "ready" before
    // trying to read a port.
    while (lines >> name && name != "ready" && lines >> port)
        m_mapPorts[name] = port;
    return true;
}

// Can be called repeatedly: each member is reset once released, so the destructor finds nothing
// left to do after an earlier Stop.
void CKtvHttpsTestServer::Stop()
{
    if (m_fdStdin >= 0)
        close(m_fdStdin);  // the server ends when its input closes
    m_fdStdin = -1;
    if (m_pid > 0) {
        int status = 0;
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // WNOHANG gives 0 while the child still runs. After 3 seconds it is killed, and the
        // blocking wait then reaps it.
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_pid = -1;
    }
    if (m_fdStdout >= 0)
        close(m_fdStdout);
    m_fdStdout = -1;
    if (!m_strTempDir.empty()) {
        std::error_code ec;
        // The error_code form reports failure without throwing, which matters because the
        // destructor runs this.
        std::filesystem::remove_all(m_strTempDir, ec);
        m_strTempDir.clear();
    }
    m_mapPorts.clear();
}

std::string CKtvHttpsTestServer::UrlOf(std::string const& strListener, std::string const& strHost,
                                       std::string const& strPath) const
{
    auto it = m_mapPorts.find(strListener);
    // An unknown listener, or a server that is not running, gives port 0 in the URL.
    int const port = it == m_mapPorts.end() ? 0 : it->second;
    return "https://" + strHost + ":" + std::to_string(port) + strPath;
}

std::string CKtvHttpsTestServer::PlainUrl(std::string const& strPath) const
{
    auto it = m_mapPorts.find("plain");
    int const port = it == m_mapPorts.end() ? 0 : it->second;
    return "http://127.0.0.1:" + std::to_string(port) + strPath;
}
