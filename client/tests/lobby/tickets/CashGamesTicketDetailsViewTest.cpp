// The cash-game ticket's details over the real cash ticket and cash games tables: its texts (flops left never
// below 0), the games of its stake range, and a play button that hands the lobby the game with the ticket.

#include <gtest/gtest.h>

#include <string>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "client/lobby/tickets/cashGames/CCashGamesTicketDetailsView.h"
#include "client/tests/lobby/tickets/support/CTicketPagesSuite.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace {

using ktvclienttest::CTicketPagesSuite;

// The ids matter: the view is bound by its container id, and the tests read the three texts by
// theirs.
constexpr const char* CASH_PANEL = R"({"type": "group", "id": "lobbyCashGamesTicketDetailsView", "children": [
    {"type": "group", "id": "lobbyCashGamesTicketDetailsViewButtonClose", "touchable": true},
    {"type": "listview", "id": "lobbyCashGamesTicketDetailsViewGamesListView", "width": 400, "height": 300},
    {"type": "group", "id": "lobbyCashGamesTicketDetailsViewTicketItemContainer", "children": [
        {"type": "text", "id": "lobbyCashGamesTicketDetailsViewTextCurrentValue"},
        {"type": "text", "id": "lobbyCashGamesTicketDetailsViewTextTicketName"},
        {"type": "text", "id": "lobbyCashGamesTicketDetailsViewTextFlopsLeftValue"}]}]})";

class CashGamesTicketDetailsViewTest : public CTicketPagesSuite {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the routing and the harness used below belong to it.
        CTicketPagesSuite::SetUp();
        libzarn::CLangLocalizer* pLocalizer =
            libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        // The label has a placeholder for the number, so the tests can check the computed count
        // within the text.
        ASSERT_TRUE(pLocalizer->LoadBuffer(
            R"({"myProfile": {"ticketOverlay": {"flopsLeftWithNumber": "{0} flops left"}}})", "en_TEST", true));
        // Three games chosen so that range and filter can be told apart: Birch and Oak share the
        // stake value 200 but differ in game, while Elm has 400 and the same game as Birch.
        Route(R"({"tags":["getcashgames","ok"],"payLoad":{"cashgames":[[101,"Birch","trad","HoldEm","NL",5,10,200,2000,0,"",0],
            [102,"Elm","trad","HoldEm","NL",10,20,400,4000,0,"",0],[103,"Oak","trad","Omaha","PL",5,10,200,2000,0,"",0]]}})");
        ASSERT_TRUE(m_upHarness->Build(CASH_PANEL));
        // The order of the row's children is relied on below: Names reads the text at index 1, and
        // the click goes to the play button at index 2.
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(
            R"({"defLobbyCashGamesTicketDetailsViewGameListItemLandscape": {"type": "group", "children": [{"type": "text"},
                {"type": "text"}, {"type": "group", "id": "lobbyCashGamesTicketDetailsViewButtonPlay"}]}})");
    }
    // The view is released before the base class takes down the stage it is bound to.
    void TearDown() override
    {
        m_spView.reset();
        CTicketPagesSuite::TearDown();
    }
    // The cash ticket: id, stake range, flops played and granted, game filter.
    void Ticket(int nId, int nMinStake, int nMaxStake, int nPlayed, int nGranted, const char* pszFilter = "{}")
    {
        // The joined string is a temporary that lives until the end of the whole statement, so the
        // pointer from c_str stays valid during the call to Route.
        Route((R"({"tags":["getcgtickets","ok"],"payLoad":{"cgtickets":[[)" + std::to_string(nId) + R"(,"Cash ticket",)" +
               std::to_string(nMinStake) + "," + std::to_string(nMaxStake) + ",4102444800,750," + std::to_string(nPlayed) +
               "," + std::to_string(nGranted) + "," + pszFilter + R"(,"active",1700000000,0]]}})")
                  .c_str());
    }
    // Creates a new view each time and gives it the ticket id before showing it, as the texts and
    // games belong to that ticket. False means that either the binding or the showing failed.
    bool Open(uint64_t uId)
    {
        m_spView = std::make_shared<CCashGamesTicketDetailsView>();
        if (!m_upHarness->Bind(m_spView, CCashGamesTicketDetailsView::CONTAINER_ID, &m_definitions))
            return false;
        m_spView->SetTicketId(uId);
        return m_spView->Show(true);
    }
    std::string Names()
    {
        std::string str;
        for (int n = 0; n < m_spView->GetProvider()->GetCount(); ++n) {
            // The stage is locked while a row is made and read, and released again after each row.
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            const auto spRow = m_spView->GetProvider()->GetDisplayObject(n, nullptr);
            auto* pName = dynamic_cast<libzarn::CTextField*>(spRow->GetChildAt(1).get());
            // Names are joined by single spaces, as in "Birch Oak". A row whose child 1 is no text
            // field adds "?", which makes the comparison fail visibly rather than crash.
            str += (str.empty() ? "" : " ") + std::string(pName ? pName->GetText().c_str() : "?");
        }
        return str;
    }
    std::string Text(const char* pszId) const
    {
        auto* pText = dynamic_cast<libzarn::CTextField*>(Object(pszId));
        // The marker tells a missing text field from one that is there but empty.
        return pText ? std::string(pText->GetText().c_str()) : "<none>";
    }

    std::shared_ptr<CCashGamesTicketDetailsView> m_spView;
};

TEST_F(CashGamesTicketDetailsViewTest, TheTicketsTextsShowItsBalanceNameAndFlopsLeftNeverBelowZero)
{
    const struct {
        int nPlayed;
        int nGranted;
        // Flops left are granted minus played: 10 - 3 gives 7, 10 - 10 gives 0, and 10 - 12 would
        // give -2 but is shown as 0.
        const char* pszLeft;
    } cases[] = {{3, 10, "7 flops left"}, {10, 10, "0 flops left"}, {12, 10, "0 flops left"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszLeft);
        Ticket(7, 200, 400, c.nPlayed, c.nGranted);
        ASSERT_TRUE(Open(7));
        // The ticket's 750 is an amount in cents, hence €7.50.
        EXPECT_EQ(Text("lobbyCashGamesTicketDetailsViewTextCurrentValue"), "€7.50");
        EXPECT_EQ(Text("lobbyCashGamesTicketDetailsViewTextTicketName"), "Cash ticket");
        EXPECT_EQ(Text("lobbyCashGamesTicketDetailsViewTextFlopsLeftValue"), c.pszLeft);
        // The view is hidden and released before the next case binds a new one to the same
        // container.
        m_spView->Show(false);
        m_spView.reset();
    }
}

TEST_F(CashGamesTicketDetailsViewTest, TheGamesOfTheStakeRangeAreListedAndPlayHandsTheLobbyTheGameWithTheTicket)
{
    const struct {
        const char* pszName;
        int nMin;
        int nMax;
        const char* pszFilter;
        // The range includes both ends: 200 to 200 finds Birch and Oak, 200 to 400 adds Elm. The
        // range 10 to 20 finds nothing although 10 and 20 occur in the game rows, so it is not
        // compared with those columns. The filter applies on top of the range and leaves only the
        // Omaha game.
        const char* pszGames;
    } cases[] = {
        {"a range of one stake", 200, 200, "{}", "Birch Oak"},
        {"both stakes", 200, 400, "{}", "Birch Elm Oak"},
        {"a game filter", 200, 400, R"({"game": "Omaha"})", "Oak"},
        {"no game in range", 10, 20, "{}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Ticket(7, c.nMin, c.nMax, 0, 10, c.pszFilter);
        ASSERT_TRUE(Open(7));
        EXPECT_EQ(Names(), c.pszGames);
        m_spView->Show(false);
        m_spView.reset();
    }
    Ticket(7, 200, 400, 0, 10);
    ASSERT_TRUE(Open(7));
    // Takes out what opening the view has posted, so the comparison below sees only the messages
    // of the click.
    Posted();
    std::shared_ptr<libzarn::IDisplayObject> spRow;
    {
        // The lock covers only the making of the row; its scope ends before the click is handled,
        // while spRow keeps the row alive.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        spRow = m_spView->GetProvider()->GetDisplayObject(1, nullptr);
    }
    EXPECT_EQ(m_spView->OnMessage(spRow->GetChildAt(2).get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    // One click does two things in a fixed order: the game is handed over first, then the view
    // reports that it is hidden.
    EXPECT_EQ(Posted(), (std::vector<int>{talveklobby::GM_KTVPOKER_CASH_TICKET_PLAY,
                                          talveklobby::GM_KTVPOKER_CASH_GAMES_TICKET_DETAILS_VIEW_HIDDEN}));
    const CKtvVariant payload = LastPayload(talveklobby::GM_KTVPOKER_CASH_TICKET_PLAY);
    // Row 1 of the list Birch, Elm, Oak is Elm, whose id is 102; the ticket id goes along in the
    // same payload.
    EXPECT_EQ(payload.GetFromMap("id")->AsUInt(), 102u);
    EXPECT_EQ(payload.GetFromMap("ticket")->AsUInt64(), 7u);
    // A ticket id beyond the table's 32 bits names no ticket: the view does not open on another one's texts.
    m_spView->SetTicketId((1ull << 32) + 7);
    // Cut to 32 bits, this id would become 7, a ticket that exists. Show still succeeds for the
    // unknown ticket, so the empty game list is what shows that ticket 7 was not picked.
    EXPECT_TRUE(m_spView->Show(true));
    EXPECT_EQ(m_spView->GetProvider()->GetCount(), 0);
}

} // namespace
