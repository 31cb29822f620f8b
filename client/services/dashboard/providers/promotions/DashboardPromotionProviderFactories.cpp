// The promotion widgets' provider classes by widget type.

#include "client/services/dashboard/providers/promotions/DashboardPromotionProviderFactories.h"

#include <memory>

#include "client/services/dashboard/DashboardWidgetTypes.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderBonusTime.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderLeaderboard.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderMissions.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderOptInBanner.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderSportsPredictor.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderTokensTiersPromoGames.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderZentrix21Promo.h"

namespace dashboard {

namespace {

// One instance per provider class gives plain functions that share a signature, because each
// returns the base pointer whatever T is. That is what lets different classes sit in one table as
// values of the same factory type.
template <typename T>
std::unique_ptr<CDashboardWidgetProviderBase> MakeProvider()
{
    // T must be default constructible and derive from the base, or this line does not compile for
    // it. Ownership goes to whoever calls the factory.
    return std::make_unique<T>();
}

} // namespace

// Writes by assignment, so an entry already in the map for one of these widget types is replaced
// and other keys are left alone.
void AddPromotionProviderFactories(std::map<int32_t, CKtvPokerDashboardViewHelperService::ProviderFactory>& map)
{
    // This stores the function and builds no provider yet; a provider comes into being when the
    // table's owner calls the entry.
    map[DASHBOARD_WIDGET_LEADERBOARD] = MakeProvider<CDashboardWidgetProviderLeaderboard>;
    map[DASHBOARD_WIDGET_TOKENS_TIERS_PROMO_GAMES] = MakeProvider<CDashboardWidgetProviderTokensTiersPromoGames>;
    map[DASHBOARD_WIDGET_MISSIONS] = MakeProvider<CDashboardWidgetProviderMissions>;
    map[DASHBOARD_WIDGET_OPT_IN_BANNER] = MakeProvider<CDashboardWidgetProviderOptInBanner>;
    map[DASHBOARD_WIDGET_ZENTRIX21_PROMO] = MakeProvider<CDashboardWidgetProviderZentrix21Promo>;
    map[DASHBOARD_WIDGET_BONUS_TIME] = MakeProvider<CDashboardWidgetProviderBonusTime>;
    map[DASHBOARD_WIDGET_SPORTS_PREDICTOR] = MakeProvider<CDashboardWidgetProviderSportsPredictor>;
}

} // namespace dashboard
