// The scanner of CKtvDefinitionParser2: white space, comments, inactive regions and the cutting of tokens. It reads
// the top source's characters by offset; line feeds are counted wherever they are passed over.

#include <cstring>

#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/defparser/KtvDefParserFunctions.h"

namespace ktvdefparser {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int32_t CountLineFeeds(char const* p, int32_t n)
{
    int32_t nLines = 0;
    char const* pEnd = p + n;
    while ((p = static_cast<char const*>(std::memchr(p, '\n', static_cast<size_t>(pEnd - p)))) != nullptr) {
        ++nLines;
        ++p;
    }
    return nLines;
}

void AppendUtf8(TKtvString<char>& str, uint32_t nCode)
{
    if (nCode < 0x80) {
        str.push_back(static_cast<char>(nCode));
    } else if (nCode < 0x800) {
        str.push_back(static_cast<char>(0xC0 | (nCode >> 6)));
        str.push_back(static_cast<char>(0x80 | (nCode & 0x3F)));
    } else if (nCode < 0x10000) {
        str.push_back(static_cast<char>(0xE0 | (nCode >> 12)));
        str.push_back(static_cast<char>(0x80 | ((nCode >> 6) & 0x3F)));
        str.push_back(static_cast<char>(0x80 | (nCode & 0x3F)));
    } else {
        str.push_back(static_cast<char>(0xF0 | (nCode >> 18)));
        str.push_back(static_cast<char>(0x80 | ((nCode >> 12) & 0x3F)));
        str.push_back(static_cast<char>(0x80 | ((nCode >> 6) & 0x3F)));
        str.push_back(static_cast<char>(0x80 | (nCode & 0x3F)));
    }
}

} // namespace

void CKtvDefinitionParser2::ScanToken(SParserToken& token)
{
    for (;;) {
        if (!m_pTopSource) {
            token.m_nKind = SParserToken::KIND_END;
            token.m_strText.clear();
            return;
        }
        SParserFile& source = *m_pTopSource;
        char const* const pData = source.m_pData;
        int32_t const nLength = source.m_nLength;
        int32_t nPos = source.m_nReadPos;
        int32_t nLine = source.m_nLine;
        while (nPos < nLength && IsParserSpace(pData[nPos])) {
            if (pData[nPos] == '\n')
                ++nLine;
            ++nPos;
        }
        source.m_nReadPos = nPos;
        source.m_nLine = nLine;

        if (nPos >= nLength) {
            if (!source.m_vecConditions.empty())
                Fail("Unterminated #if/#ifdef");
            if (source.m_bIncluded) {
                m_dqSources.pop_back();
                m_pTopSource = &m_dqSources.back();
                continue;
            }
            token.m_nKind = SParserToken::KIND_END;
            token.m_strText.clear();
            return;
        }

        char const c = pData[nPos];
        if (c == '#') {
            source.m_nReadPos = nPos + 1;
            ProcessDirective(source); // may push an included source: take the top again
            continue;
        }
        if (!source.IsActive()) {
            SkipInactive(source);
            continue;
        }
        // The punctuation of JSON first: none of it can start a longer token.
        if (c == '"') {
            ScanString(source, token);
            return;
        }
        if (c == ':' || c == ',' || c == '{' || c == '}' || c == '[' || c == ']') {
            token.m_nKind = SParserToken::KIND_SYMBOL;
            token.m_strText.assign(1, c);
            source.m_nReadPos = nPos + 1;
            return;
        }
        if (c == '/' && nPos + 1 < nLength && pData[nPos + 1] == '*') {
            SkipBlockComment(source);
            continue;
        }
        if (c == '/' && nPos + 1 < nLength && pData[nPos + 1] == '/') {
            char const* pLineFeed =
                static_cast<char const*>(std::memchr(pData + nPos, '\n', static_cast<size_t>(nLength - nPos)));
            source.m_nReadPos = pLineFeed ? static_cast<int32_t>(pLineFeed - pData) : nLength;
            continue;
        }

        if (IsDigit(c) || c == '.' ||
            (c == '-' && nPos + 1 < nLength && (IsDigit(pData[nPos + 1]) || pData[nPos + 1] == '.'))) {
            ScanNumber(source, token);
        } else if (IsIdentifier(c, 0)) {
            ScanIdentifier(source, token);
        } else {
            int32_t nSize = 1;
            if (nPos + 1 < nLength) {
                char const d = pData[nPos + 1];
                if ((d == '=' && (c == '<' || c == '>' || c == '!' || c == '=')) || (c == '&' && d == '&') ||
                    (c == '|' && d == '|'))
                    nSize = 2;
            }
            token.m_nKind = SParserToken::KIND_SYMBOL;
            token.m_strText.assign(pData + nPos, static_cast<size_t>(nSize));
            source.m_nReadPos = nPos + nSize;
        }
        return;
    }
}

void CKtvDefinitionParser2::SkipInactive(SParserFile& source)
{
    // Nothing but a directive counts in an inactive region, not even a '#' inside a string or a comment.
    char const* pStart = source.m_pData + source.m_nReadPos;
    int32_t const nLeft = source.m_nLength - source.m_nReadPos;
    char const* pHash = static_cast<char const*>(std::memchr(pStart, '#', static_cast<size_t>(nLeft)));
    int32_t const nSkip = pHash ? static_cast<int32_t>(pHash - pStart) : nLeft;
    source.m_nLine += CountLineFeeds(pStart, nSkip);
    source.m_nReadPos += nSkip;
}

void CKtvDefinitionParser2::SkipBlockComment(SParserFile& source)
{
    char const* pData = source.m_pData;
    int32_t nPos = source.m_nReadPos + 2;
    for (; nPos + 1 < source.m_nLength; ++nPos) {
        if (pData[nPos] == '*' && pData[nPos + 1] == '/')
            break;
    }
    if (nPos + 1 >= source.m_nLength) {
        source.m_nLine += CountLineFeeds(pData + source.m_nReadPos, source.m_nLength - source.m_nReadPos);
        source.m_nReadPos = source.m_nLength;
        Fail("C-style comment is not terminated");
    }
    source.m_nLine += CountLineFeeds(pData + source.m_nReadPos, nPos - source.m_nReadPos);
    source.m_nReadPos = nPos + 2;
}

void CKtvDefinitionParser2::ScanNumber(SParserFile& source, SParserToken& token)
{
    char const* pData = source.m_pData;
    int32_t const nLength = source.m_nLength;
    int32_t const nStart = source.m_nReadPos;
    int32_t nPos = nStart;
    bool const bNegative = pData[nPos] == '-';
    if (bNegative)
        ++nPos;
    char const cFirst = pData[nPos++]; // a digit or '.'
    bool bReal = false;
    if (!bNegative && cFirst == '0' && nPos < nLength && pData[nPos] == 'x') {
        ++nPos;
        while (nPos < nLength && HexValue(pData[nPos]) >= 0)
            ++nPos;
    } else {
        while (nPos < nLength && IsDigit(pData[nPos]))
            ++nPos;
    }
    if (nPos < nLength && pData[nPos] == '.') {
        bReal = true;
        ++nPos;
        while (nPos < nLength && IsDigit(pData[nPos]))
            ++nPos;
    }
    if (nPos < nLength && (pData[nPos] == 'e' || pData[nPos] == 'E')) {
        bReal = true;
        ++nPos;
        if (nPos < nLength && (pData[nPos] == '+' || pData[nPos] == '-'))
            ++nPos;
        while (nPos < nLength && IsDigit(pData[nPos]))
            ++nPos;
    }
    source.m_nReadPos = nPos;
    token.m_strText.assign(pData + nStart, static_cast<size_t>(nPos - nStart));
    if (token.m_strText.size() == 1 && cFirst == '.')
        token.m_nKind = SParserToken::KIND_SYMBOL;
    else
        token.m_nKind = bReal ? SParserToken::KIND_REAL : SParserToken::KIND_INTEGER;
}

void CKtvDefinitionParser2::ScanIdentifier(SParserFile& source, SParserToken& token)
{
    char const* pData = source.m_pData;
    int32_t const nLength = source.m_nLength;
    int32_t const nStart = source.m_nReadPos;
    int32_t nPos = nStart + 1;
    // A word holds "]" only to close a "[" of its own ("a[1]"); any other "]" closes a vector after the word.
    int32_t nOpenBrackets = 0;
    while (nPos < nLength) {
        char const c = pData[nPos];
        if (!IsIdentifier(c, 1) || (c == ']' && nOpenBrackets == 0))
            break;
        nOpenBrackets += (c == '[') - (c == ']');
        ++nPos;
    }
    source.m_nReadPos = nPos;
    token.m_strText.assign(pData + nStart, static_cast<size_t>(nPos - nStart));
    if (token.m_strText == "null")
        token.m_nKind = SParserToken::KIND_NULL;
    else if (token.m_strText == "true" || token.m_strText == "false")
        token.m_nKind = SParserToken::KIND_BOOLEAN;
    else
        token.m_nKind = SParserToken::KIND_IDENTIFIER;
}

unsigned CKtvDefinitionParser2::ReadHexDigits(SParserFile& source, int nCount)
{
    unsigned nValue = 0;
    for (int i = 0; i < nCount; ++i) {
        if (source.AtEnd())
            Fail("Unterminated string");
        int const nDigit = HexValue(source.m_pData[source.m_nReadPos]);
        if (nDigit < 0)
            Fail("Illegal hexadecimal value in string");
        nValue = nValue * 16 + static_cast<unsigned>(nDigit);
        ++source.m_nReadPos;
    }
    return nValue;
}

void CKtvDefinitionParser2::ScanString(SParserFile& source, SParserToken& token)
{
    // Escapes are decoded in one pass, so an escaped backslash before the closing quote ends the string there.
    TKtvString<char>& strText = token.m_strText;
    strText.clear();
    char const* pData = source.m_pData;
    int32_t const nLength = source.m_nLength;
    ++source.m_nReadPos; // the opening quote
    // Most strings hold no escape: the quote is found once and the run before it checked for a backslash, both
    // with memchr. The quote is sought again only when an escape went past it, so the scan stays linear.
    char const* pQuote = nullptr;
    bool bQuoteSought = false;
    for (;;) {
        int32_t const nRunStart = source.m_nReadPos;
        size_t const nLeft = static_cast<size_t>(nLength - nRunStart);
        char const* pRun = pData + nRunStart;
        if (!bQuoteSought || (pQuote && pQuote < pRun)) {
            pQuote = static_cast<char const*>(std::memchr(pRun, '"', nLeft));
            bQuoteSought = true;
        }
        size_t nRun = pQuote ? static_cast<size_t>(pQuote - pRun) : nLeft;
        if (char const* pEscape = static_cast<char const*>(std::memchr(pRun, '\\', nRun)))
            nRun = static_cast<size_t>(pEscape - pRun);
        int32_t const nPos = nRunStart + static_cast<int32_t>(nRun);
        int32_t const nLines = CountLineFeeds(pRun, static_cast<int32_t>(nRun));
        strText.append(pData + nRunStart, static_cast<size_t>(nPos - nRunStart));
        source.m_nLine += nLines;
        source.m_nReadPos = nPos;
        if (nPos >= nLength)
            Fail("Unterminated string");
        if (pData[nPos] == '"') {
            source.m_nReadPos = nPos + 1;
            token.m_nKind = SParserToken::KIND_STRING;
            return;
        }
        if (nPos + 1 >= nLength) {
            source.m_nReadPos = nLength;
            Fail("Unterminated string");
        }
        source.m_nReadPos = nPos + 2;
        AppendEscape(source, pData[nPos + 1], strText);
    }
}

void CKtvDefinitionParser2::AppendEscape(SParserFile& source, char cEscape, TKtvString<char>& strText)
{
    char const* pData = source.m_pData;
    int32_t const nLength = source.m_nLength;
    switch (cEscape) {
    case 'b': strText.push_back('\b'); break;
    case 'f': strText.push_back('\f'); break;
    case 'n': strText.push_back('\n'); break;
    case 'r': strText.push_back('\r'); break;
    case 't': strText.push_back('\t'); break;
    case 'u': {
        uint32_t nCode = ReadHexDigits(source, 4);
        // A high surrogate directly followed by an escaped low one is one character beyond the 16-bit range.
        int32_t const p = source.m_nReadPos;
        if (nCode >= 0xD800 && nCode <= 0xDBFF && p + 6 <= nLength && pData[p] == '\\' && pData[p + 1] == 'u') {
            uint32_t nLow = 0;
            bool bHex = true;
            for (int i = 2; i < 6 && bHex; ++i) {
                int const nDigit = HexValue(pData[p + i]);
                bHex = nDigit >= 0;
                nLow = nLow * 16 + static_cast<uint32_t>(nDigit);
            }
            if (bHex && nLow >= 0xDC00 && nLow <= 0xDFFF) {
                nCode = 0x10000 + ((nCode - 0xD800) << 10) + (nLow - 0xDC00);
                source.m_nReadPos = p + 6;
            }
        }
        AppendUtf8(strText, nCode);
        break;
    }
    case '0':
        if (source.m_nReadPos < nLength && pData[source.m_nReadPos] == 'x') {
            ++source.m_nReadPos;
            strText.push_back(static_cast<char>(ReadHexDigits(source, 2)));
        } else {
            strText.push_back('\0');
        }
        break;
    case '\n':
        ++source.m_nLine;
        strText.push_back('\n');
        break;
    default:
        strText.push_back(cEscape);
        break;
    }
}

} // namespace ktvdefparser
