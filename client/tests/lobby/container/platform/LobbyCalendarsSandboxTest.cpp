// The calendars in the client run in this process, headless, logged in to the sandbox: the promo-game service's
// "campaignUpdate" push fills the campaigns table and the promotions window opened from the bottom bar's menu shows
// the calendar's tab. The advent calendar's page shows the day cards from today's mission on, and the header button
// opens the full calendar over the window, whose close button hides it again; the French market's calendar stands
// beside it in the same window under its own ids. The days of promo's page numbers its cards from today and shows
// each day's picture, loaded through the texture services and the file cache (the sandbox as an operator with a
// CDN), dropped when the window closes and loaded again when it reopens.

#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/window/IWindowsHost.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbycalendarstest {

using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::ShownTabsCount;
using ktvclienttest::promotionswindow::Tab;
using ktvclienttest::promotionswindow::ChildText;
using ktvclienttest::promotionswindow::OpenTab;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::TextureOf;

// Players 38, 53 and 73: no other test logs in with them (client/tests/support/README.md).
constexpr size_t USER_INDEX = 37;
constexpr size_t DAYS_OF_PROMO_USER_INDEX = 52;
constexpr size_t TWO_MARKETS_USER_INDEX = 72;
constexpr int64_t ONE_DAY = 86400;

// The campaign's four days from yesterday on, as the promo-game service pushes them under the campaign's id:
// yesterday done, today's mission open, two more to come; one week.
std::string CampaignPush(int64_t nNow, const std::string& strCampaign = "daysOfChristmas", int nFirstId = 71)
{
    const int64_t nStart = nNow - nNow % ONE_DAY - ONE_DAY;
    std::string strMissions;
    for (int n = 0; n < 4; ++n)
        strMissions += std::string(n ? "," : "") + R"({"missionid":)" + std::to_string(nFirstId + n) + R"(,"start":)" +
                       std::to_string(nStart + n * ONE_DAY) + R"(,"end":)" + std::to_string(nStart + (n + 1) * ONE_DAY) +
                       R"(,"phaseid":5,"steps":[[3,)" + (n == 0 ? "true" : "false") + "]]}";
    return R"({"tags":["campaignUpdate"],"payLoad":{")" + strCampaign + R"(":{"missions":[)" + strMissions +
           R"(],"weeks":[[)" + std::to_string(nFirstId) + "," + std::to_string(nFirstId + 1) + "," +
           std::to_string(nFirstId + 2) + "," + std::to_string(nFirstId + 3) + "]]}}}";
}

TEST(LobbyCalendarsSandbox, TheCampaignPushShowsTheAdventCalendarsPageAndItsFullView)
{
    CPromotionsWindowRun run(USER_INDEX, "lobby-calendars");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        run.Push("ach", CampaignPush(static_cast<int64_t>(std::time(nullptr))));

        OpenWindow(client);
        // The calendar is the one running; its tab shows the advent calendar's page.
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 1, 0, "daysOfChristmasPromoView")) << run.LogTail();
        for (int n = 0; n < 3; ++n)
            EXPECT_TRUE(ShownOnStage(pMain, "daysOfChristmasPromoViewItemDayMission" + std::to_string(n))) << n;
        EXPECT_FALSE(ShownOnStage(pMain, "daysOfChristmasPromoViewItemDayMission3")) << "the campaign's last day is third";
        EXPECT_EQ(ChildText(pMain, "daysOfChristmasPromoViewItemDayMission0", 1), "2") << "today is the second day";
        EXPECT_TRUE(ShownOnStage(pMain, "daysOfChristmasPromoViewContainerWeeklyMission"));

        // The header's custom button opens the full calendar: one cell per day, today's numbered.
        ASSERT_FALSE(ClientRun::IsEmpty(
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("combinedPromoViewButtonCustomPromoPage"))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("combinedPromoViewButtonCustomPromoPage")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "daysOfChristmasFullViewPopup"); }))
            << "the header button opens the full view";
        ASSERT_FALSE(ClientRun::IsEmpty(
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("daysOfChristmasFullViewPopupButtonClose"))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("daysOfChristmasFullViewPopupButtonClose")));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, "daysOfChristmasFullViewPopup"); }))
            << "its close button hides it";
        EXPECT_TRUE(ShownOnStage(pMain, "daysOfChristmasPromoView")) << "the page stays";
    });
    EXPECT_EQ(0, nResult);
}

// The day of the month (UTC) of the day that many days after now's.
std::string DayOfMonth(int64_t nNow, int nDaysLater)
{
    const time_t t = static_cast<time_t>(nNow + nDaysLater * ONE_DAY);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return std::to_string(tm.tm_mday);
}

// Whether the image child of the object shows the loaded texture of that name (any texture for an empty name),
// read under the stage's lock.
bool ChildImageShows(libzarn::IStage* pStage, const std::string& strId, int nChild, const std::string& strTexture = "")
{
    libzarn::IWindowsHost* pHost = libzarn::IWindowsHost::Get();
    libzarn::CAssetsManager* pAssets = pHost ? pHost->GetSharedAssetsManager() : nullptr;
    pStage->Lock();
    const ClientRun::Object spObject = pStage->GetDisplayObjectPtr(strId);
    const ClientRun::Object spChild =
        spObject && nChild < spObject->GetChildrenCount() ? spObject->GetChildAt(nChild) : nullptr;
    auto* pImage = spChild ? static_cast<libzarn::IImage*>(spChild->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                           : nullptr;
    const std::shared_ptr<libzarn::ITexture> spTexture = pImage ? pImage->GetTexture() : nullptr;
    const bool bShows = spTexture && (strTexture.empty() ||
                                      (pAssets && pAssets->GetTexture(TKtvString<char>(strTexture.c_str())) == spTexture));
    pStage->Unlock();
    return bShows;
}

TEST(LobbyCalendarsSandbox, TheDaysOfPromoPageNumbersItsCardsFromTodayAndShowsEachDaysPicture)
{
    CPromotionsWindowRun run(DAYS_OF_PROMO_USER_INDEX, "lobby-calendars-days-of-promo");
    // The file cache, which the texture services fetch through, runs for an operator with a CDN.
    const ktvclienttest::CSandboxBundleCdn cdn(run.Control(), run.Client().State(),
                                               "lobby-calendars-days-of-promo-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    run.Client().SetConfigServiceBase(cdn.ConfigServiceBase());
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        const int64_t nNow = static_cast<int64_t>(std::time(nullptr));
        run.Push("ach", CampaignPush(nNow, "daysofpromo"));

        OpenWindow(client);
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 1, 0, "daysOfPromoView")) << run.LogTail();
        const std::string strCard = "daysOfPromoViewItemDayMission";
        for (int n = 0; n < 3; ++n)
            EXPECT_TRUE(ShownOnStage(pMain, strCard + std::to_string(n))) << n;
        EXPECT_FALSE(ShownOnStage(pMain, strCard + "3")) << "the campaign's last day is third";
        // Cards count calendar days from today, whatever the missions' own dates (a midnight may pass meanwhile).
        const int64_t nLater = static_cast<int64_t>(std::time(nullptr));
        for (int n = 0; n < 3; ++n) {
            const std::string strDay = ChildText(pMain, strCard + std::to_string(n), 1);
            EXPECT_TRUE(strDay == DayOfMonth(nNow, n) || strDay == DayOfMonth(nLater, n)) << n << ": " << strDay;
        }
        // Today is the campaign's second day: its picture is the second, the next card's the third, each loaded
        // from the bundle by the texture services after the card was filled.
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return ChildImageShows(pMain, strCard + "0", 2, "daysOfPromo/1") &&
                   ChildImageShows(pMain, strCard + "1", 2, "daysOfPromo/2") &&
                   ChildImageShows(pMain, strCard + "2", 2, "daysOfPromo/3");
        })) << "the day pictures load\n" << run.LogTail();
        // The player's jurisdiction pays in money: the money-only extra mission is offered first.
        EXPECT_TRUE(ShownOnStage(pMain, "daysOfPromoViewContainerAdditionalMission0"));
        EXPECT_EQ(ChildText(pMain, "daysOfPromoViewContainerAdditionalMission0", 0), "Complete 5 days");

        // Closing the window drops the pictures; reopening it shows them again.
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("combinedPromoViewButtonClose")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, "combinedPromoView"); }));
        EXPECT_FALSE(ChildImageShows(pMain, strCard + "0", 2)) << "the closed window's pictures are dropped";
        OpenWindow(client);
        ASSERT_NO_FATAL_FAILURE(OpenTab(client, 1, 0, "daysOfPromoView"));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ChildImageShows(pMain, strCard + "0", 2, "daysOfPromo/1"); }))
            << "the reopened page loads its pictures again";
    });
    EXPECT_EQ(0, nResult);
}

// Clicks the tab and waits until it shows one of the two pages and not strNot; answers which ("" when none).
std::string PageOfTab(const ClientRun::SClient& client, size_t nTab, const std::vector<std::string>& vecPages,
                      const std::string& strNot = "")
{
    libzarn::IStage* pMain = client.pMainStage;
    if (ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, Tab(nTab))) ||
        !ClientRun::ClickOn(client.pNative, pMain, Tab(nTab)))
        return "";
    std::string strShown;
    ClientRun::WaitUntil([&] {
        std::vector<std::string> vecShown;
        for (const std::string& strPage : vecPages)
            if (ShownOnStage(pMain, strPage))
                vecShown.push_back(strPage);
        strShown = vecShown.size() == 1 && vecShown[0] != strNot ? vecShown[0] : "";
        return !strShown.empty();
    });
    return strShown;
}

TEST(LobbyCalendarsSandbox, TheFrenchMarketsCalendarStandsBesideTheAdventCalendarUnderItsOwnIds)
{
    CPromotionsWindowRun run(TWO_MARKETS_USER_INDEX, "lobby-calendars-two-markets");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        const int64_t nNow = static_cast<int64_t>(std::time(nullptr));
        run.Push("ach", CampaignPush(nNow));
        run.Push("ach", CampaignPush(nNow - ONE_DAY, "daysOfChristmasFr", 81));

        OpenWindow(client);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownTabsCount(pMain) == 2; })) << "a tab a calendar";
        const std::string strAdvent = "daysOfChristmasPromoView", strFrench = "daysOfChristmasFrPromoView";
        const std::string strFirst = PageOfTab(client, 0, {strAdvent, strFrench});
        ASSERT_FALSE(strFirst.empty()) << "the first tab shows one calendar";
        const std::string strSecond = PageOfTab(client, 1, {strAdvent, strFrench}, strFirst);
        ASSERT_FALSE(strSecond.empty()) << "the second tab shows the other calendar, alone";
        if (strSecond != strFrench) {
            ASSERT_EQ(PageOfTab(client, 0, {strAdvent, strFrench}, strAdvent), strFrench);
        }
        // The French campaign began a day earlier: today is its third day, and its last day the second card.
        EXPECT_EQ(ChildText(pMain, strFrench + "ItemDayMission0", 1), "3");
        EXPECT_TRUE(ShownOnStage(pMain, strFrench + "ItemDayMission1"));
        EXPECT_FALSE(ShownOnStage(pMain, strFrench + "ItemDayMission2"));
        EXPECT_TRUE(ShownOnStage(pMain, strFrench + "ContainerWeeklyMission"));
        EXPECT_EQ(TextureOf(pMain, strFrench + "ItemDayMission0", 2), "daysOfChristmas/2");
        // Its header button opens the full calendar too.
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById("combinedPromoViewButtonCustomPromoPage")));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "daysOfChristmasFullViewPopup"); }));
    });
    EXPECT_EQ(0, nResult);
}

} // namespace lobbycalendarstest
