#pragma once
// A loopback TCP server that opens an XMPP stream to every client and then sends what the test gives it, block
// after block, for as long as the client reads: a hostile server. Counts the connections it took and those the
// client closed (the server read the end of the stream) while blocks were still to come.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace ktvpokertest {

class CHostileXmppServer {
public:
    // The n-th block sent after the stream's header (empty: nothing more to send).
    using BlockSource = std::function<std::string(size_t nBlock)>;

    explicit CHostileXmppServer(BlockSource fnBlocks) : m_fnBlocks(std::move(fnBlocks))
    {
        m_nSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t nLength = sizeof(address);
        if (m_nSocket < 0 || bind(m_nSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_nSocket, 16) != 0 ||
            getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&address), &nLength) != 0)
            return;
        m_nPort = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~CHostileXmppServer()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_nSocket >= 0)
            close(m_nSocket);
    }
    CHostileXmppServer(const CHostileXmppServer&) = delete;
    CHostileXmppServer& operator=(const CHostileXmppServer&) = delete;

    int Port() const { return m_nPort; }
    int Accepted() const { return m_nAccepted.load(); }
    int ClosedByClient() const { return m_nClosedByClient.load(); }
    // The most bytes sent on one connection.
    size_t MostBytesSent() const { return m_nMostSent.load(); }

private:
    void Run()
    {
        while (!m_bStop) {
            pollfd fd{m_nSocket, POLLIN, 0};
            if (poll(&fd, 1, 20) <= 0)
                continue;
            const int nClient = accept4(m_nSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (nClient < 0)
                continue;
            ++m_nAccepted;
            Serve(nClient);
            close(nClient);
        }
    }
    // Sends the header and the blocks until the client closes, the blocks end or the server stops.
    void Serve(int nClient)
    {
        static const std::string kHeader =
            "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
            "xmlns:stream='http://etherx.jabber.org/streams' id='hostile' from='localhost' version='1.0'>";
        size_t nSent = 0;
        std::string strPending = kHeader;
        for (size_t nBlock = 0; !m_bStop;) {
            pollfd fd{nClient, POLLIN | POLLOUT, 0};
            if (poll(&fd, 1, 20) <= 0)
                continue;
            if (fd.revents & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[4096];
                const ssize_t nRead = recv(nClient, buffer, sizeof buffer, MSG_DONTWAIT);
                if (nRead == 0 || (nRead < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    if (!strPending.empty() || !m_fnBlocks(nBlock).empty())
                        ++m_nClosedByClient;
                    break;
                }
                // What the client says (its stream header, a stream error) is read and ignored.
                if (std::string_view(buffer, nRead > 0 ? static_cast<size_t>(nRead) : 0).find("</stream:stream>") !=
                    std::string_view::npos) {
                    ++m_nClosedByClient;
                    break;
                }
            }
            if (!(fd.revents & POLLOUT))
                continue;
            if (strPending.empty())
                strPending = m_fnBlocks(nBlock++);
            if (strPending.empty())
                continue;
            const ssize_t nWritten = send(nClient, strPending.data(), strPending.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (nWritten < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                ++m_nClosedByClient;
                break;
            }
            if (nWritten > 0) {
                strPending.erase(0, static_cast<size_t>(nWritten));
                nSent += static_cast<size_t>(nWritten);
                if (nSent > m_nMostSent)
                    m_nMostSent = nSent;
            }
        }
    }

    BlockSource m_fnBlocks;
    int m_nSocket = -1;
    int m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nAccepted{0};
    std::atomic<int> m_nClosedByClient{0};
    std::atomic<size_t> m_nMostSent{0};
    std::thread m_thread;
};

} // namespace ktvpokertest
