// The render-process application and its extension registration.

#include "webengine/platform/CKetraCEFEngineRendererApp.h"

#include "webengine/platform/CKetraCEFV8Handler.h"
#include "webengine/platform/KetraCEFExtension.h"

namespace KetraGaming::CEFEngine {

CKetraCEFEngineRendererApp::CKetraCEFEngineRendererApp() = default;

CKetraCEFEngineRendererApp::~CKetraCEFEngineRendererApp() = default;

void CKetraCEFEngineRendererApp::OnBeforeCommandLineProcessing(const CefString& strProcessType,
                                                               CefRefPtr<CefCommandLine> spCommandLine)
{
    // Only the browser process (no process type) gets them; child processes keep their command lines.
    if (!strProcessType.empty() || !spCommandLine)
        return;
    spCommandLine->AppendSwitch("no-sandbox");
    spCommandLine->AppendSwitch("use-mock-keychain");
}

void CKetraCEFEngineRendererApp::OnRegisterCustomSchemes(CefSchemeRegistrar*) {}

CefRefPtr<CefResourceBundleHandler> CKetraCEFEngineRendererApp::GetResourceBundleHandler()
{
    return nullptr;
}

CefRefPtr<CefBrowserProcessHandler> CKetraCEFEngineRendererApp::GetBrowserProcessHandler()
{
    return nullptr;
}

CefRefPtr<CefRenderProcessHandler> CKetraCEFEngineRendererApp::GetRenderProcessHandler()
{
    return this;
}

void CKetraCEFEngineRendererApp::OnWebKitInitialized()
{
    if (m_bExtensionRegistered)
        return;
    m_bExtensionRegistered = CefRegisterExtension(kKetraCEFExtensionName, kKetraCEFExtensionCode,
                                                  new CKetraCEFV8Handler());
}

void CKetraCEFEngineRendererApp::OnContextCreated(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                                  CefRefPtr<CefV8Context>) {}

void CKetraCEFEngineRendererApp::OnContextReleased(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                                   CefRefPtr<CefV8Context>) {}

bool CKetraCEFEngineRendererApp::OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefProcessId,
                                                          CefRefPtr<CefProcessMessage>)
{
    return false;
}

} // namespace KetraGaming::CEFEngine
