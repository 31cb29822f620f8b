// The poker manager's deep links against the sandbox: a link opened as a deep link is asked for through the
// deep-link service over the logged-in master connection, and the server's answer opens its address.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/db/CTalvekDB.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/tests/support/CSandboxPlayerLogin.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/window/IWindow.h"
#include "pokerlib/services/deeplink/IKtvDeeplinkService.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/variant/CKtvObject.h"

using namespace std::chrono_literals;

namespace pokermanagerdeeplinksandboxtest {

namespace {

// Polls the condition on the calling thread every 5 ms until it holds or the timeout runs out. The
// time limit bounds the polling only: a condition that blocks is not interrupted.
bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 20s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < tpEnd) {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    // One last look after the deadline catches a condition that came true during the final sleep.
    // With a timeout of 0 the loop is skipped and this is the only check.
    return fnDone();
}

class PokerManagerDeeplinkSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion here skips the test body, but TearDown still runs, so TearDown has to
        // cope with members that were not set yet.
        ASSERT_TRUE(m_framework.IsUp());
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        static std::atomic<unsigned> s_nSession{0};
        // Keeps session ids apart between processes and between tests of one process. Process
        // 12345 gives its first test 12345 * 100000 + 90000 + 1 = 1234590001. The largest value,
        // 3999999999, still fits a 32-bit unsigned.
        const unsigned nSessionId =
            (static_cast<unsigned>(getpid()) % 40000u) * 100000u + 90000u + (++s_nSession % 10000u);
        m_spLogin = std::make_unique<ktvclienttest::CSandboxPlayerLogin>(m_state, "deeplinks", nSessionId);
        ASSERT_EQ("", m_spLogin->Install());
        CTalvekServiceFactories::RegisterBuiltServices();
        ASSERT_TRUE(CTalvekPokerManager::GetInstance()->Initialize(CKtvObject()));
        m_pManager = CTalvekPokerManager::GetInstance();
        // Links are recorded instead of being opened on the machine. The lock lets the opener run
        // on another thread while the test reads the list, and returning true reports the link as
        // opened.
        m_pManager->SetSystemUrlOpener([this](const char* pszUrl) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecOpened.emplace_back(pszUrl);
            return true;
        });
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        // Null when SetUp stopped before the login was made.
        if (m_spLogin)
            m_spLogin->RemoveGameRules();
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spRecorder);
        // The manager goes while the fixture is still whole: its opener captures this fixture and
        // writes to m_vecOpened under m_mutex. The login and the scratch folders are released only
        // after it.
        CTalvekPokerManager::Destroy();
        m_spLogin.reset();
        m_upFolders.reset();
    }
    // Returns a copy taken under the lock, so the caller can compare it while further links may
    // still arrive.
    std::vector<std::string> Opened()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecOpened;
    }

    ktvpokertest::CHeadlessFramework m_framework;
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    // Built from m_state, which therefore has to stay declared above it.
    ktvsandbox::CSandboxControl m_control{m_state};
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    CTalvekPokerManager* m_pManager = nullptr;
    std::unique_ptr<ktvclienttest::CSandboxPlayerLogin> m_spLogin;
    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
    std::mutex m_mutex;
    std::vector<std::string> m_vecOpened;
};

TEST_F(PokerManagerDeeplinkSandboxTest, ALinkOpenedAsDeepLinkIsResolvedByTheServerThroughTheService)
{
    void* pService = nullptr;
    ASSERT_TRUE(m_pManager->QueryService(ktvpokerlib::IKtvDeeplinkService::IID, &pService));
    // The answer is in place before the link is opened, and it applies only to requests from this
    // login's Jid, so other connections to the same sandbox do not get it.
    m_control.AddGameRules(
        "[{\"owner\":" + ktvsandbox::CSandboxControl::Quote(m_spLogin->Owner()) + ",\"action\":\"getdeeplink\"," +
        "\"from\":" + ktvsandbox::CSandboxControl::Quote(m_spLogin->Jid()) +
        ",\"answers\":[{\"echoParams\":true,\"json\":{\"tags\":[\"getdeeplink\",\"ok\"],"
        "\"payLoad\":{\"link\":\"https://d.example/promo\"}}}]}]");
    // Hands the token answer to the manager as the database message 108998, which starts the
    // login. The link has to wait for the logged-in broadcast 108993, because its request travels
    // over that connection.
    m_pManager->GetDatabase()->OnMessage(nullptr, 108998, m_spLogin->Token("T1"));
    ASSERT_FALSE(m_spRecorder->WaitFor(108993, 1, 30s).empty()) << "logged in";

    m_pManager->OpenLink("promo", true);
    EXPECT_EQ(1u, m_control.GameRequests({{"from", m_spLogin->Jid()}, {"action", "getdeeplink"}}, 1, 20s).size());
    // The request reaching the server does not mean that its answer is back, so the opened link is
    // waited for separately.
    ASSERT_TRUE(WaitUntil([&] { return !Opened().empty(); })) << "the answer opens its link";
    EXPECT_EQ((std::vector<std::string>{"https://d.example/promo"}), Opened());
    // The answered request must no longer be counted as pending.
    EXPECT_EQ(0u, m_pManager->GetPendingDeeplinkRequestCount());
    // The event path also broadcast the record to the windows.
    EXPECT_FALSE(m_spRecorder->WaitFor(109022, 1, 10s).empty());
}

} // namespace

} // namespace pokermanagerdeeplinksandboxtest
