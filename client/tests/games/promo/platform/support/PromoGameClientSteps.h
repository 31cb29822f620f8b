#pragma once
// What the whole-client tests of the promotion mini-games read of a game the client opened: the running module
// of a type, the native window its stages draw in, and the sandbox's promo-game requests of one player by action;
// an object's region in its window's pixels, and the player's steps from the lobby to a game's own window.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include <unistd.h>

#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"
#include "sandbox/support/CSandboxControl.h"

namespace ktvclienttest::promogame {

using ClientRun = CSandboxClientViewsRun;

// The module of that type the games manager runs now, if any.
template <typename TGame>
std::shared_ptr<TGame> RunningGame()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    for (int i = 0; pModules && i < 16; ++i)
        if (auto spGame = std::dynamic_pointer_cast<TGame>(pModules->GetGameModuleInstanceByIndex(i)))
            return spGame;
    return nullptr;
}

// The native window a stage draws in (the game's own window, or the root window in one-window mode).
inline libzarn::ZarneloWindow* NativeWindowOf(libzarn::IStage* pStage)
{
    auto* pWindow = pStage ? dynamic_cast<libzarn::CWindow*>(pStage->GetWindowDevice()) : nullptr;
    return pWindow ? pWindow->GetNativeWindow().get() : nullptr;
}

// The image of that id on the stage carries a loaded texture (read under the stage's lock).
inline bool HasTexture(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    auto* pImage = dynamic_cast<libzarn::CImage*>(pStage->GetDisplayObject(strId));
    const bool bHas = pImage && pImage->GetTexture() != nullptr;
    pStage->Unlock();
    return bHas;
}

// The folder of the promo games' reference frames.
inline const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/games/promo/platform/reference";

// The object's settled bounds in the pixels of the window the stage draws in (the stage is drawn scaled into its
// viewport); empty when the object is not on the stage.
inline libzarn::TRect<int> WindowRegion(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage,
                                        const ClientRun::FnFind& fnFind)
{
    const libzarn::TRect<int> rcStage = ClientRun::SettledBounds(pNative, pStage, fnFind);
    pStage->Lock();
    const libzarn::TSize<int> size = pStage->GetSize();
    const libzarn::TRect<int> viewport = pStage->GetViewport();
    pStage->Unlock();
    if (ClientRun::IsEmpty(rcStage) || size.width <= 0 || size.height <= 0)
        return {};
    auto mapX = [&](int x) { return viewport.left + int(int64_t(x) * (viewport.right - viewport.left) / size.width); };
    auto mapY = [&](int y) { return viewport.top + int(int64_t(y) * (viewport.bottom - viewport.top) / size.height); };
    return libzarn::TRect<int>(mapX(rcStage.left), mapY(rcStage.top), mapX(rcStage.right), mapY(rcStage.bottom));
}

// Within the window the stage draws in, the object lies inside the window's pixels.
inline bool InsideWindow(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const ClientRun::FnFind& fnFind)
{
    const libzarn::TRect<int> region = WindowRegion(pNative, pStage, fnFind);
    pStage->Lock();
    const libzarn::TSize<int> window = pStage->GetWindowDevice()->GetSize();
    pStage->Unlock();
    return !ClientRun::IsEmpty(region) && region.left >= 0 && region.top >= 0 && region.right <= window.width &&
           region.bottom <= window.height;
}

// The sequence number of the player's last promo-game request the sandbox recorded (0 before any), so that a
// test counts only its own run's requests.
inline long LastRequestSeq(ktvsandbox::CSandboxControl& control, const std::string& strJid)
{
    long nLast = 0;
    for (const ktvsandbox::SSandboxRecord& record : control.GameRequests({{"from", strJid}}))
        nLast = std::max(nLast, record.seq);
    return nLast;
}

// The player's promo-game requests of the action the sandbox recorded after nAfter (waiting for at least nAtLeast).
inline size_t Requests(ktvsandbox::CSandboxControl& control, const std::string& strJid, long nAfter,
                       const char* pszAction, size_t nAtLeast = 0)
{
    return control
        .GameRequests({{"from", strJid}, {"action", pszAction}, {"after", std::to_string(nAfter)}}, nAtLeast,
                      std::chrono::seconds(30))
        .size();
}

// Back in Idle over a few more frames, the round stays played once and finished once.
inline void ExpectOneRoundOverMoreFrames(libzarn::ZarneloWindow* pNative, ktvsandbox::CSandboxControl& control,
                                         const std::string& strJid, long nAfter)
{
    for (int i = 0; i < 3; ++i)
        ClientRun::FreshFrame(pNative);
    EXPECT_EQ(Requests(control, strJid, nAfter, "finishGame"), 1u) << "the round is finished once";
    EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 1u) << "one play for the round";
}

// Once the lobby offers the promotions button, the promo-game service pushes its messages, the player opens the
// promotions window and clicks its only tab, which shows the page of that id. Fatal failures are the caller's.
inline void OpenPromotionPage(const ClientRun& run, const ClientRun::SClient& client,
                              ktvsandbox::CSandboxControl& control, const std::string& strJid,
                              std::initializer_list<const char*> pushes, const std::string& strPage)
{
    namespace window = ktvclienttest::promotionswindow;
    libzarn::IStage* pMain = client.pMainStage;
    ASSERT_TRUE(ClientRun::WaitUntil([&] {
        return client.spLobby->IsLoggedIn() && window::ViewVisible(*client.spLobby, talveklobby::PROMOTIONS_BUTTON);
    })) << run.LogTail();
    for (const char* pszPush : pushes)
        control.PushMessage(strJid, "promogame", pszPush);
    window::OpenWindow(client);
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return window::ShownTabsCount(pMain) == 1; }))
        << window::ShownTabsCount(pMain);
    ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, window::Tab(0)));
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return window::ShownOnStage(pMain, strPage); }))
        << "the tab shows the page " << strPage;
}

// On a token-and-tier game's page ("promoGamesView"), the play button of the tier's row.
inline ClientRun::FnFind TierRowPlayButton(int nTier)
{
    return [nTier](libzarn::IStage* pStage) -> ClientRun::Object {
        const ClientRun::Object spRow = pStage->GetDisplayObjectPtr("promoGamesViewItem" + std::to_string(nTier));
        return spRow && spRow->GetChildrenCount() > 1 ? spRow->GetChildAt(1) : nullptr;
    };
}

// The page's button opens the game (none before the click), which logs in once and builds its stages, reaching at
// least the state given (Idle unless the login's answer holds the game before it): spGame is the running game.
template <typename TGame>
void OpenGameByButton(const ClientRun& run, const ClientRun::SClient& client, ktvsandbox::CSandboxControl& control,
                      const std::string& strJid, long nAfter, const ClientRun::FnFind& fnButton,
                      std::shared_ptr<TGame>& spGame, int nLeastState = TGame::STATE_IDLE)
{
    libzarn::IStage* pMain = client.pMainStage;
    ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pMain, fnButton)))
        << "the page offers the game's button";
    EXPECT_EQ(RunningGame<TGame>(), nullptr) << "no game before the click";
    ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pMain, fnButton));
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return (spGame = RunningGame<TGame>()) != nullptr; }, std::chrono::seconds(30)))
        << "the button opens the game\n" << run.LogTail();
    EXPECT_EQ(Requests(control, strJid, nAfter, "login", 1), 1u) << "the game logs in once";
    // Past its log-in and its loading the game has built its stages (read from this thread only after that): the end
    // of the loading, an atomic the game sets once its layout is built, publishes them; a login answer can come first.
    ASSERT_TRUE(ClientRun::WaitUntil(
        [&] { return !spGame->IsLoading() && spGame->GetCurrentGameState() >= nLeastState; },
        std::chrono::seconds(30)))
        << spGame->GetCurrentGameState() << "\n" << run.LogTail();
}

// The native window the stage draws in, once it is shown and draws, and not the lobby's.
inline void ShownGameWindow(const ClientRun::SClient& client, libzarn::IStage* pStage,
                            libzarn::ZarneloWindow*& pGameNative)
{
    pGameNative = NativeWindowOf(pStage);
    ASSERT_NE(pGameNative, nullptr);
    EXPECT_NE(pGameNative, client.pNative) << "a window of its own";
    ASSERT_TRUE(ClientRun::WaitUntil(
        [&] { return pGameNative->IsVisible() && ClientRun::FreshFrame(pGameNative).has_value(); },
        std::chrono::seconds(30)))
        << "the game's window is shown and draws";
}

// The promo-game service's pushes that announce the game's campaign on the promo games' own page: three tiers open
// until 2100, the player's tokens per tier (a JSON list) and the campaign's state (the first game of five today).
struct SCampaignPushes {
    std::string strPromoInfo;
    std::string strTokens;
    std::string strCampaign;
};

inline SCampaignPushes CampaignPushes(const std::string& strGame, const std::string& strTokens)
{
    return {R"({"tags":["promoInfo"],"payLoad":{")" + strGame +
                R"(":{"tiers":[[7],[8],[9]],"visibleStartingTime":1700000000,"visibleEndingTime":4102444800,)"
                R"("startingTime":1700000000,"endingTime":4102444800}}})",
            R"({"tags":["promogameupdate"],"payLoad":{")" + strGame + R"(":{"tokensAvailable":)" + strTokens + "}}}",
            R"({"tags":["campaignUpdate"],"payLoad":{")" + strGame +
                R"(":{"campaignId":"C1","customData":{"dailyAttempts":[0,5]}}}})"};
}

// What a test does once the game is open in its own shown window.
template <typename TGame>
using FnInGame = std::function<void(const ClientRun::SClient& client, TGame& game,
                                    libzarn::ZarneloWindow* pGameNative, long nAfter)>;

// The player opens the game from the tier's row on its campaign's page (announced by the pushes) against the given
// rules, with the bundle's files served by the operator's CDN; the game logs in once, reaches at least the state
// given and draws in a window of its own; then the test's own steps. The page's title is checked against strTitle.
template <typename TGame>
void PlayFromTheGamesPage(ClientRun& run, ktvsandbox::CSandboxControl& control, size_t nUser,
                          const std::string& strOwner, const std::string& strRules, const SCampaignPushes& pushes,
                          const std::string& strTitle, int nTier, int nLeastState, const FnInGame<TGame>& fnInGame)
{
    const std::string strJid = run.State().users.at(nUser).jid;
    control.AddGameRules(strRules);
    const CSandboxBundleCdn cdn(control, run.State(), strOwner + "-cdn-" + std::to_string(getpid()),
                                KTV_CLIENT_BUNDLE_DIR);
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    const long nAfter = LastRequestSeq(control, strJid);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        ASSERT_NO_FATAL_FAILURE(OpenPromotionPage(
            run, client, control, strJid,
            {pushes.strPromoInfo.c_str(), pushes.strTokens.c_str(), pushes.strCampaign.c_str()}, "promoGamesView"));
        EXPECT_EQ(promotionswindow::TextOn(client.pMainStage, "combinedPromoViewPromotionTitleText"), strTitle);
        std::shared_ptr<TGame> spGame;
        ASSERT_NO_FATAL_FAILURE(
            OpenGameByButton(run, client, control, strJid, nAfter, TierRowPlayButton(nTier), spGame, nLeastState));
        libzarn::ZarneloWindow* pGameNative = nullptr;
        ASSERT_NO_FATAL_FAILURE(ShownGameWindow(client, spGame->GetValidGameModuleMainStage(), pGameNative));
        fnInGame(client, *spGame, pGameNative, nAfter);
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace ktvclienttest::promogame
