// Page calls end to end on the scripted backend: the page's engine object in a render process, the message to the
// browser client, the bound handler and the reply script in the main frame; bindings, sub-frames, malformed
// messages and a handler that closes its own browser.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/CRecordingBrowserListener.h"
#include "webengine/bindings/CCallbackHandler.h"
#include "webengine/platform/CKetraCEFBrowserClientImpl.h"
#include "webengine/platform/CKetraCEFEngineRendererApp.h"

namespace KetraGaming::CEFBrowser {
namespace {

using test::CRecordingBrowserListener;

// The program object whose member functions pages call; counts the handlers destroyed.
struct SProgram {
    std::vector<std::string> vecCalls;
    IKetraCEFBrowserClient* pClient = nullptr;
    std::string Echo(const std::string& str)
    {
        vecCalls.push_back("Echo " + str);
        return "echo:" + str;
    }
    void Sum(int a, int b) { vecCalls.push_back("Sum " + std::to_string(a + b)); }
    void Close()
    {
        vecCalls.push_back("Close");
        pClient->Destroy();
    }
};

int g_nHandlersDestroyed = 0;

template <typename TFn>
class CCountedHandler : public CCallbackHandler<TFn> {
public:
    using CCallbackHandler<TFn>::CCallbackHandler;
    ~CCountedHandler() override { ++g_nHandlersDestroyed; }
};

template <typename TFn>
ICallbackHandler* Handler(SProgram& program, TFn pfn)
{
    return new CCountedHandler<TFn>(&program, pfn);
}

class PageCallTest : public ::testing::Test {
protected:
    CRecordingBrowserListener listener;
    SProgram program;
    scripted::CBackend backend;
    CefRefPtr<CKetraCEFBrowserClientImpl> spClient = new CKetraCEFBrowserClientImpl(&listener, 640, 480);
    CefRefPtr<scripted::CScriptedBrowser> spBrowser;
    scripted::CRenderProcess renderer{new CEFEngine::CKetraCEFEngineRendererApp()};

    void SetUp() override
    {
        g_nHandlersDestroyed = 0;
        program.pClient = spClient.get();
        spBrowser = backend.CreateBrowser(spClient, "https://page.test/");
        spBrowser->AddFrame("ad", "https://ads.test/frame");
        spClient->BindCall("echo", Handler(program, &SProgram::Echo));
        spClient->BindCall("sum", Handler(program, &SProgram::Sum));
        listener.vecEvents.clear();
        backend.ClearCalls();
    }
    // engine.SendMessage(args...) in the frame, then the engine's pump.
    void PageSends(const std::string& strFrame, const CefV8ValueList& args)
    {
        renderer.CallPageFunction(*spBrowser->Frame(strFrame), "SendMessage", args);
        backend.Pump();
    }
    std::vector<std::string> Scripts()
    {
        std::vector<std::string> vecScripts;
        for (const auto& call : backend.CallsOf("ExecuteJavaScript")) {
            EXPECT_EQ(call.strFrame, "main") << "replies run in the main frame";
            EXPECT_FALSE(call.bAfterClose) << "no script on a closing browser";
            vecScripts.push_back(call.strText);
        }
        backend.ClearCalls();
        return vecScripts;
    }
};

CefRefPtr<CefV8Value> Str(const char* psz)
{
    return CefV8Value::CreateString(psz);
}

CefRefPtr<CefV8Value> Num(double d)
{
    return CefV8Value::CreateDouble(d);
}

TEST_F(PageCallTest, ABoundCallFromTheMainFrameIsAnsweredWithItsRequestId)
{
    PageSends("main", {Str("echo"), Num(7), Str("hi \"you\"")});
    PageSends("main", {Str("sum"), Num(8), Num(2), Num(3)});
    PageSends("main", {Str("sum"), Num(9)});
    EXPECT_EQ(program.vecCalls, (std::vector<std::string>{"Echo hi \"you\"", "Sum 5", "Sum 0"}));
    EXPECT_EQ(Scripts(), (std::vector<std::string>{R"(engine._trigger("_Result",7,"echo:hi \"you\"");)",
                                                   R"(engine._trigger("_Result",8);)",
                                                   R"(engine._trigger("_Result",9);)"}));
}

TEST_F(PageCallTest, ARequestIdThatIsNoIntegerIsAnsweredAsZero)
{
    PageSends("main", {Str("echo"), Str("seven"), Str("x")});
    PageSends("main", {Str("echo"), Num(2.5), Str("y")});
    EXPECT_EQ(Scripts(), (std::vector<std::string>{R"(engine._trigger("_Result",0,"echo:x");)",
                                                   R"(engine._trigger("_Result",0,"echo:y");)"}));
}

struct SMalformedCase {
    std::string strName;
    std::function<void(CefListValue&)> fnArgs;
    CefProcessId eSource;
    bool bHandled;
};

TEST_F(PageCallTest, MalformedOrUnboundCallsGetNoAnswerAndReachNoHandler)
{
    const auto sizeOf = [](size_t n) { return [n](CefListValue& l) { l.SetSize(n); }; };
    const std::vector<SMalformedCase> vecCases = {
        {"__sendMessage", sizeOf(0), PID_RENDERER, true},
        {"__sendMessage", sizeOf(3), PID_RENDERER, true},
        {"__sendMessage", [](CefListValue& l) { l.SetInt(2, 5); }, PID_RENDERER, true},
        {"__sendMessage", [](CefListValue& l) { l.SetNull(2); }, PID_RENDERER, true},
        {"__sendMessage", [](CefListValue& l) { l.SetString(2, "Echo"); }, PID_RENDERER, true},
        {"__sendMessage", [](CefListValue& l) { l.SetString(2, "unbound"); }, PID_RENDERER, true},
        {"__sendMessage", [](CefListValue&) {}, PID_BROWSER, false},
        {"__other", [](CefListValue&) {}, PID_RENDERER, false},
        {"", [](CefListValue&) {}, PID_RENDERER, false},
    };
    for (const SMalformedCase& c : vecCases) {
        CefRefPtr<CefProcessMessage> spMessage = CefProcessMessage::Create(c.strName);
        CefRefPtr<CefListValue> spList = spMessage->GetArgumentList();
        spList->SetString(0, "main");
        spList->SetInt(1, 0);
        spList->SetString(2, "echo");
        spList->SetInt(3, 1);
        spList->SetString(4, "x");
        c.fnArgs(*spList);
        EXPECT_EQ(spBrowser->DeliverFromRenderer("main", spMessage, c.eSource), c.bHandled) << c.strName;
    }
    EXPECT_TRUE(program.vecCalls.empty());
    EXPECT_TRUE(Scripts().empty());
}

TEST_F(PageCallTest, ACallMadeBeforeItsNameWasBoundIsNeverAnswered)
{
    renderer.CallPageFunction(*spBrowser->Frame("main"), "SendMessage", {Str("late"), Num(1)});
    backend.Pump();
    spClient->BindCall("late", Handler(program, &SProgram::Echo));
    backend.Pump();
    EXPECT_TRUE(Scripts().empty());
    EXPECT_TRUE(program.vecCalls.empty());
    PageSends("main", {Str("late"), Num(2), Str("now")});
    EXPECT_EQ(Scripts(), std::vector<std::string>{R"(engine._trigger("_Result",2,"echo:now");)"});
}

TEST_F(PageCallTest, BindingANameTwiceKeepsTheFirstHandler)
{
    SProgram other;
    spClient->BindCall("echo", Handler(other, &SProgram::Echo));
    EXPECT_EQ(g_nHandlersDestroyed, 1) << "the second handler is destroyed at once";
    spClient->BindCall(nullptr, Handler(other, &SProgram::Echo));
    EXPECT_EQ(g_nHandlersDestroyed, 2);
    PageSends("main", {Str("echo"), Num(1), Str("a")});
    EXPECT_EQ(program.vecCalls, std::vector<std::string>{"Echo a"});
    EXPECT_TRUE(other.vecCalls.empty());
}

TEST_F(PageCallTest, SubFramesAnnounceThemselvesButCannotCallBoundFunctions)
{
    renderer.CallPageFunction(*spBrowser->Frame("ad"), "BindingsReady", {});
    renderer.CallPageFunction(*spBrowser->Frame("main"), "BindingsReady", {});
    backend.Pump();
    EXPECT_EQ(listener.vecEvents, (std::vector<std::string>{"ReadyForBindings ad https://ads.test/frame sub",
                                                            "ReadyForBindings main https://page.test/ main"}));
    PageSends("ad", {Str("echo"), Num(1), Str("steal")});
    PageSends("ad", {Str("echo"), Num(2), Str("again")});
    EXPECT_TRUE(program.vecCalls.empty());
    EXPECT_TRUE(Scripts().empty());
    PageSends("main", {Str("echo"), Num(3), Str("ok")});
    EXPECT_EQ(program.vecCalls, std::vector<std::string>{"Echo ok"});
}

TEST_F(PageCallTest, BindingsReadyOfAFrameThatIsGoneIsIgnored)
{
    renderer.CallPageFunction(*spBrowser->Frame("ad"), "BindingsReady", {});
    spBrowser->RemoveFrame("ad");
    backend.Pump();
    EXPECT_TRUE(listener.vecEvents.empty());
    CefRefPtr<CefProcessMessage> spMessage = CefProcessMessage::Create("__bindingsReady");
    spMessage->GetArgumentList()->SetInt(0, 5);
    EXPECT_TRUE(spBrowser->DeliverFromRenderer("main", spMessage)) << "handled, though nothing was called";
    EXPECT_TRUE(listener.vecEvents.empty());
}

TEST_F(PageCallTest, ACallFindsTheHandlerWhoseNameHasTheSameTextAndRepliesInPlainAscii)
{
    // Names outside ASCII (two-byte, three-byte and one beyond the basic plane), bound beside the fixture's; each
    // page name must reach exactly the handler whose UTF-8 text equals the page's, as a byte compare would find.
    const std::vector<std::string> vecBound = {"\xC3\xA9" "cho", "call\xE2\x80\xA8", "\xF0\x9F\x83\x8F" "deal"};
    std::vector<SProgram> vecPrograms(vecBound.size());
    for (size_t i = 0; i < vecBound.size(); ++i)
        spClient->BindCall(vecBound[i].c_str(), Handler(vecPrograms[i], &SProgram::Echo));
    const std::vector<std::string> vecPage = {
        "\xC3\xA9" "cho", "e\xCC\x81" "cho", "\xC3\x89" "cho", "\xC3\xA9" "ch", "\xC3\xA9" "cho ", "call\xE2\x80\xA8",
        "call\xE2\x80\xA9", "call", "\xF0\x9F\x83\x8F" "deal", "\xF0\x9F\x83\x8E" "deal", "deal",
        "\xEF\xBF\xBD" "deal", "ecko", "ohce", "ech", "echo!", "sun", "mus", "summ", "ECHO"};
    int nRequest = 100;
    for (const std::string& strPage : vecPage) {
        ++nRequest;
        PageSends("main", {Str(strPage.c_str()), Num(nRequest), Str("\xC3\xA9\xF0\x9F\x83\x8F<")});
        // The plain path: the name as the page's text converted to UTF-8, compared byte for byte.
        const std::string strPlain = CefString(strPage).ToString();
        size_t nMatches = 0;
        for (size_t i = 0; i < vecBound.size(); ++i) {
            const bool bSame = strPlain == vecBound[i];
            nMatches += bSame ? 1 : 0;
            EXPECT_EQ(vecPrograms[i].vecCalls.size(), bSame ? 1u : 0u) << vecBound[i] << " called as " << strPage;
            vecPrograms[i].vecCalls.clear();
        }
        const std::vector<std::string> vecReplies = Scripts();
        if (nMatches == 0) {
            EXPECT_TRUE(vecReplies.empty()) << strPage;
            continue;
        }
        const std::string strReply = "engine._trigger(\"_Result\"," + std::to_string(nRequest) +
                                     ",\"echo:\\u00e9\\ud83c\\udccf\\u003c\");";
        EXPECT_EQ(vecReplies, std::vector<std::string>{strReply}) << strPage;
    }
    EXPECT_TRUE(program.vecCalls.empty()) << "the fixture's names are never reached";
}

struct SLentCase {
    std::string strName;
    std::string strFrame;
    std::vector<std::string> vecTexts; // the page's call: function name, then texts (the request id is added)
    CefProcessId eSource;
};

TEST_F(PageCallTest, AMessageLentForTheCallIsHandledAsTheSameMessageHandedOverByReference)
{
    CefRefPtr<scripted::CScriptedBrowser> spOther = backend.CreateBrowser(spClient, "https://other.test/");
    const std::vector<SLentCase> vecCases = {
        {"__sendMessage", "main", {"echo", "hi"}, PID_RENDERER},
        {"__sendMessage", "main", {"sum"}, PID_RENDERER},
        {"__sendMessage", "main", {"unbound", "x"}, PID_RENDERER},
        {"__sendMessage", "main", {"echo"}, PID_BROWSER},
        {"__sendMessage", "ad", {"echo", "steal"}, PID_RENDERER},
        {"__bindingsReady", "main", {}, PID_RENDERER},
        {"__bindingsReady", "ad", {}, PID_RENDERER},
        {"__other", "main", {"echo", "x"}, PID_RENDERER},
        {"__sendMessage", "other", {"echo", "foreign"}, PID_RENDERER},
    };
    int nRequest = 0;
    for (const SLentCase& c : vecCases) {
        const bool bOther = c.strFrame == "other";
        scripted::CScriptedBrowser& browser = bOther ? *spOther : *spBrowser;
        CefRefPtr<scripted::CScriptedFrame> spFrame = browser.Frame(bOther ? "main" : c.strFrame);
        CefRefPtr<CefProcessMessage> spMessage = CefProcessMessage::Create(c.strName);
        CefRefPtr<CefListValue> spList = spMessage->GetArgumentList();
        spList->SetString(0, spFrame->GetIdentifier());
        if (!c.vecTexts.empty()) {
            spList->SetInt(1, 0);
            spList->SetString(2, c.vecTexts[0]);
            spList->SetInt(3, ++nRequest);
            for (size_t i = 1; i < c.vecTexts.size(); ++i)
                spList->SetString(3 + i, c.vecTexts[i]);
        }
        struct SOutcome {
            bool bHandled;
            std::vector<std::string> vecCalls, vecScripts, vecEvents;
            bool operator==(const SOutcome&) const = default;
        };
        const auto outcome = [&](bool bHandled) {
            SOutcome result{bHandled, program.vecCalls, Scripts(), listener.vecEvents};
            program.vecCalls.clear();
            listener.vecEvents.clear();
            return result;
        };
        const SOutcome byReference =
            outcome(spClient->OnProcessMessageReceived(&browser, spFrame, c.eSource, spMessage));
        const SOutcome lent = outcome(spClient->OnProcessMessageReceived(static_cast<CefBrowser&>(browser),
                                                                          *spFrame, c.eSource, *spMessage));
        EXPECT_TRUE(lent == byReference) << c.strName << " from " << c.strFrame << " calling "
                                         << (c.vecTexts.empty() ? "" : c.vecTexts[0]);
        EXPECT_EQ(lent.bHandled, c.eSource == PID_RENDERER && !bOther && c.strName != "__other") << c.strName;
    }
}

TEST_F(PageCallTest, AHandlerThatClosesItsOwnBrowserOutlivesItsDispatch)
{
    spClient->BindCall("close", Handler(program, &SProgram::Close));
    PageSends("main", {Str("close"), Num(4)});
    EXPECT_EQ(program.vecCalls, std::vector<std::string>{"Close"});
    EXPECT_EQ(g_nHandlersDestroyed, 3) << "every handler is gone once the dispatch returned";
    EXPECT_TRUE(spClient->HasDestroyedBrowser());
    EXPECT_TRUE(Scripts().empty()) << "no reply to a closed browser";
    EXPECT_TRUE(listener.vecEvents.empty()) << "closed through Destroy: no destroyed report";
    PageSends("main", {Str("echo"), Num(5), Str("late")});
    EXPECT_EQ(program.vecCalls, std::vector<std::string>{"Close"});
}

TEST_F(PageCallTest, ClosingDestroysTheBindings)
{
    spBrowser->Crash();
    EXPECT_EQ(g_nHandlersDestroyed, 2);
    EXPECT_EQ(listener.vecEvents, std::vector<std::string>{"Destroyed"});
}

} // namespace
} // namespace KetraGaming::CEFBrowser
