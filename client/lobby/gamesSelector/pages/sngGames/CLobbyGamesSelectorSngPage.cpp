/*
 * Chooses which view the sit-and-go page opens for a sub-page type and keeps its ticket count
 * current. The constructor looks up the tickets table that the count later reads. Sub-pages are
 * built on request, each passed with its data through the base class's CreateConfiguredSubPage.
 */
#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGamesSelectorSngPage.h"

#include <memory>

#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGameSelectorSngPlaySubPage.h"
#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"

CLobbyGamesSelectorSngPage::CLobbyGamesSelectorSngPage() : CLobbyGamesSelectorGamesPageBase(PAGE_TYPE_TICKETS)
{
    m_pTickets = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBTournamentTicketsTable>(
        CKtvPokerLibApplicationFactory::GetAppDatabase());
}

ILobbyGameSelectorSubPage* CLobbyGamesSelectorSngPage::CreateNewSubPageInstance(const __SSubPageData__& data)
{
    // Tickets, history and play each have their own view; a type outside these three yields null,
    // so the caller has to accept getting no sub-page.
    if (data.nPageType == PAGE_TYPE_TICKETS)
        return CreateConfiguredSubPage(std::make_unique<CTalvekLobbySDITicketsView>(), data);
    if (data.nPageType == PAGE_TYPE_HISTORY)
        return CreateConfiguredSubPage(std::make_unique<CLobbyHistoryViewPageBase>(), data);
    if (data.nPageType != PAGE_TYPE_PLAY)
        return nullptr;
    return CreateConfiguredSubPage(std::make_unique<CLobbyGameSelectorSngPlaySubPage>(), data);
}

void CLobbyGamesSelectorSngPage::UpdateCachedNumberOfTickets()
{
    m_nTicketsCount = CountTournamentTicketsByTags(m_pTickets);
}

int CLobbyGamesSelectorSngPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    const int nResult = CLobbyGamesSelectorGamesPageBase::OnMessage(pSender, nMessageId, payload);
    // The base class sees the message first, and a message it consumed does not reach the ticket
    // handling. The base's result is returned unchanged either way.
    if (nResult != MESSAGE_CONSUMED && nMessageId == ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED)
        HandleTicketsUpdated(pSender);
    return nResult;
}
