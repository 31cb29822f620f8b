#pragma once
// CDashboardWidgetControlBonusShop: shows the player's bonus points, refreshed on every showing and on the points'
// change while visible.

#include <memory>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class IKtvPokerDBBalanceTable;
} // namespace ktvpokerlib

class CDashboardWidgetControlBonusShop : public CDashboardViewWidgetControlBase {
public:
    // Takes the balance table and the currency formatter; either may be missing.
    CDashboardWidgetControlBonusShop();
    ~CDashboardWidgetControlBonusShop() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;

protected:
    struct SBonusShopSet : SDisplayObjectsSet {
        std::shared_ptr<libzarn::CTextField> spPoints;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    void UpdateWidgetControlUI() override;

private:
    ktvpokerlib::IKtvPokerDBBalanceTable* m_pBalance = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
};
