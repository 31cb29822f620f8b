// The off-screen web view: creation, the owner's operations and the commands it queues for the main thread.

#include "pokerlib/displayobject/webview/CPokerWebView.h"

#include <algorithm>

#include "framework/displayobj/CVideoDriverHandle.h"
#include "framework/platform/osx/CApp.h"
#include "framework/render/ITexture.h"
#include "pokerlib/displayobject/webview/WebViewUrl.h"
#include "pokerlib/services/webview/cef/CKetraWebViewService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/json/KtvJsonFunctions.h"
#include "webengine/IKetraCEFBrowserClient.h"
#include "webengine/SCEFBrowserInfo.h"

namespace ktvpokerlib {

using KetraGaming::CEFBrowser::IKetraCEFBrowserClient;
using Str = TKtvString<char>;

// Lets an owner create, load, resize and close a browser whose methods are called from commands
// run by the service. Owner calls change the view's state under m_mtxView and queue a command,
// which looks the browser up again when it runs and is skipped if there is none. m_bCreatingView
// marks a creation under way, and a set m_pBrowserClient is what counts as created. DestroyView
// and the destructor take that pointer out under the lock, so one client is not handed back twice.
std::shared_ptr<libzarn::IDisplayObject> CPokerWebView::Create()
{
    return std::shared_ptr<CPokerWebView>(new CPokerWebView());
}

std::shared_ptr<libzarn::IDisplayObject> CPokerWebView::CreateWithInit(const CKtvVariant& definition)
{
    std::shared_ptr<libzarn::IDisplayObject> spView = Create();
    if (spView && definition.GetType() == CKtvVariant::Type::MAP)
        spView->SetPropertiesAsVariant(definition);
    return spView;
}

CPokerWebView::CPokerWebView()
{
    m_pszPageStartScript = COHERENT_JS;
    SetCursorType(libzarn::APP_CURSOR_NONE);
    SetGPUProgram("ShaderSprite2D");
    SetColor(libzarn::SColor(0xFFFFFFFF));
}

CPokerWebView::~CPokerWebView()
{
    CKetraWebViewService* pService = CKetraWebViewService::TryGetInstance();
    IKetraCEFBrowserClient* pClient = nullptr;
    {
        std::lock_guard lock(m_mtxView);
        pClient = std::exchange(m_pBrowserClient, nullptr);
    }
    if (pService) {
        // Nothing of the browser reaches the view from here on, although it closes only in the next pump.
        pService->DetachBrowserListener(this);
        pService->DestroyBrowserView(pClient);
    }
    // The last hold may go long after the window and its driver (a queued command's): the handle lets the
    // textures go plainly then.
    if (m_spVideoDriver) {
        if (m_spPageTexture)
            m_spVideoDriver->GarbageTexture(std::move(m_spPageTexture));
        if (m_spPopupTexture)
            m_spVideoDriver->GarbageTexture(std::move(m_spPopupTexture));
    }
}

bool CPokerWebView::HasBrowserEngine()
{
    CKetraWebViewService* pService = CKetraWebViewService::TryGetInstance();
    return pService && pService->HasEngine();
}

bool CPokerWebView::IsViewCreated() const
{
    std::lock_guard lock(m_mtxView);
    return m_pBrowserClient != nullptr;
}

libzarn::TSize<int> CPokerWebView::GetSizeUnderStageLock() const
{
    // Both numbers are read under one lock, so a layout on another thread cannot pair a new width
    // with an old height. CreateView and ResizeView call this before taking m_mtxView, so the two
    // locks are not nested.
    CKtvStageLock stageLock(GetStage());
    return {GetWidth(), GetHeight()};
}

IKetraCEFBrowserClient* CPokerWebView::GetBrowserClient() const
{
    std::lock_guard lock(m_mtxView);
    // The lock guards the read, not the use: the pointer is meant for code running in the pump,
    // where the browser is also closed.
    return m_pBrowserClient;
}

Str CPokerWebView::GetMainFrameUrl() const
{
    std::lock_guard lock(m_mtxView);
    return m_strMainFrameUrl;
}

void CPokerWebView::SetMainFrameUrl(const Str& url)
{
    std::lock_guard lock(m_mtxView);
    if (url == m_strMainFrameUrl)
        return;
    m_strMainFrameUrl = url;
    m_anUrlGeneration.fetch_add(1, std::memory_order_release);
}

void CPokerWebView::PushBrowserCommand(std::function<void(CPokerWebView&, IKetraCEFBrowserClient&)> fnCommand)
{
    CKetraWebViewService* pService = CKetraWebViewService::TryGetInstance();
    if (!pService)
        return;
    // The service holds the view for the command, so the raw pointer is alive when it runs.
    pService->PushCommandToEngineProcess(GetSelfDisplayObjectPtr(), [this, fnCommand = std::move(fnCommand)] {
        // Looking the client up at run time drops a command whose browser has gone, and sends one
        // queued before a re-creation to the new browser if that is there by then.
        if (IKetraCEFBrowserClient* pClient = GetBrowserClient())
            fnCommand(*this, *pClient);
    });
}

void CPokerWebView::SetUrl(const Str& url)
{
    const Str strResolved = webview::ParseUrl(url, "file://");
    bool bLoad = false;
    {
        std::lock_guard lock(m_mtxView);
        if (strResolved != m_strUrl) {
            m_strUrl = strResolved;
            m_anUrlGeneration.fetch_add(1, std::memory_order_release);
        }
        // With a browser the URL is loaded even if unchanged; during creation it is marked as
        // pending; with neither it is just kept for CreateView to read.
        if (m_pBrowserClient)
            bLoad = true;
        else if (m_bCreatingView)
            m_bUrlPending = true;
    }
    if (bLoad) {
        PushBrowserCommand([](CPokerWebView& view, IKetraCEFBrowserClient& client) {
            Str strUrl;
            {
                // The URL is read when the command runs: after two quick calls with A and B, both
                // commands can load B. The copy lets Load run without the mutex.
                std::lock_guard lock(view.m_mtxView);
                strUrl = view.m_strUrl;
            }
            if (!strUrl.empty())
                client.Load(strUrl.c_str());
        });
    }
}

void CPokerWebView::CreateView()
{
    CreateView(true);
}

void CPokerWebView::CreateViewAhead()
{
    CreateView(false);
}

void CPokerWebView::CreateView(bool bStartEngine)
{
    KetraGaming::CEFBrowser::SCEFBrowserInfo info;
    Str strUrl;
    const libzarn::TSize<int> size = GetSizeUnderStageLock();
    const int nWidth = size.width;
    const int nHeight = size.height;
    {
        std::lock_guard lock(m_mtxView);
        // This test and the setting of m_bCreatingView below share one lock, so of two threads
        // calling at once just one goes on.
        if (m_bCreatingView || m_pBrowserClient)
            return;
        if (GetVisible() && (nWidth == 0 || nHeight == 0))
            m_bVisible = false;
        // A view not laid out yet asks for 1 by 1 and not 0 by 0; ResizeView passes the true size
        // on once a resize brings one.
        info.m_nWidth = std::max(1, nWidth);
        info.m_nHeight = std::max(1, nHeight);
        info.m_bTransparent = m_bTransparent;
        info.m_bAllowSystemContextMenu = m_bAllowSystemContextMenu;
        libzarn::CApp* pApp = libzarn::CApp::TryGetInstance();
        info.m_nFrameRate = pApp ? pApp->GetAppFPSLimit() : 30;
        info.m_nReserved1 = -1;
        info.m_nReserved2 = 0;
        m_bCreatingView = true;
        // Copied in the same locked section that sets m_bCreatingView: a SetUrl before it is
        // included here, and one after it finds the flag and sets m_bUrlPending.
        strUrl = m_strUrl;
    }
    CKetraWebViewService* pService = CKetraWebViewService::TryGetInstance();
    if (!pService || !pService->CreateBrowser(info, strUrl, GetSelfDisplayObjectPtr(), bStartEngine)) {
        std::lock_guard lock(m_mtxView);
        // Clearing the flag after a failure lets a later call try again; after a success this
        // method leaves it set.
        m_bCreatingView = false;
    }
}

void CPokerWebView::DestroyView()
{
    IKetraCEFBrowserClient* pClient = nullptr;
    {
        std::lock_guard lock(m_mtxView);
        pClient = std::exchange(m_pBrowserClient, nullptr);
    }
    if (!pClient)
        return;
    // The engine is called from its pump only: the browser is detached now and closed there.
    if (CKetraWebViewService* pService = CKetraWebViewService::TryGetInstance()) {
        pService->DetachBrowserListener(this);
        pService->DestroyBrowserView(pClient);
    }
}

void CPokerWebView::Reload(bool ignoreCache)
{
    if (!IsViewCreated())
        return;
    PushBrowserCommand([ignoreCache](CPokerWebView&, IKetraCEFBrowserClient& client) { client.Reload(ignoreCache); });
}

void CPokerWebView::OnTransparencyUpdateNotify(bool /*transparent*/)
{
    if (!IsViewCreated())
        return;
    // Transparency is given to a browser at its creation, so a live one is replaced. DestroyView
    // has to come first, because CreateView returns at once while a client is set.
    PushBrowserCommand([](CPokerWebView& view, IKetraCEFBrowserClient&) {
        view.DestroyView();
        view.CreateView();
    });
}

void CPokerWebView::OnSizeChanged(int newWidth, int newHeight, int oldWidth, int oldHeight)
{
    CFrameLayout::OnSizeChanged(newWidth, newHeight, oldWidth, oldHeight);
    // The command carries no size: ResizeView reads the current one, so several queued resizes do
    // not replay old sizes.
    PushBrowserCommand([](CPokerWebView& view, IKetraCEFBrowserClient&) { view.ResizeView(); });
}

void CPokerWebView::ResizeView()
{
    // Runs in the engine's pump on the main thread while the render thread may be laying the view out.
    const libzarn::TSize<int> size = GetSizeUnderStageLock();
    IKetraCEFBrowserClient* pClient = GetBrowserClient();
    if (!pClient || size.width <= 0 || size.height <= 0)
        return;
    pClient->Resize(size.width, size.height);
    Invalidate(false);
}

void CPokerWebView::BindJSCallbacks(bool /*isMainFrame*/) {}

void CPokerWebView::HandleDeeplinkResponse(const Str& link)
{
    if (m_strJsCallbackFuncNameHandleDeeplinkResponse.empty() || link.empty() || !IsViewCreated())
        return;
    CKtvVariant::VariantMap mapAnswer;
    mapAnswer["url"] = std::make_shared<CKtvVariant>(link);
    // The link is wrapped as a JSON map with the single key url; stringifying escapes quotes in it
    // that would break text joined by hand.
    const Str strJson = KtvJsonStringify(CKtvVariant(std::move(mapAnswer)), false);
    // Answers arrive on the message thread; the browser is reached from the pump only.
    PushBrowserCommand([strJson](CPokerWebView& view, IKetraCEFBrowserClient& client) {
        // The text is captured by copy because the method may have returned when the command runs;
        // the function name is read from the view at that time.
        client.TriggerEvent(view.m_strJsCallbackFuncNameHandleDeeplinkResponse.c_str(), strJson.c_str());
    });
}

} // namespace ktvpokerlib
