// The casino games grid's configuration and rows: what Initialize refuses, the row count for a first row of F
// games and normal rows of N, the portrait and landscape counts, and the icon texture ids and file locations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPageGamesListDataProvider.h"
#include "framework/app/CDevice.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace cipgridprovider {
namespace {

using Provider = CCIPLobbyViewGenericGamesPageGamesListDataProvider;

// The text has no outer braces, so it can be spliced into a larger object. Its keys start with
// "g", the prefix the tests hand to Initialize, and both describe landscape rows; no portrait row
// is defined here.
constexpr const char* kRows = R"("gFirstRowItemLandscape": {"type": "group"}, "gItemLandscape": {"type": "group"})";

// Location goes in as quoted text, while both counts go in as raw JSON, so a case can pass a
// malformed value such as "[1]". Each count pair is [portrait, landscape]: "[1, 3]" puts one game
// in the first row in portrait and three in landscape.
std::string Config(const std::string& strLocation, const std::string& strFirst, const std::string& strNormal)
{
    return R"({"gDataProviderConfig": {"assetsLocationPath": ")" + strLocation +
           R"(", "childrenPatterns": {"landscape": {"iconGame": "0/1", "textGameName": "2",
           "firstRowItems": ["0", "1", "2"]}, "portrait": {"firstRowItems": ["0"]}},
           "itemsInFirstRow": )" + strFirst + R"(, "itemsInNormalRow": )" + strNormal + "}, " + kRows + "}";
}

// The provider reads the games through a lambda that holds this Grid's address, so a Grid has to
// stay where it was built: the lambda of a copy would still read the first object's vector.
struct Grid {
    std::vector<Provider::SGameData> vecGames;
    // Declared after vecGames, so the vector the lambda reads exists before the provider and is
    // destroyed after it.
    Provider provider{[this] { return vecGames; }};

    explicit Grid(size_t nGames)
    {
        for (size_t i = 0; i < nGames; ++i) {
            Provider::SGameData game;
            game.m_strGameId = ("g" + std::to_string(i)).c_str();
            vecGames.push_back(game);
        }
    }
};

class CIPGamesGridProviderTest : public ::testing::Test {
protected:
    // Device type and orientation are set through static calls and would carry over into the next
    // test; 0 puts both back.
    void TearDown() override
    {
        libzarn::CDevice::SetDeviceTypeForTesting(0);
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
    }
};

TEST_F(CIPGamesGridProviderTest, InitializeRefusesAnIncompleteConfiguration)
{
    // Each entry breaks one requirement. For the short location, "cdn.a/bc" has 8 characters and 9
    // once its closing slash is added, still under ten.
    const struct {
        const char* pszName;
        std::string strDefinitions;
    } cases[] = {
        {"empty definitions", "{}"},
        {"no configuration", std::string("{") + kRows + "}"},
        {"no assets location", std::string(R"({"gDataProviderConfig": {"itemsInNormalRow": [4, 4]}, )") + kRows + "}"},
        {"location under ten characters with its slash", Config("cdn.a/bc", "[1, 3]", "[1, 4]")},
        {"no game per normal row", Config("https://cdn.test/", "[1, 3]", "[1, 0]")},
        {"normal row count missing", Config("https://cdn.test/", "[1, 3]", "[1]")},
        {"no normal row definition",
         R"({"gDataProviderConfig": {"assetsLocationPath": "https://cdn.test/", "itemsInNormalRow": [1, 4]},
            "gFirstRowItemLandscape": {"type": "group"}})"},
        {"an empty first row definition",
         R"({"gDataProviderConfig": {"assetsLocationPath": "https://cdn.test/", "itemsInNormalRow": [1, 4]},
            "gFirstRowItemLandscape": {}, "gItemLandscape": {"type": "group"}})"},
    };
    for (const auto& c : cases) {
        // A new provider for each case, so an earlier refusal can't be the reason for the next
        // one.
        Grid grid(3);
        CKtvObject defs = KtvJsonParse(c.strDefinitions.c_str());
        EXPECT_FALSE(grid.provider.Initialize(&defs, "g")) << c.pszName;
    }
    Grid grid(3);
    EXPECT_FALSE(grid.provider.Initialize(nullptr, "g"));
}

TEST_F(CIPGamesGridProviderTest, PortraitRowsAreRequiredOnlyOffTheDesktop)
{
    // One set of definitions serves both halves: with landscape rows alone, type 2 is refused for
    // want of portrait rows and type 0 is accepted.
    CKtvObject defs = KtvJsonParse(Config("https://cdn.test/icons", "[1, 3]", "[2, 4]").c_str());
    libzarn::CDevice::SetDeviceTypeForTesting(2);
    Grid touch(3);
    EXPECT_FALSE(touch.provider.Initialize(&defs, "g"));
    libzarn::CDevice::SetDeviceTypeForTesting(0);
    Grid desktop(3);
    EXPECT_TRUE(desktop.provider.Initialize(&defs, "g"));
    // The location was given without a closing slash and comes back with one, so file names can be
    // appended directly.
    EXPECT_EQ(desktop.provider.GetAssetsLocation(), "https://cdn.test/icons/");
}

TEST_F(CIPGamesGridProviderTest, RowsHoldTheFirstRowThenFullNormalRows)
{
    // Landscape holds 3 games and then 4 per row, and a started row counts as a whole one: 7 games
    // are 3 + 4, two rows; 8 are 3 + 4 + 1, three rows.
    const struct {
        size_t nGames;
        int nRows;
    } cases[] = {{0, 0}, {2, 1}, {3, 1}, {7, 2}, {8, 3}, {11, 3}, {12, 4}};
    for (const auto& c : cases) {
        Grid grid(c.nGames);
        CKtvObject defs = KtvJsonParse(Config("https://cdn.test/", "[1, 3]", "[2, 4]").c_str());
        ASSERT_TRUE(grid.provider.Initialize(&defs, "g"));
        EXPECT_EQ(grid.provider.GetCount(), c.nRows) << c.nGames << " games";
        // The view type follows from the row number alone: the case without games gets the same
        // answers, although neither row exists there.
        EXPECT_EQ(grid.provider.GetItemViewType(0), 0);
        EXPECT_EQ(grid.provider.GetItemViewType(1), 1);
    }
}

TEST_F(CIPGamesGridProviderTest, PortraitCountsApplyAfterTheOrientationTurns)
{
    Grid grid(7);
    CKtvObject defs = KtvJsonParse(Config("https://cdn.test/", "[1, 3]", "[2, 4]").c_str());
    ASSERT_TRUE(grid.provider.Initialize(&defs, "g"));
    // Landscape (2) is already in force, so nothing changes and the answer is false; portrait (1)
    // is a real change.
    EXPECT_FALSE(grid.provider.NotifyOrientationChanged(2));
    EXPECT_TRUE(grid.provider.NotifyOrientationChanged(1));
    // 1 game in the first row, then 6 in rows of 2.
    EXPECT_EQ(grid.provider.GetCount(), 4);
    EXPECT_TRUE(grid.provider.NotifyOrientationChanged(2));
    EXPECT_EQ(grid.provider.GetCount(), 2);
}

TEST_F(CIPGamesGridProviderTest, TheFirstRowHoldsNoMoreGamesThanItHasCells)
{
    // Five first-row games asked for, three cell paths given: 3 games first, then rows of 4.
    Grid grid(7);
    CKtvObject defs = KtvJsonParse(Config("https://cdn.test/", "[1, 5]", "[2, 4]").c_str());
    ASSERT_TRUE(grid.provider.Initialize(&defs, "g"));
    EXPECT_EQ(grid.provider.GetOrientationData().m_nItemsInFirstRow, 3u);
    // Five games first and two after them would also make two rows, so this count can't show the
    // limit by itself; the check of m_nItemsInFirstRow does.
    EXPECT_EQ(grid.provider.GetCount(), 2);
    // The pattern "0/1" becomes child indices, read from the cell downwards: child 1 of child 0.
    EXPECT_EQ(grid.provider.GetOrientationData().m_vecGameIconPath, (std::vector<size_t>{0, 1}));
}

TEST_F(CIPGamesGridProviderTest, TheHomeGameAndTheCategoriesHaveTheirOwnIconNames)
{
    Grid grid(1);
    CKtvObject defs = KtvJsonParse(Config("https://cdn.test/a", "[1, 3]", "[2, 4]").c_str());
    ASSERT_TRUE(grid.provider.Initialize(&defs, "g"));
    // The flag picks between home (false) and category (true) names. TextureId is static and needs
    // no configuration, whereas FileLocation starts with the configured location and so needs an
    // initialized provider.
    EXPECT_EQ(Provider::TextureId("slots7", false), "iconCipLobbyHome-slots7");
    EXPECT_EQ(Provider::TextureId("new", true), "iconCipLobbyCategory-new");
    EXPECT_EQ(grid.provider.FileLocation("slots7", false), "https://cdn.test/a/cip_gameicon_lobby_home_slots7.png");
    EXPECT_EQ(grid.provider.FileLocation("new", true), "https://cdn.test/a/cip_gameicon_lobby_category_new.png");
}

} // namespace
} // namespace cipgridprovider
