/*
 * Chooses between big-blind multiples and pot fractions for the quick bets before the flop, and
 * puts them on the buttons ahead of the shared bet handling.
 */
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStatePreFlop.h"

#include "pokerlib/table/actionui/CKtvPokerTableBetAmounts.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUIStatePostFlop.h"

namespace ktvpokerlib {

void CKtvPokerTablePlayerActionUIStatePreFlop::HandlePlayerTurn(CKtvPokerTablePlayerActionUI* pPanel,
                                                                CKtvPokerDataTableState* pState)
{
    CKtvPokerTablePlayerActionUIStateBase::HandlePlayerTurn(pPanel, pState);
}

void CKtvPokerTablePlayerActionUIStatePreFlop::HandleBetPossible(CKtvPokerTablePlayerActionUI* pPanel,
                                                                 CKtvPokerDataTableState* pState,
                                                                 const Amounts& vecAmounts, const Presets& vecPresets)
{
    ApplyStreetDefaults(pPanel, pState, vecAmounts, vecPresets);
    CKtvPokerTablePlayerActionUIStateBase::HandleBetPossible(pPanel, pState, vecAmounts, vecPresets);
}

CKtvPokerTablePlayerActionUIStateBase::Presets
CKtvPokerTablePlayerActionUIStatePreFlop::DefaultPresets(const STurn& turn, const Amounts& vecAmounts) const
{
    using Amt = CKtvPokerTableBetAmounts;
    if (turn.bPotLimit)
        return CKtvPokerTablePlayerActionUIStateBase::DefaultPresets(turn, vecAmounts);
    if (!turn.bHero)
        return {};
    const int64_t llBB = turn.llBigBlind;
    // The minimum comes on top of what the hero has already put in, so the sum is the smallest
    // total to raise to. With a big blind of 100 and 50 in, a minimum of 150 totals 200 and keeps
    // the multiples; 450 totals 500 and follows the pot.
    if (Amt::SaturatingAdd(turn.llMin, turn.llMot) > Amt::SaturatingAdd(llBB, llBB))
        return CKtvPokerTablePlayerActionUIStatePostFlop::PotPresets(turn, vecAmounts);
    // Turns a target total into the amount still to add: 3x of 100 with 50 already in is 250. A
    // product too large for the type is held at INT64_MAX.
    auto multiple = [&](int64_t n) {
        int64_t llOut = 0;
        if (__builtin_mul_overflow(llBB, n, &llOut))
            llOut = INT64_MAX;
        return Amt::SaturatingSub(llOut, turn.llMot);
    };
    return LimitPresets({{multiple(2), "2x"}, {multiple(3), "3x"}, {multiple(4), "4x"}, {turn.llMax, "allIn"}}, turn);
}

} // namespace ktvpokerlib
