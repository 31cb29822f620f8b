#pragma once
// The HTTPS requests a client run made, as the sandbox recorded them, replayed one after another: with plain
// libcurl (a new easy handle and connection for each, trusting only the sandbox CA) or with the project's listener
// as the client uses it. Any answer counts; a transfer that fails to complete makes Replay false.

#include <string>
#include <vector>

#include "sandbox/support/CSandboxControl.h"

namespace ktvbench {

class CBenchBareHttps {
public:
    enum class EClient { Curl, Listener };

    CBenchBareHttps(std::string strBase, std::string strCaFile,
                    std::vector<ktvsandbox::SSandboxHttpRecord> vecRequests);

    bool Replay(EClient eClient) const;
    size_t Count() const { return m_vecRequests.size(); }
    // "GET /path, POST /path, ..." for the printed figures.
    std::string Describe() const;

private:
    bool ReplayWithCurl() const;
    bool ReplayWithListener() const;
    std::string UrlOf(const ktvsandbox::SSandboxHttpRecord& request) const;

    std::string m_strBase;
    std::string m_strCaFile;
    std::vector<ktvsandbox::SSandboxHttpRecord> m_vecRequests;
};

} // namespace ktvbench
