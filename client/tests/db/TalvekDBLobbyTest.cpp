// The lobby tables behind the database owner: their registry entries, their routing rows, the sub-variant tags
// from the configuration, one announcement per full list and the reset at a disconnection.

#include <gtest/gtest.h>

#include <vector>

#include "client/tests/support/CTalvekDBSuite.h"
#include "pokerlib/app/PokerLibMessageIds.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;

namespace {

// Posts server messages as JSON and checks what the lobby tables then hold, along with the ordered
// ids of the announcements the witness saw. One test plays a whole session on one database, so
// later steps build on earlier ones: an update changes rows that a full list brought, and the
// final disconnection has filled tables to empty. Each look at the announcements starts where the
// previous one ended, so the expected ids cover just the messages posted since then. The fixture
// adds nothing to the shared suite.
class TalvekDBLobbyTest : public ktvclienttest::CTalvekDBSuite {};

TEST_F(TalvekDBLobbyTest, MessagesReachTheLobbyTables)
{
    auto* pGames = Table<IKtvPokerDBCashGamesTable>();
    auto* pTickets = Table<IKtvPokerDBCashGamesTicketsTable>();
    auto* pQueues = Table<IKtvPokerDBSNGQueuesTable>();
    auto* pBonuses = Table<IKtvPokerDBPlaythroughBonusTable>();
    auto* pBundles = Table<IKtvPokerDBBonusShopBundlesTable>();
    ASSERT_TRUE(pGames && pTickets && pQueues && pBonuses && pBundles);
    // The tags must be configured before the queues arrive, because a queue's sub-variant is
    // chosen by them.
    m_spDb->Configure(Json(R"({"tablesConfiguration":{"sngQueues":{"zentrixSubVariantsTags":["turbo"]}}})"));
    // Discards what was announced so far. The first list checked below then covers the error
    // answer too, which must announce nothing.
    m_witness.Collect();

    Post(R"({"tags":["getcashgames","error"],"payLoad":{"cashgames":[[101,"B","trad","HoldEm","NL",5,10,200,1000,0,"",0]]}})");
    EXPECT_FALSE(pGames->HasCashGamesRecords()) << "an error answer changes nothing";
    Post(R"({"tags":["getcashgames","ok"],"payLoad":{"cashgames":[[101,"Bellatrix","trad","HoldEm","NL",5,10,200,1000,0,"",0],)"
         R"([102,"Omaha 1/2","vortan","Omaha","PL",100,200,4000,20000,0,"",4]]}})");
    EXPECT_EQ(Announced(), (std::vector<int>{108713})) << "one full list, one announcement";
    // Table 101 was listed and 999 was not, so two rows go in and the announcement's payload holds
    // one entry.
    Post(R"({"tags":["cgupdate","pools"],"payLoad":[[101,3,2,0,0],[999,1,1,1,1]]})");
    auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, 108714);
    EXPECT_EQ(vec[0].payload.GetSize(), 1u);

    Post(R"({"tags":["getcgtickets","ok"],"payLoad":{"cgtickets":[[7,"Cash ticket",100,200,4102444800,500,0,10,)"
         R"({"variant":"trad"},"active",1735689600,0]]}})");
    Post(R"({"tags":["notify","cgticketupdate"],"payLoad":{"cgtickets":[[8,"New",100,200,4102444800,300,0,0,{},)"
         R"("active",1735689700,0]]}})");
    // Ticket 7 arrived with an amount of 500; this message brings it to 250.
    Post(R"({"tags":["notify","cgtbalance"],"payLoad":{"cgtbalance":{"ticketid":7,"cgtbalance":250}}})");
    EXPECT_EQ(Announced(), (std::vector<int>{109217, 109217, 108742, 109229}));
    CCashGameTicketDBTableRecord ticket;
    ASSERT_TRUE(pTickets->GetTicketById(7, ticket));
    EXPECT_EQ(ticket.m_llAmount, 250);

    // Of the tags x and turbo only turbo is configured, so it becomes the sub-variant although it
    // comes second.
    Post(R"({"tags":["getjpsngs","ok"],"payLoad":{"games":[{"sngId":9,"playing":0,"queued":1,"rules":{"type":"JPSNG",)"
         R"("game":"HoldEm","buyIn":100,"maxMultiplier":1000,"tournamentTags":["x","turbo"]}}]}})");
    Post(R"({"tags":["sngupdate","rules"],"payLoad":{"sngid":9,"rules":{"type":"JPSNG","tournamentTags":["turbo"]}}})");
    Post(R"({"tags":["sngupdate","players"],"payLoad":{"sngid":9,"queued":3}})");
    // Stops the test on null, as the next lines dereference the result.
    ASSERT_TRUE(pQueues->GetQueueById(9));
    EXPECT_EQ(pQueues->GetQueueById(9)->GetQueued(), 3u);
    EXPECT_EQ(pQueues->GetQueueById(9)->GetGameSubVariant(), "turbo");
    Post(R"({"tags":["sngupdate","removed"],"payLoad":{"sngid":9}})");
    EXPECT_EQ(Announced(), (std::vector<int>{108758, 108737, 108697, 108697, 108738, 108697}));

    Post(R"({"tags":["getbonuses","ok"],"payLoad":{"bonuses":[[5,0,"Welcome",[[100,5]],4102444800,0,0,"pending",0,0,0,0]]}})");
    // Bonus 6 joins bonus 5 instead of replacing the list, hence two upcoming bonuses.
    Post(R"({"tags":["notify","bonusupdate"],"payLoad":{"bonuses":[[6,0,"More",[[100,5]],4102444800,0,0,"pending",0,0,0,0]]}})");
    std::vector<IKtvPokerDBPlaythroughBonusTable::SBonusRecord> vecBonuses;
    EXPECT_TRUE(pBonuses->GetUpcomingBonuses(vecBonuses));
    EXPECT_EQ(vecBonuses.size(), 2u);
    Post(R"({"tags":["getbundles","ok"],"payLoad":{"bundles":[{"bundleid":1,"items":[{"itemtype":"chips"}]}]}})");
    EXPECT_TRUE(pBundles->HasRecords());
    EXPECT_EQ(Announced(), (std::vector<int>{108724, 108724, 108723}));

    // A disconnection empties every lobby table.
    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, {});
    // The pointers fetched at the start still serve here, as the tables are emptied in place.
    // Tickets and bonuses must also forget that their data was received.
    EXPECT_FALSE(pGames->HasCashGamesRecords());
    EXPECT_FALSE(pTickets->IsTicketsDataReceived());
    EXPECT_TRUE(pQueues->GetIds("", "", 0, {}, false).empty());
    EXPECT_FALSE(pBonuses->IsDataReceived());
    EXPECT_FALSE(pBundles->HasRecords());
}

} // namespace
