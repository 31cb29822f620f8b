// The casino web game's launcher request and answer, the web view that shows the game page and the sizing of its
// stages to the window or to a tile.

#include "client/cip/CKtvCIPWebGame.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/webview/CPokerWebView.h"
#include "pokerlib/services/http/HttpHeaderHelpers.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/loadingscreen/CKtvLoadingScreen.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

using Str = TKtvString<char>;
namespace dbread = ktvpokerlib::dbread;

constexpr int kHttpOk = 200;
constexpr int kDeviceTypePhone = 2;
constexpr int kDeviceTypeTablet = 3;

// A missing key and a value of another type both give an empty text, so callers need only one
// emptiness test and never convert a number or a flag by accident.
Str TextValue(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : Str();
}

} // namespace

// Works on its arguments alone, so it can run on the listener's worker thread. Each check that
// fails returns the same empty text, which OnHttpOperationCompleted turns into the error payload.
TKtvString<char> CKtvCIPWebGame::StartUrlOfAnswer(int nHttpStatus, const TKtvString<char>& strBody)
{
    if (nHttpStatus != kHttpOk)
        return Str();
    CKtvVariant answer;
    dbread::ParseJsonText(strBody, answer);
    // The mere presence of "errorcode" counts as a failure, whatever its value. The ticket is only
    // tested for being a non-empty text; it goes no further than this line.
    if (!dbread::IsMap(&answer) || dbread::Find(answer, "errorcode") || TextValue(answer, "ticket").empty())
        return Str();
    // With the minimum of 20, a url of 19 characters is refused and one of 20 passes. A url that
    // is not a text reads as empty and fails the same test.
    const Str strUrl = TextValue(answer, "url");
    // An address with a zero byte would be cut short by every use after this one.
    if (strUrl.size() < MIN_START_URL_LENGTH || strUrl.find('\0') != Str::npos)
        return Str();
    // The home address given to the game is the one OnWebViewNavigateTo compares with, so both
    // must keep using the same constant or leaving the game would no longer close the module.
    return strUrl + "&homeurl=" + CLOSE_CIP_GAME_SPECIFIC_HTML_ADDRESS;
}

// Returns true only when the request was posted; the outcome arrives later through the two
// callbacks. Without the token or config table, a non-empty base address, the listener pool or a
// free listener it returns false and no message follows, so the caller has to handle that case
// itself.
bool CKtvCIPWebGame::RequestServerGameLaunch(const TKtvString<char>& strGameId)
{
    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto* pToken = spDatabase ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerTokenData>(*spDatabase) : nullptr;
    auto* pConfig =
        spDatabase ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBAppConfigTable>(*spDatabase) : nullptr;
    CKtvVariant base;
    if (!pToken || !pConfig || !pConfig->GetValue("pokercapi", base) || base.GetType() != CKtvVariant::Type::STRING ||
        base.AsString().empty() || !m_pHttpListenerPool)
        return false;
    std::shared_ptr<CKtvHttpListener2> spListener = m_pHttpListenerPool->GetHttpListener();
    if (!spListener)
        return false;
    Str strUrl = base.AsString();
    if (strUrl.back() != '/')
        strUrl += "/";
    strUrl += LAUNCHER_PATH;
    // Phone and tablet are reported as "mobile". Other types, and the 0 used when there is no
    // device object, become "desktop".
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    const int nType = pDevice ? pDevice->GetDeviceType() : 0;
    CKtvVariant body(CKtvVariant::VariantMap{});
    body.AddToMap("playerid", pToken->GetPlayerID());
    body.AddToMap("ketratoken", pToken->GetPassword());
    body.AddToMap("gameid", strGameId);
    body.AddToMap("platformtype", Str(nType == kDeviceTypePhone || nType == kDeviceTypeTablet ? "mobile" : "desktop"));
    CKtvVariant locale;
    // The locale is optional: without the settings table or a stored value the key is left out and
    // the request still goes out.
    auto* pSettings =
        ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(*spDatabase);
    if (pSettings && pSettings->GetValue("locale", locale) && !dbread::String(&locale).empty())
        body.AddToMap("locale", dbread::String(&locale));
    // The callbacks run on a worker thread and may come after the module has ended. They capture a
    // weak life token beside the bare this pointer, and RunIfAlive skips the call once that life
    // is over.
    ktvpokerlib::CKtvLifeToken::Weak life = m_life.GetWeak();
    spListener->SetHttpRequestCompleteCallback([this, life](CKtvHttpListener2* pListener, int nHttpStatus) {
        life.RunIfAlive([&] { OnHttpOperationCompleted(pListener, nHttpStatus); });
    });
    spListener->SetHttpRequestErrorCallback([this, life](CKtvHttpListener2* pListener, int nCode, int nHttpStatus) {
        life.RunIfAlive([&] { OnHttpOperationError(pListener, nCode, nHttpStatus); });
    });
    // Held across the post, so a quick answer waits in its callback until the listener is stored
    // and the result of the post is known. The mutex is not recursive, so the callbacks must not
    // run on this thread from inside HttpPost.
    std::lock_guard lock(m_mutexLauncher);
    m_spLauncherListener = spListener;
    const bool bPosted =
        spListener->HttpPost(strUrl, KtvJsonStringify(body, false), &ktvpokerlib::g_vecHttpHeaderContentTypeAppJson);
    if (!bPosted)
        m_spLauncherListener.reset();
    return bPosted;
}

// Accepts only the listener of the current request. After a newer request has replaced
// m_spLauncherListener, a late answer of the older one fails the pointer comparison and changes
// nothing.
void CKtvCIPWebGame::OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpStatus)
{
    Str strStart;
    {
        std::lock_guard lock(m_mutexLauncher);
        if (!pListener || pListener != m_spLauncherListener.get())
            return;
        // The body is a reference into the listener, so it is copied and parsed before the reset
        // below, which may release the listener.
        const std::vector<unsigned char>& vecBody = pListener->GetResponseData();
        strStart = StartUrlOfAnswer(nHttpStatus, Str(reinterpret_cast<const char*>(vecBody.data()), vecBody.size()));
        m_strStartUrl = strStart;
        m_spLauncherListener.reset();
    }
    // The address is not in the payload: it was stored under the lock before this post, and
    // StartWebGame reads it through GetStartUrl. An empty map therefore means success, and "error"
    // marks a failed launch.
    CKtvVariant payload(CKtvVariant::VariantMap{});
    if (strStart.empty())
        payload.AddToMap("error", CKtvVariant(true));
    PostToMainStage(ZRM_KTVPOKERLIB_CIP_WEB_GAME_URL_RECEIVED, payload);
}

// The transfer's failure ends in the same message and payload as a refused answer, so the window
// has one failure path. The stored start address is left as it was.
void CKtvCIPWebGame::OnHttpOperationError(CKtvHttpListener2* pListener, int, int)
{
    {
        std::lock_guard lock(m_mutexLauncher);
        if (!pListener || pListener != m_spLauncherListener.get())
            return;
        m_spLauncherListener.reset();
    }
    CKtvVariant payload(CKtvVariant::VariantMap{});
    payload.AddToMap("error", CKtvVariant(true));
    PostToMainStage(ZRM_KTVPOKERLIB_CIP_WEB_GAME_URL_RECEIVED, payload);
}

// Returns a copy made under the lock, because the worker thread may be writing the text.
TKtvString<char> CKtvCIPWebGame::GetStartUrl()
{
    std::lock_guard lock(m_mutexLauncher);
    return m_strStartUrl;
}

// Both listeners are attached before the address is set, so no event of the first page load can be
// missed. The view is created only if it does not exist yet.
void CKtvCIPWebGame::StartWebGame()
{
    if (!m_pWebView)
        return;
    m_spStopLoadingListener = libzarn::CEventListener::Create(
        ktvpokerlib::CKtvWebViewBase::EVENT_STOP_LOADING, [this](libzarn::IEvent* pEvent) { OnWebViewStopLoading(pEvent); });
    m_spNavigateToListener = libzarn::CEventListener::Create(
        ktvpokerlib::CKtvWebViewBase::EVENT_NAVIGATE_TO, [this](libzarn::IEvent* pEvent) { OnWebViewNavigateTo(pEvent); });
    m_pWebView->AddEventListener(m_spStopLoadingListener);
    m_pWebView->AddEventListener(m_spNavigateToListener);
    m_pWebView->SetUrl(GetStartUrl());
    if (!m_pWebView->IsViewCreated())
        m_pWebView->CreateView();
}

// Acts on the first finished load only: the listener removes itself, so later page loads inside
// the game do not show the stage or broadcast again. Until then the loading screen covers the
// wait.
void CKtvCIPWebGame::OnWebViewStopLoading(libzarn::IEvent*)
{
    if (!m_spStopLoadingListener || !m_pWebView)
        return;
    m_pWebView->RemoveEventListener(m_spStopLoadingListener);
    m_spStopLoadingListener.reset();
    {
        ktvpokerlib::CKtvStageLock lock(m_pWebStage);
        m_pWebView->SetVisible(true);
        m_pWebStage.load()->SetVisible(true);
    }
    if (m_spLoadingScreen)
        m_spLoadingScreen->Show(false);
    Broadcast(ZRM_KTVPOKERLIB_CIP_WEB_GAME_STOPPED_LOADING, CKtvVariant(TextValue(m_varLaunchParams, "gameid")));
}

// The event's user data is the target address. Only an exact match with the close address ends the
// game; other navigation passes untouched. The view goes first, then the close request is posted
// to the main stage.
void CKtvCIPWebGame::OnWebViewNavigateTo(libzarn::IEvent* pEvent)
{
    const auto* pUrl = pEvent ? static_cast<const TKtvString<char>*>(pEvent->GetUserData()) : nullptr;
    if (!pUrl || *pUrl != CLOSE_CIP_GAME_SPECIFIC_HTML_ADDRESS)
        return;
    DestroyWebView();
    PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
}

// Listeners are detached before the view is destroyed, so its teardown cannot call back into this
// module through them. The bare pointer is cleared before the hold is released, and a second call
// returns at once.
void CKtvCIPWebGame::DestroyWebView()
{
    if (!m_pWebView)
        return;
    if (m_spNavigateToListener)
        m_pWebView->RemoveEventListener(m_spNavigateToListener);
    if (m_spStopLoadingListener)
        m_pWebView->RemoveEventListener(m_spStopLoadingListener);
    m_spNavigateToListener.reset();
    m_spStopLoadingListener.reset();
    m_pWebView->DestroyView();
    m_pWebView = nullptr;
    m_spWebViewHold.reset();
}

// There is one slot for a deferred call: a newer one replaces the one still waiting, so several
// resizes within a frame lead to a single retry with the latest call. Without a window the call is
// dropped.
void CKtvCIPWebGame::DeferToNextFrame(std::function<void()> fnCall)
{
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    if (!pWindow)
        return;
    if (m_spDeferredResizeListener)
        pWindow->RemoveEventListener(m_spDeferredResizeListener);
    auto spCall = std::make_shared<std::function<void()>>(std::move(fnCall));
    m_spDeferredResizeListener = libzarn::CEventListener::Create(
        libzarn::IWindow::EVENT_RENDER_FRAME_STARTED, [this, pWindow, spCall](libzarn::IEvent*) {
            // The slot is emptied before the call runs, because the call may defer itself again.
            // Clearing it afterwards would throw away the listener just registered.
            if (m_spDeferredResizeListener)
                pWindow->RemoveEventListener(m_spDeferredResizeListener);
            m_spDeferredResizeListener.reset();
            (*spCall)();
        });
    pWindow->AddEventListener(m_spDeferredResizeListener);
}

void CKtvCIPWebGame::OnStageResize(libzarn::IEvent* pEvent)
{
    if (!m_pMainStage)
        return;
    // While the orientation change is not finished the work is retried on the next frame. The
    // retry passes no event, so it reads the window's size at that time instead of the size this
    // event carried.
    if (!CheckAndProceedWithOrientationChange()) {
        DeferToNextFrame([this] { OnStageResize(nullptr); });
        return;
    }
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    libzarn::TSize<int> size(pWindow ? pWindow->GetWidth() : 0, pWindow ? pWindow->GetHeight() : 0);
    if (pEvent)
        size = pEvent->GetUserData() ? *static_cast<const libzarn::TSize<int>*>(pEvent->GetUserData())
                                     : libzarn::TSize<int>(0, 0);
    ApplyArea(libzarn::TRect<int>(0, 0, size.width, size.height));
}

void CKtvCIPWebGame::SetTileableGameModuleArea(const libzarn::TRect<int>& rcArea)
{
    m_rcTileArea = rcArea;
    // An area with neither width nor height, such as (5,5,5,5), stands for the whole window and is
    // applied without the orientation check. An area with only one side at zero does not count as
    // such.
    if (rcArea.left == rcArea.right && rcArea.top == rcArea.bottom) {
        libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
        m_rcTileArea = libzarn::TRect<int>(0, 0, pWindow ? pWindow->GetWidth() : 0, pWindow ? pWindow->GetHeight() : 0);
        ApplyArea(m_rcTileArea);
        return;
    }
    if (!CheckAndProceedWithOrientationChange()) {
        DeferToNextFrame([this, rcArea] { SetTileableGameModuleArea(rcArea); });
        return;
    }
    ApplyArea(m_rcTileArea);
}

// The viewport starts as the requested area and is passed on to be adjusted to a valid layout; the
// stages then follow the adjusted viewport, not the area asked for.
void CKtvCIPWebGame::ApplyArea(const libzarn::TRect<int>& rcArea)
{
    libzarn::TRect<int> rcViewport = rcArea;
    CalculateValidLayoutStageSizeAndViewport(rcArea, rcViewport);
    SetupStagesSizeByViewport(rcViewport);
}

// A viewport of (100,50,900,650) gives each stage a size of 800 by 600. Each stage is locked for
// its own changes only, never two at once.
void CKtvCIPWebGame::SetupStagesSizeByViewport(const libzarn::TRect<int>& rcViewport)
{
    const int nWidth = rcViewport.right - rcViewport.left;
    const int nHeight = rcViewport.bottom - rcViewport.top;
    for (libzarn::CStage* pStage : {m_pMainStage, m_pSecondaryStage}) {
        if (!pStage)
            continue;
        ktvpokerlib::CKtvStageLock lock(pStage);
        pStage->SetSize(nWidth, nHeight);
        pStage->SetViewport(rcViewport);
        pStage->RequestLayout();
    }
    if (!m_pWebStage)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pWebStage);
    m_pWebStage.load()->SetSize(nWidth, nHeight);
    m_pWebStage.load()->SetViewport(rcViewport);
    // The web view gets the viewport's left and top as its own position, in the example 100 and
    // 50, so it must be moved together with the stage.
    if (m_pWebView) {
        m_pWebView->SetPos(rcViewport.left, rcViewport.top);
        m_pWebView->SetSize(nWidth, nHeight);
    }
}
