/*
 * Keeps the latest prize drop payload and answers progress, tier and expiry queries from it.
 * Update stores a private copy, works out the overall totals and then broadcasts, while the
 * getters read the stored payload again on each call. The payload is shared state under one
 * recursive mutex, which lets a method that holds the lock call another that takes it. Reset
 * empties the payload, and queries then return zero or null until the next Update.
 */
#include "pokerlib/db/tables/promotions/CKtvPokerDBPrizeDropPromoTable.h"

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The two award counts of a tier, when it has at least two.
bool ReadAwards(const CKtvVariant& tier, int32_t& nDropped, int32_t& nTotal)
{
    const CKtvVariant* pAwards = dbread::Find(tier, "awards");
    // On false the outputs keep the caller's values; entries after the second are ignored.
    if (dbread::VectorSize(pAwards) < 2)
        return false;
    nDropped = dbread::Int(dbread::At(*pAwards, 0));
    nTotal = dbread::Int(dbread::At(*pAwards, 1));
    return true;
}

// Wrapping sums of the halves: hostile counts must not be undefined behaviour.
struct SProgressSum {
    uint32_t nDropped = 0;
    uint32_t nTotal = 0;
    void Add(int32_t nAddDropped, int32_t nAddTotal)
    {
        // Unsigned addition wraps: 2147483647 + 1 becomes 2147483648, which Packed casts back to
        // -2147483648.
        nDropped += static_cast<uint32_t>(nAddDropped);
        nTotal += static_cast<uint32_t>(nAddTotal);
    }
    int64_t Packed() const
    {
        return IKtvPokerDBPromotionTable::PackProgress(static_cast<int32_t>(nDropped), static_cast<int32_t>(nTotal));
    }
};

} // namespace

CKtvPokerDBPrizeDropPromoTable::CKtvPokerDBPrizeDropPromoTable(IKtvPokerAppDB* pOwner)
    : CKtvPokerDBPromotionBaseTable(pOwner, m_mutex, IKtvPokerDBPrizeDropPromoTable::PROMO_SERVER_ID)
{
}

// The result points into m_payload, so callers keep the lock for as long as they use it. Null
// covers both a missing entry and one that is not a map, so callers can use AsMap after a null
// check alone.
const CKtvVariant* CKtvPokerDBPrizeDropPromoTable::Tiers() const
{
    const CKtvVariant* pTiers = dbread::Find(m_payload, "tiers");
    return dbread::IsMap(pTiers) ? pTiers : nullptr;
}

bool CKtvPokerDBPrizeDropPromoTable::Update(const CKtvVariant& payload)
{
    // A payload without tiers is refused before anything changes, so the previous one stays in
    // force.
    if (!dbread::Find(payload, "tiers"))
        return false;
    Lock lock(m_mutex);
    // The first payload of a login reads the priority and the activity once.
    if (m_payload.GetType() == CKtvVariant::Type::NONE) {
        ApplyPromoPriority();
        CKtvPokerDBPromotionBaseTable::IsActive();
    }
    // A copy of its own: tier records handed out stay as they were.
    m_payload = CKtvVariant().CopyFrom(payload);
    // Must come before the broadcast, so that a receiver asking for the progress gets the totals
    // of this payload.
    CalculateOveralProgress();
    CKtvPokerDBAnnouncer::Broadcast(GetBroadcastUpdateMessageId());
    return true;
}

// Tiers with fewer than two awards are left out. Awards of [2, 5] and [1, 10] pack as 3 and 15.
void CKtvPokerDBPrizeDropPromoTable::CalculateOveralProgress()
{
    Lock lock(m_mutex);
    SProgressSum sum;
    if (const CKtvVariant* pTiers = Tiers()) {
        for (const auto& [strTier, spTier] : pTiers->AsMap()) {
            int32_t nDropped = 0;
            int32_t nTotal = 0;
            if (spTier && ReadAwards(*spTier, nDropped, nTotal))
                sum.Add(nDropped, nTotal);
        }
    }
    SetProgressData(sum.Packed());
}

int64_t CKtvPokerDBPrizeDropPromoTable::GetProgressDataForTier(int nTier)
{
    Lock lock(m_mutex);
    const CKtvVariant* pTiers = Tiers();
    // Tiers are keyed by decimal text, so tier 3 is found under "3".
    const CKtvVariant* pTier = pTiers ? dbread::Find(*pTiers, std::to_string(nTier).c_str()) : nullptr;
    int32_t nDropped = 0;
    int32_t nTotal = 0;
    if (!pTier || !ReadAwards(*pTier, nDropped, nTotal))
        return 0;
    return PackProgress(nDropped, nTotal);
}

int64_t CKtvPokerDBPrizeDropPromoTable::GetTotalProgressDataByGameId(uint64_t nGameId)
{
    Lock lock(m_mutex);
    const CKtvVariant* pTiers = Tiers();
    if (!pTiers)
        return 0;
    SProgressSum sum;
    for (const auto& [strTier, spTier] : pTiers->AsMap()) {
        const CKtvVariant* pGames = spTier ? dbread::Find(*spTier, "games") : nullptr;
        int32_t nDropped = 0;
        int32_t nTotal = 0;
        // A game listed in several tiers collects the counts of each one, but a repeated id within
        // one tier counts once.
        if (pGames && IsGameIsInTierRecord(nGameId, *pGames) && ReadAwards(*spTier, nDropped, nTotal))
            sum.Add(nDropped, nTotal);
    }
    return sum.Packed();
}

// The shared pointer keeps the record alive after the lock is released, even when a later Update
// replaces the payload.
std::shared_ptr<const CKtvVariant> CKtvPokerDBPrizeDropPromoTable::GetTierRecord(int nTier)
{
    Lock lock(m_mutex);
    const CKtvVariant* pTiers = Tiers();
    return pTiers ? pTiers->GetPtrFromMap(std::to_string(nTier).c_str()) : nullptr;
}

bool CKtvPokerDBPrizeDropPromoTable::IsGameIsInTierRecord(uint64_t nGameId, const CKtvVariant& games)
{
    if (!dbread::IsVector(&games))
        return false;
    for (const CKtvVariant::VariantPtr& spGame : games.AsVector()) {
        if (dbread::IsScalar(spGame.get()) && dbread::UInt64(spGame.get()) == nGameId)
            return true;
    }
    return false;
}

uint64_t CKtvPokerDBPrizeDropPromoTable::GetPromotionExpireDate()
{
    TKtvString<char> strDate;
    {
        Lock lock(m_mutex);
        const CKtvVariant* pDate = dbread::Find(m_payload, "date");
        if (!dbread::IsScalar(pDate))
            return 0;
        strDate = dbread::String(pDate);
    }
    // Converted from the copied text after the lock is released; the expiry is the last second of
    // the named day, 23:59:59.
    const int64_t nExpiry = CDateTimeUtil::ConvertDBDateInStringToPokerTimestamp(strDate, 23, 59, 59, true);
    // A text that names no day gives a moment before 1970, which no unsigned expiry can hold.
    return nExpiry > 0 ? static_cast<uint64_t>(nExpiry) : 0;
}

void CKtvPokerDBPrizeDropPromoTable::Reset()
{
    // Declared before the lock, so it is destroyed after the unlock and the old payload is
    // released without holding up other threads.
    CKtvVariant dropped;
    Lock lock(m_mutex);
    CKtvPokerDBPromotionBaseTable::Reset();
    std::swap(dropped, m_payload);
}

} // namespace ktvpokerlib
