#pragma once
// The multiplier sit-and-go tickets page (category 1): stacks as on the sit-and-go page; a single active ticket
// opens the buy-in popup of the one "JPSNG" queue it fits, or its details view; game-type names follow the language.

#include "client/lobby/tickets/CTournamentTicketsViewPage.h"

class CZentrixTicketsViewPage : public CTournamentTicketsViewPage {
public:
    static constexpr int CATEGORY_TYPE = 1;

protected:
    int GetShownMessageId() const override;
    int GetHiddenMessageId() const override;
    const char* GetDetailsContainerName() const override;
    std::unique_ptr<CTicketDetailsView> CreateDetailsView() const override;
    std::shared_ptr<CTournamentTicketsListViewDataProvider> CreateProvider() override;
    const char* GetQueueType() const override { return "JPSNG"; }
    int GetBuyInMessageId() const override;
    void OnLanguageChanged() override;
    void BeforeProviderAttached() override;
};
