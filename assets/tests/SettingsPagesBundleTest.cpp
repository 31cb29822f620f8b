// The settings pages as each table's compiled definitions hold them: every page of the tables' settings popup has
// its layout, the objects its class looks for and the providers' definitions, so that the popup makes each page
// (a page whose definitions are missing is left out of the popup).

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "assets/tests/support/CBundleDefinitions.h"
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageBackgroundsListDataProvider.h"
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageCardsBacksListDataProvider.h"
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageCardsDecksListDataProvider.h"
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageLangTimeZoneDataProvider.h"
#include "pokerlib/db/DBValueReaders.h"

namespace {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;

// The ids each page's class looks for (a sample of the required ones).
const std::map<int, std::vector<std::string>> PAGE_OBJECTS = {
    {1, {"settingsPopupGeneralPageSideExtraButtonContainer0", "settingsPopupGeneralPageRadioButtonExtraButton2",
         "settingsPopupGeneralPageFingerprintContainer", "settingsPopupgeneralPageToggleTilingMode1Container"}},
    {2, {"settingsPopupCardsPageCardDecksListView", "settingsPopupCardsPageCardBacksListView",
         "settingsPopupCardsPageToggleFrenchDeck", "settingsPopupCardsPageRadioButtonRabbitHuntFeature2"}},
    {5, {"tableSettingsTabbedViewPagesContainerListView", "tableSettingsTabbedViewPagesContainerCheckApplyToOnlyThisTable"}},
    {6, {"settingsPopupLangTimeZonePageLangListView", "settingsPopupLangTimeZonePageTimeZoneListView"}},
    {8, {"settingsPopupMediaPageToggleMute", "settingsPopupMediaPageOnlyPlayAlerts", "settingsPopupMediaPageSliderVolume"}},
};

// Repeats the whole check for each of the three tables, since each has its own definition. Within
// a table it walks the configured pages first, then confirms that the required page types turned
// up, and last initializes the providers that are looked up by fixed names.
TEST(SettingsPagesBundle, EveryTablePageHasItsLayoutObjectsAndProviders)
{
    for (const char* pszTable : {"app:/assets/table/cashGameTable-Desktop.rdf.bin",
                                 "app:/assets/table/sngPokerTable-Desktop.rdf.bin",
                                 "app:/assets/table/mttPokerTable-Desktop.rdf.bin"}) {
        SCOPED_TRACE(pszTable);
        // Declared ahead of the providers, which are given its address, so it is destroyed after
        // them at the end of each pass.
        CKtvObject definition = CBundleDefinitions::Load(pszTable);
        const CKtvVariant config = CBundleDefinitions::Value(definition, "tableSettingsTabbedViewConfig");
        const CKtvVariant* pPages = dbread::Find(config, "supportedPages");
        ASSERT_TRUE(dbread::IsVector(pPages));
        // Starts empty for each table, so a page found in one table cannot cover for its absence
        // in another.
        std::map<int, bool> mapSeen;
        for (const auto& spEntry : pPages->AsVector()) {
            // The fallback of -1 is neither a key of PAGE_OBJECTS nor one of the types required
            // below, so such an entry counts towards no page.
            const int nType = dbread::Int(dbread::Find(*spEntry, "pageType"), -1);
            const CKtvVariant* pCreation = dbread::Find(*spEntry, "pageCreationData");
            const std::string strPrefix = CBundleDefinitions::Text(*pCreation, "pageContainerDefPrefix");
            SCOPED_TRACE(strPrefix);
            mapSeen[nType] = true;
            // The page's creation data names its layout by prefix alone; the orientation is added
            // here, as for the popup's other pages.
            const CKtvVariant layout = CBundleDefinitions::Value(definition, (strPrefix + "Landscape").c_str());
            ASSERT_TRUE(dbread::IsMap(&layout));
            const auto it = PAGE_OBJECTS.find(nType);
            // A type without an entry in PAGE_OBJECTS, such as 7, gets an empty list, so for it
            // only the layout is checked.
            for (const std::string& strId : it == PAGE_OBJECTS.end() ? std::vector<std::string>() : it->second)
                EXPECT_NE(CBundleDefinitions::FindObject(layout, strId), nullptr) << strId;
            // The backgrounds page names its provider's definition in its own creation data, so it
            // is checked inside the loop. Initializing is not enough: the thumbnail path must also
            // differ from the class's built-in default.
            if (nType == 5) {
                CSettingsTabbedViewPageBackgroundsListDataProvider provider;
                EXPECT_TRUE(provider.Initialize(&definition, CBundleDefinitions::Text(*pCreation, "defPrefixDataProvider").c_str()));
                EXPECT_NE(std::string(provider.GetThumbnailPathFormat().c_str()), CSettingsTabbedViewPageBackgroundsListDataProvider::DEFAULT_THUMB_PATH) << "the bundle's own pictures";
            }
        }
        // Looking up an absent type inserts false, which fails the check for that number. Further
        // types in the configuration are accepted.
        for (const int nType : {1, 2, 5, 6, 7, 8})
            EXPECT_TRUE(mapSeen[nType]) << nType;
        // These names are fixed in the test, not read from the pages' creation data, so renaming a
        // definition means changing it here as well.
        CSettingsTabbedViewPageCardsDecksListDataProvider decks;
        EXPECT_TRUE(decks.Initialize(&definition, "defSettingsPopupCardDecksDataProviderRow"));
        CSettingsTabbedViewPageCardsBacksListDataProvider backs;
        EXPECT_TRUE(backs.Initialize(&definition, "defSettingsPopupCardBacksDataProviderRow"));
        // One provider class serves both lists; the name passed in selects which, and each gets a
        // fresh instance.
        for (const char* pszList : {"settingsPopupLanguageList", "settingsPopupTimeZoneList"}) {
            CSettingsTabbedViewPageLangTimeZoneDataProvider list;
            EXPECT_TRUE(list.Initialize(&definition, pszList)) << pszList;
        }
        // Only the kind of this list is checked; its entries are not read.
        const CKtvVariant zones = CBundleDefinitions::Value(definition, "settingsPopupAvailableTimeZonesList");
        EXPECT_TRUE(dbread::IsVector(&zones));
    }
}

} // namespace
