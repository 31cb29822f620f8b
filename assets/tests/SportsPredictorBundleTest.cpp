// The sports predictor page and predictions view as the lobby's and the tables' compiled definitions hold them: the
// configurations the code reads, every object the code finds by its root's id and a name, of the kind it keeps, and
// every child index path of the leg-prize and event items reaching an object of the kind the code keeps.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace {

using ktvbundletest::CBundleDefinitions;

// Of the tables only the first entry of TABLES is examined, next to the lobby. Each test that
// loops over these names the file in its trace, as the assertion messages do not contain it.
const char* const SP_FILES[] = {ktvbundletest::definitions::LOBBY, ktvbundletest::definitions::TABLES[0]};

// The kind of object the code keeps for a name: "text" for text fields, "image", "digitaldigit", or "" for any.
void ExpectObjects(const CKtvVariant& layout, const std::string& strRoot,
                   const std::vector<std::pair<const char*, const char*>>& vecNames)
{
    // A failed ASSERT leaves only this helper, not the test that called it. The caller carries on
    // with its next checks, so one run can report faults in several layouts.
    ASSERT_EQ(CBundleDefinitions::Text(layout, "id"), strRoot);
    for (const auto& [pszName, pszType] : vecNames) {
        // The ids are formed by joining the root's id and the name: "sportsPredictorPromoPage" and
        // "TextMissionProgress" give "sportsPredictorPromoPageTextMissionProgress".
        const CKtvVariant* pObject = CBundleDefinitions::FindObject(layout, strRoot + pszName);
        ASSERT_NE(pObject, nullptr) << strRoot << pszName;
        // An empty type asks only that the object exists.
        if (*pszType) {
            EXPECT_EQ(CBundleDefinitions::Text(*pObject, "type"), pszType) << strRoot << pszName;
        }
    }
}

// Checks one entry of a patterns map: the text under pszKey is a child path, which is followed
// from item to the object it leads to. The path counts from the item passed in, so patterns and
// item have to belong together. As above, an empty pszType checks presence only, and a failure
// returns to the caller without ending the test.
void ExpectPath(const CKtvVariant& item, const CKtvVariant& patterns, const char* pszKey, const char* pszType)
{
    const std::string strPath = CBundleDefinitions::Text(patterns, pszKey);
    const CKtvVariant* pChild = CBundleDefinitions::ChildAt(item, strPath);
    ASSERT_NE(pChild, nullptr) << pszKey << " " << strPath;
    if (*pszType) {
        EXPECT_EQ(CBundleDefinitions::Text(*pChild, "type"), pszType) << pszKey;
    }
}

TEST(SportsPredictorBundle, ThePageHoldsWhatItsCodeFinds)
{
    for (const char* pszFile : SP_FILES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definitions = CBundleDefinitions::Load(pszFile);
        const CKtvVariant configuration = CBundleDefinitions::Value(definitions, "sportsPredictorPageConfiguration");
        // The prefixes that name the page and the leg-prize item are read from this map, so
        // without it the checks below would have nothing to go by.
        ASSERT_TRUE(ktvpokerlib::dbread::IsMap(&configuration));
        // The configuration decides which layout is loaded, by prefix plus "Landscape", while the
        // root's id expected of that layout is fixed in the call below. Renaming the definition
        // needs a change in the configuration only; renaming the root breaks this test.
        const std::string strPrefix = CBundleDefinitions::Text(configuration, "pageContainerDefPrefix");
        const CKtvVariant page = CBundleDefinitions::Value(definitions, (strPrefix + "Landscape").c_str());
        ExpectObjects(page, "sportsPredictorPromoPage",
                      {{"ContainerLegsPrizes", "linearlayout"}, {"ContainerMission", ""},
                       {"TextMissionDeadlines", "text"}, {"TextMissionProgress", "text"}, {"TextMissionLegNo", "text"},
                       {"TextMissionAction", "text"}, {"TextMissionDescription", "text"},
                       {"IndicatorMissionCompleted", ""}, {"TextMissionTimeLeft", "text"},
                       {"TextMissionTimeLeftTimer", "text"}, {"ContainerTimeLeftDigits", ""},
                       {"MissionTimeLeftDigit0", "digitaldigit"}, {"MissionTimeLeftDigit1", "digitaldigit"},
                       {"MissionTimeLeftDigit2", "digitaldigit"}, {"MissionTimeLeftDigit3", "digitaldigit"},
                       {"MissionTimeLeftDigitSeparator0", "image"}, {"TextCorrectPredictions", "text"},
                       {"TextExpiredValue", "text"}});
        const CKtvVariant item = CBundleDefinitions::Value(
            definitions, (CBundleDefinitions::Text(configuration, "legPrizesItemDefPrefix") + "Landscape").c_str());
        const CKtvVariant* pPatterns = ktvpokerlib::dbread::At(*ktvpokerlib::dbread::Find(configuration, "childrenPatterns"), 1);
        ASSERT_NE(pPatterns, nullptr);
        // The paths come from entry 1 of the patterns list and are tried on the landscape item.
        // Here the patterns are picked by position, not by an orientation key, so reordering that
        // list would match paths to the wrong item.
        ExpectPath(item, *pPatterns, "legPrizesItemTextTitle", "text");
        ExpectPath(item, *pPatterns, "legPrizesItemImageExpand", "image");
        ExpectPath(item, *pPatterns, "legPrizesItemTextPrizes", "text");
    }
}

TEST(SportsPredictorBundle, TheViewOfEachThemeHoldsWhatItsCodeFinds)
{
    for (const char* pszFile : SP_FILES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definitions = CBundleDefinitions::Load(pszFile);
        const CKtvVariant configuration = CBundleDefinitions::Value(definitions, "sportsPredictorPredictionsViewConfiguration");
        // pLayouts points into configuration, which therefore has to outlive the loop over the
        // themes.
        const CKtvVariant* pLayouts = ktvpokerlib::dbread::Find(configuration, "viewLayoutCreateData");
        ASSERT_TRUE(ktvpokerlib::dbread::IsMap(pLayouts));
        // The themes are taken from the map itself, so a theme added to the configuration is
        // checked without a change here. Each one names its own view and event item, yet all views
        // must share the same root id and object names.
        for (const auto& [strTheme, spLayout] : pLayouts->AsMap()) {
            SCOPED_TRACE(strTheme.c_str());
            const CKtvVariant view = CBundleDefinitions::Value(
                definitions, (CBundleDefinitions::Text(*spLayout, "defViewPrefix") + "Landscape").c_str());
            ExpectObjects(view, "sportsPredictorPromoPredictionsView",
                          {{"ButtonClose", "button"}, {"Background", "image"}, {"ContainerMissionIncompleted", ""},
                           {"ContainerLegSelector", ""}, {"ContainerButtonLeg0", ""}, {"ButtonLeg0", "button"},
                           {"ContainerEventItems", ""}, {"ContainerConfirmation", ""}, {"ButtonConfirm", "button"},
                           {"ContainerWaitingForConfirmation", ""}, {"ContainerConfirmationError", ""},
                           {"TextTitle", "text"}, {"TextLegs", "text"}, {"TextDescription", "text"},
                           {"TextDescription2", "text"}, {"TextWaitingForConfirmation", "text"},
                           {"TextConfirmationError", "text"}, {"TextMissionIncomplete", "text"}});
            const CKtvVariant event = CBundleDefinitions::Value(
                definitions, (CBundleDefinitions::Text(*spLayout, "defEventItemPrefix") + "Landscape").c_str());
            const CKtvVariant* pPatterns =
                ktvpokerlib::dbread::At(*ktvpokerlib::dbread::Find(*spLayout, "eventItemChildrenPatterns"), 1);
            ASSERT_NE(pPatterns, nullptr);
            // These four keys hold a single path each, unlike the three lists read after them.
            ExpectPath(event, *pPatterns, "confirmHighlight", "");
            ExpectPath(event, *pPatterns, "textEventTime", "text");
            ExpectPath(event, *pPatterns, "containerCancelled", "");
            ExpectPath(event, *pPatterns, "textCancelled", "text");
            for (const char* pszList : {"imageTeams", "textTeams", "predictionsItems"}) {
                const CKtvVariant* pList = ktvpokerlib::dbread::Find(*pPatterns, pszList);
                // An empty list would run the loop below zero times and pass unnoticed, so at
                // least one path is required.
                ASSERT_GT(ktvpokerlib::dbread::VectorSize(pList), 0u) << pszList;
                for (const auto& spPath : pList->AsVector()) {
                    const CKtvVariant* pChild = CBundleDefinitions::ChildAt(event, spPath->AsString().c_str());
                    ASSERT_NE(pChild, nullptr) << pszList;
                    // The name is wrapped in a std::string so that its characters are compared;
                    // comparing two const char pointers would compare addresses.
                    if (std::string(pszList) == "predictionsItems") {
                        // The marks' paths count from the prediction item, not from the event
                        // item, so pChild is passed as the starting object. If a prediction item
                        // sits at child 4 and a mark's path is 1, the mark is the second child of
                        // that item. Each prediction item has to hold all five marks, of any type.
                        for (const char* pszMark : {"predItemReadyForSelection", "predItemConfirmed", "predItemSelection",
                                                    "predItemWin", "predItemLoose"})
                            ExpectPath(*pChild, *pPatterns, pszMark, "");
                    } else {
                        // Only the two team lists get here, and each has one fixed type: images
                        // for imageTeams, text fields for textTeams.
                        EXPECT_EQ(CBundleDefinitions::Text(*pChild, "type"),
                                  std::string(pszList) == "imageTeams" ? "image" : "text");
                    }
                }
            }
        }
    }
}

// The page opens its predictions view in the place of the placeholder it finds on the window's stage: the lobby's
// promotions window holds it, hidden, naming the view's configuration.
TEST(SportsPredictorBundle, TheLobbysPromotionsWindowHoldsThePredictionsViewsPlace)
{
    const CKtvObject definitions = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const CKtvVariant window = CBundleDefinitions::Value(definitions, "lobbyCombinedPromoViewLandscape");
    // The placeholder carries the same id that the view's own root has in the theme test above.
    const CKtvVariant* pPlace = CBundleDefinitions::FindObject(window, "sportsPredictorPromoPredictionsView");
    ASSERT_NE(pPlace, nullptr);
    const CKtvVariant* pTag = ktvpokerlib::dbread::Find(*pPlace, "tag");
    ASSERT_NE(pTag, nullptr);
    // From here the test follows a chain of names: the placeholder's tag gives the name of a
    // configuration, and that name has to lead to a map in the same lobby definitions.
    const std::string strConfiguration = CBundleDefinitions::Text(*pTag, "configurationDefId");
    const CKtvVariant configuration = CBundleDefinitions::Value(definitions, strConfiguration.c_str());
    EXPECT_TRUE(ktvpokerlib::dbread::IsMap(&configuration)) << strConfiguration;
    const CKtvVariant* pVisible = ktvpokerlib::dbread::Find(*pPlace, "visible");
    // The fallback is true, so a placeholder without a "visible" entry counts as shown and fails.
    // The entry has to be there and be false.
    EXPECT_FALSE(ktvpokerlib::dbread::Bool(pVisible, true)) << "hidden until the page opens the view";
}

} // namespace
