// The promotion widgets' control classes by widget type.

#include "client/lobby/dashboard/widgets/promotions/DashboardPromotionControlFactories.h"

#include <memory>

#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlBanner.h"
#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlBonusTime.h"
#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlLeaderboard.h"
#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlMissions.h"
#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlOptInBanner.h"
#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlSportsPredictor.h"
#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlTokensTiersPromoGames.h"
#include "client/services/dashboard/DashboardWidgetTypes.h"

namespace dashboard {

namespace {

// Fills the view's table that maps a widget type to a function creating its control. The entries
// are instantiations of one template, stored as plain functions, so no control is constructed
// while the table is filled. A control comes to life when its entry is called, and the caller owns
// it through the returned pointer.
template <typename T>
std::unique_ptr<CDashboardViewWidgetControlBase> MakePromotionControl()
{
    // T needs a default constructor and has to derive from the base control class, or the
    // conversion to the returned pointer does not compile.
    return std::make_unique<T>();
}

} // namespace

void AddPromotionControlFactories(std::map<int32_t, CTalvekLobbyDashboardView::ControlFactory>& map)
{
    // Assigning by key replaces an entry already held for the type, so a later registration wins
    // over an earlier one.
    map[DASHBOARD_WIDGET_BANNER] = MakePromotionControl<CDashboardWidgetControlBanner>;
    map[DASHBOARD_WIDGET_LEADERBOARD] = MakePromotionControl<CDashboardWidgetControlLeaderboard>;
    map[DASHBOARD_WIDGET_TOKENS_TIERS_PROMO_GAMES] = MakePromotionControl<CDashboardWidgetControlTokensTiersPromoGames>;
    // Shares the control class of the line above; the two types still get separate instances.
    map[DASHBOARD_WIDGET_ZENTRIX21_PROMO] = MakePromotionControl<CDashboardWidgetControlTokensTiersPromoGames>;
    map[DASHBOARD_WIDGET_MISSIONS] = MakePromotionControl<CDashboardWidgetControlMissions>;
    map[DASHBOARD_WIDGET_OPT_IN_BANNER] = MakePromotionControl<CDashboardWidgetControlOptInBanner>;
    map[DASHBOARD_WIDGET_BONUS_TIME] = MakePromotionControl<CDashboardWidgetControlBonusTime>;
    map[DASHBOARD_WIDGET_SPORTS_PREDICTOR] = MakePromotionControl<CDashboardWidgetControlSportsPredictor>;
}

} // namespace dashboard
