// The options list of the leave and sit-out panel: definitions it refuses, the table-type and sit-out filters, the
// portrait list, selection (toggle, move, by target, rows that refuse it), the answers about a row's action and
// target, and the row object built from its template with the selected icon tinted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutListDataProvider.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/sitout/support/CSitOutPanelFixture.h"

using ktvpokerlib::CKtvPokerTableLeaveSitOutListDataProvider;
using ktvpokertest::CViewHarnessModule;

namespace {

// Builds list providers from small JSON definitions and reads them back through the calls a list
// view would make. Options assembles the JSON, Init parses it and initialises a provider for one
// table type, and Rows turns the visible rows into texts that a test compares as a whole. Filters
// are therefore checked by what would be displayed, not by provider internals. A provider has to
// be initialised before it is told an orientation, filtered or selected, and tests that loop over
// cases take a fresh provider each time so that no selection or filter carries over.
class LeaveSitOutListDataProviderTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The texts of the visible rows, in order.
    static std::vector<std::string> Rows(CKtvPokerTableLeaveSitOutListDataProvider& provider)
    {
        std::vector<std::string> vecRows;
        for (int nRow = 0; nRow < provider.GetCount(); ++nRow) {
            // Row numbers count visible rows, not definitions: for an MTT table row 1 is
            // "tournaments", although it is the third item defined.
            auto spRow = provider.GetDisplayObject(nRow, nullptr);
            auto spText = spRow ? libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "1") : nullptr;
            auto* pText = spText ? static_cast<libzarn::ITextField*>(
                                       spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                 : nullptr;
            // A row without an object or text field still adds an entry, so a failure shows which
            // row is broken instead of shifting the ones after it.
            vecRows.push_back(pText ? std::string(pText->GetText().c_str()) : "<none>");
        }
        return vecRows;
    }
    // Both strings are pasted in unparsed. strItems may therefore be something other than a list,
    // and strExtra has to begin with a comma because it follows the items value directly.
    static std::string Options(const std::string& strItems, const std::string& strExtra = "")
    {
        // The index patterns in this fixture depend on this shape: "0/0" is the image inside the
        // first group and "1" is the text. Changing the order of the children breaks Rows and the
        // icon test.
        return R"({"defLeaveSitOutPopupItemObjLandscape": {"type": "group", "children": [
                     {"type": "group", "children": [{"type": "image"}]}, {"type": "text"}]},
                   "defLeaveSitOutPopupItems": )" + strItems + strExtra + "}";
    }
    static bool Init(CKtvPokerTableLeaveSitOutListDataProvider& provider, const std::string& strDefinitions,
                     ktvpokerlib::ePokerTableTypes eType = ktvpokerlib::POKER_TABLE_TYPE_CASH)
    {
        // This object goes out of scope when Init returns, so tests that read rows afterwards also
        // rely on the provider keeping hold of what it needs.
        CKtvObject definitions = CViewHarnessModule::Definitions(strDefinitions);
        return provider.Initialize(definitions, eType);
    }
};

TEST_F(LeaveSitOutListDataProviderTest, InitializeRefusesMissingOrMalformedDefinitions)
{
    // A malformed template is refused in either orientation, but a malformed portrait list is
    // tolerated because the landscape list can serve instead. An empty item list is no reason for
    // refusal; LeaveSitOutUITest binds a panel with one.
    struct SCase {
        const char* pszWhat;
        std::string strDefinitions;
        bool bOk;
    } const cases[] = {
        {"empty", "{}", false},
        {"no items", R"({"defLeaveSitOutPopupItemObjLandscape": {}})", false},
        {"items not a list", Options(R"({"text": "a"})"), false},
        {"no landscape template", R"({"defLeaveSitOutPopupItems": []})", false},
        {"landscape template not a map", R"({"defLeaveSitOutPopupItems": [], "defLeaveSitOutPopupItemObjLandscape": 1})",
         false},
        {"portrait template not a map", Options("[]", R"(, "defLeaveSitOutPopupItemObjPortrait": "x")"), false},
        {"portrait list not a list is ignored", Options(R"([{"text": "a"}])", R"(, "defLeaveSitOutPopupItemsPortrait": 3)"),
         true},
        {"complete", Options(R"([{"text": "a"}])"), true},
    };
    for (const SCase& c : cases) {
        CKtvPokerTableLeaveSitOutListDataProvider provider;
        EXPECT_EQ(Init(provider, c.strDefinitions), c.bOk) << c.pszWhat;
    }
}

TEST_F(LeaveSitOutListDataProviderTest, RowsFollowTheTableTypeFilter)
{
    // A row without "filter", or whose filter has no "tabletype", passes for every type, while an
    // empty "tabletype" list passes for none. For MTT that leaves "all", "tournaments" and "no
    // list", in the order defined.
    const std::string strItems = R"([{"text": "all"}, {"text": "cash", "filter": {"tabletype": ["cash"]}},
        {"text": "tournaments", "filter": {"tabletype": ["mtt", "sng"]}}, {"text": "none", "filter": {"tabletype": []}},
        {"text": "no list", "filter": {}}, {"text": "zentrix", "filter": {"tabletype": ["zentrix"]}}])";
    struct SCase {
        ktvpokerlib::ePokerTableTypes eType;
        std::vector<std::string> vecRows;
    } const cases[] = {
        {ktvpokerlib::POKER_TABLE_TYPE_CASH, {"all", "cash", "no list"}},
        {ktvpokerlib::POKER_TABLE_TYPE_MTT, {"all", "tournaments", "no list"}},
        {ktvpokerlib::POKER_TABLE_TYPE_SNG, {"all", "tournaments", "no list"}},
        {ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX, {"all", "no list", "zentrix"}},
        {ktvpokerlib::POKER_TABLE_TYPE_NONE, {"all", "no list"}},
    };
    for (const SCase& c : cases) {
        CKtvPokerTableLeaveSitOutListDataProvider provider;
        ASSERT_TRUE(Init(provider, Options(strItems), c.eType));
        EXPECT_EQ(Rows(provider), c.vecRows) << static_cast<int>(c.eType);
    }
}

// The filter reads as written: while sit-out options are disabled only the rows marked as sit-out options stay.
TEST_F(LeaveSitOutListDataProviderTest, DisabledSitoutOptionsKeepOnlyMarkedRows)
{
    // A missing "isSitoutOption" counts the same as false. The count goes from 3 to 1 and back to
    // 3, so the filter hides rows without discarding them.
    CKtvPokerTableLeaveSitOutListDataProvider provider;
    ASSERT_TRUE(Init(provider, Options(R"([{"text": "marked", "isSitoutOption": true}, {"text": "unmarked"},
                                          {"text": "false", "isSitoutOption": false}])")));
    EXPECT_FALSE(provider.IsSitoutOptionsDisabled());
    EXPECT_EQ(Rows(provider), (std::vector<std::string>{"marked", "unmarked", "false"}));
    provider.DisableSitoutOptions(true);
    EXPECT_TRUE(provider.IsSitoutOptionsDisabled());
    EXPECT_EQ(Rows(provider), (std::vector<std::string>{"marked"}));
    provider.DisableSitoutOptions(false);
    EXPECT_EQ(provider.GetCount(), 3);
}

TEST_F(LeaveSitOutListDataProviderTest, PortraitUsesItsOwnListUnlessItIsEmpty)
{
    // Orientation 1 selects the portrait list and 2 the landscape one. In the last case the
    // portrait list exists but is empty, so orientation 1 still yields "l1" and "l2".
    struct SCase {
        const char* pszPortrait;
        int nOrientation;
        std::vector<std::string> vecRows;
    } const cases[] = {
        {R"([{"text": "p1"}, {"text": "p2"}])", 1, {"p1", "p2"}},
        {R"([{"text": "p1"}])", 2, {"l1", "l2"}},
        {"[]", 1, {"l1", "l2"}},
    };
    for (const SCase& c : cases) {
        CKtvPokerTableLeaveSitOutListDataProvider provider;
        ASSERT_TRUE(Init(provider, Options(R"([{"text": "l1"}, {"text": "l2"}])",
                                           std::string(R"(, "defLeaveSitOutPopupItemsPortrait": )") + c.pszPortrait)));
        provider.NotifyOrientationChanged(c.nOrientation);
        EXPECT_EQ(Rows(provider), c.vecRows) << c.pszPortrait << " in " << c.nOrientation;
    }
}

TEST_F(LeaveSitOutListDataProviderTest, SelectionTogglesMovesAndSkipsRowsThatRefuseIt)
{
    CKtvPokerTableLeaveSitOutListDataProvider provider;
    // Rows "a" and "c" share target 1, but "c" refuses selection, which separates matching a
    // target from being selectable. Row "d" has no target.
    ASSERT_TRUE(Init(provider, Options(R"([{"text": "a", "sitoutTargetMode": 1}, {"text": "b", "sitoutTargetMode": 2},
        {"text": "c", "sitoutTargetMode": 1, "allowSelection": false}, {"text": "d"}])")));
    // Gives one digit per visible row, so a mark left behind on another row shows up as well as a
    // missing one.
    auto selected = [&] {
        std::string str;
        for (int nRow = 0; nRow < provider.GetCount(); ++nRow)
            str += provider.IsItemSelected(nRow) ? '1' : '0';
        return str;
    };
    provider.SelectItem(0);
    EXPECT_EQ(selected(), "1000");
    provider.SelectItem(1);
    EXPECT_EQ(selected(), "0100") << "the mark moves";
    provider.SelectItem(1);
    EXPECT_EQ(selected(), "0000") << "a selected row unselects";
    provider.SelectItem(2);
    EXPECT_EQ(selected(), "0000") << "a row that refuses selection";
    // Row numbers past the end or below zero are ignored.
    provider.SelectItem(7);
    provider.SelectItem(-1);
    EXPECT_EQ(selected(), "0000");
    provider.SelectItemsBySitoutTargetMode(1);
    EXPECT_EQ(selected(), "1000") << "by target, without the refusing row";
    provider.SelectItemsBySitoutTargetMode(2);
    EXPECT_EQ(selected(), "0100");
    // No row is defined with target 0, so this clears the mark. Row "d", which has no target, is
    // not taken as a match for 0.
    provider.SelectItemsBySitoutTargetMode(0);
    EXPECT_EQ(selected(), "0000");
}

// A row without "actionId" answers 0 and false, whatever the caller's variables held.
TEST_F(LeaveSitOutListDataProviderTest, ActionAndTargetAnswersOfARow)
{
    CKtvPokerTableLeaveSitOutListDataProvider provider;
    // An action counts only if its id is a positive number that fits an int: 0, -5, the string
    // "12" and 99999999999 (above 2147483647) are answered like a missing id. Row 4 also shows
    // that "broadcastAction" is not reported without a usable id.
    ASSERT_TRUE(Init(provider, Options(R"([{"text": "none"}, {"text": "post", "actionId": 109204},
        {"text": "broadcast", "actionId": 119001, "broadcastAction": true}, {"text": "zero", "actionId": 0},
        {"text": "negative", "actionId": -5, "broadcastAction": true}, {"text": "text", "actionId": "12"},
        {"text": "huge", "actionId": 99999999999}, {"text": "mode", "sitoutTargetMode": 2}])")));
    // The eight rows are numbered 0 to 7, so 8 and -1 test both ends of the range.
    struct SCase {
        int nRow;
        bool bAction;
        int nActionId;
        bool bBroadcast;
        bool bMode;
        int nMode;
    } const cases[] = {
        {0, false, 0, false, false, 0}, {1, true, 109204, false, false, 0}, {2, true, 119001, true, false, 0},
        {3, false, 0, false, false, 0}, {4, false, 0, false, false, 0},      {5, false, 0, false, false, 0},
        {6, false, 0, false, false, 0}, {7, false, 0, false, true, 2},       {8, false, 0, false, false, 0},
        {-1, false, 0, false, false, 0},
    };
    for (const SCase& c : cases) {
        // Both outputs start with values that no failing row may return, so a method that answers
        // false without writing them is caught.
        int nActionId = 0x5a5a5a5a;
        bool bBroadcast = true;
        EXPECT_EQ(provider.GetItemActionData(c.nRow, nActionId, bBroadcast), c.bAction) << c.nRow;
        EXPECT_EQ(nActionId, c.nActionId) << c.nRow;
        EXPECT_EQ(bBroadcast, c.bBroadcast) << c.nRow;
        // This starts at 0, so for a row without a target the check holds whether the method
        // writes 0 or leaves the variable alone.
        int nMode = 0;
        EXPECT_EQ(provider.GetItemSitOutMode(c.nRow, nMode), c.bMode) << c.nRow;
        EXPECT_EQ(nMode, c.nMode) << c.nRow;
    }
}

TEST_F(LeaveSitOutListDataProviderTest, RowObjectComesFromTheTemplateWithTextAndTintedIcon)
{
    ktvpokertest::CScopedDefaultLocalizer localizer;
    // Row 0 has both "textId" and "text", and the localised label wins. Row 1 has no "textId" and
    // falls back to its plain text.
    localizer.Labels({{"row.label", "Localised row"}});
    CKtvPokerTableLeaveSitOutListDataProvider provider;
    ASSERT_TRUE(Init(provider, Options(R"([{"textId": "row.label", "text": "plain",
        "iconProps": {"color": [17, 34, 51], "selected_color": [0, 255, 0]}, "sitoutTargetMode": 1}, {"text": "plain"}])")));
    EXPECT_EQ(Rows(provider), (std::vector<std::string>{"Localised row", "plain"}));
    auto icon = [&](int nRow, const std::shared_ptr<libzarn::IDisplayObject>& spRecycled) {
        auto spRow = provider.GetDisplayObject(nRow, spRecycled);
        return spRow ? libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "0/0") : nullptr;
    };
    auto spIcon = icon(0, nullptr);
    ASSERT_NE(spIcon, nullptr);
    // The colour list is red, green, blue in decimal: 17, 34, 51 is 0x11, 0x22, 0x33, with full
    // alpha added.
    EXPECT_EQ(spIcon->GetColor().m_uARGB, 0xFF112233u);
    provider.SelectItem(0);
    // This row is built while selected and kept, so that it can be handed back below as the
    // recycled object still carrying the selected colour.
    auto spRow = provider.GetDisplayObject(0, nullptr);
    EXPECT_EQ(libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "0/0")->GetColor().m_uARGB, 0xFF00FF00u);
    // The second call unselects the row, so refilling the recycled object has to overwrite green
    // with the normal colour.
    provider.SelectItem(0);
    EXPECT_EQ(icon(0, spRow)->GetColor().m_uARGB, 0xFF112233u) << "the recycled row is filled anew";
    EXPECT_EQ(provider.GetDisplayObject(2, nullptr), nullptr);
}

// The definitions are shared by every table: selecting at one table marks nothing in them or at another table.
TEST_F(LeaveSitOutListDataProviderTest, SelectionStaysWithItsOwnProvider)
{
    CKtvObject definitions = CViewHarnessModule::Definitions(Options(R"([{"text": "a", "sitoutTargetMode": 1}])"));
    CKtvPokerTableLeaveSitOutListDataProvider first, second;
    ASSERT_TRUE(first.Initialize(definitions, ktvpokerlib::POKER_TABLE_TYPE_CASH));
    ASSERT_TRUE(second.Initialize(definitions, ktvpokerlib::POKER_TABLE_TYPE_CASH));
    first.SelectItem(0);
    EXPECT_TRUE(first.IsItemSelected(0));
    EXPECT_FALSE(second.IsItemSelected(0));
    // Reads the source item back. A mark stored there under "itemSelected" would be seen by the
    // other provider, which was initialised from the same definitions.
    CKtvVariant items;
    ASSERT_TRUE(definitions.GetParameter("defLeaveSitOutPopupItems", items));
    EXPECT_EQ(items.VectorAt(0)->GetFromMap("itemSelected"), nullptr);
}

} // namespace
