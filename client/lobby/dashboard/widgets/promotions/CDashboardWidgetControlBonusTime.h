#pragma once
// CDashboardWidgetControlBonusTime (type 23): the bonus-time promotion's page with the title of its theme and the
// textures of that theme; no opt-in marker, touchable when a click message is configured.

#include <memory>

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlPromotionsBase.h"

class IDashboardWidgetProviderBonusTime;

namespace libzarn {
class CTextField;
}

class CDashboardWidgetControlBonusTime : public CDashboardWidgetControlPromotionsBase {
public:
    static constexpr const char* TITLE_KEY_PREFIX = "promo.bonustime.title.";

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;

protected:
    struct SBonusTimeObjectsSet : SPromotionsObjectsSet {
        std::shared_ptr<libzarn::CTextField> spTitle;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    void UpdateWidgetControlUI() override;
    void LoadTextures() override;

private:
    CKtvVariant m_varConfiguredTextures;
    IDashboardWidgetProviderBonusTime* m_pBonusTimeProvider = nullptr;
};
