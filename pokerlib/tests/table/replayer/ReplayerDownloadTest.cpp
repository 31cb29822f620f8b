// The downloaded hand's hand-over: the listener's callbacks only keep the answer and post; on the message thread
// an ok answer becomes the hand (its game id in the open parameters by table type) and builds the layout, and
// every failure shows the error box with the key the error code names when its label exists.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/table/replayer/ReplayerMessageIds.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/replayer/support/CReplayerTestTable.h"

namespace {

using namespace ktvpokerlib;
using ktvpokertest::CDirectTableStage;
using ktvpokertest::CMapHandHistoryTable;
using ktvpokertest::CReplayerTestTable;

const std::string kOkAnswer =
    R"({"status":"ok","hid":77,"hhjson":{"screenName":"alice",)"
    R"("game":{"gameId":42,"name":"NL 10","seats":3,"sb":5,"bb":10,"button":1,"game":"HoldEm","pot":0,"rake":0},)"
    R"("seats":[{"seat":1,"screenName":"alice","avatarId":7,"instance":"cg000001","stack":1000},)"
    R"({"seat":2,"screenName":"bob","avatarId":0,"stack":1000},{"seat":3,"screenName":"carol","stack":1000}],)"
    R"("actions":[{"action":"postsb","screenName":"bob","amount":5},{"action":"postbb","screenName":"carol","amount":10},)"
    R"({"action":"cards","screenName":"alice","hidden":["As","Kd"]},{"action":"street","street":"preflop"},)"
    R"({"action":"fold","screenName":"alice"},{"action":"fold","screenName":"bob"}]}})";

class ReplayerDownloadTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upTable = std::make_unique<CReplayerTestTable>(m_stage.Stage(), &m_hands, 77);
        m_upTable->mapLabels = {{"replayerTable.errorMessage.UNKNOWN", "Unknown error"},
                                {"replayerTable.errorMessage.HAND_GONE", "The hand is gone"},
                                {"replay.err.UNKNOWN", "Other prefix"}};
    }
    void TearDown() override
    {
        m_upTable.reset();
        CKtvPokerLibApplicationFactory::Reset();
        CFrameworkSuite::TearDown();
    }
    // The callback's hand-over from a worker thread, then the message thread's handling.
    void Answer(int nTransfer, int nCode, const std::string& strBody)
    {
        const std::vector<unsigned char> vecBody(strBody.begin(), strBody.end());
        std::thread worker([&] { m_upTable->OnDownloadFinished(nTransfer, nCode, vecBody); });
        worker.join();
        EXPECT_EQ(m_upTable->nLayouts, 0) << "nothing is built on the worker";
        m_stage.Deliver(*m_upTable);
    }

    CMapHandHistoryTable m_hands;
    CDirectTableStage m_stage{false};
    std::unique_ptr<CReplayerTestTable> m_upTable;
};

TEST_F(ReplayerDownloadTest, OkAnswerBecomesTheHandAndBuildsTheLayout)
{
    Answer(0, 200, kOkAnswer);
    EXPECT_EQ(m_upTable->nLayouts, 1);
    EXPECT_TRUE(m_upTable->vecBoxes.empty());
    ASSERT_TRUE(m_upTable->GetHand());
    const int32_t nCount = static_cast<int32_t>(m_upTable->GetHand()->m_vecMessages.size());
    EXPECT_GT(nCount, 0);
    EXPECT_EQ(m_upTable->GetReplayStep(), nCount - 1);
    EXPECT_EQ(m_upTable->m_spParameters->m_nCashGameId, 42);
    EXPECT_EQ(m_upTable->GetReplayTitle(), "NL 10");
    // A downloaded hand is not in the hand-history table: play at the end does not restart it.
    m_upTable->OnGameLoadedAndReady();
    m_upTable->vecPlayed.clear();
    m_upTable->OnMessage(m_stage.Stage(), ZRM_KTVPOKERLIB_REPLAY_CONTROL_3, CKtvVariant());
    EXPECT_TRUE(m_upTable->vecPlayed.empty());
}

// A progressive-knockout tournament's hand loads that kind's own assets first: the layout waits for the load's
// report and is built once.
TEST_F(ReplayerDownloadTest, AProgressiveKnockoutHandBuildsTheLayoutWhenItsAssetsReported)
{
    std::string strAnswer = kOkAnswer;
    const std::string strGame = R"("game":{)";
    strAnswer.replace(strAnswer.find(strGame), strGame.size(),
                      strGame + R"("tournamentType":"MTT","tournamentId":9100,"mysteryProgressive":true,)");
    Answer(0, 200, strAnswer);
    ASSERT_TRUE(m_upTable->GetHand());
    EXPECT_TRUE(m_upTable->IsMttJpPkoTable());
    EXPECT_EQ(m_upTable->m_spParameters->m_uTournamentId, 9100u);
    EXPECT_EQ(m_upTable->nLayouts, 0) << "the assets first";
    EXPECT_TRUE(m_upTable->IsJpPkoAssetsLoading());
    // A notice of another loader is not this load's.
    int nByte = 0;
    m_upTable->OnMessage(m_stage.Stage(), CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE,
                         CKtvVariant(static_cast<void*>(&nByte)));
    EXPECT_EQ(m_upTable->nLayouts, 0);
    // Nothing of that kind to load: the load reports at once.
    for (int i = 0; i < 10 && m_upTable->nLayouts == 0; ++i) {
        m_stage.Advance(20);
        m_stage.Deliver(*m_upTable);
    }
    EXPECT_EQ(m_upTable->nLayouts, 1);
    EXPECT_FALSE(m_upTable->IsJpPkoAssetsLoading());
    m_stage.Advance(20);
    m_stage.Deliver(*m_upTable);
    EXPECT_EQ(m_upTable->nLayouts, 1) << "built once";
}

TEST_F(ReplayerDownloadTest, FailuresShowTheErrorBox)
{
    struct SCase {
        const char* pszName;
        int nTransfer;
        int nCode;
        std::string strBody;
        const char* pszBox; // null: no box
    };
    const SCase aCases[] = {
        {"an error code with its label", 0, 200, R"({"status":"error","errorcode":"HAND_GONE"})", "The hand is gone"},
        {"an error code without a label", 0, 200, R"({"status":"error","errorcode":"HAND_NOT_FOUND"})",
         "Unknown error"},
        {"a refusal without a code", 0, 200, R"({"status":"error"})", "Unknown error"},
        {"HTTP 500", 0, 500, kOkAnswer, "Unknown error"},
        {"an empty body", 0, 200, "", "Unknown error"},
        {"not JSON", 0, 200, "<html>", "Unknown error"},
        {"a transfer error", 7, 0, "", "Unknown error"},
        {"the table's own abort", CReplayerTableLibBase::kAbortedTransfer, 0, "", nullptr},
        {"an answer above 8 MiB", 0, 200, std::string(CReplayerTableLibBase::kMaxAnswerBytes + 1, ' '),
         "Unknown error"},
    };
    for (const SCase& c : aCases) {
        m_upTable->vecBoxes.clear();
        Answer(c.nTransfer, c.nCode, c.strBody);
        EXPECT_EQ(m_upTable->vecBoxes, c.pszBox ? std::vector<std::string>{c.pszBox} : std::vector<std::string>{})
            << c.pszName;
        EXPECT_EQ(m_upTable->nLayouts, 0) << c.pszName;
    }
}

TEST_F(ReplayerDownloadTest, PrefixWithoutADotGetsOne)
{
    CKtvVariant prefix("replay.err");
    m_upTable->m_objModuleDef.SetParameter("handSerializedDataErrorMessagePrefix", prefix);
    m_upTable->OnCreateTableLayout();
    EXPECT_EQ(m_upTable->GetErrorMessagePrefix(), "replay.err.");
    // The hand is neither stored nor downloadable here: its close request is not delivered.
    m_stage.m_window.TakeMessages();
    Answer(0, 500, "");
    EXPECT_EQ(m_upTable->vecBoxes, std::vector<std::string>{"Other prefix"});
}

TEST_F(ReplayerDownloadTest, AStaleHandOverIsIgnored)
{
    const std::vector<unsigned char> vecBody(kOkAnswer.begin(), kOkAnswer.end());
    m_upTable->OnDownloadFinished(0, 200, vecBody);
    // Handled once: the second delivery of the same notice finds nothing waiting.
    std::vector<std::pair<int, CKtvVariant>> vecMessages = m_stage.m_window.TakeMessages();
    ASSERT_EQ(vecMessages.size(), 1u);
    m_upTable->OnMessage(m_stage.Stage(), vecMessages[0].first, vecMessages[0].second);
    m_upTable->OnMessage(m_stage.Stage(), vecMessages[0].first, vecMessages[0].second);
    EXPECT_EQ(m_upTable->nLayouts, 1);
}

} // namespace
