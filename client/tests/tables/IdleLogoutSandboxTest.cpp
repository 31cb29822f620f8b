// An idle logout against the sandbox with tables waiting to open: the poker manager logged in over the sandbox's
// token and XMPP services, its monotonic clock and timer juggler driven by the test; once the idle time-out passes,
// the tables manager closes the queued tables on the root window's message thread while the sandbox has received
// no logout request yet, then the logout request reaches the sandbox and the logout completes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "client/db/CTalvekDB.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/tables/CTalvekTablesManager.h"
#include "client/tests/support/CSandboxPlayerLogin.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/animation/CJuggler.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTableModules.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/variant/CKtvObject.h"

using namespace std::chrono_literals;
using Manager = CTalvekPokerManager;

namespace {

constexpr int LOGOUT_REQUEST = 109041;

long LastSeq(const std::vector<ktvsandbox::SSandboxRecord>& records)
{
    long nLast = 0;
    for (const auto& record : records)
        nLast = std::max(nLast, record.seq);
    return nLast;
}

// What the sandbox had received from the player when the queued tables were closed.
struct SCloseProbe {
    std::thread::id thread;
    size_t nLogoutsBefore = 0;
    long nLastSeqBefore = 0;
    int nClosed = -1;
};

// The application's tables manager, asking the sandbox what it has received at the moment it closes the queue.
class CProbedTablesManager : public CTalvekTablesManager {
public:
    CProbedTablesManager(const ktvsandbox::CSandboxState& state, std::string strJid)
        : m_control(state), m_strJid(std::move(strJid))
    {
    }
    bool CloseQueuedTablesWithLeave() override
    {
        SCloseProbe probe;
        probe.thread = std::this_thread::get_id();
        probe.nLogoutsBefore = m_control.GameRequests({{"from", m_strJid}, {"action", "logout"}}).size();
        probe.nLastSeqBefore = LastSeq(m_control.GameRequests({{"from", m_strJid}}));
        const uint32_t nOpenBefore = GetOpenedTablesCount(false, false);
        const bool bClosed = CTalvekTablesManager::CloseQueuedTablesWithLeave();
        probe.nClosed = static_cast<int>(nOpenBefore - GetOpenedTablesCount(false, false));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_probe = probe;
        return bClosed;
    }
    std::optional<SCloseProbe> Probe()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_probe;
    }

private:
    ktvsandbox::CSandboxControl m_control;
    std::string m_strJid;
    std::mutex m_mutex;
    std::optional<SCloseProbe> m_probe;
};

// The thread the root window delivers the logout request on.
class CThreadOfMessage : public libzarn::IWindowMessageCallback {
public:
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        if (nId == LOGOUT_REQUEST) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_thread = std::this_thread::get_id();
        }
        return MESSAGE_PASSED_ON;
    }
    std::optional<std::thread::id> Thread()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_thread;
    }

private:
    std::mutex m_mutex;
    std::optional<std::thread::id> m_thread;
};

class IdleLogoutSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_framework.IsUp());
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        // A resource of this test's own for player 1, whom other tests log in as too.
        const unsigned nSessionId = (static_cast<unsigned>(getpid()) % 40000u) * 100000u + 90000u;
        m_spLogin = std::make_unique<ktvclienttest::CSandboxPlayerLogin>(m_state, "idle-logout", nSessionId);
        m_strJid = m_spLogin->Jid();
        // An operator profile of this test's own, and the game service's default answers (the logout is answered
        // and the stream dropped) for this connection.
        ASSERT_EQ("", m_spLogin->Install());

        CTalvekServiceFactories::RegisterBuiltServices();
        Manager::SetServiceFactory(Manager::SERVICE_TABLES_MANAGER, [this](bool) {
            auto spTables = std::make_shared<CProbedTablesManager>(m_state, m_strJid);
            m_wpTables = spTables;
            return Manager::SServiceObject{spTables, static_cast<ktvpokerlib::IKtvPokerTablesManager*>(spTables.get())};
        });
        CKtvObject definition;
        definition.SetParameter("appServices", ktvpokertest::Json(R"({"appIdleTimeoutValue":{"ZZ":2}})"));
        ASSERT_TRUE(Manager::GetInstance()->Initialize(definition));
        m_pManager = Manager::GetInstance();
        m_pManager->SetTimerJuggler(&m_juggler);
        m_pManager->SetMonotonicClock([this] { return m_nNow.load(); });
        libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow();
        pRoot->RegisterWindowMessageCallback(m_spRecorder);
        pRoot->RegisterWindowMessageCallback(m_spThreadOfLogout);
    }
    void TearDown() override
    {
        if (m_spLogin)
            m_spLogin->RemoveGameRules();
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow()) {
            pRoot->UnregisterWindowMessageCallback(m_spRecorder);
            pRoot->UnregisterWindowMessageCallback(m_spThreadOfLogout);
        }
        Manager::Destroy();
        CTalvekServiceFactories::RegisterBuiltServices();
        m_spLogin.reset();
        m_upFolders.reset();
    }
    CKtvVariant Token(const char* pszTicket) { return m_spLogin->Token(pszTicket); }

    ktvpokertest::CHeadlessFramework m_framework;
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    std::shared_ptr<CThreadOfMessage> m_spThreadOfLogout = std::make_shared<CThreadOfMessage>();
    std::weak_ptr<CProbedTablesManager> m_wpTables;
    Manager* m_pManager = nullptr;
    libzarn::CJuggler m_juggler;
    std::atomic<uint64_t> m_nNow{2000000};
    std::unique_ptr<ktvclienttest::CSandboxPlayerLogin> m_spLogin;
    std::string m_strJid;
    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
};

TEST_F(IdleLogoutSandboxTest, TheQueuedTablesCloseBeforeTheLogoutRequestReachesTheServer)
{
    std::shared_ptr<CProbedTablesManager> spTables = m_wpTables.lock();
    ASSERT_NE(nullptr, spTables) << "the poker manager's tables manager";
    auto* pConfig = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBAppConfigTable>(*m_pManager->GetDatabase());
    ASSERT_NE(nullptr, pConfig);
    ASSERT_TRUE(pConfig->Update(R"({"getBalancePollingTimeInterval":0})"));

    m_pManager->GetDatabase()->OnMessage(nullptr, 108998, Token("T1"));
    ASSERT_FALSE(m_spRecorder->WaitFor(108993, 1, 30s).empty()) << "logged in";
    // The manager's own handling of the login (which arms the idle timer from the time then) may still run beside
    // the recorder's: a message posted now is handled after it.
    constexpr int kLoginHandled = 199001;
    ktvpokertest::CHeadlessFramework::RootWindow()->PostDisplayObjectMessage(nullptr, kLoginHandled, CKtvVariant());
    ASSERT_FALSE(m_spRecorder->WaitFor(kLoginHandled, 1, 30s).empty());
    ASSERT_EQ(120u, m_pManager->GetInactivityTimeout());

    // Two tables still wait in their queues (a cash game's waiting list, a sit-and-go queue); one plays.
    ktvpokertest::CFakeTableModules modules;
    modules.SetConfigure([](ktvpokertest::CFakeTableModule& module) { module.m_bQueued = true; });
    using Tables = ktvpokerlib::IKtvPokerTablesManager;
    using ktvpokertest::Json;
    ASSERT_EQ(0, spTables->OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, Json(R"({"cashGameId":7,"instance":"cg1"})")));
    ASSERT_EQ(0, spTables->OpenNewTable(Tables::TABLE_TYPE_SNG, Json(R"({"sngId":3,"instance":"sg2"})")));
    modules.SetConfigure(nullptr);
    ASSERT_EQ(0, spTables->OpenNewTable(Tables::TABLE_TYPE_CASH_GAME, Json(R"({"cashGameId":8,"instance":"cg3"})")));
    for (const char* pszInstance : {"cg1", "sg2", "cg3"})
        ASSERT_TRUE(modules.Find(pszInstance) && modules.Find(pszInstance)->MakeReady()) << pszInstance;

    // Just the time-out idle: nothing yet.
    m_nNow += 120;
    m_juggler.AdvanceTime(Manager::INACTIVITY_CHECK_MS);
    EXPECT_TRUE(m_spRecorder->WaitFor(LOGOUT_REQUEST, 1, 500ms).empty());
    EXPECT_EQ(3u, spTables->GetOpenedTablesCount(false, false));

    // A second more, at the next check: the logout.
    m_nNow += 1;
    m_juggler.AdvanceTime(Manager::INACTIVITY_CHECK_MS);
    ASSERT_FALSE(m_spRecorder->WaitFor(108992, 1, 20s).empty()) << "logged out";
    EXPECT_FALSE(m_pManager->IsLoggedIn());

    const std::optional<SCloseProbe> probe = spTables->Probe();
    ASSERT_TRUE(probe.has_value()) << "the queued tables were closed";
    EXPECT_EQ(2, probe->nClosed);
    EXPECT_EQ(1u, spTables->GetOpenedTablesCount(false, false)) << "the playing table stays";
    EXPECT_EQ(0u, probe->nLogoutsBefore) << "no logout request before the tables closed";
    const auto logouts = m_control.GameRequests({{"from", m_strJid}, {"action", "logout"}}, 1, 10s);
    ASSERT_EQ(1u, logouts.size());
    EXPECT_GT(logouts.front().seq, probe->nLastSeqBefore) << "the request came after the closing";
    // On the message thread that delivered the logout request, never on the test's (the juggler's) thread.
    const std::optional<std::thread::id> messageThread = m_spThreadOfLogout->Thread();
    ASSERT_TRUE(messageThread.has_value());
    EXPECT_EQ(*messageThread, probe->thread);
    EXPECT_NE(std::this_thread::get_id(), probe->thread);
}

} // namespace
