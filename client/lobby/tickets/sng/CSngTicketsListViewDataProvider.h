#pragma once
// The sit-and-go tickets grid: the shared ticket cell with the game-variant images of the stack's filter bits
// (1 the first, 2 the second, a separator with both).

#include "client/lobby/tickets/CTournamentTicketsListViewDataProvider.h"

class CSngTicketsListViewDataProvider : public CTournamentTicketsListViewDataProvider {
public:
    using CTournamentTicketsListViewDataProvider::CTournamentTicketsListViewDataProvider;

protected:
    std::vector<const char*> GetCategoryPatternKeys() const override
    {
        return {"imageGameVariant0", "imageGameVariant1", "objGameVariantsSeparator"};
    }
    void FillCategoryChildren(libzarn::IDisplayObject* pCell,
                              const CTournamentTicketsViewPage::__STicketItemData__& record) override;
};
