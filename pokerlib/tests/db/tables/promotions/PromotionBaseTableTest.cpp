// The promotion base: eligibility by jurisdiction and country, the window's exact seconds on a frozen server clock,
// the cached priority and what a reset makes it read again; concurrent first reads under a reset.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "pokerlib/db/tables/promotions/CKtvPokerDBPromotionBaseTable.h"
#include "pokerlib/tests/support/CPromotionsTestDatabase.h"

using namespace ktvpokerlib;
using ktvpokertest::CPromotionsTestDatabase;
using ktvpokertest::Json;

namespace {

// START is written out as 1800000000 in the rules of SetUp, and END as 1800003600; change the
// constants and the JSON together.
constexpr int64_t START = 1'800'000'000;
constexpr int64_t END = START + 3600;

// The smallest promotion: the base with a lock of its own.
class CTestPromotion : public CKtvPokerDBPromotionBaseTable {
public:
    // m_mutex is constructed after the base, so the base constructor may keep the reference but
    // must not lock it.
    CTestPromotion(IKtvPokerAppDB* pOwner, const char* pszId) : CKtvPokerDBPromotionBaseTable(pOwner, m_mutex, pszId) {}
    uint64_t GetPromotionExpireDate() override { return GetPeriodEnd(); }
    void SetProgress(int64_t llValue)
    {
        // This is the same mutex the base was given; being recursive, it may be locked again
        // further down on this thread.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        SetProgressData(llValue);
    }

private:
    std::recursive_mutex m_mutex;
};

class PromotionBaseTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db.SetToken(R"({"jurisdiction":"SE","country":"SE","promopriority":{"p":3,"thousand":1000,"map":{"a":1}}})");
        // Each record isolates one rule for a player from SE: "dk" fails by jurisdiction, "us" by
        // excluded country, "nowindow" and "nostop" by an incomplete window.
        ASSERT_TRUE(m_db.m_eligibility.Parse(Json(
            R"({"p":{"jurisdictions":["SE"],"start":1800000000,"stop":1800003600},
                "thousand":{"start":1800000000,"stop":1800003600},
                "dk":{"jurisdictions":["DK"],"start":1800000000,"stop":1800003600},
                "us":{"excludedcountries":["SE"],"start":1800000000,"stop":1800003600},
                "nowindow":{},"nostop":{"start":1800000000}})")));
    }
    // The clock is set through a static call and outlives a test, so each fixture starts it at
    // START again.
    CPromotionsTestDatabase m_db{START};
};

TEST_F(PromotionBaseTableTest, ActiveFromTheStartSecondUntilBeforeTheEndSecond)
{
    CTestPromotion promotion(&m_db, "p");
    const std::pair<int64_t, bool> cases[] = {{START - 1, false}, {START, true},    {START + 1, true},
                                              {END - 1, true},    {END, false},     {END + 1, false}};
    // One object goes through all the times: activity follows the clock without a reset. The
    // window is half open, so END - 1 is active and END is not.
    for (const auto& [nNow, bActive] : cases) {
        CPromotionsTestDatabase::SetNow(nNow);
        EXPECT_EQ(promotion.IsActive(), bActive) << nNow - START;
    }
    // The clock stands at END + 1 here, and the end of the window is still reported after it has
    // passed.
    EXPECT_EQ(promotion.GetPromotionExpireDate(), static_cast<uint64_t>(END));
}

TEST_F(PromotionBaseTableTest, EligibilityByJurisdictionCountryAndWindow)
{
    const std::pair<const char*, bool> cases[] = {
        {"p", true}, {"dk", false}, {"us", false}, {"nowindow", false}, {"nostop", false},
        // Rules of no promotion: eligible, but without a window never active.
        {"unknown", false}};
    for (const auto& [pszId, bActive] : cases) {
        CTestPromotion promotion(&m_db, pszId);
        EXPECT_EQ(promotion.IsActive(), bActive) << pszId;
    }
}

TEST_F(PromotionBaseTableTest, WithoutEligibilityTableEligibleButNoWindow)
{
    // The table is taken away before the promotion's first read, since a window already read would
    // be cached.
    m_db.m_bHasEligibility = false;
    CTestPromotion promotion(&m_db, "p");
    EXPECT_FALSE(promotion.IsActive());
    EXPECT_EQ(promotion.GetPeriodStart(), 0u);
}

TEST_F(PromotionBaseTableTest, MissingServerIdOrTokenDataTriesAgain)
{
    CTestPromotion noId(&m_db, "");
    EXPECT_FALSE(noId.IsActive());
    // 1000 is the priority given when none can be read; the same holds below without token data
    // and without an owner.
    EXPECT_EQ(noId.GetPromoPriority(), 1000);
    m_db.m_bHasTokenData = false;
    CTestPromotion noToken(&m_db, "p");
    EXPECT_FALSE(noToken.IsActive());
    EXPECT_EQ(noToken.GetPromoPriority(), 1000);
    CTestPromotion noOwner(nullptr, "p");
    EXPECT_FALSE(noOwner.IsActive());
    EXPECT_EQ(noOwner.GetPromoPriority(), 1000);
}

TEST_F(PromotionBaseTableTest, PriorityFromTheTokenCachedUntilReset)
{
    // "thousand" really holds 1000, "map" holds an object instead of a number and "absent" has no
    // entry, so the last two fall back to 1000.
    const std::pair<const char*, int> cases[] = {{"p", 3}, {"thousand", 1000}, {"map", 1000}, {"absent", 1000}};
    for (const auto& [pszId, nPriority] : cases)
        EXPECT_EQ(CTestPromotion(&m_db, pszId).GetPromoPriority(), nPriority) << pszId;

    CTestPromotion promotion(&m_db, "p");
    // Both values must be read before the token changes, or there would be nothing cached to
    // compare.
    EXPECT_EQ(promotion.GetPromoPriority(), 3);
    EXPECT_TRUE(promotion.IsActive());
    m_db.SetToken(R"({"jurisdiction":"DK","promopriority":{"p":7}})");
    EXPECT_EQ(promotion.GetPromoPriority(), 3) << "cached";
    EXPECT_TRUE(promotion.IsActive()) << "cached: the first login's jurisdiction";
    promotion.Reset();
    EXPECT_EQ(promotion.GetPromoPriority(), 7);
    EXPECT_FALSE(promotion.IsActive()) << "read again: DK is not on the list";
    m_db.SetToken(R"({"jurisdiction":"SE"})");
    promotion.Reset();
    EXPECT_EQ(promotion.GetPromoPriority(), 1000) << "a token without \"promopriority\"";
}

TEST_F(PromotionBaseTableTest, ResetClearsTheWindowAndKeepsTheProgress)
{
    CTestPromotion promotion(&m_db, "p");
    // -1 stands for progress that was never set.
    EXPECT_EQ(promotion.GetProgressData(), -1);
    // This call loads the window; without it the 0 expected after the reset would prove nothing.
    EXPECT_TRUE(promotion.IsActive());
    promotion.SetProgress(IKtvPokerDBPromotionTable::PackProgress(2, 5));
    promotion.Reset();
    // The getter does not load the window itself: the rules still hold "p", yet it gives 0 until
    // something reads them again.
    EXPECT_EQ(promotion.GetPeriodEnd(), 0u);
    EXPECT_EQ(promotion.GetProgressData(), IKtvPokerDBPromotionTable::PackProgress(2, 5));
    EXPECT_EQ(promotion.GetPromoServerId(), "p");
}

TEST(PromotionProgressTest, HalvesPackWithoutSignExtension)
{
    // A negative low half is the critical case: for {-1, 7}, widening -1 with its sign would set
    // all the upper bits and lose the 7.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {2, 5}, {-1, 7}, {7, -1}, {-1, -1}, {INT32_MIN, INT32_MAX}};
    for (const auto& [nLow, nHigh] : cases) {
        const int64_t llPacked = IKtvPokerDBPromotionTable::PackProgress(nLow, nHigh);
        EXPECT_EQ(IKtvPokerDBPromotionTable::ProgressCompleted(llPacked), nLow);
        EXPECT_EQ(IKtvPokerDBPromotionTable::ProgressTotal(llPacked), nHigh);
    }
    // Two halves of -1 give the same value as progress that was never set.
    EXPECT_EQ(IKtvPokerDBPromotionTable::PackProgress(-1, -1), -1);
    // The total lies in the upper 32 bits and the completed count in the lower: 5 * 4294967296 + 2
    // = 21474836482.
    EXPECT_EQ(IKtvPokerDBPromotionTable::PackProgress(2, 5), (int64_t{5} << 32) | 2);
}

// Window threads ask for activity and priority while the database thread resets the table and new rules arrive.
TEST_F(PromotionBaseTableTest, ConcurrentFirstReadsAndResets)
{
    CTestPromotion promotion(&m_db, "p");
    std::atomic<bool> bStop{false};
    std::vector<std::thread> vecReaders;
    for (int i = 0; i < 4; ++i) {
        vecReaders.emplace_back([&] {
            while (!bStop.load()) {
                const bool bActive = promotion.IsActive();
                const int nPriority = promotion.GetPromoPriority();
                // A reader may meet the token's 3 or the fallback 1000, but no other value.
                EXPECT_TRUE(nPriority == 3 || nPriority == 1000);
                (void)bActive;
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        promotion.Reset();
        // The rules are replaced six times, at i = 0, 50, 100, 150, 200 and 250, with the same
        // content, so the final checks do not depend on timing.
        if (i % 50 == 0)
            m_db.m_eligibility.Parse(Json(R"({"p":{"jurisdictions":["SE"],"start":1800000000,"stop":1800003600}})"));
    }
    // The readers use promotion and bStop by reference and must be joined before either goes out
    // of scope.
    bStop.store(true);
    for (std::thread& reader : vecReaders)
        reader.join();
    EXPECT_TRUE(promotion.IsActive());
    EXPECT_EQ(promotion.GetPromoPriority(), 3);
}

} // namespace
