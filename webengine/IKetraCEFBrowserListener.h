#pragma once
// What one off-screen browser reports to the display object that shows it, on the main thread: creation and
// closing, paints of the view and of the widget popup, cursor, screen points, title, loading, navigation, new
// windows and the page bridge's readiness. Wide texts are wchar_t (UTF-32 here); frame identifiers UTF-8.

#include <string>

#include "framework/base/TRect.h"
#include "webengine/CursorTypes.h"

namespace KetraGaming::CEFBrowser {

class IKetraCEFBrowserClient;

class IKetraCEFBrowserListener {
public:
    virtual ~IKetraCEFBrowserListener() = default;
    virtual void OnBrowserClientCreated(IKetraCEFBrowserClient* pClient) = 0;
    // The browser closed by itself (not after Destroy).
    virtual void OnBrowserClientDestroyed() = 0;
    // The browser asked for could not be created: no client comes; the owner may ask again.
    virtual void OnBrowserClientCreationFailed() = 0;
    // The whole view: BGRA rows of nWidth * 4 bytes, top row first, valid during the call only.
    virtual void OnBrowserClientPaint(const void* pBuffer, int nWidth, int nHeight) = 0;
    // The widget popup at (nX, nY) in the view; a null buffer and zeros when it was hidden.
    virtual void OnBrowserClientPaintPopup(const void* pBuffer, int nX, int nY, int nWidth, int nHeight) = 0;
    virtual void OnBrowserClientAcceleratedPaint(const void* pSharedHandle, const libzarn::TRect<int>& rcDirty,
                                                 bool bPopup) = 0;
    virtual void OnBrowserClientCursorChanged(CursorTypes eCursor) = 0;
    virtual bool OnBrowserClientRequestScreenPoint(int nViewX, int nViewY, int& nScreenX, int& nScreenY) = 0;
    virtual void OnBrowserTitleChanged(const char* pszTitle) = 0;
    virtual void OnBrowserClientStartLoading() = 0;
    virtual void OnBrowserClientStopLoading() = 0;
    virtual void OnBrowserClientLoadFailed(const std::string& strFrameId, const wchar_t* pszFailedUrl, bool bMainFrame,
                                           int nErrorCode, const wchar_t* pszErrorText) = 0;
    virtual void OnBrowserClientLoadFinished(const std::string& strFrameId, const wchar_t* pszUrl, bool bMainFrame,
                                             int nHttpStatus) = 0;
    virtual bool OnBrowserClientNavigateTo(const wchar_t* pszUrl) = 0;
    // True cancels the navigation (asked only while interception is on).
    virtual bool OnBrowserClientDenyNavigationTo(const wchar_t* pszUrl) = 0;
    // True lets the page open the new window.
    virtual bool OnBrowserClientCanCreateChildBrowser(const wchar_t* pszOpenerUrl, const wchar_t* pszTargetUrl) = 0;
    virtual void OnReadyForBindings(const std::string& strFrameId, const wchar_t* pszFrameUrl, bool bMainFrame) = 0;
};

} // namespace KetraGaming::CEFBrowser
