#pragma once
// One axis of a scroller: a timed scroll, a fling that decelerates along a precomputed spline, an overshoot past
// an edge and a spring-back into range. Positions are whole pixels, velocities pixels per second, times ms.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/tools/IMonotonicClock.h"

namespace libzarn {

class CSplineOverScroller {
public:
    enum eState {
        SPLINE = 0,    // a fling
        CUBIC = 1,     // a spring-back
        BALLISTIC = 2, // an overshoot past an edge
    };

    static constexpr float INFLEXION = 0.35f;
    static constexpr float START_TENSION = 0.5f;
    static constexpr float END_TENSION = 1.0f;
    static constexpr float P1 = START_TENSION * INFLEXION;
    static constexpr float P2 = 1.0f - END_TENSION * (1.0f - INFLEXION);
    static constexpr float GRAVITY_EARTH = 9.80665f;
    static constexpr float SCROLL_FRICTION = 0.015f;
    static constexpr float GRAVITY = 2000.0f;
    // ln 0.78 / ln 0.9 in single precision.
    static const float DECELERATION_RATE;

    CSplineOverScroller();
    virtual ~CSplineOverScroller() = default;

    virtual int GetState() const { return m_nState; }
    virtual int GetStartPos() const { return m_nStart; }
    virtual int GetFinalPos() const { return m_nFinal; }
    virtual int GetCurrentPos() const { return m_nCurrent; }
    virtual bool IsFinished() const { return m_bFinished; }
    virtual int64_t GetStartTime() const { return m_llStartTime; }
    virtual float GetCurrentVelocity() const { return m_fCurrVelocity; }
    virtual int GetAnimationDuration() const { return m_nDuration; }
    virtual void SetFinished(bool bFinished) { m_bFinished = bFinished; }
    virtual void SetFriction(float fFriction) { m_fFriction = fFriction; }
    // Moves to the fraction q of the way of a timed scroll.
    virtual void UpdateScroll(float q);
    virtual void StartScroll(int start, int distance, int duration);
    // Jumps to the final position.
    virtual void Finish();
    virtual void SetFinalPosition(int position);
    virtual void ExtendDuration(int extend);
    // Starts a spring-back when start lies outside [min, max]; answers whether one started.
    virtual bool Springback(int start, int min, int max);
    virtual void Fling(int start, int velocity, int min, int max, int over);
    virtual void NotifyEdgeReached(int start, int end, int over);
    // Chains the next phase when the current one ended (overshoot after a cut-short fling, spring-back after an
    // overshoot); false when the animation is over.
    virtual bool ContinueWhenFinished();
    // Moves to the clock's current time; false when the current phase is over.
    virtual bool Update();

    // The spline tables and the physical coefficient, filled once with the screen density seen at that moment.
    static void InitializeStaticData();
    static float GetDeceleration(int velocity);

    static const std::vector<float>& GetSplinePositions() { return ms_vecSplinePosition; }
    static const std::vector<float>& GetSplineTimes() { return ms_vecSplineTime; }
    static float GetPhysicalCoeff() { return ms_fPhysicalCoeff; }

    // The clock the axis reads; the steady clock unless replaced. A null clock restores it.
    void SetClock(std::shared_ptr<IMonotonicClock> spClock);

    float GetFriction() const { return m_fFriction; }
    int GetOver() const { return m_nOver; }
    int GetSplineDuration() const { return m_nSplineDuration; }
    int GetSplineDistance() const { return m_nSplineDistance; }

private:
    // The clock's time in whole milliseconds.
    int64_t Now() const;

    void StartSpringback(int start, int end, int velocity);
    void StartAfterEdge(int start, int min, int max, int velocity);
    void StartBounceAfterEdge(int start, int end, int velocity);
    void FitOnBounceCurve(int start, int end, int velocity);
    void OnEdgeReached();
    void AdjustDuration(int start, int oldFinal, int newFinal);
    float GetSplineDeceleration(int velocity) const;
    int GetSplineFlingDuration(int velocity) const;
    double GetSplineFlingDistance(int velocity) const;

    int m_nStart = 0;
    int m_nCurrent = 0;
    int m_nFinal = 0;
    int m_nVelocity = 0;
    float m_fCurrVelocity = 0.0f;
    float m_fDeceleration = 0.0f;
    int64_t m_llStartTime = 0;
    int m_nDuration = 0;
    int m_nSplineDuration = 0;
    int m_nSplineDistance = 0;
    bool m_bFinished = true;
    float m_fFriction = SCROLL_FRICTION;
    int m_nOver = 0;
    int m_nState = SPLINE;
    std::shared_ptr<IMonotonicClock> m_spClock;

    static std::vector<float> ms_vecSplinePosition;
    static std::vector<float> ms_vecSplineTime;
    static std::atomic<bool> ms_bStaticDataInitialed;
    static float ms_fPhysicalCoeff;
};

} // namespace libzarn
