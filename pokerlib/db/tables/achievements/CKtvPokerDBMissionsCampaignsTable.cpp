/*
 * Stores mission campaigns by id, admits new ones by an eligibility check and announces what it
 * stores. Update judges and dates a campaign on its first arrival through StoreNew; later arrivals
 * replace its content alone. Queries go through FindRecord, which copies the record under the
 * lock, and then walk the campaign's missions without it. When a new campaign arrives before the
 * missions table has a campaign mission, a flag is left for RefreshByMissionsUpdate, which
 * announces again once that mission exists.
 */
#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsCampaignsTable.h"

#include <utility>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/CKtvPokerDBClock.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

// Falls back to the shared empty vector, so callers can loop over an absent or wrongly typed value
// without a check of their own. It returns a reference, so the value must outlive the loop.
const CKtvVariant::VariantVector& ArrayOf(const CKtvVariant* pValue)
{
    return dbread::IsVector(pValue) ? pValue->AsVector() : CKtvVariant::ms_vecEmpty;
}

const CKtvVariant::VariantVector& MissionsOf(const CKtvVariant& campaign)
{
    return ArrayOf(dbread::Find(campaign, "missions"));
}

// A non-empty "steps" whose every step has element 1 true.
bool IsMissionCompleted(const CKtvVariant& mission)
{
    const CKtvVariant::VariantVector& vecSteps = ArrayOf(dbread::Find(mission, "steps"));
    if (vecSteps.empty())
        return false;
    for (const std::shared_ptr<CKtvVariant>& spStep : vecSteps) {
        // A null step counts as not completed, and one unfinished step settles the answer: with
        // steps [7, true] and [8, false] the second returns false.
        if (!spStep || !dbread::Bool(dbread::At(*spStep, 1)))
            return false;
    }
    return true;
}

} // namespace

void CKtvPokerDBMissionsCampaignsTable::SetEligibilityLookup(CKtvPokerCampaignEligibility::Lookup fnLookup)
{
    Lock lock(m_mutex);
    m_fnEligibility = std::move(fnLookup);
}

// The flag is set only once a database was there, so an earlier call is simply repeated for the
// next new campaign. After that the pointers are kept, null ones included, and Reset leaves them
// alone; hence the null checks where they are used.
void CKtvPokerDBMissionsCampaignsTable::LookUpTables()
{
    if (m_bLookedUp)
        return;
    std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    if (!spDatabase)
        return;
    m_pMissions = QueryAppDBTable<IKtvPokerDBMissionsTable>(*spDatabase);
    m_pTokenData = QueryAppDBTable<IKtvPokerTokenData>(*spDatabase);
    m_bLookedUp = true;
}

void CKtvPokerDBMissionsCampaignsTable::Update(const CKtvVariant& payload)
{
    // It calls into the missions table and the token data: the owner calls it on the database's thread only.
    if (!dbread::IsMap(&payload))
        return;
    // The payload is merged in: stored campaigns it doesn't mention stay, and an entry without
    // missions is skipped, leaving a stored campaign of that id as it was.
    for (const auto& [strId, spCampaign] : payload.AsMap()) {
        if (!dbread::IsMap(spCampaign.get()) || MissionsOf(*spCampaign).empty())
            continue;
        // A copy of its own: the message is shared with the other tables it was routed to.
        auto spCopy = std::make_shared<const CKtvVariant>(CKtvVariant().CopyFrom(*spCampaign));
        // Taken anew for each campaign and released between them, so a reader on another thread
        // may see the first campaigns of a payload before the rest.
        Lock lock(m_mutex);
        const auto it = m_mapCampaigns.find(strId);
        // A known campaign gets new content only. Its priority, start and end stay as StoreNew set
        // them, and eligibility is not asked again until Reset has emptied the map.
        if (it != m_mapCampaigns.end()) {
            it->second.m_spCampaign = std::move(spCopy);
            BroadcastNotificationMessage(strId, true);
            continue;
        }
        LookUpTables();
        const TKtvString<char> strJurisdiction = m_pTokenData ? m_pTokenData->GetJurisdiction() : TKtvString<char>();
        const TKtvString<char> strCountry = m_pTokenData ? m_pTokenData->GetCountry() : TKtvString<char>();
        CKtvPokerCampaignEligibility::SResult eligibility;
        if (m_fnEligibility) {
            eligibility = m_fnEligibility(strId, strJurisdiction, strCountry);
        } else {
            std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
            eligibility = CKtvPokerCampaignEligibility::LookUp(spDatabase.get(), strId, strJurisdiction, strCountry);
        }
        // A refused campaign leaves no trace, so it is judged afresh whenever a later payload
        // carries it.
        if (!eligibility.m_bEligible)
            continue;
        m_mapCampaigns[strId] = StoreNew(strId, spCopy, eligibility);
        // Without a campaign mission to show, the message below may come too early for listeners;
        // the flag makes RefreshByMissionsUpdate send another.
        if (!m_pMissions || !m_pMissions->GetMissionByType(CAMPAIGN_MISSION_TYPE, nullptr))
            m_bPendingRefresh = true;
        BroadcastNotificationMessage(strId, false);
    }
}

CKtvPokerDBMissionsCampaignsTable::SMissionCampaignData CKtvPokerDBMissionsCampaignsTable::StoreNew(
    const TKtvString<char>& strId, const std::shared_ptr<const CKtvVariant>& spCampaign,
    const CKtvPokerCampaignEligibility::SResult& eligibility)
{
    SMissionCampaignData data;
    data.m_spCampaign = spCampaign;
    data.m_ullStart = eligibility.m_ullStart;
    data.m_ullEnd = eligibility.m_ullEnd;
    if (m_pTokenData) {
        CKtvVariant priorities;
        if (m_pTokenData->GetParameter("promopriority", priorities)) {
            // A missing or non-scalar entry leaves the priority the new record started with.
            if (const CKtvVariant* pPriority = dbread::Find(priorities, strId.c_str()); dbread::IsScalar(pPriority))
                data.m_nPriority = dbread::Int(pPriority, DEFAULT_PRIORITY);
        }
    }
    // One missing time is enough to widen both. With rule times 100 and 0 and missions 50 to 200
    // and 120 to 300, the start drops to 50 and the end rises to 200, then 300. Two non-zero rule
    // times are kept untouched.
    if (data.m_ullStart == 0 || data.m_ullEnd == 0) {
        // The earliest start and the latest end of the missions, the rules' own times included.
        for (const std::shared_ptr<CKtvVariant>& spMission : MissionsOf(*spCampaign)) {
            if (!spMission)
                continue;
            const uint64_t ullStart = dbread::UInt64(dbread::Find(*spMission, "start"));
            const uint64_t ullEnd = dbread::UInt64(dbread::Find(*spMission, "end"));
            // Zero means no time here: a mission without a start can't pull the start down to 0,
            // and a campaign start of 0 takes the first real one.
            if (ullStart != 0 && (data.m_ullStart == 0 || ullStart < data.m_ullStart))
                data.m_ullStart = ullStart;
            if (ullEnd != 0 && ullEnd > data.m_ullEnd)
                data.m_ullEnd = ullEnd;
        }
    }
    return data;
}

void CKtvPokerDBMissionsCampaignsTable::Reset()
{
    // Declared before the lock, so it is destroyed after the lock is released and the old records
    // are freed without blocking readers.
    std::map<TKtvString<char>, SMissionCampaignData> mapOld;
    Lock lock(m_mutex);
    mapOld.swap(m_mapCampaigns);
    m_bPendingRefresh = false;
}

void CKtvPokerDBMissionsCampaignsTable::RefreshByMissionsUpdate()
{
    Lock lock(m_mutex);
    if (!m_bPendingRefresh || m_mapCampaigns.empty() || !m_pMissions)
        return;
    if (!m_pMissions->GetMissionByType(CAMPAIGN_MISSION_TYPE, nullptr))
        return;
    // Cleared before the message, so the refresh is sent once. It carries one id, the first in key
    // order, however many campaigns were waiting.
    m_bPendingRefresh = false;
    BroadcastNotificationMessage(m_mapCampaigns.begin()->first, false);
}

bool CKtvPokerDBMissionsCampaignsTable::IsRefreshPending()
{
    Lock lock(m_mutex);
    return m_bPendingRefresh;
}

// The payload maps the id to a small state map: for "c1" and true it is {"c1": {"updated": true}}.
// False marks a new campaign or the later refresh.
void CKtvPokerDBMissionsCampaignsTable::BroadcastNotificationMessage(const TKtvString<char>& strId, bool bUpdated)
{
    CKtvVariant state;
    state.AddToMap("updated", bUpdated);
    CKtvVariant payload;
    payload.AddToMap(strId.c_str(), std::move(state));
    CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGNS_NOTIFICATION, payload);
}

bool CKtvPokerDBMissionsCampaignsTable::FindRecord(const TKtvString<char>& strId, SMissionCampaignData& out)
{
    if (strId.empty())
        return false;
    Lock lock(m_mutex);
    const auto it = m_mapCampaigns.find(strId);
    if (it == m_mapCampaigns.end())
        return false;
    // The copy shares ownership of the campaign map, so the caller can go on reading it after
    // Update has put another in its place.
    out = it->second;
    return true;
}

int32_t CKtvPokerDBMissionsCampaignsTable::GetCampaignPromoPriority(const TKtvString<char>& strId)
{
    SMissionCampaignData data;
    // An id that isn't stored gets a value of its own, separate from the default of a stored
    // campaign without a configured priority.
    return FindRecord(strId, data) ? data.m_nPriority : UNKNOWN_CAMPAIGN_PRIORITY;
}

bool CKtvPokerDBMissionsCampaignsTable::GetCampaignData(const TKtvString<char>& strId, SMissionCampaignData& out)
{
    return FindRecord(strId, out);
}

uint32_t CKtvPokerDBMissionsCampaignsTable::GetCompletedMissionsCount(const TKtvString<char>& strId)
{
    SMissionCampaignData data;
    if (!FindRecord(strId, data) || !data.m_spCampaign)
        return 0;
    uint32_t uCount = 0;
    for (const std::shared_ptr<CKtvVariant>& spMission : MissionsOf(*data.m_spCampaign)) {
        if (spMission && IsMissionCompleted(*spMission))
            ++uCount;
    }
    return uCount;
}

// Prefers the missions table's current campaign mission if this campaign contains it, else takes
// the first mission whose time window holds now; 0 when neither is found.
int32_t CKtvPokerDBMissionsCampaignsTable::GetActiveMissionId(const TKtvString<char>& strId)
{
    SMissionCampaignData data;
    if (!FindRecord(strId, data) || !data.m_spCampaign)
        return 0;
    IKtvPokerDBMissionsTable* pMissions = nullptr;
    {
        // Only the pointer is read under the lock; the missions table is then asked without
        // holding it.
        Lock lock(m_mutex);
        pMissions = m_pMissions;
    }
    int64_t nCurrentId = 0;
    if (pMissions) {
        if (IKtvPokerDBMissionsTable::RecordPtr spMission = pMissions->GetMissionByType(CAMPAIGN_MISSION_TYPE, nullptr))
            nCurrentId = spMission->GetId();
    }
    const int64_t nNow = CKtvPokerDBClock::Now();
    int32_t nWindowMatch = 0;
    bool bWindowFound = false;
    for (const std::shared_ptr<CKtvVariant>& spMission : MissionsOf(*data.m_spCampaign)) {
        if (!spMission)
            continue;
        const CKtvVariant* pId = dbread::Find(*spMission, "missionid");
        // Tested for each mission even after a window match, because the current mission may come
        // later: if 11 matches by time and 12 is current, the result is 12.
        if (nCurrentId > 0 && dbread::IsScalar(pId) && dbread::Int(pId) == nCurrentId)
            return static_cast<int32_t>(nCurrentId);
        if (bWindowFound || !dbread::IsScalar(pId))
            continue;
        const CKtvVariant* pStart = dbread::Find(*spMission, "start");
        const CKtvVariant* pEnd = dbread::Find(*spMission, "end");
        if (!dbread::IsScalar(pStart) || !dbread::IsScalar(pEnd))
            continue;
        const uint64_t ullStart = dbread::UInt64(pStart);
        const uint64_t ullEnd = dbread::UInt64(pEnd);
        // A negative clock value becomes 0; a plain cast would wrap it to a huge time past the
        // real windows.
        const uint64_t ullNow = nNow < 0 ? 0 : static_cast<uint64_t>(nNow);
        // The end is exclusive: for 100 to 200, 199 is inside and 200 is not, so a mission
        // starting at 200 takes over without overlap.
        if (ullStart <= ullNow && ullNow < ullEnd) {
            nWindowMatch = dbread::Int(pId);
            bWindowFound = true;
        }
    }
    return nWindowMatch;
}

} // namespace ktvpokerlib
