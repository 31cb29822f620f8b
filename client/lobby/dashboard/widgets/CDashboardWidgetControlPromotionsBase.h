#pragma once
// CDashboardWidgetControlPromotionsBase: a promotion widget; its opt-in marker ("OptInContentContainer" below the
// page root) shows exactly while the provider's promotion waits for the player's opt-in.

#include <memory>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"

class IDashboardWidgetProviderPromotionsBase;

class CDashboardWidgetControlPromotionsBase : public CDashboardViewWidgetControlBase {
public:
    static constexpr const char* OPT_IN_CONTAINER_SUFFIX = "OptInContentContainer";

    // The base's creation, then the provider's promotions interface (none when it has none).
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;

protected:
    struct SPromotionsObjectsSet : SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spOptInContainer;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    void UpdateWidgetControlUI() override;

    IDashboardWidgetProviderPromotionsBase* m_pPromotionsProvider = nullptr;
};
