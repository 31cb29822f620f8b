/*
 * Returns the input unchanged, without clamping values outside 0 to 1.
 */
#include "framework/tools/interpolator/CLinearInterpolator.h"

namespace libzarn {

float CLinearInterpolator::GetInterpolation(float input)
{
    return input;
}

} // namespace libzarn
