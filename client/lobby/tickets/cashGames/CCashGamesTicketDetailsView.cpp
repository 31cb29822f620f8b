/*
 * Fills the details view of one cash-game ticket and the list of games it can be played in.
 * UpdateUIObjects reads the ticket by id, writes its texts and then attaches the list, whose
 * provider reads the ticket again and asks the games table for matching rows. Each row's play
 * button carries a game id, and PostPlay sends such an id with the ticket id to the stage. Rows
 * are replaced under the rows lock, and observers are told after it is released.
 */
#include "client/lobby/tickets/cashGames/CCashGamesTicketDetailsView.h"

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "pokerlib/utils/CKtvPokerTicketHelper.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using View = CCashGamesTicketDetailsView;

namespace {

void SetText(libzarn::IDisplayObject* pObject, const TKtvString<char>& strText)
{
    // A null object and one of another type both give a null cast and are skipped.
    if (auto* pText = dynamic_cast<libzarn::CTextField*>(pObject))
        pText->SetText(strText);
}

} // namespace

View::CCashGamesTicketDetailsView()
{
    const auto spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    // Either table may come back null, so ReadTicket and UpdateGamesList test their pointers
    // before use.
    m_pTicketsTable = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBCashGamesTicketsTable>(spDatabase);
    m_pGamesTable = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBCashGamesTable>(spDatabase);
}

int View::GetShownMessageId() const { return talveklobby::GM_KTVPOKER_CASH_GAMES_TICKET_DETAILS_VIEW_SHOWN; }

int View::GetHiddenMessageId() const { return talveklobby::GM_KTVPOKER_CASH_GAMES_TICKET_DETAILS_VIEW_HIDDEN; }

std::vector<const char*> View::GetTicketObjectSuffixes() const
{
    // UpdateUIObjects writes to these same suffixes, so a name changed here has to change there
    // too.
    return {"TextCurrentValue", "TicketItemExpiredDateValue", "TicketItemExpiredDateLabel", "TextTicketName",
            "TextFlopsLeftValue"};
}

std::shared_ptr<CTicketDetailsGamesListDataProvider> View::CreateProvider()
{
    return std::make_shared<CGamesListDataProvider>(this);
}

bool View::ReadTicket(ktvpokerlib::CCashGameTicketDBTableRecord& ticket) const
{
    // The range test has to precede the cast: id 4294967297 would otherwise wrap to 1 and read a
    // different ticket.
    return m_pTicketsTable && GetTicketId() != 0 && GetTicketId() <= UINT32_MAX &&
           m_pTicketsTable->GetTicketById(static_cast<uint32_t>(GetTicketId()), ticket);
}

void View::UpdateUIObjects()
{
    ktvpokerlib::CCashGameTicketDBTableRecord ticket;
    // An unreadable ticket leaves the texts as they were and attaches no games list.
    if (!ReadTicket(ticket))
        return;
    ktvpokerlib::CKtvPokerTicketHelper& helper = ktvpokerlib::CKtvPokerLibHelpersCollection::GetPokerTicketHelper();
    if (GetFormatter())
        SetTicketText("TextCurrentValue", GetFormatter()->FormatEuro(ticket.m_llAmount, libzarn::FORMAT_AMOUNT_AUTO));
    SetTicketText("TicketItemExpiredDateLabel", helper.GetExpirationLabelByTimestamp(ticket.m_ullExpires));
    SetTicketText("TicketItemExpiredDateValue", helper.GetExpirationValueByTimestamp(ticket.m_ullExpires));
    SetTicketText("TextTicketName", ticket.m_strName);
    if (GetLocalizer()) {
        // More flops used than granted shows 0, never a negative count.
        const int64_t llLeft = static_cast<int64_t>(ticket.m_uFlopsGranted) - static_cast<int64_t>(ticket.m_uFlopsPlayed);
        // The count is capped at INT32_MAX because %d takes an int: 100 granted and 30 played show
        // 70.
        const TKtvString<char> strCount = KtvFormatString("%d", llLeft < 1 ? 0 : static_cast<int>(std::min<int64_t>(llLeft, INT32_MAX)));
        // The localised text is the template and the count fills its tag.
        SetTicketText("TextFlopsLeftValue",
                      FormatStringWithTags(GetLocalizer()->GetText("myProfile.ticketOverlay.flopsLeftWithNumber", false).c_str(),
                                           strCount.c_str()));
    }
    AttachGamesList();
}

bool View::PostPlay(const CKtvVariant& tag)
{
    const CKtvVariant* pGameId = dbread::Find(tag, "gameId");
    // A missing or non-numeric id becomes 0, which is treated as no game: nothing is posted and
    // the result is false.
    const uint32_t uGame = dbread::IsNumber(pGameId) ? dbread::UInt(pGameId) : 0;
    if (uGame == 0)
        return false;
    CKtvVariant payload;
    // CCashGamesTicketsViewPage::OpenSingleTicket posts the same message with the same two keys,
    // so the payloads must stay alike.
    payload.AddToMap("id", uGame);
    payload.AddToMap("ticket", static_cast<unsigned long long>(GetTicketId()));
    PostToStage(talveklobby::GM_KTVPOKER_CASH_TICKET_PLAY, payload);
    return true;
}

void View::CGamesListDataProvider::UpdateGamesList()
{
    ktvpokerlib::CCashGameTicketDBTableRecord ticket;
    // Returning here keeps the previous rows and tells no observer.
    if (GetTicketId() == 0 || !m_pView->GetGamesTable() || !m_pView->ReadTicket(ticket))
        return;
    {
        // One lock spans the clearing and the refill, so a reader holding it cannot see a
        // half-built list.
        std::lock_guard<std::recursive_mutex> lock(m_rowsLock);
        m_vecRows.clear();
        m_pView->GetGamesTable()->GetFilteredGamesListByCashTicketData(ticket, m_vecRows);
    }
    // The lock's scope has ended, so this call does not hold it while observers run.
    NotifyObserversOnChanged();
}

void View::CGamesListDataProvider::FillRow(libzarn::IDisplayObject* pRow, size_t nPosition)
{
    // nPosition must be below RowCount(), as the vector index is not checked.
    const ktvpokerlib::__SCashGameDBTableRecord__& game = m_vecRows[nPosition];
    TKtvString<char> strType;
    ktvpokerlib::CKtvPokerLibHelpersCollection::GetCashGameGameTypeStringByCashGameData(game, strType,
                                                                                        m_pView->GetLocalizer());
    SetText(libzarn::CDisplayObject::GetChildByIndexPattern(pRow, "0").get(), strType);
    SetText(libzarn::CDisplayObject::GetChildByIndexPattern(pRow, "1").get(), game.m_strName);
    // The id given to the button names the game to be opened.
    SetPlayButton(libzarn::CDisplayObject::GetChildByIndexPattern(pRow, "2").get(), CKtvVariant(game.m_uId));
}
