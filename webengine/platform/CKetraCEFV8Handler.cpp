// The native functions of the page's engine object.

#include "webengine/platform/CKetraCEFV8Handler.h"

#include "webengine/platform/KetraCEFExtension.h"

namespace KetraGaming::CEFEngine {

bool CKetraCEFV8Handler::Execute(const CefString& strName, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
                                 CefRefPtr<CefV8Value>&, CefString&)
{
    const std::string strFunction = strName.ToString();
    if (strFunction == kKetraCEFBindingsReady) {
        SendToBrowser(kKetraCEFBindingsReady, nullptr);
        return true;
    }
    if (strFunction == kKetraCEFSendMessage)
        return !arguments.empty() && SendToBrowser(kKetraCEFSendMessage, &arguments);
    return strFunction == kKetraCEFTriggerEvent;
}

bool CKetraCEFV8Handler::SendToBrowser(const char* pszMessage, const CefV8ValueList* pArguments)
{
    CefRefPtr<CefV8Context> spContext = CefV8Context::GetCurrentContext();
    CefRefPtr<CefFrame> spFrame = spContext ? spContext->GetFrame() : nullptr;
    if (!spFrame)
        return false;
    CefRefPtr<CefProcessMessage> spMessage = CefProcessMessage::Create(pszMessage);
    CefRefPtr<CefListValue> spList = spMessage->GetArgumentList();
    spList->SetString(0, spFrame->GetIdentifier());
    spList->SetInt(1, 0);
    if (pArguments)
        for (size_t i = 0; i < pArguments->size(); ++i)
            ConvertArgument((*pArguments)[i], *spList, i + 2);
    spFrame->SendProcessMessage(PID_BROWSER, spMessage);
    return true;
}

void CKetraCEFV8Handler::ConvertArgument(const CefRefPtr<CefV8Value>& spValue, CefListValue& list, size_t nIndex)
{
    if (!spValue)
        list.SetNull(nIndex);
    else if (spValue->IsBool())
        list.SetBool(nIndex, spValue->GetBoolValue());
    else if (spValue->IsInt())
        list.SetInt(nIndex, spValue->GetIntValue());
    else if (spValue->IsDouble())
        list.SetDouble(nIndex, spValue->GetDoubleValue());
    else if (spValue->IsString())
        list.SetString(nIndex, spValue->GetStringValue());
    else
        list.SetNull(nIndex);
}

} // namespace KetraGaming::CEFEngine
