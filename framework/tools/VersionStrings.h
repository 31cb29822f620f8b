#pragma once
// Checking and comparing dotted version strings such as "2.14.3": parts are decimal numbers, missing parts count
// as 0 and an illegal string counts as lower than any legal one.

#include "shared/text/TKtvString.h"

namespace libzarn {

// True for a non-empty text of dot-separated, non-empty runs of the digits 0 to 9 (a dot at the very end is allowed).
bool IsLegalVersionString(const TKtvString<char>& version);

// 1 when the second version is newer, -1 when the first is newer, 0 when they are equal.
int CompareVersions(const TKtvString<char>& first, const TKtvString<char>& second);

} // namespace libzarn
