// The hand ranking popup and its rows: ten combinations listed best first, the highlight of a rank counted from the
// last row, the example cards of the chosen deck in colour with black-and-white backs after them, a deck change
// re-texturing the rows, the configured close messages, and a second show closing the popup (110200, 110201).

#include <gtest/gtest.h>

#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandRankingPopup.h"
#include "pokerlib/table/handinfo/CKtvPokerTableHandRankingPopupListDataProvider.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/tests/table/handinfo/support/CHandInfoStage.h"

using namespace ktvpokerlib;

namespace {

// Child order is what the index patterns rely on: 0 is the highlight, hidden at first, 1 the group
// of five card images and 2 the name. The name's tag holds its colours, 0xFFCCCCCC normally and
// 0xFFFFFF00 when selected.
constexpr const char* ROW = R"({"type": "group", "width": 300, "height": 30, "children": [
    {"type": "image", "width": 300, "height": 30, "visible": false},
    {"type": "group", "children": [{"type": "image", "width": 20, "height": 28}, {"type": "image", "width": 20,
        "height": 28}, {"type": "image", "width": 20, "height": 28}, {"type": "image", "width": 20, "height": 28},
        {"type": "image", "width": 20, "height": 28}]},
    {"type": "text", "width": 150, "height": 20, "tag": {"textColor": 4291611852, "textColorSelected": 4294967040}}]})";

// Ten items, of which the last alone has example cards. Items follow the row order, so these cards
// belong to row 9, while the names count the other way and give that row combination0.
std::string Items()
{
    std::string strItems = "[";
    for (int i = 0; i < 10; ++i)
        strItems += std::string(i ? "," : "") + (i == 9 ? R"({"textures": ["As", "Ah"]})" : "{}");
    return strItems + "]";
}

// Works on the popup and on the data provider taken from it. Rows are asked of the provider
// directly, so their content can be checked without showing the list.
class TableHandRankingPopupTest : public ktvpokertest::CHandInfoStage {
protected:
    void SetUp() override
    {
        CHandInfoStage::SetUp();
        m_definitions.SetParameter("defPopupHandRankingListItems", ktvpokertest::ParseTableJson(Items()));
        // Defined for landscape alone; Create accepts a missing portrait row, though not a broken
        // one.
        m_definitions.SetParameter("defPopupHandRankingListItemObjLandscape", ktvpokertest::ParseTableJson(ROW));
    }
    void TearDown() override
    {
        // The popup must go before the base class takes down the stage its container belongs to.
        m_upPopup.reset();
        CHandInfoStage::TearDown();
    }
    void Make()
    {
        // The "x" among the close messages is not a message id; Create has to accept the list all
        // the same and keep both numbers.
        Add(R"({"type": "group", "id": "tableHandRankingPopup", "visible": false,
                "tag": {"listenCloseMessages": [109209, "x", 110194]}, "children": [
            {"type": "listview", "id": "tableHandRankingPopupList", "width": 300, "height": 200},
            {"type": "button", "id": "tableHandRankingPopupCloseButton", "width": 20, "height": 20},
            {"type": "button", "id": "tableHandRankingPopupInfoButton", "width": 20, "height": 20}]})");
        m_upPopup = std::make_unique<CKtvPokerTableHandRankingPopup>();
        ASSERT_TRUE(m_upPopup->Create(Find("tableHandRankingPopup"), &m_definitions));
        m_spProvider = m_upPopup->GetDataProvider();
        ASSERT_NE(m_spProvider, nullptr);
        m_spProvider->SetCardDeck("deckA");
    }
    // Asks the provider anew each time, so a check made after HighlightItem reads the row in its
    // present state.
    ObjectPtr Row(int n) { return m_spProvider->GetDisplayObject(n, nullptr); }
    static std::string NameKey(const ObjectPtr& spRow)
    {
        // Compares the language key and not the displayed text, so the result does not depend on a
        // loaded translation.
        auto spName = std::dynamic_pointer_cast<libzarn::CTextField>(
            libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "2"));
        return spName ? spName->GetTextLangId().c_str() : "<none>";
    }
    static bool Highlighted(const ObjectPtr& spRow)
    {
        // Dereferences child 0 unchecked, so the row must be one within range and built from ROW.
        return libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "0")->GetVisible();
    }

    CKtvObject m_definitions;
    std::unique_ptr<CKtvPokerTableHandRankingPopup> m_upPopup;
    std::shared_ptr<CKtvPokerTableHandRankingPopupListDataProvider> m_spProvider;
};

TEST_F(TableHandRankingPopupTest, RowsListTheBestCombinationFirst)
{
    Make();
    ASSERT_EQ(m_spProvider->GetCount(), 10);
    EXPECT_EQ(NameKey(Row(0)), "handRankingPopup.text.combination9");
    EXPECT_EQ(NameKey(Row(9)), "handRankingPopup.text.combination0");
    // Ten rows have the indices 0 to 9; one past either end gives a null pointer and no row.
    EXPECT_EQ(Row(10), nullptr);
    EXPECT_EQ(Row(-1), nullptr);
}

TEST_F(TableHandRankingPopupTest, ARankIsHighlightedCountingFromTheLastRow)
{
    Make();
    EXPECT_TRUE(m_spProvider->HighlightItem(0));
    // Rank r sits in row 10 - 1 - r, so rank 0 is row 9 and rank 9 is row 0.
    EXPECT_EQ(m_spProvider->GetHighlightedRow(), 9);
    EXPECT_TRUE(Highlighted(Row(9)));
    EXPECT_FALSE(Highlighted(Row(0)));
    auto spName = std::dynamic_pointer_cast<libzarn::CTextField>(
        libzarn::CDisplayObject::GetChildByIndexPattern(Row(9).get(), "2"));
    EXPECT_EQ(spName->GetFontColor().m_uARGB, 4294967040u) << "the selected colour";
    // One past the end, one below the start and a very large value. A valid rank 3, row 6, is
    // highlighted before each, so the -1 shows that a bad rank clears the old highlight as well as
    // being refused.
    for (int nRank : {10, -1, 1 << 30}) {
        m_spProvider->HighlightItem(3);
        EXPECT_FALSE(m_spProvider->HighlightItem(nRank)) << nRank;
        EXPECT_EQ(m_spProvider->GetHighlightedRow(), -1) << nRank;
    }
}

TEST_F(TableHandRankingPopupTest, ExampleCardsInColourThenBlackAndWhiteBacks)
{
    Make();
    ObjectPtr spRow = Row(9);
    auto spCards = libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "1");
    ASSERT_NE(spCards, nullptr);
    EXPECT_TRUE(spCards->GetVisible());
    // Two textures fill slots 0 and 1 in colour; the remaining slots 2 to 4 are shown in black and
    // white.
    for (int i = 0; i < 5; ++i) {
        auto spImage = std::dynamic_pointer_cast<libzarn::CImage>(spCards->GetChildAt(i));
        ASSERT_NE(spImage, nullptr);
        EXPECT_EQ(spImage->GetBlackWhiteState(), i >= 2) << i;
    }
    // Row 0 comes from an empty item, so the whole card group is hidden and no row of backs
    // appears.
    EXPECT_FALSE(libzarn::CDisplayObject::GetChildByIndexPattern(Row(0).get(), "1")->GetVisible())
        << "an item without cards shows none";
}

TEST_F(TableHandRankingPopupTest, ADeckChangeRetexturesTheRows)
{
    Make();
    EXPECT_EQ(std::string(m_spProvider->GetCardDeck().c_str()), "deckA");
    // The popup receives the message and passes the new deck on to its provider; the payload is
    // the deck's id as a string.
    m_upPopup->OnMessage(nullptr, IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED, CKtvVariant("deckB"));
    EXPECT_EQ(std::string(m_spProvider->GetCardDeck().c_str()), "deckB");
    // A number is no deck id, so the deck in use is kept.
    m_upPopup->OnMessage(nullptr, IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED, CKtvVariant(7));
    EXPECT_EQ(std::string(m_spProvider->GetCardDeck().c_str()), "deckB") << "not a deck id";
}

TEST_F(TableHandRankingPopupTest, ASecondShowClosesIt)
{
    Make();
    ASSERT_TRUE(m_upPopup->Show(true));
    EXPECT_TRUE(m_upPopup->GetVisible());
    EXPECT_TRUE(Find("tableHandRankingPopup")->GetVisible());
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_TABLE_HAND_RANKING_POPUP_SHOWN), 1u);
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_TABLE_HAND_RANKING_POPUP_HIDDEN), 0u);
    // Show(true) on an open popup closes it and still answers true, so the return value does not
    // tell whether the popup is open. The posted messages do: one shown and one hidden by the end.
    ASSERT_TRUE(m_upPopup->Show(true));
    EXPECT_FALSE(m_upPopup->GetVisible());
    EXPECT_FALSE(Find("tableHandRankingPopup")->GetVisible());
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_TABLE_HAND_RANKING_POPUP_SHOWN), 1u);
    EXPECT_EQ(Posted(ZRM_KTVPOKERLIB_TABLE_HAND_RANKING_POPUP_HIDDEN), 1u);
}

TEST_F(TableHandRankingPopupTest, CloseMessagesAndButtons)
{
    Make();
    EXPECT_TRUE(m_upPopup->IsCloseMessage(109209));
    EXPECT_TRUE(m_upPopup->IsCloseMessage(110194));
    m_upPopup->Show(true);
    // Closes the popup but answers -1, so other receivers of the same message still get it. A
    // click on one of the popup's own buttons answers 0 and goes no further.
    EXPECT_EQ(m_upPopup->OnMessage(nullptr, 109209, CKtvVariant()), -1) << "passed on to the others";
    EXPECT_FALSE(m_upPopup->GetVisible());
    m_upPopup->Show(true);
    EXPECT_EQ(m_upPopup->OnMessage(Find("tableHandRankingPopupInfoButton").get(), libzarn::ZRM_LCLICK_END,
                                   CKtvVariant()),
              0);
    // The info button's click is consumed without closing the popup.
    EXPECT_TRUE(m_upPopup->GetVisible());
    EXPECT_EQ(m_upPopup->OnMessage(Find("tableHandRankingPopupCloseButton").get(), libzarn::ZRM_LCLICK_END,
                                   CKtvVariant()),
              0);
    EXPECT_FALSE(m_upPopup->GetVisible());
    // The same click as before, but the popup is now hidden, so it is left for others.
    EXPECT_EQ(m_upPopup->OnMessage(Find("tableHandRankingPopupCloseButton").get(), libzarn::ZRM_LCLICK_END,
                                   CKtvVariant()),
              -1)
        << "hidden: not its click";
}

TEST_F(TableHandRankingPopupTest, BrokenDefinitionsMakeCreateFail)
{
    Add(R"({"type": "group", "id": "tableHandRankingPopup", "children": [
        {"type": "listview", "id": "tableHandRankingPopupList", "width": 300, "height": 200}]})");
    const struct {
        const char* pszKey;
        const char* pszValue;
    } rows[] = {{"defPopupHandRankingListItems", R"({"a": 1})"},
                {"defPopupHandRankingListItemObjLandscape", "[1, 2]"},
                {"defPopupHandRankingListItemObjPortrait", "3"}};
    for (const auto& row : rows) {
        // Starts again from the good definitions for each case, so a single key is broken at a
        // time.
        CKtvObject definitions = m_definitions;
        definitions.SetParameter(row.pszKey, ktvpokertest::ParseTableJson(row.pszValue));
        CKtvPokerTableHandRankingPopup popup;
        EXPECT_FALSE(popup.Create(Find("tableHandRankingPopup"), &definitions)) << row.pszKey;
        // A failed Create must not leave a half-built provider behind.
        EXPECT_EQ(popup.GetDataProvider(), nullptr);
    }
    CKtvObject empty;
    CKtvPokerTableHandRankingPopup popup;
    EXPECT_FALSE(popup.Create(Find("tableHandRankingPopup"), &empty));
    // After a failed Create the popup has nothing to show, and Show has to report this by
    // answering false.
    EXPECT_FALSE(popup.Show(true)) << "no container";
}

} // namespace
