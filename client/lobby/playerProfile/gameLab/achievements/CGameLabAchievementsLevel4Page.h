#pragma once
// Achievements level 4: today's hands against the daily hands goal (bar, indicator, check mark) and, per weekly
// goal of days, this week's days, the weeks in a row and the all-time best.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsPage.h"

namespace libzarn {
class CImage;
}

struct SGameLabAchievementsLevel4Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    libzarn::CImage* pImageCompletedCheckmark = nullptr;
    libzarn::IDisplayObject* pProgressBarHands = nullptr;
    libzarn::IDisplayObject* pIndicatorQuadHandsProgressBar = nullptr;
    libzarn::ITextField* pTextHandsProgressMax = nullptr;
    // Each list ends at its first path without a text field; entry r of the last three shows streak row r.
    std::vector<libzarn::ITextField*> vecTextsDaysGoal;
    std::vector<libzarn::ITextField*> vecTextsDaysThisWeek;
    std::vector<libzarn::ITextField*> vecTextsWeeksInARow;
    std::vector<libzarn::ITextField*> vecTextsAllTimeBest;
};

class CGameLabAchievementsLevel4Page : public CGameLabAchievementsPage<SGameLabAchievementsLevel4Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabAchievementsLevel4Set;
    static constexpr const char* DAYS_TEXT_ID = "units.days";
    // Below this share of the goal the indicator is hidden and keeps its place.
    static constexpr float INDICATOR_MIN_RATIO = 0.01f;

    bool ReadAdditionalConfigurationData(const CKtvVariant& configuration) override;
    void ReadPageValues() override;
    void UpdateStaticGenericUI() override;
    void ShowPageLockedState(bool bLocked) override;

    // Hands today over the goal, at most 1; 0 without a goal.
    static float GoalRatio(uint64_t nHands, uint64_t nGoal);

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;

private:
    void ShowStreaks(__SDisplayObjectsSet__& set) const;

    uint64_t m_nDailyGoal = 0;
    std::vector<uint32_t> m_vecWeeklyGoals;
    uint64_t m_nHandsToday = 0;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecStreakRows;
    int32_t m_nDaysThisWeek = 0;
};
