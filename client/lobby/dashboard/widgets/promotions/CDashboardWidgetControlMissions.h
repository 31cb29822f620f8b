#pragma once
// CDashboardWidgetControlMissions (type 11): the chosen mission's title, icon, current phase progress "done/total"
// and the phase's prize text; empty without a mission. A click opens the mission's promotion and is always taken.

#include <memory>

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlPromotionsBase.h"

class IDashboardWidgetProviderMissions;

namespace libzarn {
class CImage;
class CLangLocalizer;
class CTextField;
} // namespace libzarn

class CDashboardWidgetControlMissions : public CDashboardWidgetControlPromotionsBase {
public:
    static constexpr const char* PRIZE_KEY_FORMAT = "srv.mission.phase.prize.%d";

    CDashboardWidgetControlMissions();

protected:
    struct SMissionsObjectsSet : SPromotionsObjectsSet {
        std::shared_ptr<libzarn::CTextField> spTitle;
        std::shared_ptr<libzarn::CTextField> spProgress;
        std::shared_ptr<libzarn::CTextField> spReward;
        std::shared_ptr<libzarn::CImage> spIcon;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    void UpdateWidgetControlUI() override;
    int OnWidgetClickMessageHandler(const CKtvVariant& payload) override;

private:
    IDashboardWidgetProviderMissions* m_pMissionsProvider = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};
