// The database owner and the promo-game campaigns: messages of the promo-game sender and the campaign messages of
// any sender reach the container under their first tag, a running mini-game's token change is taken from the
// framework message, and a disconnection drops every campaign while one lent to a page stays readable.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/tests/support/CTalvekDBSuite.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using namespace ktvpokerlib;
using ktvpokertest::Json;
using TKeys = std::vector<TKtvString<char>>;

namespace {

constexpr int64_t NOW = 1'800'000'000;

class TalvekDBPromoGamesTest : public ktvclienttest::CTalvekDBSuite {
protected:
    void SetUp() override
    {
        CDateTimeUtil::SetFixedTime(NOW);
        CTalvekDBSuite::SetUp();
        m_pContainer = QueryAppDBTable<IKtvPokerDBPromoGamesContainerTable>(*m_spDb);
        m_witness.Collect();
    }
    void TearDown() override
    {
        CTalvekDBSuite::TearDown();
        CDateTimeUtil::SetFixedTime(0);
    }
    TKeys Keys()
    {
        TKeys keys;
        m_pContainer->GetAvailableGamesIDsList(keys);
        return keys;
    }
    // How many list updates were announced since the last look.
    size_t Announced()
    {
        const std::vector<int> vecIds = CTalvekDBSuite::Announced();
        return static_cast<size_t>(std::count(vecIds.begin(), vecIds.end(),
                                              IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED));
    }

    IKtvPokerDBPromoGamesContainerTable* m_pContainer = nullptr;
};

TEST_F(TalvekDBPromoGamesTest, CampaignMessagesReachTheContainer)
{
    ASSERT_NE(m_pContainer, nullptr);
    Route(R"({"tags":["promoInfo"],"payLoad":{"camp1":{"tiers":[[101,102],{"sngs":[9]}],
        "visibleStartingTime":1799990000,"visibleEndingTime":1800090000,"startingTime":1799990000,
        "endingTime":1800080000}}})", true);
    EXPECT_EQ(Keys(), TKeys{"camp1"});
    Route(R"({"tags":["promogameupdate","x"],"payLoad":{"camp1":{"tokensAvailable":[4,5]}}})", false);
    Route(R"({"tags":["campaignUpdate"],"payLoad":{"camp1":{"progressStates":[{"paid":[1,2],"flops":[3,10]},
        {"sngs":[1,5]}],"customData":{"dailyAttempts":[1,3]},"campaignId":"C-1"}}})", false);
    EXPECT_EQ(Announced(), 1u);
    std::shared_ptr<IKtvTokensTiersPromoGameTable> spCamp;
    ASSERT_TRUE(m_pContainer->RequestGameDataTable("camp1", spCamp));
    EXPECT_EQ(spCamp->GetCampaignId(), "C-1");
    EXPECT_EQ(spCamp->GetAvailableTokensByTier(1), 5);
    EXPECT_EQ(spCamp->GetTierByGameId(9, POKER_TABLE_TYPE_SNG), 1);

    // The promo-game sender's messages go to the container whatever their tag; its own kinds change nothing.
    Route(R"({"tags":["notify","balance"],"payLoad":{"camp2":{}}})", true);
    EXPECT_EQ(Keys(), (TKeys{"camp1", "camp2"}));
    EXPECT_EQ(Announced(), 0u);

    m_spDb->OnMessage(nullptr, IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAME_TOKENS_CHANGED,
                      Json(R"({"gameId":"camp1","data":{"tokensAvailable":[0,2]}})"));
    EXPECT_EQ(Announced(), 1u);
    EXPECT_EQ(spCamp->GetAvailableTokensByTier(1), 2);

    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, {});
    TKeys keys;
    EXPECT_FALSE(m_pContainer->GetAvailableGamesIDsList(keys));
    EXPECT_EQ(spCamp->GetAvailableTokensByTier(1), 0) << "a campaign lent before the logout is emptied, not freed";
    EXPECT_EQ(Announced(), 0u);
}

} // namespace
