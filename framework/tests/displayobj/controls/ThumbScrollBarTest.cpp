// The thumb scroll bar: the thumb's length and offset for the page and position (with the length floor, a
// non-zero minimum, a page covering the range), dragging with one step per frame, track paging, the extended
// touch area, silent clamping, spans beyond the int range and a thumb without a track.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/controls/CThumbScrollBar.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CLayoutParams;
using libzarn::CMeasureConstraint;
using libzarn::CQuad;
using libzarn::CStage;
using libzarn::CThumbScrollBar;
using libzarn::IScrollBar;

// Local and stage coordinates get the same numbers, which agree here because the bars are laid out
// at the stage's origin.
CKtvVariant PointerAt(int x, int y)
{
    CKtvVariant m;
    m.AddToMap("x", CKtvVariant(x));
    m.AddToMap("y", CKtvVariant(y));
    m.AddToMap("xstage", CKtvVariant(x));
    m.AddToMap("ystage", CKtvVariant(y));
    return m;
}

// The size is a request in the layout parameters. The bar may override it along its length: the
// fixture's thumb asks for 10 pixels and is expected at 40 below.
std::shared_ptr<CQuad> Part(int width, int height)
{
    auto quad = CQuad::Create();
    CLayoutParams params;
    params.m_nWidth = width;
    params.m_nHeight = height;
    quad->SetLayoutParams(params);
    return quad;
}

// A vertical bar with a track that fills it and a thumb as wide as the bar. The listener collects
// the reported positions, so an empty list means that nothing was announced.
class ThumbScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_spStage = std::make_shared<CStage>(nullptr);
        m_spStage->SetSize(400, 400);
        m_spBar = CThumbScrollBar::Create();
        m_spBar->SetTrack(Part(CLayoutParams::MATCH_PARENT, CLayoutParams::MATCH_PARENT));
        m_spBar->SetThumb(Part(CLayoutParams::MATCH_PARENT, 10));
        m_spStage->AddChild(m_spBar, false);
        m_spListener = libzarn::CEventListener::Create(IScrollBar::EVENT_POSITION_CHANGED, [this](libzarn::IEvent* e) {
            // The event carries a pointer to the position; the value is copied out while the event
            // is being handled.
            m_vecEvents.push_back(*static_cast<int*>(e->GetUserData()));
        });
        m_spBar->AddEventListener(m_spListener);
    }
    // Sets the range and page, then measures and lays out at an exact size. It leaves the current
    // position alone, so tests that reuse the bar set that afterwards.
    void Place(int width, int height, int min, int max, int page)
    {
        m_spBar->SetMinimumPosition(min);
        m_spBar->SetMaximumPosition(max);
        m_spBar->SetPageValue(page);
        m_spBar->Measure(CMeasureConstraint::Make(width, CMeasureConstraint::EXACTLY),
                         CMeasureConstraint::Make(height, CMeasureConstraint::EXACTLY));
        m_spBar->Layout(0, 0, width, height);
    }
    int ThumbTop() const { return m_spBar->GetThumb()->GetPosY(); }
    int ThumbHeight() const { return m_spBar->GetThumb()->GetHeight(); }

    std::shared_ptr<CStage> m_spStage;
    std::shared_ptr<CThumbScrollBar> m_spBar;
    std::shared_ptr<libzarn::CEventListener> m_spListener;
    std::vector<int> m_vecEvents;
};

// Checks the thumb's geometry on a bar 10 wide and 200 long, with the position set by code and not
// by dragging.
TEST_F(ThumbScrollBarTest, ThumbLengthAndOffset)
{
    struct SCase {
        int min, max, page, position;
        int length, top;
        bool visible;
    };
    // In the first row the length is 200 * 200 / 1000 = 40, which leaves 160 free. Position 400 is
    // half of the 800 that can be scrolled, so the top is 80. In the third row 1000 / 800 * 160
    // would give 200 and is held at 160. The fourth row takes off the minimum first: 500 - 100 is
    // again 400.
    const SCase cases[] = {
        {0, 1000, 200, 400, 40, 80, true},
        {0, 1000, 20, 0, 20, 0, true},       // 4 raised to twice the bar's width
        {0, 1000, 200, 1000, 40, 160, true}, // never beyond the free space
        {100, 1100, 200, 500, 40, 80, true}, // the minimum is counted
        {0, 100, 100, 50, 200, 0, true},     // the page covers the range
        {0, 100, 300, 50, 600, 0, true},     // a thumb longer than the bar
        {5, 5, 3, 5, 0, 0, false},           // no range: hidden
    };
    for (const SCase& c : cases) {
        Place(10, 200, c.min, c.max, c.page);
        m_spBar->SetCurrentPosition(c.position);
        EXPECT_EQ(m_spBar->GetThumb()->GetVisible(), c.visible) << c.min << ".." << c.max << " page " << c.page;
        // A hidden thumb has no meaningful length or offset, so those checks are skipped.
        if (!c.visible)
            continue;
        EXPECT_EQ(ThumbHeight(), c.length) << c.min << ".." << c.max << " page " << c.page;
        EXPECT_EQ(ThumbTop(), c.top) << c.min << ".." << c.max << " position " << c.position;
    }
    EXPECT_TRUE(m_vecEvents.empty()) << "set positions report nothing";
}

// Setting a position allows the whole range up to the maximum of 1000, whereas a drag on the same
// bar ends at 800, the maximum less the page.
TEST_F(ThumbScrollBarTest, SetCurrentPositionClampsSilently)
{
    Place(10, 200, 0, 1000, 200);
    m_spBar->SetCurrentPosition(5000);
    EXPECT_EQ(m_spBar->GetCurrentPosition(), 1000);
    m_spBar->SetCurrentPosition(-5);
    EXPECT_EQ(m_spBar->GetCurrentPosition(), 0);
    EXPECT_TRUE(m_vecEvents.empty());
}

// A move just records where the pointer is; the stage's next frame turns it into a position and an
// event. Several moves between two frames therefore cost one step.
TEST_F(ThumbScrollBarTest, DraggingStepsOncePerFrame)
{
    Place(10, 200, 0, 1000, 200);
    // The thumb covers y 0 to 40, so a press at 10 grabs it.
    ASSERT_TRUE(m_spBar->OnLClick(PointerAt(5, 10)));
    ASSERT_TRUE(m_spBar->IsThumbDragging());
    m_spBar->OnMouseMove(PointerAt(5, 30));
    m_spBar->OnMouseMove(PointerAt(5, 50));
    EXPECT_TRUE(m_vecEvents.empty()) << "applied at the frame";
    m_spStage->UpdateFrame(16);
    // The pointer went from 10 to 50, so the thumb moves by 40 of its 160 free pixels, a quarter
    // of the 800 that can be scrolled: position 200.
    EXPECT_EQ(ThumbTop(), 40);
    EXPECT_EQ(m_vecEvents, std::vector<int>{200}) << "the latest move only";
    // A frame with no new move in between must not report the same position again.
    m_spStage->UpdateFrame(16);
    EXPECT_EQ(m_vecEvents.size(), 1u);
    EXPECT_TRUE(m_spBar->OnLClickEnd(PointerAt(5, 50)));
    EXPECT_FALSE(m_spBar->IsThumbDragging());
    EXPECT_EQ(m_vecEvents.size(), 1u) << "no change at the release";

    // Dragging past the end stops at the maximum.
    m_spBar->OnLClick(PointerAt(5, 60));
    m_spBar->OnMouseMove(PointerAt(5, 500));
    m_spStage->UpdateFrame(16);
    EXPECT_EQ(m_spBar->GetCurrentPosition(), 800);
    EXPECT_EQ(ThumbTop(), 160);
}

// Drags far past both ends for ranges whose width an int cannot hold. The ends must be hit
// exactly, with no overflow or rounding.
TEST_F(ThumbScrollBarTest, DraggingReachesBothEndsOfSpansBeyondTheIntRange)
{
    struct SCase {
        int min, max, page;
        int end; // the position at the end of the track: max - page
    };
    // The second span is 4000000000 and the third 4294967295, both above the largest int of
    // 2147483647, so the difference of maximum and minimum needs a wider type.
    const SCase cases[] = {
        {0, 1000, 200, 800},
        {-2000000000, 2000000000, 1, 1999999999},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1, std::numeric_limits<int>::max() - 1},
    };
    for (const SCase& c : cases) {
        Place(10, 200, c.min, c.max, c.page);
        m_spBar->SetCurrentPosition(c.min);
        // Presses one pixel below the thumb's current top, which lies inside the thumb whatever
        // its length came out as.
        m_spBar->OnLClick(PointerAt(5, ThumbTop() + 1));
        m_spBar->OnMouseMove(PointerAt(5, 1000));
        m_spStage->UpdateFrame(16);
        EXPECT_EQ(m_spBar->GetCurrentPosition(), c.end) << c.min << ".." << c.max;
        // Continues the same drag to the other end; the press is still held, so no new grab is
        // needed.
        m_spBar->OnMouseMove(PointerAt(5, -1000));
        m_spStage->UpdateFrame(16);
        EXPECT_EQ(m_spBar->GetCurrentPosition(), c.min) << c.min << ".." << c.max;
        // Releases the thumb so that the next case begins with a fresh press.
        m_spBar->OnLClickEnd(PointerAt(5, -1000));
    }
}

// At the minimum of 100 the thumb stands at the top. A drag of 40 pixels is worth 200 as in a
// range from zero, and the minimum is added on: 300.
TEST_F(ThumbScrollBarTest, DraggingWithANonZeroMinimumStartsAtTheMinimum)
{
    Place(10, 200, 100, 1100, 200);
    m_spBar->SetCurrentPosition(100);
    m_spBar->OnLClick(PointerAt(5, 10));
    m_spBar->OnMouseMove(PointerAt(5, 50));
    m_spStage->UpdateFrame(16);
    EXPECT_EQ(m_vecEvents, std::vector<int>{300});
}

// A click beside the thumb moves the position by one page of 200 towards the click, and a click on
// the thumb does nothing.
TEST_F(ThumbScrollBarTest, ClickingTheTrackPages)
{
    struct SCase {
        int position, clickY;
        bool handled;
        int result;
    };
    // At 400 the thumb covers 80 to 120, so 150 pages down and 90 hits the thumb. At 100 it starts
    // at 20, so 10 pages up, and 100 - 200 is clamped to 0. At 700 it covers 140 to 180, and 190
    // pages to 900, past the 800 where a drag would end.
    const SCase cases[] = {{400, 150, true, 600}, {100, 10, true, 0}, {400, 90, false, 400}, {700, 190, true, 900}};
    for (const SCase& c : cases) {
        Place(10, 200, 0, 1000, 200);
        m_spBar->SetCurrentPosition(c.position);
        m_vecEvents.clear();
        // Paging happens on the release and needs no press before it.
        EXPECT_EQ(m_spBar->OnLClickEnd(PointerAt(5, c.clickY)), c.handled) << c.position << " @ " << c.clickY;
        EXPECT_EQ(m_spBar->GetCurrentPosition(), c.result);
        EXPECT_EQ(m_vecEvents.size(), c.handled ? 1u : 0u) << "fired even when clamped";
    }
    EXPECT_FALSE(m_spBar->OnLClickEnd(PointerAt(50, 50))) << "outside the bar";
}

// Two bars: one without a range, whose hidden thumb cannot be grabbed, and a horizontal one whose
// touch area reaches past the thumb across the bar.
TEST_F(ThumbScrollBarTest, NoRangeIgnoresDragsAndTheExtendedAreaGrabsBeside)
{
    Place(10, 200, 0, 0, 3);
    m_spBar->OnLClick(PointerAt(5, 5));
    EXPECT_FALSE(m_spBar->IsThumbDragging()) << "hidden thumb";

    auto bar = CThumbScrollBar::CreateWithInit([] {
        CKtvVariant d;
        d.AddToMap("useExtendedTouchArea", CKtvVariant(true));
        d.AddToMap("orientation", CKtvVariant("horizontal"));
        return d;
    }());
    auto* wide = static_cast<CThumbScrollBar*>(bar.get());
    EXPECT_EQ(wide->GetOrientation(), IScrollBar::SCROLL_BAR_HORIZONTAL);
    wide->SetTrack(Part(CLayoutParams::MATCH_PARENT, CLayoutParams::MATCH_PARENT));
    wide->SetThumb(Part(10, 4));
    m_spStage->AddChild(bar, false);
    wide->SetMaximumPosition(1000);
    wide->SetPageValue(200);
    wide->Measure(CMeasureConstraint::Make(200, CMeasureConstraint::EXACTLY),
                  CMeasureConstraint::Make(10, CMeasureConstraint::EXACTLY));
    wide->Layout(0, 0, 200, 10);
    // The thumb is 200 * 200 / 1000 = 40 pixels long, so x 20 lies within its length, while y 9
    // misses its 4 pixels of height. Just the extended area makes this a grab.
    wide->OnLClick(PointerAt(20, 9));
    EXPECT_TRUE(wide->IsThumbDragging()) << "beside the 4-pixel-high thumb, within its extent along the bar";
}

// With no track set, the bar's own 10 x 100 stands in as the reference: the thumb fills the width
// and its length is 100 * 50 / 100 = 50.
TEST_F(ThumbScrollBarTest, AThumbWithoutATrackMeasuresAgainstTheBar)
{
    auto bar = CThumbScrollBar::Create();
    bar->SetThumb(Part(CLayoutParams::MATCH_PARENT, 10));
    m_spStage->AddChild(bar, false);
    bar->SetMaximumPosition(100);
    bar->SetPageValue(50);
    bar->Measure(CMeasureConstraint::Make(10, CMeasureConstraint::EXACTLY),
                 CMeasureConstraint::Make(100, CMeasureConstraint::EXACTLY));
    bar->Layout(0, 0, 10, 100);
    EXPECT_EQ(bar->GetThumb()->GetWidth(), 10);
    EXPECT_EQ(bar->GetThumb()->GetHeight(), 50);
    EXPECT_EQ(bar->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_SCROLL_BAR), static_cast<IScrollBar*>(bar.get()));
}

} // namespace
