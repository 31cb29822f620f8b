// The cash-games rows from the real cash-games, tickets and games-exclusion tables fed the server's arrays: the
// filter forms, which games a refresh keeps, their player counts and badges, and the badge set-up.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesListDataProvider.h"
#include "client/tests/lobby/gamesSelector/support/CGamesSelectorTestDatabase.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/base/IDataObserver.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

using Provider = CLobbyGamesSelectorCashGamesListDataProvider;
constexpr int64_t NOW = 1767225600; // 2026-01-01 00:00:00 UTC
constexpr long long FAR = 4102444800LL;

// One server entry: id, name, variant, game, type, blinds, buy-ins, extra value and text, flags.
std::string Game(int nId, const char* pszName, int nFlags = 0, const char* pszVariant = "trad",
                 const char* pszGame = "HoldEm", const char* pszType = "NL", int nMinBuyIn = 100)
{
    // The blinds and the top buy-in are worked out from the arguments, not from the name:
    // Game(102, "Hold'em 2/4", 2) gives [102,"Hold'em
    // 2/4","trad","HoldEm","NL",102,204,100,500,7,"x",2]. Blinds therefore rise with the id. The
    // texts are pasted in unescaped, so a double quote or backslash in one would break the JSON.
    return "[" + std::to_string(nId) + ",\"" + pszName + "\",\"" + pszVariant + "\",\"" + pszGame + "\",\"" +
           pszType + "\"," + std::to_string(nId) + "," + std::to_string(nId * 2) + "," + std::to_string(nMinBuyIn) +
           "," + std::to_string(nMinBuyIn * 5) + ",7,\"x\"," + std::to_string(nFlags) + "]";
}

// Counts the change notices alone and drops invalidations, so a test can tell a filter call that
// refreshed the list from one that only stored its values.
class CountingObserver : public libzarn::IDataObserver {
public:
    void OnChanged() override { ++nChanged; }
    void OnInvalidated() override {}
    int nChanged = 0;
};

// Feeds one set of six games to the real tables and puts fakes behind the promotions service. The
// tests then change the fakes or the tables and build providers with Make(), which can be done
// several times in one test. The fakes outlive each provider, so whatever a case sets in them
// stays until it is set again.
class CashGamesListDataProviderTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // With the clock pinned, results that depend on the current time are the same on every
        // run; TearDown gives 0 to end this.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        // Answers for the promotions helper alone and returns false for any other interface. The
        // lambda captures the fixture, so it has to be removed before the fixture is destroyed.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_promotions);
            return true;
        });
        // The provider reaches the two promotions through these pointers, so a test can take one
        // away by setting its pointer to null.
        m_promotions.pDaily = &m_daily;
        m_promotions.pBingo = &m_bingo;
        // Under the plain hold'em NL filter, 101 and 104 are listed, 102 (flag 2) joins them only
        // while it is a daily special of today, and 103 (flag 1) stays out. 105 differs by game
        // and 106 by variant, so each needs a filter of its own.
        Feed({Game(101, "Hold'em 1/2"), Game(102, "Hold'em 2/4", 2), Game(103, "Closed", 1),
              Game(104, "Hold'em 5/10", 8), Game(105, "Omaha", 0, "trad", "Omaha"),
              Game(106, "Deep", 0, "vortan")});
        // The first two numbers after the id are the counters that make up the players text: 3 + 4
        // gives "7" for 101. For 104 both are the largest signed 32-bit value, so the sum,
        // 4294967294, only comes out right in a wider or unsigned type.
        m_db.Tables().m_cashGames.UpdatePool(Json(R"([[101, 3, 4, 0, 0], [104, 2147483647, 2147483647, 0, 0]])"));
    }
    void TearDown() override
    {
        // Clears the query that holds a pointer to this fixture, so that no later lookup calls
        // into a destroyed object.
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // Sends the games as one complete list: a game left out of a later call is gone from the
    // table, which the test without the cash-games table relies on at its end.
    void Feed(const std::vector<std::string>& vecGames)
    {
        std::string strText = R"({"cashgames":[)";
        for (size_t i = 0; i < vecGames.size(); ++i)
            strText += (i ? "," : "") + vecGames[i];
        m_db.Tables().m_cashGames.Update(Json((strText + "]}").c_str()));
    }
    std::shared_ptr<Provider> Make(const char* pszConfig = "{}")
    {
        // The definitions live in a member because Initialize receives their address. Both names
        // start with the "defCashList" passed there, and the item has three images, which is
        // enough for the positions 0 to 2. A second call overwrites the same object, even while an
        // earlier provider is still in use.
        m_definitions = CViewHarnessModule::Definitions(std::string(R"({"defCashListDataProviderConfig": )") +
                                                        pszConfig + R"(, "defCashListDataProviderItemLandscape":
            {"type": "group", "children": [{"type": "image"}, {"type": "image"}, {"type": "image"}]}})");
        auto spProvider = std::make_shared<Provider>();
        EXPECT_TRUE(spProvider->Initialize(&m_definitions, "defCashList"));
        return spProvider;
    }
    static std::vector<int> Ids(Provider& provider)
    {
        std::vector<int> vec;
        for (int n = 0; n < provider.GetCount(); ++n)
            vec.push_back(provider.GetItemId(n));
        return vec;
    }
    // Turns the showAuxImage0 to showAuxImage3 values of a row into four characters: the image's
    // digit when it is on, a dash when the value is false or absent. Images 0 and 1 on, for
    // example, read "01--".
    static std::string Badges(Provider& provider, int nPosition)
    {
        // The item is held in a local so that the pointers GetFromMap returns into it stay valid
        // while they are read.
        const CKtvVariant item = provider.GetItem(nPosition);
        std::string str;
        for (int n = 0; n < 4; ++n) {
            const CKtvVariant* p = item.GetFromMap(("showAuxImage" + std::to_string(n)).c_str());
            str += p && p->AsBool() ? std::to_string(n) : "-";
        }
        return str;
    }

    ktvclienttest::CGamesSelectorTestDatabase m_db;
    ktvpokertest::CFakeDailySpecialsItem m_daily;
    ktvpokertest::CFakeBingoItem m_bingo;
    ktvpokertest::CFakePromotionsHelper m_promotions;
    CKtvObject m_definitions;
};

// Runs the filter against flags, variant, daily specials and exclusions. The required flags match
// on any shared bit: 10 is 8 + 2, so 102 with 2 and 104 with 8 both pass while 101 with 0 does
// not. Adding noFlags 8 then removes 104, although it meets the required flags.
TEST_F(CashGamesListDataProviderTest, ARefreshKeepsTheGamesOfTheFilterThatAreOnOfferToday)
{
    const struct {
        const char* pszName;
        const char* pszFilter;
        bool bDailyToday;
        bool bDailyItem;
        const char* pszExclusions; // rules of "DK", nullptr for none
        std::vector<int> ids;
    } cases[] = {
        {"trad hold'em: the daily special off its day", R"({"game": "HoldEm", "type": "NL"})", false, true, nullptr,
         {101, 104}},
        {"the daily special on its day", R"({"game": "HoldEm", "type": "NL"})", true, true, nullptr, {101, 102, 104}},
        {"no daily-specials promotion", R"({"game": "HoldEm", "type": "NL"})", true, false, nullptr, {101, 104}},
        {"required flags", R"({"game": "HoldEm", "type": "NL", "flags": 10})", true, true, nullptr, {102, 104}},
        {"excluded flags win over required ones", R"({"game": "HoldEm", "type": "NL", "flags": 10, "noFlags": 8})",
         true, true, nullptr, {102}},
        {"another variant", R"({"game": "HoldEm", "type": "NL", "variant": "vortan"})", false, true, nullptr,
         {106}},
        {"the jurisdiction excludes a game", R"({"game": "HoldEm", "type": "NL"})", false, true,
         R"({"DK": {"0": {"ids": [104]}}})", {101}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The fakes and the exclusion table outlast a case, so each one sets them afresh; a case
        // without rules sends an empty map to replace those of the case before.
        m_daily.mapTodayGames.clear();
        if (c.bDailyToday)
            m_daily.AddTodayGame(ktvpokerlib::POKER_TABLE_TYPE_CASH, 102);
        m_promotions.pDaily = c.bDailyItem ? &m_daily : nullptr;
        const CKtvVariant rules = Json(c.pszExclusions ? c.pszExclusions : "{}");
        m_db.Tables().m_exclusion.UpdateExclusionsData(&rules);
        m_db.Tables().m_exclusion.SetCurrentJurisdiction("DK");
        std::shared_ptr<Provider> spProvider = Make(R"({"dailySpecialsPromo": {"auxImagePosition": 1}})");
        // The provider is new in each case, so the filter is a change and the call returns true.
        EXPECT_TRUE(spProvider->SetCashGamesFilter(Json(c.pszFilter), true));
        EXPECT_EQ(Ids(*spProvider), c.ids);
    }
}

TEST_F(CashGamesListDataProviderTest, RecordsCarryNamePlayersAndBadges)
{
    // Without this, 102 would be missing from the list and the row positions used below would
    // shift.
    m_daily.AddTodayGame(ktvpokerlib::POKER_TABLE_TYPE_CASH, 102);
    m_bingo.m_vecEligibleCash = {104};
    m_db.Tables().m_tickets.Update(Json((R"({"cgtickets":[[1,"T1",50,150,)" + std::to_string(FAR) +
                                         R"(,100,1,10,{},"active",1735689600,3]]})")
                                            .c_str()),
                                   false);
    std::shared_ptr<Provider> spProvider =
        Make(R"({"dailySpecialsPromo": {"auxImagePosition": 3}, "bingoPromoAuxImagePosition": 2})");
    spProvider->SetCashGamesFilter(Json(R"({"game": "HoldEm", "type": "NL"})"), true);
    // Fatal on purpose: the rows are read by position from here on, and 0, 1 and 2 must be 101,
    // 102 and 104.
    ASSERT_EQ(Ids(*spProvider), (std::vector<int>{101, 102, 104}));
    const CKtvVariant first = spProvider->GetItem(0);
    EXPECT_EQ(std::string(first.GetFromMap("gameName")->AsString().c_str()), "Hold'em 1/2");
    EXPECT_EQ(std::string(first.GetFromMap("players")->AsString().c_str()), "7");
    EXPECT_EQ(std::string(spProvider->GetItem(2).GetFromMap("players")->AsString().c_str()), "4294967294")
        << "the two counters summed without overflow";
    // Tickets of buy-in 50 to 150 cover every game of buy-in 100; the daily-special mark is image 1 whatever
    // the configured position; bingo at its configured image.
    EXPECT_EQ(Badges(*spProvider, 0), "0---");
    EXPECT_EQ(Badges(*spProvider, 1), "01--");
    EXPECT_EQ(Badges(*spProvider, 2), "0-2-");
    // A refresh after a pool push shows the new count; the other rows stay as they were.
    m_db.Tables().m_cashGames.UpdatePool(Json(R"([[101, 10, 1, 0, 0]])"));
    m_bingo.m_vecEligibleCash = {};
    // The pushed counters and the emptied bingo list are picked up by this call, which rebuilds
    // the rows: 10 + 1 gives "11" for 101.
    spProvider->NotifyObserversOnChanged();
    EXPECT_EQ(std::string(spProvider->GetItem(0).GetFromMap("players")->AsString().c_str()), "11");
    EXPECT_EQ(Badges(*spProvider, 1), "01--");
    EXPECT_EQ(Badges(*spProvider, 2), "0---") << "the bingo badge went with the game's eligibility";
    // Without the promotions, no badge numbers are read.
    m_promotions.pDaily = nullptr;
    m_promotions.pBingo = nullptr;
    std::shared_ptr<Provider> spPlain =
        Make(R"({"dailySpecialsPromo": {"auxImagePosition": 3}, "bingoPromoAuxImagePosition": 2})");
    spPlain->SetCashGamesFilter(Json(R"({"game": "HoldEm", "type": "NL"})"), true);
    // With no daily-specials item, 102 drops out, so position 1 is now 104. It keeps only its
    // ticket badge.
    EXPECT_EQ(Ids(*spPlain), (std::vector<int>{101, 104}));
    EXPECT_EQ(Badges(*spPlain, 1), "0---");
}

TEST_F(CashGamesListDataProviderTest, TheFilterFormsReportChangesAndRefreshOnlyWhenTold)
{
    std::shared_ptr<Provider> spProvider = Make();
    auto spObserver = std::make_shared<CountingObserver>();
    spProvider->RegisterDataSetObserver(spObserver);
    // The call returns true because the values changed, even though notify is false and the list
    // stays empty: storing a filter and refreshing from it are separate steps.
    EXPECT_TRUE(spProvider->SetCashGamesFilter(Json(R"({"game": "HoldEm", "type": "NL", "variant": "vortan",
        "flags": 1, "noFlags": 8})"), false));
    EXPECT_EQ(spObserver->nChanged, 0) << "no refresh without notify";
    EXPECT_EQ(spProvider->GetCount(), 0);
    // Repeats the stored values without game and type. Nothing differs, so the result is false,
    // and notify has no effect either, as the count of 1 further down confirms.
    EXPECT_FALSE(spProvider->SetCashGamesFilter(Json(R"({"variant": "vortan", "flags": 1, "noFlags": 8})"), true))
        << "game and type kept when absent";
    EXPECT_EQ(std::string(spProvider->GetGameFilter().c_str()), "HoldEm");
    // Absent keys are not all treated alike: game and type keep their last values, while the
    // variant returns to "trad" and both flag masks to 0.
    EXPECT_TRUE(spProvider->SetCashGamesFilter(Json(R"({"game": "HoldEm", "type": "NL"})"), true));
    EXPECT_EQ(std::string(spProvider->GetVariantFilter().c_str()), "trad") << "back to trad when absent";
    EXPECT_EQ(spProvider->GetRequiredFlags(), 0u);
    EXPECT_EQ(spProvider->GetExcludedFlags(), 0u);
    EXPECT_EQ(spObserver->nChanged, 1);
    EXPECT_EQ(Ids(*spProvider), (std::vector<int>{101, 104}));
    // The form with separate arguments follows the same rule: an equal filter returns false and
    // sends no notice, so only the Omaha call raises the count to 2.
    EXPECT_FALSE(spProvider->SetCashGamesFilter("HoldEm", "NL", "trad", true));
    EXPECT_TRUE(spProvider->SetCashGamesFilter("Omaha", "NL", "trad", true));
    EXPECT_EQ(Ids(*spProvider), (std::vector<int>{105}));
    EXPECT_EQ(spObserver->nChanged, 2);
}

TEST_F(CashGamesListDataProviderTest, WithoutTheCashGamesTableTheListKeepsItsContentAndTellsNobody)
{
    std::shared_ptr<Provider> spProvider = Make();
    spProvider->SetCashGamesFilter(Json(R"({"game": "HoldEm", "type": "NL"})"), true);
    ASSERT_EQ(spProvider->GetCount(), 2);
    // Switched off after the first provider was made and before the second, so only the second has
    // to do without the table.
    m_db.Tables().bCashGames = false;
    std::shared_ptr<Provider> spWithout = Make();
    auto spObserver = std::make_shared<CountingObserver>();
    spWithout->RegisterDataSetObserver(spObserver);
    spWithout->SetCashGamesFilter(Json(R"({"game": "HoldEm", "type": "NL"})"), true);
    EXPECT_EQ(spWithout->GetCount(), 0);
    EXPECT_EQ(spObserver->nChanged, 0);
    // A new list replaces the old one as a whole.
    Feed({Game(101, "Hold'em 1/2")});
    // The first provider still refreshes with the switch off and goes from 101 and 104 to 101
    // alone, so it goes on using the table it already had.
    spProvider->NotifyObserversOnChanged();
    EXPECT_EQ(Ids(*spProvider), (std::vector<int>{101}));
}

TEST_F(CashGamesListDataProviderTest, TheDailySpecialsBadgeShowsTodaysTextureAndBingoItsBadge)
{
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    ASSERT_TRUE(pCreator);
    std::shared_ptr<Provider> spProvider = Make(R"({"dailySpecialsPromo": {"auxImagePosition": 1,
        "texturesPromoGameHighlight": {"7": "promo/dailyHighlight7"}}, "bingoPromoAuxImagePosition": 2})");
    // Event 7 has a texture in the configuration and event 8 has none, so image 1 appears only for
    // 7. Image 2 is the bingo position and appears whatever the event; image 0 belongs to neither
    // promotion and is left as it was.
    const struct {
        int nAux;
        int nEvent;
        bool bVisible;
    } cases[] = {{1, 7, true}, {1, 8, false}, {2, 8, true}, {0, 7, false}};
    for (const auto& c : cases) {
        // The trace number joins both inputs: image 1 with event 7 reads 107.
        SCOPED_TRACE(c.nAux * 100 + c.nEvent);
        m_daily.nActiveEventId = c.nEvent;
        std::shared_ptr<libzarn::IDisplayObject> spImage = pCreator->CreateDisplayObjectFromDefWithChildren(
            Json(R"({"type": "image"})"));
        ASSERT_TRUE(spImage);
        // Each case starts with a new, hidden image, so a visible one can only be the work of the
        // call below.
        spImage->SetVisible(false);
        spProvider->SetupActivatedAuxImageProperties(c.nAux, spImage.get());
        EXPECT_EQ(spImage->GetVisible(), c.bVisible);
    }
    // A null image must be accepted without a crash; there is no result to check.
    spProvider->SetupActivatedAuxImageProperties(1, nullptr);
}

} // namespace
