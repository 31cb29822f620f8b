#pragma once
// CXmppTrustCredentials: the process-wide TLS credentials of the XMPP streams (the system's CAs plus the CA files a
// connection names), read and parsed once per set of files and shared read-only by every session; rebuilt when a file changes.

#include <gnutls/gnutls.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ktvpokerlib {

class CXmppTrustCredentials
{
public:
    // One built set of credentials; sessions only read it once it is handed out.
    struct SCredentials
    {
        gnutls_certificate_credentials_t pCredentials = nullptr;
        ~SCredentials();
    };
    using Shared = std::shared_ptr<const SCredentials>;

    static CXmppTrustCredentials& Instance();

    CXmppTrustCredentials(CXmppTrustCredentials const&) = delete;
    CXmppTrustCredentials& operator=(CXmppTrustCredentials const&) = delete;

    // The credentials that trust the system's CAs and those of vecCAFiles (a file that cannot be read adds none),
    // built now unless a build for the same files, unchanged since, is kept; null when none can be allocated.
    Shared Acquire(std::vector<std::string> const& vecCAFiles);
    // Starts the build for vecCAFiles in the background; an Acquire meanwhile waits for it instead of building
    // again. The thread is joined by the next Prepare and at exit.
    void Prepare(std::vector<std::string> const& vecCAFiles);

private:
    struct SEntry
    {
        std::string strStamps; // what the files looked like when the credentials were built
        Shared spCredentials;
    };

    CXmppTrustCredentials();
    ~CXmppTrustCredentials();

    static std::string Key(std::vector<std::string> const& vecCAFiles);
    static std::string Stamps(std::vector<std::string> const& vecCAFiles);
    static Shared Build(std::vector<std::string> const& vecCAFiles);

    std::mutex m_mutex;
    std::unordered_map<std::string, SEntry> m_entries;
    std::mutex m_mutexPrepare;
    std::thread m_preparer;
};

} // namespace ktvpokerlib
