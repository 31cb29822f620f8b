// An operator page's whitelisted messages: 1,000 "ketraPokerHandleJSMessage" calls the page made, delivered by one
// frame of the web view service's pump from the scripted browser into the operator web view, each checked, parsed
// and posted to its window's queue (goal: at most 2 times parsing the same 1,000 JSON texts and posting them to the
// window directly). The page's side (the render process turning each call into a process message) is the browser's
// own work: it runs between the timed turns, so both sides start from the same 1,000 texts.
// It records 3.15-3.34x pinned and unpinned at load 13 (3.16x in the quiet run; 3.8x before the browser stand-in's
// text conversions copied ASCII runs whole). The profile of the frame (pinned, load 13): a third is parsing the
// payloads (31 %) and a twentieth posting them (5 %), what the bare side does; the reply script every call needs, run
// by the browser 16 % (the stand-in frame's run 9.5 %, the script's text converted 3.4 %) and started 3.3 %; finding
// the called function (its name converted from the page's text, the callbacks' lock) about 11 %; the browser's
// delivery of the process messages and its message loop roughly a fifth; the call's arguments converted, the guard's
// page check and the control's whitelist the rest. Beyond the bare side it is the bridge's own work per call.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "client/ui/operator/COperatorWebViewCtrl.h"
#include "framework/stage/CStage.h"
#include "pokerlib/tests/displayobject/webview/support/CScriptedWebEngine.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

constexpr int MESSAGES = 1000;
constexpr int WHITELISTED_ID = 113193;
constexpr const char* PAGE = "https://www.operator.example/cashier";
constexpr const char* PAYLOAD = R"({"block": true})";

CKtvVariant Json(const char* pszText)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(pszText, static_cast<int>(std::strlen(pszText)), {}, {});
    parser.ParseJson(value);
    return value;
}

void PageMessages(benchmark::State& state)
{
    ktvpokertest::CScriptedWebEngine engine;
    ktvpokertest::CPayloadRecordingWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    auto spCtrl = std::dynamic_pointer_cast<COperatorWebViewCtrl>(
        COperatorWebViewCtrl::CreateWithInit(Json(R"({"allowedJSMessagesToHandle": {"113193": 1}})")));
    spStage->AddChild(spCtrl, false);
    spCtrl->Layout(0, 0, 320, 200);
    spCtrl->SetUrl(PAGE);
    spCtrl->CreateView();
    engine.Pump();
    engine.LastBrowser()->EmitLoadEnd("main", 200);
    engine.BindingsReady();
    const CKtvVariant parsed = Json(PAYLOAD);
    using KetraGaming::CefV8Value;
    const KetraGaming::CefV8ValueList args = {CefV8Value::CreateString("ketraPokerHandleJSMessage"),
                                              CefV8Value::CreateInt(1), CefV8Value::CreateInt(WHITELISTED_ID),
                                              CefV8Value::CreateString(PAYLOAD)};
    // The page's calls, waiting in the browser for the frame that delivers them.
    bool bQueued = false;
    const auto queuePageCalls = [&] {
        for (int i = 0; i < MESSAGES; ++i)
            engine.m_renderer.CallPageFunction(*engine.LastBrowser()->Frame("main"), "SendMessage", args);
        bQueued = true;
    };
    queuePageCalls();
    ktvbench::RunPaired(
        state,
        [&] {
            engine.Pump();
            bQueued = false;
        },
        [&] {
            for (int i = 0; i < MESSAGES; ++i)
                window.PostDisplayObjectMessage(spCtrl, WHITELISTED_ID, Json(PAYLOAD));
        },
        [&] {
            const std::vector<CKtvVariant> vecPayloads = window.Payloads(WHITELISTED_ID);
            if (vecPayloads.size() != static_cast<size_t>(MESSAGES) || !(vecPayloads.back() == parsed))
                state.SkipWithError("a page message did not reach the window as the page sent it");
            window.Clear();
            engine.m_backend.ClearCalls();
            if (!bQueued)
                queuePageCalls();
        });
    spStage->RemoveChildren(0, -1, false);
}

} // namespace

BENCHMARK(PageMessages)->Name("operator_page_messages_1k")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"operator_page_messages_1k", 2.0}});
}
