// The history page as a player meets it, in the client run in this process, headless, logged in to the sandbox and
// driven by the pointer: the main menu's cash games, the page's "History" tab, today's hands as the sandbox's
// hand-history service has them (newest first, asked for as cash-game hands of this player; the rows compared with
// the committed reference frame "history-hands"), and a click on a hand that opens its details. With replays of
// stored hands enabled, a hand's details (the frame "history-details"), its replay button opening a replayer of the
// hand the sandbox stores, and a searched id the service does not know (the frame "history-not-found").

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/history/CLobbyHistoryPageHandsListDataProvider.h"
#include "framework/displayobj/text/CEditBox.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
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
constexpr const char* REPLAY_PATH = "/poker/handhistory/gethandreplay";
constexpr const char* REPLAY_BUTTON = "lobbyHistoryHandHistoryTabDetailsViewButtonOpenReplayer";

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

// Today's two hands for the player, on every day start in the set, with the details of the newer one (the text
// alone unless other details members and the stored replays are given).
void Seed(ktvsandbox::CSandboxControl& control, const std::string& strPlayer, const std::set<uint64_t>& setDays,
          uint64_t uFirst, uint64_t uSecond, const std::string& strDetails = "", const std::string& strReplays = "")
{
    std::string strDays;
    for (uint64_t u : setDays)
        strDays += (strDays.empty() ? "\"" : ",\"") + std::to_string(u) + "\": [" + Hand(901, uFirst) + "," +
                   Hand(902, uSecond) + "]";
    const std::string strText = ktvsandbox::CSandboxControl::Quote(DETAILS_TEXT);
    control.Call("POST", "/_sandbox/handhistory/seed",
                 "{\"playerid\": " + ktvsandbox::CSandboxControl::Quote(strPlayer) + ", \"days\": {" + strDays +
                     "}, \"refs\": {\"5\": \"Holdem 1/2\"}, \"details\": {\"902\": " +
                     (strDetails.empty() ? strText : "{\"hh\": " + strText + ", " + strDetails + "}") + "}" +
                     (strReplays.empty() ? "" : ", \"replays\": {" + strReplays + "}") + "}");
}

// Logged in, the main menu's cash games and the page's History tab, until today's two hands are listed.
void OpenHistoryTab(libzarn::IStage* pMain, uint64_t uFirst, uint64_t uSecond)
{
    ASSERT_TRUE(Player::ClickUntil(pMain, Player::TextIn("lobbyMainSDIContainerMainMenu", "Cash games"),
                                   [&] { return Player::Shown(pMain, "lobbyGamesSelectorCashGamesPage"); }))
        << "the main menu shows the cash games page";
    ASSERT_TRUE(Player::ClickUntil(pMain, Player::TextIn("lobbyGamesSelectorCashGamesPagePagerStrip", "History"),
                                   [&] { return Player::Shown(pMain, "lobbyHistoryHandHistoryTab"); }))
        << "the page's History tab shows the hand history";
    std::vector<std::string> vecTexts;
    ASSERT_TRUE(ClientRun::WaitUntil([&] {
        vecTexts = Player::ShownTexts(pMain, LIST);
        const auto at = [&](const std::string& str) { return std::find(vecTexts.begin(), vecTexts.end(), str); };
        return at(Clock(uSecond)) != vecTexts.end() && at(Clock(uFirst)) != vecTexts.end() &&
               at(Clock(uSecond)) < at(Clock(uFirst));
    }, 30s)) << "today's two hands, the newer first";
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
        OpenHistoryTab(pMain, uFirst, uSecond);
        if (::testing::Test::HasFatalFailure())
            return;
        // The two rows: each hand's cards, pot and winnings (the time, in the player's zone, changes with the
        // summer time). The cards come with the deck once it has loaded.
        libzarn::TRect<int> rows = ClientRun::SettledBounds(client.pNative, pMain, Player::ById(LIST));
        rows.left += 160;
        rows.bottom = rows.top + 80;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "history-hands", rows).empty();
        }, 20s)) << ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "history-hands", rows);

        // Other suites' players ask the same path meanwhile: this player's last request is the one read.
        CKtvObject body;
        CKtvVariant value;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            for (const auto& record :
                 control.HttpRequests({{"path", Provider::GETHANDS_PATH}, {"after", std::to_string(nAfter)}})) {
                const CKtvObject asked = KtvJsonParse(record.body.c_str());
                if (asked.GetParameter("playerid", value) && value.ToString() == strPlayer)
                    body = asked;
            }
            return body.GetParameter("playerid", value);
        }, 10s)) << "the history tab's hands request";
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

// The replayer's download of hand 902 as the sandbox stores it.
constexpr const char* REPLAY =
    R"("902": {"hid": 902, "hhjson": {"screenName": "ann", "game": {"gameId": 5, "name": "Holdem 1/2", "seats": 2,)"
    R"("sb": 1, "bb": 2, "button": 1, "game": "HoldEm", "pot": 0, "rake": 0}, "seats": [{"seat": 1, "screenName": "ann",)"
    R"("stack": 100}, {"seat": 2, "screenName": "bob", "stack": 100}], "actions": [{"action": "postsb", "screenName":)"
    R"("ann", "amount": 1}, {"action": "postbb", "screenName": "bob", "amount": 2}, {"action": "fold", "screenName":)"
    R"("ann"}]}})";

TEST(HistoryPageSandbox, AHandsDetailsReplayTheStoredHandAndAnUnknownIdIsTold)
{
    // Player 57: no other test logs in with it (client/tests/support/README.md).
    ClientRun run(56, "history-details");
    ktvsandbox::CSandboxControl control(run.State());
    // Replays of stored hands on: the details show their replay button for any hand. No new-feature balloon over
    // the details.
    const ktvclienttest::CSandboxBundleCdn cdn(
        control, run.State(), "history-details-cdn-" + std::to_string(getpid()), KTV_CLIENT_BUNDLE_DIR,
        "\"enableReplayerHandHistorySerializedData\": true, \"showLobbyNewFeatureInfoBalloon\": false");
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    const std::string strPlayer = run.State().users.at(56).username;
    std::set<uint64_t> setDays = {Provider::GetTodayStart()};
    const uint64_t uFirst = *setDays.begin() + 3600, uSecond = *setDays.begin() + 7200;
    const std::string strDetails = R"("hcards": "QsJc", "totalpot": 64, "startstack": 100, "endstack": 132)";
    Seed(control, strPlayer, setDays, uFirst, uSecond, strDetails, REPLAY);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        Player player(client, control, "");
        ASSERT_TRUE(player.WaitLoggedIn());
        if (setDays.insert(Provider::GetTodayStart()).second)
            Seed(control, strPlayer, setDays, uFirst, uSecond, strDetails, REPLAY);
        libzarn::IStage* pMain = client.pMainStage;
        OpenHistoryTab(pMain, uFirst, uSecond);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(Player::ClickUntil(pMain, Player::TextIn(LIST, Clock(uSecond)), [&] {
            return Player::TextOf(pMain, Player::ById("lobbyHistoryHandHistoryTabDetailsViewTextDetails")) ==
                   DETAILS_TEXT;
        })) << "a click on the hand opens its details";
        // The details view: the header's cards, pot and winnings from the answer (its time, in the player's zone,
        // left out), then the text and the buttons below the header.
        libzarn::TRect<int> details =
            ClientRun::SettledBounds(client.pNative, pMain, Player::ById("lobbyHistoryHandHistoryTabHandDetailsView"));
        const libzarn::TRect<int> header =
            ClientRun::SettledBounds(client.pNative, pMain, Player::ById("lobbyHistoryHandHistoryTabHandItemContainer"));
        // The banner carousel the lobby shows over the foot of the content: the details and their buttons end above
        // it, so every button takes its click.
        const libzarn::TRect<int> banner =
            ClientRun::BoundsOf(pMain, ClientRun::ById("lobbyPromoBannersCarouselContainer"));
        EXPECT_LE(details.bottom, banner.top) << "the details end above the banners";
        libzarn::TRect<int> cards = header;
        cards.left += 160;
        details.top = header.bottom;
        for (const auto& frame : {std::pair{"history-details-header", cards}, {"history-details", details}}) {
            const char* pszName = frame.first;
            const libzarn::TRect<int> region = frame.second;
            EXPECT_TRUE(ClientRun::WaitUntil([&] {
                return ClientRun::MatchReference(client.pNative, REFERENCE_DIR, pszName, region).empty();
            }, 20s)) << ClientRun::MatchReference(client.pNative, REFERENCE_DIR, pszName, region);
        }

        const auto vecBefore = control.HttpRequests({{"path", REPLAY_PATH}});
        const std::string strAfter = std::to_string(vecBefore.empty() ? 0 : vecBefore.back().seq);
        std::vector<ktvsandbox::SSandboxHttpRecord> vecAsked;
        ASSERT_TRUE(Player::ClickUntil(pMain, Player::ById(REPLAY_BUTTON), [&] {
            vecAsked = control.HttpRequests({{"path", REPLAY_PATH}, {"after", strAfter}}, 1, 5s);
            return !vecAsked.empty();
        })) << "the replay button opens a replayer that downloads the hand" << run.LogTail();
        const CKtvObject body = KtvJsonParse(vecAsked[0].body.c_str());
        CKtvVariant value;
        ASSERT_TRUE(body.GetParameter("hid", value));
        EXPECT_EQ(ktvpokerlib::dbread::UInt64(&value), 902u);
        ASSERT_TRUE(body.GetParameter("source", value));
        EXPECT_EQ(value.ToString(), "history");
        EXPECT_TRUE(ClientRun::WaitUntil([] { return !Player::ReplayerTables(902).empty(); }, 30s)) << run.LogTail();

        // A hand id the service does not know: its text on the waiting screen, which a tap closes.
        ASSERT_TRUE(Player::ClickUntil(pMain, Player::ById("lobbyHistoryHandHistoryTabDetailsViewButtonClose"),
                                       [&] { return !Player::Shown(pMain, "lobbyHistoryHandHistoryTabHandDetailsView"); }));
        pMain->Lock();
        if (auto* pInput =
                dynamic_cast<libzarn::CEditBox*>(pMain->GetDisplayObjectPtr("lobbyHistoryHandHistoryTabHandIdInput").get()))
            pInput->SetText(" 404404 ");
        pMain->Unlock();
        const std::string strNotFound = "There is no hand 404404 in your history.\nTap to continue";
        ASSERT_TRUE(Player::ClickUntil(pMain, Player::ById("lobbyHistoryHandHistoryTabFilterButtonHandIdSearch"), [&] {
            return Player::TextOf(pMain, Player::ById("lobbyHistoryHandHistoryTabWaitingText")) == strNotFound;
        })) << Player::TextOf(pMain, Player::ById("lobbyHistoryHandHistoryTabWaitingText"));
        // The message over the dimmed list (the list's time column, in the player's zone, left out).
        libzarn::TRect<int> waiting =
            ClientRun::SettledBounds(client.pNative, pMain, Player::ById("lobbyHistoryHandHistoryTabWaitingContainer"));
        waiting.left += 160;
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "history-not-found", waiting).empty();
        }, 20s)) << ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "history-not-found", waiting);
        ASSERT_TRUE(Player::ClickUntil(pMain, Player::ById("lobbyHistoryHandHistoryTabWaitingContainer"),
                                       [&] { return !Player::Shown(pMain, "lobbyHistoryHandHistoryTabWaitingContainer"); }))
            << "a tap closes the message";
    });
    EXPECT_EQ(0, nResult) << run.LogTail();
}

} // namespace
} // namespace historypagesandboxtest
