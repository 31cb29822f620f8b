/*
 * Builds the sub-pages of the cash games page by page type, keeps the ticket count, and reacts to
 * lobby messages after the base class has had its turn. A message asking for a game is resolved
 * through the cash-games table to a record, whose game, type and variant are then matched against
 * the filters of the available play sub-pages. When no game or no page matches, the choice is left
 * to the base class's fallback.
 */
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesPage.h"

#include <limits>
#include <memory>

#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGameSelectorCashGamesPlaySubPage.h"
#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// Whether the record's "gameTypeFilter" holds the three texts and they are the game's.
bool FilterNamesGame(const CKtvVariant& showData, const ktvpokerlib::__SCashGameDBTableRecord__& game)
{
    const CKtvVariant* pFilter = dbread::Find(showData, "gameTypeFilter");
    if (!dbread::IsMap(pFilter))
        return false;
    // A missing or non-string text is a mismatch, not a wildcard, so a sub-page with only part of
    // the filter is not matched to a game.
    const auto equals = [pFilter](const char* pszKey, const TKtvString<char>& strValue) {
        const CKtvVariant* pText = dbread::Find(*pFilter, pszKey);
        return pText && pText->GetType() == CKtvVariant::Type::STRING && pText->AsString() == strValue;
    };
    return equals("game", game.m_strGame) && equals("type", game.m_strType) && equals("variant", game.m_strVariant);
}

} // namespace

CLobbyGamesSelectorCashGamesPage::CLobbyGamesSelectorCashGamesPage() : CLobbyGamesSelectorGamesPageBase(PAGE_TYPE_TICKETS)
{
    using namespace ktvpokerlib;
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pCashGames = viewlookups::QueryTable<IKtvPokerDBCashGamesTable>(spDatabase);
    m_pCashTickets = viewlookups::QueryTable<IKtvPokerDBCashGamesTicketsTable>(spDatabase);
}

ILobbyGameSelectorSubPage* CLobbyGamesSelectorCashGamesPage::CreateNewSubPageInstance(const __SSubPageData__& data)
{
    if (data.nPageType == PAGE_TYPE_TICKETS)
        return CreateConfiguredSubPage(std::make_unique<CTalvekLobbySDITicketsView>(), data);
    if (data.nPageType == PAGE_TYPE_HISTORY)
        return CreateConfiguredSubPage(std::make_unique<CLobbyHistoryViewPageBase>(), data);
    if (data.nPageType != PAGE_TYPE_PLAY)
        return nullptr;
    return CreateConfiguredSubPage(std::make_unique<CLobbyGameSelectorCashGamesPlaySubPage>(), data);
}

void CLobbyGamesSelectorCashGamesPage::UpdateCachedNumberOfCashGamesTickets()
{
    // Reset first, so that without the tickets table the count is 0 rather than the last known
    // number.
    m_nTicketsCount = 0;
    if (!m_pCashTickets)
        return;
    int nCount = 0;
    int64_t llAmount = 0;
    m_pCashTickets->GetValidTicketsOverallData(nCount, llAmount);
    m_nTicketsCount = nCount;
}

int CLobbyGamesSelectorCashGamesPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                const CKtvVariant& payload)
{
    const int nResult = CLobbyGamesSelectorGamesPageBase::OnMessage(pSender, nMessageId, payload);
    // A message the base class consumed gets no handling here. Otherwise its result is returned
    // unchanged, even when a case below acted on the message.
    if (nResult == MESSAGE_CONSUMED)
        return nResult;
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED:
        HandleTicketsUpdated(pSender);
        break;
    case ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED:
        RefreshAvailablePagesList();
        break;
    case ZRM_KTVPOKERLIB_SELECT_CASH_GAME:
        SelectCashGame(payload);
        break;
    default:
        break;
    }
    return nResult;
}

void CLobbyGamesSelectorCashGamesPage::SelectCashGame(const CKtvVariant& payload)
{
    const CKtvVariant* pId = dbread::Find(payload, "selectGameId");
    // Without an id or a table the current sub-page stays; the fallback is only for an id that
    // leads nowhere.
    if (!m_pCashGames || !pId)
        return;
    // An id no cash game can have names an unknown game.
    uint64_t nId = 0;
    ktvpokerlib::__SCashGameDBTableRecord__ game;
    // The limit keeps the cast from wrapping: 4294967296 would otherwise become 0 and could ask
    // for another game. The record is read only once the id has passed.
    if (!ReadWholeNumber(pId, std::numeric_limits<uint32_t>::max(), nId) ||
        !m_pCashGames->GetCashGameRecord(static_cast<uint32_t>(nId), game)) {
        ChooseFallbackSubPage();
        return;
    }
    const std::vector<__SSubPageData__>& vecPages = GetAvailablePages();
    for (size_t n = 0; n < vecPages.size(); ++n) {
        if (vecPages[n].nPageType != PAGE_TYPE_PLAY || !FilterNamesGame(vecPages[n].varShowData, game))
            continue;
        const int nIndex = static_cast<int>(n);
        // The game id is handed over before the sub-page is chosen, and only if that page is not
        // already current and shown.
        if (!IsCurrentAndShown(nIndex))
            AddExternalParam(nIndex, "gameId", CKtvVariant(static_cast<uint32_t>(nId)));
        ChooseSubPage(nIndex);
        return;
    }
    // Reached when the game exists but no play sub-page's filter names it.
    ChooseFallbackSubPage();
}
