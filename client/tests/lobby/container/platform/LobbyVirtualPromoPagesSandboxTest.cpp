// The virtual tournament promotions in the client run in this process, headless, logged in to the sandbox with the
// ticket whose eligibility rules run the tournament series (tag "series"), the high-roller nights and the phased
// tournament (tag "phased"), and with a leaderboard for the player: the game service's tournaments reach the
// tournaments table, the promotions window shows a tab for each promotion, the series page lists the series'
// tournaments by start and then buy-in with the promotion's period, the high-roller nights page its information
// text, the phased page its open flight and phase 2's pool; the series page's Leaderboards button brings the
// leaderboards' tab, its Tournaments button the schedule filtered by the series' tags.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "pokerlib/utils/CDateTimeUtil.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbyvirtualpromopagestest {

using ktvclienttest::promotionswindow::ChildText;
using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::Digits;
using ktvclienttest::promotionswindow::OpenTab;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextOf;
using ktvclienttest::promotionswindow::TextOn;

// Player 83: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 82;

constexpr const char* SERIES_PAGE = "seriesMTTPromoView";
constexpr const char* PHASED_PAGE = "phasedMTTPromoView";
constexpr const char* SCHEDULE = "lobbyMttSchedulePageListView";

// A tournament's record as the game service pushes it, starting at that time, with its tags (and more members).
std::string Tournament(int nTrid, const std::string& strName, int64_t nTime, int nBuyIn, const std::string& strTags,
                       const std::string& strMore = "")
{
    return R"({"tags":["trnupdate","rules"],"payLoad":{"trid":)" + std::to_string(nTrid) + R"(,"rules":{"trid":)" +
           std::to_string(nTrid) + R"(,"tname":")" + strName +
           R"(","tournamentType":"MTT","game":"HoldEm","type":"NL","minimumPlayers":2,"buyIn":)" +
           std::to_string(nBuyIn) + R"(,"time":)" + std::to_string(nTime) +
           R"(,"registrationCloses":)" + std::to_string(nTime + 1800) + R"(,"tournamentTags":)" + strTags + strMore +
           "}}}";
}

// Under the stage's lock: the shown object below the root (shown itself) that reads the text.
ClientRun::Object ShownText(const ClientRun::Object& spRoot, const std::string& strText)
{
    if (!spRoot || !spRoot->GetVisible())
        return nullptr;
    if (TextOf(spRoot.get()) == strText)
        return spRoot;
    for (int i = 0; i < spRoot->GetChildrenCount(); ++i)
        if (ClientRun::Object spFound = ShownText(spRoot->GetChildAt(i), strText))
            return spFound;
    return nullptr;
}

bool InSchedule(libzarn::IStage* pStage, const std::string& strName)
{
    pStage->Lock();
    const bool bListed =
        ShownOnStage(pStage, SCHEDULE) && ShownText(pStage->GetDisplayObjectPtr(std::string(SCHEDULE)), strName);
    pStage->Unlock();
    return bListed;
}

// One running leaderboard of the player, as the sandbox's leaderboard service seeds it.
std::string LeaderboardSeed(const std::string& strPlayer, int64_t nNow)
{
    return R"({"playerid":)" + ktvsandbox::CSandboxControl::Quote(strPlayer) +
           R"(,"leaderboards":[{"id":"series","name":"Series race","start":)" + std::to_string(nNow - 3600) +
           R"(,"end":4102444800,"startVisibility":)" + std::to_string(nNow - 3600) +
           R"(,"endVisibility":4102444800,"size":1}],"details":{}})";
}

bool EndsWith(const std::string& str, const std::string& strEnd)
{
    return str.size() >= strEnd.size() && str.compare(str.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
}

TEST(LobbyVirtualPromoPagesSandbox, TheVirtualPagesShowTheirTournamentsAndTheSeriesPageLeadsToTheLeaderboardsAndTheSchedule)
{
    CPromotionsWindowRun run(USER_INDEX, "lobby-virtual-promo-pages", "V");
    run.Control().Call("POST", "/_sandbox/leaderboards/seed",
                       LeaderboardSeed(run.Client().State().users.at(USER_INDEX).username,
                                       ktvpokerlib::CDateTimeUtil::GetTimestamp()));
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        // Two series tournaments start together (the higher buy-in is listed first), one earlier; a tournament
        // without the series' tag is not the series'.
        const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
        run.Push("tourctrl", Tournament(8301, "Series Turbo", nNow + 7200, 2000, R"(["series"])"));
        run.Push("tourctrl", Tournament(8302, "Series Main Event", nNow + 7200, 5000, R"(["series","main"])"));
        run.Push("tourctrl", Tournament(8303, "Series Opener", nNow + 3600, 1000, R"(["series"])"));
        run.Push("tourctrl", Tournament(8304, "Plain Evening", nNow + 1800, 1000, R"([])"));
        // The phased tournament: a flight open, one whose late registration has closed, and phase 2 tomorrow with
        // a pool of 12,345.67.
        run.Push("tourctrl", Tournament(8311, "Phased Flight A", nNow + 3600, 1000, R"(["phased"])",
                                        R"(,"tournamentStatus":"NOT_STARTED","lastPlayedLevel":8,"targetTournament":8313)"));
        run.Push("tourctrl", Tournament(8312, "Phased Flight B", nNow - 3600, 1000, R"(["phased"])",
                                        R"(,"tournamentStatus":"RUNNING","lastPlayedLevel":8,"targetTournament":8313)"));
        run.Push("tourctrl", Tournament(8313, "Phased Final", nNow + 86400, 0, R"(["phased"])",
                                        R"(,"tournamentStatus":"NOT_STARTED","firstPlayedLevel":9,"prizePool":1234567)"));

        OpenWindow(client);
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 4, 0, SERIES_PAGE)) << run.LogTail();
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "Tournament series");
        const std::string strItems = std::string(SERIES_PAGE) + "ContainerTourItems";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return EndsWith(ChildText(pMain, strItems, 2), " - Series Turbo"); }))
            << "the pushed tournaments are listed: " << ChildText(pMain, strItems, 0) << " | "
            << ChildText(pMain, strItems, 1) << " | " << ChildText(pMain, strItems, 2);
        EXPECT_TRUE(EndsWith(ChildText(pMain, strItems, 0), " - Series Opener")) << ChildText(pMain, strItems, 0);
        EXPECT_TRUE(EndsWith(ChildText(pMain, strItems, 1), " - Series Main Event")) << ChildText(pMain, strItems, 1);
        pMain->Lock();
        const ClientRun::Object spItems = pMain->GetDisplayObjectPtr(strItems);
        const bool bFourthShown = spItems && spItems->GetChildAt(3) && spItems->GetChildAt(3)->GetVisible();
        pMain->Unlock();
        EXPECT_FALSE(bFourthShown) << "the untagged tournament is not listed";
        // The rules' period, 1700000000 to 4102444800 in the player's zone (UTC), each moment's spaces unbreakable.
        EXPECT_EQ(TextOn(pMain, std::string(SERIES_PAGE) + "TextPeriod"),
                  "14\xC2\xA0Nov,\xC2\xA0" "22:13\xC2\xA0- 1\xC2\xA0Jan,\xC2\xA0" "00:00");
        EXPECT_TRUE(ShownOnStage(pMain, std::string(SERIES_PAGE) + "ButtonOpenTournaments"));

        // The high-roller nights' tab: its information text from the language file.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 4, 1, "highrollerNightsPromoView"));
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "High-roller nights");
        EXPECT_EQ(TextOn(pMain, "highrollerNightsPromoViewTextPromoInfo"),
                  "Every night the high-roller tournaments play for the biggest prize pools of the week.");
        EXPECT_FALSE(ShownOnStage(pMain, SERIES_PAGE)) << "the series page gave way";

        // The phased tournament's tab: the open flight alone, phase 2's start and its pool on the digit cells (the
        // units rightmost), the button to the flights.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 4, 2, PHASED_PAGE));
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "Phased tournament");
        const std::string strFlights = std::string(PHASED_PAGE) + "ContainerTourItems";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return EndsWith(ChildText(pMain, strFlights, 0), " - Phased Flight A"); }))
            << ChildText(pMain, strFlights, 0);
        pMain->Lock();
        const ClientRun::Object spFlights = pMain->GetDisplayObjectPtr(strFlights);
        const bool bSecondFlight = spFlights && spFlights->GetChildAt(1) && spFlights->GetChildAt(1)->GetVisible();
        pMain->Unlock();
        EXPECT_FALSE(bSecondFlight) << "the flight whose late registration closed is not listed";
        EXPECT_EQ(Digits(pMain, std::string(PHASED_PAGE) + "PrizepoolValueDigit"), "54321.");
        EXPECT_EQ(TextOn(pMain, std::string(PHASED_PAGE) + "TextPhase2Start").rfind("Phase 2 starts ", 0), 0u)
            << TextOn(pMain, std::string(PHASED_PAGE) + "TextPhase2Start");
        EXPECT_EQ(TextOn(pMain, std::string(PHASED_PAGE) + "TextPromoInfo"),
                  "Play a flight of phase 1; every survivor plays for the pool of phase 2.");
        EXPECT_TRUE(ShownOnStage(pMain, std::string(PHASED_PAGE) + "ButtonOpenTournaments"));
        EXPECT_EQ(TextOn(pMain, std::string(PHASED_PAGE) + "ButtonOpenTournaments"), "Phase 1 list");

        // Back on the series: its Leaderboards button asks the window for the leaderboards' tab.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 4, 0, SERIES_PAGE));
        const std::string strLeaderboards = std::string(SERIES_PAGE) + "ButtonOpenLeaderboards";
        ASSERT_FALSE(
            ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(strLeaderboards))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(strLeaderboards)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "leadeboardsPromoViewContextPage"); }))
            << run.LogTail();
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "Leaderboards");
        EXPECT_FALSE(ShownOnStage(pMain, SERIES_PAGE));

        // Its Tournaments button opens the tournament schedule filtered by the series' tags.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 4, 0, SERIES_PAGE));
        const std::string strButton = std::string(SERIES_PAGE) + "ButtonOpenTournaments";
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(strButton))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(strButton)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return InSchedule(pMain, "Series Opener"); })) << run.LogTail();
        EXPECT_TRUE(InSchedule(pMain, "Series Main Event"));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !InSchedule(pMain, "Plain Evening"); }, std::chrono::seconds(15)))
            << "the filter keeps the series' tournaments";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbyvirtualpromopagestest
