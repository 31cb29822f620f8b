// The one-window mode's tiling as a player meets it, in the client run in this process, headless, logged in to the
// sandbox: the player has the tiler switched on (the setting the settings service keeps for the player), so the
// tables opened by the client's links are tiled in the one window; each table then shows its auxiliary tab control,
// whose home button brings the lobby up; a cash table not yet seated offers no other table of its game.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"
#include "client/tests/support/CSandboxPlayerSettings.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/tables/platform/support/COneWindowModeScope.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/tiling/CKtvPokerOneWindowTilingManager.h"
#include "sandbox/support/CSandboxControl.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace onewindowtilingtest {
namespace {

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

// The one-window manager is made only while the test runs.
class OneWindowTilingSandbox : public ::testing::Test {
    ktvclienttest::COneWindowModeScope m_oneWindow;
};

TEST_F(OneWindowTilingSandbox, TwoTablesTiledForThePlayerShowTheAuxiliaryTabControlWhoseButtonsAct)
{
    ClientRun run(USER_INDEX, "one-window-tiling");
    ktvsandbox::CSandboxControl control(run.State());
    ktvclienttest::CSandboxPlayerSettings settings(control, run.State().users.at(USER_INDEX));
    ASSERT_TRUE(settings.Replace(std::string(R"({")") +
                                 ktvpokerlib::CKtvPokerOneWindowTilingManager::USER_ACTIVATION_SETTINGS_KEY +
                                 R"(": true})"))
        << "the player's tiler is switched on";
    const int nResult = run.Run({"ketrapoker://table?id=7101"}, [&](const ClientRun::SClient& client) {
        std::shared_ptr<CTalvekAppOneWindowModeManager> spManager;
        Table spFirst;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            spManager = CTalvekOneWindowModeSlot::Get();
            spFirst = spManager ? std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(spManager->GetActiveTable())
                                : nullptr;
            return spManager && spManager->GetOpenedGamesCount() == 1 && spFirst;
        })) << "the start's link opens the first table in the one window";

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

} // namespace
} // namespace onewindowtilingtest
