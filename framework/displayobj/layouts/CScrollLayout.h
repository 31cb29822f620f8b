#pragma once
// A frame layout that shows one child taller than itself and scrolls it vertically by drag, wheel, keys and an
// optional thumb scroll bar; it routes its descendants' touches itself and decides when a drag becomes a scroll.

#include <atomic>
#include <memory>

#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/tools/CVelocityTracker.h"

namespace libzarn {

class CEventListener;
class IEvent;

class CScrollLayout : public CFrameLayout {
public:
    class CFlinger;

    enum eTouchMode : int {
        TOUCH_MODE_REST = -1,
        TOUCH_MODE_DOWN = 0,
        TOUCH_MODE_TAP = 1,
        TOUCH_MODE_SCROLLBAR_DRAG = 2,
        TOUCH_MODE_SCROLL = 3,
        TOUCH_MODE_FLING = 4,
        TOUCH_MODE_OVERSCROLL = 5,
        TOUCH_MODE_OVERFLING = 6,
    };
    enum eScrollBarShowMode : int { SHOW_WHEN_SCROLLABLE = 0, SHOW_ALWAYS = 1, SHOW_WHILE_SCROLLING = 2 };

    // Releases slower than this (pixels per second) stop the content.
    static constexpr int MIN_FLING_VELOCITY = 50;

    static std::shared_ptr<CScrollLayout> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    ~CScrollLayout() override;

    bool GetFillLayoutViewport() const { return m_bFillLayoutViewport; }
    void SetFillLayoutViewport(bool fill);
    int GetScrollOffsetY() const { return m_nScrollOffsetY; }
    void ScrollTo(int offset);
    bool CanScroll() const;
    int GetScrollRange() const;
    // Moves the content by delta; answers true when it is stopped at an end.
    bool TrackMotionScroll(int ignoredFirstDelta, int delta);
    void UpdateScrollbarState();
    void OnScrollBarPositionChanged(IEvent* event);

    // Read-outs and seams for the flinger, tools and tests.
    eTouchMode GetTouchMode() const { return m_eTouchMode; }
    void SetTouchMode(eTouchMode mode) { m_eTouchMode = mode; }
    CFlinger* GetFlinger() const { return m_upFlinger.get(); }
    CVelocityTracker& GetVelocityTracker() { return m_velocityTracker; }
    int GetOverflingDistance() const { return m_nOverflingDistance; }
    int GetTouchSlop() const { return m_nTouchSlop; }
    eScrollBarShowMode GetScrollBarShowMode() const { return m_eScrollBarShowMode; }
    const std::shared_ptr<IDisplayObject>& GetScrollBarObject() const { return m_spScrollBar; }
    const std::shared_ptr<IDisplayObject>& GetOverscrollHeader() const { return m_spOverscrollHeader; }
    const std::shared_ptr<IDisplayObject>& GetOverscrollFooter() const { return m_spOverscrollFooter; }
    // Hands one clock to the layout, its velocity tracker and its flinger (tests drive time by hand).
    void SetMotionClock(const std::shared_ptr<IMonotonicClock>& clock);

    // IDisplayObject / CDisplayObject
    bool DoesInterceptChildrenTouches() const override { return true; }
    eAppCursor GetCursorType() const override;
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void GetBounds(IDisplayObject* target, TRect<int>& out) override;
    void AddChild(const std::shared_ptr<IDisplayObject>& child, bool requestLayout) override;
    void AddChild(const std::shared_ptr<IDisplayObject>& child, int zOrder, bool requestLayout) override;
    void AddChildAt(const std::shared_ptr<IDisplayObject>& child, int index, bool requestLayout) override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthMeasure, int heightMeasure) override;
    void UpdateFrame(long long elapsedMs) override;
    void Render(CRenderSupport* support, float parentAlpha) override;
    void Invalidate(bool onlyIfVisible) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMouseOver(const CKtvVariant& message) override;
    bool OnMouseMove(const CKtvVariant& message) override;
    bool OnMouseLeave(const CKtvVariant& message) override;
    bool OnMouseWheel(const CKtvVariant& message) override;
    bool OnLClickCancel(const CKtvVariant& message) override;
    bool OnKeyDown(const CKtvVariant& message) override;
    void SetStage(IStage* stage) override;
    void MeasureChildWithMargins(IDisplayObject* child, int parentWidthMeasure, int widthUsed, int parentHeightMeasure,
                                 int heightUsed) override;
    void MeasureChild(IDisplayObject* child, int parentWidthMeasure, int parentHeightMeasure) override;

protected:
    CScrollLayout();

private:
    bool IsInteractive() const;
    IDisplayObject* Child() const;
    // How far a child of that height can scroll, from this layout's height and paddings.
    int RangeFor(int childHeight) const;
    bool IsOverScrollBar(const TPoint<int>& stagePoint);
    IDisplayObject* DescendantAt(const TPoint<int>& stagePoint);
    int CurrentVelocity();
    std::shared_ptr<IDisplayObject> BuildOwned(const CKtvVariant& definition);
    void Relayout();
    bool HoverStep(const CKtvVariant& message, const TPoint<int>& point, int dy);
    bool MoveByTouchMode(const CKtvVariant& message, const TPoint<int>& point, bool& hover);
    void EndFlingIfAny();

    bool m_bFillLayoutViewport = false;
    int m_nScrollOffsetY = 0;
    bool m_bDragScrolling = false;
    bool m_bChildOwnsGesture = false;
    int m_nLastTouchY = 0;
    int m_nLastTouchX = 0;
    eTouchMode m_eTouchMode = TOUCH_MODE_REST;
    int m_nOverflingDistance = 0;
    int m_nKeyScrollStep = 5;
    int m_nWheelScrollStep = 10;
    std::weak_ptr<IDisplayObject> m_wpHoveredChild;
    std::weak_ptr<IDisplayObject> m_wpPressedChild;
    CVelocityTracker m_velocityTracker;
    std::unique_ptr<CFlinger> m_upFlinger;
    std::shared_ptr<IDisplayObject> m_spOverscrollHeader;
    std::shared_ptr<IDisplayObject> m_spOverscrollFooter;
    std::shared_ptr<IDisplayObject> m_spScrollBar;
    std::shared_ptr<CEventListener> m_spScrollBarListener;
    eScrollBarShowMode m_eScrollBarShowMode = SHOW_WHEN_SCROLLABLE;
    // Where the frame layout last placed the child, before the offset moved it.
    int m_nChildPlacedY = 0;
    bool m_bChildPlaced = false;
    // Set by every Invalidate of this layout: a scroll step asks for its frame only when moving the child did not.
    std::atomic<bool> m_bInvalidated{false};
};

} // namespace libzarn
