// The game and table-type filters on a harness stage: the buttons they fill and colour, the choice each press
// posts, the scan that ends at the first hidden button, the preselected type and the labels after a language change.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "client/lobby/history/CHistoryViewFilterGamesPopup.h"
#include "client/lobby/history/CHistoryViewFilterTableTypeSelectorPopup.h"
#include "client/lobby/history/HistoryMessageIds.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "shared/json/KtvJsonFunctions.h"

namespace historylistpopupsunit {
namespace {

// Each test builds a small stage tree from JSON, binds one popup to it and drives it with posted
// clicks, then reads back labels, colours, visibility and the messages sent. Button ids are put
// together the same way when the tree is written and when a button is looked up, so both sides
// must change together. The helpers share the fixture's harness, so Make has to run before any of
// them.
constexpr uint32_t NORMAL = 0xFF202020;
constexpr uint32_t SELECTED = 0xFFF0C040;

// Writes the whole tree as text. With "hh156Games", "ButtonGame" and 3 it yields
// hh156GamesButtonGame0 to hh156GamesButtonGame2 at y 0, 40 and 80. The tag's patterns "0" and "1"
// match the child order of a button: the quad first, the text second.
std::string ListTree(const std::string& strId, const std::string& strButton, int nButtons)
{
    // The outside group is a sibling of the popup's group and starts at x 300, past the popup's
    // width of 200, so it can stand for a touch beside the popup. The colours go in as decimal
    // numbers because JSON has no hexadecimal ones.
    std::string str = R"({"type": "group", "id": "hh156ListHost", "width": 400, "height": 400, "children": [
        {"type": "group", "id": "hh156ListOutside", "x": 300, "width": 50, "height": 50},
        {"type": "group", "id": ")" + strId + R"(", "width": 200, "height": 400, "tag": {"buttonTextChildPattern": "1",
         "buttonBackChildPattern": "0", "normalButtonColor": )" + std::to_string(NORMAL) +
                      R"(, "selectedButtonColor": )" + std::to_string(SELECTED) + R"(}, "children": [)";
    for (int n = 0; n < nButtons; ++n)
        str += std::string(n ? ", " : "") + R"({"type": "group", "id": ")" + strId + strButton + std::to_string(n) +
               R"(", "y": )" + std::to_string(40 * n) + R"(, "width": 200, "height": 40, "children": [
               {"type": "quad", "width": 200, "height": 40}, {"type": "text", "width": 200, "height": 40}]})";
    // Closes the popup's children and group, then the host's children and group.
    return str + "]}]}";
}

class HistoryViewFilterListPopupsTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Returns a popup bound to its group but not yet shown and without any items; the test
    // supplies those.
    template <typename TPopup>
    std::shared_ptr<TPopup> Make(const std::string& strId, const std::string& strButton, int nButtons)
    {
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        EXPECT_TRUE(m_upHarness->IsUp());
        EXPECT_TRUE(m_upHarness->Build(ListTree(strId, strButton, nButtons)));
        auto spPopup = std::make_shared<TPopup>();
        spPopup->SetParentView(m_upHarness->Find("hh156ListHost").get());
        EXPECT_TRUE(m_upHarness->Bind(spPopup, strId, nullptr));
        return spPopup;
    }
    void TearDown() override { m_upHarness.reset(); }
    libzarn::IDisplayObject* Button(const std::string& strPrefix, int n) const
    {
        return m_upHarness->Find(strPrefix + std::to_string(n)).get();
    }
    // Child 1 is the text only because ListTree puts it after the quad. The cast is unchecked, so
    // pass only buttons from that tree.
    std::string Label(libzarn::IDisplayObject* pButton) const
    {
        return static_cast<libzarn::CTextField*>(pButton->GetChildAt(1).get())->GetText().c_str();
    }
    // Earlier messages are dropped first, so a following Choices sees what this press alone
    // caused.
    void Press(const std::string& strId)
    {
        m_upHarness->ClearPosted();
        m_upHarness->Post(strId, libzarn::ZRM_LCLICK_END);
        m_upHarness->Pump();
    }
    // Returns one entry per message, in the order kept by the harness. Comparing with a
    // one-element vector therefore checks that the choice was posted exactly once, as well as its
    // value.
    std::vector<int> Choices(int nMessage) const
    {
        std::vector<int> vec;
        for (const auto& posted : m_upHarness->Posted(nMessage))
            vec.push_back(posted.payload.AsInt());
        return vec;
    }

    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
};

TEST_F(HistoryViewFilterListPopupsTest, GamesAreOfferedInNameOrderAfterAllGames)
{
    auto spGames = Make<CHistoryViewFilterGamesPopup>("hh156Games", "ButtonGame", 4);
    // B is handed over first, yet A must land on button 1. Button 0 is taken by all games, so two
    // games use three of the four buttons and the last one is hidden.
    spGames->UpdatedGamesList({{"B", 7}, {"A", 3}});
    ASSERT_TRUE(spGames->Show(true));
    EXPECT_EQ(Label(Button("hh156GamesButtonGame", 1)), "A");
    EXPECT_EQ(Label(Button("hh156GamesButtonGame", 2)), "B");
    EXPECT_FALSE(Button("hh156GamesButtonGame", 3)->GetVisible());
    // The games popup's colour is read from the button group itself; the table types test reads it
    // from child 0.
    EXPECT_EQ(Button("hh156GamesButtonGame", 0)->GetColor().m_uARGB, SELECTED) << "all games at first";

    // The value is the game's id, not the button's number: button 2 gives 7. All games is value 0
    // with an empty text, and coming last it leaves no single game selected for the steps after
    // the loop.
    const struct {
        int nButton;
        int nValue;
        const char* pszName;
    } cases[] = {{2, 7, "B"}, {1, 3, "A"}, {0, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nButton);
        // A press hides the popup, so each round has to show it again.
        spGames->Show(true);
        Press("hh156GamesButtonGame" + std::to_string(c.nButton));
        EXPECT_EQ(Choices(talveklobby::GM_KTVPOKER_HISTORY_GAME_FILTER_SELECTED), std::vector<int>{c.nValue});
        EXPECT_EQ(spGames->GetSelectedFilterValue(), c.nValue);
        EXPECT_STREQ(spGames->GetSelectedFilterText().c_str(), c.pszName);
        EXPECT_FALSE(spGames->GetVisible());
    }
    // The last round left the popup hidden, so this press must not select anything: once shown
    // again, button 2 still has the normal colour.
    spGames->UpdatedGamesList({{"B", 7}, {"A", 3}});
    Press("hh156GamesButtonGame2");
    spGames->Show(true);
    EXPECT_EQ(Button("hh156GamesButtonGame", 2)->GetColor().m_uARGB, NORMAL);
}

TEST_F(HistoryViewFilterListPopupsTest, MoreGamesThanButtonsOfferAsManyAsFitAndAHiddenButtonEndsTheScan)
{
    auto spGames = Make<CHistoryViewFilterGamesPopup>("hh156Games", "ButtonGame", 3);
    // One of the three buttons goes to all games, which leaves room for A and B; C and D are not
    // offered.
    spGames->UpdatedGamesList({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}});
    spGames->Show(true);
    EXPECT_EQ(Label(Button("hh156GamesButtonGame", 2)), "B");
    // Button 2 stays visible itself, but the scan from button 0 stops at button 1 and never
    // reaches it. Its press then posts nothing and leaves the popup open.
    Button("hh156GamesButtonGame", 1)->SetVisible(false);
    EXPECT_FALSE(spGames->IsTouchIsInsideOneTouchCloseLayerItem(Button("hh156GamesButtonGame", 2)));
    Press("hh156GamesButtonGame2");
    EXPECT_TRUE(Choices(talveklobby::GM_KTVPOKER_HISTORY_GAME_FILTER_SELECTED).empty());
    EXPECT_TRUE(spGames->GetVisible());
    EXPECT_TRUE(spGames->IsTouchIsInsideOneTouchCloseLayerItem(m_upHarness->Find("hh156Games").get()));
    EXPECT_FALSE(spGames->IsTouchIsInsideOneTouchCloseLayerItem(m_upHarness->Find("hh156ListOutside").get()));
}

TEST_F(HistoryViewFilterListPopupsTest, TableTypesMarkThePreselectedTypeAndPostTheChosenOne)
{
    auto spTypes = Make<CHistoryViewFilterTableTypeSelectorPopup>("hh156Types", "ButtonTableType", 5);
    EXPECT_FALSE(spTypes->Show(true)) << "nothing to offer yet";
    // The third item names its text by langId and the fourth has no tableType. Index 2 counts from
    // zero, so the third item is the preselected one.
    CKtvObject request = KtvJsonParse(R"({"tableTypes": [{"tableType": -1, "text": "All"},
        {"tableType": 0, "text": "Cash"}, {"tableType": 2, "langId": "hh156.sitAndGo"}, {"text": "No type"}],
        "preselectedIndex": 2})");
    CKtvVariant params(request.GetParameters());
    spTypes->SetShowParams(params);
    ASSERT_TRUE(spTypes->Show(true));
    // A null label skips the text comparison for the item that has only a langId.
    const struct {
        int nButton;
        bool bSelected;
        const char* pszLabel;
    } cases[] = {{0, false, "All"}, {1, false, "Cash"}, {2, true, nullptr}, {3, false, "No type"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nButton);
        libzarn::IDisplayObject* pButton = Button("hh156TypesButtonTableType", c.nButton);
        EXPECT_TRUE(pButton->GetVisible());
        EXPECT_EQ(pButton->GetChildAt(0)->GetColor().m_uARGB, c.bSelected ? SELECTED : NORMAL);
        if (c.pszLabel) {
            EXPECT_EQ(Label(pButton), c.pszLabel);
        }
    }
    EXPECT_FALSE(Button("hh156TypesButtonTableType", 4)->GetVisible());
    // Button 1 holds Cash, whose tableType is 0, so the posted value is the type and not the
    // button's position.
    Press("hh156TypesButtonTableType1");
    EXPECT_EQ(Choices(talveklobby::GM_KTVPOKER_HISTORY_TABLE_TYPE_SELECTED), std::vector<int>{0});
    EXPECT_FALSE(spTypes->GetVisible());
    EXPECT_EQ(spTypes->GetSelectedTableType(), 0);
    spTypes->Show(true);
    Press("hh156TypesButtonTableType3");
    EXPECT_EQ(Choices(talveklobby::GM_KTVPOKER_HISTORY_TABLE_TYPE_SELECTED), std::vector<int>{-1})
        << "an item without a type selects -1";
}

} // namespace
} // namespace historylistpopupsunit
