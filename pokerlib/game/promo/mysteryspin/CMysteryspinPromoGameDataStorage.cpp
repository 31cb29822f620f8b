// The slot game's answers parsed into reel strips, prize table, tokens, the unfinished round and the round in play.

#include "pokerlib/game/promo/mysteryspin/CMysteryspinPromoGameDataStorage.h"

#include <algorithm>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promogames/IKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/db/tables/promogames/IKtvTokensTiersPromoGameTable.h"
#include "pokerlib/services/promotions/providers/PromotionProviderLookups.h"

namespace ketra_mysteryspin {

namespace dbread = ktvpokerlib::dbread;

namespace {

// Checks each answer before keeping it, so that stored reel stops always index into the stored
// strips. Parse routes by the command tag: a login rebuilds the strips, the prize table and any
// unfinished round, a play replaces only the round data, and both end by taking the token counts.
// A login must be accepted before a play can be, since stops are checked against the strips
// already held. While an unfinished round is known, its tier takes precedence over the round's own
// tier. The database can refresh token counts too, but only for tiers an answer has already
// announced.
bool IsText(const CKtvVariant* pValue, const char* pszText)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING && pValue->AsString() == pszText;
}

// A list of numbers of 1 to nMax entries read as int32; false for anything else.
bool ReadIntList(const CKtvVariant* pList, size_t nMax, std::vector<int32_t>& out)
{
    const size_t nCount = dbread::VectorSize(pList);
    if (nCount == 0 || nCount > nMax)
        return false;
    // Nothing is written before the size check, but a bad entry further on leaves a partly filled
    // list. Callers therefore pass a scratch vector or a list that was checked before.
    out.clear();
    out.reserve(nCount);
    for (size_t i = 0; i < nCount; ++i) {
        const CKtvVariant* pValue = dbread::At(*pList, i);
        if (!dbread::IsNumber(pValue))
            return false;
        out.push_back(dbread::Int(pValue));
    }
    return true;
}

// The first map of the login answer's "refresh" list, with its index; null when there is none.
const CKtvVariant* UnfinishedRound(const CKtvVariant& payload, int32_t& nIndex)
{
    const CKtvVariant* pRefresh = dbread::Find(payload, "refresh");
    const size_t nCount = dbread::VectorSize(pRefresh);
    for (size_t i = 0; i < nCount; ++i) {
        const CKtvVariant* pEntry = dbread::At(*pRefresh, i);
        if (dbread::IsMap(pEntry)) {
            // The position in the list becomes the tier of the unfinished round, so entries that
            // are not maps still count: a list of null, null and a map gives 2. Without a map the
            // caller's -1 stays.
            nIndex = static_cast<int32_t>(i);
            return pEntry;
        }
    }
    return nullptr;
}

} // namespace

CMysteryspinPromoGameDataStorage::CMysteryspinPromoGameDataStorage() = default;
CMysteryspinPromoGameDataStorage::~CMysteryspinPromoGameDataStorage() = default;

int CMysteryspinPromoGameDataStorage::Parse(const CKtvVariant& message)
{
    const CKtvVariant* pTags = dbread::Find(message, "tags");
    const CKtvVariant* pPayload = dbread::Find(message, "payLoad");
    if (dbread::VectorSize(pTags) != 2 || !dbread::IsMap(pPayload) || pPayload->AsMap().empty())
        return PARSE_MALFORMED;
    const CKtvVariant* pCommand = dbread::At(*pTags, 0);
    const bool bLogin = IsText(pCommand, "login");
    const bool bPlay = IsText(pCommand, "play");
    if (!bLogin && !bPlay)
        return PARSE_UNKNOWN_COMMAND;
    // The flags are set before the status tag is looked at, so a refused answer still tells which
    // command it belongs to.
    m_bLoginCommand = bLogin;
    m_bPlayCommand = bPlay;
    if (!IsText(dbread::At(*pTags, 1), "ok")) {
        m_nErrorCode = -1;
        return PARSE_REFUSED;
    }
    // For a play the payload itself is the round. ParseLogin points this at the "refresh" entry
    // instead, or at null when no round is unfinished.
    const CKtvVariant* pRound = pPayload;
    int32_t nBrokenTier = -1;
    if (bLogin) {
        const int nResult = ParseLogin(*pPayload, pRound, nBrokenTier);
        if (nResult != PARSE_OK) {
            // ClearAll does not cover the unfinished round, so a failed login has to drop it here.
            m_nBrokenTier = -1;
            m_strRestoreState.clear();
            return nResult;
        }
    } else if (!RoundFitsStrips(*pPayload)) {
        // Stops the reels cannot show: nothing of the answer is kept.
        return PARSE_MALFORMED_PAYLOAD;
    }
    // An accepted play stores -1 here, which ends the unfinished round.
    m_nBrokenTier = nBrokenTier;
    if (pRound)
        ParseRoundData(*pRound, nBrokenTier >= 0);
    TakeTokens(*pPayload);
    return PARSE_OK;
}

int CMysteryspinPromoGameDataStorage::ParseLogin(const CKtvVariant& payload, const CKtvVariant*& pRound,
                                                 int32_t& nBrokenTier)
{
    // Old data goes first, so after a refused login there are no strips and each play is refused
    // until a login succeeds.
    ClearAll();
    const CKtvVariant* pReels = dbread::Find(payload, "reels");
    const size_t nReels = dbread::VectorSize(pReels);
    if (nReels == 0 || nReels > MAX_REELS)
        return PARSE_MALFORMED_PAYLOAD;
    std::vector<std::vector<int32_t>> vecReels(nReels);
    for (size_t r = 0; r < nReels; ++r)
        if (!ReadIntList(dbread::At(*pReels, r), MAX_STRIP_LENGTH, vecReels[r]))
            return PARSE_MALFORMED_PAYLOAD;
    std::vector<int32_t> vecPrizes;
    if (!ReadIntList(dbread::Find(payload, "prizeTable"), MAX_PRIZES, vecPrizes))
        return PARSE_MALFORMED_PAYLOAD;
    // The new lists move in only when both are valid, and before the round is checked, because
    // RoundFitsStrips compares with m_vecReels.
    m_vecReels = std::move(vecReels);
    m_vecPrizeTable = std::move(vecPrizes);
    pRound = UnfinishedRound(payload, nBrokenTier);
    if (pRound && !RoundFitsStrips(*pRound)) {
        ClearAll();
        return PARSE_MALFORMED_PAYLOAD;
    }
    return PARSE_OK;
}

// With strips of 20, 20 and 22 entries, the stops 0, 19, 21 fit. The stops 0, 20, 5 do not,
// because the last index of the second strip is 19.
bool CMysteryspinPromoGameDataStorage::RoundFitsStrips(const CKtvVariant& round) const
{
    std::vector<int32_t> vecStops;
    if (m_vecReels.empty() || !ReadIntList(dbread::Find(round, "reelStops"), MAX_REELS, vecStops) ||
        vecStops.size() != m_vecReels.size())
        return false;
    for (size_t r = 0; r < vecStops.size(); ++r)
        if (vecStops[r] < 0 || static_cast<size_t>(vecStops[r]) >= m_vecReels[r].size())
            return false;
    return true;
}

// Works as an overlay: a missing tier or result leaves the value held before.
void CMysteryspinPromoGameDataStorage::ParseRoundData(const CKtvVariant& round, bool bRestored)
{
    const CKtvVariant* pRestore = dbread::Find(round, "restoreState");
    if (bRestored && pRestore && pRestore->GetType() == CKtvVariant::Type::STRING)
        m_strRestoreState = pRestore->AsString();
    const CKtvVariant* pTier = dbread::Find(round, "tier");
    if (dbread::IsNumber(pTier))
        m_nRoundTier = dbread::Int(pTier);
    // The result can be ignored because both paths through Parse have already run RoundFitsStrips
    // on this round.
    ReadIntList(dbread::Find(round, "reelStops"), MAX_REELS, m_vecReelStops);
    const CKtvVariant* pResult = dbread::Find(round, "result");
    if (!pResult || pResult->GetType() != CKtvVariant::Type::STRING)
        return;
    // Reset first, so a lost round does not keep the symbol of an earlier win.
    m_nWinSymbolId = -1;
    m_bWin = pResult->AsString() == "win";
    const CKtvVariant* pSymbol = dbread::Find(round, "winSymbolId");
    if (m_bWin && dbread::IsNumber(pSymbol))
        m_nWinSymbolId = dbread::Int(pSymbol);
}

void CMysteryspinPromoGameDataStorage::TakeTokens(const CKtvVariant& payload)
{
    const CKtvVariant* pTokens = dbread::Find(payload, "tokensAvailable");
    if (!dbread::IsVector(pTokens))
        return;
    // The list length sets the number of tiers: 70 entries are cut to 64, and an empty list leaves
    // no tier. Without a list the earlier counts stay.
    const size_t nCount = std::min(dbread::VectorSize(pTokens), MAX_TIERS);
    m_vecTokens.assign(nCount, 0);
    for (size_t i = 0; i < nCount; ++i)
        m_vecTokens[i] = dbread::Int(dbread::At(*pTokens, i));
}

void CMysteryspinPromoGameDataStorage::ClearGameRoundData()
{
    m_nRoundTier = -1;
    m_vecReelStops.clear();
    m_bWin = false;
    m_nWinSymbolId = -1;
}

bool CMysteryspinPromoGameDataStorage::ClearAll()
{
    // The unfinished round, the manual tier and the command flags are left alone; they have their
    // own ways of being reset.
    ClearGameRoundData();
    m_vecTokens.clear();
    m_vecReels.clear();
    m_vecPrizeTable.clear();
    return true;
}

int CMysteryspinPromoGameDataStorage::GetGameRoundTierWithManualValue()
{
    const int nTier = GetGameRoundTier();
    // The manual tier is only a fallback: with no round known and a manual tier of 2 the answer is
    // 2, but a round of tier 0 wins over it.
    return nTier >= 0 ? nTier : m_nManualRoundTier;
}

int CMysteryspinPromoGameDataStorage::GetGameRoundTier()
{
    // With an unfinished round of tier 1 and a round tier of 3 the answer is 1, until
    // ClearBrokenGameState resets the former.
    return m_nBrokenTier >= 0 ? m_nBrokenTier : m_nRoundTier;
}

int CMysteryspinPromoGameDataStorage::GetAvailableTokensCount(int nTier)
{
    // An unknown tier has no tokens, so callers need no range check of their own.
    if (nTier < 0 || static_cast<size_t>(nTier) >= m_vecTokens.size())
        return 0;
    return m_vecTokens[static_cast<size_t>(nTier)];
}

int CMysteryspinPromoGameDataStorage::GetPrizeSymbolId(int nIndex) const
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecPrizeTable.size())
        return -1;
    return m_vecPrizeTable[static_cast<size_t>(nIndex)];
}

std::vector<int32_t> CMysteryspinPromoGameDataStorage::GetReelStrip(int nReel) const
{
    if (nReel < 0 || static_cast<size_t>(nReel) >= m_vecReels.size())
        return {};
    return m_vecReels[static_cast<size_t>(nReel)];
}

bool CMysteryspinPromoGameDataStorage::ClearBrokenGameState()
{
    if (m_nBrokenTier == -1)
        return false;
    m_nBrokenTier = -1;
    m_strRestoreState.clear();
    return true;
}

void CMysteryspinPromoGameDataStorage::ClearLastCommandFlags()
{
    m_bLoginCommand = false;
    m_bPlayCommand = false;
    m_bUnknownCommand = false;
}

bool CMysteryspinPromoGameDataStorage::UpdateFromPokerDB()
{
    // The table is fetched on first use and then kept. A failed fetch reports no change, and the
    // next call tries again.
    if (!m_spPromoGameTable) {
        auto* pContainer = ktvpokerlib::promolookup::AppTable<ktvpokerlib::IKtvPokerDBPromoGamesContainerTable>(
            ktvpokerlib::IKtvPokerDBPromoGamesContainerTable::IID);
        if (!pContainer || !pContainer->RequestGameDataTable(GAME_KEY, m_spPromoGameTable) || !m_spPromoGameTable)
            return false;
    }
    bool bChanged = false;
    for (size_t t = 0; t < m_vecTokens.size(); ++t) {
        const int nTokens = m_spPromoGameTable->GetAvailableTokensByTier(static_cast<int>(t));
        // The earlier result is carried along, so an unchanged last tier cannot hide a change in
        // one before it: counts 3, 0 against 4, 0 give true.
        bChanged = bChanged || nTokens != m_vecTokens[t];
        m_vecTokens[t] = nTokens;
    }
    return bChanged;
}

} // namespace ketra_mysteryspin
