// The display object's clock seam: its timer runs on the clock it is handed, so a test steps time exactly instead
// of sleeping; without one it reads the steady clock.
#include <gtest/gtest.h>

#include <memory>

#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/tests/support/CManualClock.h"

namespace {

using libzarn::CDisplayObject;
using libzarn::CEvent;
using libzarn::CEventListener;

TEST(DisplayObjectClockTest, TheTimerFiresOnTheHandedInClock)
{
    auto clock = std::make_shared<ktvtest::CManualClock>();
    auto object = CDisplayObject::Create();
    object->SetClock(clock);
    int ticks = 0;
    const auto listener = CEventListener::Create(CEvent::EVENT_TIMER, [&ticks](libzarn::IEvent*) { ++ticks; });
    object->AddEventListener(listener);
    ASSERT_TRUE(object->SetTimer(100, true));

    struct SStep {
        long long advanceMs;
        int expectedTicks;
    };
    // One tick per frame at most, the period restarting at the tick.
    const SStep steps[] = {{99, 0}, {1, 1}, {50, 1}, {49, 1}, {1, 2}, {1000, 3}, {0, 3}};
    for (const SStep& step : steps) {
        clock->AdvanceMs(step.advanceMs);
        object->UpdateFrame(16);
        EXPECT_EQ(ticks, step.expectedTicks) << "after " << step.advanceMs << " ms more";
    }
    EXPECT_EQ(object->GetClockMilliseconds(), clock->GetNowNanoseconds() / 1000000);
}

TEST(DisplayObjectClockTest, WithoutAClockTheSteadyClockIsRead)
{
    auto object = CDisplayObject::Create();
    const long long first = object->GetClockMilliseconds();
    EXPECT_GE(object->GetClockMilliseconds(), first);
    object->SetClock(std::make_shared<ktvtest::CManualClock>(5'000'000));
    EXPECT_EQ(object->GetClockMilliseconds(), 5);
    object->SetClock(nullptr);
    EXPECT_GE(object->GetClockMilliseconds(), first);
}

} // namespace
