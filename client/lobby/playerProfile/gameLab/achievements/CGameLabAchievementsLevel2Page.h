#pragma once
// Achievements level 2: a check mark per game format the player has played and a ring of how play divides over
// the formats, its sectors in the configured order with a gap after each.

#include <cstdint>
#include <vector>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsPage.h"

struct SGameLabAchievementsLevel2Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    // By format index; an entry whose path finds nothing stays null.
    std::vector<libzarn::IDisplayObject*> vecCheckmarks;
    std::vector<ktvpokerlib::CCircleProgressBar*> vecSectors;
};

class CGameLabAchievementsLevel2Page : public CGameLabAchievementsPage<SGameLabAchievementsLevel2Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabAchievementsLevel2Set;

    bool ReadAdditionalConfigurationData(const CKtvVariant& configuration) override;
    void ReadPageValues() override;

    float GetSectorGap() const { return m_fGap; }

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;

private:
    std::vector<uint32_t> m_vecOrder;
    float m_fGap = 1.0f;
    std::vector<float> m_vecShares;
    std::vector<bool> m_vecPlayed;
};
