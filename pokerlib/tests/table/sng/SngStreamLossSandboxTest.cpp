// The sit-and-go table against the sandbox's table engine over the client's own connection, with the master
// stream ended by the server at two moments: at the hero's turn, when the hero's fold goes onto the dead stream
// (and is dropped at the next login), and in the queue, when the player leaves it. After the reconnection the
// table asks for its hand, the engine sends the same turn again and the hero's fold reaches it once; and the
// table left in the queue cancels its entry once and closes only at the engine's confirmation.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/CBoss.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/sng/CSngPokerTableLibBase.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/state/CKtvPokerTableTagPturn.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/services/xmpp/support/MasterStreamLoss.h"
#include "pokerlib/tests/support/table/CTableMessageBridge.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/module/support/TOpenedTableModule.h"

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

// The sit-and-go table on the test's definition files: it decides nothing itself, and it counts the hero's turns
// it applied, the folds it sent and the boxes it showed.
class CStreamLossSngTable : public CSngPokerTableLibBase {
public:
    CStreamLossSngTable(const std::string& strPreloader, const std::string& strTable)
    {
        m_strPreloaderDefPath = strPreloader.c_str();
        m_strTableDefPath = strTable.c_str();
    }
    void UpdateGameState(const CKtvObject& message) override
    {
        CSngPokerTableLibBase::UpdateGameState(message);
        CKtvPokerDataTableState* pState = GetCurrentTableState();
        const auto spTag = pState ? pState->GetTagData() : nullptr;
        const CKtvPokerTableTagPturn* pTurn = spTag ? spTag->GetPlayerTurnData() : nullptr;
        if (!pTurn || pTurn->GetPossibleActions().empty())
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecTurns.emplace_back(pState->GetHandID(), pState->GetAId());
    }
    bool SubmitFoldAction(int32_t nH, int32_t nV) override
    {
        const bool bSent = CSngPokerTableLibBase::SubmitFoldAction(nH, nV);
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nFoldsSubmitted;
        return bSent;
    }
    void ShowModalMessageBox(const SMessageBoxParameters& params) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecBoxes.push_back(params.m_strText.c_str());
    }
    std::vector<std::pair<uint64_t, int32_t>> Turns()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecTurns;
    }
    int FoldsSubmitted()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nFoldsSubmitted;
    }
    std::vector<std::string> Boxes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecBoxes;
    }
    libzarn::CStage* Stage() const { return m_pMainStage; }

private:
    std::mutex m_mutex;
    std::vector<std::pair<uint64_t, int32_t>> m_vecTurns;
    int m_nFoldsSubmitted = 0;
    std::vector<std::string> m_vecBoxes;
};

// Polls the check every few milliseconds within a generous bound.
template <typename TCheck>
bool SngStreamLossEventually(TCheck check, std::chrono::milliseconds timeout = 60s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (!check()) {
        if (std::chrono::steady_clock::now() >= tpEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class SngStreamLossSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_strOwner = std::string("sng-stream-loss-") + pInfo->name() + "-" + m_session.Resource();
        m_nSng = std::string(pInfo->name()).find("Queue") != std::string::npos ? 7950 : 7940;
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spBridge);
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
    }
    void TearDown() override
    {
        m_module.Close();
        m_session.m_control.StopTables(m_strOwner);
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spBridge);
    }
    std::string Instance() const { return "sg0s" + std::to_string(m_nSng); }
    // Three players; the hero, in the small blind, folds after the first player did. The queue fills at once, or
    // only after a long while when bSlowQueue.
    std::string Script(bool bSlowQueue) const
    {
        const std::string strSng = std::to_string(m_nSng);
        return R"({"owner":")" + m_strOwner + R"(","script":{"hero":")" + m_session.m_state.users.at(0).jid +
               R"(","kind":"sng","instance":null,"seed":0,)"
               R"("join":{"sngId":)" + strSng + R"(,"queueFill":[1,3],"fillStepMs":)" +
               (bSlowQueue ? "600000" : "0") + R"(},)"
               R"("tournament":{"id":)" + strSng + R"(,"name":"Sandbox Turbo","buyIn":500,"seats":3,)"
               R"("startStack":150000,"levels":[[1000,2000,0,99]],"prizes":["10.00"]},)"
               R"("table":{"tableId":)" + strSng + R"(,"jid":"t)" + strSng + R"(@game.localhost/1",)"
               R"("handJid":"h{hid}@game.localhost/)" + strSng + R"(","firstHid":)" + strSng + R"(001,)"
               R"("actSec":15,"heroSeat":1,"seats":3},)"
               R"("players":[{"seat":0,"name":"Alva","avatar":3},{"seat":1,"hero":true},)"
               R"({"seat":2,"name":"Bruno","avatar":7}],)"
               R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":120000},)"
               R"("hands":[{"dealer":0,"pre":["0:fold","1:hero"],"expectHero":["fold"],"pause":["hero:pre"]}],)"
               R"("afterScript":"end"}})";
    }
    // Opens the table of the queue with the buy-in popup skipped, as the lobby opens it: it joins the queue.
    std::shared_ptr<CStreamLossSngTable> OpenTable()
    {
        const std::string strPreloader = m_definitions.PreloaderPath(), strTable = m_definitions.TablePath();
        Parameters params;
        params.m_nSngId = m_nSng;
        params.m_strInstance = Instance().c_str();
        params.m_varSpecific = ktvpokertest::CScriptedTableState::Parse(R"({"skipbuyinpopup": true})");
        return m_module.Open(
            "sngStreamLossTable" + std::to_string(m_nSng),
            [strPreloader, strTable] { return std::make_shared<CStreamLossSngTable>(strPreloader, strTable); },
            params, *m_spBridge);
    }
    std::vector<ktvsandbox::SSandboxRecord> Sent(const char* pszAction, size_t nAtLeast,
                                                 std::chrono::milliseconds timeout)
    {
        return m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", pszAction}}, nAtLeast,
                                                timeout);
    }

    ktvpokertest::CSandboxSession m_session;
    std::string m_strOwner;
    int m_nSng = 0;
    ktvpokertest::TOpenedTableModule<CStreamLossSngTable> m_module;
    std::shared_ptr<ktvpokertest::CTableMessageBridge> m_spBridge =
        std::make_shared<ktvpokertest::CTableMessageBridge>();
    ktvpokertest::CTableTestHarness m_definitions{ktvpokertest::CTableTestHarness::DEFAULT_PRELOADER,
                                                  ktvpokertest::CTableTestHarness::DEFAULT_TABLE, false};
};

TEST_F(SngStreamLossSandboxTest, AFoldLostWithTheStreamReachesTheEngineOnceWhenItSendsTheTurnAgain)
{
    const std::string strId = m_session.m_control.StartTable(Script(false));
    ASSERT_FALSE(strId.empty());
    std::shared_ptr<CStreamLossSngTable> spTable = OpenTable();
    ASSERT_TRUE(spTable);
    const ktvsandbox::SSandboxTableState atTurn = m_session.m_control.TableState(strId, "pause:hero:pre", 60s);
    ASSERT_EQ(atTurn.waiting, "pause:hero:pre") << atTurn.json;
    const std::pair<uint64_t, int32_t> turn{static_cast<uint64_t>(atTurn.hid), static_cast<int32_t>(atTurn.aid)};
    ASSERT_TRUE(SngStreamLossEventually([&] { return !spTable->Turns().empty(); })) << "the turn never reached the table";
    ASSERT_EQ(spTable->Turns().back(), turn);

    size_t nLoginsBefore = 0;
    ASSERT_TRUE(ktvpokertest::LoseMasterStream(m_session, nLoginsBefore));
    // The fold goes onto the dead stream.
    spTable->Stage()->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD, CKtvVariant());
    ASSERT_TRUE(SngStreamLossEventually([&] { return spTable->FoldsSubmitted() == 1; }));
    ASSERT_TRUE(ktvpokertest::AwaitMasterLoginAgain(m_session, nLoginsBefore));
    // The table asks for its hand; the engine sends the open turn again.
    ASSERT_FALSE(Sent("status", 1, 60s).empty());
    ASSERT_TRUE(SngStreamLossEventually([&] { return spTable->Turns().size() >= 2; }))
        << "the turn was not sent again";
    EXPECT_EQ(spTable->Turns().back(), turn);
    // A double click.
    spTable->Stage()->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD, CKtvVariant());
    spTable->Stage()->PostFrameworkMessage(ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD, CKtvVariant());
    const auto vecFolds = Sent("fold", 1, 30s);
    ASSERT_EQ(vecFolds.size(), 1u);
    EXPECT_EQ(vecFolds[0].body, R"({"action":"fold","params":{"aid":)" + std::to_string(turn.second) +
                                    R"(,"cost":0,"hid":)" + std::to_string(turn.first) + R"(,"sitout":0}})");
    m_session.m_control.ContinueTable(strId, "hero:pre");
    const ktvsandbox::SSandboxTableState ended = m_session.m_control.TableState(strId, "ended", 60s);
    EXPECT_EQ(ended.phase, "ended") << ended.json;
    EXPECT_TRUE(ended.errorKinds.empty()) << ended.json;
    EXPECT_EQ(Sent("fold", 2, 1s).size(), 1u);
}

TEST_F(SngStreamLossSandboxTest, LeavingTheQueueWhileTheStreamWasDownIsCancelledOnceAndClosesAtTheConfirmation)
{
    const std::string strId = m_session.m_control.StartTable(Script(true));
    ASSERT_FALSE(strId.empty());
    std::shared_ptr<CStreamLossSngTable> spTable = OpenTable();
    ASSERT_TRUE(spTable);
    ASSERT_EQ(Sent("joinSNGQueues", 1, 30s).size(), 1u) << "the table never joined the queue";
    size_t nLoginsBefore = 0;
    ASSERT_TRUE(ktvpokertest::LoseMasterStream(m_session, nLoginsBefore));
    // The player confirmed leaving the queue: the cancellation goes onto the dead stream.
    spTable->Stage()->PostFrameworkMessage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
    ASSERT_TRUE(SngStreamLossEventually([&] {
        const std::vector<std::string> vecBoxes = spTable->Boxes();
        return !vecBoxes.empty() && vecBoxes.front() == "table.leavingQueue";
    }));
    ASSERT_TRUE(ktvpokertest::AwaitMasterLoginAgain(m_session, nLoginsBefore));
    // The table stays in the queue and says that leaving it was not confirmed.
    ASSERT_TRUE(SngStreamLossEventually([&] {
        const std::vector<std::string> vecBoxes = spTable->Boxes();
        return !vecBoxes.empty() && vecBoxes.back() == "table.leavingQueueUnconfirmed";
    }));
    EXPECT_FALSE(spTable->IsClosing());
    spTable->Stage()->PostFrameworkMessage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
    spTable.reset();
    EXPECT_TRUE(m_module.WaitEnded(30s)) << "the engine's confirmation did not close the table";
    const auto vecCancels = m_session.m_control.GameRequests(
        {{"from", m_session.MasterJid()}, {"action", "joinSNGQueues"}}, 2, 5s);
    ASSERT_EQ(vecCancels.size(), 2u) << "the join and one cancellation";
    EXPECT_EQ(vecCancels[1].body,
              R"({"action":"joinSNGQueues","params":{"instance":")" + Instance() + R"(","sngids":[]}})");
    EXPECT_EQ(m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", "joinSNGQueues"}}, 3, 1s)
                  .size(),
              2u);
}

} // namespace
