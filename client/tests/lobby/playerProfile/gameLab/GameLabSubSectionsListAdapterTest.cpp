// The Game Lab's sub-sections list adapter over an open school section: its items labelled with the sub-section
// names and coloured by the selection, redrawn after another choice, the definitions it needs, and items without
// children patterns.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/lobby/playerProfile/gameLab/CGameLabSubSectionsListAdapter.h"
#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabViewDefinitions.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvpokertest::CViewHarnessModule;
using namespace ktvclienttest::gamelab;

namespace {

// Opens a Game Lab section with two sub-sections in a real view and reads the list items its
// adapter makes, comparing text and colours before and after another entry is chosen. The JSON
// definitions, these four colours and the labels set in SetUp have to agree, because the checks
// compare finished items with them. Make opens the section before a test reads anything, and Item
// then asks the adapter for one position at a time. The last test works without a view and hands
// definitions straight to Initialize.
constexpr uint32_t kTextNormal = 0xFF101010;
constexpr uint32_t kTextSelected = 0xFF202020;
constexpr uint32_t kItemNormal = 0xFF303030;
constexpr uint32_t kItemSelected = 0xFF404040;

// Returns a fragment that starts with a comma and has no outer braces, so the caller must put at
// least one member before it and close the object after it.
std::string ListDefinitions(bool bPatterns)
{
    // JSON has no hexadecimal numbers, so the colours stand in decimal: 4279242768 is 0xFF101010,
    // the value of kTextNormal. Change a constant and its decimal twin together. In the patterns
    // "1" is the text and "0" the quad, by their place among the item's children; "9" matches no
    // child of this two-child item.
    return R"(, "gllDataProviderConfig": {"colorTextNormal": 4279242768, "colorTextSelected": 4280295456,
        "colorItemsNormal": 4281348144, "colorItemsSelected": 4282400832)" +
           std::string(bPatterns ? R"(, "childrenPatterns": {"landscape": {"textName": "1", "coloredItems": ["0", "9"]}})" : "") +
           R"(}, "gllItemLandscape": {"type": "framelayout", "children": [{"type": "quad", "width": 10, "height": 10},
        {"type": "text", "text": ""}]})";
}

class GameLabSubSectionsListAdapterTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        RegisterGameLabTypes();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        // A fatal failure here ends SetUp and googletest then skips the test body, but TearDown
        // still runs, so it has to cope with a view that was never made.
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "host", "width": 800, "height": 600})"));
        m_localizer.Labels({{"texas", "Texas"}, {"zentrix", "Multiplier"}});
        m_env.m_table.AnswerLevel(3);
    }
    void TearDown() override
    {
        // The view goes before the harness, because it was created under the harness's "host"
        // object.
        m_upView.reset();
        m_upHarness.reset();
    }
    // Returns null when Create or Show fails, so each caller asserts the pointer before using it.
    // The fixture keeps ownership.
    CLobbyPlayerProfileGameLabView* Make(bool bPatterns)
    {
        const std::string strSections = R"([{"type": 1, "subSections": [{"type": 0, "nameLangId": "texas", "pages": )" +
                                        PagesList(2) + R"(}, {"type": 1, "nameLangId": "zentrix", "pages": )" + PagesList(2) +
                                        "}]}]";
        // The definitions live in a member because Create receives their address; as a local they
        // would be gone while the view is still in use.
        m_definitions = CViewHarnessModule::Definitions(
            "{" + ViewDefinitions(strSections, R"("prefixSubSectionsListDefId": "gll")") + ListDefinitions(bPatterns) + "}");
        m_upView = std::make_unique<CLobbyPlayerProfileGameLabView>();
        m_upView->SetCreationParams(CViewHarnessModule::DefinitionValue(R"({"pageContainerDefPrefix": "gl"})"));
        if (!m_upView->Create(m_upHarness->Find("host"), &m_definitions) || !m_upView->Show(true))
            return nullptr;
        // Section 1, first sub-section, first page: the selection that the colour checks start
        // from.
        m_upView->ShowOrSelectSpecificSectionAndPage(1, 0, 0);
        return m_upView.get();
    }
    // The item's text and the colours of its text and quad.
    struct SItem {
        std::string strText;
        uint32_t uText = 0;
        uint32_t uItem = 0;
    };
    // Asks the adapter anew on each call, so a check after a selection change sees the colours of
    // that moment.
    SItem Item(int nPosition)
    {
        std::shared_ptr<libzarn::IDisplayObject> spItem =
            m_upView->GetSubSectionsListAdapter()->GetDisplayObject(nPosition, nullptr);
        // No item gives an empty text and zero colours, which match none of the four constants.
        if (!spItem)
            return {};
        // A raw pointer is enough here, as spItem holds the item until the values have been copied
        // out. Child 1 is the text and child 0 the quad, in the order of the item definition.
        libzarn::IDisplayObject* pText = spItem->GetChildAt(1).get();
        auto* pField = static_cast<libzarn::ITextField*>(pText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return {pField->GetText().c_str(), pText->GetColor().m_uARGB, spItem->GetChildAt(0)->GetColor().m_uARGB};
    }

    CGameLabEnvironment m_env;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CLobbyPlayerProfileGameLabView> m_upView;
};

// Position 0 is the chosen entry at first, so it carries the selected colours and position 1 the
// normal ones; after the click message the two swap.
TEST_F(GameLabSubSectionsListAdapterTest, ItemsFollowTheChosenSubSection)
{
    CLobbyPlayerProfileGameLabView* pView = Make(true);
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(pView->GetSubSectionsListAdapter(), nullptr);
    EXPECT_EQ(pView->GetSubSectionsListAdapter()->GetCount(), 2);
    ASSERT_NE(pView->GetCurrentSet()->pSubSectionsList, nullptr);
    EXPECT_TRUE(pView->GetCurrentSet()->pSubSectionsList->GetVisible()) << "two sub-sections show the list";
    SItem first = Item(0);
    SItem second = Item(1);
    EXPECT_EQ(first.strText, "Texas");
    EXPECT_EQ(second.strText, "Multiplier");
    EXPECT_EQ(first.uText, kTextSelected);
    EXPECT_EQ(first.uItem, kItemSelected);
    EXPECT_EQ(second.uText, kTextNormal);
    EXPECT_EQ(second.uItem, kItemNormal);
    EXPECT_EQ(Item(2).strText, "") << "no item beyond the sub-sections";
    // Asked directly and not through Item, to pin a null result for a negative position.
    EXPECT_EQ(pView->GetSubSectionsListAdapter()->GetDisplayObject(-1, nullptr), nullptr);

    CKtvVariant::VariantMap selection{{"selection", std::make_shared<CKtvVariant>(1)}};
    // The message names the view's own list as its sender and carries the new position under
    // "selection"; 0 means that the view handled it.
    EXPECT_EQ(pView->OnMessage(pView->GetCurrentSet()->pSubSectionsList, libzarn::ZRM_ITEM_SELECTED_CLICKED,
                               CKtvVariant(std::move(selection))),
              0);
    EXPECT_EQ(pView->GetCurrentSubSection(), 1);
    EXPECT_EQ(Item(0).uText, kTextNormal);
    EXPECT_EQ(Item(1).uText, kTextSelected);
    EXPECT_EQ(Item(1).uItem, kItemSelected);
}

// The patterns tell the adapter which children to label and colour. Without them the text keeps
// the empty string of its definition, and the quad has neither configured colour.
TEST_F(GameLabSubSectionsListAdapterTest, WithoutChildrenPatternsItemsAreBuiltButNotLabelled)
{
    CLobbyPlayerProfileGameLabView* pView = Make(false);
    ASSERT_NE(pView, nullptr);
    const SItem item = Item(0);
    EXPECT_EQ(item.strText, "");
    EXPECT_NE(item.uItem, kItemSelected);
    EXPECT_NE(item.uItem, kItemNormal);
}

// One adapter takes all the cases in turn. The valid one comes first, so the failures after it
// also show that an earlier success is not simply reported again.
TEST_F(GameLabSubSectionsListAdapterTest, InitializeNeedsTheConfigurationAndALandscapeItem)
{
    CGameLabSubSectionsListAdapter adapter(nullptr);
    struct SCase {
        const char* pszWhat;
        std::string strDefinitions;
        const char* pszPrefix;
        bool bOk;
    };
    for (const SCase& c : {
             // The member "a" is there only because ListDefinitions begins with a comma. The next
             // case uses the same definitions, so its empty prefix alone makes it fail.
             SCase{"all", "{\"a\": 1" + ListDefinitions(true) + "}", "gll", true},
             SCase{"empty prefix", "{\"a\": 1" + ListDefinitions(true) + "}", "", false},
             SCase{"no configuration", R"({"gllItemLandscape": {"type": "quad"}})", "gll", false},
             SCase{"empty item", R"({"gllDataProviderConfig": {}, "gllItemLandscape": {}})", "gll", false},
             SCase{"item not a map", R"({"gllDataProviderConfig": {}, "gllItemLandscape": "quad"})", "gll", false},
         }) {
        CKtvObject definitions = CViewHarnessModule::Definitions(c.strDefinitions);
        EXPECT_EQ(adapter.Initialize(&definitions, c.pszPrefix), c.bOk) << c.pszWhat;
    }
    EXPECT_FALSE(adapter.Initialize(nullptr, "gll"));
}

} // namespace
