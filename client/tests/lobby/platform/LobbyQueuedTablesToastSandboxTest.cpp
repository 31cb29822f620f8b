// The lobby's system notification toast in the client run in this process, headless, against the sandbox: a cash
// table the client's link opened still waits for its seat when the application goes to the background, which takes
// the player off it; back in the foreground the lobby's toast tells the player so (checked against a reference
// frame), and a click on it closes it.

#include <gtest/gtest.h>

#include <standin/headless.h>

#include <chrono>
#include <memory>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/tests/lobby/container/platform/support/PromotionsWindowSandboxSteps.h"
#include "framework/app/IGameModule.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace lobbyqueuedtablestoasttest {
namespace {

using namespace std::chrono_literals;
using ktvclienttest::promotionswindow::ClientRun;
using ktvclienttest::promotionswindow::TextOn;
using ktvclienttest::promotionswindow::VisibleAt;
namespace ids = talveklobby;

// Player 108: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 107;
// A cash game no table of the sandbox seats the player at: its table waits for the seat.
constexpr int WAITING_CASH_GAME = 7391;

const std::string REFERENCE_DIR = std::string(KTV_SOURCE_DIR) + "/client/tests/lobby/platform/frames";

// The open table of the cash game, or none.
std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> CashTable(int nGame)
{
    return std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(ClientRun::FindModule([nGame](const auto& spModule) {
        auto spTable = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableBase>(spModule);
        return spTable && spTable->GetHeldView().params.m_nCashGameId == nGame;
    }));
}

// Whether the tables manager took the open table of the cash game in: from then on it is among the tables the
// background leaves.
bool TakenInByTheTablesManager(int nGame)
{
    const std::shared_ptr<ktvpokerlib::CKtvPokerTableBase> spTable = CashTable(nGame);
    void* pService = nullptr;
    if (!spTable ||
        !CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerTablesManager::IID, &pService) ||
        !pService)
        return false;
    auto* pTables = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(pService);
    return pTables->GetTable(spTable->GetTableInstance()) != nullptr;
}

TEST(LobbyQueuedTablesToastSandbox, AWaitingTableLeftInTheBackgroundIsToldInTheLobbysToastWhichAClickCloses)
{
    ClientRun run(USER_INDEX, "lobby-queued-tables-toast");
    const std::string strLink = "ketrapoker://table?id=" + std::to_string(WAITING_CASH_GAME);
    const int nResult = run.Run({strLink}, [&](const ClientRun::SClient& client) {
        const std::shared_ptr<CTalvekLobby>& spLobby = client.spLobby;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return spLobby->IsLoggedIn() && spLobby->IsReadyReported(); }, 90s))
            << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return CashTable(WAITING_CASH_GAME) != nullptr; }))
            << "the link opens the cash game's table" << run.LogTail();
        // The module is found while it still loads; the tables manager takes it in once it is ready.
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return TakenInByTheTablesManager(WAITING_CASH_GAME); }))
            << "the table is ready" << run.LogTail();

        // To the background: the waiting table is closed; nothing is told while the client is away.
        standin::headless::PostAppHidden(true);
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return CashTable(WAITING_CASH_GAME) == nullptr; }))
            << "the waiting table closes in the background" << run.LogTail();
        const auto spToast = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerSystemNotificationsPopup>(
            spLobby->GetView(ids::SYSTEM_NOTIFICATIONS_POPUP));
        EXPECT_FALSE(spToast && spToast->GetVisible()) << "no toast while in the background";

        // Back in the foreground the lobby's toast slides in with the news.
        standin::headless::PostAppHidden(false);
        std::shared_ptr<ktvpokerlib::CKtvPokerSystemNotificationsPopup> spShown;
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            spShown = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerSystemNotificationsPopup>(
                spLobby->GetView(ids::SYSTEM_NOTIFICATIONS_POPUP));
            return spShown && spShown->GetVisible() && !spShown->IsSliding();
        })) << "the toast shows once the client is back" << run.LogTail();
        libzarn::IStage* pModal = client.pModalStage;
        const std::string strToast = ids::SYSTEM_NOTIFICATIONS_POPUP;
        EXPECT_EQ(TextOn(pModal, strToast + "TextSubject"), "Queues left");
        EXPECT_EQ(TextOn(pModal, strToast + "TextBody"), "While away, you left your waiting lists and tournament queues.");
        const libzarn::TRect<int> toast =
            ClientRun::SettledBounds(client.pNative, pModal, ClientRun::ById(strToast));
        EXPECT_EQ(ClientRun::MatchReference(client.pNative, REFERENCE_DIR, "lobby-queued-tables-toast", toast), "");

        // A click on the toast (it carries no action of its own) closes it.
        ASSERT_TRUE(ClientRun::ClickOn(client.pNative, pModal, ClientRun::ById(strToast)));
        EXPECT_TRUE(ClientRun::WaitUntil([&] { return !spShown->GetVisible() && spShown->GetQueuedCount() == 0; }))
            << "the click closes it";
        EXPECT_FALSE(VisibleAt(pModal, strToast, {}));
    });
    EXPECT_EQ(0, nResult) << run.LogTail();
}

} // namespace
} // namespace lobbyqueuedtablestoasttest
