// The tables manager against the sandbox's XMPP server and game service, logged in through the real connection
// manager and message handler: the requests of a login and the resumed tables, hand and event messages from the
// table and hand addresses, the rail answers, a dropped stream logged in again with the check two virtual seconds
// after the buy-ins, the top-score requests, and a pause and resume of the application. The tables are the fake
// module under the application's module names; the delayed calls run on a juggler the test advances.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/xmpp/CXmppGlooxConnection.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/table/TablesManagerMessageIds.h"
#include "pokerlib/table/TablesManagerNoticeIds.h"
#include "pokerlib/tests/services/xmpp/support/CSandboxSession.h"
#include "pokerlib/tests/services/xmpp/support/CTestJuggler.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTableModules.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using namespace std::chrono_literals;
using ktvpokertest::CFakeTableModule;
using ktvpokertest::Json;
using Tables = ktvpokerlib::IKtvPokerTablesManager;
namespace ids = ktvpokerlib;

namespace {

// The application's module names for each table type, so that the fake modules stand where its tables stand.
class CAppNamedTablesManager : public ktvpokerlib::CKtvPokerTablesManager {
public:
    using CKtvPokerTablesManager::OnUnopenedTablesCheckTimerFired;

    TKtvString<char> GetTableGameModuleNameByType(eTableType eType,
                                                  const ktvpokerlib::IKtvPokerTable::CPokerTableParameters&) override
    {
        switch (eType) {
        case TABLE_TYPE_CASH_GAME:
            return "cashGamesTable";
        case TABLE_TYPE_SNG:
            return "sngPokerTable";
        case TABLE_TYPE_MTT:
        case TABLE_TYPE_RAILING:
            return "mttPokerTable";
        case TABLE_TYPE_ZENTRIX_SNG:
            return "zentrixTable";
        case TABLE_TYPE_REPLAYER:
            return "replayerTable";
        }
        return {};
    }
};

bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 20s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < tpEnd) {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(2ms);
    }
    return fnDone();
}

std::string ReadProfile()
{
    std::ifstream in(std::string(KTV_SOURCE_DIR) + "/sandbox/profiles/tables-default.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A buy-ins entry of the cash or tournament kinds (9 values).
std::string Entry(const char* pszInstance, int nKind, int nTableId, int nGameId, int nHandId)
{
    const std::string strId = std::to_string(nTableId);
    return "[\"" + std::string(pszInstance) + "\",0,0," + std::to_string(nKind) + "," + strId + "," +
           std::to_string(nGameId) + "," + std::to_string(nHandId) + ",\"t" + strId + "@game.localhost\",\"h" + strId +
           "@game.localhost\"";
}

std::string BuyInsRule(const std::string& strOwner, const std::string& strFrom, const std::string& strEntries,
                       int nDelayMs)
{
    return R"({"owner":")" + strOwner + R"(","from":")" + strFrom +
           R"(","action":"getbuyins","to":"status","times":1,"delayMs":)" + std::to_string(nDelayMs) +
           R"(,"answers":[{"json":{"tags":["getbuyins","ok"],"payLoad":{"buyins":[)" + strEntries + "]}}}]}";
}

class TablesManagerSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_spSession = std::make_unique<ktvpokertest::CSandboxSession>();
        m_strOwner = std::string("tables-") + pInfo->name() + "-" + m_spSession->Resource();
        m_spJuggler = std::make_unique<ktvpokertest::CTestJuggler>();
        m_spSession->m_manager.DisableMonitorConnection(true);
        m_spModules = std::make_unique<ktvpokertest::CFakeTableModules>();
        ASSERT_TRUE(m_spTables->InitializeService(CKtvVariant()));
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spTables);
        // The fallback answers, for this session only.
        std::string strRules = ReadProfile();
        ASSERT_FALSE(strRules.empty()) << "no tables profile in the source tree";
        const std::string strOwnerKey = "\"tables-default\"";
        for (size_t at = strRules.find(strOwnerKey); at != std::string::npos; at = strRules.find(strOwnerKey, at))
            strRules.replace(at, strOwnerKey.size(), "\"" + m_strOwner + "\",\"from\":\"" + Jid() + "\"");
        m_spSession->m_control.Call("POST", "/_sandbox/game/rules", strRules);
    }
    void TearDown() override
    {
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spTables);
        for (const auto& [pWindow, spRecorder] : m_vecWatched)
            pWindow->UnregisterWindowMessageCallback(spRecorder);
        m_vecWatched.clear();
        m_spModules.reset();
        m_spTables->DestroyService();
        // No session when the sandbox was not there to start one.
        if (m_spSession)
            m_spSession->m_control.RemoveGameRules(m_strOwner);
        m_spJuggler.reset();
        ktvpokerlib::CDateTimeUtil::Reset();
        m_spSession.reset();
    }

    std::string Jid() const { return m_spSession->MasterJid(); }
    void AddRules(const std::string& strRules) { m_spSession->m_control.AddGameRules("[" + strRules + "]"); }
    // A rule of this test: the action answered with one message from the address it was sent to.
    std::string Rule(const char* pszAction, const char* pszTo, const std::string& strAnswer, int nDelayMs = 0)
    {
        return R"({"owner":")" + m_strOwner + R"(","from":")" + Jid() + R"(","action":")" + pszAction +
               R"(","to":")" + pszTo + R"(","times":1,"delayMs":)" + std::to_string(nDelayMs) +
               R"(,"answers":[{"json":)" + strAnswer + "}]}";
    }
    void Login()
    {
        m_spSession->Login();
        ASSERT_TRUE(m_spSession->WaitForState(false, ids::connection::STATE_LOGGED_IN));
    }
    void Push(const char* pszFrom, const std::string& strBody)
    {
        m_spSession->m_control.PushMessage(Jid(), pszFrom, strBody);
    }
    // Everything the server sent before this call has been handled: a "leave" of an instance of no table comes
    // back as 109238 after the messages before it.
    void Barrier()
    {
        const std::string strInstance = "barrier" + std::to_string(++m_nBarrier);
        Push("status", R"({"tags":["leave","ok"],"payLoad":{"instance":")" + strInstance + R"("}})");
        const auto vecSeen = m_spSession->m_spRecorder->WaitUntil([&](const auto& message) {
            const CKtvVariant* pInstance = ids::dbread::Find(message.payload, "instance");
            return message.id == ids::ZRM_KTVPOKERLIB_TABLE_LEFT && pInstance &&
                   pInstance->GetType() == CKtvVariant::Type::STRING && pInstance->AsString() == strInstance.c_str();
        }, 20s);
        ASSERT_FALSE(vecSeen.empty());
    }
    // The payloads of every message with the id that reached the root window since the last Forget.
    std::vector<CKtvVariant> Of(int nId)
    {
        std::vector<CKtvVariant> vecPayloads;
        for (const auto& message : m_spSession->m_spRecorder->WaitFor(nId, 0, 0ms))
            if (message.id == nId)
                vecPayloads.push_back(message.payload);
        return vecPayloads;
    }
    std::vector<int> Ids(std::initializer_list<int> listKept)
    {
        std::vector<int> vecIds;
        for (const auto& message : m_spSession->m_spRecorder->WaitUntil([](const auto&) { return true; }, 0ms))
            if (std::find(listKept.begin(), listKept.end(), message.id) != listKept.end())
                vecIds.push_back(message.id);
        return vecIds;
    }
    void Forget() { m_spSession->m_spRecorder->Clear(); }
    bool WaitForCount(int nId, size_t nCount)
    {
        return m_spSession->m_spRecorder->WaitFor(nId, nCount, 20s).size() >= nCount;
    }
    bool HasRecord(const char* pszInstance)
    {
        ktvpokerlib::CKtvPokerTablesManager::__SActiveTableRecord__ record;
        return m_spTables->GetActivatedTableRecord(pszInstance, record);
    }
    ktvpokerlib::CKtvPokerTablesManager::__SActiveTableRecord__ Record(const char* pszInstance)
    {
        ktvpokerlib::CKtvPokerTablesManager::__SActiveTableRecord__ record;
        EXPECT_TRUE(m_spTables->GetActivatedTableRecord(pszInstance, record)) << pszInstance;
        return record;
    }
    // Opens a table of the type with the JSON parameters; ready unless asked otherwise.
    std::shared_ptr<CFakeTableModule> Open(Tables::eTableType eType, const std::string& strJson, bool bReady = true)
    {
        EXPECT_EQ(m_spTables->OpenNewTable(eType, Json(strJson.c_str())), Tables::OPEN_TABLE_LOADING) << strJson;
        const CKtvVariant params = Json(strJson.c_str());
        std::shared_ptr<CFakeTableModule> spModule =
            m_spModules->Find(ids::dbread::Find(params, "instance")->AsString());
        EXPECT_TRUE(spModule) << strJson;
        if (spModule && bReady) {
            EXPECT_TRUE(spModule->MakeReady()) << strJson;
        }
        return spModule;
    }
    // The actions the session sent, in the order the game service received them, of the kinds given.
    std::vector<std::string> Actions(std::initializer_list<const char*> listKept)
    {
        std::vector<std::string> vecActions;
        for (const auto& record : m_spSession->m_control.GameRequests({{"from", Jid()}}))
            if (std::find(listKept.begin(), listKept.end(), record.action) != listKept.end())
                vecActions.push_back(record.action);
        return vecActions;
    }
    // A recorder of what reaches the window of the table's module (its stage's messages, 108196 among them).
    std::shared_ptr<ktvpokertest::CMessageRecorder> Watch(const std::shared_ptr<CFakeTableModule>& spModule)
    {
        auto spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
        libzarn::IWindow* pWindow = libzarn::CBoss::GetInstance()->GetGameModulesManager()->GetGameModuleMainWindow(
            spModule->GetTableParameters().m_nGameModuleId);
        EXPECT_TRUE(pWindow);
        if (pWindow) {
            pWindow->RegisterWindowMessageCallback(spRecorder);
            m_vecWatched.emplace_back(pWindow, spRecorder);
        }
        return spRecorder;
    }
    // The close requests that reached the table's window before a message posted to its stage now.
    static size_t CloseRequests(const std::shared_ptr<CFakeTableModule>& spModule,
                                ktvpokertest::CMessageRecorder& recorder)
    {
        constexpr int SENTINEL_ID = 999003;
        spModule->GetTableGameStage()->PostFrameworkMessage(SENTINEL_ID, CKtvVariant());
        recorder.WaitFor(SENTINEL_ID, 1, 20s);
        size_t nRequests = 0;
        for (const auto& message : recorder.WaitUntil([](const auto&) { return true; }, 0ms)) {
            if (message.id == SENTINEL_ID)
                break;
            nRequests += message.id == ids::ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST ? 1 : 0;
        }
        recorder.Clear();
        return nRequests;
    }
    static std::vector<std::string> Tags(const CKtvObject& message)
    {
        CKtvVariant tags;
        std::vector<std::string> vecTags;
        if (message.GetParameter("tags", tags) && tags.GetType() == CKtvVariant::Type::VECTOR)
            for (const auto& spTag : tags.AsVector())
                vecTags.push_back(spTag ? spTag->AsString().c_str() : "");
        return vecTags;
    }
    static int64_t PayloadNumber(const CKtvObject& message, const char* pszKey)
    {
        CKtvVariant payload;
        message.GetParameter("payLoad", payload);
        const CKtvVariant* pValue = ids::dbread::Find(payload, pszKey);
        return ids::dbread::IsNumber(pValue) ? pValue->AsInt64() : -1;
    }

    std::unique_ptr<ktvpokertest::CSandboxSession> m_spSession;
    std::unique_ptr<ktvpokertest::CTestJuggler> m_spJuggler;
    std::unique_ptr<ktvpokertest::CFakeTableModules> m_spModules;
    std::shared_ptr<CAppNamedTablesManager> m_spTables = std::make_shared<CAppNamedTablesManager>();
    std::string m_strOwner;
    int m_nBarrier = 0;
    std::vector<std::pair<libzarn::IWindow*, std::shared_ptr<ktvpokertest::CMessageRecorder>>> m_vecWatched;
};

// At login: the lobby lists, then the three requests for the unfinished games; the answers make a record of every
// entry, open only what fits the free slots, and the waiting-list notices that came before the buy-ins take effect
// after them: the entries' opens, asked for and not yet made, hold the last places, so the notices' tables are
// recorded and wait.
TEST_F(TablesManagerSandboxTest, TheTablesOfTheLastSessionAreResumedAtLogin)
{
    for (int i = 0; i < 19; ++i)
        Open(Tables::TABLE_TYPE_CASH_GAME, R"({"cashGameId": 7, "instance": "c)" + std::to_string(100 + i) + "\"}");
    AddRules(BuyInsRule(m_strOwner, Jid(),
                        Entry("cg0a0b0c", 0, 9001, 101, 55) + "]," + Entry("sg0d0e0f", 2, 9002, 7001, 0) +
                            ",0,0,201]," + Entry("ab0c0d0e", 1, 9003, 8001, 0) + ",0,0,0,0,1]",
                        300) +
             "," +
             Rule("refreshQueues", "cgctrl",
                  R"({"tags":["notify","queue"],"payLoad":{"instance":"cg0ffff1","games":[[102],[103]]}})") +
             "," +
             Rule("refreshSNGQueues", "tourctrl",
                  R"({"tags":["notify","sngqueue"],"payLoad":{"instance":"sg0ffff2","queues":[[201,0,0,2]]}})",
                  600));
    Login();
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED, 1));
    ASSERT_TRUE(WaitUntil([&] { return HasRecord("sg0ffff2"); }));
    Barrier();

    EXPECT_EQ(Actions({"getcashgames", "getsngs", "getjpsngs", "getbonuses", "getbuyins", "refreshQueues",
                       "refreshSNGQueues"}),
              (std::vector<std::string>{"getcashgames", "getsngs", "getjpsngs", "getbonuses", "getbuyins",
                                        "refreshQueues", "refreshSNGQueues"}));
    EXPECT_EQ(Ids({ids::ZRM_KTVPOKERLIB_GET_BUYINS_ENTRY, ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED}),
              (std::vector<int>{109049, 109049, 109049, 109050}));
    std::vector<int64_t> vecGames;
    for (const CKtvVariant& payload : Of(ids::ZRM_KTVPOKERLIB_GET_BUYINS_ENTRY))
        vecGames.push_back(payload.AsInt64());
    EXPECT_EQ(vecGames, (std::vector<int64_t>{101, 201, 8001}));

    // Two free slots: the cash and the sit-and-go entries open, the tournament entry is only recorded.
    const std::vector<CKtvVariant> vecCash = Of(ids::ZRM_KTVPOKERLIB_OPEN_CASH_TABLE);
    ASSERT_EQ(vecCash.size(), 1u) << "the entry only: the held notice finds no place left";
    EXPECT_EQ(vecCash[0], Json(R"({"resumeInstance": "cg0a0b0c", "instance": "cg0a0b0c", "tableId": 9001,
        "tableJid": "t9001@game.localhost", "resumeHandId": 55, "handJid": "h9001@game.localhost",
        "cashGameId": 101})"));
    const std::vector<CKtvVariant> vecSng = Of(ids::ZRM_KTVPOKERLIB_OPEN_SNG_TABLE);
    ASSERT_EQ(vecSng.size(), 1u);
    EXPECT_EQ(vecSng[0], Json(R"({"resumeInstance": "sg0d0e0f", "instance": "sg0d0e0f", "tableId": 9002,
        "tableJid": "t9002@game.localhost", "resumeHandId": 0, "handJid": "h9002@game.localhost",
        "sngId": 201, "sngTournamentId": 7001})"));
    EXPECT_TRUE(Of(ids::ZRM_KTVPOKERLIB_OPEN_MTT_TABLE).empty());

    for (const char* pszInstance : {"cg0a0b0c", "sg0d0e0f", "ab0c0d0e", "cg0ffff1", "sg0ffff2"})
        EXPECT_TRUE(HasRecord(pszInstance)) << pszInstance;
    EXPECT_TRUE(Record("ab0c0d0e").bMysteryProgressive);
    EXPECT_EQ(Record("sg0d0e0f").nGameId, 201u);
    EXPECT_EQ(Record("sg0d0e0f").nTournamentId, 7001u);
    EXPECT_TRUE(Record("cg0ffff1").bQueueSeat);
    EXPECT_EQ(Record("cg0ffff1").nGameId, 102u);
    EXPECT_EQ(m_spTables->GetHeldQueueNoticesCount(), 0u);
}

// Hand messages from a hand address and events from a table address reach their table; a table still loading gets
// the last five when it is ready; a railed instance without a table keeps nothing; an event without an instance
// reaches every open table.
TEST_F(TablesManagerSandboxTest, HandAndEventMessagesReachTheirTables)
{
    Login();
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED, 1));
    std::shared_ptr<CFakeTableModule> spOpen = Open(Tables::TABLE_TYPE_CASH_GAME, R"({"cashGameId": 7, "instance": "cg0b0b0b"})");
    std::shared_ptr<CFakeTableModule> spLoading =
        Open(Tables::TABLE_TYPE_CASH_GAME, R"({"cashGameId": 7, "instance": "cg0a0b0c"})", false);
    ASSERT_TRUE(spOpen && spLoading);
    for (int n = 1; n <= 6; ++n)
        Push("h9001@game.localhost", R"({"tags":["deal"],"payLoad":{"p":["cg0a0b0c",3,0,"AsKd"],"hid":77,"tid":9001,"n":)" +
                                         std::to_string(n) + "}}");
    Push("h501@game.localhost", R"({"tags":["deal"],"payLoad":{"p":["rl501m9001",1],"n":1}})");
    Push("t501@game.localhost", R"({"tags":["chat"],"payLoad":{"instance":"rl501m9001","n":2}})");
    Push("t9001@game.localhost", R"({"tags":["notify","sitouttime"],"payLoad":{"seconds":30,"n":9}})");
    Push("h9002@game.localhost", R"({"tags":["act"],"payLoad":{"p":["cg0b0b0b",2],"n":10}})");
    Barrier();
    EXPECT_EQ(m_spTables->GetMissedTableMessagesCount("cg0a0b0c"), 5u);
    EXPECT_EQ(m_spTables->GetMissedTableMessagesCount("rl501m9001"), 0u);
    ASSERT_TRUE(spLoading->MakeReady());
    const std::vector<CKtvObject> vecDelivered = spLoading->ServerMessages();
    std::vector<int64_t> vecNumbers;
    for (const CKtvObject& message : vecDelivered)
        vecNumbers.push_back(PayloadNumber(message, "n"));
    EXPECT_EQ(vecNumbers, (std::vector<int64_t>{2, 3, 4, 5, 6}));
    // The message handler's marks travel with the message.
    ASSERT_FALSE(vecDelivered.empty());
    TKtvString<char> strHandJid;
    EXPECT_TRUE(vecDelivered[0].GetParameter("hjid", strHandJid));
    EXPECT_EQ(std::string(strHandJid.c_str()).rfind("h9001@game.localhost", 0), 0u);
    // The world's own events without an instance may reach the open table too, earlier or later under load: only
    // this test's numbered pushes are counted.
    std::vector<int64_t> vecOpen;
    for (const CKtvObject& message : spOpen->ServerMessages()) {
        if (const int64_t n = PayloadNumber(message, "n"); n >= 0)
            vecOpen.push_back(n);
    }
    EXPECT_EQ(vecOpen, (std::vector<int64_t>{9, 10}));
    // Once ready the table gets its messages at once.
    Push("h9001@game.localhost", R"({"tags":["flop"],"payLoad":{"p":["cg0a0b0c",3],"n":7}})");
    Barrier();
    EXPECT_EQ(PayloadNumber(spLoading->ServerMessages().back(), "n"), 7);
}

// The rail information answers open the player's own tournament table or a railed one; without a table id
// nothing opens; a "rail"/"ok" for a railed instance after the buy-ins makes a record of kind 4 and opens it, the
// ids read from the instance.
TEST_F(TablesManagerSandboxTest, RailAnswersOpenTheirTables)
{
    Login();
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED, 1));
    Push("status", R"({"tags":["getrailinfo","ok"],"payLoad":{"rail":false,"tid":501,"tourid":9001,"tbotjid":"t501@game.localhost"}})");
    Push("status", R"({"tags":["getrailinfo","ok"],"payLoad":{"rail":true,"tid":501,"tourid":9001}})");
    Push("status", R"({"tags":["getrailinfo","ok"],"payLoad":{"rail":true,"tid":0,"tourid":9001}})");
    Push("t502@game.localhost", R"({"tags":["rail","ok"],"payLoad":{"instance":"rl502m9002"}})");
    Barrier();
    const std::vector<CKtvVariant> vecMtt = Of(ids::ZRM_KTVPOKERLIB_OPEN_MTT_TABLE);
    ASSERT_EQ(vecMtt.size(), 1u);
    EXPECT_EQ(vecMtt[0], Json(R"({"mttTournamentId": 9001, "resumeInstance": "tt9001", "instance": "tt9001",
        "tableId": 501, "tableJid": "t501@game.localhost"})"));
    const std::vector<CKtvVariant> vecRail = Of(ids::ZRM_KTVPOKERLIB_OPEN_RAILING_TABLE);
    ASSERT_EQ(vecRail.size(), 2u) << "the rail information, then the railed instance's event";
    EXPECT_EQ(vecRail[0], Json(R"({"mttTournamentId": 9001, "resumeInstance": "rl501m9001",
        "instance": "rl501m9001", "tableId": 501})"));
    EXPECT_EQ(ids::dbread::Find(vecRail[1], "tableId")->AsInt64(), 502);
    EXPECT_EQ(ids::dbread::Find(vecRail[1], "mttTournamentId")->AsInt64(), 9002);
    const auto record = Record("rl502m9002");
    EXPECT_EQ(record.nTableKind, ktvpokerlib::CKtvPokerTablesManager::ACTIVE_RECORD_KIND_RAILED);
    EXPECT_EQ(std::string(record.strTableJid.c_str()).rfind("t502@game.localhost", 0), 0u);
}

// A dropped stream is logged in again: the second buy-ins answer leaves out one open cash table, which is asked to
// close exactly two virtual seconds after the answer; the table waiting in a list stays, the sit-and-go table
// opened while queued gets the local "hello"/"ok", and the multiplier table says it is back.
TEST_F(TablesManagerSandboxTest, AfterAReconnectionTheTablesTheServerNoLongerReportsClose)
{
    const std::string strSng = Entry("sg0d0e0f", 2, 9002, 7001, 0) + ",0,0,201]";
    const std::string strZentrix = Entry("zz0a0b0c", 3, 9004, 7002, 0) + ",0,0,301]";
    AddRules(BuyInsRule(m_strOwner, Jid(), Entry("cg0a0b0c", 0, 9001, 101, 55) + "]," + strSng + "," + strZentrix,
                        300));
    Login();
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED, 1));
    Barrier();
    std::shared_ptr<CFakeTableModule> spCash = Open(Tables::TABLE_TYPE_CASH_GAME, R"({"cashGameId": 101, "instance": "cg0a0b0c"})");
    std::shared_ptr<CFakeTableModule> spWaiting = Open(Tables::TABLE_TYPE_CASH_GAME, R"({"cashGameId": 102, "instance": "cg0ffff1"})");
    std::shared_ptr<CFakeTableModule> spSng = Open(Tables::TABLE_TYPE_SNG, R"({"sngId": 201, "instance": "sg0d0e0f"})");
    std::shared_ptr<CFakeTableModule> spZentrix =
        Open(Tables::TABLE_TYPE_ZENTRIX_SNG, R"({"sngId": 301, "instance": "zz0a0b0c"})");
    ASSERT_TRUE(spCash && spWaiting && spSng && spZentrix);
    auto spCashWindow = Watch(spCash);
    auto spWaitingWindow = Watch(spWaiting);
    // The first round's check, on the juggler, once the login's ping has been answered.
    auto spMaster = std::dynamic_pointer_cast<ktvpokerlib::CXmppGlooxConnection>(m_spSession->m_manager.GetConnection(false));
    ASSERT_TRUE(spMaster);
    ASSERT_TRUE(WaitUntil([&] { return !spMaster->GetRoundTrips().empty(); }));
    m_spJuggler->Advance(2000);
    ASSERT_TRUE(HasRecord("cg0a0b0c"));

    // The second round: the notices come first and are held, the buy-ins leave out the first cash table.
    AddRules(BuyInsRule(m_strOwner, Jid(), strSng + "," + strZentrix, 300) + "," +
             Rule("refreshQueues", "cgctrl",
                  R"({"tags":["notify","queue"],"payLoad":{"instance":"cg0ffff1","games":[[102]]}})") +
             "," +
             Rule("refreshSNGQueues", "tourctrl",
                  R"({"tags":["notify","sngqueue"],"payLoad":{"instance":"sg0ffff2","queues":[]}})"));
    Forget();
    long nSeqBeforeDrop = 0;
    for (const auto& record : m_spSession->m_control.GameRequests({{"from", Jid()}}, 0, 0ms))
        nSeqBeforeDrop = std::max(nSeqBeforeDrop, record.seq);
    m_spSession->m_control.DropStream(Jid(), "");
    ASSERT_TRUE(WaitUntil([&] { return spMaster->IsReconnectionPending(); }));
    m_spJuggler->Advance(15000);
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED, 1));
    // The check waits for both queue notices as well: once the server has the two requests it has sent their
    // answers, and the barrier's message behind them shows the manager has read them.
    for (const char* pszAction : {"refreshQueues", "refreshSNGQueues"})
        ASSERT_FALSE(m_spSession->m_control
                         .GameRequests({{"from", Jid()}, {"action", pszAction}, {"after", std::to_string(nSeqBeforeDrop)}},
                                       1, 20s)
                         .empty())
            << pszAction;
    Barrier();
    bool bSawReconnecting = false;
    for (const CKtvVariant& state : Of(ids::ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE))
        bSawReconnecting = bSawReconnecting || ids::dbread::Find(state, "state")->AsInt() == 4;
    EXPECT_TRUE(bSawReconnecting);
    EXPECT_EQ(Of(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN).size(), 1u);

    m_spJuggler->Advance(1999);
    EXPECT_TRUE(HasRecord("cg0a0b0c")) << "not before two seconds";
    EXPECT_EQ(CloseRequests(spCash, *spCashWindow), 0u);
    m_spJuggler->Advance(1);
    // At two seconds when every answer was in; on a loaded machine a queue answer may still be on its way, and
    // the check then waits for it in steps of two seconds.
    for (int nStep = 0; nStep < 5 && HasRecord("cg0a0b0c"); ++nStep) {
        Barrier();
        m_spJuggler->Advance(2000);
    }
    EXPECT_FALSE(HasRecord("cg0a0b0c")) << "no longer reported: asked to close";
    EXPECT_EQ(CloseRequests(spCash, *spCashWindow), 1u);
    EXPECT_TRUE(HasRecord("cg0ffff1")) << "the waiting-list table is reported by its notice";
    EXPECT_EQ(CloseRequests(spWaiting, *spWaitingWindow), 0u);

    bool bHello = false;
    for (const CKtvObject& message : spSng->ServerMessages())
        bHello = bHello || (Tags(message) == std::vector<std::string>{"hello", "ok"} &&
                            PayloadNumber(message, "sngid") == 201 && PayloadNumber(message, "refid") == 7001 &&
                            PayloadNumber(message, "tid") == 9002);
    EXPECT_TRUE(bHello) << "the sit-and-go table opened while queued is greeted locally";
    const auto vecImBack = m_spSession->m_control.GameRequests(
        {{"from", Jid()}, {"action", "imback"}, {"to", "t9004@game.localhost"}}, 1, 10s);
    ASSERT_EQ(vecImBack.size(), 1u);
    const CKtvVariant imBack = Json(vecImBack[0].body.c_str());
    const CKtvVariant* pParams = ids::dbread::Find(imBack, "params");
    ASSERT_TRUE(pParams);
    EXPECT_EQ(ids::dbread::Find(*pParams, "tid")->AsInt64(), 9004);
    EXPECT_EQ(ids::dbread::Find(*pParams, "instance")->AsString(), "zz0a0b0c");
}

// A sit-and-go table at the sandbox's table engine, past its queue, when the stream is lost: the login after it hears
// of the table from the server's buy-ins, so the table opened from the queue is greeted as seated there and nothing
// asks it to close.
TEST_F(TablesManagerSandboxTest, AfterAReconnectionTheSitAndGoTheServerStillSeatsTheHeroAtStaysOpen)
{
    constexpr int SNG = 7970;
    const std::string strInstance = "sg0s7970";
    Login();
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED, 1));
    const std::string strSng = std::to_string(SNG);
    const std::string strId = m_spSession->m_control.StartTable(
        R"({"owner":")" + m_strOwner + R"(","script":{"hero":")" + m_spSession->m_state.users.at(0).jid +
        R"(","kind":"sng","instance":null,"join":{"sngId":)" + strSng + R"(,"queueFill":[3],"fillStepMs":0},)"
        R"("tournament":{"id":)" + strSng + R"(,"name":"Sandbox Turbo","buyIn":500,"seats":3,"startStack":150000,)"
        R"("levels":[[1000,2000,0,99]],"prizes":["10.00"]},)"
        R"("table":{"tableId":)" + strSng + R"(,"jid":"t)" + strSng + R"(@game.localhost/1",)"
        R"("handJid":"h{hid}@game.localhost/)" + strSng + R"(","firstHid":)" + strSng + R"(001,"heroSeat":1},)"
        R"("players":[{"seat":0,"name":"Alva","avatar":3},{"seat":1,"hero":true},)"
        R"({"seat":2,"name":"Bruno","avatar":7}],)"
        R"("pacing":{"stepMs":0,"handEndMs":0},"hands":[],"afterScript":"policy:checkfold"}})");
    ASSERT_FALSE(strId.empty());
    std::shared_ptr<CFakeTableModule> spSng =
        Open(Tables::TABLE_TYPE_SNG, R"({"sngId": )" + strSng + R"(, "instance": ")" + strInstance + "\"}");
    ASSERT_TRUE(spSng);
    auto spWindow = Watch(spSng);
    CKtvVariant::VariantVector vecQueues{std::make_shared<CKtvVariant>(SNG)};
    ASSERT_TRUE(pokerapi::JoinSNGQueues(vecQueues, strInstance.c_str(), "real", CKtvVariant(), CKtvVariant()));
    // The queue fills and the table opens at the engine: its hello reaches the manager.
    ASSERT_TRUE(WaitUntil([&] { return HasRecord(strInstance.c_str()); }));
    auto spMaster = std::dynamic_pointer_cast<ktvpokerlib::CXmppGlooxConnection>(m_spSession->m_manager.GetConnection(false));
    ASSERT_TRUE(spMaster);
    ASSERT_TRUE(WaitUntil([&] { return !spMaster->GetRoundTrips().empty(); }));
    m_spJuggler->Advance(2000);

    Forget();
    long nSeqBeforeDrop = 0;
    for (const auto& record : m_spSession->m_control.GameRequests({{"from", Jid()}}, 0, 0ms))
        nSeqBeforeDrop = std::max(nSeqBeforeDrop, record.seq);
    m_spSession->m_control.DropStream(Jid(), "");
    ASSERT_TRUE(WaitUntil([&] { return spMaster->IsReconnectionPending(); }));
    m_spJuggler->Advance(15000);
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED, 1));
    for (const char* pszAction : {"refreshQueues", "refreshSNGQueues"})
        ASSERT_FALSE(m_spSession->m_control
                         .GameRequests({{"from", Jid()}, {"action", pszAction}, {"after", std::to_string(nSeqBeforeDrop)}},
                                       1, 20s)
                         .empty())
            << pszAction;
    Barrier();
    std::vector<int64_t> vecGames;
    for (const CKtvVariant& payload : Of(ids::ZRM_KTVPOKERLIB_GET_BUYINS_ENTRY))
        vecGames.push_back(payload.AsInt64());
    EXPECT_EQ(vecGames, (std::vector<int64_t>{SNG})) << "the buy-ins name the table";
    for (int nStep = 0; nStep < 5; ++nStep) {
        m_spJuggler->Advance(2000);
        Barrier();
    }
    EXPECT_TRUE(HasRecord(strInstance.c_str()));
    EXPECT_EQ(Record(strInstance.c_str()).nTableId, static_cast<uint64_t>(SNG));
    EXPECT_EQ(CloseRequests(spSng, *spWindow), 0u) << "a table the server still seats the hero at is not closed";
    EXPECT_EQ(m_spModules->MadeCount(), 1u) << "and not opened again";
    size_t nHellos = 0;
    for (const CKtvObject& message : spSng->ServerMessages())
        nHellos += Tags(message) == std::vector<std::string>{"hello", "ok"} && PayloadNumber(message, "tid") == SNG &&
                   PayloadNumber(message, "sngid") == SNG && PayloadNumber(message, "refid") == SNG;
    EXPECT_EQ(nHellos, 1u) << "the table opened from the queue is greeted as seated";
    const ktvsandbox::SSandboxTableState table = m_spSession->m_control.TableState(strId);
    EXPECT_EQ(table.phase, "seated") << table.json;
    EXPECT_TRUE(table.errorKinds.empty()) << table.json;
    m_spSession->m_control.StopTables(m_strOwner);
}

// After a reconnection the answers come as buy-ins, sit-and-go queues, then (late) the cash waiting lists: the check
// waits for the last of them, so the table that only waits in a list is not asked to close, and the table nothing
// reports is.
TEST_F(TablesManagerSandboxTest, TheCheckWaitsForTheWaitingListsThatAnswerLast)
{
    Login();
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED, 1));
    Barrier();
    std::shared_ptr<CFakeTableModule> spWaiting =
        Open(Tables::TABLE_TYPE_CASH_GAME, R"({"cashGameId": 102, "instance": "cg0ffff1"})");
    std::shared_ptr<CFakeTableModule> spGone =
        Open(Tables::TABLE_TYPE_CASH_GAME, R"({"cashGameId": 103, "instance": "cg0e0e0e"})");
    ASSERT_TRUE(spWaiting && spGone);
    auto spWaitingWindow = Watch(spWaiting);
    auto spGoneWindow = Watch(spGone);
    auto spMaster = std::dynamic_pointer_cast<ktvpokerlib::CXmppGlooxConnection>(m_spSession->m_manager.GetConnection(false));
    ASSERT_TRUE(spMaster);
    ASSERT_TRUE(WaitUntil([&] { return !spMaster->GetRoundTrips().empty(); }));
    // Without a reconnection (or a resume) a round that reports neither table closes nothing.
    Forget();
    ASSERT_TRUE(m_spTables->OpenClosedActiveTables());
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED, 1));
    Barrier();
    m_spJuggler->Advance(2000);
    EXPECT_EQ(CloseRequests(spWaiting, *spWaitingWindow), 0u);
    EXPECT_EQ(CloseRequests(spGone, *spGoneWindow), 0u) << "nothing closes without a reconnection";

    AddRules(BuyInsRule(m_strOwner, Jid(), "", 200) + "," +
             Rule("refreshSNGQueues", "tourctrl",
                  R"({"tags":["notify","sngqueue"],"payLoad":{"instance":"sg0ffff2","queues":[]}})", 600) +
             "," +
             Rule("refreshQueues", "cgctrl",
                  R"({"tags":["notify","queue"],"payLoad":{"instance":"cg0ffff1","games":[[102]]}})", 1500));
    Forget();
    m_spSession->m_control.DropStream(Jid(), "");
    ASSERT_TRUE(WaitUntil([&] { return spMaster->IsReconnectionPending(); }));
    m_spJuggler->Advance(15000);
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED, 1));
    // The timer finds the waiting lists unanswered and waits on.
    m_spJuggler->Advance(2000);
    ASSERT_TRUE(WaitUntil([&] { return HasRecord("cg0ffff1"); })) << "the waiting-list notice";
    Barrier();
    EXPECT_EQ(CloseRequests(spWaiting, *spWaitingWindow), 0u) << "it waits in a list";
    EXPECT_EQ(CloseRequests(spGone, *spGoneWindow), 1u) << "nothing reports it";
}

// While a view is subscribed the top stack list is asked at once and then every period; the answer is kept by
// positive cash-game keys and announced.
TEST_F(TablesManagerSandboxTest, TopScoresAreAskedWhileSubscribedAndKept)
{
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1000);
    AddRules(Rule("gettopstacklist", "status",
                  R"({"tags":["gettopstacklist","ok"],"payLoad":{"topstacklist":{"101":[5000,4200,3900],"0":[1],"x":[2],"-3":[7]}}})"));
    Login();
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED, 1));
    auto spMaster = std::dynamic_pointer_cast<ktvpokerlib::CXmppGlooxConnection>(m_spSession->m_manager.GetConnection(false));
    ASSERT_TRUE(spMaster);
    ASSERT_TRUE(WaitUntil([&] { return !spMaster->GetRoundTrips().empty(); }));
    ASSERT_TRUE(m_spTables->SubscribeCashGamesTopScoresUpdate("levelled-lobby"));
    const auto filters = ktvsandbox::CSandboxControl::Filters{{"from", Jid()}, {"action", "gettopstacklist"}};
    EXPECT_EQ(m_spSession->m_control.GameRequests(filters, 1, 10s).size(), 1u);
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_HIGH_SCORES_UPDATED, 1));
    std::vector<int64_t> vecScores;
    ASSERT_TRUE(m_spTables->GetCashGameTopScores(101, vecScores));
    EXPECT_EQ(vecScores, (std::vector<int64_t>{5000, 4200, 3900}));
    EXPECT_FALSE(m_spTables->GetCashGameTopScores(0, vecScores));
    EXPECT_FALSE(m_spTables->GetCashGameTopScores(4294967293u, vecScores)) << "a negative key is skipped";

    // The period: the repeat on the juggler, answered by the profile's empty list.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(1060);
    m_spJuggler->Advance(60000);
    EXPECT_EQ(m_spSession->m_control.GameRequests(filters, 2, 10s).size(), 2u);
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_HIGH_SCORES_UPDATED, 2));
    EXPECT_FALSE(m_spTables->GetCashGameTopScores(101, vecScores));
    EXPECT_TRUE(m_spTables->UnsubscribeCashGamesTopScoresUpdate("levelled-lobby"));
}

// Going to the background closes the tables that only wait in a queue; coming back tells the player once, and the
// next buy-ins answer (the profile's empty one) closes the open table the server no longer reports.
TEST_F(TablesManagerSandboxTest, PauseAndResumeCloseQueuedTablesAndThenUnreportedOnes)
{
    // The bundle's English text of the queued tables, as the default localizer gives it.
    std::ifstream in(std::string(KTV_SOURCE_DIR) + "/assets/language/en_US.json");
    std::stringstream language;
    language << in.rdbuf();
    const CKtvVariant labels = Json(language.str().c_str());
    const CKtvVariant* pText = ids::dbread::Find(*ids::dbread::Find(*ids::dbread::Find(labels, "common"), "text"), "queueS");
    ASSERT_TRUE(pText && pText->GetType() == CKtvVariant::Type::STRING);
    ktvpokertest::CScopedDefaultLocalizer localizer;
    localizer.Labels({{"common.text.queueS", pText->AsString().c_str()}});
    Login();
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED, 1));
    auto spMaster = std::dynamic_pointer_cast<ktvpokerlib::CXmppGlooxConnection>(m_spSession->m_manager.GetConnection(false));
    ASSERT_TRUE(spMaster);
    ASSERT_TRUE(WaitUntil([&] { return !spMaster->GetRoundTrips().empty(); }));
    m_spJuggler->Advance(2000);
    std::shared_ptr<CFakeTableModule> spQueued = Open(Tables::TABLE_TYPE_CASH_GAME, R"({"cashGameId": 7, "instance": "cg0c0c0c"})");
    std::shared_ptr<CFakeTableModule> spSeated = Open(Tables::TABLE_TYPE_CASH_GAME, R"({"cashGameId": 8, "instance": "cg0d0d0d"})");
    ASSERT_TRUE(spQueued && spSeated);
    spQueued->m_bQueued = true;
    Push("t9005@game.localhost", R"({"tags":["hello","init"],"payLoad":{"instance":"cg0d0d0d","tid":9005,"tabletype":0}})");
    Barrier();
    ASSERT_TRUE(Record("cg0d0d0d").bWasOpened) << "the hello of an open table";
    Forget();

    ktvpokertest::CHeadlessFramework::EnterBackground();
    EXPECT_TRUE(WaitUntil([&] { return !m_spTables->GetTable(TKtvString<char>("cg0c0c0c")); }));
    EXPECT_TRUE(m_spTables->GetTable(TKtvString<char>("cg0d0d0d")));
    ktvpokertest::CHeadlessFramework::EnterForeground();
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW, 1));
    const std::vector<CKtvVariant> vecShown = Of(ids::ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW);
    ASSERT_EQ(vecShown.size(), 1u);
    EXPECT_EQ(ids::dbread::Find(vecShown[0], "idBody")->AsInt(), 6);
    EXPECT_EQ(ids::dbread::Find(vecShown[0], "idSubject")->AsInt(), 55);
    const CKtvVariant* pPlaceHolders = ids::dbread::Find(vecShown[0], "placeHolders");
    ASSERT_EQ(ids::dbread::VectorSize(pPlaceHolders), 1u);
    EXPECT_EQ(ids::dbread::At(*pPlaceHolders, 0)->AsString(), pText->AsString());

    ASSERT_TRUE(m_spTables->OpenClosedActiveTables());
    ASSERT_TRUE(WaitForCount(ids::ZRM_KTVPOKERLIB_GET_BUYINS_PROCESSED, 1));
    Barrier();
    // The check waits on its timer for both queue answers, which may come later on a loaded machine.
    EXPECT_TRUE(WaitUntil([&] {
        m_spJuggler->Advance(2000);
        return !HasRecord("cg0d0d0d");
    })) << "after the resume an unreported table is asked to close";
    EXPECT_EQ(Of(ids::ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_SHOW).size(), 1u) << "the player is told once";
}

} // namespace
