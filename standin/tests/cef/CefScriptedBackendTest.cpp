// The scripted backend: process messages wait for the pump, closes, recorded host calls, render processes and the
// page functions an extension's text declares.

#include <gtest/gtest.h>

#include <standin/cef.h>

namespace standin::cef::scripted {
namespace {

// A client that writes down what reaches it.
class CLogClient : public CefClient, public CefLifeSpanHandler {
public:
    std::vector<std::string> vecLog;
    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
    void OnAfterCreated(CefRefPtr<CefBrowser> spBrowser) override
    {
        vecLog.push_back("created " + std::to_string(spBrowser->GetIdentifier()));
    }
    bool DoClose(CefRefPtr<CefBrowser>) override
    {
        vecLog.push_back("doclose");
        return false;
    }
    void OnBeforeClose(CefRefPtr<CefBrowser>) override { vecLog.push_back("beforeclose"); }
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> spFrame, CefProcessId,
                                  CefRefPtr<CefProcessMessage> spMessage) override
    {
        vecLog.push_back(spMessage->GetName().ToString() + " from " + spFrame->GetIdentifier().ToString());
        return true;
    }
    STANDIN_CEF_REFCOUNTING(CLogClient)
};

class CEchoHandler : public CefV8Handler {
public:
    std::vector<std::string> vecCalls;
    bool Execute(const CefString& strName, CefRefPtr<CefV8Value>, const CefV8ValueList& args,
                 CefRefPtr<CefV8Value>&, CefString&) override
    {
        vecCalls.push_back(strName.ToString() + "/" + std::to_string(args.size()));
        CefRefPtr<CefV8Context> spContext = CefV8Context::GetCurrentContext();
        CefRefPtr<CefProcessMessage> spMessage = CefProcessMessage::Create(strName);
        spContext->GetFrame()->SendProcessMessage(PID_BROWSER, spMessage);
        return true;
    }
    STANDIN_CEF_REFCOUNTING(CEchoHandler)
};

class CExtensionApp : public CefApp, public CefRenderProcessHandler {
public:
    CefRefPtr<CEchoHandler> spHandler = new CEchoHandler();
    CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }
    void OnWebKitInitialized() override
    {
        CefRegisterExtension("v8/test",
                             "var engine = {};engine.Pass = function() {\tnative function __pass();\treturn "
                             "__pass.apply(this, arguments);};engine.Bare = function() {\tnative function "
                             "__bare();\treturn __bare();};",
                             spHandler);
    }
    STANDIN_CEF_REFCOUNTING(CExtensionApp)
};

TEST(CefScriptedBackend, MessagesFromPagesArriveAtThePumpInOrder)
{
    CBackend backend;
    CefRefPtr<CLogClient> spClient = new CLogClient();
    CefRefPtr<CScriptedBrowser> spBrowser = backend.CreateBrowser(spClient, "https://a.test/");
    spBrowser->AddFrame("sub", "https://b.test/");
    CefRefPtr<CExtensionApp> spApp = new CExtensionApp();
    CRenderProcess renderer(spApp);
    ASSERT_EQ(renderer.Extensions().size(), 1u);
    EXPECT_FALSE(CefRegisterExtension("late", "", spApp->spHandler)) << "only while a render process starts";

    const CefV8ValueList args = {CefV8Value::CreateInt(1), CefV8Value::CreateInt(2)};
    EXPECT_TRUE(renderer.CallPageFunction(*spBrowser->Frame("sub"), "Pass", args).bHandled);
    EXPECT_TRUE(renderer.CallPageFunction(*spBrowser->Frame("main"), "Bare", args).bHandled);
    EXPECT_FALSE(renderer.CallPageFunction(*spBrowser->Frame("main"), "Missing", args).bFound);
    EXPECT_EQ(spApp->spHandler->vecCalls, (std::vector<std::string>{"__pass/2", "__bare/0"}));
    EXPECT_EQ(spClient->vecLog, std::vector<std::string>{"created 1"}) << "nothing before the pump";
    backend.Pump();
    EXPECT_EQ(spClient->vecLog,
              (std::vector<std::string>{"created 1", "__pass from sub", "__bare from main"}));
    EXPECT_FALSE(CefV8Context::GetCurrentContext()) << "no context outside a native call";
}

TEST(CefScriptedBackend, AForcedCloseIsImmediateAndOtherClosesWaitForThePump)
{
    CBackend backend;
    for (const bool bForce : {true, false}) {
        CefRefPtr<CLogClient> spClient = new CLogClient();
        CefRefPtr<CScriptedBrowser> spBrowser = backend.CreateBrowser(spClient, "https://a.test/");
        spBrowser->GetHost()->CloseBrowser(bForce);
        spBrowser->GetHost()->CloseBrowser(bForce);
        EXPECT_EQ(spBrowser->IsClosed(), bForce);
        backend.Pump();
        EXPECT_TRUE(spBrowser->IsClosed());
        EXPECT_FALSE(spBrowser->GetFrameByIdentifier("main")) << "a closed browser's frames are gone";
        ASSERT_EQ(spClient->vecLog.size(), 3u);
        EXPECT_EQ(spClient->vecLog[1], "doclose");
        EXPECT_EQ(spClient->vecLog[2], "beforeclose");
        spBrowser->GetMainFrame()->ExecuteJavaScript("late();", "", 0);
        EXPECT_TRUE(backend.CallsOf("ExecuteJavaScript").back().bAfterClose);
        backend.ClearCalls();
    }
    ASSERT_TRUE(CefCookieManager::GetGlobalManager(nullptr));
    CefCookieManager::GetGlobalManager(nullptr)->FlushStore(nullptr);
    EXPECT_EQ(backend.CallsOf("FlushStore").size(), 1u);
}

TEST(CefScriptedBackend, NoCookieManagerWithoutABackend)
{
    EXPECT_FALSE(CefCookieManager::GetGlobalManager(nullptr));
}

} // namespace
} // namespace standin::cef::scripted
