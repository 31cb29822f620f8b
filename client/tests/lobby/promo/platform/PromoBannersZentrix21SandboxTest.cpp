// The multiplier-21 banner in the client run in this process, headless, logged in to the sandbox: once the
// promo-game service has announced the campaign, the player's tokens and the day's attempts, the cash games page's
// carousel shows the multiplier-21 banner with its title and, away from the multiplier games, the campaign's line
// instead of its progress bar; the banner's click opens the promotions window on the multiplier-21 page. On the
// multiplier games page, whose queues the sandbox's multiplier profile lists, the page's own banner shows the
// campaign's progress bar while the selected game is one of the campaign's, and the campaign's line at another;
// its click opens the multiplier-21 page as well.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"

using namespace std::chrono_literals;

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace promobannerszentrix21test {

using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::FindByText;
using ktvclienttest::promotionswindow::OpenTab;
using ktvclienttest::promotionswindow::REFERENCE_DIR;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextAt;
using ktvclienttest::promotionswindow::TextOn;
using ktvclienttest::promotionswindow::ViewVisible;
using ktvclienttest::promotionswindow::ZENTRIX21_CAMPAIGN;
using ktvclienttest::promotionswindow::ZENTRIX21_PROMO_INFO;
using ktvclienttest::promotionswindow::ZENTRIX21_TOKENS;

// Player 88: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 87;

constexpr const char* BANNER = "lobbyBannerZentrix21Page";

// Player 86: no other test logs in with it (client/tests/support/README.md).
constexpr size_t BAR_USER_INDEX = 85;

// The multiplier page's banner and its parts.
constexpr const char* PAGE_BANNER = "lobbyZentrixBannerZentrix21Page";
const std::string PAGE_PROGRESS = std::string(PAGE_BANNER) + "ProgressContainer";
const std::string PAGE_STATIC_INFO = std::string(PAGE_BANNER) + "StaticInfoContainer";
const std::string PAGE_BAR = std::string(PAGE_BANNER) + "ProgressBar";

// The campaign of the first tier's multiplier queue of the sandbox's multiplier profile (7701, buy-in 2; the other,
// 7702, is no game of the campaign), and the player half way to the bar's 21: 10.50 collected, after multipliers of
// 2, 3.5 and 5.
constexpr const char* QUEUE_CAMPAIGN_PROMO_INFO =
    R"({"tags":["promoInfo"],"payLoad":{"zentrix21":{"tiers":[[7701],[8],[9]],"visibleStartingTime":1700000000,)"
    R"("visibleEndingTime":4102444800,"startingTime":1700000000,"endingTime":4102444800}}})";
constexpr const char* HALF_WAY_CAMPAIGN =
    R"({"tags":["campaignUpdate"],"payLoad":{"zentrix21":{"customData":{"dailyAttempts":[2,5],)"
    R"("collectedMultiplier":1050,"recentMultipliers":[200,350,500]}}}})";

// The new-feature balloon the sandbox's configuration shows over the content's foot goes for good once the player
// has opened the bottom bar's promotions menu; the menu's second click closes it again.
void DismissNewFeatureBalloon(const ClientRun::SClient& client)
{
    libzarn::IStage* pMain = client.pMainStage;
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ViewVisible(*client.spLobby, talveklobby::NEW_FEATURE_BALLOON); }));
    const ClientRun::FnFind fnButton = ClientRun::ById(talveklobby::PROMOTIONS_BUTTON);
    ClientRun::SettledBounds(client.pNative, pMain, fnButton);
    ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnButton));
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ViewVisible(*client.spLobby, talveklobby::BOTTOM_BAR_CONTEXT_MENU); }));
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ViewVisible(*client.spLobby, talveklobby::NEW_FEATURE_BALLOON); }));
    ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnButton));
    ASSERT_TRUE(
        ClientRun::WaitUntil([&] { return !ViewVisible(*client.spLobby, talveklobby::BOTTOM_BAR_CONTEXT_MENU); }));
}

// The bar's fill, green, against its dark track.
bool IsFillGreen(const std::array<uint8_t, 4>& bgra)
{
    return bgra[1] > 120 && bgra[1] > bgra[2] + 40 && bgra[1] > bgra[0] + 20;
}

// The promotions window's banner over the multiplier-21 page and its bar.
constexpr const char* WINDOW_BANNER = "cpViewZentrix21Banner";
const std::string WINDOW_BAR = std::string(WINDOW_BANNER) + "ProgressBar";

// The player at the bar's 21, the configured 0.8 of its length.
constexpr const char* AT_THE_LIMIT_CAMPAIGN =
    R"({"tags":["campaignUpdate"],"payLoad":{"zentrix21":{"customData":{"dailyAttempts":[2,5],)"
    R"("collectedMultiplier":2100,"recentMultipliers":[200,350,500,1050]}}}})";

// A bonus time's period running beside the campaign.
constexpr const char* BONUS_TIME_PERIOD =
    R"({"tags":["bonustime"],"payLoad":{"start":1,"end":4102444800,"theme":"default","totalGames":10,)"
    R"("playedGames":3,"brokenGame":0,"prizes":[4,1],"eligibleGames":{"zentrixs":[7702]}}})";

// The bar's fill (its second child) as drawn on the main stage.
ClientRun::FnFind BarFill(const std::string& strBar)
{
    return [strBar](libzarn::IStage* pStage) -> ClientRun::Object {
        const ClientRun::Object spBar = pStage->GetDisplayObjectPtr(strBar);
        return spBar && spBar->GetChildrenCount() > 1 ? spBar->GetChildAt(1) : nullptr;
    };
}

// Where the window's pages start.
int PagesTop(libzarn::IStage* pStage)
{
    return ClientRun::BoundsOf(pStage, ClientRun::ById("combinedPromoViewPagesContainer")).top;
}

// The fill is green from the bar's start to dShare of its length and the track dark past it.
void ExpectTheFillAt(const ClientRun::SClient& client, const std::string& strBar, double dShare)
{
    const libzarn::TRect<int> bar = ClientRun::SettledBounds(client.pNative, client.pMainStage, BarFill(strBar));
    ASSERT_FALSE(ClientRun::IsEmpty(bar));
    const std::optional<standin::headless::Frame> frame = ClientRun::FreshFrame(client.pNative);
    ASSERT_TRUE(frame);
    const int nTrackY = (bar.top + bar.bottom) / 2;
    const int nFillEnd = bar.left + static_cast<int>((bar.right - bar.left) * dShare);
    EXPECT_TRUE(IsFillGreen(frame->Pixel(bar.left + 8, nTrackY))) << "the fill at the bar's start";
    EXPECT_TRUE(IsFillGreen(frame->Pixel(nFillEnd - 24, nTrackY))) << "the fill just before " << dShare;
    EXPECT_FALSE(IsFillGreen(frame->Pixel(nFillEnd + 24, nTrackY))) << "no fill past " << dShare;
    EXPECT_FALSE(IsFillGreen(frame->Pixel(bar.right - 8, nTrackY))) << "no fill at the bar's end";
}

// In the promotions window the multiplier-21 tab's banner stands above the page, which moves down by the banner's
// height, and shows the collected share on its bar; a campaign push moves the bar on; another tab has no banner
// and its page starts at the top of the pages area again.
void ExpectTheWindowsBannerShowsTheBar(CPromotionsWindowRun& run, const ClientRun::SClient& client)
{
    libzarn::IStage* pMain = client.pMainStage;
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, std::string(WINDOW_BANNER) + "ProgressContainer"); }))
        << "the window's banner with the campaign's bar" << run.LogTail();
    EXPECT_FALSE(ShownOnStage(pMain, std::string(WINDOW_BANNER) + "StaticInfoContainer"));
    EXPECT_TRUE(ClientRun::WaitUntil([&] { return TextAt(pMain, WINDOW_BAR, {3, 0}) == "10.5"; }))
        << "the thumb's multiplier: " << TextAt(pMain, WINDOW_BAR, {3, 0});
    const libzarn::TRect<int> banner = ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(WINDOW_BANNER));
    const libzarn::TRect<int> area = ClientRun::BoundsOf(pMain, ClientRun::ById("combinedPromoViewContainerPagesLayout"));
    ASSERT_FALSE(ClientRun::IsEmpty(banner));
    EXPECT_EQ(banner.top, area.top) << "the banner heads the pages area";
    EXPECT_EQ(PagesTop(pMain), banner.bottom) << "the page starts below the banner";
    ASSERT_NO_FATAL_FAILURE(ExpectTheFillAt(client, WINDOW_BAR, 0.4));
    EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-promotions-window-zentrix21-banner",
                                        banner),
              "");

    run.Push("promogame", AT_THE_LIMIT_CAMPAIGN);
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return TextAt(pMain, WINDOW_BAR, {3, 0}) == "21"; }, 30s))
        << "the thumb's multiplier: " << TextAt(pMain, WINDOW_BAR, {3, 0});
    ASSERT_NO_FATAL_FAILURE(ExpectTheFillAt(client, WINDOW_BAR, 0.8));

    // A second promotion, the bonus time's period: its tab's page has no banner.
    run.Push("promogame", BONUS_TIME_PERIOD);
    // Its tab comes first: the bonus time's page replaces the multiplier-21 page and the banner goes.
    ASSERT_NO_FATAL_FAILURE(OpenTab(client, 2, 0, "bonusTimePromoView"));
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pMain, WINDOW_BANNER); }))
        << "the bonus time's page shows no banner";
    EXPECT_TRUE(ClientRun::WaitUntil([&] { return PagesTop(pMain) == area.top; }))
        << "without a banner the page starts at the top of the pages area: " << PagesTop(pMain);
    EXPECT_EQ(ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById("bonusTimePromoView")).top, area.top);

    // Back on the multiplier-21 tab, its banner again, at the collected value.
    ASSERT_NO_FATAL_FAILURE(OpenTab(client, 2, 1, "zentrix21PromoView"));
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, std::string(WINDOW_BANNER) + "ProgressContainer"); }));
    EXPECT_TRUE(ClientRun::WaitUntil([&] { return PagesTop(pMain) == banner.bottom; }))
        << "the page below the banner again: " << PagesTop(pMain);
    EXPECT_EQ(TextAt(pMain, WINDOW_BAR, {3, 0}), "21");
    ASSERT_NO_FATAL_FAILURE(ExpectTheFillAt(client, WINDOW_BAR, 0.8));
}

TEST(PromoBannersZentrix21Sandbox, TheCashGamesCarouselShowsTheMultiplier21BannerWhoseClickOpensItsPage)
{
    CPromotionsWindowRun run(USER_INDEX, "promo-banners-zentrix21");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        for (const char* pszPush : {ZENTRIX21_PROMO_INFO, ZENTRIX21_TOKENS, ZENTRIX21_CAMPAIGN})
            run.Push("promogame", pszPush);
        const auto fnMenuEntry = [](libzarn::IStage* pStage) {
            return FindByText(pStage->GetDisplayObjectPtr(std::string("lobbyMainSDIContainerMainMenu")), "Cash games");
        };
        // The carousel turns its pages: the cash games page is opened until its carousel shows the banner.
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] {
                if (ShownOnStage(pMain, BANNER))
                    return true;
                ClientRun::SettledBounds(client.pNative, pMain, fnMenuEntry);
                return ClientRun::ClickOn(client.pNative, pMain, fnMenuEntry) &&
                       ClientRun::WaitUntil([&] { return ShownOnStage(pMain, BANNER); }, 5s);
            },
            90s))
            << "the multiplier-21 banner in the carousel" << run.LogTail();
        EXPECT_TRUE(ShownOnStage(pMain, std::string(BANNER) + "Panel"));
        EXPECT_TRUE(ShownOnStage(pMain, std::string(BANNER) + "StaticInfoContainer"))
            << "away from the multiplier games the campaign's line";
        EXPECT_FALSE(ShownOnStage(pMain, std::string(BANNER) + "ProgressContainer"));
        EXPECT_EQ(TextOn(pMain, std::string(BANNER) + "TextStaticInfo"),
                  "Play multiplier games to earn tokens for the multiplier-21 wheel");

        // The banner as drawn, above the carousel's page indicator and the new-feature balloon where it stands over
        // the banner.
        libzarn::TRect<int> region = ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(BANNER));
        region.bottom -= 24;
        if (ViewVisible(*client.spLobby, talveklobby::NEW_FEATURE_BALLOON)) {
            const libzarn::TRect<int> balloon =
                ClientRun::BoundsOf(pMain, ClientRun::ById(talveklobby::NEW_FEATURE_BALLOON));
            if (balloon.top < region.bottom && balloon.bottom > region.top)
                region.bottom = balloon.top;
        }
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-banner-zentrix21", region), "");

        // The banner's click opens the promotions window on the multiplier-21 page. The carousel may move its
        // pages between the banner's bounds and the click on a loaded machine: a player clicks again then.
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(BANNER))));
        const auto fnPageShown = [&] { return ShownOnStage(pMain, "zentrix21PromoView"); };
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            if (fnPageShown())
                return true;
            ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(BANNER));
            return ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(BANNER)) &&
                   ClientRun::WaitUntil(fnPageShown, 10s);
        }, 60s)) << "the banner's click shows the multiplier-21 page" << run.LogTail();
    });
    EXPECT_EQ(0, nResult);
}

TEST(PromoBannersZentrix21Sandbox, AtAMultiplierGameOfTheCampaignTheMultiplierPageBannerShowsTheCollectedProgress)
{
    CPromotionsWindowRun run(BAR_USER_INDEX, "promo-banners-zentrix21-bar");
    run.Client().InstallRules("zentrix-queues");
    const int nResult = run.Run([&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        for (const char* pszPush : {QUEUE_CAMPAIGN_PROMO_INFO, ZENTRIX21_TOKENS, HALF_WAY_CAMPAIGN})
            run.Push("promogame", pszPush);
        ASSERT_NO_FATAL_FAILURE(DismissNewFeatureBalloon(client));
        const auto fnMenuEntry = [](libzarn::IStage* pStage) {
            return FindByText(pStage->GetDisplayObjectPtr(std::string("lobbyMainSDIContainerMainMenu")), "Multiplier");
        };
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, fnMenuEntry)));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnMenuEntry));
        // The first queue, of the least buy-in, is selected: a game of the campaign.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, PAGE_PROGRESS); }, 60s))
            << "the multiplier page's banner with its progress bar" << run.LogTail();
        EXPECT_FALSE(ShownOnStage(pMain, PAGE_STATIC_INFO));
        EXPECT_EQ(TextOn(pMain, "lobbyZentrixPlaySubPageBuyInValueText"), "$2");
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return TextAt(pMain, PAGE_BAR, {3, 0}) == "10.5"; }))
            << "the thumb's multiplier: " << TextAt(pMain, PAGE_BAR, {3, 0});
        // The last multipliers, the latest first.
        const std::string strRecent = std::string(PAGE_BANNER) + "RecentMultiplierItem";
        EXPECT_EQ(TextAt(pMain, strRecent + "0", {1}), "5x");
        EXPECT_EQ(TextAt(pMain, strRecent + "1", {1}), "3.5x");
        EXPECT_EQ(TextAt(pMain, strRecent + "2", {1}), "2x");
        EXPECT_FALSE(ShownOnStage(pMain, strRecent + "3")) << "three multipliers, three items";

        // As drawn: the fill covers the collected share of the bar (10.50 of 21 at the configured 0.8 of its
        // length: 0.4), the rest of the track is dark.
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, BarFill(PAGE_BAR))));
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-zentrix-page-banner-zentrix21-bar",
                                            ClientRun::SettledBounds(client.pNative, pMain,
                                                                     ClientRun::ById(PAGE_BANNER))),
                  "");
        ASSERT_NO_FATAL_FAILURE(ExpectTheFillAt(client, PAGE_BAR, 0.4));

        // The greatest buy-in's game is no game of the campaign: the campaign's line instead of the bar.
        const ClientRun::FnFind fnMax = ClientRun::ById("lobbyZentrixPlaySubPageMaxBuyInValueText");
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, fnMax)));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnMax));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, PAGE_STATIC_INFO); }))
            << "away from the campaign's games the campaign's line";
        EXPECT_FALSE(ShownOnStage(pMain, PAGE_PROGRESS));
        EXPECT_EQ(TextOn(pMain, "lobbyZentrixPlaySubPageBuyInValueText"), "$5");
        // Back at the campaign's game, the bar again.
        const ClientRun::FnFind fnMin = ClientRun::ById("lobbyZentrixPlaySubPageMinBuyInValueText");
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnMin));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, PAGE_PROGRESS); }));
        EXPECT_FALSE(ShownOnStage(pMain, PAGE_STATIC_INFO));

        // This banner's click opens the promotions window on the multiplier-21 page too.
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(PAGE_BANNER))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(PAGE_BANNER)));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "zentrix21PromoView"); }, 30s))
            << "the banner's click shows the multiplier-21 page" << run.LogTail();
        ASSERT_NO_FATAL_FAILURE(ExpectTheWindowsBannerShowsTheBar(run, client));
    });
    EXPECT_EQ(0, nResult);
}

} // namespace promobannerszentrix21test
