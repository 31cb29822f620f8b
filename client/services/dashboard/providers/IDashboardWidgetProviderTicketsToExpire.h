#pragma once
// IDashboardWidgetProviderTicketsToExpire: what the tickets-to-expire widgets ask their provider: a copy of the
// chosen ticket of their kind.

#include "pokerlib/db/tables/lobby/CCashGameTicketDBTableRecord.h"
#include "pokerlib/db/tables/tournaments/CTournamentTicketDBTableRecord.h"

class IDashboardWidgetProviderTicketsToExpire {
public:
    static constexpr const char* IID = "17ea870f-b10e-4eaa-9fad-f72ce153080c";
    static constexpr int TICKET_COPIED = 0;
    static constexpr int NO_TICKET = 1;
    static constexpr int OTHER_KIND = -1;

    virtual ~IDashboardWidgetProviderTicketsToExpire() = default;

    // 0 copied; 1 none chosen; -1 the provider follows tournament tickets or has no cash-game tickets table.
    virtual int GetCashTicketToExpireData(ktvpokerlib::CCashGameTicketDBTableRecord& out) = 0;
    // 0 copied; 1 none chosen; -1 the provider follows cash-game tickets or has no tournament tickets table.
    virtual int GetTournamentTicketToExpireData(ktvpokerlib::CTournamentTicketDBTableRecord& out) = 0;
};
