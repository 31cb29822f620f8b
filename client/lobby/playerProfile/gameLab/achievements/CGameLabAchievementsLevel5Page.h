#pragma once
// Achievements level 5: all-in luck, the all-ins won and lost overall and last month, with a ring of the share
// won overall.

#include <cstdint>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsPage.h"

namespace ktvpokerlib {
class CCircleFreeShapeGradientProgressBar;
}

struct SGameLabAchievementsLevel5Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    libzarn::ITextField* pTextLostValue = nullptr;
    libzarn::ITextField* pTextLostLastMonthValue = nullptr;
    libzarn::ITextField* pTextWonValue = nullptr;
    libzarn::ITextField* pTextWonLastMonthValue = nullptr;
    ktvpokerlib::CCircleFreeShapeGradientProgressBar* pProgressBar = nullptr;
};

class CGameLabAchievementsLevel5Page : public CGameLabAchievementsPage<SGameLabAchievementsLevel5Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabAchievementsLevel5Set;

    void ReadPageValues() override;

    // Won over all all-ins; 0 when there were none.
    static float WonRatio(int32_t nWon, int32_t nLost);

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;

private:
    int32_t m_nWon = 0;
    int32_t m_nLost = 0;
    int32_t m_nWonLastMonth = 0;
    int32_t m_nLostLastMonth = 0;
};
