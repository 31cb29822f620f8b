// The tickets view's tournament-ticket pages as the built lobby bundle gives them: every category names a page
// layout and a grid whose rows hold at least as many cells as the grid lays out per row (three in landscape, two
// in portrait: a row of fewer cells hides records and maps a click to a ticket that is not on screen), every child
// path of a cell resolves, and each page's details panel holds what its view finds by id.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace {

using ktvbundletest::CBundleDefinitions;
using ktvbundletest::definitions::LOBBY;
namespace dbread = ktvpokerlib::dbread;

// What the tests expect of one ticket category. The tests loop over these records, so a further
// category is covered by adding one to PageKinds.
struct SPageKind {
    // Compared with the "categoryType" of the entries in the lobby's tickets view set-up.
    int nCategory;
    // The id of the details panel and also the start of the ids of the objects in it.
    const char* pszDetailsId;
    // Id endings of the panel's text fields, without the panel's id in front.
    std::vector<const char*> vecDetailsTexts;
    // Pattern keys that this category's grid cells need on top of those shared by all categories.
    std::vector<const char*> vecCategoryPatterns;
};

// The list is built on the first call and the same one is returned by reference afterwards. Its
// order does not matter, since categories are found by their number and not by position.
const std::vector<SPageKind>& PageKinds()
{
    static const std::vector<SPageKind> kinds = {
        {3, "lobbySngTicketDetailsView", {"TicketItemBuyInText", "TicketItemExpiredDateLabel", "TicketItemExpiredDateValue"},
         {"imageGameVariant0", "imageGameVariant1", "objGameVariantsSeparator"}},
        {4, "lobbyMttTicketDetailsView",
         {"TextTicketBuyInValue", "TextTicketName", "TicketItemExpiredDateLabel", "TextTicketExpireDateValue"},
         {"ticketNameText"}},
        {1, "lobbyZentrixTicketDetailsView", {"TicketItemBuyInText", "TicketItemExpiredDateLabel", "TicketItemExpiredDateValue"},
         {"textZenTrixLabel", "textGameTypeLabel"}},
    };
    return kinds;
}

// Takes the first entry that has the wanted category and also holds "viewCreationData"; a matching
// entry without that data does not end the search. The data is returned by value because setup is
// local and a pointer into it would not outlive the call. When nothing matches, the result is a
// default variant.
CKtvVariant CreationData(const CKtvObject& lobby, int nCategory)
{
    const CKtvVariant setup = CBundleDefinitions::Value(lobby, "lobbyTicketsViewSetup");
    const CKtvVariant* pCategories = dbread::Find(setup, "supportedCategories");
    for (size_t i = 0; i < dbread::VectorSize(pCategories); ++i) {
        const CKtvVariant* pEntry = dbread::At(*pCategories, i);
        if (pEntry && dbread::Int(dbread::Find(*pEntry, "categoryType")) == nCategory)
            if (const CKtvVariant* pData = dbread::Find(*pEntry, "viewCreationData"))
                return *pData;
    }
    return CKtvVariant();
}

// The object at a "/"-separated path of child indexes, or null.
const CKtvVariant* AtPath(const CKtvVariant& object, const std::string& strPath)
{
    const CKtvVariant* pCurrent = &object;
    size_t nStart = 0;
    while (pCurrent && nStart <= strPath.size()) {
        // For the last index no slash is left and find returns npos, which min turns into the
        // length of the path. With "2/0" the first round ends at 1 and takes child 2; the second
        // starts at 2, ends at 3 and takes child 0. The start then becomes 4, past the length of
        // 3, and the loop stops.
        const size_t nEnd = std::min(strPath.find('/', nStart), strPath.size());
        const CKtvVariant* pChildren = dbread::Find(*pCurrent, "children");
        if (!dbread::IsVector(pChildren))
            return nullptr;
        // std::stoul throws on a part that holds no number, so the path must not be empty or have
        // an empty part. A null from here ends the loop and is returned as the result.
        pCurrent = dbread::At(*pChildren, std::stoul(strPath.substr(nStart, nEnd - nStart)));
        nStart = nEnd + 1;
    }
    return pCurrent;
}

TEST(TicketPagesBundle, EveryGridRowHoldsTheCellsItLaysOutAndEveryCellPathResolves)
{
    const CKtvObject lobby = CBundleDefinitions::Load(LOBBY);
    for (const SPageKind& kind : PageKinds()) {
        SCOPED_TRACE(kind.nCategory);
        const CKtvVariant data = CreationData(lobby, kind.nCategory);
        const std::string strPage = CBundleDefinitions::Text(data, "pageContainerDefPrefix");
        const std::string strGrid = CBundleDefinitions::Text(data, "ticketsListDataProviderPrefix");
        // Both names are prefixes to which endings are added below. This is also where a category
        // absent from the set-up is meant to show, before any definition is looked up.
        ASSERT_FALSE(strPage.empty());
        ASSERT_FALSE(strGrid.empty());
        const CKtvVariant page = CBundleDefinitions::Value(lobby, (strPage + "Landscape").c_str());
        // The root's id is read from the page and not assumed to equal the definition's prefix,
        // which may differ from it.
        const std::string strRoot = CBundleDefinitions::Text(page, "id");
        EXPECT_NE(CBundleDefinitions::FindObject(page, strRoot + "TicketsListView"), nullptr);
        EXPECT_NE(CBundleDefinitions::FindObject(page, strRoot + "TextNoTickets"), nullptr);
        EXPECT_NE(CBundleDefinitions::FindObject(page, strRoot + "ButtonCloseExpandedView"), nullptr);
        const CKtvVariant config = CBundleDefinitions::Value(lobby, (strGrid + "DataProviderConfig").c_str());
        // Each record joins the two spellings of an orientation: the key in "childrenPatterns" and
        // the ending of the row item's name. The paths of one orientation are tried only on that
        // orientation's row.
        const struct {
            const char* pszOrientation;
            const char* pszItem;
            size_t nCells;
        } rows[] = {{"landscape", "ItemLandscape", 3}, {"portrait", "ItemPortrait", 2}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.pszOrientation);
            const CKtvVariant item = CBundleDefinitions::Value(lobby, (strGrid + row.pszItem).c_str());
            const size_t nCells = dbread::VectorSize(dbread::Find(item, "children"));
            // Here nCells is the count found and row.nCells the least allowed. A landscape row
            // with 4 cells passes and one with 2 fails. The loop below runs over the count found,
            // so surplus cells have their paths checked too.
            EXPECT_GE(nCells, row.nCells);
            const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
            const CKtvVariant* pOwn = pPatterns ? dbread::Find(*pPatterns, row.pszOrientation) : nullptr;
            ASSERT_TRUE(dbread::IsMap(pOwn));
            std::vector<const char*> vecKeys = {"imageTicket1", "ticketLabelsContainer", "buyInText", "ticketsCounter",
                                                "ticketsCounterText", "expiredDateTextLabel", "expiredDateText",
                                                "imageDisabledOverlay0", "imageDisabledOverlay1",
                                                "imageExpiredIndicator", "imageCompletedIndicator"};
            // The list is built anew for each orientation, so the category's own keys are appended
            // once and do not pile up.
            vecKeys.insert(vecKeys.end(), kind.vecCategoryPatterns.begin(), kind.vecCategoryPatterns.end());
            for (size_t nCell = 0; nCell < nCells; ++nCell)
                for (const char* pszKey : vecKeys) {
                    const std::string strPath = CBundleDefinitions::Text(*pOwn, pszKey);
                    ASSERT_FALSE(strPath.empty()) << pszKey;
                    // The path counts from the cell, not from the row, so one set of paths has to
                    // fit each cell in the row. The cell's index stays below the size of the same
                    // children list.
                    EXPECT_NE(AtPath(*dbread::At(*dbread::Find(item, "children"), nCell), strPath), nullptr)
                        << pszKey << " " << strPath;
                }
        }
    }
}

TEST(TicketPagesBundle, EveryDetailsPanelHoldsWhatItsViewFindsById)
{
    const CKtvObject lobby = CBundleDefinitions::Load(LOBBY);
    for (const SPageKind& kind : PageKinds()) {
        SCOPED_TRACE(kind.pszDetailsId);
        const CKtvVariant data = CreationData(lobby, kind.nCategory);
        const CKtvVariant page =
            CBundleDefinitions::Value(lobby, (CBundleDefinitions::Text(data, "pageContainerDefPrefix") + "Landscape").c_str());
        const std::string strId = kind.pszDetailsId;
        // The searches that follow start from the panel, not the page, so an object with the right
        // id elsewhere on the page does not count.
        const CKtvVariant* pPanel = CBundleDefinitions::FindObject(page, strId);
        ASSERT_NE(pPanel, nullptr);
        const CKtvVariant* pList = CBundleDefinitions::FindObject(*pPanel, strId + "GamesListView");
        ASSERT_NE(pList, nullptr);
        EXPECT_EQ(CBundleDefinitions::Text(*pList, "type"), "listview");
        EXPECT_NE(CBundleDefinitions::FindObject(*pPanel, strId + "ButtonClose"), nullptr);
        EXPECT_NE(CBundleDefinitions::FindObject(*pPanel, strId + "TicketItemContainer"), nullptr);
        // The ids are the panel's id plus the ending, so "TicketItemBuyInText" becomes
        // "lobbySngTicketDetailsViewTicketItemBuyInText" in the panel of category 3.
        for (const char* pszSuffix : kind.vecDetailsTexts) {
            const CKtvVariant* pText = CBundleDefinitions::FindObject(*pPanel, strId + pszSuffix);
            ASSERT_NE(pText, nullptr) << pszSuffix;
            EXPECT_EQ(CBundleDefinitions::Text(*pText, "type"), "text") << pszSuffix;
        }
    }
}

TEST(TicketPagesBundle, EveryDetailsRowCarriesThePlayButtonItsViewRecognises)
{
    const CKtvObject lobby = CBundleDefinitions::Load(LOBBY);
    const struct {
        const char* pszRow;
        // A path as AtPath takes it, counted from 0: "2" is the row's third child. Adding or
        // moving a child in front of the button changes this number.
        const char* pszButtonPath;
        const char* pszButtonId;
    } rows[] = {
        {"defLobbySngTicketDetailsViewGameListItemLandscape", "2", "lobbySngTicketDetailsViewButtonPlay"},
        {"defLobbyZentrixTicketDetailsViewGameListItemLandscape", "1", "lobbyZentrixTicketDetailsViewButtonPlay"},
        {"defLobbyMttTicketDetailsViewGameListItemLandscape", "5", "lobbyMttTicketDetailsViewButtonPlay"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszRow);
        const CKtvVariant item = CBundleDefinitions::Value(lobby, row.pszRow);
        const CKtvVariant* pButton = AtPath(item, row.pszButtonPath);
        ASSERT_NE(pButton, nullptr);
        // The button is reached by position and then recognised by id, so position and id have to
        // agree. Finding it by id alone would not notice that it had moved.
        EXPECT_EQ(CBundleDefinitions::Text(*pButton, "id"), row.pszButtonId);
    }
    // For this row the test also follows the paths in its data provider's configuration, which it
    // does not do for the other two rows.
    const CKtvVariant config = CBundleDefinitions::Value(lobby, "defLobbyMttTicketDetailsViewGameListDataProviderConfig");
    const CKtvVariant mttRow = CBundleDefinitions::Value(lobby, "defLobbyMttTicketDetailsViewGameListItemLandscape");
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    const CKtvVariant* pLandscape = pPatterns ? dbread::Find(*pPatterns, "landscape") : nullptr;
    ASSERT_TRUE(dbread::IsMap(pLandscape));
    // The keys come from the map itself, so a newly added pattern is checked without being listed
    // here, and the key in the message tells which path leads nowhere.
    for (const auto& [strKey, spPath] : pLandscape->AsMap())
        EXPECT_NE(AtPath(mttRow, dbread::String(spPath.get()).c_str()), nullptr) << strKey;
}

} // namespace
