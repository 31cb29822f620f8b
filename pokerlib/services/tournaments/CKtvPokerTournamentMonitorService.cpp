// The tournament monitor's life and messages: settings, start and stop, the framework messages it handles, the
// lobby subscriptions and their renewal, the list's parse and apply steps and the pull subscriptions.

#include "pokerlib/services/tournaments/CKtvPokerTournamentMonitorService.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "framework/app/CBoss.h"
#include "framework/base/ILibZarneloExternalLog.h"
#include "framework/events/CEventListener.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiJID.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Type = CKtvVariant::Type;
using Str = TKtvString<char>;
using Lock = std::lock_guard<std::recursive_mutex>;

// A setting of the application configuration used only when longer than 10 characters.
Str UrlSetting(IKtvCommonDBAppConfigTable* pConfig, const char* pszKey)
{
    // A missing table, an absent key and a value that is not a string all come out as an empty
    // string, so the caller has a single case to test.
    CKtvVariant value;
    if (!pConfig || !pConfig->GetValue(pszKey, value) || value.GetType() != Type::STRING)
        return {};
    // The limit is strict: a value of 10 characters gives an empty string, one of 11 is returned
    // whole.
    return value.AsString().size() > 10 ? value.AsString() : Str();
}

// Whole seconds of a server time, truncated or rounded up; 0 for what is not a positive finite number, and times
// beyond the unsigned range are held at its end instead of overflowing.
uint64_t WholeSeconds(double dTime, bool bRoundUp)
{
    // The finiteness test is needed besides the comparison: NaN <= 0 is false, so NaN would
    // otherwise reach the integer cast, which is undefined for it.
    if (!std::isfinite(dTime) || dTime <= 0)
        return 0;
    // A time of 12.3 gives 12 truncated and 13 rounded up; 0.4 gives 0 and 1.
    const double dWhole = bRoundUp ? std::ceil(dTime) : std::floor(dTime);
    constexpr double kLimit = 18446744073709551615.0; // 2^64, the first value that no longer fits
    // The test is >= because a double cannot hold 2^64 - 1: the literal rounds up to 2^64, which
    // is itself already out of range for the cast.
    return dWhole >= kLimit ? UINT64_MAX : static_cast<uint64_t>(dWhole);
}

// A format with one %lld may leave llSecond unused, since printf ignores surplus arguments. A line
// longer than 159 characters is cut, and the buffer still ends in a null.
Str Format(const char* pszFormat, long long llFirst, long long llSecond = 0)
{
    char szLine[160];
    std::snprintf(szLine, sizeof(szLine), pszFormat, llFirst, llSecond);
    return szLine;
}

} // namespace

// These strings are the keys of the PullRecords map that SubscribeMTTForPulling fills, so an entry
// added here gives each new pull subscription one more record.
const std::vector<TKtvString<char>> CKtvPokerTournamentMonitorService::ms_vecTournamentUpdateTypes = {"players",
                                                                                                      "status"};

// The tournaments table, the listener pool and the logger may each be absent after construction.
// The methods that use them test for null, and StartService takes a shorter way without the pool.
CKtvPokerTournamentMonitorService::CKtvPokerTournamentMonitorService()
{
    m_spTournaments = CKtvPokerLibHelpersCollection::GetDBTournamentsDataTable();
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IHttpListenerPoolService::IID, &pService))
        m_pPool = static_cast<IHttpListenerPoolService*>(pService);
    if (CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp())
        m_pLog = pApp->GetLogger();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // The listeners capture a raw this pointer, so each handler runs through the weak token: once
    // EndCallbacks has ended m_life, an event still on its way does nothing.
    CKtvLifeToken::Weak life = m_life.GetWeak();
    m_spPauseListener = libzarn::CEventListener::Create(libzarn::CBoss::EVENT_APP_PAUSE, [this, life](libzarn::IEvent* p) {
        life.RunIfAlive([&] { OnAppPauseEventHandler(p); });
    });
    m_spResumeListener = libzarn::CEventListener::Create(libzarn::CBoss::EVENT_APP_RESUME, [this, life](libzarn::IEvent* p) {
        life.RunIfAlive([&] { OnAppResumeEventHandler(p); });
    });
    if (pBoss) {
        pBoss->AddEventListener(m_spPauseListener);
        pBoss->AddEventListener(m_spResumeListener);
    }
}

CKtvPokerTournamentMonitorService::~CKtvPokerTournamentMonitorService()
{
    // This runs before the lock is taken, because StopService releases objects and ends the
    // pulling thread with m_mutex free; holding it here would undo that, as the mutex is
    // recursive.
    EndCallbacks();
    Lock lock(m_mutex);
    m_spRetryCall.reset();
    m_spListListener.reset();
}

// The order matters: the listeners go first so that a resume event cannot start the pulling thread
// again while the service stops, then the token ends, and the parse thread goes last.
void CKtvPokerTournamentMonitorService::EndCallbacks()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
        pBoss->RemoveEventListener(m_spPauseListener);
        pBoss->RemoveEventListener(m_spResumeListener);
    }
    StopService();
    m_life.End();
    // StopService ends only the pulling thread. The parse thread outlives a stop and a new start,
    // so it is ended here and in DestroyService.
    DestroyParseThread();
}

// The passed configuration is not used: both addresses come from the application configuration
// table, and missing ones are no failure.
bool CKtvPokerTournamentMonitorService::InitializeService(const CKtvVariant&)
{
    std::shared_ptr<IKtvCommonDBAppConfigTable> spConfig = CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    Str strPulled = UrlSetting(spConfig.get(), "httptourmon");
    const Str strCached = UrlSetting(spConfig.get(), "tourupdates");
    // The settings are read before the lock is taken, so the table is not queried under m_mutex.
    Lock lock(m_mutex);
    m_strCachedListUrl = strCached;
    if (!strPulled.empty()) {
        // A value ending in "list" becomes "list/", one already ending in a slash stays as it is.
        // Calling back() is valid only because the string is known not to be empty.
        if (strPulled.back() != '/')
            strPulled += '/';
        m_strPulledListUrl = strPulled;
        // The pulled mode is chosen solely by a usable "httptourmon" setting; without one, the
        // mode and the pulled address keep their former values.
        m_nMode = MODE_PULLED;
    }
    return true;
}

void CKtvPokerTournamentMonitorService::DestroyService()
{
    StopService();
    DestroyParseThread();
}

// Takes the monitor's JID, asks for the lobbies and registrations, then gets the tournament list
// by the pulling thread or by one cached-list request, depending on the mode.
bool CKtvPokerTournamentMonitorService::StartService()
{
    {
        Lock lock(m_mutex);
        // A second login message while the service is started ends here with false, leaving the
        // JID, the retry counter and the subscriptions untouched.
        if (m_nState > STATE_STOPPED)
            return false;
        std::shared_ptr<IKtvPokerTokenData> spToken = CKtvPokerLibHelpersCollection::GetDBTableToken();
        m_strMonitorJID = spToken ? spToken->GetJID(pokerapi::JID::MONITOR) : Str();
        // The length is kept for the sender test in OnServerMessage. Without a token table it is
        // 0, and messages that need that test are then ignored.
        m_nMonitorJIDLength = m_strMonitorJID.size();
    }
    std::shared_ptr<IKtvPokerDBCashGamesTable> spCash = CKtvPokerLibHelpersCollection::GetDBCashGamesTable();
    if (spCash && spCash->HasCashGamesRecords())
        pokerapi::CashLobbySubscribe();
    if (IsMonitorConnectionLoggedIn())
        pokerapi::GetRegistrations(true);
    // When the request fails, for example before the monitor connection is logged in, the lobby is
    // noted with time 0 so that ResubscribeForExistedSubscriptions asks for it later. After a
    // successful request the entry is written when the server's answer arrives.
    if (!SubscribeToServerTournamentMonitor(m_strSNGQueueLobbyType, 0, 2))
        NoteLobbyType(m_strSNGQueueLobbyType);
    int nMode = MODE_CACHED_LIST;
    {
        Lock lock(m_mutex);
        m_nRetryCounter = 0;
        m_nListInterval = 60;
        // Without the listener pool no list is requested; the service counts as running and lives
        // on the lobby subscriptions alone.
        if (!m_pPool) {
            m_nState = STATE_RUNNING;
            return true;
        }
        // The mode is copied under the lock, so that the thread start or the list request below
        // happens with the lock released.
        nMode = m_nMode;
    }
    if (nMode == MODE_PULLED) {
        StartTournamentPullingThread();
        return true;
    }
    return RequestTournamentsCachedList();
}

// Works in two locked steps with the releases between them: first the state and the handles, then,
// after the pulling thread has been ended, the request ids, the ETag and the subscriptions.
bool CKtvPokerTournamentMonitorService::StopService()
{
    std::shared_ptr<CKtvHttpListener2> spListener;
    std::shared_ptr<libzarn::IAnimateable> spRetry;
    {
        Lock lock(m_mutex);
        // The state changes first, because ApplyOnePendingUpdate and SubscribeToMTTByCachedTime
        // test it and do nothing once it is stopped.
        m_nState = STATE_STOPPED;
        spListener = std::move(m_spListListener);
        // A retry still on its way would request the list after the logout and leave the state running, which
        // the next start refuses: cancelled here.
        spRetry = std::move(m_spRetryCall);
    }
    // Both handles were moved out under the lock and are released here without it, so whatever
    // their destruction runs does not run under m_mutex.
    spListener.reset();
    spRetry.reset();
    DestroyTournamentPullingThread();
    std::map<uint64_t, std::pair<int32_t, PullRecords>> mapSubscriptions;
    {
        Lock lock(m_mutex);
        m_llCachedListRequestId = 0;
        m_ullLastListTime = 0;
        m_llPulledListRequestId = 0;
        m_strPulledListETag.clear();
        m_mapLobbySubscriptions.clear();
        // The empty JID also tells the connection handlers that the service is not started: both
        // return early on it instead of subscribing after a logout.
        m_strMonitorJID.clear();
        m_nMonitorJIDLength = 0;
        mapSubscriptions.swap(m_mapPullSubscriptions);
        m_mapPendingPullRequests.clear();
    }
    // The records' listeners go outside the lock.
    mapSubscriptions.clear();
    return true;
}

int CKtvPokerTournamentMonitorService::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    // Only messages without a sender are handled here; the same id coming from a display object is
    // passed over.
    if (pSender)
        return -1;
    switch (nId) {
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
        StopService();
        break;
    case ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN:
        StartService();
        break;
    case ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE:
        OnMasterConnectionState(data);
        break;
    case ZRM_KTVPOKERLIB_XMPP_MONITOR_CONNECTION_STATE:
        OnMonitorConnectionState(data);
        break;
    case ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED:
        OnServerMessage(data);
        break;
    case ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_DATA_RECEIVED:
        // A list that arrives after a stop must not set the state to running, as StartService
        // would then refuse the next login.
        if (IsStopped())
            break;
        {
            Lock lock(m_mutex);
            m_nState = STATE_RUNNING;
        }
        {
            // The parse thread has a mutex of its own. m_mutex is released before this one is
            // taken, so the two are not held together here.
            std::lock_guard<std::recursive_mutex> threads(m_mtxThreads);
            m_parseThread.Request();
        }
        break;
    case ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_PARSE_DONE:
        // Each of these messages applies one update and, while more are left, posts the next one.
        // This spreads a long list over many turns of the root window's message loop.
        ApplyOnePendingUpdate();
        return 0;
    default:
        break;
    }
    return -1;
}

void CKtvPokerTournamentMonitorService::OnMasterConnectionState(const CKtvVariant& data)
{
    // A payload that is not a map or lacks the reason is ignored. Inside the map the reason falls
    // back to 1, so an unreadable one does not pass for the 0 required here.
    const CKtvVariant* pReason = data.GetType() == Type::MAP ? dbread::Find(data, "disconnectionReason") : nullptr;
    if (!pReason || dbread::Int(pReason, 1) != 0 || dbread::Int(dbread::Find(data, "state")) != 3)
        return;
    {
        Lock lock(m_mutex);
        if (m_strMonitorJID.empty())
            return;
    }
    std::shared_ptr<IKtvPokerDBCashGamesTable> spCash = CKtvPokerLibHelpersCollection::GetDBCashGamesTable();
    if (spCash && spCash->HasCashGamesRecords())
        pokerapi::CashLobbySubscribe();
}

void CKtvPokerTournamentMonitorService::OnMonitorConnectionState(const CKtvVariant& data)
{
    const bool bMap = data.GetType() == Type::MAP;
    const int nState = bMap ? dbread::Int(dbread::Find(data, "state"), 0) : 0;
    // The fallbacks, state 0 and reason 1, are chosen to fail the test below, so an incomplete
    // message never triggers a renewal.
    const int nReason = bMap ? dbread::Int(dbread::Find(data, "disconnectionReason"), 1) : 1;
    if (nState != 3 || nReason != 0)
        return;
    {
        Lock lock(m_mutex);
        if (m_strMonitorJID.empty())
            return;
    }
    // Subscriptions belong to the connection that asked for them, so a newly logged-in one gets
    // the registrations and the noted subscriptions requested again.
    pokerapi::GetRegistrations(true);
    ResubscribeForExistedSubscriptions();
}

// Keeps the times in m_mapLobbySubscriptions current from the monitor's messages;
// ResubscribeForExistedSubscriptions later sends these times as the last update known.
void CKtvPokerTournamentMonitorService::OnServerMessage(const CKtvVariant& payload)
{
    const std::shared_ptr<CKtvVariant>& spRecord =
        payload.GetType() == Type::VARIANT_PTR ? payload.AsVariantPtr() : nullptr;
    const CKtvVariant* pData = spRecord ? dbread::Find(*spRecord, "data") : nullptr;
    const CKtvVariant* pTag = spRecord ? dbread::Find(*spRecord, "tag") : nullptr;
    if (!dbread::IsMap(pData) || !pTag || pTag->GetType() != Type::STRING)
        return;
    const Str& strTag = pTag->AsString();
    // This tag is handled before the sender test, so it is not bound to the monitor's JID.
    if (strTag == "getcashgames") {
        pokerapi::CashLobbySubscribe();
        return;
    }
    const CKtvVariant* pFrom = dbread::Find(*pData, "fromjid");
    if (!pFrom || pFrom->GetType() != Type::STRING)
        return;
    Lock lock(m_mutex);
    // Only the leading characters are compared, so a sender with a resource after the monitor's
    // JID still matches: "m@h/1" passes for "m@h". Length 0 is refused first, because an empty
    // prefix would match any sender.
    if (m_nMonitorJIDLength == 0 || pFrom->AsString().compare(0, m_nMonitorJIDLength, m_strMonitorJID) != 0)
        return;
    if (strTag == "sngupdate") {
        m_mapLobbySubscriptions[m_strSNGQueueLobbyType] = static_cast<double>(Now());
        return;
    }
    // Another tag gives a null payload, which makes the type and level null as well, so the one
    // test at the end covers each of these cases.
    const CKtvVariant* pPayLoad = strTag == "lobby_subscribe" ? dbread::Find(*pData, "payLoad") : nullptr;
    const CKtvVariant* pType = dbread::IsMap(pPayLoad) ? dbread::Find(*pPayLoad, "type") : nullptr;
    const CKtvVariant* pLevel = dbread::IsMap(pPayLoad) ? dbread::Find(*pPayLoad, "level") : nullptr;
    // Only confirmations of level 2 count, the level this service itself asks for.
    if (pType && pType->GetType() == Type::STRING && dbread::IsNumber(pLevel) && dbread::Int(pLevel) == 2)
        m_mapLobbySubscriptions[pType->AsString()] = static_cast<double>(Now());
}

// False means that no subscription was made, and callers then note the lobby for a later attempt.
// The time tells the server what is already known; 0 stands for nothing.
bool CKtvPokerTournamentMonitorService::SubscribeToServerTournamentMonitor(const TKtvString<char>& strType,
                                                                           uint64_t ullLastUpdateTime, int nLevel)
{
    if (!IsMonitorConnectionLoggedIn())
        return false;
    return pokerapi::MonitorLobbySubscribe(strType, nLevel, ullLastUpdateTime);
}

void CKtvPokerTournamentMonitorService::NoteLobbyType(const TKtvString<char>& strType)
{
    Lock lock(m_mutex);
    // emplace keeps an existing entry: a lobby last updated at 1700 stays at 1700, and only an
    // unknown one starts at 0.
    m_mapLobbySubscriptions.emplace(strType, 0.0);
}

void CKtvPokerTournamentMonitorService::ResubscribeForExistedSubscriptions()
{
    std::map<Str, double> mapLobbies;
    {
        Lock lock(m_mutex);
        // The map is copied so that the lobby requests go out without the lock. Times are
        // truncated, 1700.8 to 1700, so the server is never told a later time than the one held.
        mapLobbies = m_mapLobbySubscriptions;
    }
    for (const auto& [strType, dTime] : mapLobbies)
        SubscribeToServerTournamentMonitor(strType, WholeSeconds(dTime, false), 2);
    Lock lock(m_mutex);
    // Each tournament is asked for once, however many subscribers its count holds.
    for (const auto& [nId, subscription] : m_mapPullSubscriptions)
        pokerapi::TourDetailsSubscribe(nId, m_strTournamentLobbyType, true, 0);
}

void CKtvPokerTournamentMonitorService::SubscribeToMTTByCachedTime()
{
    double dUpdateTime = 0;
    {
        Lock lock(m_mutex);
        if (m_nState == STATE_STOPPED)
            return;
        dUpdateTime = m_dUpdateTime;
    }
    // Anything up to 0.1 counts as no list time yet, which avoids comparing a double with exactly
    // 0.
    if (dUpdateTime > 0.1) {
        SubscribeToServerTournamentMonitor(m_strTournamentLobbyType, WholeSeconds(dUpdateTime, false), 2);
        Lock lock(m_mutex);
        // The time is stored whether or not the request went out, so a renewal after the next
        // login starts from the list's time and not from 0.
        m_mapLobbySubscriptions[m_strTournamentLobbyType] = dUpdateTime;
        return;
    }
    if (!SubscribeToServerTournamentMonitor(m_strTournamentLobbyType, 0, 2))
        NoteLobbyType(m_strTournamentLobbyType);
}

void CKtvPokerTournamentMonitorService::SetReceivedListText(const TKtvString<char>& strText)
{
    // A text not yet parsed is replaced, so the parse thread sees only the latest list.
    Lock lock(m_mutex);
    m_strReceivedText = strText;
}

void CKtvPokerTournamentMonitorService::SetReceivedListText(TKtvString<char>&& strText)
{
    Lock lock(m_mutex);
    m_strReceivedText = std::move(strText);
}

void CKtvPokerTournamentMonitorService::ParseReceivedCachedJson()
{
    Str strText;
    // The updates of the last list, once all are applied, are let go here, on the thread that made them, before
    // the next list is parsed: the allocator takes its blocks back where it handed them out.
    CKtvVariant::VariantVector vecApplied;
    {
        Lock lock(m_mutex);
        // Swapping takes the text out, so a second request without new text finds it empty and
        // returns.
        strText.swap(m_strReceivedText);
        if (m_nPendingLeft == 0)
            vecApplied.swap(m_vecPendingUpdates);
    }
    // The old updates are destroyed after the lock is released, as freeing a long list would hold
    // up the root window's thread.
    vecApplied.clear();
    if (strText.empty())
        return;
    // The size is tested before parsing, so an oversized text costs no parse and leaves the update
    // time and the pending updates as they are.
    if (strText.size() > MAX_LIST_BYTES) {
        WriteClientLog(Format("[Tournaments Cache] Received cache file is too large (%lld)",
                              static_cast<long long>(strText.size())));
        return;
    }
    CKtvObject list = KtvJsonParse(strText);
    if (list.GetParameters().empty()) {
        WriteClientLog(Format("[Tournaments Cache] Received cache file is in incorrect format (%lld)",
                              static_cast<long long>(strText.size())));
        return;
    }
    CKtvVariant updateTime;
    if (list.GetParameter("updatetime", updateTime)) {
        const double dTime = dbread::Double(&updateTime);
        Lock lock(m_mutex);
        if (dTime == m_dUpdateTime) {
            // The same list again: nothing to apply.
            vecApplied.swap(m_vecPendingUpdates);
            m_nPendingLeft = 0;
            // Posted although nothing changed, so that those waiting for the end of a list update
            // still hear of it.
            PostToRootWindow(ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_UPDATED, CKtvVariant());
            return;
        }
        m_dUpdateTime = dTime;
        // Rounded up here but truncated for subscriptions: a list time of 1700.2 is kept as 1701
        // and sent to the lobby as 1700.
        m_ullLastListTime = WholeSeconds(dTime, true);
    }
    CKtvVariant updates;
    if (!list.GetParameter("updates", updates) || updates.GetType() != Type::VECTOR)
        return;
    if (updates.AsVector().size() > MAX_LIST_UPDATES) {
        WriteClientLog(Format("[Tournaments Cache] Received cache file holds too many updates (%lld)",
                              static_cast<long long>(updates.AsVector().size())));
        return;
    }
    bool bEmpty = false;
    {
        Lock lock(m_mutex);
        // Updates of the last list not yet applied are dropped, as the new list replaces them.
        vecApplied.swap(m_vecPendingUpdates);
        // The replaced updates now sit in vecApplied, which is declared outside this block, so
        // they are destroyed only after the lock is gone.
        m_vecPendingUpdates = std::move(updates.AsVector());
        m_nPendingLeft = m_vecPendingUpdates.size();
        bEmpty = m_vecPendingUpdates.empty();
        if (m_nState == STATE_STOPPED)
            return;
    }
    // With no update to apply, the subscription that normally follows the last one has to be made
    // here.
    if (bEmpty)
        SubscribeToMTTByCachedTime();
    else
        PostToRootWindow(ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_PARSE_DONE, CKtvVariant());
}

// With three updates the calls take indexes 2, 1 and 0. The first two post PARSE_DONE for the next
// call, the third finds bLast set and posts UPDATED.
void CKtvPokerTournamentMonitorService::ApplyOnePendingUpdate()
{
    std::shared_ptr<CKtvVariant> spUpdate;
    bool bLast = false;
    bool bSubscribe = false;
    double dUpdateTime = 0;
    {
        Lock lock(m_mutex);
        if (m_nState == STATE_STOPPED)
            return;
        if (m_nPendingLeft == 0) {
            PostToRootWindow(ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_UPDATED, CKtvVariant());
            return;
        }
        // The last element goes first: the list is applied from its end to its start. The list keeps the
        // applied update, for the parse thread to let go.
        spUpdate = m_vecPendingUpdates[--m_nPendingLeft];
        // The time is copied with the update, so both belong to the same list even if a new one is
        // parsed while the table is written.
        dUpdateTime = m_dUpdateTime;
        bLast = m_nPendingLeft == 0;
        // In cached-list mode each completed list renews the tournament subscription; in pulled
        // mode only the first one does.
        if (bLast && (m_nMode == MODE_CACHED_LIST || !m_bFirstApplyDone)) {
            m_bFirstApplyDone = true;
            bSubscribe = true;
        }
    }
    const CKtvVariant* pTags = dbread::IsMap(spUpdate.get()) ? dbread::Find(*spUpdate, "tags") : nullptr;
    const CKtvVariant* pPayLoad = dbread::IsMap(spUpdate.get()) ? dbread::Find(*spUpdate, "payLoad") : nullptr;
    // An update without a tags list is skipped but still counts as applied, so one bad entry does
    // not stop the rest.
    if (dbread::IsVector(pTags) && m_spTournaments) {
        // The second tag selects the kind of update for the table: for ["a", "b"] it is "b". If it
        // is missing or not a string, an empty one is passed.
        const CKtvVariant* pSubKind = dbread::At(*pTags, 1);
        const Str strSubKind = pSubKind && pSubKind->GetType() == Type::STRING ? pSubKind->AsString() : Str();
        m_spTournaments->Update(pPayLoad ? *pPayLoad : CKtvVariant(), strSubKind, dUpdateTime);
    }
    if (!bLast) {
        PostToRootWindow(ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_PARSE_DONE, CKtvVariant());
        return;
    }
    if (bSubscribe)
        SubscribeToMTTByCachedTime();
    PostToRootWindow(ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_UPDATED, CKtvVariant());
}

// Counts subscribers per tournament: the first creates the records with count 1 and sends the
// server request, later ones only raise the count.
bool CKtvPokerTournamentMonitorService::SubscribeMTTForPulling(uint64_t nTournamentId)
{
    Lock lock(m_mutex);
    auto it = m_mapPullSubscriptions.find(nTournamentId);
    if (it != m_mapPullSubscriptions.end()) {
        ++it->second.first;
        return false;
    }
    PullRecords records;
    for (const Str& strType : ms_vecTournamentUpdateTypes)
        records[strType] = __STournamentPullData__();
    m_mapPullSubscriptions.emplace(nTournamentId, std::make_pair(1, std::move(records)));
    pokerapi::TourDetailsSubscribe(nTournamentId, m_strTournamentLobbyType, true, 0);
    return false;
}

bool CKtvPokerTournamentMonitorService::UnsubscribeMTTFromPulling(uint64_t nTournamentId)
{
    std::pair<int32_t, PullRecords> released;
    {
        Lock lock(m_mutex);
        auto it = m_mapPullSubscriptions.find(nTournamentId);
        if (it == m_mapPullSubscriptions.end())
            return false;
        // From a count of 2 this goes to 1 and the server is not told; only the last subscriber's
        // leaving removes the records and sends the unsubscribe request.
        if (it->second.first > 1) {
            --it->second.first;
            return true;
        }
        // Moved out so that the records and their listeners are destroyed at the end of the
        // method, after the lock.
        released = std::move(it->second);
        m_mapPullSubscriptions.erase(it);
        CKtvVariant::VariantVector ids;
        ids.push_back(std::make_shared<CKtvVariant>(static_cast<unsigned long long>(nTournamentId)));
        pokerapi::TourDetailsUnsubscribe(ids);
    }
    return true;
}

void CKtvPokerTournamentMonitorService::OnAppPauseEventHandler(libzarn::IEvent*)
{
    DestroyTournamentPullingThread();
}

void CKtvPokerTournamentMonitorService::OnAppResumeEventHandler(libzarn::IEvent*)
{
    // A pause ends the thread but leaves m_nState alone, so this test still sees the state from
    // before the pause, or the stopped one after a logout.
    if (GetState() >= 2)
        StartTournamentPullingThread();
}

void CKtvPokerTournamentMonitorService::DestroyParseThread()
{
    // Callers should not hold m_mutex here, since a parse in progress needs it to finish.
    std::lock_guard<std::recursive_mutex> threads(m_mtxThreads);
    m_parseThread.Stop();
}

void CKtvPokerTournamentMonitorService::PostToRootWindow(int nId, const CKtvVariant& payload)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // Before the application object is initialized the message is dropped, not queued.
    if (pBoss && pBoss->IsInitialized())
        pBoss->PostMessageRootWindow(nullptr, nId, payload);
}

void CKtvPokerTournamentMonitorService::WriteClientLog(const TKtvString<char>& strLine)
{
    if (m_pLog)
        m_pLog->WriteToLog(strLine.c_str());
}

bool CKtvPokerTournamentMonitorService::IsMonitorConnectionLoggedIn()
{
    std::shared_ptr<CXmppConnectionManager> spManager = CKtvPokerLibApplicationFactory::GetXmppConnectionManager();
    return spManager && spManager->GetConnectionState(true) == connection::STATE_LOGGED_IN &&
           spManager->GetDisconnectionReason(true) == connection::REASON_OK;
}

bool CKtvPokerTournamentMonitorService::IsStopped()
{
    Lock lock(m_mutex);
    return m_nState == STATE_STOPPED;
}

int CKtvPokerTournamentMonitorService::GetState()
{
    Lock lock(m_mutex);
    return m_nState;
}

int CKtvPokerTournamentMonitorService::GetMode()
{
    Lock lock(m_mutex);
    return m_nMode;
}

double CKtvPokerTournamentMonitorService::GetUpdateTime()
{
    Lock lock(m_mutex);
    return m_dUpdateTime;
}

uint64_t CKtvPokerTournamentMonitorService::GetLastListTime()
{
    Lock lock(m_mutex);
    return m_ullLastListTime;
}

int32_t CKtvPokerTournamentMonitorService::GetListInterval()
{
    Lock lock(m_mutex);
    return m_nListInterval;
}

std::map<TKtvString<char>, double> CKtvPokerTournamentMonitorService::GetLobbySubscriptions()
{
    Lock lock(m_mutex);
    return m_mapLobbySubscriptions;
}

// This is the number of subscribers, not of records; an unknown tournament gives 0.
int32_t CKtvPokerTournamentMonitorService::GetPullSubscriptionCount(uint64_t nTournamentId)
{
    Lock lock(m_mutex);
    auto it = m_mapPullSubscriptions.find(nTournamentId);
    return it == m_mapPullSubscriptions.end() ? 0 : it->second.first;
}

CKtvPokerTournamentMonitorService::PullRecords CKtvPokerTournamentMonitorService::GetPullRecords(uint64_t nTournamentId)
{
    Lock lock(m_mutex);
    auto it = m_mapPullSubscriptions.find(nTournamentId);
    // Returns a copy. An unknown tournament gives an empty map, a subscribed one has the keys
    // "players" and "status".
    return it == m_mapPullSubscriptions.end() ? PullRecords() : it->second.second;
}

size_t CKtvPokerTournamentMonitorService::GetPendingUpdatesCount()
{
    Lock lock(m_mutex);
    // This is not the size of m_vecPendingUpdates, which keeps the applied elements until the
    // parse thread frees them.
    return m_nPendingLeft;
}

uint64_t CKtvPokerTournamentMonitorService::Now()
{
    return static_cast<uint64_t>(CDateTimeUtil::GetTimestamp());
}

// With an interval of 60, a start at 940 has elapsed at 1000 and one at 941 has not. A negative
// interval is taken as 0 and has elapsed at once.
bool CKtvPokerTournamentMonitorService::Elapsed(uint64_t ullNow, uint64_t ullSince, int64_t llInterval)
{
    // Unsigned: a stored time in the future counts as elapsed.
    return ullNow - ullSince >= static_cast<uint64_t>(llInterval < 0 ? 0 : llInterval);
}

} // namespace ktvpokerlib
