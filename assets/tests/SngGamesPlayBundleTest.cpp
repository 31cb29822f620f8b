// The sit-and-go play sub-page's blocks of the built lobby bundle as the code reads them: the queues list
// initialises from them with its ticket badge on the row, the layout holds every object the sub-page looks up under
// its root's id with the kind the code takes, and every label the layout and the code ask for is in the language
// file.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGamesSelectorSngListDataProvider.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "tools/defc/CJsonTextCheck.h"

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;

namespace {

// This name serves twice: with an orientation appended it names a layout parameter of the lobby,
// such as "lobbySngPlaySubPageLandscape", and by itself it is the id of that layout's root and the
// start of its objects' ids.
constexpr const char* PAGE_PREFIX = "lobbySngPlaySubPage";
constexpr const char* LIST_SUFFIX = "lobbySngList";

// The result of GetParameter is not looked at, so a wrong name does not fail here. The caller gets
// the variant as it stands after the call and has to notice the gap with its own checks.
CKtvVariant Parameter(const CKtvObject& object, const std::string& strKey)
{
    CKtvVariant value;
    object.GetParameter(strKey.c_str(), value);
    return value;
}

// The objects of a layout by id, with their kind.
std::map<std::string, std::string> KindsById(const CKtvVariant& layout)
{
    std::map<std::string, std::string> mapKinds;
    CBundleDefinitions::ForEachObject(layout, [&](const CKtvVariant& object, const std::string&) {
        const std::string strId = CBundleDefinitions::Text(object, "id");
        // Objects without an id are left out, since they would all share the empty key. When two
        // objects carry the same id, the one visited last sets the kind.
        if (!strId.empty())
            mapKinds[strId] = CBundleDefinitions::Text(object, "type");
    });
    return mapKinds;
}

// Reads the whole language file, has CJsonTextCheck parse it into an object and collects the
// labels from that object. The parse is checked with EXPECT because gtest's ASSERT macros need a
// function returning void. After a failed parse the test goes on with whatever labels were
// collected, so the parse error may be followed by a row of absent labels.
std::set<std::string> LanguageLabels()
{
    std::ifstream in(CBundleDefinitions::PathOf("assets/language/en_US.txt"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    CKtvObject object;
    std::string strError;
    EXPECT_TRUE(CJsonTextCheck::Check(text.str(), object, strError)) << strError;
    std::vector<std::string> vecLabels;
    CJsonTextCheck::CollectLabels(object, vecLabels);
    return {vecLabels.begin(), vecLabels.end()};
}

} // namespace

TEST(SngGamesPlayBundle, TheQueuesListInitialisesWithItsTicketBadgeOnTheRow)
{
    const CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    // The provider is given the address of lobby, so lobby is declared first and is destroyed
    // after it.
    CLobbyGamesSelectorSngListDataProvider provider;
    EXPECT_TRUE(provider.Initialize(&lobby, LIST_SUFFIX));
    const CKtvVariant config = Parameter(lobby, std::string(LIST_SUFFIX) + "DataProviderConfig");
    // Each step down from the configuration is taken only if the one before was found, so a gap at
    // any level leaves pAux null. The pointers lead into config, which has to stay alive while
    // they are used.
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    const CKtvVariant* pLandscape = pPatterns ? dbread::Find(*pPatterns, "landscape") : nullptr;
    const CKtvVariant* pAux = pLandscape ? dbread::Find(*pLandscape, "auxImages") : nullptr;
    const size_t nBadge = CLobbyGamesSelectorSngListDataProvider::TICKET_AUX_IMAGE;
    // The comparison is strict because nBadge is an index: entry n exists only in a list of at
    // least n + 1 entries. It has to come before the dereference of that entry below.
    ASSERT_GT(dbread::VectorSize(pAux), nBadge);
    std::vector<uint64_t> vecPath;
    ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(dbread::String(dbread::At(*pAux, nBadge)),
                                                                            vecPath);
    // With an empty path the walk below would not take a step, and the final check would look at
    // the row itself instead of the badge.
    ASSERT_FALSE(vecPath.empty());
    const CKtvVariant row = Parameter(lobby, std::string(LIST_SUFFIX) + "DataProviderItemLandscape");
    const CKtvVariant* pObject = &row;
    // Each index picks a child of the object reached so far. A path of 1 then 0 goes to the row's
    // second child and then to that child's first. The assertion inside the loop stops the test
    // before the next step would dereference null.
    for (uint64_t nIndex : vecPath) {
        const CKtvVariant* pChildren = dbread::Find(*pObject, "children");
        pObject = pChildren ? dbread::At(*pChildren, static_cast<size_t>(nIndex)) : nullptr;
        ASSERT_NE(pObject, nullptr);
    }
    EXPECT_FALSE(CBundleDefinitions::Text(*pObject, "type").empty());
}

TEST(SngGamesPlayBundle, TheLayoutHoldsEveryObjectTheSubPageLooksUpUnderItsRootsId)
{
    const CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const std::string strPrefix = PAGE_PREFIX;
    const struct {
        const char* pszSuffix;
        // The set lists the accepted kinds, so an object passes if its kind is any one of them:
        // the games list may be a "listview" or a "wheelview".
        std::set<std::string> kinds;
    } objects[] = {
        {"ButtonPlay", {"button"}},
        {"GamesListView", {"listview", "wheelview"}},
        {"InfoBubbleView", {"framelayout"}},
        {"InfoBubbleViewImageBackground", {"image"}},
        {"InfoBubbleViewTextField", {"text"}},
        {"TextGameTypeLogo", {"text"}},
        {"TextGameTypeTitle", {"text"}},
        {"TextBlindLevelValue", {"text"}},
        {"TextChipsValue", {"text"}},
        {"TextPrize1", {"text"}},
        {"TextPrize2", {"text"}},
        {"ContainerPrize2", {"framelayout", "group"}},
        {"PlayingPlayersText", {"text"}},
        {"GameInfoLayout", {"framelayout", "group"}},
        {"ThemedObj0", {"quad", "image"}},
        {"ThemedObj1", {"quad", "image"}},
    };
    for (const char* pszOrientation : {"Landscape", "Portrait"}) {
        SCOPED_TRACE(pszOrientation);
        const CKtvVariant layout = Parameter(lobby, strPrefix + pszOrientation);
        // A different root id would make each lookup below fail with a misleading message, so this
        // stops the test at once. A stop in the landscape round means the portrait round does not
        // run.
        ASSERT_EQ(CBundleDefinitions::Text(layout, "id"), strPrefix) << "the root's id prefixes the objects";
        const std::map<std::string, std::string> mapKinds = KindsById(layout);
        for (const auto& object : objects) {
            const auto it = mapKinds.find(strPrefix + object.pszSuffix);
            // This has to be an ASSERT, because the next check reads the kind through the
            // iterator.
            ASSERT_NE(it, mapKinds.end()) << object.pszSuffix;
            EXPECT_EQ(object.kinds.count(it->second), 1u) << object.pszSuffix << " is a " << it->second;
        }
        // Together with the entries for ThemedObj0 and ThemedObj1 in the table, this fixes where
        // the numbering ends: a third object in the layout fails the test.
        EXPECT_EQ(mapKinds.count(strPrefix + "ThemedObj2"), 0u) << "two themed objects";
        // The second prize's text hides with its container.
        CKtvVariant container;
        CBundleDefinitions::ForEachObject(layout, [&](const CKtvVariant& object, const std::string&) {
            if (CBundleDefinitions::Text(object, "id") == strPrefix + "ContainerPrize2")
                container = object;
        });
        // The map of the whole layout is flat and says nothing about nesting. Building a second
        // map from the container alone shows that the text lies inside it. The container is known
        // to exist, as the table above asserts its id.
        EXPECT_EQ(KindsById(container).count(strPrefix + "TextPrize2"), 1u);
    }
}

TEST(SngGamesPlayBundle, EveryLabelOfTheLayoutAndTheSubPageIsInTheLanguageFile)
{
    const std::set<std::string> setLabels = LanguageLabels();
    const CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    std::vector<std::string> vecWanted = {
        // the level length's units and its unknown value, the title of the games the sit-and-go page lists
        "units.m", "units.s", "common.text.notAvailableAbbrev", "handHistory.tradHoldEm", "handHistory.tradOmaha",
        // the theme labels the sit-and-go page's records can name
        "lobbySngPlaySubPage.themeHeadsUp", "lobbySngPlaySubPage.themeSixMax", "lobbySngPlaySubPage.themeNineSeats"};
    // Adds the label of each landscape object that has one. The portrait layout's labels are not
    // gathered here, so a label used only there has to be added to the list above to be checked.
    CBundleDefinitions::ForEachObject(Parameter(lobby, std::string(PAGE_PREFIX) + "Landscape"),
                                      [&](const CKtvVariant& object, const std::string&) {
                                          const std::string strLabel = CBundleDefinitions::Text(object, "langid_text");
                                          if (!strLabel.empty())
                                              vecWanted.push_back(strLabel);
                                      });
    // The list starts with 8 fixed labels, so more than 8 means the layout supplied at least one.
    // Adjust the number whenever a fixed label is added or removed, or this stops proving that the
    // layout was read.
    EXPECT_GT(vecWanted.size(), 8u);
    for (const std::string& strLabel : vecWanted)
        EXPECT_EQ(setLabels.count(strLabel), 1u) << strLabel;
}
