#include "shared/defparser/KtvDefParserFunctions.h"

namespace ktvdefparser {

namespace {
bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

bool IsIdentifier(char c, int nPosition)
{
    if (IsAsciiLetter(c) || c == '/' || c == '@' || c == '_')
        return true;
    return nPosition > 0 && ((c >= '0' && c <= '9') || c == '-' || c == '[' || c == ']');
}

void TrimParserString(char const** ppBegin, char const** ppEnd)
{
    while (*ppBegin < *ppEnd && IsParserSpace(**ppBegin))
        ++*ppBegin;
    while (*ppEnd > *ppBegin && IsParserSpace((*ppEnd)[-1]))
        --*ppEnd;
}

TKtvString<char>& TrimParserString(TKtvString<char>& strText)
{
    char const* pBegin = strText.data();
    char const* pEnd = pBegin + strText.size();
    TrimParserString(&pBegin, &pEnd);
    size_t const nStart = static_cast<size_t>(pBegin - strText.data());
    size_t const nEnd = static_cast<size_t>(pEnd - strText.data());
    strText.erase(nEnd);
    strText.erase(0, nStart);
    return strText;
}

} // namespace ktvdefparser
