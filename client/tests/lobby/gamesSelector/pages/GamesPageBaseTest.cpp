// The four games pages in the real single-view container over the real tickets tables: the tickets tab's title
// with the player's ticket count (cash-game tickets on the cash page, tournament tickets by the first tickets
// record's tags elsewhere), relabelled on the tables' announcements only while the page is shown; configured
// entries whose sub-page cannot be made; the tickets entries making the tickets view; the list of sub-pages rebuilt on
// each page's refresh message.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/lobby/gamesSelector/pages/CLobbyGamesSelectorGamesPageBase.h"
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesPage.h"
#include "client/lobby/gamesSelector/pages/mttGames/CLobbyGamesSelectorMttPage.h"
#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGamesSelectorSngPage.h"
#include "client/lobby/gamesSelector/pages/zentrixGames/CLobbyGamesSelectorZenTrixPage.h"
#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
#include "client/tests/lobby/gamesSelector/pages/support/CGamesPageSuite.h"
#include "framework/base/IDataObserver.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"

namespace {

using Tickets = std::vector<std::pair<std::string, bool>>;

// Counts the change notices that the tab strip would answer by drawing its labels again.
class CTabsObserver : public libzarn::IDataObserver {
public:
    void OnChanged() override { ++nChanged; }
    void OnInvalidated() override {}
    int nChanged = 0;
};

// Tournament tickets of which three the tags ["sng"] (and not "vip") select.
const Tickets TOURNAMENT_TICKETS = {{R"(["sng"])", true},        {R"(["sng"])", true},  {R"(["sng"])", true},
                                    {R"(["sng"])", false},       {R"(["mtt"])", true},  {R"(["mtt"])", true},
                                    {R"(["sng", "vip"])", true}, {R"([])", true}};

// A play entry, two tickets entries of the type (the second with other tags) and a play entry without title.
std::string TicketsPages(int nTicketsType, const char* pszFirstCreation = R"({"ticketsInclusiveTags": ["sng", "vip"],
    "ticketsExclusiveTags": ["vip"]})")
{
    // The tickets type varies because the tournaments page uses 3 where the others use 2. The last
    // entry keeps type 2, so on the tournaments page it has a dynamic title without being a
    // tickets tab.
    const std::string strType = std::to_string(nTicketsType);
    return R"([{"pageType": 1, "menuTitleLangId": "lobby.play"},
        {"pageType": )" + strType + R"(, "menuDynamicTitleLangId": "lobby.tickets", "pageCreationData": )" +
           pszFirstCreation + R"(},
        {"pageType": )" + strType + R"(, "menuDynamicTitleLangId": "lobby.tickets",
         "pageCreationData": {"ticketsInclusiveTags": ["mtt"]}},
        {"pageType": 2, "menuDynamicTitleLangId": "lobby.tickets"}])";
}

// Tests feed the tables, open a page by view type, and then read titles in two ways: Title asks
// the page directly, TabLabel reads what the strip's provider draws.
class GamesPageBaseTest : public ktvclienttest::CGamesPageSuite {
protected:
    void SetUp() override
    {
        CGamesPageSuite::SetUp();
        m_localizer.Labels({{"lobby.play", "Play"}, {"lobby.tickets", "Tickets"}});
    }
    CLobbyGamesSelectorGamesPageBase* Page() const { return PageAs<CLobbyGamesSelectorGamesPageBase>(); }
    // A tab's title as the page fills it when its entry has no static title, and the page's answer.
    std::pair<std::string, bool> Title(int nPosition) const
    {
        // The marker shows whether the page wrote anything. "untouched" with false means no
        // tickets tab, "Tickets" with false a tickets tab with nothing to count, and "Tickets (3)"
        // with true a counted one.
        TKtvString<char> str = "untouched";
        const bool bCounted = Page()->GetSubPageTitle(Frame()->GetAvailablePages().at(nPosition), str);
        return {std::string(str.c_str()), bCounted};
    }
    // The label of the tab the strip's provider draws, into the given tab view when there is one.
    std::string TabLabel(int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& spRecycled = nullptr)
    {
        // Kept in a member so that the tab outlives the call and a test can hand it back as the
        // recycled view.
        m_spTab = Frame()->GetPagerDataProvider()->GetDisplayObject(nPosition, spRecycled);
        std::shared_ptr<libzarn::IDisplayObject> spText =
            m_spTab ? libzarn::CDisplayObject::GetChildByIndexPattern(m_spTab.get(), "0") : nullptr;
        auto* pText = spText ? static_cast<libzarn::ITextField*>(
                                   spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                             : nullptr;
        // A tab without a text child gives "no label", which cannot be mistaken for an empty
        // title.
        return pText ? std::string(pText->GetText()) : "no label";
    }

    // Adds up the instances in the pools of all page types, so 0 means that no sub-page has been
    // made yet.
    size_t Instances() const
    {
        size_t nCount = 0;
        for (const auto& [nType, pool] : Frame()->GetSubPagePools())
            nCount += pool.vecInstances.size();
        return nCount;
    }

    std::shared_ptr<libzarn::IDisplayObject> m_spTab;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
};

// With the default tags, three of the eight tournament tickets count: the valid ones tagged only
// sng. The fourth sng ticket has its flag off, the one that is also vip is excluded, and the mtt
// and untagged ones do not match. The second entry's mtt tag would give 2, so a 3 on both tabs
// shows whose tags are used.
TEST_F(GamesPageBaseTest, TheTicketsTabShowsTheCountOfThePlayersTickets)
{
    struct SCase {
        const char* pszName;
        int nViewType;
        int nTicketsType;
        int nCashValid;
        int nCashExpired;
        bool bTournamentTickets;
        // Null selects the default tags of TicketsPages; "{}" stands for an entry with no tags at
        // all.
        const char* pszFirstCreation;
        const char* pszTitle;
    } const cases[] = {
        {"cash page, ten valid tickets and two expired", 2, 2, 10, 2, true, "{}", "Tickets (10)"},
        {"cash page, no cash-game tickets", 2, 2, 0, 3, true, "{}", "Tickets"},
        {"sit-and-go page, by the first tickets entry's tags", 3, 2, 10, 0, true, nullptr, "Tickets (3)"},
        {"multiplier page, by the first tickets entry's tags", 1, 2, 0, 0, true, nullptr, "Tickets (3)"},
        {"tournaments page, tickets are type 3", 4, 3, 0, 0, true, nullptr, "Tickets (3)"},
        {"sit-and-go page without the tournament tickets table", 3, 2, 0, 0, false, nullptr, "Tickets"},
        {"sit-and-go page, a first tickets entry without tags", 3, 2, 0, 0, true, "{}", "Tickets"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Both tables are fed afresh for each case, before the page opens and counts. The ten
        // cash-game tickets of the sit-and-go case must leave its count at 3.
        Tables().bTournamentTickets = c.bTournamentTickets;
        FeedCashTickets(c.nCashValid, c.nCashExpired);
        FeedTournamentTickets(TOURNAMENT_TICKETS);
        Open(c.nViewType, c.pszFirstCreation ? TicketsPages(c.nTicketsType, c.pszFirstCreation)
                                             : TicketsPages(c.nTicketsType));
        ASSERT_NE(Page(), nullptr);
        // A count of zero gives the plain title and the answer false, so one expected string
        // settles both.
        const bool bCounted = std::string(c.pszTitle) != "Tickets";
        EXPECT_EQ(TabLabel(0), "Play") << "a static title";
        EXPECT_EQ(Title(0), std::make_pair(std::string("untouched"), false)) << "not a tickets tab";
        EXPECT_EQ(Title(1), std::make_pair(std::string(c.pszTitle), bCounted));
        EXPECT_EQ(Title(2), std::make_pair(std::string(c.pszTitle), bCounted)) << "the first entry's tags count";
        EXPECT_EQ(TabLabel(1), c.pszTitle);
        EXPECT_EQ(TabLabel(2), c.pszTitle);
        // When the tickets type is 2, the last entry is itself a tickets tab and this check would
        // not apply.
        if (c.nTicketsType != 2) {
            EXPECT_EQ(Title(3), std::make_pair(std::string("untouched"), false)) << "type 2 is no tickets tab here";
        }
    }
}

TEST_F(GamesPageBaseTest, TheTicketsTablesAnnouncementRelabelsTheTabOnlyWhileThePageIsShown)
{
    struct SCase {
        const char* pszName;
        int nViewType;
        bool bCash;
    } const cases[] = {
        {"cash page, cash-game tickets", 2, true},
        {"sit-and-go page, tournament tickets", 3, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Starting from empty tables makes the plain title the baseline and clears what the case
        // before left behind.
        FeedCashTickets(0, 0);
        FeedTournamentTickets({});
        Open(c.nViewType, TicketsPages(2));
        ASSERT_EQ(Title(1).first, "Tickets");
        auto spObserver = std::make_shared<CTabsObserver>();
        // Registered anew after each Open, with the provider of the page just opened.
        Frame()->GetPagerDataProvider()->RegisterDataSetObserver(spObserver);
        // Feeds only the table that the case is about, then pumps so that the announcement is
        // delivered. The sng tag matches the first entry's default tags, so feeding 4 tickets
        // counts as 4.
        auto feed = [&](int nCount) {
            if (c.bCash)
                FeedCashTickets(nCount, 0);
            else
                FeedTournamentTickets(Tickets(static_cast<size_t>(nCount), {R"(["sng"])", true}));
            ASSERT_TRUE(m_upHarness->Pump());
        };
        HideByOtherView();
        ASSERT_FALSE(Frame()->GetVisible());
        // While the page is hidden, the table changes but the cached count stays 0 and the strip
        // hears nothing; the showing below then counts again and reaches 4.
        feed(4);
        EXPECT_EQ(Page()->GetCachedTicketsCount(), 0) << "hidden";
        EXPECT_EQ(spObserver->nChanged, 0);
        BackFromOtherView();
        EXPECT_EQ(Title(1).first, "Tickets (4)") << "counted again at the showing";
        // The showing may have notified the strip as well, so the counter starts over before the
        // next feed.
        spObserver->nChanged = 0;
        feed(6);
        EXPECT_EQ(Title(1).first, "Tickets (6)");
        EXPECT_EQ(TabLabel(1), "Tickets (6)");
        EXPECT_GE(spObserver->nChanged, 1) << "the strip redraws its labels";
        // Down to none, the tab drawn again reads the plain title.
        const std::shared_ptr<libzarn::IDisplayObject> spTab = m_spTab;
        feed(0);
        // The tab handed back still reads "Tickets (6)", so the plain title must overwrite the old
        // text and not merely be left unset.
        EXPECT_EQ(TabLabel(1, spTab), "Tickets");
        EXPECT_EQ(m_spTab, spTab) << "the same tab view";
        // The same id from an object on the stage is not the table's announcement (the tickets fed unannounced).
        Tables().m_tickets.SetBroadcastUpdateMessageId(0);
        Tables().m_tournamentTickets.SetBroadcastUpdateMessageId(0);
        // Two tickets are now in the table while the page still holds 0. If the message posted
        // below led to a recount, the cached count would become 2.
        feed(2);
        spObserver->nChanged = 0;
        m_upHarness->Post("sdi", c.bCash ? CASH_TICKETS_UPDATED : TOURNAMENT_TICKETS_UPDATED);
        ASSERT_TRUE(m_upHarness->Pump());
        EXPECT_EQ(Page()->GetCachedTicketsCount(), 0);
        EXPECT_EQ(spObserver->nChanged, 0);
        // The tables serve the next case too, and its feeds depend on the announcements.
        Tables().m_tickets.SetBroadcastUpdateMessageId(CASH_TICKETS_UPDATED);
        Tables().m_tournamentTickets.SetBroadcastUpdateMessageId(TOURNAMENT_TICKETS_UPDATED);
    }
}

TEST_F(GamesPageBaseTest, EntriesWhoseSubPageCannotBeMadeShowEmptyPages)
{
    // Only the multiplier, cash and sit-and-go play sub-pages can be made: the others are not part of the client yet.
    const std::string strPages = std::string(R"([{"pageType": 2, "menuDynamicTitleLangId": "lobby.tickets"},
        {"pageType": 3}, {"pageType": 1, "pageCreationData": )") + CASH_PLAY_CREATION + R"(}])";
    // The tabs come from the configured entries and not from the sub-pages, so the strip counts 3
    // while no instance exists and the page switch reports -1.
    for (int nViewType : {1, 2, 3, 4}) {
        SCOPED_TRACE(nViewType);
        Open(nViewType, strPages);
        const bool bClass = (nViewType == 1 && PageAs<CLobbyGamesSelectorZenTrixPage>()) ||
                            (nViewType == 2 && PageAs<CLobbyGamesSelectorCashGamesPage>()) ||
                            (nViewType == 3 && PageAs<CLobbyGamesSelectorSngPage>()) ||
                            (nViewType == 4 && PageAs<CLobbyGamesSelectorMttPage>());
        EXPECT_TRUE(bClass) << "the container's factory for the type";
        EXPECT_TRUE(Frame()->GetVisible());
        EXPECT_EQ(Frame()->GetPagerDataProvider()->GetCount(), 3);
        EXPECT_EQ(Instances(), 0u) << "the tickets tab opened empty";
        ASSERT_NE(Switch(), nullptr);
        EXPECT_EQ(Switch()->GetSelectedPageIndex(), -1);
        // Tab 1 is empty on all four pages. Tab 2 holds the play entry, the first one that can
        // yield a sub-page, and only on view types 1, 2 and 3.
        Visit(1);
        Visit(2);
        const bool bPlay = nViewType == 1 || nViewType == 2 || nViewType == 3;
        EXPECT_EQ(Frame()->GetCurrentPageIndex(), bPlay ? 2 : -1);
        ILobbyGameSelectorSubPage* pPlay = Frame()->GetSubPageInstanceByIndex(2);
        EXPECT_EQ(pPlay != nullptr, bPlay);
        // The expectation above does not end the test when it fails, so the pointer is checked
        // again before use.
        if (bPlay && pPlay) {
            EXPECT_TRUE(pPlay->GetVisible());
        }
        // Going back to an empty tab leaves the current index where it was: 2 with a play page, -1
        // without.
        Visit(0);
        EXPECT_EQ(Frame()->GetCurrentPageIndex(), bPlay ? 2 : -1) << "no page to move to";
    }
}

// Each games page makes the tickets view for its tickets entries (the tournaments page's tickets type is 3).
TEST_F(GamesPageBaseTest, TheTicketsEntriesMakeTheTicketsView)
{
    for (const auto& [nViewType, nTicketsType] : std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 2}, {4, 3}}) {
        SCOPED_TRACE(nViewType);
        Open(nViewType, R"([{"pageType": 1, "menuTitleLangId": "lobby.play"}, {"pageType": )" +
                            std::to_string(nTicketsType) + R"(, "menuDynamicTitleLangId": "lobby.tickets",
            "pageCreationData": {"pagesSetupDataSectionId": "ticketsSetup", "pageContainerDefPrefix": "tv"}}])");
        // The sub-page is made by visiting its tab, so the visit comes before the lookup. The cast
        // gives null for a missing sub-page as well as for another class, and one check covers
        // both.
        Visit(1);
        EXPECT_NE(dynamic_cast<CTalvekLobbySDITicketsView*>(Frame()->GetSubPageInstanceByIndex(1)), nullptr);
    }
}

TEST_F(GamesPageBaseTest, ThePagesRebuildTheirListOnTheirRefreshMessage)
{
    // The second entry passes its filter only while extraPageOn exists and is true, so the flag
    // switches the list between two pages and one.
    const std::string strPages = R"([{"pageType": 1}, {"pageType": 1, "availabilityFilter": [
        {"storageType": 2, "storageKey": "extraPageOn", "compareResult": true, "keyMustExists": true}]}])";
    // An id that is not the page's refresh message leaves the old list of 2 in place even though
    // the flag has changed; 109033 rebuilds the tournaments and multiplier pages but not the cash
    // and sit-and-go ones.
    struct SCase {
        const char* pszName;
        int nViewType;
        int nMessageId;
        size_t nPagesAfter;
    } const cases[] = {
        {"cash page, valid-user start-up finished", 2, 109031, 1},
        {"cash page, daily specials", 2, 109033, 2},
        {"tournaments page, daily specials", 4, 109033, 1},
        {"multiplier page, daily specials", 1, 109033, 1},
        {"sit-and-go page, daily specials", 3, 109033, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Switched on again for each case, because the case before left it off.
        Tables().m_config.AddCustomParameter("extraPageOn", CKtvVariant(true));
        Open(c.nViewType, strPages);
        ASSERT_EQ(Frame()->GetAvailablePages().size(), 2u);
        // Changing the flag alone rebuilds nothing; the broadcast that follows is what can make
        // the page filter its entries again.
        Tables().m_config.AddCustomParameter("extraPageOn", CKtvVariant(false));
        Broadcast(c.nMessageId);
        EXPECT_EQ(Frame()->GetAvailablePages().size(), c.nPagesAfter);
        // The strip's provider must follow the list, or tabs and pages would no longer match by
        // index.
        EXPECT_EQ(Frame()->GetPagerDataProvider()->GetCount(), static_cast<int>(c.nPagesAfter));
    }
}

} // namespace
