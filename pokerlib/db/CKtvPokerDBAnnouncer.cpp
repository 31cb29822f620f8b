/*
 * Hands an id and payload to the CBoss instance, as a broadcast or a root window message; ids
 * below 1 are refused.
 */
#include "pokerlib/db/CKtvPokerDBAnnouncer.h"

#include "framework/app/CBoss.h"

namespace ktvpokerlib {

bool CKtvPokerDBAnnouncer::Broadcast(int nId, const CKtvVariant& payload)
{
    if (nId <= 0)
        return false;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss && pBoss->BroadcastFrameworkMessage(nId, payload);
}

bool CKtvPokerDBAnnouncer::PostToRootWindow(int nId, const CKtvVariant& payload)
{
    if (nId <= 0)
        return false;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss)
        return false;
    pBoss->PostMessageRootWindow(nullptr, nId, payload);
    // PostMessageRootWindow's outcome is not checked, so true means only handed over.
    return true;
}

} // namespace ktvpokerlib
