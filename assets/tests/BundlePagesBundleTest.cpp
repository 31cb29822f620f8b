// The bonus shop's bundle pages as the built lobby bundle gives them: every category names a page layout with the
// objects its page finds by id, and a grid whose rows hold at least as many tiles as the grid lays out per row (a
// row of fewer tiles hides bundles and maps a click to a bundle that is not on screen), every child path of a tile
// resolving.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace bundlepagestest {

using ktvbundletest::CBundleDefinitions;
using ktvbundletest::definitions::LOBBY;
namespace dbread = ktvpokerlib::dbread;

// Checks the built bundle data of the bonus shop against a fixed table of what each category
// needs. One table row per category carries the least number of tiles per grid row, the extra
// pattern keys and the text objects. Both tests load the lobby definition, walk the table and look
// up the category's creation data, which holds two name prefixes. The first test follows the page
// prefix to the page layouts, the second follows the grid prefix to the tile items and their child
// paths.
struct SBundlePageKind {
    int nCategory;
    size_t nLandscapeTiles;
    size_t nPortraitTiles;
    // Keys looked up in the grid's childrenPatterns besides buyInText and priceText, which the
    // second test adds for every category.
    std::vector<const char*> vecPatterns;
    // Suffixes appended to the page's root id; the object found must be of type "text" in both
    // orientations.
    std::vector<const char*> vecTexts;
};

// Both tests loop over this table, so a category without a row here is not checked at all.
const std::vector<SBundlePageKind>& BundlePageKinds()
{
    static const std::vector<SBundlePageKind> kinds = {
        {1, 3, 2, {"textZenTrixLabel", "textGameTypeLabel", "imageDisabledOverlay"}, {}},
        {2, 3, 2, {"imageCashGameLabel", "ticketNameText", "textFlopsLeft", "imageDisabledOverlay"}, {}},
        {3, 3, 2, {"imageGameVariant0", "imageGameVariant1", "objGameVariantsSeparator", "imageDisabledOverlay"}, {}},
        {4, 3, 2, {"bundleNameText", "imageDisabledOverlay"}, {}},
        {5, 4, 3, {}, {"TextBonusPointsValue"}},
        {6, 4, 3, {}, {"TextBonusPointsValue"}},
        {7, 3, 2, {"imageCashGameLabel", "ticketNameText", "textFlopsLeft", "imageDisabledOverlay"}, {}},
        {8, 3, 2, {"bundleNameText", "imageDisabledOverlay"}, {}},
    };
    return kinds;
}

// Takes the first entry that has both the category number and a viewCreationData; a matching entry
// without that data is passed over and the search goes on.
CKtvVariant BundlePageCreationData(const CKtvObject& lobby, int nCategory)
{
    const CKtvVariant setup = CBundleDefinitions::Value(lobby, "lobbyBonusShopViewSetup");
    const CKtvVariant* pCategories = dbread::Find(setup, "supportedCategories");
    for (size_t i = 0; i < dbread::VectorSize(pCategories); ++i) {
        const CKtvVariant* pEntry = dbread::At(*pCategories, i);
        if (pEntry && dbread::Int(dbread::Find(*pEntry, "categoryType")) == nCategory)
            if (const CKtvVariant* pData = dbread::Find(*pEntry, "viewCreationData"))
                return *pData;
    }
    // An unknown category is no failure here: the caller gets an empty variant, and the first
    // test's checks for empty prefixes are there to report it.
    return CKtvVariant();
}

TEST(BundlePagesBundle, EveryPageFindsItsObjectsById)
{
    const CKtvObject lobby = CBundleDefinitions::Load(LOBBY);
    for (const SBundlePageKind& kind : BundlePageKinds()) {
        SCOPED_TRACE(kind.nCategory);
        const CKtvVariant data = BundlePageCreationData(lobby, kind.nCategory);
        const std::string strPage = CBundleDefinitions::Text(data, "pageContainerDefPrefix");
        // An ASSERT ends the whole test, so the categories after a failing one are not checked in
        // that run.
        ASSERT_FALSE(strPage.empty());
        ASSERT_FALSE(CBundleDefinitions::Text(data, "bundlesListDataProviderPrefix").empty());
        for (const char* pszOrientation : {"Landscape", "Portrait"}) {
            const CKtvVariant page = CBundleDefinitions::Value(lobby, (strPage + pszOrientation).c_str());
            // The objects are named after the page's own id, not after the key the page was loaded
            // by.
            const std::string strRoot = CBundleDefinitions::Text(page, "id");
            const CKtvVariant* pList = CBundleDefinitions::FindObject(page, strRoot + "BundlesListView");
            ASSERT_NE(pList, nullptr) << pszOrientation;
            EXPECT_EQ(CBundleDefinitions::Text(*pList, "type"), "listview");
            for (const char* pszText : kind.vecTexts) {
                const CKtvVariant* pText = CBundleDefinitions::FindObject(page, strRoot + pszText);
                ASSERT_NE(pText, nullptr) << pszText;
                EXPECT_EQ(CBundleDefinitions::Text(*pText, "type"), "text") << pszText;
            }
        }
    }
    const CKtvVariant voucher = CBundleDefinitions::Value(lobby, "lobbyCashVoucherBundlesPageLandscape");
    EXPECT_NE(CBundleDefinitions::FindObject(voucher, "lobbyCashVoucherBundlesPageButtonClose"), nullptr);
}

TEST(BundlePagesBundle, EveryGridRowHoldsTheTilesItLaysOutAndEveryTilePathResolves)
{
    const CKtvObject lobby = CBundleDefinitions::Load(LOBBY);
    for (const SBundlePageKind& kind : BundlePageKinds()) {
        SCOPED_TRACE(kind.nCategory);
        const std::string strGrid =
            CBundleDefinitions::Text(BundlePageCreationData(lobby, kind.nCategory), "bundlesListDataProviderPrefix");
        const CKtvVariant config = CBundleDefinitions::Value(lobby, (strGrid + "DataProviderConfig").c_str());
        // The orientation is lower case because it is also the key into childrenPatterns, unlike
        // the capitalised suffixes of the page names.
        const struct {
            const char* pszOrientation;
            const char* pszItem;
            size_t nTiles;
        } rows[] = {{"landscape", "ItemLandscape", kind.nLandscapeTiles},
                    {"portrait", "ItemPortrait", kind.nPortraitTiles}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.pszOrientation);
            const CKtvVariant item = CBundleDefinitions::Value(lobby, (strGrid + row.pszItem).c_str());
            const size_t nTiles = dbread::VectorSize(dbread::Find(item, "children"));
            // More tiles than the minimum pass: category 5 needs 4 in landscape, so 5 are fine and
            // 3 fail. A short row does not stop the test, and its tiles still have their paths
            // checked.
            EXPECT_GE(nTiles, row.nTiles);
            const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
            const CKtvVariant* pOwn = pPatterns ? dbread::Find(*pPatterns, row.pszOrientation) : nullptr;
            ASSERT_TRUE(dbread::IsMap(pOwn));
            std::vector<const char*> vecKeys = {"buyInText", "priceText"};
            vecKeys.insert(vecKeys.end(), kind.vecPatterns.begin(), kind.vecPatterns.end());
            // Runs over the tiles present, extra ones included. Category 2 with 3 landscape tiles
            // resolves 3 x 6 = 18 paths, its four own keys plus the two shared ones.
            for (size_t nTile = 0; nTile < nTiles; ++nTile)
                for (const char* pszKey : vecKeys) {
                    // The path depends on the orientation and key only, so all tiles of a row must
                    // share the same child structure.
                    const std::string strPath = CBundleDefinitions::Text(*pOwn, pszKey);
                    ASSERT_FALSE(strPath.empty()) << pszKey;
                    EXPECT_NE(CBundleDefinitions::Descend(*dbread::At(*dbread::Find(item, "children"), nTile), strPath), nullptr)
                        << pszKey << " " << strPath;
                }
        }
    }
}

} // namespace bundlepagestest
