#pragma once
// The hero's turn before the flop: while nobody has raised beyond the big blind the quick bets raise to two, three
// and four big blinds, else they follow the pot as after the flop.

#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStateBase.h"

namespace ktvpokerlib {

class CKtvPokerTablePlayerActionUIStatePreFlop : public CKtvPokerTablePlayerActionUIStateBase {
public:
    void HandlePlayerTurn(CKtvPokerTablePlayerActionUI* pPanel, CKtvPokerDataTableState* pState) override;
    void HandleBetPossible(CKtvPokerTablePlayerActionUI* pPanel, CKtvPokerDataTableState* pState,
                           const Amounts& vecAmounts, const Presets& vecPresets) override;
    Presets DefaultPresets(const STurn& turn, const Amounts& vecAmounts) const override;
};

} // namespace ktvpokerlib
