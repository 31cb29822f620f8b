#pragma once
// Carries a scroll layout's drag on after a fast release (a fling), keeps the over-fling phase while the
// over-scroller finishes at an end, and decides whether a press during a fling stops it (the flywheel check).

#include <cstdint>
#include <memory>

#include "framework/displayobj/layouts/CScrollLayout.h"
#include "framework/tools/COverScroller.h"

namespace libzarn {

class IMonotonicClock;

class CScrollLayout::CFlinger {
public:
    // A press during a fling is looked at again after this long.
    static constexpr int64_t FLYWHEEL_DELAY_NS = 40'000'000;

    explicit CFlinger(CScrollLayout* owner);

    // v in pixels per second; positive moves the content up (the offset grows).
    void Start(int v);
    void StartSpringback();
    void StartOverfling(int v);
    void EndFling();
    void FlywheelTouch();
    void UpdateFrame();

    void SetClock(const std::shared_ptr<IMonotonicClock>& clock);
    const COverScroller& GetOverScroller() const { return m_overScroller; }
    bool IsFramePending() const { return m_bFramePending; }
    bool IsFlywheelPending() const { return m_bFlywheelPending; }

private:
    void EndFlingUnlocked();
    void FlingStep();
    void FlywheelCheck();
    int64_t Now() const;

    CScrollLayout* m_pOwner;
    COverScroller m_overScroller;
    int m_nLastFlingY = 0;
    bool m_bFramePending = false;
    bool m_bFlywheelPending = false;
    int64_t m_llFlywheelTimeNs = 0;
    std::shared_ptr<IMonotonicClock> m_spClock;
};

} // namespace libzarn
