// The history page as a player meets it, in the client run in this process, headless, logged in to the sandbox and
// driven by the pointer: the main menu's cash games, the page's "History" tab, today's hands as the sandbox's
// hand-history service has them (newest first, asked for as cash-game hands of this player; the rows compared with
// the committed reference frame "history-hands"), and a click on a hand that opens its details.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/history/CLobbyHistoryPageHandsListDataProvider.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "sandbox/support/CSandboxControl.h"
#include "shared/json/KtvJsonFunctions.h"

namespace historypagesandboxtest {
namespace {

using namespace std::chrono_literals;
using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;
using Provider = CLobbyHistoryPageHandsListDataProvider;

// Player 42: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 41;
constexpr const char* LIST = "lobbyHistoryHandHistoryTabHandsList";
const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/lobby/history/platform/reference";
constexpr const char* DETAILS_TEXT = "Seat 1: player42 wins the pot of 40 with a pair of aces";

// A gethands entry: id, end stack, time, pot, (unused), game id, instance, cards, start stack.
std::string Hand(uint64_t uId, uint64_t uTime)
{
    return "[" + std::to_string(uId) + ",150," + std::to_string(uTime) + ",40,0,5,\"hist-table\",\"AhKd\",100]";
}

std::string Clock(uint64_t uTime)
{
    return ktvpokerlib::CDateTimeUtil::FormatTimestamp(static_cast<int64_t>(uTime), "%H:%M:%S", true, false, true)
        .c_str();
}

// Today's two hands for the player, on every day start in the set, with the details of the newer one.
void Seed(ktvsandbox::CSandboxControl& control, const std::string& strPlayer, const std::set<uint64_t>& setDays,
          uint64_t uFirst, uint64_t uSecond)
{
    std::string strDays;
    for (uint64_t u : setDays)
        strDays += (strDays.empty() ? "\"" : ",\"") + std::to_string(u) + "\": [" + Hand(901, uFirst) + "," +
                   Hand(902, uSecond) + "]";
    control.Call("POST", "/_sandbox/handhistory/seed",
                 "{\"playerid\": " + ktvsandbox::CSandboxControl::Quote(strPlayer) + ", \"days\": {" + strDays +
                     "}, \"refs\": {\"5\": \"Holdem 1/2\"}, \"details\": {\"902\": " +
                     ktvsandbox::CSandboxControl::Quote(DETAILS_TEXT) + "}}");
}

TEST(HistoryPageSandbox, TheCashGamesHistoryTabListsTodaysHandsAndOpensOneOfThem)
{
    ClientRun run(USER_INDEX, "history-page");
    ktvsandbox::CSandboxControl control(run.State());
    // As an operator with a CDN, which the file cache and the texture services (the cards' deck) need.
    const ktvclienttest::CSandboxBundleCdn cdn(control, run.State(), "history-page-cdn-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    const std::string strPlayer = run.State().users.at(USER_INDEX).username;
    // Today as the tab reckons it, seeded before the login: the cash games page may open on the history tab at once
    // (the page last visited is a setting the server keeps for the player). The day once logged in (the player's
    // time zone) and across midnight is seeded too.
    std::set<uint64_t> setDays = {Provider::GetTodayStart()};
    const uint64_t uDay = *setDays.begin();
    const uint64_t uFirst = uDay + 3600, uSecond = uDay + 7200;
    Seed(control, strPlayer, setDays, uFirst, uSecond);
    const auto vecBefore = control.HttpRequests({{"path", Provider::GETHANDS_PATH}});
    const long nAfter = vecBefore.empty() ? 0 : vecBefore.back().seq;
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        Player player(client, control, "");
        ASSERT_TRUE(player.WaitLoggedIn());
        const auto spToken = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableToken();
        ASSERT_NE(spToken, nullptr);
        ASSERT_EQ(spToken->GetPlayerID().c_str(), strPlayer);
        if (setDays.insert(Provider::GetTodayStart()).second)
            Seed(control, strPlayer, setDays, uFirst, uSecond);

        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(Player::ClickUntil(pMain, Player::TextIn("lobbyMainSDIContainerMainMenu", "Cash games"),
                                       [&] { return Player::Shown(pMain, "lobbyGamesSelectorCashGamesPage"); }))
            << "the main menu shows the cash games page";
        ASSERT_TRUE(Player::ClickUntil(pMain, Player::TextIn("lobbyGamesSelectorCashGamesPagePagerStrip", "History"),
                                       [&] { return Player::Shown(pMain, "lobbyHistoryHandHistoryTab"); }))
            << "the page's History tab shows the hand history";
        std::vector<std::string> vecTexts;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            vecTexts = Player::ShownTexts(pMain, LIST);
            const auto at = [&](const std::string& str) { return std::find(vecTexts.begin(), vecTexts.end(), str); };
            return at(Clock(uSecond)) != vecTexts.end() && at(Clock(uFirst)) != vecTexts.end() &&
                   at(Clock(uSecond)) < at(Clock(uFirst));
        }, 30s)) << "today's two hands, the newer first";
        // The two rows: each hand's cards, pot and winnings (the time, in the player's zone, changes with the
        // summer time). The cards come with the deck once it has loaded.
        libzarn::TRect<int> rows = ClientRun::SettledBounds(client.pNative, pMain, Player::ById(LIST));
        rows.left += 160;
        rows.bottom = rows.top + 80;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "history-hands", rows).empty();
        }, 20s)) << ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "history-hands", rows);

        const auto vecAsked =
            control.HttpRequests({{"path", Provider::GETHANDS_PATH}, {"after", std::to_string(nAfter)}}, 1, 10s);
        ASSERT_FALSE(vecAsked.empty());
        const CKtvObject body = KtvJsonParse(vecAsked.back().body.c_str());
        CKtvVariant value;
        ASSERT_TRUE(body.GetParameter("playerid", value));
        EXPECT_EQ(value.ToString(), strPlayer);
        ASSERT_TRUE(body.GetParameter("tabletype", value));
        EXPECT_EQ(value.AsInt(), 0) << "the cash games page's tab asks for cash-game hands";
        ASSERT_TRUE(body.GetParameter("stime", value));
        EXPECT_EQ(setDays.count(value.AsUInt64()), 1u) << "today";

        ASSERT_TRUE(Player::ClickUntil(pMain, Player::TextIn(LIST, Clock(uSecond)),
                                       [&] { return Player::Shown(pMain, "lobbyHistoryHandHistoryTabHandDetailsView"); }))
            << "a click on the hand opens its details";
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return Player::TextOf(pMain, Player::ById("lobbyHistoryHandHistoryTabDetailsViewTextDetails"))
                       .find("wins the pot") != std::string::npos;
        }, 20s)) << "the details the service has for the hand";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace
} // namespace historypagesandboxtest
