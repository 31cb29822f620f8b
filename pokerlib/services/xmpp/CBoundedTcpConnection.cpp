/*
 * Opens the stream's TCP connection with non-blocking connects that share one deadline. connect()
 * moves the state to connecting and lets ConnectWithin find a socket; on success it hands that
 * socket to the base class and tells the handler, on failure it goes back to disconnected and
 * returns the error. The base class then works on an ordinary blocking socket, because
 * ConnectWithin restores the flags first.
 */
#include "pokerlib/services/xmpp/CBoundedTcpConnection.h"

#include <chrono>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ktvpokerlib {

CBoundedTcpConnection::CBoundedTcpConnection(gloox::ConnectionDataHandler* pHandler,
                                             const gloox::LogSink& logInstance, const std::string& strServer,
                                             int nPort, int nTimeoutMs)
    : gloox::ConnectionTCPClient(pHandler, logInstance, strServer, nPort), m_strHost(strServer),
      m_nHostPort(nPort), m_nTimeoutMs(nTimeoutMs)
{
}

gloox::ConnectionBase* CBoundedTcpConnection::newInstance() const
{
    return new CBoundedTcpConnection(m_handler, m_logInstance, m_strHost, m_nHostPort, m_nTimeoutMs);
}

gloox::ConnectionError CBoundedTcpConnection::connect()
{
    // A second call on an open or opening connection leaves the socket as it is and reports
    // success.
    if (m_socket >= 0 && m_state > gloox::StateDisconnected)
        return gloox::ConnNoError;
    if (!m_handler)
        return gloox::ConnNotConnected;
    m_state = gloox::StateConnecting;
    gloox::ConnectionError eError = gloox::ConnConnectionRefused;
    const int nSocket = ConnectWithin(m_nTimeoutMs, eError);
    if (nSocket < 0) {
        m_state = gloox::StateDisconnected;
        return eError;
    }
    // The byte counts start anew for each connection, before the handler can send its first bytes
    // from handleConnect.
    m_totalBytesIn = 0;
    m_totalBytesOut = 0;
    setSocket(nSocket);
    m_handler->handleConnect(this);
    return gloox::ConnNoError;
}

int CBoundedTcpConnection::ConnectWithin(int nTimeoutMs, gloox::ConnectionError& eError) const
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pResults = nullptr;
    const std::string strPort = std::to_string(m_nHostPort);
    if (m_nHostPort <= 0 || getaddrinfo(m_strHost.c_str(), strPort.c_str(), &hints, &pResults) != 0) {
        eError = gloox::ConnDnsError;
        return -1;
    }
    // All addresses share this deadline: if the limit is 10000 ms and the first address fails
    // after 4000 ms, the second has 6000 ms left.
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    int nConnected = -1;
    eError = gloox::ConnConnectionRefused;
    for (addrinfo* pAddress = pResults; pAddress && nConnected < 0; pAddress = pAddress->ai_next) {
        const int nSocket = ::socket(pAddress->ai_family, pAddress->ai_socktype | SOCK_CLOEXEC, pAddress->ai_protocol);
        if (nSocket < 0)
            continue;
        const int nFlags = fcntl(nSocket, F_GETFL, 0);
        fcntl(nSocket, F_SETFL, nFlags | O_NONBLOCK);
        int nResult = ::connect(nSocket, pAddress->ai_addr, pAddress->ai_addrlen);
        if (nResult < 0 && errno == EINPROGRESS) {
            const auto nLeft =
                std::chrono::duration_cast<std::chrono::milliseconds>(tpEnd - std::chrono::steady_clock::now()).count();
            pollfd fd{nSocket, POLLOUT, 0};
            int nPolled = 0;
            do {
                nPolled = poll(&fd, 1, static_cast<int>(nLeft > 0 ? nLeft : 0));
            } while (nPolled < 0 && errno == EINTR);
            // Preset so that a poll that timed out or failed counts as a failed connect; only a
            // socket that woke up has its real result read.
            int nSocketError = ETIMEDOUT;
            socklen_t nLength = sizeof(nSocketError);
            // POLLOUT also wakes for a refused connect, so SO_ERROR decides between success (0)
            // and failure.
            if (nPolled > 0)
                getsockopt(nSocket, SOL_SOCKET, SO_ERROR, &nSocketError, &nLength);
            nResult = nSocketError == 0 ? 0 : -1;
            if (nPolled == 0)
                eError = gloox::ConnIoError;
        }
        if (nResult == 0) {
            fcntl(nSocket, F_SETFL, nFlags);
            // Without this option small stanzas could be held back while earlier data waits for
            // its acknowledgement.
            const int nNoDelay = 1;
            setsockopt(nSocket, IPPROTO_TCP, TCP_NODELAY, &nNoDelay, sizeof(nNoDelay));
            nConnected = nSocket;
        } else {
            close(nSocket);
        }
    }
    freeaddrinfo(pResults);
    return nConnected;
}

} // namespace ktvpokerlib
