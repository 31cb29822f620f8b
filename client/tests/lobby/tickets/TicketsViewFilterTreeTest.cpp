// The tickets view's filter tree over the real ticket tables at a fixed clock: the nodes a build makes, what a
// selection opens and marks, and the selector texts.

#include <gtest/gtest.h>

#include <string>

#include "client/tests/lobby/tickets/support/CTicketsViewSuite.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace {

using ktvclienttest::CTicketsViewSuite;

// Tickets tagged mtt are shut out of the whole category. The third sub-filter names no tags and is
// expected to match no ticket, not every ticket.
constexpr const char* SNG = R"({"categoryType": 3, "titleLangId": "tickets.sng", "viewCreationData": {
    "ticketsExclusiveTags": ["mtt"], "ticketsFilterItems": [{"text": "Heads-up", "ticketsInclusiveTags": ["hu"]},
        {"text": "5-seat", "ticketsInclusiveTags": ["5max"]}, {"text": "No tags"}]}})";
// The sub-filters compare the game in the ticket's own filter. A ticket with an empty filter fits
// both, so it is counted under Hold'em and under Omaha.
constexpr const char* CASH = R"({"categoryType": 2, "titleLangId": "tickets.cash", "viewCreationData": {
    "ticketsFilterItems": [{"text": "Hold'em", "ticketsFilter": {"game": "HoldEm"}},
        {"text": "Omaha", "ticketsFilter": {"game": "Omaha"}}]}})";
constexpr const char* MTT = R"({"categoryType": 4, "titleLangId": "tickets.mtt", "viewCreationData": {
    "ticketsInclusiveTags": ["mtt"], "ticketsFilterItems": [{"text": "All", "ticketsInclusiveTags": ["mtt"]}]}})";

// Expiry NOW is still active; NOW - 1 has passed.
const std::string EXPIRES_NOW = std::to_string(CTicketsViewSuite::NOW);
const std::string EXPIRED = std::to_string(CTicketsViewSuite::NOW - 1);

// The expiry and the tags are put into the record as raw JSON, so the caller passes a finished
// number and a finished array.
std::string TourTicket(int nId, const std::string& strExpiry, const char* pszTags, const char* pszState)
{
    return "[" + std::to_string(nId) + R"(,"T",)" + strExpiry + R"(,100,{"tags":)" + pszTags + R"(},")" + pszState +
           R"(",1700000000])";
}

// The upper amount is always twice the minimum: 50 gives 100, shown as €1 when no cash game sets
// another amount. The filter is raw JSON, and the default expiry has not passed at the suite's
// clock.
std::string CashTicket(int nId, int nMinStake, const char* pszFilter, const char* pszState,
                       const std::string& strExpiry = "4102444800")
{
    return "[" + std::to_string(nId) + R"(,"C",)" + std::to_string(nMinStake) + "," + std::to_string(nMinStake * 2) +
           "," + strExpiry + R"(,500,0,10,)" + pszFilter + R"(,")" + pszState + R"(",1700000000,0])";
}

// Works on the real view built from the fed tables. Select goes the way of a user's choice, with
// the view's current id as the one before it.
class TicketsViewFilterTreeTest : public CTicketsViewSuite {
protected:
    // With bKeep an item that is already open stays open instead of toggling. The controls are
    // refreshed afterwards, so the selector texts can be read at once.
    void Select(int64_t llId, bool bKeep = false)
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        m_spView->BuildFilterRealSnaphot(m_spView->GetCurrentFilterId(), llId, bKeep);
        m_spView->RefreshFilterControls();
    }
};

TEST_F(TicketsViewFilterTreeTest, BuildsTheTreeDepthFirstWithListsCountsAndBuyInGroups)
{
    // A cash game whose minimum buy-in 200 lies in [200, 400]: its maximum buy-in 2000 is the group's amount.
    const std::string strGames = R"([[101,"G","trad","HoldEm","NL",5,10,200,2000,0,"",0]])";
    // Each node of the expected tree reads id:level:tickets:active, with the amount added for a
    // buy-in group. In the second case the mtt ticket is excluded, which leaves 1:0:3:1, three
    // tickets with one active; the two hu tickets make 2:1:2:1, as one of them is used.
    const struct {
        const char* pszName;
        std::string strCategories;
        std::string strTour;
        std::string strCash;
        std::string strTree;
    } cases[] = {
        {"a category without tickets keeps no sub-filters", std::string("[") + SNG + "," + CASH + "]", "[]", "[]",
         "1:0:0:0 2:0:0:0"},
        {"tournament sub-filters by any tag; the boundary second is active, the next one not",
         std::string("[") + SNG + "]",
         "[" + TourTicket(1, EXPIRES_NOW, R"(["hu"])", "active") + "," + TourTicket(2, EXPIRED, R"(["5max"])", "active") +
             "," + TourTicket(3, EXPIRES_NOW, R"(["hu"])", "used") + "," + TourTicket(4, EXPIRES_NOW, R"(["mtt"])", "active") + "]",
         "[]", "1:0:3:1 2:1:2:1 3:1:1:0 4:1:0:0"},
        {"statuses used and unknown dropped only in cash categories; an undeterminable buy-in counted in no group",
         std::string("[") + CASH + "]", "[]",
         "[" + CashTicket(1, 200, R"({"game":"HoldEm"})", "active") + "," + CashTicket(2, 0, R"({"game":"HoldEm"})", "active") +
             "," + CashTicket(3, 200, R"({"game":"HoldEm"})", "used") + "," + CashTicket(4, 50, R"({})", "weird") + "," +
             CashTicket(5, 50, R"({"game":"Omaha"})", "inplay") + "]",
         "1:0:3:2 2:1:2:2 3:2:1:1:€20 4:1:1:0 5:2:1:0:€1"},
        {"equal amounts share one group, groups ascend", std::string("[") + CASH + "]", "[]",
         "[" + CashTicket(1, 300, R"({})", "active") + "," + CashTicket(2, 200, R"({})", "active") + "," +
             CashTicket(3, 300, R"({})", "expired") + "]",
         "1:0:3:2 2:1:3:2 3:2:2:1:€6 4:2:1:1:€20 5:1:3:2 6:2:2:1:€6 7:2:1:1:€20"},
    };
    // In the third case the ticket with minimum 0 counts under Hold'em but in no group, so node 2
    // has two tickets and its group €20 only one. The ticket in play is counted in node 4, though
    // not as active.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Every case starts from a disconnected user, so that the tickets of the case before are
        // not counted in its tree.
        m_spDb->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, {});
        Feed(c.strTour, c.strCash, strGames);
        ASSERT_TRUE(Make(Definitions(c.strCategories)));
        EXPECT_EQ(Tree(), c.strTree);
        // The view goes before the next case changes the tables beneath it.
        m_spView.reset();
    }
}

TEST_F(TicketsViewFilterTreeTest, MoreSubFiltersThanCategoriesKeepEveryLinkValid)
{
    // Forty sub-filters sit below a single category. Children point to their parents by raw
    // pointer, so a node that moved in memory while the tree was growing would leave broken links.
    std::string strItems;
    for (int n = 0; n < 40; ++n)
        strItems += std::string(n ? "," : "") + R"({"text": "f)" + std::to_string(n) + R"(", "ticketsFilter": {}})";
    const std::string strCash = R"([{"categoryType": 2, "viewCreationData": {"ticketsFilterItems": [)" + strItems + "]}}]";
    Feed("[]", "[" + CashTicket(1, 100, "{}", "active") + "," + CashTicket(2, 150, "{}", "active") + "]");
    ASSERT_TRUE(Make(Definitions(strCash)));
    for (int n = 0; n < 3; ++n) {
        // An update of the tickets builds the tree again, so the links are checked on rebuilt
        // trees and not just on the first one.
        m_spView->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED, {});
        for (const auto& root : m_spView->GetRoots())
            for (const auto& child : root.vecChildren) {
                // The address is compared, not the id, because a pointer to an old copy of the
                // parent could still show the right id.
                ASSERT_EQ(child.pParent, &root);
                for (const auto& group : child.vecChildren)
                    ASSERT_EQ(group.pParent, &child);
            }
        // Each sub-filter takes three ids, its own and those of its groups €2 and €3. The rounds
        // therefore choose 2, 5 and 8, the first three sub-filters.
        Select(2 + 3 * n);
        ASSERT_NE(m_spView->FindFilterItem(m_spView->GetCurrentFilterId()), nullptr);
        // The visible rows must point at the nodes of the present tree, so looking up a row's id
        // has to give the very same address.
        for (const auto* pRow : m_spView->GetVisibleRows())
            EXPECT_EQ(m_spView->FindFilterItem(pRow->llId), pRow);
    }
}

TEST_F(TicketsViewFilterTreeTest, SelectionsOpenMarkAndSwitchCategories)
{
    Feed("[" + TourTicket(1, EXPIRES_NOW, R"(["hu"])", "active") + "]",
         "[" + CashTicket(1, 300, "{}", "active") + "," + CashTicket(2, 200, R"({"game":"HoldEm"})", "active") + "]");
    // Ids: 1 sit-and-go (2, 3, 4), 5 cash (6 hold'em with groups 7 and 8, 9 omaha with group 10).
    const struct {
        const char* pszName;
        int64_t llNewId;
        bool bKeep;
        const char* pszRows;
        int64_t llCurrent;
        int32_t nCategory;
    } steps[] = {
        {"the default category opens after a build", -2, false, "1 5e 6 9l", 5, 2},
        {"the open category chosen again collapses and stays current", 5, false, "1 5s", 5, 2},
        {"chosen once more it opens", 5, false, "1 5se 6 9l", 5, 2},
        {"a sub-filter opens with its groups", 6, false, "1 5se 6e 7 8l 9l", 6, 2},
        {"a group is marked and its parent stays open", 8, false, "1 5se 6e 7 8sl 9l", 8, 2},
        {"the sub-filter chosen again while open closes", 6, false, "1 5se 6s 9l", 6, 2},
        {"another category closes this one", 1, false, "1e 2 3 4l 5", 1, 3},
        {"keep expanded only opens", 1, true, "1e 2 3 4l 5", 1, 3},
        {"a vanished id keeps the category and opens nothing below it", 99, false, "1e 2 3 4l 5", 99, 3},
    };
    ASSERT_TRUE(Make(Definitions(std::string("[") + SNG + "," + CASH + "]")));
    // The steps share one view and each starts from the state the one before has left, so they
    // can't be reordered or run alone.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.pszName);
        // The value -2 stands for no choice at all: the first step looks at the tree as the build
        // left it.
        if (s.llNewId != -2)
            Select(s.llNewId, s.bKeep);
        // Id 99 exists nowhere, yet it becomes the current id. The open category is kept, so the
        // rows are the same as in the step before.
        EXPECT_EQ(Rows(), s.pszRows);
        EXPECT_EQ(m_spView->GetCurrentFilterId(), s.llCurrent);
        EXPECT_EQ(m_spView->GetCurrentCategoryType(), s.nCategory);
    }
}

TEST_F(TicketsViewFilterTreeTest, SelectorTextsAndButtonsFollowTheOpenBranch)
{
    // No cash games are fed, so the groups take the tickets' upper amounts: 300 gives €6 and 200
    // gives €4.
    Feed("[]", "[" + CashTicket(1, 300, R"({"game":"HoldEm"})", "active") + "," +
                   CashTicket(2, 200, R"({"game":"HoldEm"})", "active") + "," + CashTicket(3, 200, R"({"game":"Omaha"})", "active") + "]");
    // No ticket has this tag, so the category shows a count of 0 and has nothing below it to
    // select.
    const std::string strEmpty = R"({"categoryType": 3, "titleLangId": "tickets.sng", "viewCreationData": {"ticketsInclusiveTags": ["none"]}})";
    ASSERT_TRUE(Make(Definitions(std::string("[") + CASH + "," + strEmpty + "]")));
    // Ids: 1 cash (2 hold'em with groups 3 at €4 and 4 at €6, 5 omaha with group 6), 7 sit-and-go alone.
    const struct {
        // A hidden selector keeps its last text. Omaha's only group is €4, yet the buy-in text
        // still reads €6 (1) from the case before; in the last case the sub-type text stays at
        // Omaha (1) in the same way.
        const char* pszName;
        int64_t llSelect;
        const char* pszCategory;
        const char* pszSubType;
        const char* pszBuyIn;
        bool bSubTypeVisible;
        bool bBuyInVisible;
    } cases[] = {
        {"category open, no sub-filter chosen", -1, "Cash (3)", "All (3)", "layout", true, false},
        {"a sub-filter with two groups, none chosen", 2, "Cash (3)", "Hold'em (2)", "Buy-in (2)", true, true},
        {"a group chosen", 4, "Cash (3)", "Hold'em (2)", "€6 (1)", true, true},
        {"a sub-filter with one group hides the buy-in selector", 5, "Cash (3)", "Omaha (1)", "€6 (1)", true, false},
        {"a category without children", 7, "Sit & Go (0)", "Omaha (1)", "€6 (1)", false, false},
    };
    // The cases run in order on one view, because the texts kept by hidden selectors come from
    // earlier choices.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The first case has -1 and chooses nothing, so it reads the selectors as they are after
        // the build.
        if (c.llSelect > 0)
            Select(c.llSelect);
        EXPECT_EQ(Text("tvTextFilterCategorySelector"), c.pszCategory);
        EXPECT_EQ(Text("tvTextFilterGameSubTypeSelector"), c.pszSubType);
        EXPECT_EQ(Text("tvTextFilterBuyInSelector"), c.pszBuyIn);
        EXPECT_EQ(Visible("tvButtonFilterGameSubTypeSelector"), c.bSubTypeVisible);
        EXPECT_EQ(Visible("tvButtonFilterBuyInSelector"), c.bBuyInVisible);
    }
}

TEST_F(TicketsViewFilterTreeTest, NoOpenCategoryHidesTheSubSelectorsAndKeepsTheLayoutText)
{
    Feed("[]", "[]");
    // Without any category there is nothing to open, so the category selector keeps the text it
    // was given in the layout.
    ASSERT_TRUE(Make(Definitions("[]")));
    EXPECT_EQ(Text("tvTextFilterCategorySelector"), "layout");
    EXPECT_FALSE(Visible("tvButtonFilterGameSubTypeSelector"));
    EXPECT_FALSE(Visible("tvButtonFilterBuyInSelector"));
    EXPECT_TRUE(m_spView->GetVisibleRows().empty());
}

} // namespace
