// The promotion widget base: its provider's promotions interface and the opt-in marker.

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlPromotionsBase.h"

#include "client/services/dashboard/IKtvPokerDashboardViewServiceWidgetProvider.h"
#include "client/services/dashboard/providers/IDashboardWidgetProviderPromotionsBase.h"
#include "framework/displayobj/IDisplayObject.h"

// Ties a promotion widget to its provider's promotions interface and shows an opt-in marker
// accordingly. Creation looks the interface up once and keeps the pointer. Each UI update then
// asks it whether the player still has to activate the promotion. A provider without the interface
// doesn't make creation fail; the marker just stays hidden.
bool CDashboardWidgetControlPromotionsBase::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                                   CKtvObject* pDefinitions)
{
    if (!CDashboardViewWidgetControlBase::Create(spContainer, pDefinitions))
        return false;
    void* pInterface = nullptr;
    if (m_pProvider && m_pProvider->QueryInterface(IDashboardWidgetProviderPromotionsBase::IID, &pInterface))
        m_pPromotionsProvider = static_cast<IDashboardWidgetProviderPromotionsBase*>(pInterface);
    return true;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet>
CDashboardWidgetControlPromotionsBase::CreateDisplayObjectsSet()
{
    return std::make_unique<SPromotionsObjectsSet>();
}

void CDashboardWidgetControlPromotionsBase::AssignAdditionalObjects(libzarn::IStage*,
                                                                    libzarn::IDevice::eDeviceOrientation,
                                                                    SDisplayObjectsSet& set)
{
    // The downcast relies on CreateDisplayObjectsSet having made this set; a subclass with its own
    // set must derive it from SPromotionsObjectsSet.
    static_cast<SPromotionsObjectsSet&>(set).spOptInContainer = FindBelowRoot(OPT_IN_CONTAINER_SUFFIX);
}

void CDashboardWidgetControlPromotionsBase::UpdateWidgetControlUI()
{
    CDashboardViewWidgetControlBase::UpdateWidgetControlUI();
    auto* pSet = static_cast<SPromotionsObjectsSet*>(m_pSet);
    // Visibility is written on every update, so the marker also disappears once the provider no
    // longer asks for activation.
    if (pSet && pSet->spOptInContainer)
        pSet->spOptInContainer->SetVisible(m_pPromotionsProvider &&
                                           m_pPromotionsProvider->IsPromotionNeedsDynamicActivationByUser());
}
