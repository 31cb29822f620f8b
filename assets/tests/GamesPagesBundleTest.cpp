// The games pages the built lobby bundle offers in its content area, as the pages read them: their layouts, tabs
// and sections exist; their sub-pages are play sub-pages naming their layout and games list, each remembered by a
// value of its own, with texts in the language file and play posting the message the lobby turns into a table or
// a buy-in.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "client/lobby/gamesSelector/pages/vortan20Games/CLobbyGameSelectorVortan20PlaySubPage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/menus/CKtvGenericPagerStripDataProvider.h"
#include "tools/defc/CJsonTextCheck.h"

namespace {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;

// Follows the names that the lobby's definitions give each other, starting from a view type:
// ViewEntry finds the entry, whose creation data names a layout, a tab strip and a page set-up,
// and the set-up lists the sub-pages. Each name is looked up again as a definition of the same
// loaded lobby, so a broken link shows as a wrong type, an empty text or a wrong count. Language
// ids are checked against a set of labels read once per test. Both tests expect the history as the
// last sub-page and hand it to ExpectHistoryTab.
constexpr int CASH_PLAY_MESSAGE = 210256;
constexpr int SNG_PLAY_MESSAGE = 210257;

// Gives the labels as a set, so a count of 1 means that a label exists and 0 that it does not,
// even if the file lists it twice.
std::set<std::string> GamesPagesLanguageLabels()
{
    std::ifstream in(CBundleDefinitions::PathOf("assets/language/en_US.txt"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    CKtvObject object;
    std::string strError;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_TRUE(CJsonTextCheck::Check(text.str(), object, strError)) << strError;
    std::vector<std::string> vecLabels;
    CJsonTextCheck::CollectLabels(object, vecLabels);
    return {vecLabels.begin(), vecLabels.end()};
}

// Whether the name was found is not reported here; callers judge by the type or the contents of
// what they get.
CKtvVariant Definition(const CKtvObject& lobby, const std::string& strName)
{
    CKtvVariant value;
    lobby.GetParameter(strName.c_str(), value);
    return value;
}

// The content area's entry of a view type, or none.
CKtvVariant ViewEntry(const CKtvObject& lobby, int nViewType)
{
    const CKtvVariant block = Definition(lobby, "lobbySDIContainerConfig");
    const CKtvVariant* pViews = dbread::Find(block, "supportedViews");
    for (size_t n = 0; n < dbread::VectorSize(pViews); ++n) {
        // The first entry with the view type wins, and a null entry is passed over.
        const CKtvVariant* pEntry = dbread::At(*pViews, n);
        if (pEntry && dbread::Int(dbread::Find(*pEntry, "viewType")) == nViewType)
            return *pEntry;
    }
    // A default value is no map, so the callers' check for type MAP stops them before they read an
    // entry that was not found.
    return CKtvVariant();
}

// Reads a text two levels down. Without the inner map it gives an empty text, so a comparison with
// an expected name fails as a normal test failure and no null pointer is followed.
std::string TextAt(const CKtvVariant& map, const char* pszFirst, const char* pszKey)
{
    const CKtvVariant* pInner = dbread::Find(map, pszFirst);
    return pInner ? CBundleDefinitions::Text(*pInner, pszKey) : "";
}

// The history sub-page: its type, its label, the table type its tab starts with, and the layouts and lists its
// creation data name.
void ExpectHistoryTab(const CKtvVariant& page, int nPageType, int nTableType, const std::set<std::string>& setLabels)
{
    EXPECT_EQ(dbread::Int(dbread::Find(page, "pageType")), nPageType);
    EXPECT_EQ(setLabels.count(CBundleDefinitions::Text(page, "menuTitleLangId")), 1u);
    EXPECT_EQ(CBundleDefinitions::Text(page, "settingsStoreValue"), "history");
    const CKtvVariant* pShow = dbread::Find(page, "pageShowData");
    // pShow is dereferenced next. The ASSERT leaves only this helper, so the calling test still
    // checks its play sub-pages.
    ASSERT_TRUE(dbread::IsMap(pShow));
    // The fallback of -1 keeps a missing table type apart from 0, which is one of the expected
    // values.
    EXPECT_EQ(dbread::Int(dbread::Find(*pShow, "tableType"), -1), nTableType);
    EXPECT_EQ(TextAt(page, "pageCreationData", "pageContainerDefPrefix"), "lobbyHistoryPage");
    EXPECT_EQ(TextAt(page, "pageCreationData", "handHistoryContainerDefPrefix"), "lobbyHistoryHandHistoryTab");
    EXPECT_EQ(TextAt(page, "pageCreationData", "handsListDataProviderPrefix"), "lobbyHistoryHandsList");
}

TEST(GamesPagesBundle, TheCashAndSitAndGoPagesOfferTheirPlaySubPagesAndTheHistory)
{
    const CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const std::set<std::string> setLabels = GamesPagesLanguageLabels();
    // One row for each view type. The number of sub-pages leaves the history out, so the set-up
    // has to list one page more.
    struct SCase {
        int nViewType;
        size_t nSubPages;
        int nPlayMessage;
        const char* pszLayoutPrefix;
        const char* pszListSuffix;
    } const cases[] = {
        {2, 1, CASH_PLAY_MESSAGE, "lobbyCashGamesPlaySubPage", "lobbyCashGamesList"},
        {3, 4, SNG_PLAY_MESSAGE, "lobbySngPlaySubPage", "lobbySngList"},
    };
    // Runs parallel to the cases, in the same order: view type 2 expects table type 0 and view
    // type 3 expects 2. A case added above needs its value here too.
    const int anHistoryTableTypes[] = {0, 2};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nViewType);
        const CKtvVariant entry = ViewEntry(lobby, c.nViewType);
        ASSERT_EQ(entry.GetType(), CKtvVariant::Type::MAP);
        EXPECT_TRUE(dbread::Bool(dbread::Find(entry, "availableInMainMenu")));
        EXPECT_EQ(setLabels.count(CBundleDefinitions::Text(entry, "menuTitleLangId")), 1u);
        // An empty prefix would look up a definition named just Landscape, so the check of the
        // layout below also covers a missing prefix.
        const std::string strPrefix = TextAt(entry, "viewCreationData", "pageContainerDefPrefix");
        EXPECT_EQ(Definition(lobby, strPrefix + "Landscape").GetType(), CKtvVariant::Type::MAP) << strPrefix;
        ktvpokerlib::CKtvGenericPagerStripDataProvider tabs;
        EXPECT_TRUE(tabs.Initialize(&lobby, TextAt(entry, "viewCreationData", "pagerStripDataProviderSuffix")));
        EXPECT_FALSE(TextAt(entry, "viewCreationData", "keyInSettingsToStoreLastVisitedPage").empty());
        // The entry does not hold its sub-pages itself: it names another definition, and that one
        // has the supportedPages list.
        const CKtvVariant setup = Definition(lobby, TextAt(entry, "viewCreationData", "pagesSetupDataSectionId"));
        const CKtvVariant* pPages = dbread::Find(setup, "supportedPages");
        // Must come before the list is indexed. For view type 3, four play sub-pages and the
        // history make 5, with the history at index 4.
        ASSERT_EQ(dbread::VectorSize(pPages), c.nSubPages + 1) << "the play sub-pages, then the history";
        // The distance of c from the start of the cases is its index, 0 or 1, and picks the table
        // type. This works because c is a reference into the array and not a copy.
        ExpectHistoryTab(*dbread::At(*pPages, c.nSubPages), 3, anHistoryTableTypes[&c - cases], setLabels);
        // Collects the stored values of the play sub-pages. Two pages sharing one would leave the
        // set smaller than the number of pages, for example 3 for 4 pages.
        std::set<std::string> setStored;
        for (size_t n = 0; n < c.nSubPages; ++n) {
            SCOPED_TRACE(n);
            const CKtvVariant& page = *dbread::At(*pPages, n);
            EXPECT_EQ(dbread::Int(dbread::Find(page, "pageType")), 1) << "no tickets tab yet";
            EXPECT_EQ(setLabels.count(CBundleDefinitions::Text(page, "menuTitleLangId")), 1u);
            setStored.insert(CBundleDefinitions::Text(page, "settingsStoreValue"));
            EXPECT_EQ(TextAt(page, "pageCreationData", "pageContainerDefPrefix"), c.pszLayoutPrefix);
            EXPECT_EQ(TextAt(page, "pageCreationData", "pagerStripDataProviderSuffix"), c.pszListSuffix);
            const CKtvVariant* pShow = dbread::Find(page, "pageShowData");
            ASSERT_TRUE(dbread::IsMap(pShow));
            EXPECT_EQ(dbread::Int(dbread::Find(*pShow, "playButtonMessage")), c.nPlayMessage);
            EXPECT_EQ(setLabels.count(CBundleDefinitions::Text(*pShow, "themeLabelLangId")), 1u);
            EXPECT_FALSE(CBundleDefinitions::Text(*pShow, "settingsStoreKey").empty());
            EXPECT_GT(dbread::VectorSize(dbread::Find(*pShow, "listenNotificationMessages")), 0u);
        }
        EXPECT_EQ(setStored.size(), c.nSubPages) << "each sub-page is remembered by a value of its own";
        // An empty value counts as one distinct entry, so a single page without a value would pass
        // the size check above.
        EXPECT_EQ(setStored.count(""), 0u);
    }
}

TEST(GamesPagesBundle, TheMultiplierAndLevelledCashPagesOfferTheirPlaySubPages)
{
    const CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const std::set<std::string> setLabels = GamesPagesLanguageLabels();
    // One row for each view type. These pages have a single play sub-page, so no count is kept,
    // and the history's table type stands in the row itself.
    struct SCase {
        int nViewType;
        const char* pszLayoutPrefix;
        int nPlayMessage; // 0: the multiplier play page posts its own
        int nHistoryTableType;
    } const cases[] = {
        {1, "lobbyZentrixPlaySubPage", 0, 3},
        {5, "lobbyVortan20PlaySubPage", CASH_PLAY_MESSAGE, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nViewType);
        const CKtvVariant entry = ViewEntry(lobby, c.nViewType);
        ASSERT_EQ(entry.GetType(), CKtvVariant::Type::MAP);
        EXPECT_TRUE(dbread::Bool(dbread::Find(entry, "availableInMainMenu")));
        EXPECT_EQ(setLabels.count(CBundleDefinitions::Text(entry, "menuTitleLangId")), 1u);
        const std::string strPrefix = TextAt(entry, "viewCreationData", "pageContainerDefPrefix");
        EXPECT_EQ(Definition(lobby, strPrefix + "Landscape").GetType(), CKtvVariant::Type::MAP) << strPrefix;
        ktvpokerlib::CKtvGenericPagerStripDataProvider tabs;
        EXPECT_TRUE(tabs.Initialize(&lobby, TextAt(entry, "viewCreationData", "pagerStripDataProviderSuffix")));
        const CKtvVariant setup = Definition(lobby, TextAt(entry, "viewCreationData", "pagesSetupDataSectionId"));
        const CKtvVariant* pPages = dbread::Find(setup, "supportedPages");
        // With exactly two pages, index 0 is the play sub-page and index 1 the history, as the
        // lines below take them.
        ASSERT_EQ(dbread::VectorSize(pPages), 2u) << "the play sub-page, then the history";
        ExpectHistoryTab(*dbread::At(*pPages, 1), 3, c.nHistoryTableType, setLabels);
        const CKtvVariant& page = *dbread::At(*pPages, 0);
        EXPECT_EQ(dbread::Int(dbread::Find(page, "pageType")), 1);
        EXPECT_EQ(setLabels.count(CBundleDefinitions::Text(page, "menuTitleLangId")), 1u);
        EXPECT_EQ(TextAt(page, "pageCreationData", "pageContainerDefPrefix"), c.pszLayoutPrefix);
        // The prefix has just been compared with the page's creation data, so this is the layout
        // which that data names.
        const CKtvVariant layout = Definition(lobby, std::string(c.pszLayoutPrefix) + "Landscape");
        ASSERT_EQ(layout.GetType(), CKtvVariant::Type::MAP);
        EXPECT_EQ(CBundleDefinitions::Text(layout, "id"), c.pszLayoutPrefix) << "the root's id prefixes its objects";
        const CKtvVariant* pShow = dbread::Find(page, "pageShowData");
        ASSERT_TRUE(dbread::IsMap(pShow));
        EXPECT_EQ(dbread::Int(dbread::Find(*pShow, "playButtonMessage")), c.nPlayMessage);
        EXPECT_FALSE(CBundleDefinitions::Text(*pShow, "settingsStoreKey").empty());
    }
    // The levelled cash stakes are themed by whole-number buy-ins, and its tickets tab counts the format's tickets.
    const CKtvVariant setup = Definition(lobby, "lobbyVortan20PageSetup");
    // Looks the set-up up by its own name, apart from the loop, because only this page has a
    // ticket filter and themed stakes to check.
    const CKtvVariant* pFilter = dbread::Find(setup, "ticketsIndicatorFilterValue");
    ASSERT_TRUE(dbread::IsMap(pFilter));
    EXPECT_EQ(CBundleDefinitions::Text(*pFilter, "variant"), "vortan");
    const CKtvVariant* pPage = dbread::At(*dbread::Find(setup, "supportedPages"), 0);
    const CKtvVariant* pThemed = dbread::Find(*dbread::Find(*pPage, "pageShowData"), "stakesThemedData");
    ASSERT_TRUE(dbread::IsMap(pThemed));
    // The buy-ins are the keys of the map, written as text, so it is the keys that are parsed and
    // not the values.
    for (const auto& entry : pThemed->AsMap()) {
        int64_t llKey = 0;
        // Only the success of the parse counts; llKey merely takes the number. It uses the
        // sub-page's own parser, so the test accepts exactly the keys which that parser accepts.
        EXPECT_TRUE(CLobbyGameSelectorVortan20PlaySubPage::ParseWholeDecimal(entry.first.c_str(), llKey))
            << entry.first.c_str();
    }
}

} // namespace
