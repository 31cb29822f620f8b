/*
 * Adds three things to the missions campaign base: a cached campaign record, a monetary flag for
 * the player's market and an icon from the active theme. The record is read on first use,
 * refreshed by campaign notifications and dropped on stop. The flag is worked out once per start
 * and only read afterwards. The mission getters skip the cache and ask the tables each time.
 */
#include "pokerlib/services/promotions/providers/CPromotionProviderDaysOfPromo.h"

#include <cstring>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/MissionStepRules.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"

namespace ktvpokerlib {

CPromotionProviderDaysOfPromo::CPromotionProviderDaysOfPromo()
    : m_pMissionsTable(static_cast<IKtvPokerDBMissionsTable*>(FindAppTable(IKtvPokerDBMissionsTable::IID)))
{
    void* pService = nullptr;
    // The theme service is optional: without it the pointer keeps its initial value and the icon
    // comes from the base.
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvAppGlobalThemeService::IID, &pService))
        m_pThemeService = static_cast<IKtvAppGlobalThemeService*>(pService);
}

bool CPromotionProviderDaysOfPromo::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IPromotionProviderDaysOfPromo::IID) == 0) {
        *ppOut = static_cast<IPromotionProviderDaysOfPromo*>(this);
        return true;
    }
    return CPromotionProviderMissionsCampaignsBase::QueryInterface(pszIID, ppOut);
}

int CPromotionProviderDaysOfPromo::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    // The base sees each message first, and its result is returned whatever happens below.
    const int nResult = CPromotionProviderMissionsCampaignsBase::OnMessage(pSender, nId, data);
    if (!pSender && nId == IKtvPokerDBMissionsCampaignsTable::ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGNS_NOTIFICATION &&
        dbread::IsMap(&data)) {
        // The notification is a map keyed by provider id. Only an entry for this campaign with
        // "updated" set to a true boolean reloads the record; news of other campaigns is ignored.
        const CKtvVariant* pEntry = dbread::Find(data, ProviderId().c_str());
        const CKtvVariant* pUpdated = dbread::IsMap(pEntry) ? dbread::Find(*pEntry, "updated") : nullptr;
        if (pUpdated && pUpdated->GetType() == CKtvVariant::Type::BOOL && pUpdated->AsBool())
            RefreshCachedRecord();
    }
    return nResult;
}

bool CPromotionProviderDaysOfPromo::StartPromotionProvider()
{
    if (!CPromotionProviderMissionsCampaignsBase::StartPromotionProvider())
        return false;
    // The only place that works out the flag, so a change of market or of the eligibility record
    // shows after the next start.
    ReadMonetaryFlag();
    return true;
}

void CPromotionProviderDaysOfPromo::ReadMonetaryFlag()
{
    IPromotionsHelperService* pService = PromotionsService();
    bool bMonetary = !pService || pService->IsJurisdicitonMonetary(TKtvString<char>());
    auto* pToken = static_cast<IKtvPokerTokenData*>(FindAppTable(IKtvPokerTokenData::IID));
    const TKtvString<char> strJurisdiction = pToken ? pToken->GetJurisdiction() : TKtvString<char>();
    const CKtvVariant* pRecord =
        EligibilityTable() ? EligibilityTable()->GetPromotionOriginalRecordPointer(ProviderId()) : nullptr;
    const CKtvVariant* pMarkets = dbread::IsMap(pRecord) ? dbread::Find(*pRecord, "nonMonetaryMarketsList") : nullptr;
    // A market list in the eligibility record overrides the service's answer in both directions.
    // With the list A, B a player in B is non-monetary, and one in C is monetary even if the
    // service said otherwise. Without a jurisdiction or a filled list the service's answer stands.
    if (!strJurisdiction.empty() && dbread::VectorSize(pMarkets) > 0) {
        bMonetary = true;
        for (const auto& spMarket : pMarkets->AsVector()) {
            if (spMarket && spMarket->GetType() == CKtvVariant::Type::STRING && spMarket->AsString() == strJurisdiction)
                bMonetary = false;
        }
    }
    m_bMonetary.store(bMonetary);
}

bool CPromotionProviderDaysOfPromo::StopPromotionProvider()
{
    {
        std::lock_guard lock(m_mutexCache);
        m_cachedRecord = IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData();
    }
    // A stopped provider reports monetary until the next start works it out again.
    m_bMonetary.store(true);
    return CPromotionProviderMissionsCampaignsBase::StopPromotionProvider();
}

bool CPromotionProviderDaysOfPromo::GetProviderItemsList(std::vector<IPromotionProviderItem*>& vecItems)
{
    vecItems.push_back(static_cast<IPromotionProviderItem*>(this));
    return true;
}

bool CPromotionProviderDaysOfPromo::GetPromotionProviderItemIconId(TKtvString<char>& strIconId)
{
    CKtvVariant* pIcons = nullptr;
    // A string icon from the theme wins; a missing service, property or entry falls through to the
    // base's icon.
    if (m_pThemeService && m_pThemeService->GetActiveThemeCustomProperty("promoProviderIcons", pIcons) &&
        dbread::IsMap(pIcons)) {
        if (const CKtvVariant* pIcon = dbread::Find(*pIcons, "daysOfPromoCPIcon");
            pIcon && pIcon->GetType() == CKtvVariant::Type::STRING) {
            strIconId = pIcon->AsString();
            return true;
        }
    }
    return CPromotionProviderMissionsCampaignsBase::GetPromotionProviderItemIconId(strIconId);
}

// Reads the table before taking the cache lock, so the lock covers only the assignment. Without a
// table an empty record is stored, which CachedRecord treats as not loaded.
void CPromotionProviderDaysOfPromo::RefreshCachedRecord()
{
    IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData record;
    if (CampaignsTable())
        CampaignsTable()->GetCampaignData(ProviderId(), record);
    std::lock_guard lock(m_mutexCache);
    m_cachedRecord = record;
}

IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData CPromotionProviderDaysOfPromo::CachedRecord()
{
    {
        std::lock_guard lock(m_mutexCache);
        // A null campaign means nothing is cached yet. If the table has no such campaign either,
        // each call reads it again.
        if (m_cachedRecord.m_spCampaign)
            return m_cachedRecord;
    }
    // The first lock has to be released by now, because the refresh takes the same mutex. Another
    // thread may change the cache before it is locked again; the caller gets the record held at
    // that moment.
    RefreshCachedRecord();
    std::lock_guard lock(m_mutexCache);
    return m_cachedRecord;
}

int64_t CPromotionProviderDaysOfPromo::GetPromotionProviderItemProgressData()
{
    // An open mission counts as one step not yet done, so it shows 0 of 1; otherwise the base
    // works out the progress.
    if (IsMissionOpen(m_pMissionsTable, GetActiveMissionId()))
        return missionsteps::PackProgress(0, 1);
    return CPromotionProviderMissionsCampaignsBase::GetPromotionProviderItemProgressData();
}

bool CPromotionProviderDaysOfPromo::IsJurisdictionMonetary() { return m_bMonetary.load(); }

std::shared_ptr<const CKtvVariant> CPromotionProviderDaysOfPromo::GetCampaignDataRecord()
{
    // The shared pointer keeps the campaign alive for the caller even after a refresh or stop
    // replaces the cached record.
    return CachedRecord().m_spCampaign;
}

// 0 stands for no active mission, also when there is no campaigns table.
int32_t CPromotionProviderDaysOfPromo::GetActiveMissionId()
{
    return CampaignsTable() ? CampaignsTable()->GetActiveMissionId(ProviderId()) : 0;
}

int32_t CPromotionProviderDaysOfPromo::GetCompletedMissionsCount()
{
    return CampaignsTable() ? static_cast<int32_t>(CampaignsTable()->GetCompletedMissionsCount(ProviderId())) : 0;
}

// Gives the progress of the first step in the first phase that is not completed. When the mission,
// the phase or the step is missing it returns an empty variant and not null, so callers can
// dereference the result.
std::shared_ptr<CKtvVariant> CPromotionProviderDaysOfPromo::GetActiveMissionPhaseStepProgressRecord()
{
    const int32_t nMission = GetActiveMissionId();
    const IKtvPokerDBMissionsTable::RecordPtr spRecord =
        m_pMissionsTable && nMission > 0 ? m_pMissionsTable->GetMissionRecordById(static_cast<uint32_t>(nMission))
                                         : nullptr;
    SKtvPokerMissionPhaseRecord phase;
    if (spRecord && spRecord->GetPhase(spRecord->GetFirstNotCompletedPhaseNo(), phase) &&
        !phase.m_vecStepProgress.empty() && phase.m_vecStepProgress.front())
        return phase.m_vecStepProgress.front();
    return std::make_shared<CKtvVariant>();
}

uint64_t CPromotionProviderDaysOfPromo::GetCampaignEndTime() { return CachedRecord().m_ullEnd; }

} // namespace ktvpokerlib
