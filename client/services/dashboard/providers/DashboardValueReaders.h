#pragma once
// Numbers of outside origin as the dashboard's providers read them: never a wrap, never an undefined conversion.

#include <cmath>
#include <cstdint>
#include <limits>

#include "pokerlib/db/DBValueReaders.h"

namespace dashboard {

// An unsigned number: 0 for null, no number, a negative or not-a-number value; saturated at the top.
inline uint64_t UnsignedOf(const CKtvVariant* pValue)
{
    if (!ktvpokerlib::dbread::IsNumber(pValue))
        return 0;
    switch (pValue->GetType()) {
    case CKtvVariant::Type::BYTE:
    case CKtvVariant::Type::UINT16:
    case CKtvVariant::Type::UINT:
    case CKtvVariant::Type::UINT64:
        return pValue->AsUInt64();
    case CKtvVariant::Type::FLOAT:
    case CKtvVariant::Type::DOUBLE: {
        const double d = pValue->AsDouble();
        if (!(d > 0.0))
            return 0;
        return d >= 18446744073709551615.0 ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(d);
    }
    default: {
        const int64_t ll = pValue->AsInt64();
        return ll < 0 ? 0 : static_cast<uint64_t>(ll);
    }
    }
}

// A signed number: 0 for null, no number or not a number; saturated at both ends.
inline int64_t SignedOf(const CKtvVariant* pValue)
{
    if (!ktvpokerlib::dbread::IsNumber(pValue))
        return 0;
    switch (pValue->GetType()) {
    case CKtvVariant::Type::UINT64: {
        const uint64_t u = pValue->AsUInt64();
        constexpr uint64_t MAX = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        return static_cast<int64_t>(u > MAX ? MAX : u);
    }
    case CKtvVariant::Type::FLOAT:
    case CKtvVariant::Type::DOUBLE: {
        const double d = pValue->AsDouble();
        if (std::isnan(d))
            return 0;
        if (d >= 9.2e18)
            return std::numeric_limits<int64_t>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
    }
    default:
        return pValue->AsInt64();
    }
}

// A game id of the 32-bit tables: 0 for anything that is not a number in 1 .. 2^32 - 1.
inline uint32_t GameIdOf(const CKtvVariant* pValue)
{
    const uint64_t u = UnsignedOf(pValue);
    return u > std::numeric_limits<uint32_t>::max() ? 0 : static_cast<uint32_t>(u);
}

} // namespace dashboard
