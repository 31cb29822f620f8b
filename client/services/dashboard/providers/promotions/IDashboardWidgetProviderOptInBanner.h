#pragma once
// What the opt-in banner asks its provider: how many promotions wait for the player's opt-in, and the id of the
// first of them to open.

#include <cstdint>

#include "shared/text/TKtvString.h"

class IDashboardWidgetProviderOptInBanner {
public:
    static constexpr const char* IID = "2a10a83c-8b8b-4c71-b29a-ac72aa515219";

    virtual ~IDashboardWidgetProviderOptInBanner() = default;

    virtual int32_t GetOptInsAvailableCount() = 0;
    // False while not active or when the first item has no id.
    virtual bool GetActivePromoProviderItemId(TKtvString<char>& strId) = 0;
};
