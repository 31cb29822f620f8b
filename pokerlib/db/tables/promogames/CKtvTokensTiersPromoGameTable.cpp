/*
 * Parses the server messages of one campaign into per-tier vectors and decides from them whether
 * the campaign can be shown and is active. Update picks a parser by message kind; the parsers may
 * run in any order, so each checks its element count against the tiers if those are already known.
 * A message may carry just some fields, and the rest keep their stored values. Each parser ends in
 * AreDataCompleted, whose answer tells the container whether to announce the campaign. The state
 * is guarded by m_mutex, which must be recursive because AreDataCompleted locks it again under
 * Update.
 */
#include "pokerlib/db/tables/promogames/CKtvTokensTiersPromoGameTable.h"

#include <string_view>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;
using TIntPair = IKtvTokensTiersPromoGameTable::TIntPair;

namespace {

// Ties a key inside a "progressStates" element to the (table type, variant) pair that indexes
// m_mapProgress. "flops" and "vortan20" share the cash type and are kept apart by the variant
// alone, so each row needs its own pair.
struct SProgressKind {
    const char* pszKey;
    ePokerTableTypes eTableType;
    ePokerGameVariant eVariant;
};

constexpr SProgressKind PROGRESS_KINDS[] = {
    {"flops", POKER_TABLE_TYPE_CASH, POKER_GAME_VARIANT_DEFAULT},
    {"vortan20", POKER_TABLE_TYPE_CASH, POKER_GAME_VARIANT_LEVELLED_CASH},
    {"sngs", POKER_TABLE_TYPE_SNG, POKER_GAME_VARIANT_DEFAULT},
    {"zentrixs", POKER_TABLE_TYPE_ZENTRIX, POKER_GAME_VARIANT_DEFAULT},
};

// An unknown key gives POKER_TABLE_TYPE_NONE, which GetTierByGameId accepts for any requested
// table type.
int TierKeyTableType(std::string_view key)
{
    if (key == "cashgames")
        return POKER_TABLE_TYPE_CASH;
    if (key == "sngs")
        return POKER_TABLE_TYPE_SNG;
    if (key == "zentrixs")
        return POKER_TABLE_TYPE_ZENTRIX;
    return POKER_TABLE_TYPE_NONE;
}

// The scalar elements of an array as ints (other elements are skipped).
std::vector<int32_t> Ints(const CKtvVariant* pArray)
{
    std::vector<int32_t> vecOut;
    const size_t nSize = dbread::VectorSize(pArray);
    vecOut.reserve(nSize);
    // Skipped elements close up, so positions in the result can differ from those in the array:
    // [5, {}, 7] gives {5, 7}. That suits id lists, not data indexed by tier.
    for (size_t i = 0; i < nSize; ++i) {
        const CKtvVariant* pValue = dbread::At(*pArray, i);
        if (dbread::IsScalar(pValue))
            vecOut.push_back(dbread::Int(pValue));
    }
    return vecOut;
}

// [a, b, ...] as (a, b); false for anything shorter or not an array.
bool ReadPair(const CKtvVariant* pArray, TIntPair& out)
{
    // On false the out pair is untouched; UpdateCampaign relies on this to keep the earlier
    // progress when a key is missing.
    if (dbread::VectorSize(pArray) < 2)
        return false;
    out = {dbread::Int(dbread::At(*pArray, 0)), dbread::Int(dbread::At(*pArray, 1))};
    return true;
}

// Bounds-checked read that returns a copy, so the getters can hand the result out after their lock
// ends. The sign is tested before the cast, since a negative index would turn into a huge size_t.
template <typename T>
T ValueAt(const std::vector<T>& vec, int nIndex, T empty = T())
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= vec.size())
        return empty;
    return vec[static_cast<size_t>(nIndex)];
}

} // namespace

// The base is constructed before m_mutex, so its constructor may bind the reference but must not
// lock it.
CKtvTokensTiersPromoGameTable::CKtvTokensTiersPromoGameTable(IKtvPokerAppDB* pOwner,
                                                             const TKtvString<char>& strCampaignKey)
    : CKtvPokerDBPromotionBaseTable(pOwner, m_mutex, strCampaignKey)
{
}

uint64_t CKtvTokensTiersPromoGameTable::Now()
{
    // A negative clock value becomes 0 instead of wrapping to a huge unsigned time that would lie
    // past any window.
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    return nNow < 0 ? 0 : static_cast<uint64_t>(nNow);
}

bool CKtvTokensTiersPromoGameTable::IsActive()
{
    if (CKtvPokerDBPromotionBaseTable::IsActive())
        return true;
    Lock lock(m_mutex);
    // The clock is read once, so the phase test and the comparison with the active end judge the
    // same moment.
    const uint64_t ullNow = Now();
    if (!IsNonActivePhaseAt(ullNow))
        return false;
    // Before the token-earning phase the campaign is announced; after it, it stays while tokens can be spent.
    if (ullNow <= m_ullActiveEnd)
        return true;
    for (int32_t nTokens : m_vecTokens) {
        if (nTokens > 0)
            return true;
    }
    return false;
}

void CKtvTokensTiersPromoGameTable::Reset()
{
    CKtvPokerDBPromotionBaseTable::Reset();
    Lock lock(m_mutex);
    m_ullActiveStart = 0;
    m_ullActiveEnd = 0;
    m_strTheme.clear();
    m_vecTiers.clear();
    m_vecTokens.clear();
    m_vecEarned.clear();
    m_mapProgress.clear();
    m_customData = CKtvVariant();
    m_dailyAttempts = {0, 0};
    m_vecDailyAttemptsPerTier.clear();
    m_strCampaignId.clear();
    m_vecTierMissions.clear();
}

bool CKtvTokensTiersPromoGameTable::IsTierAvailable(int nTier)
{
    Lock lock(m_mutex);
    if (!m_vecTiers.empty())
        return !ValueAt(m_vecTiers, nTier).empty();
    return !ValueAt(m_vecTierMissions, nTier).empty();
}

int CKtvTokensTiersPromoGameTable::GetAvailableTiersCount()
{
    Lock lock(m_mutex);
    return static_cast<int>(!m_vecTiers.empty() ? m_vecTiers.size() : m_vecTierMissions.size());
}

int CKtvTokensTiersPromoGameTable::GetTierByGameId(int nGameId, ePokerTableTypes eTableType)
{
    Lock lock(m_mutex);
    const auto lists = [nGameId](const std::vector<int32_t>& vecIds) {
        for (int32_t nId : vecIds) {
            if (nId == nGameId)
                return true;
        }
        return false;
    };
    for (size_t nTier = 0; nTier < m_vecTiers.size(); ++nTier) {
        for (const auto& [nType, vecIds] : m_vecTiers[nTier]) {
            // Untyped matches go both ways: asking with NONE searches each list of the tier, and a
            // list stored under NONE answers for any type. If tier 1 holds {7} under NONE, asking
            // for game 7 as a sit-and-go gives 1. Tiers are scanned upwards, so the lowest match
            // wins.
            const bool bCounts = eTableType == POKER_TABLE_TYPE_NONE || nType == eTableType ||
                                 nType == POKER_TABLE_TYPE_NONE;
            if (bCounts && lists(vecIds))
                return static_cast<int>(nTier);
        }
    }
    return -1;
}

int CKtvTokensTiersPromoGameTable::GetAvailableTokensByTier(int nTier)
{
    Lock lock(m_mutex);
    return ValueAt(m_vecTokens, nTier);
}

TIntPair CKtvTokensTiersPromoGameTable::GetProgressForTableTypeByTier(ePokerTableTypes eTableType,
                                                                      ePokerGameVariant eVariant, int nTier)
{
    return GetProgressForTableTypeByTier(TGameKind{eTableType, eVariant}, nTier);
}

TIntPair CKtvTokensTiersPromoGameTable::GetProgressForTableTypeByTier(const TGameKind& kind, int nTier)
{
    Lock lock(m_mutex);
    const auto it = m_mapProgress.find(kind);
    if (it == m_mapProgress.end())
        return {0, 0};
    return ValueAt(it->second, nTier, TIntPair{0, 0});
}

TIntPair CKtvTokensTiersPromoGameTable::GetEarnedTokens(int nTier)
{
    Lock lock(m_mutex);
    return ValueAt(m_vecEarned, nTier, TIntPair{0, 0});
}

TKtvString<char> CKtvTokensTiersPromoGameTable::GetCampaignId()
{
    Lock lock(m_mutex);
    return m_strCampaignId;
}

std::vector<int> CKtvTokensTiersPromoGameTable::GetMissionIdsByTier(int nTier)
{
    Lock lock(m_mutex);
    const std::vector<int32_t> vecIds = ValueAt(m_vecTierMissions, nTier);
    return std::vector<int>(vecIds.begin(), vecIds.end());
}

uint64_t CKtvTokensTiersPromoGameTable::GetPromotionActivePhaseEndTime()
{
    Lock lock(m_mutex);
    return m_ullActiveEnd;
}

CKtvVariant CKtvTokensTiersPromoGameTable::GetCustomData()
{
    Lock lock(m_mutex);
    // Replaced whole by each update and never changed in place, so the shared elements stay as they were sent.
    return m_customData;
}

TIntPair CKtvTokensTiersPromoGameTable::GetDailyAttempts()
{
    Lock lock(m_mutex);
    return m_dailyAttempts;
}

TIntPair CKtvTokensTiersPromoGameTable::GetDailyAttemptsByTier(int nTier)
{
    Lock lock(m_mutex);
    return ValueAt(m_vecDailyAttemptsPerTier, nTier, TIntPair{0, 0});
}

TKtvString<char> CKtvTokensTiersPromoGameTable::GetTheme()
{
    Lock lock(m_mutex);
    return m_strTheme.empty() ? TKtvString<char>(DEFAULT_THEME) : m_strTheme;
}

bool CKtvTokensTiersPromoGameTable::Update(const CKtvVariant& data, const TKtvString<char>& strServerId)
{
    // The lock is taken here for the whole message; the Update* helpers and TakeTokens do not lock
    // and must be called with it held.
    Lock lock(m_mutex);
    const std::string_view kind(strServerId);
    if (kind == "promoInfo")
        return UpdatePromoInfo(data);
    if (kind == "campaignUpdate")
        return UpdateCampaign(data);
    if (kind == "promogameupdate")
        return UpdateTokens(data);
    return false;
}

bool CKtvTokensTiersPromoGameTable::UpdatePromoInfo(const CKtvVariant& data)
{
    const CKtvVariant* pTiers = dbread::Find(data, "tiers");
    if (dbread::IsVector(pTiers)) {
        // The new tiers are built aside and replace the old ones whole. If "tiers" is absent or
        // not an array, the stored tiers stay.
        std::vector<TTier> vecTiers;
        vecTiers.reserve(dbread::VectorSize(pTiers));
        for (size_t i = 0; i < dbread::VectorSize(pTiers); ++i) {
            const CKtvVariant* pTier = dbread::At(*pTiers, i);
            // The tier is added before its type is checked, so an unreadable element still takes
            // up its index and later tiers stay aligned with the token and progress arrays.
            TTier& tier = vecTiers.emplace_back();
            if (dbread::IsVector(pTier)) {
                tier[POKER_TABLE_TYPE_NONE] = Ints(pTier);
            } else if (dbread::IsMap(pTier)) {
                for (const auto& [strKey, spIds] : pTier->AsMap()) {
                    // Several unknown keys map to the same NONE list, so ids are appended; an
                    // assignment would lose those read before.
                    std::vector<int32_t>& vecIds = tier[TierKeyTableType(std::string_view(strKey))];
                    const std::vector<int32_t> vecRead = Ints(spIds.get());
                    vecIds.insert(vecIds.end(), vecRead.begin(), vecRead.end());
                }
            }
        }
        m_vecTiers = std::move(vecTiers);
    }
    // Starts from the stored window, so a message carrying one visible bound leaves the other as
    // it was.
    uint64_t ullStart = GetPeriodStart();
    uint64_t ullEnd = GetPeriodEnd();
    if (const CKtvVariant* pStart = dbread::Find(data, "visibleStartingTime"); dbread::IsScalar(pStart))
        ullStart = dbread::UInt64(pStart);
    if (const CKtvVariant* pEnd = dbread::Find(data, "visibleEndingTime"); dbread::IsScalar(pEnd))
        ullEnd = dbread::UInt64(pEnd);
    // The token-earning window is fixed by its first arrival until a reset.
    if (const CKtvVariant* pStart = dbread::Find(data, "startingTime"); m_ullActiveStart == 0 && dbread::IsScalar(pStart)) {
        // If no visible start is known, the earning start stands in for it: "startingTime" 200
        // alone gives a window starting at 200. A later 250 is then ignored, because
        // m_ullActiveStart is no longer 0. The end below works the same way.
        m_ullActiveStart = dbread::UInt64(pStart);
        if (ullStart == 0)
            ullStart = m_ullActiveStart;
    }
    if (const CKtvVariant* pEnd = dbread::Find(data, "endingTime"); m_ullActiveEnd == 0 && dbread::IsScalar(pEnd)) {
        m_ullActiveEnd = dbread::UInt64(pEnd);
        if (ullEnd == 0)
            ullEnd = m_ullActiveEnd;
    }
    SetPeriod(ullStart, ullEnd);
    if (const CKtvVariant* pTheme = dbread::Find(data, "theme"); pTheme && pTheme->GetType() == CKtvVariant::Type::STRING)
        m_strTheme = dbread::String(pTheme);
    return AreDataCompleted();
}

bool CKtvTokensTiersPromoGameTable::UpdateCampaign(const CKtvVariant& data)
{
    // Records whether a recognised part was taken; a message with none returns false even for a
    // complete campaign, so it causes no announcement. A non-empty "tiersMissions" counts by
    // itself through its own return below.
    bool bTook = false;
    const CKtvVariant* pStates = dbread::Find(data, "progressStates");
    const size_t nStates = dbread::VectorSize(pStates);
    // With tiers known, the state count must equal theirs: two states for three tiers are ignored,
    // though the other parts of the message still apply. Before the tiers arrive any count is
    // accepted.
    if (dbread::IsVector(pStates) && (m_vecTiers.empty() || m_vecTiers.size() == nStates)) {
        bTook = true;
        m_vecEarned.resize(nStates, TIntPair{0, 0});
        // Creates an entry for each kind, even those not sent. The indexing by tier below needs
        // these sizes, and AreDataCompleted reads a non-empty map as a sign that progress has
        // arrived.
        for (const SProgressKind& kind : PROGRESS_KINDS)
            m_mapProgress[{kind.eTableType, kind.eVariant}].resize(nStates, TIntPair{0, 0});
        for (size_t i = 0; i < nStates; ++i) {
            const CKtvVariant* pState = dbread::At(*pStates, i);
            if (!pState)
                continue;
            // resize kept the earlier pairs and ReadPair leaves its target alone on failure, so a
            // state lacking "paid" or a kind keeps the previous numbers for it.
            ReadPair(dbread::Find(*pState, "paid"), m_vecEarned[i]);
            for (const SProgressKind& kind : PROGRESS_KINDS)
                ReadPair(dbread::Find(*pState, kind.pszKey), m_mapProgress[{kind.eTableType, kind.eVariant}][i]);
        }
    }
    if (const CKtvVariant* pCustom = dbread::Find(data, "customData"); dbread::IsMap(pCustom)) {
        bTook = true;
        m_customData = *pCustom;
        if (const CKtvVariant* pDaily = dbread::Find(*pCustom, "dailyAttempts")) {
            // A present value that is not exactly a pair resets the attempts: [1, 3] gives (1, 3),
            // while [1, 3, 5] gives (0, 0). An absent key leaves them alone.
            m_dailyAttempts = {0, 0};
            if (dbread::VectorSize(pDaily) == 2)
                ReadPair(pDaily, m_dailyAttempts);
        }
        if (const CKtvVariant* pPerTier = dbread::Find(*pCustom, "dailyAttemptsPerTier"); dbread::IsVector(pPerTier)) {
            // Rebuilt from zeros on each arrival; a malformed entry stays (0, 0) but keeps its
            // tier's place.
            m_vecDailyAttemptsPerTier.assign(dbread::VectorSize(pPerTier), TIntPair{0, 0});
            for (size_t i = 0; i < m_vecDailyAttemptsPerTier.size(); ++i) {
                const CKtvVariant* pPair = dbread::At(*pPerTier, i);
                if (dbread::VectorSize(pPair) == 2)
                    ReadPair(pPair, m_vecDailyAttemptsPerTier[i]);
            }
        }
    }
    if (const CKtvVariant* pId = dbread::Find(data, "campaignId"); pId && pId->GetType() == CKtvVariant::Type::STRING) {
        bTook = true;
        m_strCampaignId = dbread::String(pId);
    }
    const CKtvVariant* pMissions = dbread::Find(data, "tiersMissions");
    if (const size_t nTiers = dbread::VectorSize(pMissions); nTiers > 0) {
        // Missions merge tier by tier: a tier whose new list is empty or unreadable keeps its old
        // one. With {9} and {8} stored, [[1, 2], []] gives {1, 2} and {8}. Tiers beyond the new
        // count are dropped.
        m_vecTierMissions.resize(nTiers);
        for (size_t i = 0; i < nTiers; ++i) {
            std::vector<int32_t> vecIds = Ints(dbread::At(*pMissions, i));
            if (!vecIds.empty())
                m_vecTierMissions[i] = std::move(vecIds);
        }
        return AreDataCompleted();
    }
    return bTook && AreDataCompleted();
}

bool CKtvTokensTiersPromoGameTable::UpdateTokens(const CKtvVariant& data)
{
    const CKtvVariant* pTokens = dbread::Find(data, "tokensAvailable");
    const size_t nCount = dbread::VectorSize(pTokens);
    // An empty or missing array never clears the stored tokens, and a count that disagrees with
    // known tiers is refused whole.
    if (nCount == 0 || (!m_vecTiers.empty() && m_vecTiers.size() != nCount))
        return false;
    TakeTokens(*pTokens);
    return AreDataCompleted();
}

// Replaces the counts and passes their sum on as the promotion's progress: [2, 0, 3] gives 5. The
// caller has checked the array and holds the lock. The sum is 64-bit so that adding many int32
// counts cannot overflow.
void CKtvTokensTiersPromoGameTable::TakeTokens(const CKtvVariant& tokens)
{
    const size_t nCount = dbread::VectorSize(&tokens);
    m_vecTokens.assign(nCount, 0);
    int64_t llSum = 0;
    for (size_t i = 0; i < nCount; ++i) {
        m_vecTokens[i] = dbread::Int(dbread::At(tokens, i));
        llSum += m_vecTokens[i];
    }
    SetProgressData(llSum);
}

bool CKtvTokensTiersPromoGameTable::UpdateByGameMessage(const CKtvVariant& data)
{
    Lock lock(m_mutex);
    const CKtvVariant* pTokens = dbread::Find(data, "tokensAvailable");
    // A campaign without tokens yet has nothing a mini-game could have spent.
    if (!dbread::IsVector(pTokens) || m_vecTokens.empty() || dbread::VectorSize(pTokens) != m_vecTokens.size())
        return false;
    // The tier count cannot change on this path, and the result is true without the completeness
    // check that Update makes.
    TakeTokens(*pTokens);
    return true;
}

bool CKtvTokensTiersPromoGameTable::AreDataCompleted()
{
    Lock lock(m_mutex);
    // Runs before the early returns, so the status is recalculated for an incomplete campaign as
    // well.
    CalculateActiveStatus();
    if (GetPeriodStart() == 0 || GetPeriodEnd() == 0)
        return false;
    if ((m_vecTiers.empty() && m_vecTierMissions.empty()) || m_vecTokens.empty())
        return false;
    // Custom data, or a phase in which no tokens are earned, is enough to show a campaign whose
    // player progress has not arrived.
    const bool bShownAnyway = HasCustomData() || IsNonActivePhaseAt(Now());
    if (m_mapProgress.empty() && m_vecTierMissions.empty())
        return bShownAnyway;
    // m_vecEarned can be empty beside a filled progress map when "progressStates" came as an empty
    // array before the tiers; the fallback then decides.
    if (!m_vecEarned.empty() || !m_vecTierMissions.empty())
        return true;
    return bShownAnyway;
}

bool CKtvTokensTiersPromoGameTable::IsNonActivePhase()
{
    Lock lock(m_mutex);
    return IsNonActivePhaseAt(Now());
}

// The caller holds the lock. With a visible window of 100 to 500 and earning from 200 to 400, 150
// and 450 are non-active, 200 to 400 are not, and 500 still is. With either visible bound unset
// the answer is false.
bool CKtvTokensTiersPromoGameTable::IsNonActivePhaseAt(uint64_t ullNow) const
{
    const uint64_t ullVisibleStart = GetPeriodStart();
    const uint64_t ullVisibleEnd = GetPeriodEnd();
    if (ullVisibleStart == 0 || ullVisibleEnd == 0)
        return false;
    if (ullNow >= ullVisibleStart && ullNow < m_ullActiveStart)
        return true;
    return ullNow > m_ullActiveEnd && ullNow <= ullVisibleEnd;
}

bool CKtvTokensTiersPromoGameTable::HasCustomData() const
{
    return dbread::IsMap(&m_customData) && !m_customData.AsMap().empty();
}

} // namespace ktvpokerlib
