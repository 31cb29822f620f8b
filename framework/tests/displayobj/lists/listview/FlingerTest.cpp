// The list view's flinger on a touch device (device-type override) and a manual clock: a fling towards the top
// turns into an over-fling and rests, a press during a fling becomes a drag after the flywheel delay, a release
// while over-scrolled springs back, and horizontal lists fling too.
#include <gtest/gtest.h>

#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/listview/CFlinger.h"
#include "framework/tests/displayobj/support/CListViewFixture.h"

namespace {

using libzarn::CListView;
using ktvtest::CListViewFixture;

class FlingerTest : public CListViewFixture {
protected:
    void Drag(int y, int dy, int steps, int ms)
    {
        m_spList->OnLClick(Pointer(100, y));
        for (int i = 1; i <= steps; ++i) {
            m_spClock->AdvanceMs(ms);
            m_spList->OnMouseMove(Pointer(100, y + i * dy));
        }
        m_spList->OnLClickEnd(Pointer(100, y + steps * dy));
    }
};

TEST_F(FlingerTest, AFlingTowardsTheTopEndsInAnOverflingAndRests)
{
    Build(5000, true);
    m_spList->ScrollListViewItemsBy(-400, false, true);
    m_spList->GetFlinger()->Start(-3000);
    EXPECT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_FLING);
    bool overfling = false;
    for (int i = 0; i < 2000 && m_spList->GetTouchMode() != CListView::TOUCH_MODE_REST; ++i) {
        m_spClock->AdvanceMs(16);
        m_spList->UpdateFrame(16);
        overfling = overfling || m_spList->GetTouchMode() == CListView::TOUCH_MODE_OVERFLING;
    }
    EXPECT_TRUE(overfling);
    EXPECT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_REST);
    EXPECT_EQ(First(), 0);
    EXPECT_EQ(TopOf(0), 0);
    ExpectConsistent();
}

TEST_F(FlingerTest, APressDuringAFlingBecomesADragAfterTheFlywheelDelay)
{
    Build(5000, true);
    Drag(300, -20, 8, 10);
    ASSERT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_FLING);
    m_spClock->AdvanceMs(16);
    m_spList->UpdateFrame(16);
    m_spList->OnLClick(Pointer(100, 200));
    EXPECT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_SCROLL);
    EXPECT_TRUE(m_spList->GetFlinger()->IsFlywheelPending());
    m_spClock->AdvanceMs(39);
    m_spList->UpdateFrame(16);
    EXPECT_TRUE(m_spList->GetFlinger()->IsFlywheelPending());
    m_spClock->AdvanceMs(1);
    m_spList->UpdateFrame(16);
    EXPECT_FALSE(m_spList->GetFlinger()->IsFlywheelPending());
    EXPECT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_SCROLL);
    // The finger goes on as a drag.
    const int top = TopOf(0);
    m_spList->OnMouseMove(Pointer(100, 190));
    EXPECT_EQ(TopOf(0), top - 10);
}

TEST_F(FlingerTest, AHorizontalListFlingsLikeAVerticalOne)
{
    libzarn::CDevice::SetDeviceTypeForTesting(2);
    m_spStage = std::make_shared<libzarn::CStage>(&m_window);
    m_spStage->SetSize(700, 500);
    m_spList = libzarn::CListView::Create();
    m_spList->SetListClock(m_spClock);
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
    ASSERT_NE(m_spList->GetFlinger(), nullptr);
    m_spList->GetFlinger()->Start(-3000);
    for (int i = 0; i < 2000 && m_spList->GetTouchMode() != CListView::TOUCH_MODE_REST; ++i) {
        m_spClock->AdvanceMs(16);
        m_spList->UpdateFrame(16);
    }
    EXPECT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_REST);
    EXPECT_EQ(First(), 0) << "at the start already: over-fling and rest";
    m_spList->GetFlinger()->Start(3000);
    for (int i = 0; i < 2000 && m_spList->GetTouchMode() != CListView::TOUCH_MODE_REST; ++i) {
        m_spClock->AdvanceMs(16);
        m_spList->UpdateFrame(16);
    }
    EXPECT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_REST);
    EXPECT_GT(First(), 0) << "the items moved left";
    for (int i = 0; i < Children(); ++i)
        EXPECT_EQ(PositionOf(i), First() + i);
}

TEST_F(FlingerTest, ATouchDuringAnOverflingSpringsBackOnRelease)
{
    Build(5000, true);
    m_spList->ScrollListViewItemsBy(-100, false, true);
    m_spList->GetFlinger()->Start(-3000);
    for (int i = 0; i < 2000 && m_spList->GetTouchMode() != CListView::TOUCH_MODE_OVERFLING; ++i) {
        m_spClock->AdvanceMs(16);
        m_spList->UpdateFrame(16);
    }
    ASSERT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_OVERFLING);
    m_spList->OnLClick(Pointer(100, 100));
    EXPECT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_OVERSCROLL);
    m_spList->OnLClickEnd(Pointer(100, 100));
    for (int i = 0; i < 2000 && m_spList->GetTouchMode() != CListView::TOUCH_MODE_REST; ++i) {
        m_spClock->AdvanceMs(16);
        m_spList->UpdateFrame(16);
    }
    EXPECT_EQ(m_spList->GetTouchMode(), CListView::TOUCH_MODE_REST);
    EXPECT_EQ(m_spList->GetScrollMode(), CListView::SCROLL_MODE_IDLE);
}

} // namespace
