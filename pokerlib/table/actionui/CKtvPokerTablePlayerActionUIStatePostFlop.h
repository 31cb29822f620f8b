#pragma once
// The hero's turn after the flop: quick bets of half, three quarters and the whole pot and all-in on no-limit
// tables; the flop, turn, river and showdown states are this state.

#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStateBase.h"

namespace ktvpokerlib {

class CKtvPokerTablePlayerActionUIStatePostFlop : public CKtvPokerTablePlayerActionUIStateBase {
public:
    void HandlePlayerTurn(CKtvPokerTablePlayerActionUI* pPanel, CKtvPokerDataTableState* pState) override;
    void HandleBetPossible(CKtvPokerTablePlayerActionUI* pPanel, CKtvPokerDataTableState* pState,
                           const Amounts& vecAmounts, const Presets& vecPresets) override;
    Presets DefaultPresets(const STurn& turn, const Amounts& vecAmounts) const override;

    // Half, three quarters and the pot from the server's amounts, and the maximum.
    static Presets PotPresets(const STurn& turn, const Amounts& vecAmounts);
};

} // namespace ktvpokerlib
