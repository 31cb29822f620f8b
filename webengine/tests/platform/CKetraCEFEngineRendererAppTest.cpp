// The render process's side of the script bridge: the extension, its native functions and the page-call messages
// they send, the argument conversion and the command line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "webengine/platform/CKetraCEFEngineRendererApp.h"
#include "webengine/platform/CKetraCEFV8Handler.h"
#include "webengine/platform/KetraCEFExtension.h"

namespace KetraGaming::CEFEngine {
namespace {

// A client that keeps every process message it is given.
class CMessageSink : public CefClient {
public:
    // The frame is kept as its identifier text, so a test can compare it directly with the name of
    // the frame it called from.
    struct SReceived {
        std::string strFrame;
        CefProcessId eSource;
        CefRefPtr<CefProcessMessage> spMessage;
    };
    std::vector<SReceived> vecReceived;
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> spFrame, CefProcessId eSource,
                                  CefRefPtr<CefProcessMessage> spMessage) override
    {
        vecReceived.push_back({spFrame->GetIdentifier().ToString(), eSource, spMessage});
        // True tells the caller that the message was handled here.
        return true;
    }
    STANDIN_CEF_REFCOUNTING(CMessageSink)
};

class RendererAppTest : public ::testing::Test {
protected:
    // The order of these members matters: they are built from top to bottom, and the browser's
    // initializer uses both the backend and the sink.
    scripted::CBackend backend;
    CefRefPtr<CMessageSink> spSink = new CMessageSink();
    CefRefPtr<scripted::CScriptedBrowser> spBrowser = backend.CreateBrowser(spSink, "https://page.test/");
    scripted::CRenderProcess renderer{new CKetraCEFEngineRendererApp()};

    // Runs one native function in the named frame and returns the messages that reached the sink
    // because of it. pResult is for tests that also check whether the call was handled, since a
    // call can be handled without sending anything.
    std::vector<CMessageSink::SReceived> Call(const std::string& strFrame, const std::string& strFunction,
                                              const CefV8ValueList& args,
                                              scripted::CRenderProcess::SCallResult* pResult = nullptr)
    {
        // Messages of an earlier call are dropped first, so a test may use Call several times and
        // count from zero each time.
        spSink->vecReceived.clear();
        const auto result = renderer.CallPageFunction(*spBrowser->Frame(strFrame), strFunction, args);
        EXPECT_TRUE(result.bFound) << strFunction;
        EXPECT_FALSE(result.bReturned) << "page functions return undefined";
        EXPECT_EQ(result.strException, "");
        if (pResult)
            *pResult = result;
        // The sink is read only after the pump has run; reading it before could miss a message
        // still on its way.
        backend.Pump();
        return spSink->vecReceived;
    }
};

TEST_F(RendererAppTest, TheExtensionIsRegisteredOnceWithItsExactText)
{
    // The size and the tab count pin the whitespace as well as the words: any edit of
    // kKetraCEFExtensionCode that changes its length or its tabs must change these numbers too.
    ASSERT_EQ(renderer.Extensions().size(), 1u);
    const auto& extension = renderer.Extensions().front();
    EXPECT_EQ(extension.strName, "v8/KetraCef");
    EXPECT_EQ(extension.strCode.size(), 393u);
    EXPECT_EQ(extension.strCode, kKetraCEFExtensionCode);
    EXPECT_EQ(extension.strCode.find('\n'), std::string::npos);
    EXPECT_EQ(std::count(extension.strCode.begin(), extension.strCode.end(), '\t'), 19);
    // rfind with position 0 can match only at the start, so this is a test for the opening of the
    // text.
    EXPECT_EQ(extension.strCode.rfind("var engine;if (!engine)\tengine = {};", 0), 0u);
}

TEST_F(RendererAppTest, APageCallArrivesWithFrameZeroAndConvertedArguments)
{
    // One argument of each kind that matters, with a whole double (2) beside a fractional one
    // (2.5) to show that they are converted differently.
    CefV8ValueList args = {CefV8Value::CreateString("x"), CefV8Value::CreateInt(1), CefV8Value::CreateBool(true),
                           CefV8Value::CreateDouble(2), CefV8Value::CreateDouble(2.5), CefV8Value::CreateString("s"),
                           CefV8Value::CreateObject(), CefV8Value::CreateArray(0), CefV8Value::CreateNull()};
    scripted::CRenderProcess::SCallResult result;
    const auto vecReceived = Call("main", "SendMessage", args, &result);
    EXPECT_TRUE(result.bHandled);
    ASSERT_EQ(vecReceived.size(), 1u);
    EXPECT_EQ(vecReceived[0].eSource, PID_RENDERER);
    EXPECT_EQ(vecReceived[0].strFrame, "main");
    EXPECT_EQ(vecReceived[0].spMessage->GetName().ToString(), "__sendMessage");
    CefRefPtr<CefListValue> spList = vecReceived[0].spMessage->GetArgumentList();
    // Two leading elements, the frame's identifier and the integer 0, come before the nine
    // arguments: 2 + 9 = 11.
    ASSERT_EQ(spList->GetSize(), 11u);
    EXPECT_EQ(spList->GetString(0).ToString(), "main");
    EXPECT_EQ(spList->GetType(1), VTYPE_INT);
    EXPECT_EQ(spList->GetInt(1), 0);
    // The double 2 arrives as an integer while 2.5 stays a double. The object, the array and the
    // null each arrive as a null element instead of being left out, so the arguments after them
    // would keep their positions.
    const std::vector<cef_value_type_t> vecTypes = {VTYPE_STRING, VTYPE_INT, VTYPE_BOOL, VTYPE_INT, VTYPE_DOUBLE,
                                                    VTYPE_STRING, VTYPE_NULL, VTYPE_NULL, VTYPE_NULL};
    for (size_t i = 0; i < vecTypes.size(); ++i)
        EXPECT_EQ(spList->GetType(i + 2), vecTypes[i]) << "element " << i + 2;
    EXPECT_EQ(spList->GetString(2).ToString(), "x");
    EXPECT_EQ(spList->GetInt(3), 1);
    EXPECT_TRUE(spList->GetBool(4));
    EXPECT_EQ(spList->GetInt(5), 2);
    EXPECT_EQ(spList->GetDouble(6), 2.5);
    EXPECT_EQ(spList->GetString(7).ToString(), "s");
}

struct SConversionCase {
    CefRefPtr<CefV8Value> spValue;
    cef_value_type_t eType;
};

// The boundary cases sit on both sides of the 32-bit range: 2147483647 is the largest value that
// fits, and 2147483648 is one too many and stays a double. Negative zero stays a double because an
// integer cannot hold its sign. Values with no counterpart in a list, and an empty handle, become
// null.
TEST(KetraCEFV8Handler, NumbersBecomeIntsOnlyWhenTheyFitThirtyTwoBits)
{
    const std::vector<SConversionCase> vecCases = {
        {CefV8Value::CreateDouble(2147483647.0), VTYPE_INT},
        {CefV8Value::CreateDouble(-2147483648.0), VTYPE_INT},
        {CefV8Value::CreateDouble(2147483648.0), VTYPE_DOUBLE},
        {CefV8Value::CreateDouble(-0.0), VTYPE_DOUBLE},
        {CefV8Value::CreateDouble(1e300), VTYPE_DOUBLE},
        {CefV8Value::CreateDouble(std::nan("")), VTYPE_DOUBLE},
        {CefV8Value::CreateUndefined(), VTYPE_NULL},
        {CefV8Value::CreateFunction("f"), VTYPE_NULL},
        {CefV8Value::CreateDate(0), VTYPE_NULL},
        {CefV8Value::CreateBool(false), VTYPE_BOOL},
        {CefV8Value::CreateString(""), VTYPE_STRING},
        {nullptr, VTYPE_NULL},
    };
    for (size_t i = 0; i < vecCases.size(); ++i) {
        // A new list for each case, so the type found at index 2 can only come from this
        // conversion.
        CefRefPtr<CefListValue> spList = CefListValue::Create();
        CKetraCEFV8Handler::ConvertArgument(vecCases[i].spValue, *spList, 2);
        EXPECT_EQ(spList->GetType(2), vecCases[i].eType) << "case " << i;
    }
}

TEST_F(RendererAppTest, BindingsReadySendsTheFrameOnlyAndSubFramesNameThemselves)
{
    // A second frame beside the main one shows that the identifier in the message comes from the
    // calling frame and is not fixed to "main".
    spBrowser->AddFrame("ad", "https://ads.test/");
    for (const std::string strFrame : {"main", "ad"}) {
        scripted::CRenderProcess::SCallResult result;
        const auto vecReceived = Call(strFrame, "BindingsReady", {CefV8Value::CreateString("ignored")}, &result);
        EXPECT_TRUE(result.bHandled);
        ASSERT_EQ(vecReceived.size(), 1u);
        EXPECT_EQ(vecReceived[0].spMessage->GetName().ToString(), "__bindingsReady");
        CefRefPtr<CefListValue> spList = vecReceived[0].spMessage->GetArgumentList();
        // The argument "ignored" is not passed on: only the identifier and the 0 are sent, where
        // SendMessage would have made three elements.
        ASSERT_EQ(spList->GetSize(), 2u);
        EXPECT_EQ(spList->GetString(0).ToString(), strFrame);
        EXPECT_EQ(spList->GetInt(1), 0);
    }
}

TEST_F(RendererAppTest, NothingIsSentForAnEmptyCallTheTriggerOrAnUnknownFunction)
{
    scripted::CRenderProcess::SCallResult result;
    // SendMessage without arguments is reported as not handled, whereas TriggerEvent below is
    // handled and still sends nothing. An empty sink alone would not tell the two apart.
    EXPECT_TRUE(Call("main", "SendMessage", {}, &result).empty());
    EXPECT_FALSE(result.bHandled);
    EXPECT_TRUE(Call("main", "TriggerEvent", {CefV8Value::CreateString("ev")}, &result).empty());
    EXPECT_TRUE(result.bHandled);

    CefRefPtr<CKetraCEFV8Handler> spHandler = new CKetraCEFV8Handler();
    CefRefPtr<CefV8Value> spRetval;
    CefString strException;
    // The handler is called directly here, with names the page helper is not used for.
    // "__SendMessage" differs from the message name "__sendMessage" only in the case of one letter
    // and is refused all the same, with the return value left unset.
    EXPECT_FALSE(spHandler->Execute("__other", nullptr, {CefV8Value::CreateInt(1)}, spRetval, strException));
    EXPECT_FALSE(spHandler->Execute("__SendMessage", nullptr, {CefV8Value::CreateInt(1)}, spRetval, strException));
    EXPECT_FALSE(spRetval);
    backend.Pump();
    EXPECT_TRUE(spSink->vecReceived.empty());
}

TEST_F(RendererAppTest, TheRenderProcessAnswersNoMessage)
{
    CefRefPtr<CefProcessMessage> spMessage = CefProcessMessage::Create("__sendMessage");
    // The name is one this process sends itself; coming the other way it is still reported as not
    // handled.
    EXPECT_FALSE(renderer.DeliverToRenderer(*spBrowser->Frame("main"), spMessage));
}

// The switches are pairs of name and value, compared in order; a switch without a value has an
// empty second part.
struct SCommandLineCase {
    std::string strProcessType;
    std::vector<std::pair<std::string, std::string>> vecSwitches;
};

TEST(KetraCEFEngineRendererApp, OnlyTheBrowserProcessGetsTheSwitches)
{
    // CEF gives the browser process an empty process type, so the first case is the browser and
    // the others are its child processes.
    const std::vector<SCommandLineCase> vecCases = {
        {"", {{"no-sandbox", ""}, {"use-mock-keychain", ""}}},
        {"renderer", {}},
        {"gpu-process", {}},
        {"utility", {}},
    };
    for (const SCommandLineCase& c : vecCases) {
        scripted::CRenderProcess process(new CKetraCEFEngineRendererApp(), c.strProcessType);
        EXPECT_EQ(process.CommandLine()->GetSwitchList(), c.vecSwitches) << "'" << c.strProcessType << "'";
        // The extension belongs to the renderer alone, the reverse of the switches.
        EXPECT_EQ(process.Extensions().size(), c.strProcessType == "renderer" ? 1u : 0u);
    }
    CefRefPtr<CKetraCEFEngineRendererApp> spApp = new CKetraCEFEngineRendererApp();
    // The application is its own render process handler. The cast selects that base class, whose
    // address within the object may differ from the object's own.
    EXPECT_EQ(spApp->GetRenderProcessHandler().get(), static_cast<CefRenderProcessHandler*>(spApp.get()));
    EXPECT_FALSE(spApp->GetBrowserProcessHandler());
    EXPECT_FALSE(spApp->GetResourceBundleHandler());
}

} // namespace
} // namespace KetraGaming::CEFEngine
