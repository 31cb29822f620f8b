// A Dutch player's buy-in in the client run in this process, headless, logged in to the sandbox with a Dutch
// token, driven through the window's pointer: the multiplier page's Play opens the buy-in popup, which waits for the
// player's reality check; the sandbox's figures show in the lobby's Dutch reality check (checked against a reference
// frame), which closes by itself after its few seconds and lets the buy-in go ahead; the next opening checks again,
// and the popup's close button closes it.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbyrealitychecknltest {
namespace {

using namespace std::chrono_literals;
using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::OpenMultiplierPage;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextOn;
using ktvclienttest::promotionswindow::ViewVisible;
using ktvclienttest::promotionswindow::VisibleAt;
namespace ids = talveklobby;

// Player 109: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 108;

const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/lobby/platform/frames";
constexpr const char* POPUP = "realityCheckNlOriginPopup";
constexpr const char* BUY_IN = "zentrixBuyInPopup";

// One jackpot queue of the multiplier format, as the lobby service lists them.
constexpr const char* JACKPOT_QUEUE =
    R"({"tags":["getjpsngs","ok"],"payLoad":{"games":[{"sngId":7631,"playing":0,"queued":0,"rules":{"type":"JPSNG",)"
    R"("tournamentType":"JPSNG","game":"HoldEm","buyIn":200,"minimumPlayers":3,"tname":"Spin Check",)"
    R"("tournamentTags":["zentrix","holdem"],"maxMultiplier":1000}}]}})";

// The player's figures: two of the three session limits with the time left of each, a daily deposit limit, a
// balance limit and an hour played less a second.
constexpr const char* FIGURES =
    R"({"status":"ok","limits":{"session":{"daily":{"limit":7200,"remaining":1800},)"
    R"("weekly":{"limit":36000,"remaining":27000}},"deposit":{"daily":{"amount":50000}},)"
    R"("balance":{"amount":100000}},"rcinfo":{"duration":3599}})";

bool Enabled(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    const bool bEnabled = spObject && spObject->GetEnabled();
    pStage->Unlock();
    return bEnabled;
}

// Clicks the multiplier page's Play until the buy-in popup shows.
bool OpenBuyIn(const ClientRun::SClient& client)
{
    libzarn::IStage* pModal = client.pModalStage;
    return ClientRun::WaitUntil([&] {
        if (ShownOnStage(pModal, BUY_IN))
            return true;
        const ClientRun::FnFind fnPlay = ClientRun::ById("lobbyZentrixPlaySubPageButtonPlay");
        return ClientRun::ClickOn(client.pNative, client.pMainStage, fnPlay) &&
               ClientRun::WaitUntil([&] { return ShownOnStage(pModal, BUY_IN); }, 5s);
    });
}

class LobbyRealityCheckNlSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_run.Client().SetTicketSuffix("-NL");
        // Only this run's requests count: under a repeat the sandbox still holds the earlier runs' checks.
        const auto vecEarlier = m_run.Control().HttpRequests({});
        m_nAfter = vecEarlier.empty() ? 0 : vecEarlier.back().seq;
        m_run.Control().Call("POST", "/_sandbox/realitycheck/seed",
                             "{\"playerid\":" + ktvsandbox::CSandboxControl::Quote(Player().username) +
                                 ",\"answer\":" + FIGURES + "}");
    }
    void TearDown() override
    {
        m_run.Control().Call("POST", "/_sandbox/realitycheck/seed",
                             "{\"playerid\":" + ktvsandbox::CSandboxControl::Quote(Player().username) + "}");
    }
    const ktvsandbox::SSandboxUser& Player() { return m_run.Client().State().users.at(USER_INDEX); }
    // The player's reality-check requests the sandbox received, at least nAtLeast of them.
    std::vector<ktvsandbox::SSandboxHttpRecord> Checks(size_t nAtLeast)
    {
        std::vector<ktvsandbox::SSandboxHttpRecord> vecMine;
        for (const auto& record : m_run.Control().HttpRequests(
                 {{"method", "POST"}, {"path", "/poker/token/getrcinfo"}, {"after", std::to_string(m_nAfter)}},
                 nAtLeast, 30s))
            if (record.body.find("\"playerid\":" + ktvsandbox::CSandboxControl::Quote(Player().username)) !=
                std::string::npos)
                vecMine.push_back(record);
        return vecMine;
    }

    CPromotionsWindowRun m_run{USER_INDEX, "lobby-reality-check-nl"};
    long m_nAfter = 0;
};

TEST_F(LobbyRealityCheckNlSandbox, ABuyInWaitsForTheDutchRealityCheckWhichShowsTheFiguresAndClosesByItselfOrByItsButton)
{
    const int nResult = m_run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pModal = client.pModalStage;
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        m_run.Push("status", JACKPOT_QUEUE);
        ASSERT_TRUE(OpenMultiplierPage(client)) << "the multiplier page" << m_run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return !TextOn(client.pMainStage, "lobbyZentrixPlaySubPageBuyInValueText").empty(); }))
            << "a queue is listed";
        EXPECT_TRUE(Checks(0).empty()) << "no check before a buy-in";

        // Play: the buy-in popup asks for the player's check and waits for it; the figures show in the Dutch popup.
        ASSERT_TRUE(OpenBuyIn(client)) << "Play opens the multiplier buy-in popup" << m_run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ViewVisible(*spLobby, ids::REALITY_CHECK_NL_POPUP); }))
            << "the sandbox's figures show in the Dutch reality check" << m_run.LogTail();
        const auto fnShown = [&] { return ViewVisible(*spLobby, ids::REALITY_CHECK_NL_POPUP); };
        EXPECT_FALSE(Enabled(pModal, std::string(BUY_IN) + "ButtonPlay")) << "the buy-in waits while it shows";
        const std::string strPopup = POPUP;
        EXPECT_EQ(TextOn(pModal, strPopup + "TextDailySessionLimit"), "2.0h");
        EXPECT_EQ(TextOn(pModal, strPopup + "TextWeeklySessionLimit"), "10.0h");
        EXPECT_FALSE(VisibleAt(pModal, strPopup + "ContainerMonthlySessionLimit", {})) << "no monthly limit is set";
        EXPECT_EQ(TextOn(pModal, strPopup + "TextCurrentSession"), "You have been playing for 59 minutes.");
        // Hundredths of the player's currency, in the operator's own format.
        EXPECT_EQ(TextOn(pModal, strPopup + "TextDailyDepositLimit"), "$500");
        EXPECT_FALSE(VisibleAt(pModal, strPopup + "ContainerWeeklyDepositLimit", {})) << "no weekly deposit limit";
        EXPECT_EQ(TextOn(pModal, strPopup + "TextBalanceLimit"), "$1,000");
        // The panel's title, time played and session rings (the popup stays a few seconds only).
        const libzarn::TRect<int> daily =
            ClientRun::BoundsOf(pModal, ClientRun::ById(strPopup + "ContainerDailySessionLimit"));
        ASSERT_FALSE(ClientRun::IsEmpty(daily)) << "the daily ring is laid out";
        const libzarn::TRect<int> region{daily.left - 40, daily.top - 92, daily.left + 480, daily.bottom};
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-reality-check-nl", region, fnShown),
                  "");

        // It closes by itself, and the buy-in may go ahead.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !fnShown(); })) << "it closes after its few seconds";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return Enabled(pModal, std::string(BUY_IN) + "ButtonPlay"); }))
            << "the checked buy-in goes ahead";
        const auto vecFirst = Checks(1);
        ASSERT_EQ(vecFirst.size(), 1u) << "one check for the opening";
        EXPECT_NE(vecFirst[0].body.find("\"ketratoken\":" + ktvsandbox::CSandboxControl::Quote(Player().password)),
                  std::string::npos)
            << "the check carries the player's token: " << vecFirst[0].body;

        // Closed and opened again, the buy-in checks again; the popup's close button closes it.
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pModal, ClientRun::ById(std::string(BUY_IN) + "ButtonClose")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pModal, BUY_IN); })) << "the buy-in closes";
        ASSERT_TRUE(OpenBuyIn(client)) << "Play opens it again";
        ASSERT_TRUE(ClientRun::WaitUntil(fnShown)) << "the next opening is checked again";
        // (The three seconds' auto-close ends in the same state: the button's own effect is the popup's unit test's.)
        const ClientRun::FnFind fnClose = ClientRun::ById(strPopup + "ButtonClose");
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pModal, fnClose));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !fnShown(); })) << "its close button closes it";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return Enabled(pModal, std::string(BUY_IN) + "ButtonPlay"); }))
            << "the checked buy-in goes ahead";
        EXPECT_EQ(Checks(2).size(), 2u) << "one check for each opening";
    });
    EXPECT_EQ(0, nResult) << m_run.LogTail();
}

} // namespace
} // namespace lobbyrealitychecknltest
