#pragma once
// A source of monotonic time in nanoseconds for the code that measures pointer speed and animates scrolling.
// The framework reads the steady clock through it; tests hand in a clock they advance themselves.

#include <cstdint>

namespace libzarn {

class IMonotonicClock {
public:
    virtual ~IMonotonicClock() = default;

    // Nanoseconds since an arbitrary fixed point; never decreases.
    virtual int64_t GetNowNanoseconds() const = 0;
};

} // namespace libzarn
