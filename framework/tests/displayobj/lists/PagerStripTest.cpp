// The pager strip: a fitting row spread or aligned in its work area, the extra gap kept while scrolling and
// recycling, scrolling clamped at the row's ends, key steps aligning the first item, navigation objects shown at
// the ends with hidden items and paging the row, the answer to a parent page switch, and its definition keys.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/lists/CPagerStrip.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CCountingListProvider.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CPagerStrip;
using MC = libzarn::CMeasureConstraint;

CKtvVariant Map()
{
    CKtvVariant m;
    m.Reset(CKtvVariant::Type::MAP);
    return m;
}

CKtvVariant Pointer(int x, int y)
{
    CKtvVariant m = Map();
    for (const char* k : {"xstage", "x"})
        m.AddToMap(k, CKtvVariant(x));
    for (const char* k : {"ystage", "y"})
        m.AddToMap(k, CKtvVariant(y));
    return m;
}

CKtvVariant NavDefinition()
{
    CKtvVariant nav = Map();
    nav.AddToMap("type", CKtvVariant("quad"));
    nav.AddToMap("layout_width", CKtvVariant(20));
    nav.AddToMap("layout_height", CKtvVariant(20));
    return nav;
}

class PagerStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    }
    void TearDown() override { libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr); }

    void Build(int count, const CKtvVariant& definition, int itemWidth = 100, int width = 500)
    {
        m_nWidth = width;
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(1000, 600);
        m_spStrip = std::static_pointer_cast<CPagerStrip>(CPagerStrip::CreateWithInit(definition));
        m_spStage->AddChild(m_spStrip, false);
        m_spProvider = std::make_shared<ktvtest::CCountingListProvider>(count);
        m_spProvider->m_fnMake = [itemWidth]() {
            auto quad = libzarn::CQuad::Create();
            libzarn::CLayoutParams params;
            params.m_nWidth = itemWidth;
            params.m_nHeight = libzarn::CLayoutParams::MATCH_PARENT;
            quad->SetLayoutParams(params);
            return quad;
        };
        m_spStrip->SetDataProvider(m_spProvider);
        Lay();
    }
    void Lay()
    {
        m_spStrip->ForceLayout();
        m_spStrip->Measure(MC::Make(m_nWidth, MC::EXACTLY), MC::Make(50, MC::EXACTLY));
        m_spStrip->Layout(0, 0, m_nWidth, 50);
    }
    std::vector<int> Lefts() const
    {
        std::vector<int> out;
        for (int i = 0; i < m_spStrip->GetChildrenCount(); ++i)
            out.push_back(m_spStrip->GetChildAt(static_cast<size_t>(i))->GetPosX());
        return out;
    }
    libzarn::IDisplayObject* Child(int index) const { return m_spStrip->GetChildAt(static_cast<size_t>(index)).get(); }
    libzarn::IDisplayObject* Last() const { return Child(m_spStrip->GetChildrenCount() - 1); }
    bool LastShown() const
    {
        return m_spStrip->GetTopVisibleItemPosition() + m_spStrip->GetChildrenCount() == m_spProvider->m_nCount;
    }

    ktvtest::CRecordingWindow m_window{libzarn::TSize<int>(1000, 600)};
    std::shared_ptr<libzarn::CStage> m_spStage;
    std::shared_ptr<CPagerStrip> m_spStrip;
    std::shared_ptr<ktvtest::CCountingListProvider> m_spProvider;
    int m_nWidth = 500;
};

TEST_F(PagerStripTest, FittingRowIsSpreadOrAlignedInTheWorkArea)
{
    struct SCase {
        const char* name;
        int count;
        int offsetLeft;
        int offsetRight;
        int maxOffset;
        const char* alignment;
        std::vector<int> lefts;
    };
    const SCase cases[] = {
        {"spread", 3, 0, 0, 0, "left", {0, 200, 400}},
        {"max gap centred", 3, 0, 0, 40, "center", {60, 200, 340}},
        {"max gap centred in margins", 3, 20, 20, 40, "center", {60, 200, 340}},
        {"max gap right", 3, 0, 0, 40, "right", {120, 260, 400}},
        {"max gap left in margins", 3, 20, 20, 40, "left", {20, 160, 300}},
        {"spread in margins", 3, 20, 20, 0, "left", {20, 200, 380}},
        {"max below min spreads", 3, 0, 0, 5, "center", {0, 200, 400}},
        {"one item centred", 1, 0, 0, 40, "center", {200}},
        {"one item right", 1, 0, 30, 0, "right", {370}},
    };
    for (const SCase& c : cases) {
        CKtvVariant definition = Map();
        definition.AddToMap("minItemsOffset", CKtvVariant(10));
        definition.AddToMap("maxItemsOffset", CKtvVariant(c.maxOffset));
        definition.AddToMap("workAreaOffsetLeft", CKtvVariant(c.offsetLeft));
        definition.AddToMap("workAreaOffsetRight", CKtvVariant(c.offsetRight));
        definition.AddToMap("workAreaAlignment", CKtvVariant(c.alignment));
        Build(c.count, definition);
        EXPECT_EQ(Lefts(), c.lefts) << c.name;
        // A second pass finds the row fitting again and places it the same way.
        Lay();
        EXPECT_EQ(Lefts(), c.lefts) << c.name;
    }
}

TEST_F(PagerStripTest, ScrollingKeepsTheGapRecyclesAndStopsAtBothEnds)
{
    CKtvVariant definition = Map();
    definition.AddToMap("minItemsOffset", CKtvVariant(10));
    Build(1000, definition);
    // The row starts one gap in; pulling it towards the start does nothing.
    ASSERT_FALSE(Lefts().empty());
    EXPECT_EQ(Lefts().front(), 10);
    m_spStrip->ScrollListViewItemsBy(30, false, true);
    EXPECT_EQ(Lefts().front(), 10);
    const int createdAfterLayout = m_spProvider->m_nCreated;
    for (int step = 0; step < 20000 && !LastShown(); ++step) {
        m_spStrip->ScrollListViewItemsBy(-37, false, true);
        for (int i = 1; i < m_spStrip->GetChildrenCount(); ++i)
            ASSERT_EQ(Child(i)->GetPosX(), Child(i - 1)->GetPosRight() + 10) << step;
        ASSERT_EQ(Child(0)->GetTag().AsInt(), m_spStrip->GetTopVisibleItemPosition()) << step;
    }
    ASSERT_TRUE(LastShown());
    for (int i = 0; i < 20; ++i)
        m_spStrip->ScrollListViewItemsBy(-37, false, true);
    // The last item stops between the right limit (the width less half the gap) and the strip's edge.
    const int end = Last()->GetPosRight();
    EXPECT_GE(end, 495);
    EXPECT_LE(end, 500);
    m_spStrip->ScrollListViewItemsBy(-37, true, true);
    EXPECT_EQ(Last()->GetPosRight(), end);
    EXPECT_LE(m_spProvider->m_nCreated - createdAfterLayout, 2);
    for (int step = 0; step < 20000 && (m_spStrip->GetTopVisibleItemPosition() > 0 || Lefts().front() < 0); ++step)
        m_spStrip->ScrollListViewItemsBy(41, false, true);
    // Back at the start the first item is held between the strip's edge and the left limit, half the gap.
    EXPECT_EQ(m_spStrip->GetTopVisibleItemPosition(), 0);
    const int start = Lefts().front();
    EXPECT_GE(start, 0);
    EXPECT_LE(start, 5);
    m_spStrip->ScrollListViewItemsBy(41, false, true);
    EXPECT_EQ(Lefts().front(), start);
}

TEST_F(PagerStripTest, KeyStepAlignsTheFirstItemAndADragStepDoesNot)
{
    CKtvVariant definition = Map();
    definition.AddToMap("minItemsOffset", CKtvVariant(10));
    // Item 1 ends up at -70..30; a step of 50 leaves it straddling the strip's left edge at -20.
    Build(10, definition);
    m_spStrip->ScrollListViewItemsBy(-190, false, true);
    ASSERT_EQ(m_spStrip->GetTopVisibleItemPosition(), 1);
    ASSERT_EQ(Lefts().front(), -70);
    m_spStrip->ScrollListViewItemsBy(50, false, true);
    EXPECT_EQ(Lefts().front(), -20);
    m_spStrip->ScrollListViewItemsBy(-50, false, true);
    ASSERT_EQ(Lefts().front(), -70);
    // The list's key step is the first item's width (100) plus the divider: item 0 comes in straddling the
    // left limit (half the items offset, 5) and is lined up with it.
    CKtvVariant key = Map();
    key.AddToMap("key", CKtvVariant(37));
    EXPECT_TRUE(m_spStrip->OnKeyDown(key));
    EXPECT_EQ(m_spStrip->GetTopVisibleItemPosition(), 0);
    EXPECT_EQ(Lefts().front(), 5);
}

TEST_F(PagerStripTest, NavigationObjectsShowHiddenEndsAndPageTheRow)
{
    CKtvVariant definition = Map();
    definition.AddToMap("minItemsOffset", CKtvVariant(10));
    definition.AddToMap("overScrollHeaderNavObj", NavDefinition());
    definition.AddToMap("overScrollFooterNavObj", NavDefinition());
    Build(10, definition);
    const std::shared_ptr<libzarn::IDisplayObject>& header = m_spStrip->GetHeaderNavObject();
    const std::shared_ptr<libzarn::IDisplayObject>& footer = m_spStrip->GetFooterNavObject();
    ASSERT_TRUE(header && footer);
    EXPECT_EQ(header->GetPosX(), 0);
    EXPECT_EQ(footer->GetPosX(), 480);
    EXPECT_FALSE(header->GetVisible());
    EXPECT_TRUE(footer->GetVisible());

    // Items 0..4 stand at 10, 120, 230, 340 and 450; a click on the footer makes item 4 the first, at 0.
    ASSERT_EQ(Lefts(), (std::vector<int>{10, 120, 230, 340, 450}));
    m_window.ClearMessages();
    EXPECT_TRUE(m_spStrip->OnLClick(Pointer(490, 10)));
    EXPECT_EQ(m_spStrip->GetTopVisibleItemPosition(), 4);
    EXPECT_EQ(Lefts().front(), 0);
    EXPECT_TRUE(header->GetVisible());
    EXPECT_TRUE(footer->GetVisible());
    EXPECT_TRUE(m_spStrip->OnLClickEnd(Pointer(490, 10)));
    EXPECT_EQ(m_window.CountMessages(libzarn::ZRM_ITEM_SELECTED_CLICKED), 0);

    // The header pages back: the item that was first (4) now ends at the strip's right edge.
    EXPECT_TRUE(m_spStrip->OnLClick(Pointer(5, 10)));
    EXPECT_TRUE(m_spStrip->OnLClickEnd(Pointer(5, 10)));
    const int index4 = 4 - m_spStrip->GetTopVisibleItemPosition();
    ASSERT_GE(index4, 0);
    EXPECT_EQ(Child(index4)->GetPosRight(), 500);

    // At the end only the header is shown.
    for (int i = 0; i < 40; ++i)
        m_spStrip->ScrollListViewItemsBy(-60, false, true);
    EXPECT_TRUE(header->GetVisible());
    EXPECT_FALSE(footer->GetVisible());
    // A press outside the navigation objects goes to the list: a click on the hidden footer's place is no page.
    const int first = m_spStrip->GetTopVisibleItemPosition();
    m_spStrip->OnLClick(Pointer(490, 10));
    m_spStrip->OnLClickEnd(Pointer(490, 10));
    EXPECT_EQ(m_spStrip->GetTopVisibleItemPosition(), first);
}

TEST_F(PagerStripTest, FittingRowShowsNoNavigationObject)
{
    CKtvVariant definition = Map();
    definition.AddToMap("overScrollHeaderNavObj", NavDefinition());
    definition.AddToMap("overScrollFooterNavObj", NavDefinition());
    Build(3, definition);
    EXPECT_FALSE(m_spStrip->GetHeaderNavObject()->GetVisible());
    EXPECT_FALSE(m_spStrip->GetFooterNavObject()->GetVisible());
    m_spProvider->SetCount(0);
    Lay();
    EXPECT_EQ(m_spStrip->GetChildrenCount(), 0);
    EXPECT_FALSE(m_spStrip->GetFooterNavObject()->GetVisible());
}

TEST_F(PagerStripTest, ParentPageSwitchGetsSmallAndExhaustedMovements)
{
    CKtvVariant definition = Map();
    definition.AddToMap("minItemsOffset", CKtvVariant(10));
    Build(10, definition);
    struct SCase {
        int dx;
        bool atStart;
        bool atEnd;
    };
    // dx > 0 drags towards the start, dx < 0 towards the end.
    for (const SCase c : {SCase{3, false, false}, SCase{-3, false, false}, SCase{4, false, true},
                          SCase{-4, true, false}, SCase{-400, true, false}}) {
        Build(10, definition);
        EXPECT_EQ(m_spStrip->CanScrollHorizontallyOnTouch(c.dx), c.atStart) << c.dx;
        for (int i = 0; i < 40; ++i)
            m_spStrip->ScrollListViewItemsBy(-60, false, true);
        EXPECT_EQ(m_spStrip->CanScrollHorizontallyOnTouch(c.dx), c.atEnd) << c.dx;
    }
    Build(0, definition);
    EXPECT_FALSE(m_spStrip->CanScrollHorizontallyOnTouch(50));
    m_spStrip->ScrollListViewItemsBy(-60, true, true);
    EXPECT_EQ(m_spStrip->GetChildrenCount(), 0);
}

TEST_F(PagerStripTest, DefinitionKeys)
{
    CKtvVariant definition = Map();
    definition.AddToMap("orientation", CKtvVariant("vertical"));
    definition.AddToMap("minItemsOffset", CKtvVariant("2vw"));
    definition.AddToMap("maxItemsOffset", CKtvVariant("-30"));
    definition.AddToMap("workAreaOffsetLeft", CKtvVariant("30%"));
    definition.AddToMap("workAreaOffsetRight", CKtvVariant("1vh"));
    definition.AddToMap("workAreaAlignment", CKtvVariant(2));
    CKtvVariant empty = Map();
    definition.AddToMap("overScrollHeaderNavObj", empty);
    definition.AddToMap("overScrollFooterNavObj", CKtvVariant("quad"));
    Build(3, definition);
    EXPECT_EQ(m_spStrip->GetOrientation(), libzarn::IListView::LIST_VIEW_HORIZONTAL);
    EXPECT_EQ(m_spStrip->GetMinItemsOffset(), 20);
    EXPECT_EQ(m_spStrip->GetMaxItemsOffset(), 0);
    EXPECT_EQ(m_spStrip->GetWorkAreaOffsetLeft(), 0);
    EXPECT_EQ(m_spStrip->GetWorkAreaOffsetRight(), 6);
    EXPECT_EQ(m_spStrip->GetWorkAreaAlignment(), CPagerStrip::WORK_AREA_LEFT);
    EXPECT_FALSE(m_spStrip->GetHeaderNavObject());
    EXPECT_FALSE(m_spStrip->GetFooterNavObject());
    EXPECT_EQ(m_spStrip->GetCursorType(), libzarn::APP_CURSOR_NONE);
    // The creator knows the type.
    CKtvVariant typed = Map();
    typed.AddToMap("type", CKtvVariant("pagerstrip"));
    std::shared_ptr<libzarn::IDisplayObject> built =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(typed);
    EXPECT_TRUE(std::dynamic_pointer_cast<CPagerStrip>(built));
}

TEST_F(PagerStripTest, TouchDevicesWidenItemsByHalfTheGap)
{
    CKtvVariant definition = Map();
    definition.AddToMap("minItemsOffset", CKtvVariant(10));
    Build(10, definition);
    // On the desktop the gap between item 0 (10..110) and item 1 (120..220) belongs to no item.
    EXPECT_EQ(m_spStrip->ConvertPointToPosition(114, 10), -1);
    EXPECT_EQ(m_spStrip->ConvertPointToPosition(110, 10), 0);
    // Elsewhere each item reaches 5 px into the gaps on both sides.
    libzarn::CDevice::SetDeviceTypeForTesting(2);
    Build(10, definition);
    libzarn::CDevice::SetDeviceTypeForTesting(0);
    ASSERT_EQ(Lefts().front(), 10);
    EXPECT_EQ(m_spStrip->ConvertPointToPosition(114, 10), 0);
    EXPECT_EQ(m_spStrip->ConvertPointToPosition(116, 10), 1);
    EXPECT_EQ(m_spStrip->ConvertPointToPosition(4, 10), -1);
}

} // namespace
