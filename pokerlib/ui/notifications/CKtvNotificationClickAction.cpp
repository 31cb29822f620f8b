#include "pokerlib/ui/notifications/CKtvNotificationClickAction.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>
#include <set>

#include "framework/app/CBoss.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

namespace {

// Module close, application exit, session end, table exit and closing every table: never from a click.
constexpr long long kRefusedIds[] = {108196, 108197, 109041, 109204, 110205};

void LogRefusedOnce(long long nId)
{
    static std::mutex s_mutex;
    static std::set<long long> s_setLogged;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_setLogged.size() < 256 && s_setLogged.insert(nId).second)
        std::fprintf(stderr, "A notification click action with message id %lld is refused (logged once)\n", nId);
}

} // namespace

bool CKtvNotificationClickAction::IsAcceptedId(long long nId)
{
    if (nId < FIRST_ACCEPTED_ID || nId > INT_MAX)
        return false;
    return std::find(std::begin(kRefusedIds), std::end(kRefusedIds), nId) == std::end(kRefusedIds);
}

bool CKtvNotificationClickAction::Send(long long nId, const CKtvVariant& params, bool bPost, libzarn::IStage* pStage)
{
    if (nId <= 0)
        return false;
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
    if (nPost > 0)
        Send(nPost, params, true, pStage);
    else if (nBroadcast > 0)
        Send(nBroadcast, params, false, pStage);
    return true;
}

} // namespace ktvpokerlib
