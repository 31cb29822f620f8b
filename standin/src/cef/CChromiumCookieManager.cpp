// The chromium backend's cookie store: cookies as the protocol's cookie parameters, written by the browser.

#include "cef/CChromiumCookieManager.h"

#include "cef/CChromiumBackend.h"

namespace standin::cef::chromium {
namespace {

// Turns cookie calls into JSON cookie parameters and hands them to the backend for writing.
// Setting and deleting both check the name and the URL, build one cookie object and pass it to
// Write, which wraps it in the cookies array. A true result means that the write was handed over,
// not that the browser took the cookie.
bool IsWebUrl(const std::string& strUrl)
{
    return strUrl.rfind("https://", 0) == 0 || strUrl.rfind("http://", 0) == 0;
}

// Null for an unspecified or unknown mode, so that SetCookie leaves sameSite out.
const char* SameSiteName(cef_cookie_same_site_t eSameSite)
{
    switch (eSameSite) {
    case CEF_COOKIE_SAME_SITE_NO_RESTRICTION:
        return "None";
    case CEF_COOKIE_SAME_SITE_LAX_MODE:
        return "Lax";
    case CEF_COOKIE_SAME_SITE_STRICT_MODE:
        return "Strict";
    default:
        return nullptr;
    }
}

} // namespace

bool CChromiumCookieManager::FlushStore(CefRefPtr<CefCompletionCallback> spCallback)
{
    // Runs inside this call, so what the callback touches must be ready before FlushStore is
    // called.
    if (spCallback)
        spCallback->OnComplete();
    return true;
}

bool CChromiumCookieManager::SetCookie(const CefString& strUrl, const CefCookie& cookie,
                                       CefRefPtr<CefCompletionCallback> spCallback)
{
    const std::string strTarget = strUrl.ToString();
    if (cookie.name.empty() || !IsWebUrl(strTarget))
        return false;
    std::string strJson = "{\"name\":" + CCdpMessage::Quote(cookie.name.ToString()) +
                          ",\"value\":" + CCdpMessage::Quote(cookie.value.ToString()) +
                          ",\"url\":" + CCdpMessage::Quote(strTarget);
    // Optional members are sent when given or true; an absent one leaves the choice to the
    // browser.
    if (!cookie.path.empty())
        strJson += ",\"path\":" + CCdpMessage::Quote(cookie.path.ToString());
    if (!cookie.domain.empty())
        strJson += ",\"domain\":" + CCdpMessage::Quote(cookie.domain.ToString());
    if (cookie.secure)
        strJson += ",\"secure\":true";
    if (cookie.httponly)
        strJson += ",\"httpOnly\":true";
    if (const char* pszSameSite = SameSiteName(cookie.same_site))
        strJson += std::string(",\"sameSite\":\"") + pszSameSite + "\"";
    return Write(strJson + "}", spCallback);
}

bool CChromiumCookieManager::DeleteCookies(const CefString& strUrl, const CefString& strName,
                                           CefRefPtr<CefCompletionCallback> spCallback)
{
    const std::string strTarget = strUrl.ToString();
    if (strName.empty() || !IsWebUrl(strTarget))
        return false;
    // The expiry is one second after the epoch, long past, so the browser drops the cookie.
    return Write("{\"name\":" + CCdpMessage::Quote(strName.ToString()) + ",\"value\":\"\",\"url\":" +
                     CCdpMessage::Quote(strTarget) + ",\"expires\":1}",
                 spCallback);
}

bool CChromiumCookieManager::Write(const std::string& strCookieJson, CefRefPtr<CefCompletionCallback> spCallback)
{
    if (!m_backend.IsRunning())
        return false;
    // The lambda holds its own reference to the callback until the answer; on the false return
    // above the callback is not run.
    m_backend.WriteCookies("{\"cookies\":[" + strCookieJson + "]}", [spCallback] {
        if (spCallback)
            spCallback->OnComplete();
    });
    return true;
}

} // namespace standin::cef::chromium
