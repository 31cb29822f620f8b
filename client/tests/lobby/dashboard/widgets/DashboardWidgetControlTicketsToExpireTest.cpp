// The two tickets-to-expire tiles over their provider and the real tickets tables: the ticket's texts, the flops
// left, the layout shown only with a ticket, the touchability and the click that opens the ticket's details.

#include <gtest/gtest.h>

#include <string>

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlCashGamesTicketsToExpire.h"
#include "client/lobby/dashboard/widgets/CDashboardWidgetControlTournamentTicketsToExpire.h"
#include "client/services/dashboard/providers/CDashboardWidgetProviderTicketsToExpire.h"
#include "client/tests/lobby/dashboard/widgets/support/CDashboardWidgetSuite.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/PokerLibMessageIds.h"

using namespace ktvclienttest::dashboard;

namespace {

// Checks the cash-game and tournament ticket tiles on one shared page and one provider class, told
// apart by the provider's keys. A test first fills a tickets table, then Widget creates provider
// and tile, and the page's texts, visibility and posted click are read back. Later table changes
// reach the tile in two steps, through the provider's message and then the data report. The page
// makes tktTextExpires a group instead of a text on purpose, to see that the tile copes with it.
constexpr const char* TICKET_PAGE = R"({"tktLandscape": {"type": "framelayout", "id": "tkt", "width": 400, "height": 300,
    "children": [{"type": "framelayout", "id": "tktContainerTicketLayout", "width": 400, "height": 300, "children": [
        {"type": "text", "id": "tktTextName", "width": 200, "height": 30, "text": "-"},
        {"type": "text", "id": "tktTextAmount", "width": 200, "height": 30, "text": "-"},
        {"type": "text", "id": "tktTextExpiresLabel", "width": 200, "height": 30, "text": "-"},
        {"type": "framelayout", "id": "tktTextExpires", "width": 200, "height": 30},
        {"type": "text", "id": "tktTextFlopsLeft", "width": 200, "height": 30, "text": "-"}]}]}})";

// Serves both tiles: the alias further down gives the tournament tests a suite name of their own
// on the same fixture.
class DashboardWidgetControlCashGamesTicketsToExpireTest : public CDashboardWidgetSuite {
protected:
    void SetUp() override
    {
        CDashboardWidgetSuite::SetUp();
        libzarn::CLangLocalizer* pLocalizer =
            libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        ASSERT_TRUE(pLocalizer && pLocalizer->LoadBuffer(
                                      R"({"myProfile": {"ticketOverlay": {"flopsLeftWithNumber": "{0} flops left"}}})",
                                      "en_TEST", true));
    }
    // The caller names the tile's type, since no argument reveals it. strProviderKeys is pasted
    // behind hoursToExpire and so must begin with a comma. The limit is two hours, and the tests'
    // tickets expire one hour after the fixed clock, which keeps them inside it.
    template <typename TControl>
    TControl* Widget(const std::string& strProviderKeys, int nClickId = CLICK_ID)
    {
        if (!Provide<CDashboardWidgetProviderTicketsToExpire>(
                R"({"widgetType": 3, "tileArea": 1, "hoursToExpire": 2)" + strProviderKeys +
                R"(, "widgetControlData": {"pageContainerDefPrefix": "tkt", "clickMessageId": )" +
                std::to_string(nClickId) + "}}"))
            return nullptr;
        auto* pControl = Create<TControl>(TICKET_PAGE);
        if (pControl)
            pControl->Show(true);
        return pControl;
    }
    // The outer brackets make a list of one ticket. The amount the tile shows is the 1250 behind
    // the expiry, read as €12.50, and the played and granted flops follow it in that order.
    static std::string CashTicket(int nId, int nPlayed, int nGranted)
    {
        return "[[" + std::to_string(nId) + R"(,"Weekend cash",100,1000,)" + std::to_string(SUNDAY_NOON + HOUR) +
               ",1250," + std::to_string(nPlayed) + "," + std::to_string(nGranted) + R"(,{},"active",1700000000,0]])";
    }
};

TEST_F(DashboardWidgetControlCashGamesTicketsToExpireTest, TheTicketsTextsAndTheFlopsLeft)
{
    // Flops left are granted less played: 10 - 4 = 6. At 0 or below, as with 12 played of 10, the
    // text is hidden and never written, so it keeps its placeholder.
    struct SCase {
        int nPlayed, nGranted;
        bool bFlopsVisible;
        const char* pszFlops;
    } const cases[] = {
        {4, 10, true, "6 flops left"},
        {10, 10, false, "-"},
        {12, 10, false, "-"},
    };
    for (const SCase& test : cases) {
        CashTickets(CashTicket(7, test.nPlayed, test.nGranted));
        ASSERT_TRUE(Widget<CDashboardWidgetControlCashGamesTicketsToExpire>(R"(, "cashGamesTickets": true)"));
        EXPECT_EQ(Text("tktTextName"), "Weekend cash");
        EXPECT_EQ(Text("tktTextAmount"), "€12.50");
        // This suite loads no wording for the label, so the check is just that the placeholder was
        // replaced.
        EXPECT_NE(Text("tktTextExpiresLabel"), "-");
        EXPECT_EQ(Text("tktTextExpires"), "<missing>") << "an object of another kind is skipped";
        EXPECT_EQ(Visible("tktTextFlopsLeft"), test.bFlopsVisible) << test.nPlayed;
        EXPECT_EQ(Text("tktTextFlopsLeft"), test.pszFlops) << test.nPlayed;
        EXPECT_TRUE(Visible("tktContainerTicketLayout"));
        const auto vecPosted = Click("tkt");
        ASSERT_EQ(vecPosted.size(), 1u);
        // The payload carries the ticket's own id, the 7 given to CashTicket.
        EXPECT_EQ(ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::Find(vecPosted[0].payload, "showTicketDetails")), 7u);
        // Each pass puts the same page on the stage again. The tile goes first, while its objects
        // still exist, and then the old root is removed under the stage's lock, so that the next
        // pass's lookups by id can't meet the previous page.
        m_upControl.reset();
        m_upHarness->Stage()->Lock();
        Object("tkt")->RemoveFromParent(false);
        m_upHarness->Stage()->Unlock();
    }
}

TEST_F(DashboardWidgetControlCashGamesTicketsToExpireTest, WithoutATicketTheLayoutHidesAndTheClickNamesNone)
{
    CashTickets("[]");
    ASSERT_TRUE(Widget<CDashboardWidgetControlCashGamesTicketsToExpire>(R"(, "cashGamesTickets": true)"));
    EXPECT_FALSE(Visible("tktContainerTicketLayout"));
    EXPECT_TRUE(Object("tkt")->GetTouchable()) << "the cash tile leaves its touchability to the base";
    // The click is still posted without a ticket. Its payload is an empty-handed map rather than
    // no value, so a receiver can look for showTicketDetails and find it absent.
    const auto vecPosted = Click("tkt");
    ASSERT_EQ(vecPosted.size(), 1u);
    EXPECT_EQ(vecPosted[0].payload.GetType(), CKtvVariant::Type::MAP);
    EXPECT_FALSE(vecPosted[0].payload.KeyExists("showTicketDetails"));
}

using DashboardWidgetControlTournamentTicketsToExpireTest = DashboardWidgetControlCashGamesTicketsToExpireTest;

TEST_F(DashboardWidgetControlTournamentTicketsToExpireTest, TouchableOnlyWithATicketAndRefreshedOnItsReport)
{
    // Starting without a ticket makes the later checks meaningful: the same tile must change from
    // hidden and untouchable to visible and touchable.
    TournamentTickets("[]");
    auto* pControl = Widget<CDashboardWidgetControlTournamentTicketsToExpire>(R"(, "tagsToInclude": ["mtt"])");
    ASSERT_TRUE(pControl);
    EXPECT_FALSE(Visible("tktContainerTicketLayout"));
    EXPECT_FALSE(Object("tkt")->GetTouchable());
    // The ticket's "mtt" tag matches the provider's tagsToInclude, and its expiry lies within the
    // two hours; it needs both to be picked.
    TournamentTickets(R"([[3,"Sunday seat",)" + std::to_string(SUNDAY_NOON + HOUR) + R"(,1100,{"tags":["mtt"]},"active",1700000000]])");
    // The provider takes in the changed table first. The tile then learns of it from the
    // data-updated report, which the test sends by hand.
    m_upProvider->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED, CKtvVariant());
    CKtvVariant report;
    report.AddToMap("id", 1);
    Message(::dashboard::ZRM_TALVEK_DASHBOARD_WIDGET_DATA_UPDATED, report);
    EXPECT_TRUE(Visible("tktContainerTicketLayout"));
    EXPECT_TRUE(Object("tkt")->GetTouchable());
    EXPECT_EQ(Text("tktTextName"), "Sunday seat");
    EXPECT_EQ(Text("tktTextAmount"), "€11");
    EXPECT_EQ(Text("tktTextFlopsLeft"), "-") << "tournament tickets have no flops";
    const auto vecPosted = Click("tkt");
    ASSERT_EQ(vecPosted.size(), 1u);
    EXPECT_EQ(ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::Find(vecPosted[0].payload, "showTicketDetails")), 3u);
}

TEST_F(DashboardWidgetControlTournamentTicketsToExpireTest, NoClickMessageNoPostAndAnotherProviderNoControl)
{
    TournamentTickets("[]");
    // With message id 0 the tile is still created, but a click posts nothing.
    ASSERT_TRUE(Widget<CDashboardWidgetControlTournamentTicketsToExpire>(R"(, "tagsToInclude": ["mtt"])", 0));
    EXPECT_TRUE(Click("tkt", 0).empty());
    // The prefix still matches TICKET_PAGE, so both tiles are refused because the base provider is
    // not the tickets provider they need.
    ASSERT_TRUE(Provide<CDashboardWidgetProviderBase>(
        R"({"widgetType": 8, "tileArea": 1, "widgetControlData": {"pageContainerDefPrefix": "tkt"}})"));
    EXPECT_FALSE(Create<CDashboardWidgetControlTournamentTicketsToExpire>(TICKET_PAGE));
    EXPECT_FALSE(Create<CDashboardWidgetControlCashGamesTicketsToExpire>(TICKET_PAGE));
}

} // namespace
