// The hover tooltip (shown at the next frame update, hidden by clicks, leave and wheel, localised through the
// boss's language localizers) and the per-object timer run by the stage's frame updates.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "framework/app/CBoss.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CInputProbe.h"
#include "framework/tests/displayobj/support/CInputRecordingWindow.h"

using libzarn::CBoss;
using libzarn::CEvent;
using libzarn::CEventListener;
using libzarn::CLangLocalizer;
using libzarn::CStage;
using libzarn::IEvent;
using ktvtest::CInputProbe;
using ktvtest::CInputRecordingWindow;

namespace {

// Posted to the window when a timer falls due on an object that has no EVENT_TIMER listener. The
// tests count it to tell that route from delivery to a listener.
constexpr int kTimerMessage = 275;

// Stage and local coordinates get the same numbers, which holds for objects placed at 0,0 directly
// on a stage, as the ones here are. An object placed elsewhere would need the two pairs to differ.
CKtvVariant PointerMessage(int id, int x, int y)
{
    CKtvVariant message;
    message.AddToMap("message", id);
    message.AddToMap("x", x);
    message.AddToMap("y", y);
    message.AddToMap("xstage", x);
    message.AddToMap("ystage", y);
    return message;
}

// No render thread runs here: a frame happens only when a test calls Frame(), so what is visible
// before and after the next update can be checked exactly.
class DisplayObjectFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_stage->SetVisible(true);
        m_stage->AddChild(m_object, false);
    }

    // One frame of the window's render thread: the stage's update under its lock.
    void Frame()
    {
        m_stage->Lock();
        m_stage->UpdateFrame(16);
        m_stage->Unlock();
    }

    // sleep_for waits at least the time asked for, so 20 ms always covers a 16 ms interval. It may
    // wait longer, so tests can rely on a tick being due but not on its exact moment.
    static void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    // Declared before the stage, which is built with its address. Members are destroyed in reverse
    // order, so the stage goes first and does not outlive its window.
    CInputRecordingWindow m_window;
    std::shared_ptr<CStage> m_stage = std::make_shared<CStage>(&m_window);
    std::shared_ptr<CInputProbe> m_object = CInputProbe::Make("object", 0, 0, 50, 50);
};

// ---- tooltip --------------------------------------------------------------------------------------------------

class DisplayObjectTooltipTest : public DisplayObjectFrameTest {
protected:
    void SetUp() override
    {
        // gtest runs only the most derived SetUp, so without this call the object would be on no
        // stage and would have no window to show a tooltip on.
        DisplayObjectFrameTest::SetUp();
        m_object->SetTooltip("Play now");
        // The tooltip appears out of the stage's frame update, so the object has to be registered
        // for it. A failed ASSERT in SetUp also keeps the test body from running.
        ASSERT_TRUE(m_stage->RegisterForUpdateFrameCall(m_object));
    }
};

TEST_F(DisplayObjectTooltipTest, ShownAtTheNextFrameAfterThePointerEnteredAndHiddenWhenItLeaves)
{
    EXPECT_TRUE(m_object->OnMouseOver(PointerMessage(2304, 5, 6)));
    // Entering only leaves the tooltip pending; the window hears of it during the next frame.
    EXPECT_TRUE(m_window.ShownTooltips().empty());
    Frame();
    ASSERT_EQ(m_window.ShownTooltips().size(), 1u);
    EXPECT_EQ(m_window.ShownTooltips()[0], "Play now");
    // The window gets -1, -1 as the position and not the pointer's 5, 6.
    EXPECT_EQ(m_window.m_nLastTooltipX, -1);
    EXPECT_EQ(m_window.m_nLastTooltipY, -1);

    // Moving and further frames keep the one tooltip.
    EXPECT_TRUE(m_object->OnMouseMove(PointerMessage(512, 7, 8)));
    Frame();
    EXPECT_EQ(m_window.ShownTooltips().size(), 1u);

    // Hiding does not wait for a frame: the count is 1 as soon as the handler returns, and the
    // frame after it neither shows the text again nor hides it twice.
    EXPECT_TRUE(m_object->OnMouseLeave(PointerMessage(675, 7, 8)));
    EXPECT_EQ(m_window.TooltipHides(), 1);
    Frame();
    EXPECT_EQ(m_window.ShownTooltips().size(), 1u);
    EXPECT_EQ(m_window.TooltipHides(), 1);
}

TEST_F(DisplayObjectTooltipTest, ClicksWheelAndStateChangesTakeItDown)
{
    using Hide = void (*)(CInputProbe&);
    // The lambdas capture nothing, so they convert to the plain function pointer Hide and every
    // row can act on the object passed in.
    const std::pair<const char*, Hide> hides[] = {
        {"left press", [](CInputProbe& o) { o.OnLClick(PointerMessage(513, 1, 1)); }},
        {"right release", [](CInputProbe& o) { o.OnRClickEnd(PointerMessage(517, 1, 1)); }},
        {"middle double click", [](CInputProbe& o) { o.OnMDblClick(PointerMessage(521, 1, 1)); }},
        {"wheel", [](CInputProbe& o) { o.OnMouseWheel(PointerMessage(522, 1, 1)); }},
        {"disabled", [](CInputProbe& o) { o.SetEnabled(false); }},
        {"untouchable", [](CInputProbe& o) { o.SetTouchable(false); }},
        {"hidden", [](CInputProbe& o) { o.SetVisible(false); }},
    };
    int expectedHides = 0;
    for (const auto& [name, hide] : hides) {
        SCOPED_TRACE(name);
        // The last rows leave the object disabled, untouchable or hidden, so each row first
        // restores all three states. This happens before the pointer enters, while no tooltip is
        // up, and so must not add to the hide count.
        m_object->SetVisible(true);
        m_object->SetEnabled(true);
        m_object->SetTouchable(true);
        m_object->OnMouseOver(PointerMessage(2304, 1, 1));
        Frame();
        const size_t shown = m_window.ShownTooltips().size();
        hide(*m_object);
        // The window's count runs on through all rows, so the expected value grows with it: 1
        // after the left press, 7 after the last row.
        EXPECT_EQ(m_window.TooltipHides(), ++expectedHides);
        Frame();
        EXPECT_EQ(m_window.ShownTooltips().size(), shown); // nothing pending any more
    }
}

TEST_F(DisplayObjectTooltipTest, NoTextNoTooltipAndAnEmptiedTextIsStillTakenDown)
{
    // Overwrites the "Play now" set by the fixture, so the hover has nothing to show and the later
    // leave has nothing to hide.
    m_object->SetTooltip("");
    m_object->OnMouseOver(PointerMessage(2304, 1, 1));
    Frame();
    EXPECT_TRUE(m_window.ShownTooltips().empty());
    m_object->OnMouseLeave(PointerMessage(675, 1, 1));
    EXPECT_EQ(m_window.TooltipHides(), 0);

    // A text emptied while its tooltip is up must not leave that tooltip on the window.
    m_object->SetTooltip("Fold");
    m_object->OnMouseOver(PointerMessage(2304, 1, 1));
    Frame();
    ASSERT_EQ(m_window.ShownTooltips().size(), 1u);
    m_object->SetTooltip("");
    m_object->OnMouseLeave(PointerMessage(675, 1, 1));
    EXPECT_EQ(m_window.TooltipHides(), 1);
    // After the hide, a new hover has to start afresh. The second entry in the list shows that the
    // emptied text left no stale "already shown" state behind.
    m_object->SetTooltip("Fold");
    m_object->OnMouseOver(PointerMessage(2304, 1, 1));
    Frame();
    EXPECT_EQ(m_window.ShownTooltips().size(), 2u);
}

TEST_F(DisplayObjectTooltipTest, WithoutAWindowNothingIsShown)
{
    // The object hangs on a stage of its own that has no window; the fixture's window belongs to
    // the other stage and must stay untouched. The handlers and the frame update have to cope with
    // the null window.
    auto windowless = std::make_shared<CStage>(nullptr);
    auto object = CInputProbe::Make("alone", 0, 0, 10, 10);
    object->SetTooltip("Hint");
    windowless->AddChild(object, false);
    ASSERT_TRUE(windowless->RegisterForUpdateFrameCall(object));
    object->OnMouseOver(PointerMessage(2304, 1, 1));
    windowless->Lock();
    windowless->UpdateFrame(16);
    windowless->Unlock();
    object->OnMouseLeave(PointerMessage(675, 1, 1));
    EXPECT_TRUE(m_window.ShownTooltips().empty());
    EXPECT_EQ(m_window.TooltipHides(), 0);
    object->RemoveFromParent(false);
}

// ---- localised tooltip ----------------------------------------------------------------------------------------

class DisplayObjectTooltipLangTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both localizers hold the same label with different texts, so the text read back tells
        // which of them answered.
        m_pDefault = CBoss::GetInstance()->CreateLangLocalizer(CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        m_pMenu = CBoss::GetInstance()->CreateLangLocalizer("menu");
        ASSERT_TRUE(m_pDefault && m_pMenu);
        SetLabel(m_pDefault, "default play");
        SetLabel(m_pMenu, "menu play");
    }
    void TearDown() override
    {
        // CBoss is shared by the whole process, so localizers left behind would leak into other
        // tests. m_object is a fixture member and is destroyed after TearDown, so it must bear
        // losing a localizer it still listens to.
        CBoss::GetInstance()->RemoveLangLocalizer(CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        CBoss::GetInstance()->RemoveLangLocalizer("menu");
    }

    // Puts the text under the label "help.play", as a loaded language file {"help": {"play": text}} would.
    static void SetLabel(CLangLocalizer* localizer, const char* text)
    {
        CKtvVariant help;
        help.AddToMap("play", text);
        CKtvVariant file;
        file.AddToMap("help", help);
        localizer->FillLanguageData(file.AsMap(), "");
    }
    static void Loaded(CLangLocalizer* localizer)
    {
        // Sends by hand the event the object subscribes to, so a test decides when new label data
        // counts as loaded.
        localizer->DispatchEventWith(CLangLocalizer::EVENT_LANGUAGE_LOADED, false, nullptr);
    }

    CLangLocalizer* m_pDefault = nullptr;
    CLangLocalizer* m_pMenu = nullptr;
    std::shared_ptr<CInputProbe> m_object = CInputProbe::Make("object", 0, 0, 10, 10);
};

TEST_F(DisplayObjectTooltipLangTest, BracketedIdReadsTheNamedLocalizerAndAPlainIdTheDefault)
{
    // The name in brackets picks the localizer and the part after the colon is the key, here
    // "help.play" in "menu". The id is kept whole for GetTooltipLangId.
    m_object->SetTooltipLangId("[menu]:help.play");
    EXPECT_EQ(m_object->GetTooltip(), "menu play");
    EXPECT_EQ(m_object->GetTooltipLangId(), "[menu]:help.play");
    m_object->SetTooltipLangId("help.play");
    EXPECT_EQ(m_object->GetTooltip(), "default play");

    // Brackets without a name belong to a plain key; a missing label gives an empty text.
    m_object->SetTooltipLangId("[]:help.play");
    EXPECT_EQ(m_object->GetTooltip(), "");
    // The text was just empty, so a marker is needed to tell "left alone" from "emptied".
    m_object->SetTooltip("kept");
    m_object->SetTooltipLangId("[nobody]:help.play"); // no such localizer: nothing changes
    EXPECT_EQ(m_object->GetTooltip(), "kept");
}

TEST_F(DisplayObjectTooltipLangTest, ANewLanguageRefreshesTheTextFromTheCurrentLocalizerOnly)
{
    m_object->SetTooltipLangId("[menu]:help.play");
    SetLabel(m_pMenu, "menu play 2");
    Loaded(m_pMenu);
    EXPECT_EQ(m_object->GetTooltip(), "menu play 2");

    // Moving to the default localizer moves the subscription with it.
    m_object->SetTooltipLangId("help.play");
    EXPECT_EQ(m_object->GetTooltip(), "default play");
    SetLabel(m_pMenu, "menu play 3");
    Loaded(m_pMenu);
    EXPECT_EQ(m_object->GetTooltip(), "default play");
    SetLabel(m_pDefault, "default play 2");
    Loaded(m_pDefault);
    EXPECT_EQ(m_object->GetTooltip(), "default play 2");

    // Clearing the id ends the subscription.
    m_object->SetTooltipLangId("");
    // The label changes once more, yet the text stays at "default play 2": clearing the id stops
    // updates but does not empty the tooltip.
    SetLabel(m_pDefault, "default play 3");
    Loaded(m_pDefault);
    EXPECT_EQ(m_object->GetTooltip(), "default play 2");
}

TEST_F(DisplayObjectTooltipLangTest, AGoneObjectIsNotCalledByALaterLoad)
{
    m_object->SetTooltipLangId("help.play");
    // The object is on no stage, so this is the last reference and destroys it while the localizer
    // lives on. The test passes by getting through the dispatch that follows.
    m_object.reset();
    Loaded(m_pDefault); // must not touch freed memory
    SUCCEED();
}

// ---- timer ----------------------------------------------------------------------------------------------------

TEST_F(DisplayObjectFrameTest, SetTimerStoresIntervalsAbove15AndRefusesNegativeOnes)
{
    // The three kinds of input in turn: 16 is stored, -1 is refused and leaves the 16 in place,
    // while 15 is accepted but stored as 0, the same as no timer.
    EXPECT_TRUE(m_object->SetTimer(16, true));
    EXPECT_EQ(m_object->GetTimerSetValue(), 16);
    EXPECT_FALSE(m_object->SetTimer(-1, false));
    EXPECT_EQ(m_object->GetTimerSetValue(), 16);
    EXPECT_TRUE(m_object->SetTimer(15, true));
    EXPECT_EQ(m_object->GetTimerSetValue(), 0);
    EXPECT_TRUE(m_object->SetTimer(0, false));
    EXPECT_EQ(m_object->GetTimerSetValue(), 0);
}

TEST_F(DisplayObjectFrameTest, RepeatingTimerDispatchesToItsListenerAtMostOncePerFrame)
{
    int ticks = 0;
    auto listener = CEventListener::Create(CEvent::EVENT_TIMER, [&ticks](IEvent*) { ++ticks; });
    m_object->AddEventListener(listener);
    ASSERT_TRUE(m_object->SetTimer(16, true));

    // Three 16 ms periods fit into 50 ms, but missed periods are not made up for: the first frame
    // brings one tick and the next due frame one more.
    SleepMs(50); // several periods pass, one tick comes
    Frame();
    EXPECT_EQ(ticks, 1);
    SleepMs(20);
    Frame();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(m_object->GetTimerSetValue(), 16);
    EXPECT_EQ(m_window.CountMessages(kTimerMessage), 0);
}

TEST_F(DisplayObjectFrameTest, OneShotTimerWithoutListenerPostsToTheWindowOnceAndStops)
{
    ASSERT_TRUE(m_object->SetTimer(16, false));
    SleepMs(20);
    // Two frames back to back, then one after another full interval: none of the later ones may
    // post again.
    Frame();
    Frame();
    SleepMs(20);
    Frame();
    const auto posted = m_window.Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, kTimerMessage);
    EXPECT_EQ(posted[0].target, m_object.get());
    EXPECT_EQ(posted[0].payload.GetType(), CKtvVariant::Type::NONE);
    EXPECT_EQ(m_object->GetTimerSetValue(), 0);
}

TEST_F(DisplayObjectFrameTest, TimerDoesNotFireEarlyAndFollowsAttachment)
{
    // A minute is far longer than the test runs, so any message here would be an early one.
    ASSERT_TRUE(m_object->SetTimer(60000, true));
    Frame();
    EXPECT_EQ(m_window.CountMessages(kTimerMessage), 0);

    // Leaving the stage stops the timer; one started while detached runs once the object is attached.
    m_object->RemoveFromParent(false);
    EXPECT_EQ(m_object->GetTimerSetValue(), 0);
    ASSERT_TRUE(m_object->SetTimer(16, true));
    m_stage->AddChild(m_object, false);
    SleepMs(20);
    Frame();
    EXPECT_EQ(m_window.CountMessages(kTimerMessage), 1);
}

TEST_F(DisplayObjectFrameTest, SetTimerFromAnotherThreadWhileFramesRun)
{
    std::atomic<bool> stop{false};
    std::thread render([&] {
        while (!stop.load())
            Frame();
    });
    for (int i = 0; i < 200; ++i) {
        // Even rounds stop the timer and odd ones start it, without the stage lock, while the
        // other thread is inside Frame(). The checks are EXPECT and not ASSERT, since an early
        // return would destroy a joinable thread and end the process.
        m_object->SetTimer(i % 2 ? 16 : 0, true);
        EXPECT_GE(m_object->GetTimerSetValue(), 0);
    }
    // The flag has to be set before join, or the loop would never end. The last SetTimer comes
    // after the join, so no frame can interfere with its result.
    stop = true;
    render.join();
    m_object->SetTimer(0, false);
    EXPECT_EQ(m_object->GetTimerSetValue(), 0);
}

} // namespace
