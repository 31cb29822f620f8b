// The achievement tables of the database behind a live connection to the sandbox: the requests the loyalty and Game
// Lab tables send on their own, throttled on a test clock and juggler and counted by the sandbox; the game
// service's answers routed into the missions, campaigns, challenges, loyalty and Game Lab tables.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "client/tests/support/CSandboxDbTest.h"
#include "framework/animation/CJuggler.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/CKtvPokerDBClock.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvpokertest::Json;

namespace {

// Runs the tables against the sandbox with time in the test's hands. Answer sets what the sandbox
// replies to an action, a table is then asked to update, and Requests counts what really arrived
// at the sandbox, so throttling is judged by the traffic and not by the table's own word.
class AchievementTablesSandboxTest : public ktvclienttest::CSandboxDbTest {
protected:
    void SetUp() override
    {
        // Juggler and clock are replaced before the connection is made, so whatever it sets going
        // already runs on the test's time.
        CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        CKtvPokerDBClock::SetClock([this] { return m_nNow.load(); });
        // The sandbox's token for player 1, in the loyalty programme, with campaign priorities.
        Connect("achievements", 80000u, [](CKtvVariant& tokenData) {
            tokenData.AddToMap("loyalty", "newloyalty");
            // The missions test reads this priority of 4 back from the campaigns table; the
            // campaign's message does not carry it.
            tokenData.AddToMap("promopriority", Json(R"({"advent":4})"));
        });
    }
    void TearDown() override
    {
        // The base is torn down before the clock is reset, because the clock reads a member of
        // this object and must stay usable while the client still runs.
        CSandboxDbTest::TearDown();
        CKtvPokerDBClock::SetClock(nullptr);
    }
    // Waits until nAtLeast requests have arrived or the time is up, and returns how many there
    // are. Asking for one more than expected with a short timeout is how the tests show that
    // nothing further was sent.
    size_t Requests(const char* pszAction, size_t nAtLeast, std::chrono::milliseconds timeout)
    {
        return CSandboxDbTest::Requests(pszAction, nAtLeast, timeout).size();
    }
    // Moves the test clock and the juggler on together.
    void Advance(int64_t nSeconds)
    {
        // The clock moves first, so a deferred call run by the juggler already sees the new time.
        // The clock counts seconds and the juggler milliseconds: Advance(59) adds 59 to one and
        // 59000 to the other.
        m_nNow += nSeconds;
        m_spJuggler->AdvanceTime(nSeconds * 1000);
    }

    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    // Seconds, and atomic because the client may read the clock from other threads. The answers'
    // 4102444800 lies after this start, the campaign's times of 1000 to 3000 long before it.
    std::atomic<int64_t> m_nNow{2'000'000'000};
};

TEST_F(AchievementTablesSandboxTest, LoyaltyAnswerCancelsTheDeferredRequest)
{
    Answer("getnewloyalty", R"({"tags":["getnewloyalty","ok"],"payLoad":{"loyaltyLevel":3,"loyaltyLevelRetained":2,)"
                            R"("currentStep":1,"points":10,"pointsValueMultiplier":2.5,"paidPoints":7}})",
           // Late enough that the second ask below always finds no answer yet.
           300);
    auto* pLoyalty = Table<IKtvPokerDBLoyaltyFrTable>();
    ASSERT_NE(pLoyalty, nullptr);
    // The first ask goes out at once and opens the interval.
    pLoyalty->RequestUpdate(false);
    // Within the interval: owed, deferred to its end.
    pLoyalty->RequestUpdate(false);
    // Two asks, but one request at the sandbox.
    EXPECT_EQ(Requests("getnewloyalty", 1, 5s), 1u);
    ASSERT_TRUE(WaitUntil([&] { return pLoyalty->GetCurrentLevel() == 3; }));
    EXPECT_EQ(pLoyalty->GetRetainedLevel(), 2);
    CKtvVariant data;
    ASSERT_TRUE(pLoyalty->GetLoyaltyData(data));
    EXPECT_EQ(data.GetFromMap("points")->AsInt(), 10);
    EXPECT_FALSE(m_spRecorder->WaitFor(IKtvPokerDBLoyaltyFrTable::ZRM_KTVPOKERLIB_LOYALTY_UPDATED, 1).empty());
    // The answer cancelled the deferred request: nothing more goes out.
    Advance(120);
    // Waiting for a second request runs out its 300 ms, and the count stays at 1 although the
    // clock has moved on by 120 seconds.
    EXPECT_EQ(Requests("getnewloyalty", 2, 300ms), 1u);
}

TEST_F(AchievementTablesSandboxTest, GameLabPagesAreThrottledAndGatedByTheLevel)
{
    Answer("labgetavailabledata", R"({"tags":["labgetavailabledata","ok"],"payLoad":{"loyaltyLevel":2}})");
    Answer("labgetdata", R"({"tags":["labgetdata","ok"],"payLoad":{"dataCategory":"schoolZenTrix","level":2,)"
                         R"("data":{"k":1}}})");
    auto* pLab = Table<IKtvPokerDBGameLabDataTable>();
    ASSERT_NE(pLab, nullptr);
    // This ask brings the loyalty level, which the page requests below are measured against; the
    // wait makes sure that level 2 is known before they are made.
    pLab->RequestPageSpecificDataUpdate(0, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return pLab->GetLoyaltyLevel() == 2; }));
    // Three asks with different fates at loyalty level 2: level 3 is refused, the first ask for
    // level 2 is sent, and its repeat within the interval is deferred.
    pLab->RequestPageSpecificDataUpdate(1, 1, 3);
    pLab->RequestPageSpecificDataUpdate(1, 1, 2);
    pLab->RequestPageSpecificDataUpdate(1, 1, 2);
    const auto vecPages = m_control.GameRequests({{"from", m_strJid}, {"action", "labgetdata"}}, 1, 5s);
    ASSERT_EQ(vecPages.size(), 1u) << "level 3 is above the loyalty level; the second ask is deferred";
    // The body shows which ask got through: its level is 2, the third argument of the call.
    EXPECT_EQ(vecPages[0].body, R"({"action":"labgetdata","params":{"dataCategory":"schoolZenTrix","level":2}})");
    EXPECT_EQ(vecPages[0].to, m_state.jids.at("labjid"));
    // The page's data turns into a map once the answer is in. Unlike the loyalty answer, it does
    // not cancel the deferred request, which is still sent below.
    ASSERT_TRUE(WaitUntil([&] { return pLab->GetPageSpecificData(1, 1, 2)->GetType() == CKtvVariant::Type::MAP; }));
    // The interval is 60 seconds: after 59 the count is still 1, and one more second releases the
    // deferred request.
    Advance(59);
    EXPECT_EQ(Requests("labgetdata", 2, 300ms), 1u);
    Advance(1);
    EXPECT_EQ(Requests("labgetdata", 2, 5s), 2u) << "the deferred request, once the interval has passed";
    // The level was asked for once in the whole test; the page requests did not ask for it again.
    EXPECT_EQ(Requests("labgetavailabledata", 1, 1s), 1u);
}

TEST_F(AchievementTablesSandboxTest, MissionsAnswerGivesTheCampaignItsLateNotification)
{
    // Step 5 of the second phase is open and step 6 is done, which the step checks below tell
    // apart. Mission 2 of the campaign does not appear in this answer.
    Answer("getmissions", R"({"tags":["getmissions","ok"],"payLoad":{"missions":[{"missionid":1,"missionType":6,)"
                          R"("phases":[{"phase":1,"phaseid":11,"done":1,"steps":[[1,1]]},{"phase":2,"phaseid":12,)"
                          R"("done":0,"doneSteps":1,"steps":[[5,0],[6,1]],"expires":4102444800}]}]}})");
    // The campaign is pushed before the missions have been requested, so its first notification
    // comes while the missions table is still without data.
    m_control.PushMessage(m_strJid, "ach",
                          R"({"tags":["campaignUpdate"],"payLoad":{"advent":{"missions":[{"missionid":1,"start":1000,)"
                          R"("end":2000,"steps":[[1,true],[2,true]]},{"missionid":2,"start":1500,"end":3000}]}}})");
    auto* pCampaigns = Table<IKtvPokerDBMissionsCampaignsTable>();
    ASSERT_NE(pCampaigns, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return pCampaigns->GetCampaignPromoPriority("advent") == 4; }));
    auto vecNotes = m_spRecorder->WaitFor(IKtvPokerDBMissionsCampaignsTable::ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGNS_NOTIFICATION, 1);
    ASSERT_EQ(vecNotes.size(), 1u);
    EXPECT_FALSE(vecNotes[0].payload.GetFromMap("advent")->GetFromMap("updated")->AsBool());
    IKtvPokerDBMissionsCampaignsTable::SMissionCampaignData data;
    ASSERT_TRUE(pCampaigns->GetCampaignData("advent", data));
    // The campaign spans its missions: the earliest start of 1000 and 1500, and the latest end of
    // 2000 and 3000.
    EXPECT_EQ(data.m_ullStart, 1000u);
    EXPECT_EQ(data.m_ullEnd, 3000u);

    // Requested only after the first notification was checked, so the second one can be put down
    // to this answer.
    ASSERT_TRUE(pokerapi::GetMissions());
    auto* pMissions = Table<IKtvPokerDBMissionsTable>();
    ASSERT_TRUE(WaitUntil([&] { return pMissions->IsDataReceived(); }));
    EXPECT_TRUE(pMissions->IsStepExistAndNotCompleted(5));
    EXPECT_FALSE(pMissions->IsStepExistAndNotCompleted(6));
    vecNotes = m_spRecorder->WaitFor(IKtvPokerDBMissionsCampaignsTable::ZRM_KTVPOKERLIB_MISSIONS_CAMPAIGNS_NOTIFICATION, 2);
    EXPECT_EQ(vecNotes.size(), 2u) << "one late notification once the campaign mission is known";
    EXPECT_EQ(pCampaigns->GetActiveMissionId("advent"), 1);
    // Mission 1 has both its campaign steps marked true and is the one counted; mission 2 lists no
    // steps.
    EXPECT_EQ(pCampaigns->GetCompletedMissionsCount("advent"), 1u);
    EXPECT_FALSE(m_spRecorder->WaitFor(108707, 1).empty());
}

TEST_F(AchievementTablesSandboxTest, ChallengesAnswerLandsInTheTable)
{
    Answer("getchallenges", R"({"tags":["getchallenges","ok"],"payLoad":{"challenges":[{"challengeid":1,)"
                            R"("game":"Texas","size":"6"}],"points":40,"resets":4102444800,"rewards":[{"points":50}]}})");
    // The test sends this request itself, so the table is filled by the answer's routing alone.
    ASSERT_TRUE(pokerapi::GetChallenges());
    auto* pChallenges = Table<IKtvPokerDBChallengesTable>();
    ASSERT_NE(pChallenges, nullptr);
    // The points are the player's 40, not the 50 that the reward asks for; once they are in, the
    // other values of the same answer can be read.
    ASSERT_TRUE(WaitUntil([&] { return pChallenges->GetPoints() == 40; }));
    CKtvVariant challenge;
    // A challenge is looked up by game and size together, and the size is text, "6", as in the
    // answer.
    EXPECT_TRUE(pChallenges->GetChallengeRecord("Texas", "6", challenge));
    EXPECT_EQ(pChallenges->GetResetsTime(), 4102444800u);
    EXPECT_FALSE(m_spRecorder->WaitFor(IKtvPokerDBChallengesTable::ZRM_KTVPOKERLIB_CHALLENGES_UPDATED, 1).empty());
}

} // namespace
