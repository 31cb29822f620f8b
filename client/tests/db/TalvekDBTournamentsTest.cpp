// The tournaments table behind the database owner: its registry entry, the routing of tournament updates,
// registration answers and "tour" notifications, the automatic hero-player view and the reset at a disconnection.

#include <gtest/gtest.h>

#include <vector>

#include "client/tests/support/CTalvekDBSuite.h"
#include "pokerlib/app/PokerLibMessageIds.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;

namespace {

// Adds nothing to the shared suite. The tests below read tables directly after Post, so they count
// on a posted message having been handled when Post returns, and on Announced giving just the ids
// since the last collection.
class TalvekDBTournamentsTest : public ktvclienttest::CTalvekDBSuite {};

TEST_F(TalvekDBTournamentsTest, MessagesReachTheTournamentsTable)
{
    auto* pTable = QueryAppDBTable<IKtvPokerDBTournamentsDataTable>(*m_spDb);
    ASSERT_NE(pTable, nullptr);
    Post(R"({"tags":["trnupdate","rules"],"payLoad":{"trid":12,"rules":{"tname":"Sunday Million",
        "tournamentType":"MTT","tournamentStatus":"NOT_STARTED","time":4102444800,"registrationOpens":1,
        "registrationCloses":4102444800,"buyIn":1100,"tournamentTags":["pinned","bounty"]}}})");
    // The second number of a player entry decides what happens: -1 adds ann and bob, and the -2 in
    // the next message takes bob out again.
    Post(R"({"tags":["trnupdate","players"],"payLoad":{"trid":12,"players":[[1500,-1,"ann",0],[0,-1,"bob",0]]}})");
    Post(R"({"tags":["trnupdate","players"],"payLoad":{"trid":12,"players":[[0,-2,"bob",0]]}})");
    // The rename is applied to the player entry already stored, so the one player left is found as
    // "anna" at index 2.
    Post(R"({"tags":["trnupdate","updatealias"],"payLoad":{"trid":12,"oldalias":"ann","newalias":"anna"}})");
    CKtvVariant record;
    ASSERT_TRUE(pTable->GetTournamentData(12, record));
    // The table derives this key from the "pinned" tag in the rules; the message itself does not
    // contain it.
    EXPECT_TRUE(record.KeyExists("__tagPinned"));
    ASSERT_EQ(record.GetFromMap("players")->GetSize(), 1u);
    EXPECT_EQ(record.GetFromMap("players")->VectorAt(0)->VectorAt(2)->ToString(), "anna");
    EXPECT_EQ(pTable->GetValidMttsCount(CKtvVariant()), 1);
    // Drops the announcements of the updates so far, so the next list holds only what the
    // registration causes.
    m_witness.Collect();

    // The owner switches the hero-player view on with every confirmed registration.
    Post(R"({"tags":["addPlayer","ok"],"payLoad":{"trid":12,"instance":"cg000123"}})");
    EXPECT_EQ(Announced(), (std::vector<int>{IKtvPokerDBTournamentsDataTable::ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_CONFIRMED,
                                             IKtvPokerDBTournamentsDataTable::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED}));
    ASSERT_TRUE(pTable->GetTournamentData(12, record));
    EXPECT_TRUE(record.GetFromMap("__heroPlayerEyeMode")->AsBool());
    // This message names no tournament, only the instance, so the table has to remember from the
    // registration above that cg000123 belongs to tournament 12. The next message uses the
    // tournament id instead.
    Post(R"({"tags":["notify","tour"],"payLoad":{"type":"break","breaktype":"break","instance":"cg000123","continues":4102444800}})");
    Post(R"({"tags":["notify","tour"],"payLoad":{"type":"rebuystaken","trid":12,"rebuystaken":2}})");
    // The two notifications together lead to a single announcement, although both changed the
    // record.
    EXPECT_EQ(Announced(), std::vector<int>{IKtvPokerDBTournamentsDataTable::ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED});
    ASSERT_TRUE(pTable->GetTournamentData(12, record));
    EXPECT_EQ(record.GetFromMap("tournamentStatus")->ToString(), "ON_BREAK");
    EXPECT_EQ(record.GetFromMap("__heroPlayerRebuysTaken")->AsInt(), 2);
    Post(R"({"tags":["leave","ok"],"payLoad":{"instance":"cg000123"}})");
    EXPECT_EQ(Announced(), std::vector<int>{IKtvPokerDBTournamentsDataTable::ZRM_KTVPOKERLIB_TOURNAMENT_LEFT});
    Post(R"({"tags":["removePlayer","ok"],"payLoad":{"trid":12}})");
    EXPECT_EQ(Announced(), std::vector<int>{IKtvPokerDBTournamentsDataTable::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVED});
    // A registration can be a list of details or a bare tournament number. Tournament 14 appears
    // only as a number and never had rules, yet it gets a record of its own.
    Post(R"({"tags":["getregistrations","ok"],"payLoad":[[12,"sg00a1b2",-1,0,1,2],14]})");
    ASSERT_TRUE(pTable->GetTournamentData(14, record));
    EXPECT_EQ(record.GetFromMap("__registered")->ToString(), "");

    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    // The disconnection removes the whole record, not just the hero player's part of it.
    EXPECT_FALSE(pTable->GetTournamentData(12, record));
}

TEST_F(TalvekDBTournamentsTest, TicketMessagesReachTheTicketsTable)
{
    auto* pTickets = QueryAppDBTable<IKtvPokerDBTournamentTicketsTable>(*m_spDb);
    ASSERT_NE(pTickets, nullptr);
    Post(R"({"tags":["gettourtickets","ok"],"payLoad":{"tourtickets":[[1,"Ticket",4102444800,1100,{"tags":["mtt"],"trnids":[12]},"active",1735689600]]}})");
    EXPECT_EQ(Announced(), std::vector<int>{108699});
    Post(R"({"tags":["notify","tourticketupdate"],"payLoad":{"tourtickets":[[2,"New",4102444800,1100,{"tags":["mtt"]},"active",1735689600]]}})");
    // An update announces the changed list and, in addition, the arrival of new tickets; the full
    // answer before it announced only the change.
    EXPECT_EQ(Announced(), (std::vector<int>{108699, IKtvPokerDBTournamentTicketsTable::ZRM_KTVPOKERLIB_NEW_TOURNAMENT_TICKETS}));
    CKtvVariant::VariantVector vecTags{std::make_shared<CKtvVariant>("mtt")};
    // The update added to the stored list, so both tickets count. The first names tournament 12,
    // while the second names no tournament and matches through its "mtt" tag.
    EXPECT_EQ(pTickets->GetTicketsCount(12, -1, vecTags, true, false, false), 2);
    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant());
    EXPECT_FALSE(pTickets->HasTickets());
}

} // namespace
