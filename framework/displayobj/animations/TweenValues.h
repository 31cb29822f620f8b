#pragma once
// The arithmetic both tween animations share: key values as numbers, and interpolated results stored in the kind
// of the value they replace (whole numbers rounded half up, a bool from its rounded number, else a double).

#include <cfloat>
#include <cmath>
#include <limits>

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

// A number or a bool: a key value that needs no resolving and converts the same way at every frame.
inline bool IsPlainValue(const CKtvVariant& value)
{
    const CKtvVariant::Type type = value.GetType();
    return type >= CKtvVariant::Type::BYTE && type <= CKtvVariant::Type::BOOL;
}

// Whether an interpolated result is one a property setter could take (finite, within float range).
inline bool IsStorable(double x)
{
    return std::isfinite(x) && std::fabs(x) <= FLT_MAX;
}

// A storable result as a whole number, half up; saturated where it leaves the 64-bit range.
inline long long RoundHalfUp(double x)
{
    const double rounded = std::floor(x + 0.5);
    if (rounded >= 9223372036854775808.0)
        return std::numeric_limits<long long>::max();
    if (rounded < -9223372036854775808.0)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(rounded);
}

inline bool RoundedBool(double x)
{
    return std::floor(x + 0.5) != 0.0;
}

// A storable result in the kind of a value of that type: whole numbers rounded half up, a bool from its rounded
// number, else a double.
inline CKtvVariant ResultOfKind(double x, CKtvVariant::Type type)
{
    if (type >= CKtvVariant::Type::BYTE && type <= CKtvVariant::Type::UINT64)
        return CKtvVariant(RoundHalfUp(x));
    if (type == CKtvVariant::Type::BOOL)
        return CKtvVariant(RoundedBool(x));
    return CKtvVariant(x);
}

// False, leaving value alone, for a result that no property setter could take (not finite, beyond float range).
inline bool StoreResult(double x, CKtvVariant& value)
{
    if (!IsStorable(x))
        return false;
    value = ResultOfKind(x, value.GetType());
    return true;
}

} // namespace libzarn::tweenvalues
