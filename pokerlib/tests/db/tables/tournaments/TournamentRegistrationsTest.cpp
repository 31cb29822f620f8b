// The player's own standing in tournaments: registration answers, the registrations list in its two element
// shapes, leaving, rebuy and break notifications and the hero-player view.

#include <gtest/gtest.h>

#include <vector>

#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;
using TournamentsTable = CKtvPokerDBTournamentsDataTable;

namespace {

// Keeps the order of sending, so comparing with a list of ids checks which messages came and in
// what order.
std::vector<int> MessageIds(const std::vector<ktvpokertest::CMessageRecorder::SMessage>& vec)
{
    std::vector<int> vecIds;
    for (const auto& message : vec)
        vecIds.push_back(message.id);
    return vecIds;
}

class TournamentRegistrationsTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Tournament 12 has a name and 14 has none, which the confirmation message depends on.
        // Some tests read the witness without emptying it first, so these two updates must leave
        // no message in it.
        m_table.Update(Json(R"({"trid":12,"tname":"Sunday","tournamentType":"MTT"})"), "x", 0.0);
        m_table.Update(Json(R"({"trid":14,"tournamentType":"MTT","buyIn":5})"), "x", 0.0);
    }
    // Returns a copy taken at the time of the call, so it has to be called again after a change. A
    // pointer got from the returned record must be used within the same expression, before the
    // temporary goes away. An unknown id fails the test but does not stop it, and gives an empty
    // variant.
    CKtvVariant Record(uint64_t nId)
    {
        CKtvVariant record;
        EXPECT_TRUE(m_table.GetTournamentData(nId, record)) << nId;
        return record;
    }
    TournamentsTable m_table;
    // Collect hands over the messages since the last call and forgets them, so the tests also call
    // it just to clear what an earlier step sent.
    CBroadcastWitness m_witness;
};

TEST_F(TournamentRegistrationsTest, AddPlayerAnswers)
{
    m_table.SetHeroPlayerEyeModeAutomaticallyOnRegistrationToMtt(true);
    m_table.HandleAddPlayer(Json(R"({"trid":12,"instance":"cg000123"})"), "ok");
    auto vec = m_witness.Collect();
    // The confirmation comes before the general message. This is an ASSERT because the lines below
    // index both entries.
    ASSERT_EQ(MessageIds(vec), (std::vector<int>{TournamentsTable::ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_CONFIRMED,
                                          TournamentsTable::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED}));
    EXPECT_EQ(vec[0].payload.GetFromMap("id")->AsUInt64(), 12u);
    EXPECT_EQ(vec[0].payload.GetFromMap("tname")->ToString(), "Sunday");
    EXPECT_EQ(vec[1].payload.GetFromMap("instance")->ToString(), "cg000123");
    EXPECT_EQ(Record(12).GetFromMap("__registered")->ToString(), "cg000123");
    EXPECT_TRUE(Record(12).GetFromMap("__heroPlayerEyeMode")->AsBool());

    // Without a name the confirmation carries only the id; without the automatic flag no eye mode.
    m_table.SetHeroPlayerEyeModeAutomaticallyOnRegistrationToMtt(false);
    m_table.HandleAddPlayer(Json(R"({"trid":14})"), "ok");
    vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 2u);
    // One entry is the id alone: tournament 14 has no "tname" to pass on.
    EXPECT_EQ(vec[0].payload.GetSize(), 1u);
    EXPECT_EQ(Record(14).GetFromMap("__registered")->ToString(), "") << "no instance: an empty one";
    EXPECT_FALSE(Record(14).KeyExists("__heroPlayerEyeMode"));

    // Not stored: the registration is kept, no confirmation, and a later update does not mark it.
    m_table.HandleAddPlayer(Json(R"({"trid":20,"instance":"cg9"})"), "ok");
    EXPECT_EQ(MessageIds(m_witness.Collect()), std::vector<int>{TournamentsTable::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED});
    TKtvString<char> strInstance;
    EXPECT_TRUE(m_table.GetRegistration(20, strInstance));
    EXPECT_EQ(strInstance, "cg9");
    m_table.Update(Json(R"({"trid":20,"tname":"Late"})"), "x", 0.0);
    EXPECT_FALSE(Record(20).KeyExists("__registered"));

    m_table.HandleAddPlayer(Json(R"({"trid":12,"errorcode":"REGISTRATION_CLOSED"})"), "error");
    vec = m_witness.Collect();
    ASSERT_EQ(MessageIds(vec), std::vector<int>{TournamentsTable::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED});
    EXPECT_EQ(vec[0].payload.GetFromMap("errorcode")->ToString(), "REGISTRATION_CLOSED");
    // None of these three is taken: a status that is neither "ok" nor "error", an answer without
    // "trid", and a "trid" that is a list. They send nothing, and the instance "cg000123" from the
    // first answer is not overwritten by "x".
    m_table.HandleAddPlayer(Json(R"({"trid":12,"instance":"x"})"), "pending");
    m_table.HandleAddPlayer(Json(R"({"instance":"x"})"), "ok");
    m_table.HandleAddPlayer(Json(R"({"trid":[12],"instance":"x"})"), "ok");
    EXPECT_TRUE(m_witness.Collect().empty());
    EXPECT_EQ(Record(12).GetFromMap("__registered")->ToString(), "cg000123");
}

TEST_F(TournamentRegistrationsTest, RemovePlayerAnswers)
{
    m_table.SetHeroPlayerEyeModeAutomaticallyOnRegistrationToMtt(true);
    m_table.HandleAddPlayer(Json(R"({"trid":12,"instance":"cg1"})"), "ok");
    m_witness.Collect();
    // An error leaves the registration and its markers alone and only reports the failure; an
    // unknown status does not even report.
    m_table.HandleRemovePlayer(Json(R"({"trid":12})"), "error");
    EXPECT_EQ(MessageIds(m_witness.Collect()), std::vector<int>{TournamentsTable::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVE_FAILED});
    EXPECT_TRUE(Record(12).KeyExists("__registered"));
    m_table.HandleRemovePlayer(Json(R"({"trid":12})"), "other");
    EXPECT_TRUE(m_witness.Collect().empty());
    // Success takes back what the registration put in place: both markers on the record and the
    // stored instance.
    m_table.HandleRemovePlayer(Json(R"({"trid":12})"), "ok");
    EXPECT_EQ(MessageIds(m_witness.Collect()), std::vector<int>{TournamentsTable::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVED});
    EXPECT_FALSE(Record(12).KeyExists("__registered"));
    EXPECT_FALSE(Record(12).KeyExists("__heroPlayerEyeMode"));
    TKtvString<char> strInstance;
    EXPECT_FALSE(m_table.GetRegistration(12, strInstance));
}

TEST_F(TournamentRegistrationsTest, RegistrationsListShapes)
{
    // In bAddons and nRebuys order, the last two columns give the expected counts, with -1 for a
    // marker that is not there.
    const struct {
        const char* pszList;
        const char* pszInstance;
        bool bEliminated;
        int nAddons;
        int nRebuys;
    } cases[] = {
        {R"([[12,"sg00a1b2",-1,0,1,2]])", "sg00a1b2", false, 1, 2},
        {R"([[12,"sg00a1b2",3]])", "sg00a1b2", true, -1, -1},
        {R"([12])", "", false, -1, -1},
        {R"([[12,"sg1"]])", "sg1", false, -1, -1},
        {R"([[12,"sg1",-1,0,-1,-1]])", "sg1", false, -1, -1},
    };
    for (const auto& c : cases) {
        // A new table for each row, since markers such as "__eliminated" survive a later list and
        // would carry over from one row to the next.
        TournamentsTable table;
        table.Update(Json(R"({"trid":12,"tname":"Sunday","tournamentType":"MTT"})"), "x", 0.0);
        // In the long shape the positions after the instance decide the markers:
        // [12,"sg00a1b2",-1,0,1,2] gives one add-on and two rebuys, and -1 in the third position
        // means not eliminated, where 3 there sets "__eliminated". A bare 12 registers with an
        // empty instance, and counts of -1 set no marker.
        table.HandleGetRegistrations(Json(c.pszList));
        CKtvVariant record;
        ASSERT_TRUE(table.GetTournamentData(12, record));
        EXPECT_EQ(record.GetFromMap("__registered")->ToString(), c.pszInstance) << c.pszList;
        EXPECT_EQ(record.KeyExists("__eliminated"), c.bEliminated) << c.pszList;
        const CKtvVariant* pAddons = record.GetFromMap("__heroPlayerAddonsTaken");
        const CKtvVariant* pRebuys = record.GetFromMap("__heroPlayerRebuysTaken");
        EXPECT_EQ(pAddons ? pAddons->AsInt() : -1, c.nAddons) << c.pszList;
        EXPECT_EQ(pRebuys ? pRebuys->AsInt() : -1, c.nRebuys) << c.pszList;
    }
    // Taking over a list sends no message, whatever its shape.
    EXPECT_TRUE(m_witness.Collect().empty());

    // Unknown tournaments get a record of their own; the list replaces the registrations but markers stay.
    m_table.HandleGetRegistrations(Json(R"([[12,"sg1",5],[30,"sg2"],[],[[1]],0,{"a":1}])"));
    EXPECT_EQ(Record(30).GetFromMap("__registered")->ToString(), "sg2");
    EXPECT_EQ(Record(30).GetFromMap("trid")->AsUInt64(), 30u);
    // Tournament 12 is missing from this list, so its registration goes, but its record and the
    // marker on it stay.
    m_table.HandleGetRegistrations(Json(R"([[30,"sg2"]])"));
    TKtvString<char> strInstance;
    EXPECT_FALSE(m_table.GetRegistration(12, strInstance));
    EXPECT_TRUE(Record(12).GetFromMap("__eliminated")->AsBool()) << "never set back here";
    // A map is not a list: the registrations stay as they were.
    m_table.HandleGetRegistrations(Json(R"({"list":[[12,"x"]]})"));
    EXPECT_TRUE(m_table.GetRegistration(30, strInstance));
    EXPECT_FALSE(m_table.GetRegistration(12, strInstance));
}

TEST_F(TournamentRegistrationsTest, LeaveMarksTheLowestIdCarryingTheInstance)
{
    // Tournament 14 comes first in the list and both carry "cg5", so marking 12 shows that the
    // lowest id decides and not the order of arrival.
    m_table.HandleGetRegistrations(Json(R"([[14,"cg5"],[12,"cg5"]])"));
    // The first answer has a known instance but a failing status, the second a good status but no
    // instance. Neither marks a tournament or sends a message.
    m_table.HandleLeave(Json(R"({"instance":"cg5"})"), "error");
    m_table.HandleLeave(Json(R"({"trid":12})"), "ok");
    EXPECT_TRUE(m_witness.Collect().empty());
    m_table.HandleLeave(Json(R"({"instance":"cg5"})"), "ok");
    auto vec = m_witness.Collect();
    ASSERT_EQ(MessageIds(vec), std::vector<int>{TournamentsTable::ZRM_KTVPOKERLIB_TOURNAMENT_LEFT});
    // The payload is the bare id, not a map as in the registration messages.
    EXPECT_EQ(vec[0].payload.AsUInt64(), 12u);
    EXPECT_TRUE(Record(12).KeyExists("__eliminated"));
    EXPECT_FALSE(Record(14).KeyExists("__eliminated"));
}

TEST_F(TournamentRegistrationsTest, TourNotificationsForRebuysAndBreaks)
{
    // Registers 14 under "cg7" with one add-on and one rebuy, the starting values for the checks
    // by instance. Tournament 12 is left without a registration.
    m_table.HandleGetRegistrations(Json(R"([[14,"cg7",-1,0,1,1]])"));
    // An id in "trid" is enough to find the record, even with no registration for it. Only the
    // count that was sent is written, so no add-on marker appears.
    m_table.HandleNotifyTour(Json(R"({"type":"rebuystaken","trid":12,"rebuystaken":2})"));
    auto vec = m_witness.Collect();
    ASSERT_EQ(MessageIds(vec), std::vector<int>{TournamentsTable::ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED});
    EXPECT_EQ(vec[0].payload.AsUInt64(), 12u);
    EXPECT_EQ(Record(12).GetFromMap("__heroPlayerRebuysTaken")->AsInt(), 2);
    EXPECT_FALSE(Record(12).KeyExists("__heroPlayerAddonsTaken"));
    // By instance; both counts absent; unknown instance; unknown tournament.
    m_table.HandleNotifyTour(Json(R"({"type":"rebuystaken","instance":"cg7","addonstaken":3})"));
    EXPECT_EQ(Record(14).GetFromMap("__heroPlayerAddonsTaken")->AsInt(), 3);
    EXPECT_EQ(Record(14).GetFromMap("__heroPlayerRebuysTaken")->AsInt(), 1);
    EXPECT_EQ(m_witness.Collect().size(), 1u);
    // Four notifications that change nothing and stay silent: one with neither count, one for an
    // unknown instance, one for a tournament that is not stored and one without a type.
    m_table.HandleNotifyTour(Json(R"({"type":"rebuystaken","trid":12})"));
    m_table.HandleNotifyTour(Json(R"({"type":"rebuystaken","instance":"nobody","rebuystaken":1})"));
    m_table.HandleNotifyTour(Json(R"({"type":"rebuystaken","trid":99,"rebuystaken":1})"));
    m_table.HandleNotifyTour(Json(R"({"rebuystaken":1,"trid":12})"));
    EXPECT_TRUE(m_witness.Collect().empty());

    // Each row but the last spoils one condition: another break type, no break type, no
    // "continues", an unknown instance. The good row has to stay last, because the rows share one
    // record and "breakEnds" would remain on it for the rows after.
    const struct {
        const char* pszPayload;
        bool bBreak;
    } breaks[] = {
        {R"({"type":"break","breaktype":"pause","instance":"cg7","continues":50})", false},
        {R"({"type":"break","instance":"cg7","continues":50})", false},
        {R"({"type":"break","breaktype":"break","instance":"cg7"})", false},
        {R"({"type":"break","breaktype":"break","instance":"cg8","continues":50})", false},
        {R"({"type":"break","breaktype":"break","instance":"cg7","continues":4102444800})", true},
    };
    for (const auto& c : breaks) {
        m_table.HandleNotifyTour(Json(c.pszPayload));
        EXPECT_EQ(Record(14).KeyExists("breakEnds"), c.bBreak) << c.pszPayload;
    }
    EXPECT_EQ(Record(14).GetFromMap("tournamentStatus")->ToString(), "ON_BREAK");
    // 4102444800 is above the largest signed 32-bit value, 2147483647, so the number must be kept
    // in a wider or unsigned type.
    EXPECT_EQ(Record(14).GetFromMap("breakEnds")->AsUInt64(), 4102444800u);
    // Unlike the rebuy counts, a break is written to the record without a message.
    EXPECT_TRUE(m_witness.Collect().empty());
}

TEST_F(TournamentRegistrationsTest, HeroEyeModeAndReset)
{
    m_table.SetHeroPlayerEyeMode(12, true);
    // Tournament 77 is not stored, and setting its mode must not create a record, as the failed
    // lookup below shows.
    m_table.SetHeroPlayerEyeMode(77, true);
    EXPECT_TRUE(Record(12).GetFromMap("__heroPlayerEyeMode")->AsBool());
    CKtvVariant record;
    EXPECT_FALSE(m_table.GetTournamentData(77, record));
    // Switching the mode off leaves the marker in place with the value false, whereas a successful
    // removal of the player takes it away.
    m_table.SetHeroPlayerEyeMode(12, false);
    EXPECT_FALSE(Record(12).GetFromMap("__heroPlayerEyeMode")->AsBool());
    EXPECT_TRUE(m_witness.Collect().empty());

    m_table.SetHeroPlayerEyeModeAutomaticallyOnRegistrationToMtt(true);
    m_table.HandleAddPlayer(Json(R"({"trid":12,"instance":"cg1"})"), "ok");
    // Clears the registrations along with the records, so the steps after it start from an empty
    // table.
    m_table.Reset();
    TKtvString<char> strInstance;
    EXPECT_FALSE(m_table.GetRegistration(12, strInstance));
    EXPECT_FALSE(m_table.GetTournamentData(12, record));
    // The automatic flag outlives the reset.
    m_table.Update(Json(R"({"trid":12,"tname":"Again"})"), "x", 0.0);
    // The automatic flag is not set again before this answer, so the marker on the new record can
    // only come from the setting made before the reset.
    m_table.HandleAddPlayer(Json(R"({"trid":12,"instance":"cg2"})"), "ok");
    EXPECT_TRUE(Record(12).GetFromMap("__heroPlayerEyeMode")->AsBool());
}

} // namespace
