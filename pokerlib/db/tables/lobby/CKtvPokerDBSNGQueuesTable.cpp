/*
 * Stores sit-and-go queue records by id and answers lobby queries over them. Update handles one
 * queue (data, rules or removal) and UpdateBatch many; both change the map under the recursive
 * lock and broadcast before releasing it. Queries scan the ordered map, so unsorted results come
 * out in ascending id, and they hand out shared record pointers. A record is updated in place, so
 * whoever holds a pointer sees later data. Jackpot queues take a separate path: their own
 * messages, configured sub-variant tags and, for single updates, a notice to the launch promotion.
 */
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"

#include <algorithm>
#include <cassert>

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

bool Matches(const TKtvString<char>& strFilter, const TKtvString<char>& strValue)
{
    // An empty filter accepts every value; otherwise the texts must be equal.
    return strFilter.empty() || strFilter == strValue;
}

// A queue id as the server sends it; a container or a missing key is no id.
bool ReadQueueId(const CKtvVariant& map, const char* pszKey, uint32_t& uId)
{
    const CKtvVariant* pId = dbread::Find(map, pszKey);
    // On failure uId is left alone, so UpdateBatch can try a second spelling of the key with the
    // same variable.
    if (!dbread::IsScalar(pId))
        return false;
    uId = dbread::UInt(pId);
    return true;
}

} // namespace

// Converts the tags once per query, before the lock is taken, instead of once per record. Each
// element gives one text, a null one included, so the list keeps its length.
CKtvPokerDBSNGQueuesTable::StringList CKtvPokerDBSNGQueuesTable::ToStrings(const VariantList& vecTags)
{
    StringList vecTexts;
    vecTexts.reserve(vecTags.size());
    for (const std::shared_ptr<CKtvVariant>& spTag : vecTags)
        vecTexts.push_back(dbread::String(spTag.get()));
    return vecTexts;
}

bool CKtvPokerDBSNGQueuesTable::IsQueueByIdExist(uint32_t uId)
{
    Lock lock(m_mutex);
    return m_mapQueues.count(uId) != 0;
}

bool CKtvPokerDBSNGQueuesTable::IsQueuesByTagsExist(const VariantList& vecTags, const TKtvString<char>& strGameType)
{
    return IsQueuesByTagsExist(ToStrings(vecTags), strGameType);
}

// Stops at the first queue that fits, and an empty game type accepts queues of every type.
bool CKtvPokerDBSNGQueuesTable::IsQueuesByTagsExist(const StringList& vecTags, const TKtvString<char>& strGameType)
{
    Lock lock(m_mutex);
    for (const auto& [uId, spRecord] : m_mapQueues) {
        if (Matches(strGameType, spRecord->GetGameType()) && spRecord->HasAllTags(vecTags))
            return true;
    }
    return false;
}

IKtvPokerDBSNGQueuesTable::RecordPtr CKtvPokerDBSNGQueuesTable::GetQueueById(uint32_t uId)
{
    Lock lock(m_mutex);
    auto it = m_mapQueues.find(uId);
    return it == m_mapQueues.end() ? nullptr : it->second;
}

IKtvPokerDBSNGQueuesTable::RecordPtr CKtvPokerDBSNGQueuesTable::GetQueueByBuyInValue(int64_t llBuyIn,
                                                                                     const TKtvString<char>& strGame)
{
    Lock lock(m_mutex);
    // The map is ordered by id, so among jackpot queues with the same buy-in the one with the
    // lowest id is returned. The buy-in has to match exactly, and 0 is no wildcard here.
    for (const auto& [uId, spRecord] : m_mapQueues) {
        if (CKtvPokerSNGQueueRecord::IsJackpotGameType(spRecord->GetGameType()) &&
            Matches(strGame, spRecord->GetGame()) && spRecord->GetBuyIn() == llBuyIn)
            return spRecord;
    }
    return nullptr;
}

std::vector<std::pair<uint32_t, IKtvPokerDBSNGQueuesTable::RecordPtr>>
CKtvPokerDBSNGQueuesTable::Select(const TKtvString<char>& strGameType, const TKtvString<char>& strGame, int nPlayers,
                                  const StringList* pTags)
{
    std::vector<std::pair<uint32_t, RecordPtr>> vecSelected;
    Lock lock(m_mutex);
    for (const auto& [uId, spRecord] : m_mapQueues) {
        // Each filter has a value that switches it off: an empty text, a player count of 0 or
        // less, or a null or empty tag list. With nPlayers 3, just the queues whose minimum is 3
        // remain.
        if (!Matches(strGameType, spRecord->GetGameType()) || !Matches(strGame, spRecord->GetGame()))
            continue;
        if (nPlayers > 0 && spRecord->GetMinimumPlayers() != static_cast<uint32_t>(nPlayers))
            continue;
        if (pTags && !pTags->empty() && !spRecord->HasAllTags(*pTags))
            continue;
        // The pointer is copied along with the id, so callers can sort and read the selection
        // after the lock is gone, even if a queue is removed meanwhile.
        vecSelected.emplace_back(uId, spRecord);
    }
    return vecSelected;
}

namespace {

// Ascending buy-in, stable over the id order: identical updates never reorder the lobby.
template <typename T, typename BuyIn>
void SortByBuyIn(std::vector<T>& vec, BuyIn buyIn)
{
    std::vector<std::pair<int64_t, T>> vecKeyed;
    vecKeyed.reserve(vec.size());
    // Each buy-in is read once into a key. Callers sort without the lock while Update may change a
    // record in place, and a key that moved during the sort would break the ordering stable_sort
    // needs. std::move is just a cast here: the item is taken after buyIn has returned.
    for (T& item : vec)
        vecKeyed.emplace_back(buyIn(item), std::move(item));
    // Queues 4, 7 and 9 with buy-ins 500, 100 and 500 come out as 7, 4, 9; the equal ones keep
    // their id order.
    std::stable_sort(vecKeyed.begin(), vecKeyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < vec.size(); ++i)
        vec[i] = std::move(vecKeyed[i].second);
}

} // namespace

std::vector<int> CKtvPokerDBSNGQueuesTable::GetIds(const TKtvString<char>& strGameType,
                                                   const TKtvString<char>& strGame, int nPlayers,
                                                   const VariantList& vecTags, bool bSortByBuyIn)
{
    const StringList vecTexts = ToStrings(vecTags);
    auto vecSelected = Select(strGameType, strGame, nPlayers, &vecTexts);
    // Without the flag the ids stay in ascending order, as Select delivers them.
    if (bSortByBuyIn)
        SortByBuyIn(vecSelected, [](const std::pair<uint32_t, RecordPtr>& q) { return q.second->GetBuyIn(); });
    std::vector<int> vecIds;
    vecIds.reserve(vecSelected.size());
    for (const auto& [uId, spRecord] : vecSelected)
        vecIds.push_back(static_cast<int>(uId));
    return vecIds;
}

std::vector<IKtvPokerDBSNGQueuesTable::RecordPtr>
CKtvPokerDBSNGQueuesTable::GetFilteredGamesList(const TKtvString<char>& strGameType, const TKtvString<char>& strGame,
                                                int nPlayers)
{
    // The null tag list means no tag test, and unlike GetIds this list is sorted by buy-in in
    // every case.
    auto vecSelected = Select(strGameType, strGame, nPlayers, nullptr);
    std::vector<RecordPtr> vecRecords;
    vecRecords.reserve(vecSelected.size());
    for (auto& [uId, spRecord] : vecSelected)
        vecRecords.push_back(std::move(spRecord));
    SortByBuyIn(vecRecords, [](const RecordPtr& spRecord) { return spRecord->GetBuyIn(); });
    return vecRecords;
}

std::vector<int> CKtvPokerDBSNGQueuesTable::GetJPSNGIds(const TKtvString<char>& strGame, const VariantList& vecTags)
{
    const StringList vecTexts = ToStrings(vecTags);
    std::vector<int> vecIds;
    Lock lock(m_mutex);
    for (const auto& [uId, spRecord] : m_mapQueues) {
        // The tags go to HasAllTags even when the list is empty, whereas Select skips the test
        // then. The result is in id order, not sorted by buy-in.
        if (CKtvPokerSNGQueueRecord::IsJackpotGameType(spRecord->GetGameType()) &&
            Matches(strGame, spRecord->GetGame()) && spRecord->HasAllTags(vecTexts))
            vecIds.push_back(static_cast<int>(spRecord->GetId()));
    }
    return vecIds;
}

int CKtvPokerDBSNGQueuesTable::GetJPSNGCountByFilter(const TKtvString<char>& strGame, const VariantList& vecTags)
{
    return static_cast<int>(GetJPSNGIds(strGame, vecTags).size());
}

std::vector<TKtvString<char>> CKtvPokerDBSNGQueuesTable::GetJPSNGGameTypes()
{
    std::vector<TKtvString<char>> vecGames;
    Lock lock(m_mutex);
    for (const auto& [uId, spRecord] : m_mapQueues) {
        if (!CKtvPokerSNGQueueRecord::IsJackpotGameType(spRecord->GetGameType()))
            continue;
        // Collects the game of each jackpot queue, not its game type. Duplicates are dropped by a
        // linear search, so the games stand in the order in which the lowest queue ids bring them
        // up.
        TKtvString<char> strGame = spRecord->GetGame();
        if (std::find(vecGames.begin(), vecGames.end(), strGame) == vecGames.end())
            vecGames.push_back(std::move(strGame));
    }
    return vecGames;
}

void CKtvPokerDBSNGQueuesTable::GetGameIdsByBuyInAndTags(std::vector<uint32_t>& out,
                                                         const TKtvString<char>& strGameType, int64_t llBuyIn,
                                                         const VariantList& vecTags)
{
    GetGameIdsByBuyInAndTags(out, strGameType, llBuyIn, ToStrings(vecTags));
}

void CKtvPokerDBSNGQueuesTable::GetGameIdsByBuyInAndTags(std::vector<uint32_t>& out,
                                                         const TKtvString<char>& strGameType, int64_t llBuyIn,
                                                         const StringList& vecTags)
{
    // An empty tag list selects nothing here, while in Select it means no restriction. The game
    // type must also be equal, so an empty one is no wildcard.
    if (!vecTags.empty()) {
        Lock lock(m_mutex);
        for (const auto& [uId, spRecord] : m_mapQueues) {
            if (spRecord->GetGameType() == strGameType && spRecord->GetBuyIn() == llBuyIn &&
                spRecord->HasAllTags(vecTags))
                out.push_back(spRecord->GetId());
        }
    }
    // Sorts the whole vector, including ids the caller had in it before the call, and does so even
    // when nothing was added.
    std::sort(out.begin(), out.end());
}

void CKtvPokerDBSNGQueuesTable::GetGamesRecordsByBuyInAndTags(std::vector<RecordPtr>& out,
                                                              const TKtvString<char>& strGameType, int64_t llBuyIn,
                                                              const StringList& vecTags)
{
    if (vecTags.empty())
        return;
    Lock lock(m_mutex);
    for (const auto& [uId, spRecord] : m_mapQueues) {
        // A buy-in of 0 accepts every amount here, unlike in GetGameIdsByBuyInAndTags, where 0
        // finds just the queues with a buy-in of 0. Matches are appended to out in id order.
        if (spRecord->GetGameType() == strGameType && (llBuyIn == 0 || spRecord->GetBuyIn() == llBuyIn) &&
            spRecord->HasAllTags(vecTags))
            out.push_back(spRecord);
    }
}

void CKtvPokerDBSNGQueuesTable::Reset()
{
    // Declared before the lock and so destroyed after it: the records are released with the mutex
    // already open. Message ids and sub-variant tags survive a reset.
    std::map<uint32_t, RecordPtr> mapOld;
    Lock lock(m_mutex);
    mapOld.swap(m_mapQueues);
}

void CKtvPokerDBSNGQueuesTable::NotifyLaunchPromotion(uint32_t uId)
{
    if (!m_pOwner)
        return;
    // The promotion calls back into this table under its own lock: safe only because both run on this thread.
    assert(CKtvPokerDBThread::IsCurrent());
    // Looked up at the first jackpot update and then kept; while the look-up gives null, it is
    // tried again at the next one.
    if (!m_pLaunchPromo)
        m_pLaunchPromo = QueryAppDBTable<IKtvPokerDBZentrixLaunchPromoTable>(*m_pOwner);
    if (m_pLaunchPromo && m_pLaunchPromo->IsActive())
        m_pLaunchPromo->NotifyZentrixGameUpdateReceived(uId);
}

void CKtvPokerDBSNGQueuesTable::Update(const CKtvVariant& payload, const TKtvString<char>& strSubTag)
{
    uint32_t uId = 0;
    if (!ReadQueueId(payload, "sngid", uId))
        return;
    const bool bRules = strSubTag == "rules";
    const bool bRemoved = strSubTag == "removed";
    const CKtvVariant idValue(uId);
    Lock lock(m_mutex);
    auto it = m_mapQueues.find(uId);
    // An unknown id gets a new record for any sub-tag except "removed", so a removal never creates
    // a queue.
    if (it == m_mapQueues.end() && !bRemoved)
        it = m_mapQueues.emplace(uId, std::make_shared<CKtvPokerSNGQueueRecord>()).first;
    // The rules message goes out before SetData and comes in addition to the general update
    // message at the end.
    if (bRules)
        CKtvPokerDBAnnouncer::Broadcast(m_nRulesId, idValue);
    bool bJackpot = false;
    if (bRemoved) {
        if (it == m_mapQueues.end()) {
            // Removing an unknown queue sends the plain update message but no removal message, and
            // it skips the promotion because no record tells the game type.
            CKtvPokerDBAnnouncer::Broadcast(m_nSNGUpdateId, idValue);
            return;
        }
        // Readers holding the record keep it; the table lets it go.
        RecordPtr spRemoved = it->second;
        // The type must be read before the erase, since it decides which message follows.
        bJackpot = CKtvPokerSNGQueueRecord::IsJackpotGameType(spRemoved->GetGameType());
        m_mapQueues.erase(it);
        CKtvPokerDBAnnouncer::Broadcast(m_nRemovedId, idValue);
    } else {
        CKtvPokerSNGQueueRecord& record = *it->second;
        record.SetData(payload);
        // Asked after SetData, because the payload may have set or changed the game type. For a
        // new record there was no type before.
        bJackpot = CKtvPokerSNGQueueRecord::IsJackpotGameType(record.GetGameType());
        if (bRules && bJackpot && !m_vecSubVariantTags.empty())
            record.UpdateSubVariants(m_vecSubVariantTags);
    }
    if (bJackpot) {
        // Reached for removals too, and by then the queue is gone from the map, so a look-up by
        // this id from the promotion finds nothing.
        NotifyLaunchPromotion(uId);
        CKtvPokerDBAnnouncer::Broadcast(m_nJPSNGUpdateId, idValue);
    } else {
        CKtvPokerDBAnnouncer::Broadcast(m_nSNGUpdateId, idValue);
    }
}

void CKtvPokerDBSNGQueuesTable::UpdateBatch(const CKtvVariant& payload)
{
    const CKtvVariant* pGames = dbread::Find(payload, "games");
    if (dbread::VectorSize(pGames) == 0)
        return;
    // Follows the last entry with a readable id, and that one alone picks the batch message. A
    // jackpot entry followed by a regular one is announced as a regular batch, as is a batch in
    // which no entry had an id.
    bool bLastJackpot = false;
    Lock lock(m_mutex);
    for (const CKtvVariant::VariantPtr& spEntry : pGames->AsVector()) {
        if (!spEntry)
            continue;
        uint32_t uId = 0;
        // The "sngId" spelling is tried first and "sngid" second; an entry with neither is skipped
        // and the rest still applies.
        const bool bCamelCase = ReadQueueId(*spEntry, "sngId", uId);
        if (!bCamelCase && !ReadQueueId(*spEntry, "sngid", uId))
            continue;
        // The look-up inserts a null pointer for a new id, and the reference lets the next step
        // fill that slot in place. A known queue keeps its record object.
        RecordPtr& spRecord = m_mapQueues[uId];
        if (!spRecord)
            spRecord = std::make_shared<CKtvPokerSNGQueueRecord>();
        if (bCamelCase) {
            // A map of our own: the message's entry is shared with whoever else reads the message.
            CKtvVariant entry = *spEntry;
            // Gives the record the id under the key that single updates use, so SetData gets the
            // same spelling from both paths.
            entry.AddToMap("sngid", uId);
            spRecord->SetData(entry);
        } else {
            spRecord->SetData(*spEntry);
        }
        bLastJackpot = CKtvPokerSNGQueueRecord::IsJackpotGameType(spRecord->GetGameType());
        // Applied to each jackpot entry here, whereas Update does so just for the "rules" sub-tag.
        if (bLastJackpot && !m_vecSubVariantTags.empty())
            spRecord->UpdateSubVariants(m_vecSubVariantTags);
    }
    // One message for the whole batch and without an id; neither single-queue messages nor
    // promotion notices are sent.
    CKtvPokerDBAnnouncer::Broadcast(bLastJackpot ? m_nJPSNGBatchId : m_nSNGBatchId);
}

// The message ids are set under the lock that Update and UpdateBatch hold while broadcasting, so a
// change never lands in the middle of an update.
void CKtvPokerDBSNGQueuesTable::SetBroadcastSNGUpdateMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nSNGUpdateId = nId;
}

void CKtvPokerDBSNGQueuesTable::SetBroadcastJPSNGUpdateMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nJPSNGUpdateId = nId;
}

void CKtvPokerDBSNGQueuesTable::SetBroadcastGameRulesUpdatedMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nRulesId = nId;
}

void CKtvPokerDBSNGQueuesTable::SetBroadcastGameRemovedMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nRemovedId = nId;
}

void CKtvPokerDBSNGQueuesTable::SetBroadcastSNGBatchUpdateMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nSNGBatchId = nId;
}

void CKtvPokerDBSNGQueuesTable::SetBroadcastJPSNGBatchUpdateMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nJPSNGBatchId = nId;
}

bool CKtvPokerDBSNGQueuesTable::Configure(const CKtvVariant& block)
{
    const CKtvVariant* pTags = dbread::Find(block, "zentrixSubVariantsTags");
    // A missing or non-array value keeps the tags set earlier and still counts as success. An
    // empty array clears them, which turns the sub-variant step off.
    if (!dbread::IsVector(pTags))
        return true;
    VariantList vecTags;
    for (const std::shared_ptr<CKtvVariant>& spTag : pTags->AsVector()) {
        // Each tag is copied into a variant owned by the table, so the configuration block need
        // not outlive the call. A null tag becomes an empty variant and keeps its position.
        auto spCopy = std::make_shared<CKtvVariant>();
        if (spTag)
            spCopy->CopyFrom(*spTag);
        vecTags.push_back(std::move(spCopy));
    }
    Lock lock(m_mutex);
    // Queues already stored are not reworked; the new tags apply from their next rules or batch
    // update.
    m_vecSubVariantTags = std::move(vecTags);
    return true;
}

} // namespace ktvpokerlib
