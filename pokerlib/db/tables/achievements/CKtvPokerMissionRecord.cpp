/*
 * Reads one mission's fields, phases and steps straight from the stored variant on each call,
 * without caching parsed values. The public readers take the lock and reach the phases through
 * Phases, which gives an empty list when there are none. Some methods go by array order and others
 * by phase number, so they can disagree on which open phase comes first.
 */
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

// The phase numbered nPhaseNo, first in array order; null when none is.
const CKtvVariant* FindPhase(const CKtvVariant::VariantVector& vecPhases, int nPhaseNo)
{
    for (const std::shared_ptr<CKtvVariant>& spPhase : vecPhases) {
        const CKtvVariant* pNo = spPhase ? dbread::Find(*spPhase, "phase") : nullptr;
        // A phase without a scalar number is passed over, so it can't be found by any number.
        if (dbread::IsScalar(pNo) && dbread::Int(pNo) == nPhaseNo)
            return spPhase.get();
    }
    return nullptr;
}

// "done" present (as a scalar) and 0.
bool IsOpen(const CKtvVariant& phase)
{
    const CKtvVariant* pDone = dbread::Find(phase, "done");
    return dbread::IsScalar(pDone) && dbread::Int(pDone) == 0;
}

void ReadInt(const CKtvVariant& phase, const char* pszKey, int32_t& nOut)
{
    // An absent key leaves nOut alone; for a present one the current value is passed along as the
    // default.
    if (const CKtvVariant* pValue = dbread::Find(phase, pszKey))
        nOut = dbread::Int(pValue, nOut);
}

const CKtvVariant::VariantVector& ArrayOf(const CKtvVariant* pValue)
{
    return dbread::IsVector(pValue) ? pValue->AsVector() : CKtvVariant::ms_vecEmpty;
}

} // namespace

// During construction the virtual call resolves to this class's SetData, even when a derived class
// overrides it.
CKtvPokerMissionRecord::CKtvPokerMissionRecord(const CKtvVariant& mission) { SetData(mission); }

bool CKtvPokerMissionRecord::SetData(const CKtvVariant& mission)
{
    // A copy that shares the elements of the server's message: nothing changes a routed message afterwards, and
    // the record never changes what it holds, so a deep copy of every answer (about 1 MB) would buy nothing.
    Lock lock(m_mutex);
    m_mission = mission;
    return true;
}

// Expects the caller to hold m_mutex. The result refers into m_mission or to the shared empty
// vector, so it costs no copy.
const CKtvVariant::VariantVector& CKtvPokerMissionRecord::Phases() const
{
    return ArrayOf(dbread::Find(m_mission, "phases"));
}

int32_t CKtvPokerMissionRecord::GetType()
{
    Lock lock(m_mutex);
    const CKtvVariant* pType = dbread::Find(m_mission, "missionType");
    return dbread::IsScalar(pType) ? dbread::Int(pType) : -1;
}

uint32_t CKtvPokerMissionRecord::GetId()
{
    Lock lock(m_mutex);
    return dbread::UInt(dbread::Find(m_mission, "missionid"));
}

int32_t CKtvPokerMissionRecord::GetPhaseCount()
{
    Lock lock(m_mutex);
    return static_cast<int32_t>(Phases().size());
}

int32_t CKtvPokerMissionRecord::GetFirstNotCompletedPhaseNo()
{
    Lock lock(m_mutex);
    // Array order decides: with open phases stored as 2, 1 this returns 2, whereas HasOpenStep
    // would look at phase 1.
    for (const std::shared_ptr<CKtvVariant>& spPhase : Phases()) {
        if (spPhase && IsOpen(*spPhase))
            return dbread::Int(dbread::Find(*spPhase, "phase"));
    }
    return 0;
}

bool CKtvPokerMissionRecord::GetPhase(int nPhaseNo, SKtvPokerMissionPhaseRecord& phase)
{
    Lock lock(m_mutex);
    const CKtvVariant* pPhase = FindPhase(Phases(), nPhaseNo);
    // Returns before anything is written, so on false the caller's record is unchanged.
    if (!pPhase)
        return false;
    phase.m_nPhaseNo = nPhaseNo;
    ReadInt(*pPhase, "phaseid", phase.m_nPhaseId);
    ReadInt(*pPhase, "done", phase.m_nDone);
    ReadInt(*pPhase, "doneSteps", phase.m_nDoneSteps);
    ReadInt(*pPhase, "totalSteps", phase.m_nTotalSteps);
    // A key that is present but holds no array empties the list, while an absent key keeps the
    // caller's.
    if (const CKtvVariant* pSteps = dbread::Find(*pPhase, "steps"))
        phase.m_vecSteps = ArrayOf(pSteps);
    if (const CKtvVariant* pProgress = dbread::Find(*pPhase, "stepProgress"))
        phase.m_vecStepProgress = ArrayOf(pProgress);
    if (const CKtvVariant* pExpires = dbread::Find(*pPhase, "expires"))
        phase.m_ullExpires = dbread::UInt64(pExpires);
    // Runs after the steps are read because it counts them: a total of 0 with three steps becomes
    // 3, and a non-zero total is kept even if the list differs.
    if (phase.m_nTotalSteps == 0)
        phase.m_nTotalSteps = static_cast<int32_t>(phase.m_vecSteps.size());
    return true;
}

bool CKtvPokerMissionRecord::IsCompleted()
{
    Lock lock(m_mutex);
    for (const std::shared_ptr<CKtvVariant>& spPhase : Phases()) {
        if (spPhase && IsOpen(*spPhase))
            return false;
    }
    // Reached when no phase is open, so a mission with no phases counts as completed too.
    return true;
}

const CKtvVariant& CKtvPokerMissionRecord::GetChangesData()
{
    Lock lock(m_mutex);
    const CKtvVariant* pChanges = dbread::Find(m_mission, "changes");
    // The reference outlives the lock, which holds up because m_mission isn't replaced after
    // construction; a later SetData would break that.
    return pChanges ? *pChanges : CKtvVariant::ms_varEmpty;
}

bool CKtvPokerMissionRecord::HasOpenStep(int nStepId)
{
    Lock lock(m_mutex);
    const CKtvVariant::VariantVector& vecPhases = Phases();
    // Numbers above the count aren't tried: with three phases numbered 1, 2 and 5, the loop ends
    // at 3 and phase 5 is not considered.
    const int nCount = static_cast<int>(vecPhases.size());
    // By number, not array order: the lowest-numbered phase that exists and is not done is the open one.
    for (int nPhaseNo = 1; nPhaseNo <= nCount; ++nPhaseNo) {
        const CKtvVariant* pPhase = FindPhase(vecPhases, nPhaseNo);
        // A gap in the numbering is skipped like a finished phase.
        if (!pPhase || dbread::Int(dbread::Find(*pPhase, "done")) != 0)
            continue;
        bool bFound = false;
        for (const std::shared_ptr<CKtvVariant>& spStep : ArrayOf(dbread::Find(*pPhase, "steps"))) {
            // Steps with fewer than two elements are ignored, which also covers null ones. If the
            // id occurs more than once, one open entry is enough.
            if (dbread::VectorSize(spStep.get()) >= 2 && dbread::Int(dbread::At(*spStep, 0)) == nStepId)
                bFound = bFound || dbread::Int(dbread::At(*spStep, 1)) == 0;
        }
        // The first open phase settles the answer: if phase 1 is open and step 9 is in phase 2,
        // the result is false until phase 1 is done.
        return bFound;
    }
    return false;
}

} // namespace ktvpokerlib
