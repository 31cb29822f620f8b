#pragma once
// CDashboardWidgetControlOptInBanner (type 21): how many promotions wait for the player's opt-in (a singular text
// below two, else a plural one with the number); a click opens the first of them.

#include <memory>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"

class IDashboardWidgetProviderOptInBanner;

namespace libzarn {
class CLangLocalizer;
class CTextField;
} // namespace libzarn

class CDashboardWidgetControlOptInBanner : public CDashboardViewWidgetControlBase {
public:
    static constexpr const char* DEFAULT_PLURAL_KEY = "dashboardView.widget.optInBanner.textDescriptionPlural";
    static constexpr const char* DEFAULT_SINGULAR_KEY = "dashboardView.widget.optInBanner.textDescriptionSingular";

    CDashboardWidgetControlOptInBanner();

protected:
    struct SOptInBannerObjectsSet : SDisplayObjectsSet {
        std::shared_ptr<libzarn::CTextField> spText;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    void UpdateWidgetControlUI() override;
    int OnWidgetClickMessageHandler(const CKtvVariant& payload) override;

private:
    IDashboardWidgetProviderOptInBanner* m_pOptInProvider = nullptr;
    TKtvString<char> m_strPluralKey = DEFAULT_PLURAL_KEY;
    TKtvString<char> m_strSingularKey = DEFAULT_SINGULAR_KEY;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};
