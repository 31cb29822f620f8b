// The pick-a-card game's rounds parsed from the service's answers and kept in their order, one per token.

#include "pokerlib/game/promo/bonustime/CBonusTimePromoGameDataStorage.h"

#include "pokerlib/db/DBValueReaders.h"

namespace ketra_bonustime {

namespace dbread = ktvpokerlib::dbread;

namespace {

// Parses login and play answers into a queue of rounds identified by token, whose front is the
// round in play. Login answers add or refresh rounds, play answers update the front one, and
// removing the front moves on to the next. Fields are merged, so an answer that omits a value
// keeps the earlier one. The queue and the flags for the last command are guarded by one mutex,
// which the public operations take and the private helpers do not.
bool IsText(const CKtvVariant* pValue, const char* pszText)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING && pValue->AsString() == pszText;
}

// On false strOut keeps its value, which FillGameRoundData relies on to merge a partial answer
// into a known round.
bool ReadText(const CKtvVariant& source, const char* pszKey, TKtvString<char>& strOut)
{
    const CKtvVariant* pValue = dbread::Find(source, pszKey);
    if (!pValue || pValue->GetType() != CKtvVariant::Type::STRING)
        return false;
    strOut = pValue->AsString();
    return true;
}

void ReadInt(const CKtvVariant& source, const char* pszKey, int32_t& nOut)
{
    const CKtvVariant* pValue = dbread::Find(source, pszKey);
    if (dbread::IsNumber(pValue))
        nOut = dbread::Int(pValue);
}

// The output has one element for each entry of the list, so positions stay aligned with the
// server's: [[1, 50], [7], [2, 10]] becomes {1, 50}, {0, 0}, {2, 10}.
void ReadPrizes(const CKtvVariant* pPrizes, std::vector<std::pair<int32_t, int32_t>>& vecOut)
{
    const size_t nCount = dbread::VectorSize(pPrizes);
    vecOut.assign(nCount, {0, 0});
    for (size_t i = 0; i < nCount; ++i) {
        const CKtvVariant* pEntry = dbread::At(*pPrizes, i);
        if (dbread::VectorSize(pEntry) != 2)
            continue;
        const CKtvVariant* pFirst = dbread::At(*pEntry, 0);
        const CKtvVariant* pSecond = dbread::At(*pEntry, 1);
        if (dbread::IsNumber(pFirst) && dbread::IsNumber(pSecond))
            vecOut[i] = {dbread::Int(pFirst), dbread::Int(pSecond)};
    }
}

} // namespace

// Works as an update, not a reset: a missing or wrongly typed entry leaves its field alone. The
// two lists are the exception in that a list which is present replaces the old one whole, so an
// empty list empties the field.
void CBonusTimePromoGameDataStorage::FillGameRoundData(const CKtvVariant& source, SBonusTimeGameRoundData& round)
{
    if (!dbread::IsMap(&source))
        return;
    ReadText(source, "token", round.token);
    ReadInt(source, "timeDecision", round.timeDecision);
    ReadInt(source, "maxPlayerCards", round.maxPlayerCards);
    if (const CKtvVariant* pEnded = dbread::Find(source, "ended"); pEnded && pEnded->GetType() == CKtvVariant::Type::BOOL)
        round.ended = pEnded->AsBool();
    ReadText(source, "restoreState", round.restoreState);
    if (const CKtvVariant* pPrizes = dbread::Find(source, "prizes"); dbread::IsVector(pPrizes))
        ReadPrizes(pPrizes, round.prizes);
    ReadInt(source, "target", round.target);
    ReadInt(source, "winPrizeIndex", round.winPrizeIndex);
    ReadText(source, "result", round.result);
    if (const CKtvVariant* pReveal = dbread::Find(source, "revealCards"); dbread::IsVector(pReveal)) {
        round.revealCards.clear();
        // An entry that is not a number is stored as 0 instead of being skipped, which keeps the
        // later cards at their positions.
        for (const auto& spValue : pReveal->AsVector())
            round.revealCards.push_back(dbread::IsNumber(spValue.get()) ? dbread::Int(spValue.get()) : 0);
    }
}

// The checks run from the outside in. A malformed message or an unknown command returns before any
// member changes, so the command flags still describe the previous answer.
int CBonusTimePromoGameDataStorage::Parse(const CKtvVariant& message)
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
    // Taken only now because the checks above read nothing but the message.
    std::lock_guard lock(m_mutex);
    m_bLoginCommand = bLogin;
    m_bPlayCommand = bPlay;
    // The flags are already set, so after a refusal the caller can still ask which command was
    // refused. The rounds stay as they were.
    if (!IsText(dbread::At(*pTags, 1), "ok"))
        return PARSE_REFUSED;
    if (bPlay) {
        if (m_dequeRounds.empty())
            return PARSE_NO_ROUND;
        // The answer is about the front round: a token of another round in it does not move the record.
        const TKtvString<char> strToken = m_dequeRounds.front().token;
        // This can overwrite the token, hence the copy taken before it and put back after it.
        FillGameRoundData(*pPayload, m_dequeRounds.front());
        m_dequeRounds.front().token = strToken;
        return PARSE_OK;
    }
    // The "refresh" list counts only while nothing is queued. With an empty queue, refresh rounds
    // A and B plus a payload token C give A, B, C; a later login listing D under "refresh" does
    // not add it while those rounds wait.
    if (m_dequeRounds.empty()) {
        const CKtvVariant* pRefresh = dbread::Find(*pPayload, "refresh");
        for (size_t i = 0, n = dbread::VectorSize(pRefresh); i < n; ++i)
            if (const CKtvVariant* pRound = dbread::At(*pRefresh, i))
                QueueRound(*pRound);
    }
    // A round carried by the payload itself is taken whether or not others are queued. It joins at
    // the back, or updates the queued round with the same token.
    if (dbread::Find(*pPayload, "token"))
        QueueRound(*pPayload);
    return PARSE_OK;
}

// Must run with m_mutex held, as it is when Parse calls it; it takes no lock itself.
void CBonusTimePromoGameDataStorage::QueueRound(const CKtvVariant& source)
{
    SBonusTimeGameRoundData round;
    FillGameRoundData(source, round);
    // The token is the round's identity in the queue, so an entry without one is dropped.
    if (round.token.empty())
        return;
    for (SBonusTimeGameRoundData& queued : m_dequeRounds) {
        if (queued.token == round.token) {
            // Filled from the source again instead of assigned from the temporary round, whose
            // defaults would wipe fields this answer does not mention.
            FillGameRoundData(source, queued);
            return;
        }
    }
    // When the queue is full the new round is dropped without a sign to the caller: Parse still
    // returns PARSE_OK.
    if (m_dequeRounds.size() < MAX_QUEUED_ROUNDS)
        m_dequeRounds.push_back(std::move(round));
}

// A non-empty restore state on the front round marks it as interrupted. Rounds waiting behind it
// are not considered.
bool CBonusTimePromoGameDataStorage::IsBrokenGame()
{
    std::lock_guard lock(m_mutex);
    return !m_dequeRounds.empty() && !m_dequeRounds.front().restoreState.empty();
}

// An empty text stands both for no round and for a round without a saved state.
TKtvString<char> CBonusTimePromoGameDataStorage::GetBrokenGameState()
{
    std::lock_guard lock(m_mutex);
    return m_dequeRounds.empty() ? TKtvString<char>() : m_dequeRounds.front().restoreState;
}

bool CBonusTimePromoGameDataStorage::IsLoginCommand()
{
    std::lock_guard lock(m_mutex);
    return m_bLoginCommand;
}

bool CBonusTimePromoGameDataStorage::IsPlayCommand()
{
    std::lock_guard lock(m_mutex);
    return m_bPlayCommand;
}

// Takes no lock here because RemoveFrontGameRound locks for itself.
void CBonusTimePromoGameDataStorage::ClearGameRoundData()
{
    RemoveFrontGameRound();
}

// The next queued round, if there is one, becomes the current one.
bool CBonusTimePromoGameDataStorage::RemoveFrontGameRound()
{
    std::lock_guard lock(m_mutex);
    if (m_dequeRounds.empty())
        return false;
    m_dequeRounds.pop_front();
    return true;
}

// The round stays queued, but IsBrokenGame is false from here on until an answer brings a new
// restore state.
bool CBonusTimePromoGameDataStorage::ClearBrokenGameState()
{
    std::lock_guard lock(m_mutex);
    if (m_dequeRounds.empty())
        return false;
    m_dequeRounds.front().restoreState.clear();
    return true;
}

bool CBonusTimePromoGameDataStorage::HasGameRoundData() const
{
    std::lock_guard lock(m_mutex);
    return !m_dequeRounds.empty();
}

// Copies the whole round under one lock. Separate getter calls lock one by one, so the front could
// change between them. On false the output is untouched.
bool CBonusTimePromoGameDataStorage::GetCurrentGameRoundData(SBonusTimeGameRoundData& round) const
{
    std::lock_guard lock(m_mutex);
    if (m_dequeRounds.empty())
        return false;
    round = m_dequeRounds.front();
    return true;
}

bool CBonusTimePromoGameDataStorage::GetCurrentGameRoundToken(TKtvString<char>& strToken) const
{
    std::lock_guard lock(m_mutex);
    if (m_dequeRounds.empty())
        return false;
    strToken = m_dequeRounds.front().token;
    return true;
}

// Includes the round in play, so 1 means that nothing waits behind it.
int CBonusTimePromoGameDataStorage::GetQueuedGameRoundsCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_dequeRounds.size());
}

// Changes only the local copy of the front round; a later answer with a numeric "timeDecision" for
// that round overwrites it.
bool CBonusTimePromoGameDataStorage::SetCurrentGameRoundTimeDecision(int32_t nSeconds)
{
    std::lock_guard lock(m_mutex);
    if (m_dequeRounds.empty())
        return false;
    m_dequeRounds.front().timeDecision = nSeconds;
    return true;
}

bool CBonusTimePromoGameDataStorage::IsGameRoundTokenQueued(const TKtvString<char>& strToken) const
{
    std::lock_guard lock(m_mutex);
    for (const SBonusTimeGameRoundData& round : m_dequeRounds)
        if (round.token == strToken)
            return true;
    return false;
}

// Tokens come in playing order, the current round first. The list is a copy and does not follow
// later changes to the queue.
std::vector<TKtvString<char>> CBonusTimePromoGameDataStorage::GetQueuedGameRoundTokens() const
{
    std::lock_guard lock(m_mutex);
    std::vector<TKtvString<char>> vec;
    for (const SBonusTimeGameRoundData& round : m_dequeRounds)
        vec.push_back(round.token);
    return vec;
}

} // namespace ketra_bonustime
