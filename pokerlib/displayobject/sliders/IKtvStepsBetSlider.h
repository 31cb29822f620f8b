#pragma once
// IKtvStepsBetSlider: a bet slider with labelled quick-bet steps between its minimum and maximum; the inner steps'
// amounts and labels are set by their index.

#include <cstdint>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvStepsBetSlider {
public:
    virtual ~IKtvStepsBetSlider() = default;

    // Inner step index + 1 gets the amount and the label (a language id when the localizer knows it, alone or
    // after the slider's prefix, else the text itself). True when index + 1 is below the step count.
    virtual bool SetStepValue(unsigned int index, int64_t value, const TKtvString<char>& text) = 0;
};

} // namespace ktvpokerlib
