#pragma once
// The days-of-promo campaign as its page reads it: progress, whether it pays in money, the campaign map, the
// active mission and its current step's progress, the number of completed missions and the campaign's end.

#include <cstdint>
#include <memory>

#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IPromotionProviderDaysOfPromo {
public:
    static constexpr const char* IID = "47b88e55-fa92-4338-b086-65e72ae2ec86";

    virtual ~IPromotionProviderDaysOfPromo() = default;

    virtual int64_t GetPromotionProviderItemProgressData() = 0;
    virtual bool IsJurisdictionMonetary() = 0;
    // The campaign map; null while the campaigns table has none.
    virtual std::shared_ptr<const CKtvVariant> GetCampaignDataRecord() = 0;
    virtual int32_t GetActiveMissionId() = 0;
    virtual int32_t GetCompletedMissionsCount() = 0;
    // The first "stepProgress" entry of the active mission's open phase; an empty variant when there is none.
    virtual std::shared_ptr<CKtvVariant> GetActiveMissionPhaseStepProgressRecord() = 0;
    // Unix seconds.
    virtual uint64_t GetCampaignEndTime() = 0;
};

} // namespace ktvpokerlib
