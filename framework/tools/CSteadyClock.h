#pragma once
// The process's steady (monotonic) clock behind IMonotonicClock; stateless, so one shared instance serves everyone.
// Scrollers and velocity trackers use it unless they are handed another clock.

#include <memory>

#include "framework/tools/IMonotonicClock.h"

namespace libzarn {

class CSteadyClock : public IMonotonicClock {
public:
    int64_t GetNowNanoseconds() const override;

    // The shared instance (never null).
    static std::shared_ptr<IMonotonicClock> GetShared();
};

} // namespace libzarn
