#pragma once
// Character helpers of the definition scanner: which characters may stand in a bare word, and trimming of the white
// space the scanner skips (tab, line feed, vertical tab, form feed, carriage return, space).

#include <cstddef>

#include "shared/text/TKtvString.h"

namespace ktvdefparser {

// Position 0: an ASCII letter, '/', '@' or '_'; later positions also a digit, '-', '[' or ']'.
inline bool IsIdentifier(char c, int nPosition)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '@' || c == '_')
        return true;
    return nPosition > 0 && ((c >= '0' && c <= '9') || c == '-' || c == '[' || c == ']');
}
// The scanner's white space.
inline bool IsParserSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
// Removes the white space from both ends of [*ppBegin, *ppEnd), moving the two pointers.
void TrimParserString(char const** ppBegin, char const** ppEnd);
// Removes the white space from both ends of the text.
TKtvString<char>& TrimParserString(TKtvString<char>& strText);

} // namespace ktvdefparser
