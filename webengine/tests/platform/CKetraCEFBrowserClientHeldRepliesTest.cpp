// Replies held for one pump on the scripted backend, against the plain path of one script per reply: the same
// page calls and browser events delivered once with the replies run at once and once held, diffing what reached
// the browser. Held replies run joined at the end, or before any other script or operation of the program, and a
// close or a new page drops them.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/CRecordingBrowserListener.h"
#include "webengine/bindings/CCallbackHandler.h"
#include "webengine/platform/CKetraCEFBrowserClientImpl.h"
#include "webengine/platform/CKetraCEFEngineRendererApp.h"

namespace KetraGaming::CEFBrowser {
namespace {

using test::CRecordingBrowserListener;

// The program whose functions the page calls: an echo, and calls that run a script, an event, a load or a close,
// or during which the browser starts a new page in the main frame.
struct SPumpProgram {
    IKetraCEFBrowserClient* pClient = nullptr;
    scripted::CScriptedBrowser* pBrowser = nullptr;
    std::string Echo(const std::string& str) { return "echo:" + str; }
    void Run(const std::string& strScript) { pClient->ExecuteJavaScript(strScript.c_str()); }
    void Event(const std::string& strName) { pClient->TriggerEvent(strName.c_str(), "d"); }
    void Load(const std::string& strUrl) { pClient->Load(strUrl.c_str()); }
    void Close() { pClient->Destroy(); }
    void NewPage() { pBrowser->EmitLoadStart("main"); }
    void Throw() { throw std::runtime_error("handler failed"); }
};

// One thing happening in the pump: a page call (function, text) or, with fnBrowser, something the browser does.
struct SPumpStep {
    std::string strFunction;
    std::string strText;
    std::function<void(scripted::CScriptedBrowser&)> fnBrowser;
};

// A pump's steps and what the held path sends: groups of the plain path's host calls, a group of several being
// replies joined into one script; calls the held path drops are in no group.
struct SPumpCase {
    const char* pszName;
    std::vector<SPumpStep> vecSteps;
    std::vector<std::vector<size_t>> vecHeld;
};

class CPumpWorld {
public:
    CPumpWorld()
    {
        m_program.pClient = m_spClient.get();
        m_spBrowser = m_backend.CreateBrowser(m_spClient, "https://page.test/");
        m_program.pBrowser = m_spBrowser.get();
        m_spClient->BindCall("echo", new CCallbackHandler<decltype(&SPumpProgram::Echo)>(&m_program, &SPumpProgram::Echo));
        m_spClient->BindCall("run", new CCallbackHandler<decltype(&SPumpProgram::Run)>(&m_program, &SPumpProgram::Run));
        m_spClient->BindCall("event", new CCallbackHandler<decltype(&SPumpProgram::Event)>(&m_program, &SPumpProgram::Event));
        m_spClient->BindCall("load", new CCallbackHandler<decltype(&SPumpProgram::Load)>(&m_program, &SPumpProgram::Load));
        m_spClient->BindCall("close", new CCallbackHandler<decltype(&SPumpProgram::Close)>(&m_program, &SPumpProgram::Close));
        m_spClient->BindCall("throw",
                             new CCallbackHandler<decltype(&SPumpProgram::Throw)>(&m_program, &SPumpProgram::Throw));
        m_spClient->BindCall("newPage",
                             new CCallbackHandler<decltype(&SPumpProgram::NewPage)>(&m_program, &SPumpProgram::NewPage));
        m_backend.ClearCalls();
    }

    // The steps delivered in one pump, its replies held or not; the host calls it made.
    std::vector<scripted::SHostCall> Pump(const std::vector<SPumpStep>& vecSteps, bool bHeld)
    {
        m_backend.ClearCalls();
        int nRequest = 0;
        for (const SPumpStep& step : vecSteps) {
            if (step.fnBrowser) {
                CefRefPtr<scripted::CScriptedBrowser> spBrowser = m_spBrowser;
                m_backend.Queue([spBrowser, fn = step.fnBrowser] { fn(*spBrowser); });
                continue;
            }
            m_renderer.CallPageFunction(*m_spBrowser->Frame("main"), "SendMessage",
                                        {CefV8Value::CreateString(step.strFunction), CefV8Value::CreateInt(++nRequest),
                                         CefV8Value::CreateString(step.strText)});
        }
        if (bHeld)
            m_spClient->HoldReplies();
        m_backend.Pump();
        if (bHeld)
            m_spClient->RunHeldReplies();
        return m_backend.Calls();
    }

    CKetraCEFBrowserClientImpl& Client() { return *m_spClient; }

    // Runs the held replies of a pump that ended early; the host calls since it started.
    std::vector<scripted::SHostCall> RunHeld()
    {
        m_spClient->RunHeldReplies();
        return m_backend.Calls();
    }

private:
    CRecordingBrowserListener m_listener;
    SPumpProgram m_program;
    scripted::CBackend m_backend;
    CefRefPtr<CKetraCEFBrowserClientImpl> m_spClient = new CKetraCEFBrowserClientImpl(&m_listener, 640, 480);
    CefRefPtr<scripted::CScriptedBrowser> m_spBrowser;
    scripted::CRenderProcess m_renderer{new CEFEngine::CKetraCEFEngineRendererApp()};
};

std::string DescribeCall(const scripted::SHostCall& call)
{
    return call.strOp + " " + call.strFrame + " " + call.strText + (call.bAfterClose ? " (after close)" : "");
}

SPumpStep PageCall(const char* pszFunction, const char* pszText = "")
{
    return {pszFunction, pszText, {}};
}

SPumpStep BrowserDoes(std::function<void(scripted::CScriptedBrowser&)> fn)
{
    return {{}, {}, std::move(fn)};
}

TEST(HeldRepliesTest, APumpSendsWhatThePlainPathSendsWithItsRepliesJoined)
{
    const auto crash = BrowserDoes([](scripted::CScriptedBrowser& browser) { browser.Crash(); });
    const auto newPage = BrowserDoes([](scripted::CScriptedBrowser& browser) { browser.EmitLoadStart("main"); });
    const auto subFrameLoad = BrowserDoes([](scripted::CScriptedBrowser& browser) {
        browser.AddFrame("ad", "https://ads.test/");
        browser.EmitLoadStart("ad");
    });
    const std::vector<SPumpCase> vecCases = {
        {"a lone reply runs as itself", {PageCall("echo", "a")}, {{0}}},
        {"replies only", {PageCall("echo", "a"), PageCall("echo", "b"), PageCall("echo", "c")}, {{0, 1, 2}}},
        {"a script between replies",
         {PageCall("echo", "a"), PageCall("echo", "b"), PageCall("run", "x();"), PageCall("echo", "c")},
         {{0, 1}, {2}, {3, 4}}},
        {"an event between replies", {PageCall("echo", "a"), PageCall("event", "tick"), PageCall("echo", "b")}, {{0}, {1}, {2, 3}}},
        {"scripts back to back", {PageCall("run", "x();"), PageCall("run", "y();")}, {{0}, {1}, {2}, {3}}},
        {"a load between replies", {PageCall("echo", "a"), PageCall("load", "https://page.test/2"), PageCall("echo", "b")},
         {{0}, {1}, {2, 3}}},
        {"the program closes the browser", {PageCall("echo", "a"), PageCall("echo", "b"), PageCall("close"), PageCall("echo", "c")},
         {{0, 1}, {2}, {3}}},
        {"the browser closes by itself", {PageCall("echo", "a"), PageCall("echo", "b"), crash, PageCall("echo", "c")}, {}},
        {"a new page in the main frame", {PageCall("echo", "a"), newPage, PageCall("echo", "b"), PageCall("echo", "c")},
         {{1, 2}}},
        {"a new page in the main frame during a call",
         {PageCall("echo", "a"), PageCall("echo", "b"), PageCall("newPage"), PageCall("echo", "c")}, {{2, 3}}},
        {"a script during the second call", {PageCall("echo", "a"), PageCall("run", "x();"), PageCall("echo", "b")},
         {{0}, {1}, {2, 3}}},
        {"texts that need escapes", {PageCall("echo", "\"</\\\n"), PageCall("echo", "caf\xc3\xa9 \xf0\x9f\x82\xa1")},
         {{0, 1}}},
        {"a sub-frame's load", {PageCall("echo", "a"), subFrameLoad, PageCall("echo", "b")}, {{0, 1}}},
    };
    for (const SPumpCase& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        const std::vector<scripted::SHostCall> vecPlain = CPumpWorld().Pump(c.vecSteps, false);
        std::vector<std::string> vecExpected;
        for (const std::vector<size_t>& vecGroup : c.vecHeld) {
            ASSERT_LT(vecGroup.back(), vecPlain.size()) << "the plain path sent fewer calls than the case names";
            if (vecGroup.size() == 1) {
                vecExpected.push_back(DescribeCall(vecPlain[vecGroup[0]]));
                continue;
            }
            std::vector<std::string> vecReplies;
            for (size_t n : vecGroup) {
                ASSERT_EQ(vecPlain[n].strText.rfind("engine._trigger(\"_Result\",", 0), 0u) << "only replies join";
                vecReplies.push_back(vecPlain[n].strText);
            }
            scripted::SHostCall joined = vecPlain[vecGroup[0]];
            joined.strText = CKetraCEFBrowserClientImpl::JoinReplies(vecReplies);
            vecExpected.push_back(DescribeCall(joined));
        }
        std::vector<std::string> vecHeld;
        for (const scripted::SHostCall& call : CPumpWorld().Pump(c.vecSteps, true))
            vecHeld.push_back(DescribeCall(call));
        EXPECT_EQ(vecHeld, vecExpected);
    }
}

TEST(HeldRepliesTest, AHandlerThatThrowsLeavesTheRepliesHeldBeforeItAsTheyWere)
{
    CPumpWorld world;
    const std::vector<SPumpStep> vecThrowing = {PageCall("echo", "a"), PageCall("echo", "b"), PageCall("throw")};
    EXPECT_THROW(world.Pump(vecThrowing, true), std::runtime_error);
    const std::vector<scripted::SHostCall> vecHeld = world.RunHeld();
    ASSERT_EQ(vecHeld.size(), 1u);
    EXPECT_EQ(vecHeld[0].strText,
              CKetraCEFBrowserClientImpl::JoinReplies(
                  {R"(engine._trigger("_Result",1,"echo:a");)", R"(engine._trigger("_Result",2,"echo:b");)"}));
    const std::vector<scripted::SHostCall> vecCalls = world.Pump({PageCall("echo", "c"), PageCall("echo", "d")}, true);
    ASSERT_EQ(vecCalls.size(), 1u);
    EXPECT_EQ(vecCalls[0].strText,
              CKetraCEFBrowserClientImpl::JoinReplies(
                  {R"(engine._trigger("_Result",1,"echo:c");)", R"(engine._trigger("_Result",2,"echo:d");)"}));
}

// A handler whose end is seen.
class CWatchedHandler : public ICallbackHandler {
public:
    explicit CWatchedHandler(bool& bGone) : m_bGone(bGone) {}
    ~CWatchedHandler() override { m_bGone = true; }
    void Invoke(CKetraCEFResponseBuilder*) override {}
    void* GetTarget() const override { return nullptr; }

private:
    bool& m_bGone;
};

TEST(HeldRepliesTest, AHandlerThatThrowsEndsItsDispatchSoAClosedBrowsersHandlersGoAtTheClose)
{
    for (const bool bHeld : {false, true}) {
        SCOPED_TRACE(bHeld ? "held" : "plain");
        CPumpWorld world;
        bool bGone = false;
        world.Client().BindCall("watched", new CWatchedHandler(bGone));
        EXPECT_THROW(world.Pump({PageCall("throw")}, bHeld), std::runtime_error);
        world.Client().RunHeldReplies();
        world.Pump({PageCall("close")}, bHeld);
        EXPECT_TRUE(bGone);
    }
}

TEST(HeldRepliesTest, RepliesRunAtOnceAgainOnceTheHeldOnesRan)
{
    CPumpWorld world;
    ASSERT_EQ(world.Pump({PageCall("echo", "a"), PageCall("echo", "b")}, true).size(), 1u);
    const std::vector<scripted::SHostCall> vecCalls = world.Pump({PageCall("echo", "c"), PageCall("echo", "d")}, false);
    ASSERT_EQ(vecCalls.size(), 2u);
    EXPECT_EQ(vecCalls[0].strText, R"(engine._trigger("_Result",1,"echo:c");)");
    EXPECT_EQ(vecCalls[1].strText, R"(engine._trigger("_Result",2,"echo:d");)");
}

} // namespace
} // namespace KetraGaming::CEFBrowser
