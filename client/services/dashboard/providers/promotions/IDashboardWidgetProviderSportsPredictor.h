#pragma once
// What the sports-predictor widget asks its provider: the running campaign's id and category (empty without one).

#include "shared/text/TKtvString.h"

class IDashboardWidgetProviderSportsPredictor {
public:
    static constexpr const char* IID = "e21e5596-f0c6-46c0-a93c-db98c8e00ff9";

    virtual ~IDashboardWidgetProviderSportsPredictor() = default;

    virtual TKtvString<char> GetActiveCampaignId() = 0;
    virtual TKtvString<char> GetActiveCampaignCategory() = 0;
};
