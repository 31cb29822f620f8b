// The tournament tickets-to-expire tile.

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlTournamentTicketsToExpire.h"

#include "client/services/dashboard/IKtvPokerDashboardViewServiceWidgetProvider.h"
#include "client/services/dashboard/providers/IDashboardWidgetProviderTicketsToExpire.h"
#include "framework/displayobj/IDisplayObject.h"

// Fills the tile from the ticket its provider hands out, and turns a click into a message carrying
// that ticket's id. Configuration reading fetches the tickets interface and fails without it. The
// UI update and the click handler each query the provider anew, so no ticket is stored between
// them. Finding the objects, filling the texts and building the payload are left to the shared
// dashboard helpers.
bool CDashboardWidgetControlTournamentTicketsToExpire::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardViewWidgetControlBase::ReadConfigurationValues(configuration))
        return false;
    void* pInterface = nullptr;
    if (!m_pProvider || !m_pProvider->QueryInterface(IDashboardWidgetProviderTicketsToExpire::IID, &pInterface))
        return false;
    m_pTicketsProvider = static_cast<IDashboardWidgetProviderTicketsToExpire*>(pInterface);
    return true;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet>
CDashboardWidgetControlTournamentTicketsToExpire::CreateDisplayObjectsSet()
{
    return std::make_unique<STicketSet>();
}

void CDashboardWidgetControlTournamentTicketsToExpire::AssignAdditionalObjects(libzarn::IStage*,
                                                                               libzarn::IDevice::eDeviceOrientation,
                                                                               SDisplayObjectsSet& set)
{
    // The lambda lends the helper this widget's own look-up, so suffixes are resolved below its
    // root.
    static_cast<STicketSet&>(set).objects =
        dashboard::FindTicketObjects([this](const char* pszSuffix) { return FindBelowRoot(pszSuffix); });
}

void CDashboardWidgetControlTournamentTicketsToExpire::UpdateWidgetControlUI()
{
    CDashboardViewWidgetControlBase::UpdateWidgetControlUI();
    if (!m_pSet)
        return;
    const auto& set = *static_cast<STicketSet*>(m_pSet);
    ktvpokerlib::CTournamentTicketDBTableRecord ticket;
    const bool bPresent = m_pTicketsProvider && m_pTicketsProvider->GetTournamentTicketToExpireData(ticket) ==
                                                    IDashboardWidgetProviderTicketsToExpire::TICKET_COPIED;
    // Without a ticket the texts keep their former content, which the layout hidden below covers.
    if (bPresent)
        dashboard::FillTicketTexts(set.objects, ticket.m_strName, ticket.m_llAmount, ticket.m_nExpires);
    SetVisibleOf(set.objects.spLayout, bPresent);
    // A missing ticket can only take touch away: true becomes false, while a root that is already
    // untouchable stays so even with a ticket.
    if (set.spRoot)
        set.spRoot->SetTouchable(set.spRoot->GetTouchable() && bPresent);
}

int CDashboardWidgetControlTournamentTicketsToExpire::OnWidgetClickMessageHandler(const CKtvVariant&)
{
    // Zero or a negative message id means that no click message is configured, so nothing is
    // posted.
    if (m_nClickMessageId <= 0)
        return 0;
    ktvpokerlib::CTournamentTicketDBTableRecord ticket;
    const bool bPresent = m_pTicketsProvider && m_pTicketsProvider->GetTournamentTicketToExpireData(ticket) ==
                                                    IDashboardWidgetProviderTicketsToExpire::TICKET_COPIED;
    // The message goes out even without a ticket: id 57 gives {"showTicketDetails": 57}, id 0 an
    // empty map.
    PostFrameworkClickMessage(m_nClickMessageId, dashboard::TicketClickPayload(bPresent ? ticket.m_uId : 0));
    return 0;
}
