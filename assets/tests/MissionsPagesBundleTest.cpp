// The missions pages as the lobby's compiled definitions hold them: the prefixes the missions item's configuration
// names, every object the code finds by its root's id and a name, of the kind it keeps, and every child index
// path of the phase and step items reaching an object of the kind the code keeps.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace {

using ktvbundletest::CBundleDefinitions;

// One row of the table the test walks. The prefix plus an orientation names a layout entry, as in
// "missionsContextLandscape", and the same text plus "Item" names the entry of its items. An empty
// kind asks only that the object exists.
struct SMissionsPage {
    const char* pszPrefix;
    const char* pszRoot;
    // Each name is appended to the root's id before the search, so "ItemsContainer" on the details
    // page is looked up as "missionsPromoViewDetailsPageItemsContainer".
    std::vector<std::pair<const char*, const char*>> vecNames; // name, kind ("" any)
    std::vector<std::pair<const char*, const char*>> vecPaths; // pattern key, kind
};

TEST(MissionsPagesBundle, EveryPageHoldsWhatItsCodeFinds)
{
    const CKtvObject definitions = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const SMissionsPage pages[] = {
        {"missionsPages", "missionsPromoViewPages", {{"DetailsPagesSwitch", "pageswitch"}}, {}},
        {"missionsContext",
         "missionsPromoViewContextPage",
         {{"ItemsContainer", "linearlayout"}, {"TextExpiredValue", "text"}, {"ReadMoreLayout", ""}},
         {{"textProgress", "text"}, {"textPhaseNo", "text"}, {"textPhaseDesc", "text"}, {"textRewardDesc", "text"},
          {"textRewardTitle", ""}, {"selectIndicator", ""}, {"completeIndicator", ""}}},
        {"missionsDetails",
         "missionsPromoViewDetailsPage",
         {{"ItemsContainer", "linearlayout"}, {"TextExpiredValue", "text"}, {"TextRewardValue", "text"},
          {"ReadMoreLayout", ""}},
         {{"containerProgress", ""}, {"textProgress", "text"}, {"textAction", "text"}, {"textDetailedDesc", "text"},
          {"indicatorExpandDetails", ""}, {"indicatorCompleted", ""}}},
    };
    // ASSERT failures return from the whole test, so a broken page hides the results of the pages
    // and orientations after it, while EXPECT failures let the walk go on.
    for (const SMissionsPage& page : pages) {
        for (const char* pszOrientation : {"Landscape", "Portrait"}) {
            SCOPED_TRACE(std::string(page.pszPrefix) + pszOrientation);
            const CKtvVariant layout =
                CBundleDefinitions::Value(definitions, (std::string(page.pszPrefix) + pszOrientation).c_str());
            ASSERT_EQ(CBundleDefinitions::Text(layout, "id"), page.pszRoot);
            for (const auto& [pszName, pszType] : page.vecNames) {
                const CKtvVariant* pObject = CBundleDefinitions::FindObject(layout, std::string(page.pszRoot) + pszName);
                ASSERT_NE(pObject, nullptr) << pszName;
                if (*pszType) {
                    EXPECT_EQ(CBundleDefinitions::Text(*pObject, "type"), pszType) << pszName;
                }
            }
            // The pages switch has no items, so its layout need not carry a tag with patterns.
            // Without this skip the map assertion below would demand one.
            if (page.vecPaths.empty())
                continue;
            // The item paths are kept in the page layout's own tag, while the children they lead
            // to are in the separate item entry. Each orientation is therefore checked with its
            // own paths against its own item, and a change to an item's nesting must be matched in
            // the layout of the same orientation.
            const CKtvVariant* pTag = ktvpokerlib::dbread::Find(layout, "tag");
            const CKtvVariant* pPatterns = pTag ? ktvpokerlib::dbread::Find(*pTag, "itemChildrenPatterns") : nullptr;
            ASSERT_TRUE(ktvpokerlib::dbread::IsMap(pPatterns));
            const CKtvVariant item =
                CBundleDefinitions::Value(definitions, (std::string(page.pszPrefix) + pszOrientation + "Item").c_str());
            for (const auto& [pszKey, pszType] : page.vecPaths) {
                const std::string strPath = CBundleDefinitions::Text(*pPatterns, pszKey);
                const CKtvVariant* pChild = CBundleDefinitions::ChildAt(item, strPath);
                ASSERT_NE(pChild, nullptr) << pszKey << " " << strPath;
                if (*pszType) {
                    EXPECT_EQ(CBundleDefinitions::Text(*pChild, "type"), pszType) << pszKey;
                }
            }
        }
    }
}

} // namespace
