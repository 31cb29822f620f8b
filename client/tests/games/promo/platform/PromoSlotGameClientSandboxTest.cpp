// The three-reel slot in the client run in this process against the sandbox, reached as a player reaches it: the
// promotions window's page of the slot's campaign, once the promo-game service has announced it with the player's
// tokens, plays the second tier from its row's button; the games manager opens the slot in a window of its own,
// which is shown and draws, and the slot logs in once; its pictures come through the file cache from the operator's
// CDN.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <unistd.h>

#include "client/tests/games/promo/platform/support/PromoGameClientSteps.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "framework/displayobj/images/CImage.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinPromotionGame.h"

using namespace std::chrono_literals;

namespace promoslotgameclienttest {

using ktvclienttest::promogame::ClientRun;
using ktvclienttest::promogame::LastRequestSeq;
using ktvclienttest::promogame::NativeWindowOf;
using ktvclienttest::promogame::Requests;
using ktvclienttest::promogame::RunningGame;
using ktvclienttest::promotionswindow::OpenWindow;
using ktvclienttest::promotionswindow::ShownOnStage;
using ktvclienttest::promotionswindow::ShownTabsCount;
using ktvclienttest::promotionswindow::Tab;
using ktvclienttest::promotionswindow::TextOn;
using Slot = ketra_mysteryspin::CMysterySpinPromotionGame;

// Player 51: no other test logs in with it (client/tests/support/README.md).
constexpr size_t SLOT_USER_INDEX = 50;

// The slot's campaign (three tiers, tokens earned until 2100), the player's tokens per tier and the campaign's
// state (the first game of five today).
constexpr const char* SLOT_PROMO_INFO =
    R"({"tags":["promoInfo"],"payLoad":{"mysteryspin":{"tiers":[[7],[8],[9]],"visibleStartingTime":1700000000,)"
    R"("visibleEndingTime":4102444800,"startingTime":1700000000,"endingTime":4102444800}}})";
constexpr const char* SLOT_TOKENS =
    R"({"tags":["promogameupdate"],"payLoad":{"mysteryspin":{"tokensAvailable":[0,3,1]}}})";
constexpr const char* SLOT_CAMPAIGN =
    R"({"tags":["campaignUpdate"],"payLoad":{"mysteryspin":{"campaignId":"S1","customData":{"dailyAttempts":[0,5]}}}})";

// A strip of 20 of the bundle's ten symbols, turned by the offset.
std::string SlotStrip(int nOffset)
{
    std::string str = "[";
    for (int i = 0; i < 20; ++i)
        str += (i ? "," : "") + std::to_string((i + nOffset) % 10);
    return str + "]";
}

// The promo-game service's login answer to the player's slot: three strips, the prize table and the tokens.
std::string SlotRules(const std::string& strOwner, const std::string& strJid)
{
    return R"([{"owner":")" + strOwner + R"(","from":")" + strJid +
           R"(","to":"promogame","action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{)"
           R"("gameId":"mysteryspin","tokensAvailable":[0,3,1],"prizeTable":[7,2,5],"reels":[)" +
           SlotStrip(0) + "," + SlotStrip(3) + "," + SlotStrip(6) + "]}}}]}]";
}

// The second tier row's play button on the slot's page.
ClientRun::FnFind SecondTierPlayButton()
{
    return [](libzarn::IStage* pStage) -> ClientRun::Object {
        const ClientRun::Object spRow = pStage->GetDisplayObjectPtr(std::string("promoGamesViewItem1"));
        return spRow && spRow->GetChildrenCount() > 1 ? spRow->GetChildAt(1) : nullptr;
    };
}

TEST(PromoSlotGameClientSandbox, TheSlotsPagePlayButtonOpensTheSlotInItsOwnShownWindow)
{
    ClientRun run(SLOT_USER_INDEX, "promo-slot-game");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(SLOT_USER_INDEX).jid;
    const std::string strOwner = "promo-slot-game-client";
    control.AddGameRules(SlotRules(strOwner, strJid));
    // The operator's CDN serves the bundle, so that the slot's pictures come through the file cache.
    const ktvclienttest::CSandboxBundleCdn cdn(control, run.State(), "promo-slot-game-cdn-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    const long nAfter = LastRequestSeq(control, strJid);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::OpenPromotionPage(
            run, client, control, strJid, {SLOT_PROMO_INFO, SLOT_TOKENS, SLOT_CAMPAIGN}, "promoGamesView"));
        EXPECT_EQ(TextOn(pMain, "combinedPromoViewPromotionTitleText"), "Mystery spin");
        std::shared_ptr<Slot> spSlot;
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::OpenGameByButton(run, client, control, strJid, nAfter,
                                                                           SecondTierPlayButton(), spSlot));
        libzarn::ZarneloWindow* pGameNative = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            ktvclienttest::promogame::ShownGameWindow(client, spSlot->GetValidGameModuleMainStage(), pGameNative));
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u) << "nothing is played before the spin";
        // The machine on the game stage and the spin button on the layout carry the bundle's pictures.
        const auto hasTexture = [](libzarn::IStage* pStage, const char* pszId) {
            pStage->Lock();
            auto* pImage = dynamic_cast<libzarn::CImage*>(pStage->GetDisplayObject(std::string(pszId)));
            const bool bHas = pImage && pImage->GetTexture() != nullptr;
            pStage->Unlock();
            return bHas;
        };
        EXPECT_TRUE(hasTexture(spSlot->GetValidGameModuleMainStage(), "mysteryspinSlotMachineImage"));
        EXPECT_TRUE(hasTexture(spSlot->GetLayoutStage(), "mysteryspinSpinButton"));
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace promoslotgameclienttest
