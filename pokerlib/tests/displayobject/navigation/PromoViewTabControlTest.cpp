// The promotion tab strip: slots and item sizes on 500 and 520 pixel strips, the pages a selection shows, the
// navigation items' targets with the announcement, dividers, the provider's observer, and definitions that
// give no usable item size.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CTabStripTestProvider.h"

namespace {

using ktvpokerlib::CPromoViewTabControl;
using ktvpokertest::CTabStripTestProvider;
using MC = libzarn::CMeasureConstraint;

// The control takes its tabs from a provider that also counts what it is asked for. A test builds
// a strip, changes the selection or the data, lays it out and reads the outcome as text through
// Row(). Messages go to m_window and events to m_vecEvents.
class PromoViewTabControlTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    // The keys follow the orientation in the JSON text, so they begin with a comma when not empty.
    void Build(const std::string& keys, int count, int length = 500)
    {
        m_nLength = length;
        const std::string text = R"({"orientation": "horizontal")" + keys + "}";
        m_spControl = std::static_pointer_cast<CPromoViewTabControl>(CPromoViewTabControl::CreateWithInit(Json(text.c_str())));
        m_spStage->AddChild(m_spControl, false);
        m_spListener = libzarn::CEventListener::Create(CPromoViewTabControl::EVENT_ITEM_SELECTED, [this](libzarn::IEvent* e) {
            m_vecEvents.push_back(*static_cast<int*>(e->GetUserData()));
        });
        // The listener is added before the provider is set, because setting a provider already
        // selects and announces item 0. Added later, m_vecEvents would miss that first entry and
        // differ from Announced().
        m_spControl->AddEventListener(m_spListener);
        m_spProvider = std::make_shared<CTabStripTestProvider>(count);
        m_spControl->SetDataProvider(m_spProvider);
        Lay();
    }
    void Lay()
    {
        // The length is remembered from Build, so later passes use the same strip; the cross size
        // is fixed at 40.
        m_spControl->Measure(MC::Make(m_nLength, MC::EXACTLY), MC::Make(40, MC::EXACTLY));
        m_spControl->Layout(0, 0, m_nLength, 40);
    }
    // Lays the strip out after selecting, for tests that care about the resulting page and not
    // about when it was laid out.
    void Select(int item)
    {
        m_spControl->SetSelectedItemPosition(item);
        Lay();
    }
    // The strip as text: "<" the previous item, the item indexes shown, ">" the next item.
    std::string Row() const
    {
        // Hidden tabs are left out, and the tag of a visible one gives its item index. For 12
        // items with item 4 selected the text is "< 4 5 6 > ", including the space at the end.
        std::string row;
        if (m_spControl->GetPreviousNavigationItem() && m_spControl->GetPreviousNavigationItem()->GetVisible())
            row += "< ";
        for (int i = 0; i < m_spControl->GetChildrenCount(); ++i)
            if (auto child = m_spControl->GetChildAt(i); child->GetVisible())
                row += std::to_string(child->GetTag().AsInt()) + " ";
        if (m_spControl->GetNextNavigationItem() && m_spControl->GetNextNavigationItem()->GetVisible())
            row += "> ";
        return row;
    }
    void Click(libzarn::IDisplayObject* object)
    {
        // Five pixels in from the object's left edge. The x is read before the press, since the
        // press may turn the page and move the object.
        const int x = object->GetPosX() + 5;
        m_spControl->OnLClick(Pointer(x, 10));
        m_spControl->OnLClickEnd(Pointer(x, 10));
        // A click may have turned the page, so the strip is laid out before the next click looks
        // up positions.
        Lay();
    }
    // The message carries a map, and the item's index is found under "selection"; the event
    // carries the bare number.
    std::vector<int> Announced()
    {
        std::vector<int> out;
        for (const CKtvVariant& payload : m_window.Payloads(ktvpokerlib::ZRM_ITEM_SELECTED))
            out.push_back(payload.GetFromMap("selection")->AsInt());
        return out;
    }

    int m_nLength = 500;
    std::shared_ptr<CPromoViewTabControl> m_spControl;
    std::shared_ptr<CTabStripTestProvider> m_spProvider;
    std::shared_ptr<libzarn::CEventListener> m_spListener;
    std::vector<int> m_vecEvents;
};

TEST_F(PromoViewTabControlTest, SlotsAndItemSizes)
{
    struct SCase {
        int length;
        const char* keys;
        int count;
        int slots;
        int size;
    };
    // The slots are the designed size divided into the length, 520 / 100 = 5, and a full page
    // shares out the rest: 520 / 5 = 104. With fitting, three items take 520 / 3 = 173 each, but a
    // strip of 500 has no rest to share and stays at 100. A maximum of 6 lets six items fit at 520
    // / 6 = 86; with seven the ordinary 5 slots return, as they do for a maximum of -1.
    const SCase cases[] = {
        {500, "", 12, 5, 100},
        {500, R"(, "fitItemsToPage": true)", 3, 5, 100},
        {520, "", 3, 5, 100},
        {520, R"(, "fitItemsToPage": true)", 3, 5, 173},
        {520, "", 12, 5, 104},
        {520, R"(, "fitItemsToPage": true, "maxItemsFitToPage": 6)", 6, 6, 86},
        {520, R"(, "fitItemsToPage": true, "maxItemsFitToPage": 6)", 7, 5, 104},
        {520, R"(, "fitItemsToPage": true, "maxItemsFitToPage": -1)", 7, 5, 104},
    };
    for (const SCase& c : cases) {
        Build(std::string(R"(, "tabItemDesignedDimension": 100)") + c.keys, c.count, c.length);
        EXPECT_EQ(m_spControl->GetSlotsPerPage(), c.slots) << c.length << c.keys << c.count;
        EXPECT_EQ(m_spControl->GetItemSize(), c.size) << c.length << c.keys << c.count;
        // Checks the size that reached the tab, not just the number the control computed.
        EXPECT_EQ(m_spControl->GetChildAt(0)->GetWidth(), c.size) << c.length << c.keys << c.count;
        m_spStage->RemoveChild(m_spControl, false);
    }
}

TEST_F(PromoViewTabControlTest, PagesFollowTheSelection)
{
    struct SCase {
        int count;
        int selected;
        int first;
        const char* row;
    };
    // Navigation items use up slots. With 5 slots the first page has 4 items and the next item, a
    // middle page 3 items between both, and the last page up to 4 items after the previous item.
    // So 12 items split into 0-3, 4-6, 7-9 and 10-11, while 11 items end with the full page 7-10.
    // Five items fit without navigation.
    const SCase cases[] = {
        {12, 0, 0, "0 1 2 3 > "},      {12, 3, 0, "0 1 2 3 > "},      {12, 4, 4, "< 4 5 6 > "},
        {12, 6, 4, "< 4 5 6 > "},      {12, 7, 7, "< 7 8 9 > "},      {12, 10, 10, "< 10 11 "},
        {12, 11, 10, "< 10 11 "},      {11, 9, 7, "< 7 8 9 10 "},     {11, 10, 7, "< 7 8 9 10 "},
        {5, 4, 0, "0 1 2 3 4 "},       {6, 5, 4, "< 4 5 "},           {12, 40, 10, "< 10 11 "},
    };
    for (const SCase& c : cases) {
        Build(R"(, "tabItemDesignedDimension": 100)", c.count);
        Select(c.selected);
        EXPECT_EQ(m_spControl->GetFirstItemIndex(), c.first) << c.count << " " << c.selected;
        EXPECT_EQ(Row(), c.row) << c.count << " " << c.selected;
        // A position past the end, such as 40 of 12, selects the last item.
        EXPECT_EQ(m_spControl->GetSelectedItemPosition(), std::min(c.selected, c.count - 1));
        m_spStage->RemoveChild(m_spControl, false);
    }
}

TEST_F(PromoViewTabControlTest, ANewPageIsLaidOutAtOnceOnItsReusedTabsWhichLoseTheirFocus)
{
    Build(R"(, "tabItemDesignedDimension": 100)", 12);
    Select(4);
    ASSERT_EQ(Row(), "< 4 5 6 > ");
    // Nothing may be pending here, or the check after the page change would prove nothing.
    ASSERT_FALSE(m_spControl->IsLayoutRequested());
    std::shared_ptr<libzarn::IDisplayObject> spReused = m_spControl->GetChildAt(0);
    spReused->SetFocusedState(true);
    // Forgets the requests made so far, so that the list below holds those of this page change
    // alone.
    m_spProvider->m_vecAsked.clear();

    // Called directly and not through Select, whose own layout would hide whether the control lays
    // the new page out itself.
    m_spControl->SetSelectedItemPosition(7);

    EXPECT_EQ(Row(), "< 7 8 9 > ") << "laid out at once";
    EXPECT_EQ(m_spProvider->m_vecAsked, (std::vector<int>{7, 8, 9}));
    // The same object now stands for item 7 instead of item 4, which is why the focus it was given
    // must go.
    EXPECT_EQ(m_spControl->GetChildAt(0), spReused);
    EXPECT_FALSE(spReused->GetFocusedState()) << "a reused tab shows another item";
    EXPECT_FALSE(m_spControl->IsLayoutRequested());
    const std::vector<int> announced = Announced();
    // Asserted first because back() on an empty vector is undefined.
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back(), 7);
}

TEST_F(PromoViewTabControlTest, NavigationItemsSelectTheNeighbouringPagesFirstItem)
{
    Build(R"(, "tabItemDesignedDimension": 100)", 12);
    // This first entry comes from setting the provider in Build, not from a click.
    EXPECT_EQ(Announced(), (std::vector<int>{0}));
    Click(m_spControl->GetNextNavigationItem().get());
    EXPECT_EQ(m_spControl->GetSelectedItemPosition(), 4);
    EXPECT_EQ(Row(), "< 4 5 6 > ");
    // Two more pages forward: item 7, then item 10, the start of the last page.
    Click(m_spControl->GetNextNavigationItem().get());
    Click(m_spControl->GetNextNavigationItem().get());
    EXPECT_EQ(m_spControl->GetSelectedItemPosition(), 10);
    // Going back leads to the first item of the page before, 7, and not to the item next to the
    // old selection, which would be 9.
    Click(m_spControl->GetPreviousNavigationItem().get());
    EXPECT_EQ(m_spControl->GetSelectedItemPosition(), 7);
    Click(m_spControl->GetPreviousNavigationItem().get());
    Click(m_spControl->GetPreviousNavigationItem().get());
    EXPECT_EQ(m_spControl->GetSelectedItemPosition(), 0);
    // An item slot selects its item; a press moved off its object selects nothing.
    Click(m_spControl->GetChildAt(2).get());
    // Pressed on the first slot and released on the second, since 150 lies in the slot from 100 to
    // 200. Neither item is selected, so the list below ends with the 2 of the earlier click.
    m_spControl->OnLClick(Pointer(5, 10));
    m_spControl->OnMouseMove(Pointer(150, 10));
    m_spControl->OnLClickEnd(Pointer(150, 10));
    Lay();
    EXPECT_EQ(Announced(), (std::vector<int>{0, 4, 7, 10, 7, 4, 0, 2}));
    EXPECT_EQ(m_vecEvents, Announced());
    // The provider is asked once for each navigation item although seven pages were shown in turn,
    // so the control keeps the ones it was given.
    EXPECT_EQ(m_spProvider->m_nNextAsked, 1);
    EXPECT_EQ(m_spProvider->m_nPrevAsked, 1);
    EXPECT_EQ(m_spProvider->m_nOutOfRange, 0);
}

TEST_F(PromoViewTabControlTest, ItemsAdvanceByTheDividerAlsoAfterTheLast)
{
    // The divider is 4 wide, which makes the step from one tab to the next 104 and puts the three
    // tabs at 0, 104 and 208.
    Build(R"(, "tabItemDesignedDimension": 100,
              "tabItemDivider": {"type": "quad", "layout_width": 4, "layout_height": 40})",
          3);
    ASSERT_NE(m_spControl->GetDivider(), nullptr);
    // 504 / 104 = 4 slots; with fewer items than slots and no fitting, items keep their designed 100 pixels.
    EXPECT_EQ(m_spControl->GetSlotsPerPage(), 4);
    EXPECT_EQ(m_spControl->GetItemSize(), 100);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_spControl->GetChildAt(i)->GetPosX(), i * 104) << i;
    EXPECT_EQ(m_spControl->GetDivider()->GetParent(), m_spControl.get());
}

TEST_F(PromoViewTabControlTest, TheObserverRecountsAndEmpties)
{
    Build(R"(, "tabItemDesignedDimension": 100)", 3);
    EXPECT_EQ(Row(), "0 1 2 ");
    // The new count is known as soon as the provider reports it; the row shows it after the next
    // layout. Eight items exceed the 5 slots, so 4 remain next to the next item.
    m_spProvider->Change(8);
    EXPECT_EQ(m_spControl->GetItemsCount(), 8);
    Lay();
    EXPECT_EQ(Row(), "0 1 2 3 > ");
    m_spProvider->InvalidateAll();
    EXPECT_EQ(m_spControl->GetItemsCount(), 0);
    Lay();
    EXPECT_EQ(Row(), "");
    // A new provider replaces the observer, resets the list and selects item 0.
    auto other = std::make_shared<CTabStripTestProvider>(0);
    m_spControl->SetDataProvider(other);
    // The observer has to leave the old provider, or its later changes would still reach a control
    // that no longer shows its data.
    EXPECT_EQ(m_spProvider->m_vecObservers.size(), 0u);
    EXPECT_EQ(other->m_vecObservers.size(), 1u);
    EXPECT_EQ(m_spControl->GetSelectedItemPosition(), 0);
    // One entry for each provider set, even though the second has no items. Neither the change to
    // 8 items nor the emptying announced anything.
    EXPECT_EQ(Announced(), (std::vector<int>{0, 0}));
    // The stage holds the control as a child too, so both references must go before it is
    // destroyed. The provider outlives it here and must be left without an observer.
    m_spControl.reset();
    m_spStage.reset();
    EXPECT_EQ(other->m_vecObservers.size(), 0u);
}

TEST_F(PromoViewTabControlTest, UnusableItemSizesAndShortStripsStayBounded)
{
    struct SCase {
        const char* keys;
        int length;
        int count;
        int selected;
        const char* row;
    };
    // A missing, zero, negative or non-numeric size leaves nothing to divide the strip by, and
    // 0.01vw of a stage 1000 wide is a tenth of a pixel, so these rows stay empty. With 100 pixel
    // items a strip of 250 has 2 slots and one of 120 has a single slot; both show items without
    // navigation. A strip of 50 has no room for even one.
    const SCase cases[] = {
        {"", 500, 12, 3, ""},
        {R"(, "tabItemDesignedDimension": 0)", 500, 12, 3, ""},
        {R"(, "tabItemDesignedDimension": "0.01vw")", 500, 12, 3, ""},
        {R"(, "tabItemDesignedDimension": -100)", 500, 12, 3, ""},
        {R"(, "tabItemDesignedDimension": "match_parent")", 500, 12, 3, ""},
        {R"(, "tabItemDesignedDimension": 100)", 250, 12, 5, "5 6 "},
        {R"(, "tabItemDesignedDimension": 100)", 250, 12, 11, "10 11 "},
        {R"(, "tabItemDesignedDimension": 100)", 120, 12, 7, "7 "},
        {R"(, "tabItemDesignedDimension": 100)", 50, 12, 7, ""},
        {R"(, "tabItemDesignedDimension": 100)", 250, 1, 0, "0 "},
    };
    for (const SCase& c : cases) {
        Build(c.keys, c.count, c.length);
        Select(c.selected);
        EXPECT_EQ(Row(), c.row) << c.keys << " " << c.length;
        // Short strips must not make the control ask for items before the first or after the last.
        EXPECT_EQ(m_spProvider->m_nOutOfRange, 0) << c.keys << " " << c.length;
        m_spStage->RemoveChild(m_spControl, false);
    }
}

} // namespace

// A tab's cross size follows its own layout parameters: pixels, the strip, or a share of the 1000 x 600 stage.
TEST_F(PromoViewTabControlTest, ATabsCrossSizeFollowsItsLayoutParameters)
{
    using LP = libzarn::CLayoutParams;
    // The code is a pixel count or one of the layout constants; the share matters for the
    // constants that stand for a fraction.
    struct SCase {
        int code;
        float share;
        int height;
    };
    // The shares work out as 0.5 * 40 = 20 of the strip, 0.05 * 600 = 30 of the stage's height and
    // 0.025 * 1000 = 25 of its width. MATCH_PARENT takes the full 40 of the strip.
    const SCase cases[] = {
        {30, 0.0f, 30},
        {LP::MATCH_PARENT, 0.0f, 40},
        {LP::FRACTION_OF_PARENT, 0.5f, 20},
        {LP::FRACTION_OF_VIEWPORT_HEIGHT, 0.05f, 30},
        {LP::FRACTION_OF_VIEWPORT_WIDTH, 0.025f, 25},
    };
    for (const SCase& c : cases) {
        Build(R"(, "tabItemDesignedDimension": 100)", 3);
        for (int i = 0; i < m_spControl->GetChildrenCount(); ++i) {
            // The parameters are changed in place on tabs that are already laid out, so they show
            // no effect until the next layout.
            LP* params = m_spControl->GetChildAt(i)->GetLayoutParams();
            params->m_nHeight = c.code;
            params->m_fHeightFraction = c.share;
        }
        // Selecting item 1 stays on the same page, so the tabs just changed are kept and the
        // layout in Select applies their new heights.
        Select(1);
        for (int i = 0; i < m_spControl->GetChildrenCount(); ++i)
            EXPECT_EQ(m_spControl->GetChildAt(i)->GetHeight(), c.height) << c.code << " item " << i;
        m_spStage->RemoveChild(m_spControl, false);
    }
}
