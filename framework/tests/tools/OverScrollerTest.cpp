// Scrolling physics on a test clock: spline tables, timed scrolls, flings that settle inside the range, flings cut
// short at an edge that overshoot and spring back, spring-backs from outside the range, and the interpolators.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/tests/support/CManualClock.h"
#include "framework/tools/COverScroller.h"
#include "framework/tools/CSplineOverScroller.h"
#include "framework/tools/interpolator/CInterpolatorFactory.h"
#include "framework/tools/interpolator/CLinearInterpolator.h"
#include "framework/tools/interpolator/CViscousFluidInterpolator.h"

using libzarn::COverScroller;
using libzarn::CSplineOverScroller;
using libzarn::CInterpolatorFactory;

namespace {

// Tests scrolling by setting a manual clock forward by hand and reading the scroller's state after
// each step, so the results do not depend on real time. A scroll, fling or spring-back sets the
// state up, and ComputeScrollOffset then moves both axes to the clock's current time. That call
// also returns true for the frame that ends the animation and false only afterwards, which is why
// the loops can use it as their condition. The closed-form fling gives expected values
// independently of the spline tables. The interpolator tests at the end need neither the fixture
// nor its clock.
class OverScrollerTest : public ::testing::Test {
protected:
    // The clock has to be in place before an animation starts, since start time and later frames
    // must be read from the same clock.
    void SetUp() override { m_scroller.SetClock(m_spClock); }

    // Runs frames of 16 ms until the scroller finishes; returns the number of frames (bounded).
    int RunToEnd(int maxFrames = 2000)
    {
        // The offset is computed before the clock moves, so the first frame is the one at time
        // zero and the ending frame is counted too. The default bound of 2000 frames covers 32
        // seconds of test time. Callers here check where the content came to rest, not the count.
        int frames = 0;
        while (m_scroller.ComputeScrollOffset() && frames < maxFrames) {
            ++frames;
            m_spClock->AdvanceMs(16);
        }
        return frames;
    }

    // The fling of one axis as a closed form, in double precision, at the default screen density of 96.
    static void ExpectedFling(int velocity, int& duration, int& distance)
    {
        // For velocity 1000, coeff is about 467 and l = ln(350 / 467) is about -0.288, which gives
        // a duration of 808 ms and a distance of about 283 pixels. The logarithm takes the
        // absolute velocity, so the sign is put back on the distance alone. A velocity of 0 has no
        // logarithm and must not be passed.
        const double coeff = 96.0 * 386.0878 * 0.84 * 0.015;
        const double rate = std::log(0.78) / std::log(0.9);
        const double l = std::log(std::fabs(velocity) * 0.35 / coeff);
        duration = static_cast<int>(1000.0 * std::exp(l / (rate - 1.0)));
        distance = static_cast<int>((velocity > 0 ? 1 : -1) * coeff * std::exp(rate / (rate - 1.0) * l));
    }

    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
    COverScroller m_scroller{CInterpolatorFactory::GetInterpolator(CInterpolatorFactory::LINEAR_INTERPOLATOR)};
};

TEST_F(OverScrollerTest, StaticData)
{
    const auto& positions = CSplineOverScroller::GetSplinePositions();
    const auto& times = CSplineOverScroller::GetSplineTimes();
    // 101 entries bound 100 equal intervals. The sizes are asserted, not just expected, because
    // the fixed indexes up to 100 below would otherwise read past the end.
    ASSERT_EQ(positions.size(), 101u);
    ASSERT_EQ(times.size(), 101u);
    EXPECT_NEAR(positions[0], 0.0f, 1e-4f);
    EXPECT_NEAR(times[0], 0.0f, 1e-4f);
    EXPECT_EQ(positions[100], 1.0f);
    EXPECT_EQ(times[100], 1.0f);
    // Both tables must rise strictly: two equal neighbours would make a flat piece that cannot be
    // looked up backwards.
    for (size_t i = 1; i < positions.size(); ++i) {
        EXPECT_GT(positions[i], positions[i - 1]) << i;
        EXPECT_GT(times[i], times[i - 1]) << i;
    }
    // The position spline runs ahead of time: a fling covers most of its way early.
    EXPECT_GT(positions[50], 0.5f);
    EXPECT_LT(times[50], 0.5f);

    EXPECT_EQ(CSplineOverScroller::P1, 0.17499999701976776f);
    // The comparison is exact on purpose. This value is the float one step above 0.35f, so
    // replacing the constant by a plain 0.35f would fail here.
    EXPECT_EQ(CSplineOverScroller::P2, 0.3500000238418579f);
    EXPECT_EQ(CSplineOverScroller::DECELERATION_RATE, static_cast<float>(std::log(0.78) / std::log(0.9)));
    EXPECT_EQ(CSplineOverScroller::GetPhysicalCoeff(), 96.0f * 386.0878f * 0.84f);
}

TEST_F(OverScrollerTest, TimedScroll)
{
    EXPECT_FALSE(m_scroller.ComputeScrollOffset()); // nothing running
    m_scroller.StartScroll(10, 20, 100, -40);
    // No duration was passed to StartScroll, so this is the default one. The two steps of 125 ms
    // below are its halves.
    EXPECT_EQ(m_scroller.GetScrollerX().GetAnimationDuration(), 250);
    EXPECT_EQ(m_scroller.GetFinalX(), 110);
    EXPECT_EQ(m_scroller.GetFinalY(), -20);
    EXPECT_EQ(m_scroller.TimePassed(), m_spClock->NowMs()); // a clock value, not a difference

    m_spClock->AdvanceMs(125);
    EXPECT_TRUE(m_scroller.ComputeScrollOffset());
    EXPECT_EQ(m_scroller.GetCurrX(), 60);
    // The offset is truncated before the start is added: -19.5 becomes -19, and 20 - 19 = 1.
    // Truncating the sum 0.5 instead would give 0.
    EXPECT_EQ(m_scroller.GetCurrY(), 1); // 20 + (-40 * 0.5 + 0.5), truncated toward zero
    // Only the signs matter: x grows and y falls, so (5, -1) matches and turning the sign of x
    // breaks the match.
    EXPECT_TRUE(m_scroller.IsScrollingInDirection(5.0f, -1.0f));
    EXPECT_FALSE(m_scroller.IsScrollingInDirection(-5.0f, -1.0f));

    m_spClock->AdvanceMs(125);
    EXPECT_TRUE(m_scroller.ComputeScrollOffset()); // the frame that ends it
    EXPECT_EQ(m_scroller.GetCurrX(), 110);
    EXPECT_EQ(m_scroller.GetCurrY(), -20);
    EXPECT_TRUE(m_scroller.IsFinished());
    EXPECT_FALSE(m_scroller.ComputeScrollOffset());
    EXPECT_FALSE(m_scroller.IsScrollingInDirection(5.0f, -1.0f));
}

TEST_F(OverScrollerTest, DefaultInterpolatorIsViscousFluid)
{
    COverScroller scroller;
    EXPECT_EQ(scroller.GetInterpolator(), CInterpolatorFactory::GetInterpolator("viscousFluid"));
    // A null interpolator selects the default again instead of leaving the scroller without one.
    // Comparing pointers works because the factory hands out the same object for the same name.
    scroller.SetInterpolator(nullptr);
    EXPECT_EQ(scroller.GetInterpolator(), CInterpolatorFactory::GetInterpolator("viscousFluid"));
    scroller.SetClock(m_spClock);
    scroller.StartScroll(0, 0, 1000, 0, 100);
    m_spClock->AdvanceMs(50);
    scroller.ComputeScrollOffset();
    // Viscous fluid is well ahead of linear at half time.
    EXPECT_GT(scroller.GetCurrX(), 700);
    EXPECT_LT(scroller.GetCurrX(), 1000);
}

TEST_F(OverScrollerTest, FlingWithoutVelocitySettlesAtOnce)
{
    m_scroller.Fling(50, 60, 0, 0, 0, 100, 0, 100);
    const CSplineOverScroller& x = m_scroller.GetScrollerX();
    EXPECT_EQ(x.GetAnimationDuration(), 0);
    EXPECT_EQ(x.GetFinalPos(), 50);
    EXPECT_EQ(x.GetState(), CSplineOverScroller::SPLINE);
    // Even with a duration of 0 the fling counts as running until ComputeScrollOffset has
    // processed it. A caller therefore still gets one frame that returns true, and with it the
    // final position.
    EXPECT_FALSE(m_scroller.IsFinished());
    m_spClock->AdvanceMs(16);
    EXPECT_TRUE(m_scroller.ComputeScrollOffset());
    EXPECT_TRUE(m_scroller.IsFinished());
    EXPECT_EQ(m_scroller.GetCurrX(), 50);
    EXPECT_EQ(m_scroller.GetCurrY(), 60);
    EXPECT_FALSE(m_scroller.ComputeScrollOffset());
}

TEST_F(OverScrollerTest, FlingInsideTheRangeRunsTheSpline)
{
    // The range is far wider than the longest of these flings, about 10467 pixels for 8000, so no
    // edge interferes.
    for (int velocity : {1000, -2500, 8000}) {
        int duration = 0;
        int distance = 0;
        ExpectedFling(velocity, duration, distance);
        m_scroller.Fling(0, 0, 0, velocity, 0, 0, -100000, 100000);
        const CSplineOverScroller& y = m_scroller.GetScrollerY();
        // One unit of tolerance is needed because both sides are cut to integers, and a tiny
        // difference in precision can land on either side of a whole number.
        EXPECT_NEAR(y.GetAnimationDuration(), duration, 1) << velocity;
        EXPECT_NEAR(y.GetFinalPos(), distance, 1) << velocity;
        EXPECT_EQ(y.GetSplineDuration(), y.GetAnimationDuration());
        // The reported velocity is a magnitude: the fling at -2500 reports 2500.
        EXPECT_NEAR(m_scroller.GetCurrVelocity(), std::abs(velocity), 0.5f);

        // The content moves one way only and slows down until it stops at the final position.
        std::vector<int> positions;
        while (m_scroller.ComputeScrollOffset()) {
            positions.push_back(m_scroller.GetCurrY());
            m_spClock->AdvanceMs(16);
            ASSERT_LT(positions.size(), 1000u);
        }
        ASSERT_GT(positions.size(), 3u);
        EXPECT_EQ(positions.front(), 0); // no time has passed at the first frame
        for (size_t i = 2; i < positions.size(); ++i) {
            const int step = positions[i] - positions[i - 1];
            const int previousStep = positions[i - 1] - positions[i - 2];
            EXPECT_GE(step * velocity, 0) << velocity << " frame " << i;
            // Positions are whole pixels, so a slowing motion can still show a step one pixel
            // longer than the last. Real positions 0, 2.4 and 4.8 rounded to 0, 2 and 5 give steps
            // of 2 and 3.
            EXPECT_LE(std::abs(step), std::abs(previousStep) + 1) << velocity << " frame " << i;
        }
        EXPECT_EQ(m_scroller.GetCurrY(), y.GetFinalPos());
        EXPECT_FALSE(m_scroller.IsOverScrolled());
    }
}

TEST_F(OverScrollerTest, FlingCutShortAtAnEdgeOvershootsAndSpringsBack)
{
    const int max = 200;
    const int over = 40;
    int fullDuration = 0;
    int fullDistance = 0;
    ExpectedFling(3000, fullDuration, fullDistance);
    // The uncut fling would travel about 1906 pixels, so it surely meets the edge at 200. Without
    // this check a change of the physics could leave the test passing through no edge at all.
    ASSERT_GT(fullDistance, max);
    m_scroller.Fling(0, 0, 3000, 0, 0, max, 0, 0, over, 0);
    // This is a reference to the live axis, so the loop below sees its state change from frame to
    // frame.
    const CSplineOverScroller& x = m_scroller.GetScrollerX();
    EXPECT_EQ(x.GetFinalPos(), max);
    EXPECT_LT(x.GetAnimationDuration(), x.GetSplineDuration()); // shortened by the time table

    bool sawBallistic = false;
    bool sawCubic = false;
    int highest = 0;
    for (int frame = 0; m_scroller.ComputeScrollOffset(); ++frame) {
        highest = std::max(highest, m_scroller.GetCurrX());
        sawBallistic |= x.GetState() == CSplineOverScroller::BALLISTIC;
        sawCubic |= x.GetState() == CSplineOverScroller::CUBIC;
        // On the ending frame the content is already back on the edge, so it is left out of the
        // overscroll check.
        if (x.GetState() != CSplineOverScroller::SPLINE && !m_scroller.IsFinished()) {
            EXPECT_TRUE(m_scroller.IsOverScrolled());
        }
        // At 3000 pixels per second a 16 ms frame can cover 48 pixels, more than the whole
        // overshoot of 40. Frames of 4 ms, at most 12 pixels each, let the loop see the bounce.
        m_spClock->AdvanceMs(4);
        ASSERT_LT(frame, 5000);
    }
    EXPECT_TRUE(sawBallistic);
    EXPECT_TRUE(sawCubic);
    EXPECT_GT(highest, max);
    EXPECT_LE(highest, max + over);
    EXPECT_EQ(m_scroller.GetCurrX(), max);
}

TEST_F(OverScrollerTest, NoRoomToOvershootStopsAtTheEdge)
{
    // No overshoot is passed, so the lowest position seen must be the edge itself, although the
    // free fling would go to about -1906.
    m_scroller.Fling(0, 0, -3000, 0, -150, 0, 0, 0);
    int lowest = 0;
    for (int frame = 0; m_scroller.ComputeScrollOffset(); ++frame) {
        lowest = std::min(lowest, m_scroller.GetCurrX());
        m_spClock->AdvanceMs(4);
        ASSERT_LT(frame, 5000);
    }
    EXPECT_EQ(lowest, -150);
    EXPECT_EQ(m_scroller.GetCurrX(), -150);
}

TEST_F(OverScrollerTest, SpringBack)
{
    // Inside the range nothing starts.
    EXPECT_FALSE(m_scroller.SpringBack(50, 50, 0, 100, 0, 100));
    EXPECT_TRUE(m_scroller.IsFinished());
    EXPECT_EQ(m_scroller.GetCurrX(), 50);

    // Pulled 50 pixels above the top: back to 0 in the cubic phase, 1000 sqrt(2 * 50 / 2000) ms.
    EXPECT_TRUE(m_scroller.SpringBack(0, -50, 0, 0, 0, 100));
    const CSplineOverScroller& y = m_scroller.GetScrollerY();
    EXPECT_EQ(y.GetState(), CSplineOverScroller::CUBIC);
    // This comes to 223 ms, about 14 frames of 16 ms, well under the loop's limit of 100.
    EXPECT_EQ(y.GetAnimationDuration(), static_cast<int>(1000.0f * std::sqrt(100.0f / 2000.0f)));
    EXPECT_TRUE(m_scroller.IsOverScrolled());
    int previous = -50;
    for (int frame = 0; m_scroller.ComputeScrollOffset(); ++frame) {
        // The return must neither turn around nor pass the edge. Equal positions are allowed,
        // because the first frame still stands at -50.
        EXPECT_GE(m_scroller.GetCurrY(), previous);
        EXPECT_LE(m_scroller.GetCurrY(), 0);
        previous = m_scroller.GetCurrY();
        m_spClock->AdvanceMs(16);
        ASSERT_LT(frame, 100);
    }
    EXPECT_EQ(m_scroller.GetCurrY(), 0);

    // Pulled below the bottom it comes back up.
    EXPECT_TRUE(m_scroller.SpringBack(0, 180, 0, 0, 0, 100));
    RunToEnd();
    EXPECT_EQ(m_scroller.GetCurrY(), 100);
}

TEST_F(OverScrollerTest, FlingStartedOutsideTheRange)
{
    // Moving further out (or standing): a bounce that comes back to the edge.
    m_scroller.Fling(0, 130, 0, 500, 0, 0, 0, 100, 0, 60);
    EXPECT_EQ(m_scroller.GetScrollerY().GetState(), CSplineOverScroller::BALLISTIC);
    RunToEnd();
    EXPECT_EQ(m_scroller.GetCurrY(), 100);

    // Moving back fast enough to pass the edge: a fling back into the range.
    m_scroller.Fling(0, -20, 0, 4000, 0, 0, 0, 1000, 0, 50);
    EXPECT_EQ(m_scroller.GetScrollerY().GetState(), CSplineOverScroller::SPLINE);
    RunToEnd();
    EXPECT_GT(m_scroller.GetCurrY(), 0);
    EXPECT_LE(m_scroller.GetCurrY(), 1000);

    // Moving back too slowly: a spring-back to the edge.
    m_scroller.Fling(0, -300, 0, 10, 0, 0, 0, 1000, 0, 50);
    EXPECT_EQ(m_scroller.GetScrollerY().GetState(), CSplineOverScroller::CUBIC);
    RunToEnd();
    EXPECT_EQ(m_scroller.GetCurrY(), 0);
}

TEST_F(OverScrollerTest, EdgeNoticeDuringAFling)
{
    m_scroller.Fling(0, 0, 2000, 0, -100000, 100000, 0, 0);
    m_spClock->AdvanceMs(50);
    m_scroller.ComputeScrollOffset();
    const int at = m_scroller.GetCurrX();
    // The current position is passed as both start and edge, so the bounce begins here and has to
    // end here. The range of the fling is so wide that only this notice can stop it.
    m_scroller.NotifyHorizontalEdgeReached(at, at, 30);
    EXPECT_EQ(m_scroller.GetScrollerX().GetState(), CSplineOverScroller::BALLISTIC);
    int highest = at;
    for (int frame = 0; m_scroller.ComputeScrollOffset(); ++frame) {
        highest = std::max(highest, m_scroller.GetCurrX());
        m_spClock->AdvanceMs(4);
        ASSERT_LT(frame, 5000);
    }
    EXPECT_LE(highest, at + 30);
    EXPECT_GT(highest, at);
    EXPECT_EQ(m_scroller.GetCurrX(), at);
    // Outside a fling the notice is ignored.
    m_scroller.NotifyVerticalEdgeReached(0, 0, 10);
    EXPECT_TRUE(m_scroller.IsFinished());
}

TEST_F(OverScrollerTest, FlywheelAddsToARunningFling)
{
    m_scroller.Fling(0, 0, 1000, 1000, 0, 100000, 0, 100000);
    m_spClock->AdvanceMs(16);
    m_scroller.ComputeScrollOffset();
    const float current = m_scroller.GetScrollerX().GetCurrentVelocity();
    ASSERT_GT(current, 0.0f);
    // The second fling has to start while the first still runs and go the same way, or there would
    // be no velocity to add. The sum is cut to an integer, hence the cast in the check.
    m_scroller.Fling(m_scroller.GetCurrX(), m_scroller.GetCurrY(), 1000, 1000, 0, 100000, 0, 100000);
    EXPECT_NEAR(m_scroller.GetScrollerX().GetCurrentVelocity(), static_cast<int>(1000 + current), 0.5f);

    // Without flywheel, or against the direction, the new velocity stands alone.
    COverScroller plain(nullptr, false);
    plain.SetClock(m_spClock);
    plain.Fling(0, 0, 1000, 0, 0, 100000, 0, 0);
    m_spClock->AdvanceMs(16);
    plain.ComputeScrollOffset();
    plain.Fling(plain.GetCurrX(), 0, 1000, 0, 0, 100000, 0, 0);
    EXPECT_EQ(plain.GetScrollerX().GetCurrentVelocity(), 1000.0f);
}

TEST_F(OverScrollerTest, AbortAndForceFinished)
{
    m_scroller.Fling(0, 0, 2000, 0, 0, 100000, 0, 0);
    m_scroller.AbortAnimation();
    EXPECT_TRUE(m_scroller.IsFinished());
    // Aborting jumps to the final position; it does not stop the content where it is.
    EXPECT_EQ(m_scroller.GetCurrX(), m_scroller.GetFinalX());
    // ForceFinished sets the finished flag in either direction, so false marks even an aborted
    // animation as running again.
    m_scroller.ForceFinished(false);
    EXPECT_FALSE(m_scroller.IsFinished());
    m_scroller.ForceFinished(true);
    EXPECT_FALSE(m_scroller.ComputeScrollOffset());
    m_scroller.SetFriction(0.03f);
    EXPECT_EQ(m_scroller.GetScrollerY().GetFriction(), 0.03f);
}

TEST(InterpolatorTest, FactoryAndCurves)
{
    auto* pLinear = CInterpolatorFactory::GetInterpolator("linear");
    ASSERT_NE(pLinear, nullptr);
    EXPECT_EQ(CInterpolatorFactory::GetInterpolator("linear"), pLinear);
    // Names are case-sensitive and an unknown one yields null, so callers have to check the result
    // before using it.
    EXPECT_EQ(CInterpolatorFactory::GetInterpolator("Linear"), nullptr);
    EXPECT_EQ(CInterpolatorFactory::GetInterpolator(""), nullptr);
    EXPECT_EQ(pLinear->GetInterpolation(0.3f), 0.3f);

    auto* pViscous = CInterpolatorFactory::GetInterpolator("viscousFluid");
    ASSERT_NE(pViscous, nullptr);
    EXPECT_NE(pViscous, pLinear);
    EXPECT_EQ(pViscous->GetInterpolation(0.0f), 0.0f);
    EXPECT_NEAR(pViscous->GetInterpolation(1.0f), 1.0f, 1e-6f);
    float previous = 0.0f;
    // A strict rise over 100 steps also covers the point where the curve changes its formula, so a
    // drop at that join would show up.
    for (int i = 1; i <= 100; ++i) {
        const float v = pViscous->GetInterpolation(i / 100.0f);
        EXPECT_GT(v, previous);
        previous = v;
    }
    // Below 1/8 of the way the curve is x - (1 - e^-x) of the scaled progress.
    const float x = 0.1f * 8.0f;
    EXPECT_NEAR(libzarn::CViscousFluidInterpolator::ViscousFluid(0.1f), x - (1.0f - std::exp(-x)), 1e-7f);
}

TEST(InterpolatorTest, InterpolatorsOutliveEveryFactoryInstance)
{
    // A scroller keeps the shared interpolator for its whole life, so an instance of the factory class going away
    // must not free it under the scroller.
    COverScroller scroller;
    scroller.StartScroll(0, 0, 100, 0, 100);
    auto* pViscous = CInterpolatorFactory::GetInterpolator(CInterpolatorFactory::VISCOUS_FLUID_INTERPOLATOR);
    { CInterpolatorFactory factory; }
    EXPECT_NEAR(pViscous->GetInterpolation(1.0f), 1.0f, 1e-6f);
    EXPECT_EQ(CInterpolatorFactory::GetInterpolator(CInterpolatorFactory::VISCOUS_FLUID_INTERPOLATOR), pViscous);
    // This scroller keeps its default clock. The check does not depend on how much time has
    // passed, because the frame that ends a scroll returns true as well.
    EXPECT_TRUE(scroller.ComputeScrollOffset());
}

} // namespace
