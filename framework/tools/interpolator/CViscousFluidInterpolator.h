#pragma once
// Progress that starts fast and settles like a body in a viscous fluid, normalised to give 0 at 0 and 1 at 1.
// Stateless; the factory hands out one shared instance under the name "viscousFluid".

#include "framework/tools/interpolator/IInterpolator.h"

namespace libzarn {

class CViscousFluidInterpolator : public IInterpolator {
public:
    // How far the curve is stretched over the unit interval.
    static constexpr float VISCOUS_FLUID_SCALE = 8.0f;
    // Scales ViscousFluid(1) to 1.
    static constexpr float VISCOUS_FLUID_NORMALIZE = 1.0005767345428467f;
    // Lifts the normalised curve so that 1 maps to 1 within single precision.
    static constexpr float VISCOUS_FLUID_OFFSET = 3.4427628747835115e-08f;

    static float ViscousFluid(float x);

    float GetInterpolation(float input) override;
};

} // namespace libzarn
