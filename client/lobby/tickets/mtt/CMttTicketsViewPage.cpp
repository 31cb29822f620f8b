/*
 * Supplies the base tickets page with the tournament variants of its parts: the shown and hidden
 * message ids, the details container and view, and the list provider.
 */
#include "client/lobby/tickets/mtt/CMttTicketsViewPage.h"

#include "client/lobby/tickets/TicketsMessageIds.h"
#include "client/lobby/tickets/mtt/CMttTicketDetailsView.h"
#include "client/lobby/tickets/mtt/CMttTicketsListViewDataProvider.h"

using Page = CMttTicketsViewPage;

int Page::GetShownMessageId() const { return talveklobby::GM_KTVPOKER_MTT_TICKETS_VIEW_PAGE_SHOWN; }

int Page::GetHiddenMessageId() const { return talveklobby::GM_KTVPOKER_MTT_TICKETS_VIEW_PAGE_HIDDEN; }

const char* Page::GetDetailsContainerName() const { return CMttTicketDetailsView::CONTAINER_ID; }

std::unique_ptr<CTicketDetailsView> Page::CreateDetailsView() const { return std::make_unique<CMttTicketDetailsView>(); }

std::shared_ptr<CTournamentTicketsListViewDataProvider> Page::CreateProvider()
{
    // The provider gets this page as a raw pointer, which does not keep the page alive.
    return std::make_shared<CMttTicketsListViewDataProvider>(this);
}
