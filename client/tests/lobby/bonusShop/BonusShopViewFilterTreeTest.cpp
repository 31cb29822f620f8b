// The bonus shop's filter tree over the real bundles, cash-games and queues tables: the nodes a build makes, what a
// selection opens and marks, what survives a rebuild, and the selector texts.

#include <gtest/gtest.h>

#include <string>

#include "client/tests/lobby/bonusShop/support/CBonusShopViewSuite.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace {

using ktvclienttest::CBonusShopViewSuite;

// One category as JSON. strCreation is inserted as it stands and must be a complete JSON object;
// strTitle is a language id, and leaving it empty suits tests that do not look at labels.
std::string Category(int nType, const std::string& strCreation, const std::string& strTitle = "")
{
    return R"({"categoryType": )" + std::to_string(nType) + R"(, "titleLangId": ")" + strTitle +
           R"(", "viewCreationData": )" + strCreation + "}";
}

// Adds a rebuild on demand, so that a test can change the tables under an existing view and look
// at the tree before and after.
class BonusShopViewFilterTreeTest : public CBonusShopViewSuite {
protected:
    void Rebuild()
    {
        // The stage lock keeps the render thread from drawing rows of a half-built tree. The list
        // is filled before the controls are refreshed, because the selector texts show names and
        // counts of its nodes.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        m_spView->FillFilterList();
        m_spView->RefreshFilterControls();
    }
};

// Tree writes each node as id:level:bundle count, with the stake label added for stake groups. Ids
// are given out depth first while building, so a node's id depends on everything before it.
TEST_F(BonusShopViewFilterTreeTest, BuildsTheTreeDepthFirstWithItsListsAndStakeGroups)
{
    // With bundlesCheckCashGames set, a bundle counts only if an open cash game matches it; the
    // stake group cases share this category.
    const std::string CASH_CHECKED = R"({"bundleType": "cash", "bundlesCheckCashGames": true,
        "bundlesFilterItems": [{"langId": "shop.holdem", "bundlesFilter": {"game": "HoldEm"}}]})";
    // A group's key comes from the matching game, not from the bundle: bundles of 100 to 200 take
    // in a minimum buy-in of 150, and that game's 1500 makes "€15". The game of 500 makes "€5",
    // which sorts first and gets id 3. Nodes that drop out still use up their numbers: an
    // unmatched tag item takes id 2, so its siblings start at 3, and a dropped category with two
    // items takes 1 to 3, so the next category is 4.
    const struct {
        const char* pszName;
        std::string strCategories;
        std::string strBundles;
        std::string strGames;
        std::string strQueues;
        std::string strTree;
    } cases[] = {
        {"a category without bundle type has no node and uses no id",
         "[" + Category(2, R"({"bundleType": ""})") + "," + Category(3, R"({"bundleType": "sng"})") + "]",
         "[" + Bundle(1, "sng") + "," + Bundle(2, "cash") + "]", "", "", "1:0:1"},
        {"an item by tags without a match is absent; by cash filter or by nothing it stays empty",
         "[" + Category(3, R"({"bundleType": "sng", "bundlesFilterItems": [
             {"langId": "a", "bundlesSupportedTags": ["none"]}, {"langId": "b", "bundlesFilter": {"game": "Omaha"}},
             {"langId": "c"}, {"langId": "d", "bundlesSupportedTags": ["hu"]}]})") + "]",
         "[" + Bundle(1, "sng", R"(["hu"])", "", "", 0, "HoldEm") + "]", "", "", "1:0:1 3:1:0 4:1:0 5:1:1"},
        {"an item takes bundles with any of its tags, the queue check needs a queue with all of them",
         "[" + Category(3, R"({"bundleType": "sng", "bundlesCheckSNGQueue": "NL", "bundlesFilterItems": [
             {"langId": "a", "bundlesSupportedTags": ["hu", "turbo"]}]})") + "]",
         "[" + Bundle(1, "sng", R"(["hu"])", "", "", 500) + "," + Bundle(2, "sng", R"(["turbo"])", "", "", 700) + "," +
             Bundle(3, "sng", R"(["hu"])", "", "", 0) + "]",
         "", "[" + Queue(31, 500, R"(["hu", "turbo"])") + "," + Queue(32, 700, R"(["turbo"])") + "]", "1:0:3 2:1:1"},
        {"stake groups ascend by key, one key's bundles in list order",
         "[" + Category(2, CASH_CHECKED) + "]",
         "[" + Bundle(1, "cash", "[]", "100", "200", 0, "HoldEm") + "," + Bundle(2, "cash", "[]", "300", "400", 0, "HoldEm") +
             "," + Bundle(3, "cash", "[]", "100", "200", 0, "HoldEm") + "]",
         "[" + CashGame(11, "HoldEm", "trad", 150, 1500) + "," + CashGame(12, "HoldEm", "trad", 350, 500) + "]", "",
         "1:0:3 2:1:3 3:2:1:€5 4:2:2:€15"},
        {"the first open game in id order gives the key; closed and other games do not count",
         "[" + Category(2, CASH_CHECKED) + "]", "[" + Bundle(1, "cash", "[]", "100", "200", 0, "HoldEm") + "]",
         "[" + CashGame(10, "HoldEm", "trad", 150, 900, true) + "," + CashGame(11, "Omaha", "trad", 150, 800) + "," +
             CashGame(13, "HoldEm", "trad", 150, 700) + "," + CashGame(14, "HoldEm", "trad", 150, 600) + "]",
         "", "1:0:1 2:1:1 3:2:1:€7"},
        {"without a maximum stake only games of minimum buy-in 0 match",
         "[" + Category(2, CASH_CHECKED) + "]",
         "[" + Bundle(1, "cash", "[]", "", "", 0, "HoldEm") + "," + Bundle(2, "cash", "[]", "50", "", 0, "HoldEm") + "]",
         "[" + CashGame(11, "HoldEm", "trad", 0, 300) + "," + CashGame(12, "HoldEm", "trad", 100, 400) + "]", "",
         "1:0:1 2:1:1 3:2:1:€3"},
        {"a stake key of 0 or below joins no group",
         "[" + Category(2, R"({"bundleType": "cash", "bundlesFilterItems": [{"bundlesFilter": {}}]})") + "]",
         "[" + Bundle(1, "cash", "[]", "100", "200") + "," + Bundle(2, "cash", "[]", "900", "950") + "," +
             Bundle(3, "cash", "[]", "300", "400") + "]",
         "[" + CashGame(11, "HoldEm", "trad", 150, 0) + "," + CashGame(12, "HoldEm", "trad", 350, 800) + "]", "",
         "1:0:3 2:1:3 3:2:1:€8"},
        {"two categories of two items number 1 to 6",
         "[" + Category(3, R"({"bundleType": "sng", "bundlesFilterItems": [{"bundlesSupportedTags": ["hu"]},
             {"bundlesSupportedTags": ["five"]}]})") + "," +
             Category(4, R"({"bundleType": "mtt", "bundlesFilterItems": [{"bundlesSupportedTags": ["a"]},
             {"bundlesSupportedTags": ["b"]}]})") + "]",
         "[" + Bundle(1, "sng", R"(["hu"])") + "," + Bundle(2, "sng", R"(["five"])") + "," + Bundle(3, "mtt", R"(["a"])") +
             "," + Bundle(4, "mtt", R"(["b", "a"])") + "]",
         "", "", "1:0:2 2:1:1 3:1:1 4:0:2 5:1:2 6:1:1"},
        {"a category whose bundles all fail the cash check goes, its numbers used up",
         "[" + Category(2, R"({"bundleType": "cash", "bundlesCheckCashGames": true, "bundlesFilterItems": [{}, {}]})") +
             "," + Category(3, R"({"bundleType": "sng"})") + "]",
         "[" + Bundle(1, "cash", "[]", "100", "200") + "," + Bundle(2, "sng") + "]", "", "", "4:0:1"},
        {"the table filter takes the inclusive and exclusive tags and the variants",
         "[" + Category(4, R"({"bundleType": "mtt", "bundlesInclusiveTags": ["mtt", "big"]})") + "," +
             Category(3, R"({"bundleType": "mtt", "bundlesExclusiveTags": ["big"]})") + "," +
             Category(1, R"({"bundleType": "mtt", "bundlesInclusiveVariants": ["trad"]})") + "]",
         "[" + Bundle(1, "mtt", R"(["mtt"])", "", "", 0, "", "trad") + "," + Bundle(2, "mtt", R"(["mtt", "sat"])") + "," +
             Bundle(3, "mtt", R"(["big"])", "", "", 0, "", "vortan") + "]",
         "", "", "1:0:2 2:0:2 3:0:1"},
        {"bundles of any other item type are no category's",
         "[" + Category(5, R"({"bundleType": "voucher"})") + "]", "[" + Bundle(1, "sng") + "]", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Feeding bundles alone leaves the games in their table, so an earlier case's game could
        // let a bundle pass a cash check that this case expects to fail.
        m_spDb->Reset();
        Feed(c.strBundles, c.strGames, c.strQueues);
        ASSERT_TRUE(Make(Definitions(c.strCategories)));
        EXPECT_EQ(Tree(), c.strTree);
        // The view goes before the next round resets and refills the tables, so each tree is built
        // from nothing, with no earlier selection to restore.
        m_spView.reset();
    }
}

// Cash games (1) with Hold'em (2: stakes 3 €5 and 4 €15) and Omaha (5), sit-and-go (6) with heads-up (7).
class BonusShopViewSelectionTest : public BonusShopViewFilterTreeTest {
protected:
    // The selection tests use the ids of this tree as plain numbers. The assertion on it is fatal,
    // so if the numbering changes, the test bodies do not run and the failure points here instead
    // of at wrong rows.
    void SetUp() override
    {
        BonusShopViewFilterTreeTest::SetUp();
        Feed(Bundles(""), Games());
        ASSERT_TRUE(Make(Definitions(Categories())));
        ASSERT_EQ(Tree(), "1:0:3 2:1:3 3:2:1:€5 4:2:2:€15 5:1:0 6:0:1 7:1:1");
    }
    static std::string Categories()
    {
        return "[" + Category(2, R"({"bundleType": "cash", "bundlesCheckCashGames": true, "bundlesFilterItems": [
                   {"langId": "shop.holdem", "bundlesFilter": {"game": "HoldEm"}},
                   {"langId": "shop.omaha", "bundlesFilter": {"game": "Omaha"}}]})", "shop.cash") + "," +
               Category(3, R"({"bundleType": "sng", "bundlesFilterItems": [
                   {"langId": "shop.hu", "bundlesSupportedTags": ["hu"]}]})", "shop.sng") + "]";
    }
    // The cash bundles (an extra one of another stake first when given) and one sit-and-go bundle.
    static std::string Bundles(const std::string& strExtra)
    {
        // The extra text goes straight after the bracket, so it must be empty or end with its own
        // comma.
        return "[" + strExtra + Bundle(1, "cash", "[]", "100", "200", 0, "HoldEm") + "," +
               Bundle(2, "cash", "[]", "300", "400", 0, "HoldEm") + "," + Bundle(3, "cash", "[]", "100", "200", 0, "HoldEm") +
               "," + Bundle(4, "sng", R"(["hu"])") + "]";
    }
    // The third game's minimum buy-in of 50 lies outside the ranges of the usual bundles, so it
    // makes no group at first. It is there for the extra bundle of 10 to 60, which turns its 200
    // into a "€2" group.
    static std::string Games()
    {
        return "[" + CashGame(11, "HoldEm", "trad", 150, 1500) + "," + CashGame(12, "HoldEm", "trad", 350, 500) + "," +
               CashGame(13, "HoldEm", "trad", 50, 200) + "]";
    }
};

// Choosing a node opens the way to it and closes the other category, while choosing the open node
// again closes it.
TEST_F(BonusShopViewSelectionTest, SelectionsOpenCollapseAndMarkTheirRows)
{
    EXPECT_EQ(Rows(), "1e 2 5l 6") << "the first build opens the default category";
    EXPECT_EQ(m_spView->GetSelectedFilterId(), 1);
    // The steps are one sequence on one view and cannot be reordered, as each result depends on
    // what was open before: id 1 collapses in one step and expands in the next. The s in a row is
    // not the same as the selected id, so both are checked: after the first step id 2 is selected
    // while its row carries only e.
    const struct {
        int64_t llId;
        const char* pszRows;
        int64_t llSelected;
    } steps[] = {
        {2, "1e 2e 3 4l 5l 6", 2},  // a filter item opens with its stake groups
        {3, "1e 2e 3s 4l 5l 6", 3}, // a stake group keeps its item open
        {3, "1e 2e 3s 4l 5l 6", 3}, // and again
        {2, "1e 2s 5l 6", 2},       // the open filter item chosen again collapses
        {1, "1s 6", 1},             // the open category chosen again collapses
        {1, "1se 2 5l 6", 1},       // and again expands
        {7, "1 6e 7el", 7},         // another category's item
        {99, "1e 2 5l 6", 1},       // an id of no node: the default category
        {-1, "1s 6", 1},            // none: the default category's node, which was open
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.llId);
        Select(step.llId);
        EXPECT_EQ(Rows(), step.pszRows);
        EXPECT_EQ(m_spView->GetSelectedFilterId(), step.llSelected);
    }
}

// Ids are renumbered by every build, so the choice has to be found again by the node's place and
// stake. Keeping the number 4 would silently move the choice from "€15" to "€5".
TEST_F(BonusShopViewSelectionTest, TheChosenStakeGroupSurvivesARebuildByWhatItIs)
{
    Select(4);
    ASSERT_EQ(Text("bsTextFilterBuyInSelector"), "€15 (2)");
    // A new stake group below it shifts the numbers: €2 becomes 3, €5 4 and €15 5.
    Feed(Bundles(Bundle(9, "cash", "[]", "10", "60", 0, "HoldEm") + ","));
    // Feed changes only the tables; the view's tree is the old one until this call.
    Rebuild();
    ASSERT_EQ(Tree(), "1:0:4 2:1:4 3:2:1:€2 4:2:1:€5 5:2:2:€15 6:1:0 7:0:1 8:1:1");
    EXPECT_EQ(m_spView->GetSelectedFilterId(), 5);
    EXPECT_EQ(Rows(), "1e 2e 3 4 5sl 6l 7");
    EXPECT_EQ(Text("bsTextFilterBuyInSelector"), "€15 (2)");
    // The same bundles again: the same ids and the same choice.
    Rebuild();
    // Rebuilding without a change must leave the choice alone and not treat it as a second click,
    // which would collapse it.
    EXPECT_EQ(m_spView->GetSelectedFilterId(), 5);
}

// With no node left to match the old choice, the view falls back to the default category, opened
// as on the first build.
TEST_F(BonusShopViewSelectionTest, AChosenNodeThatVanishesLeavesTheDefaultCategoryChosen)
{
    Select(7);
    // Confirms that the choice had moved off the default, or the 1 expected below would prove
    // nothing.
    ASSERT_EQ(m_spView->GetSelectedFilterId(), 7);
    // The sit-and-go bundle is withdrawn: its category and item go.
    Feed("[" + Bundle(1, "cash", "[]", "100", "200", 0, "HoldEm") + "]");
    Rebuild();
    // Omaha stays with a count of 0 because an item with a cash filter is kept when empty. The
    // withdrawn sit-and-go category leaves no node at all. The games are untouched, so bundle 1
    // still falls under "€15".
    EXPECT_EQ(Tree(), "1:0:1 2:1:1 3:2:1:€15 4:1:0");
    EXPECT_EQ(m_spView->GetSelectedFilterId(), 1);
    EXPECT_EQ(Rows(), "1e 2 4l");
    EXPECT_EQ(Text("bsTextFilterCategorySelector"), "Cash (1)");
}

// The category text follows the chosen node's category, the second text its filter item, or "All"
// when the category itself is chosen, and the third its stake group, or "Any stake" when only the
// item is. Each shows the count of the node it stands for.
TEST_F(BonusShopViewSelectionTest, TheSelectorTextsCountTheNodesShown)
{
    // The buy-in selector appears for Hold'em, which has two stake groups, and not for Omaha or
    // heads-up, which have none. The first case chooses the category that is already open and so
    // collapses it, yet the counts stay the same: they do not depend on which rows are showing.
    const struct {
        int64_t llId;
        const char* pszCategory;
        const char* pszSubType;
        bool bSubType;
        const char* pszBuyIn;
        bool bBuyIn;
    } cases[] = {
        {1, "Cash (3)", "All (3)", true, "", false},
        {2, "Cash (3)", "Hold'em (3)", true, "Any stake (3)", true},
        {4, "Cash (3)", "Hold'em (3)", true, "€15 (2)", true},
        {5, "Cash (3)", "Omaha (0)", true, "", false},
        {6, "Sit & Go (1)", "All (1)", true, "", false},
        {7, "Sit & Go (1)", "Heads-up (1)", true, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.llId);
        Select(c.llId);
        EXPECT_EQ(Text("bsTextFilterCategorySelector"), c.pszCategory);
        EXPECT_EQ(Visible("bsButtonFilterGameSubTypeSelector"), c.bSubType);
        EXPECT_EQ(Text("bsTextFilterGameSubTypeSelector"), c.pszSubType);
        EXPECT_EQ(Visible("bsButtonFilterBuyInSelector"), c.bBuyIn);
        // The text is compared only where the selector is visible; the empty strings in the table
        // are fillers.
        if (c.bBuyIn) {
            EXPECT_EQ(Text("bsTextFilterBuyInSelector"), c.pszBuyIn);
        }
    }
}

// A selector with a single stake to choose would offer nothing, so it appears from two groups on.
// This builds its own view on the plain fixture, because the selection fixture always starts with
// two groups.
TEST_F(BonusShopViewFilterTreeTest, OneStakeGroupShowsNoBuyInSelector)
{
    Feed("[" + Bundle(1, "cash", "[]", "100", "200", 0, "HoldEm") + "]", "[" + CashGame(11, "HoldEm", "trad", 150, 900) + "]");
    ASSERT_TRUE(Make(Definitions("[" + Category(2, R"({"bundleType": "cash", "bundlesFilterItems": [
        {"langId": "shop.holdem", "bundlesFilter": {"game": "HoldEm"}}]})", "shop.cash") + "]")));
    Select(2);
    // The lone stake group still gets its row in the list; only the selector is left out.
    EXPECT_EQ(Rows(), "1e 2e 3l");
    EXPECT_EQ(Text("bsTextFilterGameSubTypeSelector"), "Hold'em (1)");
    EXPECT_FALSE(Visible("bsButtonFilterBuyInSelector"));
}

} // namespace
