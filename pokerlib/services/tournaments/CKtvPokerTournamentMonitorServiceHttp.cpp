// The tournament monitor's HTTP side: the cached and pulled list requests, the pull thread and its cycle, the
// tournament records' requests, every answer and failure, and the cached list's retries.

#include "pokerlib/services/tournaments/CKtvPokerTournamentMonitorService.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/services/http/HttpHeaderHelpers.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
using Lock = std::lock_guard<std::recursive_mutex>;

// The three codes are handled differently: an abort is dropped in OnHttpOperationError before any
// state changes, while the other two, which mean the host could not be reached, stretch a
// tournament record's interval to 300 in OnTournamentFailure.
constexpr int kTransferAborted = 42;
constexpr int kTransferCouldNotResolveHost = 6;
constexpr int kTransferCouldNotConnect = 7;

// The length is passed along because the bytes carry no terminating zero. The result is a copy, so
// it stays valid after the listener is released.
Str TextOf(const std::vector<unsigned char>& vecBytes)
{
    return Str(reinterpret_cast<const char*>(vecBytes.data()), vecBytes.size());
}

// Nothing is put between the base and the id, so the base has to end with its own separator: "B/",
// 42 and "x" give "B/42/x?level=3".
Str TournamentUrl(const Str& strBase, uint64_t nTournamentId, const Str& strType)
{
    // The largest 64-bit id has 20 digits, so 32 bytes hold it with its terminator.
    char szId[32];
    std::snprintf(szId, sizeof(szId), "%llu", static_cast<unsigned long long>(nTournamentId));
    return strBase + szId + "/" + strType + "?level=3";
}

} // namespace

// With a tag the server may answer 304 without a body. With an empty tag the list of headers stays
// empty, and the request is unconditional.
std::vector<TKtvString<char>> CKtvPokerTournamentMonitorService::ConditionalHeaders(const TKtvString<char>& strETag)
{
    std::vector<Str> vecHeaders;
    if (!strETag.empty())
        vecHeaders.push_back("If-None-Match: " + strETag);
    return vecHeaders;
}

std::shared_ptr<CKtvHttpListener2> CKtvPokerTournamentMonitorService::BorrowListener(long lTimeoutSeconds)
{
    std::shared_ptr<CKtvHttpListener2> spListener = m_pPool ? m_pPool->GetHttpListener() : nullptr;
    if (!spListener)
        return nullptr;
    spListener->SetTimeoutValue(lTimeoutSeconds);
    // The callbacks hold a weak handle, captured by value: one that arrives after the life token
    // has ended runs nothing, so the captured this pointer is not used then.
    CKtvLifeToken::Weak life = m_life.GetWeak();
    spListener->SetHttpRequestCompleteCallback([this, life](CKtvHttpListener2* pListener, int nHttpCode) {
        life.RunIfAlive([&] { OnHttpOperationCompleted(pListener, nHttpCode); });
    });
    spListener->SetHttpRequestErrorCallback([this, life](CKtvHttpListener2* pListener, int nCode, int nHttpCode) {
        life.RunIfAlive([&] { OnHttpOperationError(pListener, nCode, nHttpCode); });
    });
    return spListener;
}

// Serves as the first request, as the delayed retry and as the fallback for a failed pulled list.
// As a fallback it leaves m_llPulledListRequestId set, which keeps PullList from asking again
// until this request is answered or fails. False means that no request is under way from this
// call.
bool CKtvPokerTournamentMonitorService::RequestTournamentsCachedList()
{
    Lock lock(m_mutex);
    if (m_strCachedListUrl.empty() || !m_pPool)
        return false;
    m_nState = STATE_RUNNING;
    m_spListListener = BorrowListener(15);
    if (!m_spListListener)
        return false;
    WriteClientLog("[Tournaments Cache] Requesting cached Tournaments");
    const std::vector<Str> vecHeaders = ConditionalHeaders(m_strCachedListETag);
    // The id is stored before the request is queued, so even an immediate answer finds it and is
    // recognised as a list answer.
    m_llCachedListRequestId = m_spListListener->GenerateNextHttpRequestId();
    if (m_spListListener->HttpDownloadBuffer(m_strCachedListUrl, &vecHeaders))
        return true;
    // Not queued: nothing will answer it, so nothing stays pending.
    m_llCachedListRequestId = 0;
    m_spListListener.reset();
    return false;
}

// Lock order is m_mtxThreads first, then m_mutex. m_mutex is let go again before the old thread is
// joined, because that thread takes it in every cycle and the join would otherwise never end.
void CKtvPokerTournamentMonitorService::StartTournamentPullingThread()
{
    std::lock_guard<std::recursive_mutex> threads(m_mtxThreads);
    {
        Lock lock(m_mutex);
        if (m_nMode != MODE_PULLED || !m_pPool)
            return;
        m_bFirstApplyDone = false;
        m_nState = STATE_RUNNING;
    }
    // The old thread is joined first: assigning to a std::thread that is still joinable terminates
    // the program. Only then is the stop flag cleared, since clearing it earlier could let the old
    // thread miss its stop, and leaving it set would end the new thread after one cycle.
    DestroyTournamentPullingThread();
    {
        std::lock_guard<std::mutex> stop(m_mtxStopEvent);
        m_bStopEvent = false;
    }
    m_pullThread = std::thread([this] { TournamentPullingThreadPullingFunc(); });
}

// Must be called without m_mutex and not from the pull thread itself, as it waits for the running
// cycle to finish. Does nothing when no thread was started.
void CKtvPokerTournamentMonitorService::DestroyTournamentPullingThread()
{
    std::lock_guard<std::recursive_mutex> threads(m_mtxThreads);
    if (!m_pullThread.joinable())
        return;
    {
        // The flag changes under the mutex the waiting thread uses, so the stop cannot fall
        // unnoticed between its check of the flag and its sleep.
        std::lock_guard<std::mutex> stop(m_mtxStopEvent);
        m_bStopEvent = true;
    }
    m_cvStopEvent.notify_all();
    m_pullThread.join();
}

void CKtvPokerTournamentMonitorService::TournamentPullingThreadPullingFunc()
{
    // The pull comes before the wait, so the first cycle runs at once. wait_for returns the flag:
    // false after PULL_PERIOD_MS starts the next cycle, true ends the thread without waiting out
    // the period.
    for (;;) {
        PullTournamentsData();
        std::unique_lock<std::mutex> stop(m_mtxStopEvent);
        if (m_cvStopEvent.wait_for(stop, std::chrono::milliseconds(PULL_PERIOD_MS), [this] { return m_bStopEvent; }))
            return;
    }
}

void CKtvPokerTournamentMonitorService::PullTournamentsData()
{
    PullList();
    // The lock stays across the listeners' calls: a listener calls back without holding a lock of its own.
    Lock lock(m_mutex);
    const uint64_t ullNow = Now();
    for (auto& [nTournamentId, subscription] : m_mapPullSubscriptions) {
        for (auto& [strType, record] : subscription.second) {
            // A non-zero id marks a request in flight, so each record has at most one at a time.
            // PullTournament changes the record but not the map being walked, which keeps the
            // iteration valid.
            if (record.llRequestId == 0 && Elapsed(ullNow, record.ullLastPullTime, record.nInterval))
                PullTournament(nTournamentId, strType, record);
        }
    }
}

void CKtvPokerTournamentMonitorService::PullList()
{
    Lock lock(m_mutex);
    // The pulled id also stays set while the cached list is fetched as a fallback, so this check
    // covers both requests.
    if (m_llPulledListRequestId != 0 || !Elapsed(Now(), m_ullLastListTime, m_nListInterval))
        return;
    // With no listener to be had, neither the id nor the time has changed, so the next cycle
    // simply tries again.
    m_spListListener = BorrowListener(15);
    if (!m_spListListener)
        return;
    WriteClientLog("[Tournaments Cache] Requesting cached Tournaments HTTP TourMon");
    const std::vector<Str> vecHeaders = ConditionalHeaders(m_strPulledListETag);
    m_llPulledListRequestId = m_spListListener->GenerateNextHttpRequestId();
    if (m_spListListener->HttpDownloadBuffer(m_strPulledListUrl, &vecHeaders))
        return;
    m_spListListener.reset();
    // When the fallback starts, the id generated above is kept on purpose although its request was
    // not queued: it blocks further pulls until the cached list's answer or failure clears it.
    if (RequestTournamentsCachedList())
        return;
    // Neither list can be asked for now: the next try comes after the failure interval, not never.
    m_llPulledListRequestId = 0;
    m_ullLastListTime = Now();
    m_nListInterval = 10;
}

// The caller holds m_mutex. Without a listener the record stays due and the next cycle tries it
// again.
void CKtvPokerTournamentMonitorService::PullTournament(uint64_t nTournamentId, const TKtvString<char>& strType,
                                                       __STournamentPullData__& record)
{
    record.spListener = BorrowListener(10);
    if (!record.spListener)
        return;
    const std::vector<Str> vecHeaders = ConditionalHeaders(record.strETag);
    record.llRequestId = record.spListener->GenerateNextHttpRequestId();
    // An answer brings only its request id; this entry leads it back to the tournament and type.
    // It is stored before the request is queued, so a quick answer finds it.
    m_mapPendingPullRequests[record.llRequestId] = {nTournamentId, strType};
    if (record.spListener->HttpDownloadBuffer(TournamentUrl(m_strPulledListUrl, nTournamentId, strType), &vecHeaders))
        return;
    // Not queued: tried again after the record's interval instead of waiting for an answer that never comes.
    m_mapPendingPullRequests.erase(record.llRequestId);
    record.llRequestId = 0;
    record.ullLastPullTime = Now();
    record.spListener.reset();
}

// Callers hold m_mutex. On a failure they call this after HandleCachedJsonDownloadError, which may
// already have started the fallback on another listener.
void CKtvPokerTournamentMonitorService::ReleaseListListener(CKtvHttpListener2* pAnswered)
{
    // Only the listener that answered: a fallback may have put a new one in its place meanwhile.
    if (m_spListListener.get() == pAnswered)
        m_spListListener.reset();
}

void CKtvPokerTournamentMonitorService::OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpCode)
{
    if (!pListener)
        return;
    const int64_t llId = pListener->GetHttpOperationRequestId();
    // Zero stands for "no request pending" in the id fields, so letting it through would match an
    // idle list.
    if (llId <= 0)
        return;
    bool bList = false;
    {
        Lock lock(m_mutex);
        bList = llId == m_llCachedListRequestId || llId == m_llPulledListRequestId;
    }
    // List answers are sorted by status in OnListAnswer. For a tournament, 304 counts as success,
    // and any other status but 200 is a failure with transfer code 0, which leaves the record's
    // interval alone.
    if (bList)
        OnListAnswer(pListener, llId, nHttpCode);
    else if (nHttpCode == 200 || nHttpCode == 304)
        OnTournamentAnswer(llId, nHttpCode, pListener);
    else
        OnTournamentFailure(llId, 0);
}

// The state is settled under m_mutex, and the two flags carry what is left to do, subscribing or
// posting, past the end of the locked scope.
void CKtvPokerTournamentMonitorService::OnListAnswer(CKtvHttpListener2* pListener, int64_t llId, int nHttpCode)
{
    bool bPost = false;
    bool bSubscribe = false;
    {
        Lock lock(m_mutex);
        const bool bPulled = llId == m_llPulledListRequestId;
        if (nHttpCode != 200 && nHttpCode != 304) {
            HandleCachedJsonDownloadError(llId, 0, nHttpCode);
            ReleaseListListener(pListener);
            return;
        }
        if (nHttpCode == 304) {
            m_llCachedListRequestId = bPulled ? m_llCachedListRequestId : 0;
            // In pulled mode a cached answer ends the pulled request too, as it was the fallback
            // for it. If pulled id 7 failed and cached id 8 was asked instead, a 304 for 8 clears
            // both, and PullList may run again.
            if (bPulled || m_nMode == MODE_PULLED) {
                m_llPulledListRequestId = 0;
                m_ullLastListTime = Now();
            }
            // After a restart the kept tag matches: the lobby still needs its subscription from the kept time.
            bSubscribe = !bPulled && m_nMode == MODE_CACHED_LIST && m_dUpdateTime > 0.1;
            ReleaseListListener(pListener);
        } else {
            const Str strHeader = TextOf(pListener->GetHeaderData());
            Str strBody = TextOf(pListener->GetResponseData());
            Str strETag;
            GetHttpHeaderETag(strHeader, strETag);
            int32_t nMaxAge = 0;
            // A missing or zero max-age keeps the interval in force, even the 10 set by an earlier
            // failure.
            if (GetHttpHeaderMaxAge(strHeader, nMaxAge) && nMaxAge > 0)
                m_nListInterval = nMaxAge;
            char szLine[96];
            std::snprintf(szLine, sizeof(szLine), "[Tournaments Cache] Cache file received (%d)",
                          static_cast<int>(strBody.size()));
            WriteClientLog(szLine);
            Str& strStoredETag = bPulled ? m_strPulledListETag : m_strCachedListETag;
            // Without a tag there is no telling whether the list is the same, so it counts as
            // changed. A body whose tag equals the stored one is not parsed again.
            const bool bChanged = !strBody.empty() && (strETag.empty() || strETag != strStoredETag);
            // The tag is kept only along with a body. Stored for an empty answer, it would make
            // the server reply 304 for a list that never arrived.
            if (!strBody.empty())
                strStoredETag = strETag;
            // An empty body ends the request as well, or the list would never be asked for again.
            m_llCachedListRequestId = 0;
            m_llPulledListRequestId = 0;
            m_ullLastListTime = Now();
            if (bChanged) {
                // The list (up to megabytes) is handed over, not copied.
                m_strReceivedText = std::move(strBody);
                bPost = true;
            }
            ReleaseListListener(pListener);
        }
    }
    if (bSubscribe)
        SubscribeToMTTByCachedTime();
    if (bPost)
        PostToRootWindow(ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_DATA_RECEIVED, CKtvVariant());
}

// The pending entry is used up first, so a second answer with the same id finds nothing, and an
// answer for a tournament unsubscribed meanwhile is dropped without leaving its entry behind.
void CKtvPokerTournamentMonitorService::OnTournamentAnswer(int64_t llId, int nHttpCode, CKtvHttpListener2* pListener)
{
    bool bChanged = false;
    TKtvString<char> strType;
    TKtvString<char> strMonitorJID;
    std::shared_ptr<CKtvHttpListener2> spReleased;
    Str strBody;
    {
        Lock lock(m_mutex);
        auto itPending = m_mapPendingPullRequests.find(llId);
        if (itPending == m_mapPendingPullRequests.end())
            return;
        // This copies the pair, since erasing the entry on the next line would leave references to
        // it dangling.
        const auto [nTournamentId, strPendingType] = itPending->second;
        m_mapPendingPullRequests.erase(itPending);
        auto itSubscription = m_mapPullSubscriptions.find(nTournamentId);
        if (itSubscription == m_mapPullSubscriptions.end())
            return;
        auto itRecord = itSubscription->second.second.find(strPendingType);
        if (itRecord == itSubscription->second.second.end())
            return;
        __STournamentPullData__& record = itRecord->second;
        if (nHttpCode == 200) {
            const Str strHeader = TextOf(pListener->GetHeaderData());
            int32_t nMaxAge = 0;
            // Unlike for the list, a reported max-age of 0 is taken over here as well.
            if (GetHttpHeaderMaxAge(strHeader, nMaxAge))
                record.nInterval = nMaxAge;
            Str strETag;
            GetHttpHeaderETag(strHeader, strETag);
            // An unchanged tag skips even the copy of the body, and bChanged stays false, so
            // nothing is posted.
            if (strETag.empty() || strETag != record.strETag) {
                record.strETag = strETag;
                strBody = TextOf(pListener->GetResponseData());
                bChanged = !strBody.empty();
            }
        }
        // A 304 gets here too: it restarts the wait with the interval and tag the record already
        // had.
        record.ullLastPullTime = Now();
        record.llRequestId = 0;
        // The listener is moved out to be let go after m_mutex is released. The body was copied
        // before, and pListener is not used from here on.
        spReleased = std::move(record.spListener);
        strType = strPendingType;
        strMonitorJID = m_strMonitorJID;
    }
    spReleased.reset();
    if (!bChanged || strType.empty())
        return;
    // The JSON is parsed without the lock. The record is shaped as a server message: for type "x"
    // its tags are "trnupdate" and "x", the parsed body is "payLoad", and all of it sits under
    // "data" beside the outer "tag".
    CKtvVariant::VariantVector tags;
    tags.push_back(std::make_shared<CKtvVariant>(Str("trnupdate")));
    tags.push_back(std::make_shared<CKtvVariant>(strType));
    CKtvVariant data;
    data.AddToMap("tags", CKtvVariant(std::move(tags)));
    data.AddToMap("payLoad", CKtvVariant(KtvJsonParse(strBody).GetParameters()));
    data.AddToMap("fromjid", strMonitorJID);
    auto spRecord = std::make_shared<CKtvVariant>();
    spRecord->AddToMap("data", std::move(data));
    spRecord->AddToMap("tag", Str("trnupdate"));
    spRecord->AddToMap("handMsg", false);
    PostToRootWindow(ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, CKtvVariant(spRecord));
}

void CKtvPokerTournamentMonitorService::OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode,
                                                             int nHttpCode)
{
    // An aborted transfer is no failure: no retry is started, and the pending ids stay as they
    // are.
    if (!pListener || nTransferCode == kTransferAborted)
        return;
    const int64_t llId = pListener->GetHttpOperationRequestId();
    if (llId <= 0)
        return;
    {
        Lock lock(m_mutex);
        if (llId == m_llCachedListRequestId || llId == m_llPulledListRequestId) {
            HandleCachedJsonDownloadError(llId, nTransferCode, nHttpCode);
            ReleaseListListener(pListener);
            return;
        }
    }
    OnTournamentFailure(llId, nTransferCode);
}

void CKtvPokerTournamentMonitorService::OnTournamentFailure(int64_t llId, int nTransferCode)
{
    // Declared before the lock, so it is destroyed after it: the listener is let go once this
    // function's hold on m_mutex has ended.
    std::shared_ptr<CKtvHttpListener2> spReleased;
    Lock lock(m_mutex);
    auto itPending = m_mapPendingPullRequests.find(llId);
    if (itPending == m_mapPendingPullRequests.end())
        return;
    const auto [nTournamentId, strType] = itPending->second;
    m_mapPendingPullRequests.erase(itPending);
    auto itSubscription = m_mapPullSubscriptions.find(nTournamentId);
    if (itSubscription == m_mapPullSubscriptions.end())
        return;
    auto itRecord = itSubscription->second.second.find(strType);
    if (itRecord == itSubscription->second.second.end())
        return;
    __STournamentPullData__& record = itRecord->second;
    record.ullLastPullTime = Now();
    // An unreachable host is asked less often: the 300 stays until a 200 answer brings a max-age.
    // Other failures keep the record's interval.
    if (nTransferCode == kTransferCouldNotResolveHost || nTransferCode == kTransferCouldNotConnect)
        record.nInterval = 300;
    record.llRequestId = 0;
    spReleased = std::move(record.spListener);
}

// A failed pulled list goes straight to the cached list and does not count as a retry. A failed
// cached list is retried up to m_nMaxRetries times, after which the full list is requested from
// the server. An id that matches neither pending request changes nothing.
void CKtvPokerTournamentMonitorService::HandleCachedJsonDownloadError(int64_t llRequestId, int nTransferCode,
                                                                      int nHttpCode)
{
    Lock lock(m_mutex);
    if (llRequestId == m_llPulledListRequestId) {
        if (RequestTournamentsCachedList())
            return;
        // The fallback cannot start: the pulled list is tried again after the failure interval.
        m_llPulledListRequestId = 0;
        m_ullLastListTime = Now();
        m_nListInterval = 10;
        return;
    }
    if (llRequestId != m_llCachedListRequestId)
        return;
    m_llCachedListRequestId = 0;
    char szLine[160];
    std::snprintf(szLine, sizeof(szLine), "[Tournaments Cache] Download failed with %d/%d", nTransferCode, nHttpCode);
    Str strLine = szLine;
    // The count is read before it is raised: from 0, the first three failures see 0, 1 and 2 and
    // are retried, and the fourth sees 3 and turns to the server.
    const int32_t nTry = m_nRetryCounter++;
    if (nTry < m_nMaxRetries) {
        // Only cached mode needs a timer. In pulled mode the pull thread does the retry, once the
        // interval set at the end has passed.
        if (m_nMode == MODE_CACHED_LIST) {
            CKtvLifeToken::Weak life = m_life.GetWeak();
            m_spRetryCall = CKtvPokerDBScheduler::DelayCall(
                [this, life](const CKtvVariant& argument) {
                    life.RunIfAlive([&] { OnCachedJsonDownloadRetryDelayedCall(argument); });
                },
                m_nRetryDelayMs);
        }
        strLine += ", retrying";
    } else {
        m_nState = STATE_RUNNING;
        strLine += ", requesting full list from the server";
        ClearCachedData();
        if (!SubscribeToServerTournamentMonitor(m_strTournamentLobbyType, 0, 2))
            NoteLobbyType(m_strTournamentLobbyType);
        if (m_nMode == MODE_PULLED) {
            m_llPulledListRequestId = 0;
            // In pulled mode the pulls go on after this, so the next run of failures gets its full
            // number of retries again.
            m_nRetryCounter = 0;
        }
    }
    WriteClientLog(strLine);
    // This comes after ClearCachedData, so the 10 replaces the 300 set there. Clearing the pulled
    // id ends the fallback; left set, it would keep PullList from ever asking again.
    if (m_nMode == MODE_PULLED) {
        m_ullLastListTime = Now();
        m_nListInterval = 10;
        m_llPulledListRequestId = 0;
    }
}

void CKtvPokerTournamentMonitorService::OnCachedJsonDownloadRetryDelayedCall(const CKtvVariant&)
{
    std::shared_ptr<libzarn::IAnimateable> spCall;
    {
        Lock lock(m_mutex);
        // The handle of the call now running is moved out, so it is let go only when this function
        // returns and not under m_mutex.
        spCall = std::move(m_spRetryCall);
        // A stop may come between the scheduling and this call. Going on would set the state back
        // to running and send a request for a stopped service.
        if (m_nState == STATE_STOPPED)
            return;
    }
    RequestTournamentsCachedList();
}

// Forgets the cached list, so that the next request for it carries no tag and brings the full
// body. With the id at 0, an answer still on its way no longer counts as a list answer; it is
// looked up among the tournament requests, not found there and dropped.
void CKtvPokerTournamentMonitorService::ClearCachedData()
{
    Lock lock(m_mutex);
    m_dUpdateTime = 0;
    m_llCachedListRequestId = 0;
    m_strReceivedText.clear();
    m_strCachedListETag.clear();
    m_nListInterval = 300;
}

} // namespace ktvpokerlib
