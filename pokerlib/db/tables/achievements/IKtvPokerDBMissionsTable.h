#pragma once
// The player's missions from the last "getmissions" answer, each a shared, never-changed CKtvPokerMissionRecord;
// the set is replaced whole. Any thread; the table lock is taken before a record's, never the reverse.

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace ktvpokerlib {

class CKtvPokerMissionRecord;

class IKtvPokerDBMissionsTable {
public:
    static constexpr const char* IID = "e1920883-1c76-4118-a2a0-b6564619ade5";
    // The mission type ("missionType"): 2 and 3 are the token's special missions, 6 a campaign's current mission.
    using eMissionTypes = int;
    using RecordPtr = std::shared_ptr<CKtvPokerMissionRecord>;

    virtual ~IKtvPokerDBMissionsTable() = default;

    virtual RecordPtr GetMissionRecordById(uint32_t uId) = 0;
    // Stored ids in ascending order; without bIncludeCompleted only missions that are not completed.
    virtual std::vector<uint32_t> GetAllAvailableMissionsIds(bool bIncludeCompleted) = 0;
    // The record's first open phase number; -1 when the mission is not stored.
    virtual int32_t GetFirstNotCompletedPhaseNo(uint32_t uId) = 0;
    // True when some mission's open phase (the lowest-numbered phase not done) holds the step not yet completed.
    virtual bool IsStepExistAndNotCompleted(int nStepId) = 0;
    // The first mission of the type in ascending id; types 2 and 3 also need a matching key of the token's special
    // missions (type 3: a key containing "movingonup"; type 2: a key beginning with the tag, any key without one).
    virtual RecordPtr GetMissionByType(eMissionTypes eType, const TKtvString<char>* pTag) = 0;
    virtual std::vector<RecordPtr> GetAllAvailableMissionsList(bool bIncludeCompleted) = 0;
    virtual bool IsDataReceived() = 0;
    // "getmissions": "missions" replaces every mission.
    virtual void Update(const CKtvVariant& payload) = 0;
    virtual void Reset() = 0;
    virtual void SetBroadcastUpdateMessageId(int nId) = 0;
};

} // namespace ktvpokerlib
