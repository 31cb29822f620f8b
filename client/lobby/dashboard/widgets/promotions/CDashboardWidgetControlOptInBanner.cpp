// The opt-in banner tile: the waiting promotions' count and the click to the first.

#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlOptInBanner.h"

#include <string>

#include "client/lobby/dashboard/widgets/promotions/PromotionItemClick.h"
#include "client/services/dashboard/providers/promotions/IDashboardWidgetProviderOptInBanner.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;

// Tells the player how many promotions can be opted into and leads to one of them on a click.
// Configuration reading takes the two text keys and the provider, and the UI update picks a key by
// the provider's count and writes the localised text. The click asks the provider for an item id
// at that moment and posts it with the configured message.
CDashboardWidgetControlOptInBanner::CDashboardWidgetControlOptInBanner()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

bool CDashboardWidgetControlOptInBanner::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardViewWidgetControlBase::ReadConfigurationValues(configuration))
        return false;
    // Each key falls back to its default by itself, so a configuration may replace just one of the
    // two texts.
    m_strPluralKey = dbread::String(dbread::Find(configuration, "langIdOptInsAvailablePluralText"), DEFAULT_PLURAL_KEY);
    m_strSingularKey =
        dbread::String(dbread::Find(configuration, "langIdOptInsAvailableSingularText"), DEFAULT_SINGULAR_KEY);
    m_pOptInProvider =
        static_cast<IDashboardWidgetProviderOptInBanner*>(QueryProviderInterface(IDashboardWidgetProviderOptInBanner::IID));
    return m_pOptInProvider != nullptr;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet> CDashboardWidgetControlOptInBanner::CreateDisplayObjectsSet()
{
    return std::make_unique<SOptInBannerObjectsSet>();
}

void CDashboardWidgetControlOptInBanner::AssignAdditionalObjects(libzarn::IStage*, libzarn::IDevice::eDeviceOrientation,
                                                                 SDisplayObjectsSet& set)
{
    static_cast<SOptInBannerObjectsSet&>(set).spText = FindTextBelowRoot("TextOptInsAvailable");
}

void CDashboardWidgetControlOptInBanner::UpdateWidgetControlUI()
{
    CDashboardViewWidgetControlBase::UpdateWidgetControlUI();
    auto* pSet = static_cast<SOptInBannerObjectsSet*>(m_pSet);
    if (!pSet || !pSet->spText || !m_pOptInProvider)
        return;
    const int32_t nCount = m_pOptInProvider->GetOptInsAvailableCount();
    if (!m_pLocalizer) {
        // Without a localizer the field is emptied, so no earlier count stays visible.
        pSet->spText->SetText(TKtvString<char>());
        return;
    }
    // Counts of 0 and 1 both take the singular text, which is set as it is, with no number
    // inserted.
    if (nCount < 2) {
        pSet->spText->SetText(m_pLocalizer->GetText(m_strSingularKey, false));
        return;
    }
    // The plural text is a format: with "{0} open" and a count of 3 the field shows "3 open".
    const TKtvString<char> strPlural = m_pLocalizer->GetText(m_strPluralKey, false);
    pSet->spText->SetText(FormatStringWithTags(strPlural.c_str(), std::to_string(nCount).c_str()));
}

int CDashboardWidgetControlOptInBanner::OnWidgetClickMessageHandler(const CKtvVariant&)
{
    // No click message configured gives -1, in contrast to the 0 returned after posting.
    if (m_nClickMessageId < 1)
        return -1;
    TKtvString<char> strId;
    // The message is posted even without an id; bHasId tells the payload builder whether there is
    // one.
    const bool bHasId = m_pOptInProvider && m_pOptInProvider->GetActivePromoProviderItemId(strId);
    PostFrameworkClickMessage(m_nClickMessageId, dashboard::ShowProviderItemPayload(bHasId, strId));
    return 0;
}
