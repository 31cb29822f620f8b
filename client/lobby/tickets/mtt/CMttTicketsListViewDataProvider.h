#pragma once
// The tournament tickets grid: the shared ticket cell with the ticket name of the stack.

#include "client/lobby/tickets/CTournamentTicketsListViewDataProvider.h"

class CMttTicketsListViewDataProvider : public CTournamentTicketsListViewDataProvider {
public:
    using CTournamentTicketsListViewDataProvider::CTournamentTicketsListViewDataProvider;

protected:
    std::vector<const char*> GetCategoryPatternKeys() const override { return {"ticketNameText"}; }
    void FillCategoryChildren(libzarn::IDisplayObject* pCell,
                              const CTournamentTicketsViewPage::__STicketItemData__& record) override;
};
