#pragma once
// The native functions behind the page's engine object in a render process: "__bindingsReady" and
// "__sendMessage" send a page-call message (frame identifier, 0, the converted arguments) to the browser process;
// "__triggerEvent" does nothing. No return value or exception is ever set.

#include "webengine/platform/KetraCEFPlatform.h"

namespace KetraGaming::CEFEngine {

class CKetraCEFV8Handler : public CefV8Handler {
public:
    bool Execute(const CefString& strName, CefRefPtr<CefV8Value> spObject, const CefV8ValueList& arguments,
                 CefRefPtr<CefV8Value>& spRetval, CefString& strException) override;

    // Element nIndex of the list: bool, an int for a number that fits 32 bits, another number as a double, a
    // string, anything else null.
    static void ConvertArgument(const CefRefPtr<CefV8Value>& spValue, CefListValue& list, size_t nIndex);

private:
    static bool SendToBrowser(const char* pszMessage, const CefV8ValueList* pArguments);
    STANDIN_CEF_REFCOUNTING(CKetraCEFV8Handler)
};

} // namespace KetraGaming::CEFEngine
