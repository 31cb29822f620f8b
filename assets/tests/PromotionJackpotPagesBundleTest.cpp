// The promotions window's jackpot, boost, high hand and cup series pages as the lobby's compiled definitions hold
// them: every object a page looks up by its root id and a suffix is there with the kind the page uses, the rows'
// and items' child paths reach the kinds their configuration names, and the cup's detail blocks name their stages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace {

using ktvbundletest::CBundleDefinitions;

// Both tests below load this one definition, each anew, so neither depends on the other having
// run.
constexpr const char* LOBBY_DEFINITION = "app:/assets/lobby/lobby-Desktop.rdf.bin";

// One lookup to make: the layout to search, the id to find in it and the kind expected there. The
// id is a std::string because the digit cases build theirs at run time, while the other two fields
// point at string literals and can stay plain pointers.
struct SObjectCase {
    const char* pszLayout;
    std::string strId;
    const char* pszType; // "" for any kind
};

// Collects the lookups in one table and runs them in a single loop, so covering a further object
// takes only another row. A missing object ends the test at once, as its type could not be read,
// while a wrong kind is recorded and the loop goes on.
TEST(PromotionJackpotPagesBundle, EveryObjectThePagesFindIsThereWithItsKind)
{
    const CKtvObject definition = CBundleDefinitions::Load(LOBBY_DEFINITION);
    // An empty third field asks for presence alone. A named kind has to match the object's "type"
    // text exactly, so changing an object's kind in the bundle means changing its row here too.
    std::vector<SObjectCase> cases = {
        {"defZentrixPromoViewLandscape", "zentrixPromoViewScrollLayout", "scrolllayout"},
        {"defZentrixPromoViewLandscape", "zentrixPromoViewMysteryJPInfoText", "text"},
        {"defZentrixPromoViewLandscape", "zentrixPromoViewTimeBasedContainer", ""},
        {"defZentrixPromoViewLandscape", "zentrixPromoViewTimeBasedTimerText", "text"},
        {"defZentrixPromoViewLandscape", "zentrixPromoViewTimeBasedHourDigitsContainer", ""},
        {"defZentrixPromoViewLandscape", "zentrixPromoViewNonMonetaryBoostedPrizepool", "text"},
        {"defZentrixPromoViewLandscape", "zentrixPromoViewNonMonetaryNotActiveObj", ""},
        {"defZentrixPromoViewLandscape", "zentrixPromoViewItem7", ""},
        {"defZentrixBoostPromoViewLandscape", "zentBoostPromoViewItem1", ""},
        {"defZentrixBoostPromoViewLandscape", "zentBoostPromoViewTextExpiredValue", "text"},
        {"defHighHandPromoViewLandscape", "highHandPromoViewContainerPhaseActive", ""},
        {"defHighHandPromoViewLandscape", "highHandPromoViewContainerPhaseNotActive", ""},
        {"defHighHandPromoViewLandscape", "highHandPromoViewItem1TextHandValue", "text"},
        {"defHighHandPromoViewLandscape", "highHandPromoViewItem0Card4", "image"},
        {"defFrenchCupPromoViewLandscape", "frenchCupPromoViewItemContainer2", ""},
        {"defFrenchCupPromoViewLandscape", "frenchCupPromoViewSeeQualifiersButton", ""},
        {"frenchCupFullViewLayoutLandscape", "frenchCupFullViewPopupBigArrow2", "image"},
        {"frenchCupFullViewLayoutLandscape", "frenchCupFullViewPopupButtonClose", "button"},
    };
    // Each clock has six digits, numbered 0 to 5. With three clocks this adds 18 cases, for
    // instance "highHandPromoViewTimeToStartDigit5" in the high hand layout.
    for (int n = 0; n < 6; ++n) {
        cases.push_back({"defZentrixPromoViewLandscape", "zentrixPromoViewTimeBasedDigit" + std::to_string(n), "digitaldigit"});
        cases.push_back({"defHighHandPromoViewLandscape", "highHandPromoViewTimeToFinishDigit" + std::to_string(n), "digitaldigit"});
        cases.push_back({"defHighHandPromoViewLandscape", "highHandPromoViewTimeToStartDigit" + std::to_string(n), "digitaldigit"});
    }
    for (const SObjectCase& c : cases) {
        const CKtvVariant layout = CBundleDefinitions::Value(definition, c.pszLayout);
        const CKtvVariant* pObject = CBundleDefinitions::FindObject(layout, c.strId);
        ASSERT_NE(pObject, nullptr) << c.pszLayout << " " << c.strId;
        // The first character is zero just when the text is empty, so rows with "" skip the kind
        // check.
        if (*c.pszType) {
            EXPECT_EQ(CBundleDefinitions::Text(*pObject, "type"), c.pszType) << c.strId;
        }
    }
}

// Follows the paths stored in the definitions instead of fixed ids: a key gives a path, the path
// is walked down from a row or item, and the object it ends at must have the expected type.
// Renaming a child without updating its path makes this fail.
TEST(PromotionJackpotPagesBundle, ChildPathsReachTheKindsThePagesUse)
{
    const CKtvObject definition = CBundleDefinitions::Load(LOBBY_DEFINITION);
    const CKtvVariant launch = CBundleDefinitions::Value(definition, "defZentrixPromoViewLandscape");
    // The launch page keeps its paths in the layout's own "tag", under "itemChildrenPatterns".
    // They have to be a map before the loop below dereferences the pointer for each key.
    const CKtvVariant* pTag = ktvpokerlib::dbread::Find(launch, "tag");
    const CKtvVariant* pPatterns = pTag ? ktvpokerlib::dbread::Find(*pTag, "itemChildrenPatterns") : nullptr;
    ASSERT_TRUE(ktvpokerlib::dbread::IsMap(pPatterns));
    // Row 0 stands in for the rows here; the paths are not walked from the others.
    const CKtvVariant* pRow = CBundleDefinitions::FindObject(launch, "zentrixPromoViewItem0");
    ASSERT_NE(pRow, nullptr);
    const std::pair<const char*, const char*> launchPaths[] = {
        {"touchItem", "quad"}, {"widget", "quad"}, {"textDesc", "text"}, {"textValue", "text"}};
    // For "textDesc", the path stored under that key is walked from zentrixPromoViewItem0 and has
    // to end at an object of type "text"; "touchItem" and "widget" have to end at a "quad".
    for (const auto& [pszKey, pszType] : launchPaths) {
        const CKtvVariant* pChild = CBundleDefinitions::Descend(*pRow, ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(*pPatterns, pszKey)).c_str());
        ASSERT_NE(pChild, nullptr) << pszKey;
        EXPECT_EQ(CBundleDefinitions::Text(*pChild, "type"), pszType) << pszKey;
    }

    // The boost page differs from the launch page in where its paths live: in a separate
    // configuration object, one level deeper, under "childrenPatterns" and then "landscape".
    const CKtvVariant boostConfig = CBundleDefinitions::Value(definition, "defZentrixBoostPromoViewConfiguration");
    const CKtvVariant* pBoostPaths = ktvpokerlib::dbread::Find(boostConfig, "childrenPatterns");
    ASSERT_TRUE(pBoostPaths && ktvpokerlib::dbread::IsMap(ktvpokerlib::dbread::Find(*pBoostPaths, "landscape")));
    const CKtvVariant* pItem = CBundleDefinitions::FindObject(
        CBundleDefinitions::Value(definition, "defZentrixBoostPromoViewLandscape"), "zentBoostPromoViewItem1");
    ASSERT_NE(pItem, nullptr);
    for (const char* pszKey : {"textInfo", "textGamesValue", "textRewardValue"}) {
        const CKtvVariant* pChild = CBundleDefinitions::Descend(
            *pItem, ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(*ktvpokerlib::dbread::Find(*pBoostPaths, "landscape"), pszKey)).c_str());
        ASSERT_NE(pChild, nullptr) << pszKey;
        EXPECT_EQ(CBundleDefinitions::Text(*pChild, "type"), "text") << pszKey;
    }

    const CKtvVariant cup = CBundleDefinitions::Value(definition, "defFrenchCupPromoViewLandscape");
    // The stage is read from each block's tag, not from its id, so the pairs fix the order:
    // container 0 holds "qFinal" and container 1 "final". Swapping the two tags would fail both
    // checks.
    for (const auto& [pszBlock, pszStage] : {std::pair{"frenchCupPromoViewDetailedInfoContainer0", "qFinal"},
                                             std::pair{"frenchCupPromoViewDetailedInfoContainer1", "final"}}) {
        const CKtvVariant* pBlock = CBundleDefinitions::FindObject(cup, pszBlock);
        ASSERT_NE(pBlock, nullptr) << pszBlock;
        const CKtvVariant* pBlockTag = ktvpokerlib::dbread::Find(*pBlock, "tag");
        ASSERT_NE(pBlockTag, nullptr) << pszBlock;
        EXPECT_EQ(CBundleDefinitions::Text(*pBlockTag, "detailedInfoTournamentStage"), pszStage);
    }
    // The configuration holds only a prefix, to which the orientation is added. It must therefore
    // be "frenchCupFullViewLayout", which with "Landscape" gives the layout searched for the
    // popup's arrow and close button in the first test.
    const CKtvVariant popupConfig = CBundleDefinitions::Value(definition, "frenchCupFullViewPopupConfiguration");
    EXPECT_EQ(CBundleDefinitions::Text(popupConfig, "viewLayoutCreateDefIdPrefix") + "Landscape",
              "frenchCupFullViewLayoutLandscape");
}

} // namespace
