#pragma once
// An estimator of pointer velocity fed with pointer movements. Strategies have no lock of their own:
// they are reached only through CVelocityTracker, which serialises every call.

#include <cstdint>
#include <vector>

#include "framework/tools/CVelocityTracker.h"

namespace libzarn {

class CVelocityTrackerStrategy {
public:
    virtual ~CVelocityTrackerStrategy() = default;

    virtual void Clear() = 0;
    virtual void ClearPointers(const CVelocityTracker::PointerIdBits& idBits) = 0;
    // positions holds one entry per set bit of idBits, in increasing id order; ids are below 16.
    virtual void AddMovement(int64_t eventTime, const CVelocityTracker::PointerIdBits& idBits,
                             const std::vector<CVelocityTracker::Position>& positions) = 0;
    virtual bool GetEstimator(uint32_t id, CVelocityTracker::Estimator& estimator) const = 0;
};

} // namespace libzarn
