// The flip-book of child frames on a manual clock: forward and ping-pong passes, skipped frames without drift,
// stop-at frames, the stop message before "animation_stop", and the guards that keep a bad set-up from running.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/animations/CFrameAnimation.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/support/CManualClock.h"

namespace libzarn {

namespace {

// Pairs an animation with the clock it reads, so that a test moves time by hand and no result
// depends on real time. The constructor leaves the animation stopped: a test starts it with Play
// or StartAt, moves the clock and then lets UpdateFrame pick the frame.
struct SFlipBook {
    std::shared_ptr<ktvtest::CManualClock> clock = std::make_shared<ktvtest::CManualClock>();
    std::shared_ptr<CFrameAnimation> animation;

    SFlipBook(const std::vector<int>& delays, int repeat, bool reverse)
    {
        CKtvVariant definition;
        definition.Reset(CKtvVariant::Type::MAP);
        CKtvVariant list, children;
        for (int delay : delays) {
            list.AddToVector(delay);
            // One blank entry per delay keeps both lists equally long. Where their lengths differ,
            // as in RefusesToPlayWithoutOneDelayPerChild, the animation ends up with no delays at
            // all and Play fails.
            children.AddToVector(CKtvVariant());
        }
        definition.AddToMap("delays", list);
        definition.AddToMap("children", children);
        definition.AddToMap("repeat", repeat);
        definition.AddToMap("reverse", reverse);
        animation = std::static_pointer_cast<CFrameAnimation>(CFrameAnimation::CreateWithInit(definition));
        animation->SetClock(clock);
        // The frames themselves: child i is shown for delays[i] milliseconds.
        for (size_t i = 0; i < delays.size(); ++i)
            animation->AddChild(CDisplayObject::Create(), false);
    }

    // The frames shown after each step of the clock until playing ends (or the step limit).
    std::vector<int> Run(int stepMs, int steps)
    {
        // Starts with the frame visible before the first step and then grows only when the frame
        // changes, so a frame held for ten steps is listed once. stepMs must not exceed the
        // shortest delay, or skipped frames will be missing from the list.
        std::vector<int> shown{animation->GetCurrentFrame()};
        for (int i = 0; i < steps && animation->IsPlaying(); ++i) {
            clock->AdvanceMs(stepMs);
            animation->UpdateFrame(stepMs);
            if (animation->GetCurrentFrame() != shown.back())
                shown.push_back(animation->GetCurrentFrame());
        }
        return shown;
    }
};

TEST(FrameAnimation, PlaysPassesForwardAndPingPong)
{
    struct SCase {
        const char* name;
        std::vector<int> delays;
        int repeat;
        bool reverse;
        // A turning point is listed once: two ping-pong passes over two frames read 0 1 0 1 0,
        // where the middle 0 closes one pass and opens the next.
        std::vector<int> frames;
    } cases[] = {
        {"forward once", {100, 100, 100, 100}, 1, false, {0, 1, 2, 3}},
        {"forward twice", {100, 100, 100}, 2, false, {0, 1, 2, 0, 1, 2}},
        {"ping-pong once", {100, 100, 100, 100}, 1, true, {0, 1, 2, 3, 2, 1, 0}},
        {"ping-pong of two", {50, 50}, 2, true, {0, 1, 0, 1, 0}},
        {"ping-pong of one frame plays forward", {100}, 3, true, {0}},
    };
    for (const SCase& c : cases) {
        SFlipBook book(c.delays, c.repeat, c.reverse);
        ASSERT_TRUE(book.animation->Play(true)) << c.name;
        // The limit of 1000 steps allows 10 s, while the longest case, four frames there and back,
        // needs 7 × 100 = 700 ms. The IsPlaying check below tells a real end from a run cut off by
        // the limit.
        EXPECT_EQ(book.Run(10, 1000), c.frames) << c.name;
        EXPECT_FALSE(book.animation->IsPlaying()) << c.name;
    }
}

TEST(FrameAnimation, SkipsFramesWithoutDrift)
{
    SFlipBook book({100, 100, 100, 100, 100}, 1, false);
    ASSERT_TRUE(book.animation->Play(true));
    const long long start = book.clock->NowMs();
    // Frames 0, 1 and 2 use up 300 of the 350 ms, which leaves frame 3 with 50 ms already spent.
    // The 16 given to UpdateFrame does not match this move, so the expected frame follows from the
    // clock and not from that argument.
    book.clock->AdvanceMs(350);
    book.animation->UpdateFrame(16);
    EXPECT_EQ(book.animation->GetCurrentFrame(), 3);
    // The next frame comes 100 ms after start + 300, not after the update.
    book.clock->AdvanceMs(49);
    book.animation->UpdateFrame(16);
    EXPECT_EQ(book.animation->GetCurrentFrame(), 3);
    book.clock->AdvanceMs(1);
    book.animation->UpdateFrame(16);
    EXPECT_EQ(book.animation->GetCurrentFrame(), 4);
    EXPECT_EQ(book.clock->NowMs() - start, 400);
}

// A caller that has just read the clock passes its time: frames count from that time, not from the call.
TEST(FrameAnimation, StartsAtTheTimeItIsGiven)
{
    struct SCase {
        long long startAgoMs;
        int frame;
    };
    // The five frames last 500 ms, so even a start 450 ms ago leaves the animation playing after
    // its update, which the refused second StartAt relies on. 399 is the last millisecond of frame
    // 3.
    for (const SCase& c : {SCase{0, 0}, SCase{150, 1}, SCase{399, 3}, SCase{450, 4}}) {
        SFlipBook book({100, 100, 100, 100, 100}, 1, false);
        book.clock->AdvanceMs(1000);
        ASSERT_TRUE(book.animation->StartAt(book.clock->NowMs() - c.startAgoMs));
        book.animation->UpdateFrame(16);
        EXPECT_EQ(book.animation->GetCurrentFrame(), c.frame) << c.startAgoMs << " ms ago";
        EXPECT_FALSE(book.animation->StartAt(book.clock->NowMs())) << "already playing";
    }
    EXPECT_FALSE(CFrameAnimation::Create()->StartAt(0)) << "no frames";
}

TEST(FrameAnimation, StopsAtTheStopAtFrame)
{
    SFlipBook book({100, 100, 100, 100}, 0, false);
    // Four frames have the indices 0 to 3, so 4 is refused.
    EXPECT_EQ(book.animation->StopAtFrame(4), -1);
    EXPECT_EQ(book.animation->StopAtFrame(2), 0);
    ASSERT_TRUE(book.animation->Play(true));
    // Repeat 0 plays without end, so only the stop-at frame can finish this run before the step
    // limit. Frame 2 itself is still shown; frame 3 is not reached.
    EXPECT_EQ(book.Run(10, 1000), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(book.animation->IsPlaying());
}

TEST(FrameAnimation, ZeroDelaysOnEndlessRepeatEndEveryUpdateInBoundedTime)
{
    // A whole pass lasts 0 ms, so catching up by subtracting delays from the elapsed time would
    // never use that time up. UpdateFrame needs another bound to return, and playing has to go on
    // afterwards.
    SFlipBook book({0, 0, 0}, 0, true);
    ASSERT_TRUE(book.animation->Play(true));
    book.clock->AdvanceMs(1'000'000'000);
    book.animation->UpdateFrame(16);
    EXPECT_TRUE(book.animation->IsPlaying());
    EXPECT_TRUE(book.animation->Play(false));
}

TEST(FrameAnimation, RefusesToPlayWithoutOneDelayPerChild)
{
    auto empty = CFrameAnimation::Create();
    EXPECT_FALSE(empty->Play(true)) << "no frames";

    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    CKtvVariant delays, children;
    // One delay against two children: the list is dropped whole, so GetDelays is empty although a
    // usable delay was given.
    delays.AddToVector(100);
    children.AddToVector(CKtvVariant());
    children.AddToVector(CKtvVariant());
    definition.AddToMap("delays", delays);
    definition.AddToMap("children", children);
    auto mismatched = std::static_pointer_cast<CFrameAnimation>(CFrameAnimation::CreateWithInit(definition));
    mismatched->AddChild(CDisplayObject::Create(), false);
    mismatched->AddChild(CDisplayObject::Create(), false);
    EXPECT_TRUE(mismatched->GetDelays().empty());
    EXPECT_FALSE(mismatched->Play(true));

    // A child added while playing: playing ends at the next update instead of reading past the delays.
    SFlipBook book({100, 100}, 0, false);
    ASSERT_TRUE(book.animation->Play(true));
    book.animation->AddChild(CDisplayObject::Create(), false);
    book.clock->AdvanceMs(500);
    book.animation->UpdateFrame(16);
    EXPECT_FALSE(book.animation->IsPlaying());
}

TEST(FrameAnimation, SettersAndTimes)
{
    SFlipBook book({40, 60, 80}, 1, false);
    EXPECT_EQ(book.animation->GetTimeLength(), 180);
    // A frame's time index is the sum of the delays before it: 40 + 60 = 100 for frame 2.
    EXPECT_EQ(book.animation->GetTimeIndex(2), 100);
    EXPECT_EQ(book.animation->GetTimeIndex(0), 0);
    book.animation->SetRepeat(-5);
    EXPECT_EQ(book.animation->GetRepeat(), 0);
    EXPECT_EQ(book.animation->GetCurrentFrame(), 0) << "every child starts visible";
    // Hides every child, and with none visible the current frame reads -1.
    book.animation->ShowFrame(-1);
    EXPECT_EQ(book.animation->GetCurrentFrame(), -1);
    EXPECT_TRUE(book.animation->Play(true));
    EXPECT_EQ(book.animation->GetCurrentFrame(), 0) << "playing shows the first frame when none is visible";
    EXPECT_FALSE(book.animation->Play(true));
    book.animation->SetRepeat(3);
    EXPECT_EQ(book.animation->GetRepeat(), 0) << "ignored while playing";

    // The property takes effect during play as well, and showing frame 1 hides its neighbours on
    // both sides.
    book.animation->SetPropertyValue("frame", CKtvVariant(1));
    CKtvVariant frame;
    ASSERT_TRUE(book.animation->GetPropertyValue("frame", frame));
    EXPECT_EQ(frame.AsInt(), 1);
    EXPECT_FALSE(book.animation->GetChildAt(0)->GetVisible());
    EXPECT_FALSE(book.animation->GetChildAt(2)->GetVisible());
    // Both sides are compared as IAnimation pointers, because the address of that base can differ
    // from the address of the object itself.
    EXPECT_EQ(static_cast<IAnimation*>(book.animation->QueryInterface(DISPLAY_OBJECT_INTERFACE_ANIMATION)),
              static_cast<IAnimation*>(book.animation.get()));
}

TEST(FrameAnimation, TellsItsStageWhenItStops)
{
    ktvtest::CRecordingWindow window;
    auto stage = std::make_shared<CStage>(&window);
    SFlipBook book({100, 100}, 1, false);
    std::vector<std::string> order;
    // The order is judged at the moment the event arrives: a count of 1 means that the window
    // already had the message.
    auto listener = CEventListener::Create(CEvent::EVENT_ANIMATION_STOP, [&](IEvent*) {
        order.push_back(window.CountMessages(ZRM_ANIMATION_STOPPED) == 1 ? "event after message" : "event first");
    });
    book.animation->AddEventListener(listener);

    // Without a stage: silent.
    ASSERT_TRUE(book.animation->Play(true));
    EXPECT_TRUE(book.animation->Play(false));
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(window.CountMessages(ZRM_ANIMATION_STOPPED), 0);

    stage->AddChild(book.animation, false);
    ASSERT_TRUE(book.animation->Play(true));
    // The pass takes 200 ms, so a single update ends it, and the last frame, 1, stays visible.
    book.clock->AdvanceMs(250);
    stage->UpdateFrame(16);
    EXPECT_FALSE(book.animation->IsPlaying()) << "stepped by the stage it registered with";
    EXPECT_EQ(book.animation->GetStage(), stage.get());
    EXPECT_EQ(window.CountMessages(ZRM_ANIMATION_STOPPED), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"event after message"}));
    EXPECT_EQ(book.animation->GetCurrentFrame(), 1);
    stage->RemoveChildren(0, -1, false);
}

} // namespace

} // namespace libzarn
