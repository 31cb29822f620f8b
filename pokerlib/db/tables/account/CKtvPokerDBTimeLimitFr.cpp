#include "pokerlib/db/tables/account/CKtvPokerDBTimeLimitFr.h"

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::mutex>;

bool CKtvPokerDBTimeLimitFr::IsTimeLimitSet()
{
    Lock lock(m_mutex);
    return m_bTimeLimitSet;
}

uint32_t CKtvPokerDBTimeLimitFr::GetTimeLimitValue()
{
    Lock lock(m_mutex);
    return m_nTimeLimit;
}

int32_t CKtvPokerDBTimeLimitFr::GetTimeLeftValue()
{
    Lock lock(m_mutex);
    return m_nTimeLeft;
}

int32_t CKtvPokerDBTimeLimitFr::GetTimeElapsedValue()
{
    Lock lock(m_mutex);
    return m_nTimeElapsed;
}

void CKtvPokerDBTimeLimitFr::Reset()
{
    Lock lock(m_mutex);
    m_bTimeLimitSet = false;
    m_nTimeLimit = 0;
    m_nTimeLeft = 0;
    m_nTimeElapsed = 0;
}

void CKtvPokerDBTimeLimitFr::Update(const CKtvVariant& payload)
{
    {
        Lock lock(m_mutex);
        if (const CKtvVariant* pLimit = dbread::Find(payload, "timelimit")) {
            m_bTimeLimitSet = pLimit->GetType() != CKtvVariant::Type::NONE;
            m_nTimeLimit = dbread::UInt(pLimit);
        }
        if (const CKtvVariant* pLeft = dbread::Find(payload, "timeleft"))
            m_nTimeLeft = dbread::Int(pLeft);
        if (const CKtvVariant* pElapsed = dbread::Find(payload, "timeelapsed"))
            m_nTimeElapsed = dbread::Int(pElapsed);
    }
    CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED, payload);
}

} // namespace ktvpokerlib
