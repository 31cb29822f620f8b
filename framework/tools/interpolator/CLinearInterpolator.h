#pragma once
// The identity interpolator: progress goes at a constant rate.
// Stateless; the factory hands out one shared instance under the name "linear".

#include "framework/tools/interpolator/IInterpolator.h"

namespace libzarn {

class CLinearInterpolator : public IInterpolator {
public:
    float GetInterpolation(float input) override;
};

} // namespace libzarn
