// Tournament tickets: records from positional arrays, full lists and notifications (new-ticket announcements),
// the ticket queries (tournament, amount, tags, validity, queue) and their expiry order, the queue itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;
using TicketsTable = CKtvPokerDBTournamentTicketsTable;

namespace {

// Handed to the table in SetUp; the table sends it when its tickets or its queue change, and the
// tests look for it among the collected messages.
constexpr int UPDATE_ID = 108699;

// Writes the seven positions a record needs: id, name, expiry, amount, a map of tags and
// tournament ids, state and creation time. Ticket(9, "[]", "[]", 100) gives
// [9,"T9",100,1100,{"tags":[],"trnids":[]},"active",1735689600]. The tags and ids are pasted in as
// they are, so they must be JSON arrays.
std::string Ticket(uint32_t uId, const char* pszTags, const char* pszIds, uint64_t nExpires, int64_t llAmount = 1100,
                   const char* pszState = "active")
{
    return "[" + std::to_string(uId) + ",\"T" + std::to_string(uId) + "\"," + std::to_string(nExpires) + "," +
           std::to_string(llAmount) + ",{\"tags\":" + pszTags + ",\"trnids\":" + pszIds + "},\"" + pszState +
           "\",1735689600]";
}

// Wraps the tickets in the map form the table reads; a comma goes before each one but the first,
// so an empty vector gives an empty list.
CKtvVariant List(const std::vector<std::string>& vecTickets)
{
    std::string str = "{\"tourtickets\":[";
    for (size_t i = 0; i < vecTickets.size(); ++i)
        str += (i ? "," : "") + vecTickets[i];
    return Json((str + "]}").c_str());
}

// Keeps the order of the records, so comparisons also check the sorting of a query.
std::vector<uint32_t> TicketIds(const IKtvPokerDBTournamentTicketsTable::RecordList& vec)
{
    std::vector<uint32_t> vecIds;
    for (const auto& ticket : vec)
        vecIds.push_back(ticket.m_uId);
    return vecIds;
}

IKtvPokerDBTournamentTicketsTable::TagList Tags(const char* pszArray) { return Json(pszArray).AsVector(); }

// Empties the witness as a side effect, so each call sees what was sent since the one before.
std::vector<int> Announced(CBroadcastWitness& witness)
{
    std::vector<int> vecIds;
    for (const auto& message : witness.Collect())
        vecIds.push_back(message.id);
    return vecIds;
}

class TournamentTicketsTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Set before any tickets arrive, so that the first update is already announced under this
        // id.
        m_table.SetBroadcastUpdateMessageId(UPDATE_ID);
    }
    TicketsTable m_table;
    CBroadcastWitness m_witness;
};

TEST_F(TournamentTicketsTableTest, RecordReadsSevenOrEightPositions)
{
    // Eight positions, the last one filling m_strExtra. The state "inplay" is recognised but is
    // not active, and the tags come out as "a", "mtt" although they arrive the other way round.
    CTournamentTicketDBTableRecord ticket(
        Json(R"([7,"Sunday",4102444800,1100,{"tags":["mtt","a"],"trnids":[12,13]},"inplay",1735689600,"x"])"));
    EXPECT_EQ(ticket.m_uId, 7u);
    EXPECT_EQ(ticket.m_strName, "Sunday");
    EXPECT_EQ(ticket.m_nExpires, 4102444800u);
    EXPECT_EQ(ticket.m_llAmount, 1100);
    EXPECT_EQ(ticket.m_vecTournamentIds, (std::vector<uint64_t>{12, 13}));
    EXPECT_EQ(ticket.m_vecTags, (std::vector<TKtvString<char>>{"a", "mtt"})) << "sorted";
    EXPECT_EQ(ticket.m_nState, CTournamentTicketDBTableRecord::STATE_INPLAY);
    EXPECT_FALSE(ticket.m_bActive);
    EXPECT_EQ(ticket.m_nCreated, 1735689600u);
    EXPECT_EQ(ticket.m_strExtra, "x");
    // Six positions are too few, so nothing is read: the id stays 0 and the state is not taken
    // from the "active" at the end.
    const CTournamentTicketDBTableRecord shortTicket(Json(R"([7,"Sunday",1,2,{},"active"])"));
    EXPECT_EQ(shortTicket.m_uId, 0u);
    EXPECT_EQ(shortTicket.m_nState, CTournamentTicketDBTableRecord::STATE_OTHER);
    // The fifth position is a list instead of a map, which gives no tags, and an unknown state
    // word becomes STATE_OTHER.
    const CTournamentTicketDBTableRecord odd(Json(R"([7,"n",1,2,[1],"weird",3])"));
    EXPECT_TRUE(odd.m_vecTags.empty());
    EXPECT_EQ(odd.m_nState, CTournamentTicketDBTableRecord::STATE_OTHER);
    ticket.Reset();
    EXPECT_EQ(ticket.m_uId, 0u);
    EXPECT_TRUE(ticket.m_vecTags.empty());
}

TEST_F(TournamentTicketsTableTest, FullListsAndNotifications)
{
    EXPECT_FALSE(m_table.IsTicketsDataReceived());
    // The second argument tells a notification (true) from a full list (false). A full list sets
    // the received flag and replaces the tickets; a notification adds to them and can announce new
    // ones.
    m_table.Update(List({Ticket(1, "[\"mtt\"]", "[]", 4102444800)}), false);
    EXPECT_TRUE(m_table.IsTicketsDataReceived());
    EXPECT_EQ(Announced(m_witness), std::vector<int>{UPDATE_ID}) << "a full list is never new";

    // A held id is replaced silently; a new one is announced once even when repeated.
    auto vecNew = List({Ticket(1, "[\"mtt\"]", "[]", 4102444800, 50), Ticket(2, "[\"mtt\"]", "[]", 4102444800),
                        Ticket(2, "[\"mtt\"]", "[]", 4102444800)});
    m_table.Update(vecNew, true);
    auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 2u);
    // The update message goes first, so a listener to the second message finds the table already
    // changed.
    EXPECT_EQ(vec[0].id, UPDATE_ID);
    EXPECT_EQ(vec[1].id, IKtvPokerDBTournamentTicketsTable::ZRM_KTVPOKERLIB_NEW_TOURNAMENT_TICKETS);
    ASSERT_EQ(vec[1].payload.GetSize(), 1u);
    EXPECT_EQ(vec[1].payload.VectorAt(0)->GetFromMap("id")->AsUInt(), 2u);
    EXPECT_EQ(vec[1].payload.VectorAt(0)->GetFromMap("name")->ToString(), "T2");
    CTournamentTicketDBTableRecord ticket;
    ASSERT_TRUE(m_table.GetTicketData(1, ticket));
    EXPECT_EQ(ticket.m_llAmount, 50);

    // Malformed lists and elements leave the tickets as they were; no bogus ticket 0 appears or is announced.
    m_table.Update(Json(R"({"tourtickets":{"a":1}})"), false);
    m_table.Update(Json(R"({"other":[]})"), false);
    EXPECT_TRUE(m_witness.Collect().empty());
    // Here the list is sound and its elements are not: one is too short and two are not arrays.
    // The update is still sent, but nothing is stored or announced as new.
    m_table.Update(Json(R"({"tourtickets":[[9,"short"],5,{"a":1}]})"), true);
    EXPECT_EQ(Announced(m_witness), std::vector<int>{UPDATE_ID});
    EXPECT_FALSE(m_table.GetTicketData(0, ticket));
    EXPECT_TRUE(m_table.GetTicketData(2, ticket));
    // The lower 32 bits of this id are 1, and ticket 1 is held. Cutting the id down before the
    // lookup would wrongly find it.
    EXPECT_FALSE(m_table.GetTicketData(0x100000001ull, ticket)) << "ids are 32-bit";

    // A full list replaces everything.
    m_table.Update(List({Ticket(3, "[\"mtt\"]", "[]", 4102444800)}), false);
    EXPECT_FALSE(m_table.GetTicketData(1, ticket));
    EXPECT_TRUE(m_table.HasTickets());
    m_table.Reset();
    EXPECT_FALSE(m_table.HasTickets());
    EXPECT_FALSE(m_table.IsTicketsDataReceived());
}

// The login's list may be older than a notification that comes before it: that ticket must not be lost.
TEST_F(TournamentTicketsTableTest, NotificationsBeforeTheFirstListAreKeptOverIt)
{
    // No full list has come yet, so these tickets are remembered as notified, and the second
    // notification adds to them.
    m_table.Update(List({Ticket(5, "[\"sng\"]", "[]", 4102444800), Ticket(1, "[\"mtt\"]", "[]", 4102444800, 70)}), true);
    m_table.Update(List({Ticket(6, "[\"sng\"]", "[]", 4102444800)}), true);
    // The first full list holds ticket 1 with the amount 30 and neither 5 nor 6. The notified
    // tickets are laid over it, so 1 keeps 70, and 5 and 6 stay.
    m_table.Update(List({Ticket(1, "[\"mtt\"]", "[]", 4102444800, 30)}), false);
    CTournamentTicketDBTableRecord ticket;
    EXPECT_TRUE(m_table.GetTicketData(5, ticket));
    EXPECT_TRUE(m_table.GetTicketData(6, ticket));
    ASSERT_TRUE(m_table.GetTicketData(1, ticket));
    EXPECT_EQ(ticket.m_llAmount, 70) << "the notified ticket over the list's";
    EXPECT_EQ(m_table.GetTicketsCountByTags(Tags(R"(["sng"])"), {}, true), 2);

    // Later lists replace everything, notified tickets too.
    m_table.Update(List({Ticket(1, "[\"mtt\"]", "[]", 4102444800, 30)}), false);
    EXPECT_FALSE(m_table.GetTicketData(5, ticket));
    ASSERT_TRUE(m_table.GetTicketData(1, ticket));
    EXPECT_EQ(ticket.m_llAmount, 30);

    // A reset starts over: what was notified before it is gone, what comes after it is kept over the next list.
    m_table.Update(List({Ticket(7, "[\"sng\"]", "[]", 4102444800)}), true);
    m_table.Reset();
    m_table.Update(List({Ticket(8, "[\"sng\"]", "[]", 4102444800)}), true);
    m_table.Update(List({Ticket(1, "[\"mtt\"]", "[]", 4102444800)}), false);
    EXPECT_FALSE(m_table.GetTicketData(7, ticket));
    EXPECT_TRUE(m_table.GetTicketData(8, ticket));
}

TEST_F(TournamentTicketsTableTest, GetTicketsRules)
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    // Each ticket tests one rule: 2 has a tag beyond those asked for, 3 has no tags, 4 and 5 are
    // bound to tournaments 7 and 8, 6 has expired and 7 is used.
    m_table.Update(List({Ticket(1, "[\"x\"]", "[]", 4102444800), Ticket(2, "[\"x\",\"z\"]", "[]", 4102444800),
                         Ticket(3, "[]", "[]", 4102444800), Ticket(4, "[\"y\"]", "[7]", 4102444700),
                         Ticket(5, "[\"x\"]", "[8]", 4102444600, 500), Ticket(6, "[\"x\"]", "[]", nNow - 1),
                         Ticket(7, "[\"x\"]", "[]", 4102444800, 1100, "used")}),
                   false);
    // Tournament 0 and amount -1 ask for no limit. A ticket fits if it has tags and each is among
    // those asked for, so ["z"] finds nothing: ticket 2 also has "x". The first row runs by
    // expiry: 6, 5, 4, then 1 and 7, which tie. Validity drops 6 and 7. For tournament 7, ticket 4
    // fits by its id and 1 because it names no tournament, while 5 belongs to 8.
    const struct {
        uint64_t nTournament;
        int64_t llAmount;
        const char* pszTags;
        bool bValid;
        std::vector<uint32_t> vecIds;
    } cases[] = {
        {0, -1, R"(["x","y"])", false, {6, 5, 4, 1, 7}},
        {0, -1, R"(["x","y"])", true, {5, 4, 1}},
        {7, -1, R"(["x","y"])", true, {4, 1}},
        {0, 500, R"(["x","y"])", false, {5}},
        {0, -1, "[]", false, {}},
        {0, -1, R"(["z"])", false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TicketIds(m_table.GetTickets(c.nTournament, c.llAmount, Tags(c.pszTags), c.bValid, false)), c.vecIds)
            << c.nTournament << " " << c.pszTags;
        EXPECT_EQ(m_table.GetTicketsCount(c.nTournament, c.llAmount, Tags(c.pszTags), c.bValid, false, false),
                  static_cast<int>(c.vecIds.size()));
        // The last argument asks only whether there is a ticket, so the count stops at 1: four
        // matches still give 1.
        EXPECT_EQ(m_table.GetTicketsCount(c.nTournament, c.llAmount, Tags(c.pszTags), c.bValid, false, true),
                  c.vecIds.empty() ? 0 : 1);
    }
    // Equal expiries keep the id order.
    m_table.Update(List({Ticket(9, "[\"q\"]", "[]", 100), Ticket(8, "[\"q\"]", "[]", 100), Ticket(10, "[\"q\"]", "[]", 50)}),
                   false);
    EXPECT_EQ(TicketIds(m_table.GetTickets(0, -1, Tags(R"(["q"])"), false, false)), (std::vector<uint32_t>{10, 8, 9}));
}

TEST_F(TournamentTicketsTableTest, ValidityAtTheExpirySecond)
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    // Five seconds on either side keep a slow run from crossing an expiry. Ticket 3 has not
    // expired but is in play, so it does not count as valid either, which leaves ticket 1 with its
    // 100.
    m_table.Update(List({Ticket(1, "[\"x\"]", "[]", nNow + 5, 100), Ticket(2, "[\"x\"]", "[]", nNow - 5, 200),
                         Ticket(3, "[\"x\"]", "[]", nNow + 5, 300, "inplay")}),
                   false);
    int32_t nCount = 0;
    int64_t llTotal = 0;
    EXPECT_TRUE(m_table.GetValidTicketsOverallData(nCount, llTotal));
    EXPECT_EQ(nCount, 1);
    EXPECT_EQ(llTotal, 100);
    // The second call goes on from 1 and 100 and reaches 2 and 200. A caller that wants plain
    // totals has to set both to zero first.
    m_table.GetValidTicketsOverallData(nCount, llTotal);
    EXPECT_EQ(nCount, 2) << "added to, not reset";
    EXPECT_EQ(llTotal, 200);
}

// Amounts come from the server: a total past the range stays at its end.
TEST_F(TournamentTicketsTableTest, TheTotalOfTheValidTicketsSaturates)
{
    // 1100 added to INT64_MAX would overflow a signed 64-bit sum, which is undefined in C++. The
    // total is held at INT64_MAX, while the count still takes in both tickets.
    m_table.Update(List({Ticket(1, "[\"x\"]", "[]", 4102444800, 1100),
                         Ticket(2, "[\"x\"]", "[]", 4102444800, INT64_MAX)}),
                   false);
    int32_t nCount = 0;
    int64_t llTotal = 0;
    EXPECT_TRUE(m_table.GetValidTicketsOverallData(nCount, llTotal));
    EXPECT_EQ(nCount, 2);
    EXPECT_EQ(llTotal, INT64_MAX);
}

TEST_F(TournamentTicketsTableTest, QueueSetsTicketsAside)
{
    m_table.Update(List({Ticket(1, "[\"x\"]", "[]", 4102444800), Ticket(2, "[\"x\"]", "[]", 4102444800)}), false);
    // Clears the message of the list above, so the next check sees the queue's own message.
    m_witness.Collect();
    m_table.AddTicketToQueue(1, "sg000001");
    // Ticket 1 is already queued under "sg000001", so this is refused without a message and that
    // entry keeps its instance.
    m_table.AddTicketToQueue(1, "sg000002");
    EXPECT_EQ(Announced(m_witness), std::vector<int>{UPDATE_ID}) << "one entry per ticket";
    // With the last argument true, queued tickets are left out; the count below passes false and
    // still sees both.
    EXPECT_EQ(TicketIds(m_table.GetTickets(0, -1, Tags(R"(["x"])"), false, true)), std::vector<uint32_t>{2});
    EXPECT_EQ(m_table.GetTicketsCount(0, -1, Tags(R"(["x"])"), false, false, false), 2);
    // This instance was never entered, so nothing is released. The entry goes when "sg000001" is
    // named, and then the count that leaves out queued tickets is back to 2.
    m_table.RemoveTicketFromQueue("sg000002");
    EXPECT_TRUE(m_witness.Collect().empty());
    m_table.RemoveTicketFromQueue("sg000001");
    EXPECT_EQ(Announced(m_witness), std::vector<int>{UPDATE_ID});
    EXPECT_EQ(m_table.GetTicketsCount(0, -1, Tags(R"(["x"])"), false, true, false), 2);
}

TEST_F(TournamentTicketsTableTest, AQueuedTicketIdBeyondThirtyTwoBitsSetsAsideNoOtherTicket)
{
    m_table.Update(List({Ticket(1, "[\"x\"]", "[]", 4102444800)}), false);
    m_witness.Collect();
    // 4294967297, whose lower 32 bits are 1: cut to 32 bits it would be taken for ticket 1.
    const uint64_t uLarge = (uint64_t{1} << 32) + 1;
    m_table.AddTicketToQueue(uLarge, "sg000001");
    EXPECT_EQ(Announced(m_witness), std::vector<int>{UPDATE_ID}) << "the large ticket is set aside";
    EXPECT_EQ(TicketIds(m_table.GetTickets(0, -1, Tags(R"(["x"])"), false, true)), std::vector<uint32_t>{1})
        << "ticket 1 is not the large one";
    // Were the two ids treated as one, this would be refused as a second entry for the same ticket
    // and no message would be sent.
    m_table.AddTicketToQueue(1, "sg000002");
    EXPECT_EQ(Announced(m_witness), std::vector<int>{UPDATE_ID}) << "a ticket of its own";
    EXPECT_TRUE(m_table.GetTickets(0, -1, Tags(R"(["x"])"), false, true).empty());
    // Releases the large id only. Ticket 1 has an entry of its own under "sg000002" and stays out
    // of the query.
    m_table.RemoveTicketFromQueue("sg000001");
    EXPECT_TRUE(m_table.GetTickets(0, -1, Tags(R"(["x"])"), false, true).empty()) << "ticket 1 stays aside";
}

TEST_F(TournamentTicketsTableTest, TicketsByIncludedAndExcludedTags)
{
    m_table.Update(List({Ticket(1, "[\"a\"]", "[]", 4102444800), Ticket(2, "[\"a\",\"b\"]", "[]", 4102444800),
                         Ticket(3, "[\"c\"]", "[]", 4102444800), Ticket(4, "[]", "[]", 4102444800),
                         Ticket(5, "[\"a\"]", "[]", 4102444800, 1, "expired")}),
                   false);
    // A ticket fits when its tags are among the included ones and none is excluded. ["a"] finds 1
    // and 5 but not 2, which also has "b". An empty include list sets no limit if there is an
    // exclude list, so excluding "b" gives 1, 3 and 5; with both empty nothing is found. Ticket 4
    // has no tags and is never returned, and validity drops 5 for its state.
    const struct {
        const char* pszInclude;
        const char* pszExclude;
        bool bValid;
        std::vector<uint32_t> vecIds;
    } cases[] = {
        {R"(["a"])", "[]", false, {1, 5}}, {R"(["a","b"])", "[]", true, {1, 2}}, {"[]", R"(["b"])", false, {1, 3, 5}},
        {"[]", "[]", false, {}},          {R"(["a","b","c"])", R"(["c"])", true, {1, 2}},
    };
    for (const auto& c : cases) {
        // Starts with one default record, whose id is 0, to show that the matches are added behind
        // what the caller already has. The expected ids therefore begin with 0.
        IKtvPokerDBTournamentTicketsTable::RecordList vec(1);
        m_table.GetTicketsByTags(vec, Tags(c.pszInclude), Tags(c.pszExclude), c.bValid);
        std::vector<uint32_t> vecExpected{0};
        vecExpected.insert(vecExpected.end(), c.vecIds.begin(), c.vecIds.end());
        EXPECT_EQ(TicketIds(vec), vecExpected) << c.pszInclude << c.pszExclude << " (appended)";
        EXPECT_EQ(m_table.GetTicketsCountByTags(Tags(c.pszInclude), Tags(c.pszExclude), c.bValid),
                  static_cast<int>(c.vecIds.size()));
    }
}

} // namespace
