/*
 * Keeps the latest payload of each high hand campaign and reads answers straight from those stored
 * records. Update files a payload under its campaign type and announces it; the getters walk the
 * records in order and stop at the first that fits. Nothing is parsed into fields beforehand, so a
 * missing or odd entry shows up only when a getter looks for it. Update, the getters and Reset
 * share the records under one recursive lock.
 */
#include "pokerlib/db/tables/promotions/CKtvPokerDBHighHandPromoTable.h"

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Compared exactly with the payload's "campaignType", case included.
constexpr const char* HOLDEM_CAMPAIGN = "texasHighHand";
constexpr const char* OMAHA_CAMPAIGN = "omahaHighHand";

// The campaign type of a record; false when it has none.
bool CampaignType(const CKtvVariant& record, TKtvString<char>& strOut)
{
    const CKtvVariant* pType = dbread::Find(record, "campaignType");
    if (!pType)
        return false;
    strOut = dbread::String(pType);
    return true;
}

} // namespace

// The base is constructed before m_mutex, so its constructor may keep the reference but must not
// lock it.
CKtvPokerDBHighHandPromoTable::CKtvPokerDBHighHandPromoTable(IKtvPokerAppDB* pOwner)
    : CKtvPokerDBPromotionBaseTable(pOwner, m_mutex, IKtvPokerDBHighHandPromoTable::PROMO_SERVER_ID)
{
}

bool CKtvPokerDBHighHandPromoTable::Update(const CKtvVariant& payload)
{
    TKtvString<char> strType;
    // Only the payload is read up to here, so a rejected one returns without taking the lock.
    if (!CampaignType(payload, strType))
        return false;
    Lock lock(m_mutex);
    // The first record of a login reads the priority and the activity once.
    if (m_vecCampaigns.empty()) {
        ApplyPromoPriority();
        CKtvPokerDBPromotionBaseTable::IsActive();
    }
    CKtvVariant copy;
    copy.CopyFrom(payload);
    bool bReplaced = false;
    // Replacing in place keeps the record's position, which matters because FirstLaterThanNow
    // returns the first match and not the best one.
    for (CKtvVariant& record : m_vecCampaigns) {
        TKtvString<char> strStored;
        if (CampaignType(record, strStored) && strStored == strType) {
            record = std::move(copy);
            bReplaced = true;
            break;
        }
    }
    if (!bReplaced)
        m_vecCampaigns.push_back(std::move(copy));
    // Sent after the record is stored, so a listener that reads back at once finds the new data.
    CKtvPokerDBAnnouncer::Broadcast(GetBroadcastUpdateMessageId());
    return true;
}

void CKtvPokerDBHighHandPromoTable::UpdateAvailableGames(const CKtvVariant&) {}

// The unnamed flag has no effect. True means that a record of the campaign with a "lead" was
// found, not that every output was filled: an entry missing from the lead leaves the caller's
// value as it was.
bool CKtvPokerDBHighHandPromoTable::GetBestHandInt(const TKtvString<char>& strCampaignType, bool,
                                                   TKtvString<char>& strHandName, TKtvString<char>& strLeader,
                                                   std::vector<TKtvString<char>>& vecCards)
{
    Lock lock(m_mutex);
    for (const CKtvVariant& record : m_vecCampaigns) {
        TKtvString<char> strType;
        const CKtvVariant* pLead = dbread::Find(record, "lead");
        if (!pLead || !CampaignType(record, strType) || strType != strCampaignType)
            continue;
        if (const CKtvVariant* pCards = dbread::Find(*pLead, "winningHand")) {
            // Not an array: no cards.
            const size_t nCards = dbread::VectorSize(pCards);
            // Resizing and then writing each element discards whatever cards the caller passed in.
            vecCards.resize(nCards);
            for (size_t i = 0; i < nCards; ++i)
                vecCards[i] = dbread::String(dbread::At(*pCards, i));
        }
        if (const CKtvVariant* pName = dbread::Find(*pLead, "handName"))
            strHandName = dbread::String(pName);
        const CKtvVariant* pLeaders = dbread::Find(*pLead, "leaders");
        // Only the first of the leaders is reported, even when several share the hand.
        if (const CKtvVariant* pLeader = pLeaders ? dbread::At(*pLeaders, 0) : nullptr)
            strLeader = dbread::String(pLeader);
        return true;
    }
    return false;
}

bool CKtvPokerDBHighHandPromoTable::GetHoldemBestHand(bool bFlag, TKtvString<char>& strHandName,
                                                      TKtvString<char>& strLeader,
                                                      std::vector<TKtvString<char>>& vecCards)
{
    return GetBestHandInt(HOLDEM_CAMPAIGN, bFlag, strHandName, strLeader, vecCards);
}

bool CKtvPokerDBHighHandPromoTable::GetOmahaBestHand(bool bFlag, TKtvString<char>& strHandName,
                                                     TKtvString<char>& strLeader,
                                                     std::vector<TKtvString<char>>& vecCards)
{
    return GetBestHandInt(OMAHA_CAMPAIGN, bFlag, strHandName, strLeader, vecCards);
}

// The order of the records decides, not the size of the value: with now at 100 and stored values
// 90, 300 and 200 the result is 300.
uint64_t CKtvPokerDBHighHandPromoTable::FirstLaterThanNow(const char* pszKey)
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    Lock lock(m_mutex);
    for (const CKtvVariant& record : m_vecCampaigns) {
        const CKtvVariant* pValue = dbread::Find(record, pszKey);
        if (!dbread::IsScalar(pValue))
            continue;
        const uint64_t ullValue = dbread::UInt64(pValue);
        // A negative clock would become a huge number when cast to unsigned and hide every value,
        // so it is tested first and lets any value pass.
        if (nNow < 0 || ullValue > static_cast<uint64_t>(nNow))
            return ullValue;
    }
    return 0;
}

uint64_t CKtvPokerDBHighHandPromoTable::GetActivePeriodStartTime() { return FirstLaterThanNow("periodStart"); }

uint64_t CKtvPokerDBHighHandPromoTable::GetActivePeriodEndTime() { return FirstLaterThanNow("periodEnd"); }

void CKtvPokerDBHighHandPromoTable::Reset()
{
    // Outlives the lock below, so the records are destroyed after it is released.
    std::vector<CKtvVariant> vecDropped;
    Lock lock(m_mutex);
    CKtvPokerDBPromotionBaseTable::Reset();
    vecDropped.swap(m_vecCampaigns);
}

} // namespace ktvpokerlib
