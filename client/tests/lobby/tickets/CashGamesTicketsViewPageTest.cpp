// The cash-game tickets page and its grid over the real cash ticket and cash games tables at a fixed clock: how
// tickets stack by stake and game with their labels and earliest-expiry values, the sort, the filter mask, expanding
// a stack in meeting order, what a click on a single ticket opens, and each cell's label and status line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/tickets/CTicketDetailsView.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "client/lobby/tickets/cashGames/CCashGamesTicketsListViewDataProvider.h"
#include "client/lobby/tickets/cashGames/CCashGamesTicketsViewPage.h"
#include "client/tests/lobby/tickets/support/CTicketPagesSuite.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace {

using ktvclienttest::CTicketPagesSuite;
using Page = CCashGamesTicketsViewPage;
namespace dbread = ktvpokerlib::dbread;

// Builds game and ticket rows as JSON text, routes them as tagged messages, and compares what the
// page then holds or draws with expected strings. MakeCash is the usual way in: it drops the old
// page, feeds games and then tickets, creates a page and hands it pointers to the records in
// m_vecCash together with m_uGeneration. Stacks turns the displayed records into one comparable
// string, while the cell tests read row objects from the grid's provider under the stage lock. The
// pointers refer to storage of the fixture, so a page is dropped before that storage is refilled.
class CashGamesTicketsViewPageTest : public CTicketPagesSuite {
protected:
    void SetUp() override
    {
        CTicketPagesSuite::SetUp();
        libzarn::CLangLocalizer* pLocalizer =
            libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        // A load that fails here is fatal, and googletest then skips the test body, so no case
        // runs against missing texts.
        ASSERT_TRUE(pLocalizer->LoadBuffer(R"({"fl": {"left": "{0} flops left"}, "myProfile": {"ticketList": {
            "expired": "Expired", "complete": "Complete"}}})", "en_TEST", true));
        // Ends in a comma because it is spliced in front of further members of a JSON object.
        m_strGridExtra = R"("langIdFlopsLeft": "fl.left",)";
    }
    void TearDown() override
    {
        // The page goes first: it was given pointers into m_vecCash, which dies with the fixture,
        // and the base's set-up should still stand while the page is dropped.
        DropPage();
        CTicketPagesSuite::TearDown();
    }
    // One cash game: id, name, type, minimum and maximum buy-in.
    static std::string Game(int nId, const char* pszName, const char* pszType, int nMin, int nMax)
    {
        // Variant and game are the same for all games made here, so two games differ by id, name,
        // type and buy-ins only. The texts go in unescaped: a quote or backslash in a name would
        // break the JSON.
        return "[" + std::to_string(nId) + ",\"" + pszName + "\",\"trad\",\"HoldEm\",\"" + pszType + "\",1,2," +
               std::to_string(nMin) + "," + std::to_string(nMax) + ",0,\"\",0]";
    }
    void FeedGames(const std::string& strGames)
    {
        Route((R"({"tags":["getcashgames","ok"],"payLoad":{"cashgames":[)" + strGames + "]}}").c_str());
    }
    // One cash ticket: id, name, stake range, expiry, balance, flops played and granted, filter map, status.
    static std::string CashTicket(int nId, const char* pszName, int nMinStake, int nMaxStake, int64_t llExpiry = NOW + 600,
                                  int nBalance = 500, int nPlayed = 0, int nGranted = 10, const char* pszFilter = "{}",
                                  const char* pszStatus = "active")
    {
        // The filter goes in bare because it is a JSON map, the status in quotes. With the
        // defaults a ticket has all 10 flops left and a balance of 500, which is the "0|10|500"
        // (status, flops, value) seen in many expected stacks.
        return "[" + std::to_string(nId) + ",\"" + pszName + "\"," + std::to_string(nMinStake) + "," +
               std::to_string(nMaxStake) + "," + std::to_string(llExpiry) + "," + std::to_string(nBalance) + "," +
               std::to_string(nPlayed) + "," + std::to_string(nGranted) + "," + pszFilter + ",\"" + pszStatus +
               "\",1700000000,0]";
    }
    // The same text is used twice: routed as a message for the table, and parsed here into the
    // fixture's own records, which are what ShowCashGamesTickets receives.
    void FeedCashTickets(const std::string& strTickets)
    {
        Route((R"({"tags":["getcgtickets","ok"],"payLoad":{"cgtickets":[)" + strTickets + "]}}").c_str());
        const CKtvVariant list = ktvpokertest::Json(("[" + strTickets + "]").c_str());
        m_vecCash.clear();
        for (const auto& spEntry : list.AsVector())
            m_vecCash.emplace_back(spEntry->AsVector());
        // Addresses are taken in a second pass, once m_vecCash is complete. Taken while it still
        // grows, they would dangle as soon as the vector moved its elements.
        m_vecCashTickets.clear();
        for (auto& record : m_vecCash)
            m_vecCashTickets.push_back(&record);
        // Each feed gets a new number, so a changed list is not handed over under the number of an
        // earlier one.
        ++m_uGeneration;
    }
    // Can be called repeatedly in one test, as the case loops do. The old page is dropped before
    // the feeds clear the records it was pointed at. A false result means that creating or showing
    // the page failed. strExtra is more JSON for the page's layout and starts with its own comma.
    bool MakeCash(const std::string& strGames, const std::string& strTickets, const std::string& strExtra = "")
    {
        DropPage();
        FeedGames(strGames);
        FeedCashTickets(strTickets);
        if (!Make(std::make_unique<Page>(), strExtra, false))
            return false;
        m_spPage->ShowCashGamesTickets(&m_vecCashTickets, m_uGeneration);
        return m_spPage->Show(true);
    }
    // "stake|ids|games|label|status|flops|value|name" of every displayed record, blank-separated.
    std::string Stacks() const
    {
        std::string str;
        // The displayed records are read only between this lock and the unlock. The result is a
        // string of its own, so nothing refers to the records afterwards.
        m_spPage->LockTicketsData();
        for (const auto& r : m_spPage->GetDisplayedRecords()) {
            std::string strIds, strGames;
            for (uint64_t u : r.vecTicketIds)
                strIds += (strIds.empty() ? "" : ",") + std::to_string(u);
            for (uint32_t u : r.vecGameIds)
                strGames += (strGames.empty() ? "" : ",") + std::to_string(u);
            str += (str.empty() ? "" : " ") + std::to_string(r.llStake) + "|" + strIds + "|" + strGames + "|" +
                   r.strGameLabel.c_str() + "|" + std::to_string(r.nStatus) + "|" + std::to_string(r.nFlopsLeft) + "|" +
                   std::to_string(r.llValue) + "|" + r.strName.c_str();
        }
        m_spPage->UnlockTicketsData();
        return str;
    }
    // Expected labels go through the suite's formatter, so the stacking cases check which amount
    // is shown and not how an amount is written.
    std::string Euro(int64_t ll) const { return m_spFormatter->FormatEuro(ll, libzarn::FORMAT_AMOUNT_AUTO).c_str(); }
    Page& Cash() const { return static_cast<Page&>(*m_spPage); }

    std::vector<ktvpokerlib::CCashGameTicketDBTableRecord> m_vecCash;
    ITicketsCategoryView::CashGamesTickets m_vecCashTickets;
};

// In these cases a game belongs to a ticket when its minimum buy-in lies in the ticket's stake
// range, and the stack's stake is the game's maximum buy-in: game 7 with 10 to 20 fits a ticket of
// 5 to 15 and gives stake 20. In the first case ticket 2 expires first, so the stack shows its
// balance 400, its name B and its 10 - 3 = 7 flops left, while the ids stay in feeding order.
TEST_F(CashGamesTicketsViewPageTest, TicketsStackByStakeAndGameWithTheirLabels)
{
    const std::string strG7 = Game(7, "Seven", "T1", 10, 20);
    const std::string strG9 = Game(9, "Nine", "T2", 10, 20);
    // Without a game the stake comes from the ticket: 5 to 6 misses the buy-in of 10 and gives 2 *
    // 5 = 10. Stakes of zero or less follow the positive ones by name, so Abe at -2 precedes Zed
    // at 0. The stack "1,6" takes the value 7 from ticket 6, which expires first, yet keeps the
    // name of ticket 1. Status also separates stacks: in the expiry case two tickets of one game
    // stay apart as 0 and 3.
    struct SCase {
        const char* pszName;
        std::string strGames;
        std::string strTickets;
        std::string strStacks;
    } cases[] = {
        {"two tickets of one game make its stack, the earlier expiry leading", strG7,
         CashTicket(1, "A", 5, 15, NOW + 900, 300) + "," + CashTicket(2, "B", 5, 15, NOW + 100, 400, 3, 10),
         "20|1,2|7|Seven|0|7|400|B"},
        {"a ticket of two games of one stake: the stake and both types", strG7 + "," + strG9,
         CashTicket(1, "A", 5, 15), "20|1|7,9|" + Euro(20) + " T1/T2|0|10|500|A"},
        {"a second ticket of the same games leaves the label", strG7 + "," + strG9,
         CashTicket(1, "A", 5, 15) + "," + CashTicket(2, "B", 5, 15), "20|1,2|7,9|" + Euro(20) + " T1/T2|0|10|500|A"},
        {"a third game of a listed type adds only its id", strG7 + "," + strG9 + "," + Game(11, "Eleven", "T1", 10, 20),
         CashTicket(1, "A", 5, 15), "20|1|7,9,11|" + Euro(20) + " T1/T2|0|10|500|A"},
        {"a type inside a listed one is still listed",
         Game(7, "Seven", "Omaha Hi-Lo", 10, 20) + "," + Game(9, "Nine", "Omaha", 10, 20), CashTicket(1, "A", 5, 15),
         "20|1|7,9|" + Euro(20) + " Omaha Hi-Lo/Omaha|0|10|500|A"},
        {"no game: twice the minimum stake and no label, among the stakes; stake 0 last by name", strG7,
         CashTicket(1, "Zed", 0, 1) + "," + CashTicket(2, "Abe", -1, 1) + "," + CashTicket(3, "M", 5, 6) + "," +
             CashTicket(4, "S", 5, 15) + "," + CashTicket(5, "Big", 30, 40) + "," + CashTicket(6, "Y", 0, 1, NOW + 9, 7),
         "10|3|||0|10|500|M 20|4|7|Seven|0|10|500|S 60|5|||0|10|500|Big -2|2|||0|10|500|Abe 0|1,6|||0|10|7|Zed"},
        {"an active ticket at its expiry second is active, a second later expired", strG7,
         CashTicket(1, "A", 5, 15, NOW) + "," + CashTicket(2, "B", 5, 15, NOW - 1),
         "20|1|7|Seven|0|10|500|A 20|2|7|Seven|3|10|500|B"},
        {"flops left never below zero; used and unknown statuses left out", strG7,
         CashTicket(1, "A", 5, 15, NOW + 5, 500, 12, 10) + "," +
             CashTicket(2, "B", 5, 15, NOW + 5, 500, 0, 1, "{}", "used") + "," +
             CashTicket(3, "C", 5, 15, NOW + 5, 500, 0, 1, "{}", "weird"),
         "20|1|7|Seven|0|0|500|A"},
        {"tickets of two stakes show under both; a ticket of one game keeps its own stack",
         strG7 + "," + Game(9, "Nine", "T2", 12, 40),
         CashTicket(2, "B", 11, 15) + "," + CashTicket(1, "A", 5, 15) + "," + CashTicket(4, "D", 5, 15, NOW + 5, 9),
         "20|1,4|7|Seven|0|10|9|D 40|1,4|9|Nine|0|10|9|D 40|2|9|Nine|0|10|500|B"},
    };
    for (const SCase& c : cases) {
        // Names the case in a failure message, since the expected strings look much alike.
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(MakeCash(c.strGames, c.strTickets));
        EXPECT_EQ(Stacks(), c.strStacks);
    }
}

TEST_F(CashGamesTicketsViewPageTest, TheFilterMaskTakesItemsWhoseGameAndVariantTheTicketMeets)
{
    // The internal values are distinct bits, so the sum tells exactly which items took the ticket.
    // The first item has no filter and therefore appears in every expected mask.
    const std::string strItems = R"(, "ticketsFilterItems": [{"internalValue": 1},
        {"internalValue": 2, "ticketsFilter": {"game": "HoldEm"}},
        {"internalValue": 4, "ticketsFilter": {"variant": "vortan"}},
        {"internalValue": 8, "ticketsFilter": {"game": "Omaha", "variant": ""}}])";
    ASSERT_TRUE(MakeCash(Game(7, "Seven", "T1", 10, 20), CashTicket(1, "A", 5, 15), strItems));
    // A key that the ticket's filter lacks does not exclude an item: "HoldEm" alone gives 1 + 2 +
    // 4 = 7, because the variant asked for by item 4 is not contradicted. Adding the variant
    // "trad" contradicts it and leaves 1 + 2 = 3. The comparison minds case: "Holdem" loses item 2
    // and gives 1 + 4 = 5.
    const struct {
        const char* pszFilter;
        int nMask;
    } cases[] = {
        {"{}", 15},
        {R"({"game": "HoldEm"})", 7},
        {R"({"game": "Omaha"})", 13},
        {R"({"game": "HoldEm", "variant": "trad"})", 3},
        {R"({"game": "Holdem"})", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFilter);
        // The record is built straight from JSON and passed to the page, so the cases vary the
        // ticket's filter without feeding tables or making a new page.
        const CKtvVariant entry = ktvpokertest::Json(CashTicket(1, "A", 5, 15, NOW + 5, 1, 0, 1, c.pszFilter).c_str());
        const ktvpokerlib::CCashGameTicketDBTableRecord ticket(entry.AsVector());
        EXPECT_EQ(Cash().GetInternalFilterValueForTicket(ticket), c.nMask);
    }
}

// Tickets 2, 3 and 4 share game 9 and so form one stack under stake 40. Ticket 3 expires first, at
// NOW + 20, so the closed stack shows the name C.
TEST_F(CashGamesTicketsViewPageTest, ASingleTicketOfOneGameOpensItAndOthersOpenTheirDetails)
{
    ASSERT_TRUE(MakeCash(Game(7, "Seven", "T1", 10, 20) + "," + Game(9, "Nine", "T2", 30, 40),
                         CashTicket(1, "A", 5, 15) + "," + CashTicket(2, "B", 25, 35, NOW + 50) + "," +
                             CashTicket(3, "C", 25, 35, NOW + 20) + "," + CashTicket(4, "D", 25, 35, NOW + 90, 8)));
    ASSERT_EQ(Stacks(), "20|1|7|Seven|0|10|500|A 40|2,3,4|9|Nine|0|10|500|C");
    // Called for its side effect: it takes the messages of making the page, so the exact
    // comparison after the clicks sees only what the clicks posted.
    Posted();
    // The stack of three expands in meeting order, each ticket with its own values.
    EXPECT_EQ(ClickCell(0, 1), 0);
    // Ticket 3 stands second although it expires first, so opening a stack does not sort by
    // expiry. The tickets outside the stack are no longer displayed.
    EXPECT_EQ(Stacks(), "40|2|9|Nine|0|10|500|B 40|3|9|Nine|0|10|500|C 40|4|9|Nine|0|10|8|D");
    // The same cell now holds ticket 3 alone, so this click opens game 9 with that ticket where
    // the one before opened the stack.
    EXPECT_EQ(ClickCell(0, 1), 0);
    ASSERT_EQ(Posted(), std::vector<int>{talveklobby::GM_KTVPOKER_CASH_TICKET_PLAY});
    const CKtvVariant payload = LastPayload(talveklobby::GM_KTVPOKER_CASH_TICKET_PLAY);
    EXPECT_EQ(dbread::UInt(dbread::Find(payload, "id")), 9u);
    EXPECT_EQ(dbread::UInt64(dbread::Find(payload, "ticket")), 3u);
    // A ticket of two games opens its details.
    ASSERT_TRUE(MakeCash(Game(7, "Seven", "T1", 10, 20) + "," + Game(9, "Nine", "T2", 10, 20), CashTicket(5, "E", 5, 15)));
    // The details view's group and its list are built before the click, which needs them to open
    // the view.
    ASSERT_TRUE(m_upHarness->Build(R"({"type": "group", "id": "lobbyCashGamesTicketDetailsView", "children": [
        {"type": "listview", "id": "lobbyCashGamesTicketDetailsViewGamesListView", "width": 400, "height": 300}]})"));
    Posted();
    EXPECT_EQ(ClickCell(0, 0), 0);
    EXPECT_EQ(Posted(), std::vector<int>{talveklobby::GM_KTVPOKER_CASH_GAMES_TICKET_DETAILS_VIEW_SHOWN});
    ASSERT_TRUE(m_spPage->GetDetailsView());
    EXPECT_EQ(m_spPage->GetDetailsView()->GetTicketId(), 5u);
}

TEST_F(CashGamesTicketsViewPageTest, EachCellShowsItsLabelOrNameAndItsStatusLine)
{
    // A null line means that the status line is hidden, as for 10 of 10 flops played. An expired
    // or cleared ticket shows its state instead of the flops. The ticket of 50 to 60 fits no game,
    // since the buy-in is 10, so its own name is the title and the label image is hidden.
    const struct {
        const char* pszName;
        std::string strTickets;
        const char* pszLine;
        bool bLabelImage;
        const char* pszTitle;
    } cases[] = {
        {"active with flops left", CashTicket(1, "A", 5, 15, NOW + 5, 500, 5, 10), "5 flops left", true, "Seven"},
        {"active without flops left", CashTicket(1, "A", 5, 15, NOW + 5, 500, 10, 10), nullptr, true, "Seven"},
        {"in play with flops left", CashTicket(1, "A", 5, 15, NOW + 5, 500, 5, 10, "{}", "inplay"), "5 flops left", true,
         "Seven"},
        {"expired", CashTicket(1, "A", 5, 15, NOW - 5), "Expired", true, "Seven"},
        {"cleared", CashTicket(1, "A", 5, 15, NOW + 5, 500, 0, 10, "{}", "cleared"), "Complete", true, "Seven"},
        {"no game: the ticket's name, no label image", CashTicket(1, "Named", 50, 60), "10 flops left", false, "Named"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(MakeCash(Game(7, "Seven", "T1", 10, 20), c.strTickets));
        // Held while the row is made and read, and released at the end of each turn, before
        // MakeCash replaces the page.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        const auto spRow = m_spPage->GetProvider()->GetDisplayObject(0, nullptr);
        ASSERT_TRUE(spRow);
        const auto spCell = spRow->GetChildAt(0);
        // Cell children are found by position: 15 is the status line, 13 the title and 9 the label
        // image. A change to the order of a cell's children must be followed here and in the
        // recycling test below.
        auto* pLine = dynamic_cast<libzarn::CTextField*>(spCell->GetChildAt(15).get());
        auto* pTitle = dynamic_cast<libzarn::CTextField*>(spCell->GetChildAt(13).get());
        ASSERT_TRUE(pLine && pTitle);
        EXPECT_EQ(pLine->GetVisible(), c.pszLine != nullptr);
        // The text is checked only when a line is expected; a hidden line may hold anything.
        if (c.pszLine) {
            EXPECT_EQ(std::string(pLine->GetText().c_str()), c.pszLine);
        }
        EXPECT_EQ(spCell->GetChildAt(9)->GetVisible(), c.bLabelImage);
        EXPECT_EQ(std::string(pTitle->GetText().c_str()), c.pszTitle);
    }
}

// The status texts a row made are kept for its refills: a language change makes the next refill write the new ones.
TEST_F(CashGamesTicketsViewPageTest, ARecycledRowWritesTheStatusLineOfTheNewLanguage)
{
    ASSERT_TRUE(MakeCash(Game(7, "Seven", "T1", 10, 20), CashTicket(1, "A", 5, 15, NOW + 5, 500, 5, 10)));
    auto line = [](const std::shared_ptr<libzarn::IDisplayObject>& spRow) {
        auto* pLine = spRow ? dynamic_cast<libzarn::CTextField*>(spRow->GetChildAt(0)->GetChildAt(15).get()) : nullptr;
        return pLine ? std::string(pLine->GetText().c_str()) : "<none>";
    };
    std::shared_ptr<libzarn::IDisplayObject> spRow;
    {
        // The inner scope gives the lock back before the language message is handled below.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        spRow = m_spPage->GetProvider()->GetDisplayObject(0, nullptr);
    }
    EXPECT_EQ(line(spRow), "5 flops left");
    libzarn::CLangLocalizer* pLocalizer =
        libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    ASSERT_TRUE(pLocalizer->LoadBuffer(R"({"fl": {"left": "{0} flops to play"}, "myProfile": {"ticketList": {
        "expired": "Expired", "complete": "Complete"}}})", "de_TEST", true));
    // Loading the new texts is followed by the message, as the page has to learn that the status
    // texts it kept are out of date.
    m_spPage->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant());
    ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
    // The provider must hand back the very row it was given. A new row would show the new text
    // anyway and prove nothing about refilling.
    EXPECT_EQ(m_spPage->GetProvider()->GetDisplayObject(0, spRow), spRow);
    EXPECT_EQ(line(spRow), "5 flops to play");
}

// What an object and everything under it shows: alpha, top margin and text, depth first; of a hidden one nothing.
std::string Shows(libzarn::IDisplayObject* pObject)
{
    // What lies under a hidden object is left out, so stale text there makes no difference between
    // a recycled and a fresh row.
    if (!pObject->GetVisible())
        return "h";
    std::string str = std::to_string(pObject->GetAlpha());
    // The margin is included because a cell that moves its parts for one kind of ticket must move
    // them back for the next.
    if (const libzarn::CLayoutParams* pParams = pObject->GetLayoutParams())
        str += "m" + std::to_string(pParams->m_nMarginTop);
    if (auto* pText = dynamic_cast<libzarn::CTextField*>(pObject))
        str += "'" + std::string(pText->GetText().c_str()) + "'";
    str += "(";
    for (int i = 0; i < pObject->GetChildrenCount(); ++i)
        str += Shows(pObject->GetChildAt(i).get()) + ",";
    return str + ")";
}

// One row object refilled with every position in turn, forwards then backwards (so each kind of cell follows each
// other kind), shows what a fresh row of that position shows.
TEST_F(CashGamesTicketsViewPageTest, ARecycledRowShowsWhatAFreshRowOfEachPositionShows)
{
    // One of each look: tickets 1 and 2 make a stack, 3 has no flops left, 4 is expired, 5
    // cleared, 6 without a game, and 7 in play, which keeps it out of the stack of 1 and 2.
    const std::string strTickets = CashTicket(1, "A", 5, 15, NOW + 5, 500, 5, 10) + "," +
                                   CashTicket(2, "A", 5, 15, NOW + 5, 500, 5, 10) + "," +
                                   CashTicket(3, "B", 25, 35, NOW + 5, 500, 10, 10) + "," +
                                   CashTicket(4, "C", 45, 55, NOW - 5) + "," +
                                   CashTicket(5, "D", 65, 75, NOW + 5, 500, 0, 10, "{}", "cleared") + "," +
                                   CashTicket(6, "Named", 85, 95) + "," +
                                   CashTicket(7, "E", 5, 15, NOW + 5, 500, 7, 10, "{}", "inplay");
    ASSERT_TRUE(MakeCash(Game(7, "Seven", "T1", 10, 20) + "," + Game(8, "Eight", "T2", 30, 40) + "," +
                             Game(9, "Nine", "T3", 50, 60) + "," + Game(10, "Ten", "T4", 70, 80),
                         strTickets));
    ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
    auto& grid = *m_spPage->GetProvider();
    // The grid's rows of cells, without its bottom row.
    int nRows = grid.GetCount();
    // The test for zero comes first, so an empty grid is never asked for the type of row -1.
    while (nRows > 0 && grid.GetItemViewType(nRows - 1) != CCashGamesTicketsListViewDataProvider::VIEW_TYPE_ITEM)
        --nRows;
    // With a single row nothing would ever be refilled with different content.
    ASSERT_GE(nRows, 2);
    std::vector<std::string> vecFresh;
    for (int n = 0; n < nRows; ++n) {
        const auto spFresh = grid.GetDisplayObject(n, nullptr);
        ASSERT_TRUE(spFresh);
        vecFresh.push_back(Shows(spFresh.get()));
    }
    const auto spRecycled = grid.GetDisplayObject(0, nullptr);
    ASSERT_TRUE(spRecycled);
    for (int nTurn = 0; nTurn < 2 * nRows; ++nTurn) {
        // With 3 rows the turns visit 0, 1, 2, 2, 1, 0: turn 3 gives 6 - 1 - 3 = 2.
        const int n = nTurn < nRows ? nTurn : 2 * nRows - 1 - nTurn;
        SCOPED_TRACE(n);
        ASSERT_EQ(grid.GetDisplayObject(n, spRecycled), spRecycled);
        EXPECT_EQ(Shows(spRecycled.get()), vecFresh[static_cast<size_t>(n)]);
    }
}

// Each Make gets a new page, so a failed creation leaves nothing behind for the next one.
TEST_F(CashGamesTicketsViewPageTest, CreateNeedsTheCashTicketsTableAndAGridWithALandscapeItem)
{
    CKtvPokerLibApplicationFactory::SetAppDatabase(nullptr);
    // A non-fatal check, so that a failure here still reaches the next line and the database is
    // put back.
    EXPECT_FALSE(Make(std::make_unique<Page>(), "", false));
    CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
    EXPECT_TRUE(Make(std::make_unique<Page>(), "", false));
    // The prefix names no item of the layout, so the grid has nothing to build its cells from and
    // creation fails.
    EXPECT_FALSE(Make(std::make_unique<Page>(), R"(, "ticketsListDataProviderPrefix": "nothing")", false));
}

} // namespace
