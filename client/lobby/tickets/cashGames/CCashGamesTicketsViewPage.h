#pragma once
// The cash-game tickets page (category 2): tickets stacked by the stake and game of the cash games they fit, the
// earliest expiry leading a stack; a single active ticket that fits exactly one game opens it (210200), else its details.

#include <cstdint>
#include <vector>

#include "client/lobby/tickets/CTournamentTicketsViewPage.h"

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class IKtvPokerDBCashGamesTable;
class IKtvPokerDBCashGamesTicketsTable;
} // namespace ktvpokerlib

class CCashGamesTicketsViewPage : public CTournamentTicketsViewPage {
public:
    static constexpr int CATEGORY_TYPE = 2;

    // Stake, filter mask, the only game's id (0 for none or several) and status, compared in that order.
    struct __SGroupDataKey__ {
        int64_t llStake = 0;
        int32_t nFilterMask = 0;
        uint32_t uGameId = 0;
        int32_t nStatus = 0;
        bool operator<(const __SGroupDataKey__& other) const;
    };

    CCashGamesTicketsViewPage();

    void SetCreationParams(const CKtvVariant& params) override;
    void ShowTournamentTickets(TournamentTickets* /*pTickets*/, uint64_t /*uGeneration*/) override {}
    // A new list or generation regroups a shown page and hides its details; the same one changes nothing.
    void ShowCashGamesTickets(CashGamesTickets* pTickets, uint64_t uGeneration) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    void UpdateTicketsData() override;
    bool ExpandTicketsStack(const __STicketItemData__& stack) override;

    // The OR of the "internalValue" of every filter item whose "ticketsFilter" game and variant the ticket meets.
    virtual int GetInternalFilterValueForTicket(const ktvpokerlib::CCashGameTicketDBTableRecord& ticket) const;
    // Stacks by status, staked ones first (by stake, mask, label), the others by name.
    static bool StackBefore(const __STicketItemData__& a, const __STicketItemData__& b);

protected:
    int GetShownMessageId() const override;
    int GetHiddenMessageId() const override;
    const char* GetDetailsContainerName() const override;
    std::unique_ptr<CTicketDetailsView> CreateDetailsView() const override;
    std::shared_ptr<CTournamentTicketsListViewDataProvider> CreateProvider() override;
    bool RequiresTicketsTable() const override { return false; }
    bool UsesQueuesTable() const override { return false; }
    bool UsesTicketTags() const override { return false; }
    int GetTicketsChangedMessageId() const override;
    void BeforeProviderAttached() override;
    void OpenSingleTicket(const __STicketItemData__& record) override;

private:
    CashGamesTickets* m_pCashTickets = nullptr;
    uint64_t m_uCashGeneration = 0;
    CKtvVariant::VariantVector m_vecCashFilterItems;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    ktvpokerlib::IKtvPokerDBCashGamesTicketsTable* m_pCashTicketsTable = nullptr;
    ktvpokerlib::IKtvPokerDBCashGamesTable* m_pCashGamesTable = nullptr;
};
