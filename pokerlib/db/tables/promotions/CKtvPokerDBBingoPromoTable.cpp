/*
 * Holds the bingo promotion's tiers and the player's board history, fed by two server messages.
 * UpdatePromo fixes the period, then applies board definitions and then play progress to
 * m_vecTiers; UpdateHistory replaces the history whole and needs a known period first. Tiers are
 * addressed by their position in the server's arrays, so definitions and progress must agree on
 * order. Getters look a tier up under m_mutex and copy the answer out, and both updates broadcast
 * after releasing it.
 */
#include "pokerlib/db/tables/promotions/CKtvPokerDBBingoPromoTable.h"

#include <algorithm>

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using Texts = std::vector<TKtvString<char>>;

// The array under the key, or null when it is absent or of another kind.
const CKtvVariant* FindArray(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return dbread::IsVector(pValue) ? pValue : nullptr;
}

// The argument must already be known to be an array, as FindArray ensures. Each element yields one
// text, so board cards keep their positions.
Texts ReadTexts(const CKtvVariant& list)
{
    Texts vecTexts;
    vecTexts.reserve(list.AsVector().size());
    for (const CKtvVariant::VariantPtr& spItem : list.AsVector())
        vecTexts.push_back(dbread::String(spItem.get()));
    return vecTexts;
}

std::vector<uint32_t> ReadIds(const CKtvVariant& list)
{
    std::vector<uint32_t> vecIds;
    vecIds.reserve(list.AsVector().size());
    for (const CKtvVariant::VariantPtr& spItem : list.AsVector())
        vecIds.push_back(dbread::UInt(spItem.get()));
    return vecIds;
}

// Masks hold board positions 0 to 30 only.
int32_t ReadMask(const CKtvVariant* pValue)
{
    return dbread::Int(pValue) & IKtvPokerBingoPromoTable::MASK_BITS;
}

// One prize per element that has "type".
std::vector<IKtvPokerBingoPromoTable::SBingoPromoPrizeData> ReadPrizes(const CKtvVariant* pList)
{
    std::vector<IKtvPokerBingoPromoTable::SBingoPromoPrizeData> vecPrizes;
    if (!dbread::IsVector(pList))
        return vecPrizes;
    for (const CKtvVariant::VariantPtr& spItem : pList->AsVector()) {
        // A null element gives a null type and is skipped, which is what makes the later
        // dereferences of spItem valid.
        const CKtvVariant* pType = spItem ? dbread::Find(*spItem, "type") : nullptr;
        if (!pType)
            continue;
        IKtvPokerBingoPromoTable::SBingoPromoPrizeData prize;
        prize.m_nType = dbread::Int(pType);
        prize.m_llValue = dbread::Int64(dbread::Find(*spItem, "value"));
        // A prize without "count" counts once: {"type": 2, "value": 500} is read as type 2, value
        // 500, count 1.
        prize.m_nCount = dbread::Int(dbread::Find(*spItem, "count"), 1);
        vecPrizes.push_back(prize);
    }
    return vecPrizes;
}

// Leaves the target alone when the key is missing or not a scalar, so partial messages keep
// earlier values.
void SetIfPresent(const CKtvVariant& map, const char* pszKey, int32_t& nOut)
{
    if (const CKtvVariant* pValue = dbread::Find(map, pszKey); dbread::IsScalar(pValue))
        nOut = dbread::Int(pValue);
}

} // namespace

// m_mutex is constructed after the base, so the base constructor may keep the reference but must
// not lock it.
CKtvPokerDBBingoPromoTable::CKtvPokerDBBingoPromoTable(IKtvPokerAppDB* pOwner)
    : CKtvPokerDBPromotionBaseTable(pOwner, m_mutex, PROMO_SERVER_ID)
{
}

// Stored atomically because UpdateHistory reads the id without holding m_mutex.
void CKtvPokerDBBingoPromoTable::SetBroadcastHistoryUpdateMessageId(int nId) { m_nBroadcastHistoryId.store(nId); }

void CKtvPokerDBBingoPromoTable::Reset()
{
    // Declared before the lock, so they are destroyed after it is released and the old tiers and
    // records are freed outside it. Records lent to readers live on through their shared pointers.
    std::vector<Tier> vecTiers;
    std::vector<std::shared_ptr<const SBingoPromoHistoryRecord>> vecHistory;
    Lock lock(m_mutex);
    CKtvPokerDBPromotionBaseTable::Reset();
    vecTiers.swap(m_vecTiers);
    vecHistory.swap(m_vecHistory);
}

bool CKtvPokerDBBingoPromoTable::Update(const CKtvVariant& payload, const TKtvString<char>& strTag)
{
    if (strTag == "bingopromo")
        return UpdatePromo(payload);
    if (strTag == "getbingopromohistory")
        return UpdateHistory(payload);
    return false;
}

// Returns whether a usable period is in place; the caller holds the lock. A bound that is already
// set is kept and the message's value for it is not read. If an unset bound is missing from the
// message, nothing is stored.
bool CKtvPokerDBBingoPromoTable::TakePeriod(const CKtvVariant& payload)
{
    uint64_t ullStart = GetPeriodStart();
    uint64_t ullEnd = GetPeriodEnd();
    if (ullStart == 0) {
        const CKtvVariant* pStart = dbread::Find(payload, "startingTime");
        if (!pStart)
            return false;
        ullStart = dbread::UInt64(pStart);
    }
    if (ullEnd == 0) {
        const CKtvVariant* pEnd = dbread::Find(payload, "endingTime");
        if (!pEnd)
            return false;
        ullEnd = dbread::UInt64(pEnd);
    }
    // A reversed period is cleared instead of kept, so a later message can supply both bounds
    // again: 500 to 400 becomes (0, 0). Until then UpdateHistory refuses its data too.
    if (ullStart > ullEnd) {
        SetPeriod(0, 0);
        return false;
    }
    SetPeriod(ullStart, ullEnd);
    return true;
}

// Loads a new board into a tier. Apart from the id and the patterns, a field missing from the
// element keeps the value of the previous board. Play progress is not touched here; ApplyProgress
// writes it.
void CKtvPokerDBBingoPromoTable::FillBoard(Tier& tier, const CKtvVariant& element)
{
    tier.m_ullBoardId = dbread::UInt64(dbread::Find(element, "boardId"));
    SetIfPresent(element, "maxhands", tier.m_nMaxHands);
    SetIfPresent(element, "dailycap", tier.m_nDailyCap);
    if (const CKtvVariant* pBoard = FindArray(element, "board"))
        tier.m_vecBoard = ReadTexts(*pBoard);
    // Cleared before the lookup, so a board sent without patterns does not inherit the masks and
    // prizes of the one before.
    tier.m_vecPatterns.clear();
    if (const CKtvVariant* pPatterns = FindArray(element, "patterns")) {
        for (const CKtvVariant::VariantPtr& spItem : pPatterns->AsVector()) {
            const CKtvVariant* pMask = spItem ? dbread::Find(*spItem, "pattern") : nullptr;
            // Elements without a mask are left out, so the pattern index used by the getters
            // counts accepted patterns, not array positions.
            if (!pMask)
                continue;
            tier.m_vecPatterns.push_back({ReadMask(pMask), ReadPrizes(dbread::Find(*spItem, "prize"))});
        }
    }
    // Pairs each key with the Tier member it fills, so one loop serves the three id lists;
    // "mtttags" holds texts and is read separately.
    const std::pair<const char*, std::vector<uint32_t> Tier::*> lists[] = {{"zentrixs", &Tier::m_vecZentrixIds},
                                                                          {"cashgames", &Tier::m_vecCashGameIds},
                                                                          {"sngs", &Tier::m_vecSngIds}};
    for (const auto& [pszKey, pList] : lists) {
        if (const CKtvVariant* pIds = FindArray(element, pszKey))
            tier.*pList = ReadIds(*pIds);
    }
    if (const CKtvVariant* pTags = FindArray(element, "mtttags"))
        tier.m_vecMttTags = ReadTexts(*pTags);
}

bool CKtvPokerDBBingoPromoTable::ApplyTiers(const CKtvVariant& payload)
{
    const CKtvVariant* pTiers = FindArray(payload, "tiers");
    if (!pTiers)
        return false;
    const CKtvVariant::VariantVector& vecElements = pTiers->AsVector();
    // A changed tier count changes what readers see, so it is announced too.
    bool bChanged = vecElements.size() != m_vecTiers.size();
    // Tiers that remain keep their contents, new ones start with defaults and surplus ones are
    // dropped: with three stored and two sent, the third goes and the change is reported.
    m_vecTiers.resize(vecElements.size());
    for (size_t i = 0; i < vecElements.size(); ++i) {
        const CKtvVariant* pElement = vecElements[i].get();
        const CKtvVariant* pBoardId = pElement ? dbread::Find(*pElement, "boardId") : nullptr;
        // The board id decides whether an element is read at all. If it equals the stored one, the
        // tier is skipped, so resending the same boards causes no announcement.
        if (!pBoardId || dbread::UInt64(pBoardId) == m_vecTiers[i].m_ullBoardId)
            continue;
        FillBoard(m_vecTiers[i], *pElement);
        bChanged = true;
    }
    return bChanged;
}

bool CKtvPokerDBBingoPromoTable::ApplyProgress(const CKtvVariant& payload)
{
    const CKtvVariant* pUpdate = dbread::Find(payload, "update");
    const CKtvVariant* pTiers = pUpdate ? FindArray(*pUpdate, "tiers") : nullptr;
    // More elements than tiers would index past m_vecTiers, so such an update is refused whole.
    // Fewer are fine: two elements with three tiers update tiers 0 and 1 and leave tier 2 as it
    // was.
    if (m_vecTiers.empty() || !pTiers || pTiers->AsVector().empty() || pTiers->AsVector().size() > m_vecTiers.size())
        return false;
    const CKtvVariant::VariantVector& vecElements = pTiers->AsVector();
    for (size_t j = 0; j < vecElements.size(); ++j) {
        if (!vecElements[j])
            continue;
        const CKtvVariant& element = *vecElements[j];
        Tier& tier = m_vecTiers[j];
        SetIfPresent(element, "activeBoard", tier.m_nActiveBoard);
        SetIfPresent(element, "handsPlayed", tier.m_nHandsPlayed);
        if (const CKtvVariant* pCollected = dbread::Find(element, "collectedCards"); dbread::IsScalar(pCollected))
            tier.m_nCollectedCards = ReadMask(pCollected);
        if (const CKtvVariant* pTime = dbread::Find(element, "timestamp"); dbread::IsScalar(pTime))
            tier.m_ullTimestamp = dbread::UInt64(pTime);
    }
    // True means the list was accepted, not that a value differs, so repeated identical progress
    // is announced again.
    return true;
}

bool CKtvPokerDBBingoPromoTable::UpdatePromo(const CKtvVariant& payload)
{
    bool bChanged = false;
    {
        // The period is fixed under the lock too: window threads compute the cached status under it.
        Lock lock(m_mutex);
        if (!TakePeriod(payload))
            return false;
        // Tiers come first, so progress in the same message can land on boards it has just
        // defined.
        bChanged = ApplyTiers(payload);
        // ApplyProgress stands on the left of || so that it runs even when the tiers have already
        // changed; swapped, short-circuiting would drop the progress.
        bChanged = ApplyProgress(payload) || bChanged;
    }
    if (bChanged)
        CKtvPokerDBAnnouncer::Broadcast(GetBroadcastUpdateMessageId());
    return bChanged;
}

bool CKtvPokerDBBingoPromoTable::UpdateHistory(const CKtvVariant& payload)
{
    const CKtvVariant* pBoards = FindArray(payload, "boards");
    // An early exit that saves parsing; it is repeated under the lock below because the parsing
    // runs without it.
    if (GetPeriodStart() == 0 || GetPeriodEnd() == 0 || !pBoards)
        return false;
    std::vector<std::shared_ptr<const SBingoPromoHistoryRecord>> vecHistory;
    vecHistory.reserve(pBoards->AsVector().size());
    for (const CKtvVariant::VariantPtr& spItem : pBoards->AsVector()) {
        // Each element gives a record, a null one with default fields, so the record count equals
        // the number of boards sent.
        auto spRecord = std::make_shared<SBingoPromoHistoryRecord>();
        if (spItem) {
            const CKtvVariant& item = *spItem;
            spRecord->m_nTier = dbread::Int(dbread::Find(item, "tier"));
            spRecord->m_ullTimestamp = dbread::UInt64(dbread::Find(item, "timestamp"));
            spRecord->m_nCollectedCards = ReadMask(dbread::Find(item, "collectedCards"));
            if (const CKtvVariant* pBoard = FindArray(item, "board"))
                spRecord->m_vecBoard = ReadTexts(*pBoard);
            spRecord->m_vecPrizesWon = ReadPrizes(dbread::Find(item, "prizesWon"));
            spRecord->m_bExpired = dbread::Bool(dbread::Find(item, "expired"));
        }
        // From here the record is held as const; readers can share it without a lock because
        // nothing here writes to it again.
        vecHistory.push_back(std::move(spRecord));
    }
    {
        Lock lock(m_mutex);
        // A reset since the check above cleared the period: the answer belongs to the previous login.
        if (GetPeriodStart() == 0 || GetPeriodEnd() == 0)
            return false;
        // The previous history ends up in the local vector and is released when the function
        // returns, after the lock has gone.
        vecHistory.swap(m_vecHistory);
    }
    CKtvPokerDBAnnouncer::Broadcast(m_nBroadcastHistoryId.load());
    return true;
}

// The pointer leads into m_vecTiers, which an update may resize, so callers must hold the lock for
// as long as they use it. Null stands for an index out of range, negative ones included.
const CKtvPokerDBBingoPromoTable::Tier* CKtvPokerDBBingoPromoTable::TierAt(int nTier) const
{
    return nTier >= 0 && static_cast<size_t>(nTier) < m_vecTiers.size() ? &m_vecTiers[static_cast<size_t>(nTier)]
                                                                        : nullptr;
}

// Bound by the same locking rule as TierAt; null if either the tier or the pattern does not exist.
const CKtvPokerDBBingoPromoTable::Pattern* CKtvPokerDBBingoPromoTable::PatternAt(int nTier, int nPattern) const
{
    const Tier* pTier = TierAt(nTier);
    if (!pTier || nPattern < 0 || static_cast<size_t>(nPattern) >= pTier->m_vecPatterns.size())
        return nullptr;
    return &pTier->m_vecPatterns[static_cast<size_t>(nPattern)];
}

int CKtvPokerDBBingoPromoTable::GetTiersCount()
{
    Lock lock(m_mutex);
    return static_cast<int>(m_vecTiers.size());
}

bool CKtvPokerDBBingoPromoTable::IsTierAvailable(int nTier)
{
    Lock lock(m_mutex);
    const Tier* pTier = TierAt(nTier);
    // A tier can exist without a board, and id 0 marks that case.
    return pTier && pTier->m_ullBoardId != 0;
}

// Shared search behind the three id getters; pList selects which list of each tier is searched. A
// game listed in several tiers belongs to the lowest, and -1 means none lists it.
int CKtvPokerDBBingoPromoTable::FirstTierWith(std::vector<uint32_t> Tier::*pList, uint32_t nGameId)
{
    Lock lock(m_mutex);
    for (size_t i = 0; i < m_vecTiers.size(); ++i) {
        const std::vector<uint32_t>& vecIds = m_vecTiers[i].*pList;
        if (std::find(vecIds.begin(), vecIds.end(), nGameId) != vecIds.end())
            return static_cast<int>(i);
    }
    return -1;
}

int CKtvPokerDBBingoPromoTable::GetTierForZentrix(uint32_t nGameId)
{
    return FirstTierWith(&Tier::m_vecZentrixIds, nGameId);
}

int CKtvPokerDBBingoPromoTable::GetTierForCashGame(uint32_t nGameId)
{
    return FirstTierWith(&Tier::m_vecCashGameIds, nGameId);
}

int CKtvPokerDBBingoPromoTable::GetTierForSNG(uint32_t nGameId) { return FirstTierWith(&Tier::m_vecSngIds, nGameId); }

int CKtvPokerDBBingoPromoTable::GetTierForMTTbyTags(const Tags& vecTags)
{
    // The wanted tags are turned into texts before locking, which keeps the locked part down to
    // the search. Elements that are not scalars are dropped.
    Texts vecWanted;
    for (const std::shared_ptr<CKtvVariant>& spTag : vecTags) {
        if (dbread::IsScalar(spTag.get()))
            vecWanted.push_back(dbread::String(spTag.get()));
    }
    Lock lock(m_mutex);
    // Tiers form the outer loop, so the lowest matching tier wins whatever the order of the tags:
    // with tier 0 tagged "a" and tier 1 tagged "b", asking for {"b", "a"} gives 0.
    for (size_t i = 0; i < m_vecTiers.size(); ++i) {
        const Texts& vecTierTags = m_vecTiers[i].m_vecMttTags;
        for (const TKtvString<char>& strTag : vecWanted) {
            if (std::find(vecTierTags.begin(), vecTierTags.end(), strTag) != vecTierTags.end())
                return static_cast<int>(i);
        }
    }
    return -1;
}

uint64_t CKtvPokerDBBingoPromoTable::GetCurrentBoardId(int nTier)
{
    Lock lock(m_mutex);
    const Tier* pTier = TierAt(nTier);
    return pTier ? pTier->m_ullBoardId : 0;
}

bool CKtvPokerDBBingoPromoTable::GetCurrentBoardPokerCards(int nTier, std::vector<TKtvString<char>>& vecOut)
{
    Lock lock(m_mutex);
    const Tier* pTier = TierAt(nTier);
    if (!pTier)
        return false;
    // Replaces the caller's vector rather than appending to it; on false it is left untouched.
    vecOut = pTier->m_vecBoard;
    return true;
}

int32_t CKtvPokerDBBingoPromoTable::GetCollectedCardsValue(int nTier)
{
    Lock lock(m_mutex);
    const Tier* pTier = TierAt(nTier);
    return pTier ? pTier->m_nCollectedCards : 0;
}

int32_t CKtvPokerDBBingoPromoTable::GetHandsLeftCount(int nTier)
{
    Lock lock(m_mutex);
    // With 100 hands allowed and 30 played the answer is 70. It goes negative once more were
    // played than allowed, so -1 can mean one hand too many as well as a missing tier.
    const Tier* pTier = TierAt(nTier);
    // Wrapping difference: hostile counts must not be undefined behaviour.
    return pTier ? static_cast<int32_t>(static_cast<uint32_t>(pTier->m_nMaxHands) -
                                        static_cast<uint32_t>(pTier->m_nHandsPlayed))
                 : -1;
}

std::pair<int32_t, int32_t> CKtvPokerDBBingoPromoTable::GetDailyCapValue(int nTier)
{
    Lock lock(m_mutex);
    const Tier* pTier = TierAt(nTier);
    // The pair is the active board number followed by the daily cap, not a cap range; a missing
    // tier gives (0, 0).
    return pTier ? std::make_pair(pTier->m_nActiveBoard, pTier->m_nDailyCap) : std::make_pair(0, 0);
}

int CKtvPokerDBBingoPromoTable::GetPrizePatternsCount(int nTier)
{
    Lock lock(m_mutex);
    const Tier* pTier = TierAt(nTier);
    return pTier ? static_cast<int>(pTier->m_vecPatterns.size()) : 0;
}

int CKtvPokerDBBingoPromoTable::GetPrizePatternPrizesCount(int nTier, int nPattern)
{
    Lock lock(m_mutex);
    const Pattern* pPattern = PatternAt(nTier, nPattern);
    return pPattern ? static_cast<int>(pPattern->m_vecPrizes.size()) : 0;
}

int32_t CKtvPokerDBBingoPromoTable::GetPrizePatternMask(int nTier, int nPattern)
{
    Lock lock(m_mutex);
    const Pattern* pPattern = PatternAt(nTier, nPattern);
    return pPattern ? pPattern->m_nPattern : 0;
}

bool CKtvPokerDBBingoPromoTable::GetPrizePatternPrizeData(int nTier, int nPattern, int nPrize,
                                                          SBingoPromoPrizeData& out)
{
    Lock lock(m_mutex);
    const Pattern* pPattern = PatternAt(nTier, nPattern);
    // All three indexes must be valid before anything is copied, so out keeps its old content on
    // false.
    if (!pPattern || nPrize < 0 || static_cast<size_t>(nPrize) >= pPattern->m_vecPrizes.size())
        return false;
    out = pPattern->m_vecPrizes[static_cast<size_t>(nPrize)];
    return true;
}

int CKtvPokerDBBingoPromoTable::GetHistoryRecordsCount()
{
    Lock lock(m_mutex);
    return static_cast<int>(m_vecHistory.size());
}

// The shared record stays valid for the caller after a reset or a newer history has replaced the
// list. An index out of range gives null.
std::shared_ptr<const IKtvPokerBingoPromoTable::SBingoPromoHistoryRecord>
CKtvPokerDBBingoPromoTable::GetHistoryRecord(int nIndex)
{
    Lock lock(m_mutex);
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecHistory.size())
        return nullptr;
    return m_vecHistory[static_cast<size_t>(nIndex)];
}

uint32_t CKtvPokerDBBingoPromoTable::GetFirstEligibleZentrixGameId(int nTier)
{
    Lock lock(m_mutex);
    const Tier* pTier = TierAt(nTier);
    // Takes the first id in the order the server sent; 0 covers both a missing tier and an empty
    // list.
    return pTier && !pTier->m_vecZentrixIds.empty() ? pTier->m_vecZentrixIds.front() : 0;
}

uint32_t CKtvPokerDBBingoPromoTable::GetFirstEligibleCashGameId(int nTier)
{
    Lock lock(m_mutex);
    const Tier* pTier = TierAt(nTier);
    return pTier && !pTier->m_vecCashGameIds.empty() ? pTier->m_vecCashGameIds.front() : 0;
}

bool CKtvPokerDBBingoPromoTable::GetFirstEligibleMttTag(int nTier, TKtvString<char>& strOut)
{
    Lock lock(m_mutex);
    const Tier* pTier = TierAt(nTier);
    // Reports absence through the return value instead of a reserved text, and strOut is then left
    // unchanged.
    if (!pTier || pTier->m_vecMttTags.empty())
        return false;
    strOut = pTier->m_vecMttTags.front();
    return true;
}

} // namespace ktvpokerlib
