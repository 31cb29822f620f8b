/*
 * Declares a tile whose rows are found on the page once per display objects set and refilled from
 * the provider on each UI update. The provider and row patterns come from the configuration, the
 * localizer from the constructor.
 */
#pragma once
// CDashboardWidgetControlLeaderboard (type 9): one row per leaderboard of its provider, the name and the player's
// position (the not-available text without one); the rows beyond the records hidden.

#include <memory>
#include <vector>

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlPromotionsBase.h"

class IDashboardWidgetProviderLeaderboard;

namespace libzarn {
class CLangLocalizer;
class CTextField;
} // namespace libzarn

class CDashboardWidgetControlLeaderboard : public CDashboardWidgetControlPromotionsBase {
public:
    static constexpr const char* NOT_AVAILABLE_KEY = "common.text.notAvailableAbbrev";

    CDashboardWidgetControlLeaderboard();

protected:
    struct __SLBRecordItemDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::CTextField> spName;
        std::shared_ptr<libzarn::CTextField> spPosition;
    };
    struct SLeaderboardObjectsSet : SPromotionsObjectsSet {
        // Index i holds the page's container number i and shows record i.
        std::vector<__SLBRecordItemDisplayObjectsSet__> vecRows;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    void UpdateWidgetControlUI() override;

private:
    // Set by ReadConfigurationValues, which fails when it is null; this class does not delete it.
    IDashboardWidgetProviderLeaderboard* m_pLeaderboardProvider = nullptr;
    CKtvVariant m_varRowPatterns;
    // Stays null when no CBoss instance exists at construction, so it is checked before use.
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};
