#pragma once
// Drives a list view's fling, spring-back and over-fling after a touch release, one step per frame, and turns a
// press during a fling into a drag after the flywheel delay. Only lists on devices other than desktop have one.

#include <cstdint>

#include "framework/displayobj/lists/CListView.h"
#include "framework/tools/COverScroller.h"

namespace libzarn {

class CListView::CFlinger {
public:
    // Time after a press during a fling at which the fling is checked against the finger's speed.
    static constexpr int64_t FLYWHEEL_TIMEOUT_NS = 40'000'000;

    explicit CFlinger(CListView* owner);

    // Fling with v pixels per second along the list's axis.
    void Start(int velocity);
    void StartSpringback();
    void StartOverfling(int velocity);
    void EdgeReached(int delta);
    void EndFling();
    void FlywheelTouch();
    void UpdateFrame();

    COverScroller& GetOverScroller() { return m_overScroller; }
    bool IsFramePending() const { return m_bFramePending; }
    bool IsFlywheelPending() const { return m_bFlywheelPending; }

private:
    bool IsVertical() const { return m_nOrientation == LIST_VIEW_VERTICAL; }
    void FlingStep();
    void FlywheelCheck();
    int64_t Now() const;

    CListView* m_pOwner;
    int m_nOrientation;
    COverScroller m_overScroller;
    int m_nLastFlingX = 0;
    int m_nLastFlingY = 0;
    bool m_bFramePending = false;
    bool m_bFlywheelPending = false;
    int64_t m_llFlywheelTime = 0;
};

} // namespace libzarn
