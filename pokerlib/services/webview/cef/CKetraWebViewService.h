#pragma once
// The web view service over the browser engine: one per process, initialised by the program entry before the
// application runs; the engine starts then or, deferred, once asked to or once a browser is. Display objects queue
// browser creations, destructions and commands from any thread; the frame pump runs them with the engine on the main
// thread. Each browser's listener is a weak proxy of its display object, so the engine never calls a view that is gone.

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

#include "pokerlib/services/webview/CKetraWebViewServiceStub.h"
#include "shared/text/TKtvString.h"
#include "webengine/IKetraCEFBrowserClient.h"
#include "webengine/IKetraCEFEngine.h"
#include "webengine/IKetraCEFEngineListener.h"
#include "webengine/SCEFBrowserInfo.h"
#include "webengine/SKetraCEFEngineInitInfo.h"

namespace ktvpokerlib {

class CKetraWebViewBrowserListenerProxy;

class CKetraWebViewService : public KetraGaming::CEFEngine::IKetraCEFEngineListener, public CKetraWebViewServiceStub {
public:
    // The helper application, relative to the working folder (the executable's own).
    static constexpr const char* kBrowserSubprocessSuffix = "/../Frameworks/KetraCEFHelper.app/Contents/MacOS/KetraCEFHelper";

    // The one service, created on first use; null when it cannot be allocated.
    static CKetraWebViewService* GetInstance();
    // The service when one exists, never making one (what display objects use: without a service they show nothing).
    static CKetraWebViewService* TryGetInstance();

    // Starts the engine and, when it exists, subscribes the pump.
    bool Initialize() override;
    // Subscribes the pump and leaves the engine's start to the first browser asked for or to RequestEngineStart,
    // whichever comes first; the start runs in the next pump. True: the start is only tried then.
    bool InitializeDeferred();
    // Any thread: a deferred engine starts in the next pump; nothing otherwise.
    void RequestEngineStart();

    void OnKetraCEFEngineReady() override;
    // Stops the pump, closes the browsers it still knows, ends the engine and deletes the service.
    void Destroy() override;
    // Any thread: false (nothing queued) without an engine; the browser is created in a later pump. A deferred
    // engine starts in the next pump unless bStartEngine is false, when the browser waits for its start.
    virtual bool CreateBrowser(const KetraGaming::CEFBrowser::SCEFBrowserInfo& info, const TKtvString<char>& url,
                               std::shared_ptr<libzarn::IDisplayObject> target, bool bStartEngine = true);
    // Any thread: the client is destroyed in a later pump; null is ignored.
    virtual void DestroyBrowserView(KetraGaming::CEFBrowser::IKetraCEFBrowserClient* client);
    // Any thread: no browser callback reaches the display object once this returns, and its creation requests
    // still queued are dropped.
    void DetachBrowserListener(const libzarn::IDisplayObject* target);
    // Any thread: whether the engine runs.
    bool HasEngineStarted() const { return m_bEngine.load(std::memory_order_acquire); }
    // An engine that runs or whose deferred start has not been tried yet.
    bool HasEngine() const
    {
        return m_bEngine.load(std::memory_order_acquire) || m_bStartDeferred.load(std::memory_order_acquire);
    }

    virtual void FillCEFEngineInitInfoStruct(KetraGaming::CEFEngine::SKetraCEFEngineInitInfo* info);

protected:
    struct SCreateBroswerRequest {
        KetraGaming::CEFBrowser::SCEFBrowserInfo info;
        TKtvString<char> url;
        std::weak_ptr<libzarn::IDisplayObject> target;
    };

    CKetraWebViewService();
    ~CKetraWebViewService() override;

    bool CreateServiceEngine() override;
    void ProceedCreateBrowsers() override;
    void ProceedEngineUpdate() override;
    void ProceedDestroyBrowsers() override;

    KetraGaming::CEFEngine::IKetraCEFEngine* m_pEngine = nullptr;
    std::deque<SCreateBroswerRequest> m_dqCreateRequests;
    std::deque<KetraGaming::CEFBrowser::IKetraCEFBrowserClient*> m_dqDestroyClients;

private:
    static CKetraWebViewService* ms_pSingleton;

    // Main thread: the deferred start; when it fails, the browsers asked for meanwhile hear that their creation failed.
    void StartDeferredEngine();

    // Whether m_pEngine is set, for other threads.
    std::atomic<bool> m_bEngine{false};
    std::atomic<bool> m_bStartDeferred{false};
    std::atomic<bool> m_bStartRequested{false};

    // The listeners handed to the engine, kept until the engine holds none (under m_mtxBrowserQueues).
    std::vector<std::unique_ptr<CKetraWebViewBrowserListenerProxy>> m_vecProxies;
    // The queues' lengths as last written under m_mtxBrowserQueues, so that the pump skips empty ones unlocked.
    std::atomic<size_t> m_nCreateRequests{0};
    std::atomic<size_t> m_nDestroyRequests{0};
};

} // namespace ktvpokerlib
