#pragma once
// The scroll-bar interface of a display object (QueryInterface value 14): an integer position between a minimum
// and a maximum, a step and a page value, and the event it dispatches when the user moves the position.

namespace libzarn {

class IScrollBar {
public:
    // Dispatched on the bar (not bubbling); user data: the new position as an int.
    static constexpr const char* EVENT_POSITION_CHANGED = "scrollbar.pos_changed";

    enum eScrollBarOrientation : int { SCROLL_BAR_HORIZONTAL = 0, SCROLL_BAR_VERTICAL = 1 };

    virtual ~IScrollBar() = default;

    virtual eScrollBarOrientation GetOrientation() const = 0;
    virtual void SetOrientation(eScrollBarOrientation orientation) = 0;
    virtual int GetMinimumPosition() const = 0;
    virtual void SetMinimumPosition(int position) = 0;
    virtual int GetMaximumPosition() const = 0;
    virtual void SetMaximumPosition(int position) = 0;
    virtual int GetCurrentPosition() const = 0;
    // Clamped to the range; reports nothing.
    virtual void SetCurrentPosition(int position) = 0;
    virtual int GetStepValue() const = 0;
    virtual void SetStepValue(int step) = 0;
    virtual int GetPageValue() const = 0;
    virtual void SetPageValue(int page) = 0;
};

} // namespace libzarn
