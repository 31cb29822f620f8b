// Pointer velocity: every strategy on a recorded drag, the history rules (80 ms pause, 100 ms horizon),
// clamping of computed velocities, pointer bookkeeping and strategy selection by name.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "framework/tests/support/CManualClock.h"
#include "framework/tools/CIntegratingVelocityTrackerStrategy.h"
#include "framework/tools/CLeastSquaresVelocityTrackerStrategy.h"
#include "framework/tools/CVelocityTracker.h"

using libzarn::CVelocityTracker;

namespace {

// Timestamps handed straight to AddMovement are in nanoseconds, so 10 * kMs is 10 ms. The constant
// is 64-bit, which keeps products such as ms * kMs out of int arithmetic.
constexpr int64_t kMs = 1'000'000;

// A recorded upward fling: times in ms and positions in pixels, slowing down, with the jitter of a real mouse.
const int kTrackMs[] = {0, 7, 16, 24, 33, 41, 48, 57, 65, 74, 82, 90};
// FeedTrack indexes the three arrays together and takes the count from kTrackMs, so the position
// arrays need at least as many entries as the times.
const int kTrackX[] = {100, 101, 101, 103, 104, 104, 106, 107, 107, 108, 110, 110};
const int kTrackY[] = {900, 861, 812, 771, 727, 690, 659, 622, 592, 561, 536, 513};

// Replays the track by moving the clock by the difference between neighbouring times. The clock
// must be the one already given to the tracker with SetClock, because AddMovementAtNow takes no
// time of its own. The largest gap is 9 ms and the whole track lasts 90 ms, so neither the pause
// rule nor the horizon removes a sample.
void FeedTrack(CVelocityTracker& tracker, ktvtest::CManualClock& clock, int id = 0)
{
    int64_t lastMs = 0;
    for (size_t i = 0; i < std::size(kTrackMs); ++i) {
        clock.AdvanceMs(kTrackMs[i] - lastMs);
        lastMs = kTrackMs[i];
        tracker.AddMovementAtNow(id, kTrackX[i], kTrackY[i]);
    }
}

TEST(VelocityTrackerTest, EveryStrategyOnARecordedDrag)
{
    // Reference velocities from an independent double-precision fit (normal equations) and filter.
    struct {
        // Expected values are in pixels per second at the newest sample. The drag averages (513 -
        // 900) / 0.09 = -4300 px/s vertically, which is close to the straight-line fit lsq1. The
        // quadratic fits follow the slowing down and end near -2780.
        const char* strategy;
        float vx;
        float vy;
    } const cases[] = {
        {"lsq1", 114.9950f, -4321.7075f},          {"lsq2", 112.4958f, -2781.6194f},
        {"lsq3", 96.6721f, -2641.2794f},           {"wlsq2-delta", 109.7986f, -2776.9334f},
        {"wlsq2-central", 117.5016f, -2772.5142f}, {"wlsq2-recent", 110.5134f, -2767.7048f},
        {"int1", 90.3765f, -3223.0524f},           {"int2", 117.0871f, -3239.7190f},
    };
    for (const auto& c : cases) {
        auto spClock = std::make_shared<ktvtest::CManualClock>();
        CVelocityTracker tracker(c.strategy);
        tracker.SetClock(spClock);
        FeedTrack(tracker, *spClock);
        float vx = 0.0f;
        float vy = 0.0f;
        // Id -1 stands for the active pointer, which here is pointer 0, the only one fed.
        ASSERT_TRUE(tracker.GetVelocity(-1, vx, vy)) << c.strategy;
        EXPECT_NEAR(vx, c.vx, 0.5f) << c.strategy;
        EXPECT_NEAR(vy, c.vy, 0.5f) << c.strategy;

        // GetXVelocity and GetYVelocity return what this call stored, so it has to come first. The
        // limit of 8000 lies above every expected speed and leaves these results unclamped.
        tracker.ComputeCurrentVelocity(-1, 1000, 8000.0f);
        EXPECT_NEAR(tracker.GetXVelocity(0), c.vx, 0.5f) << c.strategy;
        EXPECT_NEAR(tracker.GetYVelocity(-1), c.vy, 0.5f) << c.strategy;
        // Units of 1 give pixels per millisecond.
        tracker.ComputeCurrentVelocity(0, 1, 8000.0f);
        EXPECT_NEAR(tracker.GetYVelocity(0), c.vy / 1000.0f, 0.001f) << c.strategy;
    }
}

TEST(VelocityTrackerTest, StrategiesByName)
{
    using LSQ = libzarn::CLeastSquaresVelocityTrackerStrategy;
    using INT = libzarn::CIntegratingVelocityTrackerStrategy;
    struct {
        const char* name;
        int degree;
        int weighting; // -1 for the integrating filter
    } const cases[] = {
        {"lsq1", 1, LSQ::WEIGHTING_NONE},          {"lsq2", 2, LSQ::WEIGHTING_NONE},
        {"lsq3", 3, LSQ::WEIGHTING_NONE},          {"wlsq2-delta", 2, LSQ::WEIGHTING_DELTA},
        {"wlsq2-central", 2, LSQ::WEIGHTING_CENTRAL}, {"wlsq2-recent", 2, LSQ::WEIGHTING_RECENT},
        {"int1", 1, -1},                           {"int2", 2, -1},
    };
    for (const auto& c : cases) {
        auto upStrategy = CVelocityTracker::CreateStrategy(c.name);
        ASSERT_TRUE(upStrategy) << c.name;
        // The sign of weighting picks the class to expect. A cast to the wrong class gives null,
        // and the ASSERT then stops the test before p is used.
        if (c.weighting < 0) {
            auto* p = dynamic_cast<INT*>(upStrategy.get());
            ASSERT_TRUE(p) << c.name;
            EXPECT_EQ(p->GetDegree(), static_cast<uint32_t>(c.degree));
        } else {
            auto* p = dynamic_cast<LSQ*>(upStrategy.get());
            ASSERT_TRUE(p) << c.name;
            EXPECT_EQ(p->GetDegree(), static_cast<uint32_t>(c.degree));
            EXPECT_EQ(p->GetWeighting(), c.weighting);
        }
    }
    // Names are matched with regard to case, and a null name yields no strategy instead of
    // crashing.
    EXPECT_FALSE(CVelocityTracker::CreateStrategy("LSQ2"));
    EXPECT_FALSE(CVelocityTracker::CreateStrategy(""));
    EXPECT_FALSE(CVelocityTracker::CreateStrategy(nullptr));

    CVelocityTracker tracker("lsq1");
    // Unlike the constructor, which falls back to a default, ConfigureStrategy reports an unknown
    // name to its caller.
    EXPECT_FALSE(tracker.ConfigureStrategy("bogus"));
    EXPECT_TRUE(tracker.ConfigureStrategy("int1"));
}

TEST(VelocityTrackerTest, UnknownNameFallsBackToLsq2)
{
    // The cast gives all three entries the same type. With a bare nullptr the list's element type
    // could not be deduced.
    for (const char* name : {"bogus", "", static_cast<const char*>(nullptr)}) {
        auto spClock = std::make_shared<ktvtest::CManualClock>();
        CVelocityTracker tracker(name);
        tracker.SetClock(spClock);
        FeedTrack(tracker, *spClock);
        float vx = 0.0f;
        float vy = 0.0f;
        ASSERT_TRUE(tracker.GetVelocity(0, vx, vy));
        // This value identifies the strategy: the closest result of another one, wlsq2-delta with
        // -2776.9334, is more than 4 px/s away, well outside the tolerance.
        EXPECT_NEAR(vy, -2781.6194f, 0.5f);
    }
}

TEST(VelocityTrackerTest, TwoPointsGiveAStraightLine)
{
    auto spClock = std::make_shared<ktvtest::CManualClock>();
    CVelocityTracker tracker("lsq2");
    tracker.SetClock(spClock);
    tracker.AddMovementAtNow(0, 50, 100);
    spClock->AdvanceMs(16);
    tracker.AddMovementAtNow(0, 50, 132);
    CVelocityTracker::Estimator estimator;
    ASSERT_TRUE(tracker.GetEstimator(0, estimator));
    // Two samples cannot determine a quadratic, so the degree drops from the requested 2 to 1.
    EXPECT_EQ(estimator.degree, 1u);
    // The estimate is anchored at the newest movement, and the clock has not moved since.
    // Coefficient 0 is therefore the position there, 132.
    EXPECT_EQ(estimator.time, spClock->GetNowNanoseconds());
    EXPECT_NEAR(estimator.yCoeff[0], 132.0f, 1e-3f);
    tracker.ComputeCurrentVelocity(0, 1000, 8000.0f);
    // (132 - 100) px in 16 ms is 2000 px/s.
    EXPECT_NEAR(tracker.GetYVelocity(0), 2000.0f, 0.01f);
    EXPECT_NEAR(tracker.GetXVelocity(0), 0.0f, 0.01f);
}

TEST(VelocityTrackerTest, ComputedVelocityIsClampedWithItsSign)
{
    CVelocityTracker tracker("lsq1");
    // The argument is a bit mask, not an id: the value 1 sets bit 0 and so means pointer 0.
    const CVelocityTracker::PointerIdBits one(1);
    tracker.AddMovement(0, one, {{0.0f, 0.0f}});
    tracker.AddMovement(10 * kMs, one, {{-90.0f, 100.0f}}); // -9000 and +10000 px/s
    tracker.ComputeCurrentVelocity(0, 1000, 8000.0f);
    float vx = 0.0f;
    float vy = 0.0f;
    ASSERT_TRUE(tracker.GetComputedVelocity(0, vx, vy));
    // Each axis is limited separately and keeps its sign. Limiting the length of the vector
    // instead would give a smaller x than y.
    EXPECT_FLOAT_EQ(vx, -8000.0f);
    EXPECT_FLOAT_EQ(vy, 8000.0f);
}

TEST(VelocityTrackerTest, PauseOf80msRestartsTheHistory)
{
    for (const char* strategy : {"lsq2", "wlsq2-recent"}) {
        CVelocityTracker tracker(strategy);
        const CVelocityTracker::PointerIdBits one(1);
        tracker.AddMovement(0, one, {{0.0f, 0.0f}});
        tracker.AddMovement(10 * kMs, one, {{0.0f, 20.0f}});
        tracker.AddMovement(90 * kMs, one, {{0.0f, 40.0f}}); // 80 ms after the previous one
        // Starting from 1 shows that a failing GetVelocity still writes zeros to both outputs.
        float vx = 1.0f;
        float vy = 1.0f;
        EXPECT_FALSE(tracker.GetVelocity(0, vx, vy)) << strategy;
        EXPECT_EQ(vx, 0.0f);
        EXPECT_EQ(vy, 0.0f);
        CVelocityTracker::Estimator estimator;
        // After the restart only the sample at 90 ms is left. An estimator still exists for it,
        // with degree 0 and the position 40, although there is no velocity.
        ASSERT_TRUE(tracker.GetEstimator(0, estimator));
        EXPECT_EQ(estimator.degree, 0u);
        EXPECT_EQ(estimator.yCoeff[0], 40.0f);
        EXPECT_EQ(estimator.confidence, 1.0f);

        // 79 ms keeps it.
        tracker.AddMovement(169 * kMs, one, {{0.0f, 119.0f}});
        EXPECT_TRUE(tracker.GetVelocity(0, vx, vy));
        // From 90 to 169 ms the pointer moves from 40 to 119, so 79 px in 79 ms gives 1000 px/s.
        EXPECT_NEAR(vy, 1000.0f, 0.1f);
    }
}

TEST(VelocityTrackerTest, MovementsBeyondTheHorizonDoNotCount)
{
    CVelocityTracker tracker("lsq1");
    const CVelocityTracker::PointerIdBits one(1);
    // A far-off point 130 ms before the newest, then a straight line at 500 px/s.
    tracker.AddMovement(0, one, {{0.0f, 5000.0f}});
    // The first step, from 0 to 60 ms, is shorter than the 80 ms pause, so only the horizon can
    // drop the far-off point. The remaining samples run from 30 to 65 px at 0.5 px per ms.
    for (int ms = 60; ms <= 130; ms += 10)
        tracker.AddMovement(ms * kMs, one, {{0.0f, 0.5f * ms}});
    float vx = 0.0f;
    float vy = 0.0f;
    ASSERT_TRUE(tracker.GetVelocity(0, vx, vy));
    EXPECT_NEAR(vy, 500.0f, 0.1f);
}

TEST(VelocityTrackerTest, IntegratingFilter)
{
    CVelocityTracker tracker("int1");
    const CVelocityTracker::PointerIdBits one(1);
    tracker.AddMovement(0, one, {{0.0f, 0.0f}});
    // Were this sample kept, it would mean 500 px in 2 ms. Because it is dropped, the next update
    // is measured from time 0: 10 px in 10 ms.
    tracker.AddMovement(2 * kMs, one, {{0.0f, 500.0f}}); // within 2 ms: dropped
    tracker.AddMovement(10 * kMs, one, {{0.0f, 10.0f}});  // first update: 1000 px/s
    float vx = 0.0f;
    float vy = 0.0f;
    ASSERT_TRUE(tracker.GetVelocity(0, vx, vy));
    EXPECT_NEAR(vy, 1000.0f, 0.01f);
    tracker.AddMovement(20 * kMs, one, {{0.0f, 30.0f}}); // 2000 px/s, smoothed with alpha = 0.01 / 0.02
    ASSERT_TRUE(tracker.GetVelocity(0, vx, vy));
    EXPECT_NEAR(vy, 1000.0f + (2000.0f - 1000.0f) * 0.5f, 0.05f);

    CVelocityTracker::Estimator estimator;
    ASSERT_TRUE(tracker.GetEstimator(0, estimator));
    EXPECT_EQ(estimator.time, 20 * kMs);
    // The position is the raw last sample; only the velocity is smoothed.
    EXPECT_EQ(estimator.yCoeff[0], 30.0f);
    EXPECT_EQ(estimator.confidence, 1.0f);

    // One movement alone has no velocity yet.
    CVelocityTracker fresh("int2");
    fresh.AddMovement(0, one, {{3.0f, 4.0f}});
    EXPECT_FALSE(fresh.GetVelocity(0, vx, vy));
}

TEST(VelocityTrackerTest, PointerBookkeeping)
{
    CVelocityTracker tracker("lsq2");
    CVelocityTracker::PointerIdBits two;
    two.set(3);
    two.set(5);
    tracker.AddMovement(0, two, {{0.0f, 0.0f}, {0.0f, 0.0f}});
    // Positions are listed in ascending order of id: the first belongs to pointer 3, the second to
    // pointer 5.
    tracker.AddMovement(10 * kMs, two, {{10.0f, 0.0f}, {0.0f, -20.0f}});
    float vx = 0.0f;
    float vy = 0.0f;
    // The active pointer is the lowest id present.
    ASSERT_TRUE(tracker.GetVelocity(-1, vx, vy));
    EXPECT_NEAR(vx, 1000.0f, 0.1f);
    ASSERT_TRUE(tracker.GetVelocity(5, vx, vy));
    EXPECT_NEAR(vy, -2000.0f, 0.1f);

    // Removing the active pointer makes the next lowest one active.
    tracker.ClearPointers(CVelocityTracker::PointerIdBits(1 << 3));
    tracker.ComputeCurrentVelocity(-1, 1000, 8000.0f);
    EXPECT_NEAR(tracker.GetYVelocity(-1), -2000.0f, 0.1f);
    // For a pointer that is not down, the single-axis getter returns 0, while GetComputedVelocity
    // reports the failure.
    EXPECT_EQ(tracker.GetXVelocity(3), 0.0f); // not down
    EXPECT_FALSE(tracker.GetComputedVelocity(3, vx, vy));

    tracker.Clear();
    EXPECT_EQ(tracker.GetYVelocity(-1), 0.0f);
    EXPECT_FALSE(tracker.GetVelocity(-1, vx, vy));
    tracker.ComputeCurrentVelocity(-1, 1000, 8000.0f); // no pointer: nothing happens

    // Ids outside 0 to 15 are ignored, as is a movement without a position per pointer.
    tracker.AddMovementAtNow(16, 1, 1);
    tracker.AddMovementAtNow(-1, 1, 1);
    // The mask 3 names pointers 0 and 1 but only one position follows, so the whole movement is
    // ignored, including the part for pointer 0.
    tracker.AddMovement(20 * kMs, CVelocityTracker::PointerIdBits(3), {{1.0f, 1.0f}});
    EXPECT_FALSE(tracker.GetVelocity(-1, vx, vy));
    EXPECT_FALSE(tracker.GetVelocity(40, vx, vy));
    // High ids in a set are dropped with their positions.
    CVelocityTracker::PointerIdBits high;
    high.set(2);
    high.set(20);
    tracker.AddMovement(30 * kMs, high, {{5.0f, 5.0f}, {9.0f, 9.0f}});
    CVelocityTracker::Estimator estimator;
    ASSERT_TRUE(tracker.GetEstimator(-1, estimator));
    // Pointer 20 is out of range and goes together with {9, 9}, leaving pointer 2 with its own
    // position.
    EXPECT_EQ(estimator.xCoeff[0], 5.0f);
}

TEST(VelocityTrackerTest, SolveLeastSquaresRejectsDependentColumns)
{
    const float x[] = {0.0f, 0.0f, 0.0f};
    const float y[] = {1.0f, 2.0f, 3.0f};
    const float w[] = {1.0f, 1.0f, 1.0f};
    float b[2] = {};
    float det = 0.0f;
    // The arguments 3 and 2 are the number of samples and of coefficients. With every x equal to
    // 0, the column for the slope is all zeros, so no unique slope exists.
    EXPECT_FALSE(libzarn::SolveLeastSquares(x, y, w, 3, 2, b, &det));

    const float t[] = {-0.02f, -0.01f, 0.0f};
    const float line[] = {1.0f, 2.0f, 3.0f};
    ASSERT_TRUE(libzarn::SolveLeastSquares(t, line, w, 3, 2, b, &det));
    // b[0] is the value at t = 0 and b[1] the slope: (3 - 1) / 0.02 = 100. The line passes through
    // all three samples, and det comes out as 1.
    EXPECT_NEAR(b[0], 3.0f, 1e-4f);
    EXPECT_NEAR(b[1], 100.0f, 1e-2f);
    EXPECT_NEAR(det, 1.0f, 1e-5f);
}

TEST(VelocityTrackerTest, UsableFromSeveralThreads)
{
    CVelocityTracker tracker("lsq2");
    auto spClock = std::make_shared<ktvtest::CManualClock>();
    tracker.SetClock(spClock);
    // One thread adds movements while the other computes and reads on the same tracker. What the
    // second reads depends on timing, so nothing is checked until both have ended.
    std::thread input([&] {
        for (int i = 0; i < 500; ++i) {
            spClock->AdvanceMs(5);
            tracker.AddMovementAtNow(0, i, 2 * i);
        }
    });
    std::thread frames([&] {
        for (int i = 0; i < 500; ++i) {
            tracker.ComputeCurrentVelocity(-1, 1000, 8000.0f);
            tracker.GetYVelocity(-1);
        }
    });
    // Both threads use locals of this test by reference, and destroying a std::thread that was not
    // joined terminates the program.
    input.join();
    frames.join();
    // Computed again because the last pass of the frame thread may have run before the last
    // movement arrived.
    tracker.ComputeCurrentVelocity(-1, 1000, 8000.0f);
    // y grows by 2 px every 5 ms, which is 400 px/s however the threads interleave.
    EXPECT_NEAR(tracker.GetYVelocity(-1), 400.0f, 0.5f);
}

} // namespace
