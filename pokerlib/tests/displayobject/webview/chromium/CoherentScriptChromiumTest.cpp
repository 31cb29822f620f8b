// The page-side bridge script inside the real headless browser, on a sandbox page: the page reports what it sees
// through a bound recorder. Attached to the engine: request ids 1 and 2, replies resolving their deferreds, a reply
// for no pending id, errors with id 0, a throwing "then", and the bindings made ready by the script. Detached (a
// page outside the program): the mocks, "_Register" forwarding a trigger once, and "Ready" once window and
// bindings are both there.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "sandbox/support/CSandboxState.h"
#include "webengine/KetraCEFEngine.h"
#include "webengine/bindings/CCallbackHandler.h"
#include "webengine/platform/CKetraCEFEngineImpl.h"
#include "webengine/tests/support/BrowserInfo.h"
#include "webengine/tests/support/CRecordingBrowserListener.h"

namespace {

using KetraGaming::CEFBrowser::CCallbackHandler;
using KetraGaming::CEFBrowser::test::CRecordingBrowserListener;
using KetraGaming::CEFBrowser::test::MakeBrowserInfo;
using KetraGaming::CEFEngine::CKetraCEFEngineImpl;

class CReady : public KetraGaming::CEFEngine::IKetraCEFEngineListener {
public:
    int nReady = 0;
    void OnKetraCEFEngineReady() override { ++nReady; }
};

// What the page reports, by key; and the program's echo, which answers its page calls.
struct SPage {
    std::multimap<std::string, std::string> mapReports;
    void Report(std::string strKey, std::string strValue) { mapReports.emplace(std::move(strKey), std::move(strValue)); }
    std::string Echo(std::string strValue) { return "echo:" + strValue; }
    std::vector<std::string> All(const std::string& strKey) const
    {
        std::vector<std::string> vec;
        for (auto [it, end] = mapReports.equal_range(strKey); it != end; ++it)
            vec.push_back(it->second);
        return vec;
    }
};

class CoherentScriptChromiumTest : public ::testing::Test {
protected:
    static inline CReady s_owner;
    static inline CKetraCEFEngineImpl* s_pEngine = nullptr;
    static inline std::string s_strPage;
    static inline std::string s_strSkip;
    static inline std::string s_strFailure;

    static void SetUpTestSuite()
    {
        if (!KetraGaming::chromium::IsBrowserPresent()) {
            s_strSkip = "the headless browser is not installed (chromium-headless-shell, or KTV_CHROMIUM)";
            return;
        }
        try {
            const ktvsandbox::CSandboxState sandbox = ktvsandbox::CSandboxState::Load();
            s_strPage = sandbox.httpsBase + "/web/red-block.html";
            KetraGaming::chromium::AddLaunchSwitch("ignore-certificate-errors-spki-list", sandbox.serverSpki);
        } catch (const std::exception& e) {
            s_strFailure = e.what();
            return;
        }
        const std::string strProfile = (std::filesystem::current_path() / "coherent-script-profile").string();
        std::filesystem::remove_all(strProfile);
        KetraGaming::CEFEngine::SKetraCEFEngineInitInfo info;
        info.m_strRootCachePath = TKtvString<char>(strProfile.c_str());
        info.m_strLogFile = "browser.log";
        s_pEngine = static_cast<CKetraCEFEngineImpl*>(KetraGaming::CEFEngine::CreateKetraCEFEngineInstance(info, &s_owner));
        if (s_pEngine)
            PumpUntil([] { return s_owner.nReady > 0; });
    }
    static void TearDownTestSuite()
    {
        if (!s_pEngine)
            return;
        s_pEngine->Destroy();
        KetraGaming::CefShutdown();
        s_pEngine = nullptr;
    }
    void SetUp() override
    {
        if (!s_strSkip.empty()) {
            if (std::getenv("CI"))
                FAIL() << s_strSkip;
            GTEST_SKIP() << s_strSkip;
        }
        ASSERT_TRUE(s_strFailure.empty()) << s_strFailure;
        ASSERT_NE(s_pEngine, nullptr) << "the headless browser did not start";
    }
    static bool PumpUntil(const std::function<bool()>& fnDone)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fnDone() && std::chrono::steady_clock::now() < deadline) {
            s_pEngine->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return fnDone();
    }
    // Whether an event starts with the prefix and holds the text.
    static bool Has(const CRecordingBrowserListener& listener, const std::string& strPrefix,
                    const std::string& strText = {})
    {
        for (const std::string& strEvent : listener.vecEvents)
            if (strEvent.rfind(strPrefix, 0) == 0 && strEvent.find(strText) != std::string::npos)
                return true;
        return false;
    }
    // The sandbox page loaded, the recorder and the echo bound, the script run before the test's own script.
    void Run(const std::string& strBefore, const std::string& strScript, const std::function<bool()>& fnDone)
    {
        s_pEngine->CreateBrowser(MakeBrowserInfo(64, 64, false), s_strPage.c_str(), &m_listener);
        ASSERT_TRUE(PumpUntil([&] { return m_listener.pClient && Has(m_listener, "LoadFinished ", " main "); }));
        m_listener.pClient->BindCall("report", new CCallbackHandler<decltype(&SPage::Report)>(&m_page, &SPage::Report));
        m_listener.pClient->BindCall("echo", new CCallbackHandler<decltype(&SPage::Echo)>(&m_page, &SPage::Echo));
        m_listener.vecEvents.clear();
        m_listener.pClient->ExecuteJavaScript(strBefore.c_str());
        m_listener.pClient->ExecuteJavaScript(ktvpokerlib::CPokerWebView::COHERENT_JS);
        m_listener.pClient->ExecuteJavaScript(strScript.c_str());
        EXPECT_TRUE(PumpUntil(fnDone)) << "the page's reports did not all come";
    }
    void TearDown() override
    {
        if (m_listener.pClient) {
            m_listener.pClient->Destroy();
            PumpUntil([] { return s_pEngine->GetBrowserClientCount() == 0; });
        }
    }

    CRecordingBrowserListener m_listener;
    SPage m_page;
};

TEST_F(CoherentScriptChromiumTest, RequestsGetIdsInOrderAndRepliesResolveOnlyWhatIsPending)
{
    Run("", R"js(
        function report(key, value) { engine.SendMessage('report', 0, key, String(value)); }
        engine.on('Error', function (name, text) { report('error', name + ' ' + text); });
        report('attached', engine.IsAttached);
        var first = engine.call('echo', 'a');
        var second = engine.call('echo', 'b');
        report('ids', engine._RequestId);
        first.then(function (value) { report('first', value); throw new Error('boom'); })
             .otherwise(function (error) { report('thrown', error.message); });
        second.success(function (value) {
            report('second', value);
            var before = Object.keys(engine._ActiveRequests).length;
            engine._trigger('_Result', 1, 'again');
            engine._trigger('_Result', 99, 'never asked');
            report('pending', before + ' ' + Object.keys(engine._ActiveRequests).length);
        });
        engine._trigger('_OnError', 0, [{first: 1, second: 'one'}, {first: 2, second: 'two'}]);
        var failing = engine.call('nothingBound');
        engine._trigger('_OnError', 3, [{first: 3, second: 'none'}]);
        engine.call('neverAnswered');
        failing.otherwise(function (errors) { report('rejected', errors[0].first + ' ' + errors[0].second); });
    )js",
        [&] { return m_page.mapReports.count("pending") && m_page.mapReports.count("thrown") &&
                     m_page.mapReports.count("rejected"); });
    EXPECT_EQ(m_page.All("attached"), std::vector<std::string>{"true"});
    EXPECT_EQ(m_page.All("ids"), std::vector<std::string>{"2"});
    EXPECT_EQ(m_page.All("first"), std::vector<std::string>{"echo:a"});
    EXPECT_EQ(m_page.All("second"), std::vector<std::string>{"echo:b"});
    EXPECT_EQ(m_page.All("thrown"), std::vector<std::string>{"boom"}) << "a throwing handler rejects what then made";
    EXPECT_EQ(m_page.All("pending"), std::vector<std::string>{"1 1"})
        << "replies for an answered and an unknown id change nothing; the unanswered request stays";
    EXPECT_EQ(m_page.All("error"), (std::vector<std::string>{"ArgumentType one", "NoSuchMethod two"}));
    EXPECT_EQ(m_page.All("rejected"), std::vector<std::string>{"NoResult none"});
    EXPECT_TRUE(Has(m_listener, "ReadyForBindings")) << "the script's last act makes the program bind";
}

TEST_F(CoherentScriptChromiumTest, OutsideTheProgramTheMocksAnswerAndARegisteredTriggerIsForwardedOnce)
{
    // The page as opened outside the program: no engine object before the script; reports go through the native
    // function kept aside.
    Run("window.nativeSend = engine.SendMessage.bind(engine); window.engine = undefined;", R"js(
        function report(key, value) { window.nativeSend('report', 0, key, String(value)); }
        report('attached', engine.IsAttached);
        report('bindingsReady', engine._BindingsReady);
        engine.Mock_lookup = function (value, deferred) { deferred.resolve('mocked:' + value); };
        engine.call('lookup', 'x').success(function (value) { report('mock', value); });
        engine.on('Fake_ping', function (value) { report('fake', value); });
        engine._trigger('_Register', 'ping');
        engine.trigger('ping', 5);
        engine.on('Ready', function () { report('ready', 'once'); });
        engine._OnWindowLoaded();
        engine._OnWindowLoaded();
        setTimeout(function () { report('done', 1); }, 200);
    )js",
        [&] { return m_page.mapReports.count("done") > 0; });
    EXPECT_EQ(m_page.All("attached"), std::vector<std::string>{"false"});
    EXPECT_EQ(m_page.All("bindingsReady"), std::vector<std::string>{"true"}) << "BindingsReady is the script's own";
    EXPECT_EQ(m_page.All("mock"), std::vector<std::string>{"mocked:x"});
    EXPECT_EQ(m_page.All("fake"), std::vector<std::string>{"5"}) << "forwarded by the registration, once";
    EXPECT_EQ(m_page.All("ready"), std::vector<std::string>{"once"}) << "at most once per run of the script";
}

} // namespace
