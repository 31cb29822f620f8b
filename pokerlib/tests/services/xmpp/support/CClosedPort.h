#pragma once
// A loopback TCP port that refuses every connection: bound, so no other process takes it, but never listening.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ktvpokertest {

class CClosedPort {
public:
    CClosedPort()
    {
        m_nSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t nLength = sizeof(address);
        if (m_nSocket >= 0 && bind(m_nSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&address), &nLength) == 0)
            m_nPort = ntohs(address.sin_port);
    }
    ~CClosedPort()
    {
        if (m_nSocket >= 0)
            close(m_nSocket);
    }
    CClosedPort(const CClosedPort&) = delete;
    CClosedPort& operator=(const CClosedPort&) = delete;

    // 0 when no port could be bound.
    int Port() const { return m_nPort; }

private:
    int m_nSocket = -1;
    int m_nPort = 0;
};

} // namespace ktvpokertest
