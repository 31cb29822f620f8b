#pragma once
// The arithmetic of the hero's bet amounts, with no display objects: typed text read as an amount, tournament
// rounding to whole chips, and the point of a click inside a button in thousandths. Every result saturates.

#include <cstdint>
#include <string_view>

namespace ktvpokerlib {

class CKtvPokerTableBetAmounts {
public:
    // What the typed text is read against: the table's kind and display choices and the turn's limits.
    struct SInputContext {
        bool bTournament = false;  // amounts are hundredths of a chip, bets whole chips
        bool bPlayInCents = false; // cash table typed in cents
        bool bShowInBB = false;    // the player types big blinds
        int64_t llBigBlind = 0;    // the hand's big blind in table units
        int64_t llMot = 0;         // already in front of the hero this round
        int64_t llMin = 0;
        int64_t llMax = 0;
    };
    // The typed text as chips to add; bEmpty for empty text (the amount is then 0).
    struct SParsed {
        int64_t llAmount = 0;
        bool bEmpty = false;
    };

    // Reads the typed text: "," is the decimal point; in big blinds a trailing " BB" is cut off and a thousands
    // separator dropped; numbers keep at most 18 significant digits and saturate; what does not read is 0.
    static SParsed ParseTypedAmount(std::string_view text, const SInputContext& context);
    // The amount the control holds after the parse (the limits applied) and whether it took the parse unchanged.
    static bool IsTakenUnchanged(const SParsed& parsed, const SInputContext& context, int64_t& llTaken);
    // A tournament amount on whole chips (a multiple of 100), never below the minimum: rounded down, or up to the
    // next whole chip when rounding down would pass the minimum, or the maximum when that passes it.
    static int64_t RoundTournamentAmount(int64_t llAmount, int64_t llMin, int64_t llMax);
    // The tournament bet sent from the control's amount: the maximum within a chip of it (exactly one chip while
    // values show in big blinds), else the rounded amount.
    static int64_t TournamentBetToSend(int64_t llAmount, int64_t llMin, int64_t llMax, bool bShowInBB);
    // The position of a point inside [low, high] in thousandths, 0 for an empty extent, within [0, 1000].
    static int32_t PositionInThousandths(int32_t nPoint, int32_t nLow, int32_t nHigh);
    // Saturating helpers.
    static int64_t RoundHalfUp(double dValue);
    // Toward zero; NaN reads as 0.
    static int64_t TruncateToInt64(double dValue);
    static int64_t SaturatingSub(int64_t a, int64_t b);
    static int64_t SaturatingAdd(int64_t a, int64_t b);
    static int64_t Clamp(int64_t llValue, int64_t llMin, int64_t llMax);
};

} // namespace ktvpokerlib
