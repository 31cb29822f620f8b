#pragma once
// The cookie store of the chromium backend: the browser's own, written over the protocol; a load asked for after
// a cookie write waits for the write's answer, so that the cookie goes with it.

#include <standin/cef.h>

namespace standin::cef::chromium {

class CChromiumBackend;

class CChromiumCookieManager : public CefCookieManager {
public:
    explicit CChromiumCookieManager(CChromiumBackend& backend) : m_backend(backend) {}
    // Session cookies stay in the browser's memory; there is nothing to write out.
    bool FlushStore(CefRefPtr<CefCompletionCallback> spCallback) override;
    // False for a cookie without a name or for a URL that is not http(s).
    bool SetCookie(const CefString& strUrl, const CefCookie& cookie,
                   CefRefPtr<CefCompletionCallback> spCallback) override;
    // An expired cookie of the name in its place; false without a name or an http(s) URL.
    bool DeleteCookies(const CefString& strUrl, const CefString& strName,
                       CefRefPtr<CefCompletionCallback> spCallback) override;

private:
    bool Write(const std::string& strCookieJson, CefRefPtr<CefCompletionCallback> spCallback);

    CChromiumBackend& m_backend;
    STANDIN_CEF_REFCOUNTING(CChromiumCookieManager)
};

} // namespace standin::cef::chromium
