// Missions campaigns: the eligibility gate, the window from the rules and the missions, the priority, the
// notifications (first, update, the one late one after the missions arrive), the current mission and the
// completed count.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsCampaignsTable.h"
#include "pokerlib/tests/support/CAchievementsTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;

namespace {

// Pushes campaigns into the table and checks what is stored, what is announced and which mission
// counts as active. Each campaign first passes an eligibility look-up, which the fixture answers
// from a map of rules, and must carry a non-empty array of missions. The window is then built from
// the rules and the missions and kept from the first store on, while later pushes replace the
// campaign itself. The missions table of the test database is the second source: a type-6 mission
// there settles the owed late notification and overrides the choice of active mission by time.
constexpr int NOTIFICATION = IKtvPokerDBMissionsCampaignsTable::ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGNS_NOTIFICATION;
// Mission 1 has all steps true, mission 2 has an open one, and mission 3 has neither steps nor
// times. The window is therefore 1000 to 3000 and the completed count 1.
const char* const ADVENT = R"({"advent":{"missions":[{"missionid":1,"start":1000,"end":2000,"steps":[[1,true],[2,true]]},)"
                           R"({"missionid":2,"start":1500,"end":3000,"steps":[[1,true],[2,false]]},)"
                           R"({"missionid":3,"steps":[]}],"title":"A"}})";

class MissionsCampaignsTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    // What this test broadcast arrives here, not at the next test's witness.
    void TearDown() override { m_witness.Collect(); }
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Stands in for the real rules. An id missing from the map gets a default result, which
        // the table accepts as eligible and without times of its own.
        m_table.SetEligibilityLookup([this](const TKtvString<char>& strId, const TKtvString<char>& strJurisdiction,
                                            const TKtvString<char>&) {
            // Kept so that a test can check which part of the token's place reaches the look-up.
            m_strSeenJurisdiction = strJurisdiction;
            const auto it = m_mapRules.find(strId.c_str());
            return it != m_mapRules.end() ? it->second : CKtvPokerCampaignEligibility::SResult{};
        });
    }
    // The notifications: campaign id -> "updated".
    std::vector<std::pair<std::string, bool>> Notifications()
    {
        std::vector<std::pair<std::string, bool>> vec;
        for (const auto& message : m_witness.Collect()) {
            // Other broadcasts are skipped, so the lists hold campaign notifications alone.
            if (message.id != NOTIFICATION)
                continue;
            // One message can carry several campaigns. They come out in the map's key order, not
            // in the order they were pushed.
            for (const auto& [strId, spState] : message.payload.AsMap())
                vec.emplace_back(strId.c_str(), spState->GetFromMap("updated")->AsBool());
        }
        return vec;
    }

    ktvpokertest::CAchievementsEnvironment m_env;
    CKtvPokerDBMissionsCampaignsTable m_table;
    ktvpokertest::CBroadcastWitness m_witness;
    std::map<std::string, CKtvPokerCampaignEligibility::SResult> m_mapRules;
    TKtvString<char> m_strSeenJurisdiction;
};

using Notes = std::vector<std::pair<std::string, bool>>;

TEST_F(MissionsCampaignsTableTest, NewCampaignIsStoredWithItsWindowAndAnnounced)
{
    m_env.m_db.m_token.SetPlace("SE", "se");
    m_table.Update(Json(ADVENT));
    EXPECT_EQ(m_strSeenJurisdiction, "SE");
    EXPECT_EQ(Notifications(), (Notes{{"advent", false}}));
    IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData data;
    ASSERT_TRUE(m_table.GetCampaignData("advent", data));
    // The earliest start, min(1000, 1500), and the latest end, max(2000, 3000). Mission 3 without
    // times does not pull the start down to 0.
    EXPECT_EQ(data.m_ullStart, 1000u);
    EXPECT_EQ(data.m_ullEnd, 3000u);
    EXPECT_EQ(data.m_nPriority, 13);
    EXPECT_EQ(data.m_spCampaign->GetFromMap("title")->ToString(), "A");
    EXPECT_EQ(m_table.GetCompletedMissionsCount("advent"), 1u) << "all steps true; empty steps never count";

    // Its own window would be 1 to 9, but the stored one stays. The completed count does follow
    // the new missions: mission 1 now comes without steps, so it drops from 1 to 0.
    m_table.Update(Json(R"({"advent":{"missions":[{"missionid":1,"start":1,"end":9}],"title":"B"}})"));
    EXPECT_EQ(Notifications(), (Notes{{"advent", true}}));
    ASSERT_TRUE(m_table.GetCampaignData("advent", data));
    EXPECT_EQ(data.m_ullStart, 1000u) << "the window is fixed when first stored";
    EXPECT_EQ(data.m_spCampaign->GetFromMap("title")->ToString(), "B");
    EXPECT_EQ(m_table.GetCompletedMissionsCount("advent"), 0u);

    EXPECT_FALSE(m_table.GetCampaignData("", data));
    // An empty or unknown id gets 10000, well behind the 13 and the 4 that stored campaigns have
    // in these tests.
    EXPECT_EQ(m_table.GetCampaignPromoPriority(""), 10000);
    EXPECT_EQ(m_table.GetCampaignPromoPriority("other"), 10000);
    EXPECT_EQ(m_table.GetCompletedMissionsCount("other"), 0u);
}

TEST_F(MissionsCampaignsTableTest, WindowTakesTheRulesTimesAndPriorityTheToken)
{
    m_env.m_db.m_token.SetTokenJson(R"({"promopriority":{"advent":4}})");
    // An end of 0 means the rules set none, so the missions are consulted: the start is min(900,
    // 1000, 1500) = 900 and the end stays 3000.
    m_mapRules["advent"] = {true, 900, 0};
    m_table.Update(Json(ADVENT));
    IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData data;
    ASSERT_TRUE(m_table.GetCampaignData("advent", data));
    EXPECT_EQ(data.m_ullStart, 900u) << "the earliest start, the rules' included";
    EXPECT_EQ(data.m_ullEnd, 3000u);
    EXPECT_EQ(m_table.GetCampaignPromoPriority("advent"), 4);

    m_mapRules["x"] = {true, 5000, 6000};
    m_table.Update(Json(R"({"x":{"missions":[{"missionid":1,"start":1000,"end":9000}]}})"));
    ASSERT_TRUE(m_table.GetCampaignData("x", data));
    EXPECT_EQ(data.m_ullStart, 5000u) << "both times from the rules: the missions are not consulted";
    EXPECT_EQ(data.m_ullEnd, 6000u);
}

TEST_F(MissionsCampaignsTableTest, IneligibleAndMalformedCampaignsAreDropped)
{
    m_mapRules["advent"] = {false, 0, 0};
    m_table.Update(Json(ADVENT));
    // In turn: no missions in the array, a map in place of the array, a campaign that is no map,
    // and no "missions" key.
    m_table.Update(Json(R"({"a":{"missions":[]},"b":{"missions":{"missionid":1}},"c":[1],"d":{"title":1}})"));
    m_table.Update(Json(R"([{"advent":{}}])"));
    EXPECT_TRUE(Notifications().empty());
    IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData data;
    for (const char* pszId : {"advent", "a", "b", "c", "d"})
        EXPECT_FALSE(m_table.GetCampaignData(pszId, data)) << pszId;
    // Tried again on the next push.
    m_mapRules.erase("advent");
    // A dropped campaign leaves nothing behind, so its first accepted push counts as new and is
    // announced with false, not as an update.
    m_table.Update(Json(ADVENT));
    EXPECT_EQ(Notifications(), (Notes{{"advent", false}}));
}

TEST_F(MissionsCampaignsTableTest, OneLateNotificationOnceTheCampaignMissionArrives)
{
    m_table.Update(Json(R"({"zeta":{"missions":[{"missionid":1}]},"beta":{"missions":[{"missionid":2}]}})"));
    EXPECT_EQ(Notifications(), (Notes{{"beta", false}, {"zeta", false}}));
    // Neither campaign could be matched with a type-6 mission, so a later notification is owed.
    EXPECT_TRUE(m_table.IsRefreshPending());
    m_env.m_db.m_missions.Update(Json(R"({"missions":[{"missionid":5,"missionType":1}]})"));
    m_table.RefreshByMissionsUpdate();
    EXPECT_TRUE(Notifications().empty()) << "no type-6 mission yet";
    m_env.m_db.m_missions.Update(Json(R"({"missions":[{"missionid":5,"missionType":6}]})"));
    // Called twice on purpose: the first call pays the debt and the second must find nothing left
    // to announce.
    m_table.RefreshByMissionsUpdate();
    m_table.RefreshByMissionsUpdate();
    EXPECT_EQ(Notifications(), (Notes{{"beta", false}})) << "exactly one, for the id that sorts first";
    EXPECT_FALSE(m_table.IsRefreshPending());
    m_table.Update(Json(R"({"gamma":{"missions":[{"missionid":2}]}})"));
    EXPECT_FALSE(m_table.IsRefreshPending()) << "the mission is known: nothing owed";
    m_table.Reset();
    EXPECT_EQ(m_table.GetCampaignPromoPriority("beta"), 10000);
}

TEST_F(MissionsCampaignsTableTest, ActiveMissionIsTheCampaignMissionOrTheCurrentWindow)
{
    m_table.Update(Json(R"({"c":{"missions":[{"missionid":1,"start":1000,"end":2000},{"missionid":2,"start":1500,)"
                        R"("end":3000},{"missionid":3,"start":0,"end":99999},{"start":0,"end":99999}]}})"));
    struct SCase {
        int64_t nNow;
        int32_t nExpected;
    };
    // Starts are inclusive and ends exclusive, and the first open mission in array order wins. At
    // 1999 missions 1, 2 and 3 are all open and 1 is taken; at 2000 mission 1 has ended and 2
    // follows; at 3000 only the wide window of 3 remains; at 99999 that has closed too, which
    // gives 0.
    for (const SCase& c : {SCase{999, 3}, SCase{1000, 1}, SCase{1999, 1}, SCase{2000, 2}, SCase{3000, 3},
                           SCase{99999, 0}}) {
        m_env.m_nNow = c.nNow;
        EXPECT_EQ(m_table.GetActiveMissionId("c"), c.nExpected) << "at " << c.nNow;
    }
    // Mission 2 is now the type-6 mission, so the clock is not consulted: its window ended at 3000
    // and it is still returned at 99999.
    m_env.m_db.m_missions.Update(Json(R"({"missions":[{"missionid":2,"missionType":6}]})"));
    m_env.m_nNow = 99999;
    EXPECT_EQ(m_table.GetActiveMissionId("c"), 2) << "the campaign mission, even with its window gone";
    EXPECT_EQ(m_table.GetActiveMissionId("none"), 0);
}

} // namespace
