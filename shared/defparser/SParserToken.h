#pragma once
// SParserToken: one token cut by the definition scanner, a kind code and its text (for a string the decoded content
// without quotes, for the end of input the empty text). The kind numbers are fixed; the grammar tests them directly.

#include <cstdint>
#include <cstring>

#include "shared/text/TKtvString.h"

namespace ktvdefparser {

struct SParserToken
{
    enum eKind : int32_t {
        KIND_NULL = 0,       // the word null
        KIND_SYMBOL = 1,     // punctuation, one character or one of <= >= != == && ||
        KIND_IDENTIFIER = 2, // a bare word
        KIND_STRING = 3,     // a quoted string
        KIND_INTEGER = 4,
        KIND_REAL = 5,
        KIND_BOOLEAN = 6, // the words true and false
        KIND_END = 15,    // end of input
    };

    int32_t m_nKind = KIND_END;
    TKtvString<char> m_strText;

    bool IsSymbol(char c) const { return m_nKind == KIND_SYMBOL && m_strText.size() == 1 && m_strText[0] == c; }
    bool IsSymbol(char const* pszSymbol) const
    {
        return m_nKind == KIND_SYMBOL && m_strText.size() == std::strlen(pszSymbol) && m_strText == pszSymbol;
    }
    bool IsEnd() const { return m_nKind == KIND_END; }
};

} // namespace ktvdefparser
