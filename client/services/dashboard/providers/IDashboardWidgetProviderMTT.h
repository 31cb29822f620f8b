#pragma once
// IDashboardWidgetProviderMTT: what the tournament schedule widget asks its provider: the listed tournaments in
// start order and the configured tags.

#include <cstdint>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class IDashboardWidgetProviderMTT {
public:
    static constexpr const char* IID = "1dce08f0-9c7b-4afa-b79f-0e4fe764af8c";

    // One listed tournament.
    struct SWidgetMTTRecord {
        uint64_t ullTournamentId = 0;
        uint64_t ullStartTime = 0;
        TKtvString<char> strName;
        int64_t llBuyIn = 0;
    };

    virtual ~IDashboardWidgetProviderMTT() = default;

    // Copies the list into the out vector; false (the vector untouched) when the list is empty.
    virtual bool GetActiveMTTRecords(std::vector<SWidgetMTTRecord>& vecOut) = 0;
    virtual const CKtvVariant& GetTags() const = 0;
};
