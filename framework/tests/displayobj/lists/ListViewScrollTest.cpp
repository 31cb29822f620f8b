// The list view's scroll routine with a counting provider: small steps recycle without building, far jumps land
// on the computed item without building those in between, edge stops, the wheel's alignment, the keys and the
// horizontal twin with its key step along x.
#include <gtest/gtest.h>

#include <memory>

#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/listview/CRecycleBin.h"
#include "framework/tests/displayobj/support/CListViewFixture.h"

namespace {

using ktvtest::CListViewFixture;

class ListViewScrollTest : public CListViewFixture {};

TEST_F(ListViewScrollTest, SmallStepsRecycleWithoutBuildingObjects)
{
    Build(5000);
    for (int i = 0; i < 100; ++i)
        m_spList->ScrollListViewItemsBy(-7, false, true);
    m_spList->UpdateFrame(16);
    const int created = m_spProvider->m_nCreated;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 600; ++i)
            m_spList->ScrollListViewItemsBy(-7, false, true);
        m_spList->UpdateFrame(16);
        ExpectConsistent();
        for (int i = 0; i < 300; ++i)
            m_spList->ScrollListViewItemsBy(7, false, true);
        m_spList->UpdateFrame(16);
        ExpectConsistent();
    }
    EXPECT_EQ(m_spProvider->m_nCreated, created);
    EXPECT_GT(m_spProvider->m_nReused, 0);
    // 100 + 3 x (600 - 300) steps of 7 pixels = 7,000 pixels: item 166 is at the top.
    EXPECT_EQ(First(), 166);
    EXPECT_EQ(TopOf(0), 166 * 42 - 7000);
}

TEST_F(ListViewScrollTest, AFarJumpBuildsNoItemInBetween)
{
    Build(5000);
    const int requests = m_spProvider->m_nRequests;
    m_spList->ScrollListViewItemsBy(-100000, false, true);
    EXPECT_EQ(First(), 2381);
    EXPECT_EQ(TopOf(0), -40);
    ASSERT_GT(Children(), 1);
    EXPECT_EQ(PositionOf(1), 2382);
    EXPECT_EQ(TopOf(1), 2);
    ExpectConsistent();
    EXPECT_LE(m_spProvider->m_nRequests - requests, 12);

    // And back up: the first item again at the top.
    m_spList->ScrollListViewItemsBy(200000, false, true);
    EXPECT_EQ(First(), 0);
    EXPECT_EQ(TopOf(0), 0);
    ExpectConsistent();
    // Past the end: the last item at the bottom.
    m_spList->ScrollListViewItemsBy(-2000000000, false, true);
    EXPECT_EQ(m_spList->GetChildAt(Children() - 1)->GetTag().AsInt(), 4999);
    EXPECT_EQ(m_spList->GetChildAt(Children() - 1)->GetPosBottom(), kHeight);
    ExpectConsistent();
}

TEST_F(ListViewScrollTest, EdgesStopTheScroll)
{
    Build(5000);
    m_spList->OnMouseWheel(Wheel(1));
    EXPECT_TRUE(m_spList->OnKeyDown(Key(38)));
    EXPECT_EQ(First(), 0);
    EXPECT_EQ(TopOf(0), 0);

    Build(8);
    m_spList->ScrollListViewItemsBy(-50, false, true);
    EXPECT_EQ(TopOf(0), 0) << "content shorter than the list does not move";
}

TEST_F(ListViewScrollTest, TheWheelStepsByOneItemAndAligns)
{
    Build(5000);
    m_spList->OnMouseWheel(Wheel(-1));
    // 42 pixels: item 0 with its divider is just out of view, item 1 at the top.
    EXPECT_EQ(TopOf(0), -42);
    EXPECT_EQ(TopOf(1), 0);
    m_spList->ScrollListViewItemsBy(-20, false, true);
    // A partly shown first item is aligned with the top after a step up.
    m_spList->OnMouseWheel(Wheel(1));
    EXPECT_EQ(TopOf(0), 0);
    EXPECT_EQ(First(), 0);
    ExpectConsistent();
    // After a step down a straddling last item is aligned with the bottom.
    m_spList->ScrollListViewItemsBy(-5, false, true);
    m_spList->OnMouseWheel(Wheel(-1));
    EXPECT_EQ(m_spList->GetChildAt(Children() - 1)->GetPosBottom(), kHeight);
    ExpectConsistent();
}

TEST_F(ListViewScrollTest, KeysMoveAndSelect)
{
    Build(100);
    struct SCase {
        int key;
        int selected; // -2: not checked
        int first;
    };
    const SCase cases[] = {
        {40, -2, 0}, // down arrow: one item (item 0 just out of view)
        {35, 99, 90}, // end
        {36, 0, 0},   // home
        {34, 8, 8},   // page down: first + children - 2
        {33, 0, 0},   // page up
    };
    for (const SCase& c : cases) {
        EXPECT_TRUE(m_spList->OnKeyDown(Key(c.key))) << c.key;
        Lay();
        if (c.selected != -2) {
            EXPECT_EQ(m_spList->GetSelectedItemPosition(), c.selected) << c.key;
        }
        EXPECT_EQ(First(), c.first) << c.key;
        ExpectConsistent();
    }
    CKtvVariant shifted = Key(40);
    shifted.AddToMap("shift", CKtvVariant(true));
    EXPECT_TRUE(m_spList->OnKeyDown(shifted));
    EXPECT_EQ(First(), 0);

    Build(0);
    EXPECT_FALSE(m_spList->OnKeyDown(Key(40))) << "an empty list does not take keys";
}

TEST_F(ListViewScrollTest, HorizontalListsScrollAlongX)
{
    libzarn::CDevice::SetDeviceTypeForTesting(0);
    m_spStage = std::make_shared<libzarn::CStage>(&m_window);
    m_spStage->SetSize(700, 500);
    m_spList = libzarn::CListView::Create();
    m_spList->SetOrientation(libzarn::IListView::LIST_VIEW_HORIZONTAL);
    m_spStage->AddChild(m_spList, false);
    m_spProvider = std::make_shared<ktvtest::CCountingListProvider>(300);
    m_spProvider->m_fnMake = [] {
        auto quad = libzarn::CQuad::Create();
        libzarn::CLayoutParams params;
        params.m_nWidth = 50;
        params.m_nHeight = libzarn::CLayoutParams::MATCH_PARENT;
        quad->SetLayoutParams(params);
        return quad;
    };
    m_spList->SetDataProvider(m_spProvider);
    Lay(420, 100);
    ASSERT_EQ(Children(), 9);
    EXPECT_EQ(m_spList->GetChildAt(8)->GetPosX(), 400);
    m_spList->ScrollListViewItemsBy(-1025, false, true);
    EXPECT_EQ(First(), 20);
    EXPECT_EQ(m_spList->GetChildAt(0)->GetPosX(), -25);
    for (int i = 0; i < Children(); ++i)
        EXPECT_EQ(PositionOf(i), First() + i);
    // The page value counts the width: 9 children less the hidden halves.
    EXPECT_EQ(m_spList->ComputeScrollPageValue(), 9 * 100 - 50 - (425 - 420) * 100 / 50);
    // The arrow keys step by one item's width (the items are twice as high as wide): item 0 leaves, and the last
    // item, now straddling the right edge, is lined up with it (30 pixels more).
    m_spList->ScrollListViewItemsBy(100000, false, true);
    ASSERT_EQ(First(), 0);
    EXPECT_TRUE(m_spList->OnKeyDown(Key(39)));
    EXPECT_EQ(First(), 1);
    EXPECT_EQ(m_spList->GetChildAt(0)->GetPosX(), -30);
    EXPECT_TRUE(m_spList->OnKeyDown(Key(37)));
    EXPECT_EQ(First(), 0);
    EXPECT_EQ(m_spList->GetChildAt(0)->GetPosX(), 0);
}

TEST_F(ListViewScrollTest, ShorterReboundItemsLeaveNoGapAtTheTop)
{
    // 12 items of 40: children 0 to 9 fill the list. From now on every item bound is 10 high, as after a data
    // change that shortened them.
    Build(12);
    ASSERT_EQ(Children(), 10);
    m_spProvider->m_fnHeight = [](int) { return 10; };
    // Items 0 and 1 leave, 10 and 11 come in short, the last one is lined up with the bottom, and 0 and 1 come
    // back short above: without a correction item 0 would start 38 pixels down, and both edge stops would then
    // keep the list from ever moving back.
    m_spList->ScrollListViewItemsBy(-100, false, true);
    ASSERT_EQ(First(), 0);
    ASSERT_EQ(Children(), 12);
    EXPECT_EQ(TopOf(0), 0);
    for (int i = 0; i < Children(); ++i)
        EXPECT_EQ(PositionOf(i), i) << "child " << i;
    for (int i = 1; i < Children(); ++i)
        EXPECT_EQ(TopOf(i), m_spList->GetChildAt(i - 1)->GetPosBottom() + 2) << "child " << i;
    EXPECT_EQ(m_spList->GetChildAt(11)->GetPosBottom(), 4 * 10 + 8 * 40 + 11 * 2);
}

class CCorrectingList : public libzarn::CListView {
public:
    using CListView::CorrectTooLow;
    using CListView::OffsetChildren;
    using CListView::ScrapChildrenFrom;
};

TEST_F(ListViewScrollTest, CorrectTooLowPullsTheItemsBackToTheStart)
{
    struct Case {
        const char* name;
        int count;
        int itemHeight;
        int keepChildren; // children left after scrapping the rest (-1 keeps all)
        int firstPosition;
        int offset;
        int top;          // of child 0 afterwards
        int children;     // afterwards
        int lastItem;     // shown by the last child afterwards
    };
    const Case cases[] = {
        // Items follow: moved back by the whole gap, then the space after the last child is filled.
        {"items follow, filled after", 12, 40, 5, 0, 30, 0, 10, 9},
        // The last item is shown beyond the end: moved back only as far as it reaches past the end.
        {"last item beyond the end", 8, 45, -1, 0, 60, 46, 8, 7},
        {"last item beyond the end by more", 9, 45, -1, 0, 30, 0, 9, 8},
        // The last item is shown and fits: the first item is lined up with the start.
        {"last item fits", 8, 40, -1, 0, 30, 0, 8, 7},
        // Nothing to correct.
        {"first item at the start", 12, 40, -1, 0, 0, 0, 10, 9},
        {"first item above the start", 12, 40, -1, 0, -30, -30, 10, 9},
        {"first position not 0", 12, 40, 5, 3, 30, 30, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<CCorrectingList> list;
        m_fnMakeList = [&list] {
            list = std::make_shared<CCorrectingList>();
            return list;
        };
        Build(c.count, false, 2, c.itemHeight);
        if (c.keepChildren >= 0)
            list->ScrapChildrenFrom(c.keepChildren, Children() - 1);
        list->SetFirstPositionInt(c.firstPosition);
        list->OffsetChildren(c.offset);
        list->CorrectTooLow(Children());
        EXPECT_EQ(First(), c.firstPosition);
        ASSERT_EQ(Children(), c.children);
        EXPECT_EQ(TopOf(0), c.top);
        EXPECT_EQ(PositionOf(Children() - 1), c.lastItem);
        for (int i = 1; i < Children(); ++i) {
            EXPECT_EQ(PositionOf(i), PositionOf(i - 1) + 1) << "child " << i;
            EXPECT_EQ(TopOf(i) - TopOf(i - 1), c.itemHeight + 2) << "child " << i;
        }
    }
}

} // namespace
