/*
 * Keeps one libcurl share object per trust key and supplies the locking libcurl needs while
 * handles use it. ForTrust finds or creates the entry under its own mutex; libcurl later calls
 * Lock and Unlock with that entry as user pointer, and MutexFor picks the mutex by kind of data.
 */
#include "shared/http/CKtvSharedConnections.h"

#include <map>
#include <memory>

CURLSH* CKtvSharedConnections::ForTrust(std::string const& strTrustKey)
{
    static auto* const pMutex = new std::mutex();
    static auto* const pShares = new std::map<std::string, std::unique_ptr<CKtvSharedConnections>>();
    std::lock_guard<std::mutex> guard(*pMutex);
    auto& spShare = (*pShares)[strTrustKey];
    if (!spShare)
        spShare = std::make_unique<CKtvSharedConnections>();
    // A null share stays in the map too, so later calls with this key return null without a new
    // try.
    return spShare->m_pShare;
}

// Only connections and sessions are shared: cookies and name look-ups stay each handle's own.
CKtvSharedConnections::CKtvSharedConnections()
{
    m_pShare = curl_share_init();
    if (!m_pShare)
        return;
    (void)curl_share_setopt(m_pShare, CURLSHOPT_LOCKFUNC, &CKtvSharedConnections::Lock);
    (void)curl_share_setopt(m_pShare, CURLSHOPT_UNLOCKFUNC, &CKtvSharedConnections::Unlock);
    (void)curl_share_setopt(m_pShare, CURLSHOPT_USERDATA, static_cast<void*>(this));
    (void)curl_share_setopt(m_pShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    (void)curl_share_setopt(m_pShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
}

void CKtvSharedConnections::Lock(CURL*, curl_lock_data data, curl_lock_access, void* pUser)
{
    // Stays locked on return; the matching Unlock must reach the same mutex, so MutexFor may
    // depend on data alone.
    static_cast<CKtvSharedConnections*>(pUser)->MutexFor(data).lock();
}

void CKtvSharedConnections::Unlock(CURL*, curl_lock_data data, void* pUser)
{
    static_cast<CKtvSharedConnections*>(pUser)->MutexFor(data).unlock();
}

std::mutex& CKtvSharedConnections::MutexFor(curl_lock_data data)
{
    // Kinds without a mutex of their own, such as CURL_LOCK_DATA_SHARE, fall to m_mutexShare.
    return data == CURL_LOCK_DATA_SSL_SESSION ? m_mutexSessions
           : data == CURL_LOCK_DATA_CONNECT   ? m_mutexConnections
                                              : m_mutexShare;
}
