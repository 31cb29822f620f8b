// The flip game's answers parsed into tiers, prize ladders, seats, the flip's street data and the unfinished round.

#include "client/games/tumblo/data/CKtvTumbloPromoGameDataStorage.h"

#include <algorithm>
#include <cmath>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/CKtvPromoGameStorageTools.h"

namespace ketra_tumblo {

namespace dbread = ktvpokerlib::dbread;

namespace {

// Turns one server answer at a time into the state that the flip game's getters read. Parse checks
// the message, sets the command flags, then hands the payload to the login, round, seat and token
// steps in that order. A login fixes the number of tiers, and the later token and prize lookups
// are held to that number. Round fields are cleared before they are filled, so a key absent from
// an answer mostly reads as none. The changed flags tell the reader which seat or token data to
// show again.
bool IsString(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING;
}

bool IsText(const CKtvVariant* pValue, const char* pszText)
{
    return IsString(pValue) && pValue->AsString() == pszText;
}

// The strings of a list, other entries skipped.
std::vector<TKtvString<char>> Strings(const CKtvVariant* pList)
{
    std::vector<TKtvString<char>> vecOut;
    const size_t nCount = dbread::VectorSize(pList);
    for (size_t i = 0; i < nCount; ++i)
        if (const CKtvVariant* p = dbread::At(*pList, i); IsString(p))
            vecOut.push_back(p->AsString());
    return vecOut;
}

// An equity fraction as whole percent, halves away from zero; a value that is no equity reads as none (-1).
float Percent(const CKtvVariant* pValue)
{
    const double dValue = dbread::Double(pValue, -1.0);
    // The bound keeps the scaled value at 100 million or less, which fits a 32-bit long; lround
    // has no defined result for NaN or for values out of range. As an example, 0.625 becomes 62.5
    // and then 63.
    if (!dbread::IsNumber(pValue) || !std::isfinite(dValue) || std::fabs(dValue) > 1.0e6)
        return -1.0f;
    return static_cast<float>(std::lround(dValue * 100.0));
}

// An avatar list from a list of numbers or a single number; false when the value is neither.
bool Avatars(const CKtvVariant* pValue, std::vector<int32_t>& vecOut)
{
    // A lone number becomes a one-entry list, and AvatarOf then serves that entry for whatever
    // tier is asked.
    if (dbread::IsNumber(pValue)) {
        vecOut.assign(1, dbread::Int(pValue));
        return true;
    }
    if (!dbread::IsVector(pValue))
        return false;
    vecOut.clear();
    // Unlike Strings, no entry is skipped here: the index is the tier, so dropping one would shift
    // the avatars of the tiers after it.
    for (const auto& spEntry : pValue->AsVector())
        vecOut.push_back(dbread::Int(spEntry.get()));
    return true;
}

} // namespace

CKtvTumbloPromoGameDataStorage::CKtvTumbloPromoGameDataStorage() = default;
CKtvTumbloPromoGameDataStorage::~CKtvTumbloPromoGameDataStorage() = default;

// Malformed and unknown messages return before a member is touched. A refused one changes only the
// command flags and the error code, so the round before it stays readable. A login that fails in
// ParseLogin leaves the tiers, ladders and tokens empty.
int CKtvTumbloPromoGameDataStorage::Parse(const CKtvVariant& message)
{
    const CKtvVariant* pTags = dbread::Find(message, "tags");
    const CKtvVariant* pPayload = dbread::Find(message, "payLoad");
    if (dbread::VectorSize(pTags) != 2 || !dbread::IsMap(pPayload) || pPayload->AsMap().empty())
        return PARSE_MALFORMED;
    const CKtvVariant* pCommand = dbread::At(*pTags, 0);
    const bool bLogin = IsText(pCommand, "login");
    const bool bPlay = IsText(pCommand, "play");
    const bool bCashout = IsText(pCommand, "cashout");
    if (!bLogin && !bPlay && !bCashout)
        return PARSE_UNKNOWN_COMMAND;
    // Set ahead of the status check, so that after PARSE_REFUSED the caller can still tell which
    // command was refused.
    m_bLoginCommand = bLogin;
    m_bPlayCommand = bPlay;
    m_bCashoutCommand = bCashout;
    // A flip the module could not show (missing cards, a tier it does not know) fails like a refused one.
    if (!IsText(dbread::At(*pTags, 1), "ok") || (bPlay && !IsCompletePlay(*pPayload))) {
        m_nErrorCode = -1;
        return PARSE_REFUSED;
    }
    // Each accepted answer drops the unfinished round; only ParseLogin, just below, can set a tier
    // here again.
    m_nBrokenTier = -1;
    // For play and cashout the payload is itself the round. ParseLogin replaces the pointer with
    // the unfinished round, or with null when there is none, and then the round step is skipped.
    const CKtvVariant* pRoundData = pPayload;
    if (bLogin) {
        const int nResult = ParseLogin(*pPayload, pRoundData);
        if (nResult != PARSE_OK)
            return nResult;
    }
    if (pRoundData)
        ParseRoundData(*pRoundData, m_nBrokenTier != -1);
    // Has to follow ParseRoundData, whose clearing resets the player and house changed flags; run
    // earlier, the changes found here would be lost.
    ParseSeats(*pPayload, bLogin);
    TakeTokens(*pPayload);
    return PARSE_OK;
}

// Runs before the round is written, so an incomplete flip can be refused without harming the data
// held. An answer without a numeric tier is checked against the tier of the round already held,
// just as ParseRoundData keeps that tier.
bool CKtvTumbloPromoGameDataStorage::IsCompletePlay(const CKtvVariant& round) const
{
    const CKtvVariant* pTier = dbread::Find(round, "tier");
    const int nTier = dbread::IsNumber(pTier) ? dbread::Int(pTier) : m_nRoundTier;
    return HasTier(nTier) && Strings(dbread::Find(round, "playerCards")).size() >= HOLE_CARDS &&
           Strings(dbread::Find(round, "houseCards")).size() >= HOLE_CARDS &&
           Strings(dbread::Find(round, "tableCards")).size() >= TABLE_CARDS;
}

int CKtvTumbloPromoGameDataStorage::ParseLogin(const CKtvVariant& payload, const CKtvVariant*& pRoundData)
{
    // Comes before the checks, so even a rejected login leaves no tiers, ladders or tokens of the
    // previous one.
    ClearAll();
    pRoundData = nullptr;
    const size_t nTiers = dbread::VectorSize(dbread::Find(payload, "tokensAvailable"));
    if (nTiers == 0 || nTiers > MAX_TIERS)
        return PARSE_MALFORMED_PAYLOAD;
    // The length of "tokensAvailable" decides the number of tiers. The -1 marks a count not yet
    // read; TakeTokens fills in the real ones at the end of Parse.
    m_vecTokens.assign(nTiers, -1);
    m_vecEarnedTokens.assign(nTiers, {0, 0});
    m_vecPrizeTables.assign(nTiers, {});
    if (const CKtvVariant* pPrizeTable = dbread::Find(payload, "prizeTable")) {
        if (ParsePrizeTable(*pPrizeTable) != PARSE_OK) {
            ClearAll();
            return PARSE_MALFORMED_PAYLOAD;
        }
    }
    // The unfinished round is the first map of "refresh", at the index of its tier.
    const CKtvVariant* pRefresh = dbread::Find(payload, "refresh");
    // The index found below is used as a tier, so entries past the last tier are not looked at.
    const size_t nRefresh = std::min(dbread::VectorSize(pRefresh), nTiers);
    for (size_t i = 0; i < nRefresh; ++i) {
        const CKtvVariant* pEntry = dbread::At(*pRefresh, i);
        if (!dbread::IsMap(pEntry))
            continue;
        // With three entries of which only the second is a map, the unfinished tier is 1.
        m_nBrokenTier = static_cast<int32_t>(i);
        pRoundData = pEntry;
        break;
    }
    return PARSE_OK;
}

int CKtvTumbloPromoGameDataStorage::ParsePrizeTable(const CKtvVariant& prizeTable)
{
    // Ladders are matched to tiers by index alone, so a table of another length can't be assigned
    // and fails the login.
    if (dbread::VectorSize(&prizeTable) != m_vecTokens.size())
        return PARSE_MALFORMED_PAYLOAD;
    for (size_t t = 0; t < m_vecTokens.size(); ++t) {
        const CKtvVariant* pTier = dbread::At(prizeTable, t);
        // A tier without prizes is allowed and keeps the empty ladder given to it by ParseLogin.
        if (!pTier || pTier->GetType() == CKtvVariant::Type::NONE)
            continue;
        if (ParsePrizeTier(*pTier, m_vecPrizeTables[t]) != PARSE_OK)
            return PARSE_MALFORMED_PAYLOAD;
    }
    return PARSE_OK;
}

// Builds a ladder with one record per position, where position n sits at index n - 1. Positions
// that no prize names keep a default record, so readers have to look at bValid. Broken structure
// fails the whole login, while a prize that merely lies off the ladder is skipped.
int CKtvTumbloPromoGameDataStorage::ParsePrizeTier(const CKtvVariant& tier,
                                                  std::vector<SKtvTumbloPromoGamePrizeTableRecord>& vecRecords)
{
    const CKtvVariant* pMax = dbread::IsMap(&tier) ? dbread::Find(tier, "maxPosition") : nullptr;
    const CKtvVariant* pPrizes = dbread::IsMap(&tier) ? dbread::Find(tier, "prizes") : nullptr;
    if (!dbread::IsNumber(pMax) || !dbread::IsVector(pPrizes))
        return PARSE_MALFORMED_PAYLOAD;
    const double dMax = dbread::Double(pMax);
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too. The
    // check must precede the cast below, which is undefined for values that size_t can't hold and
    // sets the size of the allocation.
    if (!(dMax >= 0.0 && dMax <= MAX_PRIZE_POSITION))
        return PARSE_MALFORMED_PAYLOAD;
    vecRecords.assign(static_cast<size_t>(dMax), {});
    for (const auto& spPrize : pPrizes->AsVector()) {
        if (!spPrize || spPrize->GetType() == CKtvVariant::Type::NONE)
            continue;
        if (dbread::VectorSize(spPrize.get()) < 2)
            return PARSE_MALFORMED_PAYLOAD;
        const CKtvVariant* pPosition = dbread::At(*spPrize, 0);
        const double dPosition = dbread::Double(pPosition, 0.0);
        // A prize off the tier's ladder has no step to show on.
        if (!dbread::IsNumber(pPosition) || !(dPosition >= 1.0 && dPosition <= dMax))
            continue;
        // With a maxPosition of 5, position 3 goes to index 2. Fractions are cut off on both
        // sides, so a position no greater than dMax stays inside the list.
        SKtvTumbloPromoGamePrizeTableRecord& record = vecRecords[static_cast<size_t>(dPosition) - 1];
        // When two prizes name the same position the later one wins, and the reset keeps the
        // earlier one's payout type and template from showing through.
        record = {};
        record.nPosition = static_cast<int32_t>(dPosition);
        record.bValid = true;
        record.strName = dbread::String(dbread::At(*spPrize, 1));
        SplitPrizeName(record.strName, record.strMainName, record.strRestName);
        // The attributes are optional: only two entries are required above, and without a map in
        // third place the payout type and template name keep their defaults.
        if (const CKtvVariant* pAttributes = dbread::At(*spPrize, 2); dbread::IsMap(pAttributes)) {
            record.strPayoutType = dbread::String(dbread::Find(*pAttributes, "payouttype"));
            record.strTemplateName = dbread::String(dbread::Find(*pAttributes, "templatename"));
        }
    }
    return PARSE_OK;
}

// Replaces the round's data with that of one answer. The tier, the ended flag and the restore
// state are not part of the clearing, so they keep their values when the answer doesn't carry
// them.
void CKtvTumbloPromoGameDataStorage::ParseRoundData(const CKtvVariant& round, bool bUnfinished)
{
    ClearGameSubRoundData();
    if (const CKtvVariant* p = dbread::Find(round, "restoreState"); bUnfinished && IsString(p))
        m_strBrokenRestoreState = p->AsString();
    if (const CKtvVariant* p = dbread::Find(round, "tier"); dbread::IsNumber(p))
        m_nRoundTier = dbread::Int(p);
    // The order matters: "prize" is read second and overrides "availablePrize" when the answer has
    // both.
    for (const char* pszKey : {"availablePrize", "prize"}) {
        if (const CKtvVariant* p = dbread::Find(round, pszKey); IsString(p)) {
            m_strPrizeName = p->AsString();
            SplitPrizeName(m_strPrizeName, m_strPrizeMainName, m_strPrizeRestName);
        }
    }
    m_vecPlayerCards = Strings(dbread::Find(round, "playerCards"));
    m_vecHouseCards = Strings(dbread::Find(round, "houseCards"));
    m_vecTableCards = Strings(dbread::Find(round, "tableCards"));
    // The board holds five cards: more from the server are not the round's.
    if (m_vecTableCards.size() > TABLE_CARDS)
        m_vecTableCards.resize(TABLE_CARDS);
    // Strengths are indexed by street, so a list of another length is ignored whole and the
    // cleared, empty texts remain.
    for (auto [pszKey, pList] : {std::pair{"playerStrengths", &m_vecPlayerStrengths},
                                 std::pair{"houseStrengths", &m_vecHouseStrengths}}) {
        const CKtvVariant* p = dbread::Find(round, pszKey);
        if (dbread::VectorSize(p) == STREETS)
            for (size_t i = 0; i < STREETS; ++i)
                (*pList)[i] = dbread::String(dbread::At(*p, i));
    }
    // A list of the wrong length is ignored here as well, leaving the -1 set by the clearing,
    // which stands for no equity.
    for (auto [pszKey, pList] : {std::pair{"playerEquities", &m_vecPlayerEquities},
                                 std::pair{"houseEquities", &m_vecHouseEquities}}) {
        const CKtvVariant* p = dbread::Find(round, pszKey);
        if (!p)
            pList->assign(STREETS, -1.0f);
        else if (dbread::VectorSize(p) == STREETS)
            for (size_t i = 0; i < STREETS; ++i)
                (*pList)[i] = Percent(dbread::At(*p, i));
    }
    for (const TKtvString<char>& strAction : Strings(dbread::Find(round, "action"))) {
        m_bPlayAvailable = m_bPlayAvailable || strAction == "play";
        m_bCashoutAvailable = m_bCashoutAvailable || strAction == "cashout";
    }
    const CKtvVariant* pResult = dbread::Find(round, "result");
    // Any other result, or none at all, leaves both flags false, so a round that is neither won
    // nor tied can't be told from an undecided one by these two.
    m_bWon = IsText(pResult, "win");
    m_bTie = IsText(pResult, "tie");
    if (const CKtvVariant* p = dbread::Find(round, "reachedPosition"); dbread::IsNumber(p))
        m_nReachedPosition = dbread::Int(p);
    if (const CKtvVariant* p = dbread::Find(round, "winningCards"); dbread::IsMap(p)) {
        FillWinningCardsData(Strings(dbread::Find(*p, "player")), m_vecPlayerWinningCards, m_strPlayerWinningText);
        FillWinningCardsData(Strings(dbread::Find(*p, "house")), m_vecHouseWinningCards, m_strHouseWinningText);
    }
    if (const CKtvVariant* p = dbread::Find(round, "ended"); p && p->GetType() == CKtvVariant::Type::BOOL)
        m_bRoundEnded = p->AsBool();
}

// Compares each value with the stored one before overwriting it, and only ever raises the changed
// flags. Keys that are absent leave the seat as it was.
void CKtvTumbloPromoGameDataStorage::ParseSeats(const CKtvVariant& payload, bool bLogin)
{
    std::vector<int32_t> vecAvatars;
    if (Avatars(dbread::Find(payload, "playerAvatar"), vecAvatars)) {
        m_bPlayerDataChanged = m_bPlayerDataChanged || vecAvatars != m_vecPlayerAvatars;
        m_vecPlayerAvatars = vecAvatars;
    }
    if (const CKtvVariant* p = dbread::Find(payload, "playerScreenname"); IsString(p)) {
        m_bPlayerDataChanged = m_bPlayerDataChanged || p->AsString() != m_strPlayerNickname;
        m_strPlayerNickname = p->AsString();
    }
    if (Avatars(dbread::Find(payload, "houseAvatar"), vecAvatars)) {
        m_bHouseDataChanged = m_bHouseDataChanged || vecAvatars != m_vecHouseAvatars;
        m_vecHouseAvatars = vecAvatars;
        // The house seat sent at login is kept as the default dealer, which ClearGameRoundData
        // puts back after a round that showed another one.
        if (bLogin)
            m_vecHouseDefaultAvatars = vecAvatars;
    }
    if (const CKtvVariant* p = dbread::Find(payload, "houseScreenname"); IsString(p)) {
        m_bHouseDataChanged = m_bHouseDataChanged || p->AsString() != m_strHouseNickname;
        m_strHouseNickname = p->AsString();
        if (bLogin)
            m_strHouseDefaultNickname = p->AsString();
    }
}

void CKtvTumbloPromoGameDataStorage::TakeTokens(const CKtvVariant& payload)
{
    const CKtvVariant* pTokens = dbread::Find(payload, "tokensAvailable");
    if (!pTokens)
        return;
    // Entries past the tiers fixed at login have no tier to go to.
    const size_t nCount = std::min(dbread::VectorSize(pTokens), m_vecTokens.size());
    // The current count is the fallback for an entry that gives no number. With three tiers and an
    // answer of two entries, the third tier keeps its count.
    for (size_t i = 0; i < nCount; ++i)
        m_vecTokens[i] = dbread::Int(dbread::At(*pTokens, i), m_vecTokens[i]);
    // Raised whenever the answer carries the key, even if the counts came out the same.
    m_bFlipsChanged = true;
}

void CKtvTumbloPromoGameDataStorage::ClearGameSubRoundData()
{
    m_vecPlayerCards.clear();
    m_vecHouseCards.clear();
    m_vecTableCards.clear();
    m_vecPlayerWinningCards.clear();
    m_vecHouseWinningCards.clear();
    m_strPlayerWinningText.clear();
    m_strHouseWinningText.clear();
    m_strPrizeName.clear();
    m_strPrizeMainName.clear();
    m_strPrizeRestName.clear();
    m_vecPlayerStrengths.assign(STREETS, {});
    m_vecHouseStrengths.assign(STREETS, {});
    m_vecPlayerEquities.assign(STREETS, -1.0f);
    m_vecHouseEquities.assign(STREETS, -1.0f);
    m_bWon = m_bTie = m_bPlayAvailable = m_bCashoutAvailable = false;
    // Cleared with each round answer, so that afterwards they speak of that answer's seats only.
    m_bPlayerDataChanged = m_bHouseDataChanged = false;
    m_nReachedPosition = 0;
}

void CKtvTumbloPromoGameDataStorage::ClearGameRoundData()
{
    ClearGameSubRoundData();
    m_bRoundEnded = false;
    // Saved before the reset, since the dealer's avatar below is looked up by the tier of the
    // round that is ending.
    const int nTier = m_nRoundTier;
    m_nRoundTier = -1;
    const int nDefault = GetDealerDefaultAvatarId(nTier);
    // With the default dealer already seated there is nothing to restore, and the house is not
    // reported as changed.
    if (GetDealerAvatarId(nTier) == nDefault && m_strHouseNickname == m_strHouseDefaultNickname)
        return;
    // Writes to the slot that AvatarOf reads for this tier: its own if the list reaches that far,
    // otherwise the first. A list of one avatar and tier 2 therefore give index 0.
    if (m_vecHouseAvatars.empty())
        m_vecHouseAvatars.push_back(nDefault);
    else
        m_vecHouseAvatars[nTier >= 0 && static_cast<size_t>(nTier) < m_vecHouseAvatars.size()
                              ? static_cast<size_t>(nTier)
                              : 0] = nDefault;
    m_strHouseNickname = m_strHouseDefaultNickname;
    // Must stay after ClearGameSubRoundData, which would lower the flag again.
    m_bHouseDataChanged = true;
}

void CKtvTumbloPromoGameDataStorage::ClearAll()
{
    ClearGameRoundData();
    m_vecPrizeTables.clear();
    m_vecTokens.clear();
    m_vecEarnedTokens.clear();
    // Comes last because ClearGameRoundData may have just raised the house flag. Seat names,
    // avatars and the login defaults survive this call.
    m_bPlayerDataChanged = m_bHouseDataChanged = m_bFlipsChanged = false;
}

int CKtvTumbloPromoGameDataStorage::GetAvailableTokensCount(int nTier)
{
    // An unknown tier gives 0, whereas a known tier whose count has not been read holds -1.
    return HasTier(nTier) ? m_vecTokens[static_cast<size_t>(nTier)] : 0;
}

int64_t CKtvTumbloPromoGameDataStorage::GetEarnedTokensNumbers(int nTier)
{
    if (!HasTier(nTier))
        return 0;
    return ktvpokerlib::CKtvPromoGameStorageTools::PackEarnedTokens(m_vecEarnedTokens[static_cast<size_t>(nTier)]);
}

// Hands out a copy, so the result stays valid after the next login rebuilds the ladders; a tier or
// index without a record gives a default one.
SKtvTumbloPromoGamePrizeTableRecord CKtvTumbloPromoGameDataStorage::GetPrizeTableItem(int nTier, int nIndex) const
{
    const SKtvTumbloPromoGamePrizeTableRecord* pRecord = FindPrizeTableItem(nTier, nIndex);
    return pRecord ? *pRecord : SKtvTumbloPromoGamePrizeTableRecord();
}

// Interleaves the hands one card each, player first: player cards A, B and house cards C, D give
// A, C, B, D. A card without a partner in the other hand is left out.
CKtvTumbloPromoGameDataStorage::StringList CKtvTumbloPromoGameDataStorage::GetPreFlopCardsForUseInCardsDeck() const
{
    StringList vecOut;
    const size_t nPairs = std::min(m_vecPlayerCards.size(), m_vecHouseCards.size());
    for (size_t i = 0; i < nPairs; ++i) {
        vecOut.push_back(m_vecPlayerCards[i]);
        vecOut.push_back(m_vecHouseCards[i]);
    }
    return vecOut;
}

// Returns true only if an unfinished round was held, so a second call in a row returns false.
bool CKtvTumbloPromoGameDataStorage::ClearBrokenGameState()
{
    if (m_nBrokenTier == -1)
        return false;
    m_nBrokenTier = -1;
    m_strBrokenRestoreState.clear();
    return true;
}

void CKtvTumbloPromoGameDataStorage::ClearLastCommandFlags()
{
    m_bLoginCommand = m_bPlayCommand = m_bCashoutCommand = false;
}

void CKtvTumbloPromoGameDataStorage::SplitPrizeName(const TKtvString<char>& strName, TKtvString<char>& strMain,
                                                    TKtvString<char>& strRest)
{
    ktvpokerlib::CKtvPromoGameStorageTools::SplitPrizeName(strName, strMain, strRest);
}

void CKtvTumbloPromoGameDataStorage::FillWinningCardsData(const StringList& vecCards, StringList& vecList,
                                                          TKtvString<char>& strText)
{
    // An empty list leaves the outputs untouched instead of emptying them; ParseRoundData has
    // already cleared them by then.
    if (vecCards.empty())
        return;
    vecList.clear();
    strText.clear();
    // Taken by value because ToLower changes the string in place and the result is then moved into
    // the list. The cards "Ah" and "Kd" give the text "ahkd".
    for (TKtvString<char> strCard : vecCards) {
        strCard.ToLower();
        // Has to come before the move below, which leaves strCard without a dependable value.
        strText += strCard;
        vecList.push_back(std::move(strCard));
    }
}

TKtvString<char> CKtvTumbloPromoGameDataStorage::Entry(const StringList& vecList, int nIndex)
{
    // The sign is tested before the cast, as -1 would otherwise turn into a huge index.
    return nIndex >= 0 && static_cast<size_t>(nIndex) < vecList.size() ? vecList[static_cast<size_t>(nIndex)]
                                                                       : TKtvString<char>();
}

int CKtvTumbloPromoGameDataStorage::AvatarOf(const std::vector<int32_t>& vecAvatars, int nTier)
{
    if (vecAvatars.empty())
        return 0;
    // A tier beyond the list falls back to the first avatar, which is how a single avatar serves
    // all tiers; 0 is returned only for an empty list.
    return nTier >= 0 && static_cast<size_t>(nTier) < vecAvatars.size() ? vecAvatars[static_cast<size_t>(nTier)]
                                                                        : vecAvatars.front();
}

// Returns -1 for a street outside the list, the same mark Percent uses, so callers have one value
// to test for no equity.
float CKtvTumbloPromoGameDataStorage::EquityOf(const std::vector<float>& vecEquities, int nStreet)
{
    return nStreet >= 0 && static_cast<size_t>(nStreet) < vecEquities.size() ? vecEquities[static_cast<size_t>(nStreet)]
                                                                             : -1.0f;
}

} // namespace ketra_tumblo
