#pragma once
// CDashboardWidgetControlCashGamesTicketsToExpire: the tile showing the cash-game ticket that expires first: name (after its first game), amount, expiry and the flops left; a click opens the ticket's details in the tickets view.

#include <memory>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"
#include "client/lobby/dashboard/widgets/DashboardTicketWidgetTexts.h"

class IDashboardWidgetProviderTicketsToExpire;

class CDashboardWidgetControlCashGamesTicketsToExpire : public CDashboardViewWidgetControlBase {
public:
    CDashboardWidgetControlCashGamesTicketsToExpire() = default;
    ~CDashboardWidgetControlCashGamesTicketsToExpire() override = default;

protected:
    struct STicketSet : SDisplayObjectsSet {
        dashboard::STicketWidgetObjects objects;
        std::shared_ptr<libzarn::CTextField> spFlopsLeft;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    // The base's keys; false unless the provider is a tickets-to-expire provider.
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    void UpdateWidgetControlUI() override;
    int OnWidgetClickMessageHandler(const CKtvVariant& payload) override;

private:
    IDashboardWidgetProviderTicketsToExpire* m_pTicketsProvider = nullptr;
};
