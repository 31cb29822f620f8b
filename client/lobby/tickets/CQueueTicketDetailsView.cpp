/*
 * Fills the details view of one tournament ticket and the list of queues that the ticket can buy
 * into. The view and its games list each start from the ticket id, read the ticket's record afresh
 * and ask the queues table for queues of the subclass's type by the ticket's amount and tags.
 * UpdateUIObjects sets the texts, attaches the list and then hands the ticket to the subclass.
 */
#include "client/lobby/tickets/CQueueTicketDetailsView.h"

#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "pokerlib/utils/CKtvPokerTicketHelper.h"

namespace dbread = ktvpokerlib::dbread;
using View = CQueueTicketDetailsView;

View::CQueueGamesList::CQueueGamesList(CQueueTicketDetailsView* pOwner)
    : CTicketDetailsGamesListDataProvider(pOwner), m_pView(pOwner)
{
}

void View::CQueueGamesList::UpdateGamesList()
{
    ktvpokerlib::CTournamentTicketDBTableRecord ticket;
    // Without a ticket id, one of the tables or the ticket's record, the rows already held stay as
    // they are and observers are not told.
    if (GetTicketId() == 0 || !m_pView->GetTicketsTable() || !m_pView->GetQueuesTable() ||
        !m_pView->GetTicketsTable()->GetTicketData(GetTicketId(), ticket))
        return;
    {
        // The rows are cleared and refilled under one lock, so a reader holding it never meets the
        // half-filled vector. The block ends before the observers are notified, so this scope no
        // longer holds the lock then.
        std::lock_guard<std::recursive_mutex> lock(m_rowsLock);
        m_vecRows.clear();
        m_pView->GetQueuesTable()->GetGamesRecordsByBuyInAndTags(m_vecRows, m_pView->GetQueueType(), ticket.m_llAmount,
                                                                 ticket.m_vecTags);
    }
    NotifyObserversOnChanged();
}

void View::CQueueGamesList::FillRow(libzarn::IDisplayObject* pRow, size_t nPosition)
{
    // A null record leaves the row untouched. The index is not checked here, so nPosition must be
    // below RowCount().
    if (m_vecRows[nPosition])
        FillQueueRow(pRow, *m_vecRows[nPosition]);
}

View::CQueueTicketDetailsView()
{
    const auto spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pTicketsTable = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBTournamentTicketsTable>(spDatabase);
    m_pQueuesTable = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBSNGQueuesTable>(spDatabase);
}

std::vector<const char*> View::GetTicketObjectSuffixes() const
{
    return {"TicketItemBuyInText", "TicketItemExpiredDateLabel", "TicketItemExpiredDateValue"};
}

std::vector<View::QueuePtr> View::FindQueues(const ktvpokerlib::CTournamentTicketDBTableRecord& ticket) const
{
    std::vector<QueuePtr> vecQueues;
    // Without the queues table the result is empty, the same as when no queue fits.
    if (m_pQueuesTable)
        m_pQueuesTable->GetGamesRecordsByBuyInAndTags(vecQueues, GetQueueType(), ticket.m_llAmount, ticket.m_vecTags);
    return vecQueues;
}

void View::UpdateUIObjects()
{
    ktvpokerlib::CTournamentTicketDBTableRecord ticket;
    if (GetTicketId() == 0 || !m_pTicketsTable || !m_pTicketsTable->GetTicketData(GetTicketId(), ticket))
        return;
    ktvpokerlib::CKtvPokerTicketHelper& helper = ktvpokerlib::CKtvPokerLibHelpersCollection::GetPokerTicketHelper();
    // Without a formatter the buy-in text keeps its former content, while the expiry texts are
    // still set.
    if (GetFormatter())
        SetTicketText("TicketItemBuyInText", GetFormatter()->FormatEuro(ticket.m_llAmount, libzarn::FORMAT_AMOUNT_AUTO));
    SetTicketText("TicketItemExpiredDateLabel", helper.GetExpirationLabelByTimestamp(ticket.m_nExpires));
    SetTicketText("TicketItemExpiredDateValue", helper.GetExpirationValueByTimestamp(ticket.m_nExpires));
    AttachGamesList();
    UpdateTicketExtras(ticket);
}

bool View::PostPlay(const CKtvVariant& tag)
{
    const CKtvVariant* pGameId = dbread::Find(tag, "gameId");
    // A missing or non-numeric "gameId" becomes 0, which counts as no queue: nothing is posted and
    // the caller gets false. A tag with gameId 42 posts 42.
    const uint32_t uQueue = dbread::IsNumber(pGameId) ? dbread::UInt(pGameId) : 0;
    if (uQueue == 0)
        return false;
    PostToStage(GetPlayMessageId(), CKtvVariant(uQueue));
    return true;
}
