// The games selector's blocks of the built lobby bundle as the code reads them: the cash games list initialises
// from them, and the daily-special mark's image is the one its textures are configured for, an image.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesListDataProvider.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

using ktvbundletest::CBundleDefinitions;
namespace dbread = ktvpokerlib::dbread;

TEST(GamesSelectorBundle, TheCashGamesListShowsTheDailySpecialMarkWhereItsTexturesGo)
{
    const CKtvObject lobby = CBundleDefinitions::Load(ktvbundletest::definitions::LOBBY);
    CLobbyGamesSelectorCashGamesListDataProvider provider;
    EXPECT_TRUE(provider.Initialize(&lobby, "lobbyCashGamesList"));
    CKtvVariant config;
    ASSERT_TRUE(lobby.GetParameter("lobbyCashGamesListDataProviderConfig", config));
    const CKtvVariant* pDaily = dbread::Find(config, "dailySpecialsPromo");
    ASSERT_TRUE(dbread::IsMap(pDaily));
    const int nMark = CLobbyGamesSelectorCashGamesListDataProvider::DAILY_SPECIAL_MARK_AUX_IMAGE;
    EXPECT_EQ(dbread::Int(dbread::Find(*pDaily, "auxImagePosition"), -1), nMark);
    // The badge at that number is an image of the row, so the day's texture can go on it.
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    const CKtvVariant* pLandscape = pPatterns ? dbread::Find(*pPatterns, "landscape") : nullptr;
    const CKtvVariant* pAux = pLandscape ? dbread::Find(*pLandscape, "auxImages") : nullptr;
    ASSERT_GT(dbread::VectorSize(pAux), static_cast<size_t>(nMark));
    std::vector<uint64_t> vecPath;
    ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(
        dbread::String(dbread::At(*pAux, static_cast<size_t>(nMark))), vecPath);
    CKtvVariant row;
    ASSERT_TRUE(lobby.GetParameter("lobbyCashGamesListDataProviderItemLandscape", row));
    const CKtvVariant* pObject = &row;
    for (uint64_t nIndex : vecPath) {
        const CKtvVariant* pChildren = dbread::Find(*pObject, "children");
        pObject = pChildren ? dbread::At(*pChildren, static_cast<size_t>(nIndex)) : nullptr;
        ASSERT_NE(pObject, nullptr);
    }
    EXPECT_EQ(CBundleDefinitions::Text(*pObject, "type"), "image");
}
