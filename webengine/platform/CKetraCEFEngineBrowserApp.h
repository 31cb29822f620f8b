#pragma once
// The browser process's application: it holds the engine, which is its browser-process handler, and adds the
// browser process's own command-line switch.

#include "webengine/platform/CKetraCEFEngineImpl.h"
#include "webengine/platform/KetraCEFPlatform.h"

namespace KetraGaming::CEFEngine {

class CKetraCEFEngineBrowserApp : public CefApp {
public:
    explicit CKetraCEFEngineBrowserApp(CefRefPtr<CKetraCEFEngineImpl> spEngine) : m_spEngine(std::move(spEngine)) {}

    void OnBeforeCommandLineProcessing(const CefString& strProcessType, CefRefPtr<CefCommandLine> spCommandLine) override;
    void OnRegisterCustomSchemes(CefSchemeRegistrar*) override {}
    CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() override { return nullptr; }
    CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return m_spEngine; }
    CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return nullptr; }

private:
    CefRefPtr<CKetraCEFEngineImpl> m_spEngine;
    STANDIN_CEF_REFCOUNTING(CKetraCEFEngineBrowserApp)
};

} // namespace KetraGaming::CEFEngine
