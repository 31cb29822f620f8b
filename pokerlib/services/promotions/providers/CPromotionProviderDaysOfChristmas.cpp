/*
 * Changes only the progress of the missions campaign base: the constructor looks up the missions
 * table, and the progress query uses it to test the campaign's active mission.
 */
#include "pokerlib/services/promotions/providers/CPromotionProviderDaysOfChristmas.h"

#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsCampaignsTable.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBMissionsTable.h"
#include "pokerlib/services/promotions/providers/MissionStepRules.h"

namespace ktvpokerlib {

CPromotionProviderDaysOfChristmas::CPromotionProviderDaysOfChristmas()
    : m_pMissionsTable(static_cast<IKtvPokerDBMissionsTable*>(FindAppTable(IKtvPokerDBMissionsTable::IID)))
{
}

int64_t CPromotionProviderDaysOfChristmas::GetPromotionProviderItemProgressData()
{
    IKtvPokerDBMissionsCampaignsTable* pCampaigns = CampaignsTable();
    // Without a campaigns table there is no active mission to test, so the base answers.
    if (pCampaigns && IsMissionOpen(m_pMissionsTable, pCampaigns->GetActiveMissionId(ProviderId())))
        return missionsteps::PackProgress(0, 1);
    return CPromotionProviderMissionsCampaignsBase::GetPromotionProviderItemProgressData();
}

} // namespace ktvpokerlib
