/*
 * Keeps the server's last balance map and bonus points, and announces each accepted update. The
 * money getters read their value from the stored map at call time, so a new map changes all of
 * them at once. Bonus points arrive in a message of their own and are kept apart as a number,
 * because the credited amount is the difference between two updates.
 */
#include "pokerlib/db/tables/account/CKtvPokerDBBalanceTable.h"

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"

#include <utility>

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

TKtvString<char> CKtvPokerDBBalanceTable::GetCurrency()
{
    Lock lock(m_mutex);
    return dbread::String(dbread::Find(m_balance, "currency"));
}

int64_t CKtvPokerDBBalanceTable::GetEuros()
{
    Lock lock(m_mutex);
    return dbread::Int64(dbread::Find(m_balance, "eur"));
}

int64_t CKtvPokerDBBalanceTable::GetNative()
{
    Lock lock(m_mutex);
    return dbread::Int64(dbread::Find(m_balance, "native"));
}

double CKtvPokerDBBalanceTable::GetCurrencyRate()
{
    Lock lock(m_mutex);
    return dbread::Double(dbread::Find(m_balance, "currencyrate"));
}

int64_t CKtvPokerDBBalanceTable::GetOverdraftAmount()
{
    Lock lock(m_mutex);
    // The fallback is -1, so a missing amount can be told from an overdraft of 0.
    return dbread::Int64(dbread::Find(m_balance, "odamount"), -1);
}

int64_t CKtvPokerDBBalanceTable::GetBonusPoints()
{
    Lock lock(m_mutex);
    return m_nBonusPoints;
}

void CKtvPokerDBBalanceTable::Reset()
{
    Lock lock(m_mutex);
    m_balance.Clear();
    m_nBonusPoints = 0;
    // The next points value becomes a new baseline, so it is not reported as a credit over 0.
    m_bFirstBonusPointsUpdate = true;
}

void CKtvPokerDBBalanceTable::Update(const CKtvVariant& payload)
{
    const CKtvVariant* pBalance = dbread::Find(payload, "balance");
    if (!pBalance)
        return;
    Lock lock(m_mutex);
    // A deep copy: the message's maps are shared with whoever else holds the message.
    m_balance.CopyFrom(*pBalance);
    // Sent with the lock held; the mutex is recursive, so a listener running on this thread can
    // still call the getters.
    CKtvPokerDBAnnouncer::Broadcast(m_nBalanceId);
}

void CKtvPokerDBBalanceTable::UpdateBonusPoints(const CKtvVariant& payload)
{
    // The points use the same key as the money map.
    const CKtvVariant* pPoints = dbread::Find(payload, "balance");
    if (!pPoints)
        return;
    const int64_t nNew = dbread::Int64(pPoints);
    Lock lock(m_mutex);
    const int64_t nPrevious = std::exchange(m_nBonusPoints, nNew);
    CKtvVariant announcement;
    announcement.Reset(CKtvVariant::Type::MAP);
    // Computed without overflow: a fall or an overflowing rise reports nothing.
    int64_t nCredited = 0;
    // With updates 500, 650, 600, only the second fills the map, with amount 650 and
    // amountCredited 150; the others announce an empty map.
    if (!m_bFirstBonusPointsUpdate && !__builtin_sub_overflow(nNew, nPrevious, &nCredited) && nCredited > 0) {
        announcement.AddToMap("amount", static_cast<long long>(nNew));
        announcement.AddToMap("amountCredited", static_cast<long long>(nCredited));
    }
    m_bFirstBonusPointsUpdate = false;
    CKtvPokerDBAnnouncer::Broadcast(m_nBonusPointsId, announcement);
}

void CKtvPokerDBBalanceTable::SetBroadcastBalanceUpdateMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nBalanceId = nId;
}

void CKtvPokerDBBalanceTable::SetBroadcastBonusPointsUpdateMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nBonusPointsId = nId;
}

} // namespace ktvpokerlib
