// The browser engine on the scripted backend: the framework settings its creation record gives, the ready
// callback and the profile's preferences, asynchronous browser creation with its window and browser settings, the
// pump dropping closed clients, a failed creation reported, the bounded destruction, and the helper entries.

#include <gtest/gtest.h>

#include <chrono>

#include "support/BrowserInfo.h"
#include "support/CRecordingBrowserListener.h"
#include "webengine/KetraCEFEngine.h"
#include "webengine/platform/CKetraCEFEngineImpl.h"

namespace KetraGaming::CEFEngine {
namespace {

using CEFBrowser::SCEFBrowserInfo;
using CEFBrowser::test::CRecordingBrowserListener;
using CEFBrowser::test::MakeBrowserInfo;

class CReadyCounter : public IKetraCEFEngineListener {
public:
    int nReady = 0;
    // What the profile held when the owner heard of it.
    size_t nPreferencesAtReady = 0;
    void OnKetraCEFEngineReady() override
    {
        ++nReady;
        nPreferencesAtReady = scripted::CBackend::Current()->Preferences().size();
    }
};

class EngineTest : public ::testing::Test {
protected:
    scripted::CBackend backend;
    CReadyCounter owner;

    CKetraCEFEngineImpl* Create(const SKetraCEFEngineInitInfo& info = {})
    {
        return static_cast<CKetraCEFEngineImpl*>(CreateKetraCEFEngineInstance(info, &owner));
    }
};

struct SSettingsCase {
    const char* pszName;
    SKetraCEFEngineInitInfo info;
    const char* pszSubprocess;
    const char* pszRootCache;
    const char* pszCache;
    bool bPersist;
    const char* pszLogFile;
};

TEST_F(EngineTest, TheCreationRecordBecomesTheFrameworkSettings)
{
    SKetraCEFEngineInitInfo full;
    full.m_strBrowserSubprocessPath = "/app/helper";
    full.m_strRootCachePath = "/cache/cef/";
    full.m_nPersistSessionCookies = 1;
    full.m_strLogFile = "KetraCEF.log";
    full.m_strUserAgent = "agent/1";
    full.m_strUserAgentProduct = "product/2";
    full.m_nLogSeverity = 4;
    full.m_strLocalesDirPath = "locales/";
    SKetraCEFEngineInitInfo memoryOnly;
    memoryOnly.m_strRootCachePath = "/cache/cef/";
    const SSettingsCase cases[] = {
        {"defaults", {}, "", "", "", false, ""},
        {"everything", full, "/app/helper", "/cache/cef/", "/cache/cef/", true, "KetraCEF.log"},
        {"session cookies in memory", memoryOnly, "", "/cache/cef/", "", false, ""},
    };
    for (const SSettingsCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        scripted::CBackend caseBackend;
        ASSERT_NE(CreateKetraCEFEngineInstance(c.info, &owner), nullptr);
        const CefSettings& settings = caseBackend.Settings();
        EXPECT_EQ(settings.browser_subprocess_path.ToString(), c.pszSubprocess);
        EXPECT_EQ(settings.root_cache_path.ToString(), c.pszRootCache);
        EXPECT_EQ(settings.cache_path.ToString(), c.pszCache);
        EXPECT_EQ(settings.persist_session_cookies, c.bPersist);
        EXPECT_EQ(settings.log_file.ToString(), c.pszLogFile);
        EXPECT_EQ(settings.user_agent.ToString(), c.info.m_strUserAgent);
        EXPECT_EQ(settings.user_agent_product.ToString(), c.info.m_strUserAgentProduct);
        EXPECT_EQ(settings.log_severity, c.info.m_nLogSeverity);
        EXPECT_TRUE(settings.external_message_pump);
        EXPECT_TRUE(settings.windowless_rendering_enabled);
        EXPECT_FALSE(settings.multi_threaded_message_loop);
        EXPECT_FALSE(settings.no_sandbox);
        EXPECT_FALSE(settings.command_line_args_disabled);
        EXPECT_EQ(settings.remote_debugging_port, 0);
        EXPECT_TRUE(settings.locales_dir_path.empty()) << "the locales folder is not the engine's to set";
        EXPECT_EQ(caseBackend.MainArgCount(), 0);
        const auto& switches = caseBackend.BrowserCommandLine()->GetSwitchList();
        ASSERT_EQ(switches.size(), 1u);
        EXPECT_EQ(switches[0].first, "use-mock-keychain");
    }
}

TEST_F(EngineTest, NoEngineWithoutTheFrameworkOrWhenItCannotStart)
{
    SKetraCEFEngineInitInfo withHelper;
    withHelper.m_strBrowserSubprocessPath = "/app/helper";
    backend.SetLibraryPresent(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateKetraCEFEngineInstance(withHelper, &owner), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to load the CEF framework.\n");
    EXPECT_FALSE(backend.IsInitialized());

    backend.SetLibraryPresent(true);
    backend.SetInitializeFails(true);
    EXPECT_EQ(CreateKetraCEFEngineInstance(withHelper, &owner), nullptr);
    EXPECT_EQ(owner.nReady, 0);
}

TEST_F(EngineTest, ReadyOnceThenThePreferencesAreSwitchedOff)
{
    CKetraCEFEngineImpl* pEngine = Create();
    ASSERT_NE(pEngine, nullptr);
    pEngine->Update();
    pEngine->Update();
    EXPECT_EQ(owner.nReady, 1);
    EXPECT_EQ(owner.nPreferencesAtReady, 0u) << "the owner hears first";
    const auto& preferences = backend.Preferences();
    ASSERT_EQ(preferences.size(), std::size(CKetraCEFEngineImpl::kDisabledPreferences));
    for (size_t i = 0; i < preferences.size(); ++i) {
        EXPECT_EQ(preferences[i].strName, CKetraCEFEngineImpl::kDisabledPreferences[i]);
        EXPECT_EQ(preferences[i].eType, VTYPE_BOOL);
        EXPECT_FALSE(preferences[i].bValue);
    }
}

TEST_F(EngineTest, ABrowserExistsOnlyFromALaterUpdateWithItsWindowAndSettings)
{
    CKetraCEFEngineImpl* pEngine = Create();
    pEngine->Update();
    CRecordingBrowserListener opaque;
    CRecordingBrowserListener transparent;
    pEngine->CreateBrowser(MakeBrowserInfo(200, 100, false), "https://page.test/red", &opaque);
    pEngine->CreateBrowser(MakeBrowserInfo(64, 32, true), "https://page.test/clear", &transparent);
    EXPECT_TRUE(opaque.vecEvents.empty()) << "never inside CreateBrowser";
    EXPECT_EQ(pEngine->GetBrowserClientCount(), 2u);

    const auto& requests = backend.BrowserRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].window.bounds, (CefRect{0, 0, 200, 100}));
    EXPECT_TRUE(requests[0].window.windowless_rendering_enabled);
    EXPECT_EQ(requests[0].window.parent_view, nullptr);
    EXPECT_FALSE(requests[0].window.shared_texture_enabled);
    EXPECT_FALSE(requests[0].window.external_begin_frame_enabled);
    EXPECT_EQ(requests[0].window.runtime_style, CEF_RUNTIME_STYLE_ALLOY);
    EXPECT_EQ(requests[0].settings.windowless_frame_rate, 30);
    EXPECT_EQ(requests[0].settings.webgl, STATE_ENABLED);
    EXPECT_EQ(requests[0].settings.background_color, 0xFFFFFFFFu);
    EXPECT_EQ(requests[1].settings.background_color, 0x00FFFFFFu);
    EXPECT_EQ(requests[0].strUrl, "https://page.test/red");
    EXPECT_FALSE(requests[0].bHadExtraInfo);
    EXPECT_FALSE(requests[0].bHadRequestContext);

    pEngine->Update();
    EXPECT_EQ(opaque.vecEvents, std::vector<std::string>{"Created"});
    EXPECT_EQ(transparent.vecEvents, std::vector<std::string>{"Created"});
    ASSERT_NE(opaque.pClient, nullptr);
    EXPECT_EQ(opaque.pClient->GetWidth(), 200);
    EXPECT_EQ(opaque.pClient->GetHeight(), 100);

    // A client the owner destroys and one whose page closes itself both leave at the next pump.
    opaque.pClient->Destroy();
    EXPECT_EQ(pEngine->GetBrowserClientCount(), 2u);
    pEngine->Update();
    EXPECT_EQ(pEngine->GetBrowserClientCount(), 1u);
    backend.Browsers()[1]->Crash();
    pEngine->Update();
    EXPECT_EQ(pEngine->GetBrowserClientCount(), 0u);
    EXPECT_EQ(transparent.vecEvents.back(), "Destroyed");

    const int nBefore = backend.MessageLoopWorkCount();
    pEngine->Destroy();
    EXPECT_EQ(backend.MessageLoopWorkCount(), nBefore) << "nothing to wait for: zero updates";
}

TEST_F(EngineTest, AFailedCreationReachesTheListenerSoItMayAskAgain)
{
    CKetraCEFEngineImpl* pEngine = Create();
    pEngine->Update();
    CRecordingBrowserListener listener;
    backend.SetCreateBrowserFails(true);
    pEngine->CreateBrowser(MakeBrowserInfo(10, 10, false), "https://page.test/", &listener);
    EXPECT_EQ(listener.vecEvents, std::vector<std::string>{"CreationFailed"});
    EXPECT_EQ(pEngine->GetBrowserClientCount(), 0u);
    backend.SetCreateBrowserFails(false);
    pEngine->CreateBrowser(MakeBrowserInfo(10, 10, false), "https://page.test/", &listener);
    pEngine->Update();
    EXPECT_EQ(listener.vecEvents.back(), "Created");
}

TEST_F(EngineTest, DestroyPumpsUntilEveryBrowserClosedAndEndsOneThatNeverDoes)
{
    CKetraCEFEngineImpl* pEngine = Create();
    pEngine->Update();
    CRecordingBrowserListener closing;
    CRecordingBrowserListener stubborn;
    pEngine->CreateBrowser(MakeBrowserInfo(10, 10, false), "https://page.test/a", &closing);
    pEngine->CreateBrowser(MakeBrowserInfo(10, 10, false), "https://page.test/b", &stubborn);
    pEngine->Update();
    backend.Browsers()[1]->SetIgnoresClose(true);
    closing.pClient->Destroy();
    stubborn.pClient->Destroy();
    pEngine->SetDestroyTimeout(std::chrono::milliseconds(20));
    // Ending the browser process lets go of its application and so of the engine: the test keeps it to look.
    CefRefPtr<CKetraCEFEngineImpl> spKeep(pEngine);
    pEngine->Destroy();
    EXPECT_EQ(pEngine->GetBrowserClientCount(), 0u);
    EXPECT_TRUE(backend.Browsers()[1]->IsClosed()) << "the browser process was ended";
}

TEST(KetraCEFEngineHelper, TheChildProcessEntriesRunTheRenderApplication)
{
    scripted::CBackend backend;
    char szExe[] = "helper";
    char szType[] = "--type=renderer";
    char* argvChild[] = {szExe, szType, nullptr};
    char* argvNone[] = {szExe, nullptr};
    EXPECT_LT(ExecuteKetraCEFEngineProcess(1, argvNone), 0);
    EXPECT_EQ(ExecuteKetraCEFEngineProcess(2, argvChild), 0);
    EXPECT_EQ(ExecuteKetraCEFEngineAsChildProcess(2, argvChild), 0);
    backend.SetLibraryPresent(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ExecuteKetraCEFEngineAsChildProcess(2, argvChild), 1);
    testing::internal::GetCapturedStderr();
}

} // namespace
} // namespace KetraGaming::CEFEngine
