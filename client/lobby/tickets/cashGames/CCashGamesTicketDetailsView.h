#pragma once
// The details of a cash-game ticket: its balance, name, expiry and flops left, and one row per open cash game whose
// minimum buy-in lies in the ticket's stake range and meets its game filters; a row's play button opens that table.

#include <vector>

#include "client/lobby/tickets/CTicketDetailsGamesListDataProvider.h"
#include "client/lobby/tickets/CTicketDetailsView.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"

namespace ktvpokerlib {
class IKtvPokerDBCashGamesTicketsTable;
}

class CCashGamesTicketDetailsView : public CTicketDetailsView {
public:
    static constexpr const char* CONTAINER_ID = "lobbyCashGamesTicketDetailsView";

    class CGamesListDataProvider : public CTicketDetailsGamesListDataProvider {
    public:
        explicit CGamesListDataProvider(CCashGamesTicketDetailsView* pOwner)
            : CTicketDetailsGamesListDataProvider(pOwner), m_pView(pOwner)
        {
        }
        void UpdateGamesList() override;

    protected:
        size_t RowCount() const override { return m_vecRows.size(); }
        void ClearRows() override { m_vecRows.clear(); }
        void FillRow(libzarn::IDisplayObject* pRow, size_t nPosition) override;

    private:
        CCashGamesTicketDetailsView* m_pView;
        std::vector<ktvpokerlib::__SCashGameDBTableRecord__> m_vecRows;
    };

    CCashGamesTicketDetailsView();
    void UpdateUIObjects() override;

    ktvpokerlib::IKtvPokerDBCashGamesTicketsTable* GetTicketsTable() const { return m_pTicketsTable; }
    ktvpokerlib::IKtvPokerDBCashGamesTable* GetGamesTable() const { return m_pGamesTable; }
    // The cash tickets table keys tickets by 32 bits: a larger id names no ticket.
    bool ReadTicket(ktvpokerlib::CCashGameTicketDBTableRecord& ticket) const;

protected:
    int GetShownMessageId() const override;
    int GetHiddenMessageId() const override;
    std::vector<const char*> GetTicketObjectSuffixes() const override;
    std::shared_ptr<CTicketDetailsGamesListDataProvider> CreateProvider() override;
    TKtvString<char> GetRowLayoutKey() const override { return "defLobbyCashGamesTicketDetailsViewGameListItem"; }
    bool PostPlay(const CKtvVariant& tag) override;

private:
    ktvpokerlib::IKtvPokerDBCashGamesTicketsTable* m_pTicketsTable = nullptr;
    ktvpokerlib::IKtvPokerDBCashGamesTable* m_pGamesTable = nullptr;
};
