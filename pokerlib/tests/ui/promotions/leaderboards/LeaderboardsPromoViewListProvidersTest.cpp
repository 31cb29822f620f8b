// The two list providers of the leaderboards pages over the real leaderboards table: the list's opt-in filter,
// suggested categories and order, its rows (position, details indicator, opt-in button and its tag), closing rows
// by orientation; the standings' rows, the record copy and the leaderboard identifier's rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/displayobj/CDisplayObject.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/ui/promotions/leaderboards/support/CLeaderboardsViewsFixture.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewContextPageListDataProvider.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewDetailsPageListDataProvider.h"

using ktvpokerlib::CLeaderboardsPromoViewContextPageListDataProvider;
using ktvpokerlib::CLeaderboardsPromoViewDetailsPageListDataProvider;
using Data = ktvpokerlib::IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData;
using Object = std::shared_ptr<libzarn::IDisplayObject>;
using ktvpokertest::Board;
using ktvpokertest::CViewHarnessModule;

namespace {

// The pattern is a path of child indices counted from 0: "3" is the fourth child of the row, "1/0"
// the first child of its second child.
Object Child(const Object& spItem, const char* pszPattern)
{
    return libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), pszPattern);
}

// The tests fill the table and the helper's statuses first, then make a provider and call
// NotifyObserversOnChanged, which has it copy and order the boards. Later changes to the table
// show only after another such call.
class LeaderboardsPromoViewContextPageListDataProviderTest : public ktvpokertest::CLeaderboardsViewsFixture {
protected:
    std::shared_ptr<CLeaderboardsPromoViewContextPageListDataProvider> Make()
    {
        auto spProvider = std::make_shared<CLeaderboardsPromoViewContextPageListDataProvider>();
        EXPECT_TRUE(spProvider->Initialize(-1, &m_definitions, &m_configuration));
        return spProvider;
    }
    // Walks the boards by GetLeaderboardsCount and not by GetCount, because the latter also counts
    // the closing row, which has no record. The result keeps the provider's order.
    static std::vector<std::string> Ids(CLeaderboardsPromoViewContextPageListDataProvider& provider)
    {
        std::vector<std::string> vec;
        for (int n = 0; n < provider.GetLeaderboardsCount(); ++n) {
            Data record;
            EXPECT_TRUE(provider.GetLeaderboardStandingsData(n, record));
            vec.emplace_back(record.m_strId.c_str());
        }
        return vec;
    }
};

TEST_F(LeaderboardsPromoViewContextPageListDataProviderTest, WorstRankComesFirstAndBoardsWithoutPositionLast)
{
    // Server positions are 1-based: 5, none, 1, 5 are the player's 0-based 4, -1, 0, 4.
    ASSERT_TRUE(table().List("[" + Board("a", R"("position": 5)") + "," + Board("b", "") + "," +
                             Board("c", R"("position": 1)") + "," + Board("d", R"("position": 5)") + "]"));
    auto spProvider = Make();
    spProvider->NotifyObserversOnChanged();
    // Sorted by the 0-based position from high to low: "a" and "d" share 4 and keep the table's
    // order, "c" follows with 0, and "b" with -1 comes last.
    EXPECT_EQ(Ids(*spProvider), (std::vector<std::string>{"a", "d", "c", "b"}));
}

TEST_F(LeaderboardsPromoViewContextPageListDataProviderTest, OptInStatusesDecideWhatIsListedAndHowARowLooks)
{
    // Status 0 lists the board with its position and details indicator, status 1 lists it with the
    // opt-in button in their place, and statuses 2 and 3 leave it out.
    struct SCase {
        int nStatus;
        bool bListed;
        bool bPositionShown;
        bool bOptInShown;
    } const cases[] = {{0, true, true, false}, {1, true, false, true}, {2, false, false, false}, {3, false, false, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nStatus);
        m_helper.mapStatuses = {{"cat", c.nStatus}};
        ASSERT_TRUE(table().List("[" + Board("a", R"("position": 2, "size": 9, "optInCategory": "cat")") + "]"));
        auto spProvider = Make();
        spProvider->NotifyObserversOnChanged();
        ASSERT_EQ(spProvider->GetLeaderboardsCount(), c.bListed ? 1 : 0);
        if (!c.bListed)
            continue;
        const Object spItem = spProvider->GetDisplayObject(0, nullptr);
        ASSERT_TRUE(spItem);
        EXPECT_EQ(TextOf(Child(spItem, "0").get()), "Board a");
        // The position's text is filled in for both listed statuses; with status 1 only its
        // visibility is off, which is why text and visibility are checked apart.
        EXPECT_EQ(TextOf(Child(spItem, "1").get()), "2");
        EXPECT_EQ(Child(spItem, "1")->GetVisible(), c.bPositionShown);
        EXPECT_EQ(Child(spItem, "2")->GetVisible(), c.bPositionShown) << "the details indicator of a joined board";
        const Object spButton = Child(spItem, "3");
        EXPECT_EQ(spButton->GetVisible(), c.bOptInShown);
        // The category travels in the button's tag, so whoever handles the click can tell which
        // one to opt in to. With status 0 the tag must hold no category, and the missing entry is
        // then compared as an empty text.
        const CKtvVariant* pCategory = ktvpokerlib::dbread::Find(spButton->GetTag(), "optInCategoryId");
        EXPECT_EQ(pCategory ? std::string(ktvpokerlib::dbread::String(pCategory).c_str()) : "", c.bOptInShown ? "cat" : "");
    }
}

TEST_F(LeaderboardsPromoViewContextPageListDataProviderTest, BoardsWithoutCategoryTakeTheSuggestedOneOrTheGlobalStatus)
{
    m_helper.mapSuggested = {{"s", "suggested"}};
    // Board "s" is given the category "suggested" and so status 1, listed with a button. Board "g"
    // has neither its own nor a suggested category and falls back to the global status 2, which
    // hides it.
    m_helper.mapStatuses = {{"suggested", 1}, {"", 2}};
    ASSERT_TRUE(table().List("[" + Board("s", "") + "," + Board("g", "") + "]"));
    auto spProvider = Make();
    spProvider->NotifyObserversOnChanged();
    ASSERT_EQ(Ids(*spProvider), (std::vector<std::string>{"s"})) << "the global status 2 hides the other";
    Data record;
    ASSERT_TRUE(spProvider->GetLeaderboardStandingsData(0, record));
    // The provider's copy of the record carries the suggested category, though the board in the
    // table has none.
    EXPECT_EQ(record.m_strOptInCategory, "suggested");
    EXPECT_TRUE(Child(spProvider->GetDisplayObject(0, nullptr), "3")->GetVisible());

    // Support for the feature is asked again at each refresh, so the same provider drops the
    // filter and the buttons. Neither board has a position, so they keep the table's order.
    m_helper.bSupported = false;
    spProvider->NotifyObserversOnChanged();
    EXPECT_EQ(Ids(*spProvider), (std::vector<std::string>{"s", "g"})) << "without the feature every board is listed";
    EXPECT_FALSE(Child(spProvider->GetDisplayObject(0, nullptr), "3")->GetVisible());
}

TEST_F(LeaderboardsPromoViewContextPageListDataProviderTest, TheDetailsIndicatorNeedsParticipantsOrAPosition)
{
    // The indicator needs one of the two: no participants and no position hide it, three
    // participants show it, and position 1 shows it even with a size of 0.
    struct SCase {
        const char* pszExtra;
        bool bIndicator;
        const char* pszPosition;
    } const cases[] = {{R"("size": 0)", false, ""}, {R"("size": 3)", true, ""}, {R"("size": 0, "position": 1)", true, "1"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszExtra);
        ASSERT_TRUE(table().List("[" + Board("a", c.pszExtra) + "]"));
        auto spProvider = Make();
        spProvider->NotifyObserversOnChanged();
        const Object spItem = spProvider->GetDisplayObject(0, nullptr);
        ASSERT_TRUE(spItem);
        EXPECT_EQ(Child(spItem, "2")->GetVisible(), c.bIndicator);
        // A board without a position shows an empty text, not a 0 or the internal -1.
        EXPECT_EQ(TextOf(Child(spItem, "1").get()), c.pszPosition);
    }
}

TEST_F(LeaderboardsPromoViewContextPageListDataProviderTest, AClosingRowFollowsInLandscapeOnlyWhenDefined)
{
    ASSERT_TRUE(table().List("[" + Board("a", "") + "," + Board("b", "") + "]"));
    auto spProvider = Make();
    spProvider->NotifyObserversOnChanged();
    // Two boards and the closing row. The closing row is at index 2, just after the last board,
    // and has view type 1 so that it is not recycled as a board row.
    EXPECT_EQ(spProvider->GetCount(), 3);
    EXPECT_EQ(spProvider->GetViewTypeCount(), 2);
    EXPECT_EQ(spProvider->GetItemViewType(2), 1);
    EXPECT_EQ(spProvider->GetItemViewType(1), 0);
    const Object spClosing = spProvider->GetDisplayObject(2, nullptr);
    ASSERT_TRUE(spClosing);
    EXPECT_STREQ(spClosing->GetID(), "lbRowEnd");
    // Index 3 equals the count and is the first one out of range; it gives null, as does a
    // negative index.
    EXPECT_FALSE(spProvider->GetDisplayObject(3, nullptr));
    EXPECT_FALSE(spProvider->GetDisplayObject(-1, nullptr));

    // A rotation lays the same copies out again: a board the table lost meanwhile stays until the next refresh.
    ASSERT_TRUE(table().List("[" + Board("a", "") + "]"));
    // True reports a real change of orientation; the repeated call with the same value reports
    // false.
    EXPECT_TRUE(spProvider->NotifyOrientationChanged(1));
    EXPECT_FALSE(spProvider->NotifyOrientationChanged(1));
    // Both copies are still there, although the table now holds only "a". Had the rotation read
    // the table again, the count would be 1.
    EXPECT_EQ(spProvider->GetCount(), 2) << "portrait has no closing row";
    EXPECT_EQ(spProvider->GetViewTypeCount(), 1);
    EXPECT_EQ(spProvider->GetItemViewType(1), 0);
    // An orientation without definitions of its own keeps the boards and just goes without a
    // closing row.
    spProvider->NotifyOrientationChanged(5);
    EXPECT_EQ(spProvider->GetCount(), 2) << "no closing row in an unknown orientation";
    // Invalidation empties the copies, unlike a rotation, so even index 0 has no record
    // afterwards.
    spProvider->NotifyObserversOnInvalidated();
    EXPECT_EQ(spProvider->GetLeaderboardsCount(), 0);
    Data record;
    EXPECT_FALSE(spProvider->GetLeaderboardStandingsData(0, record));
}

TEST_F(LeaderboardsPromoViewContextPageListDataProviderTest, ARecycledRowForgetsTheCategoryOfItsLastBoard)
{
    m_helper.mapStatuses = {{"cat", 1}};
    ASSERT_TRUE(table().List("[" + Board("a", R"("position": 3, "optInCategory": "cat")") + "," +
                             Board("b", R"("position": 1)") + "]"));
    auto spProvider = Make();
    spProvider->NotifyObserversOnChanged();
    // Board "a" at 0-based position 2 ranks before "b" at 0, so row 0 is the one with status 1 and
    // the category in its tag.
    const Object spItem = spProvider->GetDisplayObject(0, nullptr);
    ASSERT_TRUE(Child(spItem, "3")->GetVisible());
    // Handing the old row back in must return the same object, refilled for "b". Visibility and
    // tag have to be reset as well as the texts, or the button would still carry "cat" under
    // another board's name.
    ASSERT_EQ(spProvider->GetDisplayObject(1, spItem), spItem);
    EXPECT_FALSE(Child(spItem, "3")->GetVisible());
    EXPECT_EQ(ktvpokerlib::dbread::Find(Child(spItem, "3")->GetTag(), "optInCategoryId"), nullptr);
    EXPECT_EQ(TextOf(Child(spItem, "0").get()), "Board b");
}

TEST_F(LeaderboardsPromoViewContextPageListDataProviderTest, InitialisationNeedsTheTableThePrefixAndOneCall)
{
    auto spProvider = std::make_shared<CLeaderboardsPromoViewContextPageListDataProvider>();
    CKtvVariant noPrefix = CViewHarnessModule::DefinitionValue(R"({"contextPage": {"containerDefPrefix": "x"}})");
    // A refused Initialize leaves the provider unchanged enough for a later call to succeed; after
    // a success, the next call is refused.
    EXPECT_FALSE(spProvider->Initialize(-1, &m_definitions, &noPrefix));
    EXPECT_FALSE(spProvider->Initialize(-1, nullptr, &m_configuration));
    EXPECT_TRUE(spProvider->Initialize(-1, &m_definitions, &m_configuration));
    EXPECT_FALSE(spProvider->Initialize(-1, &m_definitions, &m_configuration));
    // With no application database the new provider cannot reach the table. The board listed
    // afterwards goes into the fixture's table, and the provider still reports none.
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    auto spWithoutTable = std::make_shared<CLeaderboardsPromoViewContextPageListDataProvider>();
    EXPECT_FALSE(spWithoutTable->Initialize(-1, &m_definitions, &m_configuration));
    ASSERT_TRUE(table().List("[" + Board("a", "") + "]"));
    spWithoutTable->NotifyObserversOnChanged();
    EXPECT_EQ(spWithoutTable->GetLeaderboardsCount(), 0);
}

class LeaderboardsPromoViewDetailsPageListDataProviderTest : public ktvpokertest::CLeaderboardsViewsFixture {
protected:
    std::shared_ptr<CLeaderboardsPromoViewDetailsPageListDataProvider> Make()
    {
        auto spProvider = std::make_shared<CLeaderboardsPromoViewDetailsPageListDataProvider>();
        EXPECT_TRUE(spProvider->Initialize(&m_definitions, &m_configuration));
        return spProvider;
    }
    // The position is fixed at 2, so the player is at index 1 of whatever list is passed in. The
    // players are pasted in as raw JSON and must be a complete array.
    bool Details(const std::string& strId, int nUpdated, const std::string& strPlayers)
    {
        return table().Apply(R"({"status": "ok", "position": 2, "leaderboard": {"id": ")" + strId +
                                 R"(", "updated": )" + std::to_string(nUpdated) + R"(, "players": )" + strPlayers + "}}",
                             false);
    }
};

TEST_F(LeaderboardsPromoViewDetailsPageListDataProviderTest, StandingRowsShowPositionNameAndPoints)
{
    ASSERT_TRUE(table().List("[" + Board("a", "") + "]"));
    // The second player has no alias and shows the initials instead. The 4000000000 points are
    // beyond a signed 32-bit integer and must come out whole.
    ASSERT_TRUE(Details("a", 1, R"([{"alias": "ann", "initials": "A.", "amount": 40},
                                     {"alias": "", "initials": "B.B.", "amount": 4000000000}])"));
    auto spProvider = Make();
    // Setting the identifier reads the record at once, with no refresh call; the table must
    // therefore be filled before it.
    spProvider->SetLeaderboardId("a");
    ASSERT_EQ(spProvider->GetCount(), 3);
    struct SCase {
        int nIndex;
        const char* pszPosition;
        const char* pszName;
        const char* pszPoints;
    } const cases[] = {{0, "1", "ann", "40"}, {1, "2", "B.B.", "4000000000"}};
    for (const SCase& c : cases) {
        const Object spItem = spProvider->GetDisplayObject(c.nIndex, nullptr);
        ASSERT_TRUE(spItem);
        EXPECT_EQ(TextOf(Child(spItem, "0").get()), c.pszPosition);
        // The name sits one level deeper than the position and the points, hence the pattern with
        // two steps.
        EXPECT_EQ(TextOf(Child(spItem, "1/0").get()), c.pszName);
        EXPECT_EQ(TextOf(Child(spItem, "2").get()), c.pszPoints);
    }
    EXPECT_EQ(spProvider->GetItemViewType(2), 1);
    EXPECT_TRUE(spProvider->GetDisplayObject(2, nullptr));
    EXPECT_FALSE(spProvider->GetDisplayObject(3, nullptr));

    // Portrait takes its own patterns from the same row, without re-reading the table.
    ASSERT_TRUE(Details("a", 2, R"([{"alias": "zed", "amount": 1}])"));
    ASSERT_TRUE(spProvider->NotifyOrientationChanged(1));
    ASSERT_EQ(spProvider->GetCount(), 2) << "no closing row in portrait, and the old copy kept";
    const Object spItem = spProvider->GetDisplayObject(0, nullptr);
    // In portrait the two outer children change roles: child 2 has the position "1" and child 0
    // the points "40", both from ann's old copy.
    EXPECT_EQ(TextOf(Child(spItem, "2").get()), "1");
    EXPECT_EQ(TextOf(Child(spItem, "0").get()), "40");
}

TEST_F(LeaderboardsPromoViewDetailsPageListDataProviderTest, TheIdentifierRulesTheRecord)
{
    ASSERT_TRUE(table().List("[" + Board("a", "") + "," + Board("b", "") + "]"));
    ASSERT_TRUE(Details("a", 1, R"([{"alias": "x"}, {"alias": "y"}])"));
    auto spProvider = Make();
    Data record;
    EXPECT_FALSE(spProvider->GetCurrentLeaderboardRecord(record)) << "no identifier";
    spProvider->SetLeaderboardId("nope");
    EXPECT_FALSE(spProvider->GetCurrentLeaderboardRecord(record)) << "a leaderboard the table does not hold";
    spProvider->SetLeaderboardId("a");
    ASSERT_TRUE(spProvider->GetCurrentLeaderboardRecord(record));
    EXPECT_EQ(record.m_strName, "Board a");
    // The server's position 2 is stored as the 0-based index 1.
    EXPECT_EQ(record.m_iPosition, 1);
    EXPECT_EQ(record.m_vecPlayers.size(), 2u);
    // "b" is in the list but never got a details answer. Its record is still found, with no
    // players, and nothing of "a" may remain in it.
    spProvider->SetLeaderboardId("b");
    ASSERT_TRUE(spProvider->GetCurrentLeaderboardRecord(record));
    EXPECT_EQ(record.m_strId, "b");
    EXPECT_EQ(spProvider->GetCount(), 1) << "only b's closing row: none of a's standings";
    spProvider->SetLeaderboardId("");
    EXPECT_FALSE(spProvider->GetCurrentLeaderboardRecord(record));
    EXPECT_EQ(spProvider->GetCount(), 1) << "an empty list: the closing row alone";
    spProvider->SetLeaderboardId("a");
    // Invalidation drops the record but keeps the identifier, so the next refresh finds "a" again
    // without another SetLeaderboardId.
    spProvider->NotifyObserversOnInvalidated();
    EXPECT_FALSE(spProvider->GetCurrentLeaderboardRecord(record));
    spProvider->NotifyObserversOnChanged();
    EXPECT_TRUE(spProvider->GetCurrentLeaderboardRecord(record)) << "read again from the table";
}

} // namespace
