/*
 * Binds a loopback socket to a port the kernel picks, as the zeroed port field asks, and keeps it
 * open until destruction.
 */
#include "shared/tests/support/CKtvClosedPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

CKtvClosedPort::CKtvClosedPort()
{
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    // Reached only when every call succeeded; otherwise the port stays 0.
    m_nPort = ntohs(addr.sin_port);
}

CKtvClosedPort::~CKtvClosedPort()
{
    if (m_fd >= 0)
        close(m_fd);
}
