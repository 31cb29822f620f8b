#pragma once
// CKtvPokerTournamentMonitorService: keeps the tournaments table current for a logged-in player: the list of
// updates over HTTPS (once per start from the cached list, or paced by a pull thread from the pulled list), applied
// one per 109015; the lobby subscriptions on the monitor connection and their renewal; the players and status of
// subscribed tournaments pulled and handed on as "trnupdate" server messages; the cash lobby subscription.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "framework/animation/IAnimateable.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/services/tournaments/CKtvPokerTournamentParseThread.h"
#include "pokerlib/services/tournaments/IKtvPokerTournamentMonitorService.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvHttpListener2;

namespace libzarn {
class CEventListener;
class ILibZarneloExternalLog;
} // namespace libzarn

namespace ktvpokerlib {

class IHttpListenerPoolService;
class IKtvPokerDBTournamentsDataTable;

class CKtvPokerTournamentMonitorService : public IKtvPokerTournamentMonitorService {
public:
    // Posted to the root window: a changed list body was stored; one update is due; a list was applied.
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_DATA_RECEIVED = 109014;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_PARSE_DONE = 109015;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_UPDATED = 109034;

    static constexpr int STATE_CONSTRUCTED = 0;
    static constexpr int STATE_STOPPED = 1;
    static constexpr int STATE_RUNNING = 5;
    static constexpr int MODE_CACHED_LIST = 0;
    static constexpr int MODE_PULLED = 1;
    static constexpr int PULL_PERIOD_MS = 1000;
    // Lists beyond these are refused (logged): the bytes of the text and the number of updates.
    static constexpr size_t MAX_LIST_BYTES = 16u * 1024 * 1024;
    static constexpr size_t MAX_LIST_UPDATES = 100000;

    struct __STournamentPullData__ {
        int32_t nInterval = 10;
        uint64_t ullLastPullTime = 0;
        TKtvString<char> strETag;
        int64_t llRequestId = 0;
        std::shared_ptr<CKtvHttpListener2> spListener;
    };
    using PullRecords = std::map<TKtvString<char>, __STournamentPullData__>;

    static const std::vector<TKtvString<char>> ms_vecTournamentUpdateTypes;

    // Looks up the database's tournaments table, the listener pool and the client log; listens to pause and resume.
    CKtvPokerTournamentMonitorService();
    // Stops, joins the threads and lets no callback in afterwards.
    ~CKtvPokerTournamentMonitorService() override;
    CKtvPokerTournamentMonitorService(const CKtvPokerTournamentMonitorService&) = delete;
    CKtvPokerTournamentMonitorService& operator=(const CKtvPokerTournamentMonitorService&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // Reads "httptourmon" and "tourupdates" from the application configuration; always true.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override;
    bool StartService() override;
    bool StopService() override;

    bool SubscribeMTTForPulling(uint64_t nTournamentId) override;
    bool UnsubscribeMTTFromPulling(uint64_t nTournamentId) override;
    void OnAppPauseEventHandler(libzarn::IEvent* pEvent) override;
    void OnAppResumeEventHandler(libzarn::IEvent* pEvent) override;

    // Listener callbacks, on the listener's worker thread.
    virtual void OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpCode);
    virtual void OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode);
    virtual void OnCachedJsonDownloadRetryDelayedCall(const CKtvVariant& argument);
    virtual bool RequestTournamentsCachedList();
    // Sends "lobby_subscribe" only while the monitor connection is logged in; false otherwise.
    virtual bool SubscribeToServerTournamentMonitor(const TKtvString<char>& strType, uint64_t ullLastUpdateTime,
                                                    int nLevel);
    virtual void ClearCachedData();
    virtual void ResubscribeForExistedSubscriptions();
    virtual void HandleCachedJsonDownloadError(int64_t llRequestId, int nTransferCode, int nHttpCode);
    virtual void SubscribeToMTTByCachedTime();
    // One pass over the received text: the pending updates, or the list dropped. The last list's updates, once all
    // are applied, are let go first (on the thread that parsed them).
    virtual void ParseReceivedCachedJson();
    // Waits for every parse asked for so far and ends the parse thread; the next list starts it again.
    virtual void DestroyParseThread();
    virtual void TournamentPullingThreadPullingFunc();
    virtual void StartTournamentPullingThread();
    virtual void DestroyTournamentPullingThread();
    // One pull cycle: the pulled list when due, then every due tournament record.
    virtual void PullTournamentsData();

    // What the service holds, for its neighbours' checks.
    int GetState();
    int GetMode();
    double GetUpdateTime();
    uint64_t GetLastListTime();
    int32_t GetListInterval();
    // The lobby types with their times.
    std::map<TKtvString<char>, double> GetLobbySubscriptions();
    // The reference count of the tournament (0 when not subscribed) and a copy of its records.
    int32_t GetPullSubscriptionCount(uint64_t nTournamentId);
    PullRecords GetPullRecords(uint64_t nTournamentId);
    size_t GetPendingUpdatesCount();
    // The text the next parse reads (what a changed list answer stores; the answer hands its body over).
    void SetReceivedListText(const TKtvString<char>& strText);
    void SetReceivedListText(TKtvString<char>&& strText);

protected:
    // Stops, joins the threads and lets no callback in from here on. A derived class whose seams reach members of
    // its own calls it first in its destructor, so nothing reaches it while those members go.
    void EndCallbacks();

    // Seams: a framework message to the root window; a line of the client log; whether the monitor connection is
    // logged in (state 3, reason 0).
    virtual void PostToRootWindow(int nId, const CKtvVariant& payload);
    virtual void WriteClientLog(const TKtvString<char>& strLine);
    virtual bool IsMonitorConnectionLoggedIn();

private:
    bool IsStopped();
    void ApplyOnePendingUpdate();
    void OnMonitorConnectionState(const CKtvVariant& data);
    void OnMasterConnectionState(const CKtvVariant& data);
    void OnServerMessage(const CKtvVariant& data);
    void OnListAnswer(CKtvHttpListener2* pListener, int64_t llId, int nHttpCode);
    void OnTournamentAnswer(int64_t llId, int nHttpCode, CKtvHttpListener2* pListener);
    void OnTournamentFailure(int64_t llId, int nTransferCode);
    void PullList();
    void PullTournament(uint64_t nTournamentId, const TKtvString<char>& strType, __STournamentPullData__& record);
    void ReleaseListListener(CKtvHttpListener2* pAnswered);
    void NoteLobbyType(const TKtvString<char>& strType);
    // A borrowed listener with the service's callbacks and the connect time-out; empty when the pool has none.
    std::shared_ptr<CKtvHttpListener2> BorrowListener(long lTimeoutSeconds);
    static std::vector<TKtvString<char>> ConditionalHeaders(const TKtvString<char>& strETag);
    static bool Elapsed(uint64_t ullNow, uint64_t ullSince, int64_t llInterval);
    static uint64_t Now();

    const int32_t m_nMaxRetries = 3;
    const int32_t m_nRetryDelayMs = 3000;
    const TKtvString<char> m_strTournamentLobbyType = "MTT";
    const TKtvString<char> m_strSNGQueueLobbyType = "SNGQueue";
    int32_t m_nState = STATE_CONSTRUCTED;
    double m_dUpdateTime = 0.0;
    TKtvString<char> m_strMonitorJID;
    size_t m_nMonitorJIDLength = 0;
    std::map<TKtvString<char>, double> m_mapLobbySubscriptions;
    std::shared_ptr<libzarn::CEventListener> m_spPauseListener;
    std::shared_ptr<libzarn::CEventListener> m_spResumeListener;
    TKtvString<char> m_strCachedListETag;
    int64_t m_llCachedListRequestId = 0;
    TKtvString<char> m_strCachedListUrl;
    int32_t m_nRetryCounter = 0;
    std::shared_ptr<CKtvHttpListener2> m_spListListener;
    TKtvString<char> m_strReceivedText;
    std::shared_ptr<libzarn::IAnimateable> m_spRetryCall;
    // The last list's updates: the first m_nPendingLeft are still to apply, the rest were applied and wait for
    // the parse thread, which made them, to let them go.
    CKtvVariant::VariantVector m_vecPendingUpdates;
    size_t m_nPendingLeft = 0;
    int32_t m_nMode = MODE_CACHED_LIST;
    TKtvString<char> m_strPulledListUrl;
    int32_t m_nListInterval = 60;
    TKtvString<char> m_strPulledListETag;
    uint64_t m_ullLastListTime = 0;
    int64_t m_llPulledListRequestId = 0;
    std::map<uint64_t, std::pair<int32_t, PullRecords>> m_mapPullSubscriptions;
    std::map<int64_t, std::pair<uint64_t, TKtvString<char>>> m_mapPendingPullRequests;
    bool m_bFirstApplyDone = false;
    // Guards every field above and below that more than one thread reaches.
    std::recursive_mutex m_mutex;
    // One parse per changed list, in arrival order, on a thread kept from the first list until the service's
    // destruction: a new thread per list paid its fresh stack's and allocations' page faults on every list.
    CKtvPokerTournamentParseThread m_parseThread{[this] { ParseReceivedCachedJson(); }};
    std::thread m_pullThread;
    // The pull thread's stop event: manual reset, not signalled when made.
    std::mutex m_mtxStopEvent;
    std::condition_variable m_cvStopEvent;
    bool m_bStopEvent = false;
    // The threads themselves are started and joined only under this lock, never under m_mutex.
    std::recursive_mutex m_mtxThreads;
    std::shared_ptr<IKtvPokerDBTournamentsDataTable> m_spTournaments;
    IHttpListenerPoolService* m_pPool = nullptr;
    libzarn::ILibZarneloExternalLog* m_pLog = nullptr;
    CKtvLifeToken m_life;
};

} // namespace ktvpokerlib
