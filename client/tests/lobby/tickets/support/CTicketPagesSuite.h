#pragma once
// A tournament-ticket page on a harness stage over the real client database at a fixed clock: inline definitions
// (the page layout with its details panel, a three-cell ticket row whose cells have every child the providers
// fill, the details rows), the tickets fed to the tables and handed to the page, and a click on a list cell.

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/tickets/CTournamentTicketsViewPage.h"
#include "client/tests/support/CTalvekDBSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
}

namespace ktvclienttest {

class CTicketPagesSuite : public CTalvekDBSuite {
public:
    static constexpr int64_t NOW = 1'800'000'000;
    // The left edges of the three cells of a ticket row and their width.
    static constexpr int CELL_X[3] = {0, 210, 420};
    static constexpr int CELL_WIDTH = 200;
    // The list's left edge on the stage.
    static constexpr int LIST_X = 40;

protected:
    void SetUp() override;
    void TearDown() override;

    // One "gettourtickets" entry: id, name, expiry, amount, tags (a JSON list), state.
    static std::string Ticket(uint64_t uId, int64_t llAmount, const std::string& strTags, int64_t llExpires = NOW + 86400,
                              const std::string& strState = "active", const std::string& strName = "T");
    // Feeds the tickets (a JSON list of entries) to the table and keeps them as the list handed to pages.
    void FeedTickets(const std::string& strTickets);
    // One queue of a "getsngs" or "getjpsngs" answer; tags a JSON list.
    static std::string Queue(const char* pszType, int nId, int64_t llBuyIn, int nPlayers, const std::string& strTags);
    void FeedQueues(const char* pszAction, const std::vector<std::string>& vecQueues);
    // The page made, created with the creation data (JSON map, merged over the defaults) and shown; false when
    // Create refused.
    bool Make(std::unique_ptr<CTournamentTicketsViewPage> upPage, const std::string& strCreationExtra = "",
              bool bShow = true);
    // The page gone with its objects, so that the next page's objects are the ones found by id.
    void DropPage();
    // "value:count:mask:status:ticket[:name]" of every displayed record, blank-separated.
    std::string Displayed() const;
    // Lays the list out and clicks row nRow at x; the page's answer.
    int Click(int nRow, const CKtvVariant& x);
    int ClickCell(int nRow, int nCell) { return Click(nRow, CKtvVariant(LIST_X + CELL_X[nCell] + 5)); }
    // The ids and payloads the views posted to the stage since the last call (not the tables' broadcasts).
    std::vector<int> Posted();
    CKtvVariant LastPayload(int nId) const;
    libzarn::IDisplayObject* Object(const std::string& strId) const;

    // The definitions, the grid's configuration with the extra entries given (JSON map entries) and the cells'
    // child patterns given (JSON map entries; empty: one for every child of the suite's cell).
    static std::string Definitions(const std::string& strGridExtra = "", const std::string& strPatterns = "");

    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CTournamentTicketsViewPage> m_spPage;
    std::vector<ktvpokerlib::CTournamentTicketDBTableRecord> m_vecRecords;
    ITicketsCategoryView::TournamentTickets m_vecTickets;
    uint64_t m_uGeneration = 1;
    // Extra entries of the grid's configuration for the next Make.
    std::string m_strGridExtra;
    // The cells' child patterns for the next Make (empty: the suite's own).
    std::string m_strCellPatterns;
    std::vector<std::pair<int, CKtvVariant>> m_vecPosted;
};

} // namespace ktvclienttest
