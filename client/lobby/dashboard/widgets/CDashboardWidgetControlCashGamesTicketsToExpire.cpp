// The cash-game tickets-to-expire tile.

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlCashGamesTicketsToExpire.h"

#include <string>

#include "client/services/dashboard/IKtvPokerDashboardViewServiceWidgetProvider.h"
#include "client/services/dashboard/providers/IDashboardWidgetProviderTicketsToExpire.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/CTextField.h"
#include "shared/text/KtvStringUtils.h"

namespace {

// Fills the tile from one ticket record that the provider copies out. Reading the configuration
// stores the provider's tickets interface, the object lookup collects the texts into an
// STicketSet, and each UI update writes a freshly fetched record into them. No ticket is kept
// between calls, so a click fetches the record again to learn which id to post. Without a provider
// or a ticket the layout is hidden and a click carries the id 0.
constexpr const char* FLOPS_LEFT_KEY = "myProfile.ticketOverlay.flopsLeftWithNumber";

// Without an application instance or a localizer the pattern is the bare placeholder, so the text
// is still the number alone.
TKtvString<char> FlopsLeftText(int64_t llLeft)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer =
        pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    const TKtvString<char> strPattern = pLocalizer ? pLocalizer->GetText(FLOPS_LEFT_KEY, false) : TKtvString<char>("{0}");
    const std::string strLeft = std::to_string(llLeft);
    return FormatStringWithTags(strPattern.c_str(), strLeft.c_str());
}

} // namespace

bool CDashboardWidgetControlCashGamesTicketsToExpire::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardViewWidgetControlBase::ReadConfigurationValues(configuration))
        return false;
    void* pInterface = nullptr;
    // A provider of another kind fails the whole configuration, so m_pTicketsProvider is set only
    // from a successful query.
    if (!m_pProvider || !m_pProvider->QueryInterface(IDashboardWidgetProviderTicketsToExpire::IID, &pInterface))
        return false;
    m_pTicketsProvider = static_cast<IDashboardWidgetProviderTicketsToExpire*>(pInterface);
    return true;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet>
CDashboardWidgetControlCashGamesTicketsToExpire::CreateDisplayObjectsSet()
{
    return std::make_unique<STicketSet>();
}

void CDashboardWidgetControlCashGamesTicketsToExpire::AssignAdditionalObjects(libzarn::IStage*,
                                                                              libzarn::IDevice::eDeviceOrientation,
                                                                              SDisplayObjectsSet& set)
{
    // The cast holds because CreateDisplayObjectsSet makes an STicketSet and nothing else.
    auto& ticketSet = static_cast<STicketSet&>(set);
    ticketSet.objects = dashboard::FindTicketObjects([this](const char* pszSuffix) { return FindBelowRoot(pszSuffix); });
    ticketSet.spFlopsLeft = FindTextBelowRoot("TextFlopsLeft");
}

void CDashboardWidgetControlCashGamesTicketsToExpire::UpdateWidgetControlUI()
{
    CDashboardViewWidgetControlBase::UpdateWidgetControlUI();
    if (!m_pSet)
        return;
    const auto& set = *static_cast<STicketSet*>(m_pSet);
    ktvpokerlib::CCashGameTicketDBTableRecord ticket;
    const bool bPresent = m_pTicketsProvider && m_pTicketsProvider->GetCashTicketToExpireData(ticket) ==
                                                    IDashboardWidgetProviderTicketsToExpire::TICKET_COPIED;
    if (bPresent) {
        dashboard::FillTicketTexts(set.objects, ticket.m_strName, ticket.m_llAmount, ticket.m_ullExpires);
        if (set.spFlopsLeft) {
            // Both counts are widened to signed before the subtraction: 10 granted and 12 played
            // give -2, which hides the text, where an unsigned result would wrap to a huge count.
            const int64_t llLeft =
                static_cast<int64_t>(ticket.m_uFlopsGranted) - static_cast<int64_t>(ticket.m_uFlopsPlayed);
            // With nothing left the old text stays in the hidden field; it is rewritten before it
            // is shown again.
            if (llLeft > 0)
                set.spFlopsLeft->SetText(FlopsLeftText(llLeft));
            set.spFlopsLeft->SetVisible(llLeft > 0);
        }
    }
    SetVisibleOf(set.objects.spLayout, bPresent);
}

int CDashboardWidgetControlCashGamesTicketsToExpire::OnWidgetClickMessageHandler(const CKtvVariant&)
{
    if (m_nClickMessageId <= 0)
        return 0;
    // The record is read anew, so the click names the ticket the provider gives now, even if the
    // tile was drawn from an earlier one.
    ktvpokerlib::CCashGameTicketDBTableRecord ticket;
    const bool bPresent = m_pTicketsProvider && m_pTicketsProvider->GetCashTicketToExpireData(ticket) ==
                                                    IDashboardWidgetProviderTicketsToExpire::TICKET_COPIED;
    PostFrameworkClickMessage(m_nClickMessageId, dashboard::TicketClickPayload(bPresent ? ticket.m_uId : 0));
    return 0;
}
