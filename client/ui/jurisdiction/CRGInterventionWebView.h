#pragma once
// Shows the operator's responsible-gaming intervention page in a web view over the lobby, and removes it when the
// page closes itself, when the player disconnects, or when a display object sends 210285.

#include <atomic>
#include <functional>
#include <memory>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {
class CPokerWebView;
} // namespace ktvpokerlib

class CRGInterventionWebView : public ktvpokerlib::IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    static constexpr const char* CONTAINER_ID = "rgInterventionWebView";
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int GM_KTVPOKER_RG_INTERVENTION_VIEW = 210285;
    static constexpr int GM_KTVPOKER_SHOW_RG_INTERVENTION = 208295;
    static constexpr const char* EVENT_PREFIX = "event:";

    using UrlOpener = std::function<bool(const TKtvString<char>& strUrl)>;

    CRGInterventionWebView();
    ~CRGInterventionWebView() override;
    CRGInterventionWebView(const CRGInterventionWebView&) = delete;
    CRGInterventionWebView& operator=(const CRGInterventionWebView&) = delete;

    // ktvpokerlib::IKtvAppCommonUIView
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/,
                              libzarn::IStage* /*pStage*/) override
    {
    }
    // libzarn::IWindowMessageCallback: always -1, so other receivers see the message too.
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;

    virtual void SetUrl(const TKtvString<char>& strUrl) { m_strUrl = strUrl; }
    virtual void OnWebViewWantsToOpenNewWindow(libzarn::IEvent* pEvent);
    virtual void OnWebViewWantsToBeClosed(libzarn::IEvent* pEvent);
    virtual void OnWebViewOpenExternalLinkRequested(libzarn::IEvent* pEvent);
    // "event:closeKetraWebView" hides the view; "event:openLinkExternal?url=a&url=b" opens each address in the
    // system browser. True when it acted.
    virtual bool HandleUrlWithSpecificEvent(const char* pszUrl);

    // Where system-browser addresses go (the application's opener by default); true when one opened.
    void SetSystemUrlOpener(UrlOpener fnOpen) { m_fnOpenUrl = std::move(fnOpen); }
    ktvpokerlib::CPokerWebView* GetWebView() const { return m_pWebView; }
    const TKtvString<char>& GetUrl() const { return m_strUrl; }

private:
    bool ShowLocked();
    void HideLocked();
    bool OpenLinksExternal(const std::string& strRest);

    libzarn::IStage* m_pStage = nullptr;
    std::atomic<bool> m_bVisible{false};
    // A copy of the web view's definition: the owner's definitions need not outlive the view.
    CKtvVariant m_webCtrlDef;
    TKtvString<char> m_strUrl;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::shared_ptr<libzarn::CEventListener> m_spWebViewCloseListener;
    std::shared_ptr<libzarn::CEventListener> m_spExternalLinkListener;
    std::shared_ptr<libzarn::CEventListener> m_spNewWindowListener;
    ktvpokerlib::CPokerWebView* m_pWebView = nullptr;
    std::shared_ptr<libzarn::IDisplayObject> m_spWebView;
    UrlOpener m_fnOpenUrl;
};
