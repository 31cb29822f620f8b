// The filter selector popup on a harness stage: buttons up to the first missing id, labels with the counter, the
// colours of the selected and other buttons, what a touch returns, the one-touch test and the shown messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/lobby/bonusShop/BonusShopMessageIds.h"
#include "client/lobby/bonusShop/CBonusShopViewFilterSelectorPopup.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

namespace {

using Popup = CBonusShopViewFilterSelectorPopup;
// Both colours reach the popup as decimal numbers in the tree's tag and come back through
// GetColor().m_uARGB. They must differ, or the selection checks could not tell one button from the
// other.
constexpr uint32_t NORMAL = 0xFF202020;
constexpr uint32_t SELECTED = 0xFFF0C040;

// Builds the JSON for a host group holding "outside" and "pick"; only "pick" becomes the popup.
// Button ids run without a gap from pickButton0, so the first missing id is the one numbered
// nButtons. Three buttons sit at y 0, 40 and 80.
std::string PopupTree(int nButtons, bool bBackgrounds)
{
    std::string str = R"({"type": "group", "id": "host", "width": 400, "height": 400, "children": [
        {"type": "group", "id": "outside", "x": 300, "width": 50, "height": 50},
        {"type": "group", "id": "pick", "width": 200, "height": 400, "tag": {"buttonTextChildPattern": ")" +
                      std::string(bBackgrounds ? "1" : "0") + R"(", "buttonBackChildPattern": ")" +
                      std::string(bBackgrounds ? "0" : "") + R"(", "normalButtonColor": )" + std::to_string(NORMAL) +
                      R"(, "selectedButtonColor": )" + std::to_string(SELECTED) + R"(}, "children": [)";
    for (int n = 0; n < nButtons; ++n) {
        str += std::string(n ? ", " : "") + R"({"type": "group", "id": "pickButton)" + std::to_string(n) +
               R"(", "y": )" + std::to_string(40 * n) + R"(, "width": 200, "height": 40, "children": [)";
        // The quad has to come before the text: the patterns above name child 0 as the background
        // and child 1 as the label. Without a quad the text itself is child 0.
        if (bBackgrounds)
            str += R"({"type": "quad", "width": 200, "height": 40}, )";
        str += R"({"type": "text", "width": 200, "height": 40}]})";
    }
    return str + "]}]}";
}

// Ids start at 10, so an id is never mistaken for a button index: Items(3) gives ids 10, 11 and 12
// with counters 0, 1 and 2.
std::vector<Popup::SItemData> Items(int n)
{
    std::vector<Popup::SItemData> vec;
    for (int i = 0; i < n; ++i)
        vec.push_back({10 + i, "", "Item " + std::to_string(i), i});
    return vec;
}

class FilterSelectorPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void Make(int nButtons, bool bBackgrounds = false)
    {
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(PopupTree(nButtons, bBackgrounds)));
        m_upPopup = std::make_unique<Popup>();
        // The host is the parent view and the popup is created on "pick" inside it, which leaves
        // "outside" as a sibling that is on the stage but not part of the popup.
        m_upPopup->SetParentView(m_upHarness->Find("host").get());
        ASSERT_TRUE(m_upPopup->Create(m_upHarness->Find("pick"), nullptr));
    }
    void TearDown() override
    {
        // The popup goes first because it was created on display objects found in the harness.
        m_upPopup.reset();
        m_upHarness.reset();
    }
    // Hands out a raw pointer, so the harness tree is what keeps the button alive. Pass an n below
    // the count given to Make; higher ids are not in the tree.
    libzarn::IDisplayObject* Button(int n) const
    {
        return m_upHarness->Find("pickButton" + std::to_string(n)).get();
    }
    std::string Label(int n) const
    {
        auto* pText = dynamic_cast<libzarn::CTextField*>(Button(n)->GetChildAt(Button(n)->GetChildrenCount() - 1).get());
        return pText ? pText->GetText().c_str() : "<none>";
    }
    int Shown(int nButtons) const
    {
        int n = 0;
        for (int i = 0; i < nButtons; ++i)
            n += Button(i)->GetVisible() ? 1 : 0;
        return n;
    }
    // The selection message posted by the touch (empty when none).
    std::vector<int64_t> Choices()
    {
        // Pumped before reading, so that what the touch posted has been recorded; the clearing
        // below keeps it out of a later call.
        m_upHarness->Pump();
        std::vector<int64_t> vec;
        for (const auto& posted : m_upHarness->Posted(talveklobby::GM_KTVPOKER_SDI_ITEM_SELECTED))
            vec.push_back(posted.payload.AsInt64());
        m_upHarness->ClearPosted();
        return vec;
    }

    // Declared before the popup, so the implicit destruction, which runs in reverse, also drops
    // the popup first.
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::unique_ptr<Popup> m_upPopup;
};

TEST_F(FilterSelectorPopupTest, FillsAsManyButtonsAsItHasItemsAndNoMore)
{
    // The shown count is the smaller of buttons and items: 8 items on 5 buttons show 5, while 5
    // items on 8 buttons leave buttons 5 to 7 hidden.
    const struct {
        int nButtons;
        int nItems;
        int nShown;
    } cases[] = {{5, 8, 5}, {8, 5, 5}, {6, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nButtons) + " buttons, " + std::to_string(c.nItems) + " items");
        Make(c.nButtons);
        m_upPopup->SetItems(Items(c.nItems));
        ASSERT_TRUE(m_upPopup->Show(true));
        // The set holds every button found in the tree, hidden ones included, so its size follows
        // nButtons and not the items.
        EXPECT_EQ(m_upPopup->GetCurrentSet()->vecButtons.size(), static_cast<size_t>(c.nButtons));
        EXPECT_EQ(Shown(c.nButtons), c.nShown);
        for (int i = c.nShown; i < c.nButtons; ++i)
            EXPECT_FALSE(m_upPopup->IsTouchIsInsideOneTouchCloseLayerItem(Button(i))) << "a hidden button " << i;
        if (c.nShown > 0) {
            EXPECT_TRUE(m_upPopup->IsTouchIsInsideOneTouchCloseLayerItem(Button(c.nShown - 1)));
            EXPECT_FALSE(m_upPopup->IsTouchIsInsideOneTouchCloseLayerItem(Button(0)->GetChildAt(0).get()))
                << "the object itself, not its children";
        }
        // The popup's own group counts as inside even when no item is shown; its sibling does not.
        EXPECT_TRUE(m_upPopup->IsTouchIsInsideOneTouchCloseLayerItem(m_upHarness->Find("pick").get()));
        EXPECT_FALSE(m_upPopup->IsTouchIsInsideOneTouchCloseLayerItem(m_upHarness->Find("outside").get()));
    }
}

TEST_F(FilterSelectorPopupTest, LabelsCarryTheCounterAndTheSelectedColour)
{
    libzarn::CLangLocalizer* pLocalizer =
        libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    ASSERT_TRUE(pLocalizer->LoadBuffer(R"({"pick": {"hu": "Heads-up"}})", "en_PICK", true));
    Make(3, true);
    // Three label sources: a key the localizer knows wins over the item's text, the second item
    // shows its plain text, and a key that was not loaded leaves only the counter, which is
    // written even for 0.
    m_upPopup->SetItems({{1, "pick.hu", "ignored", 3}, {2, "", "Plain", 3}, {3, "pick.missing", "", 0}});
    m_upPopup->SetSelectedItemId(2);
    ASSERT_TRUE(m_upPopup->Show(true));
    EXPECT_EQ(Label(0), "Heads-up (3)");
    EXPECT_EQ(Label(1), "Plain (3)");
    EXPECT_EQ(Label(2), " (0)");
    EXPECT_EQ(Button(0)->GetChildAt(0)->GetColor().m_uARGB, NORMAL);
    EXPECT_EQ(Button(1)->GetChildAt(0)->GetColor().m_uARGB, SELECTED);
    // The popup is already showing here: this setter and the next one must refresh the buttons at
    // once, without another Show. Moving the selection also has to give the old button its normal
    // colour back.
    m_upPopup->SetShowCounterInLabel(false);
    EXPECT_EQ(Label(0), "Heads-up");
    m_upPopup->SetSelectedItemId(1);
    EXPECT_EQ(Button(0)->GetChildAt(0)->GetColor().m_uARGB, SELECTED);
    EXPECT_EQ(Button(1)->GetChildAt(0)->GetColor().m_uARGB, NORMAL);
}

TEST_F(FilterSelectorPopupTest, ATouchReturnsItsChoiceByTheKeepSelectionRule)
{
    // Touching button n picks id 10 + n, and -1 stands for no selection. With id 11 selected,
    // touching button 1 clears the selection to -1, unless bKeep is set, when it stays 11.
    const struct {
        const char* pszName;
        int64_t llSelected;
        bool bKeep;
        int nTouched;
        int64_t llChosen;
    } cases[] = {
        {"another choice", 10, false, 1, 11},
        {"the selected one, not kept", 11, false, 1, -1},
        {"the selected one, kept", 11, true, 1, 11},
        {"nothing selected before", -1, false, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Make(4);
        m_upPopup->SetItems(Items(3));
        m_upPopup->SetSelectedItemId(c.llSelected);
        m_upPopup->SetKeepSelectionOnTouch(c.bKeep);
        ASSERT_TRUE(m_upPopup->Show(true));
        EXPECT_FALSE(m_upPopup->Show(true)) << "a second show changes nothing";
        EXPECT_EQ(m_upPopup->GetSelectedItemIdBeforeSubmit(), -1);
        EXPECT_EQ(m_upPopup->OnMessage(Button(c.nTouched), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
        EXPECT_EQ(m_upPopup->GetSelectedItemId(), c.llChosen);
        // The value from before the touch stays readable afterwards, so a caller can compare the
        // old choice with the new one.
        EXPECT_EQ(m_upPopup->GetSelectedItemIdBeforeSubmit(), c.llSelected);
        EXPECT_FALSE(m_upPopup->GetVisible());
        // Exactly one message is expected per touch, and a cleared selection is posted too, with
        // -1 as its payload.
        EXPECT_EQ(Choices(), std::vector<int64_t>{c.llChosen});
        EXPECT_EQ(m_upPopup->OnMessage(Button(c.nTouched), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1)
            << "a hidden popup takes no touch";
    }
}

TEST_F(FilterSelectorPopupTest, PostsItsShowingAndHidingAndAConfiguredSelectionId)
{
    Make(2);
    m_upPopup->SetItems(Items(2));
    m_upPopup->SetSelectionMessageId(210900);
    ASSERT_TRUE(m_upPopup->Show(true));
    m_upPopup->OnMessage(Button(0), libzarn::ZRM_LCLICK_END, CKtvVariant());
    m_upHarness->Pump();
    std::vector<int> vecIds;
    // Pump leaves a marker message of its own among the posted ones; it is skipped so that only
    // the popup's messages are compared.
    for (const auto& posted : m_upHarness->Posted())
        if (posted.nId != ktvpokertest::CViewHarnessModule::PUMP_MARKER_ID)
            vecIds.push_back(posted.nId);
    // The order matters as much as the ids: the choice is posted before the hiding, and under the
    // configured id.
    EXPECT_EQ(vecIds, (std::vector<int>{talveklobby::GM_KTVPOKER_BONUS_SHOP_FILTER_SELECTOR_POPUP_SHOWN, 210900,
                                        talveklobby::GM_KTVPOKER_BONUS_SHOP_FILTER_SELECTOR_POPUP_HIDDEN}));
}

} // namespace
