#pragma once
// The hero's turn on the turn (street 2): handled as after the flop, with the same quick bets.
// A street of its own so that the panel keeps one state per street.

#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStatePostFlop.h"

namespace ktvpokerlib {

class CKtvPokerTablePlayerActionUIStateTurn : public CKtvPokerTablePlayerActionUIStatePostFlop {
public:
    void HandlePlayerTurn(CKtvPokerTablePlayerActionUI* pPanel, CKtvPokerDataTableState* pState) override
    {
        CKtvPokerTablePlayerActionUIStatePostFlop::HandlePlayerTurn(pPanel, pState);
    }
};

} // namespace ktvpokerlib
