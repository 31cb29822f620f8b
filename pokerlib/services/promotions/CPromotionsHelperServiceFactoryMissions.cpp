// The promotions service's creators of the missions, missions-campaign, leaderboards and bingo providers.

#include "pokerlib/services/promotions/CPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderDaysOfChristmas.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderDaysOfPromo.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderLeaderboards.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderMissions.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderTeamCollector.h"
#include "pokerlib/services/promotions/providers/bingo/CPromotionProviderBingo.h"

namespace ktvpokerlib {

// Each method here allocates a new provider with its default constructor and returns it through
// the IPromotionProvider interface. Nothing in these bodies stores, registers or reuses the
// object, so the caller receives the one pointer to it and two calls give two independent
// providers. A failed allocation throws and does not return null. The concrete class is named only
// inside the body, so a provider can be exchanged by changing its return line as long as the new
// class implements the interface.
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderMissions()
{
    return new CPromotionProviderMissions();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderLeaderboard()
{
    return new CPromotionProviderLeaderboards();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderDaysOfChristmas()
{
    return new CPromotionProviderDaysOfChristmas();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderDaysOfPromo()
{
    return new CPromotionProviderDaysOfPromo();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderTeamCollector()
{
    return new CPromotionProviderTeamCollector();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderBingoPromo()
{
    return new CPromotionProviderBingo();
}

} // namespace ktvpokerlib
