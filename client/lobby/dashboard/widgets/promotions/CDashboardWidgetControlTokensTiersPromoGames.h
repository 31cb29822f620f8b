/*
 * Declares a tile that collects its title and tier rows from the page into a display objects set
 * and refills them from the provider on each UI update. The provider and the row patterns come
 * from the configuration, which has to be read before rows are assigned or filled. The localizer
 * is fetched at construction.
 */
#pragma once
// CDashboardWidgetControlTokensTiersPromoGames (types 10 and 22): the title, one row per open tier with its icon,
// "Total {0} tokens" with the tier's name and the count, closed tiers hidden; a click opens the promotion.

#include <memory>
#include <vector>

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlPromotionsBase.h"

class IDashboardWidgetProviderTokensTiersPromoGames;

namespace libzarn {
class CImage;
class CLangLocalizer;
class CTextField;
} // namespace libzarn

class CDashboardWidgetControlTokensTiersPromoGames : public CDashboardWidgetControlPromotionsBase {
public:
    // Its text is a format that receives the campaign's title.
    static constexpr const char* TITLE_WITH_CAMPAIGN_KEY = "dashboardView.widget.tokenTier.promoSpecificTitleText";
    static constexpr const char* TITLE_KEY = "dashboardView.widget.tokenTier.titleText";
    // Used directly as the format, not as a localisation key; row 2 gives "Total gold tokens".
    static constexpr const char* INFO_TEXT = "Total {0} tokens";

    CDashboardWidgetControlTokensTiersPromoGames();

    // bronze, silver, gold, diamond, then bronze again.
    static const char* TierName(size_t nRow);

protected:
    struct __STierRecordItemDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::CImage> spIcon;
        std::shared_ptr<libzarn::CTextField> spInfo;
        std::shared_ptr<libzarn::CTextField> spTokensCount;
    };
    struct STokensObjectsSet : SPromotionsObjectsSet {
        std::shared_ptr<libzarn::CTextField> spTitle;
        // The index is the container's number on the page and also selects the tier's name, count,
        // texture and colour.
        std::vector<__STierRecordItemDisplayObjectsSet__> vecRows;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    void UpdateWidgetControlUI() override;
    int OnWidgetClickMessageHandler(const CKtvVariant& payload) override;

private:
    void UpdateTitle(STokensObjectsSet& set);
    TKtvString<char> Localised(const char* pszKey) const;

    // Null until ReadConfigurationValues has found it; not deleted by this class.
    IDashboardWidgetProviderTokensTiersPromoGames* m_pTokensProvider = nullptr;
    CKtvVariant m_varTierPatterns;
    // May be null, so texts are fetched through Localised, which then returns an empty string.
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};
