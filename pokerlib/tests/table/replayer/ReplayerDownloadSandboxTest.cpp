// The replayer's download against the sandbox's HTTPS service: the POST's body keys and JSON content type in the
// sandbox's records, an ok answer building the layout, a refusal showing its error text, a plain-http base never
// receiving the credential, and a table closed while its answer is still on the way showing nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/table/replayer/ReplayerMessageIds.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CStubTokenData.h"
#include "pokerlib/tests/support/PoolServiceQuery.h"
#include "pokerlib/tests/table/replayer/support/CReplayerTestTable.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {
namespace {

using namespace std::chrono_literals;
using ktvsandbox::CSandboxControl;
using ktvpokertest::CReplayerTestTable;

// Runs a real download end to end. The fixture points the app database at a per-test path of the
// sandbox, a test scripts that path's answer, and Open makes a table for hand 77, which the empty
// hand table cannot supply. The answer comes back as a message in the stage's window, so the table
// sees nothing until DeliverAnswer takes the messages out and hands them over. A route has to be
// in place before Open, because creating the layout starts the request.
const std::string kOkAnswer =
    R"({"status":"ok","hid":77,"hhjson":{"screenName":"alice",)"
    R"("game":{"gameId":42,"name":"NL 10","seats":3,"sb":5,"bb":10,"button":1,"game":"HoldEm","pot":0,"rake":0},)"
    R"("seats":[{"seat":1,"screenName":"alice","stack":1000},{"seat":2,"screenName":"bob","stack":1000},)"
    R"({"seat":3,"screenName":"carol","stack":1000}],)"
    R"("actions":[{"action":"postsb","screenName":"bob","amount":5},{"action":"postbb","screenName":"carol","amount":10},)"
    R"({"action":"fold","screenName":"alice"},{"action":"fold","screenName":"bob"}]}})";

class CPlayerToken : public ktvpokertest::CStubTokenData {
public:
    TKtvString<char> GetPlayerID() override { return "4711"; }
    TKtvString<char> GetPassword() override { return "session-secret"; }
};

// Adds what the request and the error box draw on: token data, the place the replayer was opened
// from, and the labels of two error keys.
class CTokenTable : public CReplayerTestTable {
public:
    CTokenTable(libzarn::CStage* pStage, IKtvPokerDBHandHistoryTable* pHands, IKtvPokerTokenData* pToken)
        : CReplayerTestTable(pStage, pHands, 77)
    {
        // The token comes in as a raw pointer and belongs to the fixture, so it has to outlive the
        // table.
        m_pTokenData = pToken;
        // This value comes out again as the "source" member of the posted body.
        m_spParameters.Update([](Parameters& params) { params.m_varSpecific.AddToMap("replayerOpenFrom", "handHistoryList"); });
        // A label's key is the message prefix plus the error code: HAND_NOT_FOUND gives "Hand not
        // found", while a failure without a usable code falls back to UNKNOWN.
        mapLabels = {{"replayerTable.errorMessage.UNKNOWN", "Unknown error"},
                     {"replayerTable.errorMessage.HAND_NOT_FOUND", "Hand not found"}};
    }
};

class ReplayerDownloadSandboxTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvHttpListener2::SetGlobalCABundleFile(state.caFile);
        // The process id and the test name keep parallel runs and neighbouring tests apart, since
        // routes are removed by owner.
        owner = "replayer-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Has to agree with the base address stored under "pokercapi" below: the table appends its
        // own part to "/t/" plus the owner, and both the route and the record query use the full
        // path.
        path = "/t/" + owner + "/poker/handhistory/gethandreplay";
        spDb->m_mapValues["pokercapi"] = CKtvVariant(state.httpsBase + "/t/" + owner);
        spDb->m_mapValues["enableReplayerHandHistorySerializedData"] = CKtvVariant(true);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDb);
        // A failure here skips the test body, but TearDown still runs; resetting the empty table
        // pointer is then harmless.
        ASSERT_TRUE(pool.InitializeService(CKtvVariant()));
        ktvpokertest::OfferPoolService(pool);
    }
    void TearDown() override
    {
        // The table goes first, while the stage, the hands, the token and the factory's settings
        // it was opened with still exist.
        upTable.reset();
        CKtvPokerLibApplicationFactory::Reset();
        control.RemoveHttpRoutes(owner);
        CFrameworkSuite::TearDown();
    }
    void Route(const std::string& strMembers)
    {
        // The members are spliced in unquoted, so the caller passes ready JSON without a leading
        // comma, such as "status":500,"body":"oops".
        control.AddHttpRoutes("[{\"owner\":" + CSandboxControl::Quote(owner) + ",\"method\":\"POST\",\"path\":" +
                              CSandboxControl::Quote(path) + "," + strMembers + "}]");
    }
    CTokenTable& Open()
    {
        // On a repeated call the new table is constructed before the old one is destroyed. The
        // returned reference holds until the next Open or reset.
        upTable = std::make_unique<CTokenTable>(stage.Stage(), &hands, &token);
        upTable->OnCreateTableLayout();
        return *upTable;
    }
    // Waits for the download's hand-over and hands everything posted to the table.
    bool DeliverAnswer()
    {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            for (auto& [nId, payload] : stage.m_window.TakeMessages()) {
                // The notice is handled before the loop returns, so a test can check the table's
                // state right after. Messages behind it in the same batch are dropped.
                upTable->OnMessage(stage.Stage(), nId, payload);
                if (nId == ZRM_KTVPOKERLIB_REPLAYER_INTERNAL_DOWNLOAD_DONE)
                    return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    // Declared before the control that is built from it; the table is declared last, so it is also
    // destroyed before everything it points to.
    ktvsandbox::CSandboxState state = ktvsandbox::CSandboxState::Load();
    CSandboxControl control{state};
    std::string owner;
    std::string path;
    std::shared_ptr<ktvpokertest::CConfigAppDatabase> spDb = std::make_shared<ktvpokertest::CConfigAppDatabase>();
    CHttpListenerPoolService pool;
    CPlayerToken token;
    ktvpokertest::CMapHandHistoryTable hands;
    ktvpokertest::CDirectTableStage stage{false};
    std::unique_ptr<CTokenTable> upTable;
};

TEST_F(ReplayerDownloadSandboxTest, OkAnswerBuildsTheLayoutFromAJsonPost)
{
    Route("\"json\":" + kOkAnswer);
    CTokenTable& table = Open();
    ASSERT_TRUE(DeliverAnswer());
    EXPECT_EQ(table.nLayouts, 1);
    EXPECT_TRUE(table.vecBoxes.empty());
    // The 42 is the answer's "gameId"; the hand names no tournament, so it lands in the cash
    // game's parameter.
    EXPECT_EQ(table.m_spParameters->m_nCashGameId, 42);
    const auto records = control.HttpRequests({{"method", "POST"}, {"path", path}}, 1, 10s);
    // Stops the test before records[0] is read from an empty list.
    ASSERT_EQ(records.size(), 1u);
    const CKtvVariant body = ktvpokertest::CScriptedTableState::Parse(records[0].body.c_str());
    EXPECT_EQ(dbread::String(dbread::Find(body, "playerid")), "4711");
    EXPECT_EQ(dbread::String(dbread::Find(body, "ketratoken")), "session-secret");
    EXPECT_EQ(dbread::UInt64(dbread::Find(body, "hid")), 77u);
    EXPECT_EQ(dbread::String(dbread::Find(body, "source")), "handHistoryList");
    EXPECT_NE(dbread::Find(body, "locale"), nullptr);
    std::string strContentType;
    // HTTP header names ignore case, so both usual spellings are accepted.
    for (const auto& [strName, strValue] : records[0].headers)
        if (strName == "Content-Type" || strName == "content-type")
            strContentType = strValue;
    EXPECT_EQ(strContentType, "application/json");
}

TEST_F(ReplayerDownloadSandboxTest, RefusalsAndServerErrorsShowTheErrorBox)
{
    struct SCase {
        const char* pszName;
        std::string strRoute;
        const char* pszBox;
    };
    const SCase aCases[] = {
        {"a refused hand", R"("json":{"status":"error","errorcode":"HAND_NOT_FOUND"})", "Hand not found"},
        {"HTTP 500", R"("status":500,"body":"oops")", "Unknown error"},
        {"an empty body", R"("body":"")", "Unknown error"},
    };
    for (const SCase& c : aCases) {
        // The cases share one owner and path, so the previous case's route has to go before the
        // next is added.
        control.RemoveHttpRoutes(owner);
        Route(c.strRoute);
        CTokenTable& table = Open();
        ASSERT_TRUE(DeliverAnswer()) << c.pszName;
        EXPECT_EQ(table.vecBoxes, std::vector<std::string>{c.pszBox}) << c.pszName;
        // Open made a new table for this case, so the counts start from zero and need no clearing.
        EXPECT_EQ(table.nLayouts, 0) << c.pszName;
    }
}

TEST_F(ReplayerDownloadSandboxTest, PlainHttpBaseNeverGetsTheCredential)
{
    spDb->m_mapValues["pokercapi"] = CKtvVariant("http://127.0.0.1:9/t/" + owner);
    CTokenTable& table = Open();
    // The box is already there when Open returns, with no message delivered: the table gives up
    // before a transfer starts.
    EXPECT_EQ(table.vecBoxes, std::vector<std::string>{"Unknown error"});
    EXPECT_EQ(table.nLayouts, 0);
}

TEST_F(ReplayerDownloadSandboxTest, ClosingDuringTheDownloadShowsNothing)
{
    // The three-second delay leaves time to close the table between the request's arrival and its
    // answer.
    Route("\"delayMs\":3000,\"json\":" + kOkAnswer);
    Open();
    // Waiting for the sandbox's record proves that the request was really sent before the table is
    // closed.
    ASSERT_EQ(control.HttpRequests({{"method", "POST"}, {"path", path}}, 1, 10s).size(), 1u);
    upTable.reset();
    for (const auto& message : stage.m_window.TakeMessages())
        EXPECT_NE(message.first, ZRM_KTVPOKERLIB_REPLAYER_INTERNAL_DOWNLOAD_DONE);
}

} // namespace
} // namespace ktvpokerlib
