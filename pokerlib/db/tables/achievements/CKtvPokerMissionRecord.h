#pragma once
// One mission as the server sent it, read on demand: type, id, phases in server order and their steps. The
// mission object is set at construction and never changed afterwards, so readers may share a record freely.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

// One phase as GetPhase hands it out; members whose keys are absent keep what the caller passed in.
struct SKtvPokerMissionPhaseRecord {
    int32_t m_nPhaseNo = 0;
    int32_t m_nPhaseId = 0;
    int32_t m_nDone = 0;
    int32_t m_nDoneSteps = 0;
    int32_t m_nTotalSteps = 0;
    // Shared with the record: the step arrays are never changed.
    std::vector<std::shared_ptr<CKtvVariant>> m_vecSteps;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecStepProgress;
    uint64_t m_ullExpires = 0;
};

class CKtvPokerMissionRecord {
public:
    explicit CKtvPokerMissionRecord(const CKtvVariant& mission);
    virtual ~CKtvPokerMissionRecord() = default;
    CKtvPokerMissionRecord(const CKtvPokerMissionRecord&) = delete;
    CKtvPokerMissionRecord& operator=(const CKtvPokerMissionRecord&) = delete;

    // "missionType"; -1 when absent.
    virtual int32_t GetType();
    // "missionid"; 0 when absent.
    virtual uint32_t GetId();
    virtual int32_t GetPhaseCount();
    // In array order, the "phase" of the first phase whose "done" is present and 0; 0 when none is.
    virtual int32_t GetFirstNotCompletedPhaseNo();
    // The first phase in array order numbered nPhaseNo fills the record; false when none is.
    virtual bool GetPhase(int nPhaseNo, SKtvPokerMissionPhaseRecord& phase);
    // Replaces the mission object by a copy sharing its elements (never changed); always true. Only the
    // constructor calls it.
    virtual bool SetData(const CKtvVariant& mission);
    // False as soon as a phase has "done" present and 0.
    virtual bool IsCompleted();
    // The mission's "changes", or the shared empty variant; valid as long as the record.
    virtual const CKtvVariant& GetChangesData();

    // The open phase holds the step (element 0) not completed (element 1 is 0): IsStepExistAndNotCompleted's
    // test for one mission, phase numbers 1 to the phase count.
    bool HasOpenStep(int nStepId);

private:
    const CKtvVariant::VariantVector& Phases() const;

    std::recursive_mutex m_mutex;
    CKtvVariant m_mission;
};

} // namespace ktvpokerlib
