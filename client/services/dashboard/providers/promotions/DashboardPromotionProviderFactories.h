#pragma once
// The provider classes of the promotion widgets by widget type (9, 10, 11, 21 to 24), for the service's table.

#include <cstdint>
#include <map>

#include "client/services/dashboard/CKtvPokerDashboardViewHelperService.h"

namespace dashboard {

void AddPromotionProviderFactories(std::map<int32_t, CKtvPokerDashboardViewHelperService::ProviderFactory>& map);

} // namespace dashboard
