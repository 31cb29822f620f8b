// The Game Lab provider: the loyalty provider without the opt-in test.

#include "client/services/dashboard/providers/CDashboardWidgetProviderGameLab.h"

bool CDashboardWidgetProviderGameLab::IsRequiredDynamicActivation() { return false; }
