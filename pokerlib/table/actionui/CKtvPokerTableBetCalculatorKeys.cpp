/*
 * Keeps a keypad's text and its amount in step. Digit, point and delete edit the text and derive
 * the value from it through Recompute, while the step keys work the other way: they move the value
 * and write the text from it. ParseText is the stateless reader behind the typing keys. It yields
 * round totals, so unlike ParseTypedAmount it does not subtract what is already in front of the
 * hero. Limits and context should be set before the keys are used, because changing them does not
 * read the existing text again.
 */
#include "pokerlib/table/actionui/CKtvPokerTableBetCalculatorKeys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace ktvpokerlib {

namespace {

using Amounts = CKtvPokerTableBetAmounts;
constexpr int64_t kWholeChip = 100;

// Down to a whole chip (the text holds no sign, but a formatted minimum may).
int64_t TruncateToWholeChip(int64_t llAmount)
{
    const int64_t llRemainder = ((llAmount % kWholeChip) + kWholeChip) % kWholeChip;
    return Amounts::SaturatingSub(llAmount, llRemainder);
}

// The leading base-10 integer; what does not read, or does not fit, is 0 or saturates.
int64_t ReadInteger(const std::string& s)
{
    int64_t llValue = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), llValue);
    // llValue is unmodified when out of range, so the sign has to come from the text.
    if (result.ec == std::errc::result_out_of_range)
        return s.starts_with('-') ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return result.ec == std::errc() ? llValue : 0;
}

// The leading decimal number; what does not read is 0, what does not fit saturates.
double ReadDecimal(const std::string& s)
{
    double dValue = 0.0;
    const char* pBegin = s.data();
    const char* pEnd = s.data() + s.size();
    if (pBegin != pEnd && *pBegin == '.') {
        // "from_chars" wants a digit first; ".5" is 0.5.
        const std::string strPadded = "0" + s;
        // Recurses once at most, as the padded text starts with "0". A lone "." becomes "0." and
        // reads as 0.
        return ReadDecimal(strPadded);
    }
    const auto result = std::from_chars(pBegin, pEnd, dValue, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range)
        return std::numeric_limits<double>::max();
    if (result.ec != std::errc() || !std::isfinite(dValue))
        return 0.0;
    return dValue;
}

} // namespace

void CKtvPokerTableBetCalculatorKeys::SetLimits(int64_t llMin, int64_t llMax, int64_t llStep)
{
    // Keeps the minimum at or below the maximum, which the clamping in the step keys and
    // GetSubmitValue relies on.
    m_llMin = std::min(llMin, llMax);
    m_llMax = llMax;
    m_llStep = llStep;
}

void CKtvPokerTableBetCalculatorKeys::Reset()
{
    m_llValue = 0;
    m_strText.clear();
}

void CKtvPokerTableBetCalculatorKeys::Recompute()
{
    // Replaces a value left by a step key or SetValue. A digit typed after a step is appended to
    // the formatted text and the whole is read again, so a formatter should write text that
    // ParseText can read.
    m_llValue = ParseText(m_strText, m_context, m_llMin, m_llMax);
}

bool CKtvPokerTableBetCalculatorKeys::PressDigit(int nDigit)
{
    // The length limit applies to typing; text written by a step key may be longer, and then only
    // deleting shortens it.
    if (nDigit < 0 || nDigit > 9 || m_strText.size() >= MAX_TYPED)
        return false;
    m_strText.push_back(static_cast<char>('0' + nDigit));
    Recompute();
    return true;
}

bool CKtvPokerTableBetCalculatorKeys::PressDecimal()
{
    if (!CanDecimal() || m_strText.size() >= MAX_TYPED)
        return false;
    m_strText.push_back('.');
    Recompute();
    return true;
}

bool CKtvPokerTableBetCalculatorKeys::PressDelete()
{
    if (m_strText.empty())
        return false;
    m_strText.pop_back();
    Recompute();
    return true;
}

bool CKtvPokerTableBetCalculatorKeys::PressDecrease(const Formatter& format)
{
    // The step is taken first and clamped after. With limits 200 to 1000 and a step of 50, a typed
    // 5000 goes to 4950 and lands on 1000, while a typed 100 rises to 200.
    m_llValue = Amounts::Clamp(Amounts::SaturatingSub(m_llValue, m_llStep), m_llMin, m_llMax);
    m_strText = format ? format(m_llValue) : std::to_string(m_llValue);
    return true;
}

bool CKtvPokerTableBetCalculatorKeys::PressIncrease(const Formatter& format)
{
    m_llValue = Amounts::Clamp(Amounts::SaturatingAdd(m_llValue, m_llStep), m_llMin, m_llMax);
    m_strText = format ? format(m_llValue) : std::to_string(m_llValue);
    return true;
}

int64_t CKtvPokerTableBetCalculatorKeys::ParseText(std::string_view text,
                                                   const CKtvPokerTableBetAmounts::SInputContext& context,
                                                   int64_t llMin, int64_t llMax)
{
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    // Returns before the big blind minimum is applied, so empty text stays 0 and cannot be
    // submitted while the minimum is positive.
    if (s.empty())
        return 0;
    const bool bInBB = context.bShowInBB;
    if (!context.bTournament && context.bPlayInCents) {
        const int64_t llAmount = ReadInteger(s);
        return bInBB && llAmount < llMin ? llMin : llAmount;
    }
    const double d = ReadDecimal(s);
    int64_t llAmount = 0;
    if (bInBB && context.llBigBlind != 0) {
        const int64_t llRaw = Amounts::TruncateToInt64(d * static_cast<double>(context.llBigBlind) * 100.0);
        if (context.bTournament) {
            llAmount = std::min(llRaw, llMax);
            if (llAmount < llMax)
                llAmount = TruncateToWholeChip(llAmount);
        } else {
            // Rounded up to the next unit, then capped: 1.5 big blinds of 25 are 3750 hundredths,
            // which gives 38.
            llAmount = std::min(llRaw / 100 + (llRaw % 100 != 0 ? 1 : 0), llMax);
        }
    } else {
        llAmount = Amounts::RoundHalfUp(d * 100.0);
        // With a maximum of 2000, "12.5" is 1250 and becomes 1200. A maximum that is not a whole
        // chip stays reachable because amounts from it upward are not cut.
        if (context.bTournament && llAmount < llMax)
            llAmount = TruncateToWholeChip(llAmount);
    }
    // Outside big blinds an amount below the minimum is kept, so CanSubmit can refuse it while the
    // player is still typing.
    return bInBB && llAmount < llMin ? llMin : llAmount;
}

} // namespace ktvpokerlib
