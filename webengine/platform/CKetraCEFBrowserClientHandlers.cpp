// The browser client's framework callbacks: painting, loading and navigation, new windows, context menu, cursor,
// title, resources and keys.

#include "webengine/platform/CKetraCEFBrowserClientImpl.h"

namespace KetraGaming::CEFBrowser {

void CKetraCEFBrowserClientImpl::InvalidateElement(PaintElementType eType)
{
    // A listener call may have closed the browser.
    if (m_spBrowser && !m_bCloseRequested)
        m_spBrowser->GetHost()->Invalidate(eType);
}

void CKetraCEFBrowserClientImpl::GetViewRect(CefRefPtr<CefBrowser>, CefRect& rect)
{
    std::lock_guard lock(m_mtxViewSize);
    rect = CefRect{0, 0, m_nWidth, m_nHeight};
}

bool CKetraCEFBrowserClientImpl::GetScreenPoint(CefRefPtr<CefBrowser> spBrowser, int nViewX, int nViewY,
                                                int& nScreenX, int& nScreenY)
{
    if (!IsOwnBrowser(spBrowser) || !m_pListener)
        return false;
    return m_pListener->OnBrowserClientRequestScreenPoint(nViewX, nViewY, nScreenX, nScreenY);
}

void CKetraCEFBrowserClientImpl::OnPaint(CefRefPtr<CefBrowser> spBrowser, PaintElementType eType, const RectList&,
                                         const void* pBuffer, int nWidth, int nHeight)
{
    if (!IsOwnBrowser(spBrowser) || !m_pListener)
        return;
    if (eType == PET_POPUP) {
        m_pListener->OnBrowserClientPaintPopup(pBuffer, m_rcPopup.x, m_rcPopup.y, m_rcPopup.width, m_rcPopup.height);
        return;
    }
    m_pListener->OnBrowserClientPaint(pBuffer, nWidth, nHeight);
    // The popup lies over the view: painted again over the new image.
    if (m_rcPopup.width > 0 && m_rcPopup.height > 0)
        InvalidateElement(PET_POPUP);
}

void CKetraCEFBrowserClientImpl::OnAcceleratedPaint(CefRefPtr<CefBrowser> spBrowser, PaintElementType eType,
                                                    const RectList& dirtyRects, const CefAcceleratedPaintInfo& info)
{
    if (!IsOwnBrowser(spBrowser) || !m_pListener || dirtyRects.empty())
        return;
    const CefRect& rc = dirtyRects.front();
    if (rc.width <= 2 || rc.height <= 2)
        return;
    m_pListener->OnBrowserClientAcceleratedPaint(info.shared_texture_handle,
                                                 libzarn::TRect<int>(rc.x, rc.y, rc.x + rc.width, rc.y + rc.height),
                                                 eType == PET_POPUP);
}

void CKetraCEFBrowserClientImpl::OnPopupShow(CefRefPtr<CefBrowser> spBrowser, bool bShow)
{
    if (!IsOwnBrowser(spBrowser) || bShow)
        return;
    m_rcPopup = CefRect{};
    if (m_pListener)
        m_pListener->OnBrowserClientPaintPopup(nullptr, 0, 0, 0, 0);
    InvalidateElement(PET_VIEW);
}

void CKetraCEFBrowserClientImpl::OnPopupSize(CefRefPtr<CefBrowser> spBrowser, const CefRect& rect)
{
    if (IsOwnBrowser(spBrowser))
        m_rcPopup = rect;
}

void CKetraCEFBrowserClientImpl::OnLoadingStateChange(CefRefPtr<CefBrowser> spBrowser, bool bIsLoading, bool, bool)
{
    if (!IsOwnBrowser(spBrowser) || !m_pListener)
        return;
    if (bIsLoading)
        m_pListener->OnBrowserClientStartLoading();
    else
        m_pListener->OnBrowserClientStopLoading();
}

void CKetraCEFBrowserClientImpl::OnLoadStart(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame,
                                             TransitionType)
{
    if (!IsOwnBrowser(spBrowser) || !spFrame || !spFrame->IsMain())
        return;
    // Replies to the page that went are not run in the new one.
    DropHeldReplies();
    if (m_pListener)
        m_pListener->OnBrowserClientNavigateTo(spFrame->GetURL().ToWString().c_str());
}

void CKetraCEFBrowserClientImpl::OnLoadEnd(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame,
                                           int nHttpStatusCode)
{
    if (!IsOwnBrowser(spBrowser) || !m_pListener || !spFrame)
        return;
    m_pListener->OnBrowserClientLoadFinished(spFrame->GetIdentifier().ToString(),
                                             spFrame->GetURL().ToWString().c_str(), spFrame->IsMain(),
                                             nHttpStatusCode);
}

void CKetraCEFBrowserClientImpl::OnLoadError(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame,
                                             cef_errorcode_t nErrorCode, const CefString& strErrorText,
                                             const CefString& strFailedUrl)
{
    if (!IsOwnBrowser(spBrowser) || !m_pListener || !spFrame)
        return;
    // A navigation the listener cancelled ends as an aborted load: not a failure to report.
    if (nErrorCode == ERR_ABORTED && m_bInterceptURLRequests)
        return;
    m_pListener->OnBrowserClientLoadFailed(spFrame->GetIdentifier().ToString(), strFailedUrl.ToWString().c_str(),
                                           spFrame->IsMain(), nErrorCode, strErrorText.ToWString().c_str());
}

bool CKetraCEFBrowserClientImpl::OnBeforePopup(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame> spFrame, int,
                                               const CefString& strTargetUrl, const CefString&, bool)
{
    if (!IsOwnBrowser(spBrowser) || !m_pListener)
        return false;
    const std::wstring strOpener = spFrame ? spFrame->GetURL().ToWString() : std::wstring();
    return !m_pListener->OnBrowserClientCanCreateChildBrowser(strOpener.c_str(), strTargetUrl.ToWString().c_str());
}

bool CKetraCEFBrowserClientImpl::OnBeforeBrowse(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame>,
                                                CefRefPtr<CefRequest> spRequest, bool, bool)
{
    if (!IsOwnBrowser(spBrowser) || !m_pListener || !m_bInterceptURLRequests || !spRequest)
        return false;
    return m_pListener->OnBrowserClientDenyNavigationTo(spRequest->GetURL().ToWString().c_str());
}

CefRefPtr<CefResourceRequestHandler> CKetraCEFBrowserClientImpl::GetResourceRequestHandler(
    CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>, bool, bool, const CefString&, bool&)
{
    return this;
}

ReturnValue CKetraCEFBrowserClientImpl::OnBeforeResourceLoad(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                                             CefRefPtr<CefRequest>, CefRefPtr<CefCallback>)
{
    return RV_CONTINUE;
}

bool CKetraCEFBrowserClientImpl::OnResourceResponse(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame>,
                                                    CefRefPtr<CefRequest>, CefRefPtr<CefResponse> spResponse)
{
    // Runs on the framework's IO thread: the browser is checked by its identifier.
    if (!IsOwnBrowserFromAnyThread(spBrowser) || !spResponse)
        return false;
    CefResponse::HeaderMap mapHeaders;
    spResponse->GetHeaderMap(mapHeaders);
    for (const auto& [strHeader, strValue] : mapHeaders)
        if (strHeader.ToString() == "set-cookie")
            CacheResponseCookie(strValue.ToString());
    return false;
}

void CKetraCEFBrowserClientImpl::OnBeforeContextMenu(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame>,
                                                     CefRefPtr<CefContextMenuParams>, CefRefPtr<CefMenuModel> spModel)
{
    if (IsOwnBrowser(spBrowser) && !m_bAllowSystemContextMenu && spModel)
        spModel->Clear();
}

bool CKetraCEFBrowserClientImpl::RunContextMenu(CefRefPtr<CefBrowser> spBrowser, CefRefPtr<CefFrame>,
                                                CefRefPtr<CefContextMenuParams>, CefRefPtr<CefMenuModel>,
                                                CefRefPtr<CefRunContextMenuCallback>)
{
    if (!IsOwnBrowser(spBrowser))
        return false;
    return !m_bAllowSystemContextMenu;
}

bool CKetraCEFBrowserClientImpl::OnCursorChange(CefRefPtr<CefBrowser> spBrowser, CefCursorHandle,
                                                cef_cursor_type_t eType, const CefCursorInfo&)
{
    if (!IsOwnBrowser(spBrowser) || !m_pListener)
        return false;
    m_pListener->OnBrowserClientCursorChanged(static_cast<CursorTypes>(eType));
    return true;
}

void CKetraCEFBrowserClientImpl::OnTitleChange(CefRefPtr<CefBrowser> spBrowser, const CefString& strTitle)
{
    if (IsOwnBrowser(spBrowser) && m_pListener)
        m_pListener->OnBrowserTitleChanged(strTitle.ToString().c_str());
}

} // namespace KetraGaming::CEFBrowser
