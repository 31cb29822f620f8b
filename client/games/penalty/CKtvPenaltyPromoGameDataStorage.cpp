// The penalty game's answers parsed into kicks per tier, prize tables, the unfinished round and the last kick.

#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"

#include <algorithm>
#include <cstdint>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/CKtvPromoGameStorageTools.h"

namespace ketra_penalty {

namespace dbread = ktvpokerlib::dbread;

namespace {

// A null or non-string value is simply not the text, so results of Find and At can be passed
// unchecked.
bool IsText(const CKtvVariant* pValue, const char* pszText)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING && pValue->AsString() == pszText;
}

bool IsString(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING;
}

} // namespace

CKtvPenaltyPromoGameDataStorage::CKtvPenaltyPromoGameDataStorage() = default;
CKtvPenaltyPromoGameDataStorage::~CKtvPenaltyPromoGameDataStorage() = default;

// Checks the envelope, then the command, then the status, and reads the payload only after "ok". A
// malformed or unknown message changes nothing; a refused one changes just the command flags and
// the error code. For a login, ParseLogin sizes the per-tier tables before the round data and
// kicks are read into them.
int CKtvPenaltyPromoGameDataStorage::Parse(const CKtvVariant& message)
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
    m_bLoginCommand = bLogin;
    m_bPlayCommand = bPlay;
    if (!IsText(dbread::At(*pTags, 1), "ok")) {
        m_nErrorCode = -1;
        return PARSE_REFUSED;
    }
    // Every accepted answer drops the unfinished tier; only a login can set it again, from
    // "refresh".
    m_nBrokenTier = -1;
    const CKtvVariant* pRoundData = pPayload;
    if (bLogin) {
        const int nResult = ParseLogin(*pPayload, pRoundData);
        if (nResult != PARSE_OK)
            return nResult;
    }
    // Null after a login without an unfinished round. For a play answer the payload itself is the
    // round, and it never counts as unfinished.
    if (pRoundData)
        ParseRoundData(*pRoundData, m_nBrokenTier != -1);
    TakeKicks(*pPayload);
    return PARSE_OK;
}

// The number of kick entries defines the number of tiers, and the three per-tier vectors get that
// same length because they are indexed by tier alike. Failure leaves them empty, since the old
// data is cleared first.
int CKtvPenaltyPromoGameDataStorage::ParseLogin(const CKtvVariant& payload, const CKtvVariant*& pRoundData)
{
    ClearAll();
    pRoundData = nullptr;
    const CKtvVariant* pKicks = dbread::Find(payload, "tokensAvailable");
    const size_t nTiers = dbread::VectorSize(pKicks);
    if (nTiers == 0 || nTiers > MAX_TIERS)
        return PARSE_MALFORMED_PAYLOAD;
    // -1 marks a count not yet read; TakeKicks fills in the real ones at the end of Parse.
    m_vecKicks.assign(nTiers, -1);
    m_vecEarnedTokens.assign(nTiers, {0, 0});
    m_vecPrizeTables.assign(nTiers, {});
    // The table is optional: without it, the tiers have no prizes. One that is present but
    // malformed rejects the whole login.
    if (const CKtvVariant* pPrizeTable = dbread::Find(payload, "prizeTable")) {
        if (ParsePrizeTable(*pPrizeTable) != PARSE_OK) {
            ClearAll();
            return PARSE_MALFORMED_PAYLOAD;
        }
    }
    // The unfinished round is the first map of "refresh", at the index of its tier; one beyond the known tiers is
    // not a round this game can restore.
    const CKtvVariant* pRefresh = dbread::Find(payload, "refresh");
    const size_t nRefresh = dbread::VectorSize(pRefresh);
    for (size_t i = 0; i < nRefresh; ++i) {
        const CKtvVariant* pEntry = dbread::At(*pRefresh, i);
        if (!dbread::IsMap(pEntry))
            continue;
        if (i < nTiers) {
            m_nBrokenTier = static_cast<int32_t>(i);
            pRoundData = pEntry;
        }
        // Ends at the first map whether or not its tier was usable. With two tiers, a null
        // followed by a map gives tier 1; a first map at index 2 gives no unfinished round.
        break;
    }
    return PARSE_OK;
}

// Needs one entry per tier. Prizes are pairs of a position from 1 and a text, stored at position -
// 1: positions 1 and 3 give three texts with an empty one between, and a repeated position keeps
// its last text. An error can leave tables partly filled, which ParseLogin clears.
int CKtvPenaltyPromoGameDataStorage::ParsePrizeTable(const CKtvVariant& prizeTable)
{
    if (dbread::VectorSize(&prizeTable) != m_vecKicks.size())
        return PARSE_MALFORMED_PAYLOAD;
    for (size_t t = 0; t < m_vecKicks.size(); ++t) {
        const CKtvVariant* pTier = dbread::At(prizeTable, t);
        const CKtvVariant* pPrizes = dbread::IsMap(pTier) ? dbread::Find(*pTier, "prizes") : nullptr;
        if (!dbread::IsVector(pPrizes))
            return PARSE_MALFORMED_PAYLOAD;
        std::vector<TKtvString<char>>& vecTexts = m_vecPrizeTables[t];
        for (const auto& spEntry : pPrizes->AsVector()) {
            if (!dbread::IsVector(spEntry.get()))
                return PARSE_MALFORMED_PAYLOAD;
            const CKtvVariant* pPosition = dbread::At(*spEntry, 0);
            if (!dbread::IsNumber(pPosition))
                continue;
            const double dPosition = dbread::Double(pPosition);
            // Written as a negated comparison so that NaN is skipped too.
            if (!(dPosition >= 1.0))
                continue;
            // Bounds the position before the cast and the resize, as a huge value would otherwise
            // ask for a huge table.
            if (dPosition > MAX_PRIZE_POSITION)
                return PARSE_MALFORMED_PAYLOAD;
            const size_t nIndex = static_cast<size_t>(dPosition) - 1;
            if (vecTexts.size() <= nIndex)
                vecTexts.resize(nIndex + 1);
            const CKtvVariant* pText = dbread::At(*spEntry, 1);
            vecTexts[nIndex] = IsString(pText) ? pText->AsString() : TKtvString<char>();
        }
    }
    return PARSE_OK;
}

// Starts by clearing the previous kick. The tier and the ended flag are not part of that, so they
// keep their values when the answer does not carry them.
void CKtvPenaltyPromoGameDataStorage::ParseRoundData(const CKtvVariant& round, bool bUnfinished)
{
    ClearGameSubRoundData();
    const CKtvVariant* pRestore = dbread::Find(round, "restoreState");
    if (bUnfinished && IsString(pRestore))
        m_strBrokenRestoreState = pRestore->AsString();
    if (const CKtvVariant* p = dbread::Find(round, "tier"); dbread::IsNumber(p))
        m_nRoundTier = dbread::Int(p);
    if (const CKtvVariant* p = dbread::Find(round, "target"); dbread::IsNumber(p))
        m_nSelectedTarget = dbread::Int(p);
    if (const CKtvVariant* p = dbread::Find(round, "availablePrize"); IsString(p)) {
        m_strPrizeName = p->AsString();
        SplitPrizeName(m_strPrizeName, m_strPrizeMainName, m_strPrizeRestName);
    }
    m_bSubRoundWon = IsText(dbread::Find(round, "result"), "win");
    // A position past 32 bits is no position (read as 32 bits it would wrap to some other one).
    if (const CKtvVariant* p = dbread::Find(round, "newPosition"); dbread::IsNumber(p)) {
        const int64_t llPosition = dbread::Int64(p);
        const bool bInRange = llPosition >= INT32_MIN && llPosition <= INT32_MAX;
        m_nWonPrizePosition = bInRange ? static_cast<int32_t>(llPosition) : -1;
    }
    if (const CKtvVariant* p = dbread::Find(round, "reachedPosition"); dbread::IsNumber(p))
        m_nReachedPrizePosition = dbread::Int(p);
    // Computed after the result, position and tier it depends on. Another kick needs a win below
    // the top prize: with 5 prizes, position 4 allows it and position 5 does not. The -1 of an
    // out-of-range position fails the test as well.
    m_bPlayActionAvailable = m_bSubRoundWon && m_nWonPrizePosition > 0 && HasTier(m_nRoundTier) &&
                             m_nWonPrizePosition < GetPrizeTableItemsCount(m_nRoundTier);
    if (const CKtvVariant* p = dbread::Find(round, "ended"); p && p->GetType() == CKtvVariant::Type::BOOL)
        m_bRoundEnded = p->AsBool();
}

void CKtvPenaltyPromoGameDataStorage::TakeKicks(const CKtvVariant& payload)
{
    const CKtvVariant* pKicks = dbread::Find(payload, "tokensAvailable");
    if (!pKicks)
        return;
    // An answer cannot add tiers: entries beyond those set at login are ignored, and before a
    // login none are taken.
    const size_t nCount = std::min(dbread::VectorSize(pKicks), m_vecKicks.size());
    // The present count is passed as the fallback for an entry that cannot be read.
    for (size_t i = 0; i < nCount; ++i)
        m_vecKicks[i] = dbread::Int(dbread::At(*pKicks, i), m_vecKicks[i]);
    // Set whenever the answer carries "tokensAvailable", even if the numbers are the same.
    m_bKicksChanged = true;
}

void CKtvPenaltyPromoGameDataStorage::ClearGameSubRoundData()
{
    m_bPlayActionAvailable = false;
    m_bSubRoundWon = false;
    m_nWonPrizePosition = 0;
    m_nReachedPrizePosition = 0;
    m_nSelectedTarget = -1;
    m_strPrizeName.clear();
    m_strPrizeMainName.clear();
    m_strPrizeRestName.clear();
}

void CKtvPenaltyPromoGameDataStorage::ClearGameRoundData()
{
    ClearGameSubRoundData();
    m_bRoundEnded = false;
    m_nRoundTier = -1;
}

// Leaves the command flags alone: Parse sets them before a login gets here, and clearing them
// would lose which command was answered.
void CKtvPenaltyPromoGameDataStorage::ClearAll()
{
    ClearGameRoundData();
    m_vecPrizeTables.clear();
    m_vecKicks.clear();
    m_vecEarnedTokens.clear();
    m_bKicksChanged = false;
}

// A negative tier means no round, and the manually chosen tier takes its place.
int CKtvPenaltyPromoGameDataStorage::GetGameRoundTierWithManualValue()
{
    const int nTier = GetGameRoundTier();
    return nTier >= 0 ? nTier : m_nManualRoundTier;
}

// The unfinished round from the login goes before the tier read from round data.
int CKtvPenaltyPromoGameDataStorage::GetGameRoundTier()
{
    return m_nBrokenTier != -1 ? m_nBrokenTier : m_nRoundTier;
}

int CKtvPenaltyPromoGameDataStorage::GetAvailableTokensCount(int nTier)
{
    return HasTier(nTier) ? m_vecKicks[static_cast<size_t>(nTier)] : 0;
}

int64_t CKtvPenaltyPromoGameDataStorage::GetEarnedTokensNumbers(int nTier)
{
    if (!HasTier(nTier))
        return 0;
    return ktvpokerlib::CKtvPromoGameStorageTools::PackEarnedTokens(m_vecEarnedTokens[static_cast<size_t>(nTier)]);
}

// This is the highest position in the table, not the number of prizes sent, because gaps are
// stored as empty texts.
int CKtvPenaltyPromoGameDataStorage::GetPrizeTableItemsCount(int nTier)
{
    return HasTier(nTier) ? static_cast<int>(m_vecPrizeTables[static_cast<size_t>(nTier)].size()) : 0;
}

// nIndex counts from 0, one less than the prize position; an index outside the table gives an
// empty text.
TKtvString<char> CKtvPenaltyPromoGameDataStorage::GetPrizeTableItem(int nTier, int nIndex) const
{
    if (!HasTier(nTier) || nIndex < 0)
        return {};
    const auto& vecTable = m_vecPrizeTables[static_cast<size_t>(nTier)];
    return static_cast<size_t>(nIndex) < vecTable.size() ? vecTable[static_cast<size_t>(nIndex)]
                                                         : TKtvString<char>();
}

// True only if there was an unfinished round to drop. GetGameRoundTier then falls back to
// m_nRoundTier, which that round's data may have set.
bool CKtvPenaltyPromoGameDataStorage::ClearBrokenGameState()
{
    if (m_nBrokenTier == -1)
        return false;
    m_nBrokenTier = -1;
    m_strBrokenRestoreState.clear();
    return true;
}

void CKtvPenaltyPromoGameDataStorage::SplitPrizeName(const TKtvString<char>& strName, TKtvString<char>& strMain,
                                                    TKtvString<char>& strRest)
{
    ktvpokerlib::CKtvPromoGameStorageTools::SplitPrizeName(strName, strMain, strRest);
}

void CKtvPenaltyPromoGameDataStorage::ClearLastCommandFlags()
{
    m_bLoginCommand = false;
    m_bPlayCommand = false;
    m_bUnknownCommand = false;
}

bool CKtvPenaltyPromoGameDataStorage::UpdateFromPokerDB()
{
    return ktvpokerlib::CKtvPromoGameStorageTools::ReadTokensFromPokerDB(GAME_KEY, m_spPromoGameTable, m_vecKicks);
}

} // namespace ketra_penalty
