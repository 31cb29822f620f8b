#pragma once
// The owner's view of one off-screen browser: load, reload, resize, focus, scripts, page events, call bindings,
// input and cookies. Operations on a client without a browser do nothing unless said otherwise. The owner ends a
// client with Destroy, never by deleting it.

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace KetraGaming::CEFBrowser {

class ICallbackHandler;

class IKetraCEFBrowserClient {
public:
    virtual ~IKetraCEFBrowserClient() = default;
    // Detaches the listener at once (no callback of any kind follows) and closes the browser.
    virtual void Destroy() = 0;
    virtual void SetFocus(bool bFocus) = 0;
    virtual void InterceptURLRequests(bool bIntercept) = 0;
    virtual bool ShouldInterceptURLRequests() const = 0;
    virtual void AllowSystemContextMenu(bool bAllow) = 0;
    virtual void Load(const char* pszUrl) = 0;
    virtual void Reload(bool bIgnoreCache) = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void Resize(int nWidth, int nHeight) = 0;
    // Runs in the main frame only.
    virtual void ExecuteJavaScript(const char* pszScript) = 0;
    virtual void TriggerEvent(const char* pszEventName) = 0;
    virtual void TriggerEvent(const char* pszEventName, const char* pszData) = 0;
    // Takes ownership of pHandler; a name bound already keeps its first handler and pHandler is destroyed.
    virtual void BindCall(const char* pszName, ICallbackHandler* pHandler) = 0;
    virtual void SendMouseClickEvent(int nX, int nY, const CKtvVariant& varParams) = 0;
    virtual void SendMouseMoveEvent(int nX, int nY, const CKtvVariant& varParams) = 0;
    virtual void SendMouseWheelEvent(int nX, int nY, const CKtvVariant& varParams) = 0;
    virtual void SendKeyEvent(const CKtvVariant& varParams) = 0;
    virtual bool FindCookie(const TKtvString<char>& strName, TKtvString<char>& strValue) = 0;
    virtual bool SetCookie(const TKtvString<char>& strUrl, const TKtvString<char>& strCookie) = 0;
    virtual bool DeleteCookie(const TKtvString<char>& strUrl, const TKtvString<char>& strName) = 0;
};

} // namespace KetraGaming::CEFBrowser
