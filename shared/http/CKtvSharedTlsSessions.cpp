#include "shared/http/CKtvSharedTlsSessions.h"

#include <map>
#include <memory>

CURLSH* CKtvSharedTlsSessions::ForTrust(std::string const& strTrustKey)
{
    static auto* const pMutex = new std::mutex();
    static auto* const pShares = new std::map<std::string, std::unique_ptr<CKtvSharedTlsSessions>>();
    std::lock_guard<std::mutex> guard(*pMutex);
    auto& spShare = (*pShares)[strTrustKey];
    if (!spShare)
        spShare = std::make_unique<CKtvSharedTlsSessions>();
    return spShare->m_pShare;
}

// Only the sessions are shared. The connection cache stays per handle: libcurl does not support one connection cache
// used by several threads at once. Cookies and name look-ups stay each handle's own too.
CKtvSharedTlsSessions::CKtvSharedTlsSessions()
{
    m_pShare = curl_share_init();
    if (!m_pShare)
        return;
    (void)curl_share_setopt(m_pShare, CURLSHOPT_LOCKFUNC, &CKtvSharedTlsSessions::Lock);
    (void)curl_share_setopt(m_pShare, CURLSHOPT_UNLOCKFUNC, &CKtvSharedTlsSessions::Unlock);
    (void)curl_share_setopt(m_pShare, CURLSHOPT_USERDATA, static_cast<void*>(this));
    (void)curl_share_setopt(m_pShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

void CKtvSharedTlsSessions::Lock(CURL*, curl_lock_data data, curl_lock_access, void* pUser)
{
    static_cast<CKtvSharedTlsSessions*>(pUser)->MutexFor(data).lock();
}

void CKtvSharedTlsSessions::Unlock(CURL*, curl_lock_data data, void* pUser)
{
    static_cast<CKtvSharedTlsSessions*>(pUser)->MutexFor(data).unlock();
}

std::mutex& CKtvSharedTlsSessions::MutexFor(curl_lock_data data)
{
    return data == CURL_LOCK_DATA_SSL_SESSION ? m_mutexSessions : m_mutexShare;
}
