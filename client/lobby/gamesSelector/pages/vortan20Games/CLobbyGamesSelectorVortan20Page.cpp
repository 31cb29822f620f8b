/*
 * Runs the format's parent page: it builds the play, tickets and history sub-pages on request,
 * counts the player's matching cash tickets and holds a top-scores subscription while it is shown.
 * The configuration can replace parts of the default ticket filter, which the next count then
 * uses. Show and the destructor share one flag, so a subscription is taken once and released once.
 * Messages pass through the base page first, and only those it did not consume are looked at here.
 */
#include "client/lobby/gamesSelector/pages/vortan20Games/CLobbyGamesSelectorVortan20Page.h"

#include <memory>

#include "client/lobby/gamesSelector/pages/vortan20Games/CLobbyGameSelectorVortan20PlaySubPage.h"
#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

constexpr const char* DEFAULT_TICKETS_GAME = "HoldEm";
constexpr const char* DEFAULT_TICKETS_VARIANT = "vortan";

} // namespace

CLobbyGamesSelectorVortan20Page::CLobbyGamesSelectorVortan20Page()
    : CLobbyGamesSelectorGamesPageBase(PAGE_TYPE_TICKETS), m_strTicketsFilterGame(DEFAULT_TICKETS_GAME),
      m_strTicketsFilterVariant(DEFAULT_TICKETS_VARIANT)
{
    using namespace ktvpokerlib;
    // Either lookup may yield null; the table and the manager are checked before use, so the page
    // still works without a ticket count or top scores.
    m_pCashTickets = viewlookups::QueryTable<IKtvPokerDBCashGamesTicketsTable>(
        CKtvPokerLibApplicationFactory::GetAppDatabase());
    m_pTablesManager = viewlookups::QueryService<IKtvPokerTablesManager>();
}

CLobbyGamesSelectorVortan20Page::~CLobbyGamesSelectorVortan20Page()
{
    // Covers a page destroyed while still shown, which would otherwise leave its subscription with
    // the manager.
    if (m_bTopScoresSubscribed && m_pTablesManager)
        m_pTablesManager->UnsubscribeCashGamesTopScoresUpdate(TOP_SCORES_SUBSCRIBER);
    m_bTopScoresSubscribed = false;
}

// The page type picks the class, and a type not handled here gives null, so callers must expect
// that. All three go through CreateConfiguredSubPage with the same data.
ILobbyGameSelectorSubPage* CLobbyGamesSelectorVortan20Page::CreateNewSubPageInstance(const __SSubPageData__& data)
{
    if (data.nPageType == PAGE_TYPE_TICKETS)
        return CreateConfiguredSubPage(std::make_unique<CTalvekLobbySDITicketsView>(), data);
    if (data.nPageType == PAGE_TYPE_HISTORY)
        return CreateConfiguredSubPage(std::make_unique<CLobbyHistoryViewPageBase>(), data);
    if (data.nPageType != PAGE_TYPE_PLAY)
        return nullptr;
    return CreateConfiguredSubPage(std::make_unique<CLobbyGameSelectorVortan20PlaySubPage>(), data);
}

// Each value is optional and the current one is the fallback: a filter with only "buyIn" keeps
// "HoldEm" and "vortan". The cached count is not refreshed here.
void CLobbyGamesSelectorVortan20Page::ApplyAdditionalConfigurationData(const CKtvVariant& section)
{
    const CKtvVariant* pFilter = dbread::Find(section, "ticketsIndicatorFilterValue");
    if (!dbread::IsMap(pFilter))
        return;
    if (const CKtvVariant* pBuyIn = dbread::Find(*pFilter, "buyIn"))
        m_llTicketsFilterBuyIn = dbread::Int64(pBuyIn, m_llTicketsFilterBuyIn);
    if (const CKtvVariant* pGame = dbread::Find(*pFilter, "game"))
        m_strTicketsFilterGame = dbread::String(pGame, m_strTicketsFilterGame);
    if (const CKtvVariant* pVariant = dbread::Find(*pFilter, "variant"))
        m_strTicketsFilterVariant = dbread::String(pVariant, m_strTicketsFilterVariant);
    if (const CKtvVariant* pActive = dbread::Find(*pFilter, "active"))
        m_bTicketsFilterActive = dbread::Bool(pActive, m_bTicketsFilterActive);
}

void CLobbyGamesSelectorVortan20Page::UpdateCachedNumberOfCashGamesTickets()
{
    m_nCashTicketsCount =
        m_pCashTickets ? m_pCashTickets->GetValidTicketsCountByFilter(m_llTicketsFilterBuyIn, m_strTicketsFilterGame,
                                                                      m_strTicketsFilterVariant, m_bTicketsFilterActive)
                       : 0;
    // Both counters carry the same number and must change together; without the tickets table both
    // are 0.
    m_nTicketsCount = m_nCashTicketsCount;
}

bool CLobbyGamesSelectorVortan20Page::Show(bool bShow)
{
    // The base runs first because the conditions below test the visibility it leaves behind.
    const bool bChanged = CLobbyGamesSelectorGamesPageBase::Show(bShow);
    // Taken only once the page is shown, released only when taken: a showing that failed holds nothing.
    if (bShow && GetVisible() && !m_bTopScoresSubscribed && m_pTablesManager) {
        m_pTablesManager->SubscribeCashGamesTopScoresUpdate(TOP_SCORES_SUBSCRIBER);
        // Remembers the subscription, so showing an already shown page does not subscribe again.
        m_bTopScoresSubscribed = true;
    } else if (!bShow && !GetVisible() && m_bTopScoresSubscribed) {
        // The manager needs no null check: the flag is raised above only after the pointer was
        // tested.
        m_pTablesManager->UnsubscribeCashGamesTopScoresUpdate(TOP_SCORES_SUBSCRIBER);
        m_bTopScoresSubscribed = false;
    }
    return bChanged;
}

int CLobbyGamesSelectorVortan20Page::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                               const CKtvVariant& payload)
{
    const int nResult = CLobbyGamesSelectorGamesPageBase::OnMessage(pSender, nMessageId, payload);
    // A message the base consumed must not be acted on a second time here.
    if (nResult == MESSAGE_CONSUMED)
        return nResult;
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED:
        HandleTicketsUpdated(pSender);
        break;
    case ZRM_KTVPOKERLIB_SELECT_VORTAN20_GAME:
        // A play sub-page already current stays; otherwise the first one.
        ChooseFallbackSubPage();
        break;
    default:
        break;
    }
    // The base's result is returned even for the messages handled above, so handling them here
    // does not mark them as consumed.
    return nResult;
}
