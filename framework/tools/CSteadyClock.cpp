/*
 * Reads std::chrono::steady_clock in nanoseconds and shares one instance created on first use; its
 * epoch is unspecified, so only differences between readings mean anything.
 */
#include "framework/tools/CSteadyClock.h"

#include <chrono>

namespace libzarn {

int64_t CSteadyClock::GetNowNanoseconds() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<IMonotonicClock> CSteadyClock::GetShared()
{
    static const std::shared_ptr<IMonotonicClock> s_spClock = std::make_shared<CSteadyClock>();
    return s_spClock;
}

} // namespace libzarn
