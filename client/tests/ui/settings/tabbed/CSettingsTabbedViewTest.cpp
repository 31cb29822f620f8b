// The settings popup on a headless stage with the real tab strip: which pages a host offers, which page a showing
// opens, tab selections (also out of range), listed messages while closed, closing, disconnection and the shown
// and hidden messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/ui/settings/tabbed/support/CSettingsPopupFixture.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"

using ktvclienttest::PageEntry;
using ktvclienttest::PopupDefinitions;

namespace {

// The shown and hidden ids are looked up among the messages the popup posted; the disconnected id
// is one the tests broadcast to it.
constexpr int SHOWN_ID = 111264;
constexpr int HIDDEN_ID = 111265;
constexpr int DISCONNECTED_ID = 108992;
// These are the numbers the filters list under excludedLayoutTypes, so a filter with [0] removes a
// page at tables and one with [1] removes it in the lobby.
constexpr int TABLE_LAYOUT = 0;
constexpr int LOBBY_LAYOUT = 1;

class SettingsTabbedViewTest : public ktvclienttest::CSettingsPopupSuite {
protected:
    // General, cards (not at tables) and media.
    bool ThreePages()
    {
        // Tabs follow the order of the entries. Where all three pages are offered, tab 0 is page
        // 1, tab 1 is page 2 and tab 2 is page 8, so a tab index is not a page type.
        return MakePopup(PopupDefinitions(PageEntry(1) + "," +
                                          PageEntry(2, R"("filter": {"excludedLayoutTypes": [0]})") + "," +
                                          PageEntry(8)));
    }
};

TEST_F(SettingsTabbedViewTest, HostsOfferThePagesTheirFiltersLeave)
{
    // The filter names table type 2. The cases below give it a lobby with type -1, a table of type
    // 2 and a table of type 0, and only the second drops page 5.
    const std::string strSng = PageEntry(5, R"("filter": {"excludedTableTypes": [2]})");
    struct SCase {
        const char* pszName;
        std::string strEntries;
        int nLayout;
        int nTableType;
        std::vector<int> vecExpected;
    } cases[] = {
        {"a table drops a page excluded for tables",
         PageEntry(1) + "," + PageEntry(2, R"("filter": {"excludedLayoutTypes": [0]})") + "," + PageEntry(8),
         TABLE_LAYOUT, 0, {1, 8}},
        {"the lobby keeps it",
         PageEntry(1) + "," + PageEntry(2, R"("filter": {"excludedLayoutTypes": [0]})") + "," + PageEntry(8),
         LOBBY_LAYOUT, -1, {1, 2, 8}},
        {"table types are ignored in the lobby", PageEntry(1) + "," + strSng, LOBBY_LAYOUT, -1, {1, 5}},
        {"and applied at a sit-and-go table", PageEntry(1) + "," + strSng, TABLE_LAYOUT, 2, {1}},
        {"kept at a cash table", PageEntry(1) + "," + strSng, TABLE_LAYOUT, 0, {1, 5}},
        {"types outside 1 to 8 and entries without a type are skipped",
         PageEntry(9) + "," + PageEntry(0) + R"(, {"pageTitleLangId": "x"}, {"pageType": "7"},)" + PageEntry(6),
         LOBBY_LAYOUT, -1, {6}},
        {"types 3 and 4 are valid", PageEntry(3) + "," + PageEntry(4), LOBBY_LAYOUT, -1, {3, 4}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The popup is built from its definitions once per case, so the fixture is torn down and
        // set up again to keep one case's pages out of the next.
        TearDown();
        SetUp();
        ASSERT_TRUE(MakePopup(PopupDefinitions(c.strEntries), c.nLayout, c.nTableType));
        ASSERT_TRUE(Open());
        // The vectors are compared in order as well as content. In the case with bad types, 9, 0,
        // the entry without a type and the type given as the string "7" all drop out, which leaves
        // only 6.
        EXPECT_EQ(AvailableTypes(), c.vecExpected);
    }
}

TEST_F(SettingsTabbedViewTest, ReopensOnTheLastPageUntilTheConnectionDrops)
{
    ASSERT_TRUE(ThreePages());
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_spPopup->GetCurrentPageType(), 1);
    EXPECT_TRUE(PageVisible(1));
    EXPECT_EQ(Title(), "title1");
    // Tab index 2 is the third entry, page type 8.
    SelectTab(2);
    EXPECT_EQ(m_spPopup->GetCurrentPageType(), 8);
    EXPECT_TRUE(PageVisible(8));
    EXPECT_FALSE(PageVisible(1));
    EXPECT_EQ(Title(), "title8");
    Close();
    EXPECT_FALSE(PageVisible(8));
    // Opened without parameters, the popup returns to page 8, the one it was closed on.
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_spPopup->GetCurrentPageType(), 8);
    // The drop does two things: it hides the open popup and makes it forget page 8, so the next
    // opening starts on page 1 again.
    Broadcast(DISCONNECTED_ID);
    EXPECT_FALSE(m_spPopup->GetVisible());
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_spPopup->GetCurrentPageType(), 1);
}

// The page titles follow the language: one loaded while the popup is closed titles the pages when it opens again,
// and one loaded while it is open retitles the page shown.
TEST_F(SettingsTabbedViewTest, PageTitlesFollowALanguageLoadedWhileClosedOrOpen)
{
    libzarn::CLangLocalizer* pLocalizer =
        libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    ASSERT_NE(pLocalizer, nullptr);
    // The localizer belongs to the application and is shared beyond this test, so its texts and
    // language are copied before they are replaced and loaded back on the last line.
    const TKtvString<char> strOldJson = pLocalizer->GetJson();
    const TKtvString<char> strOldLanguage = pLocalizer->GetLoadedLanguage();
    ASSERT_TRUE(ThreePages());
    ASSERT_TRUE(Open());
    EXPECT_EQ(Title(), "title1");
    SelectTab(2);
    EXPECT_EQ(Title(), "title8");
    // The popup reopens on the page it was closed on, so going back to the first tab makes title1
    // the text to expect after the language has changed.
    SelectTab(0);
    Close();
    ASSERT_TRUE(pLocalizer->LoadBuffer(R"({"title1": "Tables", "title8": "General"})", "en_GB", true));
    Broadcast(CSettingsTabbedView::ZRM_LANGUAGE_CHANGED);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Title(), "Tables");
    SelectTab(2);
    EXPECT_EQ(Title(), "General");
    ASSERT_TRUE(pLocalizer->LoadBuffer(R"({"title1": "Tische", "title8": "Allgemein"})", "de_DE", true));
    // The popup stays open here. The shown page must take its new title from the message alone,
    // without a tab being selected again.
    Broadcast(CSettingsTabbedView::ZRM_LANGUAGE_CHANGED);
    EXPECT_EQ(Title(), "Allgemein");
    // The page that was not on show when the message came has to have the new title too.
    SelectTab(0);
    EXPECT_EQ(Title(), "Tische");
    // An empty old text is replaced by an empty JSON object, so that the localizer is given
    // something it can parse.
    pLocalizer->LoadBuffer(strOldJson.empty() ? TKtvString<char>("{}") : strOldJson, strOldLanguage, true);
}

TEST_F(SettingsTabbedViewTest, ShowParametersNameThePageToOpen)
{
    struct SCase {
        const char* pszShowPage;
        int nExpected;
    } cases[] = {{"cards", 2}, {"backgrounds", -1}, {"general", 8}, {"", 8}};
    // Each case first leaves page 8 as the last one. "cards" then has to override it with page 2,
    // while an empty name falls back to the remembered 8.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszShowPage);
        TearDown();
        SetUp();
        ASSERT_TRUE(ThreePages());
        ASSERT_TRUE(Open());
        SelectTab(2);
        Close();
        CKtvVariant params;
        params.AddToMap("showPage", c.pszShowPage);
        ASSERT_TRUE(Open(params));
        // The backgrounds page is not offered here: the popup opens without a page.
        EXPECT_EQ(m_spPopup->GetCurrentPage() ? m_spPopup->GetCurrentPageType() : -1, c.nExpected);
    }
}

TEST_F(SettingsTabbedViewTest, TheStripHoldsOneTabPerOfferedPageWhileOpen)
{
    // The filter excludes the lobby's layout here, so page 2 drops out and two of the three
    // entries become tabs.
    ASSERT_TRUE(MakePopup(PopupDefinitions(PageEntry(1) + "," + PageEntry(2, R"("filter": {"excludedLayoutTypes": [1]})") +
                                           "," + PageEntry(8))));
    // The strip exists before the popup opens. The cast gives null if the object in the
    // definitions is of another class.
    const auto spStrip = std::dynamic_pointer_cast<ktvpokerlib::CPromoViewTabControl>(m_upHarness->Find("stpTabCtrl"));
    ASSERT_NE(spStrip, nullptr);
    ASSERT_TRUE(Open());
    EXPECT_EQ(spStrip->GetDataProvider()->GetCount(), 2);
    EXPECT_EQ(spStrip->GetItemsCount(), 2);
    Close();
    // Closing takes the provider away from the strip, so the strip holds one only while the popup
    // is open.
    EXPECT_EQ(spStrip->GetDataProvider(), nullptr);
}

TEST_F(SettingsTabbedViewTest, SelectionsOutsideTheTabsChangeNothing)
{
    ASSERT_TRUE(ThreePages());
    ASSERT_TRUE(Open());
    // The middle tab is chosen on purpose: if a bad index were clamped to the nearest tab, -1
    // would give page 1 and 3 or 99 would give page 8, and both would differ from page 2.
    SelectTab(1);
    ASSERT_EQ(m_spPopup->GetCurrentPageType(), 2);
    for (int nSelection : {-1, 3, 99}) {
        SCOPED_TRACE(nSelection);
        SelectTab(nSelection);
        EXPECT_EQ(m_spPopup->GetCurrentPageType(), 2);
        EXPECT_TRUE(PageVisible(2));
    }
}

TEST_F(SettingsTabbedViewTest, AListedMessageOpensTheClosedPopupOnItsPage)
{
    // Only page 8 lists the message 555001, and page 1 is the default, so opening on 8 can come
    // only from the message.
    ASSERT_TRUE(MakePopup(PopupDefinitions(PageEntry(1) + "," + PageEntry(8, R"("messagesToShow": [555001])"))));
    ASSERT_FALSE(m_spPopup->GetVisible());
    Broadcast(555001);
    ASSERT_TRUE(m_spPopup->GetVisible());
    EXPECT_EQ(m_spPopup->GetCurrentPageType(), 8);
    // With the popup open on another page the same message has to switch it to page 8, not only
    // open it.
    SelectTab(0);
    ASSERT_EQ(m_spPopup->GetCurrentPageType(), 1);
    Broadcast(555001);
    EXPECT_EQ(m_spPopup->GetCurrentPageType(), 8);
    // A later hide keeps the list.
    Close();
    Broadcast(555001);
    EXPECT_TRUE(m_spPopup->GetVisible());
}

TEST_F(SettingsTabbedViewTest, TypesWithoutAPageClearThePageAreaAndTitle)
{
    // Type 3 is accepted and gets a tab, but no page object stands behind it.
    ASSERT_TRUE(MakePopup(PopupDefinitions(PageEntry(1) + "," + PageEntry(3))));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(PageVisible(1));
    // Selecting that tab must also hide the page shown before; otherwise page 1 would stay under
    // an empty title.
    SelectTab(1);
    EXPECT_EQ(m_spPopup->GetCurrentPageType(), -1);
    EXPECT_EQ(m_spPopup->GetCurrentPage(), nullptr);
    EXPECT_FALSE(PageVisible(1));
    EXPECT_EQ(Title(), "");
    SelectTab(0);
    EXPECT_TRUE(PageVisible(1));
}

TEST_F(SettingsTabbedViewTest, ClosingByTheCloseButtonOrOutsideFollowsTheShownMessage)
{
    for (const char* pszCloser : {"stpButtonClose", "stpOuterQuad"}) {
        SCOPED_TRACE(pszCloser);
        TearDown();
        SetUp();
        ASSERT_TRUE(ThreePages());
        ASSERT_TRUE(Open());
        // Exactly one message is expected on showing and one on hiding, so a repeated post fails
        // the test as much as a lost one.
        EXPECT_EQ(m_upHarness->Posted(SHOWN_ID).size(), 1u);
        EXPECT_TRUE(m_upHarness->Find("stp")->GetVisible());
        Click(pszCloser);
        EXPECT_FALSE(m_spPopup->GetVisible());
        // The popup's own flag and the visibility of its object on the stage are checked
        // separately, since both have to follow the click.
        EXPECT_FALSE(m_upHarness->Find("stp")->GetVisible());
        EXPECT_EQ(m_upHarness->Posted(HIDDEN_ID).size(), 1u);
        EXPECT_FALSE(PageVisible(1));
    }
}

TEST_F(SettingsTabbedViewTest, CreationNeedsItsConfiguration)
{
    // Each case breaks one thing the popup needs: its own block, the tab strip's configuration
    // inside it, the item the prefix names, the number of patterns, or at least one pattern with
    // content to copy from.
    struct SCase {
        const char* pszName;
        std::string strDefinitions;
    } cases[] = {
        {"no configuration block", R"({"other": {}})"},
        {"no tab strip configuration", R"({"stpConfig": {"supportedPages": []}})"},
        {"no landscape item", R"({"stpConfig": {"tabCtrlConfiguration": {"prefixDef": "none",
            "childrenPatterns": [{}, {"itemBackground": "0"}]}}})"},
        {"patterns that are not two", PopupDefinitions("", "", R"({"prefixDef": "stpTab",
            "childrenPatterns": [{"itemBackground": "0"}]})")},
        {"two empty patterns", PopupDefinitions("", "", R"({"prefixDef": "stpTab", "childrenPatterns": [{}, {}]})")},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        TearDown();
        SetUp();
        // A failed creation is reported by the return value.
        EXPECT_FALSE(MakePopup(c.strDefinitions));
    }
}

} // namespace
