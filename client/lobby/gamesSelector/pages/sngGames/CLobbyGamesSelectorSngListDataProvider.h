#pragma once
// The sit-and-go queues of a game and a seat count as games list rows: the queues the jurisdiction allows, each
// with its buy-in, its players waiting out of those needed and a badge when a tournament ticket of the player pays
// for it. Refreshes on NotifyObserversOnChanged.

#include <cstdint>
#include <vector>

#include "client/lobby/gamesSelector/CLobbyGamesSelectorGamesListDataProvider.h"

namespace ktvpokerlib {
class IKtvPokerDBSNGQueuesTable;
class IKtvPokerDBTournamentTicketsTable;
class IKtvPokerGamesExclusionByJurisdictionHelperTable;
class IKtvPokerTokenData;
} // namespace ktvpokerlib

class CLobbyGamesSelectorSngListDataProvider : public CLobbyGamesSelectorGamesListDataProvider {
public:
    static constexpr const char* QUEUE_TYPE = "SNG";
    static constexpr uint32_t DEFAULT_HIGHLIGHT_COLOR = 0xFFFFFFFF;
    // The badge of a queue a ticket pays for.
    static constexpr int TICKET_AUX_IMAGE = 0;

    // Looks the tables up.
    CLobbyGamesSelectorSngListDataProvider();

    // Whether the game (empty: any) or the seats (the queue's minimum players, 0 or less: any) changed; refreshes
    // when told to.
    virtual bool SetSNGFilter(const TKtvString<char>& strGame, int nSeats, bool bNotify);
    virtual void SetHighlightColor(libzarn::SColor color);

    // The refresh: nothing without the queues table.
    void NotifyObserversOnChanged() override;
    bool GetHighlightColorForPosition(int nPosition, libzarn::SColor& colorOut) override;

    const TKtvString<char>& GetGameFilter() const { return m_strGame; }
    int GetSeatsFilter() const { return m_nSeats; }
    libzarn::SColor GetHighlightColor() const { return m_clrHighlight; }

private:
    // What a record shown was made from: a refresh keeps the record of a row whose values stay.
    struct SShownRow {
        uint32_t uId = 0;
        TKtvString<char> strName;
        TKtvString<char> strPlayers;
        bool bTicket = false;
    };

    TKtvString<char> m_strGame;
    int32_t m_nSeats = 0;
    ktvpokerlib::IKtvPokerDBSNGQueuesTable* m_pQueues = nullptr;
    ktvpokerlib::IKtvPokerDBTournamentTicketsTable* m_pTickets = nullptr;
    ktvpokerlib::IKtvPokerTokenData* m_pTokenData = nullptr;
    ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable* m_pExclusion = nullptr;
    libzarn::SColor m_clrHighlight = libzarn::SColor(DEFAULT_HIGHLIGHT_COLOR);
    // In the order of the records shown; changed with them, under the items lock.
    std::vector<SShownRow> m_vecShown;
};
