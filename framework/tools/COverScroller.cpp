#include "framework/tools/COverScroller.h"

#include <cmath>

#include "framework/tools/CSteadyClock.h"
#include "framework/tools/interpolator/CInterpolatorFactory.h"

namespace libzarn {

namespace {

template <typename T> int Sign(T v)
{
    return (v > T(0)) - (v < T(0));
}

} // namespace

COverScroller::COverScroller() : m_spClock(CSteadyClock::GetShared())
{
    Construct(nullptr, true);
}

COverScroller::COverScroller(IInterpolator* pInterpolator) : m_spClock(CSteadyClock::GetShared())
{
    Construct(pInterpolator, true);
}

COverScroller::COverScroller(IInterpolator* pInterpolator, bool bFlywheel) : m_spClock(CSteadyClock::GetShared())
{
    Construct(pInterpolator, bFlywheel);
}

void COverScroller::Construct(IInterpolator* pInterpolator, bool bFlywheel)
{
    SetInterpolator(pInterpolator);
    m_bFlywheel = bFlywheel;
}

void COverScroller::SetInterpolator(IInterpolator* pInterpolator)
{
    m_pInterpolator = pInterpolator ? pInterpolator
                                    : CInterpolatorFactory::GetInterpolator(CInterpolatorFactory::VISCOUS_FLUID_INTERPOLATOR);
}

void COverScroller::SetClock(const std::shared_ptr<IMonotonicClock>& spClock)
{
    m_spClock = spClock ? spClock : CSteadyClock::GetShared();
    m_scrollerX.SetClock(m_spClock);
    m_scrollerY.SetClock(m_spClock);
}

void COverScroller::SetFriction(float fFriction)
{
    m_scrollerX.SetFriction(fFriction);
    m_scrollerY.SetFriction(fFriction);
}

bool COverScroller::IsFinished() const
{
    return m_scrollerX.IsFinished() && m_scrollerY.IsFinished();
}

void COverScroller::ForceFinished(bool bFinished)
{
    m_scrollerX.SetFinished(bFinished);
    m_scrollerY.SetFinished(bFinished);
}

float COverScroller::GetCurrVelocity() const
{
    return std::hypot(m_scrollerX.GetCurrentVelocity(), m_scrollerY.GetCurrentVelocity());
}

bool COverScroller::ComputeScrollOffset()
{
    if (IsFinished())
        return false;

    switch (m_nMode) {
    case SCROLL_MODE: {
        // Both axes follow the horizontal axis's clock and duration.
        const int64_t elapsed = m_spClock->GetNowNanoseconds() / 1000000 - m_scrollerX.GetStartTime();
        const int duration = m_scrollerX.GetAnimationDuration();
        if (elapsed < duration) {
            const float q = m_pInterpolator ? m_pInterpolator->GetInterpolation(static_cast<float>(elapsed) /
                                                                                 static_cast<float>(duration))
                                            : 0.0f;
            m_scrollerX.UpdateScroll(q);
            m_scrollerY.UpdateScroll(q);
        } else {
            AbortAnimation();
        }
        break;
    }
    case FLING_MODE:
        if (!m_scrollerX.IsFinished() && !m_scrollerX.Update() && !m_scrollerX.ContinueWhenFinished())
            m_scrollerX.Finish();
        if (!m_scrollerY.IsFinished() && !m_scrollerY.Update() && !m_scrollerY.ContinueWhenFinished())
            m_scrollerY.Finish();
        break;
    default:
        break;
    }
    return true;
}

void COverScroller::StartScroll(int startX, int startY, int dx, int dy)
{
    StartScroll(startX, startY, dx, dy, DEFAULT_DURATION);
}

void COverScroller::StartScroll(int startX, int startY, int dx, int dy, int duration)
{
    m_nMode = SCROLL_MODE;
    m_scrollerX.StartScroll(startX, dx, duration);
    m_scrollerY.StartScroll(startY, dy, duration);
}

bool COverScroller::SpringBack(int startX, int startY, int minX, int maxX, int minY, int maxY)
{
    m_nMode = FLING_MODE;
    // Both axes are always asked.
    const bool bSpringbackX = m_scrollerX.Springback(startX, minX, maxX);
    const bool bSpringbackY = m_scrollerY.Springback(startY, minY, maxY);
    return bSpringbackX || bSpringbackY;
}

void COverScroller::Fling(int startX, int startY, int velocityX, int velocityY, int minX, int maxX, int minY, int maxY)
{
    Fling(startX, startY, velocityX, velocityY, minX, maxX, minY, maxY, 0, 0);
}

void COverScroller::Fling(int startX, int startY, int velocityX, int velocityY, int minX, int maxX, int minY, int maxY,
                          int overX, int overY)
{
    // A fling in the direction of a running one adds to its speed.
    if (m_bFlywheel && !IsFinished()) {
        const float oldVelocityX = m_scrollerX.GetCurrentVelocity();
        const float oldVelocityY = m_scrollerY.GetCurrentVelocity();
        if (Sign(velocityX) == Sign(oldVelocityX) && Sign(velocityY) == Sign(oldVelocityY)) {
            velocityX = static_cast<int>(static_cast<float>(velocityX) + oldVelocityX);
            velocityY = static_cast<int>(static_cast<float>(velocityY) + oldVelocityY);
        }
    }
    m_nMode = FLING_MODE;
    m_scrollerX.Fling(startX, velocityX, minX, maxX, overX);
    m_scrollerY.Fling(startY, velocityY, minY, maxY, overY);
}

void COverScroller::NotifyHorizontalEdgeReached(int startX, int finalX, int overX)
{
    m_scrollerX.NotifyEdgeReached(startX, finalX, overX);
}

void COverScroller::NotifyVerticalEdgeReached(int startY, int finalY, int overY)
{
    m_scrollerY.NotifyEdgeReached(startY, finalY, overY);
}

bool COverScroller::IsOverScrolled() const
{
    return (!m_scrollerX.IsFinished() && m_scrollerX.GetState() != CSplineOverScroller::SPLINE) ||
           (!m_scrollerY.IsFinished() && m_scrollerY.GetState() != CSplineOverScroller::SPLINE);
}

void COverScroller::AbortAnimation()
{
    m_scrollerX.Finish();
    m_scrollerY.Finish();
}

int64_t COverScroller::TimePassed() const
{
    return std::min(m_scrollerX.GetStartTime(), m_scrollerY.GetStartTime());
}

bool COverScroller::IsScrollingInDirection(float xvel, float yvel) const
{
    const int dx = m_scrollerX.GetFinalPos() - m_scrollerX.GetStartPos();
    const int dy = m_scrollerY.GetFinalPos() - m_scrollerY.GetStartPos();
    return !IsFinished() && Sign(xvel) == Sign(dx) && Sign(yvel) == Sign(dy);
}

} // namespace libzarn
