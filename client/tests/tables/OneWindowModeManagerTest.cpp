// The application's one-window mode manager, forced on where this application would not use it, with a
// definition file of the test: the login-in-progress popup shown on the platform token while start-up messages run
// and hidden when they finish or the connection drops, the rating view made once, the web views stage below the
// modal stage, what goes straight to the base, and the shared ownership of the slot that holds the manager.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/popups/CTalvekLoginInProgressPopup.h"
#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/startup/IKtvPokerValidUserStartupService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowDefinitionFile.h"
#include "shared/variant/CKtvObject.h"

namespace {

// The leading comma lets these fragments be strung together behind other entries of a JSON list.
// The popup starts invisible, so a test that sees it visible knows that a message showed it.
constexpr const char* POPUP = R"(, {"type": "group", "id": "loginInProgressPopup", "width": 100, "height": 100,
                                    "visible": false})";
constexpr const char* RATING = R"(, {"type": "group", "id": "appCustomRatingView", "width": 10, "height": 10})";

// Answers from a plain flag read at each call, so a test can switch the service off between two
// messages.
class CStartupService : public ktvpokerlib::IKtvPokerValidUserStartupService {
public:
    bool IsActivated() override { return m_bActive; }
    bool m_bActive = true;
};

// Counts the calls that show it instead of drawing anything. Hiding does not lower the count, so
// two show requests read as 2.
class CRatingView : public ktvpokerlib::IKtvAppCommonUIView {
public:
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*) override
    {
        // Creation succeeds just when the manager hands over a container, so the definition needs
        // an object for the view to sit in.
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

// The application's manager as an application that uses the one-window mode would have it, reading the test's
// definition file.
class CTestOneWindowManager : public CTalvekAppOneWindowModeManager {
public:
    explicit CTestOneWindowManager(std::string strDefinition) : m_strDefinition(std::move(strDefinition)) {}
    TKtvString<char> GetDefinitionFilename() const override { return m_strDefinition.c_str(); }
    bool IsModeSupportedByCurrentApp() override { return true; }

private:
    std::string m_strDefinition;
};

// SetUp installs the service query, but the manager is made by each test itself, through Make or
// through the slot, because the definition differs from test to test.
class OneWindowModeManagerTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The query reads the fixture's members at call time, so changing m_bServiceExists or
        // m_service takes effect at the next message. The cast to the interface comes before the
        // pointer turns into void*, since the receiver can only cast it back to that same
        // interface type.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppOut) {
            if (std::string(pszIID) != ktvpokerlib::IKtvPokerValidUserStartupService::IID || !m_bServiceExists)
                return false;
            *ppOut = static_cast<ktvpokerlib::IKtvPokerValidUserStartupService*>(&m_service);
            return true;
        });
    }
    void TearDown() override
    {
        // The rating factory and the service query are static and their lambdas refer to the
        // fixture or to a test's locals, so both are cleared before those objects go.
        CTalvekAppOneWindowModeManager::SetAppRatingViewFactory(nullptr);
        CKtvPokerLibApplicationFactory::Reset();
        m_spManager.reset();
        m_spPopupObject.reset();
    }
    // The extra text goes into the definition's top map, the objects into the modal stages.
    void Make(const char* pszModalObjects = POPUP, const char* pszExtra = "")
    {
        // The file object is kept in the fixture because the manager is given only its path; it
        // has to exist before Initialize is called.
        m_upDefinition = std::make_unique<ktvpokertest::COneWindowDefinitionFile>(
            ktvpokertest::OneWindowDefinition(pszExtra, pszModalObjects).c_str());
        m_spManager = std::make_shared<CTestOneWindowManager>(m_upDefinition->Path());
        ASSERT_TRUE(m_spManager->Initialize(false));
        libzarn::IStage* pModal = m_spManager->GetModalStage(m_spManager->GetCurrentOrientation());
        ASSERT_NE(pModal, nullptr);
        // Tests check visibility on the object itself, not through the popup class, so they see
        // what the messages really did to the stage.
        m_spPopupObject = pModal->GetDisplayObjectPtr(std::string("loginInProgressPopup"));
    }
    // Sends with no sender and an empty payload. A result of -1 means the message went on to the
    // base, 0 that the manager dealt with it itself.
    int Send(int nId) { return m_spManager->OnWindowMessageCallback(nullptr, nId, CKtvVariant()); }

    std::unique_ptr<ktvpokertest::COneWindowDefinitionFile> m_upDefinition;
    std::shared_ptr<libzarn::IDisplayObject> m_spPopupObject;
    CStartupService m_service;
    bool m_bServiceExists = true;
    std::shared_ptr<CTestOneWindowManager> m_spManager;
};

// Walks the popup through its ways to be hidden: 108701 shows it, 109031 or 108992 hides it. The
// popup is hidden before each new case, so a state left from the last one cannot pass for a
// result.
TEST_F(OneWindowModeManagerTest, ThePopupCoversTheLoginWhileStartupMessagesRun)
{
    Make();
    ASSERT_NE(m_spManager->GetLoginInProgressPopup(), nullptr);
    EXPECT_STREQ(m_spManager->GetAppBrandName(), "pellor");
    EXPECT_EQ(m_spManager->GetMaxAllowedOpenedGamesLimit(), 4);

    // With a sender the token is someone else's message: nothing is shown.
    EXPECT_EQ(m_spManager->OnWindowMessageCallback(m_spPopupObject.get(), 108701, CKtvVariant()), -1);
    EXPECT_FALSE(m_spPopupObject->GetVisible());

    EXPECT_EQ(Send(108701), -1) << "the base sees it too";
    EXPECT_TRUE(m_spPopupObject->GetVisible());
    EXPECT_EQ(Send(109031), -1);
    EXPECT_FALSE(m_spPopupObject->GetVisible());

    // Shown a second time, without a 109031 after it, so that 108992 alone has to hide it.
    Send(108701);
    EXPECT_TRUE(m_spPopupObject->GetVisible());
    Send(108992);
    EXPECT_FALSE(m_spPopupObject->GetVisible()) << "a lost connection hides it though the messages never finished";

    // Start-up messages not active, or no such service: the token shows nothing.
    m_service.m_bActive = false;
    Send(108701);
    EXPECT_FALSE(m_spPopupObject->GetVisible());
    // The service is made active again before it is taken away, so that its absence is the one
    // thing that keeps the popup hidden here.
    m_service.m_bActive = true;
    m_bServiceExists = false;
    Send(108701);
    EXPECT_FALSE(m_spPopupObject->GetVisible());
}

TEST_F(OneWindowModeManagerTest, TheRatingViewIsMadeOnceAndShownOnEveryRequest)
{
    // The joined string is a temporary that lives until the end of this statement, which covers
    // the whole of Make.
    Make((std::string(POPUP) + RATING).c_str());
    EXPECT_EQ(Send(109023), -1) << "without a rating view class the base sees the request";

    int nMade = 0;
    std::shared_ptr<CRatingView> spView;
    // Set after the manager was initialized and after one refused request: the factory is looked
    // up when a request comes, and the earlier miss is not remembered. The lambda holds references
    // to this test's locals, so it may run only while the test does.
    CTalvekAppOneWindowModeManager::SetAppRatingViewFactory([&] {
        ++nMade;
        spView = std::make_shared<CRatingView>();
        return spView;
    });
    EXPECT_EQ(Send(109023), 0);
    EXPECT_EQ(Send(109023), 0);
    EXPECT_EQ(nMade, 1);
    ASSERT_NE(spView, nullptr);
    // Two requests, one view made and two shows: the second request reuses the view of the first.
    EXPECT_EQ(spView->m_nShows, 2);
}

// The default definition has no "stageModalWebViews", so the stage is null and the request returns
// -1 even with a url in its payload.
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
    // Counted before Make, because the manager adds its stages to the root window; the same number
    // serves for the check after it is gone.
    const size_t nStagesBefore = pWindow->GetStagesCount();
    Make(POPUP, R"("stageModalWebViews": [{"type": "group", "id": "rgInterventionWebView", "width": 10,
                                           "height": 10}], )");
    libzarn::IStage* pWebViews = m_spManager->GetModalWebViewsStage();
    ASSERT_NE(pWebViews, nullptr);
    EXPECT_EQ(pWindow->GetStagesCount(), nStagesBefore + 5) << "the four stages of the base and the web views";
    EXPECT_EQ(pWebViews->GetLocalZOrder(),
              m_spManager->GetModalStage(m_spManager->GetCurrentOrientation())->GetLocalZOrder() - 1);
    EXPECT_TRUE(pWebViews->IsInUse());
    EXPECT_NE(pWebViews->GetDisplayObject(std::string("rgInterventionWebView")), nullptr);

    // The rectangle sticks out on the left and the right only: -10 becomes 0 and 100000 becomes
    // the window's width, while 5 and 60 lie inside and stay.
    m_spManager->UpdateStageLayoutWithWindowViewport(libzarn::TRect<int>(-10, 5, 100000, 60));
    EXPECT_EQ(pWebViews->GetViewport().left, 0) << "clipped to the window";
    EXPECT_EQ(pWebViews->GetViewport().top, 5);
    EXPECT_EQ(pWebViews->GetViewport().bottom, 60);
    EXPECT_EQ(pWebViews->GetViewport().right, pWindow->GetSize().width);

    // The fixture holds the one reference to this manager, so this destroys it at once; pWebViews
    // must not be used from here on.
    m_spManager.reset();
    EXPECT_EQ(pWindow->GetStagesCount(), nStagesBefore) << "the manager's stages go with it";
}

// With no popup object in the modal stage the manager still initializes, its popup getter gives
// null, and the messages that would show or hide the popup pass through to the base.
TEST_F(OneWindowModeManagerTest, APopupThatCannotBindIsDropped)
{
    Make("");
    EXPECT_EQ(m_spManager->GetLoginInProgressPopup(), nullptr);
    EXPECT_EQ(Send(108701), -1);
    EXPECT_EQ(Send(108992), -1);
}

TEST_F(OneWindowModeManagerTest, TheSlotKeepsTheManagerForCallersInFlight)
{
    // Make is not used here, as it would put a second manager into m_spManager. The file must be
    // there before Create, whose factory asks for its path.
    m_upDefinition = std::make_unique<ktvpokertest::COneWindowDefinitionFile>(
        ktvpokertest::OneWindowDefinition("", POPUP).c_str());
    CTalvekOneWindowModeSlot::SetManagerFactory(
        [this] { return std::make_shared<CTestOneWindowManager>(m_upDefinition->Path()); });
    ASSERT_TRUE(CTalvekOneWindowModeSlot::Create());
    ASSERT_TRUE(CTalvekOneWindowModeSlot::Create()) << "a second trigger keeps the first manager";
    std::shared_ptr<CTalvekAppOneWindowModeManager> spInFlight = CTalvekOneWindowModeSlot::Get();
    ASSERT_NE(spInFlight, nullptr);
    // The weak pointer watches the manager's life without extending it, so that spInFlight is the
    // only reference the test itself holds.
    std::weak_ptr<CTalvekAppOneWindowModeManager> wpManager = spInFlight;

    // The lobby's shut-down releases the manager while a message thread is still inside it.
    CTalvekOneWindowModeSlot::Release();
    EXPECT_EQ(CTalvekOneWindowModeSlot::Get(), nullptr);
    // An empty slot answers -1, the same as a message nobody handled, so a late message does no
    // harm.
    EXPECT_EQ(CTalvekOneWindowModeSlot::OnWindowMessageCallback(nullptr, 108992, CKtvVariant()), -1);
    ASSERT_FALSE(wpManager.expired());
    // The manager still works through the caller's own reference after the slot has let go; it
    // ends with the reset that follows.
    EXPECT_EQ(spInFlight->OnWindowMessageCallback(nullptr, 108992, CKtvVariant()), -1);
    spInFlight.reset();
    EXPECT_TRUE(wpManager.expired()) << "the last caller lets it go";
    // The factory captures this fixture, and TearDown does not clear it, so the test does so
    // itself.
    CTalvekOneWindowModeSlot::SetManagerFactory(nullptr);
}

} // namespace
