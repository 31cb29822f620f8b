// The levelled cash games page in the lobby's real container: the tickets tab titled with the cash-game tickets
// of its filter (and the filter's defaults), the play sub-page chosen by the select message while shown or hidden,
// and the high-score subscription held exactly while the page is shown.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "client/lobby/gamesSelector/pages/vortan20Games/CLobbyGameSelectorVortan20PlaySubPage.h"
#include "client/lobby/gamesSelector/pages/vortan20Games/CLobbyGamesSelectorVortan20Page.h"
#include "client/tests/lobby/gamesSelector/pages/support/CGamesPageSuite.h"
#include "client/tests/lobby/gamesSelector/support/CRecordingSubPage.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"

namespace {

using VortanPage = CLobbyGamesSelectorVortan20Page;
// Must equal the id the lobby's handlers listen for: it is posted as a bare number, so a mismatch
// would show only as a page that doesn't move in the select test.
constexpr int SELECT_VORTAN20_GAME = 110303;

// Records the top-score subscriptions by name.
class CSubscriptionsTablesManager : public ktvpokertest::CFakeTablesManager {
public:
    bool SubscribeCashGamesTopScoresUpdate(const TKtvString<char>& strName) override
    {
        // A missing name starts at 0 through the map's operator[], so 1 means held, 0 released or
        // never taken, 2 a doubled subscription and -1 one release too many.
        ++mapBalance[strName.c_str()];
        // Never counted down, so a subscription that was taken and given back still leaves a trace
        // here while its balance reads 0.
        ++nSubscribes;
        return true;
    }
    bool UnsubscribeCashGamesTopScoresUpdate(const TKtvString<char>& strName) override
    {
        --mapBalance[strName.c_str()];
        return true;
    }
    std::map<std::string, int> mapBalance;
    int nSubscribes = 0;
};

// The levelled cash page with a stand-in for the tickets view, which is not part of the client yet.
class CPageWithTicketsView : public CLobbyGamesSelectorVortan20Page {
protected:
    ILobbyGameSelectorSubPage* CreateNewSubPageInstance(const __SSubPageData__& data) override
    {
        // Only the tickets type is replaced; every other type still gets the real page's own
        // sub-page, so the play sub-pages under test are the genuine ones.
        if (data.nPageType == PAGE_TYPE_TICKETS)
            return CreateConfiguredSubPage(std::make_unique<ktvclienttest::CRecordingSubPage>(0), data);
        return CLobbyGamesSelectorVortan20Page::CreateNewSubPageInstance(data);
    }
};

// The play sub-pages borrow the suite's cash play layout.
constexpr const char* PAGES = R"([{"pageType": 2, "menuDynamicTitleLangId": "lobby.tickets"},
    {"pageType": 3, "menuDynamicTitleLangId": "lobby.history"},
    {"pageType": 1, "pageCreationData": {"pageContainerDefPrefix": "defCashPlay"}},
    {"pageType": 1, "pageCreationData": {"pageContainerDefPrefix": "defCashPlay"}}])";

class Vortan20PageTest : public ktvclienttest::CGamesPageSuite {
protected:
    void SetUp() override
    {
        CGamesPageSuite::SetUp();
        m_localizer.Labels({{"lobby.tickets", "Tickets"}});
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // The pointer is handed over as void*, so it is first cast to the interface the asker
            // will read it as. Other ids return false with ppService left as it was.
            if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_tables);
            return true;
        });
    }
    VortanPage* Page() const { return PageAs<VortanPage>(); }
    // Needs an opened page, since Page() is not checked for null. The text is seeded with
    // "untouched" so that a title the page leaves alone can be told from one it writes; the flag
    // is what GetSubPageTitle returned.
    std::pair<std::string, bool> Title(int nPosition) const
    {
        TKtvString<char> str = "untouched";
        const bool bCounted = Page()->GetSubPageTitle(Frame()->GetAvailablePages().at(nPosition), str);
        return {str.c_str(), bCounted};
    }
    // Cash-game tickets as "getcashtickets" lists them: valid or expired, with these restrictions.
    void FeedTickets(const std::vector<std::pair<std::string, bool>>& vecTickets)
    {
        // Ids run from 1 in list order, and the first of each pair is pasted in unquoted as a JSON
        // object. One pair {"{}", true} becomes
        // [1,"T",50,150,4102444800,100,0,10,{},"active",1735689600,0]; with false the expiry is
        // ten seconds before the suite's fixed clock.
        std::string strList;
        for (size_t n = 0; n < vecTickets.size(); ++n) {
            const long long llExpires = vecTickets[n].second ? FAR : NOW - 10;
            strList += (n ? "," : "") + std::string("[") + std::to_string(n + 1) + R"(,"T",50,150,)" +
                       std::to_string(llExpires) + ",100,0,10," + vecTickets[n].first + R"(,"active",1735689600,0])";
        }
        Tables().m_tickets.Update(ktvpokertest::Json((R"({"cgtickets":[)" + strList + "]}").c_str()), false);
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    // Outlives the page: the suite's TearDown drops the container before the fixture's members are
    // destroyed, so a release made by the dying page still finds this manager.
    CSubscriptionsTablesManager m_tables;
};

TEST_F(Vortan20PageTest, TheContainerMakesThePageForItsTypeWithItsPlaySubPages)
{
    Open(VortanPage::VIEW_TYPE, PAGES);
    ASSERT_NE(Page(), nullptr) << "the container's factory for type 5";
    EXPECT_EQ(VortanPage::VIEW_TYPE, CLobbySDIContainer::SDI_CHILD_VIEW_VORTAN20_GAMES);
    // Positions follow PAGES from zero: 0 is tickets, 1 history, 2 and 3 the play sub-pages.
    Visit(2);
    EXPECT_EQ(Frame()->GetCurrentPageIndex(), 2);
    EXPECT_NE(dynamic_cast<CLobbyGameSelectorVortan20PlaySubPage*>(Frame()->GetSubPageInstanceByIndex(2)), nullptr);
}

TEST_F(Vortan20PageTest, TheTicketsTabCountsTheTicketsOfTheFilter)
{
    const struct {
        const char* pszName;
        std::vector<std::pair<std::string, bool>> vecTickets;
        const char* pszTitle;
    } cases[] = {
        {"three matching of five",
         {{R"({"game": "HoldEm", "variant": "vortan"})", true},
          {R"({"variant": "vortan"})", true},
          {"{}", true},
          {R"({"variant": "trad"})", true},
          {R"({"variant": "vortan"})", false}},
         "Tickets (3)"},
        {"none matching", {{R"({"game": "Omaha"})", true}}, "Tickets"},
        {"none at all", {}, "Tickets"},
    };
    // In the five-ticket case the default filter (HoldEm, vortan) accepts the first three, because
    // a restriction that is absent or empty excludes nothing. The fourth fails on its variant and
    // the fifth has expired, which leaves 3. The later cases expect no number, so each feed has to
    // replace the tickets of the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        FeedTickets(c.vecTickets);
        Open(VortanPage::VIEW_TYPE, PAGES);
        // The flag is expected to be true just when the title carries a number; with a count of
        // zero the plain label stays and the flag is false.
        EXPECT_EQ(Title(0), std::make_pair(std::string(c.pszTitle), std::string(c.pszTitle) != "Tickets"));
        EXPECT_EQ(Title(1), std::make_pair(std::string("untouched"), false)) << "not the tickets tab";
        EXPECT_EQ(Title(2), std::make_pair(std::string("untouched"), false));
    }
    // A new ticket announced while the page is shown counts at once.
    FeedTickets({{"{}", true}});
    Open(VortanPage::VIEW_TYPE, PAGES);
    FeedTickets({{"{}", true}, {"{}", true}});
    // Lets the table's announcement reach the page before the title is read; the page was opened
    // with one ticket.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Title(0).first, "Tickets (2)");
}

TEST_F(Vortan20PageTest, TheTicketsFilterHasItsDefaultsAndTheConfigurationsValues)
{
    const struct {
        const char* pszName;
        const char* pszConfiguration;
        int64_t llBuyIn;
        const char* pszGame;
        const char* pszVariant;
        bool bActive;
    } cases[] = {
        {"no filter configured", "", 0, "HoldEm", "vortan", true},
        {"every value", R"(, "ticketsIndicatorFilterValue": {"buyIn": 500, "game": "Omaha", "variant": "v2",
            "active": false})", 500, "Omaha", "v2", false},
        {"some values", R"(, "ticketsIndicatorFilterValue": {"variant": "turbo"})", 0, "HoldEm", "turbo", true},
        {"not a map", R"(, "ticketsIndicatorFilterValue": 7)", 0, "HoldEm", "vortan", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The extra text lands right behind the sub-page list, inside the same "pageSetup" object,
        // which is why each configuration begins with a comma and the empty one adds nothing.
        Open(VortanPage::VIEW_TYPE, std::string(PAGES) + c.pszConfiguration);
        EXPECT_EQ(Page()->GetTicketsFilterBuyIn(), c.llBuyIn);
        EXPECT_EQ(std::string(Page()->GetTicketsFilterGame().c_str()), c.pszGame);
        EXPECT_EQ(std::string(Page()->GetTicketsFilterVariant().c_str()), c.pszVariant);
        EXPECT_EQ(Page()->GetTicketsFilterActive(), c.bActive);
    }
    // The configured buy-in narrows the count: the tickets are for buy-ins 50 to 150.
    FeedTickets({{"{}", true}});
    // 500 lies outside the ticket's 50 to 150 and 100 inside it. The default of 0 leaves the
    // buy-in open: the title test counts tickets of the same range with it.
    Open(VortanPage::VIEW_TYPE, std::string(PAGES) + R"(, "ticketsIndicatorFilterValue": {"buyIn": 500})");
    EXPECT_EQ(Page()->GetCachedTicketsCount(), 0);
    Open(VortanPage::VIEW_TYPE, std::string(PAGES) + R"(, "ticketsIndicatorFilterValue": {"buyIn": 100})");
    EXPECT_EQ(Page()->GetCachedTicketsCount(), 1);
}

TEST_F(Vortan20PageTest, TheSelectMessageOpensTheFirstPlaySubPageUnlessOneIsCurrent)
{
    // Has to come before Open, which creates the page. The suite's TearDown resets the factories,
    // so the replacement does not reach other tests.
    CLobbySDIContainer::RegisterChildViewFactory(VortanPage::VIEW_TYPE,
                                                 [] { return std::make_unique<CPageWithTicketsView>(); });
    Open(VortanPage::VIEW_TYPE, PAGES);
    // The second play sub-page is visited on purpose: staying on 3 can then be told from a jump to
    // the first one at 2.
    Visit(3);
    ASSERT_EQ(Frame()->GetCurrentPageIndex(), 3);
    Broadcast(SELECT_VORTAN20_GAME, R"({"selectGameId": 301})");
    // Runs the page switch's move to its end, so the index read next is the final one and not that
    // of a move under way.
    Settle();
    EXPECT_EQ(Frame()->GetCurrentPageIndex(), 3) << "a play sub-page is current already";
    Visit(0);
    ASSERT_EQ(Frame()->GetCurrentPageIndex(), 0);
    Broadcast(SELECT_VORTAN20_GAME, R"({"selectGameId": 301})");
    Settle();
    EXPECT_EQ(Frame()->GetCurrentPageIndex(), 2) << "the first play sub-page";
    EXPECT_TRUE(Frame()->GetSubPageInstanceByIndex(2)->GetVisible());
    // Hidden, the choice is only remembered for the next showing.
    Visit(0);
    HideByOtherView();
    ASSERT_FALSE(Frame()->GetVisible());
    // An empty payload is enough to choose the play sub-page. The index changes to 2 at once,
    // while the sub-page itself stays invisible until the page is shown again.
    Broadcast(SELECT_VORTAN20_GAME, R"({})");
    EXPECT_EQ(Frame()->GetCurrentPageIndex(), 2);
    EXPECT_FALSE(Frame()->GetSubPageInstanceByIndex(2)->GetVisible());
    BackFromOtherView();
    EXPECT_TRUE(Frame()->GetSubPageInstanceByIndex(2)->GetVisible());
}

TEST_F(Vortan20PageTest, TheHighScoreSubscriptionIsHeldExactlyWhileShown)
{
    const std::string strName = VortanPage::TOP_SCORES_SUBSCRIBER;
    EXPECT_EQ(strName, "CLobbyGamesSelectorVortan20Page");
    Open(VortanPage::VIEW_TYPE, PAGES);
    EXPECT_EQ(m_tables.mapBalance[strName], 1);
    EXPECT_TRUE(Page()->IsTopScoresSubscribed());
    HideByOtherView();
    EXPECT_EQ(m_tables.mapBalance[strName], 0);
    // Repeats the hide on a page already hidden; a second release would bring the balance to -1.
    HideByOtherView();
    EXPECT_EQ(m_tables.mapBalance[strName], 0) << "released only once";
    BackFromOtherView();
    // Likewise for showing: a second subscription would make the balance 2.
    BackFromOtherView();
    EXPECT_EQ(m_tables.mapBalance[strName], 1) << "taken only once";
    // The page is shown at this point, so the release has to come from its destruction, with no
    // hide before it.
    m_spContainer.reset();
    EXPECT_EQ(m_tables.mapBalance[strName], 0) << "the page that goes releases it";
}

TEST_F(Vortan20PageTest, AShowingThatFailsTakesNoSubscription)
{
    // Never created: its showing fails.
    auto upPage = std::make_unique<VortanPage>();
    EXPECT_FALSE(upPage->Show(true));
    EXPECT_FALSE(upPage->IsTopScoresSubscribed());
    EXPECT_FALSE(upPage->Show(false));
    upPage.reset();
    // The balance alone would also be 0 after a subscription taken and released again; this count
    // rules that out.
    EXPECT_EQ(m_tables.nSubscribes, 0);
    EXPECT_EQ(m_tables.mapBalance["CLobbyGamesSelectorVortan20Page"], 0);
}

} // namespace
