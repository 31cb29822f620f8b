// The login-in-progress popup on stages of the headless root window: what Create needs, shown and hidden once per
// change (210288 and 210289 posted once each), and the container of the new stage after an orientation change.

#include <gtest/gtest.h>

#include <memory>

#include "client/popups/CTalvekLoginInProgressPopup.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/window/IWindow.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "shared/variant/CKtvObject.h"

namespace {

// Both stages get their container from this text, so the two have the same id, and the orientation
// test can hand the popup just a stage and expect it to find its container there. It starts with
// "visible" false, which makes the first Show(false) a call without a change.
constexpr const char* POPUP = R"({"type": "group", "id": "loginInProgressPopup", "width": 50, "height": 50,
                                  "visible": false})";
constexpr auto kLandscape = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
constexpr auto kPortrait = static_cast<libzarn::IDevice::eDeviceOrientation>(1);

// Prepares one stage with a hidden container and a recorder on the root window. The popup itself
// is left to each test, since one of them needs Create to fail.
class LoginInProgressPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Create refuses definitions without parameters, as the "empty definitions" case shows, so
        // one entry has to be there.
        m_definitions.SetParameter("popup", 1);
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        m_spContainer = m_upStage->Add(POPUP);
        ASSERT_NE(m_spContainer, nullptr);
        m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        // The root window is not owned by the fixture, so the recorder has to be taken off it here
        // or it would go on receiving messages after this test.
        ktvpokertest::CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
        m_spContainer.reset();
        m_upStage.reset();
        // What this test's popups posted is delivered now, not to a later test's recorder.
        ktvpokertest::CBroadcastWitness().Collect();
    }

    CKtvObject m_definitions;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder;
};

TEST_F(LoginInProgressPopupTest, CreateNeedsABoundContainerWithAnIdAndDefinitions)
{
    CKtvObject empty;
    // Has an id but is never added to a stage, so the absent stage is the one thing Create can
    // object to.
    auto spLoose = libzarn::CDisplayObject::Create();
    spLoose->SetID("loose");
    auto spNameless = m_upStage->Add(R"({"type": "group", "width": 10, "height": 10})");
    struct SCase {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        CKtvObject* pDefinitions;
        const char* pszWhy;
    };
    const SCase cases[] = {{nullptr, &m_definitions, "no container"},
                           {spLoose, &m_definitions, "not on a stage"},
                           {spNameless, &m_definitions, "no id"},
                           {m_spContainer, nullptr, "no definitions"},
                           {m_spContainer, &empty, "empty definitions"}};
    for (const SCase& c : cases) {
        // A new popup for each case, so no state carries over. After a refused Create, Show must
        // report false as well.
        CTalvekLoginInProgressPopup popup;
        EXPECT_FALSE(popup.Create(c.spContainer, c.pDefinitions)) << c.pszWhy;
        EXPECT_FALSE(popup.Show(true)) << c.pszWhy;
    }
}

TEST_F(LoginInProgressPopupTest, EachChangeIsPostedOnce)
{
    CTalvekLoginInProgressPopup popup;
    ASSERT_TRUE(popup.Create(m_spContainer, &m_definitions));
    EXPECT_FALSE(popup.Show(false)) << "already hidden";
    EXPECT_TRUE(popup.Show(true));
    // Show returns whether the state changed, so a repeated call gives false and must not post
    // again.
    EXPECT_FALSE(popup.Show(true));
    EXPECT_TRUE(m_spContainer->GetVisible());
    EXPECT_TRUE(popup.GetVisible());
    EXPECT_TRUE(popup.Show(false));
    EXPECT_FALSE(popup.Show(false));
    EXPECT_FALSE(m_spContainer->GetVisible());

    // The messages of one stage arrive in order: once the hidden one is here, every shown one is too.
    ASSERT_EQ(m_spRecorder->WaitFor(CTalvekLoginInProgressPopup::GM_KTVPOKER_LOGIN_IN_PROGRESS_POPUP_HIDDEN, 1).size(),
              1u);
    // Show(true) ran twice above but changed the state once: a count of 2 would mean the repeated
    // call had posted too.
    EXPECT_EQ(m_spRecorder->WaitFor(CTalvekLoginInProgressPopup::GM_KTVPOKER_LOGIN_IN_PROGRESS_POPUP_SHOWN, 1).size(),
              1u);
}

TEST_F(LoginInProgressPopupTest, AnOrientationChangeMovesThePopupToTheNewStage)
{
    // Declared before the popup, so it is destroyed after it.
    ktvpokertest::CViewStage portrait;
    auto spPortraitContainer = portrait.Add(POPUP);
    ASSERT_NE(spPortraitContainer, nullptr);
    CTalvekLoginInProgressPopup popup;
    ASSERT_TRUE(popup.Create(m_spContainer, &m_definitions));
    ASSERT_TRUE(popup.Show(true));

    // The move takes two steps, each under the lock of the stage it concerns: first the old
    // container is hidden, then the popup binds to the new stage.
    m_upStage->Stage()->Lock();
    popup.OnBeforeOrientationChanged(kPortrait);
    m_upStage->Stage()->Unlock();
    EXPECT_FALSE(m_spContainer->GetVisible());
    // The popup keeps its own shown state apart from the container's visibility. The second step
    // needs it to know whether to show the new container.
    EXPECT_TRUE(popup.GetVisible()) << "still shown, on the way to the other stage";
    portrait.Stage()->Lock();
    popup.OnOrientationChanged(kPortrait, portrait.Stage());
    portrait.Stage()->Unlock();
    EXPECT_TRUE(spPortraitContainer->GetVisible());
    EXPECT_FALSE(m_spContainer->GetVisible());

    // Hidden on the new stage, and back: shown again on the first stage's own container.
    EXPECT_TRUE(popup.Show(false));
    EXPECT_FALSE(spPortraitContainer->GetVisible());
    // Binding to a stage must not show anything by itself; the next Show(true) then acts on the
    // container bound here.
    popup.OnOrientationChanged(kLandscape, m_upStage->Stage());
    EXPECT_FALSE(m_spContainer->GetVisible()) << "a hidden popup stays hidden";
    EXPECT_TRUE(popup.Show(true));
    EXPECT_TRUE(m_spContainer->GetVisible());
    EXPECT_FALSE(spPortraitContainer->GetVisible());
    // Leaves the popup hidden before it goes out of scope; the message this posts is collected in
    // TearDown.
    popup.Show(false);
}

} // namespace
