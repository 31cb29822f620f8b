#pragma once
// What the missions widget asks its provider: the one mission it shows, with its current phase's progress and
// what the tile shows of its promotion item (copied during the provider's update).

#include <cstdint>

#include "client/services/dashboard/providers/promotions/DashboardPromotionLookups.h"

class IDashboardWidgetProviderMissions {
public:
    static constexpr const char* IID = "6cc20daa-b67a-4894-b2c9-6d45769faa16";

    struct SWidgetMissionData {
        // The mission's promotion item as the update saw it.
        dashboard::SPromotionItemCopy item;
        int32_t nMissionId = 0;
        int32_t nPhaseId = 0;
        int32_t nPriority = 0;
        // Unix seconds; 0 when the phase has no "expires".
        uint64_t ullExpires = 0;
        int32_t nDoneSteps = 0;
        int32_t nTotalSteps = 0;
    };

    virtual ~IDashboardWidgetProviderMissions() = default;

    // False, the data untouched, when no mission is selected.
    virtual bool GetActiveMissionWidgetData(SWidgetMissionData& data) = 0;
};
