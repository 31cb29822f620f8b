#pragma once
// A category page of the tickets view: handed the tickets of the current filter item with the tree's generation
// (a new generation means new records even at the same address; null: no filter item), its parent container
// before Create and again after the view changes stage, and asked to open one ticket's details.

#include <cstdint>
#include <vector>

#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "pokerlib/db/tables/lobby/CCashGameTicketDBTableRecord.h"
#include "pokerlib/db/tables/tournaments/CTournamentTicketDBTableRecord.h"

class ITicketsCategoryView : public ILobbyGameSelectorSubPage {
public:
    using TournamentTickets = std::vector<ktvpokerlib::CTournamentTicketDBTableRecord*>;
    using CashGamesTickets = std::vector<ktvpokerlib::CCashGameTicketDBTableRecord*>;

    ~ITicketsCategoryView() override = default;

    // The list stays valid until the next call or until the page is hidden.
    virtual void ShowTournamentTickets(TournamentTickets* pTickets, uint64_t uGeneration) = 0;
    virtual void ShowCashGamesTickets(CashGamesTickets* pTickets, uint64_t uGeneration) = 0;
    virtual void SetParentContainerView(libzarn::IDisplayObject* pParent) = 0;
    virtual void ShowTicketDetailsView(uint64_t uTicketId) = 0;
};
