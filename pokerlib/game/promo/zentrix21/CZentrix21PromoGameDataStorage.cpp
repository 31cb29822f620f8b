// The wheel game's answers parsed into tiers, prize tables, tokens, the unfinished round and the round in play.

#include "pokerlib/game/promo/zentrix21/CZentrix21PromoGameDataStorage.h"

#include <algorithm>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/CKtvPromoGameStorageTools.h"

namespace ketra_zentrix21 {

namespace dbread = ktvpokerlib::dbread;

namespace {

// Turns answers to "login" and "play" into the state that the getters read. Parse checks the
// envelope, the command, the status and the round's sectors before it changes game data. A login
// then rebuilds the per-tier lists through ParseLogin, while a play answer only adds its round and
// token counts to the lists that exist. An unfinished round from the login is kept apart in
// m_nBrokenTier and outranks the round in play until ClearBrokenGameState or another login.
// Results wait in a queue that the game empties with PopResultValue.
bool IsText(const CKtvVariant* pValue, const char* pszText)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING && pValue->AsString() == pszText;
}

// A round's "result" list names sectors 1 to SECTOR_COUNT only; anything else is not a round this wheel can show.
bool ResultsOnWheel(const CKtvVariant* pRound)
{
    const CKtvVariant* pResults = pRound ? dbread::Find(*pRound, "result") : nullptr;
    // A round without a result list passes, and ParseRoundData then queues nothing.
    if (!dbread::IsVector(pResults))
        return true;
    for (const auto& spValue : pResults->AsVector()) {
        if (!dbread::IsNumber(spValue.get()))
            return false;
        const double dValue = dbread::Double(spValue.get());
        // Written as a negated range so that a NaN, for which both comparisons are false, is
        // refused too.
        if (!(dValue >= 1.0 && dValue <= CZentrix21PromoGameDataStorage::SECTOR_COUNT))
            return false;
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
        // The position in the list is the tier, so entries that are not maps still count: a list
        // of null, null and a map gives index 2. Later maps are not looked at.
        if (dbread::IsMap(pEntry)) {
            nIndex = static_cast<int32_t>(i);
            return pEntry;
        }
    }
    return nullptr;
}

} // namespace

CZentrix21PromoGameDataStorage::CZentrix21PromoGameDataStorage() = default;
CZentrix21PromoGameDataStorage::~CZentrix21PromoGameDataStorage() = default;

int CZentrix21PromoGameDataStorage::Parse(const CKtvVariant& message)
{
    const CKtvVariant* pTags = dbread::Find(message, "tags");
    const CKtvVariant* pPayload = dbread::Find(message, "payLoad");
    // Exactly two tags are needed, the command and its status. The payload must have entries even
    // in a refusal, or the answer counts as malformed.
    if (dbread::VectorSize(pTags) != 2 || !dbread::IsMap(pPayload) || pPayload->AsMap().empty())
        return PARSE_MALFORMED;
    const CKtvVariant* pCommand = dbread::At(*pTags, 0);
    const bool bLogin = IsText(pCommand, "login");
    const bool bPlay = IsText(pCommand, "play");
    if (!bLogin && !bPlay)
        return PARSE_UNKNOWN_COMMAND;
    // Set before the status is read, so that after a refusal one can still tell which request was
    // refused.
    m_bLoginCommand = bLogin;
    m_bPlayCommand = bPlay;
    if (!IsText(dbread::At(*pTags, 1), "ok")) {
        m_nErrorCode = -1;
        return PARSE_REFUSED;
    }
    int32_t nUnfinishedIndex = -1;
    // A play answer is itself the round, whereas a login answer carries it inside "refresh", if at
    // all.
    const CKtvVariant* pRoundData = bPlay ? pPayload : UnfinishedRound(*pPayload, nUnfinishedIndex);
    // Tested before anything is cleared, so a round with sector 0 leaves the tiers, tokens and
    // earlier results untouched.
    if (!ResultsOnWheel(pRoundData))
        return PARSE_MALFORMED_PAYLOAD;
    // An unfinished round lasts until the game has restored it: only a login answer replaces it.
    if (bLogin) {
        m_nBrokenTier = -1;
        const int nResult = ParseLogin(*pPayload);
        if (nResult != PARSE_OK)
            return nResult;
        // Taken over only after ParseLogin accepted the answer; it is -1 when the login listed no
        // unfinished round.
        m_nBrokenTier = nUnfinishedIndex;
        const CKtvVariant* pRestore = pRoundData ? dbread::Find(*pRoundData, "restoreState") : nullptr;
        if (pRestore && pRestore->GetType() == CKtvVariant::Type::STRING)
            m_strRestoreState = pRestore->AsString();
    }
    // Must follow ParseLogin, whose ClearAll would wipe the round's data.
    if (pRoundData)
        ParseRoundData(*pRoundData);
    // Must also follow ParseLogin, which gives m_vecTokens its length.
    TakeTokens(*pPayload);
    return PARSE_OK;
}

int CZentrix21PromoGameDataStorage::ParseLogin(const CKtvVariant& payload)
{
    // Clearing comes before the checks, so a login that fails them leaves no tiers instead of
    // those of the previous login.
    ClearAll();
    const CKtvVariant* pTokens = dbread::Find(payload, "tokensAvailable");
    const size_t nTiers = dbread::VectorSize(pTokens);
    if (nTiers == 0 || nTiers > MAX_TIERS)
        return PARSE_MALFORMED_PAYLOAD;
    const CKtvVariant* pPrizeTable = dbread::Find(payload, "prizeTable");
    // The prize table may be absent, which leaves each tier without prizes. If present, it needs
    // one entry per tier.
    if (pPrizeTable && dbread::VectorSize(pPrizeTable) != nTiers)
        return PARSE_MALFORMED_PAYLOAD;
    // The three lists get the same length, so one tier index fits them all. The -1 stays for a
    // tier whose count is not sent as a number.
    m_vecTokens.assign(nTiers, -1);
    m_vecEarnedTokens.assign(nTiers, {0, 0});
    m_vecPrizeTables.assign(nTiers, {});
    for (size_t t = 0; pPrizeTable && t < nTiers; ++t) {
        const CKtvVariant* pNames = dbread::At(*pPrizeTable, t);
        const size_t nNames = dbread::VectorSize(pNames);
        for (size_t i = 0; i < nNames; ++i) {
            const CKtvVariant* pName = dbread::At(*pNames, i);
            const bool bText = pName && pName->GetType() == CKtvVariant::Type::STRING;
            // A name that is not text becomes an empty entry, so that the prizes after it keep
            // their index.
            m_vecPrizeTables[t].push_back(bText ? pName->AsString() : TKtvString<char>());
        }
    }
    return PARSE_OK;
}

void CZentrix21PromoGameDataStorage::ParseRoundData(const CKtvVariant& round)
{
    // Here and below, a field that is absent or of another type leaves its member as it was.
    const CKtvVariant* pTier = dbread::Find(round, "tier");
    if (dbread::IsNumber(pTier))
        m_nRoundTier = dbread::Int(pTier);
    const CKtvVariant* pResults = dbread::Find(round, "result");
    const size_t nResults = dbread::VectorSize(pResults);
    // The wheel's sectors count from 1, the queue from 0: a result of 3 and 8 is stored as 2 and
    // 7. Values are added behind any not yet popped.
    for (size_t i = 0; i < nResults; ++i)
        m_queResults.push_back(dbread::Int(dbread::At(*pResults, i)) - 1);
    const CKtvVariant* pPrize = dbread::Find(round, "availablePrize");
    if (pPrize && pPrize->GetType() == CKtvVariant::Type::STRING) {
        m_strPrizeName = pPrize->AsString();
        SplitPrizeName(m_strPrizeName, m_strPrizeMainName, m_strPrizeRestName);
    }
    const CKtvVariant* pReached = dbread::Find(round, "reachedPosition");
    if (dbread::IsNumber(pReached))
        m_nReachedPrizePosition = dbread::Int(pReached);
    const CKtvVariant* pEnded = dbread::Find(round, "ended");
    if (pEnded && pEnded->GetType() == CKtvVariant::Type::BOOL)
        m_bRoundEnded = pEnded->AsBool();
}

void CZentrix21PromoGameDataStorage::TakeTokens(const CKtvVariant& payload)
{
    const CKtvVariant* pTokens = dbread::Find(payload, "tokensAvailable");
    // Never more tiers than the last login set up; before a login the list is empty and nothing is
    // taken.
    const size_t nCount = std::min(dbread::VectorSize(pTokens), m_vecTokens.size());
    for (size_t i = 0; i < nCount; ++i) {
        const CKtvVariant* pValue = dbread::At(*pTokens, i);
        if (dbread::IsNumber(pValue))
            m_vecTokens[i] = dbread::Int(pValue);
    }
}

// Leaves the tier lists and m_nBrokenTier alone, so an unfinished round is still reported by
// GetGameRoundTier afterwards.
void CZentrix21PromoGameDataStorage::ClearGameRoundData()
{
    m_bPlayActionAvailable = false;
    m_nReachedPrizePosition = 0;
    m_queResults.clear();
    m_strPrizeName.clear();
    m_strPrizeMainName.clear();
    m_strPrizeRestName.clear();
    m_bRoundEnded = false;
    m_nRoundTier = -1;
}

void CZentrix21PromoGameDataStorage::ClearAll()
{
    ClearGameRoundData();
    m_vecPrizeTables.clear();
    m_vecTokens.clear();
    m_vecEarnedTokens.clear();
}

int CZentrix21PromoGameDataStorage::GetGameRoundTierWithManualValue()
{
    const int nTier = GetGameRoundTier();
    // The manual tier counts only when there is neither an unfinished round nor a round tier.
    return nTier >= 0 ? nTier : m_nManualRoundTier;
}

int CZentrix21PromoGameDataStorage::GetGameRoundTier()
{
    // With an unfinished round on tier 2 and a round tier of 0, the answer is 2.
    return m_nBrokenTier >= 0 ? m_nBrokenTier : m_nRoundTier;
}

int CZentrix21PromoGameDataStorage::GetAvailableTokensCount(int nTier)
{
    return HasTier(nTier) ? m_vecTokens[static_cast<size_t>(nTier)] : 0;
}

int64_t CZentrix21PromoGameDataStorage::GetEarnedTokensNumbers(int nTier)
{
    if (!HasTier(nTier))
        return 0;
    return ktvpokerlib::CKtvPromoGameStorageTools::PackEarnedTokens(m_vecEarnedTokens[static_cast<size_t>(nTier)]);
}

int CZentrix21PromoGameDataStorage::GetPrizeTableItemsCount(int nTier)
{
    return HasTier(nTier) ? static_cast<int>(m_vecPrizeTables[static_cast<size_t>(nTier)].size()) : 0;
}

const TKtvString<char>& CZentrix21PromoGameDataStorage::GetPrizeTableItem(int nTier, int nIndex) const
{
    // A static empty text, because the method returns a reference. References into the tables last
    // only until ClearAll, which each accepted login command runs.
    static const TKtvString<char> s_strNone;
    if (!HasTier(nTier) || nIndex < 0)
        return s_strNone;
    const auto& vecTable = m_vecPrizeTables[static_cast<size_t>(nTier)];
    return static_cast<size_t>(nIndex) < vecTable.size() ? vecTable[static_cast<size_t>(nIndex)] : s_strNone;
}

int CZentrix21PromoGameDataStorage::GetWinSector() const
{
    // Only looks at the next result; PopResultValue is what removes it. Both give -1 for an empty
    // queue, which no stored sector can be.
    return m_queResults.empty() ? -1 : m_queResults.front();
}

int CZentrix21PromoGameDataStorage::PopResultValue()
{
    if (m_queResults.empty())
        return -1;
    const int nValue = m_queResults.front();
    m_queResults.pop_front();
    return nValue;
}

bool CZentrix21PromoGameDataStorage::ClearBrokenGameState()
{
    if (m_nBrokenTier < 0)
        return false;
    // The restore state goes together with the tier, as it belongs to that round. GetGameRoundTier
    // then falls back to m_nRoundTier.
    m_nBrokenTier = -1;
    m_strRestoreState.clear();
    return true;
}

void CZentrix21PromoGameDataStorage::SplitPrizeName(const TKtvString<char>& strName, TKtvString<char>& strMain,
                                                   TKtvString<char>& strRest)
{
    ktvpokerlib::CKtvPromoGameStorageTools::SplitPrizeName(strName, strMain, strRest);
}

void CZentrix21PromoGameDataStorage::ClearLastCommandFlags()
{
    // Parse changes the login and play flags only when it recognises the command, so they
    // otherwise stand until this is called.
    m_bLoginCommand = false;
    m_bPlayCommand = false;
    m_bUnknownCommand = false;
}

bool CZentrix21PromoGameDataStorage::UpdateFromPokerDB()
{
    return ktvpokerlib::CKtvPromoGameStorageTools::ReadTokensFromPokerDB(GAME_KEY, m_spPromoGameTable, m_vecTokens);
}

} // namespace ketra_zentrix21
