#pragma once
// CDashboardWidgetControlTournamentTicketsToExpire: the tile showing the tournament ticket that expires first: name, amount and expiry; touchable only with a ticket; a click opens the ticket's details in the tickets view.

#include <memory>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"
#include "client/lobby/dashboard/widgets/DashboardTicketWidgetTexts.h"

class IDashboardWidgetProviderTicketsToExpire;

class CDashboardWidgetControlTournamentTicketsToExpire : public CDashboardViewWidgetControlBase {
public:
    CDashboardWidgetControlTournamentTicketsToExpire() = default;
    ~CDashboardWidgetControlTournamentTicketsToExpire() override = default;

protected:
    struct STicketSet : SDisplayObjectsSet {
        dashboard::STicketWidgetObjects objects;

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
