// The promotions window's promo-game, multiplier-21 and bonus time pages as the lobby's compiled definitions hold
// them: the layouts the pages' definition prefixes name are there, every object a page finds by its root's id and a
// name is there with the kind the page uses, every child path of the configurations reaches its kind, and every
// text the layouts and the multiplier-21 item's labels name is in the language file.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace promogamepagesbundletest {

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;

constexpr const char* LANGUAGE = "app:/assets/language/en_US.txt";

// An object is looked for under the id of its layout's root with the name added: a root id "Page"
// and the name "Item0" give "PageItem0".
struct SNamedObject {
    const char* pszName; // after the root's id
    const char* pszType; // "" for any kind
};

// The key leads to a path text in the configuration's pattern map, and following that path from a
// start object must end at an object of this type. Unlike in SNamedObject, an empty type is no
// wildcard here, because the tests compare it each time.
struct SPathCase {
    const char* pszKey; // in the patterns
    const char* pszType;
};

// The page layouts of a prefix: the landscape one and the portrait one (the desktop shows the landscape one).
std::vector<CKtvVariant> PageLayouts(const CKtvObject& definition, const std::string& strPrefix)
{
    // The order is relied on by the loops that count with k: index 0 is landscape and index 1 is
    // portrait. Swapping the two would pair each layout with the other orientation's patterns.
    return {CBundleDefinitions::Value(definition, (strPrefix + "Landscape").c_str()),
        CBundleDefinitions::Value(definition, (strPrefix + "Portrait").c_str())};
}

// Follows the path the patterns hold under the key, starting at the given object. The start must
// be the one the path was written for: a row, a block inside a row, a mission step or a whole
// page. A key that is absent or holds no text gives null, which the callers turn into a failure
// naming the key.
const CKtvVariant* ChildOf(const CKtvVariant& object, const CKtvVariant& patterns, const char* pszKey)
{
    const CKtvVariant* pPath = dbread::Find(patterns, pszKey);
    // The type is checked before AsString, so only a real text is taken as a path.
    if (!pPath || pPath->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return CBundleDefinitions::Descend(object, pPath->AsString().c_str());
}

// The ASSERT macros leave only this function, not the test that called it. After a missing object
// the rest of this layout's names are skipped, but the caller still goes on to its next layout,
// and strWhat tells the reports apart.
void ExpectNamedObjects(
    const CKtvVariant& layout, const std::vector<SNamedObject>& vecNames, const std::string& strWhat)
{
    const std::string strRoot = CBundleDefinitions::Text(layout, "id");
    // Without the root's id the bare names would be searched for, and each would fail with a
    // misleading message.
    ASSERT_FALSE(strRoot.empty()) << strWhat << ": the root has an id";
    for (const SNamedObject& name : vecNames) {
        const CKtvVariant* pObject = CBundleDefinitions::FindObject(layout, strRoot + name.pszName);
        ASSERT_NE(pObject, nullptr) << strWhat << " " << strRoot << name.pszName;
        // An empty type means its first character is the terminator, so the object only has to
        // exist.
        if (*name.pszType) {
            EXPECT_EQ(CBundleDefinitions::Text(*pObject, "type"), name.pszType) << strWhat << " " << name.pszName;
        }
    }
}

// The multiplier-21 item as the lobby's promotions service configures it (empty when it is not there).
CKtvVariant Zentrix21Item()
{
    // The item is part of the startup definition's services, while the page layouts it refers to
    // are in the lobby's definition. The tests that use it therefore load both.
    const CKtvObject startup = CBundleDefinitions::Load(ktvbundletest::definitions::STARTUP);
    const CKtvVariant services = CBundleDefinitions::Value(startup, "appServices");
    const CKtvVariant* pPromotions = dbread::Find(services, "promotionsService");
    // Each step down is guarded, so a part that is absent leads to the empty result at the end and
    // not to a null dereference.
    const CKtvVariant* pProviders = pPromotions ? dbread::Find(*pPromotions, "promotionProviders") : nullptr;
    // The providers and their items are searched in order, and the first item with the id is
    // taken. It is returned by value because the pointers lead into a local variable.
    for (size_t p = 0; p < dbread::VectorSize(pProviders); ++p) {
        const CKtvVariant* pProvider = dbread::At(*pProviders, p);
        const CKtvVariant* pItems = pProvider ? dbread::Find(*pProvider, "items") : nullptr;
        for (size_t i = 0; i < dbread::VectorSize(pItems); ++i) {
            const CKtvVariant* pItem = dbread::At(*pItems, i);
            if (pItem && dbread::String(dbread::Find(*pItem, "id")) == "zentrix21")
                return *pItem;
        }
    }
    // An empty variant has no "customDefData", so the callers fail at their own assertion on the
    // item's view block.
    return {};
}

// A prefix is joined with "Configuration", "Landscape" and "Portrait" to get the names of three
// definitions, and all three must exist for it.
TEST(PromoGamePagesBundle, ThePrefixesNameLayoutsAndConfigurations)
{
    const CKtvObject definition = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const CKtvVariant item = Zentrix21Item();
    const CKtvVariant* pCustom = dbread::Find(item, "customDefData");
    const CKtvVariant* pView = pCustom ? dbread::Find(*pCustom, "view") : nullptr;
    // This must come before the loop, whose list of prefixes already reads through pView.
    ASSERT_TRUE(dbread::IsMap(pView)) << "the multiplier-21 item has its view block";
    // The promo games' default prefix, the multiplier-21 item's own one.
    for (const std::string& strPrefix : {std::string("defGenericPromoGamesPromoViewPage"),
             std::string(dbread::String(dbread::Find(*pView, "containerDefPrefix")).c_str())}) {
        // An empty prefix would leave only the suffixes, such as "Configuration", as the names to
        // look up.
        ASSERT_FALSE(strPrefix.empty());
        const CKtvVariant configuration = CBundleDefinitions::Value(definition, (strPrefix + "Configuration").c_str());
        EXPECT_TRUE(dbread::IsMap(&configuration)) << strPrefix;
        for (const CKtvVariant& layout : PageLayouts(definition, strPrefix))
            EXPECT_FALSE(CBundleDefinitions::Text(layout, "type").empty()) << strPrefix;
    }
    // Bonus time works the other way round: its configuration has a fixed name and itself holds
    // the prefix of the page's layouts.
    const CKtvVariant bonusTime = CBundleDefinitions::Value(definition, "defBonusTimePromoViewConfiguration");
    ASSERT_TRUE(dbread::IsMap(&bonusTime));
    for (const CKtvVariant& layout :
        PageLayouts(definition, dbread::String(dbread::Find(bonusTime, "pageContainerDefPrefix")).c_str()))
        EXPECT_FALSE(CBundleDefinitions::Text(layout, "type").empty());
}

// The two pages share seven names, and each adds its own for the daily attempts. Both orientations
// are checked, so an object added to only one of the layouts fails.
TEST(PromoGamePagesBundle, EveryObjectThePagesFindByNameIsThereWithItsKind)
{
    const CKtvObject definition = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const std::vector<SNamedObject> vecShared = {{"ReadMoreLayout", ""}, {"TextInfoMessage", "text"},
        {"TextRewardMessage", "text"}, {"TextExpiredValue", "text"}, {"Item0", ""}, {"Item1", ""}, {"Item2", ""}};
    // The shared list is copied and then extended, so what one page adds does not reach the other.
    std::vector<SNamedObject> vecGeneric = vecShared;
    vecGeneric.insert(vecGeneric.end(),
        {{"DailyAttemptsContainer", ""}, {"ProgressDailyAttempts", "text"}, {"InfoDailyAttempts", "text"}});
    std::vector<SNamedObject> vecZentrix21 = vecShared;
    vecZentrix21.insert(
        vecZentrix21.end(), {{"TextDailyAttemptsValue", "text"}, {"TextDailyAttemptsReachedLimit", "text"}});
    for (const CKtvVariant& layout : PageLayouts(definition, "defGenericPromoGamesPromoViewPage"))
        ExpectNamedObjects(layout, vecGeneric, "promo games");
    for (const CKtvVariant& layout : PageLayouts(definition, "defZentrix21PromoViewPage"))
        ExpectNamedObjects(layout, vecZentrix21, "multiplier-21");

    // The daily attempts' texts are found inside their container.
    for (const CKtvVariant& layout : PageLayouts(definition, "defGenericPromoGamesPromoViewPage")) {
        // The names inside the container still start with the id of the layout's root, not with
        // the container's own id.
        const std::string strRoot = CBundleDefinitions::Text(layout, "id");
        // The search starts again from the container. A text that lies elsewhere in the layout
        // passes the check by name above but fails here.
        const CKtvVariant* pContainer = CBundleDefinitions::FindObject(layout, strRoot + "DailyAttemptsContainer");
        ASSERT_NE(pContainer, nullptr);
        for (const char* pszName : {"ProgressDailyAttempts", "InfoDailyAttempts"})
            EXPECT_NE(CBundleDefinitions::FindObject(*pContainer, strRoot + pszName), nullptr) << pszName;
    }
}

// The paths are checked at three levels, each with its own start object: the tier row, the value
// blocks inside the row, and the mission step, which is a layout of its own. All three take their
// paths from the same pattern map of the orientation.
TEST(PromoGamePagesBundle, TierRowAndMissionStepPathsReachTheirKinds)
{
    const CKtvObject definition = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const SPathCase rowPaths[] = {{"icon", "image"}, {"button", "button"}, {"textTokensCounter", "text"},
        {"iconTokensBubble", "image"}, {"containerDailyLimit", "framelayout"}, {"containerProgress", "framelayout"},
        {"missionProgressContainer", "linearlayout"}};
    // These two paths start at a block, so the same pair serves the daily limit and each of the
    // game kinds.
    const SPathCase blockPaths[] = {{"textProgress", "text"}, {"textInfo", "text"}};
    const SPathCase stepPaths[] = {{"missionProgressItemProgress", "text"}, {"missionProgressItemCompleted", "image"},
        {"missionProgressItemDescription", "text"}};
    for (const char* pszPrefix : {"defGenericPromoGamesPromoViewPage", "defZentrix21PromoViewPage"}) {
        const CKtvVariant configuration
            = CBundleDefinitions::Value(definition, (std::string(pszPrefix) + "Configuration").c_str());
        // The patterns are a map with the keys "landscape" and "portrait" here, whereas bonus time
        // keeps its own in a list of two.
        const CKtvVariant* pAll = dbread::Find(configuration, "itemChildrenPatterns");
        ASSERT_TRUE(dbread::IsMap(pAll)) << pszPrefix;
        const std::vector<CKtvVariant> vecLayouts = PageLayouts(definition, pszPrefix);
        for (size_t k = 0; k < vecLayouts.size(); ++k) {
            const char* pszOrientation = k == 0 ? "landscape" : "portrait";
            const CKtvVariant* pPatterns = dbread::Find(*pAll, pszOrientation);
            ASSERT_TRUE(dbread::IsMap(pPatterns)) << pszPrefix << " " << pszOrientation;
            const std::string strRoot = CBundleDefinitions::Text(vecLayouts[k], "id");
            // Rows 0 to 2 are the Item0, Item1 and Item2 that the test by name also looks for.
            for (int nRow = 0; nRow < 3; ++nRow) {
                const CKtvVariant* pRow
                    = CBundleDefinitions::FindObject(vecLayouts[k], strRoot + "Item" + std::to_string(nRow));
                ASSERT_NE(pRow, nullptr) << pszPrefix << " row " << nRow;
                for (const SPathCase& path : rowPaths) {
                    const CKtvVariant* pChild = ChildOf(*pRow, *pPatterns, path.pszKey);
                    ASSERT_NE(pChild, nullptr) << pszPrefix << " " << path.pszKey;
                    EXPECT_EQ(CBundleDefinitions::Text(*pChild, "type"), path.pszType)
                        << pszPrefix << " " << path.pszKey;
                }
                // The daily limit and each game kind's block hold a value and its
                // title.
                std::vector<const CKtvVariant*> vecBlocks = {ChildOf(*pRow, *pPatterns, "containerDailyLimit")};
                // The pointer can be used without a check below, because the loop over rowPaths
                // has just asserted that "containerProgress" is reached. Dropping that entry from
                // rowPaths would take this protection away.
                const CKtvVariant* pProgress = ChildOf(*pRow, *pPatterns, "containerProgress");
                for (int nKind = 0; nKind < 4; ++nKind)
                    vecBlocks.push_back(CBundleDefinitions::Descend(*pProgress, std::to_string(nKind)));
                // Five blocks are checked: index 0 is the daily limit and indexes 1 to 4 are the
                // game kinds 0 to 3. A failure at block 3 therefore concerns kind 2.
                for (size_t b = 0; b < vecBlocks.size(); ++b) {
                    ASSERT_NE(vecBlocks[b], nullptr) << pszPrefix << " block " << b << " of the game kinds 0 to 3";
                    for (const SPathCase& path : blockPaths) {
                        const CKtvVariant* pChild = ChildOf(*vecBlocks[b], *pPatterns, path.pszKey);
                        ASSERT_NE(pChild, nullptr) << pszPrefix << " block " << b << " " << path.pszKey;
                        EXPECT_EQ(CBundleDefinitions::Text(*pChild, "type"), path.pszType);
                    }
                }
            }
            // The configuration names the step's layout without its orientation. The suffix
            // follows k, so the step and the patterns used on it belong to the same orientation.
            const CKtvVariant step = CBundleDefinitions::Value(definition,
                (dbread::String(dbread::Find(configuration, "defMissionProgressItem"))
                    + (k == 0 ? "Landscape" : "Portrait"))
                    .c_str());
            ASSERT_TRUE(dbread::IsMap(&step)) << pszPrefix << ": the mission step layout";
            for (const SPathCase& path : stepPaths) {
                // The path starts at the step's own root, not at a row, although it comes from the
                // same map as the row's paths.
                const CKtvVariant* pChild = ChildOf(step, *pPatterns, path.pszKey);
                ASSERT_NE(pChild, nullptr) << path.pszKey;
                EXPECT_EQ(CBundleDefinitions::Text(*pChild, "type"), path.pszType) << path.pszKey;
            }
        }
    }
}

// Each path must reach an object of the right kind, no two keys may reach the same object, and the
// parts that are hidden together must lie in the container that gets hidden.
TEST(PromoGamePagesBundle, BonusTimePathsReachTheirKinds)
{
    const CKtvObject definition = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const CKtvVariant configuration = CBundleDefinitions::Value(definition, "defBonusTimePromoViewConfiguration");
    const CKtvVariant* pAll = dbread::Find(configuration, "childrenPatterns");
    // The size must be exactly two, since the loop below picks the entries by index.
    ASSERT_EQ(dbread::VectorSize(pAll), 2u) << "portrait and landscape";
    EXPECT_FALSE(dbread::String(dbread::Find(configuration, "baseTagLinkId")).empty());
    const SPathCase paths[] = {{"containerScroll", "scrolllayout"}, {"buttonExpandPrizes", "button"},
        {"imageExpandPrizesIndicator", "image"}, {"containerPrizes", "framelayout"}, {"textPrizes", "text"},
        {"textDescription", "text"}, {"textProgress", "text"}, {"buttonPlayEligibleGame", "button"},
        {"containerBrokenGames", "framelayout"}, {"textBrokenGames", "text"}, {"buttonPlayBrokenGames", "button"},
        {"textExpired", "text"}, {"containerReadMoreLayout", "framelayout"}};
    const std::vector<CKtvVariant> vecLayouts
        = PageLayouts(definition, dbread::String(dbread::Find(configuration, "pageContainerDefPrefix")).c_str());
    for (size_t k = 0; k < vecLayouts.size(); ++k) {
        // The configuration's patterns are portrait first; the layouts here landscape first.
        const CKtvVariant* pPatterns = dbread::At(*pAll, k == 0 ? 1 : 0);
        ASSERT_TRUE(dbread::IsMap(pPatterns));
        // Made anew for each layout, as the same key is expected once in each orientation.
        std::set<const CKtvVariant*> setReached;
        for (const SPathCase& path : paths) {
            const CKtvVariant* pChild = ChildOf(vecLayouts[k], *pPatterns, path.pszKey);
            ASSERT_NE(pChild, nullptr) << path.pszKey;
            EXPECT_EQ(CBundleDefinitions::Text(*pChild, "type"), path.pszType) << path.pszKey;
            // The set holds addresses, so it compares objects and not their contents. Two keys
            // with the same path reach the same address, and the second insert reports false. The
            // type check alone would miss this, as several keys share a kind.
            EXPECT_TRUE(setReached.insert(pChild).second) << path.pszKey << " shares its object with another key";
        }
        // The prizes' text and the rounds' text and button sit inside their containers, which the page hides.
        for (const auto& [pszInner, pszOuter] :
            {std::pair{"textPrizes", "containerPrizes"}, std::pair{"textBrokenGames", "containerBrokenGames"},
                std::pair{"buttonPlayBrokenGames", "containerBrokenGames"}}) {
            // The paths are compared as texts, and rfind with position 0 tests only the beginning.
            // The added slash makes the match end at a whole step: with the outer path "a/b", the
            // inner "a/b/c" passes, while "a/bc" does not.
            const std::string strInner = dbread::String(dbread::Find(*pPatterns, pszInner)).c_str();
            const std::string strOuter = dbread::String(dbread::Find(*pPatterns, pszOuter)).c_str();
            EXPECT_EQ(strInner.rfind(strOuter + "/", 0), 0u) << pszInner << " in " << pszOuter;
        }
    }
}

// The labels come from two sources: those written on the objects of four landscape layouts, and
// those put together from the multiplier-21 item's settings or fixed by name. The portrait layouts
// are not walked.
TEST(PromoGamePagesBundle, EveryTextThePagesNameIsInTheLanguageFile)
{
    const std::set<std::string> setLabels = CBundleDefinitions::LanguageLabels(LANGUAGE);
    const CKtvObject definition = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    for (const char* pszLayout : {"defGenericPromoGamesPromoViewPageLandscape", "defZentrix21PromoViewPageLandscape",
             "defPromoGamesMissionStepLandscape", "defBonusTimePromoViewLandscape"}) {
        CBundleDefinitions::ForEachObject(CBundleDefinitions::Value(definition, pszLayout),
            [&](const CKtvVariant& object, const std::string& strPath) {
                const std::string strLabel = CBundleDefinitions::Text(object, "langid_text");
                // Objects without a label of their own, such as containers, are passed over.
                if (!strLabel.empty()) {
                    EXPECT_TRUE(setLabels.count(strLabel)) << pszLayout << " " << strPath << " " << strLabel;
                }
            });
    }
    // The multiplier-21 item's title, themed texts and game kinds' titles, and the inactive phase's default text.
    const CKtvVariant item = Zentrix21Item();
    const CKtvVariant* pCustom = dbread::Find(item, "customDefData");
    const CKtvVariant* pView = pCustom ? dbread::Find(*pCustom, "view") : nullptr;
    ASSERT_NE(pView, nullptr);
    const std::string strPrefix = dbread::String(dbread::Find(*pView, "prefixLangId")).c_str();
    // With an empty prefix the labels below would shrink to ".reward" and the like, and the
    // reports would hide the real cause.
    ASSERT_FALSE(strPrefix.empty());
    // Ten labels in the end: six here and four for the game kinds. They are gathered first and
    // checked in one loop with EXPECT, so a single run reports each one that is absent.
    std::vector<std::string> vecWanted = {dbread::String(dbread::Find(item, "langIdPromoTitle")).c_str(),
        strPrefix + ".reward", strPrefix + ".activePhaseInfoMessage",
        "motivation.genericPromoGames.promoInactiveExplanation", "bonustime.text.description.default",
        "bonustime.text.brokenGamesAvailable"};
    // The same kinds 0 to 3 whose blocks the tier rows hold. A further kind needs both loops
    // extended.
    for (int nKind = 0; nKind < 4; ++nKind)
        vecWanted.push_back(strPrefix + ".gameTableType" + std::to_string(nKind));
    for (const std::string& strLabel : vecWanted)
        EXPECT_TRUE(setLabels.count(strLabel)) << strLabel;
}

} // namespace promogamepagesbundletest
