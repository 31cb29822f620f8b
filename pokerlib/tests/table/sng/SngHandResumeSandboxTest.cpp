// The sit-and-go table against the sandbox's table engine over the client's own connection, with the master stream
// ended by the server in the middle of a hand and logged in again (the fifteen-second wait on a juggler the test
// advances). When the hero's turn outlives the loss, the table shows the same hand, cards, board and stacks after
// the login, the turn comes again and the hero's check reaches the engine once. When the turn times out while the
// stream is down, the engine folds the hero and the table, told the hand again, shows the hero's seat sitting out
// with no turn to answer: a click on fold then sends nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "pokerlib/services/xmpp/CXmppGlooxConnection.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/sng/CSngPokerTableLibBase.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/state/CKtvPokerTableTagPturn.h"
#include "pokerlib/table/state/PokerTableStateTypes.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/services/xmpp/support/CTestJuggler.h"
#include "pokerlib/tests/services/xmpp/support/MasterStreamLoss.h"
#include "pokerlib/tests/support/table/CTableMessageBridge.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/tests/table/module/support/TOpenedTableModule.h"

using namespace ktvpokerlib;
using namespace std::chrono_literals;

namespace {

// What the table showed after one server message: the hand, the open turn, the hero's cards and seat, the board and
// every seat's stack.
struct SHandResumeView {
    uint64_t uHand = 0;
    int32_t nAid = 0;
    bool bHeroTurn = false;
    std::vector<std::string> vecHeroCards;
    int32_t nHeroStatus = -1;
    std::vector<std::string> vecBoard;
    std::vector<int64_t> vecStacks;

    bool SameTable(const SHandResumeView& other) const
    {
        return uHand == other.uHand && vecHeroCards == other.vecHeroCards && vecBoard == other.vecBoard &&
               vecStacks == other.vecStacks;
    }
};

// The sit-and-go table on the test's definition files: it decides nothing itself and keeps what it showed after each
// message.
class CHandResumeSngTable : public CSngPokerTableLibBase {
public:
    CHandResumeSngTable(const std::string& strPreloader, const std::string& strTable)
    {
        m_strPreloaderDefPath = strPreloader.c_str();
        m_strTableDefPath = strTable.c_str();
    }
    void UpdateGameState(const CKtvObject& message) override
    {
        CSngPokerTableLibBase::UpdateGameState(message);
        CKtvPokerDataTableState* pState = GetCurrentTableState();
        if (!pState || pState->GetHandID() == 0)
            return;
        SHandResumeView view;
        view.uHand = pState->GetHandID();
        view.nAid = pState->GetAId();
        const auto spTag = pState->GetTagData();
        const CKtvPokerTableTagPturn* pTurn = spTag ? spTag->GetPlayerTurnData() : nullptr;
        view.bHeroTurn = pTurn && !pTurn->GetPossibleActions().empty();
        if (const auto spHero = pState->GetLocalPlayerData()) {
            for (const auto& strCard : spHero->GetHandCards())
                view.vecHeroCards.emplace_back(strCard.c_str());
            view.nHeroStatus = spHero->GetStatus();
        }
        for (const auto& strCard : pState->GetTableCards())
            view.vecBoard.emplace_back(strCard.c_str());
        for (int32_t nSeat = 0; nSeat < pState->GetPlayerStatesCount(); ++nSeat) {
            const auto spSeat = pState->GetPlayerData(nSeat);
            view.vecStacks.push_back(spSeat ? spSeat->GetBalance() : -1);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecViews.push_back(std::move(view));
    }
    std::vector<SHandResumeView> Views()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecViews;
    }
    // The turns the table showed, in order.
    std::vector<SHandResumeView> Turns()
    {
        std::vector<SHandResumeView> vecTurns;
        for (const SHandResumeView& view : Views())
            if (view.bHeroTurn)
                vecTurns.push_back(view);
        return vecTurns;
    }
    libzarn::CStage* Stage() const { return m_pMainStage; }

private:
    std::mutex m_mutex;
    std::vector<SHandResumeView> m_vecViews;
};

template <typename TCheck>
bool HandResumeEventually(TCheck check, std::chrono::milliseconds timeout = 60s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (!check()) {
        if (std::chrono::steady_clock::now() >= tpEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class SngHandResumeSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_strOwner = std::string("sng-hand-resume-") + pInfo->name() + "-" + m_session.Resource();
        m_nSng = std::string(pInfo->name()).find("TimesOut") != std::string::npos ? 7981 : 7980;
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spBridge);
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
    }
    void TearDown() override
    {
        m_spTable.reset();
        m_module.Close();
        m_session.m_control.StopTables(m_strOwner);
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spBridge);
    }
    std::string Instance() const { return "sg0s" + std::to_string(m_nSng); }
    // Three players, the hero in the big blind on seat 2 with ace-king; one hand of the given streets, hero time-out
    // and pause points.
    std::string Script(const std::string& strStreets, const std::string& strExpect, const std::string& strPause,
                       int nHeroTimeoutMs) const
    {
        const std::string strSng = std::to_string(m_nSng);
        return R"({"owner":")" + m_strOwner + R"(","script":{"hero":")" + m_session.m_state.users.at(0).jid +
               R"(","kind":"sng","instance":null,"seed":0,)"
               R"("join":{"sngId":)" + strSng + R"(,"queueFill":[1,3],"fillStepMs":0},)"
               R"("tournament":{"id":)" + strSng + R"(,"name":"Sandbox Turbo","buyIn":500,"seats":3,)"
               R"("startStack":150000,"levels":[[1000,2000,0,99]],"prizes":["10.00"]},)"
               R"("table":{"tableId":)" + strSng + R"(,"jid":"t)" + strSng + R"(@game.localhost/1",)"
               R"("handJid":"h{hid}@game.localhost/)" + strSng + R"(","firstHid":)" + strSng + R"(001,)"
               R"("actSec":15,"heroSeat":2,"seats":3},)"
               R"("players":[{"seat":0,"name":"Alva","avatar":3},{"seat":1,"name":"Bruno","avatar":7},)"
               R"({"seat":2,"hero":true}],)"
               R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":)" + std::to_string(nHeroTimeoutMs) + R"(},)"
               R"("hands":[{"dealer":0,"cards":{"2":"AhKh"},"board":"Kd8s2hQc3s",)" + strStreets +
               R"(,"expectHero":)" + strExpect + R"(,"pause":)" + strPause + R"(}],"afterScript":"end"}})";
    }
    // Opens the table of the queue with the buy-in popup skipped, as the lobby opens it: it joins the queue.
    std::shared_ptr<CHandResumeSngTable> OpenTable()
    {
        const std::string strPreloader = m_definitions.PreloaderPath(), strTable = m_definitions.TablePath();
        IKtvPokerTable::CPokerTableParameters params;
        params.m_nSngId = m_nSng;
        params.m_strInstance = Instance().c_str();
        params.m_varSpecific = ktvpokertest::CScriptedTableState::Parse(R"({"skipbuyinpopup": true})");
        return m_module.Open(
            "sngHandResumeTable" + std::to_string(m_nSng),
            [strPreloader, strTable] { return std::make_shared<CHandResumeSngTable>(strPreloader, strTable); },
            params, *m_spBridge);
    }
    // Ends the master stream and logs in again: the reconnection's wait passes on the test's juggler.
    void DropAndLogInAgain(const std::function<void()>& fnWhileDown = {})
    {
        auto spMaster =
            std::dynamic_pointer_cast<ktvpokerlib::CXmppGlooxConnection>(m_session.m_manager.GetConnection(false));
        ASSERT_TRUE(spMaster);
        size_t nLoginsBefore = 0;
        ASSERT_TRUE(ktvpokertest::LoseMasterStream(m_session, nLoginsBefore));
        ASSERT_TRUE(HandResumeEventually([&] { return spMaster->IsReconnectionPending(); }));
        if (fnWhileDown)
            fnWhileDown();
        m_juggler.Advance(15000);
        ASSERT_TRUE(ktvpokertest::AwaitMasterLoginAgain(m_session, nLoginsBefore));
    }
    std::vector<ktvsandbox::SSandboxRecord> Sent(const char* pszAction, size_t nAtLeast,
                                                 std::chrono::milliseconds timeout)
    {
        return m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", pszAction}}, nAtLeast,
                                                timeout);
    }
    void Post(int nMessageId) { m_spTable->Stage()->PostFrameworkMessage(nMessageId, CKtvVariant()); }

    ktvpokertest::CTestJuggler m_juggler;
    ktvpokertest::CSandboxSession m_session;
    std::string m_strOwner;
    int m_nSng = 0;
    ktvpokertest::TOpenedTableModule<CHandResumeSngTable> m_module;
    std::shared_ptr<CHandResumeSngTable> m_spTable;
    std::shared_ptr<ktvpokertest::CTableMessageBridge> m_spBridge =
        std::make_shared<ktvpokertest::CTableMessageBridge>();
    ktvpokertest::CTableTestHarness m_definitions{ktvpokertest::CTableTestHarness::DEFAULT_PRELOADER,
                                                  ktvpokertest::CTableTestHarness::DEFAULT_TABLE, false};
};

TEST_F(SngHandResumeSandboxTest, AHandResumesWithItsCardsStacksAndTurnAndTheHerosCheckReachesTheEngineOnce)
{
    const std::string strId = m_session.m_control.StartTable(
        Script(R"("pre":["0:call","1:call","2:hero"],"flop":["1:check","2:hero","0:check"],)"
               R"("turn":["1:check","2:hero","0:check"],"river":["1:check","2:hero","0:check"])",
               R"(["check","check","check","check"])", R"(["hero:flop"])", 120000));
    ASSERT_FALSE(strId.empty());
    m_spTable = OpenTable();
    ASSERT_TRUE(m_spTable);
    ASSERT_TRUE(HandResumeEventually([&] { return m_spTable->Turns().size() == 1; })) << "the turn before the flop";
    Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
    const ktvsandbox::SSandboxTableState atFlop = m_session.m_control.TableState(strId, "pause:hero:flop", 60s);
    ASSERT_EQ(atFlop.waiting, "pause:hero:flop") << atFlop.json;
    ASSERT_TRUE(HandResumeEventually([&] { return m_spTable->Turns().size() == 2; })) << "the turn on the flop";
    const SHandResumeView before = m_spTable->Turns().back();
    ASSERT_EQ(before.nAid, atFlop.aid);
    ASSERT_EQ(before.vecHeroCards, (std::vector<std::string>{"Ah", "Kh"}));
    ASSERT_EQ(before.vecBoard.size(), 3u);

    DropAndLogInAgain();
    // The table asks for its hand; the engine sends it with the open turn again.
    ASSERT_FALSE(Sent("status", 1, 60s).empty());
    ASSERT_TRUE(HandResumeEventually([&] { return m_spTable->Turns().size() == 3; })) << "the turn was not sent again";
    const SHandResumeView after = m_spTable->Turns().back();
    EXPECT_TRUE(after.SameTable(before)) << "the same hand, cards, board and stacks";
    EXPECT_EQ(after.nAid, before.nAid) << "the same turn";
    for (const SHandResumeView& view : m_spTable->Views())
        EXPECT_EQ(view.uHand, before.uHand) << "no other hand was shown";

    // A double click on check, then the turns of the turn and the river.
    Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
    Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
    ASSERT_EQ(Sent("check", 2, 30s).size(), 2u);
    m_session.m_control.ContinueTable(strId, "hero:flop");
    for (size_t nTurns = 4; nTurns <= 5; ++nTurns) {
        ASSERT_TRUE(HandResumeEventually([&] { return m_spTable->Turns().size() == nTurns; })) << nTurns;
        Post(ZRM_KTVPOKERLIB_TABLE_ACTION_CHECK);
    }
    const ktvsandbox::SSandboxTableState ended = m_session.m_control.TableState(strId, "ended", 60s);
    EXPECT_EQ(ended.phase, "ended") << ended.json;
    EXPECT_TRUE(ended.errorKinds.empty()) << "each check was taken once: " << ended.json;
    EXPECT_EQ(Sent("check", 5, 1s).size(), 4u) << "one check per turn";
}

TEST_F(SngHandResumeSandboxTest, ATurnThatTimesOutWhileTheStreamIsDownIsShownFoldedAndAnswersNothing)
{
    const std::string strId = m_session.m_control.StartTable(
        Script(R"("pre":["0:call","1:fold","2:hero"])", R"(["fold"])", R"(["hero:pre","end"])", 300));
    ASSERT_FALSE(strId.empty());
    m_spTable = OpenTable();
    ASSERT_TRUE(m_spTable);
    const ktvsandbox::SSandboxTableState atTurn = m_session.m_control.TableState(strId, "pause:hero:pre", 60s);
    ASSERT_EQ(atTurn.waiting, "pause:hero:pre") << atTurn.json;
    ASSERT_TRUE(HandResumeEventually([&] { return m_spTable->Turns().size() == 1; }));
    const SHandResumeView before = m_spTable->Turns().back();
    ASSERT_EQ(before.nHeroStatus, POKER_TABLE_PLAYER_STATUS_IN_PLAY);

    DropAndLogInAgain([&] {
        // While the stream is down the turn runs out: the engine folds the hero and ends the hand.
        m_session.m_control.ContinueTable(strId, "hero:pre");
        const ktvsandbox::SSandboxTableState atEnd = m_session.m_control.TableState(strId, "pause:end", 60s);
        ASSERT_EQ(atEnd.waiting, "pause:end") << atEnd.json;
        EXPECT_NE(atEnd.json.find(R"("timeout")"), std::string::npos) << "the engine's log holds the time-out";
    });
    ASSERT_FALSE(Sent("status", 1, 60s).empty());
    ASSERT_TRUE(HandResumeEventually([&] {
        const std::vector<SHandResumeView> vecViews = m_spTable->Views();
        return !vecViews.empty() && vecViews.back().nHeroStatus == POKER_TABLE_PLAYER_STATUS_SITTING_OUT;
    })) << "the table shows the hero folded by the server";
    const SHandResumeView shown = m_spTable->Views().back();
    EXPECT_EQ(shown.uHand, before.uHand) << "the hand of the lost turn";
    EXPECT_FALSE(shown.bHeroTurn);
    EXPECT_EQ(m_spTable->Turns().size(), 1u) << "the turn that ran out is not offered again";

    // A click on the turn that is gone sends nothing.
    Post(ZRM_KTVPOKERLIB_TABLE_ACTION_FOLD);
    m_session.m_control.ContinueTable(strId, "end");
    const ktvsandbox::SSandboxTableState ended = m_session.m_control.TableState(strId, "ended", 60s);
    EXPECT_EQ(ended.phase, "ended") << ended.json;
    EXPECT_TRUE(ended.errorKinds.empty()) << "nothing late or twice: " << ended.json;
    EXPECT_TRUE(Sent("fold", 1, 1s).empty());
}

} // namespace
