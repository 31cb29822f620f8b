// The promotions service's creators of the missions, missions-campaign, leaderboards and bingo providers.

#include "pokerlib/services/promotions/CPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderLeaderboards.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderMissions.h"
#include "pokerlib/services/promotions/providers/bingo/CPromotionProviderBingo.h"

namespace ktvpokerlib {

IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderMissions()
{
    return new CPromotionProviderMissions();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderLeaderboard()
{
    return new CPromotionProviderLeaderboards();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderDaysOfChristmas() { return nullptr; }
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderDaysOfPromo() { return nullptr; }
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderTeamCollector() { return nullptr; }
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderBingoPromo()
{
    return new CPromotionProviderBingo();
}

} // namespace ktvpokerlib
