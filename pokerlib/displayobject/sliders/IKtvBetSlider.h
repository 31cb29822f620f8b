#pragma once
// IKtvBetSlider: a control choosing a 64-bit amount between a minimum and a maximum on a grid of steps. The value
// is always within the limits; a change is announced by the control's own event.

#include <cstdint>

namespace ktvpokerlib {

class IKtvBetSlider {
public:
    virtual ~IKtvBetSlider() = default;

    // Limits and grid step; false only when all three equal the current ones (the value is announced again).
    virtual bool SetLimits(int64_t min, int64_t max, int64_t step) = 0;
    virtual int64_t GetValue() const = 0;
    virtual int64_t GetMin() const = 0;
    virtual int64_t GetMax() const = 0;
    // Stores the value clamped to the limits; true when it changed.
    virtual bool SetValue(int64_t value) = 0;
    virtual void GoToMax() = 0;
    virtual void GoToMin() = 0;
    // Moves by n grid steps; a value off the grid lands on the grid point in the direction of the move.
    virtual void MoveSteps(int n) = 0;
};

} // namespace ktvpokerlib
