// The tournament-ticket grids over a real page's stacks: rows of three cells (two in portrait) and the bottom row,
// a row with fewer records hiding its spare cells, what each cell shows by count and status, the column margin of
// the orientation, the variant images and the multiplier game types, a recycled row refilled (its hidden marks laid
// out as a fresh row's, a cell put in its place filled).

#include <gtest/gtest.h>

#include <string>

#include "client/lobby/tickets/CTournamentTicketsListViewDataProvider.h"
#include "client/lobby/tickets/mtt/CMttTicketsViewPage.h"
#include "client/lobby/tickets/sng/CSngTicketsViewPage.h"
#include "client/lobby/tickets/zentrix/CZentrixTicketsListViewDataProvider.h"
#include "client/lobby/tickets/zentrix/CZentrixTicketsViewPage.h"
#include "client/tests/lobby/tickets/support/CTicketPagesSuite.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace {

using ktvclienttest::CTicketPagesSuite;
using TicketsGrid = CTournamentTicketsListViewDataProvider;


// Children of a test cell (see the suite's layout).
enum eCellChild {
    // The numbers are child positions in the cell, so they must change together with the suite's
    // layout. The second ticket is drawn only for a stack of more than one.
    CELL_SECOND_TICKET = 0,
    // Its top margin is what moves when a cell changes between a single ticket (4) and a stack
    // (9).
    CELL_LABELS = 1,
    CELL_VALUE = 2,
    CELL_BADGE = 3,
    // The first overlay dims a ticket that can't be used, whatever the reason. The second belongs
    // to the second ticket, so it needs a stack as well.
    CELL_OVERLAY0 = 4,
    CELL_OVERLAY1 = 5,
    CELL_EXPIRED = 6,
    CELL_COMPLETED = 7,
    CELL_VARIANT0 = 8,
    // Stands between the two variant images and is shown only when both are.
    CELL_SEPARATOR = 9,
    CELL_VARIANT1 = 10,
    // Children 11 and 12, the label and the text of the expiry date, have no name here; the test
    // with few children configured uses their numbers.
    CELL_NAME = 13,
    CELL_GAME_TYPE = 15,
};

// The pages under test are real ones: tickets are fed first, Make then creates a page over them,
// and the grid is taken from that page. Rows are requested as a list would request them, either
// fresh or by handing back an old row to refill, and are then inspected by position: cell in the
// row, child in the cell.
class TournamentTicketsListViewDataProviderTest : public CTicketPagesSuite {
protected:
    // Fetched from the page on each call because tests drop a page and make another. It may be
    // used only after Make has succeeded.
    TicketsGrid& Grid() { return *m_spPage->GetProvider(); }
    // Without spReuse the grid builds a new row. With it the grid refills that object, and the
    // tests expect the same pointer back.
    std::shared_ptr<libzarn::IDisplayObject> Row(int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& spReuse = {})
    {
        // Building a row touches display objects, so the stage lock is held for the length of the
        // call and released before the test inspects the row.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return Grid().GetDisplayObject(nPosition, spReuse);
    }
    // The pointer is borrowed from the row's tree, so the row has to outlive its use. A missing
    // row or cell gives null instead of a crash.
    static libzarn::IDisplayObject* Part(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nCell, int nChild)
    {
        const auto spCell = spRow ? spRow->GetChildAt(nCell) : nullptr;
        return spCell ? spCell->GetChildAt(nChild).get() : nullptr;
    }
    // A missing child also counts as not shown, so a false result alone does not prove that the
    // child exists.
    static bool Shown(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nCell, int nChild)
    {
        libzarn::IDisplayObject* pPart = Part(spRow, nCell, nChild);
        return pPart && pPart->GetVisible();
    }
    static std::string Text(libzarn::IDisplayObject* pObject)
    {
        auto* pText = dynamic_cast<libzarn::CTextField*>(pObject);
        return pText ? std::string(pText->GetText().c_str()) : "<none>";
    }
    // The amounts all differ, so no two tickets fall into one stack. Tickets(3) has the amounts
    // 100, 200 and 300, which the cells show as €1, €2 and €3.
    static std::string Tickets(int nCount, const std::string& strTags = R"(["sng"])")
    {
        std::string str = "[";
        for (int n = 0; n < nCount; ++n)
            str += (n ? "," : "") + Ticket(1 + n, 100 * (n + 1), strTags);
        return str + "]";
    }
};

TEST_F(TournamentTicketsListViewDataProviderTest, RowsHoldThreeCellsInLandscapeTwoInPortraitAndEndWithTheBottomRow)
{
    FeedTickets(Tickets(4));
    ASSERT_TRUE(Make(std::make_unique<CSngTicketsViewPage>()));
    EXPECT_EQ(Grid().GetTicketsPerRow(), 3);
    // Four tickets at three to a row take two rows, and the bottom row makes three.
    ASSERT_EQ(Grid().GetCount(), 3);
    EXPECT_EQ(Grid().GetItemViewType(1), TicketsGrid::VIEW_TYPE_ITEM);
    EXPECT_EQ(Grid().GetItemViewType(2), TicketsGrid::VIEW_TYPE_BOTTOM);
    // The fourth ticket is alone in this row. Its two spare cells stay in the row and are hidden,
    // so the row keeps its structure for later refills.
    const auto spRow1 = Row(1);
    ASSERT_TRUE(spRow1);
    EXPECT_EQ(Text(Part(spRow1, 0, CELL_VALUE)), "€4");
    EXPECT_TRUE(spRow1->GetChildAt(0)->GetVisible());
    EXPECT_FALSE(spRow1->GetChildAt(1)->GetVisible());
    EXPECT_FALSE(spRow1->GetChildAt(2)->GetVisible());
    // One past the end and one before the start: both give an empty pointer.
    EXPECT_FALSE(Row(3));
    EXPECT_FALSE(Row(-1));

    // Portrait: two to a row, and the portrait layout falls back to none on a desktop without a bottom row.
    libzarn::CDevice::SetDeviceOrientationForTesting(1);
    // Reports whether something changed, so the same orientation a second time gives false.
    EXPECT_TRUE(Grid().NotifyOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1)));
    EXPECT_FALSE(Grid().NotifyOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1)));
    EXPECT_EQ(Grid().GetTicketsPerRow(), 2);
    // Four tickets at two to a row fill two rows, with no bottom row added.
    EXPECT_EQ(Grid().GetCount(), 2);
    // An orientation the device never reports lays out as landscape.
    EXPECT_TRUE(Grid().NotifyOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(7)));
    EXPECT_EQ(Grid().GetTicketsPerRow(), 3);
    EXPECT_EQ(Grid().GetCount(), 3);
    EXPECT_TRUE(Row(0));
}

TEST_F(TournamentTicketsListViewDataProviderTest, NoRecordsGiveNoRowsNotEvenTheBottomRow)
{
    FeedTickets("[]");
    ASSERT_TRUE(Make(std::make_unique<CSngTicketsViewPage>()));
    // A bottom row counted on its own would make this 1.
    EXPECT_EQ(Grid().GetCount(), 0);
    EXPECT_FALSE(Row(0));
}

TEST_F(TournamentTicketsListViewDataProviderTest, ACellShowsItsStackByCountAndStatus)
{
    const std::string strTags = R"(["sng"])";
    // Two things drive each cell. The count decides the badge, the second ticket and the margin;
    // the state decides alpha, the first overlay and the marks. The second overlay needs both,
    // which is why only the two expired tickets show it.
    struct SCase {
        const char* pszName;
        std::string strTickets;
        bool bBadge;
        float fAlpha;
        bool bOverlay0;
        bool bOverlay1;
        // A ticket whose end is exactly NOW is already expired, and its status still reads
        // "active": the mark follows the time and not the status.
        bool bExpired;
        bool bCompleted;
        int nTopMargin;
    } cases[] = {
        {"one active ticket", "[" + Ticket(1, 100, strTags) + "]", false, 1.0f, false, false, false, false, 4},
        {"two active tickets", "[" + Ticket(1, 100, strTags) + "," + Ticket(2, 100, strTags) + "]", true, 1.0f, false,
         false, false, false, 9},
        {"a ticket in play", "[" + Ticket(1, 100, strTags, NOW + 9, "inplay") + "]", false, 0.5f, true, false, false,
         false, 4},
        {"two expired tickets", "[" + Ticket(1, 100, strTags, NOW) + "," + Ticket(2, 100, strTags, NOW - 5) + "]", true,
         0.5f, true, true, true, false, 9},
        {"a cleared ticket", "[" + Ticket(1, 100, strTags, NOW + 9, "cleared") + "]", false, 0.5f, true, false, false,
         true, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Feeding comes before Make, so that the new page finds this case's tickets.
        FeedTickets(c.strTickets);
        ASSERT_TRUE(Make(std::make_unique<CSngTicketsViewPage>()));
        const auto spRow = Row(0);
        ASSERT_TRUE(spRow);
        EXPECT_EQ(Shown(spRow, 0, CELL_BADGE), c.bBadge);
        EXPECT_EQ(Shown(spRow, 0, CELL_SECOND_TICKET), c.bBadge);
        // The alpha is set on the badge even when it is hidden, so it can be checked for single
        // tickets too.
        EXPECT_FLOAT_EQ(Part(spRow, 0, CELL_BADGE)->GetAlpha(), c.fAlpha);
        EXPECT_EQ(Shown(spRow, 0, CELL_OVERLAY0), c.bOverlay0);
        EXPECT_EQ(Shown(spRow, 0, CELL_OVERLAY1), c.bOverlay1);
        EXPECT_EQ(Shown(spRow, 0, CELL_EXPIRED), c.bExpired);
        EXPECT_EQ(Shown(spRow, 0, CELL_COMPLETED), c.bCompleted);
        EXPECT_EQ(Part(spRow, 0, CELL_LABELS)->GetLayoutParams()->m_nMarginTop, c.nTopMargin);
        if (c.bBadge) {
            EXPECT_EQ(Text(Part(spRow, 0, CELL_BADGE)->GetChildAt(0).get()), "2");
        }
        // Each case gets its own page, so no state of the previous one can carry over.
        DropPage();
    }
}

TEST_F(TournamentTicketsListViewDataProviderTest, TheColumnMarginOfTheOrientationMovesTheLaterCellsOnly)
{
    FeedTickets(Tickets(3));
    // Ends with a comma because it is put in front of other keys of the grid's setup. The inner
    // key is the number of tickets per row: at three per row the margin is 12.
    m_strGridExtra = R"("ticketsItemsOffset": {"landscape": {"3": 12}},)";
    // Created but not shown. The margin is picked on the first show, so until then it is -1, which
    // stands for no margin.
    ASSERT_TRUE(Make(std::make_unique<CSngTicketsViewPage>(), "", false));
    EXPECT_EQ(Grid().GetCurrentItemsOffset(), -1.0f);
    ASSERT_TRUE(m_spPage->Show(true));
    EXPECT_EQ(Grid().GetCurrentItemsOffset(), 12.0f);
    const auto spRow = Row(0);
    ASSERT_TRUE(spRow);
    // The margin separates neighbours, so the first cell keeps 0 and the row does not move as a
    // whole.
    EXPECT_EQ(spRow->GetChildAt(0)->GetLayoutParams()->m_nMarginLeft, 0);
    EXPECT_EQ(spRow->GetChildAt(1)->GetLayoutParams()->m_nMarginLeft, 12);
    EXPECT_EQ(spRow->GetChildAt(2)->GetLayoutParams()->m_nMarginLeft, 12);
    // Portrait names no margin: none is taken.
    Grid().NotifyOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1));
    EXPECT_EQ(Grid().GetCurrentItemsOffset(), -1.0f);
}

TEST_F(TournamentTicketsListViewDataProviderTest, TheVariantImagesFollowTheStackBits)
{
    // Each filter item adds its internalValue to the stack when a ticket has its tag: "hu" gives
    // 1, "5max" gives 2 and both give 3. The first image follows bit 1, the second bit 2, and the
    // separator needs both.
    const std::string strFilters = R"(, "ticketsFilterItems": [{"internalValue": 1, "ticketsInclusiveTags": ["hu"]},
        {"internalValue": 2, "ticketsInclusiveTags": ["5max"]}])";
    struct SCase {
        const char* pszTags;
        bool bFirst;
        bool bSeparator;
        bool bSecond;
    } cases[] = {
        {R"(["hu", "5max"])", true, true, true},
        {R"(["5max"])", false, false, true},
        {R"(["hu"])", true, false, false},
        {"[]", false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszTags);
        FeedTickets("[" + Ticket(1, 100, c.pszTags) + "]");
        ASSERT_TRUE(Make(std::make_unique<CSngTicketsViewPage>(), strFilters));
        const auto spRow = Row(0);
        EXPECT_EQ(Shown(spRow, 0, CELL_VARIANT0), c.bFirst);
        EXPECT_EQ(Shown(spRow, 0, CELL_SEPARATOR), c.bSeparator);
        EXPECT_EQ(Shown(spRow, 0, CELL_VARIANT1), c.bSecond);
        DropPage();
    }
}

TEST_F(TournamentTicketsListViewDataProviderTest, TheMultiplierGameTypeFollowsTheStackBits)
{
    // The three values are separate bits, so a mix of tags has a sum of its own: "t" and "v" give
    // 3, "e" and "t" give 5, "e" and "v" give 6.
    const std::string strFilters = R"(, "ticketsFilterItems": [{"internalValue": 1, "ticketsInclusiveTags": ["t"]},
        {"internalValue": 2, "ticketsInclusiveTags": ["v"]}, {"internalValue": 4, "ticketsInclusiveTags": ["e"]}])";
    // Sums 1, 4 and 6 have a text. Sums 3 and 5 hide the field, and 0 leaves it visible with the
    // text it had. "layout" in the last column means that the grid did not write to the field.
    struct SCase {
        const char* pszTags;
        bool bShown;
        const char* pszText;
    } cases[] = {
        {R"(["t"])", true, "Classic"},  {R"(["t", "v"])", false, "layout"}, {R"(["e", "t"])", false, "layout"},
        {R"(["e", "v"])", true, "Vortan"}, {R"(["e"])", true, "Extreme"},   {"[]", true, "layout"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszTags);
        FeedTickets("[" + Ticket(1, 100, c.pszTags) + "]");
        ASSERT_TRUE(Make(std::make_unique<CZentrixTicketsViewPage>(), strFilters));
        std::shared_ptr<libzarn::IDisplayObject> spRow;
        {
            ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
            spRow = Grid().GetDisplayObject(0, nullptr);
            ASSERT_TRUE(spRow);
            // Plants a known text and has the row filled again. If it is still there afterwards,
            // the grid left the text alone, which a fresh row could not show.
            dynamic_cast<libzarn::CTextField*>(Part(spRow, 0, CELL_GAME_TYPE))->SetText("layout");
            spRow = Grid().GetDisplayObject(0, spRow);
        }
        EXPECT_EQ(Shown(spRow, 0, CELL_GAME_TYPE), c.bShown);
        EXPECT_EQ(Text(Part(spRow, 0, CELL_GAME_TYPE)), c.pszText);
        DropPage();
    }
}

TEST_F(TournamentTicketsListViewDataProviderTest, ARecycledRowTakesTheStateOfItsNewRecords)
{
    const std::string strTags = R"(["sng"])";
    // The third ticket gets a name of its own, so that a name left over in the second cell would
    // be noticed after the refill.
    FeedTickets("[" + Ticket(1, 100, strTags) + "," + Ticket(2, 100, strTags) + "," +
                Ticket(3, 300, strTags, NOW + 9, "inplay", "Other") + "," + Ticket(4, 500, strTags, NOW + 9, "cleared") + "]");
    ASSERT_TRUE(Make(std::make_unique<CMttTicketsViewPage>()));
    // Stacks: 100 x2 (active), 300 (in play), 500 (cleared): row 0 holds them all.
    const auto spRow = Row(0);
    ASSERT_TRUE(spRow);
    EXPECT_TRUE(Shown(spRow, 0, CELL_BADGE));
    EXPECT_EQ(Part(spRow, 0, CELL_LABELS)->GetLayoutParams()->m_nMarginTop, 9);
    EXPECT_EQ(Text(Part(spRow, 1, CELL_NAME)), "Other");
    EXPECT_TRUE(Shown(spRow, 2, CELL_COMPLETED));
    // Expanded, the same row object shows the two single tickets and hides its third cell.
    {
        // As the page's own click takes them: the stage lock, then the records lock.
        ASSERT_TRUE(m_spPage->GetCurrentSet() && m_spPage->GetCurrentSet()->pList);
        ktvpokerlib::CKtvStageLock stageLock(m_spPage->GetCurrentSet()->pList->GetStage());
        m_spPage->LockTicketsData();
        // A copy, because expanding changes the displayed list that front() refers into.
        const auto stack = m_spPage->GetDisplayedRecords().front();
        // EXPECT and not ASSERT: a fatal check would return from the test here and skip the unlock
        // below.
        EXPECT_TRUE(m_spPage->ExpandTicketsStack(stack));
        m_spPage->UnlockTicketsData();
    }
    // Asked for after both locks are released; Row takes the stage lock itself. The records are
    // now the two single tickets of 100, which fill cells 0 and 1.
    const auto spRefilled = Row(0, spRow);
    EXPECT_EQ(spRefilled, spRow);
    EXPECT_FALSE(Shown(spRow, 0, CELL_BADGE));
    // The single ticket's labels move up again, and the next cell's keep the margin they already had.
    EXPECT_EQ(Part(spRow, 0, CELL_LABELS)->GetLayoutParams()->m_nMarginTop, 4);
    EXPECT_EQ(Part(spRow, 1, CELL_LABELS)->GetLayoutParams()->m_nMarginTop, 4);
    // This cell held the ticket in play, so its overlay and its name "Other" have to give way to
    // the second single ticket.
    EXPECT_FALSE(Shown(spRow, 1, CELL_OVERLAY0));
    EXPECT_EQ(Text(Part(spRow, 1, CELL_NAME)), "T");
    EXPECT_FALSE(Shown(spRow, 1, CELL_COMPLETED));
    EXPECT_FALSE(spRow->GetChildAt(2)->GetVisible());
}

// The top margin of an object and of everything under it, hidden or not, depth first: a frame that measures all its
// children counts a hidden child's margin too.
std::string TopMargins(libzarn::IDisplayObject* pObject)
{
    // Written as mode, colon, margin, then the children in parentheses, so a childless object with
    // mode 0 and margin 4 reads "0:4()". A dash stands for an object without layout params. The
    // parentheses keep trees of different shape from giving the same string.
    const libzarn::CLayoutParams* pParams = pObject->GetLayoutParams();
    std::string str = pParams ? std::to_string(pParams->m_nMarginModeTop) + ":" + std::to_string(pParams->m_nMarginTop)
                              : "-";
    str += "(";
    for (int i = 0; i < pObject->GetChildrenCount(); ++i)
        str += TopMargins(pObject->GetChildAt(i).get()) + ",";
    return str + ")";
}

TEST_F(TournamentTicketsListViewDataProviderTest, ARecycledRowLaysOutItsHiddenMarksAsAFreshRowDoes)
{
    // Row 0: three active stacks (the marks hidden); row 1: a cleared single and two expired stacks (shown, at the
    // stack's top offset).
    const std::string strTags = R"(["sng"])";
    FeedTickets("[" + Ticket(1, 100, strTags) + "," + Ticket(2, 200, strTags) + "," + Ticket(3, 300, strTags) + "," +
                Ticket(4, 400, strTags, NOW + 9, "cleared") + "," + Ticket(5, 500, strTags, NOW) + "," +
                Ticket(6, 500, strTags, NOW - 5) + "," + Ticket(7, 600, strTags, NOW - 5) + "]");
    ASSERT_TRUE(Make(std::make_unique<CMttTicketsViewPage>()));
    const auto spFresh0 = Row(0);
    const auto spFresh1 = Row(1);
    ASSERT_TRUE(spFresh0 && spFresh1);
    // Makes sure that the two rows really differ in their marks; otherwise equal margins below
    // would prove little.
    ASSERT_TRUE(Shown(spFresh1, 0, CELL_COMPLETED) && Shown(spFresh1, 1, CELL_EXPIRED) && !Shown(spFresh0, 1, CELL_EXPIRED));
    // Taken as strings from rows that were never refilled, so they stay a fixed reference.
    const std::string astrFresh[2] = {TopMargins(spFresh0.get()), TopMargins(spFresh1.get())};
    const auto spRow = Row(0);
    // Each step refills the row from the opposite state, and both directions run twice, so a
    // margin that shifted a little with each refill would show up as well.
    for (int n : {1, 0, 1, 0}) {
        SCOPED_TRACE(n);
        ASSERT_EQ(Row(n, spRow), spRow);
        EXPECT_EQ(TopMargins(spRow.get()), astrFresh[n]);
    }
}

TEST_F(TournamentTicketsListViewDataProviderTest, ACellPutInARecycledRowIsTheOneItsRefillFills)
{
    FeedTickets(Tickets(6));
    ASSERT_TRUE(Make(std::make_unique<CMttTicketsViewPage>()));
    const auto spRow = Row(0);
    const auto spOther = Row(1);
    ASSERT_TRUE(spRow && spOther);
    ASSERT_EQ(Text(Part(spOther, 0, CELL_VALUE)), "€4");
    // The other row's first cell takes the place of this row's.
    const auto spMoved = spOther->GetChildAt(0);
    spOther->RemoveChildAt(0, false);
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        ASSERT_TRUE(spRow->ReplaceChild(0, spMoved, false));
    }
    // The moved cell still says €4. A grid that remembered the row's former cells would write €1
    // into the one taken out and leave €4 on display.
    ASSERT_EQ(Row(0, spRow), spRow);
    EXPECT_EQ(spRow->GetChildAt(0), spMoved);
    EXPECT_EQ(Text(Part(spRow, 0, CELL_VALUE)), "€1");
    // The cell that was not exchanged is filled as before.
    EXPECT_EQ(Text(Part(spRow, 1, CELL_VALUE)), "€2");
}

// A layout with only a few of a cell's children configured fills those as the layout with all of them does.
TEST_F(TournamentTicketsListViewDataProviderTest, ACellWithFewChildrenConfiguredFillsThemAsAFullCellDoes)
{
    const std::string strTags = R"(["sng"])";
    // Cell 0 a cleared ticket, cell 1 two expired ones.
    FeedTickets("[" + Ticket(1, 100, strTags, NOW + 9, "cleared") + "," + Ticket(2, 200, strTags, NOW - 5) + "," +
                Ticket(3, 200, strTags, NOW - 9) + "]");
    auto shows = [](const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nCell, int nChild) {
        libzarn::IDisplayObject* pPart = Part(spRow, nCell, nChild);
        if (!pPart)
            return std::string("<none>");
        return std::to_string(pPart->GetVisible()) + "m" + std::to_string(pPart->GetLayoutParams()->m_nMarginTop) +
               "'" + Text(pPart) + "'";
    };
    // Each layout names a few children by position, and vecChildren lists those same positions.
    // Children left out of the patterns are not compared, since the grid does not know them.
    const struct {
        const char* pszPatterns;
        std::vector<int> vecChildren;
    } layouts[] = {
        {R"("buyInText": "2", "imageCompletedIndicator": "7")", {CELL_VALUE, CELL_COMPLETED}},
        {R"("expiredDateText": "12", "imageExpiredIndicator": "6")", {12, CELL_EXPIRED}},
        {R"("expiredDateTextLabel": "11", "imageDisabledOverlay1": "5")", {11, CELL_OVERLAY1}},
        {R"("imageDisabledOverlay0": "4")", {CELL_OVERLAY0}},
    };
    ASSERT_TRUE(Make(std::make_unique<CMttTicketsViewPage>()));
    // Comes from a page with the suite's full cell layout and serves as the reference. The shared
    // pointer keeps the row alive when its page is dropped in the loop.
    const auto spFull = Row(0);
    ASSERT_TRUE(spFull);
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.pszPatterns);
        DropPage();
        // Read when the page is made, so it is set between dropping the old page and making the
        // next.
        m_strCellPatterns = layout.pszPatterns;
        ASSERT_TRUE(Make(std::make_unique<CMttTicketsViewPage>()));
        const auto spFew = Row(0);
        ASSERT_TRUE(spFew);
        // Only the first two cells hold tickets: the cleared one and the stack of two expired
        // ones.
        for (int nCell = 0; nCell < 2; ++nCell)
            for (int nChild : layout.vecChildren)
                EXPECT_EQ(shows(spFew, nCell, nChild), shows(spFull, nCell, nChild)) << nCell << "/" << nChild;
    }
}

// The grid's own compare of a cell's texts answers as the string compare does, for short and long texts alike,
// whatever byte differs.
struct CGridTextCompare : TicketsGrid {
    using TicketsGrid::SameText;
};

TEST(TournamentTicketsGridTextTest, TheInPlaceCompareAnswersAsTheStringCompare)
{
    const std::string strShort = "Evening 4";
    // With 32 and 33 characters the last byte sits at index 31 in one and 32 in the other, and the
    // pairs below change exactly those bytes.
    const std::string str32(32, 'x');
    const std::string str33(33, 'x');
    const std::string strLong(200, 'y');
    // Works on its own copy, so the base strings stay unchanged for the other pairs. nAt has to be
    // below the length.
    auto with = [](std::string str, size_t nAt, char c) {
        str[nAt] = c;
        return str;
    };
    // The pairs cover empty strings, a difference in the first, a middle and the last byte, and
    // strings of which one is the start of the other. Those with a zero byte are given their
    // length 3, since a plain literal would end at "a" and the differing "b" and "c" would never
    // be compared.
    const std::pair<std::string, std::string> pairs[] = {
        {"", ""},
        {"", "a"},
        {"a", "b"},
        {strShort, strShort},
        {strShort, with(strShort, 0, 'e')},
        {strShort, with(strShort, 4, '_')},
        {strShort, with(strShort, strShort.size() - 1, '5')},
        {strShort, strShort + " "},
        {std::string("a\0b", 3), std::string("a\0c", 3)},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {str32, str32},
        {str32, with(str32, 31, 'z')},
        {str33, str33},
        {str33, with(str33, 32, 'z')},
        {str33, with(str33, 0, 'z')},
        {strLong, strLong},
        {strLong, with(strLong, 150, 'z')},
        {str32, str33},
    };
    for (const auto& [strA, strB] : pairs) {
        // Built from data and size for the same reason: the zero byte must not end the string.
        const TKtvString<char> a(strA.data(), strA.size());
        const TKtvString<char> b(strB.data(), strB.size());
        SCOPED_TRACE(strA + " / " + strB);
        // The expected answer comes from the string's own compare and not from the table, so a new
        // pair needs no result beside it. The swapped call below checks that the order of the
        // arguments does not matter.
        EXPECT_EQ(CGridTextCompare::SameText(a, b), a == b);
        EXPECT_EQ(CGridTextCompare::SameText(b, a), a == b);
    }
}

} // namespace
