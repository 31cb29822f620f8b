/*
 * Holds one seat's values, cards and action records behind a recursive mutex, which lets one
 * locking method call another. UpdateFromTable applies a message's common values, tells listeners
 * and then applies the cards; UpdateMessageSpecificData files the message's record by the server
 * seat and page set there, so it must come second. Actions lie in pages, and a new hand turns the
 * current pages into the previous hand's. The Apply, Move, Read and Take helpers take no lock and
 * rely on their caller's. CopyValues gives a trimmed copy of the seat at one moment.
 */
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"

#include <algorithm>
#include <limits>

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

using Vec = CKtvVariant::VariantVector;

// An amount of the wire (unsigned) as a signed amount, the largest one above it.
int64_t Amount(const CKtvVariant* pValue)
{
    if (!dbread::IsNumber(pValue))
        return 0;
    // The comparison is made unsigned, before the cast: a UINT64 of 9223372036854775808 becomes
    // 9223372036854775807, where a plain cast would turn it negative.
    if (pValue->GetType() == CKtvVariant::Type::DOUBLE || pValue->GetType() == CKtvVariant::Type::FLOAT ||
        pValue->GetType() == CKtvVariant::Type::UINT64)
        return static_cast<int64_t>(std::min<uint64_t>(dbread::UInt64(pValue), std::numeric_limits<int64_t>::max()));
    return dbread::Int64(pValue);
}

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t nSum = 0;
    // A sum overflows only when both operands have the same sign, so the sign of b alone tells
    // which limit was crossed: the maximum plus 1 stays the maximum, the minimum plus -1 the
    // minimum.
    if (__builtin_add_overflow(a, b, &nSum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return nSum;
}

// Whether the entry's first element is the seat.
bool EntryIsSeat(const CKtvVariant* pEntry, int32_t nSeat)
{
    const CKtvVariant* pSeat = pEntry ? dbread::At(*pEntry, 0) : nullptr;
    return dbread::IsNumber(pSeat) && dbread::Int64(pSeat) == nSeat;
}

} // namespace

void CKtvPokerTableDataPlayerState::SetActiveGameType(int32_t nGameType)
{
    Lock lock(m_mutex);
    if (m_nActiveGameType != nGameType)
        m_nActiveGameType = nGameType;
}

// The getters return copies made under the lock, so a result does not change in the caller's
// hands. Two calls in a row may still see two different messages; CopyValues is the way to get
// values that belong together.
int32_t CKtvPokerTableDataPlayerState::GetServerSideSeatPosition() const { Lock lock(m_mutex); return m_nServerSeat; }
int32_t CKtvPokerTableDataPlayerState::GetStatus() const { Lock lock(m_mutex); return m_nStatus; }
TKtvString<char> CKtvPokerTableDataPlayerState::GetScreenName() const { Lock lock(m_mutex); return m_strScreenName; }
int64_t CKtvPokerTableDataPlayerState::GetBalance() const { Lock lock(m_mutex); return m_nBalance; }
int64_t CKtvPokerTableDataPlayerState::GetMot() const { Lock lock(m_mutex); return m_nMot; }
std::vector<int64_t> CKtvPokerTableDataPlayerState::GetPotContributions() const
{
    Lock lock(m_mutex);
    return m_vecPotContributions;
}
TKtvString<char> CKtvPokerTableDataPlayerState::GetShowdownHandStrength() const
{
    Lock lock(m_mutex);
    return m_strShowdownHandStrength;
}
TKtvString<char> CKtvPokerTableDataPlayerState::GetWinningHandCards() const
{
    Lock lock(m_mutex);
    return m_strWinningHandCards;
}
std::vector<int64_t> CKtvPokerTableDataPlayerState::GetPotWinnings() const { Lock lock(m_mutex); return m_vecPotWinnings; }
std::map<int32_t, CKtvPokerTableDataPlayerState::EquityEntry> CKtvPokerTableDataPlayerState::GetAllInEquity() const
{
    Lock lock(m_mutex);
    return m_mapEquity;
}
// The page vectors are copied but the records in them are shared with the seat.
CKtvPokerTableDataPlayerState::ActionPages CKtvPokerTableDataPlayerState::GetCurrentHandActions() const
{
    Lock lock(m_mutex);
    return m_vecCurrentPages;
}
CKtvPokerTableDataPlayerState::ActionPages CKtvPokerTableDataPlayerState::GetPreviousHandActions() const
{
    Lock lock(m_mutex);
    return m_vecPreviousPages;
}
std::vector<TKtvString<char>> CKtvPokerTableDataPlayerState::GetHandCards() const
{
    Lock lock(m_mutex);
    return m_vecHandCards;
}
std::vector<TKtvString<char>> CKtvPokerTableDataPlayerState::GetPreviousHandCards() const
{
    Lock lock(m_mutex);
    return m_vecPreviousHandCards;
}
int32_t CKtvPokerTableDataPlayerState::GetAvatarId() const { Lock lock(m_mutex); return m_nAvatarId; }
bool CKtvPokerTableDataPlayerState::IsLocalPlayer() const { Lock lock(m_mutex); return m_bHero; }
bool CKtvPokerTableDataPlayerState::IsDealer() const { Lock lock(m_mutex); return m_bDealer; }
bool CKtvPokerTableDataPlayerState::IsTournamentSeat() const { Lock lock(m_mutex); return m_bTournamentSeat; }
int32_t CKtvPokerTableDataPlayerState::GetActiveGameType() const { Lock lock(m_mutex); return m_nActiveGameType; }
// The shared pointer keeps the record alive for the caller even after the next message resets the
// seat's own.
CKtvPokerTableDataPlayerState::TagPtr CKtvPokerTableDataPlayerState::GetCurrentMessageRecord() const
{
    Lock lock(m_mutex);
    return m_spCurrentRecord;
}

// Takes no lock, and the pointer is owned by the current record, so a caller must hold the lock
// until it has finished with it. It is null when the seat's last message was not filed as its own,
// and the four turn getters then answer with their fixed defaults.
CKtvPokerTableTagPturn* CKtvPokerTableDataPlayerState::CurrentTurn() const
{
    return m_spCurrentRecord ? m_spCurrentRecord->GetPlayerTurnData() : nullptr;
}

int32_t CKtvPokerTableDataPlayerState::GetTimeToAct() const
{
    Lock lock(m_mutex);
    return CurrentTurn() ? CurrentTurn()->GetTimeToAct() : 0;
}

int64_t CKtvPokerTableDataPlayerState::GetTimestampToAct() const
{
    Lock lock(m_mutex);
    return CurrentTurn() ? CurrentTurn()->GetTimestampToAct() : 0;
}

std::chrono::steady_clock::time_point CKtvPokerTableDataPlayerState::GetChronoTimeToAct() const
{
    Lock lock(m_mutex);
    return CurrentTurn() ? CurrentTurn()->GetChronoTimeToAct() : std::chrono::steady_clock::time_point();
}

int32_t CKtvPokerTableDataPlayerState::GetTurnMode() const
{
    Lock lock(m_mutex);
    return CurrentTurn() ? CurrentTurn()->GetTurnMode() : 3;
}

// Received cards win. Past their end the answer is only whether a hidden card belongs there: with
// no cards received, a seat in play after the deal gives CARD_UNKNOWN for index 0, and a folded
// one gives CARD_NONE.
TKtvString<char> CKtvPokerTableDataPlayerState::GetHandCardAt(size_t nIndex) const
{
    Lock lock(m_mutex);
    if (nIndex < m_vecReceivedCards.size())
        return m_vecReceivedCards[nIndex];
    // A tournament seat that is sitting out still counts as holding cards, but only while the hand
    // has exactly one action page; once a second page is opened it shows none.
    const bool bSittingOutInTournament = m_nStatus == POKER_TABLE_PLAYER_STATUS_SITTING_OUT && m_bTournamentSeat &&
                                         m_vecCurrentPages.size() == 1;
    return (IsInPlay() || bSittingOutInTournament) && IsPostDeal() ? CARD_UNKNOWN : CARD_NONE;
}

// Judged by the kind of the last message alone: these four kinds count as before the deal, and any
// other kind as after it.
bool CKtvPokerTableDataPlayerState::IsPostDeal() const
{
    Lock lock(m_mutex);
    return m_strLastMessageKind != "init" && m_strLastMessageKind != "antes" && m_strLastMessageKind != "blinds" &&
           m_strLastMessageKind != "tupdate";
}

bool CKtvPokerTableDataPlayerState::IsInPlay() const
{
    Lock lock(m_mutex);
    return m_nStatus == POKER_TABLE_PLAYER_STATUS_IN_PLAY || m_nStatus == POKER_TABLE_PLAYER_STATUS_ALL_IN;
}

int32_t CKtvPokerTableDataPlayerState::GetHandCardsCount() const
{
    Lock lock(m_mutex);
    return m_nActiveGameType == POKER_GAME_TYPE_OMAHA ? 4 : 2;
}

TKtvString<char> CKtvPokerTableDataPlayerState::GetHandStrength(int32_t nStreet) const
{
    Lock lock(m_mutex);
    // A street without a text of its own falls back to the latest text, the same answer as asking
    // for no street.
    if (nStreet != POKER_TABLE_STREET_NONE) {
        auto it = m_mapHandStrength.find(nStreet);
        if (it != m_mapHandStrength.end())
            return it->second;
    }
    return m_strHandStrength;
}

std::shared_ptr<CKtvPokerTableDataPlayerState::EquityEntry>
CKtvPokerTableDataPlayerState::GetAllInEquityForStreet(int32_t nStreet) const
{
    Lock lock(m_mutex);
    if (m_mapEquity.empty())
        return nullptr;
    // The map is ordered by street, so its last entry is the equity of the furthest street
    // recorded.
    if (nStreet == POKER_TABLE_STREET_NONE)
        return std::make_shared<EquityEntry>(m_mapEquity.rbegin()->second);
    auto it = m_mapEquity.find(nStreet);
    return it == m_mapEquity.end() ? nullptr : std::make_shared<EquityEntry>(it->second);
}

// Looks only at the last record of the last page. A page just opened for a new street is empty and
// gives -1 even when earlier pages hold actions, and so does a last record without action data,
// such as a posted blind.
int32_t CKtvPokerTableDataPlayerState::LastActionOf(const ActionPages& pages)
{
    if (pages.empty() || pages.back().empty() || !pages.back().back())
        return -1;
    const CKtvPokerTableTagAct* pAct = pages.back().back()->GetActData();
    return pAct ? pAct->GetActionType() : -1;
}

int32_t CKtvPokerTableDataPlayerState::GetMostRecentAction() const
{
    Lock lock(m_mutex);
    // The previous hand is consulted only while the current one has no page at all; an empty
    // current page does not lead back to it.
    const int32_t nLast = LastActionOf(m_vecCurrentPages.empty() ? m_vecPreviousPages : m_vecCurrentPages);
    if (nLast >= 0)
        return nLast;
    // Without a recorded action the answer is inferred from the seat's values: in play with a mot
    // of 500 and a balance of 0 means all-in. A folded seat reports a fold only if its mot is
    // above 0.
    if (m_nStatus == POKER_TABLE_PLAYER_STATUS_IN_PLAY && m_nMot > 0 && m_nBalance <= 0)
        return POKER_TABLE_ACTION_ALL_IN;
    if (m_nStatus == POKER_TABLE_PLAYER_STATUS_ALL_IN)
        return POKER_TABLE_ACTION_ALL_IN;
    if (m_nStatus == POKER_TABLE_PLAYER_STATUS_FOLDED && m_nMot > 0)
        return POKER_TABLE_ACTION_FOLD;
    return POKER_TABLE_ACTION_NONE;
}

void CKtvPokerTableDataPlayerState::SetLocalPlayer(bool bLocal) { Lock lock(m_mutex); m_bHero = bLocal; }

void CKtvPokerTableDataPlayerState::UpdateCards(const std::vector<Str>& vecCards)
{
    Lock lock(m_mutex);
    ApplyCards(vecCards);
}

void CKtvPokerTableDataPlayerState::ApplyCards(const std::vector<Str>& vecCards)
{
    m_bChanged = true;
    // The same cards again (every message of a street carries them) are not copied over themselves.
    if (m_vecReceivedCards != vecCards)
        m_vecReceivedCards = vecCards;
    // An empty list empties the received cards but not the hand cards, so cards seen earlier in
    // the hand remain and can become the previous hand's.
    if (!vecCards.empty() && m_vecHandCards != vecCards)
        m_vecHandCards = vecCards;
}

void CKtvPokerTableDataPlayerState::UpdateHandStrengthText(const Str& strText, int32_t nStreet)
{
    Lock lock(m_mutex);
    ApplyHandStrengthText(strText, nStreet);
}

void CKtvPokerTableDataPlayerState::ApplyHandStrengthText(const Str& strText, int32_t nStreet)
{
    m_mapHandStrength[nStreet] = strText;
    m_strHandStrength = strText;
}

void CKtvPokerTableDataPlayerState::ClearHandStrength()
{
    Lock lock(m_mutex);
    m_mapHandStrength.clear();
    m_strHandStrength.clear();
}

void CKtvPokerTableDataPlayerState::UpdateAllInEquityData(int32_t nStreet, float fEquity, int32_t nColor)
{
    Lock lock(m_mutex);
    // Showdown equity is filed under the river and replaces an entry already there.
    m_mapEquity[nStreet == POKER_TABLE_STREET_SHOWDOWN ? POKER_TABLE_STREET_RIVER : nStreet] = {fEquity, nColor};
}

void CKtvPokerTableDataPlayerState::StartNewHand()
{
    Lock lock(m_mutex);
    CreateNewHandActionHistoryPage();
    m_mapEquity.clear();
}

void CKtvPokerTableDataPlayerState::CreateNewHandActionHistoryPage()
{
    Lock lock(m_mutex);
    MovePagesToPreviousHand();
}

// With bRetire the pages of the hand before the last are swapped aside instead of destroyed, which
// keeps the freeing of their records out of the lock. If an earlier set is still waiting for
// ReleaseRetiredPages, it is left alone and the newer one is freed here by the move.
void CKtvPokerTableDataPlayerState::MovePagesToPreviousHand(bool bRetire)
{
    m_vecPreviousHandCards = std::move(m_vecHandCards);
    m_vecHandCards.clear();
    if (bRetire && m_vecRetiredPages.empty())
        m_vecRetiredPages.swap(m_vecPreviousPages);
    m_vecPreviousPages = std::move(m_vecCurrentPages);
    // A moved-from vector has no guaranteed content, so it is cleared before new pages are counted
    // from zero.
    m_vecCurrentPages.clear();
}

void CKtvPokerTableDataPlayerState::ReleaseRetiredPages()
{
    ActionPages vecRetired;
    {
        Lock lock(m_mutex);
        // The swap is all that needs the lock, and it leaves the member empty so that the next new
        // hand can set its pages aside again.
        vecRetired.swap(m_vecRetiredPages);
    }
    // Freed here, outside the seat's lock as well.
}

void CKtvPokerTableDataPlayerState::UpdateCommonData(const Str& strKind, const CKtvPokerTableCommonData& data,
                                                     int32_t nServerSeat, const Str& strName, bool bNewHand)
{
    {
        Lock lock(m_mutex);
        // On this path the old pages are not set aside, so a new hand frees them while the lock is
        // held.
        ApplyCommonData(strKind, data, nServerSeat, strName, bNewHand, false);
    }
    DispatchChanged();
}

void CKtvPokerTableDataPlayerState::DispatchChanged()
{
    static const Str s_strEvent(EVENT_PLAYER_CHANGED);
    // Outside the lock: listeners read this seat, and may do so while waiting on a reader elsewhere.
    if (MayHaveListeners())
        DispatchEventWith(s_strEvent, false, this);
}

int64_t CKtvPokerTableDataPlayerState::UpdateFromTable(const Str& strKind, const CKtvPokerTableCommonData& data,
                                                       int32_t nServerSeat, const Str& strName, bool bNewHand,
                                                       bool bLocal, const std::vector<Str>& vecCards)
{
    // A unique_lock, because the lock has to be released and taken again around the event.
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    m_bHero = bLocal;
    ApplyCommonData(strKind, data, nServerSeat, strName, bNewHand, true);
    // Listeners are told between the two parts, outside the lock; a seat nobody listens to keeps its one hold.
    if (MayHaveListeners()) {
        lock.unlock();
        DispatchChanged();
        lock.lock();
    }
    // The cards must follow the common values: a new hand moves the held cards to the previous
    // hand, and cards applied earlier would be moved along with them. A listener called above
    // therefore still sees the cards received with the message before.
    ApplyCards(vecCards);
    if (bNewHand) {
        m_mapHandStrength.clear();
        m_strHandStrength.clear();
    }
    // Replaces the latest text but not those stored for real streets, so within a hand
    // GetHandStrength can still answer for an earlier street.
    ApplyHandStrengthText(Str(), POKER_TABLE_STREET_NONE);
    return m_nMot;
}

void CKtvPokerTableDataPlayerState::ApplyCommonData(const Str& strKind, const CKtvPokerTableCommonData& data,
                                                    int32_t nServerSeat, const Str& strName, bool bNewHand,
                                                    bool bRetire)
{
    m_bChanged = true;
    if (m_strLastMessageKind != strKind)
        m_strLastMessageKind = strKind;
    // Another name means another player in the seat, so the cards and actions of the former one
    // go. This comes before the new-hand step, which would otherwise hand them to the newcomer as
    // a previous hand.
    if (strName != m_strScreenName) {
        m_vecHandCards.clear();
        m_vecPreviousHandCards.clear();
        m_vecPreviousPages.clear();
        m_vecCurrentPages.clear();
        m_mapHandStrength.clear();
        m_strScreenName = strName;
    }
    if (bNewHand) {
        MovePagesToPreviousHand(bRetire);
        m_mapEquity.clear();
    }
    m_nServerSeat = nServerSeat;
    // A slot the message lacks reads as 0 here and does not keep the seat's former value, unlike
    // the game type below.
    m_nStatus = static_cast<int32_t>(data.GetSeatNumber(POKER_TABLE_CBLOCK_STATUSES, nServerSeat, 0));
    m_nBalance = data.GetSeatNumber(POKER_TABLE_CBLOCK_BALANCES, nServerSeat, 0);
    m_nMot = data.GetSeatNumber(POKER_TABLE_CBLOCK_MOTS, nServerSeat, 0);
    m_bDealer = data.GetNumber(POKER_TABLE_CBLOCK_DEALER, -1) == nServerSeat;
    const int64_t nTableType = data.GetNumber(POKER_TABLE_CBLOCK_TABLE_TYPE, 0);
    // A message without a table type reads as 0 and leaves the flag as it was.
    if (nTableType >= 1 && nTableType <= 3)
        m_bTournamentSeat = true;
    if (data.HoldsNumber(POKER_TABLE_CBLOCK_GAME_TYPE))
        m_nActiveGameType = static_cast<int32_t>(data.GetNumber(POKER_TABLE_CBLOCK_GAME_TYPE, 0));
    // Opens at most one page per message, when the street number has reached the page count:
    // street 0 with no pages opens the first, street 0 again opens none, street 1 opens the
    // second. A jump from one page to street 3 takes three messages to reach four pages. The
    // new-hand step has to run first, or the old hand's pages would be counted.
    if (data.HoldsNumber(POKER_TABLE_CBLOCK_STREET) &&
        data.GetNumber(POKER_TABLE_CBLOCK_STREET, 0) >= static_cast<int64_t>(m_vecCurrentPages.size()))
        m_vecCurrentPages.emplace_back();
    m_nAvatarId = static_cast<int32_t>(data.GetSeatNumber(POKER_TABLE_CBLOCK_AVATARS, nServerSeat, 0));
}

void CKtvPokerTableDataPlayerState::UpdateMessageSpecificData(const TagPtr& spTag)
{
    Lock lock(m_mutex);
    // These five describe a single message, so they are emptied even when it brings no record or
    // concerns another seat.
    m_spCurrentRecord.reset();
    m_vecPotContributions.clear();
    m_vecPotWinnings.clear();
    m_strShowdownHandStrength.clear();
    m_strWinningHandCards.clear();
    // A turn or action of this seat ends the work here; the pots, blinds and winnings are read
    // only from other records.
    if (!spTag || TakeTurnOrAction(spTag))
        return;
    ReadPotContributions(*spTag);
    const CKtvPokerTableTagBlinds* pBlinds = spTag->GetBlindsData();
    const uint32_t uSeat = static_cast<uint32_t>(m_nServerSeat);
    // A blind record goes into the history of the two seats that posted, but does not become their
    // current record.
    if (pBlinds && (pBlinds->GetSmallBlindPosition() == uSeat || pBlinds->GetBigBlindPosition() == uSeat) &&
        !m_vecCurrentPages.empty())
        m_vecCurrentPages.back().push_back(spTag);
    if (const CKtvPokerTableTagFinishedWinner* pFinished = spTag->GetFinishedWinnerData())
        ReadWinnings(*pFinished);
}

// A turn becomes the current record only, while an action also joins the last page. A turn or
// action of another seat answers false, so the caller reads on.
bool CKtvPokerTableDataPlayerState::TakeTurnOrAction(const TagPtr& spTag)
{
    const CKtvPokerTableTagPturn* pTurn = spTag->GetPlayerTurnData();
    if (pTurn && pTurn->GetServerSideIndex() == m_nServerSeat) {
        m_spCurrentRecord = spTag;
        return true;
    }
    const CKtvPokerTableTagAct* pAct = spTag->GetActData();
    if (pAct && pAct->GetServerSideIndex() == m_nServerSeat) {
        m_spCurrentRecord = spTag;
        if (!m_vecCurrentPages.empty())
            m_vecCurrentPages.back().push_back(spTag);
        return true;
    }
    return false;
}

void CKtvPokerTableDataPlayerState::ReadPotContributions(const CKtvPokerTableTagData& tag)
{
    for (const std::shared_ptr<CKtvVariant>& spPot : tag.GetPotContributions()) {
        const CKtvVariant* pAmount = spPot ? dbread::At(*spPot, static_cast<size_t>(m_nServerSeat)) : nullptr;
        // A pot with no element for this seat is skipped rather than stored as 0, so the list can
        // be shorter than the tag's list of pots.
        if (pAmount && m_nServerSeat >= 0)
            m_vecPotContributions.push_back(Amount(pAmount));
    }
}

void CKtvPokerTableDataPlayerState::ReadWinnings(const CKtvPokerTableTagFinishedWinner& finished)
{
    const Vec& vecPots = finished.GetWinnings();
    if (vecPots.empty())
        return;
    // Each pot gets an entry, 0 when nothing was won, so the index in the list is the pot's.
    // Several entries for one seat add up: with (3, 200), (5, 200) and (3, 50), seat 3 has won
    // 250.
    for (size_t nPot = 0; nPot < vecPots.size(); ++nPot) {
        int64_t nWon = 0;
        for (const std::shared_ptr<CKtvVariant>& spEntry : finished.GetPotWinners(nPot))
            if (spEntry && dbread::VectorSize(spEntry.get()) >= 2 && EntryIsSeat(spEntry.get(), m_nServerSeat))
                nWon = SaturatingAdd(nWon, Amount(dbread::At(*spEntry, 1)));
        m_vecPotWinnings.push_back(nWon);
    }
    m_strWinningHandCards = FirstTextForSeat(finished.GetWinningHandsData());
    m_strShowdownHandStrength = FirstTextForSeat(finished.GetShowdownHandStrength());
}

// The first entry of the seat decides: if its second element is not a string the result is empty,
// and later entries are not tried.
TKtvString<char> CKtvPokerTableDataPlayerState::FirstTextForSeat(const Vec& vecEntries) const
{
    for (const std::shared_ptr<CKtvVariant>& spEntry : vecEntries)
        if (spEntry && EntryIsSeat(spEntry.get(), m_nServerSeat)) {
            const CKtvVariant* pText = dbread::At(*spEntry, 1);
            return pText && pText->GetType() == CKtvVariant::Type::STRING ? pText->AsString() : Str();
        }
    return Str();
}

std::shared_ptr<const CKtvPokerTableDataPlayerState> CKtvPokerTableDataPlayerState::CopyValues() const
{
    auto spCopy = std::make_shared<CKtvPokerTableDataPlayerState>(m_nClientSeat);
    Lock lock(m_mutex);
    // Assigns only the plain values part; the copy has a mutex of its own, so reading it does not
    // hold up the table's updates.
    static_cast<SKtvPokerSeatValues&>(*spCopy) = static_cast<const SKtvPokerSeatValues&>(*this);
    spCopy->m_vecCurrentPages = LastOfEachPage(m_vecCurrentPages);
    spCopy->m_vecPreviousPages = LastOfEachPage(m_vecPreviousPages);
    return spCopy;
}

// Keeps empty pages, so pages of 5, 0 and 2 records become 1, 0 and 1. The page count and the last
// record are what GetMostRecentAction and GetHandCardAt go by, so a copy answers them as the seat
// did. The records kept are shared, not cloned.
CKtvPokerTableDataPlayerState::ActionPages CKtvPokerTableDataPlayerState::LastOfEachPage(const ActionPages& pages)
{
    ActionPages cut(pages.size());
    for (size_t i = 0; i < pages.size(); ++i)
        if (!pages[i].empty())
            cut[i].push_back(pages[i].back());
    return cut;
}

} // namespace ktvpokerlib
