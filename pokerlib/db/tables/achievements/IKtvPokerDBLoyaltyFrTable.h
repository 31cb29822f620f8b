#pragma once
// The player's state in the loyalty programme (token loyalty type 2): levels, step, points and the last answer,
// with one throttled request per update interval and at most one deferred request. Any thread; announces 108726
// on a change and 108731 on a level change after the first answer.

#include <cstdint>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerDBLoyaltyFrTable {
public:
    static constexpr const char* IID = "28ac2dc4-7eb9-4692-911b-274995f8d29f";
    static constexpr int ZRM_KTVPOKERLIB_LOYALTY_UPDATED = 108726;
    static constexpr int ZRM_KTVPOKERLIB_LOYALTY_LEVEL_CHANGED = 108731;

    virtual ~IKtvPokerDBLoyaltyFrTable() = default;

    // The token's loyalty type is 2 (looked up, and remembered, when the token data is there).
    virtual bool IsActive() = 0;
    virtual int GetCurrentLevel() = 0;
    virtual int GetRetainedLevel() = 0;
    // A copy of the last answer when active and not empty; false (out untouched) otherwise.
    virtual bool GetLoyaltyData(CKtvVariant& out) = 0;
    // "getnewloyalty" now, or deferred to the end of the interval unless forced.
    virtual void RequestUpdate(bool bForce) = 0;
    virtual void Reset() = 0;
    // "getnewloyalty" answer.
    virtual void Update(const CKtvVariant& payload) = 0;
    virtual void ScheduleNextUpdate() = 0;
};

} // namespace ktvpokerlib
