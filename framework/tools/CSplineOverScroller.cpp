/*
 * Moves one axis of a scroller by deriving its position from the time elapsed since m_llStartTime.
 * A fling runs as SPLINE, may turn into a BALLISTIC overshoot when an edge cut it short, and ends
 * with a CUBIC spring-back; Update moves within a phase and ContinueWhenFinished chains to the
 * next. The phases share the start, final, velocity, deceleration and duration fields, so each one
 * rewrites what it needs before Update runs again. Timed scrolls bypass the phases: the caller
 * passes a fraction to UpdateScroll. The spline tables and the physical coefficient are shared by
 * all instances.
 */
#include "framework/tools/CSplineOverScroller.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

#include "framework/app/CDevice.h"
#include "framework/tools/CSteadyClock.h"

namespace libzarn {

const float CSplineOverScroller::DECELERATION_RATE = 2.358201742172241f;

std::vector<float> CSplineOverScroller::ms_vecSplinePosition;
std::vector<float> CSplineOverScroller::ms_vecSplineTime;
std::atomic<bool> CSplineOverScroller::ms_bStaticDataInitialed{false};
float CSplineOverScroller::ms_fPhysicalCoeff = 0.0f;

namespace {

constexpr int NB_SAMPLES = 100;

template <typename T> int Sign(T v)
{
    return (v > T(0)) - (v < T(0));
}

// Conversion toward zero that stays defined for values outside the int range (and NaN, which gives 0).
template <typename T> int Truncate(T v)
{
    if (!(v == v))
        return 0;
    // As a float the int maximum rounds up to 2147483648, so the test must be >=; with > that very
    // value would reach the cast, which is undefined for it.
    if (v >= static_cast<T>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<T>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Linear interpolation in a 101-entry table at u in [0, 1]; 1 with slope 0 at and beyond the last sample.
void LookUp(const std::vector<float>& table, float u, float& value, float& slope)
{
    int index = Truncate(static_cast<float>(NB_SAMPLES) * u);
    if (index < 0)
        index = 0;
    // The segment read below needs entry index + 1, so index 100 must leave here. For u = 0.255
    // the index is 25 and the value lies halfway between entries 25 and 26.
    if (index >= NB_SAMPLES) {
        value = 1.0f;
        slope = 0.0f;
        return;
    }
    float tInf = static_cast<float>(index) / NB_SAMPLES;
    float tSup = static_cast<float>(index + 1) / NB_SAMPLES;
    float dInf = table[index];
    float dSup = table[index + 1];
    slope = (dSup - dInf) / (tSup - tInf);
    value = dInf + (u - tInf) * slope;
}

// The cubic curve of the spline tables with inner control values a and b: 3t(1-t)((1-t)a + tb) + t^3.
float SplineCurve(float t, float a, float b)
{
    const float coef = 3.0f * t * (1.0f - t);
    return coef * ((1.0f - t) * a + t * b) + t * t * t;
}

// The parameter at which the curve reaches alpha, found by bisection from lo; lo moves on with the search.
float SolveSplineCurve(float alpha, float a, float b, float& lo)
{
    float hi = 1.0f;
    while (true) {
        const float t = lo + (hi - lo) / 2.0f;
        const float value = SplineCurve(t, a, b);
        if (std::fabs(static_cast<double>(value - alpha)) < 1E-5)
            return t;
        if (value > alpha)
            hi = t;
        else
            lo = t;
    }
}

} // namespace

CSplineOverScroller::CSplineOverScroller() : m_spClock(CSteadyClock::GetShared())
{
    InitializeStaticData();
}

void CSplineOverScroller::InitializeStaticData()
{
    static std::once_flag s_once;
    // Every constructor comes through here; call_once makes concurrent ones wait until the tables
    // are complete, after which they are only read.
    std::call_once(s_once, [] {
        std::vector<float> position(NB_SAMPLES + 1);
        std::vector<float> time(NB_SAMPLES + 1);
        // The bisections of consecutive samples start where the previous one ended.
        float xMin = 0.0f;
        float yMin = 0.0f;
        for (int i = 0; i < NB_SAMPLES; ++i) {
            // The position table maps time to distance and the time table maps distance back to
            // time. For alpha near 0.322 the first search gives x = 0.5, so position is about
            // 0.69: a fling covers most of its way early.
            const float alpha = static_cast<float>(i) / NB_SAMPLES;
            const float x = SolveSplineCurve(alpha, P1, P2, xMin);
            position[i] = SplineCurve(x, START_TENSION, 1.0f);
            const float y = SolveSplineCurve(alpha, START_TENSION, 1.0f, yMin);
            time[i] = SplineCurve(y, P1, P2);
        }
        // The last entries are set to exactly 1, so that interpolation in the final segment runs
        // up to the full distance and the full duration.
        position[NB_SAMPLES] = 1.0f;
        time[NB_SAMPLES] = 1.0f;
        ms_vecSplinePosition = std::move(position);
        ms_vecSplineTime = std::move(time);

        // Gravity in pixels: 9.80665 m/s^2 times 39.37 inches per metre times the density, with a fudge of 0.84.
        CDevice* pDevice = CDevice::GetInstance();
        unsigned int dpi = pDevice ? pDevice->GetMainScreenDPI() : CDevice::DEFAULT_SCREEN_DPI;
        ms_fPhysicalCoeff = static_cast<float>(dpi) * 386.0878f * 0.84f;
        ms_bStaticDataInitialed = true;
    });
}

// The result opposes the direction of the argument; zero counts as negative and gives +GRAVITY, so
// callers can divide by it.
float CSplineOverScroller::GetDeceleration(int velocity)
{
    return velocity > 0 ? -GRAVITY : GRAVITY;
}

// A velocity of 0 would give the logarithm of 0, minus infinity; Fling skips the spline formulas
// for it, and StartAfterEdge handles it before asking for a distance.
float CSplineOverScroller::GetSplineDeceleration(int velocity) const
{
    return std::log(std::fabs(static_cast<float>(velocity)) * INFLEXION / (m_fFriction * ms_fPhysicalCoeff));
}

// At 160 dpi with the default friction, m_fFriction * ms_fPhysicalCoeff is about 778.4. A velocity
// of 1000 gives l = ln(350 / 778.4) = -0.799 and exp(-0.799 / 1.358) = 0.555, so 555 ms; the
// distance formula below yields about 194 pixels.
int CSplineOverScroller::GetSplineFlingDuration(int velocity) const
{
    const double l = GetSplineDeceleration(velocity);
    const double decelMinusOne = static_cast<double>(DECELERATION_RATE) - 1.0;
    return Truncate(1000.0 * std::exp(l / decelMinusOne));
}

double CSplineOverScroller::GetSplineFlingDistance(int velocity) const
{
    const double l = GetSplineDeceleration(velocity);
    const double decelMinusOne = static_cast<double>(DECELERATION_RATE) - 1.0;
    return static_cast<double>(m_fFriction * ms_fPhysicalCoeff) *
           std::exp(static_cast<double>(DECELERATION_RATE) / decelMinusOne * l);
}

// m_llStartTime is not converted to the new clock, so a clock set during a motion would be
// compared with a start time read from the old one.
void CSplineOverScroller::SetClock(std::shared_ptr<IMonotonicClock> spClock)
{
    m_spClock = spClock ? std::move(spClock) : CSteadyClock::GetShared();
}

int64_t CSplineOverScroller::Now() const
{
    return m_spClock->GetNowNanoseconds() / 1000000;
}

// q is not clamped: from 0 to 100, a q of 1.25 lands on 125, which lets an interpolator run past
// the end.
void CSplineOverScroller::UpdateScroll(float q)
{
    m_nCurrent = m_nStart + Truncate(static_cast<float>(m_nFinal - m_nStart) * q + 0.5f);
}

// m_nState and m_nSplineDuration keep their values from an earlier motion, so a scroll started
// here has to be driven by UpdateScroll rather than Update.
void CSplineOverScroller::StartScroll(int start, int distance, int duration)
{
    m_bFinished = false;
    m_nCurrent = m_nStart = start;
    m_nFinal = start + distance;
    m_llStartTime = Now();
    m_nDuration = duration;
    m_fDeceleration = 0.0f;
    m_nVelocity = 0;
}

void CSplineOverScroller::Finish()
{
    m_nCurrent = m_nFinal;
    m_bFinished = true;
}

void CSplineOverScroller::SetFinalPosition(int position)
{
    m_nFinal = position;
    m_bFinished = false;
}

void CSplineOverScroller::ExtendDuration(int extend)
{
    // The duration counts from the original start, so the elapsed part is added: 120 ms into a
    // motion, extending by 300 sets 420 and leaves 300 to run.
    m_nDuration = Truncate(static_cast<double>(Now() - m_llStartTime)) + extend;
    m_bFinished = false;
}

bool CSplineOverScroller::Springback(int start, int min, int max)
{
    // Finished is the default outcome; StartSpringback clears the flag, which is how the return
    // value knows whether one began.
    m_bFinished = true;
    m_nStart = m_nCurrent = m_nFinal = start;
    m_nVelocity = 0;
    m_llStartTime = Now();
    m_nDuration = 0;
    if (start < min)
        StartSpringback(start, min, 0);
    else if (start > max)
        StartSpringback(start, max, 0);
    return !m_bFinished;
}

// Does not touch m_llStartTime, so each caller must have set it to the moment the spring-back
// begins. m_nOver holds the size of the way back and the sign of m_nVelocity its direction. A
// delta of 100 takes sqrt(200 / 2000) = 0.316 s, so 316 ms.
void CSplineOverScroller::StartSpringback(int start, int end, int /*velocity*/)
{
    m_bFinished = false;
    m_nState = CUBIC;
    m_nCurrent = m_nStart = start;
    m_nFinal = end;
    const int delta = start - end;
    m_fDeceleration = GetDeceleration(delta);
    m_nVelocity = -delta;
    m_nOver = std::abs(delta);
    m_nDuration = Truncate(1000.0f * std::sqrt(-2.0f * static_cast<float>(delta) / m_fDeceleration));
}

void CSplineOverScroller::Fling(int start, int velocity, int min, int max, int over)
{
    m_nOver = over;
    m_bFinished = false;
    // Seeds the velocity for a fling that starts right at an edge and heads outwards: its duration
    // shrinks to about 0, so no Update may compute a velocity before ContinueWhenFinished reads
    // this one.
    m_fCurrVelocity = static_cast<float>(velocity);
    m_nVelocity = velocity;
    m_nDuration = m_nSplineDuration = 0;
    // Must precede StartAfterEdge, since FitOnBounceCurve shifts this start time backwards.
    m_llStartTime = Now();
    m_nCurrent = m_nStart = start;

    if (start > max || start < min) {
        StartAfterEdge(start, min, max, velocity);
        return;
    }

    m_nState = SPLINE;
    int total = 0;
    if (velocity != 0) {
        m_nDuration = m_nSplineDuration = GetSplineFlingDuration(velocity);
        total = Truncate(Sign(velocity) * GetSplineFlingDistance(velocity));
    }
    m_nSplineDistance = total;
    m_nFinal = start + total;

    // A fling that would end beyond an edge stops at the edge, sooner by the spline's time table.
    if (m_nFinal < min) {
        AdjustDuration(m_nStart, m_nFinal, min);
        m_nFinal = min;
    }
    if (m_nFinal > max) {
        AdjustDuration(m_nStart, m_nFinal, max);
        m_nFinal = max;
    }
}

// Shortens m_nDuration but leaves m_nSplineDuration, and ContinueWhenFinished recognises a
// cut-short fling by that difference. If only half the distance remains, u = 0.5 and the time
// table gives about 0.2, so 1000 ms become roughly 202.
void CSplineOverScroller::AdjustDuration(int start, int oldFinal, int newFinal)
{
    const int oldDistance = oldFinal - start;
    const int newDistance = newFinal - start;
    if (oldDistance == 0)
        return;
    const float u = std::fabs(static_cast<float>(newDistance) / static_cast<float>(oldDistance));
    if (Truncate(static_cast<float>(NB_SAMPLES) * u) < NB_SAMPLES) {
        float value = 0.0f;
        float slope = 0.0f;
        LookUp(ms_vecSplineTime, u, value, slope);
        m_nDuration = Truncate(static_cast<float>(m_nDuration) * value);
    }
}

void CSplineOverScroller::StartAfterEdge(int start, int min, int max, int velocity)
{
    if (start > min && start < max) {
        m_bFinished = true;
        return;
    }
    const bool positive = start > max;
    const int edge = positive ? max : min;
    const int overDistance = start - edge;
    // The product is formed in 64 bits because two ints such as 50000 and 50000 already overflow
    // 32. A start exactly on the edge gives 0 and bounces too.
    if (static_cast<int64_t>(overDistance) * velocity >= 0) {
        // Moving outwards or standing: overshoot further, then come back.
        StartBounceAfterEdge(start, edge, velocity);
    } else if (GetSplineFlingDistance(velocity) > std::abs(static_cast<double>(overDistance))) {
        // Moving back fast enough to pass the edge: a fling back into range.
        Fling(start, velocity, positive ? min : start, positive ? start : max, m_nOver);
    } else {
        StartSpringback(start, edge, velocity);
    }
}

void CSplineOverScroller::StartBounceAfterEdge(int start, int end, int velocity)
{
    m_fDeceleration = GetDeceleration(velocity == 0 ? start - end : velocity);
    FitOnBounceCurve(start, end, velocity);
    OnEdgeReached();
}

// Example: start 120, edge 100, velocity 1000, deceleration -2000. The apex is 0.5 s and 250
// pixels away, so from the edge it is sqrt(2 * 270 / 2000) = 0.5196 s. The start time moves back
// 19 ms and the velocity at the edge becomes 1039.
void CSplineOverScroller::FitOnBounceCurve(int start, int end, int velocity)
{
    // Places the clock on the ballistic curve through the edge that has its apex where the content would stop.
    const float fVelocity = static_cast<float>(velocity);
    const float durationToApex = -fVelocity / m_fDeceleration;
    const float distanceToApex = fVelocity * fVelocity * 0.5f / std::fabs(m_fDeceleration);
    const float distanceToEdge = std::fabs(static_cast<float>(end - start));
    const float totalDuration = static_cast<float>(
        std::sqrt(static_cast<double>(2.0f * (distanceToApex + distanceToEdge) / std::fabs(m_fDeceleration))));
    m_llStartTime -= Truncate(1000.0f * (totalDuration - durationToApex));
    m_nCurrent = m_nStart = end;
    m_nVelocity = Truncate(-m_fDeceleration * totalDuration);
}

// Needs m_nStart on the edge and m_nVelocity and m_fDeceleration set. With velocity 1039,
// deceleration -2000 and m_nOver 50, the free distance of about 270 is too long; the deceleration
// becomes about -10795 and the phase lasts 96 ms.
void CSplineOverScroller::OnEdgeReached()
{
    const float fVelocity = static_cast<float>(m_nVelocity);
    const float velocitySquared = fVelocity * fVelocity;
    float distance = velocitySquared / (2.0f * std::fabs(m_fDeceleration));
    const float sign = static_cast<float>(Sign(m_nVelocity));
    if (distance > static_cast<float>(m_nOver)) {
        // The overshoot is limited to over pixels: decelerate harder. With no room at all the phase has no length.
        m_fDeceleration = m_nOver > 0 ? -sign * velocitySquared / (2.0f * static_cast<float>(m_nOver))
                                      : -sign * std::numeric_limits<float>::infinity();
        distance = static_cast<float>(m_nOver);
    }
    m_nOver = Truncate(distance);
    m_nState = BALLISTIC;
    m_nFinal = m_nStart + Truncate(m_nVelocity > 0 ? distance : -distance);
    m_nDuration = -Truncate(1000.0f * fVelocity / m_fDeceleration);
}

// Passing end as both bounds makes any start count as outside or on the edge. Outside the SPLINE
// state the call is ignored, so an overshoot or spring-back in progress is not restarted.
void CSplineOverScroller::NotifyEdgeReached(int start, int end, int over)
{
    if (m_nState == SPLINE) {
        m_nOver = over;
        m_llStartTime = Now();
        StartAfterEdge(start, end, end, Truncate(m_fCurrVelocity));
    }
}

bool CSplineOverScroller::ContinueWhenFinished()
{
    switch (m_nState) {
    case SPLINE:
        if (m_nDuration < m_nSplineDuration) {
            // The fling was cut short at an edge: overshoot with the velocity it had there.
            m_nCurrent = m_nStart = m_nFinal;
            m_nVelocity = Truncate(m_fCurrVelocity);
            m_fDeceleration = GetDeceleration(m_nVelocity);
            // The next phase begins when this one was due to end, not at the current time, so a
            // late frame does not stretch the animation.
            m_llStartTime += m_nDuration;
            OnEdgeReached();
        } else {
            return false;
        }
        break;
    case CUBIC:
        return false;
    case BALLISTIC:
        m_llStartTime += m_nDuration;
        // After an overshoot m_nStart is the edge and m_nFinal the farthest point, hence the
        // swapped order.
        StartSpringback(m_nFinal, m_nStart, 0);
        break;
    default:
        return false;
    }
    Update();
    return true;
}

// Once the phase is over the position remains that of the last successful call; reaching the end
// exactly is left to Finish or the next phase.
bool CSplineOverScroller::Update()
{
    const int64_t elapsed = Now() - m_llStartTime;
    // Two reads within the same millisecond leave nothing to move; a phase of zero length is
    // reported as over at once.
    if (elapsed == 0)
        return m_nDuration > 0;
    if (elapsed > m_nDuration)
        return false;

    double distance = 0.0;
    switch (m_nState) {
    case SPLINE: {
        if (m_nSplineDuration <= 0)
            return false;
        // Divides by the uncut spline duration, so a fling that stops at an edge keeps its
        // original speed curve up to there.
        const float t = static_cast<float>(elapsed) / static_cast<float>(m_nSplineDuration);
        float value = 0.0f;
        float slope = 0.0f;
        LookUp(ms_vecSplinePosition, t, value, slope);
        distance = value * static_cast<float>(m_nSplineDistance);
        // The slope is per whole spline, so it is scaled to pixels per second: slope 2 over 200
        // pixels and 500 ms gives 800.
        m_fCurrVelocity =
            slope * static_cast<float>(m_nSplineDistance) / static_cast<float>(m_nSplineDuration) * 1000.0f;
        break;
    }
    case CUBIC: {
        if (m_nDuration <= 0)
            return false;
        const float t = static_cast<float>(elapsed) / static_cast<float>(m_nDuration);
        const float t2 = t * t;
        // s is the signed way back to the edge. From 130 to 100 it is -30, and at t = 0.5 the
        // cubic factor is 0.5, a distance of -15.
        const float s = static_cast<float>(m_nOver) * static_cast<float>(Sign(m_nVelocity));
        distance = s * (3.0f * t2 - 2.0f * t * t2);
        m_fCurrVelocity = s * 6.0f * (t2 - t);
        break;
    }
    case BALLISTIC: {
        const float t = static_cast<float>(elapsed) / 1000.0f;
        const float fVelocity = static_cast<float>(m_nVelocity);
        m_fCurrVelocity = fVelocity + m_fDeceleration * t;
        distance = fVelocity * t + m_fDeceleration * t * t / 2.0f;
        break;
    }
    default:
        break;
    }
    m_nCurrent = m_nStart + Truncate(distance + 0.5);
    return true;
}

} // namespace libzarn
