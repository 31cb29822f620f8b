// The Game Lab's statistics sections and its hall of fame in the client run in this process, headless, logged in to
// the sandbox and driven by the pointer: the Game Lab opened, its level known, each section's tile clicked on the
// main view and the section's first page showing the recorded answer of its category (the multiplier format's
// played multipliers, latest games and graph drawn in the frame, the tournament counts and goals, the levelled cash
// badges' counts, the hall of fame's podium and multiplier), the home button back to the tiles, and the hall of
// fame's replay button opening the replayer of its hand, which asks the hand-history service for that hand.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/playerProfile/gameLab/controls/CGameLabMedianGraphCtrl.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "framework/app/CBoss.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBGameLabDataTable.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "sandbox/support/CSandboxControl.h"
#include "shared/json/KtvJsonFunctions.h"

namespace gamelabstatisticssandboxtest {
namespace {

using namespace std::chrono_literals;
using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;
using Texts = std::vector<std::string>;

// Player 40: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 39;
constexpr int ZRM_KTVPOKERLIB_OPEN_GAME_LAB = 110277;
constexpr const char* CONFIG_PATH = "/capi/1.0/poker/clientconfig/getconfig";
constexpr const char* REPLAY_PATH = "/poker/handhistory/gethandreplay";
constexpr const char* HOME = "lobbyGameLabGameLabButtonHome";
constexpr const char* REPLAY_BUTTON = "lobbyGameLabHallOfFameLevel1PodiumReplay0";
constexpr const char* GRAPH = "lobbyGameLabZentrixLevel1Graph";
constexpr const char* TOUCH_COVER = "lobbyGameLabPreventTouchCover";
constexpr const char* SECTION_VIEW = "lobbyGameLabContainerSectionView";
constexpr uint64_t PODIUM_HAND = 4040001;

// The tile of a section on the main view: the configuration's sections in order, the first of type 1.
std::string Tile(int nSectionType)
{
    return "lobbyGameLabSectionWidget" + std::to_string(nSectionType - 1);
}

std::string Answer(const char* pszCategory, const std::string& strData)
{
    return std::string(R"({"json": {"tags": ["labgetdata", "ok"], "payLoad": {"dataCategory": ")") + pszCategory +
           R"(", "level": 1, "data": )" + strData + "}}}";
}

// The sandbox's configuration document with replays from stored hands enabled and the poker API below the test's
// prefix, where the replayer's download of the hand is answered.
void RouteConfiguration(ktvsandbox::CSandboxControl& control, const std::string& strOwner, const std::string& strBase)
{
    CKtvObject config = KtvJsonParse(
        control.Call("GET", std::string(CONFIG_PATH) + "?apppartner=p&partnerid=p&channel=c&clientid=c&experimental=0")
            .c_str());
    config.SetParameter("pokercapi", CKtvVariant(strBase.c_str()));
    config.SetParameter("enableReplayerHandHistorySerializedData", CKtvVariant(true));
    const std::string strPrefix = "/t/" + strOwner;
    const std::string strHand =
        R"({"status":"ok","hid":)" + std::to_string(PODIUM_HAND) +
        R"(,"hhjson":{"screenName":"ann","game":{"gameId":4040,"name":"NL 10","seats":2,"sb":5,"bb":10,)"
        R"("button":1,"game":"HoldEm","pot":0,"rake":0},"seats":[{"seat":1,"screenName":"ann","stack":1000},)"
        R"({"seat":2,"screenName":"bob","stack":1000}],"actions":[{"action":"postsb","screenName":"ann","amount":5},)"
        R"({"action":"postbb","screenName":"bob","amount":10},{"action":"fold","screenName":"ann"}]}})";
    const std::string strOwnerJson = ktvsandbox::CSandboxControl::Quote(strOwner);
    control.AddHttpRoutes("[{\"owner\":" + strOwnerJson + ",\"path\":" +
                          ktvsandbox::CSandboxControl::Quote(strPrefix + CONFIG_PATH) + ",\"json\":" +
                          KtvJsonStringify(config, false).c_str() + "},{\"owner\":" + strOwnerJson +
                          ",\"method\":\"POST\",\"path\":" + ktvsandbox::CSandboxControl::Quote(strPrefix + REPLAY_PATH) +
                          ",\"json\":" + strHand + "}]");
}

bool LevelKnown()
{
    auto spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto* pTable =
        spDatabase ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBGameLabDataTable>(*spDatabase) : nullptr;
    return pTable && pTable->GetLoyaltyLevel() == 7;
}

// An open replayer of the hand with its window.
bool ReplayerOpen(uint64_t uHand)
{
    return ClientRun::FindModuleOf<ktvpokerlib::CKtvPokerTableBase>([uHand](ktvpokerlib::CKtvPokerTableBase& table) {
        return table.GetHeldView().params.m_uReplayedHandId == uHand && table.GetHeldView().pLayoutStage;
    }) != nullptr;
}

// Whether a pixel of the frame within two of (x, y) is mostly green, as the graph's line is.
bool GreenNear(const standin::headless::Frame& frame, int x, int y)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const auto bgra = frame.Pixel(x + dx, y + dy);
            if (bgra[1] > 120 && bgra[1] > bgra[2] + 50 && bgra[1] > bgra[0] + 50)
                return true;
        }
    return false;
}

TEST(GameLabStatisticsSandbox, EachSectionsTileShowsItsRecordedStatisticsAndAReplayOpensTheReplayer)
{
    ClientRun run(USER_INDEX, "gamelab-statistics");
    ktvsandbox::CSandboxControl control(run.State());
    const std::string strJid = run.State().users.at(USER_INDEX).jid;
    const std::string strOwner = "gamelab-statistics-" + std::to_string(getpid());
    const std::string strBase = run.State().httpsBase + "/t/" + strOwner;
    RouteConfiguration(control, strOwner, strBase);
    run.SetConfigServiceBase(strBase);
    control.AddGameRules(
        R"([{"owner": ")" + strOwner + R"(", "action": "labgetavailabledata", "from": ")" + strJid +
        R"(", "answers": [{"json": {"tags": ["labgetavailabledata", "ok"], "payLoad": {"loyaltyLevel": 7}}}]},
        {"owner": ")" + strOwner + R"(", "action": "labgetdata", "from": ")" + strJid + R"(", "answers": [)" +
        Answer("zenTrixStats", R"({"tournamentsPlayed": 140, "multipliersPlayed": {"1000": 1, "150": 7, "200": 4},
            "latestGames": [300, -150, 0], "runningLotteryResults": [1, 2, 3, 4], "lotteryExpectedResult": 2})") +
        ", " + Answer("mttStats", R"({"tournamentsPlayed": 12, "itmPercentage": 37, "bigFieldSuccess": [4, 1],
            "yourStreak": 2, "allTimeWins": 10})") +
        ", " + Answer("vortan20", R"({"usedAvatars": 2, "blackBelt": 0, "sensei": 3})") +
        ", " + Answer("hallOfFame", R"({"topThree": [[250000, "ann", 1700000000, )" + std::to_string(PODIUM_HAND) +
                                        R"(], [120050, "bob", 0, 0]], "biggestMultiplier": [2.3, 1700000000, 0]})") +
        "]}]");
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        libzarn::IStage* pMain = client.pMainStage;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsLoggedIn(); }, 90s)) << run.LogTail();
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_OPEN_GAME_LAB, CKtvVariant());
        ASSERT_TRUE(ClientRun::WaitUntil(LevelKnown, 60s)) << "the Game Lab's level" << run.LogTail();
        // A section's tile until fnShown holds once no transition runs (its cover takes every click), from the
        // tiles: a section open (the player's last one, which the server keeps) is left by its home button first.
        const auto idle = [&] { return !Player::Shown(pMain, TOUCH_COVER); };
        const auto section = [&](int nSection, const std::function<bool()>& fnShown) {
            return ClientRun::WaitUntil([&] {
                if (!ClientRun::WaitUntil(idle, 5s))
                    return false;
                if (fnShown())
                    return true;
                if (Player::Shown(pMain, SECTION_VIEW)) {
                    Player::SettledRect(pMain, Player::ById(HOME));
                    Player::ClickOn(pMain, Player::ById(HOME));
                    ClientRun::WaitUntil([&] { return !Player::Shown(pMain, SECTION_VIEW); }, 5s);
                    return false;
                }
                Player::SettledRect(pMain, Player::ById(Tile(nSection)));
                return Player::ClickOn(pMain, Player::ById(Tile(nSection))) && ClientRun::WaitUntil(fnShown, 5s);
            }, 40s);
        };
        // The section's first page shows exactly these texts.
        const auto open = [&](int nSection, const std::string& strContent, const Texts& vecExpected) {
            Texts vecShown;
            EXPECT_TRUE(section(nSection, [&] {
                vecShown = Player::ShownTexts(pMain, strContent);
                return Player::Shown(pMain, strContent) && vecShown == vecExpected;
            })) << "section " << nSection << " shows: " << ::testing::PrintToString(vecShown) << run.LogTail();
        };

        // The multiplier format: played (the info text of the four results), the played multipliers by their value,
        // the latest game won at 3x and lost at 1.5x; the graph has the results and draws them.
        open(4, "lobbyGameLabZentrixLevel1Content",
             {"140", "Your draw results over your last 4 tournaments", "1.5x", "7", "2x", "4", "10x", "1", "3x", "1.5x"});
        pMain->Lock();
        auto* pGraph = dynamic_cast<CGameLabMedianGraphCtrl*>(pMain->GetDisplayObjectPtr(GRAPH).get());
        const std::vector<float> vecData = pGraph ? pGraph->GetGraphData() : std::vector<float>{};
        const float fMedian = pGraph ? pGraph->GetMedianValue() : 0.0f;
        pMain->Unlock();
        EXPECT_EQ(vecData, (std::vector<float>{1, 2, 3, 4}));
        EXPECT_FLOAT_EQ(fMedian, 2.0f);
        // 400 x 100, top 4: the polyline's first segment from the bottom-left corner to (100, 75), its last from
        // (300, 25) to the top-right corner.
        const libzarn::TRect<int> graph =
            ClientRun::SettledBounds(client.pNative, pMain, Player::ById(GRAPH));
        ASSERT_FALSE(ClientRun::IsEmpty(graph));
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            const auto frame = ClientRun::FreshFrame(client.pNative);
            return frame && GreenNear(*frame, graph.left + 50, graph.top + 87) &&
                   GreenNear(*frame, graph.left + 350, graph.top + 12) &&
                   !GreenNear(*frame, graph.left + 50, graph.top + 20);
        }, 20s)) << "the graph's line in the frame at " << graph.left << "," << graph.top;

        // Tournaments: played, in the money, the big-field successes, the hat-trick and strike-team progress.
        open(5, "lobbyGameLabMttLevel1Content", {"12", "37%", "4", "1", "0", "2/3", "10/10"});
        // Levelled cash: the black-belt and sensei counts.
        open(6, "lobbyGameLabVortan20Level1Content", {"0", "3"});

        // The hall of fame: two podium rows (the second without a date) and the multiplier in tenths.
        Texts vecHall;
        ASSERT_TRUE(section(3, [&] {
            vecHall = Player::ShownTexts(pMain, "lobbyGameLabHallOfFameLevel1Content");
            const auto at = [&](const char* psz) { return std::find(vecHall.begin(), vecHall.end(), psz); };
            return Player::Shown(pMain, REPLAY_BUTTON) && at("ann") < at("bob") &&
                   at("bob") != vecHall.end() && at("2.3x") != vecHall.end();
        })) << ::testing::PrintToString(vecHall) << run.LogTail();
        // A click on the first row's replay (again only while no download was asked): the replayer of its hand
        // opens and downloads it.
        const std::string strReplayPath = "/t/" + strOwner + REPLAY_PATH;
        std::vector<ktvsandbox::SSandboxHttpRecord> vecAsked;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            Player::SettledRect(pMain, Player::ById(REPLAY_BUTTON));
            if (!idle() || !Player::ClickOn(pMain, Player::ById(REPLAY_BUTTON)))
                return false;
            vecAsked = control.HttpRequests({{"path", strReplayPath}}, 1, 15s);
            return !vecAsked.empty();
        }, 60s)) << "the replay button's download" << run.LogTail();
        vecAsked = control.HttpRequests({{"path", strReplayPath}}, 2, 3s);
        ASSERT_EQ(vecAsked.size(), 1u) << "one download for one click";
        const CKtvObject body = KtvJsonParse(vecAsked[0].body.c_str());
        CKtvVariant value;
        ASSERT_TRUE(body.GetParameter("hid", value));
        EXPECT_EQ(ktvpokerlib::dbread::UInt64(&value), PODIUM_HAND);
        ASSERT_TRUE(body.GetParameter("source", value));
        EXPECT_EQ(value.ToString(), "gamelab");
        EXPECT_TRUE(ClientRun::WaitUntil([] { return ReplayerOpen(PODIUM_HAND); }, 30s)) << run.LogTail();
    });
    control.Call("DELETE", "/_sandbox/game/rules?owner=" + strOwner, "");
    control.RemoveHttpRoutes(strOwner);
    EXPECT_EQ(nResult, 0) << run.LogTail();
}

} // namespace
} // namespace gamelabstatisticssandboxtest
