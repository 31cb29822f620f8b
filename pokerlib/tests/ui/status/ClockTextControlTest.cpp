// The clock text on a stage of the headless root window: the tag's flags, the colon alternating when animated,
// the zone abbreviation, the timer running exactly while shown, the refresh on a zone change, ticks of the
// container's timer through the window, and the clock moved to the new stage on an orientation change.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/tests/support/CManualClock.h"
#include "framework/window/IWindow.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/ui/status/CKtvClockTextControl.h"

using ktvpokerlib::CKtvClockTextControl;

namespace {

// An enumeration takes no implicit conversion from int, so the number needs the cast. It is the
// orientation handed to both orientation callbacks below.
constexpr auto kPortrait = static_cast<libzarn::IDevice::eDeviceOrientation>(1);

// The tag goes in as raw JSON, so pszTag has to be a complete JSON value. A null pszTag leaves the
// key out altogether, which is how the tests reach the control's defaults.
std::string ClockDefinition(const char* pszTag, bool bVisible)
{
    return std::string(R"({"type": "text", "id": "clock", "width": 120, "height": 20, "visible": )") +
           (bVisible ? "true" : "false") + (pszTag ? std::string(", \"tag\": ") + pszTag : "") + "}";
}

std::string Text(libzarn::IDisplayObject* pClock)
{
    auto* pField =
        static_cast<libzarn::ITextField*>(pClock->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    return pField ? std::string(pField->GetText()) : "<none>";
}

// Writes the field directly, behind the control's back, so a later redraw can be recognised. The
// object must have a text interface, as the result of the query is used unchecked.
void SetText(libzarn::IDisplayObject* pClock, const char* pszText)
{
    static_cast<libzarn::ITextField*>(pClock->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
        ->SetText(pszText);
}

// The test does not know the time that will be drawn, so only the shape is checked. The match
// covers the whole text, so a zone after the minutes fails it.
const std::regex WITH_COLON("^[0-2][0-9]:[0-5][0-9]$");
// A blank stands in for the colon, so the text keeps its five characters while it alternates.
const std::regex WITHOUT_COLON("^[0-2][0-9] [0-5][0-9]$");
// The time, a no-break space and an abbreviation.
const std::regex WITH_ZONE("^[0-2][0-9]:[0-5][0-9]\xC2\xA0.+$");

// The stage belongs to the fixture and the clocks are locals of the test bodies, so a clock is
// destroyed before the stage its container was added to.
class ClockTextControlTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The result is empty when the definition cannot be built. Otherwise the stage and the caller
    // both hold the object, which lets a test read it after the clock has gone.
    std::shared_ptr<libzarn::IDisplayObject> Add(const char* pszTag, bool bVisible)
    {
        const std::string definition = ClockDefinition(pszTag, bVisible);
        return m_stage.Add(definition.c_str());
    }
    ktvpokertest::CViewStage m_stage;
};

// Each row pairs a tag with the flags it must give. A fresh control is created on a visible
// container, then its flags, its timer and its first text are read back.
TEST_F(ClockTextControlTest, CreateReadsTheTagAndStartsAVisibleClock)
{
    CKtvClockTextControl clock;
    // A failed Create leaves the clock without a container, so the Show after it has nothing to
    // show and must fail too.
    EXPECT_FALSE(clock.Create(nullptr, nullptr));
    EXPECT_FALSE(clock.Show(true)) << "no container";
    // A flag of the wrong type counts as absent. In the last row "yes" does not switch the
    // animation on and 0 does not switch the zone off, so the result equals that of no tag.
    struct SCase {
        const char* pszTag;
        bool bAnimated, bZone;
    } const cases[] = {{nullptr, false, true},
                       {R"({"animated": true})", true, true},
                       {R"({"showTimezone": false})", false, false},
                       {R"({"animated": "yes", "showTimezone": 0})", false, true}};
    for (const SCase& c : cases) {
        auto spContainer = Add(c.pszTag, true);
        ASSERT_NE(spContainer, nullptr);
        CKtvClockTextControl control;
        ASSERT_TRUE(control.Create(spContainer, nullptr));
        EXPECT_EQ(control.IsAnimated(), c.bAnimated) << (c.pszTag ? c.pszTag : "no tag");
        EXPECT_EQ(control.ShowsTimezone(), c.bZone) << (c.pszTag ? c.pszTag : "no tag");
        EXPECT_TRUE(control.GetVisible());
        // The interval is in milliseconds. An animated clock has to redraw every half second for
        // its colon, a plain one gets by with three seconds.
        EXPECT_EQ(spContainer->GetTimerSetValue(), c.bAnimated ? 500 : 3000);
        EXPECT_NE(Text(spContainer.get()), "") << "shown at once";
        // All rows use the id "clock", so the container leaves the stage before the next row adds
        // its own.
        spContainer->RemoveFromParent(false);
    }
    // Create follows the visibility it finds: on a hidden container the clock stays hidden, and a
    // timer value of 0 means that none is set.
    auto spHidden = Add(nullptr, false);
    CKtvClockTextControl hidden;
    ASSERT_TRUE(hidden.Create(spHidden, nullptr));
    EXPECT_FALSE(hidden.GetVisible());
    EXPECT_EQ(spHidden->GetTimerSetValue(), 0);
}

// ShowTime is called directly, without the timer, so each call is exactly one redraw and the
// colon's state after it is known.
TEST_F(ClockTextControlTest, AnAnimatedClockAlternatesTheColonAndAPlainOneKeepsIt)
{
    auto spAnimated = Add(R"({"animated": true, "showTimezone": false})", true);
    CKtvClockTextControl animated;
    ASSERT_TRUE(animated.Create(spAnimated, nullptr));
    // Create has drawn once by now, and that first drawing has the colon. The two calls below take
    // it away and bring it back.
    EXPECT_TRUE(std::regex_match(Text(spAnimated.get()), WITH_COLON)) << Text(spAnimated.get());
    animated.ShowTime();
    EXPECT_TRUE(std::regex_match(Text(spAnimated.get()), WITHOUT_COLON)) << Text(spAnimated.get());
    animated.ShowTime();
    EXPECT_TRUE(std::regex_match(Text(spAnimated.get()), WITH_COLON)) << Text(spAnimated.get());

    auto spPlain = Add(R"({"showTimezone": false})", true);
    CKtvClockTextControl plain;
    ASSERT_TRUE(plain.Create(spPlain, nullptr));
    for (int i = 0; i < 3; ++i) {
        plain.ShowTime();
        EXPECT_TRUE(std::regex_match(Text(spPlain.get()), WITH_COLON)) << Text(spPlain.get());
    }
    // Without a tag the zone is shown by default. The pattern accepts any abbreviation, since it
    // depends on the zone in effect.
    auto spZone = Add(nullptr, true);
    CKtvClockTextControl zone;
    ASSERT_TRUE(zone.Create(spZone, nullptr));
    EXPECT_TRUE(std::regex_match(Text(spZone.get()), WITH_ZONE)) << Text(spZone.get());
}

// The timer value on the container is the witness: 3000 while the clock is shown, 0 after a hide,
// after the orientation callback and after destruction.
TEST_F(ClockTextControlTest, TheTimerRunsExactlyWhileShownAndStopsWithTheClock)
{
    auto spContainer = Add(nullptr, false);
    {
        // The clock lives in an inner scope while the container outlives it, so the timer can
        // still be read once the destructor has run.
        CKtvClockTextControl clock;
        ASSERT_TRUE(clock.Create(spContainer, nullptr));
        EXPECT_TRUE(clock.Show(true));
        EXPECT_TRUE(spContainer->GetVisible());
        EXPECT_EQ(spContainer->GetTimerSetValue(), 3000);
        EXPECT_TRUE(clock.Show(false));
        EXPECT_FALSE(spContainer->GetVisible());
        EXPECT_EQ(spContainer->GetTimerSetValue(), 0);
        EXPECT_TRUE(clock.Show(true));
        m_stage.Stage()->Lock();
        clock.OnBeforeOrientationChanged(kPortrait);
        m_stage.Stage()->Unlock();
        EXPECT_EQ(spContainer->GetTimerSetValue(), 0) << "stopped before an orientation change";
        // Sets the timer going again. Without this the 0 read after the scope would already come
        // from the orientation callback and prove nothing about the destructor.
        clock.Start();
    }
    EXPECT_EQ(spContainer->GetTimerSetValue(), 0) << "stopped by the destructor";
}

// The text is overwritten with "stale", which matches no time pattern, so a redraw shows at once
// and a message that was ignored leaves the word in place.
TEST_F(ClockTextControlTest, AZoneChangeRefreshesAtOnceAndOtherSettingsDoNot)
{
    auto spContainer = Add(R"({"showTimezone": false})", true);
    CKtvClockTextControl clock;
    ASSERT_TRUE(clock.Create(spContainer, nullptr));
    CKtvVariant other;
    other.AddToMap("soundOn", true);
    CKtvVariant zone;
    zone.AddToMap("timeZone", "Europe/Berlin");
    SetText(spContainer.get(), "stale");
    EXPECT_EQ(clock.OnMessage(nullptr, CKtvClockTextControl::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, other), -1);
    EXPECT_EQ(Text(spContainer.get()), "stale");
    // The changed key decides whether the clock redraws, but the result is -1 either way: the
    // settings message is never consumed, so others can still get it.
    EXPECT_EQ(clock.OnMessage(nullptr, CKtvClockTextControl::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, zone), -1);
    EXPECT_TRUE(std::regex_match(Text(spContainer.get()), WITH_COLON)) << Text(spContainer.get());
    SetText(spContainer.get(), "stale");
    // This second object has the same id as the clock's container, so the control has to compare
    // the object itself to refuse the foreign timer.
    auto spOther = Add(nullptr, true);
    EXPECT_EQ(clock.OnMessage(spOther.get(), CKtvClockTextControl::ZRM_STAGE_TIMER, CKtvVariant()), -1)
        << "another object's timer";
    EXPECT_EQ(Text(spContainer.get()), "stale");
    // A tick of the clock's own container is consumed, hence 0 and not -1.
    EXPECT_EQ(clock.OnMessage(spContainer.get(), CKtvClockTextControl::ZRM_STAGE_TIMER, CKtvVariant()), 0);
    EXPECT_TRUE(std::regex_match(Text(spContainer.get()), WITH_COLON));
}

// The container starts hidden so that its clock can be replaced before Show sets the timer. One
// step of 500 ms, the animated interval, then makes exactly one tick due.
TEST_F(ClockTextControlTest, TheContainersTimerTicksThroughTheWindow)
{
    auto spContainer = Add(R"({"animated": true, "showTimezone": false})", false);
    // The container's timer runs on a clock the test moves; its tick goes out as a message through the window.
    auto spManual = std::make_shared<ktvtest::CManualClock>();
    // The clock can be replaced on the concrete class, so the interface pointer is cast down
    // first.
    auto* pObject = dynamic_cast<libzarn::CDisplayObject*>(spContainer.get());
    ASSERT_NE(pObject, nullptr);
    pObject->SetClock(spManual);
    auto spClock = std::make_shared<CKtvClockTextControl>();
    ASSERT_TRUE(spClock->Create(spContainer, nullptr));
    libzarn::IWindow* pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
    // Registered before Show, so the clock is already listening when the first tick goes out.
    pWindow->RegisterWindowMessageCallback(spClock);
    ASSERT_TRUE(spClock->Show(true));
    ASSERT_TRUE(std::regex_match(Text(spContainer.get()), WITH_COLON));
    m_stage.Stage()->Lock();
    spManual->AdvanceMs(500);
    pObject->UpdateFrame(16);
    m_stage.Stage()->Unlock();
    // Shown with the colon; the tick takes it away.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool bTicked = false;
    // The tick arrives as a message at some later moment, so the text is polled for up to ten
    // seconds. The manual clock stands still after its one step, so no second tick can bring the
    // colon back between two looks.
    while (!bTicked && std::chrono::steady_clock::now() < deadline) {
        // The stage is locked for each look only and released before the sleep, so the thread that
        // handles the tick can get in.
        m_stage.Stage()->Lock();
        bTicked = std::regex_match(Text(spContainer.get()), WITHOUT_COLON);
        m_stage.Stage()->Unlock();
        if (!bTicked)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The root window outlives this test, so the clock is hidden and unregistered before the
    // result is judged.
    spClock->Show(false);
    pWindow->UnregisterWindowMessageCallback(spClock);
    EXPECT_TRUE(bTicked) << Text(spContainer.get());
}

// The two containers differ on purpose: the new one is hidden and animated, the old one shown and
// plain. Visibility must therefore come from the clock's earlier state, and the 500 ms timer from
// the new tag.
TEST_F(ClockTextControlTest, AnOrientationChangeMovesTheClockToTheObjectOfTheSameIdOnTheNewStage)
{
    auto spContainer = Add(R"({"showTimezone": false})", true);
    CKtvClockTextControl clock;
    ASSERT_TRUE(clock.Create(spContainer, nullptr));
    ktvpokertest::CViewStage portrait;
    const std::string definition = ClockDefinition(R"({"animated": true, "showTimezone": false})", false);
    auto spPortrait = portrait.Add(definition.c_str());
    ASSERT_NE(spPortrait, nullptr);
    m_stage.Stage()->Lock();
    clock.OnBeforeOrientationChanged(kPortrait);
    m_stage.Stage()->Unlock();
    // Follows OnBeforeOrientationChanged, which has stopped the timer on the old container. This
    // call looks up the clock's id on the stage it is given.
    clock.OnOrientationChanged(kPortrait, portrait.Stage());
    EXPECT_TRUE(spPortrait->GetVisible()) << "the clock was shown";
    EXPECT_TRUE(clock.IsAnimated()) << "the new container's tag";
    EXPECT_EQ(spPortrait->GetTimerSetValue(), 500);
    EXPECT_EQ(spContainer->GetTimerSetValue(), 0);
    EXPECT_TRUE(std::regex_match(Text(spPortrait.get()), WITH_COLON)) << Text(spPortrait.get());
}

} // namespace
