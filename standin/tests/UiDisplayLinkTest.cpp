// Display links: manual stepping, the timer, and release that never waits for a running callback, including the
// client's pattern of releasing under the very mutex its callback takes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "standin/headless.h"
#include "standin/vsync.h"

namespace {

using standin::cv::DisplayLink;
using standin::cv::TimeStamp;

class UiDisplayLink : public ::testing::Test {
 protected:
  void SetUp() override { standin::headless::Reset(); }
  void TearDown() override { standin::headless::Reset(); }
};

struct Counter {
  std::atomic<int> calls{0};
  std::atomic<int64_t> lastVideoTime{-1};
  static int Callback(DisplayLink*, const TimeStamp* now, const TimeStamp* out, uint64_t, uint64_t* flagsOut,
                      void* ctx) {
    auto* self = static_cast<Counter*>(ctx);
    EXPECT_GT(out->hostTime, now->hostTime);
    EXPECT_EQ(out->videoTime, now->videoTime + 1);
    *flagsOut = 0;
    self->lastVideoTime = now->videoTime;
    ++self->calls;
    return 0;
  }
};

TEST_F(UiDisplayLink, ManualStepsFireRunningLinksOnly) {
  standin::headless::SetDisplayLinkMode(standin::headless::DisplayLinkMode::Manual);
  Counter a, b;
  auto la = DisplayLink::CreateWithActiveDisplays();
  auto lb = DisplayLink::CreateWithActiveDisplays();
  ASSERT_EQ(la->SetOutputCallback(&Counter::Callback, &a), 0);
  ASSERT_EQ(lb->SetOutputCallback(&Counter::Callback, &b), 0);
  EXPECT_EQ(standin::headless::StepDisplayLinks(3), 0) << "not started";
  la->Start();
  lb->Start();
  EXPECT_EQ(standin::headless::StepDisplayLinks(3), 6);
  EXPECT_EQ(a.lastVideoTime, 2);
  lb->Stop();
  EXPECT_FALSE(lb->IsRunning());
  EXPECT_EQ(standin::headless::StepDisplayLinks(2), 2);
  la.reset();  // released
  EXPECT_EQ(standin::headless::StepDisplayLinks(2), 0);
  EXPECT_EQ(a.calls, 5);
  EXPECT_EQ(b.calls, 3);
}

TEST_F(UiDisplayLink, TimerFiresAtTheRefreshRate) {
  standin::headless::SetDisplayLinkMode(standin::headless::DisplayLinkMode::Timer, 200);
  Counter c;
  auto link = DisplayLink::CreateWithActiveDisplays();
  link->SetOutputCallback(&Counter::Callback, &c);
  link->Start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (c.calls < 5 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GE(c.calls, 5);
}

// With no link running the ticker's thread sleeps; starting a link wakes it, after the first start and after a
// stop alike, and the link fires again at the refresh rate.
TEST_F(UiDisplayLink, ALinkStartedWhileTheTickerRestsFires) {
  standin::headless::SetDisplayLinkMode(standin::headless::DisplayLinkMode::Timer, 200);
  Counter c;
  auto link = DisplayLink::CreateWithActiveDisplays();
  link->SetOutputCallback(&Counter::Callback, &c);
  auto firesWithin = [&](std::chrono::seconds guard) {
    const int before = c.calls.load();
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (c.calls < before + 3 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return c.calls >= before + 3;
  };
  for (int round = 0; round < 3; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the ticker finds nothing running
    const int resting = c.calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(c.calls.load(), resting) << "a stopped link is not fired";
    link->Start();
    EXPECT_TRUE(firesWithin(std::chrono::seconds(10))) << "round " << round;
    link->Stop();
  }
}

// The callback is blocked inside when the link is released: the release returns at once, no callback starts
// afterwards, and the link lives until the blocked one returns.
TEST_F(UiDisplayLink, ReleaseDoesNotWaitForARunningCallback) {
  standin::headless::SetDisplayLinkMode(standin::headless::DisplayLinkMode::Manual);
  struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, open = false;
    std::atomic<int> calls{0};
    static int Callback(DisplayLink* link, const TimeStamp*, const TimeStamp*, uint64_t, uint64_t*, void* ctx) {
      auto* g = static_cast<Gate*>(ctx);
      ++g->calls;
      std::unique_lock lock(g->m);
      g->entered = true;
      g->cv.notify_all();
      g->cv.wait(lock, [&] { return g->open; });
      (void)link->IsRunning();  // the link object is still alive here
      return 0;
    }
  } gate;
  auto link = DisplayLink::CreateWithActiveDisplays();
  link->SetOutputCallback(&Gate::Callback, &gate);
  link->Start();
  std::thread ticker([] { standin::headless::StepDisplayLinks(1); });
  {
    std::unique_lock lock(gate.m);
    gate.cv.wait(lock, [&] { return gate.entered; });
  }
  link.reset();  // must not wait for the blocked callback
  EXPECT_EQ(standin::headless::StepDisplayLinks(3), 0);
  {
    std::lock_guard lock(gate.m);
    gate.open = true;
  }
  gate.cv.notify_all();
  ticker.join();
  EXPECT_EQ(gate.calls, 1);
}

// What a window does: its callback takes the window's display-link mutex and signals the render thread on every
// second refresh; destruction releases the link while holding that mutex. Repeated with the ticker running fast.
TEST_F(UiDisplayLink, CreateAndReleaseUnderTheCallbacksMutexInALoop) {
  standin::headless::SetDisplayLinkMode(standin::headless::DisplayLinkMode::Timer, 1000);
  struct FakeWindow {
    std::recursive_mutex linkMutex;
    DisplayLink::Ref link;
    bool toggle = false;
    std::atomic<int> ticks{0};
    static int Callback(DisplayLink*, const TimeStamp*, const TimeStamp*, uint64_t, uint64_t*, void* ctx) {
      auto* w = static_cast<FakeWindow*>(ctx);
      std::lock_guard lock(w->linkMutex);
      if (!w->link) return 0;  // released while this callback waited for the mutex
      w->toggle = !w->toggle;
      if (!w->toggle) ++w->ticks;
      return 0;
    }
  };
  std::atomic<bool> stop{false};
  std::thread stepper([&] {
    while (!stop) standin::headless::StepDisplayLinks(1);
  });
  int ticked = 0;
  for (int i = 0; i < 200; ++i) {
    auto w = std::make_unique<FakeWindow>();
    {
      std::lock_guard lock(w->linkMutex);
      w->link = DisplayLink::CreateWithActiveDisplays();
      w->link->SetOutputCallback(&FakeWindow::Callback, w.get());
      w->link->Start();
    }
    if (i % 20 == 0) {  // now and then let it tick for real
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (w->ticks == 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    }
    {
      std::lock_guard lock(w->linkMutex);
      w->link.reset();
    }
    // A callback committed before the release may still be on its way to the mutex; the window may go only once
    // it has returned.
    DisplayLink::WaitForCallbacks(w.get());
    ticked += w->ticks;
  }
  stop = true;
  stepper.join();
  EXPECT_GT(ticked, 0);
}

}  // namespace
