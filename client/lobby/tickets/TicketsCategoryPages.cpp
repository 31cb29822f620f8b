/*
 * Maps the category type of each default tickets page to a factory that makes a new page on every
 * call.
 */
#include "client/lobby/tickets/TicketsCategoryPages.h"

#include "client/lobby/tickets/cashGames/CCashGamesTicketsViewPage.h"
#include "client/lobby/tickets/mtt/CMttTicketsViewPage.h"
#include "client/lobby/tickets/sng/CSngTicketsViewPage.h"
#include "client/lobby/tickets/zentrix/CZentrixTicketsViewPage.h"

void FillDefaultTicketsCategoryPages(std::map<int32_t, CTalvekLobbySDITicketsView::PageFactory>& map)
{
    // Indexed assignment replaces a factory already stored under the same type and leaves entries
    // under other types alone.
    map[CZentrixTicketsViewPage::CATEGORY_TYPE] = [] { return std::make_unique<CZentrixTicketsViewPage>(); };
    map[CSngTicketsViewPage::CATEGORY_TYPE] = [] { return std::make_unique<CSngTicketsViewPage>(); };
    map[CCashGamesTicketsViewPage::CATEGORY_TYPE] = [] { return std::make_unique<CCashGamesTicketsViewPage>(); };
    map[CMttTicketsViewPage::CATEGORY_TYPE] = [] { return std::make_unique<CMttTicketsViewPage>(); };
}
