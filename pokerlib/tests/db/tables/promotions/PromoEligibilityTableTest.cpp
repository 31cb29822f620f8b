// Promotion eligibility: the per-rule decisions, a second parse overriding per id, the channel, and rule maps that
// outlive the input they came from.

#include <gtest/gtest.h>

#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promotions/CKtvPokerPromoEligibilityTable.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;

namespace {

// One rule per id, each built for one decision. "dk" has the same value in its allowed and
// excluded lists to show which one wins, and "odd" gives its values in the wrong kind.
constexpr const char* RULES = R"({
    "se":{"jurisdictions":["SE"]},
    "fr":{"jurisdictions":[],"excluded":["FR"]},
    "open":{"jurisdictions":[],"excluded":[]},
    "dk":{"jurisdictions":["DK"],"excluded":["DK"],"countries":["AT"],"excludedcountries":["AT"]},
    "xc":{"excludedcountries":["US"]},
    "cgall":{"cg":{"all":true}},
    "cgnone":{"cg":{"all":false}},
    "cg17":{"cg":{"gameids":[17]},"sng":{"sngids":[5,6]},"jpsng":{}},
    "nokinds":{"start":100},
    "mobile":{"channels":["mobile","web"],"cg":{"all":true}},
    "emptych":{"channels":[],"cg":{"all":true}},
    "desk":{"channels":["desktop"],"cg":{"all":true}},
    "dyn1":{"dynamicActivationValue":1},
    "dyn3":{"dynamicActivationValue":3},
    "dyn7":{"dynamicActivationValue":7},
    "full":{"start":1700000000,"stop":1800000000,"priority":4,"monetaryMarketsOnly":true,
            "nonMonetaryMarketsOnly":false},
    "odd":{"jurisdictions":"SE","cg":7,"sng":{"sngids":{"a":1}},"start":[1],"priority":{"x":1},"channels":"mobile"}
})";

class PromoEligibilityTableTest : public ::testing::Test {
protected:
    // The rules are parsed afresh for each test, so a test may replace or reset them without
    // touching the others.
    void SetUp() override { ASSERT_TRUE(m_table.Parse(Json(RULES))); }
    // The channel is fixed by hand, so that the results do not depend on the system the tests run
    // on.
    CKtvPokerPromoEligibilityTable m_table{"desktop"};
};

// "none" is not an id in RULES. A promotion without a rule is open to all table kinds, which
// differs from one whose rule names no kinds.
TEST_F(PromoEligibilityTableTest, PromotionWithoutRulesIsAllowedEverywhere)
{
    EXPECT_TRUE(m_table.IsPromotionActiveByJurisdiction("none", "XX"));
    EXPECT_TRUE(m_table.IsPromotionActiveByCountry("none", "XX"));
    for (ePokerTableTypes eKind : {POKER_TABLE_TYPE_NONE, POKER_TABLE_TYPE_CASH, POKER_TABLE_TYPE_MTT,
                                   POKER_TABLE_TYPE_SNG, POKER_TABLE_TYPE_ZENTRIX})
        EXPECT_TRUE(m_table.IsPromotionActive("none", eKind, 1)) << eKind;
    EXPECT_EQ(m_table.GetPromoPriority("none"), 1000);
    EXPECT_EQ(m_table.GetPromoDynamicActivationStatus("none"), 0);
    EXPECT_EQ(m_table.GetPromotionStartTime("none"), 0u);
    EXPECT_EQ(m_table.GetPromotionFinishTime("none"), 0u);
    EXPECT_EQ(m_table.GetPromotionOriginalRecordPointer("none"), nullptr);
    EXPECT_FALSE(m_table.IsMonetaryMarketsOnly("none"));
}

// A filled allowed list decides alone: "dk" lets DK in although it is also excluded. With an empty
// or missing one, all values pass but the excluded ones. Values are compared exactly, so "se" and
// "SE " both fail against "SE", and "us" slips past an excluded "US".
TEST_F(PromoEligibilityTableTest, JurisdictionAndCountryLists)
{
    struct SCase {
        const char* pszId;
        const char* pszValue;
        bool bJurisdiction;
        bool bExpected;
    };
    const SCase cases[] = {
        {"se", "SE", true, true},       {"se", "se", true, false},     {"se", "SE ", true, false},
        {"se", "", true, false},        {"fr", "FR", true, false},     {"fr", "DE", true, true},
        {"open", "FR", true, true},     {"dk", "DK", true, true},      {"dk", "SE", true, false},
        {"dk", "AT", false, true},      {"dk", "DE", false, false},    {"xc", "US", false, false},
        {"xc", "us", false, true},      {"xc", "US", true, true},      {"se", "anything", false, true},
        {"odd", "SE", true, true},      {"odd", "XX", true, true},
    };
    for (const SCase& c : cases) {
        // Jurisdictions and countries are separate questions: "xc" excludes the country US but
        // passes the jurisdiction US.
        const bool bActive = c.bJurisdiction ? m_table.IsPromotionActiveByJurisdiction(c.pszId, c.pszValue)
                                             : m_table.IsPromotionActiveByCountry(c.pszId, c.pszValue);
        EXPECT_EQ(bActive, c.bExpected) << c.pszId << " '" << c.pszValue << "' " << c.bJurisdiction;
    }
}

// Once a promotion has a rule, a table kind is open only if the rule names it, so "cgall" refuses
// sit-and-go. POKER_TABLE_TYPE_NONE asks about the promotion as a whole and passes even for
// "cgnone" and for a channel that is not this one.
TEST_F(PromoEligibilityTableTest, GamesPerTableKindAndChannel)
{
    struct SCase {
        const char* pszId;
        ePokerTableTypes eKind;
        uint64_t nGame;
        bool bExpected;
    };
    // Only the low 32 bits of a game id are compared: 12884901905 is 3 * 2^32 + 17 and matches the
    // listed 17.
    const uint64_t n17High = (uint64_t{3} << 32) | 17;
    // In "cg17" the cash ids do not carry over to tournaments, and the empty "jpsng" lists no ids
    // and so lets game 99 through. An empty "channels" list is no restriction, whereas one without
    // "desktop" closes the cash games.
    const SCase cases[] = {
        {"cgall", POKER_TABLE_TYPE_CASH, 1, true},    {"cgall", POKER_TABLE_TYPE_SNG, 1, false},
        {"cgnone", POKER_TABLE_TYPE_CASH, 1, false},  {"cgnone", POKER_TABLE_TYPE_NONE, 1, true},
        {"cg17", POKER_TABLE_TYPE_CASH, 17, true},    {"cg17", POKER_TABLE_TYPE_CASH, 18, false},
        {"cg17", POKER_TABLE_TYPE_CASH, n17High, true}, {"cg17", POKER_TABLE_TYPE_SNG, 6, true},
        {"cg17", POKER_TABLE_TYPE_SNG, 7, false},     {"cg17", POKER_TABLE_TYPE_ZENTRIX, 99, true},
        {"cg17", POKER_TABLE_TYPE_MTT, 17, false},    {"nokinds", POKER_TABLE_TYPE_CASH, 1, false},
        {"nokinds", POKER_TABLE_TYPE_NONE, 1, true},  {"mobile", POKER_TABLE_TYPE_CASH, 1, false},
        {"mobile", POKER_TABLE_TYPE_NONE, 1, true},   {"emptych", POKER_TABLE_TYPE_CASH, 1, true},
        {"desk", POKER_TABLE_TYPE_CASH, 1, true},
        // Values of the wrong kind read as empty containers: "cg" 7 is an empty map (every cash game), an id list
        // that is not an array lists nothing (every game), a "channels" text is no list.
        {"odd", POKER_TABLE_TYPE_CASH, 1, true},      {"odd", POKER_TABLE_TYPE_SNG, 1, true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(m_table.IsPromotionActive(c.pszId, c.eKind, c.nGame), c.bExpected) << c.pszId << " " << c.eKind;
}

TEST_F(PromoEligibilityTableTest, ValuesAndActivationStatus)
{
    EXPECT_EQ(m_table.GetPromotionStartTime("full"), 1700000000u);
    EXPECT_EQ(m_table.GetPromotionFinishTime("full"), 1800000000u);
    EXPECT_EQ(m_table.GetPromoPriority("full"), 4);
    EXPECT_TRUE(m_table.IsMonetaryMarketsOnly("full"));
    EXPECT_FALSE(m_table.IsNonMonetaryMarketsOnly("full"));
    // The same 1000 that a promotion without a rule gets.
    EXPECT_EQ(m_table.GetPromoPriority("se"), 1000) << "no priority given";
    // Of the three values tried, only 3 is passed on; 1 and 7 read as 0, the same as no value.
    EXPECT_EQ(m_table.GetPromoDynamicActivationStatus("dyn1"), 0);
    EXPECT_EQ(m_table.GetPromoDynamicActivationStatus("dyn3"), 3);
    EXPECT_EQ(m_table.GetPromoDynamicActivationStatus("dyn7"), 0);
    EXPECT_EQ(m_table.GetPromotionStartTime("odd"), 0u) << "an array is no time";
    EXPECT_EQ(m_table.GetPromoPriority("odd"), 1000) << "a map is no priority";
    // The rule as it was delivered, for keys without a getter of their own. It is null for an
    // unknown id, hence the check before it is used.
    const CKtvVariant* pRule = m_table.GetPromotionOriginalRecordPointer("full");
    ASSERT_NE(pRule, nullptr);
    EXPECT_EQ(dbread::Int(pRule->GetFromMap("priority")), 4);
}

// A parse merges by id and not by key: the new "full" replaces the old rule completely, so its
// start time and market flag are gone.
TEST_F(PromoEligibilityTableTest, SecondParseReplacesRepeatedIdsAndKeepsTheOthers)
{
    ASSERT_TRUE(m_table.Parse(Json(R"({"full":{"priority":9},"virtual":{"jurisdictions":["MT"]}})")));
    EXPECT_EQ(m_table.GetPromoPriority("full"), 9);
    EXPECT_EQ(m_table.GetPromotionStartTime("full"), 0u) << "keys the repeat omits are back at their defaults";
    EXPECT_FALSE(m_table.IsMonetaryMarketsOnly("full"));
    EXPECT_FALSE(m_table.IsPromotionActiveByJurisdiction("virtual", "SE"));
    EXPECT_FALSE(m_table.IsPromotionActiveByJurisdiction("se", "DE")) << "ids not mentioned keep their rules";
}

TEST_F(PromoEligibilityTableTest, RefusedInputLeavesTheRules)
{
    // Taken from the table and not written as a number, so rules can be added to RULES without
    // touching this test.
    const size_t nBefore = m_table.GetRecordCount();
    // An empty map is refused like the inputs of another kind, so an answer without rules cannot
    // wipe the ones already there.
    EXPECT_FALSE(m_table.Parse(Json("{}")));
    EXPECT_FALSE(m_table.Parse(Json("[1,2]")));
    EXPECT_FALSE(m_table.Parse(CKtvVariant(5)));
    EXPECT_FALSE(m_table.Parse(CKtvVariant()));
    EXPECT_EQ(m_table.GetRecordCount(), nBefore);
    EXPECT_FALSE(m_table.IsPromotionActiveByJurisdiction("se", "DE"));
    EXPECT_TRUE(m_table.Parse(Json(R"({"scalar":5})"))) << "a rule that is no map is a rule with the defaults";
    EXPECT_TRUE(m_table.IsPromotionActiveByJurisdiction("scalar", "DE"));
    // Having a rule at all makes the difference: this one names no kinds, so cash games are
    // closed, as with "nokinds".
    EXPECT_FALSE(m_table.IsPromotionActive("scalar", POKER_TABLE_TYPE_CASH, 1));
    // With its rule gone, "se" counts as a promotion without rules and is open to DE, which it
    // refused above.
    m_table.Reset();
    EXPECT_EQ(m_table.GetRecordCount(), 0u);
    EXPECT_TRUE(m_table.IsPromotionActiveByJurisdiction("se", "DE"));
}

TEST(PromoEligibilityChannelTest, ChannelOfEveryOSType)
{
    // Made without an argument, the table takes the channel of the client it is built for.
    EXPECT_EQ(CKtvPokerPromoEligibilityTable().GetChannel(), "desktop") << "this client";
    // Types 3, 4 and 7 are mobile and 5 is web. The rest, including 8 and -1, fall back to
    // desktop, so an unexpected value still gives a usable channel.
    const std::pair<int, const char*> cases[] = {{0, "desktop"}, {1, "desktop"}, {2, "desktop"}, {3, "mobile"},
                                                 {4, "mobile"},  {5, "web"},     {6, "desktop"}, {7, "mobile"},
                                                 {8, "desktop"}, {-1, "desktop"}};
    for (const auto& [nType, pszChannel] : cases)
        EXPECT_EQ(CKtvPokerPromoEligibilityTable::ChannelOfOSType(nType), pszChannel) << nType;
    CKtvPokerPromoEligibilityTable mobile("mobile");
    // The same rule as "mobile" in RULES, which refuses cash games on the desktop channel.
    ASSERT_TRUE(mobile.Parse(Json(R"({"m":{"channels":["mobile","web"],"cg":{"all":true}}})")));
    EXPECT_TRUE(mobile.IsPromotionActive("m", POKER_TABLE_TYPE_CASH, 1));
}

// The rule maps stay readable after the token data that delivered them was cleared and given a new login.
TEST(PromoEligibilityRecordTest, RuleMapOutlivesTheTokenData)
{
    CKtvPokerTokenData token;
    token.SetTokenData(Json(R"({"status":"ok","tokendata":{"promoeligibility":{"zp":{"timebased":true,"start":5}}}})"));
    CKtvPokerPromoEligibilityTable table("desktop");
    ASSERT_TRUE(table.Parse(token.GetPromoEligibilityOriginalData()));
    // Two ways to hold the rule: the plain pointer belongs to the table and is read before its
    // reset, while the shared one keeps the map alive on its own.
    const CKtvVariant* pRule = table.GetPromotionOriginalRecordPointer("zp");
    const std::shared_ptr<const CKtvVariant> spRule = table.GetPromotionOriginalRecord("zp");
    token.Clear();
    // The new login can reuse the memory freed by Clear(), so a map that still pointed into the
    // old token data would likely show wrong values below.
    token.SetTokenData(Json(R"({"status":"ok","tokendata":{"promoeligibility":{"other":{}}}})"));
    ASSERT_NE(pRule, nullptr);
    EXPECT_TRUE(dbread::Bool(dbread::Find(*pRule, "timebased")));
    // From here on only spRule is used; the table has let go of its rules.
    table.Reset();
    ASSERT_NE(spRule, nullptr);
    EXPECT_TRUE(dbread::Bool(dbread::Find(*spRule, "timebased"))) << "the shared map survives a reset";
}

} // namespace
