#pragma once
// Opens pages in the client's own browser window: one window at a time, reused for the next page, refused beyond
// the open-windows limit, and closed at logout.

#include <atomic>
#include <cstdint>
#include <memory>

#include "pokerlib/services/browser/IInAppWebBrowserService.h"

namespace libzarn {
class CEventListener;
class CGameModulesManager;
} // namespace libzarn

class CInAppWebBrowserService : public IInAppWebBrowserService {
public:
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN = 108993;
    static constexpr int ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX = 111253;
    static constexpr const char* LIMIT_TEXT_KEY = "commom.notification.maxAppWindowsReached";

    CInAppWebBrowserService();
    ~CInAppWebBrowserService() override;
    CInAppWebBrowserService(const CInAppWebBrowserService&) = delete;
    CInAppWebBrowserService& operator=(const CInAppWebBrowserService&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // Registers the browser window's module; false only without a game modules manager.
    bool InitializeService(const CKtvVariant& config) override;
    void DestroyService() override { StopService(); }
    bool StartService() override { return true; }
    bool StopService() override;

    void ShowWebView(const TKtvString<char>& strUrl, const TKtvString<char>& strTitle) override;
    void OnGameModuleDestroyed(libzarn::IEvent* pEvent) override;
    void OnGameModuleReady(libzarn::IEvent* pEvent) override;
    void CloseOpenedGameModule() override;

    int64_t GetOpenedModuleId() const { return m_llOpenedModuleId; }

private:
    bool ShowInOpenedModule(libzarn::CGameModulesManager& modules, const TKtvString<char>& strUrl,
                            const TKtvString<char>& strTitle);
    void ShowLimitBox(int64_t nLimit);
    void Subscribe(libzarn::CGameModulesManager& modules);
    void ReleaseDestroyListener();

    // Set on the thread that opens the window, cleared by the module's destruction on its window's thread.
    std::atomic<int64_t> m_llOpenedModuleId{0};
    std::shared_ptr<libzarn::CEventListener> m_spGameDestroyListener;
    std::shared_ptr<libzarn::CEventListener> m_spGameReadyListener;
    libzarn::CGameModulesManager* m_pListenedModules = nullptr;
};
