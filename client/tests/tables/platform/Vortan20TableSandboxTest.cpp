// The levelled cash table of the whole client, run in this process against the sandbox's table engine: the player
// opens the levelled game from the lobby's levelled cash page, buys in through the table's popup, sees the level
// panel the table's level event fills (its bar read back from the window's frame) and folds to an all-in before the
// flop; the flop of situation 2 starts the all-in stage, whose copy scene (shipped in the table's
// definition) dims the table, drops its logo (read back), shows the players in the hand on their copies in place of
// their real seats and runs the glows over the half dim (read back); the hand's winner ends the scene, which gives
// the real seats back and hides the copies; a big pot after the next hand's flop plays the big pot's glow.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <standin/headless.h>

#include "client/tables/CVortan20CashGameTable.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/variants/vortan20/CVortan20TableBigAllInPreFlopScene.h"
#include "pokerlib/table/variants/vortan20/CVortan20TableBigPotPostFlopScene.h"
#include "sandbox/support/CSandboxControl.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace vortan20tabletest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;
using namespace std::chrono_literals;

// Player 71: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 70;
constexpr int GAME = 3401;
constexpr int TABLE = 34017;

// A levelled game (lobby flags 4) of three players, the hero in the small blind offered its buy-in; the dealer goes
// all-in with aces, the hero's turn comes, the big blind calls with more behind and the flop comes as the big
// all-in's situation 2, so that both stay seated after the hand. The hand waits after the flop and after its end;
// in the next hand the dealer raises to 1500 and the small blind calls, the hero folds its big blind, and the flop
// (a pot of 43 big blinds, over the table's 40) waits. Before the first hand the table tells the hero's level: 2
// of the 5 hands of level 3.
std::string Script(const std::string& strOwner, const std::string& strJid)
{
    const std::string strGame = std::to_string(GAME);
    const std::string strTable = std::to_string(TABLE);
    return R"({"owner":)" + ktvsandbox::CSandboxControl::Quote(strOwner) + R"(,"script":{"hero":)" +
           ktvsandbox::CSandboxControl::Quote(strJid) + R"(,"kind":"cash","instance":null,"seed":5,)"
           R"("join":{"cashGameId":)" + strGame + R"(,"buyIn":[1400,7000]},"table":{"tableId":)" + strTable +
           R"(,"jid":"t)" + strTable + R"(@game.localhost/1","handJid":"h{hid}@game.localhost/)" + strTable +
           R"(","firstHid":)" + strTable + R"(001,"heroSeat":1,"seats":6,"actSec":60,"blinds":[35,70],)"
           R"("name":"Sequoia","lobbyFlags":4},"players":[{"seat":0,"name":"Alva","stack":5000},)"
           R"({"seat":1,"hero":true,"stack":1400},{"seat":2,"name":"Bruno","stack":7000}],)"
           R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":600000},)"
           R"("hands":[{"dealer":0,"cards":{"0":"AhAs","2":"7c2d"},"board":"AdKs9h4c3s",)"
           R"("tour":[{"at":"start","tags":["vortan20","xp"],"payLoad":{"level":3,"count":2,"levelUp":5}}],"pre":["0:allin","1:hero","2:call"],"expectHero":["fold"],"flopSituation":2,)"
           R"("pause":["flop","end"]},{"dealer":2,"pre":["2:raise:1500","0:call","1:hero"],"expectHero":["fold"],)"
           R"("flop":["0:check","2:check"],"turn":["0:check","2:check"],"river":["0:check","2:check"],)"
           R"("pause":["flop"]}],"afterScript":"end"}})";
}

CVortan20CashGameTable* Levelled(const Player::Table& spTable)
{
    return dynamic_cast<CVortan20CashGameTable*>(spTable.get());
}

// Whether a seat's tree shows: it and its parents visible and not faded out (an empty seat keeps its tree, faded).
bool SeatTreeShown(libzarn::IStage* pStage, const std::string& strId)
{
    if (!pStage)
        return false;
    pStage->Lock();
    const std::shared_ptr<libzarn::IDisplayObject> spSeat = pStage->GetDisplayObjectPtr(strId);
    bool bShown = spSeat && spSeat->GetAlpha() > 0.5f;
    for (libzarn::IDisplayObject* pObject = spSeat.get(); bShown && pObject; pObject = pObject->GetParent())
        bShown = pObject->GetVisible();
    pStage->Unlock();
    return bShown;
}

// Whether the real seat at client position n and its copy show.
struct SSeats {
    bool bReal = false;
    bool bCopy = false;
};

SSeats SeatsOf(CVortan20CashGameTable& table, int n)
{
    return {SeatTreeShown(table.GetValidGameModuleMainStage(), "tablePlayerPos" + std::to_string(n)),
            SeatTreeShown(table.GetActiveAdditionalTypeStageByCurrentOrientation(),
                          "vortan20TablePlayerCopyPos" + std::to_string(n))};
}

// Every position's real seat and copy, for a failure's message: "r" a real seat shown, "c" a copy shown.
std::string AllSeats(CVortan20CashGameTable& table)
{
    std::string strSeats;
    for (int n = 0; n < 6; ++n) {
        const SSeats seats = SeatsOf(table, n);
        strSeats += std::to_string(n) + ":" + (seats.bReal ? "r" : "") + (seats.bCopy ? "c" : "") + " ";
    }
    return strSeats;
}

// An object's bounds in its window's pixels: its stage's units mapped through the stage's viewport.
struct SWindowBounds {
    double left = 0, top = 0, right = 0, bottom = 0;
};

SWindowBounds WindowBounds(libzarn::IStage* pStage, const std::string& strId)
{
    SWindowBounds bounds;
    if (!pStage)
        return bounds;
    const libzarn::TRect<int> rect = ClientRun::BoundsOf(pStage, ClientRun::ById(strId));
    pStage->Lock();
    const libzarn::TSize<int> size = pStage->GetSize();
    const libzarn::TRect<int> viewport = pStage->GetViewport();
    pStage->Unlock();
    if (size.width <= 0 || size.height <= 0)
        return bounds;
    const double fX = static_cast<double>(viewport.right - viewport.left) / size.width;
    const double fY = static_cast<double>(viewport.bottom - viewport.top) / size.height;
    return {viewport.left + rect.left * fX, viewport.top + rect.top * fY, viewport.left + rect.right * fX,
            viewport.top + rect.bottom * fY};
}

// The level bar's colour at a share of its width, read back from the table window's frame ({b, g, r, a}).
std::array<uint8_t, 4> BarPixel(const standin::headless::Frame& frame, const libzarn::TRect<int>& bar, double dShare)
{
    const int x = bar.left + static_cast<int>(dShare * (bar.right - bar.left));
    return frame.Pixel(x, (bar.top + bar.bottom) / 2);
}

bool Near(const std::array<uint8_t, 4>& pixel, uint32_t uArgb, int nTolerance)
{
    const int channels[3] = {static_cast<int>(uArgb & 0xFF), static_cast<int>((uArgb >> 8) & 0xFF),
                             static_cast<int>((uArgb >> 16) & 0xFF)};
    for (int i = 0; i < 3; ++i)
        if (std::abs(pixel[static_cast<size_t>(i)] - channels[i]) > nTolerance)
            return false;
    return true;
}

std::string Hex(const std::array<uint8_t, 4>& pixel)
{
    char szText[16];
    std::snprintf(szText, sizeof szText, "%02X%02X%02X", pixel[2], pixel[1], pixel[0]);
    return szText;
}

// The felt's colour left of the board (the felt's point 405, 342), placed from the real seats at positions 1 and 5
// (the felt's 275, 540 and 817, 90), read from a fresh frame.
std::optional<std::array<uint8_t, 4>> FeltPixel(CVortan20CashGameTable& table)
{
    libzarn::IStage* pGame = table.GetValidGameModuleMainStage();
    const SWindowBounds seat1 = WindowBounds(pGame, "tablePlayerPos1"), seat5 = WindowBounds(pGame, "tablePlayerPos5");
    const std::optional<standin::headless::Frame> frame = ClientRun::FreshFrame(Player::NativeWindowOf(pGame));
    if (!frame || seat5.left <= seat1.left || seat1.top <= seat5.top)
        return std::nullopt;
    const double x = seat1.left + (405.0 - 275.0) * (seat5.left - seat1.left) / (817.0 - 275.0);
    const double y = seat5.top + (342.0 - 90.0) * (seat1.top - seat5.top) / (540.0 - 90.0);
    return frame->Pixel(static_cast<int>(x), static_cast<int>(y));
}

// The felt's colour once two fresh frames agree on it (no fade under way).
std::optional<std::array<uint8_t, 4>> SettledFeltPixel(CVortan20CashGameTable& table)
{
    std::optional<std::array<uint8_t, 4>> previous, current;
    const bool bSettled = ClientRun::WaitUntil([&] {
        previous = current;
        current = FeltPixel(table);
        return previous && current && *previous == *current;
    });
    return bSettled ? current : std::nullopt;
}

// Whether each channel of the pixel is the reference's times the factor, within the tolerance.
bool Scaled(const std::array<uint8_t, 4>& pixel, const std::array<uint8_t, 4>& reference, double dFactor, int nTolerance)
{
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(pixel[i] - reference[i] * dFactor) > nTolerance)
            return false;
    return true;
}

// Whether the all-in scene's glow of the seat shows.
bool GlowShown(CVortan20CashGameTable& table, size_t uSeat)
{
    libzarn::IStage* pCopies = table.GetActiveAdditionalTypeStageByCurrentOrientation();
    if (!pCopies || !table.GetBigAllInScene())
        return false;
    pCopies->Lock();
    const auto* pSet = table.GetBigAllInScene()->GetCurrentSet();
    const bool bShown = pSet && uSeat < pSet->glows.size() && pSet->glows[uSeat].container->GetVisible();
    pCopies->Unlock();
    return bShown;
}

bool SceneShown(CVortan20CashGameTable& table)
{
    libzarn::IStage* pCopies = table.GetActiveAdditionalTypeStageByCurrentOrientation();
    if (!pCopies)
        return false;
    pCopies->Lock();
    const bool bShown = table.IsAllInStageActive() && table.GetBigAllInScene() &&
                        table.GetBigAllInScene()->GetVisible();
    pCopies->Unlock();
    return bShown && Player::Shown(pCopies, "bigAllInPreFlopScene");
}

TEST(Vortan20TableSandbox, TheLevelPanelShowsTheHerosBarAndAnAllInBeforeTheFlopPlaysOnTheCopyScene)
{
    ClientRun run(USER_INDEX, "vortan20-table");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strOwner = "vortan20-table";
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    control.StopTables(strOwner);
    const std::string strScenario = control.StartTable(Script(strOwner, strJid));
    ASSERT_FALSE(strScenario.empty());
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        Player player(client, control, strJid);
        ASSERT_TRUE(player.WaitLoggedIn()) << run.LogTail();
        libzarn::IStage* pLobby = client.pMainStage;
        ASSERT_TRUE(Player::ClickUntil(pLobby, Player::TextIn("lobbyMainSDIContainerMainMenu", "Levelled cash"), [&] {
            return Player::Shown(pLobby, Player::TextIn("lobbyVortan20PlaySubPagePanel", "Hold'em NL - Cash ($0.35-$0.70)")) &&
                   Player::Shown(pLobby, "lobbyVortan20PlaySubPageButtonPlay");
        })) << "the levelled cash page shows the engine's levelled game: "
            << ::testing::PrintToString(Player::ShownTexts(pLobby, "lobbyVortan20PlaySubPagePanel"));
        ASSERT_TRUE(player.PressPlay(GAME, "lobbyVortan20PlaySubPageButtonPlay")) << run.LogTail();
        const Player::Table spTable = Player::CashTables(GAME).front();
        CVortan20CashGameTable* pTable = Levelled(spTable);
        ASSERT_NE(pTable, nullptr) << "the flagged game opens as the levelled table";
        ASSERT_NE(pTable->GetActiveAdditionalTypeStageByCurrentOrientation(), nullptr)
            << "the table's definition brings the copy scene's stage";
        std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerContainer> spCopy;
        ASSERT_TRUE(pTable->GetPlayerCopyContainer(2, spCopy)) << "the definition holds the seats' copies";
        ASSERT_NE(pTable->GetTableCardsContainerCopy(), nullptr) << "and the board's";

        ASSERT_EQ(control.TableState(strScenario, "buyin", 60s).waiting, "buyin") << "no buy-in was offered";
        ASSERT_TRUE(player.BuyIn()) << "the table's popup buys in\n" << run.LogTail();
        EXPECT_FALSE(SceneShown(*pTable)) << "nothing of the copy scene shows before the all-in";

        // The level panel: 2 of 5 hands fill 40 % of the bar with the start of level 3's colour towards level 4's,
        // the rest of the bar is its dark track.
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);
        const std::string strBar = "vortan20ProgressToLevelUpViewContainerLevelProgressBars";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, "vortan20ProgressToLevelUpView"); }))
            << "the table's level event shows the level panel";
        const std::optional<libzarn::TRect<int>> bar = Player::SettledRect(pLayout, Player::ById(strBar));
        ASSERT_TRUE(bar.has_value()) << "the level bar is laid out";
        constexpr uint32_t LEVEL_3 = 0xFFF29B3A, LEVEL_4 = 0xFF3FB26B, TRACK = 0xFF0B2A20;
        std::optional<standin::headless::Frame> frame;
        const auto filled = [&] {
            frame = ClientRun::FreshFrame(Player::NativeWindowOf(pLayout));
            return frame && Near(BarPixel(*frame, *bar, 0.02), LEVEL_3, 16) && Near(BarPixel(*frame, *bar, 0.5), TRACK, 6);
        };
        ASSERT_TRUE(ClientRun::WaitUntil(filled)) << "the bar at 2 %: " << (frame ? Hex(BarPixel(*frame, *bar, 0.02)) : "")
                                                  << ", at 50 %: " << (frame ? Hex(BarPixel(*frame, *bar, 0.5)) : "");
        for (const double dShare : {0.1, 0.2, 0.3, 0.37}) {
            // The gradient spans the whole bar: at a share s the colour lies s of the way from level 3's to level 4's.
            const std::array<uint8_t, 4> pixel = BarPixel(*frame, *bar, dShare);
            const auto mix = [&](int nShift) {
                const double dFrom = (LEVEL_3 >> nShift) & 0xFF, dTo = (LEVEL_4 >> nShift) & 0xFF;
                return static_cast<uint32_t>(std::lround(dFrom + dShare * (dTo - dFrom))) << nShift;
            };
            EXPECT_TRUE(Near(pixel, 0xFF000000u | mix(16) | mix(8) | mix(0), 12))
                << "the filled bar at " << dShare << ": " << Hex(pixel);
        }
        for (const double dShare : {0.43, 0.7, 0.97})
            EXPECT_TRUE(Near(BarPixel(*frame, *bar, dShare), TRACK, 6))
                << "the empty bar at " << dShare << ": " << Hex(BarPixel(*frame, *bar, dShare));
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return SeatsOf(*pTable, 1).bReal && SeatsOf(*pTable, 5).bReal && !SeatsOf(*pTable, 1).bCopy &&
                   !SeatsOf(*pTable, 5).bCopy;
        })) << "the other players sit at their real seats: " << AllSeats(*pTable);
        EXPECT_EQ(player.PlayTurn(0, [] { return false; }), "buttonTablePlayerActionFold")
            << "the hero folds to the all-in through the action panel";

        // The flop of situation 2: the table dims and the two players left show on their copies.
        libzarn::IStage* pCopies = pTable->GetActiveAdditionalTypeStageByCurrentOrientation();
        ASSERT_EQ(control.TableState(strScenario, "pause:flop", 60s).waiting, "pause:flop");
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return SceneShown(*pTable); }))
            << "the flop of situation 2 starts the all-in stage on the copy scene";
        // The logo drops onto the felt's centre: the gold of its V's tip (below the board's copy), read back while it
        // shows.
        std::optional<standin::headless::Frame> sceneFrame;
        SWindowBounds logo;
        const auto logoShown = [&] {
            logo = WindowBounds(pCopies, "bigAllInPreFlopSceneLogoInImage");
            sceneFrame = ClientRun::FreshFrame(Player::NativeWindowOf(pCopies));
            const int x = static_cast<int>(logo.left + 86.0 / 240.0 * (logo.right - logo.left));
            const int y = static_cast<int>(logo.top + 96.0 / 120.0 * (logo.bottom - logo.top));
            return sceneFrame && logo.right > logo.left && Near(sceneFrame->Pixel(x, y), 0xFFF2C14E, 40);
        };
        EXPECT_TRUE(ClientRun::WaitUntil(logoShown, 20s))
            << "the scene's logo in the window's frame at " << logo.left << "," << logo.top << "-" << logo.right << ","
            << logo.bottom;
        // The hero sits at the bottom (position 0), Bruno and Alva at positions 1 and 5.
        for (int n : {1, 5}) {
            EXPECT_TRUE(ClientRun::WaitUntil([&] {
                const SSeats seats = SeatsOf(*pTable, n);
                return seats.bCopy && !seats.bReal;
            })) << "position " << n << " plays on its copy: " << AllSeats(*pTable);
        }
        // Each copy lies on its real seat's place in the window, and the copied board on the board's.
        libzarn::IStage* pGame = pTable->GetValidGameModuleMainStage();
        for (const auto& [strReal, strCopy] :
             {std::pair<std::string, std::string>{"tablePlayerPos1", "vortan20TablePlayerCopyPos1"},
              {"tablePlayerPos5", "vortan20TablePlayerCopyPos5"}, {"tableCardsScene", "vortan20TableCardsSceneCopy"}}) {
            const SWindowBounds real = WindowBounds(pGame, strReal), copy = WindowBounds(pCopies, strCopy);
            EXPECT_TRUE(std::abs(real.left - copy.left) <= 1 && std::abs(real.top - copy.top) <= 1 &&
                        std::abs(real.right - copy.right) <= 1 && std::abs(real.bottom - copy.bottom) <= 1)
                << strCopy << " at " << copy.left << "," << copy.top << "-" << copy.right << "," << copy.bottom << ", "
                << strReal << " at " << real.left << "," << real.top << "-" << real.right << "," << real.bottom;
        }
        const SSeats hero = SeatsOf(*pTable, 0);
        EXPECT_TRUE(hero.bReal && !hero.bCopy) << "the hero folded: its own seat, no copy: " << AllSeats(*pTable);

        // After the players' highlights the dim opens halfway and the glows run round the two players.
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return GlowShown(*pTable, 1) && GlowShown(*pTable, 5); }, 30s))
            << "the glows round the players in the hand";
        EXPECT_FALSE(GlowShown(*pTable, 0)) << "none round the hero, who folded";
        const std::optional<std::array<uint8_t, 4>> dimmed = SettledFeltPixel(*pTable);
        ASSERT_TRUE(dimmed.has_value()) << "the felt under the half dim";

        // The hand plays out on the copies; its winner stops the glows and the scene dims out by itself, giving the
        // real table back before the next hand.
        control.ContinueTable(strScenario, "flop");
        ASSERT_EQ(control.TableState(strScenario, "pause:end", 60s).waiting, "pause:end");
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !SceneShown(*pTable); }, 30s))
            << "the winner known, the scene ends itself";
        const std::optional<std::array<uint8_t, 4>> after = SettledFeltPixel(*pTable);
        ASSERT_TRUE(after.has_value()) << "the felt after the scene";
        EXPECT_TRUE(Scaled(*dimmed, *after, 1.0 - 0.5 * 0xA0 / 255.0, 10))
            << "the half dim over the felt: " << Hex(*dimmed) << ", the felt without it: " << Hex(*after);
        control.ContinueTable(strScenario, "end");
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !SceneShown(*pTable); }, 60s))
            << "the next hand ends the all-in stage";
        for (int n : {1, 5}) {
            EXPECT_TRUE(ClientRun::WaitUntil([&] {
                const SSeats seats = SeatsOf(*pTable, n);
                return !seats.bCopy && seats.bReal;
            })) << "position " << n << " is back on its seat: " << AllSeats(*pTable);
        }

        // The next hand's flop comes with a pot over the threshold: the big pot's glow plays over the felt for its
        // three seconds.
        EXPECT_EQ(player.PlayTurn(0, [] { return false; }), "buttonTablePlayerActionFold");
        ASSERT_EQ(control.TableState(strScenario, "pause:flop", 60s).waiting, "pause:flop");
        const auto bigPotShown = [&] {
            pGame->Lock();
            const bool bVisible = pTable->GetBigPotScene() && pTable->GetBigPotScene()->GetVisible();
            pGame->Unlock();
            return bVisible && Player::Shown(pGame, "vortan20BigPotGlow");
        };
        EXPECT_TRUE(ClientRun::WaitUntil(bigPotShown)) << "the big pot after the flop plays the glow";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !bigPotShown(); }, 30s)) << "the glow ends on its time-out";
        EXPECT_FALSE(SceneShown(*pTable)) << "a flop of no all-in situation starts no all-in stage";
        control.ContinueTable(strScenario, "flop");
        const ktvsandbox::SSandboxTableState ended = control.TableState(strScenario, "ended", 60s);
        EXPECT_TRUE(ended.errorKinds.empty()) << ended.json;
    });
    control.StopTables(strOwner);
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace vortan20tabletest
