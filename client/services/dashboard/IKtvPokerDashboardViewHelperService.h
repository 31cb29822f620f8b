#pragma once
// The dashboard service as the view finds it: the provider that wins a tile area, providers by interface, a data
// refresh of every provider, and the special condition a start detected.

#include <cstdint>

#include "pokerlib/services/IKtvPokerLibService.h"

class IKtvPokerDashboardViewServiceWidgetProvider;

class IKtvPokerDashboardViewHelperService : public ktvpokerlib::IKtvPokerLibService {
public:
    static constexpr const char* IID = "2120a16c-9a55-403a-b65f-d77b6878417e";

    ~IKtvPokerDashboardViewHelperService() override = default;

    // True with the first provider (in id order) that answers the interface id.
    virtual bool QueryProvider(const char* pszIID, void** ppOut) = 0;
    // The ready and active provider of the area with the smallest (priority, id), or null.
    virtual IKtvPokerDashboardViewServiceWidgetProvider* GetActiveWidgetProviderByTileArea(int32_t nTileArea) = 0;
    virtual void RequestProvidersDataUpdate() = 0;
    // Counts the configured counters and answers the condition code, -1 for none.
    virtual int32_t GetDetectedSpecialConditionOnStart() = 0;
};
