#pragma once
// CDashboardWidgetControlSportsPredictor (type 24): the sports-predictor promotion's page with the textures of its
// campaign's category and the opt-in marker of the promotion widgets.

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlPromotionsBase.h"

class IDashboardWidgetProviderSportsPredictor;

class CDashboardWidgetControlSportsPredictor : public CDashboardWidgetControlPromotionsBase {
protected:
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    void LoadTextures() override;

private:
    CKtvVariant m_varConfiguredTextures;
    IDashboardWidgetProviderSportsPredictor* m_pSportsProvider = nullptr;
};
