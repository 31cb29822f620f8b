/*
 * Turns an action map into at most one framework message. Run picks the id and parameters out of
 * the map, and Send tests the id against the accepted list before it posts to the stage or
 * broadcasts through the application object. The only state kept between calls is the set of
 * refused ids already logged, which has its own mutex.
 */
#include "pokerlib/ui/notifications/CKtvNotificationClickAction.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <set>

#include "framework/app/CBoss.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/notifications/NotificationClickActionIds.h"

namespace ktvpokerlib {

namespace {

void LogRefusedOnce(long long nId)
{
    static std::mutex s_mutex;
    static std::set<long long> s_setLogged;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        // The size is tested first, which bounds the set: after 256 different refused ids, further
        // ones are no longer logged at all.
        if (s_setLogged.size() >= 256 || !s_setLogged.insert(nId).second)
            return;
    }
    char szLine[128];
    std::snprintf(szLine, sizeof(szLine), "A click action with message id %lld is refused (logged once)", nId);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance())
        pBoss->WriteToExternalLog(szLine);
    std::fprintf(stderr, "%s\n", szLine);
}

} // namespace

bool CKtvNotificationClickAction::IsAcceptedId(long long nId)
{
    const auto& ids = notificationclick::kAcceptedIds;
    return std::find(std::begin(ids), std::end(ids), nId) != std::end(ids);
}

bool CKtvNotificationClickAction::Send(long long nId, const CKtvVariant& params, bool bPost, libzarn::IStage* pStage)
{
    if (nId <= 0)
        return false;
    // The full 64-bit value is tested before the cast to int below, so a large id cannot become an
    // accepted one by losing its upper bits.
    if (!IsAcceptedId(nId)) {
        LogRefusedOnce(nId);
        return false;
    }
    if (bPost) {
        if (!pStage)
            return false;
        pStage->PostFrameworkMessage(static_cast<int>(nId), params);
        return true;
    }
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss && pBoss->BroadcastFrameworkMessage(static_cast<int>(nId), params);
}

bool CKtvNotificationClickAction::Run(const CKtvVariant& action, libzarn::IStage* pStage)
{
    if (!dbread::IsMap(&action))
        return false;
    CKtvVariant params;
    if (const CKtvVariant* pParams = dbread::Find(action, "msgParams"))
        params.CopyFrom(*pParams);
    const long long nPost = dbread::Int64(dbread::Find(action, "postMsg"));
    const long long nBroadcast = dbread::Int64(dbread::Find(action, "broadcastMsg"));
    // A post wins over a broadcast: with "postMsg" 5 and "broadcastMsg" 7 only 5 is tried, and 7
    // is not sent even if 5 is refused.
    if (nPost > 0)
        Send(nPost, params, true, pStage);
    else if (nBroadcast > 0)
        Send(nBroadcast, params, false, pStage);
    return true;
}

} // namespace ktvpokerlib
