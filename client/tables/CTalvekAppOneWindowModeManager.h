#pragma once
// The application's one-window mode manager: the stage of modal web views below the modal stage, the
// login-in-progress popup (shown from the platform token while start-up messages run, hidden when they finish or
// the connection drops), the app-rating view made on first request, and the brand name.

#include <functional>
#include <memory>

#include "pokerlib/table/onewindow/CKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"

class CTalvekLoginInProgressPopup;

class CRGInterventionWebView;

class CTalvekAppOneWindowModeManager : public ktvpokerlib::CKtvPokerAppOneWindowModeManager {
public:
    static constexpr int ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED = 108701;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED = 109031;
    static constexpr int ZRM_KTVPOKERLIB_APP_RATING_REQUEST = 109023;
    static constexpr int ZRM_TALVEK_SHOW_APP_UI_VIEW = 208295;

    using ViewFactory = std::function<std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView>()>;

    CTalvekAppOneWindowModeManager() = default;
    // Removes the modal web views stage from its window, then drops the views.
    ~CTalvekAppOneWindowModeManager() override;

    // With a sender only the base's; without one the table of the login popup and the rating view first.
    int OnWindowMessageCallback(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data) override;
    // The base's, then the modal web views stage takes the viewport (clipped to its window).
    void UpdateStageLayoutWithWindowViewport(const libzarn::TRect<int>& viewport) override;
    const char* GetAppBrandName() const override { return "pellor"; }

    std::shared_ptr<CTalvekLoginInProgressPopup> GetLoginInProgressPopup() const;
    libzarn::IStage* GetModalWebViewsStage() const;
    // What makes the app-rating view (until the view kit brings its class; none: 109023 goes to the base).
    static void SetAppRatingViewFactory(ViewFactory factory);

protected:
    // A table that does not open is written to the client's log with its reason, then reported as the base does.
    void HandleOpenNewTableRequestReturnCode(int32_t nCode, ktvpokerlib::ePokerTableTypes eTableType) override;
    void CreateAdditionalStages(CKtvObject* pDefinitions) override;
    void CreateAdditionalUIObjectsOnModalStage(libzarn::IStage* pModalStage, CKtvObject* pDefinitions) override;

private:
    // 0 when the rating request was handled here.
    int ShowAppRatingView();
    // 208295 {"url"}: the intervention page, its view made on the first request.
    void ShowInterventionView(const CKtvVariant& data);

    CKtvObject* m_pDefinitions = nullptr;
    libzarn::IStage* m_pWebViewsStage = nullptr;
    std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> m_spRatingView;
    std::shared_ptr<CRGInterventionWebView> m_spInterventionView;
    std::shared_ptr<CTalvekLoginInProgressPopup> m_spLoginPopup;
};
