// The games selector's blocks of the built lobby bundle as the code reads them: the cash games list initialises
// from them, the daily-special mark's image is the one its textures are configured for, an image, and the cash
// games play sub-page's layout holds once each object the sub-page finds, of the type it takes it for; its set-up
// makes the info button a target of the sub-page's bubble.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGameSelectorCashGamesPlaySubPage.h"
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesListDataProvider.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;

// Checks that names, numbers and paths kept in the bundle agree with the constants and object
// types that the selector's code uses. The first test follows the mark's number to a path and the
// path to an object in the list's row. The second gathers the objects of the sub-page's layouts by
// id and compares them with a table of suffixes and types. The third starts from the page set-up
// and ties the promo's filter, its texts and its bubble target to the sub-page. Each test loads
// the lobby definitions for itself and shares nothing with the others.
TEST(GamesSelectorBundle, TheCashGamesListShowsTheDailySpecialMarkWhereItsTexturesGo)
{
    const CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    CLobbyGamesSelectorCashGamesListDataProvider provider;
    EXPECT_TRUE(provider.Initialize(&lobby, "lobbyCashGamesList"));
    CKtvVariant config;
    // The configuration, and the row further down, have names that start with the same
    // lobbyCashGamesList given to the provider.
    ASSERT_TRUE(lobby.GetParameter("lobbyCashGamesListDataProviderConfig", config));
    const CKtvVariant* pDaily = dbread::Find(config, "dailySpecialsPromo");
    ASSERT_TRUE(dbread::IsMap(pDaily));
    const int nMark = CLobbyGamesSelectorCashGamesListDataProvider::DAILY_SPECIAL_MARK_AUX_IMAGE;
    // The fallback of -1 stands for a missing position, so that it is not read as a real place in
    // the list.
    EXPECT_EQ(dbread::Int(dbread::Find(*pDaily, "auxImagePosition"), -1), nMark);
    // The badge at that number is an image of the row, so the day's texture can go on it.
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    const CKtvVariant* pLandscape = pPatterns ? dbread::Find(*pPatterns, "landscape") : nullptr;
    const CKtvVariant* pAux = pLandscape ? dbread::Find(*pLandscape, "auxImages") : nullptr;
    // The size has to be greater than the mark, not equal to it, since positions count from zero:
    // a mark of 2 needs at least 3 images.
    ASSERT_GT(dbread::VectorSize(pAux), static_cast<size_t>(nMark));
    std::vector<uint64_t> vecPath;
    ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(
        dbread::String(dbread::At(*pAux, static_cast<size_t>(nMark))), vecPath);
    CKtvVariant row;
    ASSERT_TRUE(lobby.GetParameter("lobbyCashGamesListDataProviderItemLandscape", row));
    // Walks down from the row one index at a time: a path of 0 and 2 goes to the row's first child
    // and then to that child's third. An empty path would stay on the row itself, and its type
    // would be compared.
    const CKtvVariant* pObject = &row;
    for (uint64_t nIndex : vecPath) {
        const CKtvVariant* pChildren = dbread::Find(*pObject, "children");
        pObject = pChildren ? dbread::At(*pChildren, static_cast<size_t>(nIndex)) : nullptr;
        // Checked at every step, because the next step dereferences pObject to read its children.
        ASSERT_NE(pObject, nullptr);
    }
    EXPECT_EQ(CBundleDefinitions::Text(*pObject, "type"), "image");
}

TEST(GamesSelectorBundle, TheCashPlaySubPageLayoutHoldsEachObjectThePageFindsOnce)
{
    const CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const char* const PREFIX = "lobbyCashGamesPlaySubPage";
    // The suffix is what follows PREFIX in an object's id, and the type is the one that the object
    // must have in both orientations.
    const struct {
        const char* pszSuffix;
        const char* pszType;
    } objects[] = {
        {"ButtonPlay", "button"},
        {"GamesListView", "listview"},
        {"InfoBubbleView", "framelayout"},
        {"InfoBubbleViewImageBackground", "image"},
        {"InfoBubbleViewTextField", "text"},
        {"TextGameTypeLogo", "text"},
        {"TextGameTypeTitle", "text"},
        {"TextStakesValue", "text"},
        {"TextBuyInValue", "text"},
        {"GameTypeText", "text"},
        {"PlayingPlayersText", "text"},
        {"GameInfoLayout", "framelayout"},
        {"ContainerStakeBuyInInfo", "framelayout"},
        {"ContainerGameInfo2", "framelayout"},
        {"ThemedObj0", "quad"},
        {"ThemedObj1", "quad"},
        {"ButtonDailySpecialsPromoInfo", "button"},
        {"GameStartCountdownLayout", "framelayout"},
        {"ContainerDailySpecialsPromoLeaderData", "framelayout"},
        {"TextDailySpecialsPromoLeaderTitle", "text"},
        {"TextDailySpecialsPromoLeaderAlias", "text"},
        {"GameStartCountdownDigit0", "digitaldigit"},
        {"GameStartCountdownDigit1", "digitaldigit"},
        {"GameStartCountdownDigit2", "digitaldigit"},
        {"GameStartCountdownDigit3", "digitaldigit"},
    };
    for (const char* pszOrientation : {"Landscape", "Portrait"}) {
        SCOPED_TRACE(pszOrientation);
        CKtvVariant layout;
        ASSERT_TRUE(lobby.GetParameter(std::string(PREFIX) + pszOrientation, layout));
        EXPECT_EQ(CBundleDefinitions::Text(layout, "id"), PREFIX) << "the root's id prefixes the objects' ids";
        // Keeps a list of types for each id and not just one, so that an id used twice stays
        // visible. It is made anew for each orientation, or the second layout would add to the
        // counts of the first.
        std::map<std::string, std::vector<std::string>> mapTypes;
        CBundleDefinitions::ForEachObject(layout, [&](const CKtvVariant& object, const std::string&) {
            mapTypes[CBundleDefinitions::Text(object, "id")].push_back(CBundleDefinitions::Text(object, "type"));
        });
        for (const auto& object : objects) {
            const std::vector<std::string>& vecTypes = mapTypes[std::string(PREFIX) + object.pszSuffix];
            // One comparison covers three failures: an id that is absent gives an empty list, one
            // used twice gives two types, and a wrong type differs in the single entry. For
            // ButtonPlay only a list holding just button passes.
            EXPECT_EQ(vecTypes, std::vector<std::string>{object.pszType}) << object.pszSuffix;
        }
        // The table proves that numbers 0 and 1 exist; this proves that the series ends there. The
        // digits are treated alike, with 0 to 3 present and 4 absent.
        EXPECT_TRUE(mapTypes[std::string(PREFIX) + "ThemedObj2"].empty()) << "two themed objects";
        EXPECT_TRUE(mapTypes[std::string(PREFIX) + "GameStartCountdownDigit4"].empty()) << "four digit cells";
    }
    // The rows the sub-page's list shows are the cash games list's of the bundle.
    CLobbyGamesSelectorCashGamesListDataProvider provider;
    EXPECT_TRUE(provider.Initialize(&lobby, "lobbyCashGamesList"));
}

// The cash games page's hold'em sub-page as its set-up shows it: its daily-special covers the sub-page's own games,
// its info button is a target of the sub-page's bubble whose text the sub-page answers, and the bubble's texts are
// the language's, with the event's hours in them.
TEST(GamesSelectorBundle, TheCashSubPagesInfoButtonIsABubbleTargetTellingTodaysSpecialsHours)
{
    // The same loaded lobby serves for the set-up and, further down, for the layout that the
    // set-up's targets point into.
    const CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    const CKtvVariant setup = CBundleDefinitions::Value(lobby, "lobbyCashGamesPageSetup");
    const CKtvVariant* pPages = dbread::Find(setup, "supportedPages");
    const CKtvVariant* pShow = nullptr;
    // Stops at the first page that names this layout prefix and has show data; pages with other
    // creation data, or none, are passed over.
    for (size_t n = 0; n < dbread::VectorSize(pPages) && !pShow; ++n) {
        const CKtvVariant* pCreation = dbread::Find(*dbread::At(*pPages, n), "pageCreationData");
        if (pCreation && CBundleDefinitions::Text(*pCreation, "pageContainerDefPrefix") == "lobbyCashGamesPlaySubPage")
            pShow = dbread::Find(*dbread::At(*pPages, n), "pageShowData");
    }
    ASSERT_TRUE(dbread::IsMap(pShow)) << "the set-up shows the cash games play sub-page";
    const CKtvVariant* pPromo = dbread::Find(*pShow, "dailySpecialsPromo");
    ASSERT_TRUE(dbread::IsMap(pPromo));
    const CKtvVariant* pFilter = dbread::Find(*pShow, "gameTypeFilter");
    const CKtvVariant* pPromoFilter = dbread::Find(*pPromo, "gameTypeFilter");
    // Both filters are dereferenced in the loop below, so both have to be maps before it starts.
    ASSERT_TRUE(dbread::IsMap(pFilter) && dbread::IsMap(pPromoFilter));
    // Compared key by key, so a failure names the part in which the promo and the sub-page differ.
    for (const char* pszKey : {"game", "type", "variant"})
        EXPECT_EQ(CBundleDefinitions::Text(*pPromoFilter, pszKey), CBundleDefinitions::Text(*pFilter, pszKey)) << pszKey;
    for (const char* pszKey : {"infoBubbleTextLangId", "infoBubbleTextNonMonetaryLangId"}) {
        // The promo holds only language ids, so each is first turned into its English text; the
        // placeholders can be seen only there.
        const std::string strText =
            CBundleDefinitions::LanguageText("assets/language/en_US.txt", CBundleDefinitions::Text(*pPromo, pszKey));
        // One of the two placeholders is enough. A text with neither, even one that has {1}, fails
        // and is printed with its key.
        EXPECT_TRUE(strText.find("{0}") != std::string::npos || strText.find("{2}") != std::string::npos)
            << pszKey << ": " << strText;
    }

    const CKtvVariant* pTargets = dbread::Find(*pShow, "infoBubbleTargets");
    ASSERT_GT(dbread::VectorSize(pTargets), 0u);
    CKtvVariant layout;
    ASSERT_TRUE(lobby.GetParameter("lobbyCashGamesPlaySubPageLandscape", layout));
    // Stays false unless the loop meets the info button with the right text id, so a list of
    // otherwise valid targets without that button still fails at the end.
    bool bInfoButton = false;
    for (size_t n = 0; n < dbread::VectorSize(pTargets); ++n) {
        const CKtvVariant& target = *dbread::At(*pTargets, n);
        const std::string strId = CBundleDefinitions::Text(target, "id");
        // Targets are named by full object id, prefix included, and are looked up in the landscape
        // layout only.
        EXPECT_NE(CBundleDefinitions::FindObject(layout, strId), nullptr) << "a target the layout holds: " << strId;
        const CKtvVariant* pParams = dbread::Find(target, "params");
        ASSERT_TRUE(dbread::IsMap(pParams)) << strId << ": a target without parameters is not registered";
        // This id is the sub-page's prefix followed by ButtonDailySpecialsPromoInfo, the button
        // that the layout test above also expects. The target's number must equal the sub-page's
        // own constant, which ties the bundle to the code.
        if (strId == "lobbyCashGamesPlaySubPageButtonDailySpecialsPromoInfo")
            bInfoButton = dbread::Int(dbread::Find(*pParams, "userDefinedTextId"), 0) ==
                          CLobbyGameSelectorCashGamesPlaySubPage::INFO_BUBBLE_TEXT_ID;
    }
    EXPECT_TRUE(bInfoButton) << "the info button asks the sub-page for the special's text";
}
