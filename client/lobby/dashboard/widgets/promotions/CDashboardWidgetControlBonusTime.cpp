// The bonus-time tile: the theme's title and textures, refreshed on the promotion's updates.

#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlBonusTime.h"

#include "client/lobby/dashboard/widgets/promotions/ThemedTextures.h"
#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderBonusTime.h"
#include "client/services/dashboard/providers/promotions/IDashboardWidgetProviderBonusTime.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

// Turns the provider's current theme into a title key and a set of textures. Reading the
// configuration must come first: it keeps an untouched copy of the textures and fetches the
// provider. Texture loading picks from that copy by the theme, and the UI update builds the title
// key from the same theme. An update message from the promotion runs the UI update again while the
// tile is visible.
bool CDashboardWidgetControlBonusTime::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardWidgetControlPromotionsBase::ReadConfigurationValues(configuration))
        return false;
    // LoadTextures overwrites m_varTextures with the chosen theme's set, so the full configured
    // set is kept apart for later choices.
    m_varConfiguredTextures = CKtvVariant();
    m_varConfiguredTextures.CopyFrom(m_varTextures);
    m_pBonusTimeProvider =
        static_cast<IDashboardWidgetProviderBonusTime*>(QueryProviderInterface(IDashboardWidgetProviderBonusTime::IID));
    return m_pBonusTimeProvider != nullptr;
}

void CDashboardWidgetControlBonusTime::LoadTextures()
{
    if (!m_pBonusTimeProvider || m_varConfiguredTextures.GetType() == CKtvVariant::Type::NONE)
        return;
    m_varTextures = dashboard::ChooseThemedTextures(m_varConfiguredTextures, m_pBonusTimeProvider->GetTheme());
    CDashboardViewWidgetControlBase::LoadTextures();
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet> CDashboardWidgetControlBonusTime::CreateDisplayObjectsSet()
{
    return std::make_unique<SBonusTimeObjectsSet>();
}

void CDashboardWidgetControlBonusTime::AssignAdditionalObjects(libzarn::IStage*, libzarn::IDevice::eDeviceOrientation,
                                                               SDisplayObjectsSet& set)
{
    // No opt-in marker on this tile: the promotions base's objects are not looked up.
    static_cast<SBonusTimeObjectsSet&>(set).spTitle = FindTextBelowRoot("TextPromoTitle");
}

void CDashboardWidgetControlBonusTime::UpdateWidgetControlUI()
{
    // The call goes past the promotions base, whose objects AssignAdditionalObjects leaves
    // unassigned.
    CDashboardViewWidgetControlBase::UpdateWidgetControlUI();
    auto* pSet = static_cast<SBonusTimeObjectsSet*>(m_pSet);
    if (!pSet || !pSet->spTitle)
        return;
    // A theme "x" gives the key "promo.bonustime.title.x"; without a provider the key is the bare
    // prefix.
    const TKtvString<char> strTheme = m_pBonusTimeProvider ? m_pBonusTimeProvider->GetTheme() : TKtvString<char>();
    pSet->spTitle->SetTextLangId(TKtvString<char>(TITLE_KEY_PREFIX) + strTheme);
}

int CDashboardWidgetControlBonusTime::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (!pSender && nId == CDashboardWidgetProviderBonusTime::ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED && m_bVisible &&
        m_pSet) {
        // The lock lives to the end of this block: it covers the whole UI update and is gone
        // before the base handler runs.
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        UpdateWidgetControlUI();
    }
    return CDashboardWidgetControlPromotionsBase::OnMessage(pSender, nId, payload);
}
