// Fuzzes the amount the hero types into the bet box: the bytes are read (CFuzzReader) as the table kind and
// display flags (tournament, play in cents, big blinds), the hand's big blind, the hero's round contribution and
// the turn's minimum and maximum, then up to 256 bytes of text, read as the bet control reads it, taken as the
// control takes it and sent as Enter sends it. It must hold: no undefined behaviour from huge digits, "nan" or
// "1e999"; an amount is taken only when it is the parse (or the minimum for a big-blind text just below it); and
// every amount taken and sent lies within [minimum, maximum].

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzReader.h"
#include "pokerlib/table/actionui/CKtvPokerTableBetAmounts.h"

namespace {

using ktvpokerlib::CKtvPokerTableBetAmounts;

constexpr CFuzzCheck kCheck("fuzz_pokerlib_bet_input");
constexpr size_t kMaxText = 256;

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
