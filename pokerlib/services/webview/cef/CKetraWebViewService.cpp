// The web view service: the singleton, the engine's creation record, and the pump's steps that reach the engine.

#include "pokerlib/services/webview/cef/CKetraWebViewService.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>

#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/services/webview/cef/CKetraWebViewBrowserListenerProxy.h"
#include "shared/files/CKtvPathResolver.h"
#include "shared/text/KtvStringUtils.h"
#include "webengine/IKetraCEFBrowserListener.h"
#include "webengine/KetraCEFEngine.h"

namespace ktvpokerlib {

using KetraGaming::CEFBrowser::IKetraCEFBrowserClient;
using KetraGaming::CEFBrowser::IKetraCEFBrowserListener;

CKetraWebViewService* CKetraWebViewService::ms_pSingleton = nullptr;

namespace {
// Guards the singleton's pointer, which the service sets as it is made and clears as it goes.
std::mutex& SingletonMutex()
{
    static std::mutex s_mtx;
    return s_mtx;
}
// Makes GetInstance's first use make one service only.
std::mutex& CreationMutex()
{
    static std::mutex s_mtx;
    return s_mtx;
}
} // namespace

CKetraWebViewService* CKetraWebViewService::GetInstance()
{
    std::lock_guard creation(CreationMutex());
    if (CKetraWebViewService* pService = TryGetInstance())
        return pService;
    new (std::nothrow) CKetraWebViewService();
    return TryGetInstance();
}

CKetraWebViewService* CKetraWebViewService::TryGetInstance()
{
    std::lock_guard lock(SingletonMutex());
    return ms_pSingleton;
}

CKetraWebViewService::CKetraWebViewService()
{
    std::lock_guard lock(SingletonMutex());
    ms_pSingleton = this;
}

CKetraWebViewService::~CKetraWebViewService()
{
    // Window threads look the service up meanwhile (TryGetInstance): it goes under the lock they take.
    std::lock_guard lock(SingletonMutex());
    if (ms_pSingleton == this)
        ms_pSingleton = nullptr;
}

void CKetraWebViewService::FillCEFEngineInitInfoStruct(KetraGaming::CEFEngine::SKetraCEFEngineInitInfo* info)
{
    if (!info)
        return;
    std::error_code error;
    info->m_strBrowserSubprocessPath = std::filesystem::current_path(error).string() + kBrowserSubprocessSuffix;
    info->m_strLocalesDirPath = "locales/";
    TKtvString<char> strRoot = CKtvPathResolver::Instance().GetCacheFolder();
    if (strRoot.empty() || strRoot.back() != CKtvPathResolver::GetPathDelimiter())
        strRoot += CKtvPathResolver::GetPathDelimiter();
    info->m_strRootCachePath = strRoot + "cef/";
    info->m_strLogFile = "KetraCEF.log";
    info->m_nLogSeverity = 4;
}

bool CKetraWebViewService::CreateServiceEngine()
{
    KetraGaming::CEFEngine::SKetraCEFEngineInitInfo info;
    FillCEFEngineInitInfoStruct(&info);
    m_pEngine = KetraGaming::CEFEngine::CreateKetraCEFEngineInstance(info, this);
    if (!m_pEngine)
        KtvLogDebug("web views: no browser engine; pages are not shown inside the client");
    return m_pEngine != nullptr;
}

bool CKetraWebViewService::Initialize()
{
    const bool bStarted = CKetraWebViewServiceStub::Initialize();
    m_bEngine.store(m_pEngine != nullptr, std::memory_order_release);
    return bStarted;
}

bool CKetraWebViewService::InitializeDeferred()
{
    m_bStartDeferred.store(true, std::memory_order_release);
    SubscribePump();
    return true;
}

void CKetraWebViewService::RequestEngineStart()
{
    if (m_bStartDeferred.load(std::memory_order_acquire))
        m_bStartRequested.store(true, std::memory_order_release);
}

void CKetraWebViewService::StartDeferredEngine()
{
    m_bStartRequested.store(false, std::memory_order_relaxed);
    const bool bStarted = CreateServiceEngine();
    std::deque<SCreateBroswerRequest> dqFailed;
    {
        // Under the queues' lock, which CreateBrowser takes to read the state: no request lands after the swap.
        std::lock_guard lock(m_mtxBrowserQueues);
        m_bEngine.store(m_pEngine != nullptr, std::memory_order_release);
        m_bStartDeferred.store(false, std::memory_order_release);
        if (bStarted)
            return;
        dqFailed.swap(m_dqCreateRequests);
        m_nCreateRequests.store(0, std::memory_order_release);
    }
    for (const SCreateBroswerRequest& request : dqFailed)
        if (const std::shared_ptr<libzarn::IDisplayObject> spTarget = request.target.lock())
            if (auto* pView = dynamic_cast<IKetraCEFBrowserListener*>(spTarget.get()))
                pView->OnBrowserClientCreationFailed();
}

void CKetraWebViewService::OnKetraCEFEngineReady()
{
    m_bEngineReady = true;
}

bool CKetraWebViewService::CreateBrowser(const KetraGaming::CEFBrowser::SCEFBrowserInfo& info,
                                         const TKtvString<char>& url, std::shared_ptr<libzarn::IDisplayObject> target,
                                         bool bStartEngine)
{
    {
        std::lock_guard lock(m_mtxBrowserQueues);
        if (!HasEngine())
            return false;
        m_dqCreateRequests.push_back({info, url, target});
        m_nCreateRequests.store(m_dqCreateRequests.size(), std::memory_order_release);
    }
    if (bStartEngine)
        RequestEngineStart();
    return true;
}

void CKetraWebViewService::DestroyBrowserView(IKetraCEFBrowserClient* client)
{
    if (!client)
        return;
    std::lock_guard lock(m_mtxBrowserQueues);
    m_dqDestroyClients.push_back(client);
    m_nDestroyRequests.store(m_dqDestroyClients.size(), std::memory_order_release);
}

void CKetraWebViewService::DetachBrowserListener(const libzarn::IDisplayObject* target)
{
    if (!target)
        return;
    std::lock_guard lock(m_mtxBrowserQueues);
    for (const auto& spProxy : m_vecProxies)
        if (spProxy->IsFor(target))
            spProxy->Detach();
    std::erase_if(m_dqCreateRequests, [target](const SCreateBroswerRequest& request) {
        const std::shared_ptr<libzarn::IDisplayObject> spTarget = request.target.lock();
        return !spTarget || spTarget.get() == target;
    });
    m_nCreateRequests.store(m_dqCreateRequests.size(), std::memory_order_release);
}

void CKetraWebViewService::ProceedCreateBrowsers()
{
    // Most frames ask for no browser: the lock is taken only when a request was queued.
    if (m_nCreateRequests.load(std::memory_order_acquire) == 0)
        return;
    std::lock_guard lock(m_mtxBrowserQueues);
    m_nCreateRequests.store(0, std::memory_order_release);
    while (!m_dqCreateRequests.empty()) {
        const SCreateBroswerRequest request = std::move(m_dqCreateRequests.front());
        m_dqCreateRequests.pop_front();
        const std::shared_ptr<libzarn::IDisplayObject> spTarget = request.target.lock();
        if (!m_pEngine || !spTarget)
            continue;
        auto* pView = dynamic_cast<IKetraCEFBrowserListener*>(spTarget.get());
        if (!pView)
            continue;
        m_vecProxies.push_back(std::make_unique<CKetraWebViewBrowserListenerProxy>(
            spTarget, pView, [this](IKetraCEFBrowserClient* pClient) { DestroyBrowserView(pClient); }));
        m_pEngine->CreateBrowser(request.info, request.url, m_vecProxies.back().get());
    }
}

void CKetraWebViewService::ProceedEngineUpdate()
{
    if (m_bStartRequested.load(std::memory_order_acquire) && m_bStartDeferred.load(std::memory_order_acquire))
        StartDeferredEngine();
    if (m_pEngine)
        m_pEngine->Update();
}

void CKetraWebViewService::ProceedDestroyBrowsers()
{
    // The proxies change on the main thread only, where this runs.
    if (m_nDestroyRequests.load(std::memory_order_acquire) == 0 && m_vecProxies.empty())
        return;
    std::vector<IKetraCEFBrowserClient*> vecDestroy;
    {
        std::lock_guard lock(m_mtxBrowserQueues);
        m_nDestroyRequests.store(0, std::memory_order_release);
        while (!m_dqDestroyClients.empty()) {
            IKetraCEFBrowserClient* pClient = m_dqDestroyClients.front();
            m_dqDestroyClients.pop_front();
            // Only a client that still exists: one that closed by itself, or was destroyed already, is gone.
            const auto it = std::find_if(m_vecProxies.begin(), m_vecProxies.end(), [pClient](const auto& spProxy) {
                return spProxy->GetLiveClient() == pClient;
            });
            if (it == m_vecProxies.end())
                continue;
            (*it)->MarkClientDestroyed();
            vecDestroy.push_back(pClient);
        }
    }
    // Outside the queues' lock: a page call that runs under the client's own lock may queue a destruction, so the
    // two locks are never taken in the other order.
    for (IKetraCEFBrowserClient* pClient : vecDestroy)
        pClient->Destroy();
    std::lock_guard lock(m_mtxBrowserQueues);
    std::erase_if(m_vecProxies, [](const auto& spProxy) { return spProxy->IsFinished(); });
}

void CKetraWebViewService::Destroy()
{
    // The last pump below must not start an engine that was never needed.
    m_bStartDeferred.store(false, std::memory_order_release);
    CKetraWebViewServiceStub::Destroy();
    OnNextFrameEvent(nullptr);
    if (m_pEngine) {
        // The browsers still shown are closed here, so that the engine need not wait for them.
        {
            std::lock_guard lock(m_mtxBrowserQueues);
            for (const auto& spProxy : m_vecProxies) {
                spProxy->Detach();
                if (IKetraCEFBrowserClient* pClient = spProxy->GetLiveClient()) {
                    spProxy->MarkClientDestroyed();
                    pClient->Destroy();
                }
            }
        }
        m_pEngine->Destroy();
        m_pEngine = nullptr;
        m_bEngine.store(false, std::memory_order_release);
    }
    {
        std::lock_guard lock(m_mtxBrowserQueues);
        m_vecProxies.clear();
        m_dqCreateRequests.clear();
        m_dqDestroyClients.clear();
    }
    delete this;
}

} // namespace ktvpokerlib
