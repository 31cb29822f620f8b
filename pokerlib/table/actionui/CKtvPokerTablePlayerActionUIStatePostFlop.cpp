/*
 * Puts the street's own quick bets on the buttons, where they apply, before the shared bet
 * handling runs, and works them out from the pot amounts handed in. Pot-limit tables get the
 * base's defaults instead.
 */
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStatePostFlop.h"

namespace ktvpokerlib {

void CKtvPokerTablePlayerActionUIStatePostFlop::HandlePlayerTurn(CKtvPokerTablePlayerActionUI* pPanel,
                                                                 CKtvPokerDataTableState* pState)
{
    CKtvPokerTablePlayerActionUIStateBase::HandlePlayerTurn(pPanel, pState);
}

void CKtvPokerTablePlayerActionUIStatePostFlop::HandleBetPossible(CKtvPokerTablePlayerActionUI* pPanel,
                                                                  CKtvPokerDataTableState* pState,
                                                                  const Amounts& vecAmounts, const Presets& vecPresets)
{
    ApplyStreetDefaults(pPanel, pState, vecAmounts, vecPresets);
    CKtvPokerTablePlayerActionUIStateBase::HandleBetPossible(pPanel, pState, vecAmounts, vecPresets);
}

CKtvPokerTablePlayerActionUIStateBase::Presets
CKtvPokerTablePlayerActionUIStatePostFlop::PotPresets(const STurn& turn, const Amounts& vecAmounts)
{
    // Index 3 is read below, so a shorter list gives no presets at all. The first amount is not
    // used. With amounts 20, 50, 75 and 100 and a maximum of 80, the pot entry is too large and is
    // left to LimitPresets.
    if (vecAmounts.size() < 4)
        return {};
    return LimitPresets({{vecAmounts[1], "half"}, {vecAmounts[2], "threeQuarters"}, {vecAmounts[3], "pot"},
                         {turn.llMax, "allIn"}},
                        turn);
}

CKtvPokerTablePlayerActionUIStateBase::Presets
CKtvPokerTablePlayerActionUIStatePostFlop::DefaultPresets(const STurn& turn, const Amounts& vecAmounts) const
{
    if (turn.bPotLimit)
        return CKtvPokerTablePlayerActionUIStateBase::DefaultPresets(turn, vecAmounts);
    return PotPresets(turn, vecAmounts);
}

} // namespace ktvpokerlib
