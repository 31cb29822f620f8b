#pragma once
// Tag comparison of the daily specials' per-row tests: every tag of the event is among the given ones (a given
// tag may match several of the event's). Header-only so the per-row tests can be inlined into their callers.

#include <cstddef>
#include <vector>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib::dailyspecials {

// Tags are short words: compared byte by byte from the end, where tags of one family differ, without a library
// call per pair.
inline bool SameTag(const TKtvString<char>& a, const TKtvString<char>& b)
{
    const size_t nSize = a.size();
    if (nSize != b.size())
        return false;
    const char* pA = a.data();
    const char* pB = b.data();
    for (size_t n = nSize; n > 0; --n)
        if (pA[n - 1] != pB[n - 1])
            return false;
    return true;
}

// Asked per lobby row with a few tags on each side: a plain walk, without the set-up of an unrolled search.
inline bool TagsMatch(const std::vector<TKtvString<char>>& vecEventTags, const std::vector<TKtvString<char>>& vecGiven)
{
    for (const TKtvString<char>& strTag : vecEventTags) {
        bool bFound = false;
        for (const TKtvString<char>& strGiven : vecGiven)
            if ((bFound = SameTag(strGiven, strTag)))
                break;
        if (!bFound)
            return false;
    }
    return true;
}

} // namespace ktvpokerlib::dailyspecials
