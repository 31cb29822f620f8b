/*
 * Computes the curve from two exponential pieces, then scales and lifts it.
 */
#include "framework/tools/interpolator/CViscousFluidInterpolator.h"

#include <cmath>

namespace libzarn {

float CViscousFluidInterpolator::ViscousFluid(float x)
{
    x *= VISCOUS_FLUID_SCALE;
    // The pieces meet at x = 1 (input 0.125), where both give 1/e.
    if (x < 1.0f)
        return x - (1.0f - std::exp(-x));
    // The rest of the way decays exponentially from 1/e.
    const float start = 0.36787945f;
    return start + (1.0f - std::exp(1.0f - x)) * 0.63212055f;
}

float CViscousFluidInterpolator::GetInterpolation(float input)
{
    float interpolated = VISCOUS_FLUID_NORMALIZE * ViscousFluid(input);
    // Zero skips the offset, so an input of 0 stays exactly 0.
    if (interpolated > 0.0f)
        return interpolated + VISCOUS_FLUID_OFFSET;
    return interpolated;
}

} // namespace libzarn
