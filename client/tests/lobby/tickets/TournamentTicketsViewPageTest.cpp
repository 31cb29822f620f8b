// The tournament-ticket pages over the real ticket and queue tables at a fixed clock: how tickets group into sorted
// stacks on each page kind, which record a click on a cell reaches, what a single ticket opens, expanding a stack
// and closing it, new lists and generations, showing twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/tickets/CTicketDetailsView.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "client/lobby/tickets/mtt/CMttTicketsViewPage.h"
#include "client/lobby/tickets/sng/CSngTicketsViewPage.h"
#include "client/lobby/tickets/zentrix/CZentrixTicketsViewPage.h"
#include "client/tests/lobby/tickets/support/CTicketPagesSuite.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/CListView.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace {

using ktvclienttest::CTicketPagesSuite;
using Page = CTournamentTicketsViewPage;


// The kind picks the page class under test. The kinds differ in what the cases below pin down:
// whether names split stacks, how a tag that no filter names is masked, and which queues a single
// ticket may open.
enum class EKind { SNG, MTT, ZENTRIX };

std::unique_ptr<Page> MakePage(EKind eKind)
{
    // SNG has no case of its own and falls to the default, so a value added to EKind without a
    // case here would be tested as a sit-and-go page.
    switch (eKind) {
    case EKind::MTT:
        return std::make_unique<CMttTicketsViewPage>();
    case EKind::ZENTRIX:
        return std::make_unique<CZentrixTicketsViewPage>();
    default:
        return std::make_unique<CSngTicketsViewPage>();
    }
}

class TournamentTicketsViewPageTest : public CTicketPagesSuite {
protected:
    // The tickets are fed before the page is made, so a case's own list is in place when the page
    // first groups. The result has to be asserted, because the tests go on to use m_spPage without
    // checking it.
    bool MakeKind(EKind eKind, const std::string& strTickets, const std::string& strExtra = "")
    {
        FeedTickets(strTickets);
        return Make(MakePage(eKind), strExtra);
    }
    bool Has(const std::vector<int>& vec, int nId) const { return std::find(vec.begin(), vec.end(), nId) != vec.end(); }
    // Gives 0 both when there is no details view and when it is hidden, so 0 stands for "nothing
    // opened" in the expectations. Tickets in these tests therefore need ids other than 0.
    uint64_t DetailsTicket() const
    {
        CTicketDetailsView* pDetails = m_spPage->GetDetailsView();
        return pDetails && pDetails->GetVisible() ? pDetails->GetTicketId() : 0;
    }
};

// Starts with a comma because it continues the JSON object of the page's creation parameters. The
// internal values act as bits: a ticket tagged A and B gets 1 | 2 = 3. With tags A and X, where X
// is in no filter, the sit-and-go and multiplier pages give 3, while the tournament page stays at
// the 1 it had from A.
constexpr const char* FILTER_A_B =
    R"(, "ticketsFilterItems": [{"internalValue": 1, "ticketsInclusiveTags": ["A"]},
                                {"internalValue": 2, "ticketsInclusiveTags": ["B"]}])";

// Stacks are ordered by status first and by value within a status, so an active 900 comes before
// an expired 100. On the tournament page the name follows: stack A precedes stack B of the same
// value, although B holds the ticket that expires sooner.
TEST_F(TournamentTicketsViewPageTest, TicketsGroupIntoSortedStacksOnEveryPageKind)
{
    const std::string strSng = R"(["sng"])";
    struct SCase {
        const char* pszName;
        EKind eKind;
        // The list order matters in some cases. Where ticket 2 is listed at NOW + 100 and again at
        // NOW + 50 with ticket 1 at NOW + 60 between them, the stack counts 2 and is named by
        // ticket 1, so the repeated listing adds neither a count nor its earlier expiry.
        std::string strTickets;
        std::string strExtra;
        // One entry per stack in page order, as value:count:filter bits:status:ticket id, with the
        // name added on the tournament page. The status runs 0 active, 1 in play, 2 cleared, 3
        // expired. "100:3:0:0:12" is three active tickets worth 100 with no filter bits, named by
        // ticket 12.
        std::string strStacks;
    } cases[] = {
        {"the earliest expiry names the stack, the first met of equal ones", EKind::SNG,
         "[" + Ticket(11, 100, strSng, NOW + 100) + "," + Ticket(12, 100, strSng, NOW + 50) + "," +
             Ticket(13, 100, strSng, NOW + 50) + "]",
         "", "100:3:0:0:12"},
        {"statuses in order whatever the value; used and unknown ones are left out", EKind::SNG,
         "[" + Ticket(1, 500, strSng, NOW + 9, "cleared") + "," + Ticket(2, 900, strSng, NOW + 9, "active") + "," +
             Ticket(3, 100, strSng, NOW + 9, "expired") + "," + Ticket(4, 700, strSng, NOW + 9, "inplay") + "," +
             Ticket(5, 300, strSng, NOW + 9, "used") + "," + Ticket(6, 300, strSng, NOW + 9, "lost") + "," +
             Ticket(7, 50, strSng, NOW + 9, "active") + "]",
         "", "50:1:0:0:7 900:1:0:0:2 700:1:0:1:4 500:1:0:2:1 100:1:0:3:3"},
        {"an active ticket expiring this very second is expired", EKind::SNG,
         "[" + Ticket(1, 100, strSng, NOW) + "," + Ticket(2, 100, strSng, NOW + 1) + "]", "", "100:1:0:0:2 100:1:0:3:1"},
        {"a tag no filter names selects every filter", EKind::SNG, "[" + Ticket(1, 100, R"(["A", "X"])") + "]",
         FILTER_A_B, "100:1:3:0:1"},
        {"the multiplier page masks as the sit-and-go page", EKind::ZENTRIX, "[" + Ticket(1, 100, R"(["A", "X"])") + "]",
         FILTER_A_B, "100:1:3:0:1"},
        {"the tournament page keeps the bits met before such a tag", EKind::MTT,
         "[" + Ticket(1, 100, R"(["A", "X"])", NOW + 9, "active", "Sunday") + "]", FILTER_A_B, "100:1:1:0:1:Sunday"},
        {"claimed tags gather their bits", EKind::SNG, "[" + Ticket(1, 100, R"(["A", "B"])") + "]", FILTER_A_B,
         "100:1:3:0:1"},
        {"no tags give no bits", EKind::SNG, "[" + Ticket(1, 100, "[]") + "]", FILTER_A_B, "100:1:0:0:1"},
        {"no filter items give no bits", EKind::SNG, "[" + Ticket(1, 100, R"(["A"])") + "]", "", "100:1:0:0:1"},
        {"names split tournament stacks", EKind::MTT,
         "[" + Ticket(1, 100, strSng, NOW + 9, "active", "B") + "," + Ticket(2, 100, strSng, NOW + 9, "active", "A") +
             "," + Ticket(3, 100, strSng, NOW + 8, "active", "B") + "]",
         "", "100:1:0:0:2:A 100:2:0:0:3:B"},
        {"a ticket listed twice counts once", EKind::SNG,
         "[" + Ticket(1, 100, strSng, NOW + 100) + "," + Ticket(1, 100, strSng, NOW + 50) + "]", "", "100:1:0:0:1"},
        {"a ticket listed twice apart, out of id order, counts once", EKind::SNG,
         "[" + Ticket(2, 100, strSng, NOW + 100) + "," + Ticket(1, 100, strSng, NOW + 60) + "," +
             Ticket(2, 100, strSng, NOW + 50) + "]",
         "", "100:2:0:0:1"},
        {"names do not split sit-and-go stacks", EKind::SNG,
         "[" + Ticket(1, 100, strSng, NOW + 9, "active", "B") + "," + Ticket(2, 100, strSng, NOW + 9, "active", "A") +
             "]",
         "", "100:2:0:0:1"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(MakeKind(c.eKind, c.strTickets, c.strExtra));
        EXPECT_EQ(Displayed(), c.strStacks);
        DropPage();
    }
}

// The record is the row times the three cells of a full row, plus the cell: row 2, second cell
// gives 2 * 3 + 1 = 7, ticket 107. Row 2, third cell gives 8, one past the last record, and opens
// nothing. Both edges of a cell belong to it, and the gap between two cells belongs to neither.
TEST_F(TournamentTicketsViewPageTest, AClickReachesTheRecordOfItsRowAndCell)
{
    // Eight single tickets of rising value: record n is ticket 100 + n.
    std::string strTickets = "[";
    // The values all differ, so no two tickets stack, and they rise with the id, so sorting leaves
    // record n at ticket 100 + n.
    for (int n = 0; n < 8; ++n)
        strTickets += (n ? "," : "") + Ticket(100 + n, 10 * (n + 1), R"(["sng"])");
    strTickets += "]";
    struct SCase {
        const char* pszName;
        int nRow;
        // Measured from the same origin as the list's left edge, which lies at 40, so 10 falls
        // outside the list. The text "45" would hit the first cell if it were converted to a
        // number.
        CKtvVariant x;
        uint64_t uOpened;
    } cases[] = {
        {"row 2, second cell: record 7", 2, CKtvVariant(40 + CELL_X[1] + 5), 107},
        {"row 0, first cell at its left edge", 0, CKtvVariant(40 + CELL_X[0]), 100},
        {"row 1, third cell at its right edge", 1, CKtvVariant(40 + CELL_X[2] + CELL_WIDTH), 105},
        {"between two cells", 0, CKtvVariant(40 + CELL_WIDTH + 5), 0},
        {"beyond the records", 2, CKtvVariant(40 + CELL_X[2] + 5), 0},
        {"left of the list", 0, CKtvVariant(10), 0},
        {"a text for x counts as 0", 0, CKtvVariant("45"), 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(MakeKind(EKind::SNG, strTickets));
        // A click that hits no cell returns 0 as well, so only the details view tells a hit from a
        // miss.
        EXPECT_EQ(Click(c.nRow, c.x), 0);
        EXPECT_EQ(DetailsTicket(), c.uOpened);
        DropPage();
    }
}

TEST_F(TournamentTicketsViewPageTest, ARowOfFewerCellsThanTheGridLaysOutStillMapsToTheRecordsItShows)
{
    std::string strTickets = "[";
    for (int n = 0; n < 6; ++n)
        strTickets += (n ? "," : "") + Ticket(100 + n, 10 * (n + 1), R"(["sng"])");
    strTickets += "]";
    ASSERT_TRUE(MakeKind(EKind::SNG, strTickets));
    // Leaves row 1 selected, which the lookup of the selected display object below depends on.
    ASSERT_EQ(Click(1, CKtvVariant()), 0);
    // Row 1 lays out records 3 to 5; with its last cell gone its first cell is still record 3, not record 2.
    libzarn::CListView* pList = m_spPage->GetCurrentSet()->pList;
    const auto spRow = pList->GetSelectedDisplayObject();
    ASSERT_TRUE(spRow && spRow->GetChildrenCount() == 3);
    {
        // The display tree is changed under the stage lock, which is released before the page
        // handles a message.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        spRow->RemoveChildAt(2, false);
    }
    CKtvVariant payload;
    // With two children left in the row, multiplying by the child count would give 1 * 2 + 0 = 2,
    // ticket 102. The page has to multiply by the grid's three columns: 1 * 3 + 0 = 3, ticket 103.
    payload.AddToMap("selection", 1);
    payload.AddToMap("x", LIST_X + CELL_X[0] + 5);
    EXPECT_EQ(m_spPage->OnMessage(pList, libzarn::ZRM_ITEM_SELECTED_CLICKED, payload), 0);
    EXPECT_EQ(DetailsTicket(), 103u);
    // The missing cell takes no click.
    m_spPage->GetDetailsView()->Show(false);
    // The details view was hidden just before, so the 0 expected below shows that this click
    // opened nothing and is not upset by ticket 103 from the click before.
    payload.AddToMap("x", LIST_X + CELL_X[2] + 5);
    EXPECT_EQ(m_spPage->OnMessage(pList, libzarn::ZRM_ITEM_SELECTED_CLICKED, payload), 0);
    EXPECT_EQ(DetailsTicket(), 0u);
}

TEST_F(TournamentTicketsViewPageTest, AClickWithoutAUsableSelectionIsConsumedAndOpensNothing)
{
    ASSERT_TRUE(MakeKind(EKind::SNG, "[" + Ticket(1, 100, R"(["sng"])") + "]"));
    // Reading the posted messages also clears them. This drops what making the page posted, so the
    // final check sees the clicks alone.
    Posted();
    libzarn::CListView* pList = m_spPage->GetCurrentSet()->pList;
    // The x of 45 lies on the first cell in each payload, so the selection alone is what makes it
    // unusable: absent, negative, or a text where a number is needed.
    for (const char* pszPayload : {R"({"x": 45})", R"({"x": 45, "selection": -1})", R"({"x": 45, "selection": "0"})"}) {
        SCOPED_TRACE(pszPayload);
        // Selects row 0 in the list before each payload, so a page that fell back on the list's
        // own selection would open ticket 1 and fail the test.
        ASSERT_EQ(Click(0, CKtvVariant()), 0);
        EXPECT_EQ(m_spPage->OnMessage(static_cast<libzarn::IDisplayObject*>(pList), libzarn::ZRM_ITEM_SELECTED_CLICKED,
                                      ktvpokertest::Json(pszPayload)),
                  0);
    }
    EXPECT_EQ(DetailsTicket(), 0u);
    EXPECT_TRUE(Posted().empty());
}

// A queue fits when its buy-in equals the ticket's value and it carries all of the ticket's tags;
// further tags do no harm. Queue 7201 with "turbo" fits, while 7202 has the tags but a buy-in of
// 200. Exactly one fitting queue opens its popup; none or several lead to the details.
TEST_F(TournamentTicketsViewPageTest, ASingleActiveTicketOpensItsOneQueueOrItsDetails)
{
    const std::string strTags = R"(["sng", "hu"])";
    struct SCase {
        const char* pszName;
        EKind eKind;
        std::string strTicket;
        std::vector<std::string> vecSngs;
        std::vector<std::string> vecJpsngs;
        // 0 means that neither buy-in popup may be asked for; uQueue is then not looked at.
        int nMessage;
        uint32_t uQueue;
        uint64_t uDetails;
    } cases[] = {
        {"one fitting queue: its buy-in popup", EKind::SNG, Ticket(5, 100, strTags),
         {Queue("SNG", 7201, 100, 2, R"(["sng", "hu", "turbo"])"), Queue("SNG", 7202, 200, 2, strTags)}, {},
         talveklobby::ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW, 7201, 0},
        {"no queue carries every tag: details", EKind::SNG, Ticket(5, 100, strTags),
         {Queue("SNG", 7201, 100, 2, R"(["sng"])")}, {}, 0, 0, 5},
        {"two fitting queues: details", EKind::SNG, Ticket(5, 100, strTags),
         {Queue("SNG", 7201, 100, 2, strTags), Queue("SNG", 7203, 100, 5, strTags)}, {}, 0, 0, 5},
        {"a jackpot queue is no sit-and-go queue", EKind::SNG, Ticket(5, 100, strTags), {},
         {Queue("JPSNG", 7301, 100, 3, strTags)}, 0, 0, 5},
        {"a ticket in play opens nothing", EKind::SNG, Ticket(5, 100, strTags, NOW + 9, "inplay"),
         {Queue("SNG", 7201, 100, 2, strTags)}, {}, 0, 0, 0},
        {"an expired ticket opens nothing", EKind::SNG, Ticket(5, 100, strTags, NOW),
         {Queue("SNG", 7201, 100, 2, strTags)}, {}, 0, 0, 0},
        {"the multiplier page: its jackpot queue", EKind::ZENTRIX, Ticket(5, 100, strTags),
         {Queue("SNG", 7201, 100, 2, strTags)}, {Queue("JPSNG", 7301, 100, 3, strTags)},
         talveklobby::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW, 7301, 0},
        {"the tournament page: always the details", EKind::MTT, Ticket(5, 100, strTags),
         {Queue("SNG", 7201, 100, 2, strTags)}, {}, 0, 0, 5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Both queue tables are fed in every case, even with an empty list, so that a queue from
        // the case before cannot count as a fit in this one.
        FeedQueues("getsngs", c.vecSngs);
        FeedQueues("getjpsngs", c.vecJpsngs);
        ASSERT_TRUE(MakeKind(c.eKind, "[" + c.strTicket + "]"));
        Posted();
        EXPECT_EQ(ClickCell(0, 0), 0);
        const std::vector<int> vecPosted = Posted();
        // Both popup messages are checked each time, so a page that asks for the other kind's
        // popup fails even when it also posts the expected one.
        for (int nId : {talveklobby::ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW, talveklobby::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW})
            EXPECT_EQ(Has(vecPosted, nId), nId == c.nMessage) << nId;
        if (c.nMessage) {
            const CKtvVariant payload = LastPayload(c.nMessage);
            // The payload is the bare queue id and its type is part of the contract: an id sent as
            // a signed number or a text would fail here.
            EXPECT_EQ(payload.GetType(), CKtvVariant::Type::UINT);
            EXPECT_EQ(payload.AsUInt(), c.uQueue);
        }
        EXPECT_EQ(DetailsTicket(), c.uDetails);
        DropPage();
    }
}

// Expanded tickets are ordered by expiry, then by id: 32 expires first, and 30 comes before 31 at
// the same expiry although 31 is listed first. Ticket 40 belongs to another stack and disappears
// until the stacks return.
TEST_F(TournamentTicketsViewPageTest, AStackExpandsIntoItsTicketsAndTheCloseButtonBringsTheStacksBack)
{
    const std::string strTags = R"(["sng"])";
    ASSERT_TRUE(MakeKind(EKind::MTT, "[" + Ticket(31, 100, strTags, NOW + 90, "active", "Main") + "," +
                                          Ticket(30, 100, strTags, NOW + 90, "active", "Main") + "," +
                                          Ticket(32, 100, strTags, NOW + 20, "active", "Main") + "," +
                                          Ticket(40, 300, strTags) + "]"));
    libzarn::IDisplayObject* pClose = Object("pgButtonCloseExpandedView");
    ASSERT_TRUE(pClose);
    EXPECT_EQ(Displayed(), "100:3:0:0:32:Main 300:1:0:0:40:T");
    EXPECT_FALSE(pClose->GetVisible());
    EXPECT_EQ(ClickCell(0, 0), 0);
    EXPECT_EQ(Displayed(), "100:1:0:0:32:Main 100:1:0:0:30:Main 100:1:0:0:31:Main");
    EXPECT_TRUE(m_spPage->IsExpanded());
    EXPECT_TRUE(pClose->GetVisible());
    // A single ticket of the expanded stack opens as a single stack does.
    EXPECT_EQ(ClickCell(0, 2), 0);
    EXPECT_EQ(DetailsTicket(), 31u);
    EXPECT_EQ(m_spPage->OnMessage(pClose, libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_EQ(Displayed(), "100:3:0:0:32:Main 300:1:0:0:40:T");
    EXPECT_FALSE(pClose->GetVisible());
    // The tickets-changed message regroups too.
    EXPECT_EQ(ClickCell(0, 0), 0);
    EXPECT_TRUE(m_spPage->IsExpanded());
    // The message comes without a sender and yields -1, unlike the clicks, which are consumed with
    // 0. The expanded view does not survive it, as its tickets may no longer form that stack.
    EXPECT_EQ(m_spPage->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED, CKtvVariant()), -1);
    EXPECT_FALSE(m_spPage->IsExpanded());
    EXPECT_FALSE(pClose->GetVisible());
}

TEST_F(TournamentTicketsViewPageTest, ANewGenerationRegroupsEvenAtTheSameAddress)
{
    const std::string strTags = R"(["sng"])";
    ASSERT_TRUE(MakeKind(EKind::SNG, "[" + Ticket(1, 100, strTags) + "]"));
    EXPECT_EQ(Displayed(), "100:1:0:0:1");
    // The view refills the same vector in place for a used ticket: same address, next generation.
    m_vecRecords[0] = ktvpokerlib::CTournamentTicketDBTableRecord(ktvpokertest::Json(Ticket(1, 100, strTags, NOW + 9, "inplay").c_str()));
    // Same address and same generation: the page keeps its grouping and still shows status 0,
    // although the record now says in play. Whoever changes the vector in place has to pass a new
    // generation, or the change stays invisible.
    m_spPage->ShowTournamentTickets(&m_vecTickets, m_uGeneration);
    EXPECT_EQ(Displayed(), "100:1:0:0:1");
    m_spPage->ShowTournamentTickets(&m_vecTickets, m_uGeneration + 1);
    EXPECT_EQ(Displayed(), "100:1:0:1:1");
}

TEST_F(TournamentTicketsViewPageTest, ShowingTwicePostsOneShownMessageAndHidingOneHiddenMessage)
{
    struct SCase {
        EKind eKind;
        int nShown;
        int nHidden;
    } cases[] = {
        {EKind::SNG, talveklobby::GM_KTVPOKER_SNG_TICKETS_VIEW_PAGE_SHOWN, talveklobby::GM_KTVPOKER_SNG_TICKETS_VIEW_PAGE_HIDDEN},
        {EKind::MTT, talveklobby::GM_KTVPOKER_MTT_TICKETS_VIEW_PAGE_SHOWN, talveklobby::GM_KTVPOKER_MTT_TICKETS_VIEW_PAGE_HIDDEN},
        {EKind::ZENTRIX, talveklobby::GM_KTVPOKER_ZENTRIX_TICKETS_VIEW_PAGE_SHOWN,
         talveklobby::GM_KTVPOKER_ZENTRIX_TICKETS_VIEW_PAGE_HIDDEN},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nShown);
        ASSERT_TRUE(MakeKind(c.eKind, "[" + Ticket(1, 100, R"(["sng"])") + "]"));
        EXPECT_FALSE(m_spPage->Show(true));
        // Nothing was read between making the page and this line, so the single message covers the
        // making and the extra Show(true) together. The read also clears the list, leaving the
        // last check with the hide messages alone.
        EXPECT_EQ(Posted(), std::vector<int>{c.nShown});
        EXPECT_TRUE(m_spPage->Show(false));
        // Hiding a hidden page returns false and must not post a second hidden message.
        EXPECT_FALSE(m_spPage->Show(false));
        EXPECT_EQ(Posted(), std::vector<int>{c.nHidden});
        DropPage();
    }
}

TEST_F(TournamentTicketsViewPageTest, CreateRefusesWhatThePageCannotWorkWith)
{
    struct SCase {
        const char* pszName;
        std::string strCreation;
    } cases[] = {
        {"no tags at all", R"({"pageContainerDefPrefix": "pg", "ticketsListDataProviderPrefix": "cells"})"},
        {"no layout prefix", R"({"ticketsInclusiveTags": ["sng"], "ticketsListDataProviderPrefix": "cells"})"},
        {"no provider prefix", R"({"ticketsInclusiveTags": ["sng"], "pageContainerDefPrefix": "pg"})"},
        {"a provider without its layouts",
         R"({"ticketsInclusiveTags": ["sng"], "pageContainerDefPrefix": "pg", "ticketsListDataProviderPrefix": "none"})"},
    };
    // The pages here are created by hand instead of through MakeKind, so the test fills the
    // definitions passed to Create itself.
    m_definitions = ktvpokertest::CViewHarnessModule::Definitions(Definitions());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A new page for each case, so that a refusal comes from that case's parameters and not
        // from an earlier Create.
        CSngTicketsViewPage page;
        page.SetCreationParams(ktvpokertest::Json(c.strCreation.c_str()));
        EXPECT_FALSE(page.Create(m_upHarness->Find("ticketsHost"), &m_definitions));
    }
    CSngTicketsViewPage page;
    // Exclusive tags alone are enough, so the first case above is refused for having neither kind.
    // The second Create on this page gets the same host and definitions and still fails, because a
    // page can be created just once.
    page.SetCreationParams(ktvpokertest::Json(
        R"({"ticketsExclusiveTags": ["mtt"], "pageContainerDefPrefix": "pg", "ticketsListDataProviderPrefix": "cells"})"));
    EXPECT_TRUE(page.Create(m_upHarness->Find("ticketsHost"), &m_definitions));
    EXPECT_FALSE(page.Create(m_upHarness->Find("ticketsHost"), &m_definitions));
}

} // namespace
