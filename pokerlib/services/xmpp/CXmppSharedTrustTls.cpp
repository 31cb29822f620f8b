/*
 * Runs a GnuTLS client session over memory instead of a socket, for a gloox stream. Bytes from the
 * network enter through decrypt, wait in m_strReceived and reach GnuTLS through Pull; what GnuTLS
 * writes leaves through Push to the handler, which also gets the plaintext and the handshake
 * result. init must succeed first, and the CA files must be named before the first handshake step;
 * the handshake then moves on as data arrives. Once m_secure is set, encrypt and decrypt carry
 * application data.
 */
#include "pokerlib/services/xmpp/CXmppSharedTrustTls.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

namespace ktvpokerlib {

namespace {

// The library's client's choice: TLS 1.3 is left out, so that the login's channel binding (tls-unique) exists.
const char* const PRIORITIES = "SECURE128:+PFS:+COMP-ALL:+VERS-TLS-ALL:-VERS-SSL3.0:-VERS-TLS1.3:+SIGN-ALL:+CURVE-ALL";
// More than the 16384 bytes of plaintext a TLS record can carry, so one gnutls_record_recv can
// take a whole record.
const size_t RECORD_BUFFER = 17000;

} // namespace

CXmppSharedTrustTls::CXmppSharedTrustTls(gloox::TLSHandler* pHandler, const std::string& strServer)
    : gloox::TLSBase(pHandler, strServer), m_vecPlain(RECORD_BUFFER)
{
}

CXmppSharedTrustTls::~CXmppSharedTrustTls()
{
    // No gnutls_bye here: destruction sends nothing and so does not call the handler.
    EndSession();
}

bool CXmppSharedTrustTls::init(const std::string& strClientKey, const std::string& strClientCerts,
                               const gloox::StringList& listCACerts)
{
    // init may be called on a used object, so the old session goes first; otherwise gnutls_init
    // would overwrite its pointer.
    EndSession();
    m_vecCAFiles.clear();
    setClientCert(strClientKey, strClientCerts);
    // setClientCert has just set m_bClientCert from this call's arguments, so a refused
    // certificate creates no session at all.
    if (m_bClientCert || gnutls_init(&m_pSession, GNUTLS_CLIENT) != 0) {
        m_pSession = nullptr;
        return false;
    }
    if (gnutls_priority_set_direct(m_pSession, PRIORITIES, nullptr) != GNUTLS_E_SUCCESS) {
        EndSession();
        return false;
    }
    // GnuTLS hands this pointer back to Push and Pull, so the object must stay at its address
    // while the session lives.
    gnutls_transport_set_ptr(m_pSession, static_cast<gnutls_transport_ptr_t>(this));
    gnutls_transport_set_push_function(m_pSession, &CXmppSharedTrustTls::Push);
    gnutls_transport_set_pull_function(m_pSession, &CXmppSharedTrustTls::Pull);
    // The credentials are taken at the handshake, once the files are all named.
    m_vecCAFiles.assign(listCACerts.begin(), listCACerts.end());
    m_valid = true;
    return true;
}

void CXmppSharedTrustTls::setCACerts(const gloox::StringList& listCACerts)
{
    // m_cacerts is replaced, but m_vecCAFiles grows: files given to init stay, and a file named
    // twice is kept once. Once UseTrust has succeeded, a further file no longer reaches the
    // current session.
    m_cacerts = listCACerts;
    for (const std::string& strFile : listCACerts) {
        if (std::find(m_vecCAFiles.begin(), m_vecCAFiles.end(), strFile) == m_vecCAFiles.end())
            m_vecCAFiles.push_back(strFile);
    }
}

void CXmppSharedTrustTls::setClientCert(const std::string& strClientKey, const std::string& strClientCerts)
{
    m_clientKey = strClientKey;
    m_clientCerts = strClientCerts;
    // It takes both a key and a certificate to count as a client certificate. Clearing them later
    // does not make the object valid again; only init sets m_valid.
    m_bClientCert = !strClientKey.empty() && !strClientCerts.empty();
    if (m_bClientCert)
        m_valid = false;
}

// The session's credentials for the files named so far, kept until the session ends.
bool CXmppSharedTrustTls::UseTrust()
{
    CXmppTrustCredentials::Shared spTrust = CXmppTrustCredentials::Instance().Acquire(m_vecCAFiles);
    if (!spTrust || gnutls_credentials_set(m_pSession, GNUTLS_CRD_CERTIFICATE, spTrust->pCredentials) < 0)
        return false;
    // GnuTLS keeps a pointer to the credentials, not a copy, so this reference must be held as
    // long as the session uses them. On failure m_spTrust stays null and handshake reports a
    // certificate error.
    m_spTrust = std::move(spTrust);
    return true;
}

void CXmppSharedTrustTls::EndSession()
{
    if (m_pSession) {
        // The session lets go of the credentials and is freed before m_spTrust is released below;
        // the reverse order could leave it pointing at freed credentials.
        gnutls_credentials_clear(m_pSession);
        gnutls_deinit(m_pSession);
        m_pSession = nullptr;
    }
    m_spTrust.reset();
    // Leftover ciphertext belongs to the old session's keys and would corrupt the next handshake.
    m_strReceived.clear();
    m_secure = false;
    m_valid = false;
}

// After a disconnect the object starts over: a new session on the system's CAs alone, as the library's client does,
// so the next connect names its files again.
void CXmppSharedTrustTls::cleanup()
{
    // A failed trylock means the lock is already held, and this call then leaves everything
    // untouched.
    if (!m_mutex.trylock())
        return;
    // With no handler, Push discards what gnutls_bye writes, so the closing alert does not call
    // back into the stream during teardown. The handler must be put back before init, as handshake
    // refuses to run without one.
    gloox::TLSHandler* const pHandler = std::exchange(m_handler, nullptr);
    if (m_pSession) {
        gnutls_bye(m_pSession, GNUTLS_SHUT_RDWR);
        gnutls_db_remove_session(m_pSession);
    }
    EndSession();
    m_handler = pHandler;
    m_mutex.unlock();
    init();
}

bool CXmppSharedTrustTls::encrypt(const std::string& strData)
{
    if (!m_secure) {
        handshake();
        return true;
    }
    // GnuTLS may take less than it was offered, at most one record's worth per call: 40000 bytes
    // can go as 16384, 16384 and 7232.
    size_t nSent = 0;
    while (nSent < strData.size()) {
        const ssize_t nResult = gnutls_record_send(m_pSession, strData.data() + nSent, strData.size() - nSent);
        if (nResult == GNUTLS_E_AGAIN || nResult == GNUTLS_E_INTERRUPTED)
            continue;
        if (nResult < 0)
            return false;
        nSent += static_cast<size_t>(nResult);
    }
    return true;
}

int CXmppSharedTrustTls::decrypt(const std::string& strData)
{
    m_strReceived += strData;
    if (!m_secure) {
        handshake();
        // During the handshake the result is the number of bytes taken in; afterwards it is the
        // number of plaintext bytes delivered, which is 0 while a record is still incomplete.
        return static_cast<int>(strData.size());
    }
    int nSum = 0;
    while (m_pSession) {
        const ssize_t nResult = gnutls_record_recv(m_pSession, m_vecPlain.data(), m_vecPlain.size());
        if (nResult == GNUTLS_E_INTERRUPTED)
            continue;
        // GNUTLS_E_AGAIN from an empty buffer, the peer's close and errors all end the loop alike;
        // the caller sees only the sum so far.
        if (nResult <= 0)
            break;
        if (m_handler)
            m_handler->handleDecryptedData(this, std::string(m_vecPlain.data(), static_cast<size_t>(nResult)));
        nSum += static_cast<int>(nResult);
    }
    return nSum;
}

bool CXmppSharedTrustTls::handshake()
{
    if (!m_handler || !m_pSession)
        return false;
    // UseTrust runs only on the first step of a session; later steps find m_spTrust set and just
    // continue the handshake.
    const int nResult = m_spTrust || UseTrust() ? gnutls_handshake(m_pSession) : GNUTLS_E_CERTIFICATE_ERROR;
    if (nResult < 0 && gnutls_error_is_fatal(nResult)) {
        gnutls_perror(nResult);
        gnutls_db_remove_session(m_pSession);
        m_valid = false;
        m_handler->handleHandshakeResult(this, false, m_certInfo);
        return false;
    }
    // Pull ran dry: the handshake waits for the server, and the next decrypt call resumes it.
    if (nResult == GNUTLS_E_AGAIN)
        return true;
    // Set before the handler is told, so that an encrypt call made from within the callback sends
    // records instead of entering the handshake again.
    m_secure = true;
    ReadCertInfo();
    // True means the handshake finished, not that the certificate is good: problems found by
    // ReadCertInfo show only in m_certInfo, which the handler has to examine.
    m_handler->handleHandshakeResult(this, true, m_certInfo);
    return true;
}

bool CXmppSharedTrustTls::hasChannelBinding() const
{
    return true;
}

const std::string CXmppSharedTrustTls::channelBinding() const
{
    gnutls_datum_t binding{};
    if (!m_pSession || gnutls_session_channel_binding(m_pSession, GNUTLS_CB_TLS_UNIQUE, &binding) != 0)
        return gloox::EmptyString;
    std::string strBinding(reinterpret_cast<const char*>(binding.data), binding.size);
    // GnuTLS allocated the binding's data for the caller, hence the copy above and the free here.
    gnutls_free(binding.data);
    return strBinding;
}

void CXmppSharedTrustTls::ReadPeerCertificates(std::vector<gnutls_x509_crt_t>& vecCerts, bool& bError) const
{
    unsigned int nCount = 0;
    const gnutls_datum_t* const pList = gnutls_certificate_get_peers(m_pSession, &nCount);
    if (!pList || nCount == 0) {
        bError = true;
        return;
    }
    for (unsigned int i = 0; i < nCount; ++i) {
        gnutls_x509_crt_t pCert = nullptr;
        if (gnutls_x509_crt_init(&pCert) < 0) {
            bError = true;
            return;
        }
        // Stored before the import, so that the caller frees the certificate even when the import
        // fails.
        vecCerts.push_back(pCert);
        if (gnutls_x509_crt_import(pCert, &pList[i], GNUTLS_X509_FMT_DER) < 0) {
            bError = true;
            return;
        }
    }
}

bool CXmppSharedTrustTls::IsValidNow(gnutls_x509_crt_t pCert, unsigned int nResult)
{
    const time_t now = std::time(nullptr);
    // An expiry time that cannot be read comes back as -1, lies before now and so fails the check.
    return !((nResult & GNUTLS_CERT_INVALID) || gnutls_x509_crt_get_expiration_time(pCert) < now ||
             gnutls_x509_crt_get_activation_time(pCert) > now);
}

// The status bits, the chain and the names as the library's client reports them; what cannot be read marks the
// certificate invalid.
void CXmppSharedTrustTls::ReadCertInfo()
{
    unsigned int nStatus = 0;
    bool bError = gnutls_certificate_verify_peers2(m_pSession, &nStatus) < 0;
    if (bError)
        nStatus = GNUTLS_CERT_INVALID;
    // Starts from a fresh record, so nothing from an earlier session survives in a field left
    // unset below.
    m_certInfo = gloox::CertInfo();
    m_certInfo.status = gloox::CertOk;
    if (nStatus & GNUTLS_CERT_INVALID)
        m_certInfo.status |= gloox::CertInvalid;
    if (nStatus & GNUTLS_CERT_SIGNER_NOT_FOUND)
        m_certInfo.status |= gloox::CertSignerUnknown;
    if (nStatus & GNUTLS_CERT_REVOKED)
        m_certInfo.status |= gloox::CertRevoked;
    if (nStatus & GNUTLS_CERT_SIGNER_NOT_CA)
        m_certInfo.status |= gloox::CertSignerNotCa;
    std::vector<gnutls_x509_crt_t> vecCerts;
    if (!bError)
        ReadPeerCertificates(vecCerts, bError);
    if (bError || vecCerts.empty()) {
        m_certInfo.status |= gloox::CertInvalid;
        for (gnutls_x509_crt_t pCert : vecCerts)
            gnutls_x509_crt_deinit(pCert);
        return;
    }
    // Three certificates ending in a self-signed one give nChain 2: the loop checks certificate 0
    // against 1, and the last check takes 1. A single certificate is always kept, so nChain - 1
    // stays a valid index.
    size_t nChain = vecCerts.size();
    // A self-signed last certificate (the root) is not checked against itself.
    if (nChain > 1 && gnutls_x509_crt_check_issuer(vecCerts[nChain - 1], vecCerts[nChain - 1]) > 0)
        --nChain;
    for (size_t i = 1; i < nChain; ++i) {
        unsigned int nResult = 0;
        gnutls_x509_crt_verify(vecCerts[i - 1], &vecCerts[i], 1, 0, &nResult);
        if (!IsValidNow(vecCerts[i - 1], nResult)) {
            m_certInfo.status |= gloox::CertInvalid;
            break;
        }
    }
    unsigned int nLast = 0;
    gnutls_x509_crt_verify(vecCerts[nChain - 1], nullptr, 0, GNUTLS_VERIFY_ALLOW_X509_V1_CA_CRT, &nLast);
    m_certInfo.chain = IsValidNow(vecCerts[nChain - 1], nLast);
    // Servers send their own certificate first. pServer is borrowed from vecCerts, so the
    // certificates may be freed only after the host name check.
    gnutls_x509_crt_t const pServer = vecCerts.front();
    const time_t now = std::time(nullptr);
    const time_t from = gnutls_x509_crt_get_activation_time(pServer);
    if (from == static_cast<time_t>(-1))
        m_certInfo.status |= gloox::CertInvalid;
    else if (from > now)
        m_certInfo.status |= gloox::CertNotActive;
    m_certInfo.date_from = static_cast<int>(from);
    const time_t to = gnutls_x509_crt_get_expiration_time(pServer);
    if (to == static_cast<time_t>(-1))
        m_certInfo.status |= gloox::CertInvalid;
    else if (to < now)
        m_certInfo.status |= gloox::CertExpired;
    m_certInfo.date_to = static_cast<int>(to);
    char szName[64];
    size_t nName = sizeof(szName);
    if (gnutls_x509_crt_get_issuer_dn(pServer, szName, &nName) == 0)
        m_certInfo.issuer = szName;
    // The call before overwrote nName with a length, so it is set again. A name that does not fit
    // the buffer leaves its field empty and sets no status bit.
    nName = sizeof(szName);
    if (gnutls_x509_crt_get_dn(pServer, szName, &nName) == 0)
        m_certInfo.server = szName;
    // This GnuTLS compresses no record; the library's client names that "NULL".
    m_certInfo.compression = "NULL";
    if (const char* const pszName = gnutls_mac_get_name(gnutls_mac_get(m_pSession)))
        m_certInfo.mac = pszName;
    if (const char* const pszName = gnutls_cipher_get_name(gnutls_cipher_get(m_pSession)))
        m_certInfo.cipher = pszName;
    if (const char* const pszName = gnutls_protocol_get_name(gnutls_protocol_get_version(m_pSession)))
        m_certInfo.protocol = pszName;
    if (!gnutls_x509_crt_check_hostname(pServer, m_server.c_str()))
        m_certInfo.status |= gloox::CertWrongPeer;
    for (gnutls_x509_crt_t pCert : vecCerts)
        gnutls_x509_crt_deinit(pCert);
}

ssize_t CXmppSharedTrustTls::Pull(gnutls_transport_ptr_t pSelf, void* pData, size_t nLength)
{
    auto* const pThis = static_cast<CXmppSharedTrustTls*>(pSelf);
    // A short read is fine: with 3 bytes held and 5 asked for, Pull returns 3, and the next call
    // finds the buffer empty.
    const size_t nCopy = std::min(nLength, pThis->m_strReceived.size());
    if (nCopy == 0) {
        // Returning 0 would mean the end of the connection; -1 with EAGAIN makes GnuTLS report
        // GNUTLS_E_AGAIN, so the call can be repeated once more data is in.
        gnutls_transport_set_errno(pThis->m_pSession, EAGAIN);
        return -1;
    }
    std::memcpy(pData, pThis->m_strReceived.data(), nCopy);
    pThis->m_strReceived.erase(0, nCopy);
    return static_cast<ssize_t>(nCopy);
}

ssize_t CXmppSharedTrustTls::Push(gnutls_transport_ptr_t pSelf, const void* pData, size_t nLength)
{
    auto* const pThis = static_cast<CXmppSharedTrustTls*>(pSelf);
    if (pThis->m_handler)
        pThis->m_handler->handleEncryptedData(pThis, std::string(static_cast<const char*>(pData), nLength));
    // The full length is reported even without a handler, so GnuTLS never sees a short or failed
    // write.
    return static_cast<ssize_t>(nLength);
}

} // namespace ktvpokerlib
