// The progress page indicator: item colours by the selected page and the completed value, the connector after
// the last item, the page count growing and shrinking, press and swipe selection with their announcements, and
// the interfaces it answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/layouts/ILinearLayout.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/displayobject/navigation/CProgressPageIndicator.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"

namespace {

using ktvpokerlib::CProgressPageIndicator;
using MC = libzarn::CMeasureConstraint;

// Items of 40 x 20: the mark (0), a group holding the abbreviation (1/0) and the connector (2).
constexpr const char* kDefinition = R"({
  "orientation": "horizontal",
  "itemDef": {"type": "framelayout", "layout_width": 40, "layout_height": 20, "children": [
      {"type": "quad", "layout_width": 10, "layout_height": 10},
      {"type": "group", "children": [{"type": "text", "layout_width": 20, "layout_height": 10}]},
      {"type": "quad", "layout_width": 30, "layout_height": 2}]},
  "itemPatterns": {"indicator": "0", "textAbbrev": "1/0", "progress": "2"},
  "itemColors": {"itemNormal": 1, "progressNormal": 2, "textNormal": 3, "itemSelected": 4, "textSelected": 5,
                 "itemCompleted": 6, "progressCompleted": 7, "textCompleted": 8}
})";

// The indicator sits on the base fixture's stage, so its messages are recorded by m_window and
// read through Announced(), while its events are gathered in m_vecEvents. The tests look at the
// items from outside, through the same index patterns the definition uses.
class ProgressPageIndicatorTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    void Build(bool swipe)
    {
        CKtvVariant definition = Json(kDefinition);
        // Added to the parsed definition, so that both ways of selecting run on the same items and
        // colours.
        definition.AddToMap("swipeSelection", CKtvVariant(swipe));
        m_spIndicator = std::static_pointer_cast<CProgressPageIndicator>(CProgressPageIndicator::CreateWithInit(definition));
        m_spIndicator->SetTouchable(true);
        // This has to come before SetPageCount: an indicator without a stage builds no items and
        // keeps a count of 0.
        m_spStage->AddChild(m_spIndicator, false);
        m_spListener = libzarn::CEventListener::Create(CProgressPageIndicator::EVENT_PAGE_CHANGED,
                                                       [this](libzarn::IEvent* e) {
                                                           m_vecEvents.push_back(*static_cast<int*>(e->GetUserData()));
                                                       });
        m_spIndicator->AddEventListener(m_spListener);
        m_spIndicator->SetPageCount(5);
        // With room to spare the strip takes the size of its content: five items of 40 end at x
        // 200. Its top is put at y 100, so presses at y 110 fall inside the row and y 0 and y 300
        // lie outside it.
        m_spIndicator->Measure(MC::Make(1000, MC::AT_MOST), MC::Make(600, MC::AT_MOST));
        m_spIndicator->Layout(0, 100, m_spIndicator->GetMeasuredWidth(), 100 + m_spIndicator->GetMeasuredHeight());
    }
    // A pattern is a path of child indexes: "1/0" is the first child of the item's second child.
    // The result isn't checked, so the item and the pattern must exist. The raw pointer stays good
    // as long as the indicator keeps the item.
    libzarn::IDisplayObject* Element(int item, const char* pattern)
    {
        return libzarn::CDisplayObject::GetChildByIndexPattern(m_spIndicator->GetChildAt(item).get(), pattern).get();
    }
    // The definition uses the numbers 1 to 8 as colours, so the raw value tells directly which
    // entry of itemColors was applied.
    uint32_t Color(int item, const char* pattern) { return Element(item, pattern)->GetColor().m_uARGB; }
    std::vector<int> Announced() { return m_window.Ints(libzarn::ZRM_PAGE_CHANGED); }

    std::shared_ptr<CProgressPageIndicator> m_spIndicator;
    std::shared_ptr<libzarn::CEventListener> m_spListener;
    std::vector<int> m_vecEvents;
};

TEST_F(ProgressPageIndicatorTest, ItemsTakeTheColoursOfTheirState)
{
    Build(false);
    // The value is the index of the last completed item, so 2 completes the three items 0, 1 and
    // 2. Page 3 is then the selected one and item 4 stays normal.
    m_spIndicator->SetCompletedProgressValue(2);
    m_spIndicator->SetSelectedPage(3);
    struct SRow {
        uint32_t mark;
        uint32_t connector;
        uint32_t text;
        bool connectorShown;
    };
    // The selected item has a mark and a text colour of its own, but its connector takes
    // progressNormal, 2. The last item's connector is coloured too, yet hidden because no item
    // follows it.
    const SRow rows[] = {{6, 7, 8, true}, {6, 7, 8, true}, {6, 7, 8, true}, {4, 2, 5, true}, {1, 2, 3, false}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Color(i, "0"), rows[i].mark) << i;
        EXPECT_EQ(Color(i, "2"), rows[i].connector) << i;
        EXPECT_EQ(Color(i, "1/0"), rows[i].text) << i;
        EXPECT_EQ(Element(i, "2")->GetVisible(), rows[i].connectorShown) << i;
    }
    // A negative value means none completed; values beyond the pages are ignored.
    m_spIndicator->SetCompletedProgressValue(7);
    // With five pages the highest usable value is 4, so 7 leaves the old 2 in place.
    EXPECT_EQ(m_spIndicator->GetCompletedProgressValue(), 2);
    m_spIndicator->SetCompletedProgressValue(-4);
    // Negative values are stored as -1, whatever their size, and item 0 goes back to its normal
    // colour.
    EXPECT_EQ(m_spIndicator->GetCompletedProgressValue(), -1);
    EXPECT_EQ(Color(0, "0"), 1u);
    // Selecting a page from code is silent; announcements belong to the user's presses and swipes.
    EXPECT_TRUE(Announced().empty());
}

TEST_F(ProgressPageIndicatorTest, PageCountShrinksAndGrowsWithTheSelectionClamped)
{
    Build(false);
    m_spIndicator->SetSelectedPage(4);
    m_spIndicator->SetCompletedProgressValue(4);
    // Both values stood at index 4, which no longer exists, and move to the new last index, 2.
    m_spIndicator->SetPageCount(3);
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 2);
    EXPECT_EQ(m_spIndicator->GetCompletedProgressValue(), 2);
    // Items beyond the count are hidden and not removed, so index 3 can still be asked for here.
    EXPECT_FALSE(m_spIndicator->GetChildAt(3)->GetVisible());
    EXPECT_FALSE(m_spIndicator->GetChildAt(4)->GetVisible());
    // The connector follows the page count: item 2 is now the last and loses it, and gets it back
    // when the count grows again.
    EXPECT_FALSE(Element(2, "2")->GetVisible());
    m_spIndicator->SetPageCount(5);
    // Still five children after growing from 3 to 5, so the hidden items were shown again and no
    // new ones were added.
    EXPECT_EQ(m_spIndicator->GetChildrenCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(m_spIndicator->GetChildAt(i)->GetVisible()) << i;
    EXPECT_TRUE(Element(2, "2")->GetVisible());
    EXPECT_FALSE(Element(4, "2")->GetVisible());
    // Pages outside 0 to 4 are ignored, not moved to the nearest end; a clamp would have given 0
    // or 4 in place of 2.
    for (int page : {-1, 5})
        m_spIndicator->SetSelectedPage(page);
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 2);
}

TEST_F(ProgressPageIndicatorTest, UnusableItemDefinitionsLeaveTheCountAlone)
{
    // The first three are no JSON objects and are refused before anything is counted. The last is
    // an object of an unknown type: the count of 3 is accepted, but no item can be created from
    // it.
    for (const char* itemDef : {"7", "\"x\"", "[1, 2]", R"({"type": "noSuchType"})"}) {
        std::string text = std::string(R"({"itemDef": )") + itemDef + "}";
        auto indicator = std::static_pointer_cast<CProgressPageIndicator>(
            CProgressPageIndicator::CreateWithInit(Json(text.c_str())));
        // On a stage, so that a result of no items is due to the definition and not to a missing
        // stage.
        m_spStage->AddChild(indicator, false);
        indicator->SetPageCount(3);
        EXPECT_EQ(indicator->GetChildrenCount(), 0) << itemDef;
        // The opening brace picks out the one definition that is an object.
        EXPECT_EQ(indicator->GetPageCount(), itemDef[0] == '{' ? 3 : 0) << itemDef;
    }
    // Without a stage nothing is built.
    auto loose = std::static_pointer_cast<CProgressPageIndicator>(CProgressPageIndicator::CreateWithInit(Json(kDefinition)));
    // The definition is a good one this time; what is lacking is the stage.
    loose->SetPageCount(3);
    EXPECT_EQ(loose->GetPageCount(), 0);
}

TEST_F(ProgressPageIndicatorTest, WrongKindsOfColoursAndPatternsAreIgnored)
{
    // One bad entry doesn't spoil its neighbours: the string and the array leave their colours at
    // 0 while textNormal still becomes 9. The number and the path "9/9" in the patterns must
    // merely be survived, as no items are built here to apply them to.
    auto indicator = std::static_pointer_cast<CProgressPageIndicator>(CProgressPageIndicator::CreateWithInit(Json(
        R"({"itemColors": {"itemNormal": "red", "itemSelected": [1, 2], "textNormal": 9},
            "itemPatterns": {"indicator": 5, "progress": "9/9"}})")));
    EXPECT_EQ(indicator->GetItemColor(CProgressPageIndicator::ITEM_NORMAL), 0u);
    EXPECT_EQ(indicator->GetItemColor(CProgressPageIndicator::ITEM_SELECTED), 0u);
    EXPECT_EQ(indicator->GetItemColor(CProgressPageIndicator::TEXT_NORMAL), 9u);
}

TEST_F(ProgressPageIndicatorTest, PressSelectsAndAnnouncesOnlyAChange)
{
    Build(false);
    // Items are 40 wide from x 0; the press counts by x alone, so y 0 is above the row and still hits.
    m_spIndicator->OnLClick(Pointer(85, 0));
    // Items are found by dividing: 85 / 40 = 2 in whole numbers, so this is the third item.
    m_spIndicator->OnLClickEnd(Pointer(85, 0));
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 2);
    // The x of 90 is still in item 2, which is selected already, so neither list grows. The y of
    // 300 lies below the row and plays no part.
    m_spIndicator->OnLClick(Pointer(90, 300));
    EXPECT_EQ(Announced(), (std::vector<int>{2}));
    EXPECT_EQ(m_vecEvents, (std::vector<int>{2}));
}

// While swiping, the selection follows the pointer silently and the release announces where it
// ended, even if that is the page already selected. Leaving the indicator ends the swipe without
// an announcement.
TEST_F(ProgressPageIndicatorTest, SwipeAnnouncesEveryReleaseAndLeavingIsSilent)
{
    Build(true);
    m_spIndicator->OnLClick(Pointer(5, 110));
    // 125 / 40 = 3, so the page is selected during the move, before any release.
    m_spIndicator->OnMouseMove(Pointer(125, 110));
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 3);
    EXPECT_TRUE(Announced().empty());
    m_spIndicator->OnLClickEnd(Pointer(125, 110));
    // A press and release on page 3 again: it adds a second 3, where selection by press would have
    // stayed silent.
    m_spIndicator->OnLClick(Pointer(125, 110));
    m_spIndicator->OnLClickEnd(Pointer(125, 110));
    EXPECT_EQ(Announced(), (std::vector<int>{3, 3}));
    m_spIndicator->OnLClick(Pointer(5, 110));
    m_spIndicator->OnMouseMove(Pointer(165, 110));
    // The swipe had moved to 165 / 40 = 4. Leaving keeps that page selected but gives up the
    // swipe, so the release that follows isn't handled and returns false.
    m_spIndicator->OnMouseLeave(Pointer(2000, 110));
    EXPECT_FALSE(m_spIndicator->IsSwiping());
    EXPECT_FALSE(m_spIndicator->OnLClickEnd(Pointer(165, 110)));
    EXPECT_EQ(m_spIndicator->GetSelectedPage(), 4);
    EXPECT_EQ(Announced(), (std::vector<int>{3, 3}));
    EXPECT_EQ(m_vecEvents, (std::vector<int>{3, 3}));
}

TEST_F(ProgressPageIndicatorTest, AbbreviationsReachTheTextFields)
{
    Build(false);
    // Six texts for five pages, and an index of 7 in the next call: the surplus is dropped and the
    // five fields keep A to E.
    m_spIndicator->SetPagesAbbreviations({"A", "B", "C", "D", "E", "F"});
    m_spIndicator->SetPageAbbreviation(7, "Z");
    for (int i = 0; i < 5; ++i) {
        // QueryInterface hands back an untyped pointer, so the cast has to name the very interface
        // that was asked for.
        auto* field = static_cast<libzarn::ITextField*>(
            Element(i, "1/0")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(std::string(field->GetText().c_str()), std::string(1, static_cast<char>('A' + i)));
    }
}

TEST_F(ProgressPageIndicatorTest, AnswersItsInterfaces)
{
    auto indicator = CProgressPageIndicator::Create();
    // The exact address matters. With several base classes the page control part can lie at
    // another address than the object itself, and a caller that casts the untyped result needs the
    // adjusted one.
    EXPECT_EQ(indicator->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PAGE_CONTROL),
              static_cast<libzarn::IZarneloPageControl*>(indicator.get()));
    EXPECT_NE(indicator->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LINEAR_LAYOUT), nullptr);
    EXPECT_NE(indicator->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_DISPLAY_OBJECT), nullptr);
    EXPECT_NE(indicator->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_QUAD), nullptr);
    // Interfaces the indicator doesn't implement must give null, because a caller takes a non-null
    // answer as leave to cast.
    for (auto other : {libzarn::DISPLAY_OBJECT_INTERFACE_FRAME_LAYOUT, libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE,
                       libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW})
        EXPECT_EQ(indicator->QueryInterface(other), nullptr) << other;
}

} // namespace
