// The tournaments page the built lobby bundle offers, as its classes read it: the main menu's entry, the schedule
// and registered tabs naming trees that exist, the list's configuration that its provider takes, every child-index
// path of the rows reaching an element of the kind the row fills, the sortable header's keys 0 to 5 with an arrow
// each, the filter view's and the legend's objects under their containers, and the filter keys the list reads.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttListDataProvider.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttSchedulePage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/menus/CKtvGenericPagerStripDataProvider.h"

// This file's helpers in a namespace of their own: the unity build puts other bundle tests' helpers beside them.
namespace mttschedulebundletest {

namespace {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;
using Provider = CLobbyGamesSelectorMttListDataProvider;
using Page = CLobbyGamesSelectorMttSchedulePage;

// The outcome of GetParameter isn't tested here, so a caller that needs the definition checks the
// returned variant's type itself, mostly with an assertion on MAP.
CKtvVariant Definition(const CKtvObject& lobby, const std::string& strName)
{
    CKtvVariant value;
    lobby.GetParameter(strName.c_str(), value);
    return value;
}

// Follows the keys one map level at a time. For {"pageShowData", "tableType"} the first step must
// land on a map and the second on its value. A missing key, or a value that is no map halfway
// down, gives null.
const CKtvVariant* At(const CKtvVariant& map, std::initializer_list<const char*> keys)
{
    const CKtvVariant* pValue = &map;
    // After a failed step pValue is null and the remaining keys keep it null, which counts on
    // IsMap taking null as no map.
    for (const char* pszKey : keys)
        pValue = dbread::IsMap(pValue) ? dbread::Find(*pValue, pszKey) : nullptr;
    return pValue;
}

// The tournaments page is told from the other supported views by its viewType, 4, not by its
// position, so the views may be reordered. The first match wins. With no match the result is a
// default variant, which the caller's MAP assertion catches.
CKtvVariant MttEntry(const CKtvObject& lobby)
{
    const CKtvVariant* pViews = At(Definition(lobby, "lobbySDIContainerConfig"), {"supportedViews"});
    for (size_t n = 0; n < dbread::VectorSize(pViews); ++n) {
        const CKtvVariant* pEntry = dbread::At(*pViews, n);
        if (pEntry && dbread::Int(dbread::Find(*pEntry, "viewType")) == 4)
            return *pEntry;
    }
    return CKtvVariant();
}

// The object of the id anywhere below the tree, or none.
CKtvVariant ObjectOf(const CKtvVariant& tree, const std::string& strId)
{
    CKtvVariant found;
    // The walk doesn't stop at a match, so of several objects with the same id the last one
    // visited is returned. With no match, found stays a default variant, whose type the callers
    // tell apart from MAP.
    CBundleDefinitions::ForEachObject(tree, [&](const CKtvVariant& object, const std::string&) {
        if (CBundleDefinitions::Text(object, "id") == strId)
            found = object;
    });
    return found;
}

// Follows the names as they lead from one definition to the next: the menu entry names the
// container, the pager strip and the pages setup, and each page of that setup names its own tree,
// filter view and list configuration. A name with no definition behind it shows up at the step
// that reads it.
TEST(MttScheduleBundle, TheTournamentsPageOffersTheScheduleAndThePlayersOwnTournaments)
{
    const CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const CKtvVariant entry = MttEntry(lobby);
    // An assertion, since everything below is read out of this entry.
    ASSERT_EQ(entry.GetType(), CKtvVariant::Type::MAP);
    EXPECT_TRUE(dbread::Bool(dbread::Find(entry, "availableInMainMenu")));
    const std::string strPrefix = dbread::String(At(entry, {"viewCreationData", "pageContainerDefPrefix"})).c_str();
    // The entry holds just a prefix; the definition's full name is the prefix followed by the
    // orientation.
    EXPECT_EQ(Definition(lobby, strPrefix + "Landscape").GetType(), CKtvVariant::Type::MAP) << strPrefix;
    ktvpokerlib::CKtvGenericPagerStripDataProvider tabs;
    EXPECT_TRUE(tabs.Initialize(&lobby, dbread::String(At(entry, {"viewCreationData", "pagerStripDataProviderSuffix"}))));
    const CKtvVariant setup =
        Definition(lobby, dbread::String(At(entry, {"viewCreationData", "pagesSetupDataSectionId"})).c_str());
    const CKtvVariant* pPages = dbread::Find(setup, "supportedPages");
    // The exact count also guards the unchecked dereferences of elements 0 to 2 below.
    ASSERT_EQ(dbread::VectorSize(pPages), 3u) << "the schedule, the player's tournaments and the history";
    const CKtvVariant& history = *dbread::At(*pPages, 2);
    EXPECT_EQ(dbread::Int(dbread::Find(history, "pageType")), 5) << "the tournaments page's history type";
    // A missing tableType reads as -1, so the failure message tells it from a wrong number.
    EXPECT_EQ(dbread::Int(At(history, {"pageShowData", "tableType"}), -1), 1) << "the tab starts on tournaments";
    EXPECT_EQ(dbread::String(At(history, {"pageCreationData", "pageContainerDefPrefix"})), "lobbyHistoryPage");
    // The cases stand in tab order, because the loop uses one index for both the case and the
    // page. The history tab, page 2, is already checked above and has no case here.
    struct SCase {
        int nPageType;
        const char* pszTree;
        bool bFilterView;
        bool bRegisteredOnly;
    } const cases[] = {{1, "lobbyMttSchedulePage", true, false}, {2, "lobbyMttRegisteredPage", false, true}};
    for (size_t n = 0; n < std::size(cases); ++n) {
        const SCase& c = cases[n];
        SCOPED_TRACE(c.pszTree);
        const CKtvVariant& page = *dbread::At(*pPages, n);
        EXPECT_EQ(dbread::Int(dbread::Find(page, "pageType")), c.nPageType);
        const CKtvVariant* pCreation = dbread::Find(page, "pageCreationData");
        ASSERT_TRUE(dbread::IsMap(pCreation));
        EXPECT_EQ(CBundleDefinitions::Text(*pCreation, "pageContainerDefPrefix"), c.pszTree);
        // Both orientations must exist under the page's one prefix, yet their roots share the id
        // without the orientation: lobbyMttSchedulePageLandscape and lobbyMttSchedulePagePortrait
        // both have the id lobbyMttSchedulePage.
        for (const char* pszOrientation : {"Landscape", "Portrait"}) {
            const CKtvVariant tree = Definition(lobby, std::string(c.pszTree) + pszOrientation);
            ASSERT_EQ(tree.GetType(), CKtvVariant::Type::MAP);
            EXPECT_EQ(CBundleDefinitions::Text(tree, "id"), c.pszTree) << "the root's id prefixes its objects";
        }
        const std::string strFilterId = CBundleDefinitions::Text(*pCreation, "filterViewObjId");
        // Checked in both directions: the schedule must name a filter view and the registered tab
        // must name none.
        EXPECT_EQ(!strFilterId.empty(), c.bFilterView);
        const CKtvVariant* pRegistered = At(*pCreation, {"dataProviderStaticFilter", "__registered"});
        // A page without the __registered key counts as false, so the schedule may leave the key
        // out, while the registered tab must set it to true.
        EXPECT_EQ(pRegistered && dbread::Bool(pRegistered), c.bRegisteredOnly);
        // A fresh provider for each page, so no setting read for the first tab can answer for the
        // second.
        Provider provider(nullptr);
        EXPECT_TRUE(provider.Initialize(&lobby, dbread::String(dbread::Find(*pCreation, "listViewDataProviderPrefix"))));
        EXPECT_FALSE(provider.UsesLevel3Data()) << "no tournament monitor answers yet";
        EXPECT_EQ(provider.GetPinnedCap(), 3);
        EXPECT_GT(provider.GetLateRegistrationWindow(), 0) << "late registration counts down";
    }
}

// Takes the path keys from the provider's own lists, so a key added there is checked here without
// a change to this test. Each key's path is read from the configuration and followed through the
// row's layout, and the element it reaches is compared with the kind that the key calls for.
TEST(MttScheduleBundle, EveryRowPathReachesAnElementOfTheKindTheRowFills)
{
    const CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const CKtvVariant config = Definition(lobby, "lobbyMttScheduleDataProviderConfig");
    // Keys whose element must be an image, and below them those that must be a frame layout.
    // Button and text keys are recognised by how they begin, so they need no set.
    const std::set<std::string> setImages = {"iconPinned", "iconTrophy", "iconTickets", "iconTourTypeIndicator1",
                                             "iconTourTypeIndicator2", "iconBounty", "iconFavoritesNormal",
                                             "iconFavoritesSelected"};
    const std::set<std::string> setContainers = {"containerTournamentIcons", "containerRebuy",
                                                 "containerFavoritesIcons"};
    // Ties together one row layout, the configuration map with its paths and the provider's keys
    // for that row.
    struct SRow {
        const char* pszLayout;
        const char* pszPatterns;
        std::vector<std::string> vecKeys;
    };
    const SRow rows[] = {
        {"lobbyMttScheduleDataProviderItemLandscape", "childrenPatterns",
         {Provider::NORMAL_ROW_PATH_KEYS.begin(), Provider::NORMAL_ROW_PATH_KEYS.end()}},
        {"lobbyMttScheduleDataProviderExpandedItemLandscape", "childrenPatternsExpandedRow",
         {Provider::EXPANDED_ROW_PATH_KEYS.begin(), Provider::EXPANDED_ROW_PATH_KEYS.end()}}};
    for (const SRow& row : rows) {
        const CKtvVariant layout = Definition(lobby, row.pszLayout);
        const CKtvVariant* pPaths = At(config, {row.pszPatterns, "landscape"});
        ASSERT_TRUE(dbread::IsMap(pPaths)) << row.pszPatterns;
        for (const std::string& strKey : row.vecKeys) {
            SCOPED_TRACE(strKey);
            const std::string strPath = CBundleDefinitions::Text(*pPaths, strKey.c_str());
            // This key must be present in neither form but an empty path, so it has to leave the
            // loop before the assertion that a path isn't empty.
            if (strKey == "containerTournamentIconsVariant2") {
                EXPECT_TRUE(strPath.empty()) << "the first icons container is the row's";
                continue;
            }
            ASSERT_FALSE(strPath.empty());
            const CKtvVariant* pElement = CBundleDefinitions::ChildAt(layout, strPath);
            ASSERT_NE(pElement, nullptr) << strPath;
            const std::string strType = CBundleDefinitions::Text(*pElement, "type");
            // A key that fits none of these branches is checked just for reaching an element. The
            // calls to rfind with position 0 test how a key begins; the two firstColumn keys don't
            // begin with "text" and are named one by one.
            if (setImages.count(strKey)) {
                EXPECT_EQ(strType, "image");
            } else if (setContainers.count(strKey)) {
                EXPECT_EQ(strType, "framelayout");
            } else if (strKey.rfind("button", 0) == 0) {
                EXPECT_EQ(strType, "button");
            } else if (strKey.rfind("text", 0) == 0 || strKey == "firstColumnText" ||
                       strKey == "firstColumnTimeText") {
                EXPECT_EQ(strType, "text");
            }
        }
    }
    const CKtvVariant expanded = Definition(lobby, "lobbyMttScheduleDataProviderExpandedItemLandscape");
    const CKtvVariant* pExpandedPaths = At(config, {"childrenPatternsExpandedRow", "landscape"});
    // Pairs each path key with the id the page uses, so that the element the provider's path
    // reaches and the button the page knows are the same object.
    const std::pair<const char*, const char*> buttons[] = {{"buttonRegister", Page::BUTTON_REGISTER_ID},
                                                           {"buttonUnregister", Page::BUTTON_UNREGISTER_ID},
                                                           {"buttonOpenTable", Page::BUTTON_OPEN_TABLE_ID}};
    for (const auto& [pszKey, pszId] : buttons) {
        const CKtvVariant* pButton = CBundleDefinitions::ChildAt(expanded, CBundleDefinitions::Text(*pExpandedPaths, pszKey));
        ASSERT_NE(pButton, nullptr);
        EXPECT_EQ(CBundleDefinitions::Text(*pButton, "id"), pszId) << "the page knows its buttons by id";
    }
    // The lobby button isn't in the list of pairs above and is looked up by its id anywhere in the
    // expanded row.
    EXPECT_EQ(ObjectOf(expanded, Page::BUTTON_LOBBY_ID).GetType(), CKtvVariant::Type::MAP);
    const CKtvVariant normal = Definition(lobby, "lobbyMttScheduleDataProviderItemLandscape");
    // The path map can be dereferenced here because the loop over the rows has already asserted
    // it. The favorites container must be touchable itself, besides holding the right id.
    const CKtvVariant* pFavorites = CBundleDefinitions::ChildAt(normal, CBundleDefinitions::Text(
                                                        *At(config, {"childrenPatterns", "landscape"}),
                                                        "containerFavoritesIcons"));
    ASSERT_NE(pFavorites, nullptr);
    EXPECT_EQ(CBundleDefinitions::Text(*pFavorites, "id"), "lobbyMttSchedulePageListItemFavorites");
    EXPECT_TRUE(dbread::Bool(dbread::Find(*pFavorites, "touchable")));
}

// Builds the object ids from a prefix, a fixed suffix and, for series, a number from 0, then looks
// for them in the landscape tree.
TEST(MttScheduleBundle, TheHeaderTheFilterViewAndTheLegendHaveTheirObjects)
{
    const CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const CKtvVariant tree = Definition(lobby, "lobbyMttSchedulePageLandscape");
    const std::string strPrefix = "lobbyMttSchedulePage";
    std::set<int> setKeys;
    // Ends at the first number without an object, so the columns must be numbered without a gap:
    // if column 3 were missing, 4 and 5 would not be visited and their keys would be absent from
    // the set.
    for (int n = 0;; ++n) {
        const CKtvVariant column = ObjectOf(tree, strPrefix + "HeaderSortableColumn" + std::to_string(n));
        if (column.GetType() != CKtvVariant::Type::MAP)
            break;
        // A column without a sort key adds -1, which makes the comparison with 0 to 5 fail. Being
        // a set, it leaves the order of the columns free.
        setKeys.insert(dbread::Int(At(column, {"tag", "sortByInternalValue"}), -1));
        EXPECT_TRUE(dbread::Bool(dbread::Find(column, "touchable")));
        const CKtvVariant arrow = ObjectOf(tree, strPrefix + "ColumnSortOrderIndicator" + std::to_string(n));
        EXPECT_EQ(CBundleDefinitions::Text(arrow, "type"), "image") << n;
    }
    EXPECT_EQ(setKeys, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(CBundleDefinitions::Text(ObjectOf(tree, strPrefix + "ListView"), "type"), "listview");
    EXPECT_EQ(CBundleDefinitions::Text(ObjectOf(tree, strPrefix + "ListViewScrollBar"), "type"), "thumbscrollbar");

    // The legend's id comes from the tree's tag rather than from the page's prefix, and the ids of
    // its parts are built on it.
    const std::string strLegend = dbread::String(At(tree, {"tag", "legendViewObjId"})).c_str();
    ASSERT_FALSE(strLegend.empty());
    for (const char* pszSuffix :
         {"", "ExpandedViewContainer", "ClosedViewContainer", "ButtonExpand", "ExpandedIndicator", "IndicatorJpPko"})
        EXPECT_EQ(ObjectOf(tree, strLegend + pszSuffix).GetType(), CKtvVariant::Type::MAP) << pszSuffix;
    EXPECT_EQ(CBundleDefinitions::Text(ObjectOf(tree, strLegend + "ExpandedIndicator"), "type"), "image");

    const std::string strFilter = "lobbyMttScheduleFilterView";
    // The objects below are searched for in this subtree, not in the whole page, so one placed
    // outside the filter view counts as missing.
    const CKtvVariant filter = ObjectOf(tree, strFilter);
    ASSERT_EQ(filter.GetType(), CKtvVariant::Type::MAP);
    const std::pair<const char*, const char*> objects[] = {
        {"ExpandedViewContainer", "framelayout"}, {"ButtonActivateFilter", "checkbox2frame"},
        {"ButtonExpandView", "button"},          {"IndicatorExpandView", "image"},
        {"ButtonPresetOn", "toggle"},            {"ButtonNameSearch", "button"},
        {"InputName", "editbox"},                {"TourNameActivationIndicator", "quad"}};
    for (const auto& [pszSuffix, pszType] : objects)
        EXPECT_EQ(CBundleDefinitions::Text(ObjectOf(filter, strFilter + pszSuffix), "type"), pszType) << pszSuffix;
    const CKtvVariant filterSetup =
        Definition(lobby, dbread::String(At(filter, {"tag", "viewSetupDataDef"})).c_str());
    // The keys the list filters on, each category with as many buttons as its series has.
    struct SCategory {
        // The category's name under "filters", its internalKey and the id series of its buttons
        // may all differ: "players" filters on "seats" with the buttons ButtonPlayers0,
        // ButtonPlayers1 and so on.
        const char* pszName;
        const char* pszKey;
        const char* pszSeries;
    } const categories[] = {{"buyIn", "buyIn", "ButtonBuyIn"},
                            {"players", "seats", "ButtonPlayers"},
                            {"gameTypes", "game", "ButtonGameType"},
                            {"tags", "tags", "ButtonTag"}};
    for (const SCategory& c : categories) {
        SCOPED_TRACE(c.pszName);
        const CKtvVariant* pCategory = At(filterSetup, {"filters", c.pszName});
        ASSERT_TRUE(dbread::IsMap(pCategory));
        EXPECT_EQ(CBundleDefinitions::Text(*pCategory, "internalKey"), c.pszKey);
        // Counts up to the first number that has no checkbox2frame. With ButtonTag0 to ButtonTag3
        // in the tree and no ButtonTag4 the count is 4, and the setup must then list 4 buttons. A
        // gap or another kind of object in the series ends the count early.
        size_t nButtons = 0;
        while (CBundleDefinitions::Text(ObjectOf(filter, strFilter + c.pszSeries + std::to_string(nButtons)), "type") ==
               "checkbox2frame")
            ++nButtons;
        EXPECT_EQ(dbread::VectorSize(dbread::Find(*pCategory, "buttons")), nButtons);
    }
    // Tags have a second key, for exclusion. The category can be dereferenced because the loop
    // above asserted that it is a map.
    EXPECT_EQ(CBundleDefinitions::Text(*At(filterSetup, {"filters", "tags"}), "internalExclusionKey"), "tagsExclude");
}

} // namespace

} // namespace mttschedulebundletest
