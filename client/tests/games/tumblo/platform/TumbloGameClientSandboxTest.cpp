// The flip game in the client run in this process against the sandbox, reached as a player reaches it: the
// promotions window's page of the flip campaign, once the promo-game service has announced it with the player's
// tokens, plays the first tier from its row's button; the games manager opens the game in a window of its own,
// which is shown and draws, and the game logs in once. A round: the player closes the rules shown at the first
// Idle, clicks the flip button, and the hand is dealt street by street to the server's result.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "client/games/tumblo/CKtvTumbloPrizeLadderCtrl.h"
#include "client/games/tumblo/CKtvTumbloPrizeTableCtrl.h"
#include "client/games/tumblo/CKtvTumbloPrizeTableCtrlListDataProvider.h"
#include "client/games/tumblo/CKtvTumbloPromotionGame.h"
#include "client/games/tumblo/vortanFlips/CKtvVortanFlipsPrizeLadderCtrl.h"
#include "client/tests/games/promo/platform/support/PromoGameClientSteps.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "framework/displayobj/IDisplayObject.h"
#include "shared/files/CKtvPathResolver.h"

using namespace std::chrono_literals;

namespace tumblogameclienttest {

using ktvclienttest::promogame::ClientRun;
using ktvclienttest::promogame::LastRequestSeq;
using ktvclienttest::promogame::Requests;
using ktvclienttest::promotionswindow::ShownOnStage;
using Flip = ketra_tumblo::CKtvTumbloPromotionGame;

// Players 54, 75, 76 and 85, one per suite: no other test logs in with them (client/tests/support/README.md).
constexpr size_t FLIP_USER_INDEX = 53;
constexpr size_t LEVELS_USER_INDEX = 74;
constexpr size_t RESTORE_USER_INDEX = 75;
constexpr size_t TABLE_USER_INDEX = 84;

// The flip game's definition below the bundle's root.
constexpr const char* FLIP_DEFINITION_PATH = "assets/games/tumblo/tumblo-Desktop.rdf.bin";

// The campaign of the game (three tiers), the player's tokens per tier and the campaign's state.
std::array<std::string, 3> FlipPushes(const std::string& strGameId)
{
    return {R"({"tags":["promoInfo"],"payLoad":{")" + strGameId +
                R"(":{"tiers":[[7],[8],[9]],"visibleStartingTime":1700000000,"visibleEndingTime":4102444800,)"
                R"("startingTime":1700000000,"endingTime":4102444800}}})",
            R"({"tags":["promogameupdate"],"payLoad":{")" + strGameId + R"(":{"tokensAvailable":[3,1,0]}}})",
            R"({"tags":["campaignUpdate"],"payLoad":{")" + strGameId +
                R"(":{"campaignId":"F1","customData":{"dailyAttempts":[0,5]}}}})"};
}

// The promo-game service's login answer, its answer to a play of the first tier with the given result and to a
// cash-out of that tier.
// strRefresh: entries added to the login answer (an unfinished round), each after a comma.
std::string FlipRules(const std::string& strOwner, const std::string& strJid, const std::string& strGameId,
                      const std::string& strPlayResult, const std::string& strRefresh = "")
{
    const std::string strRule = R"({"owner":")" + strOwner + R"(","from":")" + strJid + R"(","to":"promogame",)";
    const std::string strGame = R"("gameId":")" + strGameId + R"(",)";
    return "[" + strRule +
           R"("action":"login","answers":[{"json":{"tags":["login","ok"],"payLoad":{)" + strGame +
           R"("tokensAvailable":[3,1,0],"prizeTable":[{"maxPosition":3,"prizes":[[1,"5 EUR"],[2,"10 EUR"],)"
           R"([3,"Ticket\nMain event"]]},{"maxPosition":1,"prizes":[[1,"1 EUR"]]},{"maxPosition":1,)"
           R"("prizes":[[1,"2 EUR"]]}],"houseAvatar":[11,12,13],"houseScreenname":"King","playerAvatar":4,)"
           R"("playerScreenname":"Ann")" + strRefresh + "}}}]}," +
           strRule +
           R"("action":"play","answers":[{"json":{"tags":["play","ok"],"payLoad":{)" + strGame + R"("tier":0,)"
           R"("playerCards":["As","Kd"],"houseCards":["Qh","Qc"],"tableCards":["2s","7d","Jc","Ks","3h"],)"
           R"("playerStrengths":["High card","High card","Pair","Pair"],"houseStrengths":["Pair","Pair","Pair",)"
           R"("Pair"],"playerEquities":[0.46,0.3,0.8,1],"houseEquities":[0.54,0.7,0.2,0],)" +
           strPlayResult + "}}}]}," + strRule +
           R"("action":"cashout","answers":[{"json":{"tags":["cashout","ok"],"payLoad":{)" + strGame + R"("tier":0,)"
           R"("prize":"5 EUR"}}}]}])";
}

// A won flip at the first position, with a further flip and the cash-out offered.
constexpr const char* FLIP_WIN = R"("action":["play","cashout"],"result":"win","reachedPosition":1,"prize":"5 EUR")";
// A won flip at the top of the first tier's three prizes: nothing more to play or collect.
constexpr const char* FLIP_TOP = R"("action":[],"result":"win","reachedPosition":3,"prize":"Ticket\nMain event")";
// A lost flip: the round is over.
constexpr const char* FLIP_LOSS = R"("action":[],"result":"loose","reachedPosition":0)";

// Whether the object of that id on the stage is shown, read under the stage's lock.
bool Visible(libzarn::IStage* pStage, const char* pszId)
{
    pStage->Lock();
    libzarn::IDisplayObject* pObject = pStage->GetDisplayObject(std::string(pszId));
    const bool bVisible = pObject && pObject->GetVisible();
    pStage->Unlock();
    return bVisible;
}

// The window's pixel {r, g, b} of a fresh frame at those fractions of the object's width and height (a tenth in and
// halfway down is clear of the label a button carries in its middle); none while the object is not on the window.
std::optional<std::array<int, 3>> RgbInside(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage,
                                            const ClientRun::FnFind& fnFind, double dAcross = 0.1, double dDown = 0.5)
{
    const libzarn::TRect<int> region = ktvclienttest::promogame::WindowRegion(pNative, pStage, fnFind);
    const auto frame = ClientRun::IsEmpty(region) ? std::nullopt : ClientRun::FreshFrame(pNative);
    const int x = region.left + static_cast<int>((region.right - region.left) * dAcross);
    const int y = region.top + static_cast<int>((region.bottom - region.top) * dDown);
    if (!frame || x < 0 || y < 0 || x >= frame->width || y >= frame->height)
        return std::nullopt;
    const std::array<uint8_t, 4> bgra = frame->Pixel(x, y);
    return std::array<int, 3>{bgra[2], bgra[1], bgra[0]};
}

std::optional<std::array<int, 3>> RgbInside(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const char* pszId,
                                            double dAcross = 0.1, double dDown = 0.5)
{
    return RgbInside(pNative, pStage, ClientRun::ById(pszId), dAcross, dDown);
}

// Villain item n of the levelled ladder's bar (the lowest prize's first).
ClientRun::FnFind Villain(size_t n)
{
    return [n](libzarn::IStage* pStage) -> ClientRun::Object {
        const ClientRun::Object spBar = pStage->GetDisplayObjectPtr(std::string("tumbloVillainsBar"));
        return spBar && n < static_cast<size_t>(spBar->GetChildrenCount()) ? spBar->GetChildAt(n) : nullptr;
    };
}

// Whether the bar draws its villains side by side, the one played for lit in gold and the others on their grey, read
// in the margin round each avatar.
bool VillainsBarDraws(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, size_t nCurrent, size_t nVillains)
{
    int nLastLeft = -1;
    for (size_t n = 0; n < nVillains; ++n) {
        const libzarn::TRect<int> region = ktvclienttest::promogame::WindowRegion(pNative, pStage, Villain(n));
        if (ClientRun::IsEmpty(region) || region.left <= nLastLeft)
            return false;
        nLastLeft = region.left;
        const std::optional<std::array<int, 3>> rgb = RgbInside(pNative, pStage, Villain(n), 0.04);
        if (!rgb)
            return false;
        const auto [r, g, b] = *rgb;
        const bool bGold = r > b + 100 && g > b + 50;
        const bool bGrey = std::abs(r - g) < 20 && std::abs(g - b) < 20 && r < 110;
        if (n == nCurrent ? !bGold : !bGrey)
            return false;
    }
    return true;
}

// Whether the button draws its picture: green for the flip, gold for the collect.
bool DrawsItsPicture(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const char* pszId, bool bGreen)
{
    const std::optional<std::array<int, 3>> rgb = RgbInside(pNative, pStage, pszId);
    if (!rgb)
        return false;
    const auto [r, g, b] = *rgb;
    return bGreen ? g > r + 40 && g > b + 40 : r > b + 60 && g > b + 20;
}

// Whether the exit, info and sound buttons draw their dark blue face (below their white icons).
bool SharedButtonsDrawTheirPictures(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage)
{
    for (const char* pszId : {"promoGameButtonExit", "promoGameButtonInfo", "promoGameButtonMuteSounds"}) {
        const std::optional<std::array<int, 3>> rgb = RgbInside(pNative, pStage, pszId, 0.5, 0.85);
        if (!rgb)
            return false;
        const auto [r, g, b] = *rgb;
        if (!(b > r + 30 && b > g + 10 && b < 150))
            return false;
    }
    return true;
}

// Whether the tier's button draws its purple face: at full strength while the selector takes clicks, faded while it
// is disabled.
bool TierButtonDraws(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const char* pszId, bool bEnabled)
{
    const std::optional<std::array<int, 3>> rgb = RgbInside(pNative, pStage, pszId, 0.8, 0.85);
    if (!rgb)
        return false;
    const auto [r, g, b] = *rgb;
    const bool bPurple = b > g + 30 && r > g;
    return bPurple && (bEnabled ? b > 120 : b < 90);
}

// Whether the object draws the gold of the tier's current bar or of the top-prize ticket.
bool DrawsGold(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const char* pszId, double dAcross = 0.1)
{
    const std::optional<std::array<int, 3>> rgb = RgbInside(pNative, pStage, pszId, dAcross);
    if (!rgb)
        return false;
    const auto [r, g, b] = *rgb;
    return r > b + 100 && g > b + 50;
}

// Whether the message box draws its dark panel beside its text and its two buttons, the first green, the second grey.
bool QuestionBoxDrawsItsPictures(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage)
{
    const std::optional<std::array<int, 3>> panel = RgbInside(pNative, pStage, "tumbloBoxPanel", 0.02);
    const std::optional<std::array<int, 3>> second = RgbInside(pNative, pStage, "tumbloBoxButtonSecond");
    if (!panel || !second || !DrawsItsPicture(pNative, pStage, "tumbloBoxButton", true))
        return false;
    const auto [r, g, b] = *panel;
    const auto [sr, sg, sb] = *second;
    return b > r + 20 && b < 100 && std::abs(sr - sb) < 50 && std::abs(sg - sb) < 40 && sb > 90;
}

// Whether the seat's equity label draws in its tint: the leader's green, the other's red.
bool DrawsItsTint(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const char* pszId, bool bLeads)
{
    const std::optional<std::array<int, 3>> rgb = RgbInside(pNative, pStage, pszId, 0.5);
    if (!rgb)
        return false;
    const auto [r, g, b] = *rgb;
    return bLeads ? g > b + 80 && g > r + 15 : r > g + 100 && r > b + 100;
}

using FnInFlip = std::function<void(Flip& game, libzarn::ZarneloWindow* pGameNative,
                                    ktvsandbox::CSandboxControl& control, const std::string& strJid, long nAfter)>;

using FnInClient = std::function<void(const ClientRun& run, const ClientRun::SClient& client,
                                      ktvsandbox::CSandboxControl& control, const std::string& strJid, long nAfter)>;

// The client of the player run against the game's rules (made for the player's jid and the run's owner), with the
// bundle served by the operator's CDN, on the game's page of the promotions window; then the test's own steps.
void OnTheGamesPage(size_t nUser, const char* pszRun, const std::string& strGameId,
                    const std::function<std::string(const std::string& strOwner, const std::string& strJid)>& fnRules,
                    const FnInClient& fnInClient)
{
    ClientRun run(nUser, pszRun);
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(nUser).jid;
    const std::string strOwner = std::string(pszRun) + "-client";
    control.AddGameRules(fnRules(strOwner, strJid));
    const std::array<std::string, 3> pushes = FlipPushes(strGameId);
    const ktvclienttest::CSandboxBundleCdn cdn(control, run.State(), strOwner + "-cdn-" + std::to_string(getpid()),
                                               KTV_CLIENT_BUNDLE_DIR);
    run.SetConfigServiceBase(cdn.ConfigServiceBase());
    const long nAfter = LastRequestSeq(control, strJid);
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::OpenPromotionPage(
            run, client, control, strJid, {pushes[0].c_str(), pushes[1].c_str(), pushes[2].c_str()}, "promoGamesView"));
        fnInClient(run, client, control, strJid, nAfter);
    });
    control.RemoveGameRules(strOwner);
    EXPECT_EQ(0, nResult);
}

// The player opens the flip game from its page's first tier row against the given rules; the game logs in and
// draws in a window of its own; the player closes the rules and flips once, which plays once on the first tier from
// the start of a hand; then the test's own steps.
// The file as the client's downloaded copy of the flip game's definition, which shadows the shipped one (and the
// copy any earlier game of the process parsed forgotten); an empty name removes the copy.
void PlaceDownloadedDefinition(const std::string& strFile)
{
    namespace fs = std::filesystem;
    const TKtvString<char>* pCache = CKtvPathResolver::Instance().GetSchemeFolder("cache", false);
    ASSERT_NE(pCache, nullptr) << "the client has a cache folder";
    const fs::path target = fs::path(pCache->c_str()) / FLIP_DEFINITION_PATH;
    if (strFile.empty()) {
        fs::remove(target);
    } else {
        fs::create_directories(target.parent_path());
        fs::copy_file(strFile, target, fs::copy_options::overwrite_existing);
    }
    Flip::ForgetCachedDefinitionForTesting(std::string("cache:app:/") + FLIP_DEFINITION_PATH);
}

// strDefinition: a definition file the client has as its downloaded copy of the game's (none for the bundle's),
// which places the prize table rather than a ladder.
void FlipOnceFromThePage(size_t nUser, const char* pszRun, const std::string& strGameId, const char* pszPlayResult,
                         const FnInFlip& fnInFlip, const std::string& strDefinition = "")
{
    const bool bTable = !strDefinition.empty();
    const auto fnRules = [&](const std::string& strOwner, const std::string& strJid) {
        return FlipRules(strOwner, strJid, strGameId, pszPlayResult);
    };
    OnTheGamesPage(nUser, pszRun, strGameId, fnRules, [&](const ClientRun& run, const ClientRun::SClient& client,
                                                          ktvsandbox::CSandboxControl& control,
                                                          const std::string& strJid, long nAfter) {
        if (bTable) {
            ASSERT_NO_FATAL_FAILURE(PlaceDownloadedDefinition(strDefinition));
        }
        std::shared_ptr<Flip> spGame;
        ASSERT_NO_FATAL_FAILURE(ktvclienttest::promogame::OpenGameByButton(
            run, client, control, strJid, nAfter, ktvclienttest::promogame::TierRowPlayButton(0), spGame));
        libzarn::ZarneloWindow* pGameNative = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            ktvclienttest::promogame::ShownGameWindow(client, spGame->GetValidGameModuleMainStage(), pGameNative));
        libzarn::IStage* pLayout = spGame->GetLayoutStage();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spGame->GetCurrentGameState() == Flip::STATE_IDLE; }, 30s))
            << spGame->GetCurrentGameState() << "\n" << run.LogTail();
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u) << "nothing is played before the flip";
        // The first Idle shows the rules over the table: the player closes them.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "tumbloGameInfoPopup"); }, 30s))
            << "the rules show at the first Idle";
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("tumbloGameInfoPopupButtonClose")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return !ShownOnStage(pLayout, "tumbloGameInfoPopup"); }, 30s));
        // Idle as the player sees it: the exit, info and sound buttons and the tier selector drawn, the first tier
        // marked as the one played.
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return SharedButtonsDrawTheirPictures(pGameNative, pLayout); }, 30s))
            << "the shared buttons draw their pictures";
        EXPECT_TRUE(ClientRun::WaitUntil(
            [&] {
                return TierButtonDraws(pGameNative, pLayout, "tierAnim0", true) &&
                       TierButtonDraws(pGameNative, pLayout, "tierAnim1", true) &&
                       DrawsGold(pGameNative, pLayout, "tierCurrent0", 0.5);
            },
            30s))
            << "the tier buttons draw their pictures, the first marked current";
        EXPECT_FALSE(Visible(pLayout, "tierCurrent1")) << "one tier is current";
        EXPECT_NE(spGame->GetCardDeck(), nullptr) << "the bundle's definition gives the deck its cards and deals";
        if (bTable) {
            // The table shows the first tier's top prize in its panel and the two others in its list.
            EXPECT_EQ(spGame->GetPrizeLadder(), nullptr) << "the definition places no ladder";
            ASSERT_NE(spGame->GetPrizeTable(), nullptr) << "the definition places the prize table";
            ASSERT_TRUE(ClientRun::WaitUntil([&] { return Visible(pLayout, "tumbloPrizeTableCtrl"); }, 30s));
        } else {
            // The ladder shows the first tier's three prizes.
            ASSERT_NE(spGame->GetPrizeLadder(), nullptr) << "the bundle's definition places a ladder";
            ASSERT_TRUE(ClientRun::WaitUntil([&] { return Visible(pLayout, "tumbloPrizeLadderCtrl"); }, 30s));
        }
        const ClientRun::FnFind fnFlip = ClientRun::ById("tumbloButtonPlay");
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return ktvclienttest::promogame::InsideWindow(pGameNative, pLayout, fnFlip); }, 30s));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return DrawsItsPicture(pGameNative, pLayout, "tumbloButtonPlay", true); },
                                         30s))
            << "the flip button draws its picture";
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, fnFlip));
        const auto vecPlays =
            control.GameRequests({{"from", strJid}, {"action", "play"}, {"after", std::to_string(nAfter)}}, 1, 30s);
        ASSERT_EQ(vecPlays.size(), 1u) << "the flip plays once";
        for (const std::string& strPart : {R"("gameId":")" + strGameId + "\"", std::string(R"("tier":0)"),
                                           std::string(R"("restoreState":"preflop")")})
            EXPECT_NE(vecPlays[0].body.find(strPart), std::string::npos) << strPart << " in " << vecPlays[0].body;
        // While the flip plays, the tiers cannot be changed: their buttons show it faded.
        EXPECT_TRUE(
            ClientRun::WaitUntil([&] { return TierButtonDraws(pGameNative, pLayout, "tierAnim0", false); }, 30s))
            << "the tier buttons fade while the flip plays, state " << spGame->GetCurrentGameState();
        fnInFlip(*spGame, pGameNative, control, strJid, nAfter);
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 1u) << "one flip, one play";
        if (bTable)
            PlaceDownloadedDefinition("");
    });
}

// The prize table's records, read under the layout stage's lock (empty without a table).
std::vector<ketra_tumblo::CKtvTumbloPrizeTableCtrlListDataProvider::__SItemsProgressData__>
TableProgress(Flip& game)
{
    libzarn::IStage* pLayout = game.GetLayoutStage();
    pLayout->Lock();
    const auto& spTable = game.GetPrizeTable();
    auto vecProgress = spTable && spTable->GetProvider()
                           ? spTable->GetProvider()->GetProgressData()
                           : std::vector<ketra_tumblo::CKtvTumbloPrizeTableCtrlListDataProvider::__SItemsProgressData__>();
    pLayout->Unlock();
    return vecProgress;
}

// The restore states the game saved with the server after nAfter, in order.
std::vector<std::string> SavedRestoreStates(ktvsandbox::CSandboxControl& control, const std::string& strJid,
                                            long nAfter, size_t nAtLeast)
{
    std::vector<std::string> vecStates;
    for (const auto& record : control.GameRequests(
             {{"from", strJid}, {"action", "setRestoreState"}, {"after", std::to_string(nAfter)}}, nAtLeast, 30s)) {
        const std::string strKey = R"("restoreState":")";
        const size_t nAt = record.body.find(strKey);
        if (nAt == std::string::npos)
            continue;
        const size_t nStart = nAt + strKey.size();
        vecStates.push_back(record.body.substr(nStart, record.body.find('"', nStart) - nStart));
    }
    return vecStates;
}

TEST(TumbloGameClientSandbox, AWonFlipIsDealtStreetByStreetOffersTheNextStepsAndIsCollectedOnce)
{
    FlipOnceFromThePage(FLIP_USER_INDEX, "tumblo-win", "tumblo", FLIP_WIN,
                        [](Flip& game, libzarn::ZarneloWindow* pGameNative, ktvsandbox::CSandboxControl& control,
                           const std::string& strJid, long nAfter) {
        libzarn::IStage* pLayout = game.GetLayoutStage();
        // The showdown as the player sees it: both seats with their names, the player's hand and each seat's
        // chance at the river in its tint, read back from the window before the next choice clears them.
        libzarn::IStage* pTable = game.GetActiveGameStageByCurrentOrientation();
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] {
                const int nState = game.GetCurrentGameState();
                return nState == Flip::eTumbloStateRiverCardCompleted || nState == Flip::eTumbloStateShowdown;
            },
            90s))
            << "state " << game.GetCurrentGameState();
        using ktvclienttest::promotionswindow::TextOn;
        EXPECT_EQ(TextOn(pTable, "tumbloPlayerSeatAlias"), "Ann");
        EXPECT_EQ(TextOn(pTable, "tumbloDealerSeatAlias"), "King");
        EXPECT_EQ(TextOn(pTable, "tumbloPlayerSeatHandStrength"), "Pair");
        EXPECT_EQ(TextOn(pTable, "tumbloPlayerSeatAIEIndicatorText"), "100%");
        EXPECT_EQ(TextOn(pTable, "tumbloDealerSeatAIEIndicatorText"), "0%");
        EXPECT_TRUE(ClientRun::WaitUntil(
            [&] {
                return DrawsItsTint(pGameNative, pTable, "tumbloPlayerSeatAIEIndicatorLabel", true) &&
                       DrawsItsTint(pGameNative, pTable, "tumbloDealerSeatAIEIndicatorLabel", false);
            },
            5s))
            << "both seats' chances show in their tints, state " << game.GetCurrentGameState();
        // Dealt on the window's frames: pre-flop, flop, turn, river and the showdown, then the next choice.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return game.GetCurrentGameState() == Flip::eTumbloStateSubIdle; },
                                         90s))
            << "state " << game.GetCurrentGameState();
        EXPECT_TRUE(Visible(pLayout, "tumbloButtonPlay"));
        EXPECT_TRUE(Visible(pLayout, "tumbloButtonCollect"));
        EXPECT_TRUE(
            ktvclienttest::promogame::InsideWindow(pGameNative, pLayout, ClientRun::ById("tumbloButtonCollect")));
        EXPECT_TRUE(ClientRun::WaitUntil(
            [&] { return DrawsItsPicture(pGameNative, pLayout, "tumbloButtonCollect", false); }, 30s))
            << "the collect button draws its picture";
        pLayout->Lock();
        const int nReached = game.GetPrizeLadder()->GetReached();
        pLayout->Unlock();
        EXPECT_EQ(nReached, 0) << "the ladder stands on the first prize";
        // Each street saved where a restore would resume, in the order dealt, and the round left open.
        EXPECT_EQ(SavedRestoreStates(control, strJid, nAfter, 5),
                  (std::vector<std::string>{"flop", "turn", "river", "showdown", "subidle"}));
        EXPECT_EQ(Requests(control, strJid, nAfter, "finishGame"), 0u) << "the round goes on";
        // The player collects: the question's first button sends the cash-out once, the answer shows the prize
        // won, and closing it brings the game back to Idle.
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("tumbloButtonCollect")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "appFullScreenMsgBox"); }, 30s))
            << "the collect asks first";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return QuestionBoxDrawsItsPictures(pGameNative, pLayout); }, 30s))
            << "the question draws its panel and its two buttons";
        EXPECT_EQ(Requests(control, strJid, nAfter, "cashout"), 0u) << "nothing is collected before the answer";
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("tumbloBoxButton")));
        const auto vecCashouts = control.GameRequests(
            {{"from", strJid}, {"action", "cashout"}, {"after", std::to_string(nAfter)}}, 1, 30s);
        ASSERT_EQ(vecCashouts.size(), 1u) << "the confirmed collect cashes out once";
        EXPECT_NE(vecCashouts[0].body.find(R"("tier":0)"), std::string::npos) << vecCashouts[0].body;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "tumbloPrizeWinPopup"); }, 30s))
            << "state " << game.GetCurrentGameState();
        EXPECT_EQ(ktvclienttest::promotionswindow::TextOn(pLayout, "tumbloPrizeWinPopupTextTicketSingleValue"),
                  "5 EUR");
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("tumbloPrizeWinPopupButtonClose")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return game.GetCurrentGameState() == Flip::STATE_IDLE; }, 30s))
            << "state " << game.GetCurrentGameState();
        EXPECT_FALSE(ShownOnStage(pLayout, "tumbloPrizeWinPopup"));
        EXPECT_TRUE(Visible(pLayout, "tumbloButtonPlay"));
        for (int i = 0; i < 3; ++i)
            ClientRun::FreshFrame(pGameNative);
        EXPECT_EQ(Requests(control, strJid, nAfter, "cashout"), 1u) << "collected once";
    });
}

// The levelled variant from its own page: the same won flip on its levelled ladder with the villains bar.
TEST(TumbloLevelsClientSandbox, TheLevelledVariantsWonFlipStandsItsLevelledLadderOnTheFirstVillain)
{
    FlipOnceFromThePage(LEVELS_USER_INDEX, "vortanflips-win", "vortanflips", FLIP_WIN,
                        [](Flip& game, libzarn::ZarneloWindow* pGameNative, ktvsandbox::CSandboxControl& control,
                           const std::string& strJid, long nAfter) {
        libzarn::IStage* pLayout = game.GetLayoutStage();
        EXPECT_TRUE(game.IsVariantVortanFlips());
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return game.GetCurrentGameState() == Flip::eTumbloStateSubIdle; },
                                         90s))
            << "state " << game.GetCurrentGameState();
        pLayout->Lock();
        auto* pLadder = dynamic_cast<ketra_tumblo::CKtvVortanFlipsPrizeLadderCtrl*>(game.GetPrizeLadder().get());
        const int nReached = pLadder ? pLadder->GetReached() : -2;
        pLayout->Unlock();
        ASSERT_NE(pLadder, nullptr) << "the levelled ladder";
        EXPECT_EQ(nReached, 0) << "on the first prize";
        EXPECT_TRUE(Visible(pLayout, "tumbloVillainsBar")) << "the villains bar shows with the ladder";
        // The bar as the player sees it: the three villains of the tier in a row, the one played for next lit.
        pLayout->Lock();
        libzarn::IDisplayObject* pBar = pLayout->GetDisplayObject(std::string("tumbloVillainsBar"));
        const size_t nVillains = pBar ? static_cast<size_t>(pBar->GetChildrenCount()) : 0;
        size_t nCurrent = nVillains;
        for (size_t n = 0; n < nVillains; ++n) {
            const auto spHighlight = pBar->GetChildAt(n)->GetChildAt(1);
            if (spHighlight && spHighlight->GetVisible())
                nCurrent = n;
        }
        pLayout->Unlock();
        ASSERT_EQ(nVillains, 3u) << "one villain per prize of the tier";
        EXPECT_EQ(nCurrent, 1u) << "the first prize won, the second's villain is the one played for";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return VillainsBarDraws(pGameNative, pLayout, nCurrent, nVillains); },
                                         30s))
            << "the bar draws its villains in a row, the current one lit";
        EXPECT_EQ(SavedRestoreStates(control, strJid, nAfter, 5),
                  (std::vector<std::string>{"flop", "turn", "river", "showdown", "subidle"}));
    });
}

// A flip won at the top: the round is finished once and the top prize is celebrated over the table with the house's
// name and the prize's two lines; once its ticket has come the player's click anywhere closes it, back to Idle.
TEST(TumbloLevelsClientSandbox, AFlipWonAtTheTopIsCelebratedUntilThePlayerClicksAndFinishedOnce)
{
    FlipOnceFromThePage(LEVELS_USER_INDEX, "tumblo-top", "tumblo", FLIP_TOP,
                        [](Flip& game, libzarn::ZarneloWindow* pGameNative, ktvsandbox::CSandboxControl& control,
                           const std::string& strJid, long nAfter) {
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return game.GetCurrentGameState() == Flip::eTumbloStateShowdownMainPrize; }, 90s))
            << "state " << game.GetCurrentGameState();
        EXPECT_EQ(Requests(control, strJid, nAfter, "finishGame", 1), 1u) << "the top prize finishes the round";
        libzarn::IStage* pAux = game.GetAuxStage();
        ASSERT_NE(pAux, nullptr);
        using ktvclienttest::promotionswindow::TextOn;
        EXPECT_TRUE(ShownOnStage(pAux, "tumbloMainPrizeWinCtrl"));
        EXPECT_EQ(TextOn(pAux, "tumbloMainPrizeWinCtrlTextMessage"), "You beat King, the king of flips!");
        EXPECT_EQ(TextOn(pAux, "tumbloMainPrizeWinCtrlTextTicketMainPrize"), "Ticket");
        EXPECT_EQ(TextOn(pAux, "tumbloMainPrizeWinCtrlTextTicketPrizeSecondRow"), "Main event");
        // The click counts once the ticket has come: the touch area takes it then.
        const auto fnTouchable = [&] {
            pAux->Lock();
            libzarn::IDisplayObject* pTouch = pAux->GetDisplayObject(std::string("tumbloMainPrizeWinCtrlTouchQuad"));
            const bool bTouchable = pTouch && pTouch->GetTouchable();
            pAux->Unlock();
            return bTouchable;
        };
        ASSERT_TRUE(ClientRun::WaitUntil(fnTouchable, 30s)) << "the ticket's end makes the celebration clickable";
        EXPECT_TRUE(ClientRun::WaitUntil(
            [&] { return DrawsGold(pGameNative, pAux, "tumbloMainPrizeWinCtrlTicketImage"); }, 30s))
            << "the top prize shows on its gold ticket";
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pAux, ClientRun::ById("tumbloMainPrizeWinCtrlTouchQuad")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return game.GetCurrentGameState() == Flip::STATE_IDLE; }, 30s))
            << "state " << game.GetCurrentGameState();
        EXPECT_FALSE(ShownOnStage(pAux, "tumbloMainPrizeWinCtrl"));
        for (int i = 0; i < 3; ++i)
            ClientRun::FreshFrame(pGameNative);
        EXPECT_EQ(Requests(control, strJid, nAfter, "finishGame"), 1u) << "the round is finished once";
    });
}

TEST(TumbloGameClientSandbox, ALostFlipIsDealtToTheShowdownFinishedOnceAndBackInIdle)
{
    FlipOnceFromThePage(FLIP_USER_INDEX, "tumblo-loss", "tumblo", FLIP_LOSS,
                        [](Flip& game, libzarn::ZarneloWindow* pGameNative, ktvsandbox::CSandboxControl& control,
                           const std::string& strJid, long nAfter) {
        // Past the showdown the round is over: Idle again, with the flip offered and no collect.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return game.GetCurrentGameState() == Flip::eTumbloStateShowdown; },
                                         90s))
            << "state " << game.GetCurrentGameState();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return game.GetCurrentGameState() == Flip::STATE_IDLE; }, 30s))
            << "state " << game.GetCurrentGameState();
        libzarn::IStage* pLayout = game.GetLayoutStage();
        EXPECT_TRUE(Visible(pLayout, "tumbloButtonPlay"));
        EXPECT_FALSE(Visible(pLayout, "tumbloButtonCollect"));
        EXPECT_EQ(Requests(control, strJid, nAfter, "finishGame", 1), 1u) << "the loss finishes the round";
        for (int i = 0; i < 3; ++i)
            ClientRun::FreshFrame(pGameNative);
        EXPECT_EQ(Requests(control, strJid, nAfter, "finishGame"), 1u) << "the round is finished once";
        EXPECT_EQ(SavedRestoreStates(control, strJid, nAfter, 4),
                  (std::vector<std::string>{"flop", "turn", "river", "showdown"}));
    });
}

// A round left at the turn: the login's unfinished round is offered in a box; the player goes on with it, which
// deals the turn, river and showdown from where it stood (no new play) to the won level's next choice.
TEST(TumbloRestoreClientSandbox, ARoundLeftAtTheTurnGoesOnFromTheTurnWhenThePlayerAccepts)
{
    const auto fnRules = [](const std::string& strOwner, const std::string& strJid) {
        return FlipRules(
            strOwner, strJid, "tumblo", FLIP_WIN,
            R"(,"refresh":[0,{"playerCards":["As","Kd"],"houseCards":["Qh","Qc"],"tableCards":["2s","7d","Jc","Ks",)"
            R"("3h"],"result":"win","action":["play","cashout"],"reachedPosition":1,"restoreState":"turn"}])");
    };
    OnTheGamesPage(RESTORE_USER_INDEX, "tumblo-restore", "tumblo", fnRules,
                   [](const ClientRun& run, const ClientRun::SClient& client, ktvsandbox::CSandboxControl& control,
                      const std::string& strJid, long nAfter) {
        const ClientRun::FnFind fnButton = ktvclienttest::promogame::TierRowPlayButton(0);
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, client.pMainStage, fnButton)))
            << "the page offers the game's button";
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, client.pMainStage, fnButton));
        std::shared_ptr<Flip> spGame;
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return (spGame = ktvclienttest::promogame::RunningGame<Flip>()) != nullptr; }, 30s))
            << "the button opens the game\n" << run.LogTail();
        // Logged in, the game asks about the unfinished round before anything else.
        ASSERT_TRUE(ClientRun::WaitUntil(
            [&] { return !spGame->IsLoading() && spGame->GetCurrentGameState() == Flip::STATE_LOGIN_RECEIVED; }, 60s))
            << "state " << spGame->GetCurrentGameState();
        libzarn::ZarneloWindow* pGameNative = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            ktvclienttest::promogame::ShownGameWindow(client, spGame->GetValidGameModuleMainStage(), pGameNative));
        libzarn::IStage* pLayout = spGame->GetLayoutStage();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "appFullScreenMsgBox"); }, 30s));
        EXPECT_EQ(ktvclienttest::promotionswindow::TextOn(pLayout, "tumbloBoxText"),
                  "You have an unfinished round. Continue where you left off.");
        ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("tumbloBoxButton")));
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spGame->GetCurrentGameState() == Flip::eTumbloStateSubIdle; },
                                         90s))
            << "state " << spGame->GetCurrentGameState();
        EXPECT_EQ(SavedRestoreStates(control, strJid, nAfter, 3),
                  (std::vector<std::string>{"river", "showdown", "subidle"}))
            << "saved from the street after the one it stood at";
        pLayout->Lock();
        const int nReached = spGame->GetPrizeLadder() ? spGame->GetPrizeLadder()->GetReached() : -2;
        pLayout->Unlock();
        EXPECT_EQ(nReached, 0) << "the restored showdown's win";
        EXPECT_TRUE(Visible(pLayout, "tumbloButtonCollect"));
        EXPECT_EQ(Requests(control, strJid, nAfter, "play"), 0u) << "the round goes on without a new play";
    });
}

// The flip game's definition with the prize table in place of the ladder, as a downloaded update of the bundle's: the
// table shows the tier's prizes, the top one on its gold panel; the won flip fills the first prize's level (the last
// item of the list, the top prize in the panel), and the collect's way back to Idle empties it.
TEST(TumbloTableClientSandbox, AWonFlipFillsThePrizeTablesFirstLevelAndTheCollectEmptiesIt)
{
    FlipOnceFromThePage(
        TABLE_USER_INDEX, "tumblo-table", "tumblo", FLIP_WIN,
        [](Flip& game, libzarn::ZarneloWindow* pGameNative, ktvsandbox::CSandboxControl& control,
           const std::string& strJid, long nAfter) {
            libzarn::IStage* pLayout = game.GetLayoutStage();
            using ktvclienttest::promotionswindow::TextOn;
            EXPECT_EQ(TextOn(pLayout, "tumbloPrizeTableCtrlTextMainPrize"), "Ticket\nMain event");
            EXPECT_TRUE(ClientRun::WaitUntil(
                [&] { return DrawsGold(pGameNative, pLayout, "tumbloPrizeTableCtrlMainPrizeContainer", 0.05); }, 30s))
                << "the top prize's panel draws its gold ticket";
            ASSERT_TRUE(ClientRun::WaitUntil(
                [&] { return game.GetCurrentGameState() == Flip::eTumbloStateSubIdle; }, 90s))
                << "state " << game.GetCurrentGameState();
            // Items 0 and 1: the second prize, then the first, which the win fills.
            ASSERT_TRUE(ClientRun::WaitUntil(
                [&] {
                    const auto vec = TableProgress(game);
                    return vec.size() == 2 && (vec[1].bTicketAnimationPlaying || vec[1].fTicketProgress == 1.0f);
                },
                30s))
                << "the first prize's level fills";
            const auto vecWon = TableProgress(game);
            EXPECT_FALSE(vecWon[0].bTicketAnimationPlaying || vecWon[0].fTicketProgress > 0.0f)
                << "the second prize is not reached";
            ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("tumbloButtonCollect")));
            ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "appFullScreenMsgBox"); }, 30s));
            ASSERT_TRUE(ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("tumbloBoxButton")));
            EXPECT_EQ(control
                          .GameRequests({{"from", strJid}, {"action", "cashout"}, {"after", std::to_string(nAfter)}},
                                        1, 30s)
                          .size(),
                      1u);
            ASSERT_TRUE(ClientRun::WaitUntil([&] { return ShownOnStage(pLayout, "tumbloPrizeWinPopup"); }, 30s));
            ASSERT_TRUE(
                ClientRun::ClickOn(pGameNative, pLayout, ClientRun::ById("tumbloPrizeWinPopupButtonClose")));
            ASSERT_TRUE(ClientRun::WaitUntil([&] { return game.GetCurrentGameState() == Flip::STATE_IDLE; }, 30s))
                << "state " << game.GetCurrentGameState();
            EXPECT_TRUE(ClientRun::WaitUntil(
                [&] {
                    for (const auto& record : TableProgress(game))
                        if (record.fTicketProgress != 0.0f)
                            return false;
                    return true;
                },
                10s))
                << "Idle empties the table's levels";
            EXPECT_TRUE(Visible(pLayout, "tumbloPrizeTableCtrl"));
        },
        KTV_FLIP_PRIZE_TABLE_DEFINITION);
}

} // namespace tumblogameclienttest
