// The wheel view: the centre line from the middle or a selector, scrolling stopped at the first and last item's
// centre, selection and centring at rest by wheel steps and after a drag, and the fixed vertical orientation.
#include <gtest/gtest.h>

#include <memory>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/lists/CWheelView.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CCountingListProvider.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CWheelView;
using MC = libzarn::CMeasureConstraint;

CKtvVariant PointerAt(int x, int y)
{
    CKtvVariant m;
    m.Reset(CKtvVariant::Type::MAP);
    for (const char* k : {"xstage", "x"})
        m.AddToMap(k, CKtvVariant(x));
    for (const char* k : {"ystage", "y"})
        m.AddToMap(k, CKtvVariant(y));
    return m;
}

class WheelViewTest : public ::testing::Test {
protected:
    void SetUp() override { libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator()); }
    void TearDown() override { libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr); }

    void Build(int count, const CKtvVariant& definition = CKtvVariant())
    {
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(600, 600);
        m_spWheel = std::static_pointer_cast<CWheelView>(CWheelView::CreateWithInit(definition));
        m_spStage->AddChild(m_spWheel, false);
        m_spProvider = std::make_shared<ktvtest::CCountingListProvider>(count, 50);
        m_spWheel->SetDataProvider(m_spProvider);
        Lay();
    }
    void Lay()
    {
        m_spWheel->ForceLayout();
        m_spWheel->Measure(MC::Make(200, MC::EXACTLY), MC::Make(300, MC::EXACTLY));
        m_spWheel->Layout(0, 0, 200, 300);
    }
    // The shown item at the position, or null.
    libzarn::IDisplayObject* Item(int position) const
    {
        const int index = position - m_spWheel->GetTopVisibleItemPosition();
        if (index < 0 || index >= m_spWheel->GetChildrenCount())
            return nullptr;
        return m_spWheel->GetChildAt(index).get();
    }
    int CentreOf(int position) const
    {
        libzarn::IDisplayObject* item = Item(position);
        return item ? item->GetPosY() + item->GetHeight() / 2 : -1;
    }

    ktvtest::CRecordingWindow m_window{libzarn::TSize<int>(600, 600)};
    std::shared_ptr<libzarn::CStage> m_spStage;
    std::shared_ptr<CWheelView> m_spWheel;
    std::shared_ptr<ktvtest::CCountingListProvider> m_spProvider;
};

TEST_F(WheelViewTest, FirstAndLastItemsStopOnTheCentreLine)
{
    Build(20);
    EXPECT_EQ(m_spWheel->GetCentreLine(), 150);
    EXPECT_EQ(m_spWheel->GetSelectedItemPosition(), 0);
    ASSERT_NE(Item(0), nullptr);
    EXPECT_EQ(Item(0)->GetPosY(), 125);
    m_spWheel->ScrollListViewItemsBy(80, false, true);
    EXPECT_EQ(Item(0)->GetPosY(), 125);
    for (int i = 0; i < 40; ++i)
        m_spWheel->ScrollListViewItemsBy(-70, false, true);
    EXPECT_EQ(CentreOf(19), 150);
    EXPECT_EQ(m_spWheel->GetSelectedItemPosition(), 19);
    m_spWheel->ScrollListViewItemsBy(-70, false, true);
    EXPECT_EQ(CentreOf(19), 150);
    for (int i = 0; i < 40; ++i)
        m_spWheel->ScrollListViewItemsBy(90, false, true);
    EXPECT_EQ(Item(0)->GetPosY(), 125);
    EXPECT_EQ(m_spWheel->GetSelectedItemPosition(), 0);
}

TEST_F(WheelViewTest, StepAtRestSelectsAndCentresTheItemOnTheLine)
{
    Build(20);
    m_window.ClearMessages();
    struct SCase {
        int delta;
        int selected;
    };
    // 30 px up puts item 1 (145..195) on the line; 20 px more keeps it; 60 px more reaches item 2.
    for (const SCase c : {SCase{-30, 1}, SCase{-20, 1}, SCase{-60, 2}}) {
        m_spWheel->ScrollListViewItemsBy(c.delta, false, true);
        EXPECT_EQ(m_spWheel->GetSelectedItemPosition(), c.selected) << c.delta;
        EXPECT_EQ(CentreOf(c.selected), 150) << c.delta;
        EXPECT_TRUE(Item(c.selected)->GetSelectedState());
    }
    EXPECT_EQ(m_window.CountMessages(libzarn::ZRM_ITEM_SELECTED), 2);
    EXPECT_FALSE(Item(1)->GetSelectedState());
}

TEST_F(WheelViewTest, DragDeselectsAndTheRestSelects)
{
    Build(20);
    m_spWheel->OnLClick(PointerAt(100, 150));
    m_spWheel->OnMouseMove(PointerAt(100, 140));
    m_spWheel->OnMouseMove(PointerAt(100, 80));
    EXPECT_FALSE(Item(0)->GetSelectedState());
    m_spWheel->OnLClickEnd(PointerAt(100, 80));
    const int selected = m_spWheel->GetSelectedItemPosition();
    EXPECT_GT(selected, 0);
    EXPECT_EQ(CentreOf(selected), 150);
    EXPECT_TRUE(Item(selected)->GetSelectedState());
}

TEST_F(WheelViewTest, SelectorGivesTheLineAndOrientationStaysVertical)
{
    CKtvVariant selector;
    selector.Reset(CKtvVariant::Type::MAP);
    selector.AddToMap("type", CKtvVariant("quad"));
    selector.AddToMap("layout_width", CKtvVariant("match_parent"));
    selector.AddToMap("layout_height", CKtvVariant(40));
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    definition.AddToMap("selectorView", selector);
    definition.AddToMap("orientation", CKtvVariant("horizontal"));
    Build(5, definition);
    ASSERT_TRUE(m_spWheel->GetSelectorView());
    EXPECT_EQ(m_spWheel->GetSelectorView()->GetPosY(), 130);
    EXPECT_EQ(m_spWheel->GetCentreLine(), 150);
    EXPECT_EQ(m_spWheel->GetOrientation(), libzarn::IListView::LIST_VIEW_VERTICAL);
    EXPECT_EQ(m_spWheel->GetChildrenCount(), 5);
    EXPECT_EQ(CentreOf(0), 150);

    CKtvVariant unusable;
    unusable.Reset(CKtvVariant::Type::MAP);
    unusable.AddToMap("selectorView", CKtvVariant(3));
    Build(5, unusable);
    EXPECT_FALSE(m_spWheel->GetSelectorView());
}

TEST_F(WheelViewTest, EmptyAndProgrammaticSelection)
{
    Build(0);
    m_spWheel->ScrollListViewItemsBy(-50, false, true);
    EXPECT_EQ(m_spWheel->GetChildrenCount(), 0);
    Build(20);
    m_spWheel->SetSelectedItem(3);
    Lay();
    EXPECT_EQ(m_spWheel->GetSelectedItemPosition(), 3);
    EXPECT_EQ(CentreOf(3), 150);
}

} // namespace
