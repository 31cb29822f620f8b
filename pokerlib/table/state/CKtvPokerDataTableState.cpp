/*
 * Turns one table message into the current state of a poker table in two steps. PrepareUpdate
 * reads and checks the payload without touching the state, and ApplyPrepared then writes the
 * values, refreshes the seats and sends the events. Server seats are rotated on the way in, so
 * that a seated hero always lands on client seat 0. Changes to the cards and the background are
 * only flagged while applying; DispatchChanges reports them later and drops the flags.
 * UpdateFromMessageData runs both steps in one call and then releases what the seats have retired.
 */
#include "pokerlib/table/state/CKtvPokerDataTableState.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

using Vec = CKtvVariant::VariantVector;
using Str = TKtvString<char>;

// The least length of "c": the action id is its element 9.
constexpr size_t MIN_COMMON_BLOCK_LENGTH = 10;

const CKtvVariant* Key(const CKtvVariant& payload, const char* pszKey) { return dbread::Find(payload, pszKey); }

// Adds without wrapping round: a sum past the range stops at its end, so the largest int64 plus 1
// stays the largest int64. Two numbers can only overflow when they have the same sign, so the sign
// of b alone tells which end was passed.
int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t nSum = 0;
    if (__builtin_add_overflow(a, b, &nSum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return nSum;
}

// The tokens of a text split at "|" into the list (emptied first, its storage kept); none for "" or a non-text.
// strLast is the text the list holds the tokens of: the same text again is not split again. False then.
bool SplitText(const CKtvVariant* pValue, Str& strLast, std::vector<Str>& vecTokens)
{
    const bool bText = pValue && pValue->GetType() == CKtvVariant::Type::STRING;
    // A lasting empty text lets strText be a reference in both cases, so a missing or non-text
    // value is handled like "" below.
    static const Str s_strNone;
    const Str& strText = bText ? pValue->AsString() : s_strNone;
    if (strText == strLast)
        return false;
    // Remembered before splitting, so strLast and vecTokens must only be changed together; a token
    // list altered elsewhere would not be rebuilt for the same text.
    strLast = strText;
    vecTokens.clear();
    if (!strText.empty())
        strText.Tokenize(vecTokens, '|');
    return true;
}

std::vector<Str> Cards(const Str& strCards)
{
    std::vector<Str> vecCards;
    CKtvPokerLibHelpersCollection::VectorizeCards(strCards, vecCards);
    return vecCards;
}

// The all-in equity per server seat; entries that are not numbers (null) stay empty.
void ReadEquity(const CKtvVariant* pEquity, std::vector<std::optional<double>>& vecOut)
{
    if (!dbread::IsVector(pEquity))
        return;
    // An entry that is not a number still takes its place in the list, which keeps the index equal
    // to the server seat: 55, null, 45 leaves 45 at seat 2.
    for (const std::shared_ptr<CKtvVariant>& spEntry : pEquity->AsVector())
        vecOut.push_back(dbread::IsNumber(spEntry.get()) ? std::optional<double>(dbread::Double(spEntry.get()))
                                                         : std::nullopt);
}

} // namespace

// The hero block "p" as read, before anything is applied.
struct CKtvPokerDataTableState::SHeroBlock {
    // Stays false for an empty array too, in which case none of the values below are applied.
    bool bPresent = false; // an array with at least one element
    Str strInstance;
    // -1 means that the hero has no seat. Kept in 64 bits so that Prepare can check the range
    // before the value is narrowed.
    int64_t nSeat = -1;
    bool bEarlyBird = false;
    Str strCards;
    Str strStrength;
};

// Everything one message brings, gathered before the state is touched, so a message refused
// halfway through leaves no trace.
struct CKtvPokerDataTableState::SUpdate {
    bool bHeroArray = false;
    SHeroBlock hero;
    // The server seat shown at client seat 0: the hero's seat, or 0 without a hero block. It is -1
    // for a hero without a seat, which puts the last server seat at client seat 0.
    int32_t nRotation = 0;
    TagPtr spTag;
    CKtvPokerTableCommonData data;
    // Tells where data came from: the "c" block brings the action id, the tag's own table data
    // brings the background.
    bool bFromCommonBlock = false;
    int32_t nSeats = 0;
    std::vector<std::optional<double>> vecEquity;
};

// Reads the block by position and tolerates a short one: elements that are missing or of the wrong
// type leave their defaults. Returns false only when there is no element at all.
bool CKtvPokerDataTableState::ReadHeroBlock(const CKtvVariant* pHero, SHeroBlock& hero)
{
    const size_t nLength = dbread::VectorSize(pHero);
    if (nLength == 0)
        return false;
    const Vec& vecHero = pHero->AsVector();
    hero.bPresent = true;
    hero.strInstance = dbread::String(vecHero[0].get());
    const CKtvVariant* pSeat = nLength > 1 ? vecHero[1].get() : nullptr;
    hero.nSeat = dbread::IsNumber(pSeat) ? dbread::Int64(pSeat) : -1;
    // The element is a set of bits and only the one worth 2 counts here: 3 sets the flag, 4 does
    // not.
    hero.bEarlyBird = nLength > 2 && dbread::IsNumber(vecHero[2].get()) && (dbread::UInt64(vecHero[2].get()) & 2u) != 0;
    if (nLength > 3 && vecHero[3] && vecHero[3]->GetType() == CKtvVariant::Type::STRING)
        hero.strCards = vecHero[3]->AsString();
    if (nLength > 4 && vecHero[4] && vecHero[4]->GetType() == CKtvVariant::Type::STRING)
        hero.strStrength = vecHero[4]->AsString();
    return true;
}

// Returns false for a message that must not be applied at all. True with empty data is still
// valid: the hero block and the tag can then be applied without any table values.
bool CKtvPokerDataTableState::Prepare(const CKtvVariant& payload, const Str& strKind, SUpdate& update) const
{
    const CKtvVariant* pHero = Key(payload, "p");
    update.bHeroArray = dbread::IsVector(pHero);
    ReadHeroBlock(pHero, update.hero);
    // Checked before the cast to 32 bits below, since a huge number could otherwise be cut down to
    // one that looks like a valid seat.
    if (update.hero.bPresent && (update.hero.nSeat < -1 || update.hero.nSeat >= POKER_TABLE_MAX_SEATS))
        return false;
    update.nRotation = update.hero.bPresent ? static_cast<int32_t>(update.hero.nSeat) : 0;

    const CKtvVariant* pData = Key(payload, "d");
    if (dbread::IsVector(pData)) {
        // The shape is checked first because the tag is built straight from the array's elements.
        if (!CKtvPokerTableTagData::IsWellFormed(strKind, pData->AsVector()))
            return false;
        update.spTag = std::make_shared<CKtvPokerTableTagData>(strKind, pData->AsVector(), update.nRotation);
    }

    const CKtvVariant* pCommon = Key(payload, "c");
    if (dbread::IsVector(pCommon)) {
        if (pCommon->AsVector().size() < MIN_COMMON_BLOCK_LENGTH)
            return false;
        update.data.AssignFromArray(pCommon->AsVector());
        update.bFromCommonBlock = true;
    } else if (update.spTag && update.spTag->GetTupdateData()) {
        // Without a "c" block the table values may come from inside the tag, so the tag has to be
        // built before this point.
        update.data = update.spTag->GetTupdateData()->GetAsTableDataMap();
    }
    if (update.data.IsEmpty())
        return true;

    // The statuses decide the seat count. With none the count is 0, and a hero with a seat number
    // is then refused by the last check.
    const size_t nSeats = dbread::VectorSize(update.data.Get(POKER_TABLE_CBLOCK_STATUSES));
    if (nSeats > static_cast<size_t>(POKER_TABLE_MAX_SEATS))
        return false;
    update.nSeats = static_cast<int32_t>(nSeats);
    ReadEquity(Key(payload, "aie"), update.vecEquity);
    // A hero seat outside this table would make a stranger's seat act as the hero's.
    return !update.hero.bPresent || update.hero.nSeat == -1 || update.hero.nSeat < update.nSeats;
}

// Defined here because SUpdate is complete only in this file, and the owning pointer needs the
// full type to destroy it.
CKtvPokerDataTableState::CPrepared::CPrepared() = default;
CKtvPokerDataTableState::CPrepared::CPrepared(CPrepared&&) noexcept = default;
CKtvPokerDataTableState::CPrepared& CKtvPokerDataTableState::CPrepared::operator=(CPrepared&&) noexcept = default;
CKtvPokerDataTableState::CPrepared::~CPrepared() = default;

// Changes nothing in the state. An empty result means that the payload is missing or refused, and
// ApplyPrepared answers it with false.
CKtvPokerDataTableState::CPrepared CKtvPokerDataTableState::PrepareUpdate(const CKtvObject& message,
                                                                          const Str& strKind) const
{
    CPrepared prepared;
    const auto itPayload = message.GetParameters().find(Str("payLoad"));
    if (itPayload == message.GetParameters().end() || !itPayload->second)
        return prepared;
    auto upUpdate = std::make_unique<SUpdate>();
    if (!Prepare(*itPayload->second, strKind, *upUpdate))
        return prepared;
    prepared.m_upUpdate = std::move(upUpdate);
    // A plain pointer that does not keep the payload alive: the message must outlive the prepared
    // update and keep its payload until it has been applied.
    prepared.m_pPayload = itPayload->second.get();
    return prepared;
}

// The prepared update is a temporary that lives until ApplyPrepared returns, well within the life
// of the message.
bool CKtvPokerDataTableState::UpdateFromMessageData(const CKtvObject& message, const Str& strKind)
{
    const bool bApplied = ApplyPrepared(PrepareUpdate(message, strKind), strKind);
    ReleaseRetiredRecords();
    return bApplied;
}

// UpdateFromMessageData calls this after the events have gone out. ApplyPrepared does not, so
// going through PrepareUpdate directly leaves this call to the caller.
void CKtvPokerDataTableState::ReleaseRetiredRecords()
{
    for (const SeatPtr& spSeat : m_vecSeats)
        spSeat->ReleaseRetiredPages();
}

// Events go out only after all values are written, so a listener reads the seats, pots and blinds
// of the same message. False means no events, yet the hero block, tag and background steps may
// already have taken effect when only the table values were missing.
bool CKtvPokerDataTableState::ApplyPrepared(const CPrepared& prepared, const Str& strKind)
{
    if (!ApplyPreparedValues(prepared, strKind))
        return false;
    DispatchAppliedEvents();
    return true;
}

// The order matters: the hand decides whether this is a new one before the blinds and seats ask,
// names and cards are split before the seats read them, and the seats are summed before the tag is
// completed.
bool CKtvPokerDataTableState::ApplyPreparedValues(const CPrepared& prepared, const Str& strKind)
{
    if (!prepared.m_upUpdate || !prepared.m_pPayload)
        return false;
    const SUpdate& update = *prepared.m_upUpdate;
    const CKtvVariant& payload = *prepared.m_pPayload;
    ApplyHeroBlock(update.hero);
    // Replaced even by null, so the tag of an earlier message never stays behind as if it belonged
    // to this one.
    m_spTagData = update.spTag;
    if (update.bFromCommonBlock) {
        if (dbread::IsNumber(update.data.Get(POKER_TABLE_CBLOCK_ACTION_ID)))
            m_nActionId = dbread::Int(update.data.Get(POKER_TABLE_CBLOCK_ACTION_ID));
    } else if (!update.data.IsEmpty() && dbread::IsNumber(update.data.Get(POKER_TABLE_CBLOCK_BACKGROUND))) {
        const int32_t nBackground = dbread::Int(update.data.Get(POKER_TABLE_CBLOCK_BACKGROUND));
        // Only a real change raises the flag; the same background sent again causes no event.
        if (nBackground != m_nBackgroundId) {
            m_nBackgroundId = nBackground;
            m_bBackgroundChanged = true;
        }
    }
    if (update.data.IsEmpty())
        return false;

    m_nSeatsInUpdate = update.nSeats;
    ApplyHand(payload);
    SplitText(update.data.Get(POKER_TABLE_CBLOCK_NAMES), m_strNamesText, m_vecNames);
    // When the text is unchanged, the cards parsed for it last time are still valid and are used
    // again.
    if (SplitText(update.data.Get(POKER_TABLE_CBLOCK_CARDS), m_strCardsText, m_vecCardTokens)) {
        m_vecSeatCards.resize(m_vecCardTokens.size());
        for (size_t i = 0; i < m_vecCardTokens.size(); ++i) {
            // The slots are reused from the previous text, so each is emptied before it takes the
            // new cards.
            m_vecSeatCards[i].clear();
            CKtvPokerLibHelpersCollection::VectorizeCards(m_vecCardTokens[i], m_vecSeatCards[i]);
        }
    }
    m_bAllActionsFinished = !m_vecCardTokens.empty();
    const CKtvVariant* pPots = update.data.Get(POKER_TABLE_CBLOCK_POTS);
    // Pots do not carry over: a message without a pots array empties the list, whereas a missing
    // blind or street keeps its last value.
    m_vecPots = dbread::IsVector(pPots) ? pPots->AsVector() : Vec();
    ApplyBoard(update.data);
    ApplyDealer(update.data, update.nSeats, update.nRotation);
    ApplyTableKeys(update.data);
    UpdateSeats(update, strKind);
    if (update.bHeroArray)
        UpdateHeroSeat(update.hero);
    CompleteTagData(payload);
    // Runs last, when street, raise and blinds are filled into the tag. Every seat object gets it,
    // also those beyond the current seat count, and the tag is null when the message had no "d"
    // array.
    for (const SeatPtr& spSeat : m_vecSeats)
        spSeat->UpdateMessageSpecificData(m_spTagData);
    return true;
}

void CKtvPokerDataTableState::DispatchAppliedEvents()
{
    static const Str s_strPlayerTurn(EVENT_PLAYER_TURN);
    static const Str s_strHandChanged(EVENT_HAND_CHANGED);
    // A state nobody ever listened to builds no events.
    if (MayHaveListeners()) {
        DispatchEventWith(s_strPlayerTurn, false, nullptr);
        if (m_bNewHand)
            DispatchEventWith(s_strHandChanged, false, nullptr);
    }
    // Set after the events, so during them m_nSeats still holds the previous count while
    // m_nSeatsInUpdate already has the new one.
    m_nSeats = m_nSeatsInUpdate;
}

void CKtvPokerDataTableState::ApplyHeroBlock(const SHeroBlock& hero)
{
    if (!hero.bPresent)
        return;
    m_strInstance = hero.strInstance;
    m_nHeroSeat = static_cast<int32_t>(hero.nSeat);
    // Only ever switched on here: a later block without the bit does not take it back, ResetState
    // does.
    if (hero.bEarlyBird)
        m_bEarlyBird = true;
}

// A message without "hid" counts as the same hand. With one, the hand is new whenever the id
// differs from the last: 0 after ResetState, then 7, is new, and another 7 is not. Must run before
// ApplyBlinds and UpdateSeats, which depend on the answer.
void CKtvPokerDataTableState::ApplyHand(const CKtvVariant& payload)
{
    m_bNewHand = false;
    const CKtvVariant* pHand = Key(payload, "hid");
    if (dbread::IsNumber(pHand)) {
        const uint64_t uHand = dbread::UInt64(pHand);
        m_bNewHand = uHand != m_uHandId;
        m_uHandId = uHand;
        if (m_bNewHand)
            m_bCardsChanged = true;
    }
    const CKtvVariant* pTable = Key(payload, "tid");
    if (dbread::IsNumber(pTable))
        m_uTableId = dbread::UInt64(pTable);
}

// The cards are parsed again only when the text differs. A value that is not a text means an empty
// board, and it raises the flag only if there were cards before.
void CKtvPokerDataTableState::ApplyBoard(const CKtvPokerTableCommonData& data)
{
    const CKtvVariant* pBoard = data.Get(POKER_TABLE_CBLOCK_BOARD);
    if (pBoard && pBoard->GetType() == CKtvVariant::Type::STRING) {
        if (pBoard->AsString() == m_strTableCards)
            return;
        m_strTableCards = pBoard->AsString();
        m_vecTableCards = Cards(m_strTableCards);
        m_bCardsChanged = true;
    } else if (!m_strTableCards.empty()) {
        m_strTableCards.clear();
        m_vecTableCards.clear();
        m_bCardsChanged = true;
    }
}

void CKtvPokerDataTableState::ApplyDealer(const CKtvPokerTableCommonData& data, int32_t nSeats, int32_t nRotation)
{
    // Without a dealer number the last position stays. The check on the seat count also keeps the
    // modulo below from dividing by 0.
    const CKtvVariant* pDealer = data.Get(POKER_TABLE_CBLOCK_DEALER);
    if (!dbread::IsNumber(pDealer) || nSeats <= 0)
        return;
    const int64_t nDealer = dbread::Int64(pDealer);
    // A dealer outside the table has no client position.
    const int32_t nLocal = nDealer >= 0 && nDealer < nSeats
                               ? static_cast<int32_t>((nSeats - nRotation + nDealer) % nSeats)
                               : -1;
    if (nLocal != m_nLocalDealer)
        m_bCardsChanged = true;
    m_nLocalDealer = nLocal;
}

void CKtvPokerDataTableState::ApplyTableKeys(const CKtvPokerTableCommonData& data)
{
    // The current type is the fallback for a missing number, and the clamp keeps a larger one
    // within 32 bits. The relaxed order covers this value alone: a reader on another thread may
    // not conclude anything about the other fields from it.
    m_nTableType.store(static_cast<int32_t>(std::clamp<int64_t>(
                           data.GetNumber(POKER_TABLE_CBLOCK_TABLE_TYPE, m_nTableType.load(std::memory_order_relaxed)),
                           INT32_MIN, INT32_MAX)),
                       std::memory_order_relaxed);
    m_nGameVariant = dbread::IsNumber(data.Get(POKER_TABLE_CBLOCK_GAME_VARIANT))
                         ? dbread::Int(data.Get(POKER_TABLE_CBLOCK_GAME_VARIANT))
                         : m_nGameVariant;
    m_nGameType = dbread::IsNumber(data.Get(POKER_TABLE_CBLOCK_GAME_TYPE))
                      ? dbread::Int(data.Get(POKER_TABLE_CBLOCK_GAME_TYPE))
                      : m_nGameType;
    m_nStreet = dbread::IsNumber(data.Get(POKER_TABLE_CBLOCK_STREET)) ? dbread::Int(data.Get(POKER_TABLE_CBLOCK_STREET))
                                                                      : m_nStreet;
    ApplyBlinds(data);
}

// The previous blinds move only with a new hand. Going from 100 to 200 at a new hand gives
// previous 100 and current 200; further messages of that hand leave the 100 alone. The old value
// must be saved before it is overwritten.
void CKtvPokerDataTableState::ApplyBlinds(const CKtvPokerTableCommonData& data)
{
    if (dbread::IsNumber(data.Get(POKER_TABLE_CBLOCK_BIG_BLIND))) {
        if (m_bNewHand)
            m_nPreviousBigBlind = m_nBigBlind;
        m_nBigBlind = dbread::Int64(data.Get(POKER_TABLE_CBLOCK_BIG_BLIND));
    }
    if (dbread::IsNumber(data.Get(POKER_TABLE_CBLOCK_SMALL_BLIND))) {
        if (m_bNewHand)
            m_nPreviousSmallBlind = m_nSmallBlind;
        m_nSmallBlind = dbread::Int64(data.Get(POKER_TABLE_CBLOCK_SMALL_BLIND));
    }
}

void CKtvPokerDataTableState::UpdateSeats(const SUpdate& update, const Str& strKind)
{
    // Starts below 0 so that an equity of 0 can still be the leading one.
    double dLeading = -1.0;
    for (const std::optional<double>& equity : update.vecEquity)
        if (equity && *equity > dLeading)
            dLeading = *equity;
    const double dLeadingRounded = std::round(dLeading);
    CKtvPokerTableTagAct* pAct = m_spTagData ? m_spTagData->GetActData() : nullptr;
    static const std::vector<Str> s_vecNoCards;
    static const Str s_strNoName;
    m_nTotalMot = 0;
    for (int32_t i = 0; i < update.nSeats; ++i) {
        // Holds a reference to the seat object, not to the list's element, so it stays valid if
        // the list grows. SeatSlot creates the seat the first time it is needed.
        CKtvPokerTableDataPlayerState& seat = *m_vecSeats[SeatSlot(i)];
        // From client to server seat; adding nSeats keeps the result from being negative when the
        // rotation is -1. With 6 seats, client seat 0 then shows server seat 5.
        const int32_t nSeat = (i + update.nRotation + update.nSeats) % update.nSeats;
        const size_t uSeat = static_cast<size_t>(nSeat);
        // The name and card lists may be shorter than the seat count, so missing entries are
        // passed as empty ones.
        const int64_t nMot = seat.UpdateFromTable(strKind, update.data, nSeat,
                                                  uSeat < m_vecNames.size() ? m_vecNames[uSeat] : s_strNoName,
                                                  m_bNewHand, nSeat == update.nRotation && m_nHeroSeat >= 0,
                                                  uSeat < m_vecSeatCards.size() ? m_vecSeatCards[uSeat] : s_vecNoCards);
        // Kept as the server protocol has it: the flag ends with the value of the last seat walked, not
        // necessarily the acting one's (only the choice of the call sound depends on it).
        if (pAct)
            pAct->SetCostEqualsMot(nMot == pAct->GetActionCost());
        m_nTotalMot = SaturatingAdd(m_nTotalMot, nMot);
        if (uSeat < update.vecEquity.size() && update.vecEquity[uSeat]) {
            const double dEquity = *update.vecEquity[uSeat];
            // The clamp comes first because converting a double outside the range of float is
            // undefined.
            seat.UpdateAllInEquityData(m_nStreet, static_cast<float>(std::clamp(dEquity, -double(FLT_MAX), double(FLT_MAX))),
                                          std::round(dEquity) == dLeadingRounded
                                              ? CKtvPokerTableDataPlayerState::EQUITY_COLOR_WINNING
                                              : CKtvPokerTableDataPlayerState::EQUITY_COLOR_LOSING);
        }
    }
}

// Relies on the rotation: the hero is at client seat 0. It follows UpdateSeats because that has
// just passed the seat the cards from the table data, and the hero block holds the hero's own.
void CKtvPokerDataTableState::UpdateHeroSeat(const SHeroBlock& hero)
{
    if (!hero.bPresent || m_nHeroSeat == -1)
        return;
    const SeatPtr spHero = GetPlayerData(0);
    if (!spHero)
        return;
    if (hero.strCards != m_strHeroCardsText) {
        m_strHeroCardsText = hero.strCards;
        m_vecHeroCards = Cards(hero.strCards);
    }
    // Passed on even when the text is unchanged, since only the parsing is saved by the comparison
    // above, not the seat update.
    spHero->UpdateCards(m_vecHeroCards);
    spHero->UpdateHandStrengthText(hero.strStrength, m_nStreet);
}

void CKtvPokerDataTableState::CompleteTagData(const CKtvVariant& payload)
{
    if (!m_spTagData)
        return;
    m_spTagData->SetStreet(m_nStreet);
    // Needs the total that UpdateSeats has just summed. With an action cost of 300, a total of 400
    // sets the flag and a total of 300 does not.
    if (CKtvPokerTableTagAct* pAct = m_spTagData->GetActData())
        pAct->SetRaise(m_nTotalMot > pAct->GetActionCost());
    else if (CKtvPokerTableTagBlinds* pBlinds = m_spTagData->GetBlindsData())
        pBlinds->SetBlindsAmount(m_nSmallBlind, m_nBigBlind);
    CKtvPokerTableTagFinishedWinner* pFinished = m_spTagData->GetFinishedWinnerData();
    const CKtvVariant* pRabbitHunt = pFinished ? Key(payload, "rabbithunt") : nullptr;
    if (pRabbitHunt)
        pFinished->UpdateRabbitHuntData(*pRabbitHunt);
}

// Kept apart from applying, so the caller decides when these events go out. Several updates before
// one call give a single event for each kind of change.
void CKtvPokerDataTableState::DispatchChanges()
{
    static const Str s_strCardsChanged(EVENT_TABLE_CARDS_CHANGED);
    static const Str s_strBackgroundChanged(EVENT_TABLE_BACKGROUND_CHANGED);
    const bool bListened = MayHaveListeners();
    if (m_bCardsChanged || m_bNewHand) {
        if (bListened)
            DispatchEventWith(s_strCardsChanged, false, nullptr);
        // Dropped even if nobody listens; a listener added later is not told about an old change.
        m_bCardsChanged = false;
    }
    if (m_bBackgroundChanged) {
        if (bListened)
            DispatchEventWith(s_strBackgroundChanged, false, nullptr);
        m_bBackgroundChanged = false;
    }
}

void CKtvPokerDataTableState::UpdateTableType(const CKtvVariant& value)
{
    const CKtvVariant* pType = dbread::Find(value, "tabletype");
    if (dbread::IsScalar(pType))
        m_nTableType.store(dbread::Int(pType), std::memory_order_relaxed);
}

// Null unless the hero's seat lies within the seat count of the last applied update. Unlike
// GetPlayerData it creates no seat, and it returns the first one because the hero is shown at
// client seat 0.
CKtvPokerDataTableState::SeatPtr CKtvPokerDataTableState::GetLocalPlayerData() const
{
    if (m_nHeroSeat < 0 || m_nHeroSeat >= m_nSeatsInUpdate || m_vecSeats.empty())
        return nullptr;
    return m_vecSeats.front();
}

// Null only for a seat number out of range; a seat not used so far is created, so a result does
// not prove that the seat is part of the current table.
CKtvPokerDataTableState::SeatPtr CKtvPokerDataTableState::GetPlayerData(int32_t nClientSeat)
{
    if (nClientSeat < 0 || nClientSeat >= POKER_TABLE_MAX_SEATS)
        return nullptr;
    return m_vecSeats[SeatSlot(nClientSeat)];
}

// Fills the list without gaps, so index and client seat stay the same: asking an empty list for
// seat 3 creates seats 0 to 3. The number must not be negative, as the cast would turn it into a
// huge size; the callers ensure this.
size_t CKtvPokerDataTableState::SeatSlot(int32_t nClientSeat)
{
    while (m_vecSeats.size() <= static_cast<size_t>(nClientSeat))
        m_vecSeats.push_back(std::make_shared<CKtvPokerTableDataPlayerState>(static_cast<int32_t>(m_vecSeats.size())));
    return static_cast<size_t>(nClientSeat);
}

int64_t CKtvPokerDataTableState::GetPlayerMot(int32_t nClientSeat) const
{
    if (nClientSeat < 0 || static_cast<size_t>(nClientSeat) >= m_vecSeats.size())
        return 0;
    return m_vecSeats[static_cast<size_t>(nClientSeat)]->GetMot();
}

// 0 stands for a game type that is neither of the two, so callers must be ready for it.
int32_t CKtvPokerDataTableState::GetHandCardsCount() const
{
    if (m_nGameType == POKER_GAME_TYPE_HOLDEM)
        return 2;
    return m_nGameType == POKER_GAME_TYPE_OMAHA ? 4 : 0;
}

void CKtvPokerDataTableState::ResetState()
{
    // With the id back at 0, the next message with any other hand id starts a new hand. The seat
    // objects and the table and game types are kept.
    m_uHandId = 0;
    m_uTableId = 0;
    m_nHeroSeat = -1;
    m_nActionId = 0;
    m_nLocalDealer = -1;
    m_bNewHand = false;
    m_bEarlyBird = false;
    m_nBigBlind = 0;
    m_nSmallBlind = 0;
    m_nPreviousBigBlind = 0;
    m_nPreviousSmallBlind = 0;
    m_nTotalMot = 0;
    m_strTableCards.clear();
    m_bCardsChanged = false;
}

void CKtvPokerDataTableState::SetActiveGameType(int32_t nGameType)
{
    if (nGameType == m_nGameType)
        return;
    m_nGameType = nGameType;
    for (const SeatPtr& spSeat : m_vecSeats)
        spSeat->SetActiveGameType(nGameType);
}

// pOut is written in both cases and is null when the value is missing or of another type. It
// points at the stored value, so it must not be used after data is gone.
bool CKtvPokerDataTableState::GetKeyOfTypeRaw(const CKtvPokerTableCommonData& data, int32_t nIndex,
                                              CKtvVariant::Type eType, const CKtvVariant*& pOut) const
{
    const CKtvVariant* pValue = data.Get(nIndex);
    pOut = pValue && pValue->GetType() == eType ? pValue : nullptr;
    return pOut != nullptr;
}

std::shared_ptr<CKtvVariant> CKtvPokerDataTableState::GetKeyOfType(const CKtvPokerTableCommonData& data, int32_t nIndex,
                                                                   CKtvVariant::Type eType) const
{
    const CKtvVariant* pValue = nullptr;
    // Returns a copy of its own, which unlike the raw pointer can be kept after data is gone.
    return GetKeyOfTypeRaw(data, nIndex, eType, pValue) ? std::make_shared<CKtvVariant>(*pValue) : nullptr;
}

} // namespace ktvpokerlib
