// The page indicator: items built and reused as the page count grows and shrinks with the selected item kept in
// range, click and swipe selection with their notifications, refused foreign children and unusable definitions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/pages/CPageIndicator.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CPageIndicator;
using MC = libzarn::CMeasureConstraint;

// Drives a page indicator through page counts, selections and pointer calls, and reads the result
// back from its children. Item() supplies the definitions the indicator builds its dots from;
// their ids, "dot" and "sel", let Row() tell the normal items from the selected one. Build() must
// run before Lay(), and Lay() before a pointer test, because clicks are matched against laid out
// items. Notifications are watched on two channels: the window's messages and the listener's
// events.
CKtvVariant Item(const char* id, const char* type = "quad")
{
    CKtvVariant m;
    m.Reset(CKtvVariant::Type::MAP);
    m.AddToMap("type", CKtvVariant(type));
    m.AddToMap("id", CKtvVariant(id));
    m.AddToMap("layout_width", CKtvVariant(10));
    m.AddToMap("layout_height", CKtvVariant(10));
    return m;
}

// Pointer calls carry stage coordinates. Lay() puts the indicator at the stage's origin, so the
// same numbers are also positions inside it.
CKtvVariant Pointer(int x, int y)
{
    CKtvVariant m;
    m.Reset(CKtvVariant::Type::MAP);
    m.AddToMap("xstage", CKtvVariant(x));
    m.AddToMap("ystage", CKtvVariant(y));
    return m;
}

class PageIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Items are created from definitions through this global creator, so it has to be set
        // before Build(). TearDown clears it again, so it does not carry over into the next test.
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
        m_spStage = std::make_shared<libzarn::CStage>(&m_window);
        m_spStage->SetSize(500, 500);
    }
    void TearDown() override { libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(nullptr); }

    void Build(bool swipe = false, bool withSelected = true)
    {
        CKtvVariant definition;
        definition.Reset(CKtvVariant::Type::MAP);
        definition.AddToMap("item_normal", Item("dot"));
        if (withSelected)
            definition.AddToMap("item_selected", Item("sel"));
        definition.AddToMap("swipeSelection", CKtvVariant(swipe));
        m_spIndicator = std::static_pointer_cast<CPageIndicator>(CPageIndicator::CreateWithInit(definition));
        m_spIndicator->SetTouchable(true);
        m_spStage->AddChild(m_spIndicator, false);
        // The event's user data points to the page index as an int; the value is copied at once,
        // so nothing depends on the pointer after the callback.
        m_spListener = libzarn::CEventListener::Create(CPageIndicator::EVENT_PAGE_CHANGED, [this](libzarn::IEvent* e) {
            m_vecEvents.push_back(*static_cast<int*>(e->GetUserData()));
        });
        m_spIndicator->AddEventListener(m_spListener);
    }
    void Lay()
    {
        // AT_MOST lets the indicator take just the size its items need; the layout then uses that
        // measured size.
        m_spIndicator->Measure(MC::Make(500, MC::AT_MOST), MC::Make(500, MC::AT_MOST));
        m_spIndicator->Layout(0, 0, m_spIndicator->GetMeasuredWidth(), m_spIndicator->GetMeasuredHeight());
    }
    std::string Id(int i) const { return m_spIndicator->GetChildAt(i)->GetID(); }
    // One letter a child: S selected, o shown, - hidden.
    std::string Row() const
    {
        std::string row;
        // Visibility is tested first, so a hidden child gives '-' whatever its id. Hidden children
        // keep their letter, which makes the row's length the number of items built so far.
        for (int i = 0; i < m_spIndicator->GetChildrenCount(); ++i)
            row += !m_spIndicator->GetChildAt(i)->GetVisible() ? '-' : (Id(i) == "sel" ? 'S' : 'o');
        return row;
    }
    // The count runs from the start of the test, so a later check expects the same number when
    // nothing new was sent.
    int Notified() { return m_window.CountMessages(libzarn::ZRM_PAGE_CHANGED); }

    // The stage keeps a pointer to this window. Members are destroyed in reverse order, so the
    // window must stay declared before the stage.
    ktvtest::CRecordingWindow m_window{libzarn::TSize<int>(500, 500)};
    std::shared_ptr<libzarn::CStage> m_spStage;
    std::shared_ptr<CPageIndicator> m_spIndicator;
    std::shared_ptr<libzarn::CEventListener> m_spListener;
    std::vector<int> m_vecEvents;
};

TEST_F(PageIndicatorTest, CountChangesReuseItemsAndKeepTheSelection)
{
    Build();
    struct SStep {
        int count;
        const char* row;
        int selected;
    };
    m_spIndicator->SetPageCount(5);
    EXPECT_EQ(Row(), "Soooo");
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 0);
    // Shrinking to 3 hides two of the five items, 4 shows one of them again, and only 6 needs a
    // new item.
    for (const SStep s : {SStep{3, "Soo--", 0}, SStep{4, "Sooo-", 0}, SStep{6, "Sooooo", 0}}) {
        m_spIndicator->SetPageCount(s.count);
        EXPECT_EQ(Row(), s.row) << s.count;
        EXPECT_EQ(m_spIndicator->GetPageCount(), s.count);
        EXPECT_EQ(m_spIndicator->GetSelectedPage(), s.selected);
    }
    m_spIndicator->SetSelectedPage(4);
    EXPECT_EQ(Row(), "ooooSo");
    // Page 4 no longer exists with two pages, so the selection moves to the last one, 1, and the
    // selected item goes with it.
    m_spIndicator->SetPageCount(2);
    EXPECT_EQ(Row(), "oS----");
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 1);
    // Passing through 0 pages does not reset the selection: page 1 is selected again once there
    // are three.
    m_spIndicator->SetPageCount(0);
    m_spIndicator->SetPageCount(3);
    EXPECT_EQ(Row(), "oSo---");
    // Changes made through the setters are silent; only pointer input notifies.
    EXPECT_EQ(Notified(), 0);
    EXPECT_TRUE(m_vecEvents.empty());
}

TEST_F(PageIndicatorTest, IgnoredCalls)
{
    Build();
    // This indicator has neither an item definition nor a place on the stage, so it has nothing to
    // show pages with.
    auto loose = std::static_pointer_cast<CPageIndicator>(CPageIndicator::CreateWithInit(CKtvVariant()));
    loose->SetPageCount(3);
    EXPECT_EQ(loose->GetPageCount(), 0);
    m_spIndicator->SetPageCount(-1);
    EXPECT_EQ(m_spIndicator->GetPageCount(), 0);
    m_spIndicator->SetPageCount(3);
    // With three pages the valid indices are 0 to 2: -1 and 3 are out of range, and 0 is already
    // selected.
    for (int page : {-1, 3, 0})
        m_spIndicator->SetSelectedPage(page);
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 0);
    EXPECT_EQ(Row(), "Soo");
}

TEST_F(PageIndicatorTest, UnbuildableNormalItemIsNotStored)
{
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    // The creator knows no such type. The definition is dropped at creation, and the page count
    // then stays 0 even on the stage.
    definition.AddToMap("item_normal", Item("dot", "noSuchType"));
    auto indicator = std::static_pointer_cast<CPageIndicator>(CPageIndicator::CreateWithInit(definition));
    EXPECT_FALSE(indicator->HasNormalItemDefinition());
    m_spStage->AddChild(indicator, false);
    indicator->SetPageCount(4);
    EXPECT_EQ(indicator->GetPageCount(), 0);
    EXPECT_EQ(indicator->GetChildrenCount(), 0);
}

TEST_F(PageIndicatorTest, DefinitionChildrenAndForeignChildrenAreRefused)
{
    CKtvVariant definition = Item("indicator", "pageindicator");
    definition.AddToMap("item_normal", Item("dot"));
    definition.AddToMap("item_selected", Item("sel"));
    CKtvVariant children;
    children.AddToVector(Item("stray"));
    definition.AddToMap("children", children);
    // This route also adds the definition's "children", so "stray" is offered to the indicator and
    // has to be turned away.
    auto object = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
        definition);
    m_spIndicator = std::dynamic_pointer_cast<CPageIndicator>(object);
    ASSERT_TRUE(m_spIndicator);
    EXPECT_EQ(m_spIndicator->GetChildrenCount(), 0);
    m_spIndicator->AddChild(libzarn::CPageIndicator::Create(), false);
    m_spIndicator->AddChildAt(libzarn::CPageIndicator::Create(), 0, false);
    EXPECT_EQ(m_spIndicator->GetChildrenCount(), 0);
    m_spStage->AddChild(m_spIndicator, false);
    // The refusal covers outside callers only; the indicator still adds its own items.
    m_spIndicator->SetPageCount(3);
    EXPECT_EQ(Row(), "Soo");
}

TEST_F(PageIndicatorTest, ClickSelectsAndNotifiesOnce)
{
    Build();
    m_spIndicator->SetPageCount(4);
    Lay();
    // Items are 10 wide; a click far below the row still hits by its x.
    EXPECT_TRUE(m_spIndicator->OnLClick(Pointer(25, 300)));
    // 25 lies in 20..29, the third item, which is page 2.
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 2);
    EXPECT_EQ(Row(), "ooSo");
    EXPECT_EQ(Notified(), 1);
    EXPECT_EQ(m_vecEvents, std::vector<int>{2});
    // Page 2 is already selected: the click is answered but not announced a second time.
    EXPECT_TRUE(m_spIndicator->OnLClick(Pointer(25, 0)));
    // Four items end at x 40, so 400 hits none; the click is still answered, without notice.
    EXPECT_TRUE(m_spIndicator->OnLClick(Pointer(400, 0)));
    EXPECT_EQ(Notified(), 1);
}

TEST_F(PageIndicatorTest, SwipeSelectsOnTheWayAndNotifiesAtTheRelease)
{
    Build(true);
    m_spIndicator->SetPageCount(5);
    Lay();
    // With swipe selection on, the press selects page 1 at once but holds the notice back until
    // the release.
    m_spIndicator->OnLClick(Pointer(15, 5));
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 1);
    m_spIndicator->OnMouseMove(Pointer(25, 5));
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 2);
    m_spIndicator->OnMouseMove(Pointer(35, 5));
    EXPECT_EQ(Notified(), 0);
    EXPECT_TRUE(m_spIndicator->OnLClickEnd(Pointer(35, 5)));
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 3);
    EXPECT_EQ(Notified(), 1);
    // Pages 1 and 2, passed on the way, are never reported.
    EXPECT_EQ(m_vecEvents, std::vector<int>{3});
    // Leaving during a swipe ends it without notice and keeps the selection.
    m_spIndicator->OnLClick(Pointer(5, 5));
    m_spIndicator->OnMouseMove(Pointer(45, 5));
    EXPECT_TRUE(m_spIndicator->OnMouseLeave(Pointer(600, 5)));
    // The leave has already ended the swipe, so this release finds none to finish and returns
    // false.
    EXPECT_FALSE(m_spIndicator->OnLClickEnd(Pointer(600, 5)));
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 4);
    EXPECT_EQ(Notified(), 1);
}

TEST_F(PageIndicatorTest, WithoutSelectedItemOnlyTheIndexIsKept)
{
    Build(false, false);
    m_spIndicator->SetPageCount(3);
    EXPECT_EQ(Row(), "ooo");
    m_spIndicator->SetSelectedPage(2);
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 2);
    // The index is still limited to the last page: 2 becomes 0 when one page is left.
    m_spIndicator->SetPageCount(1);
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 0);
    EXPECT_EQ(Row(), "o--");
    // An interface base can sit at another address than the object itself, so the expected pointer
    // is cast to the interface before the comparison.
    EXPECT_EQ(m_spIndicator->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PAGE_CONTROL),
              static_cast<libzarn::IZarneloPageControl*>(m_spIndicator.get()));
}

} // namespace
