// The multiplier-21 banner in the client run in this process, headless, logged in to the sandbox: once the
// promo-game service has announced the campaign, the player's tokens and the day's attempts, the cash games page's
// carousel shows the multiplier-21 banner with its title and, away from the multiplier games, the campaign's line
// instead of its progress bar; the banner's click opens the promotions window on the multiplier-21 page.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"

using namespace std::chrono_literals;

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace promobannerszentrix21test {

using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::CPromotionsWindowRun;
using ktvclienttest::promotionswindow::FindByText;
using ktvclienttest::promotionswindow::REFERENCE_DIR;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::TextOn;
using ktvclienttest::promotionswindow::ViewVisible;
using ktvclienttest::promotionswindow::ZENTRIX21_CAMPAIGN;
using ktvclienttest::promotionswindow::ZENTRIX21_PROMO_INFO;
using ktvclienttest::promotionswindow::ZENTRIX21_TOKENS;

// Player 88: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 87;

constexpr const char* BANNER = "lobbyBannerZentrix21Page";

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

        // The banner's click opens the promotions window on the multiplier-21 page.
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, ClientRun::ById(BANNER))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, ClientRun::ById(BANNER)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pMain, "zentrix21PromoView"); }, 30s))
            << "the banner's click shows the multiplier-21 page" << run.LogTail();
    });
    EXPECT_EQ(0, nResult);
}

} // namespace promobannerszentrix21test
