#pragma once
// Achievements level 3: the channel types the player has played and the ring of how play divides over them,
// each position showing the channel type of the configured show order, with its label and colour.

#include <cstdint>
#include <vector>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsPage.h"

struct SGameLabAchievementsLevel3Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    // By display position; an entry whose path finds nothing stays null.
    std::vector<libzarn::IDisplayObject*> vecContainersYour;
    std::vector<libzarn::IDisplayObject*> vecCheckboxesYour;
    std::vector<libzarn::ITextField*> vecTextsTypeYour;
    std::vector<libzarn::IDisplayObject*> vecContainersOverall;
    std::vector<ktvpokerlib::CCircleProgressBar*> vecSectors;
    std::vector<libzarn::IDisplayObject*> vecCheckboxesOverall;
    std::vector<libzarn::ITextField*> vecTextsTypeOverall;
};

class CGameLabAchievementsLevel3Page : public CGameLabAchievementsPage<SGameLabAchievementsLevel3Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabAchievementsLevel3Set;

    bool ReadAdditionalConfigurationData(const CKtvVariant& configuration) override;
    void ReadPageValues() override;

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;

private:
    // Where the channel type of a position stands in the data lists, or -1 (no such position or type).
    int64_t ServerIndex(size_t nPosition) const;
    // The colour of a position's channel type; false when the type has none.
    bool PositionColor(size_t nPosition, uint32_t& uColor) const;
    void SetTypeLabels(const std::vector<libzarn::ITextField*>& vecTexts) const;

    std::vector<int32_t> m_vecShowOrder;
    std::vector<int32_t> m_vecServerIndexes;
    std::vector<uint32_t> m_vecColors;
    TKtvString<char> m_strLabelPrefix;
    float m_fGap = 1.0f;
    std::vector<float> m_vecShares;
    std::vector<bool> m_vecPlayed;
};
