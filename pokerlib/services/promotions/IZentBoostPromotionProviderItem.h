#pragma once
// The multiplier boost promotion (provider "zentboost"): whether it is on (for a game, or by its dates alone),
// whether its assets are loaded, and its theme.

#include "pokerlib/services/promotions/SPromotionServiceFilter.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IZentBoostPromotionProviderItem {
public:
    static constexpr const char* IID = "19c668f0-ee30-4150-a7cf-eacc3fdfa56d";
    static constexpr const char* PROVIDER_ID = "zentboost";

    virtual ~IZentBoostPromotionProviderItem() = default;

    // Enabled, within its dates and activated; with a filter, also covering that game.
    virtual bool IsPromotionProviderItemActive(const SPromotionServiceFilter* pFilter) = 0;
    // Active and now between its start and end.
    virtual bool IsPromotionProviderItemActiveByDatesOnly() = 0;
    // True once its assets are loaded (the provider then broadcasts 108734).
    virtual bool IsPromotionAssetsLoad() = 0;
    // May be empty.
    virtual TKtvString<char> GetZentBoostThemeId() = 0;
};

} // namespace ktvpokerlib
