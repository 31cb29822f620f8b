#pragma once
// The cash games page of the lobby's content area (child-view type 2): cash play sub-pages, a tickets tab counting
// the player's valid cash-game tickets, and the choice of the play sub-page whose game filter holds a selected game.

#include <cstdint>

#include "client/lobby/gamesSelector/pages/CLobbyGamesSelectorGamesPageBase.h"
#include "pokerlib/app/PokerLibMessageIds.h"

namespace ktvpokerlib {
class IKtvPokerDBCashGamesTable;
class IKtvPokerDBCashGamesTicketsTable;
} // namespace ktvpokerlib

class CLobbyGamesSelectorCashGamesPage : public CLobbyGamesSelectorGamesPageBase {
public:
    static constexpr int VIEW_TYPE = 2;
    static constexpr int PAGE_TYPE_TICKETS = 2;
    static constexpr int PAGE_TYPE_HISTORY = 3;
    static constexpr int ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED = 109031;
    static constexpr int ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED;
    static constexpr int ZRM_KTVPOKERLIB_SELECT_CASH_GAME = 110239;

    // Looks the cash games and cash-game tickets tables up.
    CLobbyGamesSelectorCashGamesPage();

    // The frame's handling first; what follows never consumes.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void UpdateCachedNumberOfTickets() override { UpdateCachedNumberOfCashGamesTickets(); }
    virtual void UpdateCachedNumberOfCashGamesTickets();

protected:
    // Type 1 the cash play sub-page; the tickets and hand-history views are not part of the client yet.
    ILobbyGameSelectorSubPage* CreateNewSubPageInstance(const __SSubPageData__& data) override;

private:
    // {"selectGameId"}: the first play sub-page whose "gameTypeFilter" names the game's game, type and variant.
    void SelectCashGame(const CKtvVariant& payload);

    ktvpokerlib::IKtvPokerDBCashGamesTable* m_pCashGames = nullptr;
    ktvpokerlib::IKtvPokerDBCashGamesTicketsTable* m_pCashTickets = nullptr;
};
