/*
 * Caches Game Lab pages and limits how often each one is asked for. RequestPageSpecificDataUpdate
 * sends at once when a page's last request is at least one interval old; otherwise it marks the
 * page as owed and a single deferred call sends it later. Answers come in through Update, which
 * stores the loyalty level or a page and broadcasts the change. The request log, the pages and the
 * pending call share one lock, and the life token keeps a deferred call from outliving its login.
 */
#include "pokerlib/db/tables/achievements/CKtvPokerDBGameLabDataTable.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/CKtvPokerDBClock.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/CKtvPokerDBServerRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

struct SCategory {
    int nSection;
    int nSubCategory;
    const char* pszName;
};

// Maps section and sub-category to the server's category name, read in both directions by the two
// methods below. Sections start at 1, because 0 means "not found" to DecodeServerCategory.
constexpr SCategory CATEGORIES[] = {{1, 0, "schoolCashTexas"}, {1, 1, "schoolZenTrix"}, {2, 0, "achievements"},
                                    {3, 0, "hallOfFame"},      {4, 0, "zenTrixStats"},  {5, 0, "mttStats"},
                                    {6, 0, "vortan20"}};

} // namespace

// The deferred call holds a bare this, so its token must end before the members are destroyed.
CKtvPokerDBGameLabDataTable::~CKtvPokerDBGameLabDataTable() { m_life.End(); }

bool CKtvPokerDBGameLabDataTable::EncodeServerCategory(int nSection, int nSubCategory, TKtvString<char>& strOut)
{
    // Section 3 with sub-category 7 still gives "hallOfFame", while section 1 with sub-category 2
    // matches nothing.
    for (const SCategory& category : CATEGORIES) {
        // Only the school section has sub-categories.
        if (category.nSection == nSection && (nSection != 1 || category.nSubCategory == nSubCategory)) {
            strOut = category.pszName;
            break;
        }
    }
    return !strOut.empty();
}

bool CKtvPokerDBGameLabDataTable::DecodeServerCategory(const TKtvString<char>& strName, int& nSection,
                                                       int& nSubCategory)
{
    nSection = 0;
    nSubCategory = 0;
    for (const SCategory& category : CATEGORIES) {
        if (std::string_view(strName) == category.pszName) {
            nSection = category.nSection;
            nSubCategory = category.nSubCategory;
            break;
        }
    }
    return nSection > 0;
}

int CKtvPokerDBGameLabDataTable::GetLoyaltyLevel()
{
    Lock lock(m_mutex);
    return m_nLoyaltyLevel;
}

std::shared_ptr<CKtvVariant> CKtvPokerDBGameLabDataTable::GetPageSpecificData(int nSection, int nSubCategory,
                                                                              int nLevel)
{
    Lock lock(m_mutex);
    const auto it = m_mapPages.find(Key{nSection, nSubCategory, nLevel});
    // The result is never null: a page not received yet gives a fresh empty variant that isn't
    // stored. A known page is shared with the table, so callers should treat it as read-only.
    return it != m_mapPages.end() && it->second ? it->second : std::make_shared<CKtvVariant>();
}

void CKtvPokerDBGameLabDataTable::ReadIntervalOnce()
{
    Lock lock(m_mutex);
    if (m_bIntervalRead)
        return;
    // Set before the look-up, so there is one attempt only: if the database or the value is
    // missing, the default interval stays.
    m_bIntervalRead = true;
    std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    IKtvCommonDBAppConfigTable* pConfig = spDatabase ? QueryAppDBTable<IKtvCommonDBAppConfigTable>(*spDatabase) : nullptr;
    CKtvVariant interval;
    if (pConfig && pConfig->GetValue("gameLabUpdateInterval", interval) && dbread::IsScalar(&interval))
        m_nUpdateInterval = dbread::Int(&interval, DEFAULT_UPDATE_INTERVAL);
}

bool CKtvPokerDBGameLabDataTable::SendRequest(const Key& key)
{
    // Section 0 with sub-category 0 stands for the available data, which brings the loyalty level,
    // and exists at level 0 only.
    if (key.m_nSection == 0 && key.m_nSubCategory == 0)
        return key.m_nLevel == 0 && CKtvPokerDBServerRequests::GetGameLabAvailableData();
    TKtvString<char> strCategory;
    return EncodeServerCategory(key.m_nSection, key.m_nSubCategory, strCategory) &&
           CKtvPokerDBServerRequests::GetGameLabSpecificData(strCategory, key.m_nLevel);
}

void CKtvPokerDBGameLabDataTable::RequestPageSpecificDataUpdate(int nSection, int nSubCategory, int nLevel)
{
    ReadIntervalOnce();
    Key key{nSection, nSubCategory, nLevel};
    {
        Lock lock(m_mutex);
        // A loyalty level of 0 means it isn't known yet, so any level from 1 up passes. Once it is
        // 3, level 3 is accepted and level 4 is ignored.
        const bool bPage = nLevel >= 1 && (m_nLoyaltyLevel == 0 || nLevel <= m_nLoyaltyLevel);
        if (!bPage && !(nSection == 0 && nSubCategory == 0 && nLevel == 0))
            return;
    }
    const int64_t nNow = CKtvPokerDBClock::Now();
    {
        Lock lock(m_mutex);
        const auto it = m_mapRequestLog.find(key);
        // With an interval of 60, a page requested at 1000 and again at 1020 isn't sent: it is
        // marked as owed, and the deferred call is armed for 1060.
        if (it != m_mapRequestLog.end() && nNow - static_cast<int64_t>(it->second.first) < m_nUpdateInterval) {
            it->second.second = true;
            ScheduleNextUpdate();
            return;
        }
    }
    // Sent outside the lock: the connection takes locks of its own.
    SendRequest(key);
    Lock lock(m_mutex);
    m_mapRequestLog[key] = LogEntry(static_cast<uint64_t>(nNow), false);
}

void CKtvPokerDBGameLabDataTable::ScheduleNextUpdate()
{
    // Checked and armed under the lock: two threads never arm two calls.
    Lock lock(m_mutex);
    if (m_spPendingCall)
        return;
    bool bPending = false;
    uint64_t ullOldest = 0;
    // One interval applies to all pages, so the oldest owed entry falls due first and sets the
    // delay.
    for (const auto& [key, entry] : m_mapRequestLog) {
        if (entry.second && (!bPending || entry.first < ullOldest)) {
            ullOldest = entry.first;
            bPending = true;
        }
    }
    if (!bPending)
        return;
    int64_t nDelay = m_nUpdateInterval + static_cast<int64_t>(ullOldest) - CKtvPokerDBClock::Now();
    // Never longer than one interval (a clock that went back), never negative.
    nDelay = std::clamp<int64_t>(nDelay, 0, std::max<int64_t>(m_nUpdateInterval, 0));
    CKtvLifeToken::Weak life = m_life.GetWeak();
    m_spPendingCall = CKtvPokerDBScheduler::DelayCall(
        [this, life](const CKtvVariant&) { life.RunIfAlive([this] { OnDeferredCall(); }); }, nDelay * 1000);
}

void CKtvPokerDBGameLabDataTable::OnDeferredCall()
{
    Lock lock(m_mutex);
    // Emptied before anything else, or ScheduleNextUpdate at the end would find a call still
    // pending and arm none.
    std::shared_ptr<libzarn::IAnimateable> spDone = std::move(m_spPendingCall);
    m_spPendingCall.reset();
    const int64_t nNow = CKtvPokerDBClock::Now();
    for (auto& [key, entry] : m_mapRequestLog) {
        // Owed pages that aren't due yet keep their mark. With entries from 1000 and 1030 and a
        // call at 1060, the first is sent and the second waits for a new call 30 seconds later.
        if (!entry.second || nNow - static_cast<int64_t>(entry.first) < m_nUpdateInterval)
            continue;
        SendRequest(key);
        entry = LogEntry(static_cast<uint64_t>(nNow), false);
    }
    ScheduleNextUpdate();
}

bool CKtvPokerDBGameLabDataTable::HasPendingCall()
{
    Lock lock(m_mutex);
    return m_spPendingCall != nullptr;
}

void CKtvPokerDBGameLabDataTable::Update(const CKtvVariant& payload, const char* pszServerId)
{
    if (!dbread::IsMap(&payload) || !pszServerId || !*pszServerId)
        return;
    const std::string_view serverId(pszServerId);
    if (serverId == "labgetavailabledata") {
        const CKtvVariant* pLevel = dbread::Find(payload, "loyaltyLevel");
        if (!dbread::IsScalar(pLevel))
            return;
        const int32_t nLevel = dbread::Int(pLevel);
        Lock lock(m_mutex);
        // A repeated level is not announced again.
        if (nLevel == m_nLoyaltyLevel)
            return;
        m_nLoyaltyLevel = nLevel;
        CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_GAME_LAB_LOYALTY_LEVEL_CHANGED, CKtvVariant(nLevel));
        return;
    }
    if (serverId != "labgetdata")
        return;
    const CKtvVariant* pLevel = dbread::Find(payload, "level");
    const CKtvVariant* pCategory = dbread::Find(payload, "dataCategory");
    std::shared_ptr<CKtvVariant> spData = payload.GetPtrFromMap("data");
    int nSection = 0;
    int nSubCategory = 0;
    if (!dbread::IsScalar(pLevel) || !dbread::IsScalar(pCategory) || !spData ||
        !DecodeServerCategory(pCategory->ToString(), nSection, nSubCategory))
        return;
    {
        Lock lock(m_mutex);
        m_mapPages[Key{nSection, nSubCategory, dbread::Int(pLevel)}] = spData;
    }
    // The message doesn't say which page arrived, so a listener has to fetch its own page again.
    CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_GAME_LAB_PAGE_DATA_UPDATED);
}

void CKtvPokerDBGameLabDataTable::Reset()
{
    // First: a deferred call already running finishes, and none of this login runs afterwards.
    m_life.Renew();
    std::shared_ptr<libzarn::IAnimateable> spCancelled;
    // Taken only after Renew: a running deferred call needs this mutex to finish, so waiting for
    // it with the mutex held would hang.
    Lock lock(m_mutex);
    m_nLoyaltyLevel = 0;
    m_mapPages.clear();
    m_mapRequestLog.clear();
    spCancelled = std::move(m_spPendingCall);
    m_spPendingCall.reset();
}

} // namespace ktvpokerlib
