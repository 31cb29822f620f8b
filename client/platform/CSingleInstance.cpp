/*
 * Keeps one client per user running: the first start holds a file lock, and later starts send it
 * their text over a local socket. Acquire prepares the folder, then alternates between trying the
 * lock and forwarding until one gives an answer or the time runs out. Listen, open only to the
 * lock's holder, starts a thread that checks each peer, queues its text and answers with one byte.
 * The queue is shared by the whole process, and DeliverPending empties it on its caller's thread.
 * StopListening ends the thread and removes the socket before the destructor lets the lock go.
 */
#include "client/platform/CSingleInstance.h"

#include "client/platform/CLocalSocketAddress.h"

#include <fcntl.h>
#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include <standin/ui/AppleEvents.h>
#include <standin/ui/Application.h>

namespace {

constexpr char ACK = 'A';
constexpr int READ_TIMEOUT_MS = 1000;

struct SPending {
    std::mutex mutex;
    std::deque<std::string> texts;
};

SPending& Pending()
{
    static SPending s_pending;
    return s_pending;
}

// Never negative, since poll takes a negative timeout as waiting for ever. Less than a millisecond
// left also counts as 0.
int RemainingMs(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Moves exactly the bytes given, or fails at the deadline or on an error; *pbClosed tells a peer that went away
// (end of stream, reset) from a deadline that passed.
bool Transfer(int fd, char* pData, size_t nSize, bool bWrite, std::chrono::steady_clock::time_point deadline,
              bool* pbClosed = nullptr)
{
    size_t nDone = 0;
    while (nDone < nSize) {
        pollfd entry{fd, static_cast<short>(bWrite ? POLLOUT : POLLIN), 0};
        const int nReady = ::poll(&entry, 1, RemainingMs(deadline));
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady <= 0)
            return false;
        // MSG_NOSIGNAL turns a write to a closed peer into EPIPE; without it SIGPIPE could end the
        // process.
        const ssize_t n = bWrite ? ::send(fd, pData + nDone, nSize - nDone, MSG_NOSIGNAL)
                                 : ::recv(fd, pData + nDone, nSize - nDone, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            if (pbClosed)
                *pbClosed = n == 0 || errno == ECONNRESET || errno == EPIPE;
            return false;
        }
        nDone += static_cast<size_t>(n);
    }
    return true;
}

// The user id comes from the kernel, not from anything the peer sends. A failed query counts as
// another user.
bool SameUserPeer(int fd)
{
    ucred peer{};
    socklen_t nLength = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &nLength) == 0 && peer.uid == ::getuid();
}

// Reads errno, so it must be called before anything else can change it.
std::string Reason(const char* pszWhat, const std::filesystem::path& path)
{
    return std::string(pszWhat) + " " + path.string() + ": " + std::strerror(errno);
}

} // namespace

CSingleInstance::CSingleInstance(std::string strAppName) : m_strAppName(std::move(strAppName)) {}

CSingleInstance::~CSingleInstance()
{
    // The socket file goes while the lock is still held. In the other order a new holder could
    // already have bound its own socket, and the unlink would remove that one.
    StopListening();
    if (m_fdLock >= 0)
        ::close(m_fdLock); // lets the lock go
}

// Wakes the thread through the event, joins it, and only then closes the descriptors it polls. The
// queue is emptied last, when this listener can add nothing more; the result is how many texts
// were waiting undelivered, and they are dropped. A second call returns 0.
std::size_t CSingleInstance::StopListening()
{
    if (m_fdListen < 0)
        return 0;
    if (m_listener.joinable()) {
        const uint64_t nOne = 1;
        [[maybe_unused]] ssize_t n = ::write(m_fdWake, &nOne, sizeof(nOne));
        m_listener.join();
    }
    // Starts waiting in the backlog are closed unanswered: they try again.
    ::close(m_fdListen);
    m_fdListen = -1;
    ::unlink((m_folder / SOCKET_FILE).c_str());
    if (m_fdWake >= 0)
        ::close(m_fdWake);
    m_fdWake = -1;
    return TakePending().size();
}

std::filesystem::path CSingleInstance::RuntimeFolder(const std::string& strAppName)
{
    if (const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR"); pszRuntime && *pszRuntime == '/')
        return std::filesystem::path(pszRuntime) / strAppName;
    std::filesystem::path cache;
    if (const char* pszCache = std::getenv("XDG_CACHE_HOME"); pszCache && *pszCache == '/')
        cache = pszCache;
    else if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome == '/')
        cache = std::filesystem::path(pszHome) / ".cache";
    else
        cache = "/tmp";
    return cache / strAppName / "runtime";
}

bool CSingleInstance::PrepareFolder(std::string& strError)
{
    m_folder = RuntimeFolder(m_strAppName);
    std::error_code error;
    // The result is not checked: if a parent is missing, the mkdir below fails and reports it. The
    // last folder is made by mkdir so that it is closed to others from the start.
    std::filesystem::create_directories(m_folder.parent_path(), error);
    if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST) {
        strError = Reason("cannot create", m_folder);
        return false;
    }
    // Only a real folder of this user, closed to everyone else, may hold the lock and the socket.
    struct stat info {};
    if (::lstat(m_folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        strError = "the runtime folder " + m_folder.string() + " is not a folder of this user";
        return false;
    }
    if ((info.st_mode & 077) != 0 && ::chmod(m_folder.c_str(), 0700) != 0) {
        strError = Reason("cannot close", m_folder);
        return false;
    }
    return true;
}

CSingleInstance::EResult CSingleInstance::Acquire(const std::string& strForward, std::string& strError)
{
    if (IsPrimary())
        return EResult::PRIMARY;
    if (!PrepareFolder(strError))
        return EResult::FAILED;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FORWARD_TIMEOUT_MS);
    // The holder may be between taking the lock and listening, or past listening and about to let the lock go:
    // both the lock and the hand-over are tried again until the deadline.
    for (;;) {
        switch (TryLock(strError)) {
        case ELock::TAKEN:
            return EResult::PRIMARY;
        case ELock::FAILED:
            return EResult::FAILED;
        case ELock::HELD:
            break;
        }
        switch (Forward(strForward, deadline, strError)) {
        case EForward::TAKEN:
            return EResult::FORWARDED;
        case EForward::HANDED:
            return EResult::HANDED_OVER;
        case EForward::REFUSED:
            return EResult::REFUSED;
        case EForward::NOBODY:
            break;
        }
        if (RemainingMs(deadline) == 0)
            return EResult::REFUSED;
        // Example: a holder on its way out has removed its socket, so connect gives ENOENT and
        // Forward says NOBODY; after the pause TryLock finds the lock free and this start becomes
        // the first.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The lock lives as long as the open descriptor, so that is kept in m_fdLock, and the system drops
// the lock even when the client crashes. O_CLOEXEC keeps programs the client starts from
// inheriting the descriptor and holding the lock on. The file itself stays behind; only the lock
// on it counts.
CSingleInstance::ELock CSingleInstance::TryLock(std::string& strError)
{
    const std::filesystem::path lock = m_folder / LOCK_FILE;
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        strError = Reason("cannot open", lock);
        return ELock::FAILED;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_fdLock = fd;
        return ELock::TAKEN;
    }
    const bool bHeld = errno == EWOULDBLOCK;
    if (!bHeld)
        strError = Reason("cannot lock", lock);
    ::close(fd);
    return bHeld ? ELock::HELD : ELock::FAILED;
}

CSingleInstance::EForward CSingleInstance::Forward(const std::string& strText,
                                                   std::chrono::steady_clock::time_point deadline,
                                                   std::string& strError)
{
    if (strText.size() > MAX_MESSAGE_BYTES) {
        strError = "the arguments are longer than " + std::to_string(MAX_MESSAGE_BYTES) + " bytes";
        return EForward::REFUSED;
    }
    CLocalSocketAddress address;
    if (!address.Set(m_folder, SOCKET_FILE)) {
        strError = Reason("cannot reach the socket in", m_folder);
        return EForward::REFUSED;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        strError = std::string("no socket: ") + std::strerror(errno);
        return EForward::REFUSED;
    }
    if (::connect(fd, address.Get(), CLocalSocketAddress::Size()) != 0) {
        const int nError = errno;
        ::close(fd);
        strError = std::string("the running client does not listen: ") + std::strerror(nError);
        // ENOENT means no socket file, ECONNREFUSED a file without a listener: both can pass, so
        // Acquire tries again. Other errors end the attempt.
        return nError == ECONNREFUSED || nError == ENOENT ? EForward::NOBODY : EForward::REFUSED;
    }
    if (!SameUserPeer(fd)) {
        ::close(fd);
        strError = "the running client did not take the arguments";
        return EForward::REFUSED;
    }
    // Four length bytes in network order, then the text: abc goes out as 00 00 00 03 61 62 63. An
    // empty text is sent as a length of 0.
    uint32_t nLength = htonl(static_cast<uint32_t>(strText.size()));
    std::string message(reinterpret_cast<const char*>(&nLength), sizeof(nLength));
    message += strText;
    bool bClosed = false;
    if (!Transfer(fd, message.data(), message.size(), true, deadline, &bClosed)) {
        ::close(fd);
        // Not all of it went: the running client drops a message cut short, so nothing was handed over.
        strError = bClosed ? "the running client stopped taking arguments" : "the running client did not take the arguments";
        return bClosed ? EForward::NOBODY : EForward::REFUSED;
    }
    char cAnswer = 0;
    const bool bAnswered = Transfer(fd, &cAnswer, 1, false, deadline, &bClosed);
    ::close(fd);
    if (bAnswered && cAnswer == ACK)
        return EForward::TAKEN;
    // A listener that stopped with this start still in its queue went away without an answer: nobody took it.
    if (bClosed) {
        strError = "the running client stopped taking arguments";
        return EForward::NOBODY;
    }
    if (!bAnswered) {
        // Every byte is in the running client's queue, behind earlier starts: it reads and opens them in turn, so
        // saying it refused them would be wrong; only its confirmation is missing.
        strError = "the running client has the arguments but has not confirmed them yet (it is busy)";
        return EForward::HANDED;
    }
    strError = "the running client did not take the arguments";
    return EForward::REFUSED;
}

bool CSingleInstance::Listen(std::string& strError)
{
    // A second call while listening returns true, though strError is filled; without the lock it
    // returns false, since the unlink below would take the holder's socket away.
    if (!IsPrimary() || m_fdListen >= 0) {
        strError = IsPrimary() ? "already listening" : "not the first instance";
        return IsPrimary();
    }
    const std::filesystem::path socket = m_folder / SOCKET_FILE;
    CLocalSocketAddress address;
    if (!address.Set(m_folder, SOCKET_FILE)) {
        strError = Reason("cannot reach the socket in", m_folder);
        return false;
    }
    // A socket left by a client that ended without cleaning up: the lock says nobody uses it.
    ::unlink(socket.c_str());
    // Non-blocking, so that accept4 cannot hang when a connection vanishes after poll reported it;
    // the thread must get back to the wake event.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, address.Get(), CLocalSocketAddress::Size()) != 0 ||
        ::listen(fd, 8) != 0) {
        strError = Reason("cannot listen on", socket);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_fdWake = ::eventfd(0, EFD_CLOEXEC);
    if (m_fdWake < 0) {
        strError = std::string("no event: ") + std::strerror(errno);
        ::close(fd);
        ::unlink(socket.c_str());
        return false;
    }
    m_fdListen = fd;
    m_listener = std::thread([this] { ListenThread(); });
    return true;
}

// Starts are served one at a time, and Serve's time limit bounds how long StopListening waits in
// join. The wake event is looked at before the socket, so a stop comes ahead of starts still in
// the backlog.
void CSingleInstance::ListenThread()
{
    for (;;) {
        pollfd entries[2] = {{m_fdListen, POLLIN, 0}, {m_fdWake, POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (entries[1].revents != 0)
            return;
        const int fdClient = ::accept4(m_fdListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fdClient < 0)
            continue;
        Serve(fdClient);
        ::close(fdClient);
    }
}

void CSingleInstance::Serve(int fdClient)
{
    if (!SameUserPeer(fdClient))
        return;
    // One limit for the length, the text and the answer together, so a slow sender cannot hold up
    // the others beyond it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(READ_TIMEOUT_MS);
    uint32_t nLength = 0;
    if (!Transfer(fdClient, reinterpret_cast<char*>(&nLength), sizeof(nLength), false, deadline))
        return;
    nLength = ntohl(nLength);
    if (nLength > MAX_MESSAGE_BYTES)
        return;
    std::string text(nLength, '\0');
    if (!Transfer(fdClient, text.data(), text.size(), false, deadline))
        return;
    {
        SPending& pending = Pending();
        std::lock_guard<std::mutex> lock(pending.mutex);
        pending.texts.push_back(std::move(text));
    }
    // Sent after the text is queued, so a confirmed start is one that TakePending can see. A
    // failed answer changes nothing: the text stays queued.
    char cAck = ACK;
    Transfer(fdClient, &cAck, 1, true, deadline);
}

std::vector<std::string> CSingleInstance::TakePending()
{
    SPending& pending = Pending();
    std::lock_guard<std::mutex> lock(pending.mutex);
    std::vector<std::string> texts(pending.texts.begin(), pending.texts.end());
    pending.texts.clear();
    return texts;
}

// TakePending has let the mutex go by the time delivery starts, so the listener can go on
// queueing; texts that arrive meanwhile wait for the next call. An empty text carries no address
// and only brings the application to the front.
void CSingleInstance::DeliverPending()
{
    for (const std::string& text : TakePending()) {
        if (text.empty()) {
            if (standin::ui::Application* pApp = standin::ui::Application::Shared())
                pApp->ActivateIgnoringOtherApps();
            continue;
        }
        standin::ui::AppleEvents::DeliverGetURL(text);
    }
}
