#pragma once
// The stage lock of the tickets views for a scope (a null stage is no lock), taken only by a thread that holds no
// tickets records lock: the stage lock always comes first.

#include "client/lobby/tickets/CTicketsRecordsLock.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

class CTicketsStageLock {
public:
    explicit CTicketsStageLock(libzarn::IStage* pStage) : m_lock((CTicketsRecordsLock::CheckStageLockAllowed(), pStage))
    {
    }

private:
    ktvpokerlib::CKtvStageLock m_lock;
};
