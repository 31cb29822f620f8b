#include "pokerlib/db/tables/CKtvPokerCampaignEligibility.h"

namespace ktvpokerlib {

CKtvPokerCampaignEligibility::SResult CKtvPokerCampaignEligibility::LookUp(IKtvPokerAppDB* pDatabase,
                                                                         const TKtvString<char>& strCampaignId,
                                                                         const TKtvString<char>& strJurisdiction,
                                                                         const TKtvString<char>& strCountry)
{
    // The promotion eligibility table is not part of the library yet: every campaign runs, with no times of its
    // own. Once it is, this asks it (IsPromotionActiveByJurisdiction, IsPromotionActiveByCountry,
    // GetPromotionStartTime, GetPromotionFinishTime) through QueryAppDBTable on the database.
    (void)pDatabase;
    (void)strCampaignId;
    (void)strJurisdiction;
    (void)strCountry;
    return {};
}

} // namespace ktvpokerlib
