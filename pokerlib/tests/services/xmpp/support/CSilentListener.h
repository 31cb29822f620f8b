#pragma once
// A loopback TCP server that accepts every connection and never sends a byte: what a stalled server, or anything on
// the path that swallows the stream, looks like to the client. Counts the connections it took.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace ktvpokertest {

class CSilentListener {
public:
    CSilentListener()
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
    ~CSilentListener()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (int nClient : m_vecClients)
            close(nClient);
        if (m_nSocket >= 0)
            close(m_nSocket);
    }
    CSilentListener(const CSilentListener&) = delete;
    CSilentListener& operator=(const CSilentListener&) = delete;

    // 0 when no port could be bound.
    int Port() const { return m_nPort; }
    int Accepted() const { return m_nAccepted.load(); }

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
            // Kept open and never read or written until the listener ends.
            m_vecClients.push_back(nClient);
            ++m_nAccepted;
        }
    }

    int m_nSocket = -1;
    int m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nAccepted{0};
    std::vector<int> m_vecClients; // the accepting thread's until it is joined
    std::thread m_thread;
};

} // namespace ktvpokertest
