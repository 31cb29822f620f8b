// Prize drop: progress packing and sums per game, tier records, the expiry day; high hand: one record per campaign,
// leaders and periods on a frozen server clock.

#include <gtest/gtest.h>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBHighHandPromoTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBPrizeDropPromoTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CPromotionsTestDatabase.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::CPromotionsTestDatabase;
using ktvpokertest::Json;
using P = IKtvPokerDBPromotionTable;

namespace {

// The start and stop times and the campaign periods below are set around this second.
constexpr int64_t PRIZE_DROP_NOW = 1'800'000'000;

// Both tables share one database and one witness. Each test drives one of the tables through
// Update() with JSON payloads and reads the results back.
class PromoTablesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_db.SetToken(R"({"jurisdiction":"SE","promopriority":{"prizedrop":2,"besthand":5}})");
        // The windows open 10000 s before the frozen time and close 90000 s after it, so both
        // promotions are running. The high hand table goes by the id "besthand" here and in the
        // priorities.
        ASSERT_TRUE(m_db.m_eligibility.Parse(Json(R"({"prizedrop":{"start":1799990000,"stop":1800090000},
                                                      "besthand":{"start":1799990000,"stop":1800090000}})")));
        // Each table broadcasts under the id it is given, so the ids are set before the first
        // update that a test counts.
        m_prizeDrop.SetBroadcastUpdateMessageId(CKtvPokerDBPrizeDropPromoTable::ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_UPDATED);
        m_highHand.SetBroadcastUpdateMessageId(CKtvPokerDBHighHandPromoTable::ZRM_KTVPOKERLIB_HIGH_HAND_PROMO_UPDATED);
        m_witness.Collect();
    }
    // Collect() empties the witness, so a call counts the announcements since the previous one and
    // drops those with another id.
    size_t Announced(int nId)
    {
        size_t nCount = 0;
        for (const auto& message : m_witness.Collect())
            nCount += message.id == nId ? 1 : 0;
        return nCount;
    }

    // Declared before the two tables, which are given its address and are destroyed first.
    CPromotionsTestDatabase m_db{PRIZE_DROP_NOW};
    CKtvPokerDBPrizeDropPromoTable m_prizeDrop{&m_db};
    CKtvPokerDBHighHandPromoTable m_highHand{&m_db};
    CBroadcastWitness m_witness;
};

TEST_F(PromoTablesTest, PrizeDropProgressPerTierAndGame)
{
    // -1 stands for no update yet, as against 0 for tiers without progress.
    EXPECT_EQ(m_prizeDrop.GetProgressData(), -1);
    // A payload without "tiers" is refused and announces nothing, even though it has a date.
    EXPECT_FALSE(m_prizeDrop.Update(Json(R"({"date":"2026-12-31"})")));
    EXPECT_EQ(Announced(CKtvPokerDBPrizeDropPromoTable::ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_UPDATED), 0u);
    // "awards" is a pair of completed and total. Tiers 1 and 2 add up to 1 + 2 = 3 of 3 + 4 = 7;
    // tier 3 has one number and tier 4 maps in place of arrays, so neither adds to the sum.
    ASSERT_TRUE(m_prizeDrop.Update(Json(R"({"tiers":{"1":{"awards":[1,3],"games":[10,11],"name":"bronze"},
        "2":{"awards":[2,4],"games":[11]},"3":{"awards":[7],"games":[11]},"4":{"awards":{"a":1},"games":{"b":11}}}})")));
    EXPECT_EQ(Announced(CKtvPokerDBPrizeDropPromoTable::ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_UPDATED), 1u);
    EXPECT_EQ(m_prizeDrop.GetProgressData(), P::PackProgress(3, 7));
    EXPECT_EQ(m_prizeDrop.GetProgressDataForTier(1), P::PackProgress(1, 3));
    EXPECT_EQ(m_prizeDrop.GetProgressDataForTier(3), 0) << "one award count is no progress";
    EXPECT_EQ(m_prizeDrop.GetProgressDataForTier(9), 0);
    // Game 11 is in tiers 1 and 2 and gets both, 3 of 7; tier 3 lists it too but has nothing to
    // add. Game 10 is only in tier 1, and game 12 in none.
    const std::pair<uint64_t, int64_t> games[] = {{11, P::PackProgress(3, 7)}, {10, P::PackProgress(1, 3)}, {12, 0}};
    for (const auto& [nGame, llProgress] : games)
        EXPECT_EQ(m_prizeDrop.GetTotalProgressDataByGameId(nGame), llProgress) << nGame;
    // Kept until after the next update, to show that a handed-out record does not change with the
    // table.
    const auto spTier = m_prizeDrop.GetTierRecord(1);
    ASSERT_NE(spTier, nullptr);
    EXPECT_EQ(dbread::String(dbread::Find(*spTier, "name")), "bronze");
    EXPECT_EQ(m_prizeDrop.GetTierRecord(5), nullptr);
    EXPECT_TRUE(m_prizeDrop.IsActive());
    EXPECT_EQ(m_prizeDrop.GetPromoPriority(), 2);

    // An update replaces all tiers and does not merge them: tier 1 alone now gives 2 of 5, and
    // tier 2 with its single number has lost its progress.
    ASSERT_TRUE(m_prizeDrop.Update(Json(R"({"tiers":{"1":{"awards":[2,5]},"2":{"awards":[1]}}})")));
    EXPECT_EQ(P::ProgressCompleted(m_prizeDrop.GetProgressData()), 2);
    EXPECT_EQ(P::ProgressTotal(m_prizeDrop.GetProgressData()), 5);
    EXPECT_EQ(m_prizeDrop.GetProgressDataForTier(2), 0);
    EXPECT_EQ(dbread::String(dbread::Find(*spTier, "name")), "bronze") << "a record handed out stays";
}

TEST_F(PromoTablesTest, PrizeDropNegativeDroppedCountKeepsTheTotal)
{
    // Both counts share one 64-bit value. Widened to 64 bits, -1 has all its upper bits set, and
    // these must not spill into the total.
    ASSERT_TRUE(m_prizeDrop.Update(Json(R"({"tiers":{"1":{"awards":[-1,5]}}})")));
    EXPECT_EQ(P::ProgressCompleted(m_prizeDrop.GetProgressData()), -1);
    EXPECT_EQ(P::ProgressTotal(m_prizeDrop.GetProgressData()), 5);
    // The payload is accepted because the key is there, so the progress goes to 0 and not back to
    // -1.
    ASSERT_TRUE(m_prizeDrop.Update(Json(R"({"tiers":"none"})")));
    EXPECT_EQ(m_prizeDrop.GetProgressData(), 0) << "tiers of another kind are none";
}

TEST_F(PromoTablesTest, PrizeDropExpiryDay)
{
    EXPECT_EQ(m_prizeDrop.GetPromotionExpireDate(), 0u);
    // The day ends with its last second in UTC: 1798761599 is one second before 2027-01-01
    // 00:00:00. It is reported although the frozen clock is already past it.
    const std::pair<const char*, uint64_t> cases[] = {
        {R"({"tiers":{},"date":"2026-12-31"})", 1798761599u},
        {R"({"tiers":{}})", 0u},
        {R"({"tiers":{},"date":"soon"})", 0u},
        {R"({"tiers":{},"date":["2026-12-31"]})", 0u}};
    // The cases run on one table and in this order: after the first has set a date, the others
    // have to bring it back to 0.
    for (const auto& [pszPayload, ullExpiry] : cases) {
        ASSERT_TRUE(m_prizeDrop.Update(Json(pszPayload)));
        EXPECT_EQ(m_prizeDrop.GetPromotionExpireDate(), ullExpiry) << pszPayload;
    }
    m_prizeDrop.Update(Json(R"({"tiers":{"1":{"awards":[1,2]}},"date":"2026-12-31"})"));
    // A reset clears the date and the tier records but leaves the progress, so code that reads it
    // afterwards still sees 1 of 2.
    m_prizeDrop.Reset();
    EXPECT_EQ(m_prizeDrop.GetPromotionExpireDate(), 0u);
    EXPECT_EQ(m_prizeDrop.GetTierRecord(1), nullptr);
    EXPECT_EQ(m_prizeDrop.GetProgressData(), P::PackProgress(1, 2)) << "a reset keeps the progress";
}

TEST_F(PromoTablesTest, HighHandOneRecordPerCampaign)
{
    // Without "campaignType" there is no record to file it under, so the update is refused and not
    // announced.
    EXPECT_FALSE(m_highHand.Update(Json(R"({"lead":{"handName":"x"}})")));
    EXPECT_EQ(Announced(CKtvPokerDBHighHandPromoTable::ZRM_KTVPOKERLIB_HIGH_HAND_PROMO_UPDATED), 0u);
    ASSERT_TRUE(m_highHand.Update(Json(R"({"campaignType":"texasHighHand","lead":{"winningHand":["Ah","Ad"],
        "handName":"Pair","leaders":["ann","bob"]}})")));
    // The same campaign type replaces the first record, while the Omaha update below makes a
    // second one. All three accepted updates are announced.
    ASSERT_TRUE(m_highHand.Update(Json(R"({"campaignType":"texasHighHand","lead":{"winningHand":["Ah","Ad","Ac",
        "As","Kd"],"handName":"Four of a kind","leaders":["cid"]}})")));
    ASSERT_TRUE(m_highHand.Update(Json(R"({"campaignType":"omahaHighHand"})")));
    EXPECT_EQ(Announced(CKtvPokerDBHighHandPromoTable::ZRM_KTVPOKERLIB_HIGH_HAND_PROMO_UPDATED), 3u);

    TKtvString<char> strName;
    TKtvString<char> strLeader;
    std::vector<TKtvString<char>> vecCards;
    ASSERT_TRUE(m_highHand.GetHoldemBestHand(false, strName, strLeader, vecCards));
    EXPECT_EQ(strName, "Four of a kind");
    EXPECT_EQ(strLeader, "cid");
    EXPECT_EQ(vecCards.size(), 5u);
    EXPECT_FALSE(m_highHand.GetOmahaBestHand(true, strName, strLeader, vecCards)) << "no \"lead\"";
    // The campaign type is compared with its case: "TexasHighHand" does not find "texasHighHand".
    EXPECT_FALSE(m_highHand.GetBestHandInt("TexasHighHand", false, strName, strLeader, vecCards));
    EXPECT_TRUE(m_highHand.IsActive());
    EXPECT_EQ(m_highHand.GetPromoPriority(), 5);
    // The stop time from the eligibility rules, as the updates carry no end of the promotion.
    EXPECT_EQ(m_highHand.GetPromotionExpireDate(), 1800090000u);

    ASSERT_TRUE(m_highHand.Update(Json(R"({"campaignType":"omahaHighHand","lead":{"winningHand":"bad","leaders":[]}})")));
    // Marks both strings, so that the checks can tell an untouched output from one set to empty.
    // An empty "leaders" and a missing "handName" leave them alone, whereas the cards are cleared.
    strName = "kept";
    strLeader = "kept";
    ASSERT_TRUE(m_highHand.GetOmahaBestHand(false, strName, strLeader, vecCards));
    EXPECT_TRUE(vecCards.empty()) << "a hand of another kind has no cards";
    EXPECT_EQ(strName, "kept");
    EXPECT_EQ(strLeader, "kept");
    m_highHand.UpdateAvailableGames(Json(R"({"games":[1,2]})"));
    EXPECT_EQ(Announced(CKtvPokerDBHighHandPromoTable::ZRM_KTVPOKERLIB_HIGH_HAND_PROMO_UPDATED), 1u)
        << "only the Omaha update; the games list changes nothing";
    // A reset here drops the records themselves, so the Hold'em hand is gone as well.
    m_highHand.Reset();
    EXPECT_FALSE(m_highHand.GetHoldemBestHand(false, strName, strLeader, vecCards));
}

TEST_F(PromoTablesTest, HighHandPeriodsLaterThanNow)
{
    // The period runs from 3600 s before the frozen time to 3600 s after it. A start that has
    // passed is not reported, but its end still is.
    ASSERT_TRUE(m_highHand.Update(Json(R"({"campaignType":"texasHighHand","periodStart":1799996400,
                                           "periodEnd":1800003600})")));
    EXPECT_EQ(m_highHand.GetActivePeriodStartTime(), 0u) << "started an hour ago";
    EXPECT_EQ(m_highHand.GetActivePeriodEndTime(), 1800003600u);
    // The second campaign runs from 7200 s to 10800 s after the frozen time. Start and end are
    // searched separately, so the two results can come from different records.
    ASSERT_TRUE(m_highHand.Update(Json(R"({"campaignType":"omahaHighHand","periodStart":1800007200,
                                           "periodEnd":1800010800})")));
    EXPECT_EQ(m_highHand.GetActivePeriodStartTime(), 1800007200u) << "the first record later than now";
    EXPECT_EQ(m_highHand.GetActivePeriodEndTime(), 1800003600u);
    // Only times strictly later than now count. In its very last second the first period is
    // skipped, and the end comes from the Omaha record.
    CPromotionsTestDatabase::SetNow(1800003600);
    EXPECT_EQ(m_highHand.GetActivePeriodEndTime(), 1800010800u) << "the end second itself is not later";
    // Now the last end is no longer ahead either, and 0 means there is nothing to come.
    CPromotionsTestDatabase::SetNow(1800010800);
    EXPECT_EQ(m_highHand.GetActivePeriodStartTime(), 0u);
    EXPECT_EQ(m_highHand.GetActivePeriodEndTime(), 0u);
}

} // namespace
