// The account services the poker manager creates from its start-up definition, against the sandbox: a login sends
// the configured achievement trigger once over the master connection.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "client/db/CTalvekDB.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/manager/CTalvekServiceFactories.h"
#include "client/tests/support/CSandboxPlayerLogin.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/achievements/IAchievementsTriggerService.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

using namespace std::chrono_literals;

namespace pokermanageraccountservicessandboxtest {

namespace {

constexpr const char* DEFINITION = R"({"appServices": {
    "achievementsService": {"messagesCatch": {"108993": [{"achId": "login"}], "4242": [{"achId": "never"}]}}}})";

class PokerManagerAccountServicesSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_framework.IsUp());
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        static std::atomic<unsigned> s_nSession{0};
        const unsigned nSessionId =
            (static_cast<unsigned>(getpid()) % 40000u) * 100000u + 93000u + (++s_nSession % 1000u);
        m_spLogin = std::make_unique<ktvclienttest::CSandboxPlayerLogin>(m_state, "accountservices", nSessionId);
        ASSERT_EQ("", m_spLogin->Install());
        CTalvekServiceFactories::RegisterBuiltServices();
        ASSERT_TRUE(CTalvekPokerManager::GetInstance()->Initialize(KtvJsonParse(DEFINITION)));
        m_pManager = CTalvekPokerManager::GetInstance();
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        if (m_spLogin)
            m_spLogin->RemoveGameRules();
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

TEST_F(PokerManagerAccountServicesSandboxTest, ALoginSendsItsAchievementTriggerOnce)
{
    void* pService = nullptr;
    ASSERT_TRUE(m_pManager->QueryService(ktvpokerlib::IAchievementsTriggerService::IID, &pService));
    m_pManager->GetDatabase()->OnMessage(nullptr, 108998, m_spLogin->Token("T1"));
    ASSERT_FALSE(m_spRecorder->WaitFor(108993, 1, 30s).empty()) << "logged in";
    const auto vecSent = m_control.GameRequests({{"from", m_spLogin->Jid()}, {"action", "achtrigger"}}, 1, 20s);
    ASSERT_EQ(1u, vecSent.size());
    CKtvVariant body;
    ktvpokerlib::dbread::ParseJsonText(vecSent[0].body.c_str(), body);
    const CKtvVariant* pParams = ktvpokerlib::dbread::Find(body, "params");
    ASSERT_TRUE(pParams);
    EXPECT_EQ("login", std::string(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(*pParams, "event")).c_str()));
    // The trigger is sent once in the login: nothing more comes.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(1u, m_control.GameRequests({{"from", m_spLogin->Jid()}, {"action", "achtrigger"}}).size());
}

} // namespace

} // namespace pokermanageraccountservicessandboxtest
