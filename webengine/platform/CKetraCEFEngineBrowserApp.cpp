// The browser process's command line.

#include "webengine/platform/CKetraCEFEngineBrowserApp.h"

namespace KetraGaming::CEFEngine {

void CKetraCEFEngineBrowserApp::OnBeforeCommandLineProcessing(const CefString& strProcessType,
                                                              CefRefPtr<CefCommandLine> spCommandLine)
{
    if (strProcessType.empty() && spCommandLine)
        spCommandLine->AppendSwitch("use-mock-keychain");
}

} // namespace KetraGaming::CEFEngine
