#pragma once
// CKtvSharedTlsSessions: the TLS sessions of all HTTP listeners' requests under one trust, so that a new connection on
// any listener resumes a session an earlier one made under it. Connections themselves stay each handle's own.

#include <curl/curl.h>

#include <mutex>
#include <string>

class CKtvSharedTlsSessions
{
public:
    // The share of the trust that strTrustKey names (made on first use, never freed: listeners may end on threads
    // that outlive main); null when libcurl could not make one.
    static CURLSH* ForTrust(std::string const& strTrustKey);

    CKtvSharedTlsSessions();
    CKtvSharedTlsSessions(CKtvSharedTlsSessions const&) = delete;
    CKtvSharedTlsSessions& operator=(CKtvSharedTlsSessions const&) = delete;

private:
    static void Lock(CURL* pCurl, curl_lock_data data, curl_lock_access access, void* pUser);
    static void Unlock(CURL* pCurl, curl_lock_data data, void* pUser);
    std::mutex& MutexFor(curl_lock_data data);

    CURLSH* m_pShare = nullptr;
    std::mutex m_mutexSessions;
    std::mutex m_mutexShare;
};
