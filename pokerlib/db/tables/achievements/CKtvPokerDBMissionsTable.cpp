/*
 * Keeps the current missions by id and answers searches by id, type and open step. Update builds a
 * complete new map, swaps it in under the lock and announces after releasing it, so a listener
 * that queries at once finds the new set. Searches walk the map in ascending id order and leave
 * the reading of phases and steps to the records. The two special types also depend on the id
 * lists held by the token data.
 */
#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsTable.h"

#include <string_view>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

constexpr int SPECIAL_MISSION = 2;
constexpr int MOVING_ON_UP_MISSION = 3;

// The ids of a special-missions entry: an array's elements, or the single value.
bool ListsId(const CKtvVariant& ids, uint32_t uId)
{
    if (dbread::IsVector(&ids)) {
        for (const std::shared_ptr<CKtvVariant>& spId : ids.AsVector()) {
            // Compared as 64-bit signed values: a listed -1 stays -1 and can't match the id
            // 4294967295, as it would after conversion to unsigned.
            if (dbread::IsScalar(spId.get()) && static_cast<int64_t>(dbread::Int(spId.get())) == uId)
                return true;
        }
        return false;
    }
    return dbread::IsScalar(&ids) && static_cast<int64_t>(dbread::Int(&ids)) == uId;
}

} // namespace

void CKtvPokerDBMissionsTable::Update(const CKtvVariant& payload)
{
    // Without this key the stored set stays and nothing is announced. A value that is present but
    // not an array gives an empty map, which replaces the set.
    const CKtvVariant* pMissions = dbread::Find(payload, "missions");
    if (!pMissions)
        return;
    {
        Lock lock(m_mutex);
        // Repeated on each update until a database is available; then the result is kept, null or
        // not.
        if (!m_bTokenLookedUp) {
            if (std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
                m_pTokenData = QueryAppDBTable<IKtvPokerTokenData>(*spDatabase);
                m_bTokenLookedUp = true;
            }
        }
    }
    // Built outside the lock: readers go on with the old set meanwhile.
    RecordMap mapNew;
    if (dbread::IsVector(pMissions)) {
        for (const std::shared_ptr<CKtvVariant>& spMission : pMissions->AsVector()) {
            const CKtvVariant* pId = spMission ? dbread::Find(*spMission, "missionid") : nullptr;
            if (!dbread::IsScalar(pId))
                continue;
            // Entries without a scalar id were skipped, as they have no key to be stored under. If
            // an id occurs twice, the later entry wins.
            mapNew[dbread::UInt(pId)] = std::make_shared<CKtvPokerMissionRecord>(*spMission);
        }
    }
    {
        Lock lock(m_mutex);
        // After the swap mapNew holds the old records.
        m_mapMissions.swap(mapNew);
        m_bDataReceived.store(true); // only once the records are there to read
    }
    // The old records go here, outside the lock, unless a reader still holds one.
    mapNew.clear();
    CKtvPokerDBAnnouncer::Broadcast(m_nBroadcastId.load());
}

void CKtvPokerDBMissionsTable::Reset()
{
    // Outlives the inner lock scope, so the old records are released after the lock. Unlike
    // Update, nothing is announced.
    RecordMap mapOld;
    {
        Lock lock(m_mutex);
        mapOld.swap(m_mapMissions);
        m_bDataReceived.store(false);
    }
}

CKtvPokerDBMissionsTable::RecordPtr CKtvPokerDBMissionsTable::GetMissionRecordById(uint32_t uId)
{
    Lock lock(m_mutex);
    const auto it = m_mapMissions.find(uId);
    return it != m_mapMissions.end() ? it->second : nullptr;
}

// Ids come out in ascending order, the order of the map.
std::vector<uint32_t> CKtvPokerDBMissionsTable::GetAllAvailableMissionsIds(bool bIncludeCompleted)
{
    std::vector<uint32_t> vecIds;
    Lock lock(m_mutex);
    for (const auto& [uId, spRecord] : m_mapMissions) {
        if (bIncludeCompleted || !spRecord->IsCompleted())
            vecIds.push_back(uId);
    }
    return vecIds;
}

std::vector<CKtvPokerDBMissionsTable::RecordPtr> CKtvPokerDBMissionsTable::GetAllAvailableMissionsList(
    bool bIncludeCompleted)
{
    std::vector<RecordPtr> vecRecords;
    Lock lock(m_mutex);
    for (const auto& [uId, spRecord] : m_mapMissions) {
        if (bIncludeCompleted || !spRecord->IsCompleted())
            vecRecords.push_back(spRecord);
    }
    return vecRecords;
}

int32_t CKtvPokerDBMissionsTable::GetFirstNotCompletedPhaseNo(uint32_t uId)
{
    RecordPtr spRecord = GetMissionRecordById(uId);
    // An unknown mission gives -1, while a known one without an open phase gives the record's 0.
    return spRecord ? spRecord->GetFirstNotCompletedPhaseNo() : -1;
}

bool CKtvPokerDBMissionsTable::IsStepExistAndNotCompleted(int nStepId)
{
    if (nStepId < 1)
        return false;
    Lock lock(m_mutex);
    // One mission with the step open is enough; the same step may be finished in others.
    for (const auto& [uId, spRecord] : m_mapMissions) {
        if (spRecord->HasOpenStep(nStepId))
            return true;
    }
    return false;
}

// GetMissionByType calls this with the mutex held, which guards the token pointer. Type 3 needs a
// key containing "movingonup" and ignores the tag. Type 2 needs a key starting with the tag, so
// "spring" accepts "spring_a"; a null or empty tag accepts any key that lists the id.
bool CKtvPokerDBMissionsTable::IsSpecialMission(eMissionTypes eType, const TKtvString<char>* pTag, uint32_t uId)
{
    if (!m_pTokenData)
        return false;
    const CKtvVariant special = m_pTokenData->GetSpecialMissions();
    if (!dbread::IsMap(&special))
        return false;
    for (const auto& [strKey, spIds] : special.AsMap()) {
        if (!spIds || !ListsId(*spIds, uId))
            continue;
        const std::string_view key(strKey);
        if (eType == MOVING_ON_UP_MISSION && key.find("movingonup") != std::string_view::npos)
            return true;
        if (eType == SPECIAL_MISSION && (!pTag || pTag->empty() || key.starts_with(std::string_view(*pTag))))
            return true;
    }
    return false;
}

CKtvPokerDBMissionsTable::RecordPtr CKtvPokerDBMissionsTable::GetMissionByType(eMissionTypes eType,
                                                                              const TKtvString<char>* pTag)
{
    Lock lock(m_mutex);
    // The lowest matching id wins. For types 2 and 3 a mission that no suitable key lists is
    // passed over and the search goes on, so without token data these types find nothing.
    for (const auto& [uId, spRecord] : m_mapMissions) {
        if (spRecord->GetType() != eType)
            continue;
        if (eType != SPECIAL_MISSION && eType != MOVING_ON_UP_MISSION)
            return spRecord;
        if (IsSpecialMission(eType, pTag, spRecord->GetId()))
            return spRecord;
    }
    return nullptr;
}

} // namespace ktvpokerlib
