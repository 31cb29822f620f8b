#pragma once
// CKtvSharedConnections: the kept connections and TLS sessions of all HTTP listeners' requests under one trust, so
// that a request on any listener reuses an idle connection, or resumes a session, an earlier one made under it.

#include <curl/curl.h>

#include <mutex>
#include <string>

class CKtvSharedConnections
{
public:
    // The share of the trust that strTrustKey names (made on first use, never freed: listeners may end on threads
    // that outlive main); null when libcurl could not make one.
    static CURLSH* ForTrust(std::string const& strTrustKey);

    CKtvSharedConnections();
    CKtvSharedConnections(CKtvSharedConnections const&) = delete;
    CKtvSharedConnections& operator=(CKtvSharedConnections const&) = delete;

private:
    static void Lock(CURL* pCurl, curl_lock_data data, curl_lock_access access, void* pUser);
    static void Unlock(CURL* pCurl, curl_lock_data data, void* pUser);
    std::mutex& MutexFor(curl_lock_data data);

    CURLSH* m_pShare = nullptr;
    std::mutex m_mutexSessions;
    std::mutex m_mutexConnections;
    std::mutex m_mutexShare;
};
