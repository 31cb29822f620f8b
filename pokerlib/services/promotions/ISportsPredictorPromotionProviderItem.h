#pragma once
// The sports-predictor promotion as its item offers it beside the generic item: the id and the category of the
// campaign running now. Reached through the item's QueryInterface.

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class ISportsPredictorPromotionProviderItem {
public:
    static constexpr const char* IID = "6dbaeda8-cfd2-41f5-a76b-1f2d6d6191f9";

    virtual ~ISportsPredictorPromotionProviderItem() = default;

    // Both empty without a running campaign.
    virtual TKtvString<char> GetCampaignIdSafe() = 0;
    virtual TKtvString<char> GetCampaignCategorySafe() = 0;
};

} // namespace ktvpokerlib
