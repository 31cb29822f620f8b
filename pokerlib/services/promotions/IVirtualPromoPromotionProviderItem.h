#pragma once
// A promotion described only by the login token's eligibility rules, as its item offers it beside the generic
// item: its period and the custom properties of its rule record. Reached through the item's QueryInterface.

#include <cstdint>

#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IVirtualPromoPromotionProviderItem : public IPromotionProviderItem {
public:
    static constexpr const char* IID = "990762fd-6aa1-4497-b9f4-360b116dbe4d";

    ~IVirtualPromoPromotionProviderItem() override = default;

    // False unless started with both times set; else writes them (Unix seconds).
    virtual bool GetPromotionPeriod(uint64_t& ullStart, uint64_t& ullEnd) = 0;
    // The named property of the rule record; false without a record or such a property. The value stays valid
    // until the provider stops.
    virtual bool GetCustomPropertyValue(const TKtvString<char>& strName, const CKtvVariant*& pValue) = 0;
};

} // namespace ktvpokerlib
