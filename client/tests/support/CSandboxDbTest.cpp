/*
 * Connects a client database to the sandbox by way of the library factory and the root window,
 * which are shared by the whole process. Connect registers the objects, hands the database a token
 * answer and waits for the login. Answer and Requests then script and read the game requests of
 * this connection alone, picked out by its full jid. TearDown ends the connection and takes the
 * registrations back.
 */
#include "client/tests/support/CSandboxDbTest.h"

#include <unistd.h>

#include <atomic>
#include <thread>

#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/CKtvPokerDBServerRequests.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"

namespace ktvclienttest {

using namespace ktvpokerlib;
using namespace std::chrono_literals;

// A failed assertion only returns from this method; the calling test goes on unless it checks
// HasFatalFailure().
void CSandboxDbTest::Connect(const std::string& strName, unsigned nSessionBase,
                             const std::function<void(CKtvVariant& tokenData)>& fnTokenData)
{
    ASSERT_TRUE(m_framework.IsUp());
    static std::atomic<unsigned> s_nSession{0};
    // Each process id gets a block of 100000 ids: process 41234 with base 500 starts at 1234 *
    // 100000 + 500 + 1 = 123400501. A base up to 90000 stays inside the block, and the largest id,
    // 3999999999, still fits 32 bits.
    m_nSessionId = (static_cast<unsigned>(getpid()) % 40000u) * 100000u + nSessionBase + (++s_nSession % 10000u);
    m_strJid = m_state.users.at(PLAYER_INDEX).jid + "/" + std::to_string(m_nSessionId);
    m_strOwner = strName + "-" + std::to_string(m_nSessionId);

    CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
    CKtvPokerLibApplicationFactory::SetXmppConnectionManager(m_spManager);
    // The requests of the database go over the live connection.
    CKtvPokerDBServerRequests::SetSender(nullptr);
    libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow();
    ASSERT_NE(pRoot, nullptr);
    pRoot->RegisterWindowMessageCallback(m_spDb);
    pRoot->RegisterWindowMessageCallback(m_spRecorder);

    // Tickets count from 1 and the index from 0, so index 15 asks with T16.
    const std::string strTicket = R"({"ticket":"T)" + std::to_string(PLAYER_INDEX + 1) + R"("})";
    CKtvVariant answer = ktvpokertest::Json(m_control.Call("POST", "/platform/gettoken", strTicket).c_str());
    // Points into answer: what is added through it travels with the whole answer handed to the
    // database below.
    CKtvVariant* pTokenData = answer.GetFromMap("tokendata");
    ASSERT_NE(pTokenData, nullptr);
    pTokenData->AddToMap("sessionid", static_cast<long long>(m_nSessionId));
    if (fnTokenData)
        fnTokenData(*pTokenData);
    CKtvVariant configuration;
    configuration.AddToMap("monitorPassword", TKtvString<char>(m_state.monitorPassword));
    m_spDb->Configure(configuration);
    m_spDb->OnMessage(nullptr, ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED, CKtvVariant());
    m_spDb->OnMessage(nullptr, 108998, answer);

    m_spManager->Initialize();
    m_spManager->SetCAPath(m_state.caFile);
    m_spManager->Login();
    ASSERT_TRUE(WaitUntil(
        [&] { return m_spManager->GetConnectionState(false) == connection::STATE_LOGGED_IN; }, 15s));
}

void CSandboxDbTest::TearDown()
{
    m_control.RemoveGameRules(m_strOwner);
    // The connection ends while the database and recorder are still registered; only then are they
    // taken off the window.
    m_spManager->Destroy();
    if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow()) {
        pRoot->UnregisterWindowMessageCallback(m_spRecorder);
        pRoot->UnregisterWindowMessageCallback(m_spDb);
    }
    CKtvPokerDBScheduler::SetJuggler(nullptr);
    CKtvPokerLibApplicationFactory::Reset();
}

bool CSandboxDbTest::WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < tpEnd) {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    // Asked a last time, so that a condition met during the final sleep counts and a timeout of
    // zero still asks once.
    return fnDone();
}

void CSandboxDbTest::Answer(const char* pszAction, const std::string& strJson, int nDelayMs)
{
    // strJson is put in as it stands and must be valid JSON. The jid in "from" keeps the rule off
    // other sessions of the same player.
    m_control.AddGameRules(R"([{"owner":")" + m_strOwner + R"(","action":")" + pszAction + R"(","from":")" +
                           m_strJid + R"(","answers":[{"json":)" + strJson + R"(,"delayMs":)" +
                           std::to_string(nDelayMs) + "}]}]");
}

std::vector<ktvsandbox::SSandboxRecord> CSandboxDbTest::Requests(const char* pszAction, size_t nAtLeast,
                                                                 std::chrono::milliseconds timeout)
{
    return m_control.GameRequests({{"from", m_strJid}, {"action", pszAction}}, nAtLeast, timeout);
}

} // namespace ktvclienttest
