/*
 * Decides whether a campaign runs for a player by asking the promotion rules table of the given
 * database. Both the jurisdiction and the country must pass, and the campaign's start and end come
 * from the same rules. Nothing is kept between calls.
 */
#include "pokerlib/db/tables/achievements/CKtvPokerCampaignEligibility.h"

#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"

namespace ktvpokerlib {

CKtvPokerCampaignEligibility::SResult CKtvPokerCampaignEligibility::LookUp(IKtvPokerAppDB* pDatabase,
                                                                         const TKtvString<char>& strCampaignId,
                                                                         const TKtvString<char>& strJurisdiction,
                                                                         const TKtvString<char>& strCountry)
{
    auto* pRules = pDatabase ? QueryAppDBTable<IKtvPokerPromoEligibilityTable>(*pDatabase) : nullptr;
    if (!pRules)
        return {}; // without rules the campaign runs everywhere, with no times of its own
    SResult result;
    result.m_bEligible = pRules->IsPromotionActiveByJurisdiction(strCampaignId, strJurisdiction) &&
                         pRules->IsPromotionActiveByCountry(strCampaignId, strCountry);
    // The times are read for an ineligible campaign too, so test m_bEligible and don't infer it
    // from them.
    result.m_ullStart = pRules->GetPromotionStartTime(strCampaignId);
    result.m_ullEnd = pRules->GetPromotionFinishTime(strCampaignId);
    return result;
}

} // namespace ktvpokerlib
