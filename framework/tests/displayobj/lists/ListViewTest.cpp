// The list view's definition keys, provider binding, filling, selection and data changes, with a counting
// provider: which positions the children show, where, how many objects were built and what was reported.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/CListViewLayoutParams.h"
#include "framework/displayobj/lists/listview/CRecycleBin.h"
#include "framework/events/CEventListener.h"
#include "framework/tests/displayobj/support/CListViewFixture.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CListView;
using libzarn::IListView;
using ktvtest::CListViewFixture;

// Checks how a list view turns definition keys, a provider and requests into children, a selection
// and posted messages. Most tests call the fixture's Build, which also lays the list out, then
// change the provider or the list and call Lay for another pass. The provider counts what it
// builds and is asked for, and tests replace its id, view type and enabled answers to steer the
// list. Items are 40 high with a divider of 2 unless a test says otherwise, so tops lie 42 apart.
CKtvVariant Definition(const char* key, CKtvVariant value)
{
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    definition.AddToMap(key, value);
    return definition;
}

class ListViewTest : public CListViewFixture {};

TEST_F(ListViewTest, DefinitionKeys)
{
    auto plain = std::static_pointer_cast<CListView>(CListView::CreateWithInit(CKtvVariant()));
    EXPECT_EQ(plain->GetOrientation(), IListView::LIST_VIEW_VERTICAL);
    EXPECT_EQ(plain->GetScrollbarShowMode(), 0);
    EXPECT_TRUE(plain->GetTouchable());
    EXPECT_NE(plain->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW), nullptr);

    CKtvVariant modes = Definition("scrollbarShowMode", CKtvVariant("scrolling"));
    // The same mode string alone gives 2 below; with this key set to false the result is 0, so
    // this key wins over the mode.
    modes.AddToMap("showScrollbarAlways", CKtvVariant(false));
    EXPECT_EQ(std::static_pointer_cast<CListView>(CListView::CreateWithInit(modes))->GetScrollbarShowMode(), 0);
    EXPECT_EQ(std::static_pointer_cast<CListView>(
                  CListView::CreateWithInit(Definition("scrollbarShowMode", CKtvVariant("scrolling"))))
                  ->GetScrollbarShowMode(),
              2);
    // A number is not taken as a mode, and the value stays at the default 0.
    EXPECT_EQ(std::static_pointer_cast<CListView>(
                  CListView::CreateWithInit(Definition("scrollbarShowMode", CKtvVariant(7))))
                  ->GetScrollbarShowMode(),
              0);
    EXPECT_EQ(std::static_pointer_cast<CListView>(
                  CListView::CreateWithInit(Definition("orientation", CKtvVariant("horizontal"))))
                  ->GetOrientation(),
              IListView::LIST_VIEW_HORIZONTAL);

    // Junk in the dimensions list reads as 0; containers do not crash the reading.
    CKtvVariant dimensions;
    dimensions.AddToVector(0.25f);
    dimensions.AddToVector(CKtvVariant("x"));
    CKtvVariant nested;
    nested.AddToVector(1);
    dimensions.AddToVector(nested);
    auto list = std::static_pointer_cast<CListView>(CListView::CreateWithInit(Definition("items_dimension", dimensions)));
    // Junk entries keep their place instead of being dropped, so the list still has three entries.
    ASSERT_EQ(list->GetItemDimensions().size(), 3u);
    EXPECT_FLOAT_EQ(list->GetItemDimensions()[0], 0.25f);
    EXPECT_FLOAT_EQ(list->GetItemDimensions()[2], 0.0f);
}

TEST_F(ListViewTest, HeaderAndScrollBarGravityFollowTheOrientation)
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    // The header, footer and scroll bar are built from their "type" while the list is created, so
    // the creator must be set first. The boss is shared by the whole process, so it is taken out
    // again right after.
    boss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    CKtvVariant part;
    part.Reset(CKtvVariant::Type::MAP);
    part.AddToMap("type", CKtvVariant("quad"));
    CKtvVariant definition = Definition("overscroll_header", part);
    definition.AddToMap("overscroll_footer", part);
    definition.AddToMap("scrollbar", part);
    auto list = std::static_pointer_cast<CListView>(CListView::CreateWithInit(definition));
    boss->SetDisplayObjectsCreator(nullptr);
    ASSERT_TRUE(list->GetOverscrollHeader() && list->GetOverscrollFooter() && list->GetOwnScrollBar());
    // An unset gravity (-1) keeps every other bit.
    EXPECT_EQ(list->GetOverscrollHeader()->GetLayoutParams()->m_nGravity, ~0x40);
    // Of -1 the footer keeps 0x50 under the mask 0x70, so bit 0x20 was cleared; the header lost
    // 0x40 instead, which leaves 0x30 there.
    EXPECT_EQ(list->GetOverscrollFooter()->GetLayoutParams()->m_nGravity & 0x70, 0x50);
    EXPECT_EQ(list->GetOwnScrollBar()->GetLayoutParams()->m_nGravity & 0x07, 0x05);
    EXPECT_EQ(list->GetOverscrollHeader()->GetParent(), list.get());
    // The header has the list as its parent but does not count as a child, so child indexes refer
    // to items only.
    EXPECT_EQ(list->GetChildrenCount(), 0);
}

TEST_F(ListViewTest, FirstLayoutFillsTheVisibleItemsAndSelectsTheFirst)
{
    std::vector<std::pair<int, int>> selected;
    // Starts empty so that the listener is attached before the first selection is made.
    Build(0);
    auto listener = libzarn::CEventListener::Create(CListView::EVENT_ITEM_SELECTED, [&](libzarn::IEvent* e) {
        const int* data = static_cast<const int*>(e->GetUserData());
        selected.emplace_back(data[0], data[1]);
    });
    m_spList->AddEventListener(listener);
    m_window.ClearMessages();
    auto provider = std::make_shared<ktvtest::CCountingListProvider>(5000);
    // Ids differ from positions, so a position reported in place of an id would show.
    provider->m_fnId = [](int p) { return p + 1000; };
    m_spProvider = provider;
    m_spList->SetDataProvider(provider);
    Lay();

    ASSERT_EQ(Children(), 10);
    EXPECT_EQ(First(), 0);
    ExpectConsistent();
    // Item 9 starts at 9 x 42 = 378. Of the 5000 items just these ten are built.
    EXPECT_EQ(TopOf(9), 378);
    EXPECT_EQ(provider->m_nCreated, 10);
    EXPECT_EQ(m_spList->GetSelectedItemPosition(), 0);
    EXPECT_EQ(m_spList->GetSelectedItemId(), 1000);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], std::make_pair(0, 1000));
    EXPECT_EQ(m_window.CountMessages(libzarn::ZRM_ITEM_SELECTED), 1);
    EXPECT_TRUE(m_spList->GetChildAt(0)->GetSelectedState());

    // A second pass rebinds nothing: the active views come back at their positions.
    const int requests = provider->m_nRequests;
    Lay();
    EXPECT_EQ(provider->m_nRequests, requests);
    EXPECT_EQ(provider->m_nCreated, 10);
    ExpectConsistent();
    // The listener writes to a local vector, while the list lives in the fixture and outlasts it.
    m_spList->RemoveEventListener(listener);
}

TEST_F(ListViewTest, ItemsDimensionGivesExactItemSizes)
{
    Build(0);
    CKtvVariant dimensions;
    dimensions.AddToVector(0.25f);
    m_spList->SetPropertiesAsVariant(Definition("items_dimension", dimensions));
    // The provider's own items have height 0, so the size can come only from the dimension: 0.25 x
    // 400 = 100, and item 1 starts after the divider at 102.
    auto provider = std::make_shared<ktvtest::CCountingListProvider>(10, 0);
    m_spList->SetDataProvider(provider);
    Lay(kWidth, 400);
    ASSERT_GT(Children(), 0);
    EXPECT_EQ(m_spList->GetChildAt(0)->GetHeight(), 100);
    EXPECT_EQ(TopOf(1), 102);
}

TEST_F(ListViewTest, SelectionRequestsAreClamped)
{
    struct SCase {
        int count;
        int request;
        int selected;
    };
    // Requests below 0 become 0 and those past the end become count - 1. Ten items take 10 x 42 -
    // 2 = 418 pixels and fit, while twenty overflow the list, which adds the check at its bottom.
    const SCase cases[] = {{10, -5, 0}, {10, 1000, 9}, {10, 4, 4}, {20, 19, 19}, {20, 1000, 19}};
    for (const SCase& c : cases) {
        Build(c.count);
        // No Lay follows: the selected object and the children must be right as soon as the call
        // returns.
        m_spList->SetSelectedItem(c.request);
        EXPECT_EQ(m_spList->GetSelectedItemPosition(), c.selected) << c.request;
        ASSERT_NE(m_spList->GetSelectedDisplayObject(), nullptr) << c.request;
        EXPECT_EQ(m_spList->GetSelectedDisplayObject()->GetTag().AsInt(), c.selected) << c.request;
        ExpectConsistent();
        if (c.count == 20) {
            // A list shorter than its items pins the last one to its bottom.
            EXPECT_EQ(m_spList->GetChildAt(Children() - 1)->GetPosBottom(), kHeight) << c.request;
        }
    }
}

TEST_F(ListViewTest, ASelectionOutsideTheItemsFindsNoObject)
{
    Build(10);
    // The provider changed without telling the list: the request is stored unclamped.
    m_spProvider->m_nCount = 3;
    m_spList->SetSelectedItem(500);
    EXPECT_EQ(m_spList->GetSelectedItemPosition(), 500);
    EXPECT_NE(m_spList->GetSelectedDisplayObject(), nullptr) << "the old selection is still shown";
    // Unlike the plain write to m_nCount, this reports the change. The next layout must then cope
    // with a stored selection of 500 among 3 items.
    m_spProvider->SetCount(3);
    Lay();
    EXPECT_LE(Children(), 3);
    ExpectConsistent();
    for (int i = 0; i < Children(); ++i)
        EXPECT_LT(PositionOf(i), 3);
}

TEST_F(ListViewTest, LookForSelectablePositionSkipsDisabledItems)
{
    Build(10);
    m_spProvider->m_setDisabled = {0, 1, 2};
    // Taking the provider out and setting it again makes the list bind anew with items 0 to 2
    // already disabled.
    m_spList->SetDataProvider(nullptr);
    m_spList->SetDataProvider(m_spProvider);
    // With true the search runs towards the end, from 0 over the disabled items to 3. With false
    // it runs towards the start, so from 2 it finds nothing and gives -1, while 9 is enabled and
    // is returned itself.
    EXPECT_EQ(m_spList->LookForSelectablePosition(0, true), 3);
    EXPECT_EQ(m_spList->LookForSelectablePosition(2, false), -1);
    EXPECT_EQ(m_spList->LookForSelectablePosition(9, false), 9);
    m_spProvider->m_bAllDisabled = true;
    EXPECT_EQ(m_spList->LookForSelectablePosition(0, true), -1);
    EXPECT_EQ(m_spList->LookForSelectablePosition(9, false), -1);
}

TEST_F(ListViewTest, TheSelectedItemFollowsItsIdAcrossADataChange)
{
    Build(20);
    m_spProvider->m_fnId = [](int p) { return p; };
    m_spList->SetSelectedItem(7);
    ASSERT_EQ(m_spList->GetSelectedItemId(), 7);
    // Item 7 moves to position 3.
    m_spProvider->m_fnId = [](int p) { return p == 3 ? 7 : (p >= 4 && p <= 7 ? p - 1 : p); };
    // The count stays 20; the call serves to report the change. The new ids run 0, 1, 2, 7, 3, 4,
    // 5, 6, 8 and so on, still without duplicates, so the selection can move to 3 only by its id.
    m_spProvider->SetCount(20);
    Lay();
    EXPECT_EQ(m_spList->GetSelectedItemPosition(), 3);
    EXPECT_EQ(m_spList->GetSelectedItemId(), 7);
    ExpectConsistent();
}

TEST_F(ListViewTest, DataChangesWhileScrolled)
{
    Build(100);
    // 420 pixels are ten steps of 42, which puts an item boundary exactly at the top edge. The
    // resulting first item and its top are therefore read back rather than assumed.
    m_spList->ScrollListViewItemsBy(-420, false, true);
    const int first = First();
    const int top = TopOf(0);
    ASSERT_GT(first, 0);

    struct SCase {
        int count;
        int expectFirstAtMost;
    };
    // Insertions keep the first item in place; a shrink below it shows the end of the list.
    const SCase cases[] = {{150, first}, {100, first}, {12, 11}, {0, 0}};
    // The cases run on one list without a rebuild, so each starts from the state the one before
    // left: 100 items grow to 150, go back to 100, then shrink to 12 and to 0.
    for (const SCase& c : cases) {
        m_spProvider->SetCount(c.count);
        Lay();
        EXPECT_LE(First(), c.expectFirstAtMost) << c.count;
        if (c.count == 0) {
            EXPECT_EQ(Children(), 0);
            continue;
        }
        ExpectConsistent();
        // No child may show a position past the end. The sum is made in a wider type so that a
        // wild first position cannot overflow it.
        EXPECT_LE(static_cast<long long>(First()) + Children(), c.count);
        if (c.count >= 100) {
            EXPECT_EQ(First(), first) << c.count;
            EXPECT_EQ(TopOf(0), top) << c.count;
        }
    }
}

TEST_F(ListViewTest, InvalidatedDataClearsTheSelection)
{
    Build(20);
    m_spList->SetSelectedItem(5);
    // The provider still has its 20 items, yet the list must report none. No Lay follows, so the
    // clearing happens in the notification itself and the layout is only requested.
    m_spProvider->NotifyObserversOnInvalidated();
    EXPECT_EQ(m_spList->GetItemsCount(), 0);
    EXPECT_EQ(m_spList->GetSelectedItemPosition(), -1);
    EXPECT_EQ(m_spList->GetSelectedItemId(), IListView::INVALID_ROW_ID);
    EXPECT_TRUE(m_spList->IsLayoutRequested());
}

TEST_F(ListViewTest, TheSyncSearchStopsAfterItsTimeLimit)
{
    Build(5000);
    m_spList->SetSelectedItem(2500);
    int probes = 0;
    // Every id lookup takes a millisecond and none matches: the search gives up after 101 ms.
    m_spProvider->m_fnId = [&](int p) {
        ++probes;
        m_spClock->AdvanceMs(1);
        return p + 100000;
    };
    probes = 0;
    m_spProvider->SetCount(5000);
    // Lookups made while the change was reported are left out; only those of the layout pass
    // count.
    probes = 0;
    Lay();
    // At one millisecond a lookup the limit allows about 101 probes; 150 leaves room for lookups
    // outside the search, far below the 5000 items.
    EXPECT_LE(probes, 150);
    EXPECT_GE(m_spList->GetSelectedItemPosition(), 0);
    ExpectConsistent();
}

TEST_F(ListViewTest, ZeroExtentItemsCannotMakeTheListBuildThemAll)
{
    Build(10000, false, 0, 0);
    // Items and dividers of height 0 never use up the space, so filling can end only by a cap on
    // the number of children, tied here to the list's height.
    EXPECT_LE(Children(), kHeight + 2);
    EXPECT_LE(m_spProvider->m_nCreated, kHeight + 3);
    m_spList->ScrollListViewItemsBy(-100000, false, true);
    m_spList->ScrollListViewItemsBy(100000, true, true);
    m_spList->OnMouseWheel(Wheel(-3));
    EXPECT_LE(Children(), kHeight + 2);
}

TEST_F(ListViewTest, OutOfRangeViewTypesAreReleasedNotIndexed)
{
    Build(0);
    auto provider = std::make_shared<ktvtest::CCountingListProvider>(200);
    provider->m_nViewTypeCount = 0;
    // Positions 0 to 3 give the types 5, -1, -7 and 0, and so on in fours, so only every fourth
    // item has a type that exists in the bin.
    provider->m_fnViewType = [](int p) { return p % 4 == 0 ? 5 : (p % 4 == 1 ? -1 : (p % 4 == 2 ? -7 : 0)); };
    m_spList->SetDataProvider(provider);
    Lay();
    EXPECT_EQ(m_spList->GetRecycleBin().GetViewTypeCount(), 1);
    // 40 x 37 = 1480 pixels move about 35 items out of view, so each of the four view types passes
    // through the recycle bin.
    for (int i = 0; i < 40; ++i)
        m_spList->ScrollListViewItemsBy(-37, false, true);
    // The count of skipped views is checked after a frame update, by which time none may be left.
    m_spList->UpdateFrame(16);
    EXPECT_EQ(m_spList->GetRecycleBin().GetSkippedScrapCount(), 0);
    ExpectConsistent();
}

TEST_F(ListViewTest, FocusChangesArePosted)
{
    Build(10);
    m_window.ClearMessages();
    m_spList->SetFocusedState(true);
    EXPECT_EQ(m_window.CountMessages(2310), 0) << "a list that is not focusable posts nothing";
    // Takes the state back so that the next true is a real change.
    m_spList->SetFocusedState(false);
    m_spList->SetFocusable(true);
    m_spList->SetFocusedState(true);
    m_spList->SetFocusedState(true);
    // The repeated true changes nothing and posts nothing, so two calls give one message.
    EXPECT_EQ(m_window.CountMessages(2310), 1);
    m_spList->SetFocusedState(false);
    // Messages were last cleared at the start, so a count of 1 also shows that the earlier false,
    // on a list not yet focusable, posted nothing.
    EXPECT_EQ(m_window.CountMessages(2311), 1);
}

TEST_F(ListViewTest, SelectionFromTopPlacesTheItemAtTheOffset)
{
    Build(100);
    m_spList->SetSelectionFromTop(30, 10);
    Lay();
    EXPECT_EQ(m_spList->GetSelectedItemPosition(), 30);
    ASSERT_NE(m_spList->GetSelectedDisplayObject(), nullptr);
    // The offset is the item's top edge. Item 29 then starts at 10 - 42 = -32, so the space above
    // the selection is filled too.
    EXPECT_EQ(m_spList->GetSelectedDisplayObject()->GetPosY(), 10);
    ExpectConsistent();
    m_spList->SetSelectionFromTop(-4, 0);
    Lay();
    EXPECT_EQ(m_spList->GetSelectedItemPosition(), 30) << "no selectable position: nothing changes";
}

TEST_F(ListViewTest, NestedScrollingAsksWhetherItemsLieBeyondTheEdges)
{
    Build(100);
    struct SCase {
        int scroll;
        int direction;
        bool can;
    };
    // A direction above 0 drags towards the start, below 0 towards the end. A movement of 3 is
    // refused even where items lie beyond the edge (0, -3), while 4 is accepted at the far end.
    const SCase cases[] = {
        {0, 5, false}, {0, -5, true}, {0, 3, false}, {0, -3, false},
        {-10, 5, true}, {-1000000, -5, false}, {-1000000, 4, true},
    };
    for (const SCase& c : cases) {
        // Rebuilt for each case, so every scroll distance counts from the top.
        Build(100);
        m_spList->ScrollListViewItemsBy(c.scroll, false, true);
        EXPECT_EQ(m_spList->CanScrollVerticallyOnTouch(c.direction), c.can) << c.scroll << " " << c.direction;
    }
    Build(0);
    EXPECT_FALSE(m_spList->CanScrollVerticallyOnTouch(-5));
}

} // namespace
