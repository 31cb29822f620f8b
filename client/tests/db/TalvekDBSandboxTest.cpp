// The database behind a live connection to the sandbox: a token from the sandbox's token service, the game service
// pushing balance and notification messages, and the requests the database sends on its own, as the sandbox
// records them.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/tests/support/CSandboxDbTest.h"
#include "framework/animation/CJuggler.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvpokertest::Json;

namespace {

constexpr int BALANCE_UPDATED = 108692;
constexpr int PROFILE_UPDATED = 108695;
constexpr int NOTIFICATIONS_COUNT_UPDATED = 108710;

class TalvekDBSandboxTest : public ktvclienttest::CSandboxDbTest {
protected:
    // The player's token as the sandbox's token service issues it, with a session of this test's own. The token
    // service sends "milestones" as a block; the connection manager takes only a flag for it.
    void SetUp() override { Connect("talvekdb", 90000u); }
    void Push(const char* pszJson, const char* pszFrom = "status") { m_control.PushMessage(m_strJid, pszFrom, pszJson); }
};

TEST_F(TalvekDBSandboxTest, PushedBalanceAndBonusPointsLandInTheTableAndAreAnnounced)
{
    Push(R"({"tags":["notify","balance"],"payLoad":{"balance":{"currency":"EUR","eur":150000,"native":150000,)"
         R"("currencyrate":1.0,"odamount":0}}})");
    Push(R"({"tags":["notify","bonuspoints"],"payLoad":{"balance":120}})");
    auto* pBalance = Table<IKtvPokerDBBalanceTable>();
    ASSERT_NE(pBalance, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return pBalance->GetBonusPoints() == 120; }));
    EXPECT_EQ(pBalance->GetEuros(), 150000);
    EXPECT_EQ(pBalance->GetNative(), 150000);
    EXPECT_EQ(pBalance->GetCurrency(), "EUR");
    EXPECT_EQ(m_spRecorder->WaitFor(BALANCE_UPDATED, 1).size(), 1u);
}

TEST_F(TalvekDBSandboxTest, TicketNotificationAsksForTheCountersWhichLandInTheInbox)
{
    Answer("getnotiscount", R"({"tags":["getnotiscount","ok"],"payLoad":{"notiscount":5,"unreadnotiscount":2}})");
    // A sub-tag of another case is no category: no request for it.
    Push(R"({"tags":["notify","Ticket"],"payLoad":{}})");
    Push(R"({"tags":["notify","ticket"],"payLoad":{}})");
    auto* pInbox = Table<IKtvPokerDBNotificationsListTable>();
    ASSERT_NE(pInbox, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return pInbox->GetUnreadNotificationsCount() == 2; }));
    const auto vecCounts = m_spRecorder->WaitFor(NOTIFICATIONS_COUNT_UPDATED, 1);
    ASSERT_EQ(vecCounts.size(), 1u);
    EXPECT_EQ(vecCounts[0].payload.GetFromMap("totalMessages")->AsInt(), 5);
    EXPECT_EQ(Requests("getnotiscount", 1, 5s).size(), 1u);
}

TEST_F(TalvekDBSandboxTest, AcknowledgementAnswerAsksForTheCountersAgain)
{
    Answer("getnotiscount", R"({"tags":["getnotiscount","ok"],"payLoad":{"notiscount":1,"unreadnotiscount":0}})");
    Push(R"({"tags":["acknotis","ok"],"payLoad":{}})", "notify");
    const auto vecRequests = Requests("getnotiscount", 1, 5s);
    ASSERT_EQ(vecRequests.size(), 1u);
    EXPECT_EQ(vecRequests[0].to, m_state.jids.at("notifyjid"));
    const auto vecCounts = m_spRecorder->WaitFor(NOTIFICATIONS_COUNT_UPDATED, 1);
    ASSERT_EQ(vecCounts.size(), 1u);
    EXPECT_EQ(vecCounts[0].payload.GetFromMap("totalMessages")->AsInt(), 1);
}

TEST_F(TalvekDBSandboxTest, BonusNotificationsAskForTheProfileOnceAfterTheLast)
{
    auto spJuggler = std::make_shared<libzarn::CJuggler>();
    CKtvPokerDBScheduler::SetJuggler(spJuggler);
    Answer("getplayerprofile", R"({"tags":["getplayerprofile","ok"],"payLoad":{"profile":[["ann",501],[["ann",501]],)"
                               R"(0,14,[[1,2],[],[]],[[500,501],[],[],[]],[],[3,1767225600]]}})");
    for (int i = 0; i < 3; ++i)
        Push(R"({"tags":["notify","bonus"],"payLoad":{}})");
    Push(R"({"tags":["notify","bonuspoints"],"payLoad":{"balance":3}})");
    auto* pBalance = Table<IKtvPokerDBBalanceTable>();
    ASSERT_TRUE(WaitUntil([&] { return pBalance->GetBonusPoints() == 3; }));
    ASSERT_TRUE(m_spDb->HasPendingProfileRefresh());
    spJuggler->AdvanceTime(CTalvekDB::PROFILE_REFRESH_DELAY_MS - 1);
    EXPECT_TRUE(Requests("getplayerprofile", 0, 0ms).empty());
    spJuggler->AdvanceTime(1);
    const auto vecRequests = Requests("getplayerprofile", 1, 5s);
    ASSERT_EQ(vecRequests.size(), 1u);
    EXPECT_EQ(vecRequests[0].to, m_state.jids.at("statusjid"));
    auto* pProfile = Table<IKtvPokerDBPlayerProfileTable>();
    ASSERT_TRUE(WaitUntil([&] { return pProfile->GetPlayerNickname() == "ann"; }));
    EXPECT_EQ(pProfile->GetPlayerAvatarId(), 501);
    EXPECT_FALSE(m_spRecorder->WaitFor(PROFILE_UPDATED, 1).empty());
    // Still one: the three notifications made a single request.
    EXPECT_EQ(Requests("getplayerprofile", 2, 300ms).size(), 1u);
}

TEST_F(TalvekDBSandboxTest, DisconnectionResetsThePlayersTables)
{
    Push(R"({"tags":["notify","bonuspoints"],"payLoad":{"balance":44}})");
    auto* pBalance = Table<IKtvPokerDBBalanceTable>();
    ASSERT_TRUE(WaitUntil([&] { return pBalance->GetBonusPoints() == 44; }));
    // The login's own traffic (a presence to each service and the heartbeat) must have reached the server before
    // it hangs up: a stanza arriving at the closed socket resets the connection, the reset discards the stream
    // error, and the client then reconnects instead of ending the session.
    ASSERT_GE(m_control.GameRequests({{"from", m_strJid}, {"kind", "presence"}}, 4, 10s).size(), 4u);
    ASSERT_GE(m_control.GameRequests({{"from", m_strJid}, {"action", "heartbeat"}}, 1, 10s).size(), 1u);
    // Another login of the player takes the stream over: the session ends for good.
    m_control.DropStream(m_strJid, "conflict");
    ASSERT_FALSE(m_spRecorder->WaitFor(ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, 1, 15s).empty());
    EXPECT_TRUE(WaitUntil([&] { return pBalance->GetBonusPoints() == 0; }));
    EXPECT_EQ(m_spDb->GetLoggedInTime(), 0);
}

TEST_F(TalvekDBSandboxTest, PromoGameSenderMessagesReachTheCampaignsWhateverTheirTag)
{
    auto* pCampaigns = Table<IKtvPokerDBPromoGamesContainerTable>();
    ASSERT_NE(pCampaigns, nullptr);
    const auto fnKeys = [&] {
        std::vector<TKtvString<char>> vecKeys;
        pCampaigns->GetAvailableGamesIDsList(vecKeys);
        return vecKeys;
    };
    // The same message from another sender is a notification; from the promo-game sender it names campaigns.
    Push(R"({"tags":["notify","bonuspoints"],"payLoad":{"camp0":{}}})");
    Push(R"({"tags":["notify","bonuspoints"],"payLoad":{"camp2":{}}})", "promogame");
    Push(R"({"tags":["promoInfo"],"payLoad":{"camp1":{"tiers":[[101,102],{"sngs":[9]}],)"
         R"("visibleStartingTime":1735689600,"visibleEndingTime":4102444800,"startingTime":1735689600,)"
         R"("endingTime":4102444000}}})", "promogame");
    Push(R"({"tags":["promogameupdate"],"payLoad":{"camp1":{"tokensAvailable":[4,5]}}})", "promogame");
    Push(R"({"tags":["campaignUpdate"],"payLoad":{"camp1":{"progressStates":[{"paid":[1,2],"flops":[3,10]},)"
         R"({"sngs":[1,5]}],"customData":{"dailyAttempts":[1,3]},"campaignId":"C-1"}}})", "promogame");
    ASSERT_FALSE(
        m_spRecorder->WaitFor(IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED, 1).empty());
    EXPECT_EQ(fnKeys(), (std::vector<TKtvString<char>>{"camp1", "camp2"}));
    std::shared_ptr<IKtvTokensTiersPromoGameTable> spCamp;
    ASSERT_TRUE(pCampaigns->RequestGameDataTable("camp1", spCamp));
    EXPECT_EQ(spCamp->GetCampaignId(), "C-1");
    EXPECT_EQ(spCamp->GetEarnedTokens(0), (std::pair<int, int>{1, 2}));
    EXPECT_EQ(spCamp->GetTierByGameId(9, POKER_TABLE_TYPE_SNG), 1);
}

} // namespace
