#pragma once
// A two-axis scroller for scrollable views: timed scrolls shaped by an interpolator, flings, overshoot past an edge
// and spring-back. Views call ComputeScrollOffset once per frame and read the positions; it has no lock.

#include <cstdint>
#include <memory>

#include "framework/tools/CSplineOverScroller.h"
#include "framework/tools/IMonotonicClock.h"
#include "framework/tools/interpolator/IInterpolator.h"

namespace libzarn {

class COverScroller {
public:
    enum eMode {
        SCROLL_MODE = 0,
        FLING_MODE = 1,
    };

    // The default duration of StartScroll in ms.
    static constexpr int DEFAULT_DURATION = 250;

    // A null interpolator means the shared "viscousFluid" one; the interpolator is not owned.
    COverScroller();
    explicit COverScroller(IInterpolator* pInterpolator);
    COverScroller(IInterpolator* pInterpolator, bool bFlywheel);
    virtual ~COverScroller() = default;

    virtual void SetInterpolator(IInterpolator* pInterpolator);
    virtual void SetFriction(float fFriction);
    virtual bool IsFinished() const;
    virtual void ForceFinished(bool bFinished);
    virtual int GetCurrX() const { return m_scrollerX.GetCurrentPos(); }
    virtual int GetCurrY() const { return m_scrollerY.GetCurrentPos(); }
    virtual float GetCurrVelocity() const;
    virtual int GetStartX() const { return m_scrollerX.GetStartPos(); }
    virtual int GetStartY() const { return m_scrollerY.GetStartPos(); }
    virtual int GetFinalX() const { return m_scrollerX.GetFinalPos(); }
    virtual int GetFinalY() const { return m_scrollerY.GetFinalPos(); }
    // Advances to the clock's current time; false once both axes are finished (true on the finishing step).
    virtual bool ComputeScrollOffset();
    virtual void StartScroll(int startX, int startY, int dx, int dy);
    virtual void StartScroll(int startX, int startY, int dx, int dy, int duration);
    virtual bool SpringBack(int startX, int startY, int minX, int maxX, int minY, int maxY);
    virtual void Fling(int startX, int startY, int velocityX, int velocityY, int minX, int maxX, int minY, int maxY);
    virtual void Fling(int startX, int startY, int velocityX, int velocityY, int minX, int maxX, int minY, int maxY,
                       int overX, int overY);
    virtual void NotifyHorizontalEdgeReached(int startX, int finalX, int overX);
    virtual void NotifyVerticalEdgeReached(int startY, int finalY, int overY);
    virtual bool IsOverScrolled() const;
    virtual void AbortAnimation();
    // The earlier of the two axes' start times: a clock value in ms, not a difference.
    virtual int64_t TimePassed() const;
    virtual bool IsScrollingInDirection(float xvel, float yvel) const;
    virtual void Construct(IInterpolator* pInterpolator, bool bFlywheel = true);

    // The clock both axes read; the steady clock unless replaced. A null clock restores it.
    void SetClock(const std::shared_ptr<IMonotonicClock>& spClock);

    const CSplineOverScroller& GetScrollerX() const { return m_scrollerX; }
    const CSplineOverScroller& GetScrollerY() const { return m_scrollerY; }
    IInterpolator* GetInterpolator() const { return m_pInterpolator; }
    int GetMode() const { return m_nMode; }

private:
    CSplineOverScroller m_scrollerX;
    CSplineOverScroller m_scrollerY;
    IInterpolator* m_pInterpolator = nullptr;
    bool m_bFlywheel = true;
    int m_nMode = SCROLL_MODE;
    std::shared_ptr<IMonotonicClock> m_spClock;
};

} // namespace libzarn
