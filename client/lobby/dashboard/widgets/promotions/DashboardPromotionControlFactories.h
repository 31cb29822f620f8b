#pragma once
// The control classes of the promotion widgets by widget type (1, 9, 10, 11, 21 to 24), for the view's table.

#include <cstdint>
#include <map>

#include "client/lobby/dashboard/CTalvekLobbyDashboardView.h"

namespace dashboard {

void AddPromotionControlFactories(std::map<int32_t, CTalvekLobbyDashboardView::ControlFactory>& map);

} // namespace dashboard
