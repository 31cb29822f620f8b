// The application's one-window mode manager on a test base that gives it the root window and a modal stage: the
// login-in-progress popup shown on the platform token while start-up messages run and hidden when they finish or
// the connection drops, the rating view made once, the web views stage below the modal stage, what goes straight
// to the base, and the shared ownership of the slot that holds the manager.

#include <gtest/gtest.h>

#include <memory>

#include "client/popups/CTalvekLoginInProgressPopup.h"
#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/startup/IKtvPokerValidUserStartupService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/variant/CKtvObject.h"

namespace {

constexpr const char* POPUP = R"({"type": "group", "id": "loginInProgressPopup", "width": 100, "height": 100,
                                  "visible": false})";
constexpr const char* RATING = R"({"type": "group", "id": "appCustomRatingView", "width": 10, "height": 10})";

class CStartupService : public ktvpokerlib::IKtvPokerValidUserStartupService {
public:
    bool IsActivated() override { return m_bActive; }
    bool m_bActive = true;
};

class CRatingView : public ktvpokerlib::IKtvAppCommonUIView {
public:
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*) override
    {
        return container != nullptr;
    }
    bool GetVisible() const override { return m_nShows > 0; }
    bool Show(bool bShow) override
    {
        m_nShows += bShow ? 1 : 0;
        return true;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}
    int m_nShows = 0;
};

// The test base: the root window is the one window, and the view stage its modal stage.
class CTestOneWindowManager : public CTalvekAppOneWindowModeManager {
public:
    explicit CTestOneWindowManager(libzarn::IStage* pModal) : m_pModal(pModal) {}

protected:
    bool CreateOneWindowStages() override
    {
        SetOneWindow(ktvpokertest::CHeadlessFramework::RootWindow(), nullptr);
        SetModalStage(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_pModal);
        SetLimits(8, true, false);
        return true;
    }

private:
    libzarn::IStage* m_pModal;
};

CKtvObject Definitions(const char* pszJson)
{
    CKtvObject definitions;
    CKtvVariant parsed = ktvpokertest::Json(pszJson);
    for (const auto& [key, value] : parsed.AsMap())
        definitions.SetParameter(key.c_str(), *value);
    return definitions;
}

class OneWindowModeManagerTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        ASSERT_NE(m_upStage->Stage(), nullptr);
        m_spPopupObject = m_upStage->Add(POPUP);
        ASSERT_NE(m_spPopupObject, nullptr);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppOut) {
            if (std::string(pszIID) != ktvpokerlib::IKtvPokerValidUserStartupService::IID || !m_bServiceExists)
                return false;
            *ppOut = static_cast<ktvpokerlib::IKtvPokerValidUserStartupService*>(&m_service);
            return true;
        });
    }
    void TearDown() override
    {
        CTalvekAppOneWindowModeManager::SetAppRatingViewFactory(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
        m_spManager.reset();
        m_spPopupObject.reset();
        m_upStage.reset();
    }
    void Make(const char* pszDefinitions = R"({"brand": "pellor"})")
    {
        m_definitions = Definitions(pszDefinitions);
        m_spManager = std::make_shared<CTestOneWindowManager>(m_upStage->Stage());
        ASSERT_TRUE(m_spManager->Initialize(&m_definitions));
    }
    int Send(int nId) { return m_spManager->OnWindowMessageCallback(nullptr, nId, CKtvVariant()); }

    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spPopupObject;
    CStartupService m_service;
    bool m_bServiceExists = true;
    CKtvObject m_definitions;
    std::shared_ptr<CTestOneWindowManager> m_spManager;
};

TEST_F(OneWindowModeManagerTest, ThePopupCoversTheLoginWhileStartupMessagesRun)
{
    Make();
    ASSERT_NE(m_spManager->GetLoginInProgressPopup(), nullptr);
    EXPECT_STREQ(m_spManager->GetAppBrandName(), "pellor");
    EXPECT_EQ(m_spManager->GetMaxAllowedOpenedGamesLimit(), 8);

    // With a sender the token is someone else's message: nothing is shown.
    EXPECT_EQ(m_spManager->OnWindowMessageCallback(m_spPopupObject.get(), 108701, CKtvVariant()), -1);
    EXPECT_FALSE(m_spPopupObject->GetVisible());

    EXPECT_EQ(Send(108701), -1) << "the base sees it too";
    EXPECT_TRUE(m_spPopupObject->GetVisible());
    EXPECT_EQ(Send(109031), -1);
    EXPECT_FALSE(m_spPopupObject->GetVisible());

    Send(108701);
    EXPECT_TRUE(m_spPopupObject->GetVisible());
    Send(108992);
    EXPECT_FALSE(m_spPopupObject->GetVisible()) << "a lost connection hides it though the messages never finished";

    // Start-up messages not active, or no such service: the token shows nothing.
    m_service.m_bActive = false;
    Send(108701);
    EXPECT_FALSE(m_spPopupObject->GetVisible());
    m_service.m_bActive = true;
    m_bServiceExists = false;
    Send(108701);
    EXPECT_FALSE(m_spPopupObject->GetVisible());
}

TEST_F(OneWindowModeManagerTest, TheRatingViewIsMadeOnceAndShownOnEveryRequest)
{
    ASSERT_NE(m_upStage->Add(RATING), nullptr);
    Make();
    EXPECT_EQ(Send(109023), -1) << "without a rating view class the base sees the request";

    int nMade = 0;
    std::shared_ptr<CRatingView> spView;
    CTalvekAppOneWindowModeManager::SetAppRatingViewFactory([&] {
        ++nMade;
        spView = std::make_shared<CRatingView>();
        return spView;
    });
    EXPECT_EQ(Send(109023), 0);
    EXPECT_EQ(Send(109023), 0);
    EXPECT_EQ(nMade, 1);
    ASSERT_NE(spView, nullptr);
    EXPECT_EQ(spView->m_nShows, 2);
}

TEST_F(OneWindowModeManagerTest, WithoutWebViewsTheInterventionRequestGoesToTheBase)
{
    Make();
    EXPECT_EQ(m_spManager->GetModalWebViewsStage(), nullptr);
    CKtvVariant payload = ktvpokertest::Json(R"({"url": "https://127.0.0.1/rg"})");
    EXPECT_EQ(m_spManager->OnWindowMessageCallback(nullptr, 208295, payload), -1);
}

TEST_F(OneWindowModeManagerTest, TheWebViewsStageLiesJustBelowTheModalStage)
{
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    const size_t nStagesBefore = pWindow->GetStagesCount();
    Make(R"({"stageModalWebViews": [{"type": "group", "id": "rgInterventionWebView", "width": 10, "height": 10}]})");
    libzarn::IStage* pWebViews = m_spManager->GetModalWebViewsStage();
    ASSERT_NE(pWebViews, nullptr);
    EXPECT_EQ(pWindow->GetStagesCount(), nStagesBefore + 1);
    EXPECT_EQ(pWebViews->GetLocalZOrder(), m_upStage->Stage()->GetLocalZOrder() - 1);
    EXPECT_TRUE(pWebViews->IsInUse());
    EXPECT_NE(pWebViews->GetDisplayObject(std::string("rgInterventionWebView")), nullptr);

    m_spManager->UpdateStageLayoutWithWindowViewport(libzarn::TRect<int>(-10, 5, 100000, 60));
    EXPECT_EQ(pWebViews->GetViewport().left, 0) << "clipped to the window";
    EXPECT_EQ(pWebViews->GetViewport().top, 5);
    EXPECT_EQ(pWebViews->GetViewport().bottom, 60);
    EXPECT_EQ(pWebViews->GetViewport().right, pWindow->GetSize().width);

    m_spManager.reset();
    EXPECT_EQ(pWindow->GetStagesCount(), nStagesBefore) << "the manager's stage goes with it";
}

TEST_F(OneWindowModeManagerTest, APopupThatCannotBindIsDropped)
{
    m_spPopupObject->SetID("");
    Make();
    EXPECT_EQ(m_spManager->GetLoginInProgressPopup(), nullptr);
    EXPECT_EQ(Send(108701), -1);
    EXPECT_EQ(Send(108992), -1);
}

TEST_F(OneWindowModeManagerTest, TheSlotKeepsTheManagerForCallersInFlight)
{
    CTalvekOneWindowModeSlot::SetManagerFactory([this] {
        return std::make_shared<CTestOneWindowManager>(m_upStage->Stage());
    });
    ASSERT_TRUE(CTalvekOneWindowModeSlot::Create());
    ASSERT_TRUE(CTalvekOneWindowModeSlot::Create()) << "a second trigger keeps the first manager";
    std::shared_ptr<CTalvekAppOneWindowModeManager> spInFlight = CTalvekOneWindowModeSlot::Get();
    ASSERT_NE(spInFlight, nullptr);
    std::weak_ptr<CTalvekAppOneWindowModeManager> wpManager = spInFlight;

    // The lobby's shut-down releases the manager while a message thread is still inside it.
    CTalvekOneWindowModeSlot::Release();
    EXPECT_EQ(CTalvekOneWindowModeSlot::Get(), nullptr);
    EXPECT_EQ(CTalvekOneWindowModeSlot::OnWindowMessageCallback(nullptr, 108992, CKtvVariant()), -1);
    ASSERT_FALSE(wpManager.expired());
    EXPECT_EQ(spInFlight->OnWindowMessageCallback(nullptr, 108992, CKtvVariant()), -1);
    spInFlight.reset();
    EXPECT_TRUE(wpManager.expired()) << "the last caller lets it go";
    CTalvekOneWindowModeSlot::SetManagerFactory(nullptr);
}

} // namespace
