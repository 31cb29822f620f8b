/*
 * Plugs the multiplier sit-and-go classes into the shared tickets page and keeps the provider's
 * cached game-type names current. The cache is filled before the provider is attached and
 * refreshed after a language change.
 */
#include "client/lobby/tickets/zentrix/CZentrixTicketsViewPage.h"

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/tickets/CTicketsStageLock.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "client/lobby/tickets/zentrix/CZentrixTicketDetailsView.h"
#include "client/lobby/tickets/zentrix/CZentrixTicketsListViewDataProvider.h"

using Page = CZentrixTicketsViewPage;

int Page::GetShownMessageId() const { return talveklobby::GM_KTVPOKER_ZENTRIX_TICKETS_VIEW_PAGE_SHOWN; }

int Page::GetHiddenMessageId() const { return talveklobby::GM_KTVPOKER_ZENTRIX_TICKETS_VIEW_PAGE_HIDDEN; }

const char* Page::GetDetailsContainerName() const { return CZentrixTicketDetailsView::CONTAINER_ID; }

std::unique_ptr<CTicketDetailsView> Page::CreateDetailsView() const
{
    return std::make_unique<CZentrixTicketDetailsView>();
}

std::shared_ptr<CTournamentTicketsListViewDataProvider> Page::CreateProvider()
{
    return std::make_shared<CZentrixTicketsListViewDataProvider>(this);
}

int Page::GetBuyInMessageId() const { return talveklobby::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW; }

void Page::OnLanguageChanged()
{
    // The lock object lives until the method returns, so the refresh and the notification happen
    // within its scope.
    CTicketsStageLock lock(GetStage());
    if (auto* pProvider = dynamic_cast<CZentrixTicketsListViewDataProvider*>(GetProvider().get())) {
        // The cache comes first: observers that refill their cells on the notification would
        // otherwise read the names of the previous language.
        pProvider->UpdateLocalizedCache();
        pProvider->NotifyObserversOnChanged();
    }
}

void Page::BeforeProviderAttached()
{
    // No notification is sent here, unlike on a language change, as the provider is not attached
    // yet. The cast gives null when there is no provider of this type, and nothing happens.
    if (auto* pProvider = dynamic_cast<CZentrixTicketsListViewDataProvider*>(GetProvider().get()))
        pProvider->UpdateLocalizedCache();
}
