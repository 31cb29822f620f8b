// The cash-game bundle page over the real cash games table: the games a bundle's ticket serves described in one
// text with the stake, the filter values of a bundle and of a game, and the order by stake, filter, value, price.

#include <gtest/gtest.h>

#include <string>

#include "client/lobby/bonusShop/cashGames/CCashGamesBonusShopBundlesViewPage.h"
#include "client/tests/lobby/bonusShop/support/CBundlePagesSuite.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"

namespace {

using ktvclienttest::CBundlePagesSuite;

// The texts, stakes and filter values depend on both tables and on the filter items given to Make,
// so a test sets these up first and only then reads the items through CashItems or Items.
class CashGamesBonusShopBundlesViewPageTest : public CBundlePagesSuite {
public:
    // strStakes holds JSON members without braces, while strFilters is a whole JSON object. When
    // strFilters is empty the filters key is left out altogether, which is a different input from
    // an object that names no game.
    static std::string CashBundle(int nId, const std::string& strPrice, const std::string& strValue,
                                  const std::string& strStakes, const std::string& strFilters = "",
                                  const std::string& strName = "")
    {
        return Bundle(std::to_string(nId), strPrice, strValue,
                      strStakes + (strFilters.empty() ? "" : R"(, "filters": )" + strFilters), strName);
    }
    // "id:stake:filter:games text|ticket name:game ids" of every item.
    std::string CashItems() const
    {
        std::string str;
        // The items are read in place by reference, so the lock is held until the string is
        // complete. Every lock needs its unlock: an early return added inside the loop would leave
        // the data locked.
        m_spPage->LockBundlesData();
        for (const auto& item : m_spPage->GetBundleItems()) {
            std::string strIds;
            for (const uint32_t uId : item.vecCashGameIds)
                strIds += (strIds.empty() ? "" : ",") + std::to_string(uId);
            str += (str.empty() ? "" : " ") + std::to_string(item.uBundleId) + ":" +
                   std::to_string(item.llStakeAmount) + ":" + std::to_string(item.uFilterValue) + ":" +
                   item.strGamesText.c_str() + "|" + item.strTicketName.c_str() + ":" + strIds;
        }
        m_spPage->UnlockBundlesData();
        return str;
    }
    // The cast is unchecked, so this may be called only while a page of this class made by Make is
    // alive, not after DropPage.
    CCashGamesBonusShopBundlesViewPage* CashPage() const
    {
        return static_cast<CCashGamesBonusShopBundlesViewPage*>(m_spPage.get());
    }
};

// Equal bounds let a ticket serve only games whose stake is exactly 200.
constexpr const char* STAKES_200 = R"("minstakelevel": 200, "maxstakelevel": 200)";

TEST_F(CashGamesBonusShopBundlesViewPageTest, ABundleCarriesTheGamesItsTicketServesInOneText)
{
    struct SCase {
        const char* pszName;
        std::string strGames;
        std::string strBundle;
        std::string strItems;
    } cases[] = {
        {"one game: its name and its maximum buy-in",
         "[" + CashGame(1, "Birch", "trad", "HoldEm", "NL", 200, 2000) + "]", CashBundle(9, "5", "200", STAKES_200),
         "9:2000:0:Birch|:1"},
        {"two games of two types: the second's maximum buy-in and both types",
         "[" + CashGame(1, "Birch", "trad", "HoldEm", "NL", 200, 2000) + "," +
             CashGame(2, "Cedar", "trad", "HoldEm", "PL", 200, 4000) + "]",
         CashBundle(9, "5", "200", STAKES_200), "9:2000:0:€40 NL/PL|:1,2"},
        {"two games of one type name it once",
         "[" + CashGame(1, "Birch", "trad", "HoldEm", "NL", 200, 2000) + "," +
             CashGame(2, "Cedar", "trad", "HoldEm", "NL", 200, 4000) + "]",
         CashBundle(9, "5", "200", STAKES_200), "9:2000:0:€40 NL|:1,2"},
        {"a type inside another type's text still counts",
         "[" + CashGame(1, "Birch", "trad", "HoldEm", "PLNL", 200, 2000) + "," +
             CashGame(2, "Cedar", "trad", "HoldEm", "NL", 200, 4000) + "]",
         CashBundle(9, "5", "200", STAKES_200), "9:2000:0:€40 PLNL/NL|:1,2"},
        {"no game in the stake range: the bundle's name stands in",
         "[" + CashGame(1, "Birch", "trad", "HoldEm", "NL", 500, 2000) + "]",
         CashBundle(9, "5", "200", STAKES_200, "", "Seat"), "9:0:0:|Seat:"},
        {"the item's game narrows the games",
         "[" + CashGame(1, "Birch", "trad", "HoldEm", "NL", 200, 2000) + "," +
             CashGame(2, "Oak", "trad", "Omaha", "PL", 200, 3000) + "]",
         CashBundle(9, "5", "200", STAKES_200, R"({"game": "Omaha"})"), "9:3000:0:Oak|:2"},
        {"a null first item serves the games of buy-in 0 only",
         "[" + CashGame(1, "Birch", "trad", "HoldEm", "NL", 200, 2000) + "]",
         R"({"bundleid": 9, "price": 5, "name": "N", "items": [null]})", "9:0:0:|N:"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Every case refills both tables and makes its own page, and DropPage ends it, so no games
        // or items carry over into the next case.
        FeedCashGames(c.strGames);
        SetBundles("[" + c.strBundle + "]");
        ASSERT_TRUE(Make(std::make_unique<CCashGamesBonusShopBundlesViewPage>()));
        EXPECT_EQ(CashItems(), c.strItems);
        DropPage();
    }
}

TEST_F(CashGamesBonusShopBundlesViewPageTest, BundlesSortByStakeThenFilterValueThenValueThenPrice)
{
    FeedCashGames("[" + CashGame(1, "Birch", "trad", "HoldEm", "NL", 200, 2000) + "," +
                  CashGame(2, "Oak", "trad", "Omaha", "NL", 100, 1000) + "]");
    const std::string strItems = R"(, "bundlesFilterItems": [{"internalValue": 1, "bundlesFilter": {"game": "HoldEm"}},
        {"internalValue": 2, "bundlesFilter": {"game": "Omaha"}}])";
    const std::string strHoldem = R"({"game": "HoldEm"})";
    // The ids are fed out of order so that each sort key decides something. Bundle 4 leads the
    // others with games by its stake of 1000 although its filter 2 is higher than 1. Bundle 3
    // beats 2 on value (5 against 10) in spite of its price of 90, 2 beats 1 on price (40 against
    // 50), and 6 comes last at stake 2000 for its filter 3.
    SetBundles("[" + CashBundle(1, "50", "10", STAKES_200, strHoldem) + "," +
               CashBundle(2, "40", "10", STAKES_200, strHoldem) + "," +
               CashBundle(3, "90", "5", STAKES_200, strHoldem) + "," +
               CashBundle(4, "10", "99", R"("minstakelevel": 100, "maxstakelevel": 100)", R"({"game": "Omaha"})") + "," +
               CashBundle(5, "99", "99", R"("minstakelevel": 9000, "maxstakelevel": 9000)") + "," +
               CashBundle(6, "1", "1", STAKES_200) + "]");
    ASSERT_TRUE(Make(std::make_unique<CCashGamesBonusShopBundlesViewPage>(), strItems));
    // 5 serves nothing (stake 0, both filters: no game named); 6 names no game: both bits and the Omaha table too.
    EXPECT_EQ(Items(true), "5:99:99:3 4:10:99:2 3:90:5:1 2:40:10:1 1:50:10:1 6:1:1:3");
}

TEST_F(CashGamesBonusShopBundlesViewPageTest, FilterValuesOfBundlesAndGames)
{
    // The values are bits that are joined with OR. The entry with value 4 has no filter, so it
    // fits every bundle and 4 is in each result. The first Draw entry has no value and adds
    // nothing; the second adds 8.
    const std::string strItems = R"(, "bundlesFilterItems": [{"internalValue": 1, "bundlesFilter": {"game": "HoldEm"}},
        {"internalValue": 2, "bundlesFilter": {"game": "Omaha", "variant": "vortan"}}, {"internalValue": 4},
        {"bundlesFilter": {"game": "Draw"}}, {"internalValue": 8, "bundlesFilter": {"game": "Draw"}}])";
    // An empty list is enough, because both functions work from the bundle or game passed to them
    // and the filter items given to Make.
    SetBundles("[]");
    ASSERT_TRUE(Make(std::make_unique<CCashGamesBonusShopBundlesViewPage>(), strItems));
    struct SCase {
        const char* pszName;
        std::string strBundle;
        int32_t nFilter;
    } cases[] = {
        {"a bundle naming one game", CashBundle(1, "1", "1", "", R"({"game": "HoldEm"})"), 1 | 4},
        {"a bundle naming no game fits every entry", CashBundle(1, "1", "1", "", R"({"tags": []})"), 1 | 2 | 4 | 8},
        {"a bundle without filters fits every entry", CashBundle(1, "1", "1", ""), 1 | 2 | 4 | 8},
        {"game and variant both hold", CashBundle(1, "1", "1", "", R"({"game": "Omaha", "variant": "vortan"})"), 2 | 4},
        {"the variant differs", CashBundle(1, "1", "1", "", R"({"game": "Omaha", "variant": "trad"})"), 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(CashPage()->GetInternalFilterValueForBundle(ktvpokertest::Json(c.strBundle.c_str())), c.nFilter);
    }
    ktvpokerlib::__SCashGameDBTableRecord__ game;
    game.m_strGame = "Draw";
    // A bundle collects every entry that fits, a game takes only the first. For Draw the
    // unfiltered entry 4 comes before the entry 8 and wins; for Omaha with vortan the entry 2
    // comes before the 4. The order of the filter items therefore decides a game's value.
    EXPECT_EQ(CashPage()->GetInternalFilterValueForCashGame(game), 4) << "the first matching entry with a value";
    game.m_strGame = "Omaha";
    game.m_strVariant = "vortan";
    EXPECT_EQ(CashPage()->GetInternalFilterValueForCashGame(game), 2);
}

} // namespace
