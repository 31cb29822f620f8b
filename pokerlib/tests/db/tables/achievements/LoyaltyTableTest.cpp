// Loyalty: only for the token's loyalty type 2; levels, step and points (multiplied in single precision and
// truncated), the two announcements, and the request throttle on a test clock and juggler (one request per
// interval, one deferred request, cancelled by an answer and by a reset).

#include <gtest/gtest.h>

#include "pokerlib/db/tables/achievements/CKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/tests/support/CAchievementsTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;

namespace {

// Feeds loyalty answers to the table and checks the derived values, the order of the broadcasts
// and the timing of the requests. The token's loyalty type decides whether the table takes part at
// all; with type 0 or 1 both requests and answers have no effect. An answer updates the values,
// replaces the raw data handed out by GetLoyaltyData, announces what changed and cancels a waiting
// request. Time moves only through the environment's clock, so the 60 s default interval is tested
// without waiting.
constexpr int UPDATED = IKtvPokerDBLoyaltyFrTable::ZRM_KTVPOKERLIB_LOYALTY_UPDATED;
constexpr int LOYALTY_LEVEL_CHANGED = IKtvPokerDBLoyaltyFrTable::ZRM_KTVPOKERLIB_LOYALTY_LEVEL_CHANGED;

class LoyaltyTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    // What this test broadcast arrives here, not at the next test's witness.
    void TearDown() override { m_witness.Collect(); }
    // Collecting empties the witness, so each call gives the ids broadcast since the previous
    // collection, in the order they were sent.
    std::vector<int> Ids()
    {
        std::vector<int> vecIds;
        for (const auto& message : m_witness.Collect())
            vecIds.push_back(message.id);
        return vecIds;
    }

    ktvpokertest::CAchievementsEnvironment m_env;
    CKtvPokerDBLoyaltyFrTable m_table;
    ktvpokertest::CBroadcastWitness m_witness;
};

TEST_F(LoyaltyTableTest, OtherLoyaltyTypesStayInactive)
{
    for (int nType : {0, 1}) {
        m_env.m_db.m_token.m_nLoyaltyType = nType;
        m_table.Reset();
        EXPECT_FALSE(m_table.IsActive());
        // Even a forced request is held back while the table is inactive.
        m_table.RequestUpdate(true);
        EXPECT_EQ(m_env.Sent("getnewloyalty"), 0u);
        m_table.Update(Json(R"({"loyaltyLevel":3,"points":10})"));
        EXPECT_EQ(m_table.GetCurrentLevel(), 0);
        CKtvVariant data;
        EXPECT_FALSE(m_table.GetLoyaltyData(data));
        EXPECT_TRUE(Ids().empty());
    }
}

TEST_F(LoyaltyTableTest, FirstAnswerSetsTheLevelWithoutTheLevelAnnouncement)
{
    // The points come out as 10 * 2.5 = 25, while paidPoints stays 7: the multiplier is not
    // applied to it.
    m_table.Update(Json(R"({"loyaltyLevel":3,"loyaltyLevelRetained":2,"currentStep":1,"points":10,)"
                        R"("pointsValueMultiplier":2.5,"paidPoints":7})"));
    EXPECT_EQ(m_table.GetCurrentLevel(), 3);
    EXPECT_EQ(m_table.GetRetainedLevel(), 2);
    EXPECT_EQ(m_table.GetCurrentStep(), 1);
    EXPECT_EQ(m_table.GetPoints(), 25);
    EXPECT_EQ(m_table.GetPaidPoints(), 7);
    EXPECT_EQ(Ids(), std::vector<int>{UPDATED});
    CKtvVariant data;
    ASSERT_TRUE(m_table.GetLoyaltyData(data));
    EXPECT_EQ(data.GetFromMap("paidPoints")->AsInt(), 7);

    // A level change from 3 to 4 is announced first, with the new level as payload, and the
    // general update follows. Listeners to the second message can count on the first having gone
    // out.
    m_table.Update(Json(R"({"loyaltyLevel":4})"));
    const auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 2u);
    EXPECT_EQ(vec[0].id, LOYALTY_LEVEL_CHANGED);
    EXPECT_EQ(vec[0].payload.AsInt(), 4);
    EXPECT_EQ(vec[1].id, UPDATED);
    // The same answer again: nothing announced, the data still replaced.
    m_table.Update(Json(R"({"loyaltyLevel":4,"extra":1})"));
    EXPECT_TRUE(Ids().empty());
    ASSERT_TRUE(m_table.GetLoyaltyData(data));
    EXPECT_NE(data.GetFromMap("extra"), nullptr);
}

TEST_F(LoyaltyTableTest, PointsAreMultipliedAndTruncated)
{
    struct SCase {
        const char* pszAnswer;
        int64_t llPoints;
    };
    // Truncation goes towards zero: 3 * 0.5 = 1.5 gives 1 and -3 * 0.5 = -1.5 gives -1, not -2.
    // Without a multiplier the points stay as sent. An array, or 1e30, which does not fit in 64
    // bits, gives 0.
    for (const SCase& c : {SCase{R"({"points":10,"pointsValueMultiplier":2.5})", 25},
                           SCase{R"({"points":3,"pointsValueMultiplier":0.5})", 1},
                           SCase{R"({"points":7})", 7}, SCase{R"({"points":-3,"pointsValueMultiplier":0.5})", -1},
                           SCase{R"({"points":[1]})", 0}, SCase{R"({"points":1e30})", 0}}) {
        // Puts the points back to 0 so that no case starts from the result of the one before.
        m_table.Update(Json(R"({"points":0})"));
        m_table.Update(Json(c.pszAnswer));
        EXPECT_EQ(m_table.GetPoints(), c.llPoints) << c.pszAnswer;
    }
}

TEST_F(LoyaltyTableTest, RequestsAreThrottledWithOneDeferredRequest)
{
    m_table.RequestUpdate(false);
    EXPECT_EQ(m_env.Sent("getnewloyalty"), 1u);
    m_env.Advance(10);
    // Two calls inside the interval share a single deferred request; the count of 1 after the wait
    // proves it.
    m_table.RequestUpdate(false);
    m_table.RequestUpdate(false);
    EXPECT_EQ(m_env.Sent("getnewloyalty"), 0u);
    EXPECT_TRUE(m_table.HasPendingCall());
    // 10 + 49 = 59 s after the first request, still one second early.
    m_env.Advance(49);
    EXPECT_EQ(m_env.Sent("getnewloyalty"), 0u);
    m_env.Advance(1);
    EXPECT_EQ(m_env.Sent("getnewloyalty"), 1u) << "60 s after the first";
    EXPECT_FALSE(m_table.HasPendingCall());
    m_env.Advance(120);
    EXPECT_EQ(m_env.Sent("getnewloyalty"), 0u) << "the deferred call does not repeat";

    // Forced: always.
    m_table.RequestUpdate(true);
    // Sent although no time has passed since the previous one: forcing skips the interval and does
    // not defer.
    m_table.RequestUpdate(true);
    EXPECT_EQ(m_env.Sent("getnewloyalty"), 2u);
}

TEST_F(LoyaltyTableTest, AnswerAndResetCancelTheDeferredRequest)
{
    m_table.RequestUpdate(false);
    m_table.RequestUpdate(false);
    EXPECT_EQ(m_env.Sent("getnewloyalty"), 1u);
    // The answer brings what the waiting request was meant to fetch, so the request is dropped.
    m_table.Update(Json(R"({"loyaltyLevel":1})"));
    EXPECT_FALSE(m_table.HasPendingCall());
    m_env.Advance(120);
    EXPECT_EQ(m_env.Sent("getnewloyalty"), 0u);

    // 120 s have passed since the last request, so this one goes out at once and only the next is
    // deferred.
    m_table.RequestUpdate(false);
    m_table.RequestUpdate(false);
    EXPECT_EQ(m_env.Sent("getnewloyalty"), 1u);
    m_table.Reset();
    m_env.Advance(120);
    EXPECT_EQ(m_env.Sent("getnewloyalty"), 0u) << "a deferred request does not fire after a disconnection";
    // After a reset step and points are -1, which keeps "nothing received" apart from a real 0.
    EXPECT_EQ(m_table.GetCurrentStep(), -1);
    EXPECT_EQ(m_table.GetPoints(), -1);
}

TEST_F(LoyaltyTableTest, IntervalComesFromTheConfigurationOnFirstUse)
{
    m_env.m_db.m_config.m_values.AddToMap("loyaltyUpdateInterval", 5);
    m_table.RequestUpdate(false);
    m_env.Advance(4);
    // At 4 s of 5 this call is deferred, so the count of 1 below is the first request alone; the
    // deferred one follows a second later.
    m_table.RequestUpdate(false);
    EXPECT_EQ(m_env.Sent("getnewloyalty"), 1u);
    m_env.Advance(1);
    EXPECT_EQ(m_env.Sent("getnewloyalty"), 1u);
    // Read once: a later change of the configuration does not count.
    m_env.m_db.m_config.m_values.AddToMap("loyaltyUpdateInterval", 600);
    // Only 5 s after the last request: enough for the interval of 5 read at first use, far too
    // little for 600. The request going out shows which of the two is in force.
    m_env.Advance(5);
    m_table.RequestUpdate(false);
    EXPECT_EQ(m_env.Sent("getnewloyalty"), 1u);
}

} // namespace
