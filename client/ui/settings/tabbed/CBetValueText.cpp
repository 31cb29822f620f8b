// Typed bet values: whole-string, locale-free number reading with std::from_chars.

#include "client/ui/settings/tabbed/CBetValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

std::optional<double> CBetValueText::Parse(const TKtvString<char>& strText, bool bPercent)
{
    std::string strValue(strText);
    if (strValue.empty())
        return std::nullopt;
    const char* pBegin = strValue.data();
    const char* pEnd = pBegin + strValue.size();
    if (bPercent) {
        int nPercent = 0;
        const auto [pStop, ec] = std::from_chars(pBegin, pEnd, nPercent);
        // The number must reach the end of the text: "150" gives 1.5, while "12.5" stops at the
        // point and is refused.
        if (ec != std::errc() || pStop != pEnd || nPercent < MIN_PERCENT || nPercent > MAX_PERCENT)
            return std::nullopt;
        return nPercent / 100.0;
    }
    // from_chars knows only the point as decimal separator, so "2,5" is read as "2.5".
    std::replace(strValue.begin(), strValue.end(), ',', '.');
    pBegin = strValue.data();
    pEnd = pBegin + strValue.size();
    double dValue = 0.0;
    const auto [pStop, ec] = std::from_chars(pBegin, pEnd, dValue, std::chars_format::fixed);
    if (ec != std::errc() || pStop != pEnd || !std::isfinite(dValue))
        return std::nullopt;
    // A smaller number is raised and not refused: "1.5" gives 2.0.
    return std::max(2.0, dValue);
}

// "2.5BB" becomes "2.5" and "$75%" becomes "75". The unit is cut first, then whatever stands
// before the first digit; a text without digits keeps what the cut left.
TKtvString<char> CBetValueText::StripUnit(const TKtvString<char>& strText)
{
    std::string strValue(strText);
    size_t nCut = strValue.find("BB");
    if (nCut == std::string::npos)
        nCut = strValue.find('%');
    if (nCut != std::string::npos)
        strValue.erase(nCut);
    // A currency sign before the number is no part of what the player edits.
    const size_t nFirstDigit = strValue.find_first_of("0123456789");
    if (nFirstDigit != std::string::npos)
        strValue.erase(0, nFirstDigit);
    return TKtvString<char>(strValue.c_str());
}
