#pragma once
// The multiplier sit-and-go page of the lobby's content area (child-view type 1): multiplier play sub-pages, a
// tickets tab counting tournament tickets by the first tickets record's tags, and the choice of the play sub-page
// whose tags a selected queue or the message's tags carry.

#include "client/lobby/gamesSelector/pages/CLobbyGamesSelectorGamesPageBase.h"
#include "pokerlib/app/PokerLibMessageIds.h"

namespace ktvpokerlib {
class IKtvPokerDBSNGQueuesTable;
class IKtvPokerDBTournamentTicketsTable;
} // namespace ktvpokerlib

class CLobbyGamesSelectorZenTrixPage : public CLobbyGamesSelectorGamesPageBase {
public:
    static constexpr int VIEW_TYPE = 1;
    static constexpr int PAGE_TYPE_TICKETS = 2;
    static constexpr int PAGE_TYPE_HISTORY = 3;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED = ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED;
    static constexpr int ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED = 109033;
    static constexpr int ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME = 110208;

    // Looks the sit-and-go queues and tournament tickets tables up.
    CLobbyGamesSelectorZenTrixPage();

    // The frame's handling first; what follows never consumes.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void UpdateCachedNumberOfTickets() override;

protected:
    // Type 1 the multiplier play sub-page; the tickets and hand-history views are not part of the client yet.
    ILobbyGameSelectorSubPage* CreateNewSubPageInstance(const __SSubPageData__& data) override;

private:
    // {"selectGameId"}: the first play sub-page whose tags the queue carries; else {"tags"}: the first whose tags
    // the message carries.
    void SelectGame(const CKtvVariant& payload);
    void SelectQueue(const CKtvVariant* pId);
    void SelectByTags(const TagSet& setTags);

    ktvpokerlib::IKtvPokerDBSNGQueuesTable* m_pQueues = nullptr;
    ktvpokerlib::IKtvPokerDBTournamentTicketsTable* m_pTickets = nullptr;
};
