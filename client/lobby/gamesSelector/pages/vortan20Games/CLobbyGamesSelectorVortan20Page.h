#pragma once
// The levelled cash games page of the lobby's content area (child-view type 5): its play sub-pages, a tickets tab
// counting the cash-game tickets of its tickets filter, the high scores of the format kept subscribed while shown,
// and the play sub-page chosen when a levelled cash game is to be selected.

#include <cstdint>

#include "client/lobby/gamesSelector/pages/CLobbyGamesSelectorGamesPageBase.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {
class IKtvPokerDBCashGamesTicketsTable;
class IKtvPokerTablesManager;
} // namespace ktvpokerlib

class CLobbyGamesSelectorVortan20Page : public CLobbyGamesSelectorGamesPageBase {
public:
    static constexpr int VIEW_TYPE = 5;
    static constexpr int PAGE_TYPE_TICKETS = 2;
    static constexpr int PAGE_TYPE_HISTORY = 3;
    static constexpr int ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED = 109217;
    static constexpr int ZRM_KTVPOKERLIB_SELECT_VORTAN20_GAME = 110303;
    static constexpr const char* TOP_SCORES_SUBSCRIBER = "CLobbyGamesSelectorVortan20Page";

    // The tickets filter's defaults; looks the cash-game tickets table and the tables manager up.
    CLobbyGamesSelectorVortan20Page();
    // Releases a subscription still held.
    ~CLobbyGamesSelectorVortan20Page() override;

    // The frame's handling first (its 0 is returned); then 109217 and 110303.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // The frame's showing; the high-score subscription is taken once shown and released once hidden.
    bool Show(bool bShow) override;
    void UpdateCachedNumberOfTickets() override { UpdateCachedNumberOfCashGamesTickets(); }
    virtual void UpdateCachedNumberOfCashGamesTickets();

    int64_t GetTicketsFilterBuyIn() const { return m_llTicketsFilterBuyIn; }
    const TKtvString<char>& GetTicketsFilterGame() const { return m_strTicketsFilterGame; }
    const TKtvString<char>& GetTicketsFilterVariant() const { return m_strTicketsFilterVariant; }
    bool GetTicketsFilterActive() const { return m_bTicketsFilterActive; }
    bool IsTopScoresSubscribed() const { return m_bTopScoresSubscribed; }

protected:
    // Type 1 the levelled cash play sub-page; the tickets (2) and hand-history (3) views are not part of the client
    // yet, and other types make nothing.
    ILobbyGameSelectorSubPage* CreateNewSubPageInstance(const __SSubPageData__& data) override;
    // "ticketsIndicatorFilterValue": "buyIn", "game", "variant" and "active" over the defaults.
    void ApplyAdditionalConfigurationData(const CKtvVariant& section) override;

private:
    int32_t m_nCashTicketsCount = 0;
    int64_t m_llTicketsFilterBuyIn = 0;
    TKtvString<char> m_strTicketsFilterGame;
    TKtvString<char> m_strTicketsFilterVariant;
    bool m_bTicketsFilterActive = true;
    ktvpokerlib::IKtvPokerDBCashGamesTicketsTable* m_pCashTickets = nullptr;
    ktvpokerlib::IKtvPokerTablesManager* m_pTablesManager = nullptr;
    bool m_bTopScoresSubscribed = false;
};
