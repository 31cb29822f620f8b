#pragma once
// The new-ticket award service as the poker manager finds it by interface id: it announces each newly awarded
// cash-game and tournament ticket once, through the framework messages its award records name.

#include "pokerlib/services/IKtvPokerLibService.h"

namespace ktvpokerlib {

class IKtvNewTicketAwardService : public IKtvPokerLibService {
public:
    static constexpr const char* IID = "b19e8236-a9be-400e-8538-9bf14f984cb4";

    // Runs the check of the cash-game tickets when the seen marks are loaded, and closes its start-up check.
    virtual void OnCashGamesTicketsUpdateMessageHandler() = 0;
    virtual void OnTournamentsGamesTicketsUpdateMessageHandler() = 0;
    // One check of the tickets of a kind; the first check also drops the records checked only once on start.
    virtual void HandleCashGamesTicketsUpdate(bool bFirstCheck) = 0;
    virtual void HandleTournamentsTicketsUpdate(bool bFirstCheck) = 0;
};

} // namespace ktvpokerlib
