/*
 * Translates between typed amounts and whole cents using integer arithmetic alone. ParseCents
 * gathers digits through Append, which saturates instead of wrapping, and EditText writes the
 * shortest form that ParseCents reads back.
 */
#include "pokerlib/ui/buyin/CKtvBuyInAmountText.h"

#include <limits>

namespace ktvpokerlib {

namespace {

// The bound is the int64 maximum, so the final cast fits and negating it cannot overflow; a huge
// negative amount stops at minus this value.
constexpr uint64_t kSaturated = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// nValue * 10 + digit, held at the saturation bound.
uint64_t Append(uint64_t nValue, char digit)
{
    const uint64_t d = static_cast<uint64_t>(digit - '0');
    // Tests before multiplying, so the product cannot wrap. With 922337203685477580 so far, a
    // digit 7 still fits exactly, while an 8 saturates. A saturated value stays saturated.
    if (nValue > (kSaturated - d) / 10)
        return kSaturated;
    return nValue * 10 + d;
}

} // namespace

std::optional<int64_t> CKtvBuyInAmountText::ParseCents(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    bool bNegative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        bNegative = text.front() == '-';
        text.remove_prefix(1);
    }
    uint64_t nCents = 0;
    bool bSeparator = false, bDigit = false;
    int nFractionDigits = 0;
    for (char c : text) {
        if (c == '.' || c == ',') {
            if (bSeparator)
                return std::nullopt;
            bSeparator = true;
        } else if (c >= '0' && c <= '9') {
            bDigit = true;
            if (!bSeparator) {
                nCents = Append(nCents, c);
            } else if (nFractionDigits < 2) {
                // Later fraction digits are checked but dropped, so "1.999" gives 199.
                nCents = Append(nCents, c);
                ++nFractionDigits;
            }
        } else {
            return std::nullopt;
        }
    }
    // Catches an empty text as well as a lone sign or separator.
    if (!bDigit)
        return std::nullopt;
    // Scales to cents: "12,5" has gathered 125 and becomes 1250, "12" becomes 1200.
    for (; nFractionDigits < 2; ++nFractionDigits)
        nCents = Append(nCents, '0');
    const int64_t nValue = static_cast<int64_t>(nCents);
    return bNegative ? -nValue : nValue;
}

std::string CKtvBuyInAmountText::EditText(int64_t nCents)
{
    // Magnitude in unsigned arithmetic: the lowest value has no positive counterpart.
    const uint64_t nMagnitude = nCents < 0 ? 0 - static_cast<uint64_t>(nCents) : static_cast<uint64_t>(nCents);
    std::string strText = nCents < 0 ? "-" : "";
    strText += std::to_string(nMagnitude / 100);
    const uint64_t nRest = nMagnitude % 100;
    if (nRest != 0) {
        strText += '.';
        // Both digits are written even when the first is zero: a rest of 5 gives ".05", not ".5".
        strText += static_cast<char>('0' + nRest / 10);
        strText += static_cast<char>('0' + nRest % 10);
    }
    return strText;
}

} // namespace ktvpokerlib
