// The whole client run in this process, headless, against the sandbox: the multiplier-21 campaign's progress for
// a game at an open multiplier table. The server's "campaignUpdate" for the table arrives while its draw plays; the
// campaign's item finds the table open through the client's tables manager and holds the update until the table is
// ready, which it is at the hand-over: the table's nudge then plays the update, a won token included, and the item
// takes its values. The player leaves the table, the tables manager announces it gone (109209), and an update for
// it then starts at once, as no table waits for it any more.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/lobby/CTalvekLobby.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"
#include "client/tests/support/platform/CSandboxLobbyPlayer.h"
#include "client/tests/tables/platform/support/TZentrixTableSandboxRun.h"
#include "client/tests/tables/platform/support/Zentrix21CampaignPushes.h"
#include "client/tests/tables/platform/support/ZentrixTableSandboxScript.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrix21.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/table/TablesManagerNoticeIds.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/variant/CKtvVariant.h"

// A namespace of its own: the unity build joins this file with its neighbours'.
namespace zentrix21tablequeuetest {

namespace {

using ClientRun = ktvclienttest::CSandboxClientViewsRun;
using Player = ktvclienttest::CSandboxLobbyPlayer;
using Item = ktvpokerlib::IPromotionProviderItemZentrix21;
using Record = Item::SProgressUpdateRecord;
using namespace std::chrono_literals;

// Player 94: no other test logs in with it (client/tests/support/README.md).
constexpr size_t USER_INDEX = 93;
// The multiplier queue, also its table's and tournament's id.
constexpr int SNG = 9401;

// The server's progress of one game at the table of the instance.
std::string ProgressUpdate(const std::string& strInstance, int nStartFrom, int nMultiplier, int nCollected,
                           int nWinToken)
{
    return R"({"tags":["campaignUpdate"],"payLoad":{"zentrix21":{"customData":{"instance":)" +
           ktvsandbox::CSandboxControl::Quote(strInstance) + R"(,"startFrom":)" + std::to_string(nStartFrom) +
           R"(,"multiplier":)" + std::to_string(nMultiplier) + R"(,"collectedMultiplier":)" +
           std::to_string(nCollected) + (nWinToken >= 0 ? R"(,"winToken":)" + std::to_string(nWinToken) : "") +
           R"(,"dailyAttempts":[3,5]}}}})";
}

constexpr const char* DRAW = "ktvpokerJPSNGLotteryGameGroup";
constexpr const char* NUDGE = "zentrix21TableProgressNudge";
constexpr const char* OVERLAY = "zentrix21TokenWinAnimation";

// The campaign's item as the table's views reach it.
Item* Zentrix21Item()
{
    ktvpokerlib::IPromotionsHelperService* pPromotions =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    void* pItem = nullptr;
    if (!pPromotions || !pPromotions->QueryProviderItem(Item::IID, false, &pItem))
        return nullptr;
    return static_cast<Item*>(pItem);
}

// The queued update of the instance, if the item holds one (ids are given from 1 on).
std::optional<Record> QueuedUpdateOf(const std::string& strInstance)
{
    Item* pItem = Zentrix21Item();
    Record record;
    for (uint64_t ullId = 1; pItem && ullId <= 16; ++ullId)
        if (pItem->GetProgressUpdateRecord(ullId, record) && std::string(record.m_strTableInstance) == strInstance)
            return record;
    return std::nullopt;
}

// The table's leave, its panel's "Leave table" and the question's OK: true once no table of the queue is open.
bool LeaveQueueTable(const Player::Table& spTable, int nSng)
{
    libzarn::IStage* pLayout = Player::LayoutOf(spTable);
    libzarn::IStage* pModal = Player::ModalOf(spTable);
    const Player::FnFind fnLeaveRow = Player::TextIn("tableLeaveSitOutPopupList", "Leave table");
    const Player::FnFind fnOk = Player::TextIn("appFullScreenMsgBox", "OK");
    return Player::ClickUntil(pLayout, Player::ById("ktvPokerTableExitButton"),
                              [&] { return Player::Shown(pModal, fnLeaveRow); }, 30s) &&
           Player::ClickUntil(pModal, fnLeaveRow, [&] { return Player::Shown(pModal, fnOk); }, 30s) &&
           Player::ClickUntil(pModal, fnOk, [&] { return Player::SitAndGoTables(nSng).empty(); }, 60s);
}

class Zentrix21TableQueueSandbox : public ktvclienttest::TZentrixTableSandboxRun<USER_INDEX> {
protected:
    Zentrix21TableQueueSandbox() : TZentrixTableSandboxRun("zentrix21-table-queue") {}
    void SetUp() override
    {
        TZentrixTableSandboxRun::SetUp();
        m_strTable = m_control.StartTable(ktvclienttest::ZentrixTableSandboxScript(m_strOwner, m_strJid, SNG));
    }
};

TEST_F(Zentrix21TableQueueSandbox, TheOpenTablesUpdateWaitsForItsHandOverAndOnceTheTableLeftTheNextStartsAtOnce)
{
    ASSERT_FALSE(m_strTable.empty());
    ktvsandbox::CSandboxControl& control = m_control;
    const std::string& strJid = m_strJid;
    ClientRun& run = m_run;
    const auto spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    libzarn::IWindow* pWindow = nullptr;
    const int nResult = run.Run({}, [&](const ClientRun::SClient& client) {
        pWindow = client.pMainStage ? client.pMainStage->GetWindowDevice() : nullptr;
        ASSERT_NE(pWindow, nullptr);
        pWindow->RegisterWindowMessageCallback(spRecorder);
        Player player(client, control, strJid);
        ASSERT_TRUE(player.WaitLoggedIn()) << run.LogTail();
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return client.spLobby->IsReadyReported(); }, 90s));
        for (const std::string& strPush : ktvclienttest::Zentrix21CampaignPushes(SNG))
            control.PushMessage(strJid, "promogame", strPush);
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            Item* pItem = Zentrix21Item();
            return pItem && pItem->IsActiveCollectingTokens();
        }, 30s)) << "the campaign collects tokens";

        const Player::Table spTable = ConfirmInTheLobby(client, SNG);
        ASSERT_NE(spTable, nullptr) << "the table opens\n" << run.LogTail();
        libzarn::IStage* pLayout = Player::LayoutOf(spTable);
        ASSERT_NE(pLayout, nullptr);
        libzarn::IStage* pGame = spTable->GetValidGameModuleMainStage();
        ASSERT_NE(pGame, nullptr);
        const std::string strInstance(spTable->GetTableInstance());
        ASSERT_FALSE(strInstance.empty());
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pGame, "ktvpokerJPSNGLotteryLevel0"); }, 60s))
            << "the draw plays\n" << control.TableState(m_strTable).json;

        // The game's progress while the draw still plays: the table is open and not ready yet, so the update waits.
        control.PushMessage(strJid, "promogame", ProgressUpdate(strInstance, 400, 850, 1250, -1));
        std::optional<Record> queued;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return (queued = QueuedUpdateOf(strInstance)).has_value(); }, 30s))
            << "the item queues the table's update";
        const bool bDrawStillPlays = Player::Shown(pGame, DRAW);
        EXPECT_TRUE(!bDrawStillPlays || !queued->m_bStarted)
            << "the open table's update waits for the table (" << (bDrawStillPlays ? "" : "no ") << "draw playing)";
        EXPECT_EQ(queued->m_nCollectedMultiplier, 1250);
        Item* pItem = Zentrix21Item();
        ASSERT_NE(pItem, nullptr);
        // It starts at the hand-over's ready report (or at the item's start guard, should the draw outlast it) and
        // completes.
        ASSERT_TRUE(ClientRun::WaitUntil([&] {
            return !Player::Shown(pGame, DRAW) && Player::Shown(pLayout, "tableUILayout");
        }, 60s)) << "the draw hands over to the table";
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return Player::Shown(pLayout, NUDGE); }, 20s)) << "the nudge";
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return !QueuedUpdateOf(strInstance) && pItem->GetCollectedMultiplierValue() == 1250;
        }, 30s)) << "the first update completes: " << pItem->GetCollectedMultiplierValue();

        // The next game's progress, a gold token won, while the nudge shows: its progress bar plays it, and the
        // token won at this very table flies in as the overlay naming its tier.
        control.PushMessage(strJid, "promogame", ProgressUpdate(strInstance, 1250, 400, 1650, 2));
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return Player::Shown(pLayout, OVERLAY) &&
                   Player::TextOf(pLayout, Player::ById("zentrix21TokenWinAnimationWinTierText")) == "Gold token";
        }, 40s)) << "the nudge's progress bar plays the won token: \""
                 << Player::TextOf(pLayout, Player::ById("zentrix21TokenWinAnimationWinTierText")) << "\"\n"
                 << run.LogTail();
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return !QueuedUpdateOf(strInstance) && pItem->GetCollectedMultiplierValue() == 1650;
        }, 30s)) << "the token's update completes: " << pItem->GetCollectedMultiplierValue();

        // The player leaves: the tables manager announces the table gone.
        ASSERT_TRUE(LeaveQueueTable(spTable, SNG)) << "the player leaves the table\n" << run.LogTail();
        bool bGoneAnnounced = false;
        for (const auto& message : spRecorder->WaitFor(ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED, 1, 30s))
            bGoneAnnounced = bGoneAnnounced || (message.payload.GetType() == CKtvVariant::Type::STRING &&
                                                std::string(message.payload.AsString()) == strInstance);
        EXPECT_TRUE(bGoneAnnounced) << "109209 names the table's instance";

        // The next game's progress for the table left: no table to wait for, it is started when first seen (it
        // stays queued until its display or its completion time-out ends it).
        control.PushMessage(strJid, "promogame", ProgressUpdate(strInstance, 1650, 200, 1850, -1));
        std::optional<Record> next;
        ASSERT_TRUE(ClientRun::WaitUntil([&] { return (next = QueuedUpdateOf(strInstance)).has_value(); }, 30s))
            << "the item queues the next update";
        EXPECT_TRUE(next->m_bStarted) << "the update of a table no longer open starts at once";
        EXPECT_TRUE(ClientRun::WaitUntil([&] {
            return !QueuedUpdateOf(strInstance) && pItem->GetCollectedMultiplierValue() == 1850;
        }, 30s))
            << "the next update completes: " << pItem->GetCollectedMultiplierValue();
        EXPECT_TRUE(control.TableState(m_strTable).errorKinds.empty()) << control.TableState(m_strTable).json;
        pWindow->UnregisterWindowMessageCallback(spRecorder);
    });
    EXPECT_EQ(0, nResult);
}

} // namespace

} // namespace zentrix21tablequeuetest
