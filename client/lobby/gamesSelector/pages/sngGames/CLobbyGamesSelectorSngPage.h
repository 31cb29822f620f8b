#pragma once
// The sit-and-go page of the lobby's content area (child-view type 3): sit-and-go play sub-pages and a tickets
// tab counting the player's valid tournament tickets that the first tickets record's tags select.

#include "client/lobby/gamesSelector/pages/CLobbyGamesSelectorGamesPageBase.h"
#include "pokerlib/app/PokerLibMessageIds.h"

namespace ktvpokerlib {
class IKtvPokerDBTournamentTicketsTable;
}

class CLobbyGamesSelectorSngPage : public CLobbyGamesSelectorGamesPageBase {
public:
    static constexpr int VIEW_TYPE = 3;
    static constexpr int PAGE_TYPE_TICKETS = 2;
    static constexpr int PAGE_TYPE_HISTORY = 3;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED;

    // Looks the tournament tickets table up.
    CLobbyGamesSelectorSngPage();

    // The frame's handling first; what follows never consumes.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void UpdateCachedNumberOfTickets() override;

protected:
    // Type 1 the sit-and-go play sub-page; the tickets and hand-history views are not part of the client yet.
    ILobbyGameSelectorSubPage* CreateNewSubPageInstance(const __SSubPageData__& data) override;

private:
    ktvpokerlib::IKtvPokerDBTournamentTicketsTable* m_pTickets = nullptr;
};
