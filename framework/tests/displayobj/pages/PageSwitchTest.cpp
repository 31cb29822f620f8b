// The page switch: programmatic selection (first page at once, clamping, animation steps, finishing a running
// change), drags (slop, vertical gestures, edges, a descendant keeping the gesture, catching an animation), the
// release ratio, the adapter's calls, ignored layout while moving, and the definition keys with odd values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/pages/CPageSwitch.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CPageSwitchAdapterProbe.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CPageSwitch;
using MC = libzarn::CMeasureConstraint;
using ktvtest::CPageSwitchAdapterProbe;

// Stage and local coordinates carry the same numbers, which fits only because Lay puts the switch
// at (0, 0).
CKtvVariant PointerAt(int x, int y)
{
    CKtvVariant m;
    m.Reset(CKtvVariant::Type::MAP);
    m.AddToMap("xstage", CKtvVariant(x));
    m.AddToMap("ystage", CKtvVariant(y));
    m.AddToMap("x", CKtvVariant(x));
    m.AddToMap("y", CKtvVariant(y));
    return m;
}

// A touchable part of a page that scrolls sideways itself.
class CSideScroller : public libzarn::CQuad {
public:
    static std::shared_ptr<CSideScroller> Make()
    {
        auto s = std::shared_ptr<CSideScroller>(new CSideScroller());
        s->SetTouchable(true);
        libzarn::CLayoutParams params;
        params.m_nWidth = 100;
        params.m_nHeight = 100;
        s->SetLayoutParams(params);
        return s;
    }
    // Claims sideways scrolling in either direction, since the argument is ignored; this is what
    // makes the switch leave the gesture alone.
    bool CanScrollHorizontallyOnTouch(int) const override { return true; }
    bool OnLClick(const CKtvVariant&) override
    {
        ++m_nPresses;
        return true;
    }
    int m_nPresses = 0;
};

class PageSwitchTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    // Some tests call this again inside a loop to get a fresh switch with nothing selected. The
    // recording window and m_vecEvents are not reset here, so their records carry over unless the
    // test clears them.
    void SetUp() override
    {
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(1000, 800);
        m_spSwitch = CPageSwitch::Create();
        m_spStage->AddChild(m_spSwitch, false);
        // The event's user data points at the selected index as an int; it is read inside the
        // callback and only the value is kept.
        m_spListener = libzarn::CEventListener::Create(CPageSwitch::EVENT_PAGE_SELECTED, [this](libzarn::IEvent* e) {
            m_vecEvents.push_back(*static_cast<int*>(e->GetUserData()));
        });
        m_spSwitch->AddEventListener(m_spListener);
    }
    void Attach(int pages, int width = kWidth)
    {
        m_spAdapter = std::make_shared<CPageSwitchAdapterProbe>(m_spSwitch.get(), pages);
        m_spSwitch->SetPageSwitchAdapter(m_spAdapter);
        Lay(width);
    }
    void Lay(int width = kWidth)
    {
        m_spSwitch->Measure(MC::Make(width, MC::EXACTLY), MC::Make(kHeight, MC::EXACTLY));
        m_spSwitch->Layout(0, 0, width, kHeight);
    }
    int X(int page) const { return m_spAdapter->m_vecPages[page]->GetPosX(); }
    int Completed() { return m_window.CountMessages(libzarn::ZRM_PAGE_CHANGE_COMPLETED); }
    // Shows a first page without animation and forgets the calls and notifications so far.
    void Show(int page)
    {
        // Only a first selection skips the animation, so this needs a switch that shows nothing
        // yet. The records are cleared last, which keeps the initial fetch and its notice out of
        // later checks.
        m_spSwitch->SetSelectedPageIndex(page);
        Lay();
        m_spAdapter->m_vecCalls.clear();
        m_window.ClearMessages();
        m_vecEvents.clear();
    }

    // Declared before the stage, which is given a pointer to it: members are destroyed in reverse
    // order, so the window outlives the stage.
    ktvtest::CRecordingWindow m_window{libzarn::TSize<int>(1000, 800)};
    std::shared_ptr<libzarn::CStage> m_spStage;
    std::shared_ptr<CPageSwitch> m_spSwitch;
    std::shared_ptr<CPageSwitchAdapterProbe> m_spAdapter;
    std::shared_ptr<libzarn::CEventListener> m_spListener;
    std::vector<int> m_vecEvents;
};

TEST_F(PageSwitchTest, FirstSelectionShowsAtOnceAndNotifies)
{
    Attach(3);
    EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), -1);
    EXPECT_TRUE(m_spAdapter->m_vecCalls.empty());
    m_spSwitch->SetSelectedPageIndex(1);
    EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), 1);
    EXPECT_FALSE(m_spSwitch->IsAnimating());
    EXPECT_EQ(Completed(), 1);
    EXPECT_EQ(m_vecEvents, std::vector<int>{1});
    // One fetch only: the neighbours 0 and 2 are not prepared in advance.
    EXPECT_EQ(m_spAdapter->m_vecCalls, std::vector<std::string>{"get 1"});
}

TEST_F(PageSwitchTest, SelectionIsClampedAndTheShownIndexDoesNothing)
{
    struct SCase {
        int request;
        int shown;
    };
    // With 4 pages the valid range is 0 to 3, so -5 becomes 0, 99 becomes 3 and 2 stays.
    for (const SCase c : {SCase{-5, 0}, SCase{99, 3}, SCase{2, 2}}) {
        SetUp();
        m_window.ClearMessages();
        Attach(4);
        m_spSwitch->SetSelectedPageIndex(c.request);
        EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), c.shown) << c.request;
        m_spAdapter->m_vecCalls.clear();
        // The repeated request is clamped as well: 99 means page 3 again, which is already shown,
        // so neither a fetch nor a second notice follows.
        m_spSwitch->SetSelectedPageIndex(c.request);
        EXPECT_TRUE(m_spAdapter->m_vecCalls.empty()) << c.request;
        EXPECT_EQ(Completed(), 1);
    }
}

TEST_F(PageSwitchTest, WithoutAdapterOrPagesNothingHappens)
{
    m_spSwitch->SetSelectedPageIndex(0);
    EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), -1);
    Attach(0);
    m_spSwitch->SetSelectedPageIndex(0);
    EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), -1);
    EXPECT_EQ(Completed(), 0);
}

TEST_F(PageSwitchTest, AnimatedChangeFollowsTheEasingAndCompletes)
{
    Attach(3);
    Show(0);
    m_spSwitch->SetSelectedPageIndex(1);
    ASSERT_TRUE(m_spSwitch->IsAnimating());
    // Pages lie one span apart: width 400 plus the default margin 10, so the incoming page starts
    // at 410.
    EXPECT_EQ(X(1), kWidth + 10);
    // Half of the default 250 ms. Ease(0.5) is 0.875, which puts page 0 at round(-358.75) = -359
    // and page 1 at round(51.25) = 51.
    m_spSwitch->UpdateFrame(125);
    const double v = m_spSwitch->Ease(0.5);
    EXPECT_EQ(X(0), static_cast<int>(std::round(-410 * v)));
    EXPECT_EQ(X(1), static_cast<int>(std::round(410 - 410 * v)));
    EXPECT_EQ(Completed(), 0);
    m_spSwitch->UpdateFrame(125);
    EXPECT_FALSE(m_spSwitch->IsAnimating());
    EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), 1);
    EXPECT_EQ(X(0), -410);
    EXPECT_EQ(X(1), 0);
    EXPECT_EQ(m_spAdapter->m_vecCalls, (std::vector<std::string>{"get 1", "detach 0"}));
    EXPECT_EQ(Completed(), 1);
    EXPECT_EQ(m_vecEvents, std::vector<int>{1});
}

TEST_F(PageSwitchTest, BackwardChangeComesFromTheLeft)
{
    Attach(3);
    Show(2);
    m_spSwitch->SetSelectedPageIndex(0);
    // The target is two indexes away, yet it starts just one span to the left, as an adjacent page
    // would.
    EXPECT_EQ(X(0), -(kWidth + 10));
    m_spSwitch->UpdateFrame(300);
    EXPECT_EQ(X(2), kWidth + 10);
    EXPECT_EQ(X(0), 0);
    EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), 0);
}

TEST_F(PageSwitchTest, SelectingDuringAnimationFinishesItWithoutNotice)
{
    Attach(3);
    Show(0);
    m_spSwitch->SetSelectedPageIndex(1);
    m_spSwitch->UpdateFrame(50);
    m_spSwitch->SetSelectedPageIndex(2);
    // The running change is brought to its end first, so page 0 is handed back before page 2 is
    // requested and just two pages are held at once.
    EXPECT_EQ(m_spAdapter->m_vecCalls, (std::vector<std::string>{"get 1", "detach 0", "get 2"}));
    EXPECT_EQ(Completed(), 0);
    EXPECT_EQ(X(1), 0);
    EXPECT_EQ(m_spSwitch->GetTargetPageIndex(), 2);
    m_spSwitch->UpdateFrame(250);
    EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), 2);
    EXPECT_EQ(m_vecEvents, std::vector<int>{2});
}

TEST_F(PageSwitchTest, LayoutIsIgnoredWhileThePagesMove)
{
    Attach(2);
    Show(0);
    m_spSwitch->SetSelectedPageIndex(1);
    // Counted after the selection, since fetching the page may itself measure and lay it out.
    const int measures = m_spAdapter->m_vecPages[1]->m_nMeasures;
    const int layouts = m_spAdapter->m_vecPages[1]->m_nLayouts;
    // Ten frames of 16 ms make 160 ms, short of the 250 ms change, so each layout request falls
    // while the pages still move.
    for (int i = 0; i < 10; ++i) {
        m_spSwitch->RequestLayout();
        Lay();
        m_spSwitch->UpdateFrame(16);
    }
    EXPECT_EQ(m_spAdapter->m_vecPages[1]->m_nMeasures, measures);
    EXPECT_EQ(m_spAdapter->m_vecPages[1]->m_nLayouts, layouts);
}

TEST_F(PageSwitchTest, DragPastTheRatioCompletesTheChange)
{
    Attach(3);
    Show(1);
    ASSERT_EQ(m_spSwitch->GetTouchSlopValue(), 4);
    m_spSwitch->OnLClick(PointerAt(200, 150));
    // 20 pixels leftwards exceed the slop of 4, so the drag starts and the next page is fetched.
    // Page 1 goes to -20 while page 2 is placed at 410.
    m_spSwitch->OnMouseMove(PointerAt(180, 150));
    ASSERT_TRUE(m_spSwitch->IsDragging());
    EXPECT_EQ(m_spAdapter->m_vecCalls, std::vector<std::string>{"get 2"});
    EXPECT_EQ(X(1), -20);
    EXPECT_EQ(X(2), 410);
    // This step is counted from the slop point 196: 196 - 100 = 96, giving -20 - 96 = -116 and 410
    // - 96 = 314.
    m_spSwitch->OnMouseMove(PointerAt(100, 150));
    EXPECT_EQ(X(1), -116);
    EXPECT_EQ(X(2), 314);
    m_spSwitch->OnLClickEnd(PointerAt(100, 150));
    EXPECT_TRUE(m_spSwitch->IsAnimating());
    EXPECT_EQ(m_spSwitch->GetTargetPageIndex(), 2);
    // 116 of 410 pixels is about 0.28, above the default ratio 0.2, so the change goes on. The
    // animation takes over at that share of its time: 250 * 116/410 = 70.7, rounded to 71.
    EXPECT_EQ(m_spSwitch->GetElapsedTime(), 71);
    m_spSwitch->UpdateFrame(1000);
    EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), 2);
    EXPECT_EQ(X(2), 0);
    EXPECT_EQ(m_spAdapter->m_vecCalls, (std::vector<std::string>{"get 2", "detach 1"}));
    EXPECT_EQ(m_vecEvents, std::vector<int>{2});
}

TEST_F(PageSwitchTest, ShortDragIsTakenBackAndStillNotifies)
{
    Attach(3);
    Show(1);
    m_spSwitch->OnLClick(PointerAt(200, 150));
    m_spSwitch->OnMouseMove(PointerAt(180, 150));
    // Releasing adds 196 - 180 = 16 pixels to the 20 already moved. The total of 36 is about 0.09
    // of the span, below the ratio 0.2, so page 1 becomes the target again.
    m_spSwitch->OnLClickEnd(PointerAt(180, 150));
    ASSERT_TRUE(m_spSwitch->IsAnimating());
    // 36 of 410 pixels: the rest of the way back is 250 * (1 - 36/410) ms played from there.
    EXPECT_EQ(m_spSwitch->GetElapsedTime(), 228);
    m_spSwitch->UpdateFrame(22);
    EXPECT_FALSE(m_spSwitch->IsAnimating());
    EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), 1);
    EXPECT_EQ(X(1), 0);
    EXPECT_EQ(m_spAdapter->m_vecCalls, (std::vector<std::string>{"get 2", "detach 2"}));
    // The notice comes although the selected index is the same as before, so a listener can hear
    // one index twice.
    EXPECT_EQ(Completed(), 1);
    EXPECT_EQ(m_vecEvents, std::vector<int>{1});
}

TEST_F(PageSwitchTest, DragsThatMustNotStart)
{
    Attach(3);
    Show(0);
    // Rightwards on the first page: no previous page.
    m_spSwitch->OnLClick(PointerAt(200, 150));
    m_spSwitch->OnMouseMove(PointerAt(230, 150));
    // The first move has already decided this gesture: page 1 could be reached by going left, but
    // no drag starts any more.
    m_spSwitch->OnMouseMove(PointerAt(100, 150));
    EXPECT_FALSE(m_spSwitch->IsDragging());
    EXPECT_TRUE(m_spAdapter->m_vecCalls.empty());
    m_spSwitch->OnLClickEnd(PointerAt(100, 150));
    // Vertical travel past the slop first.
    m_spSwitch->OnLClick(PointerAt(200, 150));
    m_spSwitch->OnMouseMove(PointerAt(200, 160));
    m_spSwitch->OnMouseMove(PointerAt(100, 160));
    EXPECT_FALSE(m_spSwitch->IsDragging());
    m_spSwitch->OnLClickEnd(PointerAt(100, 160));
    // A refused neighbour.
    m_spAdapter->m_nRefused = 1;
    // The probe now refuses page 1, so this drag has a valid direction and enough travel but no
    // page to bring in.
    m_spSwitch->OnLClick(PointerAt(200, 150));
    m_spSwitch->OnMouseMove(PointerAt(150, 150));
    EXPECT_FALSE(m_spSwitch->IsDragging());
    EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), 0);
}

TEST_F(PageSwitchTest, DescendantThatScrollsSidewaysKeepsTheGesture)
{
    Attach(2);
    auto scroller = CSideScroller::Make();
    m_spAdapter->m_vecPages[0]->AddChild(scroller, false);
    Show(0);
    m_spSwitch->OnLClick(PointerAt(50, 50));
    EXPECT_EQ(scroller->m_nPresses, 1);
    // 2 pixels stay inside the slop; the 40 reached by the next move would start a drag to page 1
    // if the scroller did not claim sideways movement.
    m_spSwitch->OnMouseMove(PointerAt(48, 50));
    m_spSwitch->OnMouseMove(PointerAt(10, 50));
    EXPECT_FALSE(m_spSwitch->IsDragging());
    EXPECT_TRUE(m_spAdapter->m_vecCalls.empty());
}

TEST_F(PageSwitchTest, PressDuringAnimationCatchesThePages)
{
    Attach(3);
    Show(0);
    m_spSwitch->SetSelectedPageIndex(1);
    m_spSwitch->UpdateFrame(50);
    const int x0 = X(0);
    const int x1 = X(1);
    m_spSwitch->OnLClick(PointerAt(200, 150));
    EXPECT_FALSE(m_spSwitch->IsAnimating());
    // No slop applies to pages caught in motion: the press alone starts the drag, and the next 10
    // pixels move both pages by the full 10.
    EXPECT_TRUE(m_spSwitch->IsDragging());
    EXPECT_EQ(X(0), x0);
    m_spSwitch->OnMouseMove(PointerAt(190, 150));
    EXPECT_EQ(X(0), x0 - 10);
    EXPECT_EQ(X(1), x1 - 10);
    m_spSwitch->OnLClickEnd(PointerAt(190, 150));
    m_spSwitch->UpdateFrame(1000);
    EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), 1);
}

TEST_F(PageSwitchTest, ReplacingTheAdapterHandsTheShownPageBack)
{
    Attach(2);
    Show(1);
    auto old = m_spAdapter;
    auto other = std::make_shared<CPageSwitchAdapterProbe>(m_spSwitch.get(), 5);
    m_spSwitch->SetPageSwitchAdapter(other);
    EXPECT_EQ(old->m_vecCalls, std::vector<std::string>{"detach 1"});
    EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), -1);
    EXPECT_TRUE(other->m_vecCalls.empty());
    // This counts as a first selection again, so page 4 is shown without any UpdateFrame.
    m_spSwitch->SetSelectedPageIndex(4);
    EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), 4);
}

CKtvVariant Definition(const char* key, const CKtvVariant& value)
{
    CKtvVariant m;
    m.Reset(CKtvVariant::Type::MAP);
    m.AddToMap(key, value);
    return m;
}

TEST_F(PageSwitchTest, DefinitionKeys)
{
    // The ratio is kept within 0 to 0.5. NaN compares false with both limits, so it needs its own
    // answer, which is 0.2.
    m_spSwitch->SetPropertiesAsVariant(Definition("pageSwitchRatio", CKtvVariant(0.8f)));
    EXPECT_FLOAT_EQ(m_spSwitch->GetPageSwitchRatio(), 0.5f);
    m_spSwitch->SetPropertiesAsVariant(Definition("pageSwitchRatio", CKtvVariant(-1.0f)));
    EXPECT_FLOAT_EQ(m_spSwitch->GetPageSwitchRatio(), 0.0f);
    m_spSwitch->SetPropertiesAsVariant(
        Definition("pageSwitchRatio", CKtvVariant(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_FLOAT_EQ(m_spSwitch->GetPageSwitchRatio(), 0.2f);

    const double cubic = m_spSwitch->Ease(0.5);
    EXPECT_NEAR(cubic, 0.875, 1e-9);
    m_spSwitch->SetPropertiesAsVariant(Definition("transition", CKtvVariant("noSuchEasing")));
    EXPECT_NEAR(m_spSwitch->Ease(0.5), cubic, 1e-9);
    m_spSwitch->SetPropertiesAsVariant(Definition("transition", CKtvVariant("linear")));
    EXPECT_NEAR(m_spSwitch->Ease(0.5), 0.5, 1e-9);

    // 5vw is 5 percent of the stage's width of 1000, so 50; taken from the switch's own 400 it
    // would be 20.
    m_spSwitch->SetPropertiesAsVariant(Definition("pageMargin", CKtvVariant("5vw")));
    Attach(1);
    EXPECT_EQ(m_spSwitch->GetPageMargin(), 50);
    m_spSwitch->SetPropertiesAsVariant(Definition("pageMargin", CKtvVariant("30%")));
    EXPECT_EQ(m_spSwitch->GetPageMargin(), 0);
    m_spSwitch->SetPropertiesAsVariant(Definition("pageMargin", CKtvVariant(7)));
    EXPECT_EQ(m_spSwitch->GetPageMargin(), 7);
}

TEST_F(PageSwitchTest, ChangeTimeOfZeroOrLessCompletesAtOnce)
{
    for (int time : {0, -40}) {
        SetUp();
        m_spSwitch->SetPropertiesAsVariant(Definition("pageChangeTime", CKtvVariant(time)));
        Attach(2);
        Show(0);
        m_spSwitch->SetSelectedPageIndex(1);
        m_spSwitch->UpdateFrame(0);
        EXPECT_FALSE(m_spSwitch->IsAnimating()) << time;
        EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), 1) << time;
        EXPECT_EQ(X(1), 0) << time;
    }
}

TEST_F(PageSwitchTest, ReleaseOverAZeroSpanIsTakenBackAtOnce)
{
    m_spSwitch->SetPropertiesAsVariant(Definition("pageMargin", CKtvVariant(0)));
    Attach(2, 0);
    Show(0);
    // Show lays out at the default 400, so the zero width has to be set again. With margin 0 the
    // span is then 0, and a dragged share of it would mean dividing by zero.
    Lay(0);
    m_spSwitch->OnLClick(PointerAt(0, 150));
    m_spSwitch->OnMouseMove(PointerAt(-40, 150));
    ASSERT_TRUE(m_spSwitch->IsDragging());
    m_spSwitch->OnLClickEnd(PointerAt(-40, 150));
    // The elapsed time is set to the full change time, so the next update ends the change even
    // with 0 ms.
    EXPECT_EQ(m_spSwitch->GetElapsedTime(), m_spSwitch->GetPageChangeTime());
    m_spSwitch->UpdateFrame(0);
    EXPECT_FALSE(m_spSwitch->IsAnimating());
    EXPECT_EQ(m_spSwitch->GetSelectedPageIndex(), 0);
    EXPECT_EQ(X(0), 0);
}

TEST_F(PageSwitchTest, AnswersItsInterface)
{
    // With several bases a cast may shift the address, so the answer must equal the IPageSwitch
    // part of the object.
    EXPECT_EQ(m_spSwitch->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PAGE_SWITCH),
              static_cast<libzarn::IPageSwitch*>(m_spSwitch.get()));
    EXPECT_NE(m_spSwitch->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_FRAME_LAYOUT), nullptr);
    EXPECT_TRUE(m_spSwitch->DoesInterceptChildrenTouches());
}

} // namespace
