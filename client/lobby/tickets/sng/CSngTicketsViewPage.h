#pragma once
// The sit-and-go tickets page (category 3): stacks by value, filter mask and status; a single active ticket opens
// the buy-in popup of the one "SNG" queue it fits, or its details view.

#include "client/lobby/tickets/CTournamentTicketsViewPage.h"

class CSngTicketsViewPage : public CTournamentTicketsViewPage {
public:
    static constexpr int CATEGORY_TYPE = 3;

protected:
    int GetShownMessageId() const override;
    int GetHiddenMessageId() const override;
    const char* GetDetailsContainerName() const override;
    std::unique_ptr<CTicketDetailsView> CreateDetailsView() const override;
    std::shared_ptr<CTournamentTicketsListViewDataProvider> CreateProvider() override;
    const char* GetQueueType() const override { return "SNG"; }
    int GetBuyInMessageId() const override;
};
