#pragma once
// The value a player typed into the bet value popup's edit box, read without locale: per cent mode takes a whole
// number 1 to 500 as a pot fraction (150 -> 1.5), big-blind mode a decimal number (',' or '.') of at least 2.

#include <optional>

#include "shared/text/TKtvString.h"

class CBetValueText {
public:
    static constexpr int MIN_PERCENT = 1;
    static constexpr int MAX_PERCENT = 500;

    // No value for an empty text, trailing characters, an exponent, or a per cent outside 1 to 500.
    static std::optional<double> Parse(const TKtvString<char>& strText, bool bPercent);
    // The text as shown before editing, cut at its first "BB", else at its first "%", and from its first digit.
    static TKtvString<char> StripUnit(const TKtvString<char>& strText);
};
