#pragma once
// The fourth page of the Texas school: the generic school page with its parts exchanged, and a meter of four
// values whose arrows tell whether each rose over the one before; a rise picks the left part's second suggestion.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolSectionPageBase.h"
#include "framework/base/SColor.h"

class CGameLabSchoolSectionTexasLevel4Page : public CGameLabSchoolSectionPageBase {
public:
    static constexpr size_t METER_VALUES = 4;
    static constexpr size_t ARROWS = 3;

    struct __STexasLevel4PageDisplayObjectsSet__ : __SDisplayObjectsSet__ {
        std::array<libzarn::ITextField*, METER_VALUES> apMeterValues{};
        std::array<libzarn::IDisplayObject*, ARROWS> apArrows{};
    };

    std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(__SDisplayObjectsSet__& set, int nOrientation) override;
    void ReadPageValues() override;
    void UpdatePageContentUI() override;
    bool ReadAdditionalConfigurationData(const CKtvVariant& configuration) override;

    const std::array<int32_t, METER_VALUES>& GetMeterValues() const { return m_anMeterValues; }

private:
    std::vector<libzarn::SColor> m_vecArrowColors;
    TKtvString<char> m_strMeterLangIdPrefix;
    CKtvVariant m_leftSuggestionData;
    std::array<int32_t, METER_VALUES> m_anMeterValues{};
};
