// The list view's pointer input and touch modes on desktop and, through the device-type override, on a touch
// device with a flinger: drag slop, clicks, release speed, fling, over-fling, the flywheel, and the scroll bar
// bound in both directions. Time runs on a manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/controls/CThumbScrollBar.h"
#include "framework/events/CEventListener.h"
#include "framework/tests/displayobj/support/CListViewFixture.h"

namespace {

using libzarn::CListView;
using ktvtest::CListViewFixture;

class ListViewInputTest : public CListViewFixture {
protected:
    // Frames of 16 ms until the touch mode is rest (at most n).
    int RunFrames(int n)
    {
        int frames = 0;
        for (; frames < n && m_spList->GetTouchMode() != CListView::TOUCH_MODE_REST; ++frames) {
            m_spClock->AdvanceMs(16);
            m_spList->UpdateFrame(16);
        }
        return frames;
    }
};

TEST_F(ListViewInputTest, TheFirstDragStepLeavesOutTheSlop)
{
    Build(5000);
    ASSERT_EQ(m_spList->GetTouchSlop(), 8);
    m_spList->OnLClick(Pointer(100, 100));
    m_spList->OnMouseMove(Pointer(100, 95));
    EXPECT_EQ(TopOf(0), 0) << "within the slop";
    m_spList->OnMouseMove(Pointer(100, 90));
    EXPECT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_SCROLL);
    EXPECT_EQ(TopOf(0), -2);
    m_spList->OnMouseMove(Pointer(100, 60));
    EXPECT_EQ(TopOf(0), -32);
    m_spList->OnLClickEnd(Pointer(100, 60));
    EXPECT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_REST);
    EXPECT_EQ(m_spList->GetScrollMode(), CListView::SCROLL_MODE_IDLE);
    EXPECT_EQ(m_spList->GetFlinger(), nullptr) << "desktop lists have no flinger";
}

TEST_F(ListViewInputTest, ADesktopClickSelectsAndReports)
{
    Build(5000);
    std::vector<int> clicked;
    auto listener = libzarn::CEventListener::Create(CListView::EVENT_SELECTED_ITEM_CLICKED, [&](libzarn::IEvent* e) {
        const CKtvVariant* click = static_cast<const CKtvVariant*>(e->GetUserData());
        clicked.push_back(click->GetFromMap("selection")->AsInt());
        EXPECT_EQ(click->GetFromMap("y")->AsInt(), 100);
        EXPECT_NE(click->GetFromMap("timestamp"), nullptr);
    });
    m_spList->AddEventListener(listener);
    m_window.ClearMessages();
    m_spList->OnLClick(Pointer(100, 100));
    EXPECT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_TAP);
    EXPECT_TRUE(m_spList->GetChildAt(2)->GetPressedState());
    m_spList->OnLClickEnd(Pointer(100, 100));
    EXPECT_FALSE(m_spList->GetChildAt(2)->GetPressedState());
    EXPECT_EQ(m_spList->GetSelectedItemPosition(), 2);
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_EQ(m_window.CountMessages(libzarn::ZRM_ITEM_SELECTED_CLICKED), 1);
    EXPECT_EQ(m_window.CountMessages(libzarn::ZRM_ITEM_SELECTED), 1);

    // A disabled item is not clicked; a press that leaves the list is no click either.
    m_spProvider->m_setDisabled = {4};
    m_spList->OnLClick(Pointer(100, 190));
    m_spList->OnLClickEnd(Pointer(100, 190));
    m_spList->OnLClick(Pointer(100, 100));
    m_spList->OnMouseMove(Pointer(600, 101));
    m_spList->OnLClickEnd(Pointer(600, 101));
    EXPECT_EQ(clicked, std::vector<int>{2});
    m_spList->RemoveEventListener(listener);
}

// Rows that take touches of their own (for their hover or pressed looks) still leave a press on them to the list,
// which selects and reports the row; a touchable object inside a row keeps its own presses.
TEST_F(ListViewInputTest, PressesOnTouchableRowsReachTheList)
{
    Build(50);
    m_spStage->SetVisible(true);
    m_spStage->SetTouchable(false);
    for (int i = 0; i < Children(); ++i)
        m_spList->GetChildAt(i)->SetTouchable(true);
    // Row 2 spans y 84 to 124; its button sits at its right end.
    auto button = libzarn::CQuad::Create();
    button->SetPos(150, 10);
    button->SetSize(20, 20);
    button->SetTouchable(true);
    m_spList->GetChildAt(2)->AddChild(button, false);
    libzarn::IDisplayObject* space = m_spStage.get();
    auto stageHit = [&](int x, int y) { return m_spStage->FindTopTouchableDisplayObject(space, {x, y}, space); };
    auto listHit = [&](int x, int y) { return m_spList->FindTopTouchableDisplayObject(space, {x, y}, m_spList.get()); };

    EXPECT_EQ(stageHit(100, 100), m_spList.get());
    EXPECT_EQ(listHit(100, 100), m_spList.get());
    EXPECT_EQ(stageHit(160, 100), button.get());
    EXPECT_EQ(listHit(160, 100), button.get());

    m_window.ClearMessages();
    auto* pressed = dynamic_cast<libzarn::CDisplayObject*>(stageHit(100, 100));
    ASSERT_NE(pressed, nullptr);
    pressed->OnLClick(Pointer(100, 100));
    pressed->OnLClickEnd(Pointer(100, 100));
    EXPECT_EQ(m_spList->GetSelectedItemPosition(), 2);
    EXPECT_EQ(m_window.CountMessages(libzarn::ZRM_ITEM_SELECTED_CLICKED), 1);

    // A list that takes no presses leaves them to its rows.
    m_spList->SetTouchable(false);
    EXPECT_EQ(stageHit(100, 100), m_spList->GetChildAt(2).get());
}

// Data that change between the press and the release (a list refreshed under the pointer) leave the release to the
// item pressed: selected where it stands now, whether the list was laid out again before the release or not, and
// nothing selected once the item is gone.
TEST_F(ListViewInputTest, AReleaseAfterTheDataChangedActsOnTheItemPressed)
{
    struct SCase {
        const char* name;
        int nCount;        // items after the change
        int nInsertedAt;   // an item put in before the one pressed, or -1
        int nRemovedAt;    // an item taken out, or -1
        bool bLaidOut;     // laid out between the change and the release
        int nSelected;     // the selection after the release, -1 for the one before it
    };
    // The press at y 100 falls on position 2, the item of id 102.
    const SCase cases[] = {
        {"an item put in before it, laid out", 11, 1, -1, true, 3},
        {"an item put in before it, not yet laid out", 11, 1, -1, false, 3},
        {"an item taken out before it, laid out", 9, -1, 0, true, 1},
        {"the item pressed taken out", 9, -1, 2, true, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(10);
        m_spProvider->m_fnId = [](int position) { return 100 + position; };
        Lay();
        std::vector<int> clicked;
        auto listener = libzarn::CEventListener::Create(
            CListView::EVENT_SELECTED_ITEM_CLICKED, [&](libzarn::IEvent* e) {
                clicked.push_back(static_cast<const CKtvVariant*>(e->GetUserData())->GetFromMap("selection")->AsInt());
            });
        m_spList->AddEventListener(listener);
        m_spList->OnLClick(Pointer(100, 100));
        ASSERT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_TAP);
        const int nSelectedBefore = m_spList->GetSelectedItemPosition();
        const int nInsertedAt = c.nInsertedAt;
        const int nRemovedAt = c.nRemovedAt;
        m_spProvider->m_fnId = [nInsertedAt, nRemovedAt](int position) {
            if (nInsertedAt >= 0)
                return position == nInsertedAt ? 999 : 100 + position - (position > nInsertedAt ? 1 : 0);
            return 100 + position + (position >= nRemovedAt ? 1 : 0);
        };
        m_spProvider->SetCount(c.nCount);
        if (c.bLaidOut)
            Lay();
        m_spList->OnLClickEnd(Pointer(100, 100));
        EXPECT_EQ(m_spList->GetSelectedItemPosition(), c.nSelected >= 0 ? c.nSelected : nSelectedBefore);
        EXPECT_EQ(clicked, c.nSelected >= 0 ? std::vector<int>{c.nSelected} : std::vector<int>{});
        m_spList->RemoveEventListener(listener);
    }
}

TEST_F(ListViewInputTest, ReleaseSpeedDecidesTheFling)
{
    struct SCase {
        int dy;
        int ms;
        bool fling;
    };
    // 20 pixels per 10 ms is 2,000 px/s; 1 pixel per 40 ms is 25 px/s (after a first step beyond the slop).
    const SCase cases[] = {{-20, 10, true}, {-1, 40, false}, {20, 10, true}};
    for (const SCase& c : cases) {
        Build(5000, true);
        ASSERT_NE(m_spList->GetFlinger(), nullptr);
        if (c.dy > 0)
            m_spList->ScrollListViewItemsBy(-4200, false, true);
        m_spList->OnLClick(Pointer(100, 300));
        m_spClock->AdvanceMs(10);
        m_spList->OnMouseMove(Pointer(100, c.dy > 0 ? 320 : 280));
        const int start = c.dy > 0 ? 320 : 280;
        for (int i = 1; i <= 8; ++i) {
            m_spClock->AdvanceMs(c.ms);
            m_spList->OnMouseMove(Pointer(100, start + i * c.dy));
        }
        m_spList->OnLClickEnd(Pointer(100, start + 8 * c.dy));
        EXPECT_EQ(m_spList->GetTouchMode(), c.fling ? CListView::TOUCH_MODE_FLING : CListView::TOUCH_MODE_REST)
            << c.dy << "/" << c.ms;
        EXPECT_EQ(m_spList->GetScrollMode(), c.fling ? CListView::SCROLL_MODE_FLING : CListView::SCROLL_MODE_IDLE);
        if (!c.fling)
            continue;
        const int firstBefore = First();
        const int frames = RunFrames(2000);
        EXPECT_LT(frames, 2000) << "the fling ends";
        if (c.dy < 0)
            EXPECT_GT(First(), firstBefore) << "an upward fling shows later items";
        else
            EXPECT_LT(First(), firstBefore);
        EXPECT_EQ(m_spList->GetScrollMode(), CListView::SCROLL_MODE_IDLE);
        ExpectConsistent();
    }
}

TEST_F(ListViewInputTest, FiftyPixelsPerSecondStopsAndFiftyOneFlings)
{
    struct SCase {
        long long nsPerPixel;
        bool fling;
    };
    // One pixel every 20 ms is 50 px/s; one every 19.6 ms is 51 px/s. The step beyond the slop is long past.
    const SCase cases[] = {{20'000'000, false}, {19'600'000, true}};
    for (const SCase& c : cases) {
        Build(5000, true);
        m_spList->OnLClick(Pointer(100, 300));
        m_spClock->AdvanceMs(10);
        m_spList->OnMouseMove(Pointer(100, 280));
        for (int i = 1; i <= 12; ++i) {
            m_spClock->AdvanceNs(c.nsPerPixel);
            m_spList->OnMouseMove(Pointer(100, 280 - i));
        }
        m_spList->OnLClickEnd(Pointer(100, 268));
        EXPECT_EQ(m_spList->GetTouchMode(), c.fling ? CListView::TOUCH_MODE_FLING : CListView::TOUCH_MODE_REST)
            << c.nsPerPixel;
    }
}

TEST_F(ListViewInputTest, TouchPressesGoDownAndLeaveOnMovingOut)
{
    Build(5000, true);
    m_spList->OnLClick(Pointer(100, 100));
    EXPECT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_DOWN);
    m_spList->OnMouseMove(Pointer(100 + 300, 101));
    EXPECT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_DONE_WAITING);
    m_spList->OnLClickCancel(Pointer(400, 101));
    EXPECT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_REST);
}

class ListViewScrollBarTest : public CListViewFixture {
protected:
    std::shared_ptr<libzarn::CThumbScrollBar> MakeBar()
    {
        auto bar = libzarn::CThumbScrollBar::Create();
        bar->SetTrack(libzarn::CQuad::Create());
        bar->SetThumb(libzarn::CQuad::Create());
        return bar;
    }
};

TEST_F(ListViewScrollBarTest, TheBarFollowsTheListAndTheListTheBar)
{
    Build(5000);
    auto bar = MakeBar();
    m_spStage->AddChild(bar, false);
    m_spList->SetExternalScrollbar(bar);
    Lay();
    EXPECT_EQ(bar->GetMaximumPosition(), 500000);
    EXPECT_EQ(bar->GetPageValue(), m_spList->ComputeScrollPageValue());
    EXPECT_EQ(bar->GetCurrentPosition(), 0);
    m_spList->OnMouseWheel(Wheel(-3));
    EXPECT_EQ(bar->GetCurrentPosition(), m_spList->ComputeScrollCurrentPosValue());
    EXPECT_GT(bar->GetCurrentPosition(), 0);

    // The user moves the bar to item 2.5: the list moves 2.5 first-item heights.
    Lay();
    m_spList->ScrollListViewItemsBy(1000, false, true);
    int position = 250;
    bar->DispatchEventWith(libzarn::IScrollBar::EVENT_POSITION_CHANGED, false, &position);
    EXPECT_EQ(m_spList->GetChildAt(2 - First())->GetPosY(), 84 - 100);

    // Setting the position converts hundredths of an item to pixels too.
    m_spList->ScrollListViewItemsBy(100000, false, true);
    ASSERT_EQ(TopOf(0), 0);
    m_spList->SetScrollbarPosition(500);
    EXPECT_EQ(bar->GetCurrentPosition(), 500);
    EXPECT_EQ(m_spList->GetChildAt(4 - First())->GetPosY(), 168 - 200);
    EXPECT_EQ(m_spList->GetScrollbarPosition(), 500);
}

// Counts the moves that reach it.
class CCountingBar : public libzarn::CThumbScrollBar {
public:
    static std::shared_ptr<libzarn::IDisplayObject> Make(const CKtvVariant& definition)
    {
        auto bar = std::shared_ptr<CCountingBar>(new CCountingBar());
        bar->SetPropertiesAsVariant(definition);
        s_pLast = bar.get();
        return bar;
    }
    bool OnMouseMove(const CKtvVariant& message) override
    {
        ++m_nMoves;
        return CThumbScrollBar::OnMouseMove(message);
    }
    int m_nMoves = 0;
    static CCountingBar* s_pLast;
};
CCountingBar* CCountingBar::s_pLast = nullptr;

TEST_F(ListViewScrollBarTest, AnOwnBarOfMatchParentLengthIsAsLongAsTheList)
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    auto* creator = new libzarn::CDisplayObjectsCreator();
    creator->Register("countingbar", &CCountingBar::Make);
    boss->SetDisplayObjectsCreator(creator);
    Build(5000);
    CKtvVariant part;
    part.Reset(CKtvVariant::Type::MAP);
    part.AddToMap("type", CKtvVariant("countingbar"));
    part.AddToMap("layout_width", CKtvVariant(10));
    part.AddToMap("layout_height", CKtvVariant("match_parent"));
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    definition.AddToMap("scrollbar", part);
    m_spList->SetPropertiesAsVariant(definition);
    boss->SetDisplayObjectsCreator(nullptr);
    m_spList->SetStage(m_spStage.get());
    Lay();
    CCountingBar* bar = CCountingBar::s_pLast;
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(m_spList->GetOwnScrollBar().get(), bar);
    EXPECT_EQ(bar->GetWidth(), 10);
    EXPECT_EQ(bar->GetHeight(), kHeight);
}

TEST_F(ListViewScrollBarTest, TheOwnBarGetsOneMovePerFrameAndShowsWhileScrolling)
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    auto* creator = new libzarn::CDisplayObjectsCreator();
    creator->Register("countingbar", &CCountingBar::Make);
    boss->SetDisplayObjectsCreator(creator);
    Build(5000);
    CKtvVariant part;
    part.Reset(CKtvVariant::Type::MAP);
    part.AddToMap("type", CKtvVariant("countingbar"));
    part.AddToMap("layout_width", CKtvVariant(10));
    part.AddToMap("layout_height", CKtvVariant(300));
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    definition.AddToMap("scrollbar", part);
    definition.AddToMap("scrollbarShowMode", CKtvVariant("scrolling"));
    m_spList->SetPropertiesAsVariant(definition);
    boss->SetDisplayObjectsCreator(nullptr);
    m_spList->SetStage(m_spStage.get());
    Lay();
    CCountingBar* bar = CCountingBar::s_pLast;
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(m_spList->GetOwnScrollBar().get(), bar);
    EXPECT_EQ(bar->GetPosX(), kWidth - 10) << "placed at the right";
    EXPECT_FALSE(bar->GetVisible()) << "hidden at rest in show mode scrolling";

    m_spList->OnLClick(Pointer(50, 100));
    m_spList->OnMouseMove(Pointer(50, 80));
    EXPECT_TRUE(bar->GetVisible()) << "shown while dragging";
    m_spList->OnLClickEnd(Pointer(50, 80));
    EXPECT_FALSE(bar->GetVisible());

    // Presses on the bar while it shows go to it; moves are held until the frame, at most one per frame.
    m_spList->SetPropertiesAsVariant([] {
        CKtvVariant d;
        d.Reset(CKtvVariant::Type::MAP);
        d.AddToMap("showScrollbarAlways", CKtvVariant(true));
        return d;
    }());
    Lay();
    ASSERT_TRUE(bar->GetVisible());
    m_spList->OnLClick(Pointer(kWidth - 5, 10));
    for (int y = 11; y < 20; ++y)
        EXPECT_TRUE(m_spList->OnMouseMove(Pointer(kWidth - 5, y)));
    EXPECT_EQ(bar->m_nMoves, 0);
    m_spList->UpdateFrame(16);
    EXPECT_EQ(bar->m_nMoves, 1);
    m_spList->UpdateFrame(16);
    EXPECT_EQ(bar->m_nMoves, 1);
    m_spList->OnLClickEnd(Pointer(kWidth - 5, 20));
}

} // namespace
