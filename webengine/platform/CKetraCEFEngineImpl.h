#pragma once
// The one browser engine over the framework's externally pumped, windowless browser process: Update pumps once,
// runs the replies made in it (one script per browser) and drops clients whose browser closed; Destroy pumps until
// none is left, at most a bounded time, then ends the browser process. Counted the framework's way; the owner
// holds a plain pointer and ends it with Destroy.

#include <chrono>
#include <vector>

#include "webengine/IKetraCEFEngine.h"
#include "webengine/IKetraCEFEngineListener.h"
#include "webengine/platform/CKetraCEFBrowserClientImpl.h"
#include "webengine/platform/KetraCEFPlatform.h"

namespace KetraGaming::CEFEngine {

class CKetraCEFEngineImpl : public IKetraCEFEngine, public CefBrowserProcessHandler {
public:
    // The preferences of the profile that are switched off once the context is ready, in this order.
    static constexpr const char* kDisabledPreferences[] = {
        "autofill.credit_card_enabled", "autofill.profile_enabled", "payments.can_make_payment_enabled",
        "search.suggest_enabled", "url_keyed_anonymized_data_collection.enabled"};
    static constexpr std::chrono::milliseconds kDefaultDestroyTimeout{5000};

    explicit CKetraCEFEngineImpl(IKetraCEFEngineListener* pListener);
    ~CKetraCEFEngineImpl() override;
    CKetraCEFEngineImpl(const CKetraCEFEngineImpl&) = delete;
    CKetraCEFEngineImpl& operator=(const CKetraCEFEngineImpl&) = delete;

    void Update() override;
    void Destroy() override;
    void CreateBrowser(const CEFBrowser::SCEFBrowserInfo& info, const TKtvString<char>& url,
                       CEFBrowser::IKetraCEFBrowserListener* listener) override;
    void OnContextInitialized() override;

    // How long Destroy waits for the browsers to close before it ends the browser process.
    void SetDestroyTimeout(std::chrono::milliseconds timeout) { m_destroyTimeout = timeout; }
    size_t GetBrowserClientCount() const { return m_vecBrowserClients.size(); }

    // The framework's descriptions of a browser to create.
    static CefWindowInfo MakeWindowInfo(const CEFBrowser::SCEFBrowserInfo& info);
    static CefBrowserSettings MakeBrowserSettings(const CEFBrowser::SCEFBrowserInfo& info);

private:
    void DropDestroyedClients();

    std::vector<CefRefPtr<CEFBrowser::CKetraCEFBrowserClientImpl>> m_vecBrowserClients;
    IKetraCEFEngineListener* m_pListener;
    std::chrono::milliseconds m_destroyTimeout = kDefaultDestroyTimeout;

    STANDIN_CEF_REFCOUNTING(CKetraCEFEngineImpl)
};

} // namespace KetraGaming::CEFEngine
