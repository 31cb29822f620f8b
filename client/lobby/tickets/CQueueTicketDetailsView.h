#pragma once
// The details view of a tournament ticket that buys into queues of one type: the ticket's value and expiry, and one
// row per queue of that type with the ticket's buy-in carrying all its tags; a row's play button opens its queue.

#include <memory>
#include <vector>

#include "client/lobby/tickets/CTicketDetailsGamesListDataProvider.h"
#include "client/lobby/tickets/CTicketDetailsView.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"

namespace ktvpokerlib {
class IKtvPokerDBSNGQueuesTable;
class IKtvPokerDBTournamentTicketsTable;
class CTournamentTicketDBTableRecord;
} // namespace ktvpokerlib

class CQueueTicketDetailsView : public CTicketDetailsView {
public:
    using QueuePtr = std::shared_ptr<ktvpokerlib::CKtvPokerSNGQueueRecord>;

    // The rows: the ticket's queues in ascending id; each member fills a row from its queue.
    class CQueueGamesList : public CTicketDetailsGamesListDataProvider {
    public:
        explicit CQueueGamesList(CQueueTicketDetailsView* pOwner);
        void UpdateGamesList() override;

    protected:
        size_t RowCount() const override { return m_vecRows.size(); }
        void ClearRows() override { m_vecRows.clear(); }
        void FillRow(libzarn::IDisplayObject* pRow, size_t nPosition) override;
        // The row's parts from its queue; the play button through SetPlayButton.
        virtual void FillQueueRow(libzarn::IDisplayObject* pRow, const ktvpokerlib::CKtvPokerSNGQueueRecord& queue) = 0;

    private:
        CQueueTicketDetailsView* m_pView;
        std::vector<QueuePtr> m_vecRows;
    };

    CQueueTicketDetailsView();
    void UpdateUIObjects() override;

    ktvpokerlib::IKtvPokerDBTournamentTicketsTable* GetTicketsTable() const { return m_pTicketsTable; }
    ktvpokerlib::IKtvPokerDBSNGQueuesTable* GetQueuesTable() const { return m_pQueuesTable; }
    // The queues of the member's type that fit the ticket, in ascending id.
    std::vector<QueuePtr> FindQueues(const ktvpokerlib::CTournamentTicketDBTableRecord& ticket) const;

protected:
    virtual const char* GetQueueType() const = 0;
    virtual int GetPlayMessageId() const = 0;
    // After the ticket's texts are set.
    virtual void UpdateTicketExtras(const ktvpokerlib::CTournamentTicketDBTableRecord& /*ticket*/) {}
    std::vector<const char*> GetTicketObjectSuffixes() const override;
    bool PostPlay(const CKtvVariant& tag) override;

private:
    ktvpokerlib::IKtvPokerDBTournamentTicketsTable* m_pTicketsTable = nullptr;
    ktvpokerlib::IKtvPokerDBSNGQueuesTable* m_pQueuesTable = nullptr;
};
