#pragma once
// The tournament tickets page (category 4): stacks by value, ticket name, filter mask and status; a single active
// ticket always opens its details view with the tournaments it can register for.

#include "client/lobby/tickets/CTournamentTicketsViewPage.h"

class CMttTicketsViewPage : public CTournamentTicketsViewPage {
public:
    static constexpr int CATEGORY_TYPE = 4;

protected:
    int GetShownMessageId() const override;
    int GetHiddenMessageId() const override;
    const char* GetDetailsContainerName() const override;
    std::unique_ptr<CTicketDetailsView> CreateDetailsView() const override;
    std::shared_ptr<CTournamentTicketsListViewDataProvider> CreateProvider() override;
    bool GroupsByName() const override { return true; }
    bool UnclaimedTagSelectsAll() const override { return false; }
    bool RequiresTicketsTable() const override { return false; }
    bool UsesQueuesTable() const override { return false; }
};
