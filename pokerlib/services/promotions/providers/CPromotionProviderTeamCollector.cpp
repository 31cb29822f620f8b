/*
 * Turns the mission id found in the token into the campaign's native id, title, active state and
 * progress. Initialization stores the title prefix and the missions table and starting then reads
 * the token, so a start without a successful initialization is refused. The id is atomic and is
 * loaded once per query, while the title texts share a mutex. An id of 0 stands for no mission.
 */
#include "pokerlib/services/promotions/providers/CPromotionProviderTeamCollector.h"

#include <cstring>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/services/promotions/providers/MissionStepRules.h"

namespace ktvpokerlib {

bool CPromotionProviderTeamCollector::InitializePromotionProvider(const CKtvVariant& definition)
{
    if (!CPromotionProviderMissionsCampaignsBase::InitializePromotionProvider(definition))
        return false;
    {
        std::lock_guard lock(m_mutexTitle);
        m_strTitlePrefix = dbread::String(dbread::Find(definition, "langIdPromoTitlePrefix"));
    }
    m_pMissionsTable = static_cast<IKtvPokerDBMissionsTable*>(FindAppTable(IKtvPokerDBMissionsTable::IID));
    return m_pMissionsTable != nullptr;
}

// The first key that begins with the provider id decides and later matches are not looked at. A
// token that is absent, holds no map or has no such key is not a failure: the id stays as it was,
// which is 0 on a first start.
bool CPromotionProviderTeamCollector::ReadMissionFromToken()
{
    auto* pToken = static_cast<IKtvPokerTokenData*>(FindAppTable(IKtvPokerTokenData::IID));
    const CKtvVariant missions = pToken ? pToken->GetSpecialMissions() : CKtvVariant();
    if (!dbread::IsMap(&missions))
        return true;
    const TKtvString<char> strId = ProviderId();
    for (const auto& [strKey, spValue] : missions.AsMap()) {
        // Only the length of the provider id is compared, so an id "abc" also matches a key
        // "abc_2".
        if (std::strncmp(strKey.c_str(), strId.c_str(), strId.size()) != 0)
            continue;
        const CKtvVariant* pValue = spValue.get();
        if (dbread::IsVector(pValue)) {
            // An empty list keeps the mission known from before.
            if (dbread::VectorSize(pValue) > 0)
                m_uMissionId.store(dbread::UInt(dbread::At(*pValue, 0)));
        } else {
            m_uMissionId.store(dbread::UInt(pValue));
        }
        // Read back because an empty list stored nothing: with 7 known from before, 7 goes on into
        // the label, and with nothing known the 0 makes the start fail.
        const uint32_t uMission = m_uMissionId.load();
        if (uMission == 0)
            return false;
        std::lock_guard lock(m_mutexTitle);
        // Without a prefix the configured title stays (a label of the bare id would name no text).
        m_strTitleLabel = m_strTitlePrefix.empty() ? TKtvString<char>()
                                                   : m_strTitlePrefix + TKtvString<char>(std::to_string(uMission).c_str());
        return true;
    }
    return true;
}

bool CPromotionProviderTeamCollector::StartPromotionProvider()
{
    // The token is read first, so a mission id of 0 ends the start before the base class has
    // started anything.
    if (!m_pMissionsTable || !ReadMissionFromToken())
        return false;
    return CPromotionProviderMissionsCampaignsBase::StartPromotionProvider();
}

bool CPromotionProviderTeamCollector::IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter)
{
    // One load serves both the zero test and the lookup, so a token read in between cannot change
    // the id halfway.
    const uint32_t uMission = m_uMissionId.load();
    if (!m_pMissionsTable || uMission == 0)
        return false;
    // Eligibility can only narrow the answer: without a filter or an eligibility table, the
    // missions table alone decides.
    if (pFilter && EligibilityTable() &&
        !EligibilityTable()->IsPromotionActive(ProviderId(), static_cast<ePokerTableTypes>(pFilter->m_nTableType),
                                               pFilter->m_nGameId))
        return false;
    return m_pMissionsTable->GetMissionRecordById(uMission) != nullptr;
}

bool CPromotionProviderTeamCollector::GetPromotionProviderItemNativeId(TKtvString<char>& strId)
{
    const uint32_t uMission = m_uMissionId.load();
    if (uMission == 0)
        return false;
    strId = std::to_string(uMission).c_str();
    return true;
}

bool CPromotionProviderTeamCollector::GetPromotionProviderItemTitle(TKtvString<char>& strTitle)
{
    // The label is copied out so that the mutex is not held during the base call or the
    // localization.
    TKtvString<char> strLabel;
    {
        std::lock_guard lock(m_mutexTitle);
        strLabel = m_strTitleLabel;
    }
    if (strLabel.empty())
        return CPromotionProviderMissionsCampaignsBase::GetPromotionProviderItemTitle(strTitle);
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    const libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    // Without a localizer the title comes back empty, yet the result is still true because a label
    // is set.
    strTitle = pLocalizer ? pLocalizer->GetText(strLabel, false) : TKtvString<char>();
    return true;
}

int64_t CPromotionProviderTeamCollector::GetPromotionProviderItemProgressData()
{
    const IKtvPokerDBMissionsTable::RecordPtr spRecord =
        m_pMissionsTable ? m_pMissionsTable->GetMissionRecordById(m_uMissionId.load()) : nullptr;
    if (!spRecord)
        return -1;
    // Phase numbers count from 1, so the phases before the open one are complete: 5 phases with
    // phase 3 open pack as 2 of 5, and an open number of 0 packs as 5 of 5.
    const int32_t nTotal = spRecord->GetPhaseCount();
    const int32_t nOpen = spRecord->GetFirstNotCompletedPhaseNo();
    // No open phase left: every phase is done.
    return missionsteps::PackProgress(nOpen > 0 ? nOpen - 1 : nTotal, nTotal);
}

} // namespace ktvpokerlib
