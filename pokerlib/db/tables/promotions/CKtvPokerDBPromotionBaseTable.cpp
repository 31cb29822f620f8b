/*
 * Turns a promotion's rules and the account's token data into cached answers held in atomics.
 * IsActive has CalculateActiveStatus fill in the status when it is not known yet, then compares
 * the window with the clock on each call, so a promotion ends by time alone without a new
 * calculation. Reset puts the cached answers back to unknown, and the next getter works them out
 * afresh.
 */
#include "pokerlib/db/tables/promotions/CKtvPokerDBPromotionBaseTable.h"

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

// The mutex is a member of the derived class and is not constructed yet while this runs: the
// constructor may bind the reference but must not lock it.
CKtvPokerDBPromotionBaseTable::CKtvPokerDBPromotionBaseTable(IKtvPokerAppDB* pOwner, std::recursive_mutex& mtxTable,
                                                             const TKtvString<char>& strServerId)
    : m_mtxTable(mtxTable), m_strServerId(strServerId)
{
    // Without an owner both pointers stay null, CalculateActiveStatus leaves early and IsActive
    // answers false.
    if (!pOwner)
        return;
    m_pEligibility = QueryAppDBTable<IKtvPokerPromoEligibilityTable>(*pOwner);
    m_pTokenData = QueryAppDBTable<IKtvPokerTokenData>(*pOwner);
}

bool CKtvPokerDBPromotionBaseTable::IsActive()
{
    if (!IsStatusCalculated()) {
        Lock lock(m_mtxTable);
        CalculateActiveStatus();
    }
    if (!m_bEligible.load(std::memory_order_acquire))
        return false;
    const uint64_t ullStart = GetPeriodStart();
    const uint64_t ullEnd = GetPeriodEnd();
    if (ullStart == 0 || ullEnd == 0)
        return false;
    // One reading of the clock for both ends: the start second is inside the window, the end second is not.
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    if (nNow < 0)
        return false;
    const uint64_t ullNow = static_cast<uint64_t>(nNow);
    // With start 100 and end 200 this holds from 100 to 199.
    return ullEnd > ullNow && ullNow >= ullStart;
}

int CKtvPokerDBPromotionBaseTable::GetPromoPriority()
{
    // The default doubles as "not read yet": while the token gives no other number, each call
    // takes the lock and looks again.
    int32_t nPriority = m_nPriority.load(std::memory_order_acquire);
    if (nPriority != DEFAULT_PROMOTION_PRIORITY)
        return nPriority;
    Lock lock(m_mtxTable);
    ApplyPromoPriority();
    return m_nPriority.load(std::memory_order_acquire);
}

const TKtvString<char>& CKtvPokerDBPromotionBaseTable::GetPromoServerId() { return m_strServerId; }

int64_t CKtvPokerDBPromotionBaseTable::GetProgressData() { return m_llProgress.load(std::memory_order_acquire); }

void CKtvPokerDBPromotionBaseTable::Reset()
{
    Lock lock(m_mtxTable);
    // Cleared first: a reader that sees it down waits at the lock in IsActive until the rest is
    // reset too.
    m_bStatusCalculated.store(false, std::memory_order_release);
    m_bEligible.store(false, std::memory_order_release);
    m_nPriority.store(DEFAULT_PROMOTION_PRIORITY, std::memory_order_release);
    SetPeriod(0, 0);
}

void CKtvPokerDBPromotionBaseTable::SetBroadcastUpdateMessageId(int nId)
{
    m_nBroadcastUpdateId.store(nId, std::memory_order_release);
}

void CKtvPokerDBPromotionBaseTable::SetPeriod(uint64_t ullStart, uint64_t ullEnd)
{
    m_ullPeriodStart.store(ullStart, std::memory_order_release);
    m_ullPeriodEnd.store(ullEnd, std::memory_order_release);
}

void CKtvPokerDBPromotionBaseTable::CalculateActiveStatus()
{
    Lock lock(m_mtxTable);
    if (IsStatusCalculated())
        return;
    // The status flag stays down here, so the next IsActive tries again.
    if (m_strServerId.empty() || !m_pTokenData)
        return;
    bool bEligible = true;
    // A time of 0 from the rules leaves that end of the window as SetPeriod last set it; without
    // the table both ends stay and no place is refused.
    if (m_pEligibility) {
        if (const uint64_t ullStart = m_pEligibility->GetPromotionStartTime(m_strServerId); ullStart != 0)
            m_ullPeriodStart.store(ullStart, std::memory_order_release);
        if (const uint64_t ullEnd = m_pEligibility->GetPromotionFinishTime(m_strServerId); ullEnd != 0)
            m_ullPeriodEnd.store(ullEnd, std::memory_order_release);
        bEligible = m_pEligibility->IsPromotionActiveByJurisdiction(m_strServerId, m_pTokenData->GetJurisdiction()) &&
                    m_pEligibility->IsPromotionActiveByCountry(m_strServerId, m_pTokenData->GetCountry());
    }
    m_bEligible.store(bEligible, std::memory_order_release);
    // Raised last, so a reader that sees it up also sees the window and eligibility stored before
    // it.
    m_bStatusCalculated.store(true, std::memory_order_release);
}

void CKtvPokerDBPromotionBaseTable::ApplyPromoPriority()
{
    Lock lock(m_mtxTable);
    if (m_strServerId.empty() || !m_pTokenData)
        return;
    CKtvVariant priorities;
    if (!m_pTokenData->GetParameter("promopriority", priorities))
        return;
    if (const CKtvVariant* pPriority = dbread::Find(priorities, m_strServerId.c_str()); dbread::IsScalar(pPriority))
        m_nPriority.store(dbread::Int(pPriority), std::memory_order_release);
}

} // namespace ktvpokerlib
