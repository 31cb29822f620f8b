// The scroll layout on the desktop device: one child, the offset and its range, wheel and keys, the viewport
// fill, drags that scroll against presses that click, horizontal drags, the scroll bar's show modes and the
// header and footer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/layouts/CScrollLayout.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/controls/IScrollBar.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/tests/displayobj/support/CScrollLayoutFixture.h"

namespace {

using libzarn::CScrollLayout;
using ktvtest::CPressProbe;
using ktvtest::At;
using ktvtest::Key;
using ktvtest::Wheel;
using ScrollLayoutTest = ktvtest::CScrollLayoutFixture;

// Calls the layout's own handlers directly and reads back its offset, the child's position and the
// probe child's press counters. Make builds a layout of one child of the given height in a
// viewport 300 high, so a child of 1000 leaves 700 to scroll, and the child's y is the offset
// negated. ScrollTo clamps to that range at both ends. The tests whose definitions name a scroll
// bar type put a creator into the CBoss singleton first and take it out at the end.
TEST_F(ScrollLayoutTest, TheOffsetStaysWithinTheRange)
{
    CScrollLayout& layout = Make(1000);
    EXPECT_EQ(layout.GetScrollRange(), 700);
    EXPECT_TRUE(layout.CanScroll());
    layout.ScrollTo(900);
    EXPECT_EQ(layout.GetScrollOffsetY(), 700);
    EXPECT_EQ(m_spChild->GetPosY(), -700);
    layout.ScrollTo(-5);
    EXPECT_EQ(layout.GetScrollOffsetY(), 0);
    EXPECT_EQ(layout.GetFlinger(), nullptr) << "no inertia on the desktop";
}

TEST_F(ScrollLayoutTest, EveryScrollStepAsksTheWindowForAFrame)
{
    // A step asks through the moved child when the child is shown, and by itself when the child is hidden.
    struct {
        bool childVisible;
        bool scrollBar;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    m_spStage->SetVisible(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.childVisible) + " " + std::to_string(c.scrollBar));
        CKtvVariant def;
        if (c.scrollBar) {
            CKtvVariant bar;
            bar.AddToMap("type", "thumbscrollbar");
            def.AddToMap("scrollbar", bar);
        }
        CScrollLayout& layout = Make(1000, def);
        m_spChild->SetVisible(c.childVisible);
        // Each offset differs from the one before, so each call is a real step, and the last one
        // lands exactly on the range of 700.
        for (int offset : {3, 6, 9, 300, 700}) {
            // Taken anew for each step, so an earlier step's request cannot stand in for a missing
            // one. The check asks for growth, not for exactly one request.
            const int before = m_window.m_nInvalidations;
            layout.ScrollTo(offset);
            EXPECT_EQ(m_spChild->GetPosY(), -offset);
            EXPECT_GT(m_window.m_nInvalidations, before) << offset;
        }
        const int before = m_window.m_nInvalidations;
        layout.ScrollTo(700);
        EXPECT_EQ(m_window.m_nInvalidations, before) << "a step to where it is asks for nothing";
        // Each case ends with its layout off the stage and the fixture's reference dropped before
        // the next Make.
        m_spLayout->RemoveFromParent(false);
        m_spLayout.reset();
    }
    // The singleton outlives the test, so a creator left here would still be set for the tests
    // that follow.
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
}

TEST_F(ScrollLayoutTest, ASecondChildIsRefused)
{
    CScrollLayout& layout = Make(1000);
    // Three ways of adding are tried, because the one-child rule has to hold in each of them.
    layout.AddChild(libzarn::CQuad::Create(), false);
    layout.AddChild(libzarn::CQuad::Create(), 3, false);
    layout.AddChildAt(libzarn::CQuad::Create(), 0, false);
    // Asserted, not just expected, so that a wrong count stops the test before the child is looked
    // up.
    ASSERT_EQ(layout.GetChildrenCount(), 1);
    EXPECT_EQ(layout.GetChildAt(0), m_spChild);
}

TEST_F(ScrollLayoutTest, WheelAndKeys)
{
    CScrollLayout& layout = Make(1000);
    // A wheel value of -3 moves the content on by 30, thus 10 pixels a unit, with negative values
    // raising the offset.
    layout.OnMouseWheel(Wheel(10, 10, -3));
    EXPECT_EQ(layout.GetScrollOffsetY(), 30);
    struct {
        int key;
        bool shift;
        bool handled;
        // The rows run on from one another, so their order matters. From 30, key 34 adds the
        // viewport's 300 to give 330, keys 40 and 38 step 5 pixels on and back, 35 goes to the end
        // at 700, 33 takes 300 off to give 400, and 36 returns to 0. With shift, key 40 is
        // reported as unhandled and moves nothing.
        int offset;
    } keys[] = {{34, false, true, 330}, {40, false, true, 335}, {38, false, true, 330}, {35, false, true, 700},
                {33, false, true, 400}, {36, false, true, 0},   {40, true, false, 0},   {65, false, false, 0}};
    for (const auto& k : keys) {
        EXPECT_EQ(layout.OnKeyDown(Key(k.key, k.shift)), k.handled) << k.key;
        EXPECT_EQ(layout.GetScrollOffsetY(), k.offset) << k.key;
    }
    EXPECT_FALSE(layout.OnKeyDown(Key(34, false, true))) << "cmd leaves the key alone";
}

TEST_F(ScrollLayoutTest, AShortChildFillsTheViewportOnlyWhenAsked)
{
    CKtvVariant fill;
    fill.AddToMap("fillLayoutViewport", true);
    CScrollLayout& filled = Make(200, fill);
    // The mask drops the top byte, which is not part of the size. The child of 200 is measured at
    // the viewport's 300, so nothing is left to scroll.
    EXPECT_EQ(m_spChild->GetMeasuredHeight() & 0x00FFFFFF, 300);
    EXPECT_EQ(filled.GetScrollRange(), 0);
    // From here on m_spChild is the child of the second layout, so the checks on the first have to
    // come before this.
    CScrollLayout& plain = Make(200);
    EXPECT_EQ(m_spChild->GetHeight(), 200);
    EXPECT_EQ(plain.GetScrollRange(), 0);
    // With a range of 0 the wheel, a key and a drag far beyond the slop all leave the offset
    // alone, and the key is returned as unhandled.
    plain.OnMouseWheel(Wheel(10, 10, -3));
    EXPECT_FALSE(plain.OnKeyDown(Key(34)));
    Drag(10, 200, {{0, -50}, {0, -50}});
    EXPECT_EQ(plain.GetScrollOffsetY(), 0);
}

TEST_F(ScrollLayoutTest, APressWithoutMovementClicksTheChild)
{
    CScrollLayout& layout = Make(1000);
    EXPECT_EQ(layout.GetTouchSlop(), 23);
    // Five pixels stay within the slop of 23, so the child gets both the press and its release.
    Drag(10, 100, {{0, 5}});
    EXPECT_EQ(m_spChild->m_nPresses, 1);
    EXPECT_EQ(m_spChild->m_nReleases, 1);
    EXPECT_EQ(m_spChild->m_nCancels, 0);
    EXPECT_EQ(layout.GetScrollOffsetY(), 0);
    EXPECT_EQ(layout.GetTouchMode(), CScrollLayout::TOUCH_MODE_REST);
}

TEST_F(ScrollLayoutTest, AVerticalDragBeyondTheSlopScrollsAndCancelsThePress)
{
    CScrollLayout& layout = Make(1000);
    // The first step of 24 is one pixel beyond the slop. The last argument keeps the pointer down,
    // so the mode can be read during the drag.
    Drag(10, 200, {{0, -24}, {0, -30}}, false);
    EXPECT_EQ(layout.GetTouchMode(), CScrollLayout::TOUCH_MODE_SCROLL);
    // Both steps count in full, 24 + 30 = 54: the slop is not taken off the distance.
    EXPECT_EQ(layout.GetScrollOffsetY(), 54);
    EXPECT_EQ(m_spChild->m_nCancels, 1);
    layout.OnLClickEnd(At(10, 146));
    EXPECT_EQ(m_spChild->m_nReleases, 0) << "the cancelled press gets no release";
    EXPECT_EQ(layout.GetTouchMode(), CScrollLayout::TOUCH_MODE_REST) << "the desktop stops at once";
    EXPECT_EQ(layout.GetScrollOffsetY(), 54);
}

TEST_F(ScrollLayoutTest, AMainlyHorizontalDragNeverScrolls)
{
    CScrollLayout& layout = Make(1000);
    // The first step, 30 across against 5 up, settles the gesture. The 120 pixels upwards that
    // follow no longer turn it into a scroll, and the child still gets its release.
    Drag(100, 200, {{30, -5}, {0, -60}, {0, -60}});
    EXPECT_EQ(layout.GetScrollOffsetY(), 0);
    EXPECT_EQ(m_spChild->m_nReleases, 1);
}

TEST_F(ScrollLayoutTest, AChildThatClaimsTheGestureKeepsIt)
{
    CScrollLayout& layout = Make(1000);
    // The drag of 80 pixels is well beyond the slop, so only the child's claim keeps the layout
    // from scrolling and from cancelling the press.
    m_spChild->m_bClaims = true;
    Drag(10, 200, {{0, -40}, {0, -40}});
    EXPECT_EQ(layout.GetScrollOffsetY(), 0);
    EXPECT_EQ(m_spChild->m_nCancels, 0);
}

TEST_F(ScrollLayoutTest, ATinyViewportMovesByNothing)
{
    CScrollLayout& layout = Make(1000);
    // The result tells whether the step hit an edge. A step is limited to the viewport less one
    // pixel, which is 0 here, so nothing moves and no edge is met.
    layout.Layout(0, 0, 200, 1);
    EXPECT_FALSE(layout.TrackMotionScroll(-50, -50));
    EXPECT_EQ(layout.GetScrollOffsetY(), 0);
    layout.Layout(0, 0, 200, 0);
    EXPECT_FALSE(layout.TrackMotionScroll(50, 50));
    layout.Layout(0, 0, 200, 300);
    // The step of 5000 is cut to 299, which lies within the range of 700, so no edge is reported.
    EXPECT_FALSE(layout.TrackMotionScroll(-5000, -5000));
    EXPECT_EQ(layout.GetScrollOffsetY(), 299) << "a step moves at most the viewport less one pixel";
    layout.ScrollTo(0);
    EXPECT_TRUE(layout.TrackMotionScroll(10, 10)) << "pulling down at the top hits the edge";
}

TEST_F(ScrollLayoutTest, TheScrollBarFollowsItsShowModeAndTheOffset)
{
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    struct {
        const char* mode;
        int childHeight;
        // Whether the bar shows with no drag going on: "scrollable" depends on there being a
        // range, "always" does not, and "scrolling" hides it even for a tall child.
        bool atRest;
    } cases[] = {{"scrollable", 1000, true}, {"scrollable", 200, false}, {"always", 200, true},
                 {"scrolling", 1000, false}};
    for (const auto& c : cases) {
        CKtvVariant bar;
        bar.AddToMap("type", "thumbscrollbar");
        CKtvVariant header;
        header.AddToMap("type", "quad");
        CKtvVariant def;
        def.AddToMap("scrollbar", bar);
        def.AddToMap("overscroll_header", header);
        def.AddToMap("overscroll_footer", header);
        def.AddToMap("scrollbarShowMode", c.mode);
        CScrollLayout& layout = Make(c.childHeight, def);
        ASSERT_NE(layout.GetScrollBarObject(), nullptr);
        EXPECT_EQ(layout.GetScrollBarObject()->GetVisible(), c.atRest) << c.mode << " " << c.childHeight;
        // Header and footer come from the same definition, yet differ in the masked gravity bits,
        // so the layout places each by its role.
        EXPECT_EQ(layout.GetOverscrollHeader()->GetLayoutParams()->m_nGravity & 0x70, 0x30);
        EXPECT_EQ(layout.GetOverscrollFooter()->GetLayoutParams()->m_nGravity & 0x70, 0x50);
        if (std::string(c.mode) == "scrolling") {
            m_spLayout->OnLClick(At(10, 200));
            // Thirty pixels up is beyond the slop of 23, so this single move starts the scroll
            // that shows the bar.
            m_spLayout->OnMouseMove(At(10, 170));
            EXPECT_TRUE(layout.GetScrollBarObject()->GetVisible()) << "shown while a drag scrolls";
            m_spLayout->OnLClickEnd(At(10, 170));
            EXPECT_FALSE(layout.GetScrollBarObject()->GetVisible());
        }
    }
    auto* bar = static_cast<libzarn::IScrollBar*>(
        Make(1000, [] {
            CKtvVariant bar;
            bar.AddToMap("type", "thumbscrollbar");
            CKtvVariant def;
            def.AddToMap("scrollbar", bar);
            return def;
        }())
            .GetScrollBarObject()
            ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_SCROLL_BAR));
    ASSERT_NE(bar, nullptr);
    int end = 700;
    // The event carries the new position as a pointer to an int, as if the user had moved the bar.
    // Its end is the scroll range of 700, not the content height of 1000.
    m_spLayout->GetScrollBarObject()->DispatchEventWith(libzarn::IScrollBar::EVENT_POSITION_CHANGED, false, &end);
    EXPECT_EQ(m_spLayout->GetScrollOffsetY(), 700) << "the bar's end is the content's end";
    m_spLayout->ScrollTo(100);
    // The other direction uses the same unit: an offset of 100 pixels is bar position 100.
    EXPECT_EQ(bar->GetCurrentPosition(), 100);
    // The bar pointer is a plain one taken from the layout, so its last use comes before the
    // layout is let go.
    m_spLayout->RemoveFromParent(false);
    m_spLayout.reset();
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr);
}

} // namespace
