#include "shared/defparser/KtvDefParserFunctions.h"

namespace ktvdefparser {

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
