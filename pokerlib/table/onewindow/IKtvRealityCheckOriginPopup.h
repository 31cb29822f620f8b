#pragma once
// The NL reality-check popup of a host's modal stage: shows the jurisdiction service's answer to a reality-check
// request, periodic (from the lobby's side) or before a buy-in (from a table's side).

#include <cstdint>

#include "pokerlib/ui/IKtvAppCommonUIView.h"

namespace ktvpokerlib {

class IKtvRealityCheckOriginPopup : public virtual IKtvAppCommonUIView {
public:
    ~IKtvRealityCheckOriginPopup() override = default;
    // Shows the answer of the request; false when the service has no answer for it.
    virtual bool ShowView(int64_t nRequestId, bool bPeriodic) = 0;
};

} // namespace ktvpokerlib
