#pragma once
// The application of the browser's render processes: registers the "v8/KetraCef" extension with its native
// handler once per process and adds the browser process's command-line switches; answers no process message.

#include "webengine/platform/KetraCEFPlatform.h"

namespace KetraGaming::CEFEngine {

class CKetraCEFEngineRendererApp : public CefApp, public CefRenderProcessHandler {
public:
    CKetraCEFEngineRendererApp();
    ~CKetraCEFEngineRendererApp() override;

    void OnBeforeCommandLineProcessing(const CefString& strProcessType,
                                       CefRefPtr<CefCommandLine> spCommandLine) override;
    void OnRegisterCustomSchemes(CefSchemeRegistrar* pRegistrar) override;
    CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() override;
    CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override;
    CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override;
    void OnWebKitInitialized() override;
    void OnContextCreated(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame,
                          CefRefPtr<CefV8Context> spContext) override;
    void OnContextReleased(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame,
                           CefRefPtr<CefV8Context> spContext) override;
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame,
                                  CefProcessId eSource, CefRefPtr<CefProcessMessage> spMessage) override;

private:
    bool m_bExtensionRegistered = false;
    STANDIN_CEF_REFCOUNTING(CKetraCEFEngineRendererApp)
};

} // namespace KetraGaming::CEFEngine
