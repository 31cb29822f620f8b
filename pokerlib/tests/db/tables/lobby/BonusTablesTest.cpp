// Playthrough bonuses (answers, notifications with new-bonus summaries, active and pending) and bonus-shop bundles
// (replacement, look-up and the shop filter).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/db/tables/lobby/CKtvPokerDBBonusShopBundlesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBPlaythroughBonusTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using namespace ktvpokerlib;
using ktvpokertest::CBroadcastWitness;
using ktvpokertest::Json;

namespace {

using SBonusRecord = IKtvPokerDBPlaythroughBonusTable::SBonusRecord;
// Exercises two tables that share one fixture and one broadcast witness. Bonuses arrive as
// positional arrays: a full answer replaces the records, whereas a notification updates known ids
// and adds new ones, with a summary of the new ones as payload. Bundles arrive as maps, are
// replaced as a whole and are then searched by id or through the shop filter. The getters for
// lists append to the caller's vector and return whether they found something.
constexpr int BONUS_ID = IKtvPokerDBPlaythroughBonusTable::ZRM_KTVPOKERLIB_PLAYTHROUGH_BONUS_UPDATED;
constexpr int BUNDLES_ID = IKtvPokerDBBonusShopBundlesTable::ZRM_KTVPOKERLIB_BONUS_SHOP_BUNDLES_UPDATED;

// Builds one bonus as an array of twelve elements read by position: id, second number, name,
// steps, expiry, completed steps, played amount, status, then four more numbers. Those last four
// equal their own index, 8 to 11, so a reader that is off by one place fails the test.
std::string Bonus(int nId, long long llExpires, const char* pszStatus, const char* pszSteps = "[[100,5],[200,10]]")
{
    return "[" + std::to_string(nId) + ",2,\"B" + std::to_string(nId) + "\"," + pszSteps + "," +
           std::to_string(llExpires) + ",1,150,\"" + pszStatus + "\",8,9,10,11]";
}

// Joins the entries as raw JSON text, so a test can also pass in elements that are no proper
// bonus.
CKtvVariant Bonuses(const std::vector<std::string>& vecEntries)
{
    std::string strText = R"({"bonuses":[)";
    for (size_t i = 0; i < vecEntries.size(); ++i)
        strText += (i ? "," : "") + vecEntries[i];
    return Json((strText + "]}").c_str());
}

class BonusTablesTest : public ktvpokertest::CFrameworkSuite {
protected:
    CKtvPokerDBPlaythroughBonusTable m_bonuses;
    CKtvPokerDBBonusShopBundlesTable m_bundles;
    CBroadcastWitness m_witness;
};

TEST_F(BonusTablesTest, AnswerGivesTheActiveAndThePendingBonus)
{
    // The expiry is compared with the real clock, so the times are set relative to now, with an
    // hour to spare.
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    EXPECT_FALSE(m_bonuses.IsDataReceived());
    // The flag tells a full answer (false) from a notification (true).
    m_bonuses.Update(Bonuses({Bonus(1, nNow + 3600, "active"), Bonus(2, nNow + 3600, "pending")}), false);
    EXPECT_TRUE(m_bonuses.IsDataReceived());
    auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, BONUS_ID);
    EXPECT_EQ(vec[0].payload.GetType(), CKtvVariant::Type::NONE);
    SBonusRecord bonus;
    ASSERT_TRUE(m_bonuses.GetActiveBonus(bonus));
    EXPECT_EQ(bonus.m_uId, 1u);
    EXPECT_EQ(bonus.m_uSecondNumber, 2u);
    EXPECT_EQ(bonus.m_strName, "B1");
    EXPECT_EQ(bonus.m_vecSteps.size(), 2u);
    EXPECT_EQ(bonus.m_uCompletedSteps, 1u);
    EXPECT_EQ(bonus.m_llPlayedAmount, 150);
    EXPECT_EQ(bonus.m_ullValue8, 8u);
    EXPECT_EQ(bonus.m_ullValue10, 10u);
    EXPECT_EQ(bonus.m_uValue11, 11u);
    // Starts with one element so that the size of 2 below proves that the getter adds to the
    // vector and does not clear it.
    std::vector<SBonusRecord> vecUpcoming(1);
    EXPECT_TRUE(m_bonuses.GetUpcomingBonuses(vecUpcoming));
    ASSERT_EQ(vecUpcoming.size(), 2u) << "appended";
    EXPECT_EQ(vecUpcoming[1].m_uId, 2u);

    // Expired (or expiring now): no active bonus; pending ones ignore the expiry.
    m_bonuses.Update(Bonuses({Bonus(1, nNow - 1, "active"), Bonus(3, 0, "pending"), Bonus(4, nNow + 60, "Active")}),
                     false);
    // Bonus 1 fails on its expiry. Bonus 4 is still valid but its status is spelt "Active", and
    // the comparison is case-sensitive.
    EXPECT_FALSE(m_bonuses.GetActiveBonus(bonus));
    vecUpcoming.clear();
    EXPECT_TRUE(m_bonuses.GetUpcomingBonuses(vecUpcoming));
    // This is bonus 3, counted although its expiry is 0.
    EXPECT_EQ(vecUpcoming.size(), 1u);
}

TEST_F(BonusTablesTest, NotificationUpdatesKnownBonusesAndAnnouncesNewOnes)
{
    m_bonuses.Update(Bonuses({Bonus(1, 100, "pending")}), false);
    m_witness.Collect();
    // The id is known, so the record is changed in place from pending to active, which is why no
    // upcoming bonus is left below.
    m_bonuses.Update(Bonuses({Bonus(1, 200, "active")}), true);
    auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].payload.GetType(), CKtvVariant::Type::NONE) << "only a known bonus: an empty payload";
    std::vector<SBonusRecord> vecUpcoming;
    EXPECT_FALSE(m_bonuses.GetUpcomingBonuses(vecUpcoming));

    // The amount in the summary is the sum of the first number of each step: 100 + 250 + 7 = 357.
    // A step with a single element counts as well.
    m_bonuses.Update(Bonuses({Bonus(5, 4102444800LL, "pending", "[[100,5],[250,1],[7]]")}), true);
    vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    ASSERT_EQ(vec[0].payload.GetSize(), 1u);
    const CKtvVariant& summary = *vec[0].payload.VectorAt(0);
    EXPECT_EQ(summary.GetFromMap("id")->AsUInt(), 5u);
    EXPECT_EQ(summary.GetFromMap("name")->ToString(), "B5");
    EXPECT_EQ(summary.GetFromMap("expires")->AsUInt64(), 4102444800u);
    EXPECT_EQ(summary.GetFromMap("amount")->AsInt64(), 357);
    EXPECT_TRUE(m_bonuses.GetUpcomingBonuses(vecUpcoming));
}

TEST_F(BonusTablesTest, MalformedBonusesFollowTheirRules)
{
    m_bonuses.Update(Bonuses({Bonus(1, 100, "pending")}), false);
    m_witness.Collect();
    // No "bonuses": nothing at all.
    m_bonuses.Update(Json(R"({"other":[]})"), false);
    EXPECT_TRUE(m_witness.Collect().empty());
    std::vector<SBonusRecord> vec;
    // Bonus 1 is still there: an answer without the key leaves the records alone.
    EXPECT_TRUE(m_bonuses.GetUpcomingBonuses(vec));
    // A short element appends an all-zero record; empty arrays and non-arrays are skipped; wrong kinds are absent.
    m_bonuses.Update(Bonuses({"[1,2,3]", "[]", "7", R"([[1],{"a":1},[3],{"s":1},[4],1,1,[5],1,1,1,1])"}), false);
    // One announcement for the whole answer, however many of its elements were skipped or
    // incomplete.
    EXPECT_EQ(m_witness.Collect().size(), 1u);
    m_bonuses.Update(Bonuses({"[1,2,3]"}), false);
    SBonusRecord bonus;
    // The record made from the short element has no status, so it cannot be the active bonus.
    EXPECT_FALSE(m_bonuses.GetActiveBonus(bonus));
    // An empty list (or "bonuses" of another kind) removes every record, sets the flag and announces.
    m_bonuses.Reset();
    EXPECT_FALSE(m_bonuses.IsDataReceived());
    m_bonuses.Update(Json(R"({"bonuses":{"a":1}})"), false);
    EXPECT_TRUE(m_bonuses.IsDataReceived());
    vec.clear();
    EXPECT_FALSE(m_bonuses.GetUpcomingBonuses(vec));
    // The witness was last emptied before the short list, and only these two are found, so Reset
    // itself broadcasts nothing.
    EXPECT_EQ(m_witness.Collect().size(), 2u) << "the short list's announcement and this one";
    // Steps that are not arrays count nothing towards the amount.
    m_bonuses.Update(Bonuses({Bonus(6, 1, "pending", R"([5,{"a":1},[[1]],[10]])")}), true);
    auto announced = m_witness.Collect();
    ASSERT_EQ(announced.size(), 1u);
    // Of the four steps only [10] starts with a number: 5 and the map are no arrays, and [[1]]
    // starts with another array.
    EXPECT_EQ(announced[0].payload.VectorAt(0)->GetFromMap("amount")->AsInt64(), 10);
}

// Bundles 1 to 3 differ in tags and variant, and bundle 4 has no filters. Bundles 5 and 6 offer no
// first item and the bare 7 is no map. Bundle 8 has filters of the wrong kind and a second item
// that must not matter.
const char* BUNDLES = R"({"bundles":[
    {"bundleid":1,"items":[{"itemtype":"chips","filters":{"tags":["a"],"variant":"trad"}}]},
    {"bundleid":2,"items":[{"itemtype":"chips","filters":{"tags":["a","c"],"variant":"vortan"}}]},
    {"bundleid":3,"items":[{"itemtype":"chips","filters":{"tags":[]}}]},
    {"bundleid":4,"items":[{"itemtype":"ticket"}]},
    {"bundleid":5,"items":[]},
    {"bundleid":6},
    7,
    {"bundleid":8,"items":[{"itemtype":"chips","filters":[1]},{"itemtype":"other"}]}
]})";

// An entry without a readable id becomes 0, so an unexpected bundle shows up in the comparison and
// is not lost.
std::vector<uint32_t> BundleIds(const IKtvPokerDBBonusShopBundlesTable::BundleList& vec)
{
    std::vector<uint32_t> vecIds;
    for (const auto& spBundle : vec) {
        const CKtvVariant* pId = spBundle->GetType() == CKtvVariant::Type::MAP ? spBundle->GetFromMap("bundleid")
                                                                               : nullptr;
        vecIds.push_back(pId ? pId->AsUInt() : 0u);
    }
    return vecIds;
}

TEST_F(BonusTablesTest, BundlesAreReplacedAndLookedUp)
{
    EXPECT_FALSE(m_bundles.HasRecords());
    m_bundles.Update(Json(BUNDLES));
    EXPECT_TRUE(m_bundles.HasRecords());
    auto vec = m_witness.Collect();
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].id, BUNDLES_ID);
    CKtvVariant bundle;
    ASSERT_TRUE(m_bundles.GetBundleById(2, bundle));
    EXPECT_EQ(bundle.GetFromMap("bundleid")->AsUInt(), 2u);
    // The copy is the caller's own.
    bundle.GetFromMap("items")->VectorAt(0)->AddToMap("itemtype", "changed");
    CKtvVariant again;
    ASSERT_TRUE(m_bundles.GetBundleById(2, again));
    EXPECT_EQ(again.GetFromMap("items")->VectorAt(0)->GetFromMap("itemtype")->ToString(), "chips");
    EXPECT_FALSE(m_bundles.GetBundleById(99, bundle));

    m_bundles.Update(Json(R"({"other":1})"));
    EXPECT_TRUE(m_witness.Collect().empty());
    // Without the "bundles" key the old set stays, unlike below, where the key is present with a
    // wrong value and the set is emptied.
    EXPECT_TRUE(m_bundles.HasRecords());
    m_bundles.Update(Json(R"({"bundles":5})"));
    EXPECT_FALSE(m_bundles.HasRecords()) << "a value of another kind counts as an empty list";
    EXPECT_EQ(m_witness.Collect().size(), 1u);
    m_bundles.Update(Json(BUNDLES));
    m_bundles.Reset();
    EXPECT_FALSE(m_bundles.HasRecords());
}

TEST_F(BonusTablesTest, ShopFilterPicksBundlesByTheFirstItem)
{
    m_bundles.Update(Json(BUNDLES));
    struct SCase {
        // A type given here wins over the filter's "itemtype": "chips" with a filter for "ticket"
        // still gives the chips bundles. When it is empty, the filter's type applies.
        const char* pszType;
        const char* pszFilter;
        // The expected ids, in the order the bundles were sent. An empty list also stands for a
        // return value of false.
        std::vector<uint32_t> vecIds;
    };
    // With "tags", all tags of a bundle must be among those allowed: ["a","b"] keeps 1, refuses 2
    // because of its "c", and keeps 3, which has none. A value that is no list works like an empty
    // one, leaving 3. "tagsExclusive" drops bundles with a listed tag. For variants, 3 has none
    // and is dropped whether the filter includes or excludes. Bundles 4 and 8 have no usable
    // filters, so any tag or variant condition removes them.
    const SCase cases[] = {
        {"", "{}", {1, 2, 3, 4, 8}},
        {"chips", "{}", {1, 2, 3, 8}},
        {"", R"({"itemtype":"ticket"})", {4}},
        {"chips", R"({"itemtype":"ticket"})", {1, 2, 3, 8}},
        {"", R"({"tags":["a","b"]})", {1, 3}},
        {"", R"({"tags":[]})", {3}},
        {"", R"({"tags":5})", {3}},
        {"", R"({"tagsExclusive":["c"]})", {1, 3}},
        {"", R"({"variants":["trad"]})", {1}},
        {"", R"({"variants":[]})", {}},
        {"", R"({"variantsExcluded":["trad"]})", {2}},
        {"chips", R"({"tags":["a","c"],"variantsExcluded":["trad"]})", {2}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszFilter);
        IKtvPokerDBBonusShopBundlesTable::BundleList vec;
        EXPECT_EQ(m_bundles.GetBundles(c.pszType, Json(c.pszFilter), vec), !c.vecIds.empty());
        EXPECT_EQ(BundleIds(vec), c.vecIds);
    }
    // The result is appended to.
    IKtvPokerDBBonusShopBundlesTable::BundleList vec;
    m_bundles.GetBundles("", Json(R"({"variants":["trad"]})"), vec);
    // The same query again adds bundle 1 a second time: results are not checked for duplicates, so
    // a caller that reuses a vector has to clear it first.
    m_bundles.GetBundles("", Json(R"({"variants":["trad"]})"), vec);
    EXPECT_EQ(BundleIds(vec), (std::vector<uint32_t>{1, 1}));
}

} // namespace
