// The rags-to-riches game's answers parsed into tokens per tier, prize tables, the unfinished round and the last pick.

#include "client/games/ragstoriches/CKtvRagsToRichesPromoGameDataStorage.h"

#include <algorithm>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/CKtvPromoGameStorageTools.h"

namespace ketra_ragstoriches {

namespace dbread = ktvpokerlib::dbread;

namespace {

// Turns one server answer into the state the getters report. Parse checks the envelope, then the
// command, then the status. A login answer rebuilds the tiers from nothing and may pick out an
// unfinished round, while a play answer is itself the round data, and both end in the same round
// parsing and token update. The length of m_vecTokens is the tier count on which the range checks
// rest, so the token, earned token and prize table vectors are sized together. A login has to come
// first, since before it there are no tiers to update.
bool IsText(const CKtvVariant* pValue, const char* pszText)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING && pValue->AsString() == pszText;
}

bool IsString(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING;
}

} // namespace

CKtvRagsToRichesPromoGameDataStorage::CKtvRagsToRichesPromoGameDataStorage() = default;
CKtvRagsToRichesPromoGameDataStorage::~CKtvRagsToRichesPromoGameDataStorage() = default;

int CKtvRagsToRichesPromoGameDataStorage::Parse(const CKtvVariant& message)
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
    // The flags are set before the status is looked at, so after PARSE_REFUSED the caller can
    // still tell which command was refused. A malformed or unknown answer returns earlier and
    // leaves the flags of the previous one.
    m_bLoginCommand = bLogin;
    m_bPlayCommand = bPlay;
    if (!IsText(dbread::At(*pTags, 1), "ok")) {
        m_nErrorCode = -1;
        return PARSE_REFUSED;
    }
    // Reset before the login is parsed, because ParseLogin sets it only when it finds a round to
    // restore. Any accepted answer therefore ends an earlier unfinished round.
    m_nBrokenTier = -1;
    const CKtvVariant* pRoundData = pPayload;
    if (bLogin) {
        const int nResult = ParseLogin(*pPayload, pRoundData);
        if (nResult != PARSE_OK)
            return nResult;
    }
    // Null after a login without a round to restore; ClearAll has already reset the round fields
    // by then.
    if (pRoundData)
        ParseRoundData(*pRoundData, m_nBrokenTier != -1);
    // Comes last because a login must first size m_vecTokens, which TakeTokens never grows.
    TakeTokens(*pPayload);
    return PARSE_OK;
}

int CKtvRagsToRichesPromoGameDataStorage::ParseLogin(const CKtvVariant& payload, const CKtvVariant*& pRoundData)
{
    ClearAll();
    pRoundData = nullptr;
    const CKtvVariant* pTokens = dbread::Find(payload, "tokensAvailable");
    const size_t nTiers = dbread::VectorSize(pTokens);
    if (nTiers == 0 || nTiers > MAX_TIERS)
        return PARSE_MALFORMED_PAYLOAD;
    // -1 stands in each tier until TakeTokens puts in the counts. The three vectors must keep one
    // length, as HasTier checks only m_vecTokens before the others are indexed.
    m_vecTokens.assign(nTiers, -1);
    m_vecEarnedTokens.assign(nTiers, {0, 0});
    m_vecPrizeTables.assign(nTiers, {});
    if (const CKtvVariant* pPrizeTable = dbread::Find(payload, "prizeTable")) {
        if (ParsePrizeTable(*pPrizeTable) != PARSE_OK) {
            // Tiers read before the bad one are already filled, so everything is dropped rather
            // than leaving half a table; the tier count is 0 afterwards.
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
        // With three tiers, a list whose first map is at index 1 restores tier 1; a first map at
        // index 3 restores nothing, and later maps are not tried.
        if (i < nTiers) {
            m_nBrokenTier = static_cast<int32_t>(i);
            pRoundData = pEntry;
        }
        break;
    }
    return PARSE_OK;
}

int CKtvRagsToRichesPromoGameDataStorage::ParsePrizeTable(const CKtvVariant& prizeTable)
{
    // Needs m_vecTokens sized already: there must be exactly one table per tier, or the tables
    // could not be matched to tiers by index.
    if (dbread::VectorSize(&prizeTable) != m_vecTokens.size())
        return PARSE_MALFORMED_PAYLOAD;
    for (size_t t = 0; t < m_vecTokens.size(); ++t) {
        const CKtvVariant* pTier = dbread::At(prizeTable, t);
        if (!dbread::IsMap(pTier) || ParsePrizes(*pTier, m_vecPrizeTables[t]) != PARSE_OK)
            return PARSE_MALFORMED_PAYLOAD;
    }
    return PARSE_OK;
}

// Without a "maxPosition" the names follow in the order given; with one the table has that many places and each
// name goes to the place of its position, positions outside the table being skipped.
int CKtvRagsToRichesPromoGameDataStorage::ParsePrizes(const CKtvVariant& tier,
                                                      std::vector<TKtvString<char>>& vecNames) const
{
    const CKtvVariant* pPrizes = dbread::Find(tier, "prizes");
    if (!dbread::IsVector(pPrizes))
        return PARSE_MALFORMED_PAYLOAD;
    if (pPrizes->AsVector().empty())
        return PARSE_OK;
    const CKtvVariant* pMax = dbread::Find(tier, "maxPosition");
    const double dMax = dbread::IsNumber(pMax) ? dbread::Double(pMax) : 0.0;
    // Checked while still a double, since converting a value beyond the range of int is undefined.
    // A fraction is cut, so 12.9 gives 12 places, and anything below 1 counts as no maximum.
    if (dMax > MAX_PRIZE_POSITION)
        return PARSE_MALFORMED_PAYLOAD;
    const int nMax = dMax >= 1.0 ? static_cast<int>(dMax) : 0;
    // The caller passes an empty vector, so the table gets exactly nMax places here; the indexed
    // write at the end of the loop depends on that.
    if (nMax >= 1 && vecNames.empty())
        vecNames.resize(static_cast<size_t>(nMax));
    for (const auto& spEntry : pPrizes->AsVector()) {
        if (dbread::VectorSize(spEntry.get()) < 2)
            return PARSE_MALFORMED_PAYLOAD;
        const CKtvVariant* pName = dbread::At(*spEntry, 1);
        // A name that is not a string becomes an empty one and still takes its place, so the names
        // after it keep their ladder positions.
        const TKtvString<char> strName = IsString(pName) ? pName->AsString() : TKtvString<char>();
        if (nMax < 1) {
            if (vecNames.size() >= static_cast<size_t>(MAX_PRIZE_POSITION))
                return PARSE_MALFORMED_PAYLOAD;
            vecNames.push_back(strName);
            continue;
        }
        const CKtvVariant* pPosition = dbread::At(*spEntry, 0);
        const double dPosition = dbread::IsNumber(pPosition) ? dbread::Double(pPosition) : 0.0;
        // Positions count from 1 and indexes from 0: position 3 goes to index 2. The bounds are
        // tested on the double before the cast, and when a position appears twice the later name
        // wins.
        if (dPosition >= 1.0 && dPosition <= nMax)
            vecNames[static_cast<size_t>(dPosition) - 1] = strName;
    }
    return PARSE_OK;
}

void CKtvRagsToRichesPromoGameDataStorage::ParseRoundData(const CKtvVariant& round, bool bUnfinished)
{
    // Clears the last pick first, so a key absent from this answer cannot show an old value. The
    // round's tier and ended flag are not part of that and survive when their keys are missing.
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
        // The rest part is left untouched when nothing follows the line feed, so it relies on
        // having been cleared above.
        SplitPrizeName(m_strPrizeName, m_strPrizeMainName, m_strPrizeRestName);
    }
    m_bSubRoundWon = IsText(dbread::Find(round, "result"), "win");
    if (const CKtvVariant* p = dbread::Find(round, "newPosition"); dbread::IsNumber(p))
        m_nWonPrizePosition = dbread::Int(p);
    if (const CKtvVariant* p = dbread::Find(round, "reachedPosition"); dbread::IsNumber(p))
        m_nReachedPrizePosition = dbread::Int(p);
    // Must follow the reading of tier, result and position. In a table of 10 prizes, a win at
    // position 9 offers another level and a win at position 10 does not, as the top is reached.
    m_bPlayActionAvailable = m_bSubRoundWon && m_nWonPrizePosition != 0 && HasTier(m_nRoundTier) &&
                             m_nWonPrizePosition < GetPrizeTableItemsCount(m_nRoundTier);
    if (const CKtvVariant* p = dbread::Find(round, "ended"); p && p->GetType() == CKtvVariant::Type::BOOL)
        m_bRoundEnded = p->AsBool();
    ParsePossibleWins(round);
}

void CKtvRagsToRichesPromoGameDataStorage::ParsePossibleWins(const CKtvVariant& round)
{
    // Emptied even when the answer has no "wins", so the outcome of an earlier level is not taken
    // for this one.
    m_vecLastLevelPossibleWins.clear();
    const CKtvVariant* pWins = dbread::Find(round, "wins");
    const size_t nCount = std::min(dbread::VectorSize(pWins), MAX_LEVEL_ITEMS);
    for (size_t i = 0; i < nCount; ++i)
        m_vecLastLevelPossibleWins.push_back(dbread::Bool(dbread::At(*pWins, i)));
}

void CKtvRagsToRichesPromoGameDataStorage::TakeTokens(const CKtvVariant& payload)
{
    const CKtvVariant* pTokens = dbread::Find(payload, "tokensAvailable");
    if (!pTokens)
        return;
    // The shorter length decides: an answer with fewer tiers updates only the first ones and
    // surplus entries are ignored. The present count is passed along as the fallback for an entry.
    const size_t nCount = std::min(dbread::VectorSize(pTokens), m_vecTokens.size());
    for (size_t i = 0; i < nCount; ++i)
        m_vecTokens[i] = dbread::Int(dbread::At(*pTokens, i), m_vecTokens[i]);
}

void CKtvRagsToRichesPromoGameDataStorage::ClearGameSubRoundData()
{
    m_bPlayActionAvailable = false;
    m_bSubRoundWon = false;
    // Ladder positions start at 1, so 0 means no position, while targets use -1 for none.
    m_nWonPrizePosition = 0;
    m_nReachedPrizePosition = 0;
    m_nSelectedTarget = -1;
    m_strPrizeName.clear();
    m_strPrizeMainName.clear();
    m_strPrizeRestName.clear();
}

void CKtvRagsToRichesPromoGameDataStorage::ClearGameRoundData()
{
    // The unfinished round's tier is not touched here, so GetGameRoundTier goes on returning it
    // until ClearBrokenGameState or the next accepted answer.
    ClearGameSubRoundData();
    m_bRoundEnded = false;
    m_nRoundTier = -1;
}

void CKtvRagsToRichesPromoGameDataStorage::ClearAll()
{
    ClearGameRoundData();
    m_vecPrizeTables.clear();
    m_vecTokens.clear();
    m_vecEarnedTokens.clear();
}

int CKtvRagsToRichesPromoGameDataStorage::GetGameRoundTierWithManualValue()
{
    // The order is unfinished round, then current round, then the manually set tier; the result is
    // still -1 when none of them is set.
    const int nTier = GetGameRoundTier();
    return nTier >= 0 ? nTier : m_nManualRoundTier;
}

int CKtvRagsToRichesPromoGameDataStorage::GetGameRoundTier()
{
    return m_nBrokenTier != -1 ? m_nBrokenTier : m_nRoundTier;
}

int CKtvRagsToRichesPromoGameDataStorage::GetAvailableTokensCount(int nTier)
{
    return HasTier(nTier) ? m_vecTokens[static_cast<size_t>(nTier)] : 0;
}

int64_t CKtvRagsToRichesPromoGameDataStorage::GetEarnedTokensNumbers(int nTier)
{
    if (!HasTier(nTier))
        return 0;
    return ktvpokerlib::CKtvPromoGameStorageTools::PackEarnedTokens(m_vecEarnedTokens[static_cast<size_t>(nTier)]);
}

int CKtvRagsToRichesPromoGameDataStorage::GetPrizeTableItemsCount(int nTier)
{
    return HasTier(nTier) ? static_cast<int>(m_vecPrizeTables[static_cast<size_t>(nTier)].size()) : 0;
}

TKtvString<char> CKtvRagsToRichesPromoGameDataStorage::GetPrizeTableItem(int nTier, int nIndex) const
{
    if (!HasTier(nTier) || nIndex < 0)
        return {};
    const auto& vecTable = m_vecPrizeTables[static_cast<size_t>(nTier)];
    // An empty result may also mean a place within the table for which no name was given, so it
    // does not prove that the index is out of range.
    return static_cast<size_t>(nIndex) < vecTable.size() ? vecTable[static_cast<size_t>(nIndex)]
                                                         : TKtvString<char>();
}

bool CKtvRagsToRichesPromoGameDataStorage::ClearBrokenGameState()
{
    if (m_nBrokenTier == -1)
        return false;
    // From here GetGameRoundTier falls back to m_nRoundTier, which ParseRoundData took from the
    // restored round if it named a tier.
    m_nBrokenTier = -1;
    m_strBrokenRestoreState.clear();
    return true;
}

void CKtvRagsToRichesPromoGameDataStorage::SplitPrizeName(const TKtvString<char>& strName, TKtvString<char>& strMain,
                                                    TKtvString<char>& strRest)
{
    ktvpokerlib::CKtvPromoGameStorageTools::SplitPrizeName(strName, strMain, strRest);
}

void CKtvRagsToRichesPromoGameDataStorage::ClearLastCommandFlags()
{
    m_bLoginCommand = false;
    m_bPlayCommand = false;
    m_bUnknownCommand = false;
}

bool CKtvRagsToRichesPromoGameDataStorage::UpdateFromPokerDB()
{
    return ktvpokerlib::CKtvPromoGameStorageTools::ReadTokensFromPokerDB(GAME_KEY, m_spPromoGameTable, m_vecTokens);
}

} // namespace ketra_ragstoriches
