// The app rating in the client run in this process against the sandbox, as a player meets it: a player with nine
// logins at a table kept at the operator's settings service opens a table of the sandbox's table engine (the tenth
// login counted), buys in through the table's popup, wins the blinds and leaves with more than the buy-in; the table
// gone and none left open, the lobby shows the rating view, whose four stars and Yes reach the settings service with
// the login count. A slow settings service does not make the client count the login on this computer's empty
// record: the count from the other computers goes on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/tests/support/CSandboxPlayerSettings.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/variant/CKtvVariant.h"

using namespace std::chrono_literals;

namespace appratingclientsandboxtest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;
using Settings = ktvclienttest::CSandboxPlayerSettings;
using ktvsandbox::CSandboxControl;

// Players 102 and 113: no other test logs in with them (client/tests/support/README.md).
constexpr size_t RATING_USER_INDEX = 101;
constexpr size_t LATE_SETTINGS_USER_INDEX = 112;
// The engine's cash games and tables of these tests only.
constexpr int GAME = 1531;
constexpr int TABLE = 15317;
constexpr int LATE_SETTINGS_GAME = 1533;
constexpr int LATE_SETTINGS_TABLE = 15337;
constexpr const char* VIEW = "appCustomRatingView";

// A cash table of three whose hero (seat 0) buys in through the one-step offer, wins the blinds in the big blind when
// the others fold, and folds the next hand as the dealer with nothing in the pot (the table tells balances at each
// hand's end, before that hand's pot is paid); the table then waits until the hero leaves.
std::string WinningCashTableScript(const std::string& strOwner, const std::string& strJid, int nGame = GAME,
                                   int nTable = TABLE, const std::string& strName = "Quince")
{
    const std::string strTable = std::to_string(nTable);
    return R"({"owner":)" + CSandboxControl::Quote(strOwner) + R"(,"script":{"hero":)" + CSandboxControl::Quote(strJid) +
           R"(,"kind":"cash","instance":null,"seed":31,"join":{"cashGameId":)" + std::to_string(nGame) +
           R"(,"buyIn":[500,2000]},"table":{"tableId":)" + strTable + R"(,"jid":"t)" + strTable +
           R"(@game.localhost/1","handJid":"h{hid}@game.localhost/)" + strTable + R"(","firstHid":)" + strTable +
           R"(001,"heroSeat":0,"seats":6,"actSec":60,"blinds":[5,10],"name":)" + CSandboxControl::Quote(strName) + "},"
           R"("players":[{"seat":0,"hero":true,"stack":1000},{"seat":1,"name":"Alva","stack":1000},)"
           R"({"seat":2,"name":"Bruno","stack":1000}],)"
           R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":600000},)"
           R"("hands":[{"dealer":1,"pre":["1:fold","2:fold"]},{"dealer":0,"pre":["0:hero","1:fold"],"pause":["end"]}],)"
           R"("afterScript":"end"}})";
}

bool Selected(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(strId);
    const bool bSelected = spObject && spObject->GetSelectedState();
    pStage->Unlock();
    return bSelected;
}

class AppRatingClientSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(m_state.users.size(), LATE_SETTINGS_USER_INDEX) << "the sandbox fixture starts 113 players or more";
        UsePlayer(RATING_USER_INDEX);
        m_strOwner = "app-rating-" + std::to_string(getpid());
    }
    void TearDown() override { m_control.StopTables(m_strOwner); }
    void UsePlayer(size_t nIndex)
    {
        m_user = m_state.users[nIndex];
        m_settings = std::make_unique<Settings>(m_control, m_user);
    }

    // The logged-in player opens the engine's cash table from the lobby; the login with a table is the tenth.
    void OpenTableAsTheTenthLogin(Player& player, ClientRun& run, const char* pszName, int nGame)
    {
        ASSERT_TRUE(player.WaitLoggedIn());
        ASSERT_TRUE(player.ShowCashGames({pszName})) << "the lobby lists the engine's cash game";
        ASSERT_TRUE(player.ChooseCashGame(pszName, "$0.05/$0.10"));
        ASSERT_TRUE(player.PressPlay(nGame)) << "Play opens the table\n" << run.LogTail();
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return StoredRecordValue("loginsCount") == 10; }, 60s))
            << "the table's login is the tenth: " << StoredRecordValue("loginsCount") << "\n" << run.LogTail();
    }
    // A value of this platform's rating record as the settings service keeps it; -1 when there is none.
    long long StoredRecordValue(const char* pszKey)
    {
        const CKtvVariant settings = m_settings->Stored();
        return ktvpokerlib::dbread::Int64(Settings::Find(settings, {"appRatingDataStorage", "macos", pszKey}), -1);
    }

    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    CSandboxControl m_control{m_state};
    ktvsandbox::SSandboxUser m_user;
    std::unique_ptr<Settings> m_settings;
    std::string m_strOwner;
};

TEST_F(AppRatingClientSandbox, AWonCashGameLeftAsksForARatingOnceTheTableHasGone)
{
    ClientRun run(RATING_USER_INDEX, "app-rating");
    ASSERT_TRUE(m_settings->Replace(R"({"appRatingDataStorage":{"macos":{"loginsCount":9}}})"));
    const std::string strScenario = m_control.StartTable(WinningCashTableScript(m_strOwner, m_user.jid));
    ASSERT_FALSE(strScenario.empty());
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        Player player(client, m_control, m_user.jid);
        ASSERT_NO_FATAL_FAILURE(OpenTableAsTheTenthLogin(player, run, "Quince", GAME));
        ASSERT_TRUE(player.BuyIn()) << run.LogTail();
        ASSERT_EQ(m_control.TableState(strScenario, "hand:2", 60s).hand, 2) << "the others fold to the hero's big blind";
        const auto fnEnded = [&] { return m_control.TableState(strScenario).waiting == "pause:end"; };
        EXPECT_EQ(player.PlayTurn(0, fnEnded), "buttonTablePlayerActionFold") << "the dealer's turn is folded";
        ASSERT_EQ(m_control.TableState(strScenario, "pause:end", 60s).waiting, "pause:end");
        EXPECT_FALSE(Player::Shown(client.pModalStage, VIEW)) << "no request while the table is open";
        ASSERT_TRUE(player.Leave()) << run.LogTail();

        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(client.pModalStage, VIEW); }, 30s))
            << "the lobby asks for a rating once the won table has gone\n" << run.LogTail();
        ASSERT_TRUE(Player::ClickUntil(client.pModalStage, Player::ById("appCustomRatingViewRatingButton3"),
                                       [&] { return Selected(client.pModalStage, "appCustomRatingViewRatingButton3"); }))
            << "the fourth star is chosen";
        ASSERT_TRUE(Player::ClickUntil(client.pModalStage, Player::ById("appCustomRatingViewButtonYes"),
                                       [&] { return !Player::Shown(client.pModalStage, VIEW); }))
            << "Yes submits the rating and closes the view";
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return StoredRecordValue("customRatingValue") == 4; }, 60s))
            << "the rating reaches the settings service: " << StoredRecordValue("customRatingValue");
        EXPECT_EQ(StoredRecordValue("loginsCount"), 10);
    });
    EXPECT_EQ(0, nResult);
}

// The settings service answers 6 s late, after the rating service's 3000 ms; this computer has no record yet. The
// login with a table is counted on the server's nine, not on an empty record that would then replace them.
TEST_F(AppRatingClientSandbox, ALateSettingsServiceKeepsTheLoginsCountedOnOtherComputers)
{
    UsePlayer(LATE_SETTINGS_USER_INDEX);
    ClientRun run(LATE_SETTINGS_USER_INDEX, "app-rating-late-settings");
    ASSERT_TRUE(m_settings->Replace(R"({"appRatingDataStorage":{"macos":{"loginsCount":9}}})", 6000));
    const std::string strScenario = m_control.StartTable(
        WinningCashTableScript(m_strOwner, m_user.jid, LATE_SETTINGS_GAME, LATE_SETTINGS_TABLE, "Medlar"));
    ASSERT_FALSE(strScenario.empty());
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        Player player(client, m_control, m_user.jid);
        ASSERT_NO_FATAL_FAILURE(OpenTableAsTheTenthLogin(player, run, "Medlar", LATE_SETTINGS_GAME));
        ASSERT_EQ(m_control.TableState(strScenario, "buyin", 30s).waiting, "buyin") << "the table offers a buy-in";
        EXPECT_EQ(StoredRecordValue("loginsCount"), 10) << "counted once";
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace appratingclientsandboxtest
