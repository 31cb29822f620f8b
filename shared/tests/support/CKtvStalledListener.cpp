/*
 * Fills the accept queue of a loopback listener with connections that nothing here accepts. The
 * constructor sets up the listener, then connects up to sixteen fillers one at a time, and
 * publishes the port only when one of them fails to complete. The listener and the fillers stay
 * open until the destructor closes them.
 */
#include "shared/tests/support/CKtvStalledListener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// Starts a non-blocking connection; true when the handshake completed within the wait.
bool ConnectFiller(int fd, sockaddr_in const& addr)
{
    int rc = connect(fd, reinterpret_cast<sockaddr const*>(&addr), sizeof(addr));
    if (rc == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;
    pollfd pfd{fd, POLLOUT, 0};
    if (poll(&pfd, 1, 200) <= 0)
        return false;
    int err = 0;
    socklen_t len = sizeof(err);
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    return err == 0;
}

} // namespace

CKtvStalledListener::CKtvStalledListener()
{
    m_fdListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port is left at zero, so bind picks a free one and getsockname writes it back into addr,
    // where the fillers and the final ntohs read it.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (m_fdListener < 0 || bind(m_fdListener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        getsockname(m_fdListener, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || listen(m_fdListener, 0) != 0)
        return;
    // Connections complete until the accept queue is full; from then on the kernel drops new handshakes.
    for (int i = 0; i < 16; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        // Stored before the connection attempt, so the destructor also closes the filler that did
        // not complete.
        m_vecFillers.push_back(fd);
        if (!ConnectFiller(fd, addr)) {
            m_nPort = ntohs(addr.sin_port);
            return;
        }
    }
}

CKtvStalledListener::~CKtvStalledListener()
{
    for (int fd : m_vecFillers)
        close(fd);
    if (m_fdListener >= 0)
        close(m_fdListener);
}
