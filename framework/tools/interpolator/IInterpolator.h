#pragma once
// Shapes the progress of a timed animation: maps a progress between 0 and 1 to the fraction of the way done.
// Interpolators hold no state, so one instance may serve every caller.

namespace libzarn {

class IInterpolator {
public:
    virtual ~IInterpolator() = default;

    virtual float GetInterpolation(float input) = 0;
};

} // namespace libzarn
