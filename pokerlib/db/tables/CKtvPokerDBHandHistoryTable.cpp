/*
 * Keeps the messages of recent poker hands in a map ordered by hand id, each entry pairing a table
 * instance with a shared record. AddHandMessage opens a record on an "init" message, appends what
 * follows, notes where the streets begin and marks the hand finished; beyond MAX_HANDS the lowest
 * id is dropped. Walking between hands, listing ids and fetching a whole record cover finished
 * hands only, while single messages, street indexes and lengths are also given for a hand in play.
 * One recursive mutex guards the map, the last-entry shortcut and the last hand id.
 */
#include "pokerlib/db/tables/CKtvPokerDBHandHistoryTable.h"

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

// The pointer is borrowed from the map: use it only while holding the lock.
const IKtvPokerDBHandHistoryTable::CHandMessageHistory* CKtvPokerDBHandHistoryTable::Find(uint64_t nHandId) const
{
    auto it = m_mapHands.find(nHandId);
    return it == m_mapHands.end() ? nullptr : it->second.second.get();
}

// Copy on write: a record handed out by GetHandHistoryMessageData stays as its reader got it, and
// the change goes to a clone that takes its place in the entry. Every change to a stored record
// has to come through here, and the caller must hold the lock.
IKtvPokerDBHandHistoryTable::CHandMessageHistory& CKtvPokerDBHandHistoryTable::Writable(Entry& entry)
{
    // Only this table hands records out, under this lock: a count of one means no reader holds it.
    if (entry.second.use_count() > 1)
        entry.second = std::make_shared<CHandMessageHistory>(*entry.second);
    return *entry.second;
}

// Goes up the ids from the given hand to the next finished one of the same table instance. With 10
// and 12 at one table and 11 at another, all finished, 10 leads to 12. The starting hand need not
// be finished; 0 means there is no such hand.
uint64_t CKtvPokerDBHandHistoryTable::GetNextHandId(uint64_t nHandId)
{
    Lock lock(m_mutex);
    auto it = nHandId == 0 ? m_mapHands.end() : m_mapHands.find(nHandId);
    if (it == m_mapHands.end())
        return 0;
    // Kept apart because the iterator moves off this entry.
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
    // Steps back before looking, so the starting hand is not its own answer and begin() is still
    // examined.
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

// The map is sorted by id, so the first match is the lowest finished id of that table.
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
    for (auto it = m_mapHands.rbegin(); it != m_mapHands.rend(); ++it) {
        if (it->second.first == strInstance && it->second.second->m_bFinished)
            return it->first;
    }
    return 0;
}

// Shares the record instead of copying it. The reader may keep it after the hand is dropped or the
// table reset; messages added later do not show in it.
IKtvPokerDBHandHistoryTable::HistoryPtr CKtvPokerDBHandHistoryTable::GetHandHistoryMessageData(uint64_t nHandId)
{
    Lock lock(m_mutex);
    auto it = m_mapHands.find(nHandId);
    if (it == m_mapHands.end() || !it->second.second->m_bFinished)
        return nullptr;
    return it->second.second;
}

CKtvObject CKtvPokerDBHandHistoryTable::GetHandMessage(uint64_t nHandId, uint32_t uIndex)
{
    Lock lock(m_mutex);
    const CHandMessageHistory* pRecord = Find(nHandId);
    // The bound is checked on each call, since the hand may have been dropped since the caller
    // asked for its length.
    if (!pRecord || uIndex >= pRecord->m_vecMessages.size())
        return CKtvObject();
    return pRecord->m_vecMessages[uIndex];
}

// An unknown hand gives 0. That is the place of the init message, so it can't be mistaken for a
// recorded flop; the same holds for turn and river.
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
    return pRecord ? static_cast<uint32_t>(pRecord->m_vecMessages.size()) : 0;
}

CKtvVariant CKtvPokerDBHandHistoryTable::GetStoredHandIds()
{
    // Starts as an empty vector, so having no finished hands yields a vector of size 0. The ids
    // come out in ascending order.
    CKtvVariant ids(CKtvVariant::VariantVector{});
    Lock lock(m_mutex);
    for (const auto& [nId, entry] : m_mapHands) {
        if (entry.second->m_bFinished)
            ids.AddToVector(static_cast<unsigned long long>(nId));
    }
    return ids;
}

void CKtvPokerDBHandHistoryTable::OnHandMessage(const CKtvObject& message) { AddHandMessage(message); }

// Accepts a reveal for a hand in play as well as a finished one; a later reveal replaces the
// earlier. Nothing is broadcast, so windows don't hear of the change from here.
bool CKtvPokerDBHandHistoryTable::AddBountyRevealMessage(uint64_t nHandId, const CKtvVariant& reveal)
{
    if (reveal.GetSize() == 0 || nHandId == 0)
        return false;
    Lock lock(m_mutex);
    auto it = m_mapHands.find(nHandId);
    if (it == m_mapHands.end())
        return false;
    Writable(it->second).m_varBountyReveal = reveal;
    return true;
}

void CKtvPokerDBHandHistoryTable::Reset()
{
    // Declared before the lock and so destroyed after it is released: freeing all the records does
    // not hold up other threads.
    std::map<uint64_t, Entry> mapOld;
    Lock lock(m_mutex);
    mapOld.swap(m_mapHands);
    // Would otherwise point into the entries about to be freed. FindWritable tests this pointer
    // before the id, so the id may stay.
    m_pLastEntry = nullptr;
    m_nLastHandId = 0;
}

// Takes display data from the init message's own parameters, where it sits beside the payload. The
// "__zentrixData" map wins; "__mttData" is looked at only when the former is absent or not a map.
// A missing key leaves the record's field alone, but a key holding a container sets it to 0 or an
// empty text, the reader's default.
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
            // Prize types 1 and 2 count as the main prize: 2 sets the flag, 3 clears it.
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

// The text of a scalar as dbread::String gives it, without a copy when the value already is a text.
const TKtvString<char>& TextOf(const CKtvVariant* pValue, TKtvString<char>& strScratch)
{
    // The result refers either to the value itself or to strScratch, so both must outlive its use.
    if (pValue && pValue->GetType() == CKtvVariant::Type::STRING)
        return pValue->AsString();
    strScratch = dbread::String(pValue);
    return strScratch;
}

// A message's maps hold a handful of names: walking them and comparing lengths first skips most text compares. The
// same entry as a search finds (names are unique).
const CKtvVariant* FindIn(const CKtvVariant::VariantMap& map, const TKtvString<char>& strKey)
{
    constexpr size_t WALKED_ENTRIES = 8;
    if (map.size() > WALKED_ENTRIES) {
        auto it = map.find(strKey);
        return it == map.end() ? nullptr : it->second.get();
    }
    for (const auto& [strName, spValue] : map) {
        if (strName.size() == strKey.size() && strName == strKey)
            return spValue.get();
    }
    return nullptr;
}

void Append(std::vector<CKtvObject>& vecMessages, const CKtvObject& message)
{
    vecMessages.push_back(message);
}

} // namespace

// Consecutive messages mostly belong to one hand, so the last entry found is remembered and the
// search skipped. Map entries do not move on insertion, so the pointer holds until its entry is
// erased; whatever erases entries must clear it first. An id not found leaves the shortcut as it
// was.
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

// Files one server message under its hand. It needs a "tags" vector, whose first element is the
// kind, and a "payLoad" map with a scalar "hid" and a "p" vector, whose first element is the table
// instance. A message lacking any of these is dropped without a broadcast, except that a missing
// kind reads as empty and is still appended to a known hand.
void CKtvPokerDBHandHistoryTable::AddHandMessage(const CKtvObject& message)
{
    static const TKtvString<char> kTagsKey("tags");
    static const TKtvString<char> kPayloadKey("payLoad");
    static const TKtvString<char> kHandIdKey("hid");
    static const TKtvString<char> kPositionsKey("p");
    static const TKtvString<char> kInitKind("init");
    static const TKtvString<char> kFlopKind("flop");
    static const TKtvString<char> kTurnKind("turn");
    static const TKtvString<char> kRiverKind("river");
    static const TKtvString<char> kFinishedKind("finished");
    const CKtvVariant::VariantMap& params = message.GetParameters();
    const CKtvVariant* pTags = FindIn(params, kTagsKey);
    const CKtvVariant* pPayload = FindIn(params, kPayloadKey);
    if (!dbread::IsVector(pTags) || !dbread::IsMap(pPayload))
        return;
    const CKtvVariant* pHandId = FindIn(pPayload->AsMap(), kHandIdKey);
    const CKtvVariant* pPositions = FindIn(pPayload->AsMap(), kPositionsKey);
    if (!dbread::IsScalar(pHandId) || !pPositions)
        return;
    TKtvString<char> strInstanceScratch;
    const TKtvString<char>& strInstance = TextOf(dbread::At(*pPositions, 0), strInstanceScratch);
    if (strInstance.empty())
        return;
    const uint64_t nHandId = dbread::UInt64(pHandId);
    // A second scratch: sharing the first would overwrite the text strInstance may refer to.
    TKtvString<char> strKindScratch;
    const TKtvString<char>& strKind = TextOf(dbread::At(*pTags, 0), strKindScratch);
    Lock lock(m_mutex);
    // A stored hand takes every further message, even a repeated init or one after the finish,
    // because the kind is tested for opening a hand only when the id is unknown.
    if (CHandMessageHistory* pRecord = FindWritable(nHandId)) {
        Append(pRecord->m_vecMessages, message);
        // With init and two more messages already held, a flop lands at index 3. A repeated street
        // message moves the index to the later one.
        const int32_t nIndex = static_cast<int32_t>(pRecord->m_vecMessages.size() - 1);
        if (strKind == kFlopKind)
            pRecord->m_iFlopIndex = nIndex;
        else if (strKind == kTurnKind)
            pRecord->m_iTurnIndex = nIndex;
        else if (strKind == kRiverKind)
            pRecord->m_iRiverIndex = nIndex;
        else if (strKind == kFinishedKind)
            pRecord->m_bFinished = true;
        CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_HAND_HISTORY_UPDATED);
        return;
    }
    // A hand is recorded from its start or not at all: messages of a hand whose init was not seen
    // are ignored.
    if (strKind != kInitKind)
        return;
    auto spRecord = std::make_shared<CHandMessageHistory>();
    spRecord->m_ullHandId = nHandId;
    // This is the hand opened last at any table, whereas GetPreviousHandId looks within one table
    // instance.
    spRecord->m_ullPreviousHandId = m_nLastHandId;
    spRecord->m_vecMessages.reserve(RESERVED_MESSAGES);
    Append(spRecord->m_vecMessages, message);
    m_nLastHandId = nHandId;
    // Taken before the shared pointer is moved into the map, for reading the extras below.
    CHandMessageHistory* pRecord = spRecord.get();
    m_mapHands.emplace(nHandId, Entry(strInstance, std::move(spRecord)));
    // Each call adds at most one hand, so one erase is enough to return to the limit. "Oldest"
    // goes by id, not by arrival: a new hand with the lowest id is itself the one dropped, and
    // pRecord would then dangle.
    if (m_mapHands.size() > MAX_HANDS) {
        // The oldest goes; when that is the hand just added, its extras are not read.
        if (m_mapHands.begin()->first == nHandId)
            pRecord = nullptr;
        // Compared before the erase, while the entry's address is still valid.
        if (m_pLastEntry == &m_mapHands.begin()->second)
            m_pLastEntry = nullptr;
        m_mapHands.erase(m_mapHands.begin());
    }
    if (pRecord)
        ReadExtras(message, *pRecord);
    CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_HAND_HISTORY_UPDATED);
}

} // namespace ktvpokerlib
