#pragma once
// CDashboardWidgetProviderGameLab: the Game Lab widget's data (type 14): the loyalty provider's levels and
// progress, active whenever the settings keys allow, also while the loyalty programme waits for the opt-in.

#include "client/services/dashboard/providers/CDashboardWidgetProviderLoyalty.h"

class CDashboardWidgetProviderGameLab : public CDashboardWidgetProviderLoyalty {
public:
    CDashboardWidgetProviderGameLab() = default;
    ~CDashboardWidgetProviderGameLab() override = default;

    // The Game Lab needs no opt-in: always false.
    bool IsRequiredDynamicActivation() override;
};
