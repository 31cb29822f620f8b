// The loading screen on a stage of the headless root window: idle logos against measured progress, the percent
// and the bar, the description, the mode, frames and ratio kept across an orientation change, progress handed
// from another thread through the atomic value, and what the window draws in each mode.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/IProgressBar.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/ui/loadingscreen/CKtvAtomicProgress.h"
#include "pokerlib/ui/loadingscreen/CKtvLoadingScreen.h"

using ktvpokerlib::CKtvAtomicProgress;
using ktvpokerlib::CKtvLoadingScreen;

namespace {

constexpr auto kPortrait = static_cast<libzarn::IDevice::eDeviceOrientation>(1);
constexpr auto kLandscape = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;

// Two idle logos of two frames each (red then dark red; yellow then dark yellow) and a progress container with a
// cyan strip, the value and description texts and the bar.
constexpr const char* SCREEN_DEFINITION = R"({
    "type": "group", "id": "appLoadingScreen", "width": 320, "height": 240,
    "children": [
        {"type": "animation", "id": "appLoadingScreenIdleLogo", "x": 10, "y": 10, "width": 40, "height": 40,
         "delays": [100, 100], "children": [
            {"type": "group", "width": 40, "height": 40, "objectFill": true, "objectFillColor": [255, 0, 0],
             "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},
            {"type": "group", "width": 40, "height": 40, "objectFill": true, "objectFillColor": [128, 0, 0],
             "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15}]},
        {"type": "animation", "id": "appLoadingScreenIdleLogo2", "x": 60, "y": 10, "width": 40, "height": 40,
         "delays": [100, 100], "children": [
            {"type": "group", "width": 40, "height": 40, "objectFill": true, "objectFillColor": [255, 255, 0],
             "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},
            {"type": "group", "width": 40, "height": 40, "objectFill": true, "objectFillColor": [128, 128, 0],
             "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15}]},
        {"type": "group", "id": "appLoadingScreenProgressContainer", "x": 10, "y": 100, "width": 300, "height": 60,
         "children": [
            {"type": "group", "width": 300, "height": 10, "objectFill": true, "objectFillColor": [0, 255, 255],
             "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15},
            {"type": "text", "id": "appLoadingScreenProgressValueText", "y": 20, "width": 100, "height": 20},
            {"type": "text", "id": "appLoadingScreenProgressDescriptionText", "x": 100, "y": 20, "width": 200,
             "height": 20},
            {"type": "progressbar", "id": "appLoadingScreenProgressBar", "y": 45, "width": 300, "height": 10}]}
    ]
})";

// Each test starts with its own stage, built from SCREEN_DEFINITION, and a created but still
// hidden screen. The screen's parts are found by the container's id followed by a role name, so
// the helpers take only the role, such as "IdleLogo" for "appLoadingScreenIdleLogo". They also
// take the stage, because the orientation test has two stages holding the same ids.
class LoadingScreenTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        // A fatal failure here makes the test framework skip the test body, so the tests can use
        // the stage and container without checking them again. TearDown still runs.
        ASSERT_NE(m_upStage->Stage(), nullptr);
        m_spContainer = m_upStage->Add(SCREEN_DEFINITION);
        ASSERT_NE(m_spContainer, nullptr);
        ASSERT_TRUE(m_screen.Create(m_spContainer, nullptr));
    }
    void TearDown() override
    {
        // The test's own reference goes first, so that it does not keep the container alive past
        // its stage.
        m_spContainer.reset();
        m_upStage.reset();
    }

    static libzarn::IAnimation* Animation(ktvpokertest::CViewStage& stage, const char* pszRole)
    {
        // The role must exist on the stage, since the found object is used unchecked. The
        // static_cast verifies nothing either, so the interface constant and the cast type have to
        // name the same interface.
        return static_cast<libzarn::IAnimation*>(stage.Find(std::string("appLoadingScreen") + pszRole)
                                                     ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    }
    static bool Visible(ktvpokertest::CViewStage& stage, const char* pszRole)
    {
        return stage.Find(std::string("appLoadingScreen") + pszRole)->GetVisible();
    }
    static std::string Text(ktvpokertest::CViewStage& stage, const char* pszRole)
    {
        auto* pField = static_cast<libzarn::ITextField*>(stage.Find(std::string("appLoadingScreen") + pszRole)
                                                             ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        // The marker differs from an empty string, so a missing text field cannot pass for an
        // empty text.
        return pField ? std::string(pField->GetText()) : std::string("<no text field>");
    }
    static float Ratio(ktvpokertest::CViewStage& stage)
    {
        auto* pBar = static_cast<libzarn::IProgressBar*>(stage.Find("appLoadingScreenProgressBar")
                                                             ->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_PROGRESS_BAR));
        // -100 lies outside the 0 to 1 that the tests expect, so a missing bar fails the
        // comparison instead of looking like an empty one.
        return pBar ? pBar->GetProgressRatio() : -100.0f;
    }
    // Idle mode: both logos shown and playing, the progress hidden; measured mode the other way round.
    void ExpectMode(ktvpokertest::CViewStage& stage, bool bMeasured, const char* pszWhen)
    {
        // The checks do not stop at the first failure, so one run reports both logos and the
        // container; pszWhen tells which step of the test they belong to.
        for (const char* pszLogo : {CKtvLoadingScreen::IDLE_LOGO, CKtvLoadingScreen::IDLE_LOGO_2}) {
            EXPECT_EQ(Visible(stage, pszLogo), !bMeasured) << pszWhen << ": " << pszLogo;
            EXPECT_EQ(Animation(stage, pszLogo)->IsPlaying(), !bMeasured) << pszWhen << ": " << pszLogo;
        }
        EXPECT_EQ(Visible(stage, CKtvLoadingScreen::PROGRESS_CONTAINER), bMeasured) << pszWhen;
    }

    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spContainer;
    CKtvLoadingScreen m_screen;
};

TEST_F(LoadingScreenTest, CreateNeedsAContainerOnAStageWithAnIdAndLeavesItHidden)
{
    CKtvLoadingScreen screen;
    EXPECT_FALSE(screen.Create(nullptr, nullptr));
    // This object has an id but was never put on a stage, while the next one is on a stage but has
    // no id. Each refusal therefore has a single cause.
    auto spLoose = libzarn::CDisplayObject::Create();
    spLoose->SetID("loose");
    EXPECT_FALSE(screen.Create(spLoose, nullptr));
    EXPECT_FALSE(screen.Create(m_upStage->Add(R"({"type": "group"})"), nullptr));
    EXPECT_FALSE(screen.Show(true)) << "never created";
    EXPECT_FALSE(screen.ShowProgress(0.5f));

    // The definition does not ask for a hidden container; it is hidden because SetUp ran Create on
    // it.
    EXPECT_FALSE(m_spContainer->GetVisible());
    EXPECT_FALSE(m_screen.GetVisible());
}

TEST_F(LoadingScreenTest, OpeningShowsThePlayingLogosAndClosingStopsThem)
{
    ASSERT_TRUE(m_screen.Show(true));
    // False here means that nothing changed, not that opening failed: the container is still
    // visible afterwards.
    EXPECT_FALSE(m_screen.Show(true)) << "already shown";
    EXPECT_TRUE(m_spContainer->GetVisible());
    ExpectMode(*m_upStage, false, "opened");
    EXPECT_EQ(Animation(*m_upStage, CKtvLoadingScreen::IDLE_LOGO)->GetCurrentFrame(), 0);
    ASSERT_TRUE(m_screen.Show(false));
    EXPECT_FALSE(m_spContainer->GetVisible());
    EXPECT_FALSE(Animation(*m_upStage, CKtvLoadingScreen::IDLE_LOGO)->IsPlaying());
    EXPECT_FALSE(Animation(*m_upStage, CKtvLoadingScreen::IDLE_LOGO_2)->IsPlaying());
}

TEST_F(LoadingScreenTest, ARatioOfZeroOrMoreShowsTheCutPercentAndANegativeOneTheLogos)
{
    // One row of the table. The rows run in order on the same screen, so a row's expected text and
    // bar can come from the row before it.
    struct SCase {
        float fRatio;
        bool bMeasured;
        const char* pszPercent; // the value text after the call
        float fBar;
    };
    // 0.456 gives 45.6, cut to 45%, and 1.5 is limited to 1.0. The rows with -1 and NAN switch to
    // the logos but leave the hidden value and bar alone, so they expect the 100% and 99% of the
    // preceding rows. NAN is not zero or more, as every ordered comparison with it is false.
    const SCase cases[] = {{0.456f, true, "45%", 0.456f}, {1.5f, true, "100%", 1.0f}, {-1.0f, false, "100%", 1.0f},
                           {0.0f, true, "0%", 0.0f},      {0.999f, true, "99%", 0.999f}, {NAN, false, "99%", 0.999f}};
    ASSERT_TRUE(m_screen.Show(true));
    for (const SCase& c : cases) {
        // True is expected for the negative ratio and NAN as well: the result says the call was
        // accepted, not that progress is showing.
        ASSERT_TRUE(m_screen.ShowProgress(c.fRatio)) << c.fRatio;
        // The temporary string lives until the end of this statement, so its c_str() stays valid
        // during the call.
        ExpectMode(*m_upStage, c.bMeasured, std::to_string(c.fRatio).c_str());
        EXPECT_EQ(Text(*m_upStage, CKtvLoadingScreen::PROGRESS_VALUE_TEXT), c.pszPercent) << c.fRatio;
        EXPECT_FLOAT_EQ(Ratio(*m_upStage), c.fBar) << c.fRatio;
    }
}

TEST_F(LoadingScreenTest, TheDescriptionIsStoredOnlyWhenItChanges)
{
    // The screen has not been shown yet; the text reaches its field all the same.
    EXPECT_TRUE(m_screen.SetProgressDescriptionText("Downloading the update"));
    EXPECT_FALSE(m_screen.SetProgressDescriptionText("Downloading the update"));
    EXPECT_EQ(Text(*m_upStage, CKtvLoadingScreen::PROGRESS_DESCRIPTION_TEXT), "Downloading the update");
    // An empty description is a change like any other and is accepted.
    EXPECT_TRUE(m_screen.SetProgressDescriptionText(""));
}

TEST_F(LoadingScreenTest, WithoutAProgressContainerProgressIsRefusedAndTheLogosStay)
{
    // This screen has one logo, no second one and no progress container, and Create still accepts
    // it. Its ids start with "bareScreen", which shows that the prefix comes from the container
    // and is not fixed.
    ktvpokertest::CViewStage stage;
    auto spBare = stage.Add(R"({"type": "group", "id": "bareScreen", "children": [
        {"type": "animation", "id": "bareScreenIdleLogo", "delays": [50], "children": [{"type": "group"}]}]})");
    CKtvLoadingScreen screen;
    ASSERT_TRUE(screen.Create(spBare, nullptr));
    ASSERT_TRUE(screen.Show(true));
    EXPECT_FALSE(screen.ShowProgress(0.5f));
    auto* pLogo = static_cast<libzarn::IAnimation*>(
        stage.Find("bareScreenIdleLogo")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    EXPECT_TRUE(pLogo->IsPlaying());
}

TEST_F(LoadingScreenTest, AnOrientationChangeKeepsTheModeTheRatioAndTheDescription)
{
    ASSERT_TRUE(m_screen.Show(true));
    m_screen.SetProgressDescriptionText("Loading tables");
    ASSERT_TRUE(m_screen.ShowProgress(0.3f));
    ktvpokertest::CViewStage portrait;
    ASSERT_NE(portrait.Add(SCREEN_DEFINITION), nullptr);
    // The first call names the orientation being left, while its objects can still be read; the
    // second names the new one and hands over its stage. The way back below follows the same order
    // with the two swapped.
    m_screen.OnBeforeOrientationChanged(kLandscape);
    m_screen.OnOrientationChanged(kPortrait, portrait.Stage());
    EXPECT_TRUE(portrait.Find("appLoadingScreen")->GetVisible());
    ExpectMode(portrait, true, "measured, after the change");
    // The new stage's text and bar never received ShowProgress, so these values must have been
    // carried over by the screen.
    EXPECT_EQ(Text(portrait, CKtvLoadingScreen::PROGRESS_VALUE_TEXT), "30%");
    EXPECT_EQ(Text(portrait, CKtvLoadingScreen::PROGRESS_DESCRIPTION_TEXT), "Loading tables");
    EXPECT_FLOAT_EQ(Ratio(portrait), 0.3f);

    // Back, in idle mode at the second frame of the first logo.
    ASSERT_TRUE(m_screen.ShowProgress(-1.0f));
    // Frame 1 is chosen because opening starts at frame 0: a frame lost in the change would show
    // up as 0.
    Animation(portrait, CKtvLoadingScreen::IDLE_LOGO)->ShowFrame(1);
    m_screen.OnBeforeOrientationChanged(kPortrait);
    // This also takes the screen off the portrait stage before that local object is destroyed at
    // the end of the test.
    m_screen.OnOrientationChanged(kLandscape, m_upStage->Stage());
    ExpectMode(*m_upStage, false, "idle, after the change back");
    EXPECT_EQ(Animation(*m_upStage, CKtvLoadingScreen::IDLE_LOGO)->GetCurrentFrame(), 1);
    EXPECT_TRUE(m_spContainer->GetVisible());
    m_screen.Show(false);
}

TEST_F(LoadingScreenTest, ProgressStoredOnAnotherThreadReachesTheScreenLatestFirst)
{
    ASSERT_TRUE(m_screen.Show(true));
    CKtvAtomicProgress progress;
    float fRatio = 0.0f;
    EXPECT_FALSE(progress.TakeIfChanged(fRatio)) << "nothing stored yet";
    // The worker touches only the atomic value; the screen is used from the test's thread alone.
    // The stored ratios rise from 0 to 100/100, which is exactly 1.0, the value that ends the loop
    // below.
    std::thread worker([&] {
        for (int i = 0; i <= 100; ++i)
            progress.Store(static_cast<float>(i) / 100.0f);
    });
    // Starts below every stored ratio, so the first one taken passes the order check even if it is
    // 0.
    float fLast = -1.0f;
    // The drawing side takes whatever is newest, never a value older than one it already showed.
    while (fLast < 1.0f) {
        if (progress.TakeIfChanged(fRatio)) {
            // Because the stored ratios only rise, a smaller one would be stale; skipped ones are
            // fine. The check must not be a fatal one: returning from here would destroy a thread
            // that is not joined, which terminates the program.
            EXPECT_GE(fRatio, fLast);
            fLast = fRatio;
            m_screen.ShowProgress(fRatio);
        }
        std::this_thread::yield();
    }
    // After the join nothing can be stored any more, so the takes below have a definite end.
    worker.join();
    EXPECT_EQ(Text(*m_upStage, CKtvLoadingScreen::PROGRESS_VALUE_TEXT), "100%");
    // The last store may have been read before it raised its flag: then one more take sees it again, and no more.
    if (progress.TakeIfChanged(fRatio)) {
        EXPECT_EQ(fRatio, 1.0f);
    }
    EXPECT_FALSE(progress.TakeIfChanged(fRatio));
}

TEST_F(LoadingScreenTest, TheWindowDrawsTheLogosOrTheProgress)
{
    // The points read below follow from the definition: (30, 30) is inside the first logo, which
    // spans 10 to 50 both ways, and (80, 30) inside the second, which spans 60 to 100 across. (50,
    // 105) is in the strip at the top of the progress container, 100 to 110 down.
    const std::array<uint8_t, 3> red{255, 0, 0}, yellow{255, 255, 0}, cyan{0, 255, 255};
    ASSERT_TRUE(m_screen.Show(true));
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    // The frame is dereferenced below, which is undefined for an empty optional, so the test has
    // to stop here without one.
    ASSERT_TRUE(frame.has_value()) << "no frame was presented";
    // The logos may have moved on to their second frame while the frame was drawn: compare the bright channels.
    EXPECT_GE(frame->Rgb(30, 30)[0], 128);
    // Green separates the two logos: it is 0 in both frames of the first and 255 or 128 in those
    // of the second.
    EXPECT_EQ(frame->Rgb(30, 30)[1], 0);
    EXPECT_GE(frame->Rgb(80, 30)[1], 128);
    EXPECT_NE(frame->Rgb(50, 105), cyan);

    ASSERT_TRUE(m_screen.ShowProgress(0.5f));
    // The earlier frame was taken before the mode changed, so a new one has to be presented.
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->Rgb(50, 105), cyan);
    EXPECT_NE(frame->Rgb(30, 30), red);
    EXPECT_NE(frame->Rgb(80, 30), yellow);
}

} // namespace
