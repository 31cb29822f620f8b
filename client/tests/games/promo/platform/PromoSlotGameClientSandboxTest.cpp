// The three-reel slot in the client run in this process against the sandbox, reached as a player reaches it: the
// promotions window's page of the slot's campaign, once the promo-game service has announced it with the player's
// tokens, plays the second tier from its row's button; the games manager opens the slot in a window of its own,
// which is shown and draws, and the slot logs in once; its pictures come through the file cache from the operator's
// CDN; the window carries the slot's title and the mute button keeps the player's choice in the settings. A round:
// the player clicks the spin button, the reels stop on the server's symbols and the round is finished once.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/games/promo/platform/support/PromoGameClientSteps.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "framework/app/CBoss.h"
#include "framework/displayobj/animations/CReelAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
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
// Player 95, the unfinished rounds' suite's own.
constexpr size_t SLOT_RESTORE_USER_INDEX = 94;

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

// The login answer and the play answer with the given payload of the second tier.
std::string SlotPlayRules(const std::string& strOwner, const std::string& strJid, const std::string& strPlayPayload)
{
    std::string str = SlotRules(strOwner, strJid);
    str.pop_back();
    return str + R"(,{"owner":")" + strOwner + R"(","from":")" + strJid +
           R"(","to":"promogame","action":"play","answers":[{"json":{"tags":["play","ok"],"payLoad":{)"
           R"("gameId":"mysteryspin","tier":1,"tokensAvailable":[0,2,1],)" + strPlayPayload + "}}}]}]";
}

// Stops 7, 4 and 1 put symbol 7 on the payline of every reel: a win.
constexpr const char* SLOT_WIN = R"("reelStops":[7,4,1],"result":"win","winSymbolId":7)";
// Stops 7, 4 and 2 leave three different symbols on the payline: a loss.
constexpr const char* SLOT_LOSS = R"("reelStops":[7,4,2],"result":"lose")";

// The login answer with the second tier's round (stops and result) interrupted at the given restore state.
std::string SlotUnfinishedRules(const std::string& strOwner, const std::string& strJid,
                                const std::string& strRound = SLOT_WIN, const std::string& strRestore = "highlight")
{
    return R"([{"owner":")" + strOwner + R"(","from":")" + strJid +
           R"(","to":"promogame","action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{)"
           R"("gameId":"mysteryspin","tokensAvailable":[0,2,1],"prizeTable":[7,2,5],"reels":[)" +
           SlotStrip(0) + "," + SlotStrip(3) + "," + SlotStrip(6) + R"(],"refresh":[0,{"tier":1,)" + strRound +
           R"(,"restoreState":")" + strRestore + R"("}]}}}]}])";
}

// The texts of the first items of the one-column prize table, read under the layout stage's lock.
std::vector<std::string> PrizeTableTexts(libzarn::IStage* pLayout, int nItems)
{
    std::vector<std::string> vecTexts;
    pLayout->Lock();
    const auto spGroup = pLayout->GetDisplayObjectPtr(std::string("mysteryspinOneColumnPrizeTableGroup"));
    for (int i = 0; spGroup && i < nItems; ++i) {
        const auto spItem =
            pLayout->GetDisplayObjectPtr(TKtvString<char>("mysteryspinPrizeTableItem" + std::to_string(i)), spGroup.get());
        const auto spText = spItem ? pLayout->GetDisplayObjectPtr(TKtvString<char>("prizeItemText"), spItem.get()) : nullptr;
        auto* pText = spText ? static_cast<libzarn::ITextField*>(
                                   spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                             : nullptr;
        vecTexts.push_back(pText ? std::string(pText->GetText()) : "?");
    }
    pLayout->Unlock();
    return vecTexts;
}

// What a test does once the slot is open in its own shown window.
using FnInSlot = std::function<void(const ClientRun::SClient& client, Slot& slot, libzarn::ZarneloWindow* pGameNative,
                                    long nAfter)>;

// The player opens the slot from its page's second tier row against the given rules, with the bundle's pictures
// served by the operator's CDN; the slot logs in and draws in a window of its own (reaching Idle unless the login's
// answer holds it before); then the test's own steps.
void PlaySlotFromThePage(ClientRun& run, ktvsandbox::CSandboxControl& control, const std::string& strOwner,
                         const std::string& strRules, const FnInSlot& fnInSlot, int nLeastState = Slot::STATE_IDLE,
                         size_t nUserIndex = SLOT_USER_INDEX)
{
    const std::string strJid = run.State().users.at(nUserIndex).jid;
    control.AddGameRules(strRules);
    const ktvclienttest::CSandboxBundleCdn cdn(control, run.State(), strOwner + "-cdn-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    const long nAfter = LastRequestSeq(control, strJid);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::OpenPromotionPage(
            run, client, control, strJid, {SLOT_PROMO_INFO, SLOT_TOKENS, SLOT_CAMPAIGN}, "promoGamesView"));
        EXPECT_EQ(TextOn(client.pMainStage, "combinedPromoViewPromotionTitleText"), "Mystery spin");
        std::shared_ptr<Slot> spSlot;
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::OpenGameByButton(
            run, client, control, strJid, nAfter, ktvclienttest::promogame::TierRowPlayButton(1), spSlot, nLeastState));
        libzarn::ZarneloWindow* pGameNative = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            ktvclienttest::promogame::ShownGameWindow(client, spSlot->GetValidGameModuleMainStage(), pGameNative));
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u) << "nothing is played before the spin";
        fnInSlot(client, *spSlot, pGameNative, nAfter);
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

// The symbol each reel lays out on its payline (the middle of the reel), -1 for none, read under the stage's lock.
std::vector<int> PaylineSymbols(libzarn::IStage* pGame, int nReels)
{
    std::vector<int> vecSymbols;
    pGame->Lock();
    for (int r = 0; r < nReels; ++r) {
        auto* pReel = dynamic_cast<libzarn::CReelAnimation*>(
            pGame->GetDisplayObject(std::string("mysteryspinSlotMachineReelAnimation") + std::to_string(r)));
        int nOnPayline = -1;
        if (pReel)
            for (const auto& item : pReel->GetRenderItems())
                if (item.y == pReel->GetHeight() / 2)
                    nOnPayline = item.symbolId;
        vecSymbols.push_back(nOnPayline);
    }
    pGame->Unlock();
    return vecSymbols;
}

// The slot in Idle, with the rules a first game shows over the machine closed by the player.
void IdleWithoutTheRules(const ClientRun& run, Slot& slot, libzarn::ZarneloWindow* pGameNative)
{
    libzarn::IStage* pLayout = slot.GetLayoutStage();
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return slot.GetCurrentGameState() == Slot::STATE_IDLE; }, 30s))
        << slot.GetCurrentGameState() << "\n" << run.LogTail();
    if (ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "promogameInfoPopup"); }, 5s)) {
        EXPECT_EQ(TextOn(pLayout, "promogameInfoPopupText"),
                  "Pick a tier and spin. Three matching symbols on the middle line win the prize shown for that symbol.")
            << "the rules show the slot's own text";
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("promogameInfoPopupButtonClose")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pLayout, "promogameInfoPopup"); }, 30s));
    }
}

// In Idle without the rules, the player clicks the spin button once its picture has come; the slot sends one
// "play" for the second tier.
void SpinOnce(const ClientRun& run, ktvsandbox::CSandboxControl& control, const std::string& strJid, Slot& slot,
              libzarn::ZarneloWindow* pGameNative, long nAfter)
{
    libzarn::IStage* pLayout = slot.GetLayoutStage();
    ASSERT_NO_FATAL_FAILURE(IdleWithoutTheRules(run, slot, pGameNative));
    // The spin button, once its picture has come, lies within the window where the player clicks it.
    const ClientRun::FnFind fnSpin = ClientRun::ById("mysteryspinSpinButton");
    ASSERT_TRUE(ClientRun::WaitUntil(
        [&] { return ktvclienttest::promogame::InsideWindow(pGameNative, pLayout, fnSpin); }, 30s));
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ClientRun::ClickOn(pGameNative, pLayout, fnSpin) &&
                                                  Requests(control, strJid, nAfter, "play") > 0; }, 30s))
        << "the spin button takes the click";
    const auto vecPlays =
        control.GameRequests({{"from", strJid}, {"action", "play"}, {"after", std::to_string(nAfter)}}, 1, 30s);
    ASSERT_EQ(vecPlays.size(), 1u) << "the spin plays once";
    EXPECT_NE(vecPlays[0].body.find(R"("tier":1)"), std::string::npos) << vecPlays[0].body;
}

// The box a login holding an unfinished round shows offers that round; the player clicks its button to go on.
void ContinueTheUnfinishedRound(const ClientRun& run, Slot& slot, libzarn::ZarneloWindow* pGameNative)
{
    libzarn::IStage* pLayout = slot.GetLayoutStage();
    ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "appFullScreenMsgBox"); }, 30s))
        << "state " << slot.GetCurrentGameState() << "\n" << run.LogTail();
    EXPECT_EQ(TextOn(pLayout, "mysteryspinBoxText"), "You have an unfinished spin. Continue where you left off.");
    const ClientRun::FnFind fnButton = ClientRun::ById("mysteryspinBoxButton");
    ASSERT_TRUE(ClientRun::WaitUntil(
        [&] { return ktvclienttest::promogame::InsideWindow(pGameNative, pLayout, fnButton); }, 30s));
    ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, fnButton));
}

// The restore states the slot reported after the given request, in order.
std::vector<std::string> ReportedRestoreStates(ktvsandbox::CSandboxControl& control, const std::string& strJid,
                                               long nAfter)
{
    std::vector<std::string> vecStates;
    for (const auto& request : control.GameRequests(
             {{"from", strJid}, {"action", "setRestoreState"}, {"after", std::to_string(nAfter)}}))
        for (const char* pszState : {"spin", "highlight", "show_win_lose"})
            if (request.body.find(std::string("\"") + pszState + "\"") != std::string::npos)
                vecStates.push_back(pszState);
    return vecStates;
}

TEST(PromoSlotGameClientSandbox, TheSlotsPagePlayButtonOpensTheSlotInItsOwnShownWindow)
{
    ClientRun run(SLOT_USER_INDEX, "promo-slot-game");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strOwner = "promo-slot-game-client";
    PlaySlotFromThePage(run, control, strOwner, SlotRules(strOwner, run.State().users.at(SLOT_USER_INDEX).jid),
                        [&run](const ClientRun::SClient&, Slot& slot, libzarn::ZarneloWindow* pGameNative, long) {
        // The slot's own window carries the game's title from its language file.
        std::string strTitle;
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return (strTitle = pGameNative->Title()) == "Mystery Spin"; }, 30s))
            << "the window's title \"" << strTitle << "\"";
        // The machine on the game stage and the spin button on the layout carry the bundle's pictures.
        const auto hasTexture = [](libzarn::IStage* pStage, const char* pszId) {
            pStage->Lock();
            auto* pImage = dynamic_cast<libzarn::CImage*>(pStage->GetDisplayObject(std::string(pszId)));
            const bool bHas = pImage && pImage->GetTexture() != nullptr;
            pStage->Unlock();
            return bHas;
        };
        EXPECT_TRUE(hasTexture(slot.GetValidGameModuleMainStage(), "mysteryspinSlotMachineImage"));
        EXPECT_TRUE(hasTexture(slot.GetLayoutStage(), "mysteryspinSpinButton"));
        // The mute button's clicks turn the slot's sounds off and on and keep the choice in the player's settings.
        ASSERT_NO_FATAL_FAILURE(IdleWithoutTheRules(run, slot, pGameNative));
        const auto storedMute = []() -> std::optional<bool> {
            auto spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
            using Settings = ktvpokerlib::IKtvCommonDBUserSettingsTable;
            auto* pSettings = spDatabase ? ktvpokerlib::QueryAppDBTable<Settings>(*spDatabase) : nullptr;
            CKtvVariant value;
            if (!pSettings || !pSettings->GetValue(Slot::SETTINGS_KEY_SOUNDS_MUTED, value) ||
                value.GetType() != CKtvVariant::Type::BOOL)
                return std::nullopt;
            return value.AsBool();
        };
        // The button shows the state; it is read under its stage's lock, as the window's thread changes it.
        libzarn::IStage* pLayout = slot.GetLayoutStage();
        const auto shownMute = [pLayout] {
            pLayout->Lock();
            libzarn::IDisplayObject* pButton = pLayout->GetDisplayObject(std::string("promoGameButtonMuteSounds"));
            const bool bSelected = pButton && pButton->GetSelectedState();
            pLayout->Unlock();
            return bSelected;
        };
        const bool bMutedAtFirst = shownMute();
        for (const bool bMuted : {!bMutedAtFirst, bMutedAtFirst}) {
            ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("promoGameButtonMuteSounds")));
            EXPECT_TRUE(ClientRun::WaitUntil(
                [&] { return shownMute() == bMuted && storedMute() == std::optional<bool>(bMuted); }, 30s))
                << "muted " << bMuted << ", shown " << shownMute() << ", stored "
                << (storedMute() ? (*storedMute() ? "true" : "false") : "nothing");
        }
    });
}

TEST(PromoSlotGameClientSandbox, APlayerSpinsAndSeesTheServersSymbolsOnThePaylineFinishedOnce)
{
    ClientRun run(SLOT_USER_INDEX, "promo-slot-round");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(SLOT_USER_INDEX).jid;
    const std::string strOwner = "promo-slot-round-client";
    PlaySlotFromThePage(run, control, strOwner, SlotPlayRules(strOwner, strJid, SLOT_WIN),
                        [&](const ClientRun::SClient&, Slot& slot, libzarn::ZarneloWindow* pGameNative, long nAfter) {
        libzarn::IStage* pGame = slot.GetValidGameModuleMainStage();
        ASSERT_NO_FATAL_FAILURE(SpinOnce(run, control, strJid, slot, pGameNative, nAfter));
        // The reels stop on the server's symbols, the win is shown and the round finished once; back in Idle.
        ASSERT_EQ(Requests(control, strJid, nAfter, "finishGame", 1), 1u) << "the shown win finishes the round";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return slot.GetCurrentGameState() == Slot::STATE_IDLE; }, 30s))
            << slot.GetCurrentGameState();
        EXPECT_EQ(PaylineSymbols(pGame, 3), (std::vector<int>{7, 7, 7})) << "the server's symbol on every reel";
        // The texts from the slot's language file: the default theme's title (no theme was sent), the second tier's
        // subtitle, its prize for each symbol of the prize table, and the won symbol's prize on the win popup.
        libzarn::IStage* pLayout = slot.GetLayoutStage();
        EXPECT_EQ(TextOn(pLayout, "mysteryspinPromoGameShowTitle"), "Mystery Spin") << "the default theme's title";
        EXPECT_EQ(TextOn(pLayout, "mysteryspinPromoGameSubTitle"), "Silver tier: three of a kind on the line wins");
        EXPECT_EQ(PrizeTableTexts(pLayout, 3), (std::vector<std::string>{"$40", "$15", "$30"}));
        EXPECT_EQ(TextOn(pLayout, "mysteryspinWinPopupPrizeText"), "$40");
        // Back in Idle the spin button takes clicks again once its show tween has ended.
        EXPECT_TRUE(ClientRun::WaitUntil(
            [&] {
                pLayout->Lock();
                libzarn::IDisplayObject* pSpin = pLayout->GetDisplayObject(std::string("mysteryspinSpinButton"));
                const bool bEnabled = pSpin && pSpin->GetEnabled();
                pLayout->Unlock();
                return bEnabled;
            },
            30s))
            << "the spin button is enabled again";
        // The machine at rest with three sevens on its payline, read back from its own window.
        const libzarn::TRect<int> region = ktvclienttest::promogame::WindowRegion(
            pGameNative, pGame, ClientRun::ById("mysteryspinSlotMachineShowAnimation"));
        EXPECT_EQ(ClientRun::MatchReference(pGameNative, ktvclienttest::promogame::REFERENCE_DIR, "slot-payline",
                                            region),
                  "");
        ktvclienttest::promogame::ExpectOneRoundOverMoreFrames(pGameNative, control, strJid, nAfter);
    });
}

TEST(PromoSlotGameClientSandbox, AnInterruptedWinIsOfferedAfterLoginAndShownAndFinishedWithoutAPlay)
{
    ClientRun run(SLOT_USER_INDEX, "promo-slot-restore");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(SLOT_USER_INDEX).jid;
    const std::string strOwner = "promo-slot-restore-client";
    PlaySlotFromThePage(run, control, strOwner, SlotUnfinishedRules(strOwner, strJid),
                        [&](const ClientRun::SClient&, Slot& slot, libzarn::ZarneloWindow* pGameNative, long nAfter) {
        libzarn::IStage* pLayout = slot.GetLayoutStage();
        ASSERT_NO_FATAL_FAILURE(ContinueTheUnfinishedRound(run, slot, pGameNative));
        // The stored win is highlighted and its popup shown: the round is finished once, and nothing is played.
        ASSERT_EQ(Requests(control, strJid, nAfter, "finishGame", 1), 1u) << "state " << slot.GetCurrentGameState();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return slot.GetCurrentGameState() == Slot::STATE_IDLE; }, 30s))
            << slot.GetCurrentGameState();
        EXPECT_EQ(PaylineSymbols(slot.GetValidGameModuleMainStage(), 3), (std::vector<int>{7, 7, 7}))
            << "the reels stand on the stored stops";
        EXPECT_EQ(TextOn(pLayout, "mysteryspinWinPopupPrizeText"), "$40") << "the stored win's prize";
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u) << "the stored round spends no token again";
        const auto vecRestores = control.GameRequests(
            {{"from", strJid}, {"action", "setRestoreState"}, {"after", std::to_string(nAfter)}}, 1, 10s);
        ASSERT_FALSE(vecRestores.empty());
        EXPECT_NE(vecRestores.back().body.find("show_win_lose"), std::string::npos) << vecRestores.back().body;
    }, Slot::STATE_LOGIN_RECEIVED);
}

// A round interrupted during its spin is spun again to the stored stops; one interrupted at its shown result shows
// that result again. Either way the stored round is finished once and no token is spent on it again.
TEST(PromoSlotGameRestoreClientSandbox, AnInterruptedSpinOrShownResultGoesOnFromItsStepWithoutAPlay)
{
    struct SCase {
        const char* pszRestore;
        const char* pszRound;
        std::vector<int> payline;
        const char* pszPopupText;
        const char* pszShown;
        std::vector<std::string> reported;
    };
    const std::vector<SCase> cases = {
        {"spin", SLOT_WIN, {7, 7, 7}, "mysteryspinWinPopupPrizeText", "$40", {"highlight", "show_win_lose"}},
        {"show_win_lose", SLOT_LOSS, {7, 7, 8}, "mysteryspinLosePopupText", "No win this time. Spin again!",
         {"show_win_lose"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszRestore);
        ClientRun run(SLOT_RESTORE_USER_INDEX, std::string("promo-slot-restore-") + c.pszRestore);
        ktvsandbox::CSandboxControl control(run.State());
        const std::string strJid = run.State().users.at(SLOT_RESTORE_USER_INDEX).jid;
        const std::string strOwner = std::string("promo-slot-restore-") + c.pszRestore + "-client";
        PlaySlotFromThePage(run, control, strOwner, SlotUnfinishedRules(strOwner, strJid, c.pszRound, c.pszRestore),
                            [&](const ClientRun::SClient&, Slot& slot, libzarn::ZarneloWindow* pGameNative,
                                long nAfter) {
            libzarn::IStage* pLayout = slot.GetLayoutStage();
            ASSERT_NO_FATAL_FAILURE(ContinueTheUnfinishedRound(run, slot, pGameNative));
            // The result's popup shows its text within the window.
            ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, c.pszPopupText); }, 60s))
                << "state " << slot.GetCurrentGameState();
            EXPECT_EQ(TextOn(pLayout, c.pszPopupText), c.pszShown);
            ASSERT_EQ(Requests(control, strJid, nAfter, "finishGame", 1), 1u) << "state " << slot.GetCurrentGameState();
            ASSERT_TRUE(ClientRun::WaitUntil([&] { return slot.GetCurrentGameState() == Slot::STATE_IDLE; }, 30s))
                << slot.GetCurrentGameState();
            EXPECT_EQ(PaylineSymbols(slot.GetValidGameModuleMainStage(), 3), c.payline) << "the stored stops";
            EXPECT_EQ(ReportedRestoreStates(control, strJid, nAfter), c.reported);
            // Over more frames in Idle the round stays finished once, with no play.
            for (int i = 0; i < 3; ++i)
                ClientRun::FreshFrame(pGameNative);
            EXPECT_EQ(Requests(control, strJid, nAfter, "finishGame"), 1u) << "the round is finished once";
            EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u) << "the stored round spends no token again";
        }, Slot::STATE_LOGIN_RECEIVED, SLOT_RESTORE_USER_INDEX);
    }
}

TEST(PromoSlotGameClientSandbox, ALosingSpinShowsTheLosePopupWithItsLineAndFinishesOnce)
{
    ClientRun run(SLOT_USER_INDEX, "promo-slot-loss");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(SLOT_USER_INDEX).jid;
    const std::string strOwner = "promo-slot-loss-client";
    PlaySlotFromThePage(run, control, strOwner, SlotPlayRules(strOwner, strJid, SLOT_LOSS),
                        [&](const ClientRun::SClient&, Slot& slot, libzarn::ZarneloWindow* pGameNative, long nAfter) {
        libzarn::IStage* pLayout = slot.GetLayoutStage();
        ASSERT_NO_FATAL_FAILURE(SpinOnce(run, control, strJid, slot, pGameNative, nAfter));
        // The reels stop and the lose popup shows its line over the machine, within the window.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "mysteryspinLosePopupText"); }, 30s))
            << "state " << slot.GetCurrentGameState();
        EXPECT_EQ(TextOn(pLayout, "mysteryspinLosePopupText"), "No win this time. Spin again!");
        EXPECT_TRUE(ktvclienttest::promogame::InsideWindow(pGameNative, pLayout,
                                                           ClientRun::ById("mysteryspinLosePopupText")));
        ASSERT_EQ(Requests(control, strJid, nAfter, "finishGame", 1), 1u) << "the shown loss finishes the round";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return slot.GetCurrentGameState() == Slot::STATE_IDLE; }, 30s))
            << slot.GetCurrentGameState();
        ktvclienttest::promogame::ExpectOneRoundOverMoreFrames(pGameNative, control, strJid, nAfter);
    });
}

// The lobby's message that launches a promotion game by its id (what a notification's link posts) opens the slot
// for the tier its data names, in a window of its own; a message without a game id opens nothing.
TEST(PromoSlotGameClientSandbox, TheLobbysLaunchMessageOpensTheSlotForItsTier)
{
    ClientRun run(SLOT_USER_INDEX, "promo-slot-launch");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(SLOT_USER_INDEX).jid;
    const std::string strOwner = "promo-slot-launch-client";
    control.AddGameRules(SlotRules(strOwner, strJid));
    const ktvclienttest::CSandboxBundleCdn cdn(control, run.State(), strOwner + "-cdn-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    const long nAfter = LastRequestSeq(control, strJid);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::OpenPromotionPage(
            run, client, control, strJid, {SLOT_PROMO_INFO, SLOT_TOKENS, SLOT_CAMPAIGN}, "promoGamesView"));
        const auto launch = [&](const char* pszPayload) {
            CKtvVariant payload;
            ktvpokerlib::dbread::ParseJsonText(pszPayload, payload);
            // Broadcast as a service sends it.
            ASSERT_TRUE(libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(
                talveklobby::ZRM_KTVPOKERLIB_LAUNCH_PROMO_GAME, payload));
        };
        // The lobby reports itself ready once its services run after the log-in.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsReadyReported(); }, 90s));
        launch(R"({"promoGameData": {"tier": 1}})");
        launch(R"({"promoGameId": "", "promoGameData": {"tier": 1}})");
        EXPECT_FALSE(ClientRun::WaitUntil([] { return RunningGame<Slot>() != nullptr; }, 2s))
            << "a message without a game id opens nothing";
        launch(R"({"promoGameId": "mysteryspin", "promoGameData": {"tier": 1}})");
        std::shared_ptr<Slot> spSlot;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return (spSlot = RunningGame<Slot>()) != nullptr; }, 30s))
            << "the message opens the slot\n" << run.LogTail();
        EXPECT_EQ(Requests(control, strJid, nAfter, "login", 1), 1u) << "the slot logs in once";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spSlot->GetCurrentGameState() >= Slot::STATE_IDLE; }, 30s))
            << spSlot->GetCurrentGameState();
        EXPECT_EQ(spSlot->GetSelectedTier(), 1) << "the tier the message names";
        libzarn::ZarneloWindow* pGameNative = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            ktvclienttest::promogame::ShownGameWindow(client, spSlot->GetValidGameModuleMainStage(), pGameNative));
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace promoslotgameclienttest
