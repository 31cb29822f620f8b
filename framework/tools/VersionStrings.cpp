#include "framework/tools/VersionStrings.h"

#include <algorithm>
#include <vector>

namespace libzarn {

namespace {

bool IsDigits(const TKtvString<char>& part)
{
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Compares two runs of digits by value, however long they are: leading zeros are dropped, then the longer run is
// the larger number, and runs of equal length compare as text. Answers -1, 0 or 1 like a < b, a == b, a > b.
int CompareDigitRuns(const TKtvString<char>& a, const TKtvString<char>& b)
{
    size_t aStart = std::min(a.find_first_not_of('0'), a.size());
    size_t bStart = std::min(b.find_first_not_of('0'), b.size());
    size_t aLength = a.size() - aStart;
    size_t bLength = b.size() - bStart;
    if (aLength != bLength)
        return aLength < bLength ? -1 : 1;
    int cmp = a.compare(aStart, aLength, b, bStart, bLength);
    return cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
}

} // namespace

bool IsLegalVersionString(const TKtvString<char>& version)
{
    if (version.empty())
        return false;
    std::vector<TKtvString<char>> parts;
    if (version.Tokenize(parts, '.') < 1)
        return false;
    return std::all_of(parts.begin(), parts.end(), IsDigits);
}

int CompareVersions(const TKtvString<char>& first, const TKtvString<char>& second)
{
    if (!IsLegalVersionString(first))
        return IsLegalVersionString(second) ? 1 : 0;
    if (!IsLegalVersionString(second))
        return -1;

    std::vector<TKtvString<char>> firstParts;
    std::vector<TKtvString<char>> secondParts;
    first.Tokenize(firstParts, '.');
    second.Tokenize(secondParts, '.');
    const TKtvString<char> zero("0");
    const size_t count = std::max(firstParts.size(), secondParts.size());
    for (size_t i = 0; i < count; ++i) {
        const TKtvString<char>& a = i < firstParts.size() ? firstParts[i] : zero;
        const TKtvString<char>& b = i < secondParts.size() ? secondParts[i] : zero;
        int cmp = CompareDigitRuns(a, b);
        if (cmp < 0)
            return 1;
        if (cmp > 0)
            return -1;
    }
    return 0;
}

} // namespace libzarn
