#pragma once
// Turns 64-bit amounts in hundredths of a unit (cents, or credits as the server counts them) into display text from
// ten configurable patterns; the defaults give "$1,234,567.89" for 123456789 as cents grouped.

#include <map>

#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace libzarn {

// How an amount is shown; values outside this list give an empty text.
enum ELIBZARNELOFORMATAMOUNT : int {
    FORMAT_AMOUNT_AUTO = 0,            // whole units for multiples of 100, else units and cents
    FORMAT_AMOUNT_AUTO_GROUPED = 1,    // as AUTO, with digit groups
    FORMAT_AMOUNT_WHOLE = 2,           // whole units, cents dropped
    FORMAT_AMOUNT_WHOLE_GROUPED = 3,   // whole units, digit groups from 1,000 units up
    FORMAT_AMOUNT_COMPACT = 4,         // whole units as K and M, else units and cents
    FORMAT_AMOUNT_CENTS = 5,           // units and cents
    FORMAT_AMOUNT_CENTS_GROUPED = 6,   // units and cents with digit groups
    FORMAT_AMOUNT_ACCOUNTING = 7,      // grouped units and cents, negative amounts in parentheses
    FORMAT_AMOUNT_COINSIZE = 8,        // the coin patterns, else as AUTO
    FORMAT_AMOUNT_CREDITS = 9,         // the raw amount in the credits pattern
    FORMAT_AMOUNT_CREDITS_GROUPED = 10, // the raw amount with digit groups, in the credits pattern
    FORMAT_AMOUNT_CREDITS_COMPACT = 11, // the raw amount as K and M, in the credits pattern
};

class CKtvFormatAmount {
public:
    using PatternMap = std::map<TKtvString<char>, TKtvString<char>>;

    CKtvFormatAmount();
    CKtvFormatAmount(const CKtvFormatAmount&) = default;
    CKtvFormatAmount& operator=(const CKtvFormatAmount&) = default;
    virtual ~CKtvFormatAmount();

    // For each key ("currency", "currency_nd", "integer", "compact", "long", "long_cents", "long_thousands",
    // "coinsize", "coinsize_cent", "credits"): a present key sets its pattern, an empty value included. A missing
    // key, or a printf-style pattern that would read other values than the formatter passes it, restores the
    // default when bDefaultsForMissing is set and leaves the pattern unchanged otherwise.
    void Setup(const PatternMap& mapPatterns, bool bDefaultsForMissing);

    // The amount (hundredths) as the type shows it; a non-empty outer pattern then gets the result in place of
    // every "{amount}" tag.
    TKtvString<char> Format(long long nAmount, ELIBZARNELOFORMATAMOUNT eType,
                            const TKtvString<char>& strOuterPattern = TKtvString<char>()) const;

    // Prints one double with a pattern; for an "f" conversion the value is first cut to the pattern's precision
    // (6 when it names none). A pattern that does not read exactly one real value leaves the result empty.
    void format(TKtvString<char>& strResult, const TKtvString<char>& strPattern, const double& dValue) const;

private:
    TKtvString<char> FormatCoinSize(long long nAmount, const TKtvString<char>& strOuterPattern) const;
    TKtvString<char> FormatCompact(long long nValue) const;
    TKtvString<char> FormatGrouped(unsigned long long nValue, TKtvString<char> strTail, long long nLeadSign) const;
    TKtvString<char> FormatCents(int nCents) const;

    TKtvString<char> m_strCurrencyPattern;
    TKtvString<char> m_strSmallCurrencyPattern;
    TKtvString<char> m_strIntegerPattern;
    TKtvString<char> m_strCompactPattern;
    TKtvString<char> m_strLongPattern;
    TKtvString<char> m_strCentsPattern;
    TKtvString<char> m_strThousandsPattern;
    TKtvString<char> m_strCoinPattern;
    TKtvString<char> m_strCoinCentPattern;
    TKtvString<char> m_strCreditsPattern;
};

// Parses the first printf conversion of the pattern into the map: "flags" (text), "width" and "precision" (ints,
// accumulated onto values already in the map), "typeprefix" ("h", "l", "I", "I32", "I64") and "type" (one character
// of "cCdiouxXeEfgGnpsS"). False when no complete conversion follows the first "%"; only one size letter is read.
bool sprintf_format(const TKtvString<char>& strPattern, CKtvVariant& varFormat);

} // namespace libzarn
