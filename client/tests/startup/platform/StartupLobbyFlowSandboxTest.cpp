// The start-up module's hand-over to the lobby in the whole client, run in this process, headless, against the
// sandbox as an operator with a CDN: when the lobby module is made, the texture services are already started; they
// are gone once the client has ended.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <standin/headless.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "client/app/CTalvekApp.h"
#include "client/lobby/CTalvekLobby.h"
#include "client/log/CClientLog.h"
#include "client/platform/CTerminationSignals.h"
#include "client/startup/CTalvekModuleFactories.h"
#include "client/tests/support/CAppRunScope.h"
#include "client/tests/support/CSandboxBundleCdn.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/textures/CKtvPokerTextureServices.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

using namespace std::chrono_literals;

namespace startuplobbyflowtest {

namespace {

namespace fs = std::filesystem;

bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (!fnDone()) {
        if (std::chrono::steady_clock::now() >= tpEnd)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ktvpokerlib::CKtvPokerTextureServices* TextureServices()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerTextureServices::IID, &pService))
        return nullptr;
    return dynamic_cast<ktvpokerlib::CKtvPokerTextureServices*>(
        static_cast<ktvpokerlib::IKtvPokerTextureServices*>(pService));
}

// Main thread only (the pass hook): the boss's managers are the main thread's while it initialises them.
bool LobbyShown()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    for (int i = 0; pModules && i < 16; ++i) {
        auto spLobby = std::dynamic_pointer_cast<CTalvekLobby>(pModules->GetGameModuleInstanceByIndex(i));
        if (spLobby && spLobby->GetModalStage() && spLobby->GetValidGameModuleMainStage())
            return true;
    }
    return false;
}

// What the texture services were when the lobby module was made.
struct SAtLobbyCreation {
    std::atomic<int> nCreated{0};
    std::atomic<bool> bRegistered{false};
    std::atomic<bool> bStarted{false};
};

class StartupLobbyFlowSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strOwner = "startup-lobby-flow-" + std::to_string(getpid());
        m_root = fs::path(KTV_CLIENT_TEST_SCRATCH_DIR) / m_strOwner;
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("STANDIN_BACKEND", "headless", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    void TearDown() override
    {
        unsetenv("KTV_OPERATOR_FILE");
        fs::remove_all(m_root);
    }
    void WriteOperator(const std::string& strConfigBase)
    {
        const fs::path profile = m_root / "operator.json";
        std::ofstream(profile) << "{\"name\":\"test\",\"configServiceBase\":"
                               << ktvsandbox::CSandboxControl::Quote(strConfigBase) << ",\"reachabilityUrl\":"
                               << ktvsandbox::CSandboxControl::Quote(m_state.httpsBase + "/ping")
                               << ",\"caFile\":" << ktvsandbox::CSandboxControl::Quote(m_state.caFile)
                               << ",\"monitorPassword\":" << ktvsandbox::CSandboxControl::Quote(m_state.monitorPassword)
                               << "}";
        chmod(profile.c_str(), 0600);
        setenv("KTV_OPERATOR_FILE", profile.c_str(), 1);
    }

    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    std::string m_strOwner;
    fs::path m_root;
};

// Without a ticket the lobby comes up on its login page: the hand-over is all this test needs.
TEST_F(StartupLobbyFlowSandbox, TheTextureServicesAreStartedBeforeTheLobbyIsMadeAndGoneAtTheEnd)
{
    const ktvclienttest::CSandboxBundleCdn cdn(m_control, m_state, m_strOwner, KTV_CLIENT_BUNDLE_DIR);
    WriteOperator(cdn.ConfigServiceBase());
    const ktvclienttest::CAppRunScope appRun;
    standin::headless::SetArguments({"ketrapoker"});
    standin::headless::SetMainBundleFolder(KTV_CLIENT_BUNDLE_DIR);
    CTalvekModuleFactories::RegisterBuiltModules();
    SAtLobbyCreation atCreation;
    CTalvekApp::SetGameModuleFactory(CTalvekLobby::GetGameModuleName(), [&atCreation] {
        ktvpokerlib::CKtvPokerTextureServices* pTextures = TextureServices();
        atCreation.bRegistered = pTextures != nullptr;
        atCreation.bStarted = pTextures && pTextures->IsStarted();
        ++atCreation.nCreated;
        return CTalvekLobby::CreateKtvPokerLobbyGameModule();
    });
    const fs::path previous = fs::current_path();
    fs::current_path(KTV_CLIENT_BUNDLE_DIR);
    // The lobby is looked for from the driver, once the window's thread has run a pass (the framework is up): on
    // that thread, its lock could wait for a lobby thread that itself waits for the window's thread to make a window.
    std::atomic<bool> bPassed{false};
    standin::headless::SetPassHook([&bPassed] { bPassed = true; });
    std::thread driver([&] {
        EXPECT_TRUE(WaitUntil([&] { return bPassed && LobbyShown(); }, 90s)) << "the lobby shows";
        CTerminationSignals::Request();
    });
    int nResult = -1;
    {
        CTalvekApp app;
        nResult = app.Run();
    }
    driver.join();
    standin::headless::SetPassHook({});
    fs::current_path(previous);
    CTalvekModuleFactories::RegisterBuiltModules();
    CClientLog::GetInstance().Flush();
    EXPECT_EQ(0, nResult);
    EXPECT_EQ(atCreation.nCreated.load(), 1);
    EXPECT_TRUE(atCreation.bRegistered) << "the poker manager made the texture services";
    EXPECT_TRUE(atCreation.bStarted) << "the start-up module started them before it made the lobby";
    EXPECT_EQ(TextureServices(), nullptr) << "the shut-down destroyed them";
    const std::string strLog = ReadFile(m_root / "data" / "ketrapoker" / "Poker_log.txt");
    EXPECT_EQ(strLog.find("The texture services did not start"), std::string::npos) << strLog;
}

} // namespace

} // namespace startuplobbyflowtest
