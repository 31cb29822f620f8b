// The Game Lab accordion's pages, measure, layout and input: bookmark scales and places around the current page,
// the left edge when not centred, margins, the drag threshold, the adapter's calls, presses, swipes and flicks,
// bookmark clicks and the wheel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pokerlib/tests/support/CAccordionFixture.h"

namespace {

using ktvpokertest::CAccordionTestAdapter;

class GameLabSectionPagesAccordionTest : public ktvpokertest::CAccordionFixture {
protected:
    // key chooses the wheel axis. The point (150, 50) lies on the current page of the default
    // layout, so the pointer is not over a bookmark.
    CKtvVariant Wheel(const char* key, double delta)
    {
        CKtvVariant m = Pointer(150, 50);
        m.AddToMap(key, CKtvVariant(delta));
        return m;
    }
};

TEST_F(GameLabSectionPagesAccordionTest, FiveEqualPagesAroundTheCurrentOne)
{
    Build();
    // Bookmarks 40 high: extents (int)(0.95 * 40 + 0.5) = 38 and (int)(0.9025 * 40 + 0.5) = 36, margin 2.
    EXPECT_EQ(m_spAccordion->GetMeasuredWidth(), 200 + 2 * (38 + 36 + 2 * 2));
    EXPECT_EQ(m_spAccordion->GetMeasuredHeight(), 100);
    EXPECT_EQ(m_spAccordion->GetMeasuredCurrentPageWidth(), 200);
    EXPECT_EQ(m_spAccordion->GetLargestBookmarkExtent(), 38);
    struct SPage {
        bool bookmark;
        float scale;
        int x;
        int y;
        int z;
    };
    // Walking from the left with margin 2, bookmark 0 covers 0..36, bookmark 1 38..76, the page
    // 78..278, bookmark 3 280..318 and bookmark 4 320..356. A bookmark's position is its centre,
    // hence 18, 57, 299 and 338, while the page's is its top left corner. The scale is 0.95 to the
    // power of the distance from the current page.
    const SPage pages[] = {{true, 0.9025f, 18, 50, 0}, {true, 0.95f, 57, 50, 0}, {false, 1.0f, 78, 0, 1},
                           {true, 0.95f, 299, 50, 0},  {true, 0.9025f, 338, 50, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m_spAccordion->IsBookmarkAt(i), pages[i].bookmark) << i;
        EXPECT_EQ(At(i), m_spAdapter->Object(i, pages[i].bookmark).get()) << i;
        EXPECT_FLOAT_EQ(At(i)->GetScaleX(), pages[i].scale) << i;
        EXPECT_EQ(At(i)->GetPosX(), pages[i].x) << i;
        EXPECT_EQ(At(i)->GetPosY(), pages[i].y) << i;
        EXPECT_EQ(At(i)->GetLocalZOrder(), pages[i].z) << i;
        // Bookmarks are turned on their side, so it is their height of 40, not their width, that
        // takes up room across the accordion.
        EXPECT_FLOAT_EQ(At(i)->GetRotation(), pages[i].bookmark ? -90.0f : 0.0f) << i;
        EXPECT_EQ(m_spAccordion->GetChildAt(i).get(), At(i)) << i;
    }
    // Bookmark 1 takes 38 pixels across, centred on x 57; the current page spans 78 .. 278.
    EXPECT_EQ(m_spAccordion->GetBookmarkIndexByStagePoint(57, 50), 1);
    EXPECT_EQ(m_spAccordion->GetBookmarkIndexByStagePoint(150, 50), -1);
    EXPECT_TRUE(m_spAccordion->IsStagePointInsideCurrentPageArea(150, 50));
    // The right edge itself still counts as inside: 78 + 200 = 278.
    EXPECT_TRUE(m_spAccordion->IsStagePointInsideCurrentPageArea(278, 100));
    EXPECT_FALSE(m_spAccordion->IsStagePointInsideCurrentPageArea(279, 50));
    EXPECT_TRUE(m_spAccordion->IsStagePointInsideBookmarkArea(3, 299, 50));
    // Page 2 is shown in full and so has no bookmark to hit, and index 5 is past the last page.
    EXPECT_FALSE(m_spAccordion->IsStagePointInsideBookmarkArea(2, 150, 50));
    EXPECT_FALSE(m_spAccordion->IsStagePointInsideBookmarkArea(5, 299, 50));
}

TEST_F(GameLabSectionPagesAccordionTest, LeftEdgeWhenNotCentred)
{
    Build(R"({"currentPageInCenter": false})", 5, 3);
    // 3 x margin + (int)(largest extent x 3 x factor + 0.5), the largest extent being 38.
    EXPECT_EQ(At(3)->GetPosX(), 3 * 2 + static_cast<int>(38 * 3 * 0.95f + 0.5f));
    // The three bookmarks on the left take 38 + 36 + 34 + 6 = 114, here the same as the left edge
    // computed above, 6 + (int)(108.3 + 0.5). The right side holds one bookmark, 38 + 2, so the
    // width is 354.
    EXPECT_EQ(m_spAccordion->GetMeasuredWidth(), 200 + (38 + 36 + 34 + 3 * 2) + (38 + 2));
}

TEST_F(GameLabSectionPagesAccordionTest, MarginsAndTheDragThreshold)
{
    struct SCase {
        const char* definition;
        int margin;
    };
    // vw and vh are hundredths of the stage, here 1000 x 600, so 5vw gives 50 and 10vh gives 60.
    // Zero, negative and unreadable values end at 1 and not at the default of 2, which applies
    // when the key is absent.
    const SCase cases[] = {{R"({"bookmarkMargin": "5vw"})", 50},   {R"({"bookmarkMargin": "10vh"})", 60},
                           {R"({"bookmarkMargin": 0})", 1},        {R"({"bookmarkMargin": "3%"})", 1},
                           {R"({"bookmarkMargin": "x"})", 1},      {R"({"bookmarkMargin": -7})", 1},
                           {R"({"bookmarkMargin": 6})", 6},        {"{}", 2}};
    for (const SCase& c : cases) {
        Build(c.definition);
        EXPECT_EQ(m_spAccordion->GetBookmarkMargin(), c.margin) << c.definition;
        EXPECT_EQ(m_spAccordion->GetDragThreshold(), 12) << c.definition;
        // Each side has two bookmarks and so two margins: a margin of 50 gives 200 + 2 x (74 +
        // 100) = 548.
        EXPECT_EQ(m_spAccordion->GetMeasuredWidth(), 200 + 2 * (38 + 36 + 2 * c.margin)) << c.definition;
        m_spStage->RemoveChild(m_spAccordion, false);
    }
}

TEST_F(GameLabSectionPagesAccordionTest, AdapterCallsInOrderAndReplacement)
{
    Build("{}", 3, 1);
    EXPECT_EQ(m_spAdapter->Take(), (std::vector<std::string>{"count", "bookmark 0", "attached 0 b", "page 1",
                                                             "attached 1 p", "bookmark 2", "attached 2 b"}));
    // A second pass reuses the cached containers and only attaches them again.
    m_spAccordion->RequestLayout();
    Lay();
    EXPECT_EQ(m_spAdapter->Take(), (std::vector<std::string>{"attached 0 b", "attached 1 p", "attached 2 b"}));
    m_spAccordion->SetCurrentPageIndex(0);
    Lay();
    // Only the two pages that changed form are fetched: 0 becomes a page and 1 a bookmark.
    // Bookmark 2 is still cached and is attached without a new request.
    EXPECT_EQ(m_spAdapter->Take(), (std::vector<std::string>{"page 0", "attached 0 p", "bookmark 1", "attached 1 b",
                                                             "attached 2 b"}));
    // A running change is completed before the old adapter hears every page detached.
    m_spAccordion->BrowseToPage(2, Accordion::ANIMATION_PAGE_CHANGE_BY_SWIPE);
    m_spAccordion->UpdateFrame(16);
    m_spAdapter->Take();
    auto old = m_spAdapter;
    auto replacement = std::make_shared<CAccordionTestAdapter>(4, 200, 100, 100, 40);
    m_spAccordion->SetPagesAdapter(replacement);
    std::vector<std::string> calls = old->Take();
    ASSERT_GE(calls.size(), 5u);
    // Counting from the end leaves out what the change may have reported before it finished. The
    // old adapter hears the finish while its pages are still attached, and then loses them in
    // index order.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 5, calls.end()),
              (std::vector<std::string>{"swipe finished 0 current fwd", "swipe finished 2 target fwd", "detached 0",
                                        "detached 1", "detached 2"}));
    EXPECT_FALSE(m_spAccordion->IsAnimationActive());
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), -1);
    EXPECT_EQ(m_spAccordion->GetNextCurrentPageIndex(), -1);
    EXPECT_EQ(m_spAccordion->GetChildrenCount(), 0);
    EXPECT_EQ(m_spAccordion->GetPagesCount(), 4);
    EXPECT_EQ(replacement->Take(), (std::vector<std::string>{"count"}));
    // The same adapter again changes nothing.
    m_spAccordion->SetPagesAdapter(replacement);
    EXPECT_TRUE(replacement->Take().empty());
}

TEST_F(GameLabSectionPagesAccordionTest, MissingContainersAreLeftOut)
{
    Build("{}", 5, 2);
    auto adapter = std::make_shared<CAccordionTestAdapter>(5, 200, 100, 100, 40);
    adapter->m_setMissingBookmarks = {4};
    adapter->m_setMissingPages = {1};
    m_spAccordion->SetPagesAdapter(adapter);
    m_spAccordion->SetCurrentPageIndex(1);
    Lay();
    // A container the adapter does not supply leaves its index without an object and adds no
    // child: of the five pages, bookmarks 0, 2 and 3 remain.
    EXPECT_EQ(At(1), nullptr);
    EXPECT_EQ(At(4), nullptr);
    EXPECT_EQ(m_spAccordion->GetChildrenCount(), 3);
    // Without a current page object the bookmarks after it start at x 0.
    EXPECT_EQ(At(2)->GetPosX(), 0 + 19 + 2);
    for (const std::string& call : adapter->Take())
        EXPECT_NE(call, "OUT OF RANGE");
}

TEST_F(GameLabSectionPagesAccordionTest, PressingABookmarkPopsItAndMovingOffRestoresIt)
{
    Build();
    m_spAccordion->OnLClick(Pointer(57, 50));
    EXPECT_EQ(m_spAccordion->GetPressedBookmarkIndex(), 1);
    EXPECT_FLOAT_EQ(At(1)->GetScaleX(), 1.0f);
    // Over bookmark 0 (now left of bookmark 1's popped extent) it takes the press over.
    m_spAccordion->OnMouseMove(Pointer(12, 50));
    // At full scale bookmark 1 spans 40 pixels, from 37 to 77, and x 12 lies within bookmark 0.
    // The press moves on, and the bookmark it left shrinks back, so one bookmark is popped at a
    // time.
    EXPECT_EQ(m_spAccordion->GetPressedBookmarkIndex(), 0);
    EXPECT_FLOAT_EQ(At(1)->GetScaleX(), 0.95f);
    EXPECT_FLOAT_EQ(At(0)->GetScaleX(), 1.0f);
    m_spAccordion->OnMouseMove(Pointer(150, 50));
    EXPECT_EQ(m_spAccordion->GetPressedBookmarkIndex(), -1);
    EXPECT_FLOAT_EQ(At(0)->GetScaleX(), 0.9025f);
    EXPECT_EQ(m_spAccordion->GetCursorType(), libzarn::APP_CURSOR_ARROW);
    // The press was lost when the pointer left the bookmarks, so this release has nothing to open.
    m_spAccordion->OnLClickEnd(Pointer(150, 50));
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 2);
    EXPECT_TRUE(Changed().empty());
    // Hovering a bookmark without a press shows the open hand.
    m_spAccordion->OnMouseMove(Pointer(299, 50));
    EXPECT_EQ(m_spAccordion->GetCursorType(), libzarn::APP_CURSOR_HAND);
}

TEST_F(GameLabSectionPagesAccordionTest, BookmarkClickWithoutAndWithAnimation)
{
    Build();
    m_spAccordion->OnLClick(Pointer(299, 50));
    m_spAccordion->OnLClickEnd(Pointer(299, 50));
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 3);
    EXPECT_EQ(Changed(), (std::vector<int>{3}));
    Lay();
    // Releasing outside the pressed bookmark restores it and changes nothing.
    const int pressed = m_spAccordion->GetBookmarkIndexByStagePoint(38, 50);
    // The index is looked up because the layout around page 3 has moved the bookmarks. The check
    // keeps At(pressed) from being used with -1.
    ASSERT_GE(pressed, 0);
    const float scale = At(pressed)->GetScaleX();
    m_spAccordion->OnLClick(Pointer(38, 50));
    EXPECT_EQ(m_spAccordion->GetPressedBookmarkIndex(), pressed);
    m_spAccordion->OnLClickEnd(Pointer(900, 500));
    EXPECT_FLOAT_EQ(At(pressed)->GetScaleX(), scale);
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 3);
    EXPECT_EQ(m_spAccordion->GetPressedBookmarkIndex(), -1);
    EXPECT_EQ(Changed(), (std::vector<int>{3}));

    m_spStage->RemoveChild(m_spAccordion, false);
    // Drops the messages of the first half, so that the single entry expected at the end can only
    // stem from the animated change.
    m_window.Clear();
    Build(R"({"animatePageChange": true})");
    m_spAccordion->OnLClick(Pointer(299, 50));
    m_spAccordion->OnLClickEnd(Pointer(299, 50));
    EXPECT_TRUE(m_spAccordion->IsAnimationActive());
    EXPECT_EQ(m_spAccordion->GetNextCurrentPageIndex(), 3);
    // With animation the click only starts the change, and the current index follows at its end;
    // without it the index moved within the release.
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 2);
    RunFrames(16);
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 3);
    EXPECT_EQ(Changed(), (std::vector<int>{3}));
    // The bookmark popped by the press got its scale back when the change started.
    EXPECT_FLOAT_EQ(At(2)->GetScaleX(), 0.95f);
}

TEST_F(GameLabSectionPagesAccordionTest, SwipeStartsOnlyPastTheThreshold)
{
    struct SCase {
        int dx;
        int dy;
        bool dragging;
    };
    // The threshold is 12 on a 1000-pixel stage; the vertical movement must stay under half the horizontal one.
    const SCase cases[] = {{12, 0, false}, {13, 0, true}, {-13, 0, true}, {13, 5, true}, {13, 6, false},
                           {20, 13, false}};
    for (const SCase& c : cases) {
        Build();
        m_spAccordion->OnLClick(Pointer(150, 50));
        // The comparison is strict, so 12 does not start a swipe and 13 does. Half the horizontal
        // movement is taken in whole pixels: 13 / 2 = 6, so a vertical movement of 5 passes and 6
        // does not.
        m_spAccordion->OnMouseMove(Pointer(150 + c.dx, 50 + c.dy));
        // True in every row, also where no swipe follows, so it does not tell whether a drag has
        // begun.
        EXPECT_EQ(m_spAccordion->CanScrollHorizontallyOnTouch(c.dx), true) << c.dx << " " << c.dy;
        m_spClock->AdvanceMs(100);
        m_spAccordion->OnLClickEnd(Pointer(150 + c.dx, 50 + c.dy));
        EXPECT_EQ(m_spAccordion->IsAnimationActive(), c.dragging) << c.dx << " " << c.dy;
        if (c.dragging) {
            // Pulling towards higher x brings the lower index into view, from page 2 to 1; the
            // other way leads to 3.
            EXPECT_EQ(m_spAccordion->GetNextCurrentPageIndex(), c.dx > 0 ? 1 : 3);
        }
        m_spStage->RemoveChild(m_spAccordion, false);
    }
}

TEST_F(GameLabSectionPagesAccordionTest, FlicksThatChangeNothing)
{
    // to and back are pointer positions around a press at 150, and only their distance from it is
    // used. In "reversed" the pointer goes 30 towards lower x and comes back to 10 beyond the
    // press.
    struct SCase {
        const char* name;
        int current;
        int to;
        int back;
        long long ms;
    };
    const SCase cases[] = {
        {"held 700 ms", 2, 130, 130, 700},
        {"reversed", 2, 120, 160, 100},
        {"towards lower x on the last page", 4, 120, 120, 100},
        {"towards higher x on the first page", 0, 180, 180, 100},
    };
    for (const SCase& c : cases) {
        Build("{}", 5, c.current);
        // The current page starts at a different x in these rows, so the press is placed from its
        // left edge, 100 into its width of 200.
        const int x = At(c.current)->GetPosX() + 100;
        m_spAccordion->OnLClick(Pointer(x, 50));
        m_spAccordion->OnMouseMove(Pointer(x + (c.to - 150), 50));
        m_spAccordion->OnMouseMove(Pointer(x + (c.back - 150), 50));
        m_spClock->AdvanceMs(c.ms);
        m_spAccordion->OnLClickEnd(Pointer(x + (c.back - 150), 50));
        EXPECT_FALSE(m_spAccordion->IsAnimationActive()) << c.name;
        EXPECT_EQ(m_spAccordion->GetNextCurrentPageIndex(), -1) << c.name;
        m_spStage->RemoveChild(m_spAccordion, false);
    }
}

TEST_F(GameLabSectionPagesAccordionTest, WheelMovesOnePage)
{
    Build();
    // A delta of 0 counts like a positive one and leads to the lower index. The size does not
    // matter: -3 below moves a single page up.
    m_spAccordion->OnMouseWheel(Wheel("delta", 0.0));
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 1);
    Lay();
    m_spAccordion->OnMouseWheel(Wheel("delta", -3.0));
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 2);
    Lay();
    // deltaX has the opposite sense to delta: here a positive value leads to the higher index.
    m_spAccordion->OnMouseWheel(Wheel("deltaX", 2.0));
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 3);
    Lay();
    m_spAccordion->SetCurrentPageIndex(0);
    Lay();
    m_spAccordion->OnMouseWheel(Wheel("delta", 1.0));
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 0);
    // Neither the jump to 0 by SetCurrentPageIndex nor the wheel turn that found no page below 0
    // has sent a message.
    EXPECT_EQ(Changed(), (std::vector<int>{1, 2, 3}));
}

TEST_F(GameLabSectionPagesAccordionTest, IgnoredIndicesAndCallsDuringAChange)
{
    Build();
    // Below the range, past the last page, and the page already shown.
    for (int index : {-1, 5, 2})
        m_spAccordion->SetCurrentPageIndex(index);
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 2);
    m_spAccordion->BrowseToPage(5, Accordion::ANIMATION_PAGE_CHANGE_BY_BOOKMARK_TOUCH);
    EXPECT_FALSE(m_spAccordion->IsAnimationActive());
    EXPECT_EQ(m_spAccordion->GetNextCurrentPageIndex(), -1);
    // While a change runs, BrowseToPage and the wheel are ignored and the last index set follows afterwards.
    m_spAccordion->BrowseToPage(4, Accordion::ANIMATION_PAGE_CHANGE_BY_SWIPE);
    m_spAccordion->UpdateFrame(16);
    m_spAccordion->BrowseToPage(0, Accordion::ANIMATION_PAGE_CHANGE_BY_SWIPE);
    m_spAccordion->OnMouseWheel(Wheel("delta", 1.0));
    m_spAccordion->SetCurrentPageIndex(0);
    m_spAccordion->SetCurrentPageIndex(1);
    EXPECT_EQ(m_spAccordion->GetNextCurrentPageIndex(), 4);
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 2);
    RunFrames(16);
    // The index set during the change is applied without a message: only the change to 4 is
    // announced, although page 1 ends up current. Of the two indices set, 0 was overwritten by 1.
    EXPECT_EQ(Changed(), (std::vector<int>{4}));
    EXPECT_EQ(m_spAccordion->GetCurrentPageIndex(), 1);
    EXPECT_TRUE(m_spAccordion->IsBookmarkAt(4));
    EXPECT_FALSE(m_spAccordion->IsBookmarkAt(1));
}

} // namespace
