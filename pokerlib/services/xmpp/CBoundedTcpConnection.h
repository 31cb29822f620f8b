#pragma once
// The stream's TCP transport with a bounded connect: an unreachable host ends the attempt after the time limit
// instead of after the system's minutes. Everything after the connect is the library's plain TCP client.

#include <gloox/connectiontcpclient.h>

#include <string>

namespace ktvpokerlib {

class CBoundedTcpConnection : public gloox::ConnectionTCPClient {
public:
    static constexpr int CONNECT_TIMEOUT_MS = 10000;

    CBoundedTcpConnection(gloox::ConnectionDataHandler* pHandler, const gloox::LogSink& logInstance,
                          const std::string& strServer, int nPort, int nTimeoutMs = CONNECT_TIMEOUT_MS);

    // Resolves the host and tries each address within what is left of the time limit. On failure nothing is
    // reported to the handler: the caller reports the returned error.
    gloox::ConnectionError connect() override;
    gloox::ConnectionBase* newInstance() const override;

private:
    int ConnectWithin(int nTimeoutMs, gloox::ConnectionError& eError) const;

    const std::string m_strHost;
    const int m_nHostPort;
    const int m_nTimeoutMs;
};

} // namespace ktvpokerlib
