#pragma once
// CDashboardWidgetProviderZentrix21Promo (type 22): the tokens widget for the multiplier-21 promotion; the tokens
// per tier come from the item itself (a closed tier counts 0) and only its own updates refresh it.

#include "client/services/dashboard/providers/promotions/CDashboardWidgetProviderTokensTiersPromoGames.h"

class CDashboardWidgetProviderZentrix21Promo : public CDashboardWidgetProviderTokensTiersPromoGames {
public:
    bool IsMessageForDataUpdate(int nId) override;

protected:
    bool ReadTokensByTiersData(ktvpokerlib::IPromotionProviderItem& item) override;
};
