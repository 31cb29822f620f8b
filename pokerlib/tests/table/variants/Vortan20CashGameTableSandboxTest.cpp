// The levelled cash table against the sandbox's table engine: a levelled cash game (lobby flags 4) is bought into
// through the table's own popup, whose resume choice buys in with the most the player may; a hand goes all-in
// before the flop and its flop of situation 2 starts the all-in stage on the copy scene, which the hand's end or
// the next table update ends.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/variants/CVortan20CashGameTableLibBase.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/support/table/CTableMessageBridge.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TOpenedTableModule.h"
#include "pokerlib/tests/ui/buyin/support/CBuyInDatabase.h"
#include "pokerlib/tests/ui/buyin/support/CashBuyInDefinition.h"
#include "pokerlib/ui/buyin/CKtvPokerCashGameBuyInPopup.h"

using namespace ktvpokerlib;
using namespace std::chrono_literals;
using ktvpokertest::CSandboxSession;
using ktvpokertest::CTableTestHarness;
using Parameters = IKtvPokerTable::CPokerTableParameters;

namespace {

// One number serves as cash game id, table id and the stem of the instance name, the owner name
// and the first hand id (7934001), so the lobby record, the script and the table's parameters
// agree.
constexpr int LEVELLED_TABLE = 7934;
constexpr const char* POPUP = "cashGameBuyInPopup";

// The harness's table with the buy-in popup on its modal stage and the all-in scene with three seat copies on an
// additional-type stage.
std::string LevelledTable()
{
    // The definitions are extended by splicing text into the harness's default table. The first
    // insertion goes right behind the opening brace of "variables" and brings a trailing comma, so
    // it relies on that block being spelled exactly so and not being empty.
    std::string strTable = CTableTestHarness::DEFAULT_TABLE;
    const std::string strVariables = R"("variables": {)";
    strTable.insert(strTable.find(strVariables) + strVariables.size(),
                    R"("stageAdditionalTypePrefixDef": "stageAdditionalType", )");
    // The popup with its resume and reset choice.
    std::string strPopup = ktvpokertest::CashBuyInDefinition(POPUP);
    // The popup's text must end in the two characters "]}": they are cut off, three more children
    // are appended to the list, and the new text closes it again.
    strPopup.replace(strPopup.size() - 2, 2, R"(, {"type": "group", "id": "cashGameBuyInPopupContainerResumeReset",
        "width": 10, "height": 10}, {"type": "quad", "id": "cashGameBuyInPopupButtonResume", "width": 10, "height": 10},
        {"type": "quad", "id": "cashGameBuyInPopupButtonReset", "width": 10, "height": 10}]})");
    // Inserting before the last closing brace makes the new keys members of the outermost object.
    // The empty allInSceneConfig block is the one that the scene's tag names.
    strTable.insert(strTable.rfind('}'), std::string(R"(, "cgTicketsItemObjLandscape": {"type": "group"},
        "stageModalLandscape": [)") + strPopup + R"(],
        "allInSceneConfig": {},
        "stageAdditionalTypeLandscape": [{"type": "group", "id": "bigAllInPreFlopScene",
            "tag": {"configurationId": "allInSceneConfig"}},
            {"type": "group", "id": "vortan20TablePlayerCopyPos0"}, {"type": "group", "id": "vortan20TablePlayerCopyPos1"},
            {"type": "group", "id": "vortan20TablePlayerCopyPos2"}])");
    return strTable;
}

// The levelled table on the test's definitions; it notes whether its all-in stage started and, after, ended.
class CLevelledSandboxTable : public CVortan20CashGameTableLibBase {
public:
    CLevelledSandboxTable(const std::string& strPreloader, const std::string& strTable)
    {
        m_strPreloaderDefPath = strPreloader.c_str();
        m_strTableDefPath = strTable.c_str();
    }
    // The base class runs first, so Note sees the stage as the update left it. OnMessage does the
    // same, because a stage can also end while a message is handled, without a state update.
    void UpdateStageState() override
    {
        CVortan20CashGameTableLibBase::UpdateStageState();
        Note();
    }
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override
    {
        const int nResult = CVortan20CashGameTableLibBase::OnMessage(pSender, nMessageId, payload);
        Note();
        return nResult;
    }
    // Whether the stage started (and then ended) within the time.
    bool WaitStarted(std::chrono::milliseconds timeout)
    {
        // The predicate is checked before waiting, so a stage that started before this call is
        // still reported. The wait ends early on notify_all and gives false only if the flag is
        // still unset at the timeout.
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, timeout, [&] { return m_bStarted; });
    }
    bool WaitEnded(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, timeout, [&] { return m_bEnded; });
    }

private:
    // Turns the momentary state into two flags that stay set once raised. Seeing inactive, active,
    // inactive gives started/ended of 0/0, 1/0 and 1/1, so a short stage is not lost to a test
    // that looks later. An inactive stage before the first start does not count as an end.
    void Note()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const bool bActive = IsAllInStageActive();
            m_bEnded = m_bEnded || (m_bStarted && !bActive);
            m_bStarted = m_bStarted || bActive;
        }
        m_cv.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bStarted = false;
    bool m_bEnded = false;
};

class Vortan20CashGameTableSandboxTest : public ::testing::Test {
protected:
    // The order matters: the bridge is registered before a table can be opened, and the token data
    // is filled after the wait for the logged-in state. If that wait fails, the ASSERT leaves
    // SetUp and the test body is skipped, but TearDown still runs.
    void SetUp() override
    {
        m_strOwner = "levelled-" + std::to_string(LEVELLED_TABLE) + "-" + m_session.Resource();
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spBridge);
        m_session.Login();
        ASSERT_TRUE(m_session.WaitForState(false, connection::STATE_LOGGED_IN));
        m_spDatabase->m_tokenData.SetMonitorPassword(m_session.m_state.monitorPassword);
        m_spDatabase->m_tokenData.SetToken(m_session.m_token);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        // Blinds 50 and 100, buy-in 2000 to 10000 and flags 4 repeat the values in Script, so the
        // lobby record and the sandbox's table describe the same game; change them together.
        const std::string strGames = R"({"cashgames":[[)" + std::to_string(LEVELLED_TABLE) +
                                     R"(,"Levelled","vortan","HoldEm","NL",50,100,2000,10000,0,"",4]]})";
        m_spDatabase->m_cashGames.Update(ktvpokertest::Json(strGames.c_str()));
        m_spDatabase->m_balance.Update(ktvpokertest::Json(R"({"balance":{"currency":"EUR","eur":6000}})"));
    }
    void TearDown() override
    {
        // The table closes first, while its message bridge, the sandbox's table and the
        // application database are still in place. Reset comes last, as it takes away what the
        // table was opened with.
        m_module.Close();
        m_session.m_control.StopTables(m_strOwner);
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spBridge);
        CKtvPokerLibApplicationFactory::Reset();
    }
    std::string Instance() const { return "cg0c" + std::to_string(LEVELLED_TABLE); }

    // Three seats: the first player goes all-in, the hero (small blind) lets its turn run out, the big blind calls;
    // the flop is dealt as the big all-in's situation 2.
    std::string Script() const
    {
        // The hero is the first user of the session's state; at(0) throws if there is none. Step
        // and hand-end pauses are 0, so the script runs on without delay except for the hero's 300
        // ms timeout. The "end" after the script brings the "ended" phase that the test waits for
        // last.
        const std::string strTable = std::to_string(LEVELLED_TABLE);
        return std::string(R"({"owner":")") + m_strOwner + R"(","script":{"hero":")" + m_session.m_state.users.at(0).jid +
               R"(","kind":"cash","instance":null,"seed":3,)"
               R"("join":{"cashGameId":)" + strTable + R"(,"buyIn":[2000,10000]},)"
               R"("table":{"tableId":)" + strTable + R"(,"jid":"t)" + strTable + R"(@game.localhost/1",)"
               R"("handJid":"h{hid}@game.localhost/)" + strTable + R"(","firstHid":)" + strTable + R"(001,)"
               R"("heroSeat":1,"actSec":15,"blinds":[50,100],"lobbyFlags":4},)"
               R"("players":[{"seat":0,"name":"Alva","stack":10000},{"seat":1,"hero":true,"stack":2000},)"
               R"({"seat":2,"name":"Bruno","stack":10000}],)"
               R"("pacing":{"stepMs":0,"handEndMs":0,"heroTimeoutMs":300},)"
               R"("hands":[{"dealer":0,"pre":["0:allin","1:hero","2:call"],"flopSituation":2}],"afterScript":"end"}})";
    }
    std::shared_ptr<CLevelledSandboxTable> OpenTable()
    {
        // The paths are copied into locals and captured by value, so the factory holds no
        // reference to the fixture, whichever moment it is called.
        const std::string strPreloader = m_definitions.PreloaderPath(), strTable = m_definitions.TablePath();
        Parameters params;
        params.m_nCashGameId = LEVELLED_TABLE;
        params.m_strInstance = Instance().c_str();
        return m_module.Open(
            "levelledSandboxTable" + std::to_string(LEVELLED_TABLE),
            [strPreloader, strTable] { return std::make_shared<CLevelledSandboxTable>(strPreloader, strTable); },
            params, *m_spBridge);
    }
    static bool PopupShown(CLevelledSandboxTable& table)
    {
        // The modal stage may not exist yet while the table loads, which counts as not shown. The
        // stage stays locked while the popup is looked up and its visibility is read.
        libzarn::IStage* pModal = table.GetModalStage();
        if (!pModal)
            return false;
        pModal->Lock();
        const auto spPopup = pModal->GetDisplayObjectPtr(POPUP);
        const bool bShown = spPopup && spPopup->GetVisible();
        pModal->Unlock();
        return bShown;
    }
    static bool WaitPopupShown(CLevelledSandboxTable& table)
    {
        // The popup is looked at before the deadline, so one that appears during the last 10 ms
        // sleep still counts.
        const auto tpEnd = std::chrono::steady_clock::now() + 30s;
        while (!PopupShown(table)) {
            if (std::chrono::steady_clock::now() >= tpEnd)
                return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }
    // The click is posted as a message to the button, after the stage lock has been released. A
    // failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // the test as well.
    static void Click(CLevelledSandboxTable& table, const char* pszSuffix)
    {
        libzarn::IStage* pModal = table.GetModalStage();
        ASSERT_NE(pModal, nullptr);
        pModal->Lock();
        const auto spObject = pModal->GetDisplayObjectPtr((std::string(POPUP) + pszSuffix).c_str());
        pModal->Unlock();
        ASSERT_NE(spObject, nullptr) << pszSuffix;
        spObject->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
    }

    CSandboxSession m_session;
    std::string m_strOwner;
    std::shared_ptr<ktvpokertest::CBuyInDatabase> m_spDatabase = std::make_shared<ktvpokertest::CBuyInDatabase>();
    ktvpokertest::TOpenedTableModule<CLevelledSandboxTable> m_module;
    std::shared_ptr<ktvpokertest::CTableMessageBridge> m_spBridge =
        std::make_shared<ktvpokertest::CTableMessageBridge>();
    // Used only for the paths of its two definition files; the table itself is opened through
    // m_module.
    CTableTestHarness m_definitions{CTableTestHarness::DEFAULT_PRELOADER, LevelledTable(), false};
};

TEST_F(Vortan20CashGameTableSandboxTest, AnAllInBeforeTheFlopPlaysOnTheCopySceneUntilTheHandEnds)
{
    const std::string strId = m_session.m_control.StartTable(Script());
    ASSERT_FALSE(strId.empty());
    std::shared_ptr<CLevelledSandboxTable> spTable = OpenTable();
    ASSERT_TRUE(spTable);
    // Two waits are needed: the sandbox reports that it waits for a buy-in on its own side, and
    // the popup on the client may open later.
    ASSERT_EQ(m_session.m_control.TableState(strId, "buyin", 30s).waiting, "buyin") << "no buy-in was offered";
    ASSERT_TRUE(WaitPopupShown(*spTable)) << "the offer did not open the levelled popup";
    ASSERT_NO_FATAL_FAILURE(Click(*spTable, "ButtonBuyIn"));
    // Resume is the popup's choice: the most the player may buy in with.
    const auto vecOneStep =
        m_session.m_control.GameRequests({{"from", m_session.MasterJid()}, {"action", "onestep"}}, 1, 10s);
    ASSERT_EQ(vecOneStep.size(), 1u);
    libzarn::IStage* pModal = spTable->GetModalStage();
    ASSERT_NE(pModal, nullptr);
    pModal->Lock();
    // Read from the popup rather than written as a number, so the test does not repeat how balance
    // and table limits combine. Without a popup the -1 matches no amount and the check below fails
    // with the request's body.
    const int64_t llMax = spTable->GetBuyInPopup() ? spTable->GetBuyInPopup()->GetCentsMaxAllowed() : -1;
    pModal->Unlock();
    // The comma behind the number makes the match exact: without it, an expected 600 would also be
    // found in 6000.
    EXPECT_NE(vecOneStep[0].body.find("\"amount\":" + std::to_string(llMax) + ","), std::string::npos)
        << vecOneStep[0].body << " (most allowed " << llMax << ")";

    // These are EXPECTs so that a stage that does not start still lets the test go on to the final
    // state, whose JSON helps to explain the failure. The flags stay set, so a stage already over
    // by now passes both waits.
    EXPECT_TRUE(spTable->WaitStarted(30s))
        << "the flop of situation 2 started no all-in stage: " << m_session.m_control.TableState(strId).json;
    EXPECT_TRUE(spTable->WaitEnded(30s)) << "the all-in stage outlived its hand";
    const ktvsandbox::SSandboxTableState ended = m_session.m_control.TableState(strId, "ended", 30s);
    EXPECT_EQ(ended.phase, "ended") << ended.json;
    EXPECT_TRUE(ended.errorKinds.empty()) << ended.json;
}

} // namespace
