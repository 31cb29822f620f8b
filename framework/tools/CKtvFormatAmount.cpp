/*
 * Turns integer amounts, counted in hundredths of a unit except for the credit layouts, into text
 * built from replaceable patterns. Setup stores the patterns; Format splits the amount, picks a
 * layout, builds the number and puts it into the currency or credits pattern and then into the
 * caller's outer pattern. Printf-style patterns are printed through Print, which checks them
 * against the values passed, while the others only have their amount tag replaced. The separate
 * format method prints a double and uses sprintf_format to learn the precision it must cut to.
 */
#include "framework/tools/CKtvFormatAmount.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tools/KtvPrintfPattern.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {

namespace {

using EV = EKtvPrintfValue;

constexpr char kDefaultCurrency[] = "${amount}";
constexpr char kDefaultInteger[] = "%lld";
constexpr char kDefaultCompact[] = "%3.2f";
// In this pattern and the thousands one, the text argument is what has already been built to the
// right of the number, so groups nest from the last to the first.
constexpr char kDefaultLong[] = "%01d%s";
constexpr char kDefaultCents[] = ".%02d";
constexpr char kDefaultThousands[] = ",%03d%s";
constexpr char kDefaultCredits[] = "{amount}";

// What the formatter passes to each printf-style pattern, in order.
constexpr std::array<EV, 1> kOneInteger = {EV::INTEGER};
constexpr std::array<EV, 2> kIntegerAndText = {EV::INTEGER, EV::TEXT};
constexpr std::array<EV, 1> kOneReal = {EV::REAL};

constexpr size_t kPrintBufferSize = 256;

// The checked and sized forms of the patterns a thread printed with lately, for the values they were given: a
// formatter prints with a few patterns of its own over and over, and each is checked once, not at every print.
class CNormalizedPatterns {
public:
    // The printable form of the pattern for the values; null when it does not fit them. Valid until the next call.
    const TKtvString<char>* Find(const TKtvString<char>& strPattern, std::span<const EV> kinds)
    {
        // Refusals are remembered as well, so a pattern that does not fit is not checked again
        // while its entry lasts. The value kinds are part of the key because the same text may fit
        // one list of values and not another.
        for (const SEntry& entry : m_aEntries)
            if (entry.bUsed && entry.strPattern == strPattern && std::ranges::equal(entry.kinds, kinds))
                return entry.bFits ? &entry.strFormat : nullptr;
        // Entries are replaced in turn: once 16 are filled, the next new pattern overwrites the
        // oldest. That is why a returned pointer must not be kept across calls.
        SEntry& entry = m_aEntries[m_nNext];
        m_nNext = (m_nNext + 1) % m_aEntries.size();
        entry.strPattern = strPattern;
        entry.kinds.assign(kinds.begin(), kinds.end());
        entry.strFormat.clear();
        entry.bFits = KtvNormalizePrintfPattern(strPattern, kinds, &entry.strFormat);
        entry.bUsed = true;
        return entry.bFits ? &entry.strFormat : nullptr;
    }

private:
    struct SEntry {
        bool bUsed = false;
        bool bFits = false;
        TKtvString<char> strPattern;
        std::vector<EV> kinds;
        TKtvString<char> strFormat;
    };
    std::array<SEntry, 16> m_aEntries;
    size_t m_nNext = 0;
};

// Every pattern is checked as it is printed (once per thread while it stays among the recent ones), so a pattern
// that somehow does not fit prints nothing instead of reading a value that was not passed.
template <typename... TArgs>
TKtvString<char> Print(const TKtvString<char>& strPattern, std::span<const EV> kinds, TArgs... args)
{
    // One cache per thread needs no lock. Each instantiation of Print, that is each list of
    // argument types, has its own.
    thread_local CNormalizedPatterns t_patterns;
    const TKtvString<char>* pFormat = t_patterns.Find(strPattern, kinds);
    if (!pFormat)
        return {};
    char buffer[kPrintBufferSize];
    // The normalized form must be used here, not the pattern itself: integers are passed as long
    // long even where the pattern says %d.
    const int n = std::snprintf(buffer, sizeof(buffer), pFormat->c_str(), args...);
    if (n < 0)
        return {};
    // snprintf returns the length the full text would need, which may exceed the buffer. Longer
    // output is cut to 255 characters.
    return TKtvString<char>(buffer, static_cast<size_t>(n) < sizeof(buffer) ? static_cast<size_t>(n) : sizeof(buffer) - 1);
}

TKtvString<char> PrintInteger(const TKtvString<char>& strPattern, long long n)
{
    return Print(strPattern, kOneInteger, n);
}

TKtvString<char> PrintIntegerAndText(const TKtvString<char>& strPattern, long long n, const TKtvString<char>& str)
{
    return Print(strPattern, kIntegerAndText, n, str.c_str());
}

TKtvString<char> Decimal(long long n) { return TKtvString<char>(std::to_string(n)); }

TKtvString<char> ReplaceAmountTag(const TKtvString<char>& strPattern, const TKtvString<char>& strAmount)
{
    return StringReplaceTag(strPattern, "amount", strAmount);
}

TKtvString<char> ApplyOuterPattern(TKtvString<char> strResult, const TKtvString<char>& strOuterPattern)
{
    // An empty outer pattern means no wrapping, not an empty result.
    return strOuterPattern.empty() ? strResult : ReplaceAmountTag(strOuterPattern, strResult);
}

ELIBZARNELOFORMATAMOUNT ResolveType(ELIBZARNELOFORMATAMOUNT eType, bool bWholeUnits)
{
    // Only the layouts that depend on the cents are changed. Under FORMAT_AMOUNT_AUTO, 500 becomes
    // whole and 550 gets cents; a compact request for 550 also falls back to cents, as the short
    // form has no place for them.
    switch (eType) {
    case FORMAT_AMOUNT_AUTO:
        return bWholeUnits ? FORMAT_AMOUNT_WHOLE : FORMAT_AMOUNT_CENTS;
    case FORMAT_AMOUNT_AUTO_GROUPED:
        return bWholeUnits ? FORMAT_AMOUNT_WHOLE_GROUPED : FORMAT_AMOUNT_CENTS_GROUPED;
    case FORMAT_AMOUNT_COMPACT:
        return bWholeUnits ? FORMAT_AMOUNT_COMPACT : FORMAT_AMOUNT_CENTS;
    default:
        return eType;
    }
}

} // namespace

CKtvFormatAmount::CKtvFormatAmount()
    : m_strCurrencyPattern(kDefaultCurrency), m_strIntegerPattern(kDefaultInteger), m_strCompactPattern(kDefaultCompact),
      m_strLongPattern(kDefaultLong), m_strCentsPattern(kDefaultCents), m_strThousandsPattern(kDefaultThousands),
      m_strCreditsPattern(kDefaultCredits)
{
}

CKtvFormatAmount::~CKtvFormatAmount() = default;

// A pattern that does not fit its values is treated like a missing one: the field takes its
// default when bDefaultsForMissing is set and otherwise keeps what it had. Calls without defaults
// can therefore change single patterns.
void CKtvFormatAmount::Setup(const PatternMap& mapPatterns, bool bDefaultsForMissing)
{
    struct SPatternField {
        const char* pszKey;
        TKtvString<char> CKtvFormatAmount::*pField;
        const char* pszDefault;
        // Must name the same kinds as the Print call that uses the field. If they differ, a
        // pattern accepted here would be refused at printing and give empty text.
        std::span<const EV> printedWith; // empty for the texts in which only the tag is replaced
        bool bPrinted;
    };
    static const SPatternField kFields[] = {
        {"currency", &CKtvFormatAmount::m_strCurrencyPattern, kDefaultCurrency, {}, false},
        {"currency_nd", &CKtvFormatAmount::m_strSmallCurrencyPattern, "", {}, false},
        {"integer", &CKtvFormatAmount::m_strIntegerPattern, kDefaultInteger, kOneInteger, true},
        {"compact", &CKtvFormatAmount::m_strCompactPattern, kDefaultCompact, {}, false},
        {"long", &CKtvFormatAmount::m_strLongPattern, kDefaultLong, kIntegerAndText, true},
        {"long_cents", &CKtvFormatAmount::m_strCentsPattern, kDefaultCents, kOneInteger, true},
        {"long_thousands", &CKtvFormatAmount::m_strThousandsPattern, kDefaultThousands, kIntegerAndText, true},
        {"coinsize", &CKtvFormatAmount::m_strCoinPattern, "", kOneReal, true},
        {"coinsize_cent", &CKtvFormatAmount::m_strCoinCentPattern, "", kOneInteger, true},
        {"credits", &CKtvFormatAmount::m_strCreditsPattern, kDefaultCredits, {}, false},
    };
    for (const SPatternField& field : kFields) {
        auto it = mapPatterns.find(field.pszKey);
        if (it != mapPatterns.end() && (!field.bPrinted || KtvNormalizePrintfPattern(it->second, field.printedWith)))
            this->*field.pField = it->second;
        else if (bDefaultsForMissing)
            this->*field.pField = field.pszDefault;
    }
}

TKtvString<char> CKtvFormatAmount::Format(long long nAmount, ELIBZARNELOFORMATAMOUNT eType,
                                          const TKtvString<char>& strOuterPattern) const
{
    // The magnitude is taken unsigned so that the lowest 64-bit amount has one too.
    const bool bNegative = nAmount < 0;
    // For -12345 the magnitude is 12345, giving 123 units, 45 cents and a sign of -1. Splitting
    // the magnitude keeps the cents positive, so they can be printed after the units.
    const unsigned long long nMagnitude = bNegative ? 0ull - static_cast<unsigned long long>(nAmount)
                                                    : static_cast<unsigned long long>(nAmount);
    const long long nSign = bNegative ? -1 : 1;
    const long long nUnits = static_cast<long long>(nMagnitude / 100);
    const int nCents = static_cast<int>(nMagnitude % 100);
    // Small amounts are shown as a bare count of hundredths, 50 as "50", in a currency pattern of
    // their own. Zero and negative amounts do not qualify, nor does any amount while that pattern
    // is empty.
    const bool bSmall = nAmount >= 1 && nAmount <= 99 && !m_strSmallCurrencyPattern.empty();

    const ELIBZARNELOFORMATAMOUNT eResolved = ResolveType(eType, nCents == 0);
    TKtvString<char> strNumber;
    switch (eResolved) {
    case FORMAT_AMOUNT_WHOLE:
        // Asked for directly, this layout drops the cents without rounding: 1299 prints 12.
        strNumber = bSmall ? Decimal(nAmount) : PrintInteger(m_strIntegerPattern, nSign * nUnits);
        break;
    case FORMAT_AMOUNT_WHOLE_GROUPED:
        strNumber = nUnits < 1000 ? PrintInteger(m_strIntegerPattern, nSign * nUnits)
                                  : FormatGrouped(static_cast<unsigned long long>(nUnits), {}, nSign);
        break;
    case FORMAT_AMOUNT_COMPACT:
        strNumber = FormatCompact(nSign * nUnits);
        break;
    case FORMAT_AMOUNT_CENTS:
        // The sign is written by hand because the units may be 0: -50 has to give "-0.50" with the
        // default cents pattern, and a zero cannot carry the minus.
        if (bSmall)
            strNumber = Decimal(nAmount);
        else
            strNumber = (bNegative ? "-" : "") + Decimal(nUnits) + FormatCents(nCents);
        break;
    case FORMAT_AMOUNT_CENTS_GROUPED:
        if (bSmall) {
            strNumber = Decimal(nAmount);
        } else {
            strNumber = FormatGrouped(static_cast<unsigned long long>(nUnits), FormatCents(nCents), nSign);
            // The leading group 0 carries no sign of its own.
            if (nUnits == 0 && bNegative)
                strNumber = "-" + strNumber;
        }
        break;
    case FORMAT_AMOUNT_ACCOUNTING:
        // The lead sign is fixed at 1 since parentheses mark a negative amount: -123456 gives
        // "(1,234.56)" with the default patterns.
        strNumber = FormatGrouped(static_cast<unsigned long long>(nUnits), FormatCents(nCents), 1);
        if (bNegative)
            strNumber = "(" + strNumber + ")";
        break;
    case FORMAT_AMOUNT_COINSIZE:
        // Returns at once because FormatCoinSize applies the outer pattern itself; going on would
        // wrap the text a second time.
        return FormatCoinSize(nAmount, strOuterPattern);
    case FORMAT_AMOUNT_CREDITS:
        // Credits are not divided by 100: an amount of 1250 prints as 1250. They also bypass the
        // currency pattern below.
        return ApplyOuterPattern(ReplaceAmountTag(m_strCreditsPattern, PrintInteger(m_strIntegerPattern, nAmount)),
                                 strOuterPattern);
    case FORMAT_AMOUNT_CREDITS_GROUPED: {
        TKtvString<char> strGrouped = nMagnitude < 1000 ? PrintInteger(m_strIntegerPattern, nAmount)
                                                        : FormatGrouped(nMagnitude, {}, nSign);
        return ApplyOuterPattern(ReplaceAmountTag(m_strCreditsPattern, strGrouped), strOuterPattern);
    }
    case FORMAT_AMOUNT_CREDITS_COMPACT:
        // FormatCompact has already applied the credits pattern, so only the outer one is left.
        return ApplyOuterPattern(FormatCompact(nAmount), strOuterPattern);
    default:
        return {};
    }

    // The layouts listed here must be the ones that print the bare amount when bSmall holds. The
    // others print units even for small amounts and need the ordinary currency pattern.
    const bool bSmallPattern = bSmall && (eResolved == FORMAT_AMOUNT_WHOLE || eResolved == FORMAT_AMOUNT_CENTS ||
                                          eResolved == FORMAT_AMOUNT_CENTS_GROUPED);
    return ApplyOuterPattern(ReplaceAmountTag(bSmallPattern ? m_strSmallCurrencyPattern : m_strCurrencyPattern, strNumber),
                             strOuterPattern);
}

TKtvString<char> CKtvFormatAmount::FormatCoinSize(long long nAmount, const TKtvString<char>& strOuterPattern) const
{
    const bool bSmall = nAmount >= 1 && nAmount <= 99 && !m_strSmallCurrencyPattern.empty();
    // The order of the tests is the order of preference: small currency pattern, coin cent
    // pattern, coin pattern, then the automatic layout. Calling back into Format cannot loop,
    // because the automatic type resolves to whole or cents and never to the coin size.
    if (bSmall)
        return Format(nAmount, FORMAT_AMOUNT_AUTO, strOuterPattern);
    if (nAmount <= 99 && !m_strCoinCentPattern.empty())
        return ApplyOuterPattern(PrintInteger(m_strCoinCentPattern, nAmount), strOuterPattern);
    // The pattern takes a real number of units, so 250 is passed as 2.5.
    if (!m_strCoinPattern.empty())
        return ApplyOuterPattern(Print(m_strCoinPattern, kOneReal, static_cast<double>(nAmount) / 100.0), strOuterPattern);
    return Format(nAmount, FORMAT_AMOUNT_AUTO, strOuterPattern);
}

TKtvString<char> CKtvFormatAmount::FormatCompact(long long nValue) const
{
    // Quotients are printed at 64 bits: an int would wrap for the largest amounts.
    TKtvString<char> strCompact;
    // Exact multiples are tested before the fractional forms so that they carry no decimals: 5000
    // gives "5K" and 1500 "1.5K", 2000000 gives "2M" and 1250000 "1.25M". Values below 1000,
    // negative ones included, are printed in full.
    if (nValue < 1000)
        strCompact = PrintInteger(m_strIntegerPattern, nValue);
    else if (nValue < 1000000 && nValue % 1000 == 0)
        strCompact.Format("%lldK", nValue / 1000);
    else if (nValue < 1000000)
        strCompact.Format("%.1fK", static_cast<double>(static_cast<float>(nValue) / 1000.0f));
    else if (nValue % 1000000 == 0)
        strCompact.Format("%lldM", nValue / 1000000);
    else
        strCompact.Format("%.2fM", static_cast<double>(static_cast<float>(nValue) / 1000000.0f));
    return ReplaceAmountTag(m_strCreditsPattern, strCompact);
}

TKtvString<char> CKtvFormatAmount::FormatGrouped(unsigned long long nValue, TKtvString<char> strTail,
                                                 long long nLeadSign) const
{
    // Takes three digits at a time from the right. With the default patterns, 1234567 and a tail
    // of ".89" give ",567.89", then ",234,567.89", and the leading 1 makes "1,234,567.89". The
    // default pads each inner group to three digits, so 1005 becomes "1,005".
    while (nValue >= 1000) {
        strTail = PrintIntegerAndText(m_strThousandsPattern, static_cast<long long>(nValue % 1000), strTail);
        nValue /= 1000;
    }
    // Below 1000 here, so the signed leading group cannot overflow.
    return PrintIntegerAndText(m_strLongPattern, nLeadSign * static_cast<long long>(nValue), strTail);
}

TKtvString<char> CKtvFormatAmount::FormatCents(int nCents) const
{
    return PrintInteger(m_strCentsPattern, nCents);
}

void CKtvFormatAmount::format(TKtvString<char>& strResult, const TKtvString<char>& strPattern, const double& dValue) const
{
    // Cleared first, so a pattern that does not take exactly one real value leaves an empty
    // result.
    strResult.clear();
    if (!KtvNormalizePrintfPattern(strPattern, kOneReal))
        return;
    double dPrinted = dValue;
    CKtvVariant varFormat;
    if (sprintf_format(strPattern, varFormat)) {
        CKtvVariant* pType = nullptr;
        if (varFormat.GetExistingValueRaw("type", pType) && pType->AsString() == "f") {
            CKtvVariant* pPrecision = nullptr;
            const int nPrecision = varFormat.GetExistingValueRaw("precision", pPrecision) ? pPrecision->AsInt() : 6;
            const double dScale = std::pow(10.0, nPrecision);
            // Cuts down to the printed precision instead of rounding to nearest: with "%.2f",
            // 2.789 gives 2.78. The 0.05 lifts values just short of the next step, so 2.7996 gives
            // 2.80, and 0.29, which scales to slightly under 29, stays 0.29.
            dPrinted = std::floor(dValue * dScale + 0.05) / dScale;
        }
    }
    strResult = Print(strPattern, kOneReal, dPrinted);
}

namespace {

bool IsConversionChar(char c) { return std::string_view("cCdiouxXeEfgGnpsS").find(c) != std::string_view::npos; }

// Adds the digits at pos onto the int already under the key (0 when absent), saturating instead of overflowing.
void AccumulateDigits(std::string_view text, size_t& pos, const char* pszKey, CKtvVariant& varFormat)
{
    CKtvVariant* pExisting = nullptr;
    long long nValue = varFormat.GetExistingValueRaw(pszKey, pExisting) ? pExisting->AsInt() : 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // The cap is applied after each digit, so the 64-bit intermediate cannot overflow however
        // long the run is; 99999999999 ends as 2147483647.
        nValue = std::min<long long>(nValue * 10 + (text[pos] - '0'), std::numeric_limits<int>::max());
        ++pos;
    }
    varFormat.AddToMap(pszKey, static_cast<int>(nValue));
}

} // namespace

// Splits the first conversion of the pattern into map entries: "%08.3f" gives flags "0", width 8,
// precision 3 and type "f". Absent parts get no key. On false, entries found before the failure
// remain in varFormat, so the caller should rely on them only after true.
bool sprintf_format(const TKtvString<char>& strPattern, CKtvVariant& varFormat)
{
    const std::string_view text(strPattern);
    size_t pos = text.find('%');
    if (pos == std::string_view::npos)
        return false;
    ++pos;
    while (pos < text.size() && std::string_view(" #+-0").find(text[pos]) != std::string_view::npos) {
        CKtvVariant* pFlags = nullptr;
        TKtvString<char> strFlags = varFormat.GetExistingValueRaw("flags", pFlags) ? pFlags->AsString() : TKtvString<char>();
        strFlags.push_back(text[pos]);
        varFormat.AddToMap("flags", strFlags);
        ++pos;
    }
    // A width cannot start with 0, because the loop above has already taken leading zeros as
    // flags.
    if (pos < text.size() && text[pos] >= '1' && text[pos] <= '9')
        AccumulateDigits(text, pos, "width", varFormat);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            AccumulateDigits(text, pos, "precision", varFormat);
    }
    if (pos < text.size() && (text[pos] == 'h' || text[pos] == 'l')) {
        varFormat.AddToMap("typeprefix", TKtvString<char>(1, text[pos]));
        ++pos;
    } else if (pos < text.size() && text[pos] == 'I') {
        // Since pos is inside the text, pos + 1 is at most its length and substr cannot throw;
        // near the end it yields a shorter view that matches neither size. "%I64d" gives the
        // prefix "I64" and type "d".
        const std::string_view digits = text.substr(pos + 1, 2);
        if (digits == "64" || digits == "32") {
            varFormat.AddToMap("typeprefix", TKtvString<char>("I") + TKtvString<char>(digits));
            pos += 3;
        } else {
            varFormat.AddToMap("typeprefix", "I");
            ++pos;
        }
    }
    // Fails when the text ends before a conversion letter or has another character there, as in
    // "%%".
    if (pos >= text.size() || !IsConversionChar(text[pos]))
        return false;
    varFormat.AddToMap("type", TKtvString<char>(1, text[pos]));
    return true;
}

} // namespace libzarn
