// The French time-limit warning on a table's stage: the countdown of "timeVisible" seconds on the countdown text's
// own timer, the single close notice when it runs out, no countdown for a time of 0, and an orientation change
// resuming the countdown on the new stage.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/ui/compliance/CTimeLimitFrWarningMessagePopup.h"

namespace {

using WarningPopup = ktvpokerlib::CTimeLimitFrWarningMessagePopup;
using ktvpokertest::CViewHarnessModule;

// Runs the warning popup against a clock moved by hand, one second per Tick. The popup sets a
// timer on its countdown text; a frame of that text turns the elapsed second into a message, and
// the pump brings it to the popup, which lowers the count or closes. Both stages share the clock,
// but a text ticks only when its own stage gets a frame. The popup has to stop the timer when it
// closes, moves to another stage or is destroyed.
const std::string kWarningLayout = R"({"type": "group", "id": "timelimitFRWarningMessagePopup", "width": 300,
    "height": 100, "visible": false, "children": [
    {"type": "group", "id": "timelimitFRWarningMessagePopupContainerWarning", "width": 300, "height": 100},
    {"type": "text", "id": "timelimitFRWarningMessagePopupTextCountdown", "width": 100, "height": 20}]})";

class TimeLimitFrWarningMessagePopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_localizer.Labels({{WarningPopup::COUNTDOWN_TEXT_ID, "closing in {0}"}});
    }
    // One test calls this between its cases and the framework runs it again at the end, so a
    // repeat must be harmless; resetting an empty pointer does nothing. The popup goes first
    // because its destructor stops the timer of a text on the stage.
    void TearDown() override
    {
        m_spPopup.reset();
        for (auto& upHarness : m_aHarness)
            upHarness.reset();
    }
    void AddStage(size_t nStage)
    {
        m_aHarness[nStage] = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_aHarness[nStage]->IsUp());
        ASSERT_NE(m_aHarness[nStage]->Build(kWarningLayout), nullptr);
        auto* pText = dynamic_cast<libzarn::CDisplayObject*>(
            m_aHarness[nStage]->Find("timelimitFRWarningMessagePopupTextCountdown").get());
        ASSERT_NE(pText, nullptr);
        // The text's timer follows this clock instead of real time, so a test decides when a
        // second has passed.
        pText->SetClock(m_spClock);
    }
    // Each call builds stage 0 anew, so its list of posted messages starts empty, and replaces the
    // popup held by the fixture.
    WarningPopup& Make(const std::string& strConfiguration)
    {
        AddStage(0);
        m_definitions = CViewHarnessModule::Definitions(strConfiguration);
        m_spPopup = std::make_shared<WarningPopup>();
        EXPECT_TRUE(m_aHarness[0]->Bind(m_spPopup, WarningPopup::CONTAINER_ID, &m_definitions));
        return *m_spPopup;
    }
    std::string Countdown(size_t nStage = 0) const
    {
        auto* pText = dynamic_cast<libzarn::CTextField*>(
            m_aHarness[nStage]->Find("timelimitFRWarningMessagePopupTextCountdown").get());
        return pText ? pText->GetText().c_str() : "<none>";
    }
    // One second on the clock, a frame of the countdown text, then its tick handed to the popup.
    void Tick(size_t nStage = 0)
    {
        auto spText = m_aHarness[nStage]->Find("timelimitFRWarningMessagePopupTextCountdown");
        m_aHarness[nStage]->Stage()->Lock();
        // The clock moves before the frame, since the text notices during UpdateFrame that its
        // second is over. The stage is unlocked before the pump, so the popup handles the tick
        // without this helper holding the lock.
        m_spClock->AdvanceMs(1000);
        spText->UpdateFrame(16);
        m_aHarness[nStage]->Stage()->Unlock();
        ASSERT_TRUE(m_aHarness[nStage]->Pump());
    }
    // The number covers the notices posted since the stage was built, not since the last call, so
    // a second notice would show up as 2.
    size_t Hidden(size_t nStage = 0)
    {
        EXPECT_TRUE(m_aHarness[nStage]->Pump());
        return m_aHarness[nStage]->Posted(WarningPopup::ZRM_KTVPOKERLIB_TIME_LIMIT_FR_WARNING_POPUP_HIDDEN).size();
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
    CKtvObject m_definitions;
    std::unique_ptr<CViewHarnessModule> m_aHarness[2];
    std::shared_ptr<WarningPopup> m_spPopup;
};

TEST_F(TimeLimitFrWarningMessagePopupTest, CountsDownFromTheVisibleTimeAndClosesOnceAfterOne)
{
    const struct {
        const char* pszConfiguration;
        std::vector<std::string> vecShown;
    } cases[] = {
        {"{}", {"closing in 5", "closing in 4", "closing in 3", "closing in 2", "closing in 1"}},
        {R"({"defTimelimitFRWarningMessagePopupConfiguration": {"timeVisible": 2}})", {"closing in 2", "closing in 1"}},
    };
    for (const auto& c : cases) {
        auto& popup = Make(c.pszConfiguration);
        ASSERT_TRUE(popup.Show(true));
        EXPECT_FALSE(popup.Show(true)) << "already shown";
        // The show itself writes the starting value, so the five texts of the default time need
        // four ticks.
        std::vector<std::string> vecShown{Countdown()};
        for (size_t i = 1; i < c.vecShown.size(); ++i) {
            Tick();
            vecShown.push_back(Countdown());
        }
        EXPECT_EQ(c.vecShown, vecShown) << c.pszConfiguration;
        EXPECT_TRUE(popup.GetVisible());
        EXPECT_EQ(0u, Hidden());
        // The tick after "closing in 1" closes the popup without writing a 0, which is why the
        // last text stays in place.
        Tick();
        EXPECT_FALSE(popup.GetVisible());
        EXPECT_FALSE(m_aHarness[0]->Find(WarningPopup::CONTAINER_ID)->GetVisible());
        for (int i = 0; i < 3; ++i)
            Tick();
        EXPECT_EQ(1u, Hidden()) << "one close notice, and the stopped timer ticks no more";
        EXPECT_EQ(0u, popup.GetCountdown()) << "no wrap below zero";
        EXPECT_EQ(c.vecShown.back(), Countdown());
        // Popup and stage are dropped so that the next case starts without them; the popup
        // reference is dead from here on.
        TearDown();
    }
}

TEST_F(TimeLimitFrWarningMessagePopupTest, AVisibleTimeOfZeroShowsWithoutCountdownAndStays)
{
    auto& popup = Make(R"({"defTimelimitFRWarningMessagePopupConfiguration": {"timeVisible": 0}})");
    // A time of 0 stands for no countdown rather than an immediate close, so the text is not
    // written and the ticks below change nothing.
    ASSERT_TRUE(popup.Show(true));
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_TRUE(popup.GetVisible());
    EXPECT_TRUE(m_aHarness[0]->Find(WarningPopup::CONTAINER_ID)->GetVisible());
    EXPECT_EQ("", Countdown());
    EXPECT_EQ(0u, Hidden());
    // A close by call posts the same notice as one by countdown.
    ASSERT_TRUE(popup.Show(false));
    EXPECT_EQ(1u, Hidden());
}

TEST_F(TimeLimitFrWarningMessagePopupTest, AnOrientationChangeResumesTheCountdownOnTheNewStage)
{
    auto& popup = Make("{}");
    ASSERT_TRUE(popup.Show(true));
    Tick();
    Tick();
    ASSERT_EQ("closing in 3", Countdown());
    AddStage(1);
    // This step hides the warning on the old stage but keeps its count, which the new stage takes
    // up.
    popup.OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation{});
    EXPECT_FALSE(m_aHarness[0]->Find(WarningPopup::CONTAINER_ID)->GetVisible());
    // The popup must get the messages of the new stage, or the ticks of the second text would not
    // reach it.
    m_aHarness[1]->RegisterMessageHandlerUIElement(m_spPopup);
    popup.OnOrientationChanged(libzarn::IDevice::eDeviceOrientation{}, m_aHarness[1]->Stage());
    // Resuming lowers the count at once: the old stage stood at 3 and the new one starts at 2
    // without a tick in between.
    EXPECT_EQ("closing in 2", Countdown(1));
    EXPECT_TRUE(m_aHarness[1]->Find(WarningPopup::CONTAINER_ID)->GetVisible());
    Tick(1);
    EXPECT_EQ("closing in 1", Countdown(1));
    // The shared clock has run on since the old stage's last frame, so a timer still set there
    // would tick in this one.
    Tick(0);
    EXPECT_EQ("closing in 3", Countdown(0)) << "the old stage's timer was stopped";
    Tick(1);
    EXPECT_FALSE(popup.GetVisible());
    // The close notice goes to the stage on which the popup now lives.
    EXPECT_EQ(1u, Hidden(1));
}

} // namespace

namespace {

// A table's stages and their objects go before its views: the popup left counting down touches neither.
TEST_F(TimeLimitFrWarningMessagePopupTest, APopupOutlivingItsStageStopsOnlyATextStillThere)
{
    WarningPopup& popup = Make("{}");
    ASSERT_TRUE(popup.Show(true));
    EXPECT_EQ("closing in 5", Countdown());
    // The stage goes while the count still stands at 5, so the popup is destroyed with its text
    // already gone and must not reach for it.
    m_aHarness[0].reset();
    m_spPopup.reset();

    // A fresh stage and popup serve the opposite order; the first reference is dead, so the
    // fixture's pointer is used.
    Make("{}");
    ASSERT_TRUE(m_spPopup->Show(true));
    // This pointer is kept for the check after the popup is gone. The value other than 0 proves
    // first that there is a timer to stop.
    auto spText = m_aHarness[0]->Find("timelimitFRWarningMessagePopupTextCountdown");
    ASSERT_NE(spText->GetTimerSetValue(), 0);
    m_spPopup.reset();
    EXPECT_EQ(spText->GetTimerSetValue(), 0) << "the destroyed popup stops the countdown's timer";
}

} // namespace
