// The playthrough-bonus page's cancel request against the sandbox's HTTPS service with sandbox player 28's token:
// the one POST with its path, header and compact body, and the page after each answer (ok, a refusal with its code
// in the client log, a server error, a broken connection, a slow answer that comes after the page went); a base
// address without its trailing slash, and one that is not secured, which is never sent the request.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPage.h"
#include "client/log/CClientLog.h"
#include "client/tests/lobby/history/support/CHandsListTestRig.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/controls/CButton.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBPlaythroughBonusTable.h"
#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "pokerlib/game/CKtvModalResultHandoff.h"
#include "pokerlib/services/http/CHttpListenerPoolService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace playthroughbonussandboxtest {
namespace {

using namespace std::chrono_literals;
using Page = CPlaythroughBonusViewPage;
using Function = ktvpokerlib::CKtvModalResultHandoff::ModalResultFunction;
namespace dbread = ktvpokerlib::dbread;

// Runs a real page object through its cancel flow against a live sandbox server. SetUp gives the
// page a database with a token fetched from the sandbox, bonus 5 as the active one, and a pool of
// HTTP listeners. A test installs a route with Answer, clicks and confirms with Confirm, and
// mostly waits in Settled until the page has counted the answer. The recorded requests, the boxes
// caught by the harness and the client log are then compared. The route has to stand before
// Confirm, because confirming is what sends the request.
bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 30s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < tpEnd) {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    // One last look after the deadline, so a condition that came true during the final 5 ms sleep
    // still counts.
    return fnDone();
}

// The harness keeping the boxes the page asks for with their result functions.
class CBoxTakingHarness : public ktvpokertest::CViewHarnessModule {
public:
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override
    {
        if (nId != ktvpokerlib::CKtvAppGameModuleBase::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX)
            return CViewHarnessModule::OnMessage(pSender, nId, payload);
        // Counts a box whether or not it carries a result function, so this number can run ahead
        // of m_vecFunctions.
        ++m_nBoxes;
        // Take hands over a raw pointer that the unique_ptr then owns; the function therefore
        // lives until the harness goes, and a test can call it long after this message returned.
        if (const CKtvVariant* pFunc = dbread::Find(payload, "resultFunc"))
            if (Function* pTaken = ktvpokerlib::CKtvModalResultHandoff::Take(*pFunc))
                m_vecFunctions.emplace_back(pTaken);
        return 0;
    }
    int m_nBoxes = 0;
    std::vector<std::unique_ptr<Function>> m_vecFunctions;
};

// The configuration pointing the bonus service below the test's prefix, player 28's real token and the real bonus
// table.
class CSandboxDatabase : public handhistorytest::CRigDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The cast to the interface comes before the store into void*, since the caller reads that
        // pointer back as the interface and a base class part may lie at another address than the
        // whole object. The pointer leads to a member, so it is good only while this database
        // lives.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&m_realToken);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBPlaythroughBonusTable*>(&m_bonuses);
            return true;
        }
        return CRigDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    ktvpokerlib::CKtvPokerTokenData m_realToken;
    ktvpokerlib::CKtvPokerDBPlaythroughBonusTable m_bonuses;
};

// The names start with "pb" because SetUp passes that prefix to the page. The step item is an
// empty group: these tests look at the cancel button and the requests, not at how a step is drawn.
constexpr const char* DEFINITIONS = R"({"pbLandscape": {"type": "group", "id": "pb", "children": [
    {"type": "button", "id": "pbButtonCancelBonus"}, {"type": "group", "id": "pbContainerActiveBonus"},
    {"type": "pagerstrip", "id": "pbStepsList", "width": 300, "height": 50}]},
    "pbDataProviderConfig": {"stepItemDefinitionPrefix": "pbStep"},
    "pbStepLandscape": {"type": "group"}})";

class PlaythroughBonusSandboxTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        // Set before the first HTTPS transfer, so that the listeners can verify the sandbox's
        // certificate against its own CA.
        CKtvHttpListener2::SetGlobalCABundleFile(m_state.caFile);
        // A prefix of each run's own: the sandbox keeps the requests of an earlier run of the test in this process.
        static int s_nRun = 0;
        // The test name, the process id and a counter make the prefix, e.g.
        // "/t/playthrough-bonus-SomeTest-4242-1/". The counter is static, so repeating a test
        // within one process still gives a new path. It is built before the first ASSERT because
        // TearDown, which runs even after a failed SetUp, derives the owner from it.
        m_strPrefix = "/t/playthrough-bonus-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                      "-" + std::to_string(getpid()) + "-" + std::to_string(++s_nRun) + "/";
        m_upHarness = std::make_unique<CBoxTakingHarness>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "group", "id": "pbHost", "width": 800, "height": 600})"));
        const std::string strToken = m_control.Call("POST", "/platform/gettoken", R"({"ticket": "T28"})");
        ASSERT_FALSE(strToken.empty());
        CKtvObject answer = KtvJsonParse(strToken.c_str());
        m_spDb->m_realToken.SetTokenData(CKtvVariant(answer.GetParameters()));
        // Guards the body comparison later on: a page without a player would make a matching
        // player id mean nothing.
        ASSERT_FALSE(m_spDb->m_realToken.GetPlayerID().empty());
        m_spDb->m_mapConfig["pokercapi"] = CKtvVariant(m_state.httpsBase + m_strPrefix);
        const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
        // Entries are read by position: id, a zero, name, steps as [target, reward], expiry,
        // finished steps, progress, status and four zeros. Bonus 5 expires a day (86400 s) from
        // now and so is the active one; 6 and 7 are pending.
        CKtvVariant bonuses = ktvpokertest::Json(("{\"bonuses\": [[5, 0, \"Active\", [[100, 10], [200, 20]], " +
                                                  std::to_string(llNow + 86400) +
                                                  ", 0, 0, \"active\", 0, 0, 0, 0], [6, 0, \"Next\", [], 0, 0, 0, "
                                                  "\"pending\", 0, 0, 0, 0], [7, 0, \"Later\", [], 0, 0, 0, \"pending\", "
                                                  "0, 0, 0, 0]]}")
                                                     .c_str());
        m_spDb->m_bonuses.Update(bonuses, false);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        ASSERT_TRUE(m_pool.InitializeService(CKtvVariant()));
        // The query captures this fixture, so it must not outlive it; the factory's Reset in
        // TearDown takes it away.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IHttpListenerPoolService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IHttpListenerPoolService*>(&m_pool);
            return true;
        });
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(DEFINITIONS);
        m_spPage = std::make_shared<Page>();
        m_spPage->SetCreationParams(ktvpokertest::Json(R"({"pageContainerDefPrefix": "pb"})"));
        ASSERT_TRUE(m_upHarness->Bind(m_spPage, "pbHost", &m_definitions));
        ASSERT_TRUE(m_spPage->Show(true));
        // Stops here if the page picked another bonus, since the tests expect id 5 in the request
        // and in GetCancellingBonusId.
        ASSERT_EQ(m_spPage->GetActiveBonus().m_uId, 5u);
    }
    void TearDown() override
    {
        // The page goes first, while the pool its transfer runs on and the harness it is bound to
        // still exist. The pool is shut before the factory forgets it.
        m_spPage.reset();
        m_control.RemoveHttpRoutes(Owner());
        m_upHarness.reset();
        m_pool.DestroyService();
        CKtvPokerLibApplicationFactory::Reset();
        CClientLog::GetInstance().Destroy();
        m_upFolders.reset();
    }
    // Cuts the leading "/t/" and the closing slash off the prefix: "/t/abc/" has 7 characters, so
    // substr(3, 3) leaves "abc". A prefix of another shape would need other numbers here.
    std::string Owner() const { return m_strPrefix.substr(3, m_strPrefix.size() - 4); }
    std::string Path() const { return m_strPrefix + "poker/bonus/cancel"; }
    void Answer(const std::string& strRoute)
    {
        // The owner's earlier routes go first, so a test that answers several times on the same
        // path has just the newest route in force.
        m_control.RemoveHttpRoutes(Owner());
        m_control.AddHttpRoutes("[{\"owner\": \"" + Owner() + "\", \"method\": \"POST\", \"path\": \"" + Path() + "\", " +
                                strRoute + "}]");
    }
    libzarn::CButton* Cancel() const { return m_spPage->GetCurrentSet()->pButtonCancelBonus; }
    bool Enabled() const
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return Cancel()->GetEnabled();
    }
    // Clicks cancel and confirms with the first button.
    void Confirm()
    {
        // An ASSERT that fails in this helper leaves the helper only, not the test; the caller
        // notices through the answer or the boxes that then do not come. The last function taken
        // is the one for the question just asked, and 0 stands for its first button.
        ASSERT_EQ(m_spPage->OnMessage(Cancel(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
        m_upHarness->Pump();
        ASSERT_FALSE(m_upHarness->m_vecFunctions.empty());
        (*m_upHarness->m_vecFunctions.back())(0, CKtvVariant());
    }
    bool Settled(uint32_t uAnswers)
    {
        // The page's count grows over its whole life, so a test with several answers passes 1, 2,
        // 3 in turn. The wait sleeps without pumping; the Pump afterwards brings the boxes the
        // answer asked for to the harness.
        const bool bDone = WaitUntil([&] { return m_spPage->GetCancelAnswersHandled() >= uAnswers; });
        m_upHarness->Pump();
        return bDone;
    }
    std::string LogText() const
    {
        // Flushed first, as lines still held in memory would be missing from the file read here.
        CClientLog::GetInstance().Flush();
        std::ifstream in(CClientLog::GetLogFilePath(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    // Built from m_state, which therefore has to be declared above it: members are initialised in
    // the order of declaration.
    ktvsandbox::CSandboxControl m_control{m_state};
    std::shared_ptr<CSandboxDatabase> m_spDb = std::make_shared<CSandboxDatabase>();
    ktvpokerlib::CHttpListenerPoolService m_pool;
    std::unique_ptr<CBoxTakingHarness> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<Page> m_spPage;
    std::string m_strPrefix;
};

TEST_F(PlaythroughBonusSandboxTest, ConfirmingPostsOneCompactRequestAndAnOkLeavesTheButtonDisabled)
{
    Answer(R"("json": {"status": "ok"})");
    Confirm();
    ASSERT_TRUE(Settled(1));
    const auto records = m_control.HttpRequests({{"path", Path()}}, 1, 20s);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].method, "POST");
    bool bJson = false;
    for (const auto& [strName, strValue] : records[0].headers)
        bJson = bJson || (strcasecmp(strName.c_str(), "Content-Type") == 0 && strValue == "application/json");
    EXPECT_TRUE(bJson);
    // Compared field by field, never printed: the body carries the player's password.
    const std::string& strBody = records[0].body;
    EXPECT_EQ(strBody.find_first_of(" \n"), std::string::npos) << "the body is compact";
    const CKtvObject body = KtvJsonParse(strBody.c_str());
    EXPECT_EQ(body.GetParameters().size(), 3u);
    TKtvString<char> strPlayer, strToken;
    CKtvVariant bonus;
    EXPECT_TRUE(body.GetParameter("playerid", strPlayer) && strPlayer == m_spDb->m_realToken.GetPlayerID());
    EXPECT_TRUE(body.GetParameter("ketratoken", strToken) && strToken == m_spDb->m_realToken.GetPassword());
    EXPECT_TRUE(body.GetParameter("bonusid", bonus) && dbread::IsNumber(&bonus) && dbread::UInt(&bonus) == 5u);
    // The question alone: an accepted cancellation brings no second box. The button stays disabled
    // and the id stays 5, whereas a failure sets the id back to 0.
    EXPECT_EQ(m_upHarness->m_nBoxes, 1);
    EXPECT_FALSE(Enabled());
    EXPECT_EQ(m_spPage->GetCancellingBonusId(), 5u);
}

TEST_F(PlaythroughBonusSandboxTest, EveryFailingAnswerEndsInTheErrorBoxWithTheButtonBack)
{
    const struct {
        const char* pszName;
        std::string strRoute;
        const char* pszLogged;
    } cases[] = {
        {"a refusal", R"("json": {"status": "fail", "errorcode": "X7"})", "[CPlaythroughBonusViewPage] Cancel bonus error X7"},
        {"a server error", R"("status": 500, "json": {"status": "ok"})", nullptr},
        {"a broken connection", R"("reset": true)", "[CPlaythroughBonusViewPage] HTTP Error "},
    };
    uint32_t uAnswers = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const int nBoxes = m_upHarness->m_nBoxes;
        Answer(c.strRoute);
        Confirm();
        ASSERT_TRUE(Settled(++uAnswers));
        // Two more boxes per round, the question and then the error.
        EXPECT_EQ(m_upHarness->m_nBoxes, nBoxes + 2);
        EXPECT_TRUE(Enabled());
        EXPECT_EQ(m_spPage->GetCancellingBonusId(), 0u);
        if (c.pszLogged) {
            EXPECT_NE(LogText().find(c.pszLogged), std::string::npos);
        }
    }
    // If this fails, gtest prints the two positions and not the password that was searched for.
    EXPECT_EQ(LogText().find(m_spDb->m_realToken.GetPassword().c_str()), std::string::npos);
}

TEST_F(PlaythroughBonusSandboxTest, ABaseWithoutATrailingSlashStillReachesTheServiceAndOnlyASecuredOneIsAsked)
{
    Answer(R"("json": {"status": "ok"})");
    const std::string strBase = m_state.httpsBase + m_strPrefix.substr(0, m_strPrefix.size() - 1);
    // Makes sure that substr(8) below cuts off exactly the scheme and leaves the host and path.
    ASSERT_EQ(strBase.compare(0, 8, "https://"), 0);
    // Not secured: the player's password is not sent; the error box, the button back.
    m_spDb->m_mapConfig["pokercapi"] = CKtvVariant("http://" + strBase.substr(8) + "/");
    const int nBoxes = m_upHarness->m_nBoxes;
    // No Settled here: nothing is sent, so no answer will be counted, and the error box is there
    // after pumping.
    Confirm();
    m_upHarness->Pump();
    EXPECT_EQ(m_upHarness->m_nBoxes, nBoxes + 2) << "the question, then the error box";
    EXPECT_TRUE(Enabled());
    EXPECT_EQ(m_spPage->GetCancellingBonusId(), 0u);
    // Without its trailing slash: the one request at the service's path.
    m_spDb->m_mapConfig["pokercapi"] = CKtvVariant(strBase);
    Confirm();
    // Still the first answer: had the refused attempt raised the count, this wait would end before
    // the real answer came.
    ASSERT_TRUE(Settled(1));
    const auto records = m_control.HttpRequests({{"path", Path()}}, 1, 20s);
    ASSERT_EQ(records.size(), 1u) << "the secured base's request only";
    EXPECT_EQ(records[0].method, "POST");
    EXPECT_FALSE(Enabled());
    EXPECT_EQ(m_spPage->GetCancellingBonusId(), 5u);
}

TEST_F(PlaythroughBonusSandboxTest, ASlowAnswerAfterThePageWentReachesNothing)
{
    // A refusal with a code is used because the page would write it to the log if it still handled
    // it; an ok would leave no such trace.
    Answer(R"("delayMs": 3000, "json": {"status": "fail", "errorcode": "LATE"})");
    Confirm();
    // Waits until the sandbox has the request, so the page goes while the transfer is really under
    // way, inside the 3 second delay.
    ASSERT_EQ(m_control.HttpRequests({{"path", Path()}}, 1, 20s).size(), 1u);
    m_spPage.reset();
    // The transfer was aborted with the page: the pool lends its listeners again.
    EXPECT_TRUE(WaitUntil([&] {
        // The listener lent for this probe is given back as the pointer leaves the scope.
        const std::shared_ptr<CKtvHttpListener2> spListener = m_pool.GetHttpListener();
        return spListener != nullptr;
    }));
    m_upHarness->Pump();
    EXPECT_EQ(LogText().find("Cancel bonus error LATE"), std::string::npos);
}

} // namespace
} // namespace playthroughbonussandboxtest
