// The never-played game's widget: the base's page and click.

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlNeverPlayedGame.h"

CDashboardWidgetControlNeverPlayedGame::CDashboardWidgetControlNeverPlayedGame() = default;

CDashboardWidgetControlNeverPlayedGame::~CDashboardWidgetControlNeverPlayedGame() = default;
