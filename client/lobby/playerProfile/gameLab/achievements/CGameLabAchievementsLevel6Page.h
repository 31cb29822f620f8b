#pragma once
// Achievements level 6: the player's biggest stack in big blinds against a ladder of stack thresholds, passed
// thresholds in colour with their players, the others in grey.

#include <cstdint>
#include <vector>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsPage.h"

namespace libzarn {
class CImage;
}

struct SGameLabAchievementsLevel6Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    // "containerContent", or the content root when the configuration names no path.
    libzarn::IDisplayObject* pContainerContent = nullptr;
    libzarn::ITextField* pTextHeroBiggestStack = nullptr;
    // Entry i belongs to threshold i; the text lists end at their first path without a text field.
    std::vector<libzarn::CImage*> vecImagesStacks;
    std::vector<libzarn::ITextField*> vecTextsRanges;
    std::vector<libzarn::ITextField*> vecTextsPlayersInRanges;
};

class CGameLabAchievementsLevel6Page : public CGameLabAchievementsPage<SGameLabAchievementsLevel6Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabAchievementsLevel6Set;

    bool ReadAdditionalConfigurationData(const CKtvVariant& configuration) override;
    void ReadPageValues() override;
    void ShowPageLockedState(bool bLocked) override;

    const std::vector<int32_t>& GetThresholds() const { return m_vecThresholds; }

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__& set) override;

private:
    std::vector<int32_t> m_vecThresholds;
    std::vector<int64_t> m_vecPlayers;
    int32_t m_nBiggestStack = 0;
};
