#pragma once
// The session time limit of the "frtimelimit" notification, announced with 108727 carrying the notification.

#include <cstdint>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

inline constexpr int ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED = 108727;

class IKtvPokerDBTimeLimitFr {
public:
    static constexpr const char* IID = "d64fd25f-25e9-4199-802d-b75e536b7482";

    virtual ~IKtvPokerDBTimeLimitFr() = default;

    virtual bool IsTimeLimitSet() = 0;
    virtual uint32_t GetTimeLimitValue() = 0;
    virtual int32_t GetTimeLeftValue() = 0;
    virtual int32_t GetTimeElapsedValue() = 0;
    virtual void Reset() = 0;
    virtual void Update(const CKtvVariant& payload) = 0;
};

} // namespace ktvpokerlib
