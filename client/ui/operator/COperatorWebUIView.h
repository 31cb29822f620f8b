/*
 * Holds what the owner wants (address, page type, header text, bar) and applies it to a web
 * control found in the layout. Create must succeed first, then SetUrl must give an address before
 * Show(true) can work; setters called while hidden only store their values. Browser events arrive
 * through listeners and window messages through OnMessage, and both lead to the same Show(false)
 * when the page is to close. Changes run under the stage lock, while m_bVisible is atomic so that
 * it can be read without it.
 */
#pragma once
// Frames one operator page inside a layout container: finds its operator web view, close button, navigation bar
// and header, shows and hides them as one, asks the page before closing, and clears the operator's session.

#include <atomic>
#include <memory>

#include "client/ui/operator/COperatorWebViewCtrl.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"

namespace libzarn {
class CEventListener;
class CTextField;
class IEvent;
} // namespace libzarn

class IPrivacyConsentService;

// Plays four roles: a view its owner shows and hides, a receiver of window messages, a dispatcher
// that passes the page's title changes on to the owner's listeners, and an item the one-touch
// layer closes by a tap. That layer's close skips the question to the page.
class COperatorWebUIView : public ktvpokerlib::IKtvAppCommonUIView,
                           public libzarn::IWindowMessageCallback,
                           public libzarn::CEventDispatcher,
                           public ktvpokerlib::IKtvOneTouchCloseLayerUIItem {
public:
    static constexpr const char* CONTAINER_ID = "operatorWebUIView";
    static constexpr int ZRM_LCLICK_END = 514;
    static constexpr int ZRM_WEB_VIEW_MESSAGE = 4106;
    static constexpr int ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_CLOSED = 110358;
    static constexpr int ZRM_KTVPOKERLIB_OPERATOR_PAGE_LOADED = 111203;
    // The request to hide, accepted only from the control; the similarly named CLOSED above is the
    // notice posted during the hide.
    static constexpr int ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_CLOSE = 113192;
    // Travels both ways: the control sends it with the page's "block" value, and Show broadcasts
    // it with false when hiding.
    static constexpr int ZRM_KTVPOKERLIB_OPERATOR_WEB_VIEW_BLOCK_STATE = 113193;
    static constexpr int GM_KTVPOKER_OPERATOR_WEB_UI_VIEW_SHOWN = 210341;
    static constexpr int GM_KTVPOKER_OPERATOR_WEB_UI_VIEW_HIDDEN = 210342;
    // The cookie that ends the operator's web session.
    static constexpr const char* SIGN_OUT_COOKIE = "vexord_web=deleted; Path=/; Secure; HttpOnly; SameSite=None";

    COperatorWebUIView();
    ~COperatorWebUIView() override;
    // Listeners capture this object's address, so a copy would share listeners that still call the
    // first object.
    COperatorWebUIView(const COperatorWebUIView&) = delete;
    COperatorWebUIView& operator=(const COperatorWebUIView&) = delete;

    // ktvpokerlib::IKtvAppCommonUIView
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // libzarn::IWindowMessageCallback
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // ktvpokerlib::IKtvOneTouchCloseLayerUIItem
    void CloseItemByOneTouchLayer() override { Show(false); }
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;

    virtual COperatorWebViewCtrl::eViewType GetViewType() const { return m_eViewType; }
    virtual void SetViewType(COperatorWebViewCtrl::eViewType eType);
    virtual libzarn::IStage* GetAttachedStage() const { return m_pStage; }
    virtual void SetUrl(const TKtvString<char>& strUrl);
    virtual void ShowNavigationBar(bool bShow);
    virtual void SetHeaderText(const TKtvString<char>& strText);
    virtual const TKtvString<char>& GetLastLoadedPageURL() const;
    virtual void ClearSessionData();
    virtual int32_t GetAvatarPlacementSetValue() const { return m_nAvatarPlacementSet; }
    virtual bool ShouldAvatarBeShown() const;
    virtual void PostMessageToJS(int nId, const CKtvVariant& data);
    virtual void OnWebViewWantsToBeClosed(libzarn::IEvent* pEvent);
    virtual void OnWebViewWantsToOpenNewWindow(libzarn::IEvent* pEvent);
    virtual void OnWebViewStartLoadingEventHandler(libzarn::IEvent* pEvent);
    virtual void OnWebViewStopLoadingEventHandler(libzarn::IEvent* pEvent);
    virtual void OnWebViewTitleChangedEventHandler(libzarn::IEvent* pEvent);
    virtual void ApplyObjectProperties(libzarn::IDevice::eDeviceOrientation eOrientation);

    // The address the sign-out cookie is set for: the page's URL up to its first "?", with the operator's public
    // host replaced (as literal text) by its authentication host.
    static TKtvString<char> SessionCookieUrl(const TKtvString<char>& strUrl, const TKtvString<char>& strPublicHost,
                                             const TKtvString<char>& strAuthHost);
    // The privacy-consent script for the accepted categories and the tracking id (empty when there is nothing).
    static TKtvString<char> PrivacyConsentScript(const IPrivacyConsentService& service);
    // Null until a show has found the control.
    COperatorWebViewCtrl* GetControl() const { return m_pCtrl; }
    // The owner's wish, which can differ from the screen while the page blocks the bar or a close
    // question is open.
    bool GetNavigationBarShown() const { return m_bShowNavigationBar; }
    const TKtvString<char>& GetUrl() const { return m_strUrl; }

private:
    bool FindControl();
    void FindFrameChildren();
    void SetNavigationBarVisible(bool bVisible);
    void OnCloseButton();
    void OnBlockState(const CKtvVariant& data);
    void OnWebViewMessage(const CKtvVariant& data);
    void ReadConfiguration();
    TKtvString<char> CurrentSessionCookieUrl() const;

    libzarn::IStage* m_pStage = nullptr;
    // Read by owners on other threads (the window's close question, the lobby).
    std::atomic<bool> m_bVisible{false};
    TKtvString<char> m_strContainerId;
    // Points into the definitions given to Create and is not a copy, so it is valid only while
    // their owner keeps the entry. Null when the tag names no usable one.
    const CKtvVariant* m_pConfiguration = nullptr;
    TKtvString<char> m_strUrl;
    bool m_bShowNavigationBar = true;
    TKtvString<char> m_strHeaderText;
    bool m_bClearSessionDataOnDestroy = true;
    COperatorWebViewCtrl::eViewType m_eViewType = COperatorWebViewCtrl::VIEW_TYPE_OPERATOR_PAGE;
    int32_t m_nAvatarPlacementSet = 0;
    // Index 1 is landscape and index 0 each other orientation; both show the avatar unless the
    // configuration says otherwise.
    bool m_abAvatarVisible[2] = {true, true};
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::shared_ptr<libzarn::CEventListener> m_spCloseListener;
    std::shared_ptr<libzarn::CEventListener> m_spStartLoadingListener;
    std::shared_ptr<libzarn::CEventListener> m_spStopLoadingListener;
    std::shared_ptr<libzarn::CEventListener> m_spTitleListener;
    std::shared_ptr<libzarn::CEventListener> m_spPopupListener;
    // A raw view of the object m_spCtrl keeps alive. FindControl sets the two together and the
    // destructor clears them together, so null means no control was found yet.
    COperatorWebViewCtrl* m_pCtrl = nullptr;
    std::shared_ptr<libzarn::IDisplayObject> m_spCtrl;
    // This pointer and the two below own nothing. They are filled during a show and stay null for
    // parts the layout lacks, so they are tested before use.
    libzarn::IDisplayObject* m_pCloseButton = nullptr;
    libzarn::IDisplayObject* m_pNavigationBar = nullptr;
    libzarn::CTextField* m_pHeader = nullptr;
    IPrivacyConsentService* m_pPrivacyConsent = nullptr;
};
