// The promotions service's provider factory: one creator per provider id. Providers of kinds this library does
// not build yet have creators that give none, so their definitions are skipped like unknown ids.

#include "pokerlib/services/promotions/CPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderFrenchCup.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderHighHandPromo.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderPrizeDropPromo.h"
#include "pokerlib/services/promotions/providers/CVirtualPromoPromotionProviderBase.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderSportsPredictor.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderBonusTime.h"
// The promo games, launch promotion and boost providers.
#include "pokerlib/services/promotions/providers/CPromotionProviderTokensTiersPromoGames.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderZentrixPromo.h"
#include "pokerlib/services/promotions/providers/zentboost/CPromotionProviderZentBoost.h"
#include "pokerlib/services/promotions/providers/dailyspecials/CDailySpecialsPromotionProvider.h"

namespace ktvpokerlib {

// Fills m_mapFactory, which CreatePromotionProvider searches with the "id" of a definition. A new
// provider kind needs an entry here as well as its creator method; otherwise its id falls through
// to the "virtual" flag or the unknown-id hook.
void CPromotionsHelperService::FillFactory()
{
    using Self = CPromotionsHelperService;
    // Two ids may share a creator, as the two daysOfChristmas entries do; each still gets its own
    // provider instance. The generic virtual provider has no entry because it is chosen by the
    // definition's flag, not by id.
    const std::pair<const char*, IPromotionProvider* (Self::*)()> aCreators[] = {
        {"missions", &Self::CreatePromotionProviderMissions},
        {"leaderboard", &Self::CreatePromotionProviderLeaderboard},
        {"zentrixpromo", &Self::CreatePromotionProviderZentrixPromo},
        {"besthands", &Self::CreatePromotionProviderBestHandsPromo},
        {"prizedrop", &Self::CreatePromotionProviderPrizeDropPromo},
        {"promogames", &Self::CreatePromotionProviderPromoGames},
        {"daysOfChristmas", &Self::CreatePromotionProviderDaysOfChristmas},
        {"daysOfChristmasFr", &Self::CreatePromotionProviderDaysOfChristmas},
        {"daysofpromo", &Self::CreatePromotionProviderDaysOfPromo},
        {"teamcollector", &Self::CreatePromotionProviderTeamCollector},
        {"zentboost", &Self::CreatePromotionProviderZentBoost},
        {"frenchcup", &Self::CreatePromotionProviderFrenchCup},
        {"dailyspecials", &Self::CreatePromotionProviderDailySpecials},
        {"bingopromo", &Self::CreatePromotionProviderBingoPromo},
        {"sportspredictor", &Self::CreatePromotionProviderSportsPredictorPromo},
        {"bonustime", &Self::CreatePromotionProviderBonusTimePromo},
    };
    for (const auto& entry : aCreators) {
        // These point to virtual methods, so calling through them reaches a subclass's override,
        // even though the table is filled while the base constructor is still running.
        IPromotionProvider* (Self::*fnCreate)() = entry.second;
        // Captures only the method pointer and receives the service as an argument at call time,
        // so the stored creators hold no reference to a service. Assigning through the index
        // operator means a repeated id would replace the earlier entry.
        m_mapFactory[entry.first] = [fnCreate](Self& self) { return (self.*fnCreate)(); };
    }
}

// Null makes CreatePromotionProvider return null too, and InitializeService then skips the
// definition.
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderUnknown(const TKtvString<char>&) { return nullptr; }
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderBestHandsPromo()
{
    // The "besthands" id is served by the high hand class. As with the other creators, the object
    // is returned uninitialised and ownership passes to the caller; CreatePromotionProvider
    // initialises it, or deletes it if it refuses its definition.
    return new CPromotionProviderHighHandPromo();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderPrizeDropPromo()
{
    return new CPromotionProviderPrizeDropPromo();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderFrenchCup()
{
    return new CPromotionProviderFrenchCup();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderDailySpecials()
{
    return new CDailySpecialsPromotionProvider();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderGenericVirtualPromo()
{
    // The object is not told its id here and learns it from the definition, so several virtual
    // definitions with different ids each get an instance of this same class.
    return new CVirtualPromoPromotionProviderBase();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderSportsPredictorPromo()
{
    return new CPromotionProviderSportsPredictor();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderBonusTimePromo()
{
    return new CPromotionProviderBonusTime();
}

// The promo games, launch promotion and boost providers.
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderPromoGames()
{
    return new CPromotionProviderTokensTiersPromoGames();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderZentrixPromo()
{
    return new CPromotionProviderZentrixPromo();
}
IPromotionProvider* CPromotionsHelperService::CreatePromotionProviderZentBoost()
{
    // When InitializeService reaches a creator it already holds m_mutexProviders. The mutex is
    // recursive, so a constructor may query the service on this thread without blocking, but it
    // sees only the providers added so far.
    return new CPromotionProviderZentBoost();
}

} // namespace ktvpokerlib
