#pragma once
// The levelled table's themes by stakes: a block per amount in minor units (keys of decimal text); the theme of a
// game is the block of the greatest amount not above its minimum buy-in, else the block of the smallest amount.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CVortan20StakesThemes {
public:
    using ThemeMap = std::map<int64_t, std::shared_ptr<CKtvVariant>>;

    // A key of optional sign and decimal digits that fits in 64 bits; anything else (empty, spaces, letters, a
    // number too large) is refused.
    static bool ParseAmountKey(const std::string& strKey, int64_t& llOut);
    // The blocks of a "stakesThemedData" map by amount, each copied; keys that are no amount are skipped.
    static ThemeMap Parse(const CKtvVariant& stakes);
    // The theme of a game of that minimum buy-in; null for an empty map.
    static const CKtvVariant* Select(const ThemeMap& mapThemes, int64_t llMinBuyIn);
};

} // namespace ktvpokerlib
