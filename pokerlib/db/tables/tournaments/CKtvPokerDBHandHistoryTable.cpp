/*
 * Records the messages of poker hands and serves them back by hand id, table instance and message
 * index. AddHandMessage picks the needed parts out of a message, Store files it under its hand
 * while the mutex is held, and an announcement follows once the lock is released. A hand starts
 * with its "init" message; later ones are appended, mark the street positions and finally set the
 * finished flag. Records are shared pointers that readers may keep, so changes go through
 * Writable, which copies a record still held elsewhere. The map is ordered by hand id, which gives
 * navigation its order and eviction its victim.
 */
#include "pokerlib/db/tables/tournaments/CKtvPokerDBHandHistoryTable.h"

#include <atomic>
#include <string>

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::mutex>;

// The caller must hold m_mutex and use the pointer under that same lock, since eviction or Reset
// may free the record afterwards.
const IKtvPokerDBHandHistoryTable::CHandMessageHistory* CKtvPokerDBHandHistoryTable::Find(uint64_t nHandId) const
{
    auto it = m_mapHands.find(nHandId);
    return it == m_mapHands.end() ? nullptr : it->second.second.get();
}

// Copy on write: a record that GetHandHistoryMessageData gave out has a count of at least two, so
// the entry is switched to a fresh copy and the reader's snapshot stays as it was. References to
// the earlier record must not be used for writing after this. The caller holds m_mutex.
IKtvPokerDBHandHistoryTable::CHandMessageHistory& CKtvPokerDBHandHistoryTable::Writable(Entry& entry)
{
    // Only this table hands records out, under this lock: a count of one means no reader holds it.
    if (entry.second.use_count() > 1)
        entry.second = std::make_shared<CHandMessageHistory>(*entry.second);
    return *entry.second;
}

// Returns the next higher id of the same table instance whose hand is finished, or 0 for none.
// With hands 10 (table A), 11 (table B), 12 (A, unfinished) and 13 (A), the hand after 10 is 13.
// The starting hand must be stored but need not be finished.
uint64_t CKtvPokerDBHandHistoryTable::GetNextHandId(uint64_t nHandId)
{
    Lock lock(m_mutex);
    auto it = nHandId == 0 ? m_mapHands.end() : m_mapHands.find(nHandId);
    if (it == m_mapHands.end())
        return 0;
    const TKtvString<char> strInstance = it->second.first;
    for (++it; it != m_mapHands.end(); ++it) {
        if (it->second.first == strInstance && it->second.second->m_bFinished)
            return it->first;
    }
    return 0;
}

uint64_t CKtvPokerDBHandHistoryTable::GetPreviousHandId(uint64_t nHandId)
{
    Lock lock(m_mutex);
    auto it = nHandId == 0 ? m_mapHands.end() : m_mapHands.find(nHandId);
    if (it == m_mapHands.end())
        return 0;
    const TKtvString<char> strInstance = it->second.first;
    // Steps back before looking, so the starting hand is never its own predecessor, and the test
    // against begin() keeps the iterator from leaving the map.
    while (it != m_mapHands.begin()) {
        --it;
        if (it->second.first == strInstance && it->second.second->m_bFinished)
            return it->first;
    }
    return 0;
}

bool CKtvPokerDBHandHistoryTable::IsHandRecordExist(uint64_t nHandId, bool bFinishedOnly)
{
    Lock lock(m_mutex);
    const CHandMessageHistory* pRecord = Find(nHandId);
    return pRecord && (!bFinishedOnly || pRecord->m_bFinished);
}

TKtvString<char> CKtvPokerDBHandHistoryTable::GetTableInstance(uint64_t nHandId)
{
    Lock lock(m_mutex);
    auto it = m_mapHands.find(nHandId);
    return it == m_mapHands.end() ? TKtvString<char>() : it->second.first;
}

// A scan in ascending id order, so the first finished hand found has the lowest id. Its cost grows
// with the number of stored hands.
uint64_t CKtvPokerDBHandHistoryTable::GetFirstHandIdByTableInstance(const TKtvString<char>& strInstance)
{
    Lock lock(m_mutex);
    for (const auto& [nId, entry] : m_mapHands) {
        if (entry.first == strInstance && entry.second->m_bFinished)
            return nId;
    }
    return 0;
}

uint64_t CKtvPokerDBHandHistoryTable::GetLastHandIdByTableInstance(const TKtvString<char>& strInstance)
{
    Lock lock(m_mutex);
    // The same scan from the high end, so it stops at the highest finished id.
    for (auto it = m_mapHands.rbegin(); it != m_mapHands.rend(); ++it) {
        if (it->second.first == strInstance && it->second.second->m_bFinished)
            return it->first;
    }
    return 0;
}

IKtvPokerDBHandHistoryTable::HistoryPtr CKtvPokerDBHandHistoryTable::GetHandHistoryMessageData(uint64_t nHandId)
{
    Lock lock(m_mutex);
    auto it = m_mapHands.find(nHandId);
    if (it == m_mapHands.end() || !it->second.second->m_bFinished)
        return nullptr;
    // The caller shares the record without a copy and may read it after the lock is gone; a
    // message arriving later for this hand goes into a new copy made by Writable.
    return it->second.second;
}

CKtvObject CKtvPokerDBHandHistoryTable::GetHandMessage(uint64_t nHandId, uint32_t uIndex)
{
    Lock lock(m_mutex);
    const CHandMessageHistory* pRecord = Find(nHandId);
    // An unknown hand and an index past the end both give an empty object. Unlike
    // GetHandHistoryMessageData, this also serves hands still being played.
    if (!pRecord || uIndex >= pRecord->m_vecMessages.size())
        return CKtvObject();
    return pRecord->m_vecMessages[uIndex];
}

// The position of the flop message, usable as the index for GetHandMessage. Position 0 belongs to
// the "init" message that opens the record, so a recorded street is at 1 or later; an unknown hand
// gives 0. The turn and river readers work alike.
int32_t CKtvPokerDBHandHistoryTable::GetHandFlopIndex(uint64_t nHandId)
{
    Lock lock(m_mutex);
    const CHandMessageHistory* pRecord = Find(nHandId);
    return pRecord ? pRecord->m_iFlopIndex : 0;
}

int32_t CKtvPokerDBHandHistoryTable::GetHandTurnIndex(uint64_t nHandId)
{
    Lock lock(m_mutex);
    const CHandMessageHistory* pRecord = Find(nHandId);
    return pRecord ? pRecord->m_iTurnIndex : 0;
}

int32_t CKtvPokerDBHandHistoryTable::GetHandRiverIndex(uint64_t nHandId)
{
    Lock lock(m_mutex);
    const CHandMessageHistory* pRecord = Find(nHandId);
    return pRecord ? pRecord->m_iRiverIndex : 0;
}

int32_t CKtvPokerDBHandHistoryTable::GetHandEndIndex(uint64_t) { return 0; }

uint32_t CKtvPokerDBHandHistoryTable::GetHistoryLength(uint64_t nHandId)
{
    Lock lock(m_mutex);
    const CHandMessageHistory* pRecord = Find(nHandId);
    // Counts the messages including the opening "init", so valid indexes run from 0 to one less
    // than this.
    return pRecord ? static_cast<uint32_t>(pRecord->m_vecMessages.size()) : 0;
}

CKtvVariant CKtvPokerDBHandHistoryTable::GetStoredHandIds()
{
    CKtvVariant ids(CKtvVariant::VariantVector{});
    Lock lock(m_mutex);
    for (const auto& [nId, entry] : m_mapHands) {
        if (entry.second->m_bFinished)
            ids.AddToVector(static_cast<unsigned long long>(nId));
    }
    return ids;
}

void CKtvPokerDBHandHistoryTable::OnHandMessage(const CKtvObject& message) { AddHandMessage(message); }

bool CKtvPokerDBHandHistoryTable::AddBountyRevealMessage(uint64_t nHandId, const CKtvVariant& reveal)
{
    // Rejected before locking: an empty reveal would add nothing, and 0 is the id the navigation
    // methods use for no hand.
    if (reveal.GetSize() == 0 || nHandId == 0)
        return false;
    Lock lock(m_mutex);
    auto it = m_mapHands.find(nHandId);
    if (it == m_mapHands.end())
        return false;
    // Goes through Writable because a reader may already hold this hand's record. A second reveal
    // replaces the first.
    Writable(it->second).m_varBountyReveal = reveal;
    return true;
}

void CKtvPokerDBHandHistoryTable::Reset()
{
    // Declared before the lock and so destroyed after it: the old hands are freed once the mutex
    // is released, and other threads do not wait for that.
    std::map<uint64_t, Entry> mapOld;
    Lock lock(m_mutex);
    mapOld.swap(m_mapHands);
    // Pointed into the map just emptied; left set, FindWritable could follow it to a freed entry.
    m_pLastEntry = nullptr;
    m_nLastHandId = 0;
}

// Reads the optional tournament data from the opening message. The "__mttData" block is consulted
// only when "__zentrixData" is absent or not a map, so the two are never mixed. A missing key
// leaves the record's field at its initial value.
void CKtvPokerDBHandHistoryTable::ReadExtras(const CKtvObject& message, CHandMessageHistory& record)
{
    const CKtvVariant::VariantMap& params = message.GetParameters();
    auto Get = [&params](const char* pszKey) -> const CKtvVariant* {
        auto it = params.find(pszKey);
        return it == params.end() ? nullptr : it->second.get();
    };
    if (const CKtvVariant* pZentrix = Get("__zentrixData"); dbread::IsMap(pZentrix)) {
        if (const CKtvVariant* p = dbread::Find(*pZentrix, "background"))
            record.m_iBackgroundId = dbread::Int(p);
        if (const CKtvVariant* p = dbread::Find(*pZentrix, "colorCodeTableBack"))
            record.m_uTableBackColour = dbread::UInt(p);
        if (const CKtvVariant* p = dbread::Find(*pZentrix, "colorCodeTableBackText"))
            record.m_uTableBackTextColour = dbread::UInt(p);
        if (const CKtvVariant* p = dbread::Find(*pZentrix, "prizePoolValue"))
            record.m_llPrizePool = dbread::Int64(p);
        if (const CKtvVariant* p = dbread::Find(*pZentrix, "prizeDistributionText"))
            record.m_strPrizeDistributionText = dbread::String(p);
        if (const CKtvVariant* p = dbread::Find(*pZentrix, "prizetype")) {
            record.m_iPrizeType = dbread::Int(p);
            // Derived from the type just read: types 1 and 2 set the flag and any other type
            // clears it.
            record.m_bMainPrize = record.m_iPrizeType == 1 || record.m_iPrizeType == 2;
        }
        if (const CKtvVariant* p = dbread::Find(*pZentrix, "mainprizeCount"))
            record.m_iMainPrizeCount = dbread::Int(p);
    } else if (const CKtvVariant* pMtt = Get("__mttData"); dbread::IsMap(pMtt)) {
        if (const CKtvVariant* p = dbread::Find(*pMtt, "background"))
            record.m_iBackgroundId = dbread::Int(p);
        if (const CKtvVariant* p = dbread::Find(*pMtt, "mysteryProgressive"))
            record.m_bMysteryProgressive = dbread::Bool(p);
        if (const CKtvVariant* p = dbread::Find(*pMtt, "bounties"))
            record.m_varBounties.CopyFrom(*p);
    }
}

namespace {

// Selects between the plain and the faster reading of messages, which are meant to give equal
// results. No other data is published through the flag, so relaxed loads are enough.
std::atomic<bool> g_bPlainReading{false};

// The text of a scalar as dbread::String gives it, without a copy when the value already is a text.
const TKtvString<char>& TextOf(const CKtvVariant* pValue, TKtvString<char>& strScratch)
{
    // The reference returned leads either into the message or into the caller's scratch, so both
    // must outlive its use, and each call whose result is still needed wants a scratch of its own.
    if (pValue && pValue->GetType() == CKtvVariant::Type::STRING)
        return pValue->AsString();
    strScratch = dbread::String(pValue);
    return strScratch;
}

// The parts of a hand message the table reads: the message's "tags" and "payLoad", and the payload's "hid" and "p".
struct SMessageParts {
    // Borrowed pointers into the message's parameters, valid while that message lives. They must
    // start as null: the readers leave a missing part untouched, and FindBoth tests them to stop
    // early.
    const CKtvVariant* pTags = nullptr;
    const CKtvVariant* pPayload = nullptr;
    const CKtvVariant* pHandId = nullptr;
    const CKtvVariant* pPositions = nullptr;
};

// The reference reading: one search per name.
void ReadPartsPlain(const CKtvVariant::VariantMap& params, SMessageParts& parts)
{
    auto Get = [](const CKtvVariant::VariantMap& map, const char* pszKey) -> const CKtvVariant* {
        auto it = map.find(TKtvString<char>(pszKey));
        return it == map.end() ? nullptr : it->second.get();
    };
    parts.pTags = Get(params, "tags");
    parts.pPayload = Get(params, "payLoad");
    if (!dbread::IsMap(parts.pPayload))
        return;
    parts.pHandId = Get(parts.pPayload->AsMap(), "hid");
    parts.pPositions = Get(parts.pPayload->AsMap(), "p");
}

template <size_t N>
bool IsName(const TKtvString<char>& strName, const char (&szKey)[N])
{
    // N counts the literal's terminating zero, so "hid" has N of 4 and three characters are
    // compared. Checking the length first avoids the byte comparison for most names and keeps it
    // within the text.
    return strName.size() == N - 1 && std::char_traits<char>::compare(strName.data(), szKey, N - 1) == 0;
}

// Both names of a small map in one walk, compared by length and then bytes in place; larger maps are searched. The
// same entries as a search finds (names are unique).
template <size_t N1, size_t N2>
void FindBoth(const CKtvVariant::VariantMap& map, const char (&szFirst)[N1], const char (&szSecond)[N2],
              const CKtvVariant*& pFirst, const CKtvVariant*& pSecond)
{
    // Up to this many entries are walked in place, which needs no temporary key strings; beyond it
    // the two map searches are used.
    constexpr size_t WALKED_ENTRIES = 8;
    if (map.size() > WALKED_ENTRIES) {
        auto itFirst = map.find(TKtvString<char>(szFirst));
        auto itSecond = map.find(TKtvString<char>(szSecond));
        pFirst = itFirst == map.end() ? nullptr : itFirst->second.get();
        pSecond = itSecond == map.end() ? nullptr : itSecond->second.get();
        return;
    }
    for (const auto& [strName, spValue] : map) {
        if (IsName(strName, szFirst))
            pFirst = spValue.get();
        else if (IsName(strName, szSecond))
            pSecond = spValue.get();
        else
            continue;
        // Stops as soon as both are found. An entry whose value is null leaves its pointer null,
        // so the walk then runs to the end with the same result.
        if (pFirst && pSecond)
            return;
    }
}

void ReadParts(const CKtvVariant::VariantMap& params, SMessageParts& parts)
{
    FindBoth(params, "tags", "payLoad", parts.pTags, parts.pPayload);
    if (dbread::IsMap(parts.pPayload))
        FindBoth(parts.pPayload->AsMap(), "hid", "p", parts.pHandId, parts.pPositions);
}

// Known just to this source file, so it crosses into Store as an int and is cast back there.
enum class EKind { OTHER, INIT, FLOP, TURN, RIVER, FINISHED };

EKind KindPlain(const TKtvString<char>& strKind)
{
    if (strKind == "init")
        return EKind::INIT;
    if (strKind == "flop")
        return EKind::FLOP;
    if (strKind == "turn")
        return EKind::TURN;
    if (strKind == "river")
        return EKind::RIVER;
    if (strKind == "finished")
        return EKind::FINISHED;
    return EKind::OTHER;
}

// The length narrows the candidates before any bytes are compared: a text of five characters can
// only be "river". A new kind has to be added under its length here and in KindPlain too, or the
// two readings would differ.
EKind Kind(const TKtvString<char>& strKind)
{
    switch (strKind.size()) {
    case 4:
        return IsName(strKind, "init")   ? EKind::INIT
               : IsName(strKind, "flop") ? EKind::FLOP
               : IsName(strKind, "turn") ? EKind::TURN
                                         : EKind::OTHER;
    case 5:
        return IsName(strKind, "river") ? EKind::RIVER : EKind::OTHER;
    case 8:
        return IsName(strKind, "finished") ? EKind::FINISHED : EKind::OTHER;
    default:
        return EKind::OTHER;
    }
}

} // namespace

void CKtvPokerDBHandHistoryTable::UsePlainReading(bool bPlain) { g_bPlainReading = bPlain; }

// Remembers the last hand found, so a run of messages for one hand skips the map search. The
// cached address stays good while other hands are inserted, because std::map does not move its
// nodes, but whoever erases the entry must clear it. The caller holds m_mutex.
IKtvPokerDBHandHistoryTable::CHandMessageHistory* CKtvPokerDBHandHistoryTable::FindWritable(uint64_t nHandId)
{
    if (m_pLastEntry && m_nLastEntryId == nHandId)
        return &Writable(*m_pLastEntry);
    auto it = m_mapHands.find(nHandId);
    if (it == m_mapHands.end())
        return nullptr;
    m_nLastEntryId = nHandId;
    m_pLastEntry = &it->second;
    return &Writable(it->second);
}

void CKtvPokerDBHandHistoryTable::AddHandMessage(const CKtvObject& message)
{
    // Read once, so one message is handled by the same reading throughout even if the flag changes
    // meanwhile.
    const bool bPlain = g_bPlainReading.load(std::memory_order_relaxed);
    SMessageParts parts;
    if (bPlain)
        ReadPartsPlain(message.GetParameters(), parts);
    else
        ReadParts(message.GetParameters(), parts);
    // The shape is checked before the lock is taken, so a message of another form costs no waiting
    // and leaves the table as it was.
    if (!dbread::IsVector(parts.pTags) || !dbread::IsMap(parts.pPayload))
        return;
    if (!dbread::IsScalar(parts.pHandId) || !parts.pPositions)
        return;
    // Each scratch is declared ahead of its reference and lives to the end of the method, since
    // the reference may lead into it. The first tag is the message's kind and the first element of
    // "p" is the table instance.
    TKtvString<char> strKindScratch;
    const TKtvString<char>& strKind = TextOf(dbread::At(*parts.pTags, 0), strKindScratch);
    TKtvString<char> strInstanceScratch;
    const TKtvString<char>& strInstance = TextOf(dbread::At(*parts.pPositions, 0), strInstanceScratch);
    // The instance is what navigation groups hands by, so a message without one is dropped.
    if (strInstance.empty())
        return;
    const uint64_t nHandId = dbread::UInt64(parts.pHandId);
    const EKind eKind = bPlain ? KindPlain(strKind) : Kind(strKind);
    {
        Lock lock(m_mutex);
        // False means the message belongs to no stored hand and opens none; nothing changed, so
        // nothing is announced.
        if (!Store(message, nHandId, strInstance, static_cast<int>(eKind)))
            return;
    }
    // Announced once the lock is released: nothing the announcement reaches can find the table held by this thread.
    CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_HAND_HISTORY_UPDATED);
}

// Appends to a known hand or opens a new one, and returns whether the message was taken. The
// caller must hold m_mutex, as FindWritable and the eviction below work on the shared map.
bool CKtvPokerDBHandHistoryTable::Store(const CKtvObject& message, uint64_t nHandId,
                                        const TKtvString<char>& strInstance, int nKind)
{
    const EKind eKind = static_cast<EKind>(nKind);
    if (CHandMessageHistory* pRecord = FindWritable(nHandId)) {
        pRecord->m_vecMessages.push_back(message);
        // Taken after the append, so it is the new message's own position: "init", two other
        // messages and then "flop" give a flop index of 3. A repeated street message moves the
        // index to the later one.
        const int32_t nIndex = static_cast<int32_t>(pRecord->m_vecMessages.size() - 1);
        if (eKind == EKind::FLOP)
            pRecord->m_iFlopIndex = nIndex;
        else if (eKind == EKind::TURN)
            pRecord->m_iTurnIndex = nIndex;
        else if (eKind == EKind::RIVER)
            pRecord->m_iRiverIndex = nIndex;
        else if (eKind == EKind::FINISHED)
            pRecord->m_bFinished = true;
        return true;
    }
    // A hand whose opening was not seen is not recorded, so a new record starts with "init". An
    // "init" for a hand already stored took the branch above and was merely appended.
    if (eKind != EKind::INIT)
        return false;
    auto spRecord = std::make_shared<CHandMessageHistory>();
    spRecord->m_ullHandId = nHandId;
    // The hand opened before this one, whatever its table instance, so it can differ from what
    // GetPreviousHandId returns.
    spRecord->m_ullPreviousHandId = m_nLastHandId;
    spRecord->m_vecMessages.reserve(RESERVED_MESSAGES);
    spRecord->m_vecMessages.push_back(message);
    m_nLastHandId = nHandId;
    // Taken before the shared pointer is moved into the map, which leaves spRecord empty.
    CHandMessageHistory* pRecord = spRecord.get();
    m_mapHands.emplace(nHandId, Entry(strInstance, std::move(spRecord)));
    // Oldest means the lowest id, not the earliest arrival. If the full map starts at id 50 and
    // hand 40 is opened, 40 itself is removed; pRecord is nulled because the erase frees its
    // record.
    if (m_mapHands.size() > MAX_HANDS) {
        // The oldest goes; when that is the hand just added, its extras are not read.
        if (m_mapHands.begin()->first == nHandId)
            pRecord = nullptr;
        // Has to come before the erase, while the address of the first entry can still be
        // compared; otherwise the cache would point to a freed node.
        if (m_pLastEntry == &m_mapHands.begin()->second)
            m_pLastEntry = nullptr;
        m_mapHands.erase(m_mapHands.begin());
    }
    // The new record can be written directly without Writable: the lock has been held since its
    // creation, so no reader can have obtained it.
    if (pRecord)
        ReadExtras(message, *pRecord);
    return true;
}

} // namespace ktvpokerlib
