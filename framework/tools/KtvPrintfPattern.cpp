/*
 * Walks a pattern once from left to right, copying literal text and rebuilding each conversion
 * from its checked pieces: flags, width with precision, size and letter. Each conversion is
 * matched against the next entry of the caller's list of value kinds, and the first mismatch ends
 * the walk with false. The result grows in a local string and is handed over only once the whole
 * pattern has passed, so a refused pattern leaves the caller's string untouched.
 */
#include "framework/tools/KtvPrintfPattern.h"

#include <string_view>
#include <utility>

namespace libzarn {

namespace {

constexpr int kMaxWidthOrPrecision = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// Reads a run of digits at pos, refusing values above the cap; digits may be absent.
bool ReadNumber(std::string_view text, size_t& pos)
{
    int value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        // Checked after each digit, so value never exceeds 2559 (255 * 10 + 9) and a long run of
        // digits cannot overflow the int.
        if (value > kMaxWidthOrPrecision)
            return false;
        ++pos;
    }
    return true;
}

// The size letters the platform printf knows plus the "I", "I32" and "I64" prefixes of configurations written for
// another platform; the formatter here would read "I" as a flag and "64" as a width, so they are rewritten.
std::string_view ReadSize(std::string_view text, size_t pos)
{
    // The first match wins, so longer spellings stand before their prefixes: with "h" ahead of
    // "hh", "%hhd" would leave an "h" where the conversion letter is expected and be refused.
    static constexpr std::string_view kSizes[] = {"hh", "h", "ll", "l", "L", "q", "j", "z", "t", "I64", "I32", "I"};
    for (std::string_view size : kSizes) {
        if (text.substr(pos, size.size()) == size)
            return size;
    }
    return {};
}

bool ClassifyConversion(char c, EKtvPrintfValue& kind)
{
    if (IsOneOf(c, "diouxX"))
        kind = EKtvPrintfValue::INTEGER;
    else if (IsOneOf(c, "eEfFgGaA"))
        kind = EKtvPrintfValue::REAL;
    else if (c == 's')
        kind = EKtvPrintfValue::TEXT;
    else
        return false;
    return true;
}

bool SizeAllowed(EKtvPrintfValue kind, std::string_view size)
{
    switch (kind) {
    case EKtvPrintfValue::INTEGER:
        return true;
    case EKtvPrintfValue::REAL:
        return size.empty() || size == "l" || size == "L";
    case EKtvPrintfValue::TEXT:
        return size.empty();
    }
    return false;
}

} // namespace

bool KtvNormalizePrintfPattern(const TKtvString<char>& pattern, std::span<const EKtvPrintfValue> values,
                               TKtvString<char>* pNormalized)
{
    const std::string_view text(pattern);
    TKtvString<char> out;
    size_t nextValue = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t percent = text.find('%', pos);
        out.append(text.substr(pos, percent == std::string_view::npos ? std::string_view::npos : percent - pos));
        if (percent == std::string_view::npos)
            break;
        pos = percent + 1;
        if (pos < text.size() && text[pos] == '%') {
            out.append("%%");
            ++pos;
            continue;
        }
        const size_t flagsBegin = pos;
        // A leading 0 is taken here as a flag: "%05d" has the flag "0" and the width 5.
        while (pos < text.size() && IsOneOf(text[pos], " #+-0"))
            ++pos;
        const std::string_view flags = text.substr(flagsBegin, pos - flagsBegin);
        const size_t widthBegin = pos;
        if (!ReadNumber(text, pos))
            return false;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            if (!ReadNumber(text, pos))
                return false;
        }
        // Includes the dot: "%-8.3I64d" gives "8.3" here and comes out as "%-8.3lld".
        const std::string_view widthAndPrecision = text.substr(widthBegin, pos - widthBegin);
        const std::string_view size = ReadSize(text, pos);
        pos += size.size();
        EKtvPrintfValue kind;
        if (pos >= text.size() || !ClassifyConversion(text[pos], kind))
            return false; // also "*", "$" and a lone "%" at the end
        if (nextValue >= values.size() || values[nextValue] != kind || !SizeAllowed(kind, size))
            return false;
        if (kind == EKtvPrintfValue::TEXT && flags.find_first_not_of('-') != std::string_view::npos)
            return false;
        ++nextValue;
        out.push_back('%');
        out.append(flags);
        out.append(widthAndPrecision);
        // Only integers get a size back. Reals are passed as double, and a kept "L" would make the
        // formatter read a long double.
        if (kind == EKtvPrintfValue::INTEGER)
            out.append("ll");
        out.push_back(text[pos]);
        ++pos;
    }
    // Written last because text still views the pattern until here, so both arguments may be the
    // same string.
    if (pNormalized)
        *pNormalized = std::move(out);
    return true;
}

} // namespace libzarn
