/*
 * Parse turns a map of rules into one record per promotion id, and the other methods answer from
 * those records under the lock. A promotion without a record is not restricted: the activity
 * checks allow it, while its times are 0 and its priority is the default. Place, channel with game
 * kind, and time window are separate questions; IsPromotionActive looks at the channel and the
 * game alone, so a caller has to combine the answers. Parse adds to the stored set, and only Reset
 * empties it.
 */
#include "pokerlib/db/tables/promotions/CKtvPokerPromoEligibilityTable.h"

#include <algorithm>

#include "framework/app/CDevice.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBPromotionTable.h"

namespace ktvpokerlib {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using Texts = std::vector<TKtvString<char>>;

// The texts of an array under the key; nothing when the key is absent, an empty list when it is not an array.
void ReadTexts(const CKtvVariant& rule, const char* pszKey, Texts& out)
{
    const CKtvVariant* pList = dbread::Find(rule, pszKey);
    if (!pList)
        return;
    out.clear();
    // The list stays empty, which IsAllowedBy takes as no restriction from this list.
    if (!dbread::IsVector(pList))
        return;
    out.reserve(pList->AsVector().size());
    for (const CKtvVariant::VariantPtr& spItem : pList->AsVector())
        out.push_back(dbread::String(spItem.get()));
}

// The game kinds in the order they are read: the rule key, the key of its id list, the kind.
struct SKindKey {
    const char* pszKey;
    const char* pszIds;
    ePokerTableTypes eKind;
};
// Tournaments and jackpot games share the name "sngids", but each list is read from the map of its
// own kind, so they do not mix.
constexpr SKindKey KIND_KEYS[] = {{"cg", "gameids", POKER_TABLE_TYPE_CASH},
                                  {"sng", "sngids", POKER_TABLE_TYPE_SNG},
                                  {"jpsng", "sngids", POKER_TABLE_TYPE_ZENTRIX}};

// The result has three states for a kind: no entry refuses it, an entry with an empty list allows
// every game, and a filled list allows just those ids. A "cg" with "gameids" 5 and 9 beside a
// "sng" with "all" true allows cash games 5 and 9, every sng and no jpsng.
void ReadKinds(const CKtvVariant& rule, std::map<ePokerTableTypes, std::vector<uint32_t>>& out)
{
    for (const SKindKey& kind : KIND_KEYS) {
        const CKtvVariant* pKind = dbread::Find(rule, kind.pszKey);
        if (!pKind)
            continue;
        // A kind that is not a map reads as an empty map: every game of the kind.
        if (const CKtvVariant* pAll = dbread::Find(*pKind, "all")) {
            // When "all" is present the id list is not read: true creates the empty entry that
            // allows every game, false creates none and so refuses the kind.
            if (dbread::Bool(pAll))
                out[kind.eKind];
            continue;
        }
        // The entry is created before the ids are looked at, so a missing or empty list allows
        // every game of the kind.
        std::vector<uint32_t>& vecIds = out[kind.eKind];
        const CKtvVariant* pIds = dbread::Find(*pKind, kind.pszIds);
        if (!dbread::IsVector(pIds))
            continue;
        vecIds.reserve(pIds->AsVector().size());
        for (const CKtvVariant::VariantPtr& spId : pIds->AsVector())
            vecIds.push_back(dbread::UInt(spId.get()));
    }
}

bool Contains(const Texts& vecTexts, const TKtvString<char>& strValue)
{
    return std::find(vecTexts.begin(), vecTexts.end(), strValue) != vecTexts.end();
}

} // namespace

// The channel is fixed here, before any rule is parsed, because each record stores whether it fits
// this channel. Without a device the type is 0, which gives "desktop".
CKtvPokerPromoEligibilityTable::CKtvPokerPromoEligibilityTable()
    : m_strChannel(ChannelOfOSType(libzarn::CDevice::GetInstance() ? libzarn::CDevice::GetInstance()->GetOSType() : 0))
{
}

CKtvPokerPromoEligibilityTable::CKtvPokerPromoEligibilityTable(const TKtvString<char>& strChannel)
    : m_strChannel(strChannel)
{
}

// The returned names are compared with the texts in a rule's "channels", so they must stay the
// same as those used there.
TKtvString<char> CKtvPokerPromoEligibilityTable::ChannelOfOSType(int nOSType)
{
    switch (nOSType) {
    case 3:
    case 4:
    case 7:
        return "mobile";
    case 5:
        return "web";
    default:
        return "desktop";
    }
}

// The pointer leads into the map, so callers hold the lock for as long as they use it.
const CKtvPokerPromoEligibilityTable::Record*
CKtvPokerPromoEligibilityTable::FindRecord(const TKtvString<char>& strPromoId) const
{
    const auto it = m_mapRecords.find(strPromoId);
    return it == m_mapRecords.end() ? nullptr : &it->second;
}

// A filled positive list decides alone and the excluded list is then ignored. With X allowed and X
// excluded, X passes and Z does not; with just X excluded, Z passes and X does not; with both
// lists empty everything passes.
bool CKtvPokerPromoEligibilityTable::IsAllowedBy(const Texts& vecPositive, const Texts& vecExcluded,
                                                 const TKtvString<char>& strValue)
{
    if (!vecPositive.empty())
        return Contains(vecPositive, strValue);
    if (!vecExcluded.empty())
        return !Contains(vecExcluded, strValue);
    return true;
}

bool CKtvPokerPromoEligibilityTable::IsPromotionActive(const TKtvString<char>& strPromoId, ePokerTableTypes eKind,
                                                       uint64_t nGameId)
{
    // A question without a game kind is answered yes before any rule is looked up, so not even the
    // channel can refuse it.
    if (eKind == POKER_TABLE_TYPE_NONE)
        return true;
    Lock lock(m_mutex);
    const Record* pRecord = FindRecord(strPromoId);
    if (!pRecord)
        return true;
    if (!pRecord->m_bAvailableOnChannel)
        return false;
    const auto it = pRecord->m_mapGameIds.find(eKind);
    // A rule that names no kinds at all refuses each kind here, whereas a promotion without a rule
    // was allowed above.
    if (it == pRecord->m_mapGameIds.end())
        return false;
    const std::vector<uint32_t>& vecIds = it->second;
    // Ids are stored in 32 bits, so just the low half of the game id is compared: 4294967303
    // matches a stored 7.
    return vecIds.empty() ||
           std::find(vecIds.begin(), vecIds.end(), static_cast<uint32_t>(nGameId & 0xffffffffu)) != vecIds.end();
}

bool CKtvPokerPromoEligibilityTable::IsPromotionActiveByJurisdiction(const TKtvString<char>& strPromoId,
                                                                     const TKtvString<char>& strJurisdiction)
{
    Lock lock(m_mutex);
    const Record* pRecord = FindRecord(strPromoId);
    return !pRecord || IsAllowedBy(pRecord->m_vecJurisdictions, pRecord->m_vecExcludedJurisdictions, strJurisdiction);
}

bool CKtvPokerPromoEligibilityTable::IsPromotionActiveByCountry(const TKtvString<char>& strPromoId,
                                                                const TKtvString<char>& strCountry)
{
    Lock lock(m_mutex);
    const Record* pRecord = FindRecord(strPromoId);
    return !pRecord || IsAllowedBy(pRecord->m_vecCountries, pRecord->m_vecExcludedCountries, strCountry);
}

// 0 stands for no record as well as for a start of 0 in the rule; the promotion tables then keep
// the start they have.
uint64_t CKtvPokerPromoEligibilityTable::GetPromotionStartTime(const TKtvString<char>& strPromoId)
{
    Lock lock(m_mutex);
    const Record* pRecord = FindRecord(strPromoId);
    return pRecord ? pRecord->m_ullStart : 0;
}

uint64_t CKtvPokerPromoEligibilityTable::GetPromotionFinishTime(const TKtvString<char>& strPromoId)
{
    Lock lock(m_mutex);
    const Record* pRecord = FindRecord(strPromoId);
    return pRecord ? pRecord->m_ullStop : 0;
}

// The caller gets no share in the record: the pointer can dangle once Parse replaces the promotion
// or Reset drops it. Code that may run beside those calls should use GetPromotionOriginalRecord.
const CKtvVariant* CKtvPokerPromoEligibilityTable::GetPromotionOriginalRecordPointer(const TKtvString<char>& strPromoId)
{
    Lock lock(m_mutex);
    const Record* pRecord = FindRecord(strPromoId);
    return pRecord ? pRecord->m_spRecord.get() : nullptr;
}

// The returned pointer shares ownership, so the record outlives a Parse or Reset that happens
// while the caller reads it.
std::shared_ptr<const CKtvVariant>
CKtvPokerPromoEligibilityTable::GetPromotionOriginalRecord(const TKtvString<char>& strPromoId)
{
    Lock lock(m_mutex);
    const Record* pRecord = FindRecord(strPromoId);
    return pRecord ? pRecord->m_spRecord : nullptr;
}

// This is the priority from the rule itself; CKtvPokerDBPromotionBaseTable takes its own from the
// token's "promopriority" instead.
int32_t CKtvPokerPromoEligibilityTable::GetPromoPriority(const TKtvString<char>& strPromoId)
{
    Lock lock(m_mutex);
    const Record* pRecord = FindRecord(strPromoId);
    return pRecord ? pRecord->m_nPriority : IKtvPokerDBPromotionTable::DEFAULT_PROMOTION_PRIORITY;
}

int32_t CKtvPokerPromoEligibilityTable::GetPromoDynamicActivationStatus(const TKtvString<char>& strPromoId)
{
    Lock lock(m_mutex);
    const Record* pRecord = FindRecord(strPromoId);
    return pRecord ? pRecord->m_nDynamicActivationStatus : 0;
}

// An unknown promotion gives false here and in IsNonMonetaryMarketsOnly, so a false from one does
// not imply a true from the other.
bool CKtvPokerPromoEligibilityTable::IsMonetaryMarketsOnly(const TKtvString<char>& strPromoId)
{
    Lock lock(m_mutex);
    const Record* pRecord = FindRecord(strPromoId);
    return pRecord && pRecord->m_bMonetaryMarketsOnly;
}

bool CKtvPokerPromoEligibilityTable::IsNonMonetaryMarketsOnly(const TKtvString<char>& strPromoId)
{
    Lock lock(m_mutex);
    const Record* pRecord = FindRecord(strPromoId);
    return pRecord && pRecord->m_bNonMonetaryMarketsOnly;
}

// No channels listed means every channel. Once the list has an element, one of them must equal
// this table's channel; elements that are not scalars are passed over.
bool CKtvPokerPromoEligibilityTable::GetAvailabilityByChannelId(const CKtvVariant& rule)
{
    const CKtvVariant* pChannels = dbread::Find(rule, "channels");
    if (dbread::VectorSize(pChannels) == 0)
        return true;
    for (const CKtvVariant::VariantPtr& spChannel : pChannels->AsVector()) {
        if (dbread::IsScalar(spChannel.get()) && dbread::String(spChannel.get()) == m_strChannel)
            return true;
    }
    return false;
}

CKtvPokerPromoEligibilityTable::Record
CKtvPokerPromoEligibilityTable::BuildRecord(const std::shared_ptr<CKtvVariant>& spRule)
{
    Record record;
    // Parse stores this default record too, so a null rule still replaces the promotion's earlier
    // one.
    if (!spRule)
        return record;
    // A rule that is not a map reads as an empty one: the defaults.
    const CKtvVariant& rule = *spRule;
    // The plain "excluded" belongs to the jurisdictions; the countries have their own key.
    ReadTexts(rule, "jurisdictions", record.m_vecJurisdictions);
    ReadTexts(rule, "excluded", record.m_vecExcludedJurisdictions);
    ReadTexts(rule, "countries", record.m_vecCountries);
    ReadTexts(rule, "excludedcountries", record.m_vecExcludedCountries);
    record.m_ullStart = dbread::UInt64(dbread::Find(rule, "start"));
    record.m_ullStop = dbread::UInt64(dbread::Find(rule, "stop"));
    if (dbread::Find(rule, "channels"))
        record.m_bAvailableOnChannel = GetAvailabilityByChannelId(rule);
    ReadKinds(rule, record.m_mapGameIds);
    record.m_nPriority = dbread::Int(dbread::Find(rule, "priority"), IKtvPokerDBPromotionTable::DEFAULT_PROMOTION_PRIORITY);
    if (const CKtvVariant* pStatus = dbread::Find(rule, "dynamicActivationValue"); dbread::IsScalar(pStatus)) {
        const int32_t nStatus = dbread::Int(pStatus);
        // 1 (opt-in needed) is not the rules' to give.
        if (nStatus == IKtvPokerDBPromotionTable::PROMO_DYNAMIC_ACTIVATION_NOT_NEEDED ||
            nStatus == IKtvPokerDBPromotionTable::PROMO_DYNAMIC_ACTIVATION_BONUSES_OFF ||
            nStatus == IKtvPokerDBPromotionTable::PROMO_DYNAMIC_ACTIVATION_NEW_BONUSES_BLOCKED)
            record.m_nDynamicActivationStatus = nStatus;
    }
    record.m_bMonetaryMarketsOnly = dbread::Bool(dbread::Find(rule, "monetaryMarketsOnly"));
    record.m_bNonMonetaryMarketsOnly = dbread::Bool(dbread::Find(rule, "nonMonetaryMarketsOnly"));
    // Shared, not copied (stored values are never changed in place, they are replaced): the record keeps the map
    // alive after the token data or configuration let go of it.
    record.m_spRecord = spRule;
    return record;
}

bool CKtvPokerPromoEligibilityTable::Parse(const CKtvVariant& rules)
{
    // Empty or unreadable rules leave the stored records in place; to clear them, call Reset.
    if (!dbread::IsMap(&rules) || rules.AsMap().empty())
        return false;
    // Built outside the lock, then stored in one go: a reader never sees a half-parsed set.
    std::vector<std::pair<TKtvString<char>, Record>> vecParsed;
    vecParsed.reserve(rules.AsMap().size());
    for (const auto& [strId, spRule] : rules.AsMap())
        vecParsed.emplace_back(strId, BuildRecord(spRule));
    Lock lock(m_mutex);
    // Merges by id: with A and B stored, rules for B and C leave A as it was, replace B whole and
    // add C.
    for (auto& [strId, record] : vecParsed)
        m_mapRecords.insert_or_assign(strId, std::move(record));
    return true;
}

void CKtvPokerPromoEligibilityTable::Reset()
{
    // Declared before the lock, so it is destroyed after the lock is released: readers wait for
    // the swap but not for the records to be freed.
    std::map<TKtvString<char>, Record> dropped;
    Lock lock(m_mutex);
    dropped.swap(m_mapRecords);
}

size_t CKtvPokerPromoEligibilityTable::GetRecordCount()
{
    Lock lock(m_mutex);
    return m_mapRecords.size();
}

} // namespace ktvpokerlib
