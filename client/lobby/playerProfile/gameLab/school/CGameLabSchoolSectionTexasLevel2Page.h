#pragma once
// The second page of the Texas school: the generic school page with two counters, the aliases used and the active
// days with an avatar, read from the page data's fourth entry.

#include <cstdint>
#include <memory>

#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionPageBase.h"

class CGameLabSchoolSectionTexasLevel2Page : public CGameLabSchoolSectionPageBase {
public:
    struct __STexasLevel2PageDisplayObjectsSet__ : __SDisplayObjectsSet__ {
        libzarn::ITextField* pAliasesUsed = nullptr;
        libzarn::ITextField* pActiveDaysWithAvatar = nullptr;
    };

    std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(__SDisplayObjectsSet__& set, int nOrientation) override;
    void ReadPageValues() override;
    void UpdatePageContentUI() override;
    bool ReadAdditionalConfigurationData(const CKtvVariant& configuration) override;

    int32_t GetAliasesUsed() const { return m_nAliasesUsed; }
    int32_t GetActiveDaysWithAvatar() const { return m_nActiveDaysWithAvatar; }

private:
    int32_t m_nAliasesUsed = 0;
    int32_t m_nActiveDaysWithAvatar = 0;
};
