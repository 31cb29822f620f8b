// Cash-game tickets: lists and incremental updates, new-ticket announcements, balances, validity and the filter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;

namespace {

// The tests check which announcements follow a change and in what order, by comparing these ids.
// The second argument of Update decides how a ticket list is taken: false replaces the whole
// table, true merges the list into it and announces tickets not held before. A balance message
// changes the amount of one ticket and has an announcement of its own. Reading back goes through
// lookup by id, the totals of valid tickets, and the filter by buy-in, game and variant.
constexpr int UPDATE_ID = 109217;
constexpr int BALANCE_ID = 109229;
// The fixture sets no id for new tickets, so the tests expect the constant of the interface.
constexpr int NEW_ID = IKtvPokerDBCashGamesTicketsTable::ZRM_KTVPOKERLIB_NEW_CASH_GAME_TICKETS;
// This expiry must lie later than the clock of the test run, or the tickets using it would no
// longer count as valid. It does not fit a signed 32-bit integer, hence the wider type.
constexpr long long FAR = 4102444800LL;

std::string Ticket(int nId, int nMin, int nMax, long long llExpires, int nAmount, const char* pszRestrictions = "{}",
                   const char* pszStatus = "active", const char* pszTail = "")
{
    // The name follows from the id, so ticket 8 is called T8. Restrictions are pasted in as raw
    // JSON while the status is quoted. The tail goes in just before the closing bracket and must
    // bring its own leading comma.
    return "[" + std::to_string(nId) + ",\"T" + std::to_string(nId) + "\"," + std::to_string(nMin) + "," +
           std::to_string(nMax) + "," + std::to_string(llExpires) + "," + std::to_string(nAmount) + ",1,10," +
           pszRestrictions + ",\"" + pszStatus + "\",1735689600,3" + pszTail + "]";
}

CKtvVariant Tickets(const std::vector<std::string>& vecEntries)
{
    // Entries are joined as raw text, which lets a test place broken ones such as "5" or "[]"
    // between good tickets.
    std::string strText = R"({"cgtickets":[)";
    for (size_t i = 0; i < vecEntries.size(); ++i)
        strText += (i ? "," : "") + vecEntries[i];
    return Json((strText + "]}").c_str());
}

std::vector<int> Ids(const std::vector<CCashGameTicketDBTableRecord>& vec)
{
    std::vector<int> vecIds;
    for (const auto& ticket : vec)
        vecIds.push_back(static_cast<int>(ticket.m_uId));
    // The ids come back in the order of the records, so the filter test checks order too.
    return vecIds;
}

class CashGamesTicketsTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_table.SetBroadcastUpdateMessageId(UPDATE_ID);
        m_table.SetBroadcasTicketBalancetUpdateMessageId(BALANCE_ID);
    }
    std::vector<int> Announced()
    {
        // Only the ids are kept, in order of arrival, and the messages are used up. A test that
        // needs a payload has to call Collect itself instead.
        std::vector<int> vecIds;
        for (const auto& message : m_witness.Collect())
            vecIds.push_back(message.id);
        return vecIds;
    }
    CKtvPokerDBCashGamesTicketsTable m_table;
    CBroadcastWitness m_witness;
};

TEST_F(CashGamesTicketsTableTest, RecordReadsPositionsAndStatus)
{
    CCashGameTicketDBTableRecord ticket(
        Json(R"([7,"Cash",100,200,4102444800,-500,2,10,{"variant":"trad"},"inplay",1735689600,9,"more"])").AsVector());
    EXPECT_EQ(ticket.m_uId, 7u);
    EXPECT_EQ(ticket.m_strName, "Cash");
    EXPECT_EQ(ticket.m_llMinGameBuyIn, 100);
    EXPECT_EQ(ticket.m_llMaxGameBuyIn, 200);
    EXPECT_EQ(ticket.m_ullExpires, 4102444800u);
    EXPECT_EQ(ticket.m_llAmount, -500);
    EXPECT_EQ(ticket.m_uFlopsPlayed, 2u);
    EXPECT_EQ(ticket.m_uFlopsGranted, 10u);
    ASSERT_EQ(ticket.m_mapRestrictions.size(), 1u);
    // The map holds a single restriction, so its first element is the variant.
    EXPECT_EQ(ticket.m_mapRestrictions.begin()->second->ToString(), "trad");
    EXPECT_EQ(ticket.m_eStatus, CCashGameTicketDBTableRecord::CASH_TICKET_STATUS_INPLAY);
    EXPECT_EQ(ticket.m_ullCreated, 1735689600u);
    EXPECT_EQ(ticket.m_ullExtraValue, 9u);
    EXPECT_EQ(ticket.m_strExtraText, "more");
    const char* statuses[] = {"active", "inplay", "cleared", "expired", "used", "Active", ""};
    // The first five texts must map to 0 to 4, in this order. "Active" and the empty text, at
    // places 5 and 6, must both give 5, so the comparison respects case.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(CCashGameTicketDBTableRecord::StatusFromText(statuses[i]), std::min(i, 5)) << statuses[i];
    // Twelve values: no extra text; eleven: the empty record; restrictions not a map: none.
    EXPECT_EQ(CCashGameTicketDBTableRecord(Json(Ticket(1, 1, 2, FAR, 5).c_str()).AsVector()).m_strExtraText, "");
    CCashGameTicketDBTableRecord shortOne(Json(R"([7,"n",1,2,3,4,5,6,{},"active",1])").AsVector());
    EXPECT_EQ(shortOne.m_uId, 0u);
    EXPECT_EQ(shortOne.m_eStatus, CCashGameTicketDBTableRecord::CASH_TICKET_STATUS_NONE);
    // An array in place of the restriction map leaves the ticket without restrictions.
    EXPECT_TRUE(CCashGameTicketDBTableRecord(Json(Ticket(1, 1, 2, FAR, 5, "[1]").c_str()).AsVector())
                    .m_mapRestrictions.empty());
}

TEST_F(CashGamesTicketsTableTest, NewTicketsAreAnnouncedOnlyByIncrementalUpdates)
{
    EXPECT_FALSE(m_table.IsTicketsDataReceived());
    m_table.Update(Tickets({Ticket(7, 100, 200, FAR, 500)}), false);
    // A first full list is enough to set the flag.
    EXPECT_TRUE(m_table.IsTicketsDataReceived());
    EXPECT_EQ(Announced(), (std::vector<int>{UPDATE_ID})) << "a full list never announces new tickets";

    // Ticket 7 is already held and only changes its amount from 500 to 400; ticket 8 is new. Only
    // 8 may appear in the new-ticket announcement.
    m_table.Update(Tickets({Ticket(7, 100, 200, FAR, 400), Ticket(8, 100, 200, FAR, 300)}), true);
    auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 2u);
    // The general update comes before the new-ticket message, and the comparisons by index rely on
    // that order.
    EXPECT_EQ(vec[0].id, UPDATE_ID);
    EXPECT_EQ(vec[1].id, NEW_ID);
    ASSERT_EQ(vec[1].payload.GetSize(), 1u);
    // The payload is an array with one map per new ticket, reduced to the values checked below.
    const CKtvVariant& summary = *vec[1].payload.VectorAt(0);
    EXPECT_EQ(summary.GetFromMap("id")->AsUInt(), 8u);
    EXPECT_EQ(summary.GetFromMap("name")->ToString(), "T8");
    EXPECT_EQ(summary.GetFromMap("amount")->AsInt64(), 300);
    EXPECT_EQ(summary.GetFromMap("created")->AsUInt64(), 1735689600u);
    EXPECT_EQ(summary.GetFromMap("expires")->AsUInt64(), static_cast<unsigned long long>(FAR));
    CCashGameTicketDBTableRecord ticket;
    ASSERT_TRUE(m_table.GetTicketById(7, ticket));
    EXPECT_EQ(ticket.m_llAmount, 400);

    // A full list replaces everything, even into a table holding other tickets.
    m_table.Update(Tickets({Ticket(9, 1, 2, FAR, 1)}), false);
    EXPECT_FALSE(m_table.GetTicketById(7, ticket));
    // Ticket 9 was not in the table before, yet a full list sends only the general update.
    EXPECT_EQ(Announced(), (std::vector<int>{UPDATE_ID}));

    // Malformed: "cgtickets" not an array changes nothing; bad entries are skipped, neighbours kept.
    m_table.Update(Json(R"({"cgtickets":{"a":1}})"), false);
    // This payload also carries a well-formed balance for ticket 9. The amount stays 1 and nothing
    // is announced, so a "cgtickets" key of the wrong type keeps the balance beside it from being
    // applied.
    m_table.Update(Json(R"({"cgtickets":5,"cgtbalance":{"ticketid":9,"cgtbalance":77}})"), true);
    EXPECT_TRUE(m_table.GetTicketById(9, ticket));
    EXPECT_EQ(ticket.m_llAmount, 1);
    EXPECT_TRUE(Announced().empty());
    m_table.Update(Tickets({"5", "[]", "[1,2,3]", Ticket(10, 1, 2, FAR, 1)}), true);
    EXPECT_TRUE(m_table.GetTicketById(10, ticket));
    // The three broken entries cause no announcement of their own, and the good one after them
    // still counts as new.
    EXPECT_EQ(Announced(), (std::vector<int>{UPDATE_ID, NEW_ID}));
}

TEST_F(CashGamesTicketsTableTest, BalanceChangesOneTicket)
{
    m_table.Update(Tickets({Ticket(7, 100, 200, FAR, 500), Ticket(8, 100, 200, FAR, 300)}), false);
    m_witness.Collect();
    // Without a "cgtickets" key the message is taken as a balance change: the amount of ticket 7
    // goes from 500 to 250.
    m_table.Update(Json(R"({"cgtbalance":{"ticketid":7,"cgtbalance":250}})"), true);
    auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, BALANCE_ID);
    // The payload is the bare ticket id; the new amount has to be read from the table.
    EXPECT_EQ(vec[0].payload.AsUInt(), 7u);
    CCashGameTicketDBTableRecord ticket;
    m_table.GetTicketById(7, ticket);
    EXPECT_EQ(ticket.m_llAmount, 250);
    m_table.GetTicketById(8, ticket);
    EXPECT_EQ(ticket.m_llAmount, 300);
    // In turn: an unknown ticket, a container as id, a container as amount, no amount, an array in
    // place of the map, and no known key.
    const char* ignored[] = {R"({"cgtbalance":{"ticketid":99,"cgtbalance":1}})",
                             R"({"cgtbalance":{"ticketid":[7],"cgtbalance":1}})",
                             R"({"cgtbalance":{"ticketid":7,"cgtbalance":{"a":1}}})",
                             R"({"cgtbalance":{"ticketid":7}})", R"({"cgtbalance":[7,1]})", R"({"x":1})"};
    for (const char* pszPayload : ignored) {
        SCOPED_TRACE(pszPayload);
        m_table.Update(Json(pszPayload), true);
        // Before the first round the record holds ticket 8 with 300, so the 250 expected below can
        // only come from a fresh read.
        m_table.GetTicketById(7, ticket);
        EXPECT_EQ(ticket.m_llAmount, 250);
    }
    EXPECT_TRUE(Announced().empty());
}

TEST_F(CashGamesTicketsTableTest, ValidityFollowsStatusAndTheServerSecond)
{
    // Retried when the second turns between reading the clock and asking the table.
    for (int nAttempt = 0; nAttempt < 5; ++nAttempt) {
        // Both this value and the table's check depend on the current second, so the expiry times
        // are built from it.
        const int64_t nNow = CDateTimeUtil::GetTimestamp();
        // Ticket 1 expires in this very second and still counts. Ticket 2 expired a second ago,
        // and ticket 3 is in play. The amounts 10, 20, 40 and 80 give a different sum for each
        // combination, so the total shows which tickets were counted.
        m_table.Update(Tickets({Ticket(1, 1, 2, nNow, 10), Ticket(2, 1, 2, nNow - 1, 20),
                                Ticket(3, 1, 2, FAR, 40, "{}", "inplay"), Ticket(4, 1, 2, FAR, 80)}),
                       false);
        // The outputs start at 1 and 5 to show that the call adds to them: 1 + 2 tickets is 3, and
        // 5 + 10 + 80 is 95.
        int nCount = 1;
        int64_t llAmount = 5;
        m_table.GetValidTicketsOverallData(nCount, llAmount);
        // If the second read gives the same value, the call ran within that second and the result
        // can be judged. Otherwise the round is repeated with new tickets.
        if (CDateTimeUtil::GetTimestamp() != nNow)
            continue;
        EXPECT_EQ(nCount, 3) << "not cleared first; the expiry second is still valid";
        EXPECT_EQ(llAmount, 95);
        return;
    }
    FAIL() << "the clock never held still";
}

TEST_F(CashGamesTicketsTableTest, FilterByBuyInGameAndVariant)
{
    // Ticket 1 is the plain one. The others differ in a restriction (2 and 3), the status (4), the
    // buy-in range (5) or an expiry long past (6).
    m_table.Update(Tickets({Ticket(1, 100, 200, FAR, 1), Ticket(2, 100, 200, FAR, 1, R"({"variant":"vortan"})"),
                            Ticket(3, 100, 200, FAR, 1, R"({"game":"Omaha"})"),
                            Ticket(4, 100, 200, FAR, 1, "{}", "used"), Ticket(5, 300, 400, FAR, 1),
                            Ticket(6, 100, 200, 1000, 1)}),
                   false);
    struct SCase {
        int64_t llBuyIn;
        const char* pszFilter;
        std::vector<int> vecIds;
    };
    // A buy-in of 0 or less switches the range check off, so ticket 5 appears for 0 and -5;
    // otherwise both limits count as inside. A restriction excludes a ticket only if the filter
    // names the same key with another value: for "trad" ticket 2 drops out, while 3, restricted by
    // game alone, stays. Only activeOnly false lets 4 and 6 in; a missing or unreadable value
    // means true.
    const SCase cases[] = {
        {0, R"({"activeOnly":false})", {1, 2, 3, 4, 5, 6}},
        {0, "{}", {1, 2, 3, 5}},
        {100, "{}", {1, 2, 3}},
        {200, "{}", {1, 2, 3}},
        {99, "{}", {}},
        {201, "{}", {}},
        {-5, "{}", {1, 2, 3, 5}},
        {150, R"({"variant":"trad"})", {1, 3}},
        {150, R"({"variant":"vortan"})", {1, 2, 3}},
        {150, R"({"game":"HoldEm"})", {1, 2}},
        {150, R"({"game":"Omaha","variant":"trad"})", {1, 3}},
        {150, R"({"game":[1],"variant":{"a":2},"activeOnly":[0]})", {1, 2, 3}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszFilter);
        std::vector<CCashGameTicketDBTableRecord> vec(1);
        vec[0].m_uId = 99;
        // The call returns true even when no ticket matches, as for the buy-ins 99 and 201, so the
        // result is no sign of a hit.
        EXPECT_TRUE(m_table.GetTicketsListByGameFilter(vec, c.llBuyIn, Json(c.pszFilter)));
        std::vector<int> vecExpected{99};
        vecExpected.insert(vecExpected.end(), c.vecIds.begin(), c.vecIds.end());
        EXPECT_EQ(Ids(vec), vecExpected);
        // The count must agree with the list for the same filter, leaving out the placeholder
        // record 99.
        EXPECT_EQ(m_table.GetValidTicketsCountByFilter(c.llBuyIn, Json(c.pszFilter)),
                  static_cast<int>(c.vecIds.size()));
    }
}

TEST_F(CashGamesTicketsTableTest, ResetEmptiesAndClearsTheFlag)
{
    // An incremental update is used here, so the flag that Reset must clear was set without a full
    // list.
    m_table.Update(Tickets({Ticket(1, 1, 2, FAR, 1)}), true);
    m_witness.Collect();
    m_table.Reset();
    EXPECT_FALSE(m_table.IsTicketsDataReceived());
    CCashGameTicketDBTableRecord ticket;
    EXPECT_FALSE(m_table.GetTicketById(1, ticket));
    EXPECT_TRUE(Announced().empty());
}

} // namespace
