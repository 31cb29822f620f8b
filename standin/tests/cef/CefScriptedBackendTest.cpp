// The scripted backend: process messages wait for the pump, closes, recorded host calls, render processes and the
// page functions an extension's text declares.

#include <gtest/gtest.h>

#include <standin/cef.h>

namespace standin::cef::scripted {
namespace {

// A client that writes down what reaches it.
class CLogClient : public CefClient, public CefLifeSpanHandler {
public:
    // All callbacks append to one list, so the order between different kinds of callback can be
    // checked too.
    std::vector<std::string> vecLog;
    // The client serves as its own life span handler, which puts creation, close and message
    // entries in the same log.
    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
    void OnAfterCreated(CefRefPtr<CefBrowser> spBrowser) override
    {
        vecLog.push_back("created " + std::to_string(spBrowser->GetIdentifier()));
    }
    bool DoClose(CefRefPtr<CefBrowser>) override
    {
        vecLog.push_back("doclose");
        // False lets the close go ahead, so OnBeforeClose is expected to follow.
        return false;
    }
    void OnBeforeClose(CefRefPtr<CefBrowser>) override { vecLog.push_back("beforeclose"); }
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> spFrame, CefProcessId,
                                  CefRefPtr<CefProcessMessage> spMessage) override
    {
        // The entry names the frame by its identifier, which shows that a message keeps its sender
        // across the queue.
        vecLog.push_back(spMessage->GetName().ToString() + " from " + spFrame->GetIdentifier().ToString());
        return true;
    }
    STANDIN_CEF_REFCOUNTING(CLogClient)
};

// The native end of the extension's functions. Each call is noted as name/argument count and
// echoed to the browser process as a message of the same name, so a test can follow one call on
// both sides.
class CEchoHandler : public CefV8Handler {
public:
    std::vector<std::string> vecCalls;
    bool Execute(const CefString& strName, CefRefPtr<CefV8Value>, const CefV8ValueList& args,
                 CefRefPtr<CefV8Value>&, CefString&) override
    {
        vecCalls.push_back(strName.ToString() + "/" + std::to_string(args.size()));
        // The current context belongs to the page that made the call, and its frame becomes the
        // message's sender. It exists only during a native call, so Execute cannot be run directly
        // without one.
        CefRefPtr<CefV8Context> spContext = CefV8Context::GetCurrentContext();
        CefRefPtr<CefProcessMessage> spMessage = CefProcessMessage::Create(strName);
        spContext->GetFrame()->SendProcessMessage(PID_BROWSER, spMessage);
        // True marks the call as handled, which the caller sees as bHandled; the return value is
        // left unset.
        return true;
    }
    STANDIN_CEF_REFCOUNTING(CEchoHandler)
};

class CExtensionApp : public CefApp, public CefRenderProcessHandler {
public:
    // Held as a member so that a test can read vecCalls after the render process has used the
    // handler.
    CefRefPtr<CEchoHandler> spHandler = new CEchoHandler();
    CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }
    void OnWebKitInitialized() override
    {
        // The two functions differ in how they call their native part. Pass forwards everything
        // through apply, so two arguments arrive as "__pass/2"; Bare calls with none, so the same
        // two arguments give "__bare/0".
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
    // Constructing the render process runs OnWebKitInitialized, so the extension is already
    // registered on the next line.
    CRenderProcess renderer(spApp);
    ASSERT_EQ(renderer.Extensions().size(), 1u);
    EXPECT_FALSE(CefRegisterExtension("late", "", spApp->spHandler)) << "only while a render process starts";

    const CefV8ValueList args = {CefV8Value::CreateInt(1), CefV8Value::CreateInt(2)};
    EXPECT_TRUE(renderer.CallPageFunction(*spBrowser->Frame("sub"), "Pass", args).bHandled);
    EXPECT_TRUE(renderer.CallPageFunction(*spBrowser->Frame("main"), "Bare", args).bHandled);
    // An unknown name reports not found and leaves no trace in either log checked below.
    EXPECT_FALSE(renderer.CallPageFunction(*spBrowser->Frame("main"), "Missing", args).bFound);
    // Native handlers run inside CallPageFunction itself; only their messages to the browser wait.
    EXPECT_EQ(spApp->spHandler->vecCalls, (std::vector<std::string>{"__pass/2", "__bare/0"}));
    // The creation entry is there without a pump because CreateBrowser reports it directly.
    EXPECT_EQ(spClient->vecLog, std::vector<std::string>{"created 1"}) << "nothing before the pump";
    backend.Pump();
    EXPECT_EQ(spClient->vecLog,
              (std::vector<std::string>{"created 1", "__pass from sub", "__bare from main"}));
    EXPECT_FALSE(CefV8Context::GetCurrentContext()) << "no context outside a native call";
}

// A client that notes the frame each process message arrived with: its id, whether it is the browser's frame
// of that id or another object, and whether it was still valid.
class CFrameClient : public CefClient {
public:
    std::vector<std::string> vecLog;
    // Not an owning pointer. It can be set only after CreateBrowser, which needs the client first;
    // until then every frame would be logged as "other".
    CScriptedBrowser* pBrowser = nullptr;
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> spFrame, CefProcessId,
                                  CefRefPtr<CefProcessMessage> spMessage) override
    {
        const std::string strId = spFrame->GetIdentifier().ToString();
        // Compares object addresses, not ids, so a second frame object carrying the same id would
        // be noticed.
        const bool bNamed = pBrowser && pBrowser->Frame(strId).get() == spFrame.get();
        // An entry reads "m1 main" for the browser's own valid frame; "other" and "gone" are added
        // when the object differs or is no longer valid.
        vecLog.push_back(spMessage->GetName().ToString() + " " + strId + (bNamed ? "" : " other") +
                         (spFrame->IsValid() ? "" : " gone"));
        return true;
    }
    STANDIN_CEF_REFCOUNTING(CFrameClient)
};

TEST(CefScriptedBackend, AQueuedMessageArrivesWithTheFrameADeliveryByItsIdFinds)
{
    // Each row sets frames up, has the listed frames send through the queue, changes the frames while the messages
    // wait, then pumps; the same messages delivered at once by frame id after the same changes must reach the
    // client alike (frame object, its validity, order).
    const struct {
        const char* pszName;
        std::vector<std::string> vecAdd;
        // Ids in sending order; an id may repeat, and the messages are named m0, m1 and so on by
        // position.
        std::vector<std::string> vecSenders;
        std::vector<std::string> vecRemoveWhileQueued;
        bool bCloseWhileQueued;
        bool bDropClientWhileQueued;
    } rows[] = {
        {"main only", {}, {"main", "main"}, {}, false, false},
        {"sub-frames", {"a", "b"}, {"b", "main", "a", "b"}, {}, false, false},
        {"a sub-frame removed while its message waits", {"a"}, {"a", "main"}, {"a"}, false, false},
        {"an id added twice", {"a", "a"}, {"a", "main"}, {}, false, false},
        {"the browser closed while messages wait", {"a"}, {"main", "a"}, {}, true, false},
        {"the client let go while messages wait", {}, {"main"}, {}, false, true},
    };
    for (const auto& row : rows) {
        // Index 0 holds the queued run and index 1 the direct one.
        std::vector<std::string> vecLogs[2];
        // Each run gets its own backend, client and browser, so nothing carries over and the logs
        // can be compared word for word.
        for (const bool bQueued : {true, false}) {
            CBackend backend;
            CefRefPtr<CFrameClient> spClient = new CFrameClient();
            CefRefPtr<CScriptedBrowser> spBrowser = backend.CreateBrowser(spClient, "https://a.test/");
            spClient->pBrowser = spBrowser.get();
            for (const std::string& strId : row.vecAdd)
                spBrowser->AddFrame(strId, "https://b.test/");
            // Both runs create the messages here. The direct run only keeps them, so that its
            // deliveries happen after the same changes the queued messages waited through.
            std::vector<std::pair<std::string, CefRefPtr<CefProcessMessage>>> vecMessages;
            for (const std::string& strId : row.vecSenders) {
                vecMessages.emplace_back(strId, CefProcessMessage::Create("m" + std::to_string(vecMessages.size())));
                if (bQueued)
                    spBrowser->Frame(strId)->SendProcessMessage(PID_BROWSER, vecMessages.back().second);
            }
            // These changes must stay between sending and delivery; moved before the sends, they
            // would no longer test a waiting message.
            for (const std::string& strId : row.vecRemoveWhileQueued)
                spBrowser->RemoveFrame(strId);
            if (row.bCloseWhileQueued)
                spBrowser->GetHost()->CloseBrowser(true);
            // Only the browser's hold on the client ends; spClient keeps the object alive so its
            // log can still be read.
            if (row.bDropClientWhileQueued)
                spBrowser->ReleaseClient();
            if (bQueued)
                backend.Pump();
            else
                for (const auto& message : vecMessages)
                    spBrowser->DeliverFromRenderer(message.first, message.second);
            vecLogs[bQueued ? 0 : 1] = spClient->vecLog;
        }
        EXPECT_EQ(vecLogs[0], vecLogs[1]) << row.pszName;
        // Equal logs could still be wrong in the same way, so the queued one is also checked for
        // foreign frame objects.
        for (const std::string& strLine : vecLogs[0])
            EXPECT_EQ(strLine.find("other"), std::string::npos) << row.pszName << ": " << strLine;
        // Removing a frame or closing the browser loses no message: the closed row still logs both
        // of its senders. Only a released client brings the count to zero.
        EXPECT_EQ(vecLogs[0].size(), row.bDropClientWhileQueued ? 0u : row.vecSenders.size()) << row.pszName;
    }
}

// Both ways of closing must give the same callbacks in the same order; they differ only in whether
// IsClosed is already true before the pump.
TEST(CefScriptedBackend, AForcedCloseIsImmediateAndOtherClosesWaitForThePump)
{
    CBackend backend;
    for (const bool bForce : {true, false}) {
        CefRefPtr<CLogClient> spClient = new CLogClient();
        CefRefPtr<CScriptedBrowser> spBrowser = backend.CreateBrowser(spClient, "https://a.test/");
        spBrowser->GetHost()->CloseBrowser(bForce);
        // The repeated request must add nothing: the log is expected to hold one doclose and one
        // beforeclose after the creation entry.
        spBrowser->GetHost()->CloseBrowser(bForce);
        EXPECT_EQ(spBrowser->IsClosed(), bForce);
        backend.Pump();
        EXPECT_TRUE(spBrowser->IsClosed());
        EXPECT_FALSE(spBrowser->GetFrameByIdentifier("main")) << "a closed browser's frames are gone";
        ASSERT_EQ(spClient->vecLog.size(), 3u);
        EXPECT_EQ(spClient->vecLog[1], "doclose");
        EXPECT_EQ(spClient->vecLog[2], "beforeclose");
        // The main frame can still be fetched from a closed browser, although looking it up by id
        // finds nothing. A script sent to it is recorded and flagged as late.
        spBrowser->GetMainFrame()->ExecuteJavaScript("late();", "", 0);
        EXPECT_TRUE(backend.CallsOf("ExecuteJavaScript").back().bAfterClose);
        // The backend serves both rounds, so the recorded calls are cleared to keep the second
        // round from finding the first one's script.
        backend.ClearCalls();
    }
    ASSERT_TRUE(CefCookieManager::GetGlobalManager(nullptr));
    // The flush is recorded by the backend even though no completion callback is given.
    CefCookieManager::GetGlobalManager(nullptr)->FlushStore(nullptr);
    EXPECT_EQ(backend.CallsOf("FlushStore").size(), 1u);
}

// No CBackend exists in this test, and the one from the test before ended with its scope, so the
// global manager has nothing to belong to.
TEST(CefScriptedBackend, NoCookieManagerWithoutABackend)
{
    EXPECT_FALSE(CefCookieManager::GetGlobalManager(nullptr));
}

} // namespace
} // namespace standin::cef::scripted
