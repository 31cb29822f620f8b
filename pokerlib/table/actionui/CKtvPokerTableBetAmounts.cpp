/*
 * Turns what the player types or clicks into bet amounts with stateless functions, so the caller
 * passes the turn's limits in on each call. ParseTypedAmount reads the text as a round total and
 * takes off what already lies in front of the hero. IsTakenUnchanged then applies the limits to
 * that result and tells whether they altered it, so both need the same context. Tournament
 * rounding is shared by the parse and by TournamentBetToSend. Sums and conversions go through the
 * saturating helpers, so absurd input ends at an int64 limit instead of overflowing.
 */
#include "pokerlib/table/actionui/CKtvPokerTableBetAmounts.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace ktvpokerlib {

namespace {

constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int kMaxSignificantDigits = 18;
constexpr int64_t kWholeChip = 100;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips leading spaces and reads an optional sign; answers the position after them.
size_t ReadSign(const std::string& s, bool& bNegative)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        bNegative = s[i] == '-';
        ++i;
    }
    return i;
}

// The leading base-10 integer; more than 18 significant digits saturate; no digits read as 0.
int64_t ReadInteger(const std::string& s)
{
    bool bNegative = false;
    size_t i = ReadSign(s, bNegative);
    int64_t llValue = 0;
    int nSignificant = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        // Leading zeros are skipped before counting, so "000125" uses three of the 18 digits.
        // Eighteen digits stay below 10^18, which keeps both the multiplication and the final
        // negation inside int64.
        if (llValue == 0 && s[i] == '0')
            continue;
        if (++nSignificant > kMaxSignificantDigits)
            return bNegative ? kMin64 : kMax64;
        llValue = llValue * 10 + (s[i] - '0');
    }
    return bNegative ? -llValue : llValue;
}

// The leading decimal number (digits, a point, an exponent); "nan", "inf" and text without digits read as 0,
// numbers beyond the range of a double saturate.
double ReadDecimal(const std::string& s)
{
    bool bNegative = false;
    const size_t nStart = ReadSign(s, bNegative);
    // The sign is already consumed and from_chars would accept "inf" and "nan", so the first
    // character must be a digit or a point. A second sign, as in "+-5", also ends here as 0.
    if (nStart >= s.size() || !(IsDigit(s[nStart]) || s[nStart] == '.'))
        return 0.0;
    double dValue = 0.0;
    const char* pBegin = s.data() + nStart;
    const auto result = std::from_chars(pBegin, s.data() + s.size(), dValue, std::chars_format::general);
    // from_chars leaves dValue untouched when out of range, so the direction is taken from the
    // sign of the exponent.
    if (result.ec == std::errc::result_out_of_range) {
        // Too small reads as 0, too large as the largest finite number.
        const std::string strNumber(pBegin, result.ptr);
        const size_t nExp = strNumber.find_first_of("eE");
        const bool bTiny = nExp != std::string::npos && nExp + 1 < strNumber.size() && strNumber[nExp + 1] == '-';
        dValue = bTiny ? 0.0 : std::numeric_limits<double>::max();
    } else if (result.ec != std::errc() || !std::isfinite(dValue)) {
        return 0.0;
    }
    return bNegative ? -dValue : dValue;
}

// "1.250" typed in big blinds: the first non-digit after the first character, followed by three characters or
// more, is a thousands separator.
void DropThousandsSeparator(std::string& s)
{
    if (s.size() < 2)
        return;
    // Starts at 1 so that a leading sign or point is not taken for a separator. "1.250" has three
    // characters after the point and becomes "1250"; "1.25" has two and stays a decimal. Later
    // non-digits are not looked at.
    for (size_t i = 1; i < s.size(); ++i) {
        if (IsDigit(s[i]))
            continue;
        if (s.size() - i - 1 >= 3)
            s.erase(i, 1);
        return;
    }
}

} // namespace

int64_t CKtvPokerTableBetAmounts::TruncateToInt64(double dValue)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for values
    // int64 cannot hold. The bound is 2^63, because the largest int64 has no exact double.
    if (std::isnan(dValue))
        return 0;
    if (dValue >= 9.2233720368547758e18)
        return kMax64;
    if (dValue <= -9.2233720368547758e18)
        return kMin64;
    return static_cast<int64_t>(dValue);
}

int64_t CKtvPokerTableBetAmounts::RoundHalfUp(double dValue)
{
    // Halves go up for negatives too: 2.5 gives 3 and -2.5 gives -2.
    return TruncateToInt64(std::floor(dValue + 0.5));
}

int64_t CKtvPokerTableBetAmounts::SaturatingSub(int64_t a, int64_t b)
{
    int64_t llOut = 0;
    // Subtraction overflows upward only when b is negative, so the sign of b alone picks the
    // limit.
    if (__builtin_sub_overflow(a, b, &llOut))
        return b < 0 ? kMax64 : kMin64;
    return llOut;
}

int64_t CKtvPokerTableBetAmounts::SaturatingAdd(int64_t a, int64_t b)
{
    int64_t llOut = 0;
    if (__builtin_add_overflow(a, b, &llOut))
        return b > 0 ? kMax64 : kMin64;
    return llOut;
}

int64_t CKtvPokerTableBetAmounts::Clamp(int64_t llValue, int64_t llMin, int64_t llMax)
{
    if (llValue > llMax)
        llValue = llMax;
    // Tested last, so the minimum wins if the limits are crossed.
    if (llValue < llMin)
        llValue = llMin;
    return llValue;
}

CKtvPokerTableBetAmounts::SParsed CKtvPokerTableBetAmounts::ParseTypedAmount(std::string_view text,
                                                                              const SInputContext& context)
{
    SParsed parsed;
    if (text.empty()) {
        parsed.bEmpty = true;
        return parsed;
    }
    std::string s(text);
    for (char& c : s)
        if (c == ',')
            c = '.';
    if (const size_t nBB = s.rfind(" BB"); nBB != std::string::npos) {
        s.resize(nBB);
        DropThousandsSeparator(s);
    }
    int64_t llAmount = 0;
    // Play in cents reads an integer that ends at the first non-digit: "250" with 100 already in
    // front gives 150 to add.
    if (!context.bTournament && context.bPlayInCents) {
        llAmount = SaturatingSub(ReadInteger(s), context.llMot);
    } else {
        const double d = ReadDecimal(s);
        if (context.bShowInBB && context.llBigBlind != 0) {
            const double dBB = static_cast<double>(context.llBigBlind);
            int64_t llRaw = 0;
            if (context.bTournament) {
                llRaw = RoundHalfUp(d * dBB);
            } else {
                // Cash tables round up to the next unit, but cut at hundredths of a unit first, so
                // a smaller floating-point excess does not add one. 2.5 big blinds of 25 are 62.5,
                // so 6250 hundredths, 62 and a remainder, hence 63. With a big blind of 0 the text
                // is read as a plain amount in the branch below.
                llRaw = TruncateToInt64(d * dBB * 100.0);
                llRaw = llRaw / 100 + (llRaw % 100 != 0 ? 1 : 0);
            }
            llAmount = SaturatingSub(llRaw, context.llMot);
            if (llAmount > context.llMax)
                llAmount = context.llMax;
        } else {
            llAmount = SaturatingSub(RoundHalfUp(d * 100.0), context.llMot);
        }
    }
    // An amount at or past the maximum skips the rounding, which would turn it into the maximum
    // and hide from IsTakenUnchanged that the player typed too much.
    if (context.bTournament && llAmount < context.llMax)
        llAmount = RoundTournamentAmount(llAmount, context.llMin, context.llMax);
    parsed.llAmount = llAmount;
    return parsed;
}

bool CKtvPokerTableBetAmounts::IsTakenUnchanged(const SParsed& parsed, const SInputContext& context,
                                                int64_t& llTaken)
{
    llTaken = Clamp(parsed.llAmount, context.llMin, context.llMax);
    if (parsed.bEmpty)
        return false;
    // In big blinds, being raised to the minimum does not count as a change. With limits 200 to
    // 1000, a parsed 150 is taken as 200: unchanged in big blinds, changed otherwise.
    int64_t llCompared = parsed.llAmount;
    if (context.bShowInBB && llCompared < context.llMin)
        llCompared = context.llMin;
    return llTaken == llCompared;
}

int64_t CKtvPokerTableBetAmounts::RoundTournamentAmount(int64_t llAmount, int64_t llMin, int64_t llMax)
{
    if (llAmount >= llMax)
        return llMax;
    // The second modulo brings a negative remainder into 0 to 99, so rounding goes down below zero
    // as well: -30 leaves 70 and becomes -100.
    const int64_t llRemainder = ((llAmount % kWholeChip) + kWholeChip) % kWholeChip;
    if (llRemainder == 0)
        return llAmount;
    const int64_t llDown = SaturatingSub(llAmount, llRemainder);
    if (llDown >= llMin)
        return llDown;
    // 1250 becomes 1200 with a minimum of 1200, but 1300 with a minimum of 1220. If the maximum is
    // 1280, the result is 1280, so it need not be a whole chip.
    const int64_t llUp = SaturatingAdd(llDown, kWholeChip);
    return llUp <= llMax ? llUp : llMax;
}

int64_t CKtvPokerTableBetAmounts::TournamentBetToSend(int64_t llAmount, int64_t llMin, int64_t llMax, bool bShowInBB)
{
    if (llAmount >= llMax)
        return llAmount;
    const int64_t llGap = SaturatingSub(llMax, llAmount);
    // Avoids leaving less than a chip behind. With a maximum of 5050, 4960 is 90 short and sends
    // 5050; 4950 is exactly 100 short and sends 5050 in big blinds, otherwise 4900.
    if (llGap < kWholeChip || (llGap == kWholeChip && bShowInBB))
        return llMax;
    return RoundTournamentAmount(llAmount, llMin, llMax);
}

int32_t CKtvPokerTableBetAmounts::PositionInThousandths(int32_t nPoint, int32_t nLow, int32_t nHigh)
{
    // Widened before subtracting, since the distance between two int32 coordinates can overflow
    // int32. Point 150 in 100 to 300 gives 250.
    const int64_t llExtent = static_cast<int64_t>(nHigh) - nLow;
    if (llExtent <= 0)
        return 0;
    const float f = static_cast<float>(static_cast<int64_t>(nPoint) - nLow) / static_cast<float>(llExtent) * 1000.0f;
    if (!(f > 0.0f))
        return 0;
    if (f >= 1000.0f)
        return 1000;
    return static_cast<int32_t>(f);
}

} // namespace ktvpokerlib
