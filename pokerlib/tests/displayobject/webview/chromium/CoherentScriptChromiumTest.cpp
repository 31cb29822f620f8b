// The page-side bridge script inside the real headless browser, on a sandbox page: the page reports what it sees
// through a bound recorder. Attached to the engine: request ids 1 and 2, replies resolving their deferreds, a reply
// for no pending id, errors with id 0, a throwing "then", and the bindings made ready by the script. Detached (a
// page outside the program): the mocks, "_Register" forwarding a trigger once, and "Ready" once window and
// bindings are both there. Replies joined into one script against one script per reply, page handlers throwing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "sandbox/support/CSandboxState.h"
#include "webengine/KetraCEFEngine.h"
#include "webengine/bindings/CCallbackHandler.h"
#include "webengine/platform/CKetraCEFBrowserClientImpl.h"
#include "webengine/platform/CKetraCEFEngineImpl.h"
#include "webengine/tests/support/BrowserInfo.h"
#include "webengine/tests/support/CRecordingBrowserListener.h"

namespace {

using KetraGaming::CEFBrowser::CCallbackHandler;
using KetraGaming::CEFBrowser::test::CRecordingBrowserListener;
using KetraGaming::CEFBrowser::test::MakeBrowserInfo;
using KetraGaming::CEFEngine::CKetraCEFEngineImpl;

// Counts the engine's ready calls; suite setup pumps until the count leaves zero before a test may
// create a browser.
class CReady : public KetraGaming::CEFEngine::IKetraCEFEngineListener {
public:
    int nReady = 0;
    void OnKetraCEFEngineReady() override { ++nReady; }
};

// What the page reports, by key; and the program's echo, which answers its page calls.
struct SPage {
    // A multimap, so that a report sent twice under one key shows up as two values and fails a
    // comparison with a single expected one.
    std::multimap<std::string, std::string> mapReports;
    void Report(std::string strKey, std::string strValue) { mapReports.emplace(std::move(strKey), std::move(strValue)); }
    // The return value travels back to the page as the reply, so engine.call('echo', 'a') resolves
    // with "echo:a".
    std::string Echo(std::string strValue) { return "echo:" + strValue; }
    std::vector<std::string> All(const std::string& strKey) const
    {
        std::vector<std::string> vec;
        // Equal keys keep their insertion order in a multimap, so the values come out in the order
        // the page reported them.
        for (auto [it, end] = mapReports.equal_range(strKey); it != end; ++it)
            vec.push_back(it->second);
        return vec;
    }
};

class CoherentScriptChromiumTest : public ::testing::Test {
protected:
    // The engine and its listener are static because one engine serves the whole suite. Suite
    // setup leaves its outcome in the two strings below, and SetUp turns them into a skip or a
    // failure for each test.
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
        // Loading the sandbox state may throw; the message is kept for SetUp to report, and no
        // engine is started.
        try {
            const ktvsandbox::CSandboxState sandbox = ktvsandbox::CSandboxState::Load();
            s_strPage = sandbox.httpsBase + "/web/red-block.html";
            // Makes the browser accept the sandbox server's certificate by its public key. It is
            // added before the engine is created, so that it is in place when the browser starts.
            KetraGaming::chromium::AddLaunchSwitch("ignore-certificate-errors-spki-list", sandbox.serverSpki);
        } catch (const std::exception& e) {
            s_strFailure = e.what();
            return;
        }
        const std::string strProfile = (std::filesystem::current_path() / "coherent-script-profile").string();
        // Starts from an empty profile, so nothing cached or stored by an earlier run can
        // influence the page.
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
        // The engine is null when the suite was skipped or the start failed; then there is nothing
        // to destroy or shut down.
        if (!s_pEngine)
            return;
        s_pEngine->Destroy();
        KetraGaming::CefShutdown();
        s_pEngine = nullptr;
    }
    void SetUp() override
    {
        if (!s_strSkip.empty()) {
            // A browser that is not installed fails the test where the CI variable is set, so the
            // suite cannot drop out there unnoticed; elsewhere the test is skipped.
            if (std::getenv("CI"))
                FAIL() << s_strSkip;
            GTEST_SKIP() << s_strSkip;
        }
        ASSERT_TRUE(s_strFailure.empty()) << s_strFailure;
        ASSERT_NE(s_pEngine, nullptr) << "the headless browser did not start";
    }
    // Drives the engine from the test's own thread: Update is called about every 2 ms until the
    // condition holds or 30 seconds have passed. The condition is evaluated once more at the end,
    // so progress made by the last Update still counts.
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
        // rfind with position 0 matches at the start of the string alone, and an empty text is
        // found in every string, so the default argument checks just the prefix.
        for (const std::string& strEvent : listener.vecEvents)
            if (strEvent.rfind(strPrefix, 0) == 0 && strEvent.find(strText) != std::string::npos)
                return true;
        return false;
    }
    // The sandbox page loaded, the recorder and the echo bound, the script run before the test's own script.
    void Run(const std::string& strBefore, const std::string& strScript, const std::function<bool()>& fnDone)
    {
        s_pEngine->CreateBrowser(MakeBrowserInfo(64, 64, false), s_strPage.c_str(), &m_listener);
        // The scripts below need both a client and a loaded main frame. A failed assertion here
        // leaves Run but not the calling test, which goes on to its own checks.
        ASSERT_TRUE(PumpUntil([&] { return m_listener.pClient && Has(m_listener, "LoadFinished ", " main "); }));
        // The bound names are the ones the page's scripts use: "report" through SendMessage,
        // "echo" through engine.call. Both handlers point into this fixture's m_page.
        m_listener.pClient->BindCall("report", new CCallbackHandler<decltype(&SPage::Report)>(&m_page, &SPage::Report));
        m_listener.pClient->BindCall("echo", new CCallbackHandler<decltype(&SPage::Echo)>(&m_page, &SPage::Echo));
        // Drops the events of the page load, so that a later search of the list finds just what
        // happened from the scripts on.
        m_listener.vecEvents.clear();
        // The order matters: strBefore shapes the page the bridge script will find, and strScript
        // relies on the engine object that the bridge script has set up.
        m_listener.pClient->ExecuteJavaScript(strBefore.c_str());
        m_listener.pClient->ExecuteJavaScript(ktvpokerlib::CPokerWebView::COHERENT_JS);
        m_listener.pClient->ExecuteJavaScript(strScript.c_str());
        EXPECT_TRUE(PumpUntil(fnDone)) << "the page's reports did not all come";
    }
    // The browser holds the addresses of m_listener and m_page, so its client is destroyed and the
    // engine pumped until no client is left, before these members go away.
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
    // The four calls take the ids 1 to 4. The script runs to its end before any echo reply
    // arrives, so id 3 is rejected at once, and its handler, attached afterwards, still hears the
    // rejection. When the second reply comes, 1, 2 and 3 are settled and id 4 alone is pending:
    // the count is 1 before and after the two stray replies.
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
    // Read after two calls, so the counter holds the last id given out, which makes the first id
    // 1.
    EXPECT_EQ(m_page.All("ids"), std::vector<std::string>{"2"});
    EXPECT_EQ(m_page.All("first"), std::vector<std::string>{"echo:a"});
    EXPECT_EQ(m_page.All("second"), std::vector<std::string>{"echo:b"});
    EXPECT_EQ(m_page.All("thrown"), std::vector<std::string>{"boom"}) << "a throwing handler rejects what then made";
    EXPECT_EQ(m_page.All("pending"), std::vector<std::string>{"1 1"})
        << "replies for an answered and an unknown id change nothing; the unanswered request stays";
    // Errors with id 0 belong to no request and go to the "Error" handlers, with the number turned
    // into a name: 1 becomes ArgumentType, 2 NoSuchMethod. The error for id 3 is absent here
    // because it went to its own request.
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
    // With no program attached, call('lookup', 'x') runs Mock_lookup with the arguments followed
    // by the deferred to resolve.
    EXPECT_EQ(m_page.All("mock"), std::vector<std::string>{"mocked:x"});
    // Registering "ping" makes a later trigger of "ping" reach the handlers of "Fake_ping" with
    // the same argument, 5.
    EXPECT_EQ(m_page.All("fake"), std::vector<std::string>{"5"}) << "forwarded by the registration, once";
    // _OnWindowLoaded ran twice, and a second "Ready" would have added a second value. The page
    // reports "done" 200 ms later, which leaves time for such an extra event to show.
    EXPECT_EQ(m_page.All("ready"), std::vector<std::string>{"once"}) << "at most once per run of the script";
}

// The text as a single-quoted script literal (replies are printable ASCII).
std::string Quoted(const std::string& str)
{
    std::string strOut = "'";
    for (char c : str) {
        // A backslash or single quote in the text would otherwise alter or end the literal; double
        // quotes, which the replies do contain, need no escape.
        if (c == '\\' || c == '\'')
            strOut += '\\';
        strOut += c;
    }
    return strOut + "'";
}

// The received values in order, and the errors the page heard.
std::pair<std::vector<std::string>, std::vector<std::string>> SplitLog(const std::string& strLog)
{
    std::pair<std::vector<std::string>, std::vector<std::string>> split;
    size_t nStart = 0;
    while (nStart < strLog.size()) {
        // After the last separator find returns npos, which min caps at the length. For "got
        // v0|error x" the first entry ends at 6 and the next starts at 7; after it nStart lies
        // past the end and the loop stops. An empty log gives two empty lists.
        const size_t nEnd = std::min(strLog.find('|', nStart), strLog.size());
        const std::string strEntry = strLog.substr(nStart, nEnd - nStart);
        (strEntry.rfind("error ", 0) == 0 ? split.second : split.first).push_back(strEntry);
        nStart = nEnd + 1;
    }
    return split;
}

// One pattern of failing handlers. The size of the set is also the number of errors the page must
// hear.
struct SThrowCase {
    const char* pszName;
    std::set<int> setThrowing; // the replies (0..4) whose page handler throws
};

TEST_F(CoherentScriptChromiumTest, RepliesJoinedIntoOneScriptReachThePageAsOneScriptPerReplyDoes)
{
    // Each round asks five requests nobody answers; their handlers log the value and throw when told; what the
    // page's error handler hears is logged too. The log goes back once the page's timers ran.
    Run("", R"js(
        window.pageLog = [];
        window.addEventListener('error', function (e) { pageLog.push('error ' + e.message); });
        window.round = function (throwing) {
            pageLog = [];
            for (var i = 0; i < 5; ++i) {
                (function (n) {
                    engine.call('unanswered').success(function (value) {
                        pageLog.push('got ' + value);
                        if (throwing.indexOf(n) >= 0) { throw new Error('handler ' + n); }
                    });
                })(i);
            }
        };
        window.sendLog = function () {
            setTimeout(function () { engine.SendMessage('report', 0, 'log', pageLog.join('|')); }, 20);
        };
        engine.SendMessage('report', 0, 'ready', '1');
    )js",
        [&] { return m_page.mapReports.count("ready") > 0; });
    // The throwing handler stands at the start, in the middle and at the end, because a joined
    // script that stopped at an error would lose a different number of replies in each case.
    const SThrowCase cases[] = {
        {"none throws", {}}, {"the first throws", {0}}, {"a middle one throws", {2}},
        {"the last throws", {4}}, {"several throw", {0, 1, 3}},
    };
    auto* pClient = m_listener.pClient;
    // An assertion that failed inside Run has not ended this test, so the client is checked before
    // it is used.
    ASSERT_NE(pClient, nullptr);
    // Mirrors the page's request counter, which runs on through all rounds: the first round uses
    // ids 1 to 5, the second 6 to 10. Each round must therefore make exactly five calls on both
    // sides, or replies would meet the wrong requests.
    int nRequest = 0;
    // One round: the replies run as one script each (a script of the page, whose uncaught error the page hears,
    // as it hears a lone reply's) or joined; the page's log.
    const auto round = [&](const SThrowCase& c, bool bJoined) {
        // For the set 0, 1, 3 this yields "round([0,1,3,]);". Script arrays allow the trailing
        // comma and add no element for it; an empty set gives "round([]);".
        std::string strThrowing = "round([";
        for (int n : c.setThrowing)
            strThrowing += std::to_string(n) + ",";
        // Runs before the replies, which would otherwise find no pending request and be ignored.
        pClient->ExecuteJavaScript((strThrowing + "]);").c_str());
        std::vector<std::string> vecReplies;
        for (int i = 0; i < 5; ++i)
            vecReplies.push_back("engine._trigger(\"_Result\"," + std::to_string(++nRequest) + ",\"v" +
                                 std::to_string(i) + "\");");
        if (bJoined) {
            pClient->ExecuteJavaScript(
                KetraGaming::CEFBrowser::CKetraCEFBrowserClientImpl::JoinReplies(vecReplies).c_str());
        } else {
            // An inline script element runs as soon as it is appended, so it can be removed
            // straight away. An error thrown in it goes to the window's error event and does not
            // stop the script that appended it.
            for (const std::string& strReply : vecReplies)
                pClient->ExecuteJavaScript(("var s = document.createElement('script'); s.text = " +
                                            Quoted(strReply) + "; document.head.appendChild(s); s.remove();")
                                               .c_str());
        }
        // Logs of earlier rounds stay in the map, so the wait is for the number to grow, not for a
        // log to be there.
        const size_t nLogs = m_page.All("log").size();
        // The page sends its log from a 20 ms timer, so errors raised from shorter timers are in
        // it as well.
        pClient->ExecuteJavaScript("sendLog();");
        EXPECT_TRUE(PumpUntil([&] { return m_page.All("log").size() > nLogs; }));
        // The newest log is this round's. After a timed-out first round there may be none, and
        // back() must not be called on an empty vector.
        return m_page.All("log").empty() ? std::string() : m_page.All("log").back();
    };
    for (const SThrowCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The separate scripts run first and set the standard that the joined run of the same case
        // is compared with.
        const auto plain = SplitLog(round(c, false));
        const auto joined = SplitLog(round(c, true));
        EXPECT_EQ(plain.first, (std::vector<std::string>{"got v0", "got v1", "got v2", "got v3", "got v4"}));
        // One error is due per throwing handler, for example three for the set 0, 1, 3; the
        // messages are printed if the count differs.
        EXPECT_EQ(plain.second.size(), c.setThrowing.size()) << ::testing::PrintToString(plain.second);
        EXPECT_EQ(joined.first, plain.first) << "a throwing handler stops no reply after it";
        // Compares the texts and their order, not just the number, so an error that is swallowed,
        // reworded or reported out of turn fails here.
        EXPECT_EQ(joined.second, plain.second) << "each failure is heard as the lone script's is";
    }
}

} // namespace
