// The multiplier format's launch promotion and boost pages in the client run in this process, headless, logged in
// to the sandbox while both run: the jackpot queues and the launch promotion's time-based round pushed by the
// service fill their tables, the promotions window shows the launch promotion's tab first with the round's
// countdown, and the boost's tab shows an item per tier with the tier's prize text and the promotion's end (both
// panels compared with committed reference frames); a normal round lists its games per buy-in (active, completed,
// pending), a mystery round its candidate games.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbylaunchpromopagestest {

using namespace std::chrono_literals;

using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::ChildText;
using ktvclienttest::promotionswindow::Digits;
using ktvclienttest::promotionswindow::OpenTab;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::PanelAbove;
using ktvclienttest::promotionswindow::REFERENCE_DIR;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextOn;
using ktvclienttest::promotionswindow::VisibleAt;

// Player 69: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 68;

// One jackpot queue of the multiplier format, as the lobby service lists them.
constexpr const char* JACKPOT_QUEUES =
    R"({"tags":["getjpsngs","ok"],"payLoad":{"games":[{"sngId":7601,"playing":0,"queued":0,"rules":{"type":"JPSNG",)"
    R"("tournamentType":"JPSNG","game":"HoldEm","buyIn":200,"minimumPlayers":3,"tname":"Spin Launch",)"
    R"("tournamentTags":["zentrix"],"maxMultiplier":0}}]}})";

// Three jackpot queues of the multiplier format: one of buy-in 2 and two of buy-in 5.
constexpr const char* THREE_JACKPOT_QUEUES =
    R"({"tags":["getjpsngs","ok"],"payLoad":{"games":[)"
    R"({"sngId":7611,"playing":0,"queued":0,"rules":{"type":"JPSNG","tournamentType":"JPSNG","game":"HoldEm",)"
    R"("buyIn":200,"minimumPlayers":3,"tname":"Spin Two","tournamentTags":["zentrix"],"maxMultiplier":1000}},)"
    R"({"sngId":7612,"playing":0,"queued":0,"rules":{"type":"JPSNG","tournamentType":"JPSNG","game":"HoldEm",)"
    R"("buyIn":500,"minimumPlayers":3,"tname":"Spin Five","tournamentTags":["zentrix"],"maxMultiplier":1000}},)"
    R"({"sngId":7613,"playing":0,"queued":0,"rules":{"type":"JPSNG","tournamentType":"JPSNG","game":"HoldEm",)"
    R"("buyIn":500,"minimumPlayers":3,"tname":"Spin Five B","tournamentTags":["zentrix"],"maxMultiplier":1000}}]}})";

// Players 98 and 99: no other suite logs in with them (client/tests/support/README.md).
constexpr size_t NORMAL_USER_INDEX = 97;
constexpr size_t MYSTERY_USER_INDEX = 98;

// A normal round: the buy-in 2 game's jackpot is on (two of its eight games played), one buy-in 5 game's jackpot
// has fallen and the other's waits.
constexpr const char* NORMAL_ROUND =
    R"({"tags":["zentrixpromo"],"payLoad":{"phases":[)"
    R"({"sngId":7611,"active":true,"guaranteedMultiplier":10,"tournamentsPlayed":2,"maxRounds":8},)"
    R"({"sngId":7612,"hitTime":1700000100,"hitTournamentId":88,"guaranteedMultiplier":20},)"
    R"({"sngId":7613,"guaranteedMultiplier":20}]}})";

// Runs the client as the player with the launch promotion and its boost on, pushes the three queues and the
// round, and opens the launch promotion's tab.
template <typename FnRead>
void ShowLaunchRound(size_t nUserIndex, const std::string& strName, const char* pszRound, const FnRead& fnRead,
                     const std::function<void(const ClientRun::SClient&)>& fnFrame = {})
{
    CPromotionsWindowRun run(nUserIndex, strName, "J");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        run.Push("status", THREE_JACKPOT_QUEUES);
        run.Push("status", pszRound);
        OpenWindow(client);
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 2, 0, "zentrixPromoView")) << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(client.pMainStage, "zentrixPromoViewItem0"); }))
            << "the round's list" << run.LogTail();
        fnRead(client.pMainStage);
        if (fnFrame)
            fnFrame(client);
    });
    EXPECT_EQ(0, nResult);
}

// The launch promotion's running time-based round on that queue, ending in two and a half hours.
std::string LaunchRound(int64_t nNow)
{
    return R"({"tags":["zentrixpromo"],"payLoad":{"phases":[{"sngId":7601,"active":true,"guaranteedMultiplier":10,)"
           R"("startingTime":)" + std::to_string(nNow - 600) + R"(,"endingTime":)" +
           std::to_string(nNow + 2 * 3600 + 30 * 60 + 7) + "}]}}";
}

TEST(LobbyLaunchPromoPagesSandbox, TheLaunchRoundCountsDownOnItsPageAndTheBoostShowsItsTiers)
{
    CPromotionsWindowRun run(USER_INDEX, "lobby-launch-promo-pages", "J");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        run.Push("status", JACKPOT_QUEUES);
        run.Push("status", LaunchRound(static_cast<int64_t>(std::time(nullptr))));

        OpenWindow(client);
        // Both promotions run, the launch promotion first; its tab shows the time-based page.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 2, 0, "zentrixPromoView")) << run.LogTail();
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "Jackpot launch");
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "zentrixPromoViewTimeBasedContainer"); }))
            << "the time-based round's countdown" << run.LogTail();
        EXPECT_FALSE(ShownOnStage(pMain, "zentrixPromoViewItem0")) << "no list of games in a time-based round";
        // About two and a half hours left: 02:30:0x, or 02:29:xx on a slow run.
        const std::string strDigits = Digits(pMain, "zentrixPromoViewTimeBasedDigit");
        EXPECT_TRUE(strDigits.rfind("0230", 0) == 0 || strDigits.rfind("0229", 0) == 0) << strDigits;
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return Digits(pMain, "zentrixPromoViewTimeBasedDigit") != strDigits; }))
            << "the countdown ticks";
        // The panel down to the countdown's cells and left of its minutes, which move on in a slow run.
        const libzarn::TRect<int> minutes =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("zentrixPromoViewTimeBasedDigit2"));
        ASSERT_FALSE(ClientRun::IsEmpty(minutes));
        libzarn::TRect<int> region = PanelAbove(client, [](libzarn::IStage*) { return ClientRun::Object(); });
        region.right = std::min(region.right, minutes.left);
        region.bottom = std::min(region.bottom, minutes.bottom);
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-launch-promo-time-based", region), "");

        // The boost's tab: an item per configured tier with its prize text, and the promotion's last day.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 2, 1, "zentBoostPromoView"));
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "Boost");
        for (int nTier = 1; nTier <= 3; ++nTier)
            EXPECT_TRUE(ShownOnStage(pMain, "zentBoostPromoViewItem" + std::to_string(nTier))) << nTier;
        EXPECT_FALSE(ShownOnStage(pMain, "zentBoostPromoViewItem4")) << "no fourth tier is configured";
        EXPECT_EQ(ChildText(pMain, "zentBoostPromoViewItem2", 3), "A boost of 25% on this game's prize pool");
        EXPECT_EQ(TextOn(pMain, "zentBoostPromoViewTextExpiredValue").find("2100-01-01") != std::string::npos, true)
            << TextOn(pMain, "zentBoostPromoViewTextExpiredValue");
        EXPECT_FALSE(ShownOnStage(pMain, "zentrixPromoView")) << "the launch page gave way";
        // The panel down to the end's line, whose hour follows the zone.
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-boost-tiers",
                                            PanelAbove(client, ClientRun::ById("zentBoostPromoViewTextExpiredValue"))),
                  "");
    });
    EXPECT_EQ(0, nResult);
}

// The normal round's rows go by buy-in, the completed game alone in its row.
TEST(LobbyLaunchPromoPagesSandbox, ANormalRoundListsItsGamesByBuyInActiveCompletedAndPending)
{
    ShowLaunchRound(NORMAL_USER_INDEX, "lobby-launch-promo-normal", NORMAL_ROUND, [](libzarn::IStage* pMain) {
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "zentrixPromoViewItem2"); }));
        const std::string strActive = ChildText(pMain, "zentrixPromoViewItem0", 2);
        EXPECT_EQ(strActive.rfind("Jackpot ", 0), 0u) << strActive;
        EXPECT_NE(strActive.find(" now: 6 games left at "), std::string::npos) << strActive;
        EXPECT_EQ(ChildText(pMain, "zentrixPromoViewItem0", 3), "1") << "rounds left";
        const std::string strCompleted = ChildText(pMain, "zentrixPromoViewItem1", 2);
        EXPECT_EQ(strCompleted.rfind("Jackpots won: 1, up to ", 0), 0u) << strCompleted;
        EXPECT_FALSE(VisibleAt(pMain, "zentrixPromoViewItem1", {3})) << "a completed row shows no rounds";
        EXPECT_TRUE(VisibleAt(pMain, "zentrixPromoViewItem2", {3})) << "a pending row shows its rounds";
        const std::string strPending = ChildText(pMain, "zentrixPromoViewItem2", 2);
        EXPECT_EQ(strPending.rfind("Next jackpot ", 0), 0u) << strPending;
        EXPECT_FALSE(ShownOnStage(pMain, "zentrixPromoViewItem3")) << "three games, three rows";
        EXPECT_FALSE(ShownOnStage(pMain, "zentrixPromoViewMysteryJPInfoContainer"));
    }, [](const ClientRun::SClient& client) {
        // The three rows (the tab strip above them is the window's).
        libzarn::TRect<int> rows = ClientRun::SettledBounds(client.pNative, client.pMainStage, ClientRun::ById("zentrixPromoViewItem0"));
        rows.bottom = ClientRun::BoundsOf(client.pMainStage, ClientRun::ById("zentrixPromoViewItem2")).bottom;
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-launch-promo-normal", rows), "");
    });
}

// A mystery round waiting for its game: the candidates by buy-in with their stakes, none playable yet, and the
// waiting line above them.
TEST(LobbyLaunchPromoPagesSandbox, AMysteryRoundListsItsCandidatesUnderTheWaitingLine)
{
    constexpr const char* ROUND =
        R"({"tags":["zentrixpromo"],"payLoad":{"mystery":true,"sngTemplateIds":[7613,7611,7612],"phases":[]}})";
    ShowLaunchRound(MYSTERY_USER_INDEX, "lobby-launch-promo-mystery", ROUND, [](libzarn::IStage* pMain) {
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "zentrixPromoViewItem2"); }));
        EXPECT_TRUE(ShownOnStage(pMain, "zentrixPromoViewMysteryJPInfoContainer"));
        EXPECT_EQ(TextOn(pMain, "zentrixPromoViewMysteryJPInfoText"), "A mystery jackpot falls on one of these games");
        const std::string strFirst = ChildText(pMain, "zentrixPromoViewItem0", 2);
        const std::string strLast = ChildText(pMain, "zentrixPromoViewItem2", 2);
        EXPECT_NE(strFirst.find('2'), std::string::npos) << strFirst << ": the buy-in 2 game first";
        EXPECT_NE(strLast.find('5'), std::string::npos) << strLast;
        EXPECT_FALSE(ShownOnStage(pMain, "zentrixPromoViewItem3"));
    });
}

// The lobby's carousel shows the launch promotion's banner first while its jackpot game is on: the game's prize
// pool and buy-in, and its six games left in the cells; the multiplier page shows them for that game.
TEST(LobbyLaunchPromoPagesSandbox, TheCarouselsLaunchBannerAndTheMultiplierPageShowTheRunningJackpotGame)
{
    CPromotionsWindowRun run(NORMAL_USER_INDEX, "lobby-launch-promo-banner", "J");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        run.Push("status", THREE_JACKPOT_QUEUES);
        run.Push("status", NORMAL_ROUND);
        const std::string strPage = "lobbyBannerZentrixPromoPage";
        const auto fnMenuEntry = [](libzarn::IStage* pStage) {
            return ktvclienttest::promotionswindow::FindByText(
                pStage->GetDisplayObjectPtr(std::string("lobbyMainSDIContainerMainMenu")), "Cash games");
        };
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            if (ShownOnStage(pMain, strPage + "ActiveJPGameContainer"))
                return true;
            ClientRun::SettledBounds(client.pNative, pMain, fnMenuEntry);
            return ClientRun::ClickOn(client.pNative, pMain, fnMenuEntry) &&
                   ClientRun::WaitUntil([&] { return ShownOnStage(pMain, strPage + "ActiveJPGameContainer"); }, 5s);
        }, 90s)) << "the launch banner's running game" << run.LogTail();
        EXPECT_NE(TextOn(pMain, strPage + "TextBuyInValue").find("$2"), std::string::npos)
            << TextOn(pMain, strPage + "TextBuyInValue");
        EXPECT_FALSE(TextOn(pMain, strPage + "TextPrizePoolValue").empty());
        EXPECT_EQ(Digits(pMain, strPage + "CounterDigit").substr(0, 3), "..6") << "six games left, no leading zeros";
        EXPECT_FALSE(ShownOnStage(pMain, strPage + "TimeBasedContainer"));

        // The multiplier page's buy-in 2 game: its jackpot games left in the game details' place.
        const std::string strPlay = "lobbyZentrixPlaySubPage";
        ASSERT_TRUE(ktvclienttest::promotionswindow::OpenMultiplierPage(client)) << "the multiplier page" << run.LogTail();
        const libzarn::TRect<int> cheapest =
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(strPlay + "MinBuyInValueText"));
        ASSERT_FALSE(ClientRun::IsEmpty(cheapest));
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return TextOn(pMain, strPlay + "BuyInValueText").find("$2") != std::string::npos ||
                   (ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(strPlay + "MinBuyInValueText")) &&
                    ClientRun::WaitUntil([&] { return ShownOnStage(pMain, strPlay + "ZentrixCounterLayout"); }, 2s));
        })) << "the buy-in 2 game selected: " << TextOn(pMain, strPlay + "BuyInValueText");
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, strPlay + "ZentrixCounterLayout"); }))
            << "the launch promotion's games left";
        EXPECT_EQ(Digits(pMain, strPlay + "ZentrixPromoDigit").substr(0, 3), "..6");
        EXPECT_FALSE(ShownOnStage(pMain, strPlay + "GameInfoLayout")) << "in the game details' place";
        EXPECT_FALSE(ShownOnStage(pMain, strPlay + "BoostPromoElement0"))
            << "the boost runs in no theme here: no pictures to load, no badge";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbylaunchpromopagestest
