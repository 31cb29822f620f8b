// Fuzzes the amount the hero types into the bet box: the bytes are read (CFuzzReader) as the table kind and
// display flags (tournament, play in cents, big blinds), the hand's big blind, the hero's round contribution and
// the turn's minimum and maximum, then up to 256 bytes of text, read as the bet control reads it, taken as the
// control takes it and sent as Enter sends it. It must hold: no undefined behaviour from huge digits, "nan" or
// "1e999"; an amount is taken only when it is the parse (or the minimum for a big-blind text just below it); and
// every amount taken and sent lies within [minimum, maximum]. The same text bytes then drive the bet calculator's
// keypad (up to 64 presses, the limits as round totals, the big blind as step): typing stops at 12 characters and
// every submitted amount lies within the limits handed over.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzReader.h"
#include "pokerlib/table/actionui/CKtvPokerTableBetAmounts.h"
#include "pokerlib/table/actionui/CKtvPokerTableBetCalculatorKeys.h"

namespace {

using ktvpokerlib::CKtvPokerTableBetAmounts;

constexpr CFuzzCheck kCheck("fuzz_pokerlib_bet_input");
constexpr size_t kMaxText = 256;
constexpr size_t kMaxPresses = 64;

// One key per byte: digits, decimal point, delete, decrease, increase, submit and a new showing.
void PressCalculatorKeys(const std::string& strKeys, const CKtvPokerTableBetAmounts::SInputContext& context)
{
    using Keys = ktvpokerlib::CKtvPokerTableBetCalculatorKeys;
    Keys keys;
    const int64_t llMin = CKtvPokerTableBetAmounts::SaturatingAdd(context.llMin, context.llMot);
    const int64_t llMax = CKtvPokerTableBetAmounts::SaturatingAdd(context.llMax, context.llMot);
    keys.SetLimits(llMin, llMax, context.llBigBlind);
    keys.SetContext(context);
    const auto format = [](int64_t llAmount) { return std::to_string(llAmount); };
    for (size_t i = 0; i < std::min(strKeys.size(), kMaxPresses); ++i) {
        const int nKey = static_cast<uint8_t>(strKeys[i]) % 16;
        const size_t nBefore = keys.GetText().size();
        if (nKey <= 9)
            keys.PressDigit(nKey);
        else if (nKey == 10)
            keys.PressDecimal();
        else if (nKey == 11)
            keys.PressDelete();
        else if (nKey == 12)
            keys.PressDecrease(format);
        else if (nKey == 13)
            keys.PressIncrease(format);
        else if (nKey == 15)
            keys.Reset();
        if (nKey <= 10)
            kCheck(keys.GetText().size() <= std::max(Keys::MAX_TYPED, nBefore), "typing stops at 12 characters");
        if (nKey == 14 && keys.CanSubmit())
            kCheck(keys.GetSubmitValue() >= keys.GetMin() && keys.GetSubmitValue() <= keys.GetMax(),
                   "a submitted amount lies within the limits");
        if (nKey == 12 || nKey == 13)
            kCheck(keys.GetValue() >= keys.GetMin() && keys.GetValue() <= keys.GetMax(),
                   "a step stays within the limits");
    }
}

int64_t Signed(CFuzzReader& reader)
{
    return static_cast<int64_t>(reader.Bits());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CFuzzReader reader(pData, nSize);
    const uint8_t uFlags = reader.Byte();
    CKtvPokerTableBetAmounts::SInputContext context;
    context.bTournament = (uFlags & 1) != 0;
    context.bPlayInCents = (uFlags & 2) != 0;
    context.bShowInBB = (uFlags & 4) != 0;
    context.llBigBlind = Signed(reader);
    context.llMot = Signed(reader);
    context.llMin = Signed(reader);
    context.llMax = Signed(reader);
    // The slider keeps its minimum at or below its maximum.
    if (context.llMin > context.llMax)
        std::swap(context.llMin, context.llMax);
    const size_t nOffset = std::min(nSize, static_cast<size_t>(1 + 4 * 8));
    const std::string strText(reinterpret_cast<const char*>(pData) + nOffset, std::min(nSize - nOffset, kMaxText));

    PressCalculatorKeys(strText, context);
    const auto parsed = CKtvPokerTableBetAmounts::ParseTypedAmount(strText, context);
    int64_t llTaken = 0;
    const bool bTaken = CKtvPokerTableBetAmounts::IsTakenUnchanged(parsed, context, llTaken);
    kCheck(llTaken >= context.llMin && llTaken <= context.llMax, "the amount taken lies within the limits");
    if (!bTaken)
        return 0;
    kCheck(!parsed.bEmpty, "empty text is never taken");
    kCheck(llTaken == parsed.llAmount || (context.bShowInBB && parsed.llAmount < context.llMin && llTaken == context.llMin),
           "an amount is taken only as parsed");
    // Enter sends what was taken; at tournament tables on whole chips or the maximum.
    const int64_t llSent = context.bTournament
                               ? CKtvPokerTableBetAmounts::TournamentBetToSend(llTaken, context.llMin, context.llMax,
                                                                               context.bShowInBB)
                               : llTaken;
    kCheck(llSent >= context.llMin && llSent <= context.llMax, "the amount sent lies within the limits");
    return 0;
}
