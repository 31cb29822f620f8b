#pragma once
// The web view service over the real engine on the browser stand-in's scripted backend, for tests of web views:
// made the process's one service while it lives, pumped by the test (one "next_frame" each), with helpers that
// play what a page's script and the browser do (tests, fuzz targets and benchmarks share it).

#include <string>
#include <vector>

#include "pokerlib/services/webview/cef/CKetraWebViewService.h"
#include "webengine/platform/CKetraCEFEngineRendererApp.h"
#include "webengine/platform/KetraCEFPlatform.h"

namespace ktvpokertest {

using KetraGaming::CefRefPtr;
using KetraGaming::CefV8Value;
using KetraGaming::CefV8ValueList;

class CScriptedWebEngine {
public:
    using Browser = CefRefPtr<KetraGaming::scripted::CScriptedBrowser>;

    CScriptedWebEngine() : m_pService(new CService()), m_bReady(m_pService->Initialize()) {}
    ~CScriptedWebEngine() { m_pService->Destroy(); }
    CScriptedWebEngine(const CScriptedWebEngine&) = delete;
    CScriptedWebEngine& operator=(const CScriptedWebEngine&) = delete;

    // The engine started and the service pumps it.
    bool IsReady() const { return m_bReady; }
    void Pump() { m_pService->OnNextFrameEvent(nullptr); }
    Browser LastBrowser() const { return m_backend.Browsers().empty() ? Browser() : m_backend.Browsers().back(); }
    // The texts of the host calls of one kind so far.
    std::vector<std::string> Calls(const std::string& strOp) const
    {
        std::vector<std::string> vec;
        for (const auto& call : m_backend.CallsOf(strOp))
            vec.push_back(call.strText);
        return vec;
    }
    // The page's engine.<function>(args...) in the frame of the last browser, delivered in the next pump.
    void PageCalls(const std::string& strFrame, const std::string& strFunction, const CefV8ValueList& args)
    {
        m_renderer.CallPageFunction(*LastBrowser()->Frame(strFrame), strFunction, args);
        Pump();
    }
    // The page's bound function name(text) in the main frame, as engine.call sends it.
    void PageFunction(const std::string& strName, const std::string& strText, int nRequestId = 1)
    {
        PageCalls("main", "SendMessage",
                  {CefV8Value::CreateString(strName), CefV8Value::CreateInt(nRequestId),
                   CefV8Value::CreateString(strText)});
    }
    void BindingsReady(const std::string& strFrame = "main") { PageCalls(strFrame, "BindingsReady", {}); }

    KetraGaming::scripted::CBackend m_backend;
    KetraGaming::scripted::CRenderProcess m_renderer{new KetraGaming::CEFEngine::CKetraCEFEngineRendererApp()};

private:
    class CService : public ktvpokerlib::CKetraWebViewService {
    public:
        CService() = default;
    };
    CService* m_pService;
    bool m_bReady;
};

} // namespace ktvpokertest
