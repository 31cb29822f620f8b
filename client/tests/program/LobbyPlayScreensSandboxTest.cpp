// The screens a player meets on the way from the lobby to the tables, each window's whole frame read back at a moment
// the seeded deals and the player's own actions fix, against its reviewed reference: the cash list with a game
// chosen, the table's buy-in, the hero's first turn before the flop, the first hand shown down, four heads-up
// sit-and-gos tiled on the screen at their first turns, and the same at their finish. The lobby's clock, which shows
// the time of day, is painted over.

#include <gtest/gtest.h>

#include <cjson/cJSON.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/tests/support/CSandboxBundleCdn.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/support/platform/CSandboxQuickWorld.h"
#include "client/tests/support/platform/CSandboxScreenShot.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "sandbox/support/CSandboxControl.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "sandbox/support/CSandboxState.h"

// This file's helpers in a namespace of their own: other sandbox tests have helpers of the same names.
namespace lobbyplayscreenstest {

namespace {

using ktvclienttest::CSandboxBundleCdn;
using ktvclienttest::CSandboxClientViewsRun;
using ktvclienttest::CSandboxLobbyPlayer;
using ktvclienttest::CSandboxQuickWorld;
using ktvclienttest::CSandboxScreenShot;
using ClientRun = CSandboxClientViewsRun;
using Player = CSandboxLobbyPlayer;
using Shot = CSandboxScreenShot;
using namespace std::chrono_literals;

constexpr int CEDAR = 7102;
constexpr long long CALL_LIMIT = 4 * 50;
constexpr long long CALL_ANY = 1'000'000'000;
constexpr int HEADS_UP = 7201;
// A finished hand stays on the table this long before the next is dealt: the sit-and-gos are read back at turns and
// at their ends, which wait for nothing of it, and four played to their ends stay well within the sanitizer builds'
// time-out.
constexpr int HAND_END_MS = 2000;
// At the cash table, time enough for the showdown to be found in the table's record, settle and be read back in the
// slowest build (the sanitizer builds took more than six seconds).
constexpr int SHOWDOWN_HAND_END_MS = 30000;

// The tags of the hand messages the table sent, in order, from its state's log.
std::vector<std::string> SentTags(const std::string& strState)
{
    using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;
    std::vector<std::string> vecTags;
    const Json root(cJSON_Parse(strState.c_str()), &cJSON_Delete);
    const cJSON* pEntry = nullptr;
    cJSON_ArrayForEach(pEntry, cJSON_GetObjectItemCaseSensitive(root.get(), "log"))
    {
        const cJSON* pKind = cJSON_GetObjectItemCaseSensitive(pEntry, "kind");
        const cJSON* pBody = cJSON_GetObjectItemCaseSensitive(pEntry, "body");
        if (!cJSON_IsString(pKind) || std::string(pKind->valuestring) != "sent" || !pBody)
            continue;
        const Json parsed(cJSON_IsString(pBody) ? cJSON_Parse(pBody->valuestring) : nullptr, &cJSON_Delete);
        const cJSON* pTags = cJSON_GetObjectItemCaseSensitive(parsed ? parsed.get() : pBody, "tags");
        const cJSON* pFirst = cJSON_GetArrayItem(pTags, 0);
        if (cJSON_IsString(pFirst))
            vecTags.emplace_back(pFirst->valuestring);
    }
    return vecTags;
}

// Whether the table's last hand has ended at a showdown and no other has begun.
bool EndedAtShowdown(const std::vector<std::string>& vecTags)
{
    const auto itInit = std::find(vecTags.rbegin(), vecTags.rend(), "init");
    return !vecTags.empty() && vecTags.back() == "finished" &&
           std::find(vecTags.rbegin(), itInit, "showcards") != itInit;
}

// A client of a quick world logged in as its player, the cash list shown; fnPlay plays on from there.
class LobbyPlayScreens : public ::testing::Test {
protected:
    explicit LobbyPlayScreens(int nHandEndMs = HAND_END_MS) : m_world{"lobby-play-screens", nHandEndMs} {}
    void SetUp() override
    {
        ASSERT_TRUE(m_world.Started()) << m_world.StartOutput();
        // The chip stacks' offsets from a fixed seed: the same stacks each run.
        setenv("KTV_TEST_RANDOM_SEED", "1", 1);
    }

    void Play(const std::function<void(Player&)>& fnPlay)
    {
        ClientRun run(m_state, 0, "lobby-play-screens");
        // The operator's CDN serves the build's bundle: the tables draw their felt, cards and avatars.
        const CSandboxBundleCdn cdn(m_control, m_state, "lobby-play-screens-" + std::to_string(getpid()),
                                    KTV_CLIENT_BUNDLE_DIR);
        WriteOperator(cdn.ConfigServiceBase());
        const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
            Player player(client, m_control, m_state.users.at(0).jid);
            ASSERT_TRUE(player.WaitLoggedIn()) << "logged in, the content area shows its main menu";
            ASSERT_TRUE(player.ShowCashGames({"Birch", "Cedar", "Elm"})) << "the cash list shows the world's games";
            fnPlay(player);
        });
        EXPECT_EQ(0, nResult);
    }
    // The operator profile the client reads, with the configuration service of the CDN's prefix.
    void WriteOperator(const std::string& strConfigBase) const
    {
        using ktvsandbox::CSandboxControl;
        const std::filesystem::path profile = std::filesystem::path(KTV_CLIENT_TEST_SCRATCH_DIR) /
                                              ("lobby-play-screens-operator-" + std::to_string(getpid()) + ".json");
        std::ofstream(profile) << "{\"name\":\"test\",\"configServiceBase\":" << CSandboxControl::Quote(strConfigBase)
                               << ",\"reachabilityUrl\":" << CSandboxControl::Quote(m_state.httpsBase + "/ping")
                               << ",\"caFile\":" << CSandboxControl::Quote(m_state.caFile)
                               << ",\"monitorPassword\":" << CSandboxControl::Quote(m_state.monitorPassword) << "}";
        chmod(profile.c_str(), 0600);
        setenv("KTV_OPERATOR_FILE", profile.c_str(), 1);
    }
    // The lobby's window with its clock painted over, and the player's picture in the bottom bar, which the CDN
    // sends at its own pace.
    static std::string CheckLobby(Player& player, const std::string& strName)
    {
        const Shot::Region clock = Shot::BoundsOf(player.LobbyStage(), "genericClockControl");
        const Shot::Region picture{952, 660, 1016, 716};
        return Shot::Check(player.LobbyStage(), strName, {clock, picture});
    }

    const CSandboxQuickWorld m_world;
    const ktvsandbox::CSandboxState m_state = m_world.State();
    ktvsandbox::CSandboxControl m_control{m_state};
};

// The cash walk, its finished hands kept on the table for the showdown's frame.
class LobbyPlayScreensCash : public LobbyPlayScreens {
protected:
    LobbyPlayScreensCash() : LobbyPlayScreens(SHOWDOWN_HAND_END_MS) {}
};

TEST_F(LobbyPlayScreensCash, TheCashListTheBuyInAndTheFirstTurnMatchTheirReferences)
{
    Play([&](Player& player) {
        ASSERT_TRUE(player.ChooseCashGame("Cedar", "$0.25/$0.50")) << "Cedar's row shows its stakes and Play";
        EXPECT_EQ(CheckLobby(player, "lobby-play-cash-list"), "");
        ASSERT_TRUE(player.PressPlay(CEDAR)) << "Play opens Cedar's table";
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return Player::Shown(player.TableModal(), "cashGameBuyInPopup") &&
                   !Player::TextOf(player.TableModal(), Player::ById("cashGameBuyInPopupTextMinBuyInValue")).empty();
        })) << "the table offers its buy-in";
        EXPECT_EQ(Shot::Check(player.TableModal(), "lobby-play-cash-buy-in"), "");
        ASSERT_TRUE(player.BuyIn()) << "the buy-in popup's Buy in seats the hero";
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return Player::Shown(player.TableLayout(), "buttonTablePlayerActionFold");
        }, 90s)) << "the hero's first turn comes";
        EXPECT_EQ(Shot::Check(player.TableLayout(), "lobby-play-cash-first-turn"), "");
        // Check or call whatever comes until a hand is shown down; the seeded deals make it the same hand each
        // run, read back once its end has come.
        const std::string strTable = player.WorldTable(CEDAR);
        ASSERT_FALSE(strTable.empty());
        const auto fnShownDown = [&] { return EndedAtShowdown(SentTags(m_control.TableState(strTable).json)); };
        while (!fnShownDown()) {
            if (player.PlayTurn(CALL_ANY, fnShownDown).empty()) {
                ASSERT_TRUE(fnShownDown()) << "no turn came before a showdown";
            }
        }
        // The pot's chips pushed to the winner lie where the push's last step left them, which varies by a few
        // pixels: their place below the board (540, 380 to 670, 520 on the felt, scaled to the window) is painted
        // over.
        const Shot::Region pushedChips{576, 405, 715, 555};
        EXPECT_EQ(Shot::Check(player.TableLayout(), "lobby-play-cash-showdown", {pushedChips}), "");
    });
}

// Whether the texts shown hold a finishing place.
bool ShowsPlace(const std::vector<std::string>& vecTexts)
{
    return std::any_of(vecTexts.begin(), vecTexts.end(), [](const std::string& strText) {
        return strText.find("first place") != std::string::npos || strText.find("place ") != std::string::npos;
    });
}

// The tiled windows' places, top row first, each row from the left; empty until every table has a window and no two
// overlap.
std::vector<libzarn::TRect<int>> TiledPlaces(const std::vector<Player::Table>& vecTables)
{
    std::vector<libzarn::TRect<int>> vecPlaces;
    for (const Player::Table& spTable : vecTables) {
        const auto frame = Player::WindowFrame(spTable);
        if (!frame)
            return {};
        for (const libzarn::TRect<int>& other : vecPlaces)
            if (frame->left < other.right && other.left < frame->right && frame->top < other.bottom &&
                other.top < frame->bottom)
                return {};
        vecPlaces.push_back(*frame);
    }
    std::sort(vecPlaces.begin(), vecPlaces.end(), [](const libzarn::TRect<int>& a, const libzarn::TRect<int>& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return vecPlaces;
}

// Whether the table's game stage shows in its window's size: the tile area reaches the table after its window took
// the tile's size, and the stage is mapped to the window only then.
bool GameStageFitsItsWindow(const Player::Table& spTable)
{
    libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
    const libzarn::IWindow* pWindow = pGame ? pGame->GetWindowDevice() : nullptr;
    if (!pWindow)
        return false;
    const libzarn::TSize<int> size = pWindow->GetSize();
    pGame->Lock();
    const libzarn::TRect<int> viewport = pGame->GetViewport();
    pGame->Unlock();
    const bool bInside = viewport.left >= 0 && viewport.top >= 0 && viewport.right <= size.width &&
                         viewport.bottom <= size.height;
    return bInside && (viewport.right - viewport.left == size.width || viewport.bottom - viewport.top == size.height);
}

// Four heads-up sit-and-gos registered in one buy-in and tiled through a table's menu, each table coming to the
// hero's first turn with its felt in its tile; then played to their ends, the four windows, all open, read back as
// each shows the hero's finishing place (its message box), in the order of the tables' ids.
TEST_F(LobbyPlayScreens, FourHeadsUpSitAndGosTiledAndAtTheirFinishMatchTheirReferences)
{
    constexpr size_t TABLES = 4;
    Play([&](Player& player) {
        ASSERT_TRUE(player.RegisterSitAndGos("Heads-up", "$1", "$4", HEADS_UP, static_cast<int>(TABLES)))
            << "the buy-in's fourth count button and Play open four tables";
        std::vector<Player::Table> vecTables = player.SitAndGoTables();
        ASSERT_EQ(vecTables.size(), TABLES);
        ASSERT_TRUE(Player::ArrangeTables(vecTables.front(), 2, 2))
            << "the table's menu opens the tiling popup and its grid and Fit to grid close it";
        std::vector<libzarn::TRect<int>> vecPlaces;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return (vecPlaces = TiledPlaces(vecTables)).size() == TABLES; }, 30s))
            << "the four windows take places apart";
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return std::all_of(vecTables.begin(), vecTables.end(), [&](const Player::Table& spTable) {
                return !player.TurnShownAt(spTable, CALL_LIMIT).empty();
            });
        }, 90s)) << "each table comes to the hero's first turn";
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return std::all_of(vecTables.begin(), vecTables.end(), GameStageFitsItsWindow);
        }, 30s)) << "each table's felt shows in its tile";
        const auto fnFinished = [&](const Player::Table& spTable) {
            return ShowsPlace(Player::ShownTexts(Player::LayoutOf(spTable), "zentrixPlayAgainPopup"));
        };
        const auto tpEnd = std::chrono::steady_clock::now() + 400s;
        while (!std::all_of(vecTables.begin(), vecTables.end(), fnFinished) &&
               std::chrono::steady_clock::now() < tpEnd) {
            if (player.PlayTurnsAt(vecTables, CALL_LIMIT) == 0)
                std::this_thread::sleep_for(20ms);
        }
        ASSERT_TRUE(std::all_of(vecTables.begin(), vecTables.end(), fnFinished))
            << "every table shows the hero's finishing place";
        std::sort(vecTables.begin(), vecTables.end(), [](const Player::Table& a, const Player::Table& b) {
            return a->GetHeldView().params.m_uTableId < b->GetHeldView().params.m_uTableId;
        });
        // The finish's play-again popup alone, inside its rounded corners: the table behind it shows the hand it
        // ended on, which varies from run to run.
        constexpr int CORNER = 12;
        for (size_t i = 0; i < TABLES; ++i) {
            libzarn::IStage* pLayout = Player::LayoutOf(vecTables[i]);
            // A popup shown a moment ago may wait for its layout.
            Shot::Region rcBox;
            ClientRun::WaitUntil([&] {
                rcBox = Shot::BoundsOf(pLayout, "zentrixPlayAgainPopup");
                return rcBox.right > rcBox.left && rcBox.bottom > rcBox.top;
            }, 10s);
            rcBox = Shot::Region(rcBox.left + CORNER, rcBox.top + CORNER, rcBox.right - CORNER, rcBox.bottom - CORNER);
            EXPECT_EQ(Shot::CheckRegion(pLayout, "lobby-play-sit-and-go-finish-" + std::to_string(i + 1), rcBox), "");
        }
    });
}

} // namespace

} // namespace lobbyplayscreenstest
