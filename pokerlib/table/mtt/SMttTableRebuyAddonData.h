#pragma once
// One tournament offer kept by the table, a rebuy or an add-on: what a unit costs and gives, how many units may be
// bought at once and since when the offer stands. A fresh record allows one unit and holds zeros elsewhere.

#include <cstdint>

namespace ktvpokerlib {

struct SMttTableRebuyAddonData {
    int32_t nReserved = 0;
    int32_t nMaxMultiplier = 1;
    int64_t llStackLimit = 0;   // rebuy only at or below this stack; 0 or less: no limit
    int64_t llCost = 0;         // one unit, in hundredths
    int64_t llRake = 0;         // one unit's fee, in hundredths
    int32_t nChips = 0;         // chips per unit
    int32_t nRebuyTimeout = 0;  // seconds a bust offer stays open from uReceivedAt; 0 for every other offer
    uint64_t uReceivedAt = 0;   // server time in seconds when the offer was read
    int32_t nRebuyType = 0;     // 1 rebuy, 2 rebuy after busting, 3 rebuys disabled; 0 in the add-on record
    int32_t nAddonType = 0;     // 1 add-on offered, 2 add-on disabled; 0 in the rebuy record
};

} // namespace ktvpokerlib
