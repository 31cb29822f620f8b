#include "pokerlib/services/xmpp/CXmppTrustCredentials.h"

#include "shared/http/CKtvTrustStoreCache.h"

namespace ktvpokerlib {

CXmppTrustCredentials::SCredentials::~SCredentials()
{
    if (pCredentials)
        gnutls_certificate_free_credentials(pCredentials);
}

CXmppTrustCredentials& CXmppTrustCredentials::Instance()
{
    static CXmppTrustCredentials s_instance;
    return s_instance;
}

// The TLS library is set up first, so that its own clean-up at exit comes after this cache's.
CXmppTrustCredentials::CXmppTrustCredentials()
{
    gnutls_global_init();
}

CXmppTrustCredentials::~CXmppTrustCredentials()
{
    std::lock_guard<std::mutex> guard(m_mutexPrepare);
    if (m_preparer.joinable())
        m_preparer.join();
}

CXmppTrustCredentials::Shared CXmppTrustCredentials::Acquire(std::vector<std::string> const& vecCAFiles)
{
    const std::string strStamps = Stamps(vecCAFiles);
    std::lock_guard<std::mutex> guard(m_mutex);
    SEntry& entry = m_entries[Key(vecCAFiles)];
    if (!entry.spCredentials || entry.strStamps != strStamps) {
        // Sessions holding the old credentials keep them until they end.
        entry.spCredentials = Build(vecCAFiles);
        entry.strStamps = strStamps;
    }
    return entry.spCredentials;
}

void CXmppTrustCredentials::Prepare(std::vector<std::string> const& vecCAFiles)
{
    std::lock_guard<std::mutex> guard(m_mutexPrepare);
    if (m_preparer.joinable())
        m_preparer.join();
    m_preparer = std::thread([this, vecCAFiles] { Acquire(vecCAFiles); });
}

std::string CXmppTrustCredentials::Key(std::vector<std::string> const& vecCAFiles)
{
    std::string strKey;
    for (const std::string& strFile : vecCAFiles)
        strKey += strFile + '\n';
    return strKey;
}

// A file missing now gives an empty stamp, so that its appearance later is a change too.
std::string CXmppTrustCredentials::Stamps(std::vector<std::string> const& vecCAFiles)
{
    std::string strStamps;
    for (const std::string& strFile : vecCAFiles)
        strStamps += CKtvTrustStoreCache::FileStamp(strFile) + '\n';
    return strStamps;
}

// The same trust a session of the XMPP library gives itself: the system's CAs, then each file's, a file that cannot
// be read adding nothing.
CXmppTrustCredentials::Shared CXmppTrustCredentials::Build(std::vector<std::string> const& vecCAFiles)
{
    auto spBuilt = std::make_shared<SCredentials>();
    if (gnutls_certificate_allocate_credentials(&spBuilt->pCredentials) < 0) {
        spBuilt->pCredentials = nullptr;
        return nullptr;
    }
    gnutls_certificate_set_x509_system_trust(spBuilt->pCredentials);
    for (const std::string& strFile : vecCAFiles)
        gnutls_certificate_set_x509_trust_file(spBuilt->pCredentials, strFile.c_str(), GNUTLS_X509_FMT_PEM);
    return spBuilt;
}

} // namespace ktvpokerlib
