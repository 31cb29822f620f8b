#pragma once
// Missions under one recursive lock: each answer's records are built outside the lock and the map is swapped in
// whole, so a reader holding a record keeps reading the mission it had. Announces with the owner's id.

#include <atomic>
#include <map>
#include <mutex>

#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"

namespace ktvpokerlib {

class IKtvPokerTokenData;

class CKtvPokerDBMissionsTable : public IKtvPokerDBMissionsTable {
public:
    RecordPtr GetMissionRecordById(uint32_t uId) override;
    std::vector<uint32_t> GetAllAvailableMissionsIds(bool bIncludeCompleted) override;
    int32_t GetFirstNotCompletedPhaseNo(uint32_t uId) override;
    bool IsStepExistAndNotCompleted(int nStepId) override;
    RecordPtr GetMissionByType(eMissionTypes eType, const TKtvString<char>* pTag) override;
    std::vector<RecordPtr> GetAllAvailableMissionsList(bool bIncludeCompleted) override;
    bool IsDataReceived() override { return m_bDataReceived.load(); }
    void Update(const CKtvVariant& payload) override;
    void Reset() override;
    void SetBroadcastUpdateMessageId(int nId) override { m_nBroadcastId.store(nId); }

private:
    using RecordMap = std::map<uint32_t, RecordPtr>;

    // Whether one of the token's special-mission keys lists the id for the type (2 or 3) and tag.
    bool IsSpecialMission(eMissionTypes eType, const TKtvString<char>* pTag, uint32_t uId);

    std::recursive_mutex m_mutex;
    RecordMap m_mapMissions;
    std::atomic<bool> m_bDataReceived{false};
    std::atomic<int> m_nBroadcastId{0};
    IKtvPokerTokenData* m_pTokenData = nullptr;
    bool m_bTokenLookedUp = false;
};

} // namespace ktvpokerlib
