#pragma once
// The arithmetic both tween animations share: key values as numbers, and interpolated results stored in the kind
// of the value they replace (whole numbers rounded half up, a bool from its rounded number, else a double).

#include <cfloat>
#include <cmath>

#include "shared/variant/CKtvVariant.h"

namespace libzarn::tweenvalues {

// Scalars by their conversion, everything else (nothing, lists, maps) as 0.
inline double AsNumber(const CKtvVariant& value)
{
    const CKtvVariant::Type type = value.GetType();
    if (type >= CKtvVariant::Type::BYTE && type <= CKtvVariant::Type::STRING)
        return value.AsDouble();
    return 0.0;
}

// False, leaving value alone, for a result that no property setter could take (not finite, beyond float range).
inline bool StoreResult(double x, CKtvVariant& value)
{
    if (!std::isfinite(x) || std::fabs(x) > FLT_MAX)
        return false;
    const CKtvVariant::Type type = value.GetType();
    if (type >= CKtvVariant::Type::BYTE && type <= CKtvVariant::Type::UINT64)
        value = CKtvVariant(static_cast<long long>(std::floor(x + 0.5)));
    else if (type == CKtvVariant::Type::BOOL)
        value = CKtvVariant(std::floor(x + 0.5) != 0.0);
    else
        value = CKtvVariant(x);
    return true;
}

} // namespace libzarn::tweenvalues
