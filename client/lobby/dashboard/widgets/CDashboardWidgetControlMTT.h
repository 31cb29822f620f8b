#pragma once
// CDashboardWidgetControlMTT: the tournament schedule tile: a start-day text when the listed day is not today and
// one row per listed tournament (start time in the user's zone, name, buy-in); a click opens the schedule filtered
// by the widget's tags.

#include <memory>
#include <vector>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"

class IDashboardWidgetProviderMTT;

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
}

class CDashboardWidgetControlMTT : public CDashboardViewWidgetControlBase {
public:
    CDashboardWidgetControlMTT();
    ~CDashboardWidgetControlMTT() override;

protected:
    struct __SRecordItemDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::CTextField> spTimeStart;
        std::shared_ptr<libzarn::CTextField> spName;
        std::shared_ptr<libzarn::CTextField> spBuyIn;
    };
    struct SMttSet : SDisplayObjectsSet {
        std::shared_ptr<libzarn::CTextField> spStartDay;
        std::vector<__SRecordItemDisplayObjectsSet__> vecRows;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    // The base's keys and the row patterns; false unless the provider is a tournament schedule provider.
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    void UpdateWidgetControlUI() override;
    int OnWidgetClickMessageHandler(const CKtvVariant& payload) override;

private:
    IDashboardWidgetProviderMTT* m_pMttProvider = nullptr;
    CKtvVariant m_varRowPatterns;
    bool m_bHasRowPatterns = false;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
};
