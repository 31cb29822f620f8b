// The one-window mode's tiling as a player meets it, in the client run in this process, headless, logged in to the
// sandbox: the player has the tiler switched on (the setting the settings service keeps for the player), so the
// tables opened by the client's links are tiled in the one window; each table then shows its auxiliary tab control,
// whose home button brings the lobby up; a cash table not yet seated offers no other table of its game, a seated
// one offers another table of its game and, while a table the player sits at has no window (a seat from an earlier
// session), the reopening of it; at the one window's limit it offers neither.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"
#include "client/tests/support/CSandboxPlayerSettings.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/support/platform/CSandboxStagePointer.h"
#include "client/tests/tables/platform/support/COneWindowModeScope.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/tiling/CKtvPokerOneWindowTilingManager.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace onewindowtilingtest {
namespace {

using namespace std::chrono_literals;

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;
using Table = std::shared_ptr<ktvpokerlib::CKtvPokerTableBase>;

// Player 115: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 114;
constexpr const char* CONTROL = "pokerAppAuxTabControl";

std::string Item(int n) { return std::string(CONTROL) + "Item" + std::to_string(n); }

// The launched table of the one window that is not the given one (null while there is none).
Table OtherTable(const CTalvekAppOneWindowModeManager& manager, const Table& spNot)
{
    for (const auto& record : manager.GetLaunchedModules()) {
        auto spTable = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(record.wpTable.lock());
        if (spTable && spTable != spNot)
            return spTable;
    }
    return nullptr;
}

// Player 121: no other test logs in with it (client/tests/support/README.md).
constexpr size_t SEATED_USER_INDEX = 120;
constexpr const char* SEATED_OWNER = "one-window-aux-tabs";
// The links' cash games; the scenarios' tables have ids of their own, so that other tests may play the games meanwhile.
constexpr int FIRST_GAME = 7101;
constexpr int SECOND_GAME = 7102;
// The instance of the table the player sits at from an earlier session.
constexpr const char* HELD = "cg7102122held";

std::string Quote(const std::string& strText) { return ktvsandbox::CSandboxControl::Quote(strText); }

// A cash table of the table engine that seats the player at once and waits after the deal of its one hand: it takes
// the player's join of the game or, given the instance, the player sits there from an earlier session (the table
// greets the client with the seat at once).
std::string SeatedCashTable(const std::string& strHero, int nGame, long long llTable,
                            const std::string& strEarlierInstance = "")
{
    const std::string strTable = std::to_string(llTable);
    const bool bEarlier = !strEarlierInstance.empty();
    return R"({"owner":)" + Quote(SEATED_OWNER) + R"(,"script":{"hero":)" + Quote(strHero) +
           R"(,"kind":"cash","instance":)" + (bEarlier ? Quote(strEarlierInstance) : "null") +
           R"(,"seed":5,"join":{"cashGameId":)" + std::to_string(nGame) + R"(,"autoSeat":true)" +
           (bEarlier ? R"(,"seatedBefore":true)" : "") + R"(},"table":{"tableId":)" + strTable + R"(,"jid":"t)" +
           strTable +
           R"(@game.localhost/1","handJid":"h{hid}@game.localhost/)" + strTable + R"(","firstHid":)" + strTable +
           R"(001,"heroSeat":1,"seats":6,"actSec":60,"blinds":[5,10],"name":"Rowan"},)"
           R"("players":[{"seat":0,"name":"Alva","avatar":3,"stack":1000},)"
           R"({"seat":1,"hero":true,"avatar":5,"stack":1000},{"seat":3,"name":"Bruno","avatar":7,"stack":900}],)"
           R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":600000},)"
           R"("hands":[{"dealer":0,"cards":{"1":"AhKs"},"pre":["0:fold","1:hero"],)"
           R"("expectHero":["fold"],"pause":["deal"]}],"afterScript":"end"}})";
}

// The words the slot shows.
std::string WordsOf(libzarn::IStage* pStage, int nItem)
{
    std::string strWords;
    for (const std::string& strText : ktvclienttest::CSandboxStagePointer::ShownTexts(pStage, Item(nItem)))
        strWords += (strWords.empty() ? "" : " ") + strText;
    return strWords;
}

// The last request the game service has from the player, so that later ones can be told apart.
std::string LastRequestSeq(ktvsandbox::CSandboxControl& control, const std::string& strJid)
{
    const std::vector<ktvsandbox::SSandboxRecord> vecRecords = control.GameRequests({{"from", strJid}});
    return std::to_string(vecRecords.empty() ? 0 : vecRecords.back().seq);
}

// The player's tiler switched on at the settings service, as the player's choice is kept there.
bool SwitchTilerOn(ktvsandbox::CSandboxControl& control, const ktvsandbox::SSandboxUser& user)
{
    ktvclienttest::CSandboxPlayerSettings settings(control, user);
    return settings.Replace(std::string(R"({")") +
                            ktvpokerlib::CKtvPokerOneWindowTilingManager::USER_ACTIVATION_SETTINGS_KEY + R"(": true})");
}

// Until the one window has the start's table as its one game and its active table.
bool WaitForFirstTable(std::shared_ptr<CTalvekAppOneWindowModeManager>& spManager, Table& spFirst)
{
    return ClientRun::WaitUntil([&] {
        spManager = CTalvekOneWindowModeSlot::Get();
        spFirst = spManager ? std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(spManager->GetActiveTable())
                            : nullptr;
        return spManager && spManager->GetOpenedGamesCount() == 1 && spFirst;
    });
}

// The one-window manager is made only while the test runs.
class OneWindowTilingSandbox : public ::testing::Test {
    ktvclienttest::COneWindowModeScope m_oneWindow;
};

TEST_F(OneWindowTilingSandbox, TwoTablesTiledForThePlayerShowTheAuxiliaryTabControlWhoseButtonsAct)
{
    ClientRun run(USER_INDEX, "one-window-tiling");
    ktvsandbox::CSandboxControl control(run.State());
    ASSERT_TRUE(SwitchTilerOn(control, run.State().users.at(USER_INDEX))) << "the player's tiler is switched on";
    const int nResult = run.Run({"ketrapoker://table?id=7101"}, [&](const ClientRun::SClient& client) {
        std::shared_ptr<CTalvekAppOneWindowModeManager> spManager;
        Table spFirst;
        ASSERT_TRUE(WaitForFirstTable(spManager, spFirst))
            << "the start's link opens the first table in the one window";

        EXPECT_EQ(run.StartWithLink("ketrapoker://table?id=7102"), 0) << "a later start hands its link over";
        Table spSecond;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            spSecond = OtherTable(*spManager, spFirst);
            return spManager->GetOpenedGamesCount() == 2 && spSecond && spManager->IsTilingActivated();
        })) << "the second table tiles both (opened " << spManager->GetOpenedGamesCount() << ")\n" << run.LogTail();

        // Each table shows its control with its home button.
        for (const Table& spTable : {spFirst, spSecond}) {
            // Its stages may still be in the making.
            EXPECT_TRUE(ClientRun::WaitUntil([&] {
                libzarn::IStage* pModal = Player::ModalOf(spTable);
                return pModal && Player::Shown(pModal, CONTROL) && Player::Shown(pModal, Item(0));
            })) << spTable->GetTableInstance().c_str() << ": the tiled table's control shows";
        }
        if (::testing::Test::HasFailure())
            return;
        // The links' tables are cash tables the server has not seated the player at yet (no table id): the control
        // offers no other table of their game, and no table was closed while active, so none to reopen.
        for (const Table& spTable : {spFirst, spSecond}) {
            EXPECT_EQ(spTable->GetTableParameters().m_uTableId, 0u);
            EXPECT_GT(spTable->GetTableParameters().m_nCashGameId, 0);
            EXPECT_FALSE(Player::Shown(Player::ModalOf(spTable), Item(1)));
            EXPECT_FALSE(Player::Shown(Player::ModalOf(spTable), Item(2)));
        }

        // The home button brings the lobby up: the one window's active module is the lobby, the tables stay tiled.
        libzarn::IStage* pModal = Player::ModalOf(spSecond);
        ASSERT_NE(spManager->GetActiveTable(), nullptr) << "a table is the active module";
        ASSERT_FALSE(ClientRun::IsEmpty(ClientRun::SettledBounds(client.pNative, pModal, ClientRun::ById(Item(0)))));
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pModal, ClientRun::ById(Item(0))));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return spManager->GetActiveTable() == nullptr; }))
            << "the home button makes the lobby the active module";
        EXPECT_EQ(spManager->GetOpenedGamesCount(), 2) << "home closes no table";
        EXPECT_TRUE(spManager->IsTilingActivated());
        spManager.reset();
    });
    EXPECT_EQ(0, nResult);
}

// The seated tables' buttons in a suite of its own: four tables take a time-out of their own in the checked builds.
class OneWindowAuxTabsSandbox : public OneWindowTilingSandbox {};

TEST_F(OneWindowAuxTabsSandbox, SeatedTablesOpenANewTableOfTheGameReopenASeatWithoutItsWindowAndHideBothAtTheLimit)
{
    ClientRun run(SEATED_USER_INDEX, "one-window-aux-tabs");
    ktvsandbox::CSandboxControl control(run.State());
    const ktvsandbox::SSandboxUser& user = run.State().users.at(SEATED_USER_INDEX);
    ASSERT_TRUE(SwitchTilerOn(control, user)) << "the player's tiler is switched on";
    control.StopTables(SEATED_OWNER);
    const std::string strFirst = control.StartTable(SeatedCashTable(user.jid, FIRST_GAME, 7101121));
    const std::string strSecond = control.StartTable(SeatedCashTable(user.jid, SECOND_GAME, 7102121));
    const int nResult = run.Run({"ketrapoker://table?id=7101"}, [&](const ClientRun::SClient& client) {
        std::shared_ptr<CTalvekAppOneWindowModeManager> spManager;
        Table spFirst;
        ASSERT_TRUE(WaitForFirstTable(spManager, spFirst))
            << "the start's link opens the first table in the one window";
        ASSERT_EQ(control.TableState(strFirst, "pause:deal", 60s).waiting, "pause:deal") << "the player sits";
        EXPECT_EQ(run.StartWithLink("ketrapoker://table?id=7102"), 0) << "a later start hands its link over";
        Table spSecond;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            spSecond = OtherTable(*spManager, spFirst);
            return spManager->GetOpenedGamesCount() == 2 && spSecond && spManager->IsTilingActivated();
        })) << "the second table tiles both\n" << run.LogTail();
        ASSERT_EQ(control.TableState(strSecond, "pause:deal", 60s).waiting, "pause:deal") << "the player sits";

        // Seated at both, below the one window's limit and with no table left without its window, each control
        // offers another table of its game in its second slot; the third slot stays hidden.
        for (const Table& spTable : {spFirst, spSecond}) {
            libzarn::IStage* pModal = Player::ModalOf(spTable);
            EXPECT_TRUE(ClientRun::WaitUntil([&] {
                return Player::Shown(pModal, CONTROL) && WordsOf(pModal, 1) == "New table";
            })) << spTable->GetTableInstance().c_str() << ": the seated table offers a new table, it shows \""
                << WordsOf(pModal, 1) << "\"";
            EXPECT_FALSE(Player::Shown(pModal, Item(2)));
        }
        if (::testing::Test::HasFailure())
            return;
        libzarn::IStage* pFirstModal = Player::ModalOf(spFirst);
        const libzarn::TRect<int> control1 =
            ClientRun::SettledBounds(client.pNative, pFirstModal, ClientRun::ById(CONTROL));
        ASSERT_FALSE(ClientRun::IsEmpty(control1));
        EXPECT_EQ("", ClientRun::MatchReference(client.pNative, KTV_TABLE_REFERENCE_DIR,
                                                "one-window-aux-tabs-new-table", control1));

        // Its click opens another table of the first table's game: the client joins the game again.
        const std::string strThird = control.StartTable(SeatedCashTable(user.jid, FIRST_GAME, 7101122));
        const std::string strAfter = LastRequestSeq(control, user.jid);
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pFirstModal, ClientRun::ById(Item(1))));
        const std::vector<ktvsandbox::SSandboxRecord> vecJoins =
            control.GameRequests({{"from", user.jid}, {"action", "jointables"}, {"after", strAfter}}, 1, 60s);
        ASSERT_EQ(vecJoins.size(), 1u) << "one join after the click";
        EXPECT_NE(vecJoins[0].body.find("\"games\":[7101]"), std::string::npos) << vecJoins[0].body;
        Table spThird;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            for (const auto& record : spManager->GetLaunchedModules()) {
                auto spTable = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(record.wpTable.lock());
                if (spTable && spTable != spFirst && spTable != spSecond)
                    spThird = spTable;
            }
            return spManager->GetOpenedGamesCount() == 3 && spThird;
        })) << "the new table opens in the one window\n" << run.LogTail();
        // The table of the first game's join seats the player (the table's parameters are not read here: the
        // table's thread writes them meanwhile).
        ASSERT_EQ(control.TableState(strThird, "pause:deal", 60s).waiting, "pause:deal") << "the player sits";

        // A table the player sits at from an earlier session greets the client, which has no window for it: below the
        // one window's limit each control offers to reopen it in its second slot and a new table in its third.
        const std::string strHeld = control.StartTable(SeatedCashTable(user.jid, SECOND_GAME, 7102122, HELD));
        for (const Table& spTable : {spFirst, spSecond, spThird}) {
            libzarn::IStage* pModal = Player::ModalOf(spTable);
            EXPECT_TRUE(ClientRun::WaitUntil([&] {
                return WordsOf(pModal, 1) == "Reopen" && WordsOf(pModal, 2) == "New table";
            })) << spTable->GetTableInstance().c_str() << ": the control offers the reopening, it shows \""
                << WordsOf(pModal, 1) << "\" and \"" << WordsOf(pModal, 2) << "\"";
        }
        if (::testing::Test::HasFailure())
            return;
        const libzarn::TRect<int> control2 =
            ClientRun::SettledBounds(client.pNative, pFirstModal, ClientRun::ById(CONTROL));
        EXPECT_EQ("", ClientRun::MatchReference(client.pNative, KTV_TABLE_REFERENCE_DIR,
                                                "one-window-aux-tabs-reopen", control2));

        // The reopen click asks the server for the player's tables again, and the client opens the one it had no
        // window for, which greets the player again.
        const std::string strBeforeReopen = LastRequestSeq(control, user.jid);
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pFirstModal, ClientRun::ById(Item(1))));
        const ktvsandbox::CSandboxControl::Filters asked = {
            {"from", user.jid}, {"action", "getbuyins"}, {"after", strBeforeReopen}};
        EXPECT_EQ(control.GameRequests(asked, 1, 60s).size(), 1u) << "the client asks for the player's tables";
        Table spHeld;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            for (const auto& record : spManager->GetLaunchedModules()) {
                auto spTable = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(record.wpTable.lock());
                if (spTable && spTable->GetTableInstance() == HELD)
                    spHeld = spTable;
            }
            return spManager->GetOpenedGamesCount() == 4 && spHeld;
        })) << "the reopened table joins the one window\n" << run.LogTail();
        EXPECT_EQ(control.TableState(strHeld, "pause:deal", 60s).waiting, "pause:deal") << "the table deals again";

        // At the one window's limit no control offers another table.
        for (const Table& spTable : {spFirst, spSecond, spThird, spHeld}) {
            libzarn::IStage* pModal = Player::ModalOf(spTable);
            EXPECT_TRUE(ClientRun::WaitUntil([&] {
                return Player::Shown(pModal, CONTROL) && !Player::Shown(pModal, Item(1)) &&
                       !Player::Shown(pModal, Item(2));
            })) << spTable->GetTableInstance().c_str() << ": at the limit the control shows \"" << WordsOf(pModal, 1)
                << "\" and \"" << WordsOf(pModal, 2) << "\"";
        }
        spManager.reset();
    });
    EXPECT_EQ(0, nResult);
    control.StopTables(SEATED_OWNER);
}

} // namespace
} // namespace onewindowtilingtest
