// The sit-and-go rows: the filter, the refresh from the queues table with the exclusion rule, the buy-in as the
// row's name, the players waiting and the ticket badge.

#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGamesSelectorSngListDataProvider.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using Queue = ktvpokerlib::CKtvPokerSNGQueueRecord;

CLobbyGamesSelectorSngListDataProvider::CLobbyGamesSelectorSngListDataProvider()
{
    using namespace ktvpokerlib;
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pQueues = viewlookups::QueryTable<IKtvPokerDBSNGQueuesTable>(spDatabase);
    m_pTickets = viewlookups::QueryTable<IKtvPokerDBTournamentTicketsTable>(spDatabase);
    m_pTokenData = viewlookups::QueryTable<IKtvPokerTokenData>(spDatabase);
    m_pExclusion = viewlookups::QueryTable<IKtvPokerGamesExclusionByJurisdictionHelperTable>(spDatabase);
}

bool CLobbyGamesSelectorSngListDataProvider::SetSNGFilter(const TKtvString<char>& strGame, int nSeats, bool bNotify)
{
    if (strGame == m_strGame && nSeats == m_nSeats)
        return false;
    m_strGame = strGame;
    m_nSeats = nSeats;
    if (bNotify)
        NotifyObserversOnChanged();
    return true;
}

void CLobbyGamesSelectorSngListDataProvider::SetHighlightColor(libzarn::SColor color)
{
    m_clrHighlight = color;
}

bool CLobbyGamesSelectorSngListDataProvider::GetHighlightColorForPosition(int, libzarn::SColor& colorOut)
{
    colorOut = m_clrHighlight;
    return true;
}

void CLobbyGamesSelectorSngListDataProvider::NotifyObserversOnChanged()
{
    if (!m_pQueues)
        return;
    const std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    const std::vector<std::shared_ptr<Queue>> vecQueues = m_pQueues->GetFilteredGamesList(QUEUE_TYPE, m_strGame, m_nSeats);
    const std::string strTicketKey = std::string(KEY_AUX_IMAGE) + std::to_string(TICKET_AUX_IMAGE);
    Items vecItems;
    vecItems.reserve(vecQueues.size());
    for (const std::shared_ptr<Queue>& spQueue : vecQueues) {
        if (!spQueue)
            continue;
        const uint32_t uId = spQueue->GetId();
        if (m_pExclusion && !m_pExclusion->IsGameActive(ktvpokerlib::POKER_TABLE_TYPE_SNG, uId))
            continue;
        const int64_t llBuyIn = spQueue->GetBuyIn();
        auto spItem = std::make_shared<CKtvVariant>();
        spItem->AddToMap("id", CKtvVariant(static_cast<int64_t>(uId)));
        spItem->AddToMap("gameName", spFormatter ? spFormatter->FormatEuro(llBuyIn, libzarn::FORMAT_AMOUNT_AUTO)
                                                 : TKtvString<char>(std::to_string(llBuyIn).c_str()));
        // Both counts are the server's unsigned numbers: shown as they are, never as negative ones.
        const std::string strPlayers =
            std::to_string(spQueue->GetQueued()) + "/" + std::to_string(spQueue->GetMinimumPlayers());
        spItem->AddToMap("players", CKtvVariant(TKtvString<char>(strPlayers.c_str())));
        if (m_pTickets && !m_pTickets->GetTickets(0, llBuyIn, spQueue->GetTags(), true, false).empty())
            spItem->AddToMap(strTicketKey.c_str(), true);
        vecItems.push_back(std::move(spItem));
    }
    SwapItems(std::move(vecItems));
    CLobbyGamesSelectorGamesListDataProvider::NotifyObserversOnChanged();
}
