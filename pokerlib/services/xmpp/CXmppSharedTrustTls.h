#pragma once
// CXmppSharedTrustTls: the XMPP stream's TLS client, judging the server's certificate as the library's own client
// does, on credentials the process reads once and shares (CXmppTrustCredentials) instead of once per connection.

#include <gloox/tlsbase.h>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <string>
#include <vector>

#include "pokerlib/services/xmpp/CXmppTrustCredentials.h"

namespace ktvpokerlib {

class CXmppSharedTrustTls : public gloox::TLSBase
{
public:
    // strServer is the name the certificate must be issued for.
    CXmppSharedTrustTls(gloox::TLSHandler* pHandler, const std::string& strServer);
    ~CXmppSharedTrustTls() override;

    CXmppSharedTrustTls(CXmppSharedTrustTls const&) = delete;
    CXmppSharedTrustTls& operator=(CXmppSharedTrustTls const&) = delete;

    bool init(const std::string& strClientKey = gloox::EmptyString,
              const std::string& strClientCerts = gloox::EmptyString,
              const gloox::StringList& listCACerts = gloox::StringList()) override;
    bool encrypt(const std::string& strData) override;
    int decrypt(const std::string& strData) override;
    void cleanup() override;
    bool handshake() override;
    bool hasChannelBinding() const override;
    const std::string channelBinding() const override;
    // Adds the files' CAs to the trust of the next handshake, as the library's client does; an empty list changes
    // nothing.
    void setCACerts(const gloox::StringList& listCACerts) override;
    // A client certificate needs credentials of its own, which these shared ones are not: it is refused (false
    // from init), as none is used on these streams.
    void setClientCert(const std::string& strClientKey, const std::string& strClientCerts) override;

private:
    bool UseTrust();
    void EndSession();
    void ReadCertInfo();
    void ReadPeerCertificates(std::vector<gnutls_x509_crt_t>& vecCerts, bool& bError) const;
    static bool IsValidNow(gnutls_x509_crt_t pCert, unsigned int nResult);
    static ssize_t Pull(gnutls_transport_ptr_t pSelf, void* pData, size_t nLength);
    static ssize_t Push(gnutls_transport_ptr_t pSelf, const void* pData, size_t nLength);

    gnutls_session_t m_pSession = nullptr;
    CXmppTrustCredentials::Shared m_spTrust;
    std::vector<std::string> m_vecCAFiles;
    std::string m_strReceived; // ciphertext not yet read by the session
    std::vector<char> m_vecPlain;
    bool m_bClientCert = false;
};

} // namespace ktvpokerlib
