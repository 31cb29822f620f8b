// Game Lab data: category names, answers stored per page, the loyalty level and its gate, and the per-page request
// throttle with its deferred requests on a test clock and juggler.

#include <gtest/gtest.h>

#include "pokerlib/db/tables/achievements/CKtvPokerDBGameLabDataTable.h"
#include "pokerlib/tests/support/CAchievementsTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;

namespace {

// Drives the Game Lab table through its public calls against a fake environment and reads the
// results from three places: the broadcasts a witness collects, the requests the environment
// counts, and the table's getters. A server answer enters through Update, is filed under section,
// sub-category and level, and leaves again through GetPageSpecificData. Requests go the other way,
// first past the loyalty gate and then past a throttle that may hold one back until the test clock
// reaches the interval. Reset drops both the stored state and a held request.
constexpr int LEVEL_CHANGED = IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_LOYALTY_LEVEL_CHANGED;
constexpr int PAGE_UPDATED = IKtvPokerDBGameLabDataTable::ZRM_KTVPOKERLIB_GAME_LAB_PAGE_DATA_UPDATED;

class GameLabDataTableTest : public ktvpokertest::CFrameworkSuite {
protected:
    // What this test broadcast arrives here, not at the next test's witness.
    void TearDown() override { m_witness.Collect(); }
    // Reading the count also uses it up: the gate test reads 1 and later 0 with no reset between,
    // so each expectation covers the requests since the previous read.
    size_t Pages() { return m_env.Sent("labgetdata"); }
    size_t Available() { return m_env.Sent("labgetavailabledata"); }

    // Declared ahead of the table, so it is built before the table and destroyed after it.
    ktvpokertest::CAchievementsEnvironment m_env;
    CKtvPokerDBGameLabDataTable m_table;
    ktvpokertest::CBroadcastWitness m_witness;
};

TEST_F(GameLabDataTableTest, CategoryNamesTranslateBothWays)
{
    struct SCase {
        int nSection;
        int nSub;
        const char* pszName;
    };
    for (const SCase& c : {SCase{1, 0, "schoolCashTexas"}, SCase{1, 1, "schoolZenTrix"}, SCase{2, 0, "achievements"},
                           SCase{3, 0, "hallOfFame"}, SCase{4, 0, "zenTrixStats"}, SCase{5, 0, "mttStats"},
                           SCase{6, 0, "vortan20"}}) {
        TKtvString<char> strName;
        EXPECT_TRUE(m_table.EncodeServerCategory(c.nSection, c.nSub, strName));
        EXPECT_EQ(strName, c.pszName);
        // Starting from -1 shows that decoding really writes both numbers; a start of 0 would hide
        // an unwritten sub-category of 0.
        int nSection = -1;
        int nSub = -1;
        EXPECT_TRUE(m_table.DecodeServerCategory(c.pszName, nSection, nSub));
        EXPECT_EQ(nSection, c.nSection);
        EXPECT_EQ(nSub, c.nSub);
    }
    TKtvString<char> strName;
    EXPECT_TRUE(m_table.EncodeServerCategory(2, 7, strName)) << "sections 2 to 6 ignore the sub-category";
    // The pair 1, 2 has a good section but a sub-category past 1; the other three lie outside
    // sections 1 to 6.
    for (auto [nSection, nSub] : {std::pair{1, 2}, std::pair{0, 0}, std::pair{7, 0}, std::pair{-1, 0}}) {
        TKtvString<char> strNone;
        EXPECT_FALSE(m_table.EncodeServerCategory(nSection, nSub, strNone));
        EXPECT_TRUE(strNone.empty());
    }
    // Both start at 5 so that the zeros below prove a failed decode clears its outputs. The name
    // differs from a good one by its capital S alone, so the match is case-sensitive.
    int nSection = 5;
    int nSub = 5;
    EXPECT_FALSE(m_table.DecodeServerCategory("SchoolZenTrix", nSection, nSub));
    EXPECT_EQ(nSection, 0);
    EXPECT_EQ(nSub, 0);
}

TEST_F(GameLabDataTableTest, AnswersAreStoredPerPageAndAnnounced)
{
    m_table.Update(Json(R"({"dataCategory":"schoolZenTrix","level":2,"data":{"k":1}})"), "labgetdata");
    auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, PAGE_UPDATED);
    const auto spData = m_table.GetPageSpecificData(1, 1, 2);
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(spData->GetFromMap("k")->AsInt(), 1);
    // Same section and level, other sub-category: a page without an answer gives a valid pointer
    // to an empty variant, not null.
    const auto spNone = m_table.GetPageSpecificData(1, 0, 2);
    ASSERT_NE(spNone, nullptr);
    EXPECT_EQ(spNone->GetType(), CKtvVariant::Type::NONE);

    // Unknown category, missing keys, another server id, an empty id, a payload that is no map: nothing.
    for (const char* pszBad : {R"({"dataCategory":"other","level":2,"data":{}})", R"({"dataCategory":"mttStats","data":{}})",
                               R"({"dataCategory":"mttStats","level":1})", R"({"dataCategory":["mttStats"],"level":1,"data":1})"})
        m_table.Update(Json(pszBad), "labgetdata");
    // The payload is complete here and in the next call, so the id alone is what gets it ignored.
    m_table.Update(Json(R"({"dataCategory":"mttStats","level":1,"data":1})"), "other");
    m_table.Update(Json(R"({"dataCategory":"mttStats","level":1,"data":1})"), "");
    m_table.Update(Json("[1]"), "labgetdata");
    EXPECT_TRUE(m_witness.Collect().empty());

    m_table.Update(Json(R"({"loyaltyLevel":2})"), "labgetavailabledata");
    vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, LEVEL_CHANGED);
    EXPECT_EQ(vec[0].payload.AsInt(), 2);
    m_table.Update(Json(R"({"loyaltyLevel":2})"), "labgetavailabledata");
    EXPECT_TRUE(m_witness.Collect().empty()) << "the same level: nothing";
    EXPECT_EQ(m_table.GetLoyaltyLevel(), 2);

    m_table.Reset();
    EXPECT_EQ(m_table.GetLoyaltyLevel(), 0);
    EXPECT_EQ(m_table.GetPageSpecificData(1, 1, 2)->GetType(), CKtvVariant::Type::NONE);
    EXPECT_EQ(spData->GetFromMap("k")->AsInt(), 1) << "a page handed out stays valid";
}

TEST_F(GameLabDataTableTest, LevelGateFollowsTheLoyaltyLevel)
{
    m_table.RequestPageSpecificDataUpdate(1, 0, 3);
    EXPECT_EQ(Pages(), 1u) << "loyalty level still 0: sent";
    m_table.Update(Json(R"({"loyaltyLevel":2})"), "labgetavailabledata");
    // Level 3 is above 2, so nothing goes out. The sub-category differs from the first request's,
    // so the throttle is not what stops it.
    m_table.RequestPageSpecificDataUpdate(1, 1, 3);
    EXPECT_EQ(Pages(), 0u) << "above the loyalty level";
    m_table.RequestPageSpecificDataUpdate(1, 1, 2);
    EXPECT_EQ(Pages(), 1u);
    // Section 0 stands for the list of available data and uses the other server request.
    m_table.RequestPageSpecificDataUpdate(0, 0, 0);
    EXPECT_EQ(Available(), 1u);
    // Level 0 of a real section and the unknown sub-category 7 both send nothing, under either
    // request id.
    m_table.RequestPageSpecificDataUpdate(2, 0, 0);
    m_table.RequestPageSpecificDataUpdate(1, 7, 1);
    EXPECT_EQ(Pages() + Available(), 0u);
}

TEST_F(GameLabDataTableTest, SamePageWithinTheIntervalIsDeferred)
{
    m_table.RequestPageSpecificDataUpdate(2, 0, 1);
    m_table.RequestPageSpecificDataUpdate(3, 0, 1);
    EXPECT_EQ(Pages(), 2u) << "pages are throttled one by one";
    m_env.Advance(20);
    m_table.RequestPageSpecificDataUpdate(2, 0, 1);
    m_table.RequestPageSpecificDataUpdate(2, 0, 1);
    EXPECT_EQ(Pages(), 0u);
    EXPECT_TRUE(m_table.HasPendingCall());
    // 20 + 39 = 59 s since the first request, one short of the interval; the next step reaches 60.
    m_env.Advance(39);
    EXPECT_EQ(Pages(), 0u);
    m_env.Advance(1);
    EXPECT_EQ(Pages(), 1u) << "one more when 60 s have passed since the first";
    EXPECT_FALSE(m_table.HasPendingCall());
    m_env.Advance(300);
    EXPECT_EQ(Pages(), 0u);
}

TEST_F(GameLabDataTableTest, ResetCancelsTheDeferredRequest)
{
    // Must be set before the first request, because the interval is read then and kept, even
    // across Reset.
    m_env.m_db.m_config.m_values.AddToMap("gameLabUpdateInterval", 10);
    m_table.RequestPageSpecificDataUpdate(0, 0, 0);
    m_table.RequestPageSpecificDataUpdate(0, 0, 0);
    EXPECT_EQ(Available(), 1u);
    EXPECT_TRUE(m_table.HasPendingCall());
    m_table.Reset();
    m_env.Advance(60);
    EXPECT_EQ(Available(), 0u) << "a deferred request does not fire after a disconnection";
    // The interval stays read: 10 s.
    m_table.RequestPageSpecificDataUpdate(0, 0, 0);
    // At 9 s the second request is deferred and at 10 s it fires, so the count is 2: one sent at
    // once, one late.
    m_env.Advance(9);
    m_table.RequestPageSpecificDataUpdate(0, 0, 0);
    m_env.Advance(1);
    EXPECT_EQ(Available(), 2u);
}

} // namespace
