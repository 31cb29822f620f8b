// The casino games service the poker manager creates from its start-up definition, against the sandbox: after a
// login the games list is fetched once and announced, free spins are asked for and the server's notice reaches
// the service through the manager.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/db/CTalvekDB.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/tests/support/CSandboxPlayerLogin.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/json/KtvJsonFunctions.h"

using namespace std::chrono_literals;

namespace pokermanagercasinosandboxtest {

namespace {

constexpr const char* DEFINITION = R"({"appServices": {"cipService": {"webGameModuleName": "ktvCIPWebGame"}}})";

class PokerManagerCasinoSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_framework.IsUp());
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        static std::atomic<unsigned> s_nSession{0};
        const unsigned nSessionId =
            (static_cast<unsigned>(getpid()) % 40000u) * 100000u + 94000u + (++s_nSession % 1000u);
        m_spLogin = std::make_unique<ktvclienttest::CSandboxPlayerLogin>(m_state, "casino", nSessionId);
        ASSERT_EQ("", m_spLogin->Install());
        m_control.AddHttpRoutes(R"([{"owner":")" + m_spLogin->Owner() + R"(","method":"POST","path":")" + Base() +
                                "/poker/token/getcipgamelist" +
                                R"(","json":{"games":[{"gameid":"slot1","fullname":"Slot One","tags":[["home",1]]}]}}])");
        m_control.AddGameRules(
            R"([{"owner":")" + m_spLogin->Owner() + R"(","from":")" + m_spLogin->Jid() +
            R"(","action":"getcipfreespins","answers":[{"json":{"tags":["notify","cipfreespins"],)"
            R"("payLoad":{"freespins":[{"gameid":"slot1","spinamount":7}]}}}]}])");
        CTalvekServiceFactories::RegisterBuiltServices();
        ASSERT_TRUE(CTalvekPokerManager::GetInstance()->Initialize(KtvJsonParse(DEFINITION)));
        m_pManager = CTalvekPokerManager::GetInstance();
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }
    // The configuration's "pokercapi": below the test's own prefix.
    std::string Base() const { return "/t/" + m_spLogin->Owner(); }
    void TearDown() override
    {
        if (m_spLogin) {
            m_spLogin->RemoveGameRules();
            m_control.RemoveHttpRoutes(m_spLogin->Owner());
        }
        if (libzarn::IWindow* pRoot = ktvpokertest::CHeadlessFramework::RootWindow())
            pRoot->UnregisterWindowMessageCallback(m_spRecorder);
        CTalvekPokerManager::Destroy();
        m_spLogin.reset();
        m_upFolders.reset();
    }

    ktvpokertest::CHeadlessFramework m_framework;
    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    CTalvekPokerManager* m_pManager = nullptr;
    std::unique_ptr<ktvclienttest::CSandboxPlayerLogin> m_spLogin;
    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
};

TEST_F(PokerManagerCasinoSandboxTest, ALoginFetchesTheGamesListAndTheFreeSpinsReachTheService)
{
    // The configuration arrives: the manager makes the service.
    auto* pConfig = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBAppConfigTable>(*m_pManager->GetDatabase());
    ASSERT_TRUE(pConfig);
    ASSERT_TRUE(pConfig->Update("{\"pokercapi\": \"" + m_state.httpsBase + Base() + "\"}"));
    ASSERT_FALSE(m_spRecorder->WaitFor(208194, 1, 10s).empty());
    m_pManager->GetDatabase()->OnMessage(nullptr, 108998, m_spLogin->Token("T1"));
    ASSERT_FALSE(m_spRecorder->WaitFor(108993, 1, 30s).empty()) << "logged in";
    ASSERT_FALSE(m_spRecorder->WaitFor(109012, 1, 20s).empty()) << "the games list is announced";
    void* pService = nullptr;
    ASSERT_TRUE(m_pManager->QueryService(ktvpokerlib::IKtvPokerCIPService::IID, &pService));
    auto* pCasino = static_cast<ktvpokerlib::IKtvPokerCIPService*>(pService);
    EXPECT_TRUE(pCasino->IsAvailable());
    const auto vecHome = pCasino->GetShortGamesListByCategoryOrdered("home");
    ASSERT_EQ(1u, vecHome.size());
    EXPECT_EQ("Slot One", std::string(vecHome[0].second.c_str()));
    ASSERT_EQ(1u, m_control.GameRequests({{"from", m_spLogin->Jid()}, {"action", "getcipfreespins"}}, 1, 20s).size());
    ASSERT_FALSE(m_spRecorder->WaitFor(109013, 1, 20s).empty()) << "the free-spins notice is read";
    EXPECT_EQ(7u, pCasino->GetOverallFreeSpinsCount());
}

} // namespace

} // namespace pokermanagercasinosandboxtest
