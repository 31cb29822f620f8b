#pragma once
// What the leaderboard widget asks its provider: one row per leaderboard the player stands in, best position
// first (or, with none, those waiting for the player's opt-in), at most "maxRecords".

#include <cstdint>
#include <vector>

#include "shared/text/TKtvString.h"

class IDashboardWidgetProviderLeaderboard {
public:
    static constexpr const char* IID = "de2051ce-af29-496e-87d5-f16bb356fede";

    struct SLeaderboardRecord {
        TKtvString<char> strId;
        TKtvString<char> strName;
        // Only for rows waiting for the player's opt-in.
        TKtvString<char> strOptInCategory;
        // From 1; 0 without a position.
        int32_t nPosition = 0;
    };

    virtual ~IDashboardWidgetProviderLeaderboard() = default;

    // False while not active or not ready.
    virtual bool GetLeaderboardRecords(std::vector<SLeaderboardRecord>& vecRecords) = 0;
};
