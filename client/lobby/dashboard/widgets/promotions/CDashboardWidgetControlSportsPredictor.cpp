// The sports-predictor tile: the textures of the campaign's category.

#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlSportsPredictor.h"

#include "client/lobby/dashboard/widgets/promotions/ThemedTextures.h"
#include "client/services/dashboard/providers/promotions/IDashboardWidgetProviderSportsPredictor.h"

// Picks the tile's textures by the category of the provider's active campaign. Configuration
// reading must run first, as it fetches the provider and saves the configured textures.
bool CDashboardWidgetControlSportsPredictor::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardWidgetControlPromotionsBase::ReadConfigurationValues(configuration))
        return false;
    m_varConfiguredTextures = CKtvVariant();
    // LoadTextures replaces m_varTextures with one category's choice, so each later choice starts
    // from this full copy.
    m_varConfiguredTextures.CopyFrom(m_varTextures);
    m_pSportsProvider = static_cast<IDashboardWidgetProviderSportsPredictor*>(
        QueryProviderInterface(IDashboardWidgetProviderSportsPredictor::IID));
    return m_pSportsProvider != nullptr;
}

void CDashboardWidgetControlSportsPredictor::LoadTextures()
{
    // Without a provider or configured textures, m_varTextures stays as it is and the base loads
    // nothing.
    if (!m_pSportsProvider || m_varConfiguredTextures.GetType() == CKtvVariant::Type::NONE)
        return;
    m_varTextures = dashboard::ChooseThemedTextures(m_varConfiguredTextures, m_pSportsProvider->GetActiveCampaignCategory());
    CDashboardViewWidgetControlBase::LoadTextures();
}
