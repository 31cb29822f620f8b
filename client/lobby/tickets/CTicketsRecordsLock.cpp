/*
 * Keeps one thread-local count of the records locks a thread holds, shared by every lock object,
 * so the stage-lock check needs no particular lock to ask.
 */
#include "client/lobby/tickets/CTicketsRecordsLock.h"

#include <cassert>

namespace {

thread_local int t_nHeld = 0;

} // namespace

void CTicketsRecordsLock::Lock()
{
    m_mutex.lock();
    ++t_nHeld;
}

void CTicketsRecordsLock::Unlock()
{
    --t_nHeld;
    m_mutex.unlock();
}

int CTicketsRecordsLock::HeldByThisThread() { return t_nHeld; }

bool CTicketsRecordsLock::CheckStageLockAllowed()
{
    const bool bAllowed = t_nHeld == 0;
    assert(bAllowed && "a stage lock taken while holding a tickets records lock");
    return bAllowed;
}
