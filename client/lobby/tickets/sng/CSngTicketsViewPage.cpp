/*
 * Plugs the sit-and-go classes into the shared tickets page, which gets its details view, grid
 * provider and message ids through these overrides.
 */
#include "client/lobby/tickets/sng/CSngTicketsViewPage.h"

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "client/lobby/tickets/sng/CSngTicketDetailsView.h"
#include "client/lobby/tickets/sng/CSngTicketsListViewDataProvider.h"

using Page = CSngTicketsViewPage;

int Page::GetShownMessageId() const { return talveklobby::GM_KTVPOKER_SNG_TICKETS_VIEW_PAGE_SHOWN; }

int Page::GetHiddenMessageId() const { return talveklobby::GM_KTVPOKER_SNG_TICKETS_VIEW_PAGE_HIDDEN; }

const char* Page::GetDetailsContainerName() const { return CSngTicketDetailsView::CONTAINER_ID; }

std::unique_ptr<CTicketDetailsView> Page::CreateDetailsView() const { return std::make_unique<CSngTicketDetailsView>(); }

std::shared_ptr<CTournamentTicketsListViewDataProvider> Page::CreateProvider()
{
    // The provider is handed this page as a raw pointer, so the page has to outlive its use of it.
    return std::make_shared<CSngTicketsListViewDataProvider>(this);
}

// The same message id as the play button of CSngTicketDetailsView, so both routes ask for the same
// popup.
int Page::GetBuyInMessageId() const { return talveklobby::ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW; }
