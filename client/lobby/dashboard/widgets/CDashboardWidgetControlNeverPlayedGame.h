#pragma once
// CDashboardWidgetControlNeverPlayedGame: the never-played game's widget, a page from the definitions that posts
// its click message; it adds nothing to the widget control base.

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"

class CDashboardWidgetControlNeverPlayedGame : public CDashboardViewWidgetControlBase {
public:
    CDashboardWidgetControlNeverPlayedGame();
    ~CDashboardWidgetControlNeverPlayedGame() override;
};
