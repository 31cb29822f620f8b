// One leaderboard's details page hosted directly on a container, over the real table: the player's own standing,
// the end time, the title, the opt-in button and its click, the answer's rebuild, the table refresh, and the
// details subscription that follows the shown leaderboard.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/IListView.h"
#include "pokerlib/tests/ui/promotions/leaderboards/support/CLeaderboardsViewsFixture.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewDetailsPage.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewDetailsPageListDataProvider.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using ktvpokerlib::CLeaderboardsPromoViewDetailsPage;
using ktvpokertest::Board;

namespace {

// The tests fill the table first (List, then Details), build a page with MakePage, and read what
// it shows through suffixes of its object identifiers. m_upPage holds one page at a time, so page
// state never carries over from one MakePage to the next.
class LeaderboardsPromoViewDetailsPageTest : public ktvpokertest::CLeaderboardsViewsFixture {
protected:
    // The identifier is set while the page is still hidden, so nothing is subscribed until the
    // test calls Show(true). A failed Create is only recorded by EXPECT_TRUE and the test goes on
    // with that page.
    CLeaderboardsPromoViewDetailsPage& MakePage(const char* pszId)
    {
        m_upPage = std::make_unique<CLeaderboardsPromoViewDetailsPage>();
        EXPECT_TRUE(m_upPage->Create(m_spContainer, &m_definitions, &m_configuration));
        m_upPage->SetLeaderboardId(pszId);
        return *m_upPage;
    }
    // Builds one details answer around the players, which are pasted in as raw JSON and so must be
    // a complete array. Details("a", 1, 2, "[]") gives position 2 and a leaderboard with id "a",
    // updated 1 and no players. The position is the server's, counted from 1, with 0 for a player
    // who has none. Callers raise nUpdated with each further answer for the same leaderboard.
    bool Details(const std::string& strId, int nUpdated, int nPosition, const std::string& strPlayers)
    {
        return table().Apply(R"({"status": "ok", "position": )" + std::to_string(nPosition) +
                                 R"(, "leaderboard": {"id": ")" + strId + R"(", "updated": )" +
                                 std::to_string(nUpdated) + R"(, "players": )" + strPlayers + "}}",
                             false);
    }
    // Object("List") looks up "lbdList" below the page's own container. The joined string is a
    // temporary that lives until the end of the full expression, so its c_str() is valid for the
    // whole call to Below.
    std::shared_ptr<libzarn::IDisplayObject> Object(const char* pszSuffix)
    {
        return Below(m_upPage->GetPageContainerDisplayObject(), (std::string("lbd") + pszSuffix).c_str());
    }
    std::string Text(const char* pszSuffix) { return TextOf(Object(pszSuffix).get()); }
    // An object that does not exist counts as hidden, so a false result does not tell the two
    // cases apart.
    bool Visible(const char* pszSuffix) { return Object(pszSuffix) && Object(pszSuffix)->GetVisible(); }
    // The page's list must exist, as it is used without a check. Whether it has a provider tells
    // the tests if the standings are offered or held back behind the opt-in.
    bool ListHasProvider()
    {
        auto* pList = static_cast<libzarn::IListView*>(Object("List")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW));
        return pList && pList->GetDataProvider();
    }
    // Calls the page directly under the stage lock, with an empty payload, and returns the page's
    // own result: in these tests 0 for a click it takes, and -1 otherwise.
    int Deliver(libzarn::IDisplayObject* pTarget, int nId)
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return m_upPage->OnMessage(pTarget, nId, CKtvVariant());
    }
    // The page was created on the fixture's container with pointers to its definitions and
    // configuration, so it has to go before the base class takes its part down. Left to the
    // member's destructor, it would go only after TearDown.
    void TearDown() override
    {
        m_upPage.reset();
        CLeaderboardsViewsFixture::TearDown();
    }

    std::unique_ptr<CLeaderboardsPromoViewDetailsPage> m_upPage;
};

TEST_F(LeaderboardsPromoViewDetailsPageTest, ThePlayersOwnStandingShowsOnlyWhenItIsInThePublishedList)
{
    // Position 2 of two players is index 1, the entry with an empty alias, so the initials "M.E."
    // stand in for the name; its 3000000000 points do not fit a signed 32-bit integer. Position 1
    // of an empty list and position 3 of a single player lie past the end, and 0 means no
    // position, so these three hide the container.
    struct SCase {
        int nServerPosition;
        const char* pszPlayers;
        bool bShown;
        const char* pszPosition;
        const char* pszName;
        const char* pszPoints;
    } const cases[] = {
        {2, R"([{"alias": "ann", "amount": 9}, {"alias": "", "initials": "M.E.", "amount": 3000000000}])", true, "2",
         "M.E.", "3000000000"},
        {1, R"([{"alias": "ann", "amount": 9}])", true, "1", "ann", "9"},
        {1, "[]", false, "", "", ""},
        {3, R"([{"alias": "ann"}])", false, "", "", ""},
        {0, R"([{"alias": "ann"}])", false, "", "", ""},
    };
    int nUpdated = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nServerPosition);
        ASSERT_TRUE(table().List("[" + Board("a", R"("end": 0)") + "]"));
        // The counter runs from 1 to 5 over the cases, so each answer for "a" carries a higher
        // "updated" than the one before it.
        ASSERT_TRUE(Details("a", ++nUpdated, c.nServerPosition, c.pszPlayers));
        MakePage("a").Show(true);
        EXPECT_EQ(Visible("UserPositionContainer"), c.bShown);
        if (c.bShown) {
            EXPECT_EQ(Text("TextUserPosition"), c.pszPosition);
            EXPECT_EQ(Text("TextUserName"), c.pszName);
            EXPECT_EQ(Text("TextUserPoints"), c.pszPoints);
        }
        EXPECT_EQ(Text("TextName"), "Board a");
        EXPECT_FALSE(Visible("ContainerExpiredData")) << "an end time of 0";
        EXPECT_TRUE(ListHasProvider());
        EXPECT_FALSE(Visible("ButtonOptIn"));
        m_upPage.reset();
    }
}

TEST_F(LeaderboardsPromoViewDetailsPageTest, TheEndTimeIsShownInThePlayersZone)
{
    ASSERT_TRUE(table().List("[" + Board("a", R"("end": 1800003600)") + "]"));
    ASSERT_TRUE(Details("a", 1, 1, R"([{"alias": "ann"}])"));
    MakePage("a").Show(true);
    EXPECT_TRUE(Visible("ContainerExpiredData"));
    // The expected text comes from the same formatter with the same arguments, so the test does
    // not depend on the time zone of the machine it runs on.
    EXPECT_EQ(Text("TextExpiredValue"),
              std::string(ktvpokerlib::CDateTimeUtil::FormatTimestamp(1800003600, "%Y-%m-%d  %H:%M", true, true, false).c_str()));
    // The format puts two spaces between date and time, and both must survive into the shown text.
    EXPECT_NE(Text("TextExpiredValue").find("  "), std::string::npos);
}

TEST_F(LeaderboardsPromoViewDetailsPageTest, AnOptInIsSentOnceAndTheAnswerBringsTheStandingsBack)
{
    // Board "a" names no category itself, so the page has to take "weekly" from the helper's
    // suggestions before it can find status 1, the one that asks for an opt-in.
    m_helper.mapSuggested = {{"a", "weekly"}};
    m_helper.mapStatuses = {{"weekly", 1}};
    ASSERT_TRUE(table().List("[" + Board("a", R"("end": 1800003600)") + "]"));
    ASSERT_TRUE(Details("a", 1, 1, R"([{"alias": "ann", "amount": 5}])"));
    CLeaderboardsPromoViewDetailsPage& page = MakePage("a");
    page.Show(true);
    EXPECT_TRUE(page.IsOptInNeeded()) << "the suggested category's status 1";
    EXPECT_TRUE(Visible("ButtonOptIn"));
    // The missing provider keeps the standings out of the list until the player has opted in,
    // although the table already holds them.
    EXPECT_FALSE(ListHasProvider());
    EXPECT_TRUE(Visible("UserPositionContainer"));
    EXPECT_EQ(Text("TextUserPosition"), "") << "texts are not touched while the opt-in is needed";
    EXPECT_EQ(Text("TextExpiredValue"), "");

    EXPECT_EQ(Deliver(Object("ButtonOptIn").get(), libzarn::ZRM_LCLICK_END), 0);
    EXPECT_FALSE(Visible("ButtonOptIn"));
    // The first click hid the button, and a click on the hidden button is no longer taken. This
    // keeps a quick second press from sending another opt-in.
    EXPECT_EQ(Deliver(Object("ButtonOptIn").get(), libzarn::ZRM_LCLICK_END), -1);
    EXPECT_EQ(Deliver(Object("TextName").get(), libzarn::ZRM_LCLICK_END), -1);
    // Three clicks were delivered, two on the button and one on the title, and a single opt-in was
    // recorded.
    EXPECT_EQ(m_helper.vecOptIns, (std::vector<std::string>{"weekly+"}));

    m_helper.mapStatuses = {{"weekly", 0}};
    // The helper's new status alone does not change the page; this message makes it ask again and
    // rebuild. The result is -1 even though the page acts on it, so -1 does not mean that nothing
    // happened.
    EXPECT_EQ(Deliver(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED), -1);
    EXPECT_FALSE(page.IsOptInNeeded());
    EXPECT_FALSE(Visible("ButtonOptIn"));
    EXPECT_TRUE(ListHasProvider());
    EXPECT_EQ(Text("TextUserName"), "ann");
    EXPECT_TRUE(Visible("ContainerExpiredData"));
}

TEST_F(LeaderboardsPromoViewDetailsPageTest, WithoutTheHelperNoOptInIsAsked)
{
    // The board names the category "cat", but without a helper there is no status to look up, so
    // the page shows the standings at once.
    m_bHelperOffered = false;
    ASSERT_TRUE(table().List("[" + Board("a", R"("optInCategory": "cat")") + "]"));
    ASSERT_TRUE(Details("a", 1, 1, R"([{"alias": "ann"}])"));
    CLeaderboardsPromoViewDetailsPage& page = MakePage("a");
    page.Show(true);
    EXPECT_FALSE(page.IsOptInNeeded());
    EXPECT_FALSE(Visible("ButtonOptIn"));
    EXPECT_TRUE(ListHasProvider());
}

TEST_F(LeaderboardsPromoViewDetailsPageTest, ATableRefreshAndADisconnectionReachTheStandings)
{
    ASSERT_TRUE(table().List("[" + Board("a", "") + "]"));
    ASSERT_TRUE(Details("a", 1, 0, R"([{"alias": "ann"}])"));
    CLeaderboardsPromoViewDetailsPage& page = MakePage("a");
    page.Show(true);
    EXPECT_FALSE(Visible("UserPositionContainer"));
    // The table changes under a page that is already showing. Position 2 is now index 1, "me", but
    // the checks follow only after the standing-updated message has made the page read the table
    // again.
    ASSERT_TRUE(Details("a", 2, 2, R"([{"alias": "ann"}, {"alias": "me", "amount": 12}])"));
    EXPECT_EQ(Deliver(nullptr, ktvpokerlib::IKtvPokerDBLeaderboardsTable::ZRM_KTVPOKERLIB_LEADERBOARD_STANDING_UPDATED), -1);
    EXPECT_TRUE(Visible("UserPositionContainer"));
    EXPECT_EQ(Text("TextUserName"), "me");
    // Two players and the closing row.
    EXPECT_EQ(page.GetDataProvider()->GetCount(), 3);
    page.Show(false);
    // The disconnection is handled while the page is hidden, so old standings cannot reappear at
    // the next Show.
    EXPECT_EQ(Deliver(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED), -1);
    EXPECT_EQ(page.GetDataProvider()->GetCount(), 1) << "dropped while hidden: only the closing row";
}

TEST_F(LeaderboardsPromoViewDetailsPageTest, TheSubscriptionFollowsTheShownLeaderboard)
{
    ASSERT_TRUE(table().List("[" + Board("a", "") + "," + Board("b", "") + "]"));
    ASSERT_TRUE(Details("b", 1, 1, R"([{"alias": "bee"}])"));
    CLeaderboardsPromoViewDetailsPage& page = MakePage("a");
    EXPECT_TRUE(table().Open().empty()) << "nothing is polled for a hidden page";
    page.Show(true);
    EXPECT_EQ(table().Subscriptions("a"), 1);
    // A new identifier on a shown page moves the subscription from "a" to "b" and refills the
    // texts, with no further Show needed.
    page.SetLeaderboardId("b");
    EXPECT_EQ(table().Subscriptions("a"), 0) << "the old leaderboard is no longer polled";
    EXPECT_EQ(table().Subscriptions("b"), 1);
    EXPECT_EQ(Text("TextName"), "Board b");
    EXPECT_EQ(Text("TextUserName"), "bee");
    page.Show(false);
    EXPECT_TRUE(table().Open().empty());
    page.SetLeaderboardId("a");
    EXPECT_TRUE(table().Open().empty()) << "a hidden page subscribes nothing";
    // Opens a subscription again, so that the next check proves the page's destructor ends it
    // without a Show(false) first.
    page.Show(true);
    m_upPage.reset();
    EXPECT_TRUE(table().Open().empty()) << "a page that goes ends its subscription";
}

TEST_F(LeaderboardsPromoViewDetailsPageTest, CreateNeedsTheDetailsPrefixAndAContainerWithId)
{
    // A local page is used because MakePage expects Create to succeed, and here the refusals
    // matter.
    CLeaderboardsPromoViewDetailsPage page;
    CKtvVariant withoutPrefix = ktvpokertest::CViewHarnessModule::DefinitionValue(R"({"detailsPage": {"listItemDefPrefix": "lbStanding"}})");
    EXPECT_FALSE(page.Create(m_spContainer, &m_definitions, &withoutPrefix));
    EXPECT_FALSE(page.Create(nullptr, &m_definitions, &m_configuration));
    EXPECT_FALSE(page.Create(m_spContainer, nullptr, &m_configuration));
    // The three refused calls leave the page fit for a proper Create. Once that has succeeded, a
    // further call is refused even with the same arguments.
    EXPECT_TRUE(page.Create(m_spContainer, &m_definitions, &m_configuration));
    EXPECT_FALSE(page.Create(m_spContainer, &m_definitions, &m_configuration));
    page.Show(true);
    EXPECT_TRUE(page.GetVisible());
    EXPECT_TRUE(table().Open().empty()) << "no leaderboard: nothing to poll";
}

} // namespace
