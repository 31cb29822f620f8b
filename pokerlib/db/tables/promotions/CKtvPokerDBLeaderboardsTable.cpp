/*
 * Fetches leaderboards and their standings as JSON over HTTP, stores them by id and broadcasts
 * changes. A subscription leads to a request, which is posted at once or, when it comes too early,
 * put on a timer. Each answer is matched to its pending request, stored, and followed by a common
 * finish that notifies listeners and sets the next timers. One recursive lock guards the state and
 * is let go around posting, aborting and broadcasting. Timer and HTTP callbacks run through a life
 * token, so they do nothing once the table is being destroyed.
 */
#include "pokerlib/db/tables/promotions/CKtvPokerDBLeaderboardsTable.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefParserException.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace ktvpokerlib {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using ULock = std::unique_lock<std::recursive_mutex>;
// The count and the list of active leaderboards are both empty for this table type.
constexpr int SIT_AND_GO_TABLE_TYPE = 2;
// The entries of a standing in a details answer, in the order StoreDetails reads them.
constexpr std::string_view PLAYER_FIELDS[] = {"alias", "initials", "amount"};

uint64_t Now() { return static_cast<uint64_t>(std::max<int64_t>(CDateTimeUtil::GetTimestamp(), 0)); }

// Depends on the order of CKtvVariant::Type: whatever is declared from BYTE to DOUBLE counts as a
// number, so a type added in that range changes the answer. A null pointer is not a number.
bool IsNumber(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() >= CKtvVariant::Type::BYTE && pValue->GetType() <= CKtvVariant::Type::DOUBLE;
}

// An empty body, one too long for the parser's int length and one that fails to parse all give an
// empty variant, which the callers then put through IsOk like any other answer.
CKtvVariant Parse(const std::vector<unsigned char>& vecBody)
{
    CKtvVariant answer;
    if (vecBody.empty() || vecBody.size() > static_cast<size_t>(INT32_MAX))
        return answer;
    // The body is raw bytes without a terminating zero; the string supplies one for c_str().
    const std::string strText(vecBody.begin(), vecBody.end());
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()),
                                                   std::set<TKtvString<char>>(), std::vector<TKtvString<char>>());
        parser.ParseJson(answer);
    } catch (const ktvdefparser::CKtvDefParserException&) {
        // A fresh variant, because the parser may have partly filled answer before it threw.
        return CKtvVariant();
    }
    return answer;
}

bool IsOk(const CKtvVariant& answer)
{
    const CKtvVariant* pStatus = dbread::Find(answer, "status");
    return pStatus && pStatus->GetType() == CKtvVariant::Type::STRING && pStatus->AsString() == "ok";
}

// The player's own standing: "points" and a 1-based "position", when they are numbers.
void ReadOwnStanding(const CKtvVariant& from, IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData& record)
{
    const CKtvVariant* pPoints = dbread::Find(from, "points");
    record.m_uPoints = IsNumber(pPoints) ? dbread::UInt(pPoints) : 0;
    const CKtvVariant* pPosition = dbread::Find(from, "position");
    // Position 1 becomes 0, while a missing position and a 0 both become -1. The subtraction is
    // unsigned so that the lowest int does not overflow.
    record.m_iPosition = IsNumber(pPosition) ? static_cast<int32_t>(static_cast<uint32_t>(dbread::Int(pPosition)) - 1u) : -1;
}

bool Remove(std::vector<TKtvString<char>>& vec, const TKtvString<char>& str)
{
    const auto it = std::find(vec.begin(), vec.end(), str);
    if (it == vec.end())
        return false;
    *it = std::move(vec.back()); // the order of subscribers is not kept
    vec.pop_back();
    return true;
}

void Abort(const std::shared_ptr<CKtvHttpListener2>& spListener)
{
    if (!spListener)
        return;
    // Callbacks are removed before the abort, so that aborting does not report back into the
    // table.
    spListener->SetHttpRequestCompleteCallback(nullptr);
    spListener->SetHttpRequestErrorCallback(nullptr);
    spListener->AbortOperation();
}

} // namespace

CKtvPokerDBLeaderboardsTable::CKtvPokerDBLeaderboardsTable(IKtvPokerAppDB* pOwner)
    : CKtvPokerDBPromotionBaseTable(pOwner, m_mutex, "leaderboards"), m_pOwner(pOwner)
{
}

CKtvPokerDBLeaderboardsTable::~CKtvPokerDBLeaderboardsTable()
{
    // Must come before Reset: from here on, a late completion or timer finds the life ended and
    // does not touch the members.
    m_life.End();
    Reset();
}

// Milliseconds to wait for a target given in seconds; 0 means that it is already due and no timer
// is needed.
long long CKtvPokerDBLeaderboardsTable::DelayUntil(uint64_t ullTarget, uint64_t ullNow)
{
    if (ullTarget <= ullNow)
        return 0;
    const uint64_t ullSeconds = ullTarget - ullNow;
    // A target further than a day is approached a day at a time: the update worked out then schedules again.
    if (ullSeconds >= static_cast<uint64_t>(kMaxDelayMs / 1000))
        return kMaxDelayMs;
    // The two extra seconds put the call past the target, so the request it makes is not turned
    // away as early: 60 seconds give 62000 ms. The test above bounds the seconds, so the product
    // cannot overflow.
    return std::min(static_cast<long long>(ullSeconds) * 1000 + 2000, kMaxDelayMs);
}

// Finds the token data and the listener pool on first use and keeps the pointers. Whatever is
// still missing is looked for again at the next call, so an early failure is not final. Post
// dereferences both and relies on this having returned true.
bool CKtvPokerDBLeaderboardsTable::LookUp()
{
    if (!m_pTokenData && m_pOwner)
        m_pTokenData = QueryAppDBTable<IKtvPokerTokenData>(*m_pOwner);
    if (!m_pPool) {
        void* pService = nullptr;
        if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IHttpListenerPoolService::IID, &pService))
            m_pPool = static_cast<IHttpListenerPoolService*>(pService);
    }
    return m_pTokenData && m_pPool;
}

bool CKtvPokerDBLeaderboardsTable::CheckAndBuildApiUrl()
{
    Lock lock(m_mutex);
    // Once built, the base is kept, also across Reset, so a later change of the setting is not
    // picked up.
    if (!m_strApiBase.empty())
        return true;
    if (!m_pConfig && m_pOwner)
        m_pConfig = QueryAppDBTable<IKtvCommonDBAppConfigTable>(*m_pOwner);
    CKtvVariant value;
    if (!m_pConfig || !m_pConfig->GetValue("pokercapi", value) || value.GetType() != CKtvVariant::Type::STRING)
        return false;
    std::string strBase(value.AsString().c_str());
    std::string strScheme = strBase.substr(0, 8);
    std::transform(strScheme.begin(), strScheme.end(), strScheme.begin(), [](unsigned char c) { return std::tolower(c); });
    // The player's token goes to a secured address only.
    if (strScheme != "https://" || strBase.size() <= 8)
        return false;
    // The slash is added only when missing, so both spellings of the setting give the same path.
    // Post then appends "myleaderboards" or "get".
    if (strBase.back() != '/')
        strBase += '/';
    m_strApiBase = TKtvString<char>((strBase + "poker/leaderboard/").c_str());
    return true;
}

// An empty id in the pending map marks the list request, which is why details requests must refuse
// an empty id. Called with m_mutex held, like IsPending.
bool CKtvPokerDBLeaderboardsTable::IsListPending() const
{
    return std::any_of(m_mapPending.begin(), m_mapPending.end(), [](const auto& entry) { return entry.second.second.empty(); });
}

bool CKtvPokerDBLeaderboardsTable::IsPending(const TKtvString<char>& strId) const
{
    return std::any_of(m_mapPending.begin(), m_mapPending.end(),
                       [&](const auto& entry) { return entry.second.second == strId; });
}

// Sends one request; an empty id means the list. The caller must hold the lock exactly once: the
// mutex is recursive, so an outer hold would survive the unlock below and the post would run
// locked. Since the lock is dropped meanwhile, callers must not rely on earlier lookups in the
// maps afterwards.
bool CKtvPokerDBLeaderboardsTable::Post(ULock& lock, const char* pszPath, const TKtvString<char>& strId)
{
    std::shared_ptr<CKtvHttpListener2> spListener = m_pPool->GetHttpListener();
    if (!spListener)
        return false;
    CKtvVariant params;
    params.AddToMap("playerid", m_pTokenData->GetPlayerID());
    params.AddToMap("ketratoken", m_pTokenData->GetPassword());
    if (!strId.empty())
        params.AddToMap("leaderboardid", strId);
    // Body and address are made while the lock is held, so nothing shared is read during the post.
    const TKtvString<char> strBody = KtvJsonStringify(params, false);
    const TKtvString<char> strUrl = m_strApiBase + pszPath;
    // The callbacks can outlive the table, so each carries a weak life token next to the raw
    // pointer and runs through it.
    const CKtvLifeToken::Weak life = m_life.GetWeak();
    spListener->SetHttpRequestCompleteCallback([this, life](CKtvHttpListener2* pListener, int nCode) {
        life.RunIfAlive([&] { OnHttpOperationCompleted(pListener, nCode); });
    });
    spListener->SetHttpRequestErrorCallback([this, life](CKtvHttpListener2* pListener, int nTransfer, int nCode) {
        life.RunIfAlive([&] { OnHttpOperationError(pListener, nTransfer, nCode); });
    });
    spListener->SetFailOnError(false);
    const long long llId = spListener->GenerateNextHttpRequestId();
    // Registered before posting, because the answer may arrive before HttpPost returns and a
    // completion without its entry is ignored.
    m_mapPending[llId] = {spListener, strId};
    lock.unlock();
    const std::vector<TKtvString<char>> vecHeaders{"Content-Type: application/json"};
    const bool bQueued = spListener->HttpPost(strUrl, strBody, &vecHeaders);
    lock.lock();
    // A request that was not queued gets no completion, so its entry would otherwise block later
    // requests for the same thing. If Reset has already taken the entry, the erase does nothing.
    if (!bQueued)
        m_mapPending.erase(llId);
    return bQueued;
}

// True when a request was posted or a timer was set. False when something needed is missing, or
// when a list request or timer is already on its way.
bool CKtvPokerDBLeaderboardsTable::RequestLeadeboardsList()
{
    ULock lock(m_mutex);
    if (!LookUp() || !CheckAndBuildApiUrl())
        return false;
    if (IsListPending() || m_spListUpdate)
        return false;
    const uint64_t ullNow = Now();
    // The server's next update time rules when there is one, otherwise the minimum interval after
    // the last answer. After Reset both times are 0, so the request goes out at once.
    if ((m_ullListNextUpdate != 0 && ullNow < m_ullListNextUpdate) ||
        (m_ullListNextUpdate == 0 && ullNow < m_ullLastListUpdate + kMinimumIntervalSeconds))
        return ScheduleNextLeadeboardsListUpdate();
    return Post(lock, "myleaderboards", TKtvString<char>());
}

bool CKtvPokerDBLeaderboardsTable::RequestLeadeboardDetails(const TKtvString<char>& strId)
{
    ULock lock(m_mutex);
    // A board has at most one request running, while different boards may be fetched side by side.
    if (strId.empty() || !CheckAndBuildApiUrl() || IsPending(strId) || !LookUp())
        return false;
    const auto it = m_mapBoards.find(strId);
    // A board without a record has no times to respect and is requested straight away.
    if (it != m_mapBoards.end()) {
        const uint64_t ullNow = Now();
        const SLeaderboardStandingData& record = it->second;
        const uint64_t ullUpdated = static_cast<uint64_t>(std::max<int64_t>(record.m_llUpdated, 0));
        if ((record.m_ullNextUpdate != 0 && ullNow < record.m_ullNextUpdate) ||
            (record.m_ullNextUpdate == 0 && ullNow < ullUpdated + kMinimumIntervalSeconds))
            return ScheduleNextLeadeboardDetailsUpdate();
    }
    return Post(lock, "get", strId);
}

// Makes the timer for the list, with an empty id, or for one board. The callback takes its own
// handle out of the table and then requests with the lock released, as Post needs.
std::shared_ptr<libzarn::IAnimateable> CKtvPokerDBLeaderboardsTable::Schedule(long long llDelayMs,
                                                                              const TKtvString<char>& strId)
{
    const CKtvLifeToken::Weak life = m_life.GetWeak();
    return CKtvPokerDBScheduler::DelayCall(
        [this, life, strId](const CKtvVariant&) {
            life.RunIfAlive([&] {
                // Declared before the lock, so the finished timer is released after it.
                std::shared_ptr<libzarn::IAnimateable> spDone;
                ULock lock(m_mutex);
                if (strId.empty()) {
                    // Moving the handle out leaves it null; otherwise RequestLeadeboardsList would
                    // see a timer still set and refuse.
                    spDone = std::move(m_spListUpdate);
                    lock.unlock();
                    RequestLeadeboardsList();
                    return;
                }
                const auto it = m_mapDetails.find(strId);
                // The subscription may have been cancelled while the timer was running out.
                if (it == m_mapDetails.end())
                    return;
                spDone = std::move(it->second.spUpdate);
                // An entry can remain after its last subscriber has left; such a board is not
                // fetched again.
                const bool bWanted = !it->second.vecSubscribers.empty();
                lock.unlock();
                if (bWanted)
                    RequestLeadeboardDetails(strId);
            });
        },
        llDelayMs);
}

// Sets the list timer unless one is set already. False also when the target has been reached,
// since nothing is left to wait for.
bool CKtvPokerDBLeaderboardsTable::ScheduleNextLeadeboardsListUpdate()
{
    Lock lock(m_mutex);
    if (m_spListUpdate)
        return false;
    const uint64_t ullTarget =
        m_ullListNextUpdate != 0 ? m_ullListNextUpdate : m_ullLastListUpdate + kMinimumIntervalSeconds;
    const long long llDelay = DelayUntil(ullTarget, Now());
    if (llDelay <= 0)
        return false;
    m_spListUpdate = Schedule(llDelay, TKtvString<char>());
    return m_spListUpdate != nullptr;
}

// Sets the timers of all subscribed boards anew from their current times, replacing those that
// were running. The result only says whether there are subscription entries, not whether a timer
// was set.
bool CKtvPokerDBLeaderboardsTable::ScheduleNextLeadeboardDetailsUpdate()
{
    // Collects the replaced timers, so that they are released after the lock declared below it.
    std::vector<std::shared_ptr<libzarn::IAnimateable>> vecReplaced;
    Lock lock(m_mutex);
    const uint64_t ullNow = Now();
    for (auto& [strId, subscription] : m_mapDetails) {
        const auto it = m_mapBoards.find(strId);
        if (subscription.vecSubscribers.empty() || it == m_mapBoards.end())
            continue;
        const SLeaderboardStandingData& record = it->second;
        const uint64_t ullTarget = record.m_ullNextUpdate != 0
                                       ? record.m_ullNextUpdate
                                       : static_cast<uint64_t>(std::max<int64_t>(record.m_llUpdated, 0)) +
                                             kMinimumIntervalSeconds;
        const long long llDelay = DelayUntil(ullTarget, ullNow);
        // The new timer takes its place in the same step that hands out the old one, so a
        // subscription never holds two.
        if (llDelay > 0)
            vecReplaced.push_back(std::exchange(subscription.spUpdate, Schedule(llDelay, strId)));
    }
    return !m_mapDetails.empty();
}

// Subscribing twice under the same name returns true and sends nothing. For a new name the result
// is that of the request, so false does not mean that the subscription was refused.
bool CKtvPokerDBLeaderboardsTable::SubscribeListUpdates(const TKtvString<char>& strSubscriber)
{
    {
        // The lock ends with this block because the request below takes it again and must hold it
        // only once.
        Lock lock(m_mutex);
        if (std::find(m_vecListSubscribers.begin(), m_vecListSubscribers.end(), strSubscriber) !=
            m_vecListSubscribers.end())
            return true;
        m_vecListSubscribers.push_back(strSubscriber);
    }
    return RequestLeadeboardsList();
}

// True only when the last subscriber has left; with others remaining, or for an unknown name, it
// is false and the timers stay.
bool CKtvPokerDBLeaderboardsTable::UnsubscribeListUpdates(const TKtvString<char>& strSubscriber)
{
    std::vector<std::shared_ptr<libzarn::IAnimateable>> vecDropped;
    Lock lock(m_mutex);
    if (!Remove(m_vecListSubscribers, strSubscriber) || !m_vecListSubscribers.empty())
        return false;
    vecDropped.push_back(std::move(m_spListUpdate));
    for (auto& [strId, subscription] : m_mapDetails) {
        const auto it = m_mapBoards.find(strId);
        if (it != m_mapBoards.end() && (it->second.m_iFlags & FLAG_DETAILS_ONLY))
            continue; // details-only boards are not the list's
        vecDropped.push_back(std::move(subscription.spUpdate));
        // The emptied entry stays in the map, and through it StoreList keeps the board even if the
        // list no longer names it.
        subscription.vecSubscribers.clear();
    }
    return true;
}

// Follows one board. An unknown id is accepted only with positive create flags, which make a
// record holding just the id and the flags.
bool CKtvPokerDBLeaderboardsTable::SubscribeLeadeboardDetailsUpdate(const TKtvString<char>& strId,
                                                                    const TKtvString<char>& strSubscriber,
                                                                    int nCreateFlags)
{
    if (strId.empty())
        return false;
    {
        Lock lock(m_mutex);
        if (m_mapBoards.find(strId) == m_mapBoards.end()) {
            if (nCreateFlags <= 0)
                return false;
            // The record must exist before the answer arrives, since StoreDetails drops details of
            // a board it does not know.
            SLeaderboardStandingData& record = m_mapBoards[strId];
            record.m_strId = strId;
            record.m_iFlags = nCreateFlags;
        }
        std::vector<TKtvString<char>>& vecSubscribers = m_mapDetails[strId].vecSubscribers;
        if (std::find(vecSubscribers.begin(), vecSubscribers.end(), strSubscriber) != vecSubscribers.end())
            return true;
        vecSubscribers.push_back(strSubscriber);
    }
    return RequestLeadeboardDetails(strId);
}

bool CKtvPokerDBLeaderboardsTable::UnsubscribeLeadeboardDetailsUpdate(const TKtvString<char>& strId,
                                                                      const TKtvString<char>& strSubscriber)
{
    std::shared_ptr<libzarn::IAnimateable> spDropped;
    Lock lock(m_mutex);
    const auto it = m_mapDetails.find(strId);
    if (strId.empty() || it == m_mapDetails.end() || !Remove(it->second.vecSubscribers, strSubscriber))
        return false;
    // Only the timer goes with the last subscriber; the entry and a request already sent are left
    // to run their course.
    if (it->second.vecSubscribers.empty())
        spDropped = std::move(it->second.spUpdate);
    return true;
}

// Pending requests are not touched here. The swapped-out timers and subscriptions are destroyed
// after the lock, being declared before it.
void CKtvPokerDBLeaderboardsTable::CancelAllSubscrriptions()
{
    std::shared_ptr<libzarn::IAnimateable> spList;
    std::map<TKtvString<char>, SDetailsSubscription> mapDetails;
    Lock lock(m_mutex);
    spList = std::move(m_spListUpdate);
    m_vecListSubscribers.clear();
    mapDetails.swap(m_mapDetails);
}

int CKtvPokerDBLeaderboardsTable::GetActiveLeaderboardsCount(int nTableType)
{
    if (nTableType == SIT_AND_GO_TABLE_TYPE)
        return 0;
    Lock lock(m_mutex);
    const int nCount = static_cast<int>(std::count_if(m_mapBoards.begin(), m_mapBoards.end(), [](const auto& entry) {
        // Details-only boards count just when a daily event names them. Unlike the list below, the
        // count does not look at the visibility window.
        return !(entry.second.m_iFlags & FLAG_DETAILS_ONLY) || (entry.second.m_iFlags & FLAG_NAMED_BY_DAILY_EVENT);
    }));
    // Once somebody follows the list, 0 is a true answer and the token's older data is not
    // consulted.
    if (nCount > 0 || !m_vecListSubscribers.empty())
        return nCount;
    // Before any answer: the leaderboards the token names, in their window and not closed to the jurisdiction.
    LookUp();
    if (!m_pTokenData)
        return 0;
    const CKtvVariant leaderboards = m_pTokenData->GetLeaderboards();
    const CKtvVariant* pFeeds = dbread::Find(leaderboards, "feeds");
    if (!dbread::IsVector(pFeeds))
        return 0;
    const uint64_t ullNow = Now();
    const TKtvString<char> strJurisdiction = m_pTokenData->GetJurisdiction();
    int nFeeds = 0;
    for (size_t i = 0; i < pFeeds->AsVector().size(); ++i) {
        const CKtvVariant* pFeed = dbread::At(*pFeeds, i);
        const size_t nSize = dbread::VectorSize(pFeed);
        // An entry too short to have a window, or not an array at all, is counted without further
        // tests.
        if (!dbread::IsVector(pFeed) || nSize < 3) {
            ++nFeeds;
            continue;
        }
        // Element 2 is the start, element 3 the end and element 4 the closed jurisdictions. The
        // last two are optional: an entry of three elements that has started counts with no end.
        if (dbread::UInt64(dbread::At(*pFeed, 2)) > ullNow)
            continue;
        if (nSize > 3 && dbread::UInt64(dbread::At(*pFeed, 3)) < ullNow)
            continue;
        bool bClosed = false;
        if (const CKtvVariant* pClosed = nSize > 4 ? dbread::At(*pFeed, 4) : nullptr; dbread::IsVector(pClosed))
            for (size_t j = 0; j < pClosed->AsVector().size() && !bClosed; ++j) {
                const CKtvVariant* pText = dbread::At(*pClosed, j);
                bClosed = pText && pText->GetType() == CKtvVariant::Type::STRING && pText->AsString() == strJurisdiction;
            }
        nFeeds += bClosed ? 0 : 1;
    }
    return nFeeds;
}

// Returns copies, so callers can work through them without the lock while answers change the
// boards.
std::vector<IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData>
CKtvPokerDBLeaderboardsTable::GetActiveLeaderboardsList(int nTableType)
{
    std::vector<SLeaderboardStandingData> vec;
    if (nTableType == SIT_AND_GO_TABLE_TYPE)
        return vec;
    Lock lock(m_mutex);
    const uint64_t ullNow = Now();
    for (const auto& [strId, record] : m_mapBoards) {
        // Boards from the list must be inside their window, both ends included. Boards named by a
        // daily event have no window to meet.
        const bool bFromList = !(record.m_iFlags & FLAG_DETAILS_ONLY);
        if ((bFromList && record.m_ullVisibleFrom <= ullNow && ullNow <= record.m_ullVisibleUntil) ||
            (!bFromList && (record.m_iFlags & FLAG_NAMED_BY_DAILY_EVENT)))
            vec.push_back(record);
    }
    // The map walks in id order, so a stable sort leaves equal indexes ordered by id.
    std::stable_sort(vec.begin(), vec.end(), [](const SLeaderboardStandingData& a, const SLeaderboardStandingData& b) {
        return a.m_iListIndex < b.m_iListIndex;
    });
    return vec;
}

bool CKtvPokerDBLeaderboardsTable::GetLeaderboardRecord(const TKtvString<char>& strId, SLeaderboardStandingData& record)
{
    Lock lock(m_mutex);
    const auto it = m_mapBoards.find(strId);
    if (it == m_mapBoards.end())
        return false;
    record = it->second;
    return true;
}

// Ends of 300, 200 and 400 leave 300, then 200, then still 200. Without active boards the result
// is 0. The loop runs over copies and needs no lock.
uint64_t CKtvPokerDBLeaderboardsTable::GetPromotionExpireDate()
{
    uint64_t ullRunning = 0;
    for (const SLeaderboardStandingData& record : GetActiveLeaderboardsList(ANY_TABLE_TYPE))
        if (!(ullRunning != 0 && ullRunning <= record.m_ullEnd))
            ullRunning = record.m_ullEnd;
    return ullRunning;
}

bool CKtvPokerDBLeaderboardsTable::ApplyCustomFilterOnLeaderboardRecord(const CKtvVariant&) { return true; }

void CKtvPokerDBLeaderboardsTable::LeaderboardsUpdateNotify()
{
    CKtvVariant payload;
    payload.AddToMap("hasActiveLeaderboards", HasActiveLeaderboards(ANY_TABLE_TYPE));
    CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED, payload);
}

// Clears the server's time and counts the failure as an update, so the next attempt waits the
// minimum interval instead of following at once. Callers hold m_mutex.
void CKtvPokerDBLeaderboardsTable::FailList()
{
    m_ullListNextUpdate = 0;
    m_ullLastListUpdate = Now();
}

// Merges a list answer into the known boards; the lock must be held. Known boards are updated in
// place, new ones are added, and those the list no longer names are dropped at the end.
bool CKtvPokerDBLeaderboardsTable::StoreList(const CKtvVariant& answer)
{
    const CKtvVariant* pBoards = dbread::Find(answer, "leaderboards");
    // Checked before anything changes, so an answer without the array leaves the boards as they
    // were.
    if (!dbread::IsVector(pBoards)) {
        FailList();
        return false;
    }
    // Starts with all boards that came from a list; each one met again is struck out, and what
    // remains is no longer listed. Details-only boards are never candidates.
    std::set<TKtvString<char>> setCandidates;
    for (const auto& [strId, record] : m_mapBoards)
        if (!(record.m_iFlags & FLAG_DETAILS_ONLY))
            setCandidates.insert(strId);
    const CKtvVariant* pNext = dbread::Find(answer, "nextupdate");
    m_ullListNextUpdate = IsNumber(pNext) ? dbread::UInt64(pNext) : 0;
    const size_t nCount = pBoards->AsVector().size();
    for (size_t i = 0; i < nCount; ++i) {
        const CKtvVariant* pElement = dbread::At(*pBoards, i);
        const CKtvVariant* pId = pElement ? dbread::Find(*pElement, "id") : nullptr;
        if (!pId || pId->GetType() != CKtvVariant::Type::STRING || pId->AsString().empty() ||
            !ApplyCustomFilterOnLeaderboardRecord(*pElement))
            continue;
        const TKtvString<char>& strId = pId->AsString();
        auto it = m_mapBoards.find(strId);
        if (it != m_mapBoards.end()) {
            // A board known only through its details is now part of the list as well and falls
            // under its rules.
            it->second.m_iFlags &= ~FLAG_DETAILS_ONLY;
        } else {
            SLeaderboardStandingData created;
            created.m_strId = strId;
            created.m_strName = dbread::String(dbread::Find(*pElement, "name"));
            created.m_ullStart = dbread::UInt64(dbread::Find(*pElement, "start"));
            created.m_ullEnd = dbread::UInt64(dbread::Find(*pElement, "end"));
            created.m_ullVisibleFrom = dbread::UInt64(dbread::Find(*pElement, "startVisibility"));
            created.m_ullVisibleUntil = dbread::UInt64(dbread::Find(*pElement, "endVisibility"));
            it = m_mapBoards.emplace(strId, std::move(created)).first;
        }
        SLeaderboardStandingData& record = it->second;
        // The index counts skipped elements too: if element 0 has no usable id, the next board
        // gets 1. Only the order matters to the sort.
        record.m_iListIndex = static_cast<int32_t>(std::min<size_t>(i, INT32_MAX));
        ReadOwnStanding(*pElement, record);
        const CKtvVariant* pSize = dbread::Find(*pElement, "size");
        // A server size beyond the range stays at its end (or at -1, unknown) instead of wrapping.
        record.m_iSize = IsNumber(pSize)
                             ? static_cast<int32_t>(std::clamp<int64_t>(dbread::Int64(pSize), -1, INT32_MAX))
                             : static_cast<int32_t>(std::min<size_t>(record.m_vecPlayers.size(), INT32_MAX));
        if (const CKtvVariant* pCategory = dbread::Find(*pElement, "optInCategory"))
            record.m_strOptInCategory = dbread::String(pCategory);
        const CKtvVariant* pOwnNext = dbread::Find(*pElement, "nextupdate");
        // With no time for the whole list, the first nonzero one found on a board is used: boards
        // with none, 500 and 400 give 500.
        if (m_ullListNextUpdate == 0 && IsNumber(pOwnNext))
            m_ullListNextUpdate = dbread::UInt64(pOwnNext);
        setCandidates.erase(strId);
    }
    m_bChanged = true;
    for (const TKtvString<char>& strId : setCandidates)
        if (m_mapDetails.find(strId) == m_mapDetails.end())
            m_mapBoards.erase(strId); // a details subscription, even an empty one, keeps its board
    m_ullLastListUpdate = Now();
    return true;
}

// Stores the standings of one known board, with the lock held. False when the answer is malformed,
// names an unknown board or brings nothing new.
bool CKtvPokerDBLeaderboardsTable::StoreDetails(const CKtvVariant& answer)
{
    const CKtvVariant* pBoard = dbread::Find(answer, "leaderboard");
    if (!dbread::IsMap(pBoard))
        return false;
    const CKtvVariant* pId = dbread::Find(*pBoard, "id");
    const CKtvVariant* pUpdated = dbread::Find(*pBoard, "updated");
    if (!pId || pId->GetType() != CKtvVariant::Type::STRING || !IsNumber(pUpdated))
        return false;
    const auto it = m_mapBoards.find(pId->AsString());
    if (it == m_mapBoards.end())
        return false;
    SLeaderboardStandingData& record = it->second;
    const int64_t llUpdated = dbread::Int64(pUpdated);
    // The update stamp alone decides: an equal one skips everything below, including the player's
    // own standing.
    if (llUpdated == record.m_llUpdated)
        return false; // unchanged
    m_bChanged = true;
    record.m_llUpdated = llUpdated;
    if (const CKtvVariant* pUnit = dbread::Find(*pBoard, "unit"))
        record.m_strUnit = dbread::String(pUnit);
    // In a details answer the player's own standing lies beside "leaderboard", not inside it,
    // hence the outer object.
    ReadOwnStanding(answer, record);
    std::vector<SLeaderboardStandingRecord> vecPlayers;
    if (const CKtvVariant* pPlayers = dbread::Find(*pBoard, "players"); dbread::IsVector(pPlayers)) {
        const size_t nCount = pPlayers->AsVector().size();
        vecPlayers.resize(nCount);
        for (size_t i = 0; i < nCount; ++i) {
            SLeaderboardStandingRecord& standing = vecPlayers[i];
            // Counted from 1, unlike the player's own m_iPosition, which counts from 0: the leader
            // has 1 here and 0 there.
            standing.m_iPosition = static_cast<int32_t>(std::min<size_t>(i + 1, INT32_MAX));
            // An element that is not an object keeps its row with default fields, so the positions
            // and the size still follow the server's array.
            if (const CKtvVariant* pPlayer = dbread::At(*pPlayers, i); dbread::IsMap(pPlayer)) {
                // A standing holds a few entries: its three read in one walk.
                const CKtvVariant* apFields[std::size(PLAYER_FIELDS)] = {};
                dbread::FindEach(*pPlayer, PLAYER_FIELDS, apFields);
                standing.m_strAlias = dbread::String(apFields[0]);
                standing.m_strInitials = dbread::String(apFields[1]);
                standing.m_uAmount = dbread::UInt(apFields[2]);
            }
        }
    }
    // Built aside and moved in whole, so players of the previous answer do not linger.
    record.m_vecPlayers = std::move(vecPlayers);
    record.m_iSize = static_cast<int32_t>(std::min<size_t>(record.m_vecPlayers.size(), INT32_MAX));
    return true;
}

bool CKtvPokerDBLeaderboardsTable::ApplyAnswer(const std::vector<unsigned char>& vecBody, bool bList)
{
    const CKtvVariant answer = Parse(vecBody);
    Lock lock(m_mutex);
    if (!IsOk(answer)) {
        if (bList)
            FailList();
        return false;
    }
    return bList ? StoreList(answer) : StoreDetails(answer);
}

// Stores the answer of a pending request and finishes it. The request is looked up twice, because
// parsing happens between the two locks and Reset may take the entry in the meantime.
void CKtvPokerDBLeaderboardsTable::OnHttpOperationCompleted(CKtvHttpListener2* pListener, int)
{
    if (!pListener)
        return;
    const long long llId = pListener->GetHttpOperationRequestId();
    bool bList = false;
    {
        Lock lock(m_mutex);
        const auto it = m_mapPending.find(llId);
        // Both the id and the listener must match, so an answer cannot be booked to another
        // request.
        if (it == m_mapPending.end() || it->second.first.get() != pListener)
            return; // a request of before a reset stores and schedules nothing
        bList = it->second.second.empty();
    }
    const CKtvVariant answer = Parse(pListener->GetResponseData()); // parsed outside the lock
    {
        Lock lock(m_mutex);
        const auto it = m_mapPending.find(llId);
        if (it != m_mapPending.end() && it->second.first.get() == pListener) {
            if (!IsOk(answer)) {
                // Only a failed list moves the retry time; a failed details answer leaves its
                // board as it was.
                if (bList)
                    FailList();
            } else if (bList) {
                StoreList(answer);
            } else {
                StoreDetails(answer);
            }
        }
    }
    // Called outside the block above, because it broadcasts and must not do so under the lock. An
    // entry taken by Reset makes it return at once.
    FinishHttpOperation(pListener);
}

void CKtvPokerDBLeaderboardsTable::OnHttpOperationError(CKtvHttpListener2* pListener, int, int)
{
    // Nothing is stored, but the entry still has to go: left behind, it would keep the list or the
    // board pending and block new requests.
    FinishHttpOperation(pListener);
}

// Common end of each request, successful or not. Only the one that empties the pending map goes on
// to notify and schedule, so a batch of parallel answers leads to one notification.
void CKtvPokerDBLeaderboardsTable::FinishHttpOperation(CKtvHttpListener2* pListener)
{
    std::shared_ptr<CKtvHttpListener2> spReleased;
    bool bChanged = false;
    {
        Lock lock(m_mutex);
        const auto it = pListener ? m_mapPending.find(pListener->GetHttpOperationRequestId()) : m_mapPending.end();
        // Covers a null listener and an entry already taken by Reset; neither may notify or
        // schedule.
        if (it == m_mapPending.end() || it->second.first.get() != pListener)
            return;
        spReleased = std::move(it->second.first); // the pool keeps its own reference
        m_mapPending.erase(it);
        if (!m_mapPending.empty())
            return;
        bChanged = m_bChanged;
        ++m_nFinishing; // still counted as running until the next updates are scheduled
    }
    // Broadcast without the lock, so a listener may call back into the table from any thread.
    if (bChanged)
        LeaderboardsUpdateNotify();
    ScheduleNextLeadeboardsListUpdate();
    ScheduleNextLeadeboardDetailsUpdate();
    // Lowered only now, so GetPendingRequestCount does not drop to 0 while timers are still being
    // set.
    Lock lock(m_mutex);
    --m_nFinishing;
}

// Returns the table to its empty state in two passes. Requests are taken out of the map under the
// lock and aborted outside it, since a completion running at that moment needs the same lock. With
// its entry gone, such a completion stores nothing.
void CKtvPokerDBLeaderboardsTable::Reset()
{
    CKtvPokerDBPromotionBaseTable::Reset();
    std::map<long long, Pending> mapTaken;
    {
        Lock lock(m_mutex);
        mapTaken.swap(m_mapPending);
        m_bChanged = false;
    }
    for (const auto& [llId, pending] : mapTaken)
        Abort(pending.first);
    // Receives the old boards, so that they are destroyed after the lock is released.
    std::map<TKtvString<char>, SLeaderboardStandingData> mapBoards;
    mapTaken.clear();
    {
        Lock lock(m_mutex);
        // Takes the same lock again, which the recursive mutex allows.
        CancelAllSubscrriptions();
        mapTaken.swap(m_mapPending); // posted by a subscription in between
        mapBoards.swap(m_mapBoards);
        // With both times at 0 the next list request is not held back. m_nFinishing is left alone:
        // the call that raised it also lowers it.
        m_ullLastListUpdate = 0;
        m_ullListNextUpdate = 0;
    }
    for (const auto& [llId, pending] : mapTaken)
        Abort(pending.first);
}

bool CKtvPokerDBLeaderboardsTable::IsListUpdateScheduled()
{
    Lock lock(m_mutex);
    return m_spListUpdate != nullptr;
}

bool CKtvPokerDBLeaderboardsTable::IsDetailsUpdateScheduled(const TKtvString<char>& strId)
{
    Lock lock(m_mutex);
    const auto it = m_mapDetails.find(strId);
    return it != m_mapDetails.end() && it->second.spUpdate != nullptr;
}

// Requests waiting for an answer plus finishes still under way; 0 means that the last batch is
// stored, announced and scheduled.
size_t CKtvPokerDBLeaderboardsTable::GetPendingRequestCount()
{
    Lock lock(m_mutex);
    return m_mapPending.size() + m_nFinishing;
}

} // namespace ktvpokerlib
