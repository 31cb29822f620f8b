#pragma once
// CDashboardWidgetControlGameLab: the Game Lab tile (type 14): the player's level, the levels at both ends of
// the progress bar and the bar's width as the progress towards the next level.

#include <memory>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"

class IDashboardWidgetProviderLoyalty;

class CDashboardWidgetControlGameLab : public CDashboardViewWidgetControlBase {
public:
    static constexpr const char* LEVEL_KEY = "common.text.levelAbrrevWithNumber";

    CDashboardWidgetControlGameLab() = default;
    ~CDashboardWidgetControlGameLab() override = default;

protected:
    struct SGameLabSet : SDisplayObjectsSet {
        std::shared_ptr<libzarn::CTextField> spCurrentLevel;
        std::shared_ptr<libzarn::CTextField> spCurrentProgressLevel;
        std::shared_ptr<libzarn::CTextField> spNextProgressLevel;
        std::shared_ptr<libzarn::IDisplayObject> spProgress;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    // The base's keys; false unless the provider answers the loyalty interface.
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    void UpdateWidgetControlUI() override;

private:
    IDashboardWidgetProviderLoyalty* m_pLoyalty = nullptr;
};
