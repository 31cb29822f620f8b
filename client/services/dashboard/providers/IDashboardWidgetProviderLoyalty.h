#pragma once
// IDashboardWidgetProviderLoyalty: what the loyalty and Game Lab widgets ask their provider: the player's level,
// the neighbouring levels' start points and multipliers, the progress between them and the current step prizes.

#include <cstdint>
#include <vector>

#include "shared/text/TKtvString.h"

class IDashboardWidgetProviderLoyalty {
public:
    static constexpr const char* IID = "82bb101c-66a8-40bb-95a3-e0d5a86186a1";

    // One step prize of the current level.
    struct SStepPrizeData {
        int64_t m_llPoints = 0;
        // The second element of the step's first prize, counted from 1.
        int32_t m_nIconNumber = 0;
        TKtvString<char> m_strText;
        // The step's place within the level, 0 to 1.
        float m_fRatio = 0.0f;
    };

    virtual ~IDashboardWidgetProviderLoyalty() = default;

    // 0 or below while the table holds no level.
    virtual int32_t GetCurrentLevel() = 0;
    virtual float GetCurrentLevelPointsMultiplier() = 0;
    virtual int64_t GetCurrentLevelStartPoints() = 0;
    // 0 at the top level.
    virtual int32_t GetNextLevel() = 0;
    virtual float GetNextLevelPointsMultiplier() = 0;
    virtual int64_t GetNextLevelStartPoints() = 0;
    // At most 1; below 0 while the points lie below the current level's start.
    virtual float GetNextLevelProgressRatio() = 0;
    virtual int64_t GetCurrentPointsValue() = 0;
    // The points still needed for the next prize and that prize's texts (one a line); always true.
    virtual bool GetNextPrizesData(int64_t& llPointsOut, TKtvString<char>& strTextOut) = 0;
    // Every step prize of the current level but the last; always true.
    virtual bool GetCurrentLevelStepPrizes(std::vector<SStepPrizeData>& vecOut) = 0;
};
